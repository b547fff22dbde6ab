/*
 * Checks how the rows of Tbl_App_Permisos decide which modules a user may use and which actions of
 * the main window are enabled. The rules come from the window's own declarations through ReglasDe,
 * and the first test compares them with the actions without touching any rows. The parameterised
 * tests insert grants and then read the result in two ways. Activado asks the table again on each
 * call, while an action's enabled state is a snapshot that lasts until rights are next applied.
 * The window tests therefore declare the actions, prepare and create the window and wire its
 * actions before they apply rights.
 */
#include "shell/Permisos.h"
#include "platform/db/Sql.h"
#include "shell/FrmPrincipal.h"
#include "shell/Modulos.h"
#include "support/Instalacion.h"
#include "support/Principal.h"

#include <QAction>
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <type_traits>

using namespace platform::db;

namespace {

// A right is a TModulo: a bare number no longer compiles where a right is asked for.
static_assert(!std::is_convertible_v<int, TModulo>);
static_assert(std::is_invocable_v<decltype(&TContexto::Activado), TContexto&, TModulo>);
static_assert(!std::is_invocable_v<decltype(&TContexto::Activado), TContexto&, int>);
// The user stays a plain int, as in the calls with 5 below, so it is the last argument that rules
// this call out.
static_assert(!std::is_invocable_v<decltype(&TPermisos::Activado), platform::db::Connection&, int, int>);

TEST(ReglasDePermisos, EveryRuleHasItsActionOnTheMainWindowDisabledAtFirst) {
    TFrmPrincipal p;
    prueba::DeclararAccionesDePrueba(p);
    const QList<TReglaPermiso> reglas = TPermisos::ReglasDe(p.Declaraciones());
    ASSERT_FALSE(reglas.isEmpty());
    QSet<QString> nombres;
    // The others enabled from the start wait for their windows to be wired.
    const QStringList alPrincipio = {QStringLiteral("AcApariencia"), QStringLiteral("AcConfAvisos")};
    for (const TReglaPermiso& r : reglas) {
        // A repeated name leaves the set unchanged, so two rules for one action would make it
        // smaller than reglas in the size check below.
        nombres.insert(r.accion);
        QAction* a = p.findChild<QAction*>(r.accion);
        ASSERT_NE(a, nullptr) << r.accion.toStdString();
        // Fails both ways: for a listed action that starts disabled and for an unlisted one that
        // starts enabled.
        EXPECT_EQ(a->isEnabled(), alPrincipio.contains(r.accion)) << r.accion.toStdString();
    }
    EXPECT_EQ(nombres.size(), reglas.size()); // one rule per action
    // Every declaration that names modules has its rule.
    for (const TDeclaracionAccion& d : p.Declaraciones())
        EXPECT_EQ(nombres.contains(d.nombre), !d.modulos.isEmpty()) << d.nombre.toStdString();
}

class Permisos : public prueba::PruebaBase {
protected:
    // Every action of the rules wired, so only the rights decide.
    static void conectarTodas(TFrmPrincipal& p) {
        for (const TReglaPermiso& r : TPermisos::ReglasDe(p.Declaraciones()))
            if (!p.Conectada(r.accion))
                p.Conectar(r.accion, [] {});
    }
    // Adds a row without looking for an existing one. An open window shows the grant only once
    // rights are applied again.
    void conceder(int usuario, TModulo modulo, int opcion = 0) {
        exec(ctx->cnn,
             QStringLiteral("INSERT INTO Tbl_App_Permisos (Usuario, Modulo, Opcion) VALUES (:u, :m, :o)"),
             {{QStringLiteral("u"), usuario},
              {QStringLiteral("m"), int(modulo)},
              {QStringLiteral("o"), opcion}});
    }
};

TEST_P(Permisos, ActivadoAsksTheDatabaseEveryTime) {
    conceder(5, ModFinanzas);
    conceder(5, ModFinanzas);                 // a duplicate counts as one grant
    conceder(5, ModEgresosYOtrosIngresos, 3); // Opcion plays no part
    EXPECT_TRUE(TPermisos::Activado(ctx->cnn, 5, ModFinanzas));
    EXPECT_TRUE(TPermisos::Activado(ctx->cnn, 5, ModEgresosYOtrosIngresos));
    EXPECT_FALSE(TPermisos::Activado(ctx->cnn, 5, ModCategorias));
    EXPECT_FALSE(TPermisos::Activado(ctx->cnn, 6, ModFinanzas));
    // Three rows were inserted, but the set holds two modules because the repeated grant
    // collapses.
    EXPECT_EQ(TPermisos::ModulosDelUsuario(ctx->cnn, 5),
              (QSet<TModulo>{ModFinanzas, ModEgresosYOtrosIngresos}));
    // The context answers for its logged-in user, without a window.
    ctx->ConfUsuario = 5;
    EXPECT_TRUE(ctx->Activado(ModEgresosYOtrosIngresos));
    EXPECT_FALSE(ctx->Activado(ModCategorias));
    exec(ctx->cnn, QStringLiteral("DELETE FROM Tbl_App_Permisos WHERE Usuario = 5 AND Modulo = :m"),
         {{QStringLiteral("m"), int(ModEgresosYOtrosIngresos)}});
    // Nothing is reloaded after the delete, so an answer remembered from the checks above would
    // fail here.
    EXPECT_FALSE(TPermisos::Activado(ctx->cnn, 5, ModEgresosYOtrosIngresos));
    EXPECT_FALSE(ctx->Activado(ModEgresosYOtrosIngresos));
}

TEST_P(Permisos, AplicarPermisosFollowsTheUsersRows) {
    TFrmPrincipal p;
    prueba::DeclararAccionesDePrueba(p);
    instalacion->preparar(p);
    ASSERT_TRUE(p.FormCreate(nullptr));
    p.ConfUsuario = 5;
    conceder(5, ModPantallaDeVentas);
    conceder(5, ModFinanzas);
    conceder(5, ModEgresosYOtrosIngresos);
    conceder(5, ModConfiguracionMultiempresa);
    conectarTodas(p);
    p.AplicarPermisos();
    QStringList encendidas;
    for (const TReglaPermiso& r : TPermisos::ReglasDe(p.Declaraciones()))
        if (p.Accion(r.accion)->isEnabled())
            encendidas << r.accion;
    // Four grants light three actions, so the two do not pair off one to one. The names are
    // compared in rule order, and an extra action fails too.
    EXPECT_EQ(encendidas, (QStringList{QStringLiteral("AcVentas"), QStringLiteral("AcEgresos"),
                                       QStringLiteral("AcMultiempresa")}));
    EXPECT_TRUE(p.Activado(ModEgresosYOtrosIngresos));
    EXPECT_FALSE(p.Activado(ModCategorias));
    // The administrator of a new installation holds every module of the catalogue.
    p.ConfUsuario = 1;
    p.AplicarPermisos();
    for (const TReglaPermiso& r : TPermisos::ReglasDe(p.Declaraciones()))
        EXPECT_TRUE(p.Accion(r.accion)->isEnabled()) << r.accion.toStdString();
    // Actions outside the rules keep their state.
    p.ConfUsuario = 999;
    // User 999 has no rows here, so AcVentas, just enabled for user 1, must go off: applying
    // rights disables as well as enables.
    p.AplicarPermisos();
    EXPECT_FALSE(p.Accion(QStringLiteral("AcVentas"))->isEnabled());
    EXPECT_TRUE(p.Accion(QStringLiteral("AcCambiarUsuario"))->isEnabled());
    EXPECT_TRUE(p.Accion(QStringLiteral("AcSalir"))->isEnabled());
}

TEST_P(Permisos, TheFirstActivationAfterTheLoginAppliesTheRightsOnce) {
    TFrmPrincipal p;
    prueba::DeclararAccionesDePrueba(p);
    instalacion->preparar(p);
    ASSERT_TRUE(p.FormCreate(nullptr));
    conectarTodas(p);
    conceder(5, ModPantallaDeVentas);
    // sendEvent delivers at once and does not take ownership, so one event on the stack can serve
    // all three sends.
    QEvent activacion(QEvent::WindowActivate);
    // The grant for user 5 already exists, so AcVentas stays off for lack of a user, not of a row.
    QCoreApplication::sendEvent(&p, &activacion); // before anyone logged in: nothing
    EXPECT_FALSE(p.Accion(QStringLiteral("AcVentas"))->isEnabled());
    p.ConfUsuario = 5;
    QCoreApplication::sendEvent(&p, &activacion);
    EXPECT_TRUE(p.Accion(QStringLiteral("AcVentas"))->isEnabled());
    exec(ctx->cnn, QStringLiteral("DELETE FROM Tbl_App_Permisos WHERE Usuario = 5"));
    // With the grant deleted, applying rights again would switch AcVentas off; that it stays on
    // shows this activation applied nothing.
    QCoreApplication::sendEvent(&p, &activacion);
    EXPECT_TRUE(p.Accion(QStringLiteral("AcVentas"))->isEnabled());
}

QUVO_MOTORES(Permisos);

} // namespace

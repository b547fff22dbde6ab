// The main window's actions as the whole program declares them, every subsystem registered as at
// start-up: what one subsystem declares must fit beside the others' and the shell's.
#include "app/Subsistemas.h"
#include "shell/FrmMenu.h"
#include "shell/Modulos.h"
#include "shell/Permisos.h"
#include "support/Principal.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class AccionesPrograma : public prueba::PrincipalPrueba {
protected:
    AccionesPrograma() : PrincipalPrueba(RegistrarSubsistemas) {}

    // The actions a set of modules enables, by the program's rules alone.
    QStringList habilitadas(const QSet<TModulo>& modulos, bool multiempresa) const {
        QStringList r;
        for (const TReglaPermiso& regla : TPermisos::ReglasDe(p->Declaraciones()))
            if (TPermisos::Cumple(
                    regla, [&modulos](TModulo m) { return modulos.contains(m); }, multiempresa))
                r << regla.accion;
        // The rules' order is the declarations'; which actions, not their order, is the point.
        r.sort();
        return r;
    }
};

TEST_P(AccionesPrograma, EveryDeclaredActionExistsOnceWithItsCaptionCategoryAndPicture) {
    prueba::RevisarAcciones(*p, p->Declaraciones());
    // Every rule of the rights names one of them, once, and every action with modules has its rule.
    const QList<TReglaPermiso> reglas = TPermisos::ReglasDe(p->Declaraciones());
    QSet<QString> nombres;
    for (const TReglaPermiso& r : reglas) {
        EXPECT_NE(p->Declaracion(r.accion), nullptr) << r.accion.toStdString();
        nombres.insert(r.accion);
    }
    EXPECT_EQ(nombres.size(), reglas.size());
    EXPECT_EQ(reglas.size(), std::count_if(p->Declaraciones().cbegin(), p->Declaraciones().cend(),
                                           [](const TDeclaracionAccion& d) { return !d.modulos.isEmpty(); }));
    const std::pair<const char*, const char*> captions[] = {
        {"AcVentas", "Pantalla de Ventas"},        {"AcMSClientes", "Micrositio Clientes QUVO Vozeda"},
        {"ImpDB", "Restaurar Base de Datos QUVO"}, {"AcMenuAplicacion", "Menú de Aplicación"},
        {"AcSoporteEnLinea", "Soporte en Línea"},  {"AcQUVOWeb", "QUVO Web"},
    };
    for (const auto& [accion, caption] : captions) {
        QAction* a = p->Accion(QString::fromLatin1(accion));
        ASSERT_NE(a, nullptr) << accion;
        EXPECT_EQ(a->text(), QString::fromUtf8(caption));
    }
}

TEST_P(AccionesPrograma, EveryActionTheUserCanReachCanBeEnabledAndSitsInOneMenuPlace) {
    prueba::RevisarMenu(*p);
    TFrmMenu* m = p->FrmMenu();
    ASSERT_EQ(m->Paneles.size(), 12);
    int botones = 0;
    for (const TPanelCategoria* panel : std::as_const(m->Paneles))
        botones += static_cast<int>(panel->Botones.size());
    // One button for each declaration with a place, whichever part of the program declares it.
    EXPECT_EQ(botones, std::count_if(p->Declaraciones().cbegin(), p->Declaraciones().cend(),
                                     [](const TDeclaracionAccion& d) { return !d.panel.isEmpty(); }));
}

TEST_P(AccionesPrograma, TheShortcutsAreSetAndNoTwoActionsShareOne) {
    const std::pair<const char*, QKeySequence> atajos[] = {
        {"AcVentas", QKeySequence(Qt::CTRL | Qt::Key_F1)},
        {"AcFacturacion", QKeySequence(Qt::CTRL | Qt::Key_F2)},
        {"AcCambiarUsuario", QKeySequence(Qt::Key_F12)},
        {"AcBuscar", QKeySequence(Qt::CTRL | Qt::Key_Space)},
        {"AcMenuAplicacion", QKeySequence(Qt::CTRL | Qt::Key_Return)},
    };
    for (const auto& [accion, tecla] : atajos) {
        QAction* a = p->Accion(QString::fromLatin1(accion));
        ASSERT_NE(a, nullptr) << accion;
        EXPECT_TRUE(a->shortcuts().contains(tecla)) << accion;
    }
    EXPECT_EQ(p->Accion(QStringLiteral("AcCambiarUsuario"))->toolTip(), QStringLiteral("(F12)"));
    // A key runs one action only.
    QHash<QKeySequence, QString> duenos;
    for (const TDeclaracionAccion& d : p->Declaraciones())
        for (const QKeySequence& tecla : p->Accion(d.nombre)->shortcuts()) {
            EXPECT_FALSE(duenos.contains(tecla))
                << tecla.toString().toStdString() << ": " << d.nombre.toStdString() << " and "
                << duenos.value(tecla).toStdString();
            duenos.insert(tecla, d.nombre);
        }
}

TEST_P(AccionesPrograma, ModuleSetsEnableExactlyTheirActions) {
    struct Caso {
        QSet<TModulo> modulos;
        bool multiempresa;
        QStringList acciones;
    };
    const Caso casos[] = {
        {{}, false, {}},
        {{ModPantallaDeVentas, ModCorteDeCaja},
         false,
         {QStringLiteral("AcVentas"), QStringLiteral("AcCorteCaja")}},
        // Finance actions need the finance module and their own.
        {{ModFinanzas, ModEgresosYOtrosIngresos}, false, {QStringLiteral("AcEgresos")}},
        {{ModEgresosYOtrosIngresos, ModCategorias}, false, {}},
        {{ModFinanzas, ModControlDeChequesPrefechados}, false, {QStringLiteral("AcChequesPre")}},
        // Credit cancellations and instalments need credit control too.
        {{ModCancelacionesDePagos, ModCatalogoDePlazos}, false, {}},
        {{ModControlDeCredito, ModCancelacionesDePagos, ModCatalogoDePlazos},
         false,
         {QStringLiteral("AcControlDeCredito"), QStringLiteral("AcCancelacionPagos"),
          QStringLiteral("Plazos")}},
        {{ModProduccion, ModCatalogoDeMateriales}, false, {QStringLiteral("AcMateriales")}},
        {{ModPersonalizacion, ModSeleccionarFondoDePantalla}, false, {QStringLiteral("AcSeleccionar")}},
        {{ModCatalogoEnLinea, ModExportarCatalogo}, false, {QStringLiteral("AcExportarProds")}},
        {{ModActualizarCatalogo}, false, {}},
        // Multi-company settings only from the principal company.
        {{ModConfiguracionMultiempresa}, false, {QStringLiteral("AcMultiempresa")}},
        {{ModConfiguracionMultiempresa}, true, {}},
        // The diagnosis report follows its module even in a multi-company installation.
        {{ModReporteDeDiagnostico, ModConfiguracionDeAvisos, ModConfiguracionPagoTarjetas},
         true,
         {QStringLiteral("AcDiagnosticoIA"), QStringLiteral("AcConfAvisos"),
          QStringLiteral("AcConfPagosTarjetas")}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(habilitadas(c.modulos, c.multiempresa), [l = c.acciones]() mutable {
            l.sort();
            return l;
        }()) << QStringList(c.acciones).join(u',').toStdString();
}

// The administrator of a new installation holds every module the program's rules name: every
// action is his once something wires it.
TEST_P(AccionesPrograma, TheAdministratorOfANewInstallationMayRunEveryAction) {
    for (const TReglaPermiso& r : TPermisos::ReglasDe(p->Declaraciones()))
        if (!p->Conectada(r.accion))
            p->Conectar(r.accion, [] {});
    p->AplicarPermisos();
    for (const TDeclaracionAccion& d : p->Declaraciones()) {
        if (!d.modulos.isEmpty()) {
            EXPECT_TRUE(p->Accion(d.nombre)->isEnabled()) << d.nombre.toStdString();
        }
    }
}

// The shell's tests run on copies of some subsystems' declarations: each copy says what the
// subsystem declares, wiring aside.
TEST_P(AccionesPrograma, TheShellsStandInsAreTheSubsystemsDeclarations) {
    for (const TDeclaracionAccion& copia : prueba::AccionesDePrueba()) {
        SCOPED_TRACE(copia.nombre.toStdString());
        const auto real = std::find_if(p->Declaraciones().cbegin(), p->Declaraciones().cend(),
                                       [&](const TDeclaracionAccion& d) { return d.nombre == copia.nombre; });
        ASSERT_NE(real, p->Declaraciones().cend());
        EXPECT_EQ(copia.caption, real->caption);
        EXPECT_EQ(copia.categoria, real->categoria);
        EXPECT_EQ(copia.imagen, real->imagen);
        EXPECT_EQ(copia.alInicio, real->alInicio);
        EXPECT_EQ(copia.panel, real->panel);
        EXPECT_EQ(copia.lugar, real->lugar);
        EXPECT_EQ(copia.funcion, real->funcion);
        EXPECT_EQ(copia.modulos, real->modulos);
        EXPECT_EQ(copia.soloPrincipal, real->soloPrincipal);
        EXPECT_EQ(copia.atajos, real->atajos);
        EXPECT_EQ(copia.ayuda, real->ayuda);
    }
}

QUVO_MOTORES(AccionesPrograma);

} // namespace

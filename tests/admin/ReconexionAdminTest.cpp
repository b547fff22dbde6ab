// The settings, users and import saves after the server dropped the session (or the file was
// closed): each reconnects and writes its whole transaction once.
#include "LibroXlsPrueba.h"
#include "admin/CatalogosConf.h"
#include "admin/ConfPequenas.h"
#include "admin/ImportaClientes.h"
#include "admin/ImportaProductos.h"
#include "admin/ModeloConfiguracion.h"
#include "admin/PolizaContable.h"
#include "admin/UsuariosConf.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/Modulos.h"
#include "support/Instalacion.h"
#include "support/ProxyCorte.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using namespace platform::db;

// A figure a save changes, read before and after it, and by how much the save must move it.
struct Cifra {
    // A query that returns a single number. The change is signed: a delete that removes one row
    // expects -1.
    QString sql;
    double cambio;
};

// preparar runs while the session is still good, and guardar after it has been set up to fail;
// whatever must not be part of the reconnection belongs in the first.
struct Guardado {
    const char* nombre;
    std::function<void()> preparar; // what the window would have read or the user typed first
    std::function<void()> guardar;
    std::vector<Cifra> cifras;
};

Cifra filas(const char* tabla, double cambio) {
    return {QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabla), cambio};
}

// Each new document takes one number, so a save that ran twice would move its counter by 2.
Cifra contador(int id) {
    return {QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = %1").arg(id), 1};
}

// Counts the rows that hold this value under this Id: 0 before the save and 1 after it. The
// setting must therefore start with a different value, or the change would be 0. The value goes
// between quotes as it is, so it cannot contain an apostrophe.
Cifra ajuste(int id, const char* valor) {
    return {QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Configuracion WHERE Id = %1 AND Valor = '%2'")
                .arg(id)
                .arg(QString::fromUtf8(valor)),
            1};
}

class ReconexionAdmin : public prueba::PruebaBase {
protected:
    void guardarTodo(prueba::PerdidaDeSesion& perdida);
    // The figures are read before perdida.antes() and after perdida.despues(), so the loss
    // surrounds the save and the reading queries stay outside it.
    void revisar(const Guardado& g, prueba::PerdidaDeSesion& perdida) {
        SCOPED_TRACE(g.nombre);
        // A case with nothing to prepare leaves this function empty, and calling an empty
        // std::function throws.
        if (g.preparar)
            g.preparar();
        std::vector<double> antes;
        for (const Cifra& c : g.cifras)
            antes.push_back(valor(c.sql).toDouble());
        perdida.antes();
        ASSERT_NO_THROW(g.guardar());
        perdida.despues();
        // Comparing differences instead of totals lets the cases run one after another on the same
        // database. With 1 expected, a lost save shows as 0 and a repeated one as 2.
        for (size_t i = 0; i < g.cifras.size(); ++i)
            EXPECT_NEAR(valor(g.cifras[i].sql).toDouble() - antes[i], g.cifras[i].cambio, 1e-9)
                << g.cifras[i].sql.toStdString();
    }
    QTemporaryDir dir;
};

// Runs all the saves in order on one database. The order matters, since later cases use what
// earlier ones left in the locals below: the user and profile numbers, and the settings model. The
// lambdas capture those locals by reference, so they must be called before this function returns.
void ReconexionAdmin::guardarTodo(prueba::PerdidaDeSesion& perdida) {
    TUsuariosConf usuarios(*ctx);
    // A pointer, so that the model is built by the settings case's preparation and not before the
    // earlier saves. The check box case uses the same model and has to come after it.
    std::unique_ptr<TModeloConfiguracion> modelo;
    THojaXls hoja;
    int usuario = 0, perfil = 0;
    const auto casilla = [](int id) {
        for (const TCasillaConf& c : TModeloConfiguracion::Casillas())
            if (c.Id == id)
                return c;
        ADD_FAILURE() << id;
        return TModeloConfiguracion::Casillas().first();
    };
    const std::vector<Guardado> casos{
        {"discount",
         {},
         [&] {
             CatalogosConf::GuardarDescuento(*ctx, {{QStringLiteral("id"), 0},
                                                    {QStringLiteral("nombre"), QStringLiteral("Mayoreo")},
                                                    {QStringLiteral("descuento"), QStringLiteral("12.5")}});
         },
         {filas("Tbl_App_Descuentos", 1), contador(4)}},
        {"journal accounts",
         {},
         [&] {
             // Two of the built-in accounts are changed and the full list is saved; lines equal to
             // the built-in ones keep no row, so the table grows by 2.
             QList<TCuentaPoliza> cuentas = TPolizaContable::CuentasPorOmision();
             cuentas[0].Cuenta = QStringLiteral("1105-001");
             cuentas[1].Cuenta = QStringLiteral("4101-002");
             TPolizaContable(*ctx).GuardarCuentas(cuentas);
         },
         {filas("Tbl_App_CuentasPoliza", 2)}},
        {"settings",
         [&] {
             modelo = std::make_unique<TModeloConfiguracion>(*ctx);
             modelo->MarcarPagina(TPaginaConf::DatosEmpresa);
             modelo->Fijar(TBaseConf::Compartida, 2, QStringLiteral("Ferretería La Llave"));
         },
         [&] {
             QStringList errores;
             EXPECT_TRUE(modelo->Guardar(&errores)) << errores.join(u'\n').toStdString();
         },
         {ajuste(2, "Ferretería La Llave")}},
        {"settings check box", {}, [&] { modelo->EscribirCasilla(casilla(136), true); }, {ajuste(136, "1")}},
        {"wallet codes",
         {},
         [&] {
             // The first and the last of the four values are the ones looked up afterwards, in
             // rows 85 and 88.
             EXPECT_TRUE(ConfPequenas::GuardarMonedero(*ctx, {QStringLiteral("13"), QStringLiteral("2"),
                                                              QStringLiteral("1"), QStringLiteral("77")}));
         },
         {ajuste(85, "13"), ajuste(88, "77")}},
        {"work order fields",
         [&] { sql(QStringLiteral("DELETE FROM Tbl_App_OrdenesDeTrabajo_Campos")); },
         [&] {
             // The table was emptied in the preparation, so this save has to create its row and
             // the count goes from 0 to 1. All the editable fields are filled.
             ConfPequenas::TCamposOrden c;
             for (int i = 1; i <= ConfPequenas::kCamposEditables; ++i)
                 c.Campos << QStringLiteral("Campo %1").arg(i);
             c.CamposAMostrar = 3;
             EXPECT_TRUE(ConfPequenas::GuardarCamposOrden(*ctx, c));
         },
         {filas("Tbl_App_OrdenesDeTrabajo_Campos", 1)}},
        {"user",
         {},
         [&] {
             // Number 0 asks for a new user. The number returned is what the right, profile and
             // delete cases work on. Besides the user and its counter, the save adds one row to
             // Tbl_Web_Acciones.
             usuario = usuarios.GuardarUsuario(0, QStringLiteral("Rosa"), QStringLiteral("rosa"),
                                               QStringLiteral("clave"));
             EXPECT_GT(usuario, 0);
         },
         {filas("Tbl_App_Usuarios", 1), contador(7), filas("Tbl_Web_Acciones", 1)}},
        {"right",
         {},
         [&] { EXPECT_TRUE(usuarios.FijarDerecho(usuario, ModConfiguracionGeneral, true)); },
         {filas("Tbl_App_Permisos", 1)}},
        {"profile",
         {},
         [&] {
             // The profile takes the user's rights, and the case before this one granted exactly
             // one, hence a single detail row. The next case removes that right while preparing,
             // before its figures are read, so applying the profile brings the count back up by 1.
             EXPECT_EQ(usuarios.GuardarPerfil(usuario, QStringLiteral("Cajeros"), &perfil),
                       TUsuariosConf::TResultadoPerfil::Creado);
         },
         {filas("Tbl_App_PerfilesUsuarios", 1), filas("Tbl_App_PerfilesUsuariosDetalle", 1), contador(34)}},
        {"profile applied",
         [&] { EXPECT_TRUE(usuarios.FijarDerecho(usuario, ModConfiguracionGeneral, false)); },
         [&] { usuarios.AplicarPerfil(usuario, perfil); },
         {filas("Tbl_App_Permisos", 1)}},
        {"profile deleted",
         {},
         [&] { usuarios.BorrarPerfil(perfil); },
         {filas("Tbl_App_PerfilesUsuarios", -1), filas("Tbl_App_PerfilesUsuariosDetalle", -1)}},
        {"user deleted",
         {},
         [&] { EXPECT_TRUE(usuarios.BorrarUsuario(usuario)); },
         {filas("Tbl_App_Usuarios", -1), filas("Tbl_Web_Acciones", 1)}},
        {"products import",
         [&] {
             // The first row is the header, so three rows give two products. The sheet is written
             // and read here, leaving the import alone to run on the lost session.
             hoja = prueba::hojaXlsPrueba(
                 dir.filePath(QStringLiteral("productos.xls")),
                 {QStringLiteral("Catálogo"),
                  {{QStringLiteral("Nombre"), QStringLiteral("Codigo"), QStringLiteral("Precio")},
                   {QStringLiteral("Leche"), QStringLiteral("750100"), 21},
                   {QStringLiteral("Pan"), QStringLiteral("750200"), 3.5}}});
         },
         [&] {
             // The map ties each field to a column counted from 0: the price comes from column 2,
             // so 21 for the first product.
             const TResultadoImportaExcel r =
                 TImportaProductos(*ctx).Importar(hoja,
                                                  {{QStringLiteral("TxtProducto"), 0},
                                                   {QStringLiteral("txtcodigobarras"), 1},
                                                   {QStringLiteral("txtprecio"), 2}},
                                                  TModoImportacion::AgregarTodo);
             EXPECT_TRUE(r.Completo) << r.Mensaje.toStdString();
             EXPECT_EQ(r.Agregados, 2);
         },
         {filas("Tbl_App_Productos", 2)}},
        {"customers import",
         [&] {
             hoja = prueba::hojaXlsPrueba(dir.filePath(QStringLiteral("clientes.xls")),
                                          {QStringLiteral("Clientes"),
                                           {{QStringLiteral("Nombre")},
                                            {QStringLiteral("Ana Pérez")},
                                            {QStringLiteral("Luis Gómez")},
                                            {QStringLiteral("Eva Ruiz")}}});
         },
         [&] {
             // Both the import's own count and the table must say 3. An import repeated after
             // reconnecting could report 3 and still leave 6 customers.
             const TResultadoImportaExcel r = TImportaClientes(*ctx).Importar(
                 hoja, {{QStringLiteral("TxtCNombre"), 0}}, TModoImportacion::AgregarTodo);
             EXPECT_TRUE(r.Completo) << r.Mensaje.toStdString();
             EXPECT_EQ(r.Agregados, 3);
         },
         {filas("Tbl_App_Clientes", 3)}},
    };
    for (const Guardado& g : casos)
        revisar(g, perdida);
}

TEST_P(ReconexionAdmin, EachSaveReconnectsAndWritesItsDocumentOnce) {
    // Here the session is lost without touching the COMMIT's answer, which also makes sense for a
    // database file, so this test skips no engine.
    prueba::PerdidaDeSesion perdida(ctx->cnn, false);
    guardarTodo(perdida);
}

// The answer to each save's COMMIT is lost: each is found stored, told as stored, and written once.
TEST_P(ReconexionAdmin, EachSaveWhoseCommitAnswerIsLostIsStoredOnce) {
    // GTEST_SKIP returns from the test, so no loss is set up for the engine that cannot suffer it.
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "a file's COMMIT has no answer to lose";
    prueba::PerdidaDeSesion perdida(ctx->cnn, true);
    guardarTodo(perdida);
}

// Each save's connection drops right after its COMMIT has gone to a server slow to commit: each
// waits for that COMMIT to end, is found stored, told as stored, and written once.
TEST_P(ReconexionAdmin, EachSaveCutWhileTheServerIsStillCommittingIsStoredOnce) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "a file's COMMIT has no answer to lose";
    // The difference from the lost answer is time: here the COMMIT may still be running when the
    // program reconnects, so looking for the document too soon would not find it, and writing it
    // again would duplicate it.
    prueba::PerdidaDeSesion perdida(ctx->cnn, prueba::PerdidaDeSesion::Modo::CommitLento);
    guardarTodo(perdida);
}

// The parameter is the database engine, which the two COMMIT tests read through GetParam to decide
// whether they apply.
QUVO_MOTORES(ReconexionAdmin);

} // namespace

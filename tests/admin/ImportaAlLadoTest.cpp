// An import runs on one workstation while others keep working on PostgreSQL: a product or customer
// saved from its catalogue and a sale at a till neither wait for the import nor fail, and every
// record keeps an Id of its own from the catalogue's counter. A product whose code brings a one- or
// two-letter piece new to the shop that the import brings too waits for the import's end on the
// pieces' key, holding nothing the import or a till waits on.
#include "../sales/VentasPrueba.h"
#include "LibroXlsPrueba.h"
#include "admin/ImportaClientes.h"
#include "admin/ImportaProductos.h"
#include "products/CatalogoProductos.h"
#include "sales/Clientes.h"
#include "support/ProxyCorte.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

using namespace platform::db;

// Rows of the sheet: past the products import's first block written, so its rows are in the table
// uncommitted while the others work.
constexpr int kFilasAlLado = 600;
constexpr int kFilaAlLado = 520;

// What one workstation does beside the import, on a thread of its own.
struct Trabajo {
    std::promise<qint64> pid;
    std::atomic<bool> hecho{false};
    std::thread hilo;
    QString error;
    // Until it is done, or it waits on a lock, on the import's session or another's.
    void esperar(const std::function<bool(qint64)>& esperaCandado) {
        const qint64 suyo = pid.get_future().get();
        while (!hecho && !esperaCandado(suyo))
            QThread::yieldCurrentThread();
    }
};

class ImportaAlLado : public prueba::VentasPrueba {
protected:
    void SetUp() override {
        VentasPrueba::SetUp();
        producto(1);
        // Every piece of the name the catalogue saves is stored already (see the test).
        prueba::insertarProducto(ctx->cnn, 40, {{QStringLiteral("Nombre"), QStringLiteral("Del catálogo")}});
    }
    std::unique_ptr<TContexto> otraEstacion() {
        std::unique_ptr<TContexto> c = instalacion->abrir();
        c->ConfUsuario = ctx->ConfUsuario;
        c->ConfTipoCambio = ctx->ConfTipoCambio;
        c->ConfLimiteEfectivo = 0;
        return c;
    }
    // A new product saved from the catalogue on workstation `otra` as product 40 with `codigo`, or
    // its own code when empty; gives its Id.
    static qint64 guardarProducto(TContexto& otra, const QString& codigo = {}) {
        TFilaProducto f = TCatalogoProductos::FilaDeValores(
            rowValues(otra.cnn, "SELECT Id, " + TCatalogoProductos::Columnas().join(u',') +
                                    " FROM Tbl_App_Productos WHERE Id = 40")
                .value(0));
        f.insert(QStringLiteral("Id"), 0);
        if (!codigo.isEmpty())
            f.insert(QStringLiteral("CodigoDeBarras"), codigo);
        return TCatalogoProductos(otra).Guardar(f, std::nullopt, true);
    }
    // A new customer saved from the catalogue with the counter's next number; gives its Id.
    static qint64 guardarCliente(TContexto& otra) {
        otra.ConfIdClientesManual = QStringLiteral("0");
        TCliente c;
        for (const QString& col : ColumnasCliente())
            c.Datos.insert(col, QVariant());
        c.Datos.insert(QStringLiteral("Nombre"), QStringLiteral("Del catálogo"));
        const TClientes::Resultado r = TClientes(otra).Guardar(c, true);
        if (!r.Rechazo.isEmpty())
            throw DbError(r.Rechazo);
        return r.Id;
    }
    // Runs `trabajo` on another workstation, on a thread of its own.
    void en(Trabajo& t, const std::function<void(TContexto&)>& trabajo) {
        t.hilo = std::thread([this, &t, trabajo] {
            try {
                const std::unique_ptr<TContexto> otra = otraEstacion();
                t.pid.set_value(scalar(otra->cnn, QStringLiteral("SELECT pg_backend_pid()")).toLongLong());
                trabajo(*otra);
            } catch (const std::exception& e) {
                t.error = QString::fromUtf8(e.what());
            }
            t.hecho = true;
        });
    }
    // Whether the session `pid` waits on a lock another holds.
    bool esperaCandado(qint64 pid) {
        return first(instalacion->admin(),
                     QStringLiteral("SELECT 1 FROM pg_locks WHERE pid = :pid AND NOT granted"),
                     {{QStringLiteral("pid"), pid}})
            .has_value();
    }
    QTemporaryDir dir;
};

TEST_P(ImportaAlLado, ACatalogueSaveAndASaleDuringAnImportNeitherWaitNorFail) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "a file takes one writer at a time: the others wait for the import by design";
    const struct {
        const char* nombre;
        const char* tabla;
        const char* contador;
        std::function<TResultadoImportaExcel(const THojaXls&, const TAvanceImportacion&)> importar;
        // Saves a new record from the catalogue on workstation `otra`; gives its Id.
        std::function<qint64(TContexto& otra)> guardar;
    } casos[] = {
        {"products", "Tbl_App_Productos", "Productos",
         [&](const THojaXls& h, const TAvanceImportacion& avance) {
             return TImportaProductos(*ctx).Importar(h, {{QStringLiteral("TxtProducto"), 0}},
                                                     TModoImportacion::AgregarTodo, avance);
         },
         [](TContexto& otra) { return guardarProducto(otra); }},
        {"customers", "Tbl_App_Clientes", "Clientes",
         [&](const THojaXls& h, const TAvanceImportacion& avance) {
             return TImportaClientes(*ctx).Importar(h, {{QStringLiteral("TxtCNombre"), 0}},
                                                    TModoImportacion::AgregarTodo, avance);
         },
         [](TContexto& otra) { return guardarCliente(otra); }},
    };
    QList<QVariantList> filas{{QStringLiteral("Nombre")}};
    for (int i = 1; i <= kFilasAlLado; ++i)
        filas << QVariantList{QStringLiteral("Importado %1").arg(i)};
    const THojaXls hoja =
        prueba::hojaXlsPrueba(dir.filePath(QStringLiteral("hoja.xls")), {QStringLiteral("Hoja"), filas});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const qint64 notaAntes = siguienteNota();
        Trabajo enCatalogo, enCaja;
        qint64 guardado = 0;
        std::optional<TVentaGuardada> vendida;
        bool aTiempo = false; // both ended while the import was still open
        const auto candado = [this](qint64 pid) { return esperaCandado(pid); };
        const TResultadoImportaExcel r = c.importar(hoja, [&](int fila) {
            if (fila != kFilaAlLado)
                return;
            // The catalogue first; the sale once the catalogue's save is done or stuck.
            en(enCatalogo, [&](TContexto& otra) { guardado = c.guardar(otra); });
            enCatalogo.esperar(candado);
            en(enCaja, [&](TContexto& otra) {
                vendida = TGuardaVenta(otra, TAccionesVenta{})
                              .GuardaVenta(venta({renglon(QStringLiteral("1"), 1, 10)}, 10));
            });
            enCaja.esperar(candado);
            aTiempo = enCatalogo.hecho && enCaja.hecho;
        });
        enCatalogo.hilo.join();
        enCaja.hilo.join();
        EXPECT_TRUE(aTiempo) << "a workstation waited for the import";
        ASSERT_TRUE(r.Completo) << r.Mensaje.toStdString();
        EXPECT_EQ(r.Agregados, kFilasAlLado);
        EXPECT_TRUE(enCatalogo.error.isEmpty()) << enCatalogo.error.toStdString();
        EXPECT_TRUE(enCaja.error.isEmpty()) << enCaja.error.toStdString();
        ASSERT_TRUE(vendida);
        EXPECT_EQ(vendida->Nota, notaAntes);
        const QString tabla = QLatin1String(c.tabla);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM " + tabla + " WHERE Nombre = 'Del catálogo' AND Id = :id",
                        {{QStringLiteral("id"), guardado}})
                      .toInt(),
                  1);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM " + tabla + " WHERE Nombre LIKE 'Importado %'").toInt(),
                  kFilasAlLado);
        EXPECT_EQ(valor("SELECT COUNT(DISTINCT Id) FROM " + tabla).toInt(),
                  valor("SELECT COUNT(*) FROM " + tabla).toInt());
        // The next record saved from the catalogue takes an Id past every one there.
        EXPECT_GT(valor("SELECT " + QLatin1String(c.contador) + " FROM Tbl_App_Consecutivos").toLongLong(),
                  valor("SELECT MAX(Id) FROM " + tabla).toLongLong());
    }
}

// The sheet's codes X1, X2… and a product saved from the catalogue with the code "bes0x-0" share the
// pieces "x" and "0", new to the shop: the save waits on the import's uncommitted pieces. It holds
// no counter meanwhile, so the import ends, a till's sale goes on, and the save ends after the import.
TEST_P(ImportaAlLado, ACatalogueSaveSharingANewShortPieceWithTheImportEndsAfterIt) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "a file takes one writer at a time: the others wait for the import by design";
    QList<QVariantList> filas{{QStringLiteral("Nombre"), QStringLiteral("Codigo")}};
    for (int i = 1; i <= kFilasAlLado; ++i)
        filas << QVariantList{QStringLiteral("Importado %1").arg(i), QStringLiteral("X%1").arg(i)};
    const THojaXls hoja =
        prueba::hojaXlsPrueba(dir.filePath(QStringLiteral("hoja.xls")), {QStringLiteral("Hoja"), filas});
    const qint64 notaAntes = siguienteNota();
    Trabajo enCatalogo, enCaja;
    qint64 guardado = 0;
    std::optional<TVentaGuardada> vendida;
    bool cajaATiempo = false, catalogoEspero = false;
    const auto candado = [this](qint64 pid) { return esperaCandado(pid); };
    const TResultadoImportaExcel r = TImportaProductos(*ctx).Importar(
        hoja, {{QStringLiteral("TxtProducto"), 0}, {QStringLiteral("txtcodigobarras"), 1}},
        TModoImportacion::AgregarTodo, [&](int fila) {
            if (fila != kFilaAlLado)
                return;
            en(enCatalogo,
               [&](TContexto& otra) { guardado = guardarProducto(otra, QStringLiteral("bes0x-0")); });
            enCatalogo.esperar(candado);
            catalogoEspero = !enCatalogo.hecho;
            en(enCaja, [&](TContexto& otra) {
                vendida = TGuardaVenta(otra, TAccionesVenta{})
                              .GuardaVenta(venta({renglon(QStringLiteral("1"), 1, 10)}, 10));
            });
            enCaja.esperar(candado);
            cajaATiempo = enCaja.hecho;
        });
    enCatalogo.hilo.join();
    enCaja.hilo.join();
    EXPECT_TRUE(catalogoEspero) << "the save met none of the import's pieces";
    EXPECT_TRUE(cajaATiempo) << "the till waited for the import";
    ASSERT_TRUE(r.Completo) << r.Mensaje.toStdString();
    EXPECT_EQ(r.Agregados, kFilasAlLado);
    EXPECT_TRUE(enCatalogo.error.isEmpty()) << enCatalogo.error.toStdString();
    EXPECT_TRUE(enCaja.error.isEmpty()) << enCaja.error.toStdString();
    ASSERT_TRUE(vendida);
    EXPECT_EQ(vendida->Nota, notaAntes);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Tbl_App_Productos WHERE CodigoDeBarras = 'bes0x-0' AND Id = :id",
                    {{QStringLiteral("id"), guardado}})
                  .toInt(),
              1);
    EXPECT_GT(guardado,
              valor("SELECT MAX(Id) FROM Tbl_App_Productos WHERE Nombre LIKE 'Importado %'").toLongLong());
    EXPECT_GT(valor("SELECT Productos FROM Tbl_App_Consecutivos").toLongLong(),
              valor("SELECT MAX(Id) FROM Tbl_App_Productos").toLongLong());
}

// The answer to the import's COMMIT is lost and the server does not come back: the import is told it
// may be stored, and it is. The Ids it claimed stay spent: the counter ends past every stored Id, and
// the next record saved from the catalogue takes a new one.
TEST_P(ImportaAlLado, AnImportThatMayBeStoredKeepsItsIds) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "a file's COMMIT has no answer to lose";
    const struct {
        const char* nombre;
        const char* tabla;
        const char* contador;
        bool conId; // the sheet gives the Ids
        std::function<TResultadoImportaExcel(const THojaXls&, const TAvanceImportacion&)> importar;
        std::function<qint64(TContexto&)> guardar;
    } casos[] = {
        {"products", "Tbl_App_Productos", "Productos", false,
         [&](const THojaXls& h, const TAvanceImportacion& avance) {
             return TImportaProductos(*ctx).Importar(h, {{QStringLiteral("TxtProducto"), 0}},
                                                     TModoImportacion::AgregarTodo, avance);
         },
         [](TContexto& otra) { return guardarProducto(otra); }},
        {"products with the sheet's Ids", "Tbl_App_Productos", "Productos", true,
         [&](const THojaXls& h, const TAvanceImportacion& avance) {
             return TImportaProductos(*ctx).Importar(
                 h, {{QStringLiteral("TxtProducto"), 0}, {QStringLiteral("TxtId"), 1}},
                 TModoImportacion::Actualizar, avance);
         },
         [](TContexto& otra) { return guardarProducto(otra); }},
        {"customers", "Tbl_App_Clientes", "Clientes", false,
         [&](const THojaXls& h, const TAvanceImportacion& avance) {
             return TImportaClientes(*ctx).Importar(h, {{QStringLiteral("TxtCNombre"), 0}},
                                                    TModoImportacion::AgregarTodo, avance);
         },
         [](TContexto& otra) { return guardarCliente(otra); }},
    };
    constexpr int kFilas = 40;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QList<QVariantList> filas{{QStringLiteral("Nombre"), QStringLiteral("Id")}};
        const qint64 base =
            valor(QStringLiteral("SELECT MAX(Id) FROM ") + QLatin1String(c.tabla)).toLongLong();
        for (int i = 1; i <= kFilas; ++i)
            filas << QVariantList{QStringLiteral("Importado %1 %2").arg(c.nombre).arg(i), base + 100 + 2 * i};
        const THojaXls hoja = prueba::hojaXlsPrueba(dir.filePath(QStringLiteral("%1.xls").arg(c.contador)),
                                                    {QStringLiteral("Hoja"), filas});
        auto proxy = std::make_unique<prueba::ProxyCorte>();
        proxy->desviar(ctx->cnn);
        const TResultadoImportaExcel r = c.importar(hoja, [&](int fila) {
            if (fila == kFilas)
                proxy->armar(prueba::ProxyCorte::Corte::SinRegreso);
        });
        EXPECT_EQ(proxy->cortes(), 1);
        proxy.reset();
        ctx->cnn.reopen();
        EXPECT_FALSE(r.Completo);
        EXPECT_EQ(r.Mensaje, textoDeFalla(Falla::Incierta));
        const QString tabla = QLatin1String(c.tabla);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM " + tabla + " WHERE Nombre LIKE :n",
                        {{QStringLiteral("n"), QStringLiteral("Importado %1 %").arg(c.nombre)}})
                      .toInt(),
                  kFilas);
        if (c.conId) {
            EXPECT_EQ(valor("SELECT MAX(Id) FROM " + tabla).toLongLong(), base + 100 + 2 * kFilas);
        }
        EXPECT_GT(valor("SELECT " + QLatin1String(c.contador) + " FROM Tbl_App_Consecutivos").toLongLong(),
                  valor("SELECT MAX(Id) FROM " + tabla).toLongLong());
        const std::unique_ptr<TContexto> otra = otraEstacion();
        qint64 nuevo = 0;
        ASSERT_NO_THROW(nuevo = c.guardar(*otra));
        EXPECT_EQ(valor("SELECT MAX(Id) FROM " + tabla).toLongLong(), nuevo);
    }
}

QUVO_MOTORES(ImportaAlLado);

} // namespace

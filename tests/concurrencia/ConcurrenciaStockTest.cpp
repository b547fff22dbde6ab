// Several tills, each a process of its own, saving and cancelling documents that move the stock of
// the same products at once on one installation.

#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "support/Filas.h"
#include "support/Instalacion.h"
#include "support/ProcesoPrueba.h"

#include <QSet>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace platform::db;

namespace {

constexpr double kApertura = 100000;

// One till: its kind of document, user and how many (or which Ids, to cancel).
struct Caja {
    const char* tipo;
    int usuario;
    int cuantos;
};

// What one till printed.
struct Salida {
    QList<int> ok, no;
    QStringList avisos;
};

class ConcurrenciaStock : public prueba::PruebaBase {
protected:
    void SetUp() override {
        PruebaBase::SetUp();
        for (int p = 1; p <= 3; ++p)
            prueba::insertarProducto(ctx->cnn, p,
                                     {{QStringLiteral("Existencia"), kApertura},
                                      {QStringLiteral("Precio1"), 10},
                                      {QStringLiteral("Costo"), 10},
                                      {QStringLiteral("Grabable"), false}});
        prueba::insertar(ctx->cnn, QStringLiteral("Tbl_App_Proveedores"),
                         {{QStringLiteral("Id"), 1},
                          {QStringLiteral("Nombre"), QStringLiteral("Abarrotes")},
                          {QStringLiteral("Dias_Credito"), 0},
                          {QStringLiteral("Sincronizado"), true}});
    }

    // Starts every till at once and waits for all of them to end; what each printed. With
    // `aLaPar` each till takes the Ids one at a time, all of them starting each one together.
    std::vector<Salida> correr(const std::vector<Caja>& cajas, const QList<int>& ids = {},
                               bool aLaPar = false) {
        std::vector<prueba::ProcesoPrueba> procesos;
        for (const Caja& c : cajas) {
            QStringList args{QString::number(c.usuario), QString::fromLatin1(c.tipo),
                             QString::number(c.cuantos)};
            for (const int id : ids)
                args << QString::number(id);
            procesos.emplace_back(QUVO_DOCUMENTO_PROCESO, *instalacion, args);
        }
        if (aLaPar)
            prueba::aLaPar(procesos, ids.size());
        std::vector<Salida> salidas;
        for (prueba::ProcesoPrueba& p : procesos) {
            p.terminar();
            salidas.push_back({p.numeros(QLatin1String("ok ")), p.numeros(QLatin1String("no ")),
                               p.resto(QLatin1String("aviso "))});
        }
        return salidas;
    }

    double numero(const QString& sql, const Params& p = {}) { return scalar(ctx->cnn, sql, p).toDouble(); }

    // Each product's stock equals its opening less what its documents took out and plus what they
    // brought in; no document number is used twice.
    void verificarExistencias() {
        for (int p = 1; p <= 3; ++p) {
            const Params id{{QStringLiteral("p"), p}};
            const auto suma = [&](const char* tabla) {
                return numero(QStringLiteral("SELECT COALESCE(SUM(Cantidad), 0) FROM %1 WHERE Codigo = :p")
                                  .arg(QLatin1String(tabla)),
                              id);
            };
            const double movimientos = -suma("Tbl_App_Kardex") + suma("Tbl_App_KardexCompras") -
                                       suma("Tbl_App_KardexTraspasos") + suma("Tbl_App_KardexCambios");
            EXPECT_DOUBLE_EQ(
                numero(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = :p"), id),
                kApertura + movimientos)
                << "producto " << p;
        }
        if (instalacion->motor() == Engine::SQLite) {
            EXPECT_EQ(scalar(ctx->cnn, QStringLiteral("PRAGMA integrity_check")).toString(),
                      QStringLiteral("ok"));
        }
    }

    static void sinAvisos(const std::vector<Salida>& salidas) {
        for (const Salida& s : salidas)
            EXPECT_TRUE(s.avisos.isEmpty()) << s.avisos.join(u'\n').toStdString();
    }

    // Every till stored all its documents, and no number of a kind was given twice.
    static void sinRepetidos(const std::vector<Salida>& salidas, const std::vector<Caja>& cajas) {
        std::map<std::string, QList<int>> porTipo;
        for (size_t i = 0; i < salidas.size(); ++i) {
            EXPECT_EQ(salidas[i].ok.size(), cajas[i].cuantos) << cajas[i].tipo;
            porTipo[cajas[i].tipo] += salidas[i].ok;
        }
        for (const auto& [tipo, ids] : porTipo)
            EXPECT_EQ(QSet<int>(ids.begin(), ids.end()).size(), ids.size())
                << "números repetidos de " << tipo;
    }
};

// Tills that save documents over the same products in different orders: every one is stored at
// the first go as far as the user can tell, with numbers of its own, and the stock adds up.
TEST_P(ConcurrenciaStock, DocumentsOverTheSameProductsAllSaveAndAddUp) {
    const std::vector<std::vector<Caja>> casos{
        {{"venta", 1, 100}, {"venta", 2, 100}, {"compra", 3, 100}},
        {{"compra", 1, 60}, {"compra", 2, 60}, {"compra", 3, 60}},
        {{"traspaso", 1, 80}, {"compra", 2, 80}, {"venta", 3, 80}},
        {{"cambio", 1, 80}, {"compra", 2, 80}, {"venta", 3, 80}},
    };
    for (const auto& cajas : casos) {
        SCOPED_TRACE(testing::Message() << cajas[0].tipo << " + " << cajas[1].tipo << " + " << cajas[2].tipo);
        const auto salidas = correr(cajas);
        sinAvisos(salidas);
        sinRepetidos(salidas, cajas);
        verificarExistencias();
    }
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCompras")), 100 + 180 + 80 + 80);
}

// Two tills cancel the same documents at once: each is cancelled once, its stock comes back once,
// and the till that came second is told.
TEST_P(ConcurrenciaStock, TheSameDocumentCancelledAtTwoTillsIsCancelledOnce) {
    struct Caso {
        const char *documento, *cancelacion, *archivoInventario, *archivoCabecera;
    };
    const Caso casos[]{
        {"compra", "cancelacompra", "Tbl_App_KardexComprasCanceladasInv", "Tbl_App_SaldosComprasCanceladas"},
        {"venta", "cancelaventa", "Tbl_App_KardexCanceladasInv", "Tbl_App_SaldosCanceladas"},
    };
    constexpr int kDocumentos = 60;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cancelacion);
        const auto hechos = correr({{c.documento, 1, kDocumentos}});
        sinAvisos(hechos);
        ASSERT_EQ(hechos[0].ok.size(), kDocumentos);
        const auto salidas = correr({{c.cancelacion, 1, 0}, {c.cancelacion, 2, 0}}, hechos[0].ok);
        QSet<int> canceladas;
        for (const Salida& s : salidas) {
            for (const int id : s.ok)
                EXPECT_TRUE(!canceladas.contains(id)) << "cancelada dos veces: " << id;
            canceladas.unite(QSet<int>(s.ok.begin(), s.ok.end()));
            // Only a document the other till had already cancelled is refused, and only with its
            // notice.
            for (const QString& a : s.avisos)
                EXPECT_TRUE(a.contains(QLatin1String("ya no existe")) ||
                            a.contains(QLatin1String("otra caja")))
                    << a.toStdString();
        }
        EXPECT_EQ(canceladas, QSet<int>(hechos[0].ok.begin(), hechos[0].ok.end()));
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.archivoCabecera))),
                  kDocumentos);
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.archivoInventario))),
                  3 * kDocumentos);
        for (int p = 1; p <= 3; ++p)
            EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = :p"),
                                    {{QStringLiteral("p"), p}}),
                             kApertura)
                << "producto " << p;
    }
}

// Two tills save the same supplier's documents at once: each document is stored once, and the
// till that came second is told it already exists.
TEST_P(ConcurrenciaStock, TheSameSupplierDocumentSavedAtTwoTillsIsStoredOnce) {
    constexpr int kDocumentos = 40;
    const auto salidas = correr({{"compradoc", 1, kDocumentos}, {"compradoc", 2, kDocumentos}});
    EXPECT_EQ(salidas[0].ok.size() + salidas[1].ok.size(), kDocumentos);
    for (const Salida& s : salidas)
        for (const QString& a : s.avisos)
            EXPECT_EQ(a, QStringLiteral("La compra ya existe, por favor verifícalo, gracias!"));
    EXPECT_EQ(salidas[0].avisos.size() + salidas[1].avisos.size(), kDocumentos);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(DISTINCT Documento) FROM Tbl_App_SaldosCompras")),
              kDocumentos);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCompras")), kDocumentos);
    verificarExistencias();
}

// One till pays a credit purchase while another cancels it, for many purchases, each pair
// started together: exactly one of them wins each purchase, and the payables add up.
TEST_P(ConcurrenciaStock, ACreditPurchasePaidAndCancelledAtOnceEndsWithOneOfThem) {
    constexpr int kCompras = 40;
    const auto hechas = correr({{"compracredito", 1, kCompras}});
    sinAvisos(hechas);
    ASSERT_EQ(hechas[0].ok.size(), kCompras);
    const QList<int>& compras = hechas[0].ok;
    const auto salidas = correr({{"cancelacompra", 1, 1}, {"pagacompra", 2, 1}}, compras, true);
    const QSet<int> canceladas(salidas[0].ok.begin(), salidas[0].ok.end());
    const QSet<int> pagadas(salidas[1].ok.begin(), salidas[1].ok.end());
    EXPECT_FALSE(canceladas.intersects(pagadas)) << "una compra cancelada y pagada";
    EXPECT_EQ(canceladas + pagadas, QSet<int>(compras.begin(), compras.end()));
    // The loser is told why.
    for (const QString& a : salidas[0].avisos)
        EXPECT_TRUE(a.contains(QLatin1String("tiene pagos en su cuenta por pagar"))) << a.toStdString();
    for (const QString& a : salidas[1].avisos)
        EXPECT_EQ(a, QStringLiteral("El documento ya no existe, por favor verifícalo.")) << a.toStdString();

    // Every payment belongs to a payable still there, which it paid whole; every cancelled
    // purchase left neither its payable nor its payments.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM TblCtrl_KardexCuentasxPagar K WHERE NOT EXISTS "
                                    "(SELECT 1 FROM TblCtrl_CuentasxPagar C WHERE C.Id = K.Cuenta)")),
              0);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM TblCtrl_CuentasxPagar")), pagadas.size());
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM TblCtrl_KardexCuentasxPagar")), pagadas.size());
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM TblCtrl_CuentasxPagar C WHERE Pagado = TRUE AND "
                                    "Saldo = 0 AND Cantidad = (SELECT SUM(K.Cantidad) FROM "
                                    "TblCtrl_KardexCuentasxPagar K WHERE K.Cuenta = C.Id)")),
              pagadas.size());
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCompras")), pagadas.size());
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosComprasCanceladas")),
              canceladas.size());
    verificarExistencias();
}

// Tills moving the same products between the main stock and a warehouse, both ways, while another
// sells them: every transfer is stored with a number of its own and both places add up.
TEST_P(ConcurrenciaStock, WarehouseTransfersAtSeveralTillsLoseNoMovement) {
    prueba::insertar(ctx->cnn, QStringLiteral("Tbl_App_Almacenes"),
                     {{QStringLiteral("Id"), 1}, {QStringLiteral("Almacen"), QStringLiteral("Bodega")}});
    for (int p = 1; p <= 3; ++p)
        prueba::insertar(ctx->cnn, QStringLiteral("Tbl_App_Existencias"),
                         {{QStringLiteral("Producto"), p},
                          {QStringLiteral("Almacen"), 1},
                          {QStringLiteral("Existencia"), kApertura},
                          {QStringLiteral("Sincronizado"), true}});
    const std::vector<Caja> cajas{{"almacen", 1, 60}, {"almacenregreso", 2, 60}, {"venta", 3, 60}};
    const auto salidas = correr(cajas);
    sinAvisos(salidas);
    std::map<std::string, QList<int>> porTipo;
    for (size_t i = 0; i < salidas.size(); ++i) {
        EXPECT_EQ(salidas[i].ok.size(), cajas[i].cuantos) << cajas[i].tipo;
        porTipo[cajas[i].tipo] += salidas[i].ok;
    }
    const QList<int> traspasos = porTipo["almacen"] + porTipo["almacenregreso"];
    EXPECT_EQ(QSet<int>(traspasos.begin(), traspasos.end()).size(), 120) << "a transfer number given twice";
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexTraspasosAlmacenes")), 360);
    for (int p = 1; p <= 3; ++p) {
        const Params id{{QStringLiteral("p"), p}};
        const auto movido = [&](const char* haciaLaBodega) {
            return numero(
                QStringLiteral("SELECT COALESCE(SUM(Cantidad), 0) FROM Tbl_App_KardexTraspasosAlmacenes "
                               "WHERE Codigo = :p AND AlmacenDestino = '%1'")
                    .arg(QLatin1String(haciaLaBodega)),
                id);
        };
        const double aLaBodega = movido("Bodega"), alPrincipal = movido("Principal");
        const double vendido = numero(
            QStringLiteral("SELECT COALESCE(SUM(Cantidad), 0) FROM Tbl_App_Kardex WHERE Codigo = :p"), id);
        EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = :p"), id),
                         kApertura - vendido - aLaBodega + alPrincipal)
            << "producto " << p;
        EXPECT_DOUBLE_EQ(
            numero(QStringLiteral(
                       "SELECT Existencia FROM Tbl_App_Existencias WHERE Producto = :p AND Almacen = 1"),
                   id),
            kApertura + aLaBodega - alPrincipal)
            << "producto " << p;
    }
}

// A till releases production orders whose lines run 3, 2, 1 while two others sell 1, 2, 3: the
// release takes the rows in the order every document does and tries again, so all go through.
TEST_P(ConcurrenciaStock, ProductionReleasesAndSalesOfTheSameProductsAllGoThrough) {
    constexpr int kOrdenes = 20;
    QList<int> ordenes;
    for (int id = 1; id <= kOrdenes; ++id) {
        prueba::insertar(ctx->cnn, QStringLiteral("Tbl_App_SaldosOrdenesDeProduccion"),
                         {{QStringLiteral("Id"), id}, {QStringLiteral("Liberado"), false}});
        for (const int p : {3, 2, 1})
            prueba::insertar(ctx->cnn, QStringLiteral("Tbl_App_KardexOrdenesDeProduccion"),
                             {{QStringLiteral("Saldo"), id},
                              {QStringLiteral("Producto"), p},
                              {QStringLiteral("NomProducto"), QStringLiteral("Producto %1").arg(p)},
                              {QStringLiteral("Cantidad"), 2},
                              {QStringLiteral("Entregados"), 2}});
        ordenes << id;
    }
    const std::vector<Caja> cajas{{"venta", 1, 15}, {"venta", 2, 15}, {"liberar", 3, 0}};
    const std::vector<Salida> salidas = correr(cajas, ordenes);
    sinAvisos(salidas);
    EXPECT_EQ(salidas[0].ok.size(), 15);
    EXPECT_EQ(salidas[1].ok.size(), 15);
    EXPECT_EQ(salidas[2].ok, ordenes);
    for (int p = 1; p <= 3; ++p)
        EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = :p"),
                                {{QStringLiteral("p"), p}}),
                         kApertura - 30 + 2 * kOrdenes)
            << "producto " << p;
}

// Several tills run labels of the queue at once: every run is stored whole.
TEST_P(ConcurrenciaStock, LabelRunsAtSeveralTillsAllStore) {
    for (const int p : {1, 2, 3})
        prueba::insertar(ctx->cnn, QStringLiteral("Tbl_Tmp_Etiquetas"),
                         {{QStringLiteral("Id"), p},
                          {QStringLiteral("Nombre"), QStringLiteral("Producto %1").arg(p)},
                          {QStringLiteral("Cantidad"), p}});
    const std::vector<Caja> cajas{{"etiquetas", 1, 15}, {"etiquetas", 2, 15}, {"etiquetas", 3, 15}};
    const std::vector<Salida> salidas = correr(cajas);
    sinAvisos(salidas);
    for (const Salida& s : salidas)
        EXPECT_EQ(s.ok.size(), 15);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Etiquetas")), 45 * 6);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(DISTINCT Corrida) FROM Tbl_App_Etiquetas")), 45);
}

QUVO_MOTORES(ConcurrenciaStock);

} // namespace

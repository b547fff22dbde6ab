#include "ProductosPrueba.h"

#include "platform/core/Clock.h"
#include "products/TraspasoProductos.h"

#include <QSet>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <thread>

using namespace platform::db;

namespace {

using TLado = TTraspasoProductos::TLado;

class TraspasoProductos : public prueba::ProductosPrueba {
protected:
    void SetUp() override {
        ProductosPrueba::SetUp();
        if (HasFatalFailure())
            return;
        platform::Clock::set(QDateTime(QDate(2024, 6, 3), QTime(11, 15)));
        ctx->ConfUsuario = 3;
        alta(1, {{QStringLiteral("Nombre"), QStringLiteral("Refresco caja 12")},
                 {QStringLiteral("Existencia"), 5},
                 {QStringLiteral("CodigoDeBarras"), QStringLiteral("7501AB")},
                 {QStringLiteral("CodigoProveedor"), QStringLiteral("PROV-1")}});
        alta(2, {{QStringLiteral("Nombre"), QStringLiteral("Refresco pieza")},
                 {QStringLiteral("Existencia"), 3},
                 {QStringLiteral("TipoProducto"), 2},
                 {QStringLiteral("CodigoDeBarras"), QStringLiteral("1")}});
    }
    void TearDown() override {
        platform::Clock::set({});
        ProductosPrueba::TearDown();
    }

    // The adjustment rows as "Codigo|Nombre|Cantidad|Tipo|Usuario|ExAct|Saldo|Corte", by Id.
    QStringList ajustes() {
        QStringList l;
        for (const QSqlRecord& r :
             rows(ctx->cnn,
                  QStringLiteral("SELECT Codigo, Nombre, Cantidad, Tipo, Usuario, ExAct, Saldo, Corte "
                                 "FROM Tbl_App_KardexAjustes ORDER BY Id")))
            l << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                     .arg(r.value(0).toInt())
                     .arg(text(r.value(1)))
                     .arg(r.value(2).toDouble())
                     .arg(text(r.value(3)))
                     .arg(r.value(4).toInt())
                     .arg(r.value(5).toDouble())
                     .arg(r.value(6).toInt())
                     .arg(r.value(7).toBool() ? "true" : "false");
        return l;
    }
    qint64 filasAjuste() {
        return valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexAjustes")).toLongLong();
    }
};

TEST_P(TraspasoProductos, OneBoxBecomesTwelveUnits) {
    // The destination's stock in a warehouse counts in the stock its row records.
    sql(QStringLiteral("INSERT INTO Tbl_App_Existencias (Producto, Almacen, Existencia) VALUES (2, 4, 7)"));
    TTraspasoProductos t(*ctx);
    const auto r = t.Traspasar({1, 1}, {2, 12});
    ASSERT_TRUE(r.Hecho()) << r.Rechazo.toStdString();
    EXPECT_DOUBLE_EQ(r.ExOrigen, 4);
    EXPECT_DOUBLE_EQ(r.ExDestino, 22);
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 4);
    EXPECT_DOUBLE_EQ(existenciaPrincipal(2), 15);
    EXPECT_EQ(existenciaAlmacen(2, 4), 7);
    const QString usuario = QString::number(ctx->ConfUsuario);
    EXPECT_EQ(ajustes().join(u'\n').toStdString(),
              QString("1|Refresco caja 12|-1|Traspasos entre productos|" + usuario + "|4|0|false\n" +
                      "2|Refresco pieza|12|Traspasos entre productos|" + usuario + "|22|0|false")
                  .toStdString());
    EXPECT_EQ(valor(QStringLiteral("SELECT MIN(Fecha) FROM Tbl_App_KardexAjustes")).toDateTime(),
              QDateTime(QDate(2024, 6, 3), QTime(11, 15)));
    EXPECT_EQ(valor(QStringLiteral("SELECT MAX(Fecha) FROM Tbl_App_KardexAjustes")).toDateTime(),
              QDateTime(QDate(2024, 6, 3), QTime(11, 15)));

    // The origin may go below zero; fractions keep three decimals.
    const auto otra = t.Traspasar({1, 6.5}, {2, 0.25});
    ASSERT_TRUE(otra.Hecho());
    EXPECT_DOUBLE_EQ(existenciaPrincipal(1), -2.5);
    EXPECT_DOUBLE_EQ(existenciaPrincipal(2), 15.25);
}

TEST_P(TraspasoProductos, LooksProductsUpByIdBarcodeOrSupplierCode) {
    alta(3, {{QStringLiteral("Nombre"), QStringLiteral("Jugo")},
             {QStringLiteral("CodigoDeBarras"), QStringLiteral("75_9%")}});
    alta(4, {{QStringLiteral("Nombre"), QStringLiteral("Agua")},
             {QStringLiteral("CodigoDeBarras"), QStringLiteral("75X9Y")}});
    const struct {
        const char* codigo;
        int producto; // 0 = none
    } casos[]{
        {"2", 2},           // an Id before the barcode "1" of product 2 or anything else
        {"1", 1},           // the Id wins over product 2's barcode "1"
        {" 7501ab ", 1},    // barcode, trimmed and without letter case
        {"prov-1", 1},      // supplier code
        {"75_9%", 3},       // the wildcards of a code are plain characters
        {"75%", 0},         // and match nothing else
        {"7501", 0},        // no partial barcodes
        {"999", 0},         // no such Id
        {"99999999999", 0}, // a number no Id column holds
        {"", 0},
        {"   ", 0},
    };
    TTraspasoProductos t(*ctx);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const auto p = t.Buscar(QString::fromUtf8(c.codigo));
        EXPECT_EQ(p ? p->Id : 0, c.producto);
        if (p && c.producto == 1) {
            EXPECT_EQ(p->Nombre, QStringLiteral("Refresco caja 12"));
        }
    }
}

TEST(TraspasoProductosCantidad, OnlyANumberAboveZeroIsAQuantity) {
    const struct {
        const char* texto;
        double cantidad; // 0 = refused
    } casos[]{{"12", 12}, {" 2.5 ", 2.5}, {"0.0006", 0.001}, {"1.23456", 1.235}, {"", 0},
              {"0", 0},   {"0.0004", 0},  {"-1", 0},         {"abc", 0},         {"1,5", 0},
              {"inf", 0}, {"nan", 0},     {".", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto q = TTraspasoProductos::Cantidad(QString::fromUtf8(c.texto));
        EXPECT_DOUBLE_EQ(q.value_or(0), c.cantidad);
    }
}

TEST_P(TraspasoProductos, RefusedTransfersWriteNothing) {
    alta(3, {{QStringLiteral("Nombre"), QStringLiteral("Flete")}, {QStringLiteral("TipoProducto"), 5}});
    alta(9, {{QStringLiteral("Existencia"), 8}});
    sql(QStringLiteral("DELETE FROM Tbl_App_Productos WHERE Id = 9")); // gone since its lookup
    const struct {
        TLado origen, destino;
        const char* rechazo;
    } casos[]{
        {{0, 1}, {2, 12}, "Por favor selecciona el producto origen, gracias!"},
        {{1, 1}, {0, 12}, "Por favor selecciona el producto destino, gracias!"},
        {{1, 0}, {2, 12}, "La cantidad del producto origen debe ser un número mayor a cero, gracias!"},
        {{1, -1}, {2, 12}, "La cantidad del producto origen debe ser un número mayor a cero, gracias!"},
        {{1, 1}, {2, 0}, "La cantidad del producto destino debe ser un número mayor a cero, gracias!"},
        {{1, 1}, {1, 12}, "El producto origen y el producto destino deben ser diferentes, gracias!"},
        {{1, 1}, {9, 12}, "No existe el producto"},
        {{9, 1}, {2, 12}, "No existe el producto"},
        {{1, 1}, {3, 12}, "El producto: Flete no maneja existencias, gracias!"},
    };
    TTraspasoProductos t(*ctx);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.rechazo);
        const auto r = t.Traspasar(c.origen, c.destino);
        EXPECT_EQ(r.Rechazo, QString::fromUtf8(c.rechazo));
        EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 5);
        EXPECT_DOUBLE_EQ(existenciaPrincipal(2), 3);
        EXPECT_EQ(filasAjuste(), 0);
    }
}

// A failure at any step leaves nothing of the transfer; one another till caused is written again
// whole, once.
TEST_P(TraspasoProductos, AFailureAtAnyStepKeepsNothing) {
    const struct {
        int paso; // 0 origin's stock, 1 origin's row, 2 destination's stock, 3 destination's row
        bool transitorio;
    } casos[]{{0, false}, {1, false}, {2, false}, {3, false}, {3, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.paso << (c.transitorio ? " transitorio" : ""));
        TTraspasoProductos t(*ctx);
        int visto = 0;
        bool fallado = false;
        t.AlMarcar = [&](const QString&) {
            if (visto++ == c.paso && !fallado) {
                fallado = true;
                throw DbError(QStringLiteral("falla de prueba"), false, c.transitorio);
            }
        };
        if (!c.transitorio) {
            EXPECT_THROW(t.Traspasar({1, 1}, {2, 12}), DbError);
            EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 5);
            EXPECT_DOUBLE_EQ(existenciaPrincipal(2), 3);
            EXPECT_EQ(filasAjuste(), 0);
            continue;
        }
        const auto r = t.Traspasar({1, 1}, {2, 12});
        EXPECT_TRUE(r.Hecho());
        EXPECT_EQ(visto, 4 + c.paso + 1);
        EXPECT_DOUBLE_EQ(existenciaPrincipal(1), 4);
        EXPECT_DOUBLE_EQ(existenciaPrincipal(2), 15);
        EXPECT_EQ(filasAjuste(), 2);
    }
}

// Two tills transferring the same products at once, in the same and in opposite directions, lose
// no movement; in one direction every origin row saw a stock of its own.
TEST_P(TraspasoProductos, TwoTillsAtOnceLoseNoMovement) {
    constexpr int kVeces = 25;
    const struct {
        const char* nombre;
        TLado a1, a2, b1, b2; // what each till sends and receives
    } casos[]{
        {"misma direccion", {1, 1}, {2, 12}, {1, 1}, {2, 12}},
        {"direcciones opuestas", {1, 1}, {2, 12}, {2, 6}, {1, 0.5}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("UPDATE Tbl_App_Productos SET Existencia = 1000 WHERE Id IN (1, 2)"));
        sql(QStringLiteral("DELETE FROM Tbl_App_KardexAjustes"));
        std::latch listos(2);
        auto caja = [&](TLado origen, TLado destino) {
            std::unique_ptr<TContexto> propio;
            try {
                propio = instalacion->abrir();
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
            listos.arrive_and_wait();
            if (!propio)
                return;
            try {
                TTraspasoProductos t(*propio);
                for (int i = 0; i < kVeces; ++i) {
                    const auto r = t.Traspasar(origen, destino);
                    EXPECT_TRUE(r.Hecho()) << r.Rechazo.toStdString();
                }
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        };
        std::thread a(caja, c.a1, c.a2);
        std::thread b(caja, c.b1, c.b2);
        a.join();
        b.join();
        const auto esperado = [&](int producto) {
            double v = 1000;
            for (const TLado& l : {c.a1, c.b1})
                if (l.Producto == producto)
                    v -= kVeces * l.Cantidad;
            for (const TLado& l : {c.a2, c.b2})
                if (l.Producto == producto)
                    v += kVeces * l.Cantidad;
            return v;
        };
        EXPECT_DOUBLE_EQ(existenciaPrincipal(1), esperado(1));
        EXPECT_DOUBLE_EQ(existenciaPrincipal(2), esperado(2));
        EXPECT_EQ(filasAjuste(), 4 * kVeces);
        for (int p : {1, 2})
            EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT SUM(Cantidad) FROM Tbl_App_KardexAjustes WHERE "
                                                  "Codigo = :p"),
                                   {{QStringLiteral("p"), p}})
                                 .toDouble(),
                             esperado(p) - 1000);
        if (c.b1.Producto == 1) {
            QSet<double> vistos;
            for (const QSqlRecord& r :
                 rows(ctx->cnn, QStringLiteral("SELECT ExAct FROM Tbl_App_KardexAjustes WHERE Codigo = 1")))
                vistos.insert(r.value(0).toDouble());
            EXPECT_EQ(vistos.size(), 2 * kVeces);
            EXPECT_DOUBLE_EQ(*std::min_element(vistos.begin(), vistos.end()), 1000 - 2 * kVeces);
        }
    }
}

QUVO_MOTORES(TraspasoProductos);

} // namespace

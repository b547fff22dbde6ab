#include "ComprasPrueba.h"

#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "purchasing/CancelaCompra.h"

#include <QSqlRecord>

using namespace platform::db;

namespace {

class CancelaCompra : public prueba::ComprasPrueba {
protected:
    void SetUp() override {
        ComprasPrueba::SetUp();
        if (IsSkipped())
            return;
        producto(1);
        producto(2);
        insertar(QStringLiteral("Tbl_App_Almacenes"), {{QStringLiteral("Id"), 2},
                                                       {QStringLiteral("Almacen"), QStringLiteral("Bodega")},
                                                       {QStringLiteral("Sincronizado"), true}});
    }
    // A saved purchase of 5 of product 1 and 2.5 of product 2.
    int comprar(const QString& documento, bool credito, int almacen) {
        TCompra c = compra({{1, {5, 10}}, {2, {2.5, 10}}});
        c.Documento = documento;
        c.Credito = credito;
        c.EnAlmacen = almacen != 0;
        c.Almacen = almacen;
        const auto g = guardar(c);
        EXPECT_TRUE(g) << dialogos.lastMessage().toStdString();
        return g ? g->Id : 0;
    }
    bool cancelar(int compra, bool si = true) {
        si ? dialogos.queueYes() : dialogos.queueNo();
        TCancelaCompra c(*ctx);
        c.AlMarcar = alMarcar;
        return c.Cancelar(compra);
    }
    QString fotoCancelacion() {
        QString f = foto();
        for (const char* sql : {"SELECT COUNT(*) FROM Tbl_App_KardexComprasCanceladas",
                                "SELECT COUNT(*) FROM Tbl_App_KardexComprasCanceladasInv",
                                "SELECT COUNT(*) FROM Tbl_App_SaldosComprasCanceladas"})
            f += u'\n' + QString::fromLatin1(sql) + " = " + QString::number(numero(QString::fromLatin1(sql)));
        return f;
    }
    double existencia(int producto, int almacen) {
        return almacen == 0
                   ? numero(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = :p"),
                            {{QStringLiteral("p"), producto}})
                   : numero(QStringLiteral("SELECT COALESCE(SUM(Existencia), 0) FROM Tbl_App_Existencias "
                                           "WHERE Producto = :p AND Almacen = :a"),
                            {{QStringLiteral("p"), producto}, {QStringLiteral("a"), almacen}});
    }
};

TEST_P(CancelaCompra, TakesTheStockBackArchivesAndRemovesThePayableOrTheExpense) {
    struct Caso {
        const char* caso;
        bool credito;
        int almacen;
    };
    const Caso casos[] = {{"contado a principal", false, 0}, {"crédito a bodega", true, 2}};
    int n = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.caso);
        const QString doc = QString::number(100 + n++);
        const double antes1 = existencia(1, k.almacen), antes2 = existencia(2, k.almacen);
        // Another purchase of the same kind stays as it is.
        const int otra = comprar(doc + QStringLiteral("0"), k.credito, k.almacen);
        const int id = comprar(doc, k.credito, k.almacen);
        ASSERT_NE(id, 0);
        const double total = numero(QStringLiteral("SELECT Total FROM Tbl_App_SaldosCompras WHERE Id = :id"),
                                    {{QStringLiteral("id"), id}});
        platform::Clock::set(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
        ASSERT_TRUE(cancelar(id)) << dialogos.lastMessage().toStdString();
        platform::Clock::set({});
        EXPECT_TRUE(
            dialogos.shown.contains(QStringLiteral("De verdad quieres cencelar la compra No. %1").arg(id)));

        EXPECT_DOUBLE_EQ(existencia(1, k.almacen), antes1 + 5);
        EXPECT_DOUBLE_EQ(existencia(2, k.almacen), antes2 + 2.5);
        const Params p{{QStringLiteral("id"), id}};
        // One inventory row per line, with the stock left after it.
        const QList<QSqlRecord> inv =
            rows(ctx->cnn,
                 QStringLiteral("SELECT Codigo, Cantidad, Tipo, ExAct, Usuario, Corte FROM "
                                "Tbl_App_KardexComprasCanceladasInv WHERE Saldo = :id ORDER BY Id"),
                 p);
        ASSERT_EQ(inv.size(), 2);
        EXPECT_EQ(inv[0].value(0).toInt(), 1);
        EXPECT_DOUBLE_EQ(inv[0].value(1).toDouble(), 5);
        EXPECT_EQ(inv[0].value(2).toString(), QStringLiteral("Cancelación"));
        EXPECT_DOUBLE_EQ(inv[0].value(3).toDouble(),
                         existencia(1, 0) + (k.almacen ? existencia(1, k.almacen) : 0));
        EXPECT_EQ(inv[0].value(4).toInt(), 1);
        EXPECT_FALSE(inv[0].value(5).toBool());
        // Lines and header only in the archive.
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexCompras WHERE Saldo = :id"), p),
                  0);
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCompras WHERE Id = :id"), p), 0);
        EXPECT_EQ(numero(QStringLiteral(
                             "SELECT SUM(Cantidad) FROM Tbl_App_KardexComprasCanceladas WHERE Saldo = :id"),
                         p),
                  7.5);
        const auto h =
            first(ctx->cnn,
                  QStringLiteral("SELECT Total, Documento, Almacen, TipoPago, FechaCancelacion, "
                                 "UsuarioCancelacion FROM Tbl_App_SaldosComprasCanceladas WHERE Id = :id"),
                  p);
        ASSERT_TRUE(h);
        EXPECT_DOUBLE_EQ(h->value(0).toDouble(), total);
        EXPECT_EQ(h->value(1).toString(), doc);
        EXPECT_EQ(h->value(2).toInt(), k.almacen);
        EXPECT_EQ(h->value(3).toString(), k.credito ? QStringLiteral("Crédito") : QStringLiteral("Contado"));
        EXPECT_EQ(h->value(4).toDateTime(), QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
        EXPECT_EQ(h->value(5).toInt(), 1);
        // The payable or the expense of this purchase is gone; the other's stays.
        const char* cargo = k.credito ? "SELECT COUNT(*) FROM TblCtrl_CuentasxPagar WHERE Compra = :id"
                                      : "SELECT COUNT(*) FROM Tbl_App_MovimientosFinanzas WHERE Compra = :id";
        EXPECT_EQ(numero(QString::fromLatin1(cargo), p), 0);
        EXPECT_EQ(numero(QString::fromLatin1(cargo), {{QStringLiteral("id"), otra}}), 1);
    }
}

TEST_P(CancelaCompra, RefusesAPayableWithPaymentsAndStopsOnNo) {
    const int id = comprar(QStringLiteral("300"), true, 0);
    ASSERT_NE(id, 0);
    const QString antes = fotoCancelacion();
    EXPECT_FALSE(cancelar(id, false));
    EXPECT_EQ(fotoCancelacion(), antes);

    struct Pago {
        const char* caso;
        const char* sql;
    };
    const Pago pagos[] = {
        {"saldo abonado", "UPDATE TblCtrl_CuentasxPagar SET Saldo = Saldo - 1 WHERE Compra = :id"},
        {"pagada", "UPDATE TblCtrl_CuentasxPagar SET Saldo = 0, Pagado = TRUE WHERE Compra = :id"},
        {"abono registrado", "INSERT INTO TblCtrl_KardexCuentasxPagar (Cuenta, Cantidad) SELECT Id, 1 FROM "
                             "TblCtrl_CuentasxPagar WHERE Compra = :id"},
    };
    const Params compra{{QStringLiteral("id"), id}};
    const auto cuenta = firstValues(
        ctx->cnn, QStringLiteral("SELECT Saldo, Pagado FROM TblCtrl_CuentasxPagar WHERE Compra = :id"),
        compra);
    ASSERT_TRUE(cuenta);
    for (const Pago& pago : pagos) {
        SCOPED_TRACE(pago.caso);
        exec(ctx->cnn, QString::fromLatin1(pago.sql), compra);
        const QString conPago = fotoCancelacion();
        // The question is asked with no transaction open: the payment is undone by hand after.
        EXPECT_FALSE(cancelar(id));
        EXPECT_EQ(dialogos.lastMessage(),
                  QStringLiteral("La compra No. %1 tiene pagos en su cuenta por pagar, cancela primero los "
                                 "pagos para poder cancelar la compra, gracias!")
                      .arg(id));
        EXPECT_EQ(fotoCancelacion(), conPago);
        exec(ctx->cnn,
             QStringLiteral("DELETE FROM TblCtrl_KardexCuentasxPagar WHERE Cuenta IN (SELECT Id FROM "
                            "TblCtrl_CuentasxPagar WHERE Compra = :id)"),
             compra);
        exec(ctx->cnn,
             QStringLiteral(
                 "UPDATE TblCtrl_CuentasxPagar SET Saldo = :saldo, Pagado = :pagado WHERE Compra = :id"),
             {{QStringLiteral("saldo"), cuenta->at(0)},
              {QStringLiteral("pagado"), cuenta->at(1)},
              {QStringLiteral("id"), id}});
        EXPECT_EQ(fotoCancelacion(), antes);
    }
    // A purchase cancelled already is told so.
    dialogos.queueYes();
    ASSERT_TRUE(TCancelaCompra(*ctx).Cancelar(id));
    EXPECT_FALSE(TCancelaCompra(*ctx).Cancelar(id));
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("La compra No. %1 ya no existe, gracias!").arg(id));
}

TEST_P(CancelaCompra, AFailureAtAnyStepLeavesNothing) {
    for (const bool credito : {true, false}) {
        const int id = comprar(credito ? QStringLiteral("401") : QStringLiteral("402"), credito, 2);
        ASSERT_NE(id, 0);
        for (const char* marca : {"Existencia", "Archivo", "Borrado", "Commit"}) {
            SCOPED_TRACE(std::string(marca) + (credito ? " crédito" : " contado"));
            const QString antes = fotoCancelacion();
            alMarcar = [m = QString::fromLatin1(marca)](const QString& paso) {
                if (paso == m)
                    throw DbError(QStringLiteral("falla de prueba"));
            };
            EXPECT_FALSE(cancelar(id));
            EXPECT_EQ(fotoCancelacion(), antes);
            EXPECT_TRUE(dialogos.lastMessage().endsWith(QStringLiteral("falla de prueba")));
        }
        alMarcar = {};
        EXPECT_TRUE(cancelar(id));
    }
}

QUVO_MOTORES(CancelaCompra);

} // namespace

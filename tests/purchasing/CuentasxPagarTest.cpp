/*
 * Checks what is owed to suppliers: listing and adding up debts, paying them in part or in full,
 * and cancelling payments. The fixture writes four debts directly to the table, and two helpers
 * read back the balance of a debt and the number of payments, so the tests look at stored rows as
 * well as at results. A payment returns its Id, which is the key for its receipt and its
 * cancellation. The last test also runs the saves of orders, suppliers and kept captures, each
 * right after the database session is lost.
 */
#include "ComprasPrueba.h"

#include "platform/db/Sql.h"
#include "purchasing/ComprasGuardadas.h"
#include "purchasing/CuentasxPagar.h"
#include "purchasing/OrdenesCompra.h"
#include "purchasing/Proveedores.h"

#include <QSqlRecord>
#include <functional>

using namespace platform::db;

namespace {

// Fixed and in whole seconds, so the date read back from the database can be compared for
// equality.
const QDateTime kFechaPago(QDate(2026, 3, 10), QTime(12, 0));

// Debts of supplier 1 written as the purchase save writes them: 100 due on the 5th and 50 due
// on the 20th; supplier 2 owes 30 and has an old paid debt of 7.
class CuentasxPagar : public prueba::ComprasPrueba {
protected:
    void SetUp() override {
        ComprasPrueba::SetUp();
        if (IsSkipped())
            return;
        insertar(QStringLiteral("Tbl_App_Proveedores"),
                 {{QStringLiteral("Id"), 2}, {QStringLiteral("Nombre"), QStringLiteral("Bodega Sur")}});
        cuenta(1, 1, 100, 100, false, 5);
        cuenta(2, 1, 50, 50, false, 20);
        cuenta(3, 2, 30, 30, false, 8);
        cuenta(4, 2, 7, 7, true, 1);
    }
    // `dia` is used twice, as the day of issue in February and the due day in March, so it must be
    // from 1 to 28. Document and purchase numbers are offset from the Id (debt 1 has document 501
    // and purchase 901), so a key taken for another shows up.
    void cuenta(int id, int proveedor, double cantidad, double saldo, bool pagado, int dia) {
        insertar(QStringLiteral("TblCtrl_CuentasxPagar"),
                 {{QStringLiteral("Id"), id},
                  {QStringLiteral("Proveedor"), proveedor},
                  {QStringLiteral("Cantidad"), cantidad},
                  {QStringLiteral("Documento"), 500 + id},
                  {QStringLiteral("Fecha"), QDateTime(QDate(2026, 2, dia), QTime(9, 0))},
                  {QStringLiteral("Pagado"), pagado},
                  {QStringLiteral("FechaVencimiento"), QDateTime(QDate(2026, 3, dia), QTime(9, 0))},
                  {QStringLiteral("Saldo"), saldo},
                  {QStringLiteral("Status"), QStringLiteral("Nota sin pago")},
                  {QStringLiteral("Compra"), 900 + id}});
    }
    std::pair<double, bool> deuda(int id) {
        const auto r =
            first(ctx->cnn, QStringLiteral("SELECT Saldo, Pagado FROM TblCtrl_CuentasxPagar WHERE Id = :id"),
                  {{QStringLiteral("id"), id}});
        // A missing debt gives a balance of -1, which cannot be mistaken for a settled one at 0.
        return r ? std::pair{r->value(0).toDouble(), r->value(1).toBool()} : std::pair{-1.0, false};
    }
    double pagos() { return numero(QStringLiteral("SELECT COUNT(*) FROM TblCtrl_KardexCuentasxPagar")); }
};

// Debts come by date whatever their supplier: days 5, 8 and 20 give 1, 3, 2. For supplier 2 the
// flag decides whether the paid debt counts: 30 with it, 30 + 7 = 37 without it.
TEST_P(CuentasxPagar, ListsAndTotalsOfOpenDebts) {
    TCuentasxPagar c(*ctx);
    const auto uno = c.Abiertas(1);
    ASSERT_EQ(uno.size(), 2);
    EXPECT_EQ(uno.at(0).Id, 1);
    EXPECT_EQ(uno.at(0).NomProveedor, QStringLiteral("Abarrotes D'Leon"));
    EXPECT_EQ(uno.at(1).Documento, 502);
    QList<int> todas;
    for (const auto& a : c.Abiertas(std::nullopt))
        todas << a.Id;
    EXPECT_EQ(todas, (QList<int>{1, 3, 2}));
    EXPECT_DOUBLE_EQ(c.Adeudo(2, true), 30);
    EXPECT_DOUBLE_EQ(c.Adeudo(2, false), 37);
    // Every row counts in the total of all suppliers, paid ones included.
    EXPECT_DOUBLE_EQ(c.Adeudo(std::nullopt, true), 187);
}

TEST_P(CuentasxPagar, PartialAndFullPaymentsLowerTheDebtAndWriteTheirPayment) {
    TCuentasxPagar c(*ctx);
    const auto a = c.Pagar(1, 99, kFechaPago);
    ASSERT_TRUE(a) << a.Rechazo.toStdString();
    // 100 - 99 leaves 1, and a debt with any balance left stays open.
    EXPECT_EQ(deuda(1), (std::pair{1.0, false}));
    const auto pago = first(ctx->cnn,
                            QStringLiteral("SELECT Cuenta, Cantidad, Fecha, Proveedor, ProveedorNom FROM "
                                           "TblCtrl_KardexCuentasxPagar WHERE Id = :id"),
                            {{QStringLiteral("id"), *a.Pago}});
    ASSERT_TRUE(pago);
    EXPECT_EQ(pago->value(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(pago->value(1).toDouble(), 99);
    EXPECT_EQ(pago->value(2).toDateTime(), kFechaPago);
    EXPECT_EQ(pago->value(3).toInt(), 1);
    EXPECT_EQ(pago->value(4).toString(), QStringLiteral("Abarrotes D'Leon"));

    // A payment equal to the balance settles it; the receipt shows a note balance of 0.
    const auto b = c.Pagar(1, 1, kFechaPago);
    ASSERT_TRUE(b);
    EXPECT_EQ(deuda(1), (std::pair{0.0, true}));
    // Read before debt 2 is paid: the supplier's balance on the receipt is the 50 still owed
    // there, while the note itself is at 0.
    const auto datos = c.DatosComprobante(*b.Pago);
    const auto* recibo = datos.dataset(QStringLiteral("DSComprobante"));
    ASSERT_TRUE(recibo);
    ASSERT_EQ(recibo->rowCount(), 1);
    EXPECT_EQ(recibo->value(0, QStringLiteral("conse")).toInt(), *b.Pago);
    EXPECT_DOUBLE_EQ(recibo->value(0, QStringLiteral("saldonota")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(recibo->value(0, QStringLiteral("saldoproveedor")).toDouble(), 50);
    EXPECT_EQ(recibo->value(0, QStringLiteral("factura")).toInt(), 501);
    EXPECT_EQ(c.Abiertas(1).size(), 1);

    // No amount means the whole balance, here 50, and the payment row must hold that figure.
    const auto t = c.Pagar(2, std::nullopt, kFechaPago);
    ASSERT_TRUE(t);
    EXPECT_EQ(deuda(2), (std::pair{0.0, true}));
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Cantidad FROM TblCtrl_KardexCuentasxPagar WHERE Id = :id"),
                            {{QStringLiteral("id"), *t.Pago}}),
                     50);
    EXPECT_GT(*t.Pago, *b.Pago);
}

// A balance paid in parts lands on exact amounts, so the last part settles it; a payment cancelled
// gives its amount back only while the balance stays within the cap.
TEST_P(CuentasxPagar, PartsOfABalanceLandOnExactAmountsWithinTheCap) {
    // In binary, 0.3 - 0.1 is 0.19999999999999998. Kept like that, the balance would differ from
    // 0.2 and the second payment would be refused as larger than the debt, so the balance has to
    // be rounded when it is stored.
    cuenta(5, 1, 0.3, 0.3, false, 2);
    TCuentasxPagar c(*ctx);
    ASSERT_TRUE(c.Pagar(5, 0.1, kFechaPago));
    EXPECT_EQ(deuda(5), (std::pair{0.2, false}));
    const auto ultimo = c.Pagar(5, 0.2, kFechaPago);
    ASSERT_TRUE(ultimo) << ultimo.Rechazo.toStdString();
    EXPECT_EQ(deuda(5), (std::pair{0.0, true}));

    cuenta(6, 1, 9999999999.99, 9999999999.99, false, 3);
    const auto pago = c.Pagar(6, 1, kFechaPago);
    ASSERT_TRUE(pago);
    // Puts the balance back at the cap by hand after 1 was paid. Giving that 1 back would make
    // 10,000,000,000.99, which is over the limit.
    exec(ctx->cnn, QStringLiteral("UPDATE TblCtrl_CuentasxPagar SET Saldo = 9999999999.99 WHERE Id = 6"));
    const auto cancelado = c.CancelarPago(*pago.Pago);
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(cancelado.Rechazo,
              QStringLiteral("El saldo del documento No. 6 quedaría en $10,000,000,000.99 y "
                             "debe estar entre $0.00 y $9,999,999,999.99; no se guardó nada, "
                             "gracias!"));
    // The refusal leaves both sides alone: the balance is unchanged and the payment still exists,
    // the third after the two of debt 5.
    EXPECT_EQ(deuda(6).first, 9999999999.99);
    EXPECT_EQ(pagos(), 3);
}

// Each case is refused and leaves the data as it was, so they can all share one fixture. 100.01 is
// one cent above the balance of debt 1. Debt 4 keeps a balance of 7, so paying 1 would fit; it is
// the Pagado mark that refuses it.
TEST_P(CuentasxPagar, RefusedPaymentsWriteNothing) {
    TCuentasxPagar c(*ctx);
    struct Caso {
        const char* nombre;
        int cuenta;
        std::optional<double> cantidad;
        QString mensaje;
    };
    const Caso casos[] = {
        {"cero", 1, 0, QStringLiteral("La cantidad debe de ser mayor a cero, gracias.")},
        {"negativa", 1, -5, QStringLiteral("La cantidad debe de ser mayor a cero, gracias.")},
        {"mayor al saldo", 1, 100.01, QStringLiteral("La cantidad es mayor al saldo del documento, gracias")},
        {"ya pagada", 4, 1, QStringLiteral("El documento ya está pagado, gracias.")},
        {"ya pagada, total", 4, std::nullopt, QStringLiteral("El documento ya está pagado, gracias.")},
        {"no existe", 99, 1, QStringLiteral("El documento ya no existe, por favor verifícalo.")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const auto r = c.Pagar(k.cuenta, k.cantidad, kFechaPago);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.Rechazo, k.mensaje);
        // Checked inside the loop so a stray write is reported under the case that made it.
        EXPECT_EQ(pagos(), 0);
        EXPECT_EQ(deuda(1), (std::pair{100.0, false}));
        EXPECT_EQ(deuda(4), (std::pair{7.0, true}));
    }
}

TEST_P(CuentasxPagar, CancellingAPaymentReopensItsDebt) {
    TCuentasxPagar c(*ctx);
    const auto p = c.Pagar(3, std::nullopt, kFechaPago);
    ASSERT_TRUE(p);
    EXPECT_EQ(c.Abiertas(2).size(), 0);
    ASSERT_EQ(c.Pagos().size(), 1);
    EXPECT_EQ(c.Pagos().at(0).Id, *p.Pago);
    ASSERT_TRUE(c.CancelarPago(*p.Pago));
    // The 30 that was paid is back and the paid mark is off, so the debt is listed again.
    EXPECT_EQ(deuda(3), (std::pair{30.0, false}));
    EXPECT_EQ(c.Abiertas(2).size(), 1);
    EXPECT_EQ(pagos(), 0);

    // A payment whose debt is gone is deleted and changes no debt.
    const auto q = c.Pagar(1, 10, kFechaPago);
    ASSERT_TRUE(q);
    sql(QStringLiteral("DELETE FROM TblCtrl_CuentasxPagar WHERE Id = 1"));
    // Taken after the debt is deleted, so that only the cancellation could change it: 50 + 30 + 7
    // = 87 before and after.
    const double total = c.Adeudo(std::nullopt, true);
    EXPECT_TRUE(c.CancelarPago(*q.Pago));
    EXPECT_EQ(pagos(), 0);
    EXPECT_DOUBLE_EQ(c.Adeudo(std::nullopt, true), total);
    // The payment row went with the first cancellation, so a second one finds nothing to cancel.
    EXPECT_FALSE(c.CancelarPago(*q.Pago));
}

// A server restart (or a closed file) just before each save of this menu: it is written once on a
// new session, counters moved by one.
TEST_P(CuentasxPagar, EverySaveSurvivesALostSessionAndIsWrittenOnce) {
    // The suppliers' counter starts past the two the fixture wrote by hand.
    sql(QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = 3 WHERE Id = 2"));
    producto(1);
    const TCompra guardada = compra({{1, {2, 10}}});
    TCuentasxPagar c(*ctx);
    // Made while the session is still good, so the first step below has a payment to cancel.
    const auto p = c.Pagar(3, std::nullopt, kFechaPago);
    ASSERT_TRUE(p);
    TOrdenesCompra ordenes(*ctx);
    TOrdenCompra o;
    o.Proveedor = 1;
    o.NombreProveedor = QStringLiteral("Abarrotes D'Leon");
    // Two lines, so an order whose lines were lost or written twice does not give the expected
    // count of 2.
    for (const int codigo : {1, 2}) {
        TLineaOrden l;
        l.Cantidad = 3;
        l.CodigoInterno = codigo;
        l.Nombre = QStringLiteral("Producto %1").arg(codigo);
        l.Costo = 10;
        o.Lineas.append(l);
    }
    const auto contador = [&](int id) {
        return numero(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = :id"),
                      {{QStringLiteral("id"), id}});
    };
    // Read before the steps run, to measure how far they move each counter.
    const double ordenesAntes = contador(16), proveedoresAntes = contador(2);
    int orden = 0;
    // One row with seven columns, in the order of the values in `esperado`; a column added here
    // needs a value in every step.
    const QString estado = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM TblCtrl_KardexCuentasxPagar), (SELECT Saldo FROM TblCtrl_CuentasxPagar "
        "WHERE Id = 3), (SELECT COUNT(*) FROM Tbl_App_Saldos_OrdenesDeCompra), (SELECT COUNT(*) FROM "
        "Tbl_App_Kardex_OrdenesDeCompra), (SELECT COUNT(*) FROM Tbl_App_Proveedores), (SELECT COUNT(*) FROM "
        "Tbl_App_ComprasGuardadas), (SELECT COUNT(*) FROM Tbl_App_ComprasGuardadasDetalle)");
    struct Paso {
        const char* nombre;
        std::function<void()> hacer;
        QList<double>
            esperado; // payments, debt 3, orders, their lines, suppliers, kept captures, their lines
    };
    // The steps build on each other, so their order matters: each list of values is the running
    // state, and the order is deleted by the number the step before it stored. `orden` is captured
    // by reference, so it is read when the step runs, not while it is still 0.
    const Paso pasos[] = {
        {"pago cancelado", [&] { EXPECT_TRUE(c.CancelarPago(*p.Pago)); }, {0, 30, 0, 0, 2, 0, 0}},
        {"orden guardada", [&] { orden = ordenes.Guardar(o, kFechaPago); }, {0, 30, 1, 2, 2, 0, 0}},
        {"orden borrada", [&] { ordenes.Borrar(orden); }, {0, 30, 0, 0, 2, 0, 0}},
        {"proveedor nuevo",
         [&] {
             TProveedores::Guardar(
                 *ctx, {{QStringLiteral("id"), 0}, {QStringLiteral("nombre"), QStringLiteral("Frutas")}});
         },
         {0, 30, 0, 0, 3, 0, 0}},
        {"compra guardada",
         [&] { TComprasGuardadas::Guardar(*ctx, QStringLiteral("Pendiente"), guardada, std::nullopt); },
         {0, 30, 0, 0, 3, 1, 1}},
    };
    for (const Paso& paso : pasos) {
        SCOPED_TRACE(paso.nombre);
        // The session is dropped before each step, so each one has to recover by itself, and the
        // caller must see no exception.
        prueba::perderSesion(ctx->cnn);
        EXPECT_NO_THROW(paso.hacer());
        const auto r = first(ctx->cnn, estado);
        ASSERT_TRUE(r);
        QList<double> hay;
        for (int i = 0; i < r->count(); ++i)
            hay << r->value(i).toDouble();
        // Equality catches both failures: a save that was lost, and one repeated on the new
        // session, which would show 2 orders instead of 1.
        EXPECT_EQ(hay, paso.esperado);
    }
    // A number taken again on a second attempt would move the counter by 2. Deleting the order
    // does not give its number back.
    EXPECT_EQ(contador(16), ordenesAntes + 1);
    EXPECT_EQ(contador(2), proveedoresAntes + 1);
    // The counter holds the next number to hand out: the order gets the value from before, and the
    // counter is left one higher.
    EXPECT_EQ(orden, ordenesAntes);
}

QUVO_MOTORES(CuentasxPagar);

} // namespace

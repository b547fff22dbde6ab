// Managing a layaway after the counter made it, and exchanges of goods.
#include "VentasPrueba.h"

#include "PdfPrueba.h"
#include "cash/Apartados.h"
#include "cash/Cambios.h"
#include "report/SalidaFalsa.h"
#include "shell/ModeloFilas.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// Two tests also write this id as a literal 5 inside SQL text (the payment 900 row and the count
// of archived lines), so a new value here has to be carried there too.
constexpr int kApartado = 5;

// Each test starts from the same single unsettled layaway. Its header keeps Cambio as Abonado less
// Total, so a debt is negative: 10 - 100 = -90. Every balance expected below follows from that
// rule, and several queries leave out a WHERE because there is just this one layaway.
class Apartados : public prueba::VentasPrueba {
protected:
    // The base SetUp goes first because everything after it writes through ctx and the inherited
    // insert helpers. DocumentosApartado calls this one in turn before adding its own settings.
    void SetUp() override {
        VentasPrueba::SetUp();
        producto(1, {{QStringLiteral("Precio1"), 30}});
        producto(2, {{QStringLiteral("Precio1"), 40}});
        // Customer and wallet point at each other: the customer names wallet M1 and the wallet row
        // names customer 7. The tests of wallet payments and of customer lookup rely on both sides
        // agreeing.
        prueba::insertarCliente(ctx->cnn, 7,
                                {{QStringLiteral("Nombre"), QStringLiteral("Juana Pérez")},
                                 {QStringLiteral("Monedero"), QStringLiteral("M1")}});
        insertar(QStringLiteral("Tbl_App_Monedero"),
                 {{QStringLiteral("CodigoMonedero"), QStringLiteral("M1")},
                  {QStringLiteral("Cantidad"), 50.0},
                  {QStringLiteral("Cliente"), 7}});
        // A layaway of 100: two of product 1 (60) and one of product 2 (40), 10 paid.
        insertar(QStringLiteral("Tbl_App_SaldosApartados"),
                 {{QStringLiteral("Id"), kApartado},
                  {QStringLiteral("Tipo"), QStringLiteral("Apartado")},
                  {QStringLiteral("Fecha"), QDateTime(QDate(2025, 3, 1), QTime(10, 0))},
                  {QStringLiteral("Total"), 100.0},
                  {QStringLiteral("Abonado"), 10.0},
                  {QStringLiteral("Efectivo"), 10.0},
                  {QStringLiteral("Cambio"), -90.0},
                  {QStringLiteral("Cliente"), 7},
                  {QStringLiteral("Almacen"), 0},
                  {QStringLiteral("Factura"), 0},
                  {QStringLiteral("Cancelado"), false}});
        // The lines have to add up to the header's Total: 2 x 30 = 60 and 1 x 40 = 40 make 100.
        // Removing the second line therefore has to bring the total down to 60.
        renglonApartado(1, 2, 30);
        renglonApartado(2, 1, 40);
        // With this on, the life test expects one row in Tbl_Web_Acciones for the settling sale
        // and another for its cancellation. The first exchange test clears it.
        ctx->ConfNubeVentas = QStringLiteral("1");
        // Tests change ctx's options after this point, some to opposite values, so their results
        // depend on TApartados reading an option when it is needed and not once at construction.
        ap = std::make_unique<TApartados>(*ctx);
    }
    // Writes one line of the layaway. Total repeats the header's 100 on every line, whatever the
    // line itself is worth, so a line priced at 0 can be added without upsetting the sums. The
    // row's Id is left to the database, which is why renglon() exists.
    void renglonApartado(int codigo, double cantidad, double precio) {
        insertar(QStringLiteral("Tbl_App_KardexApartados"),
                 {{QStringLiteral("Codigo"), codigo},
                  {QStringLiteral("Nombre"), QStringLiteral("Producto %1").arg(codigo)},
                  {QStringLiteral("Cantidad"), cantidad},
                  {QStringLiteral("Precio"), precio},
                  {QStringLiteral("Subtotal"), cantidad * precio},
                  {QStringLiteral("Total"), 100.0},
                  {QStringLiteral("Saldo"), kApartado},
                  {QStringLiteral("Tipo"), QStringLiteral("Apartado")}});
    }
    // A column name cannot be a bound parameter, so it is put into the SQL text; pass only literal
    // column names. It reads the header by id, so it is of use only while the layaway has not been
    // cancelled.
    double campo(const char* columna) {
        return numero(QStringLiteral("SELECT %1 FROM Tbl_App_SaldosApartados WHERE Id = %2")
                          .arg(QString::fromLatin1(columna))
                          .arg(kApartado));
    }
    // Takes the first column of each row as text and sorts it, so a comparison does not depend on
    // the order the database returns rows in. Repeated values stay, so an extra row still makes
    // the comparison fail.
    QStringList lista(const QString& q) {
        QStringList l;
        for (const QSqlRecord& r : filas(q))
            l << r.value(0).toString();
        l.sort();
        return l;
    }
    // Reads without a WHERE, so it relies on M1 being the one wallet in the table.
    double monedero() { return numero(QStringLiteral("SELECT Cantidad FROM Tbl_App_Monedero")); }
    // Finds a line's Id by product code alone, which is enough while each product has a single
    // line. Ask before the line is removed, since afterwards there is no row to find.
    int renglon(int codigo) {
        return static_cast<int>(
            numero(QStringLiteral("SELECT Id FROM Tbl_App_KardexApartados WHERE Codigo = :c"),
                   {{QStringLiteral("c"), codigo}}));
    }
    // Everything a refused action must leave as it was.
    QList<double> huella() {
        // The first query weights the sums by 1, 3 and 7 so that changes which offset each other
        // still show. The starting layaway gives 10 - 270 + 700 + 1 = 441. A payment of 20 adds 20
        // + 60 = 80, and removing the line of 40 changes it by 120 - 280 = -160. COALESCE keeps an
        // emptied table at 0 instead of null.
        QList<double> h;
        for (const char* q :
             {"SELECT COALESCE(SUM(Abonado), 0) + COALESCE(SUM(Cambio), 0) * 3 + COALESCE(SUM(Total), 0) * 7 "
              "+ COUNT(*) FROM Tbl_App_SaldosApartados",
              "SELECT COUNT(*) FROM Tbl_App_KardexApartados",
              "SELECT COUNT(*) FROM Tbl_App_SaldosPagosApartados",
              "SELECT COUNT(*) FROM Tbl_App_SaldosPagosApartados WHERE Cancelado = TRUE",
              "SELECT COUNT(*) FROM Tbl_App_Saldos", "SELECT COUNT(*) FROM Tbl_App_Kardex",
              "SELECT COALESCE(SUM(Consecutivo), 0) FROM Tbl_App_Consecutivos2",
              "SELECT Notas FROM Tbl_App_Consecutivos", "SELECT COUNT(*) FROM Tbl_Web_Acciones",
              "SELECT Cantidad FROM Tbl_App_Monedero"})
            h << numero(QString::fromLatin1(q));
        // Stock is read through the fixture's helper and added last, so a refused action that
        // moved goods but wrote no document is caught as well.
        h << existencia(1) << existencia(2);
        return h;
    }
    // Built in SetUp once the base has prepared ctx, hence a pointer and not a plain member.
    std::unique_ptr<TApartados> ap;
};

// Payments and their cancellation move the layaway's running sums to exact centavos.
TEST_P(Apartados, PaymentsMoveTheRunningSumsToExactCentavos) {
    // Reads both sums in one query so they come from the same moment. The row is used without a
    // check, so the header has to exist whenever this is called.
    const auto sumas = [&] {
        const auto r = first(
            ctx->cnn, QStringLiteral("SELECT Abonado, Cambio FROM Tbl_App_SaldosApartados WHERE Id = :id"),
            {{QStringLiteral("id"), kApartado}});
        return std::pair{r->value(0).toDouble(), r->value(1).toDouble()};
    };
    // These amounts show binary rounding: in plain doubles 10.1 + 0.2 gives 10.299999999999999,
    // not 10.3. The sums can only match below if they are rounded to centavos at each payment.
    ASSERT_TRUE(ap->Abonar(kApartado, 0.1, TMedioAbono::Efectivo, {}).has_value());
    const auto pago = ap->Abonar(kApartado, 0.2, TMedioAbono::Efectivo, {});
    ASSERT_TRUE(pago.has_value());
    // The pairs are compared with exact equality on purpose, since a tolerance would hide the
    // drift this test looks for. 10 + 0.1 + 0.2 = 10.3, and 10.3 - 100 = -89.7.
    EXPECT_EQ(sumas(), (std::pair{10.3, -89.7}));
    // 0.004999 rounds to 0.00, so there is nothing to pay and the call gives no payment id. The
    // sums checked after the next step show that it moved nothing.
    ASSERT_TRUE(ap->Abonar(kApartado, 0.004999, TMedioAbono::Efectivo, {}) == std::nullopt);
    // Only the 0.2 payment is undone: 10.3 - 0.2 = 10.1 and -89.7 - 0.2 = -89.9, again exact.
    EXPECT_TRUE(ap->CancelarPago(*pago));
    EXPECT_EQ(sumas(), (std::pair{10.1, -89.9}));
}

// The life of one layaway: after each step its balances, the stock and the wallet.
TEST_P(Apartados, LifeOfALayawayStepByStep) {
    ctx->ConfExistenciaApartados = 1; // the stock leaves at settlement
    // What the counter read from the wallet, matching the stored 50. It is used for one payment
    // only; after that the stored balance is 25 and this copy is out of date.
    const std::optional<TMonederoLeido> m1 = TMonederoLeido{QStringLiteral("M1"), 50};
    // Filled in by the steps that create the payments and the sale, and used by later steps and by
    // the checks after the loop. The lambdas hold them by reference, so each sees the value at the
    // time it runs, and the order of the steps matters.
    qint64 pagoMonedero = 0, pagoLiquidacion = 0;
    int nota = 0;
    // One step and the whole state expected after it. The figures are running values, not changes,
    // so inserting or moving a step means working out every row that follows.
    struct Paso {
        const char* nombre;
        std::function<bool()> accion;
        double abonado, cambio, total, existencia1, existencia2, monedero;
        bool liquidado;
    };
    // Abonado goes 10, 30, 55; the removal then takes 40 off Total, leaving 55 - 60 = -5. Settling
    // pays that 5 and takes two of product 1 from stock, but none of product 2, whose line is
    // gone. Cancelling the settling payment restores 55, -5 and the stock; cancelling the wallet
    // payment gives 55 - 25 = 30, 30 - 60 = -30 and a wallet of 50.
    const std::vector<Paso> pasos = {
        {"cash payment", [&] { return ap->Abonar(kApartado, 20, TMedioAbono::Efectivo, {}).has_value(); }, 30,
         -70, 100, 100, 100, 50, false},
        {"wallet payment",
         [&] {
             // The id is kept for the cancellation at the end of the table. On failure it becomes
             // 0, but the step also returns false and the ASSERT in the loop ends the test before
             // the id is used.
             const auto p = ap->Abonar(kApartado, 25, TMedioAbono::Monedero, m1);
             pagoMonedero = p.value_or(0);
             return p.has_value();
         },
         55, -45, 100, 100, 100, 25, false},
        {"line removal", [&] { return ap->EliminarRenglon(kApartado, renglon(2)); }, 55, -5, 60, 100, 100, 25,
         false},
        {"settlement",
         [&] {
             // The caller gives no amount: the settlement pays whatever is left, here 5. It
             // returns both the sale's number and the payment's id, because the sale is looked up
             // by one and cancelled through the other.
             const auto l = ap->PagarTotalmente(kApartado, TMedioAbono::Debito, {});
             nota = l ? l->Nota : 0;
             pagoLiquidacion = l ? l->Pago : 0;
             return l.has_value();
         },
         60, 0, 60, 98, 100, 25, true},
        {"settling payment cancelled", [&] { return ap->CancelarPago(pagoLiquidacion); }, 55, -5, 60, 100,
         100, 25, false},
        {"wallet payment cancelled", [&] { return ap->CancelarPago(pagoMonedero); }, 30, -30, 60, 100, 100,
         50, false},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        // An ASSERT, since every later step starts from the state this one leaves. The collected
        // dialog messages are printed because a refusal gives its reason there.
        ASSERT_TRUE(p.accion()) << dialogos.messages().join(u'\n').toStdString();
        EXPECT_DOUBLE_EQ(campo("Abonado"), p.abonado);
        EXPECT_DOUBLE_EQ(campo("Cambio"), p.cambio);
        EXPECT_DOUBLE_EQ(campo("Total"), p.total);
        EXPECT_DOUBLE_EQ(existencia(1), p.existencia1);
        EXPECT_DOUBLE_EQ(existencia(2), p.existencia2);
        EXPECT_DOUBLE_EQ(monedero(), p.monedero);
        // Factura holds the settling sale's number while the layaway is settled and returns to 0
        // when that payment is cancelled, which opens the layaway to changes again.
        EXPECT_EQ(campo("Factura") > 0, p.liquidado);
    }
    // The removal kept the payments in the header's cash and the lines' repeated total.
    EXPECT_DOUBLE_EQ(campo("Efectivo"), 55);
    // After the removal only the line of product 1 is left, so this maximum is its repeated total,
    // brought down from 100 to 60 along with the header.
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT MAX(Total) FROM Tbl_App_KardexApartados")), 60);
    // Tenders: cash, wallet apart from cheques, the settling card payment with its sale.
    const auto pagos =
        filas(QStringLiteral("SELECT Efectivo, Tarjeta, Cheque, Monedero, CodigoMonedero, Nota, Tipo, "
                             "Cancelado FROM Tbl_App_SaldosPagosApartados ORDER BY Id"));
    // Cancelled payments stay as marked rows, so all three are still here in the order they were
    // made. The size is asserted because the checks below index into the list.
    ASSERT_EQ(pagos.size(), 3u);
    EXPECT_DOUBLE_EQ(pagos[0].value(0).toDouble(), 20);
    EXPECT_EQ(pagos[0].value(6).toString(), QStringLiteral("Abono"));
    // The wallet payment must leave the cheque column at 0 and put its 25 in the wallet column,
    // with the wallet's code beside it.
    EXPECT_DOUBLE_EQ(pagos[1].value(2).toDouble(), 0);
    EXPECT_DOUBLE_EQ(pagos[1].value(3).toDouble(), 25);
    EXPECT_EQ(pagos[1].value(4).toString(), QStringLiteral("M1"));
    // Only the 5 that was missing goes to the card, not the sale's 60, and the row carries the
    // number of the sale that it created.
    EXPECT_DOUBLE_EQ(pagos[2].value(1).toDouble(), 5);
    EXPECT_EQ(pagos[2].value(5).toInt(), nota);
    // Just the two payments that were cancelled are marked; the first cash payment still counts
    // and is the 20 that, with the initial 10, makes up the final 30.
    EXPECT_TRUE(pagos[1].value(7).toBool() && pagos[2].value(7).toBool() && !pagos[0].value(7).toBool());
    // The settling sale went to the archive with the one who sold it and the one who cancelled it.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos")), 0);
    // Cancelling the settling payment moves the sale out of Tbl_App_Saldos into this table under
    // the same number, so the number kept from the settlement finds it.
    const auto archivo =
        filas(QStringLiteral("SELECT Total, Apartado, MetodoPago, Usuario, UsuarioCancelacion FROM "
                             "Tbl_App_SaldosCanceladas WHERE Id = :n"),
              {{QStringLiteral("n"), nota}});
    ASSERT_EQ(archivo.size(), 1u);
    EXPECT_DOUBLE_EQ(archivo[0].value(0).toDouble(), 60);
    EXPECT_TRUE(archivo[0].value(1).toBool());
    EXPECT_EQ(archivo[0].value(2).toString(), QStringLiteral("28-Tarjeta de Débito"));
    EXPECT_EQ(archivo[0].value(3).toInt(), 1);
    EXPECT_EQ(archivo[0].value(4).toInt(), 1);
    // One line and not two: product 2 had been taken off the layaway before it was settled.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexCanceladas WHERE Saldo = :n"),
                     {{QStringLiteral("n"), nota}}),
              1);
    // Registro is matched as text in the two queries below, so the number is bound as a string.
    const QString n = QString::number(nota);
    // Exactly one row for the new sale and, in the next check, exactly one for its cancellation; a
    // count of 2 would mean the same event was queued twice.
    EXPECT_EQ(
        numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_Web_Acciones WHERE Tabla = 'Tbl_App_Saldos' AND "
                              "Accion = 'N' AND Registro = :n"),
               {{QStringLiteral("n"), n}}),
        1);
    EXPECT_EQ(
        numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_Web_Acciones WHERE Tabla = 'Tbl_App_Saldos' AND "
                              "Accion = 'B' AND Registro = :n"),
               {{QStringLiteral("n"), n}}),
        1);
    // The stock log has the settlement's move out and the cancellation's move back.
    EXPECT_EQ(
        numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexApartadosCanceladosInv WHERE Codigo = 1")),
        2);

    // A second settlement makes a new sale with a new number.
    const auto otra = ap->PagarTotalmente(kApartado, TMedioAbono::Efectivo, {});
    // Once its settling payment is cancelled the layaway can be settled again. What is left is 60
    // - 30 = 30, the amount expected below as the cash of the new payment.
    ASSERT_TRUE(otra.has_value());
    // The first sale sits in the archive under its number, so the second one must not take that
    // number again.
    EXPECT_GT(otra->Nota, nota);
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Efectivo FROM Tbl_App_SaldosPagosApartados WHERE Id = :p"),
                            {{QStringLiteral("p"), otra->Pago}}),
                     30);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Kardex WHERE Saldo = :n"),
                     {{QStringLiteral("n"), otra->Nota}}),
              1);
}

// Refusals leave everything as it was and tell why.
TEST_P(Apartados, RefusalsWriteNothing) {
    const std::optional<TMonederoLeido> m1 = TMonederoLeido{QStringLiteral("M1"), 50};
    // One refusal: optional preparation, the action and the exact message. The action returns
    // whether it succeeded, so every row is expected to give false.
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        std::function<bool()> accion;
        const char* mensaje;
    };
    // The remainder is 90, so paying 90 is refused as a partial payment; clearing the debt is
    // PagarTotalmente's job. Settling from the wallet needs those 90 and it holds 50. In the
    // removal case the total would fall to 100 - 40 = 60 with 70 already paid. Where Factura is 12
    // the layaway counts as settled, although no such sale exists.
    const std::vector<Caso> casos = {
        {"payment equal to the remainder",
         {},
         [&] { return ap->Abonar(kApartado, 90, TMedioAbono::Efectivo, {}).has_value(); },
         "Un Abono no puede ser mayor o igual a lo restante, gracias!"},
        {"any payment once more was paid than owed",
         [&] { sql(QStringLiteral("UPDATE Tbl_App_SaldosApartados SET Abonado = 161, Cambio = 61")); },
         [&] { return ap->Abonar(kApartado, 5, TMedioAbono::Efectivo, {}).has_value(); },
         "Un Abono no puede ser mayor o igual a lo restante, gracias!"},
        {"wallet payment without a wallet read",
         {},
         [&] { return ap->Abonar(kApartado, 5, TMedioAbono::Monedero, {}).has_value(); },
         "La cantidad abonada es mayor a la existente en el monedero, gracias!"},
        {"wallet payment above its balance",
         {},
         [&] { return ap->Abonar(kApartado, 60, TMedioAbono::Monedero, m1).has_value(); },
         "La cantidad abonada es mayor a la existente en el monedero, gracias!"},
        {"settlement above the wallet",
         {},
         [&] { return ap->PagarTotalmente(kApartado, TMedioAbono::Monedero, m1).has_value(); },
         "La cantidad abonada es mayor a la existente en el monedero, gracias!"},
        {"removal leaving more paid than owed",
         [&] { sql(QStringLiteral("UPDATE Tbl_App_SaldosApartados SET Abonado = 70, Cambio = -30")); },
         [&] { return ap->EliminarRenglon(kApartado, renglon(2)); },
         "No puedes eliminar el producto: lo abonado quedaría mayor al total del apartado. Gracias!"},
        {"removal on a settled layaway",
         [&] { sql(QStringLiteral("UPDATE Tbl_App_SaldosApartados SET Factura = 12")); },
         [&] { return ap->EliminarRenglon(kApartado, renglon(2)); },
         "No puedes cancelar productos de apartados cobrados. Gracias!"},
        {"second settlement", [&] { sql(QStringLiteral("UPDATE Tbl_App_SaldosApartados SET Factura = 12")); },
         [&] { return ap->PagarTotalmente(kApartado, TMedioAbono::Efectivo, {}).has_value(); },
         "Este apartado ya fue liquidado con la nota 12. Gracias!"},
        {"cancelling a settled layaway",
         [&] { sql(QStringLiteral("UPDATE Tbl_App_SaldosApartados SET Factura = 12")); },
         [&] { return ap->Cancelar(kApartado); },
         "No puedes cancelar un apartado liquidado; cancela primero el pago que lo liquidó. Gracias!"},
        {"cancelling an earlier payment of a settled layaway",
         [&] {
             // Payment 900 is written without a sale number, so it is an ordinary payment of a
             // layaway that sale 12 settled, and not the one that settled it.
             sql(QStringLiteral("UPDATE Tbl_App_SaldosApartados SET Factura = 12"));
             sql(QStringLiteral(
                 "INSERT INTO Tbl_App_SaldosPagosApartados (Id, Apartado, Total, Efectivo, Cancelado) "
                 "VALUES (900, 5, 10, 10, FALSE)"));
         },
         [&] { return ap->CancelarPago(900); },
         "El apartado está liquidado; cancela primero el pago que lo liquidó. Gracias!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Calling an empty std::function throws, so cases without preparation are skipped here.
        // Preparation has to come before the snapshot, or its own changes would look like writes
        // by the refused action.
        if (c.preparar)
            c.preparar();
        const QList<double> antes = huella();
        // Remembers how many dialogs were shown before, so the check below sees this case's
        // message alone and also fails if there were two.
        const auto vistos = dialogos.messages().size();
        EXPECT_FALSE(c.accion());
        EXPECT_EQ(huella(), antes);
        EXPECT_EQ(dialogos.messages().mid(vistos), QStringList{QString::fromUtf8(c.mensaje)});
        // Puts the header back to SetUp's values and drops any payment row, so each case starts
        // from 10 paid and 90 owed whatever the previous one prepared.
        sql(QStringLiteral("UPDATE Tbl_App_SaldosApartados SET Abonado = 10, Cambio = -90, Factura = 0"));
        sql(QStringLiteral("DELETE FROM Tbl_App_SaldosPagosApartados"));
    }
}

// The upper edge of a partial payment: 89.99 is below the 90 owed and is accepted, while the
// refusal test shows that 90 is not. The money must also land in the transfer column.
TEST_P(Apartados, PaymentJustUnderTheRemainderLeavesOneCent) {
    ASSERT_TRUE(ap->Abonar(kApartado, 89.99, TMedioAbono::Transferencia, {}).has_value());
    EXPECT_NEAR(campo("Cambio"), -0.01, 1e-9);
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Transferencia FROM Tbl_App_SaldosPagosApartados")), 89.99);
}

// Cancelling gives the stock back when layaways take it, logs plain products only, and keeps
// the payments.
TEST_P(Apartados, CancellationReturnsStockAndArchivesTheLines) {
    // A product of type 3, whose line is archived on cancellation but leaves no entry in the stock
    // log. Priced at 0, it keeps the layaway's total at 100.
    producto(3, {{QStringLiteral("TipoProducto"), 3}});
    renglonApartado(3, 1, 0);
    renglonApartado(99, 1, 0); // a product that no longer exists
    // Written straight into the table and not through Abonar, with Cancelado false, so the last
    // check can tell that cancelling the layaway leaves its payments unmarked.
    insertar(QStringLiteral("Tbl_App_SaldosPagosApartados"), {{QStringLiteral("Id"), 1},
                                                              {QStringLiteral("Apartado"), kApartado},
                                                              {QStringLiteral("Total"), 10.0},
                                                              {QStringLiteral("Cancelado"), false}});
    // With 0 the goods are taken to have left stock when the layaway was made, so cancelling gives
    // them back. The fixture inserted the layaway without moving any stock, which is why the
    // counts rise above 100: 100 + 2 = 102 and 100 + 1 = 101.
    ctx->ConfExistenciaApartados = 0;
    ASSERT_TRUE(ap->Cancelar(kApartado)) << dialogos.messages().join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(existencia(1), 102);
    EXPECT_DOUBLE_EQ(existencia(2), 101);
    // Products 3 and 99 must be missing here, while all four lines must be in the archive counted
    // next. A product that no longer exists must not stop the cancellation.
    EXPECT_EQ(lista(QStringLiteral("SELECT Codigo FROM Tbl_App_KardexApartadosCanceladosInv")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(
        numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexApartadosCancelados WHERE Saldo = 5")), 4);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexApartados")), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosApartados")), 0);
    EXPECT_EQ(
        numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosPagosApartados WHERE Cancelado = FALSE")),
        1);
}

// A server restart (or a closed file) just before removing a line, cancelling a payment and
// cancelling the layaway: each is written once on a new session, stock and balances as in one.
TEST_P(Apartados, EachStepSurvivesALostSession) {
    // With stock leaving when the layaway is made, the removal and the cancellation both move
    // stock, so a step written twice after a reconnection would show as a count that is too high.
    ctx->ConfExistenciaApartados = 0;
    const std::optional<qint64> pago = ap->Abonar(kApartado, 20, TMedioAbono::Efectivo, {});
    ASSERT_TRUE(pago);
    // The line's id and the payment's id are both taken before any session is lost, so that each
    // step's own first query is what meets the dead connection.
    const int linea = renglon(2);
    // State expected after each step, with the lines still on the layaway and the payments marked
    // cancelled. All the figures are doubles because they are compared with what numero() returns.
    struct Paso {
        const char* nombre;
        std::function<bool()> hacer;
        double abonado, total, existencia1, existencia2, renglones, cancelados;
    };
    // Removing product 2 leaves 10 + 20 = 30 paid of 60 and returns one unit. Cancelling the
    // payment of 20 leaves 10 and moves no stock. Cancelling the layaway deletes its header and
    // line, hence the zeros, and returns the two units of product 1.
    const Paso pasos[] = {
        {"line removal", [&] { return ap->EliminarRenglon(kApartado, linea); }, 30, 60, 100, 101, 1, 0},
        {"payment cancelled", [&] { return ap->CancelarPago(*pago); }, 10, 60, 100, 101, 1, 1},
        {"layaway cancelled", [&] { return ap->Cancelar(kApartado); }, 0, 0, 102, 101, 0, 1},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        // The session is dropped again before every step, so each one has to recover by itself and
        // cannot lean on a reconnection made by the step before.
        prueba::perderSesion(ctx->cnn);
        EXPECT_TRUE(p.hacer()) << dialogos.messages().join(u'\n').toStdString();
        // Summed with COALESCE because the last step deletes the header; a plain read by id would
        // find no row there.
        EXPECT_DOUBLE_EQ(
            numero(QStringLiteral("SELECT COALESCE(SUM(Abonado), 0) FROM Tbl_App_SaldosApartados")),
            p.abonado);
        EXPECT_DOUBLE_EQ(
            numero(QStringLiteral("SELECT COALESCE(SUM(Total), 0) FROM Tbl_App_SaldosApartados")), p.total);
        EXPECT_DOUBLE_EQ(existencia(1), p.existencia1);
        EXPECT_DOUBLE_EQ(existencia(2), p.existencia2);
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexApartados")), p.renglones);
        EXPECT_EQ(numero(QStringLiteral(
                      "SELECT COUNT(*) FROM Tbl_App_SaldosPagosApartados WHERE Cancelado = TRUE")),
                  p.cancelados);
    }
    // Only product 1's line, archived by the cancellation. The line removed earlier is not kept in
    // this table, and a cancellation run twice would give 2.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexApartadosCancelados")), 1);
}

// The cash cut counts the drawer's tenders; wallet money is not among them.
TEST_P(Apartados, WalletPaymentsStayOutOfTheDrawerTenders) {
    ASSERT_TRUE(ap->Abonar(kApartado, 25, TMedioAbono::Monedero, TMonederoLeido{QStringLiteral("M1"), 50})
                    .has_value());
    // Adds the four drawer columns together, so the 25 appearing in any of them would make the sum
    // differ from 0.
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT COALESCE(SUM(Efectivo), 0) + COALESCE(SUM(Tarjeta), 0) + "
                                           "COALESCE(SUM(Cheque), 0) + COALESCE(SUM(Transferencia), 0) FROM "
                                           "Tbl_App_SaldosPagosApartados")),
                     0);
}

// ---- Printed documents ----------------------------------------------------------------------------

// The settling note carries its lines' tax totals, as a sale's does: every report row adds up.
TEST_P(Apartados, LaNotaDeLiquidacionLlevaLosImpuestosDeSusLineas) {
    // 60 with IVA and 40 with IEPS, each line's parts to the centavo: its base apart from its amount.
    sql(QStringLiteral("UPDATE Tbl_App_KardexApartados SET SubTotalIVA = 51.72, TotalIVA = 8.28, TotalIEPS = "
                       "0, TotalISH = 0 WHERE Codigo = 1"));
    // Each line's parts add up to its amount: 51.72 + 8.28 = 60 for product 1 and 34.48 + 5.52 =
    // 40 for product 2. The settlement has to add these stored parts and not work the taxes out
    // again from the total.
    sql(QStringLiteral("UPDATE Tbl_App_KardexApartados SET SubTotalIVA = 34.48, TotalIVA = 0, TotalIEPS = "
                       "5.52, TotalISH = 0 WHERE Codigo = 2"));
    const auto l = ap->PagarTotalmente(kApartado, TMedioAbono::Efectivo, {});
    ASSERT_TRUE(l.has_value()) << dialogos.messages().join(u'\n').toStdString();
    const auto nota = filas(QStringLiteral("SELECT Total, SubTotal, TotalIVA, TotalIEPS, TotalISH FROM "
                                           "Tbl_App_Saldos WHERE Id = :n"),
                            {{QStringLiteral("n"), l->Nota}});
    ASSERT_EQ(nota.size(), 1u);
    // The note adds up by itself: 86.20 + 8.28 + 5.52 = 100, where 86.20 is the two bases, 51.72 +
    // 34.48.
    EXPECT_DOUBLE_EQ(nota[0].value(0).toDouble(), 100);
    EXPECT_DOUBLE_EQ(nota[0].value(1).toDouble(), 86.2);
    EXPECT_DOUBLE_EQ(nota[0].value(2).toDouble(), 8.28);
    EXPECT_DOUBLE_EQ(nota[0].value(3).toDouble(), 5.52);
    EXPECT_DOUBLE_EQ(nota[0].value(4).toDouble(), 0);
}

// Adds captured printing to the layaway fixture. Google Test does not run the base fixture's tests
// again for a derived one; only those declared with this name use it.
class DocumentosApartado : public Apartados {
protected:
    void SetUp() override {
        Apartados::SetUp();
        // It is never handed to ap, yet it ends up holding what ap prints. It therefore has to be
        // alive before the first print call of a test.
        salida = std::make_unique<prueba::SalidaFalsa>();
        // One copy, sent straight to the printer in the roll format. Tests change single settings
        // from here: format 2 is the sheet, ConfHImpApartado 2 shows a preview, and
        // ConfCImpApartado is the number of copies.
        ctx->ConfImpApartado = 1;
        ctx->ConfNImpApartado = QStringLiteral("Ticket80");
        ctx->ConfHImpApartado = 1;
        ctx->ConfCImpApartado = 1;
    }
    // Undoes SetUp in reverse: the fake output goes before the base fixture is taken down.
    void TearDown() override {
        salida.reset();
        Apartados::TearDown();
    }
    // Writes the captured report to a PDF in the temporary folder and returns the text read back
    // from it. An index past the last captured print throws from at(), which fails the test and
    // does not read out of range.
    QString pdf(size_t i, const char* archivo) {
        return prueba::TextoPdf(salida->impresiones.at(i).reporte,
                                dir.filePath(QString::fromLatin1(archivo)));
    }
    std::unique_ptr<prueba::SalidaFalsa> salida;
    QTemporaryDir dir;
};

TEST_P(DocumentosApartado, ReceiptAndLayawayDocumentReadBack) {
    const auto pago = ap->Abonar(kApartado, 20, TMedioAbono::Efectivo, {});
    ASSERT_TRUE(pago.has_value());
    // This numero hides the fixture's query helper of the same name for the rest of the test, so
    // no numero(...) query can be used below.
    const auto [numero, nombre] = ap->TextosCliente(7);
    EXPECT_EQ(numero, QStringLiteral("7 - Juana Pérez"));
    ap->ImprimirApartado(ap->DatosPago(*pago), numero, nombre);
    // Set after the receipt was printed, so the receipt went out once and the document goes out
    // three times, four prints in all. The prompt comes between copies: three copies, two
    // messages.
    ctx->ConfCImpApartado = 3;
    const auto vistos = dialogos.messages().size();
    ap->ImprimirApartado(ap->DatosApartado(kApartado), numero, nombre);
    ASSERT_EQ(salida->impresiones.size(), 4u);
    EXPECT_EQ(dialogos.messages().mid(vistos), (QStringList{QStringLiteral("Imprimir la siguiente copia"),
                                                            QStringLiteral("Imprimir la siguiente copia")}));

    // Print 0 is the receipt: 20 paid now, and 100 - 10 - 20 = 70 still owed.
    const QString recibo = pdf(0, "recibo.pdf");
    for (const char* esperado : {"7 - Juana Pérez", "ABONO APARTADO", "$20.00", "$70.00"})
        EXPECT_TRUE(recibo.contains(QString::fromUtf8(esperado))) << esperado << "\n" << recibo.toStdString();
    // Print 1 is the first of the document's three copies; the other two are only counted.
    const QString documento = pdf(1, "apartado.pdf");
    for (const char* esperado :
         {"APARTADO", "7 - Juana Pérez", "Producto 1", "Producto 2", "$100.00", "CIEN PESOS 00/100 M.N."})
        EXPECT_TRUE(documento.contains(QString::fromUtf8(esperado))) << esperado << "\n"
                                                                     << documento.toStdString();
}

// A layaway saved without asking for a due date keeps the zero date: its receipt shows no date.
TEST_P(DocumentosApartado, TheReceiptShowsADueDateOnlyWhenOneWasChosen) {
    const auto pago = ap->Abonar(kApartado, 20, TMedioAbono::Efectivo, {});
    ASSERT_TRUE(pago.has_value());
    const struct {
        QDateTime vence;
        bool mostrada;
    } casos[] = {{QDateTime(QDate(1899, 12, 30), QTime(0, 0)), false},
                 {QDateTime(QDate(2025, 7, 1), QTime(0, 0)), true}};
    // The same payment is printed for both dates. The captured prints are cleared each time so
    // that index 0 is the receipt of the current case.
    for (const auto& c : casos) {
        sql(QStringLiteral("UPDATE Tbl_App_SaldosApartados SET FechaVencimiento = :f"),
            {{QStringLiteral("f"), c.vence}});
        salida->impresiones.clear();
        ap->ImprimirApartado(ap->DatosPago(*pago), QStringLiteral("7 - Juana Pérez"),
                             QStringLiteral("Juana Pérez"));
        ASSERT_EQ(salida->impresiones.size(), 1u);
        const QString recibo = pdf(0, "vence.pdf");
        EXPECT_EQ(recibo.contains(QStringLiteral("Fecha de vencimiento: 01/07/2025")), c.mostrada)
            << recibo.toStdString();
        // Needed besides the check above: for the zero date, that one only proves that the 2025
        // date is absent, and would pass even if the receipt printed 1899.
        EXPECT_FALSE(recibo.contains(QStringLiteral("1899"))) << recibo.toStdString();
    }
}

// A payment's receipt, on the roll and on the sheet, after a partial payment and after the one that
// settles the layaway: the payment, what was paid before it, what is left and the layaway's
// salesperson, and none of the values that only fill the fields a payment has no value for.
TEST_P(DocumentosApartado, PaymentReceiptsPrintOnlyWhatThePaymentHas) {
    sql(QStringLiteral("INSERT INTO Tbl_App_Vendedores (Id, Nombre) VALUES (3, 'Pedro Ruiz')"));
    sql(QStringLiteral("UPDATE Tbl_App_SaldosApartados SET Vendedor = 3"));
    // Both payments are made before any receipt is printed. The first one's receipt must still
    // show its own moment, with 10 paid before and 70 left, although by then the layaway owes
    // nothing.
    const auto abono = ap->Abonar(kApartado, 20, TMedioAbono::Efectivo, {});
    ASSERT_TRUE(abono.has_value());
    const auto liquidacion = ap->PagarTotalmente(kApartado, TMedioAbono::Efectivo, {});
    ASSERT_TRUE(liquidacion.has_value());
    // For the settling payment the amount paid before is 10 + 20 = 30, the payment is the
    // remaining 70 and the balance is 0. The amount in words has to follow the payment and not the
    // layaway's total.
    const struct {
        const char* caso;
        qint64 pago;
        QStringList renglones; // label and figure side by side
    } pagos[] = {
        {"abono",
         *abono,
         {"Abonado anteriormente:\n$10.00", "ABONO:\n$20.00", "VEINTE PESOS 00/100 M.N.",
          "Saldo pendiente:\n$70.00"}},
        {"liquidación",
         liquidacion->Pago,
         {"Abonado anteriormente:\n$30.00", "ABONO:\n$70.00", "SETENTA PESOS 00/100 M.N.",
          "Saldo pendiente:\n$0.00"}},
    };
    // Texts that must not show on a payment's receipt, mostly labels of a sale's lines, taxes and
    // totals. The search is case-sensitive, so "Subtotal" and "TOTAL:" are separate entries.
    const QStringList nunca = {
        "hola",       "1.0000001", "Vendedor: Vendedor", "Artículos", "Subtotal", "c/u",
        "Cant.",      "Unidad",    "Descripción",        "TOTAL:",    "IVA:",     "IEPS:",
        "Descuento:", "monedero"};
    // Both formats must give the same texts: 1 is the roll and 2 is the sheet. The payments are
    // not made again between formats, so printing must not alter them.
    for (const int formato : {1, 2}) {
        ctx->ConfImpApartado = formato;
        for (const auto& p : pagos) {
            SCOPED_TRACE(std::string(p.caso) + (formato == 1 ? ", rollo" : ", hoja"));
            salida->impresiones.clear();
            ap->ImprimirApartado(ap->DatosPago(p.pago), QStringLiteral("7 - Juana Pérez"),
                                 QStringLiteral("Juana Pérez"));
            ASSERT_EQ(salida->impresiones.size(), 1u);
            // The report's texts are joined with line breaks, which is why the expected strings
            // have one between label and figure. They match only while the two follow each other
            // directly in the report.
            const QString recibo = salida->impresiones[0].reporte.texts().join(u'\n');
            for (const QString& r : p.renglones + QStringList{QStringLiteral("ABONO APARTADO"),
                                                              QStringLiteral("Vendedor: Pedro Ruiz")})
                EXPECT_TRUE(recibo.contains(r)) << r.toStdString() << "\n" << recibo.toStdString();
            for (const QString& n : nunca)
                EXPECT_FALSE(recibo.contains(n)) << n.toStdString() << "\n" << recibo.toStdString();
        }
    }
}

TEST_P(DocumentosApartado, PreviewNamesTheCustomerAsTheCallerAsks) {
    // A value of 2 sends the report to the preview list in place of the printer, so impresiones
    // has to stay empty.
    ctx->ConfHImpApartado = 2;
    const auto pago = ap->Abonar(kApartado, 20, TMedioAbono::Efectivo, {});
    ASSERT_TRUE(pago.has_value());
    ap->ImprimirApartado(ap->DatosPago(*pago), QStringLiteral("7 - Juana Pérez"),
                         QStringLiteral("Juana Pérez"));
    ASSERT_EQ(salida->vistas.size(), 1u);
    EXPECT_TRUE(salida->impresiones.empty());
    const QString texto = prueba::TextoPdf(salida->vistas[0], dir.filePath(QStringLiteral("vista.pdf")));
    // ImprimirApartado receives the customer in two forms. The printed receipt shows the one with
    // the number, as the first document test checks; the preview shows the bare name, and the next
    // line makes sure the numbered form is not there too.
    EXPECT_TRUE(texto.contains(QStringLiteral("Cliente: Juana Pérez"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("7 - Juana"))) << texto.toStdString();
}

// ---- Exchanges --------------------------------------------------------------------------------------

class Cambios : public Apartados {};

TEST_P(Cambios, DifferenceEitherWayMovesStockAndWritesTheSaleNote) {
    // With this on, an exchange in which the shop owes money gives a voucher number; when the
    // customer pays, there must be none.
    ctx->ConfValeCambio = QStringLiteral("1");
    ctx->ConfNubeVentas = QString();
    // Dif is what came back less what was taken, so it is positive when the shop owes. The stock
    // figures are running values, because the second case continues from the first.
    struct Caso {
        const char* nombre;
        std::vector<TRenglonCambio> devueltos, llevados;
        double dif, existencia1, existencia2;
        bool vale;
    };
    // First case: 2 x 100 - 150 = 50, with stock at 100 + 2 = 102 and 100 - 1 = 99. Second: 100 -
    // 180 = -80, with stock going on to 103 and 98.
    const std::vector<Caso> casos = {
        {"shop owes",
         {{1, QStringLiteral("Producto 1"), 2, 100}},
         {{2, QStringLiteral("Producto 2"), 1, 150}},
         50,
         102,
         99,
         true},
        {"customer pays",
         {{1, QStringLiteral("Producto 1"), 1, 100}},
         {{2, QStringLiteral("Producto 2"), 1, 180}},
         -80,
         103,
         98,
         false},
    };
    TCambios cambios(*ctx);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Read before the exchange is recorded, because the voucher must be the next number after
        // the stored counter.
        const int vales = static_cast<int>(numero(QStringLiteral("SELECT Vales FROM Tbl_App_Consecutivos")));
        const auto g = cambios.Registrar(c.devueltos, c.llevados);
        ASSERT_TRUE(g.has_value()) << dialogos.messages().join(u'\n').toStdString();
        EXPECT_DOUBLE_EQ(g->Dif, c.dif);
        EXPECT_EQ(g->Vale.has_value(), c.vale);
        if (c.vale) {
            EXPECT_EQ(*g->Vale, vales + 1);
        }
        EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Total FROM Tbl_App_SaldosCambios WHERE Id = :i"),
                                {{QStringLiteral("i"), g->Id}}),
                         c.dif);
        EXPECT_DOUBLE_EQ(existencia(1), c.existencia1);
        EXPECT_DOUBLE_EQ(existencia(2), c.existencia2);
        const auto k =
            filas(QStringLiteral("SELECT Tipo, Cantidad, Subtotal, ExAct FROM Tbl_App_KardexCambios WHERE "
                                 "Saldo = :i ORDER BY Id"),
                  {{QStringLiteral("i"), g->Id}});
        ASSERT_EQ(k.size(), 2u);
        EXPECT_EQ(k[0].value(0).toString(), QStringLiteral("Entrada"));
        EXPECT_EQ(k[1].value(0).toString(), QStringLiteral("Salida"));
        // A line going out has a negative quantity but a positive amount, so the direction has to
        // be read from Tipo or from the quantity's sign, never from Subtotal.
        EXPECT_LT(k[1].value(1).toDouble(), 0);
        EXPECT_GT(k[1].value(2).toDouble(), 0);
        // The line stores the stock as it stands after the move, so it equals the product's
        // current figure: 99 in the first case and 98 in the second.
        EXPECT_DOUBLE_EQ(k[1].value(3).toDouble(), c.existencia2);
        const QSqlRecord s = cabecera(g->Nota);
        // The note sees the same money from the other side, so its sign is turned: when the shop
        // owes 50 the note is -50, and when the customer pays 80 it is 80. The cash columns follow
        // it, which keeps the drawer right.
        EXPECT_DOUBLE_EQ(s.value(QStringLiteral("Total")).toDouble(), -c.dif);
        EXPECT_DOUBLE_EQ(s.value(QStringLiteral("Efectivo")).toDouble(), -c.dif);
        EXPECT_DOUBLE_EQ(s.value(QStringLiteral("EfectivoPagado")).toDouble(), -c.dif);
        // The note has five lines, the two products and three more that carry only texts or the
        // difference. The expected names are in sorted order because lista() sorts.
        EXPECT_EQ(lista(QStringLiteral("SELECT Nombre FROM Tbl_App_Kardex WHERE Saldo = %1").arg(g->Nota)),
                  (QStringList{QStringLiteral("Cambios de Mercancía"), QStringLiteral("Producto 1"),
                               QStringLiteral("Producto 2"), QStringLiteral("Productos a Cambiar"),
                               QStringLiteral("Productos que se llevo el cliente")}));
        // This line holds the difference with the exchange's own sign, the opposite of the note's
        // Total.
        EXPECT_DOUBLE_EQ(
            numero(QStringLiteral("SELECT Precio FROM Tbl_App_Kardex WHERE Saldo = :n AND Codigo = 888888"),
                   {{QStringLiteral("n"), g->Nota}}),
            c.dif);
    }
}

TEST_P(Cambios, QuantitiesAsTheCounterSellsAndTotalsWithinTheCap) {
    const QString porDecimales = QStringLiteral("La cantidad a devolver se redondea a tres decimales, como "
                                                "se vende, y así debe ser mayor a cero, por "
                                                "favor revisa la cantidad. Gracias!");
    struct Caso {
        std::vector<TRenglonCambio> devueltos, llevados;
        QString mensaje;
    };
    // A quantity of 1e-9 is above zero as typed but becomes 0.000 at three decimals, so it is
    // refused. In the last case both sides come to 3 x 5,000,000,000 = 15,000,000,000 and the
    // difference is 0, so the limit has to be checked on each side's total and not on the
    // difference.
    const std::vector<Caso> casos = {
        {{{1, QStringLiteral("Producto 1"), 0.5, 100}},
         {},
         QStringLiteral("Este producto no se puede devolver en fracciones, gracias")},
        {{{1, QStringLiteral("Producto 1"), 1, 100}},
         {{2, QStringLiteral("Producto 2"), 0.5, 100}},
         QStringLiteral("Este producto no se puede vender en fracciones, gracias")},
        {{{1, QStringLiteral("Producto 1"), 1e-9, 100}}, {}, porDecimales},
        {{{1, QStringLiteral("Producto 1"), 3, 5000000000}},
         {{2, QStringLiteral("Producto 2"), 3, 5000000000}},
         QStringLiteral("El total del cambio no puede pasar de $9,999,999,999.99, gracias!")},
    };
    TCambios cambios(*ctx);
    // One snapshot serves all the cases, since none of them may write anything; whatever any of
    // them wrote would still show after the loop.
    const QList<double> antes = huella();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        EXPECT_FALSE(cambios.Registrar(c.devueltos, c.llevados).has_value());
        EXPECT_EQ(dialogos.lastMessage(), c.mensaje);
    }
    EXPECT_EQ(huella(), antes);
    // The exchange table is not part of huella(), so it is counted separately.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCambios")), 0);
}

// An exchange moves what the counter would sell: 0.0015 kg is the 0.002 kg a sale of it takes, and
// each line's amount and the difference are in centavos.
TEST_P(Cambios, BulkQuantitiesMoveAsTheCounterSellsThem) {
    // Type 2 products can be sold in fractions; left as they were, these quantities would be
    // refused as in the test before.
    exec(ctx->cnn, QStringLiteral("UPDATE Tbl_App_Productos SET TipoProducto = 2 WHERE Id IN (1, 2)"));
    TCambios cambios(*ctx);
    // Quantities are rounded first and amounts after. 0.0015 becomes 0.002, and 0.002 x 33.33 =
    // 0.06666 becomes 0.07. 0.0025 also becomes 0.002, the even neighbour, and 0.002 x 10 = 0.02.
    // Rounding that half upwards would give 0.003 and an amount of 0.03.
    const auto g = cambios.Registrar({{1, QStringLiteral("Producto 1"), 0.0015, 33.33}},
                                     {{2, QStringLiteral("Producto 2"), 0.0025, 10}});
    ASSERT_TRUE(g.has_value()) << dialogos.messages().join(u'\n').toStdString();
    EXPECT_EQ(g->Dif, 0.05); // 0.07 back less 0.02 taken
    // Stock is compared with a small tolerance because it is a running sum of fractions. The
    // quantities and amounts stored on the lines are compared exactly.
    EXPECT_NEAR(existencia(1), 100.002, 1e-9);
    EXPECT_NEAR(existencia(2), 99.998, 1e-9);
    const auto k =
        filas(QStringLiteral("SELECT Cantidad, Subtotal FROM Tbl_App_KardexCambios WHERE Saldo = :i "
                             "ORDER BY Id"),
              {{QStringLiteral("i"), g->Id}});
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[0].value(0).toDouble(), 0.002);
    EXPECT_EQ(k[0].value(1).toDouble(), 0.07);
    EXPECT_EQ(k[1].value(0).toDouble(), -0.002);
    EXPECT_EQ(k[1].value(1).toDouble(), 0.02);
    EXPECT_EQ(numero(QStringLiteral("SELECT Total FROM Tbl_App_SaldosCambios WHERE Id = :i"),
                     {{QStringLiteral("i"), g->Id}}),
              0.05);
}

TEST_P(Cambios, EmptyExchangeIsRefusedAndTicketReadsBack) {
    TCambios cambios(*ctx);
    const QList<double> antes = huella();
    // Refused only when both sides are empty. The exchange further down has nothing taken by the
    // customer and is accepted.
    EXPECT_FALSE(cambios.Registrar({}, {}).has_value());
    EXPECT_EQ(dialogos.messages(),
              QStringList{QStringLiteral("No hay productos capturados para el cambio. Gracias!")});
    EXPECT_EQ(huella(), antes);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCambios")), 0);

    // Created before printing so that it catches the ticket. The exchange's ticket follows the
    // sale's print settings, the ones set here, and not the layaway's.
    prueba::SalidaFalsa salida;
    ctx->ConfImpVenta = 1;
    ctx->ConfHImpVenta = 1;
    ctx->ConfCImpVenta = 1;
    ctx->ConfNImpVenta = QStringLiteral("Ticket80");
    const auto g = cambios.Registrar({{1, QStringLiteral("Producto 1"), 1, 100}}, {});
    ASSERT_TRUE(g.has_value());
    cambios.ImprimirTicket(g->Id);
    ASSERT_EQ(salida.impresiones.size(), 1u);
    EXPECT_EQ(salida.impresiones[0].reporte.name, QStringLiteral("CambioMini"));
    QTemporaryDir dir;
    const QString texto =
        prueba::TextoPdf(salida.impresiones[0].reporte, dir.filePath(QStringLiteral("c.pdf")));
    // "No. 1" also shows that the refused empty exchange used up no number. The returned line is
    // printed with its direction in front of the product's name.
    for (const char* esperado : {"CAMBIO", "No. 1", "Entrada: Producto 1", "$100.00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

// What the layaway window shows of the chosen row: its lines in order and its customer. A
// layaway without a customer has none, not the general public (customer 0).
TEST_P(Apartados, TheListRowsLinesAndCustomer) {
    using C = TModeloFilas::Columna;
    // Only two columns are declared, yet Nombre is read from the model below: valor() also reaches
    // loaded fields that are not shown as columns.
    TModeloFilas renglones({C{QStringLiteral("Codigo")}, C{QStringLiteral("Cantidad")}});
    ap->CargarRenglones(renglones, kApartado);
    ASSERT_EQ(renglones.rowCount(), 2);
    EXPECT_EQ(renglones.valor(0, QStringLiteral("Codigo")).toInt(), 1);
    EXPECT_EQ(renglones.valor(1, QStringLiteral("Codigo")).toInt(), 2);
    EXPECT_EQ(renglones.valor(0, QStringLiteral("Nombre")).toString(), QStringLiteral("Producto 1"));
    // Loading a layaway that has no lines must empty the model and not leave the previous rows in
    // it, or the window would show another layaway's goods.
    ap->CargarRenglones(renglones, kApartado + 1);
    EXPECT_EQ(renglones.rowCount(), 0);

    const auto juana = ap->Cliente(7);
    ASSERT_TRUE(juana.has_value());
    EXPECT_EQ(juana->Id, 7);
    EXPECT_EQ(juana->Nombre, QStringLiteral("Juana Pérez"));
    EXPECT_EQ(juana->Monedero, QStringLiteral("M1"));
    // A null id means no customer and must not be turned into 0, because 0 is a real record, as
    // the last line of the test shows. An id that is not found gives the same empty result.
    EXPECT_FALSE(ap->Cliente(QVariant()).has_value());
    EXPECT_FALSE(ap->Cliente(999).has_value());
    EXPECT_EQ(ap->Cliente(0)->Id, 0);
}

// The layaways and their payments found by customer or seller name: the name typed with or without
// its accents, in either case, and a pattern character searched for as typed.
TEST_P(Apartados, ListsFindNamesIgnoringAccentsAndCase) {
    sql(QStringLiteral("INSERT INTO Tbl_App_Vendedores (Id, Nombre) VALUES (3, 'JOSÉ Ñúñez 5%')"));
    sql(QStringLiteral("UPDATE Tbl_App_SaldosApartados SET Vendedor = 3"));
    // ListaPagos needs a payment to find. This one is written directly with its own customer id,
    // so the search by name has a row to match.
    insertar(QStringLiteral("Tbl_App_SaldosPagosApartados"),
             {{QStringLiteral("Id"), 40},
              {QStringLiteral("Apartado"), kApartado},
              {QStringLiteral("Cliente"), 7},
              {QStringLiteral("Total"), 10.0},
              {QStringLiteral("Fecha"), QDateTime(QDate(2025, 3, 1), QTime(10, 0))},
              {QStringLiteral("Cancelado"), false}});
    // "_uana" would match "Juana" if the underscore worked as an SQL wildcard, so it must find
    // nothing. "z 5%" must match the percent sign in the seller's name, and "z 50" must not. The
    // remaining rows mix upper and lower case with and without accents, plus one misspelling.
    const struct {
        TFiltroApartados filtro;
        const char* texto;
        bool halla;
    } casos[] = {
        {TFiltroApartados::Cliente, "juana perez", true}, {TFiltroApartados::Cliente, "PÉREZ", true},
        {TFiltroApartados::Cliente, "pérez", true},       {TFiltroApartados::Cliente, "perex", false},
        {TFiltroApartados::Cliente, "_uana", false},      {TFiltroApartados::Vendedor, "jose nunez", true},
        {TFiltroApartados::Vendedor, "ÑUÑEZ", true},      {TFiltroApartados::Vendedor, "josé", true},
        {TFiltroApartados::Vendedor, "z 5%", true},       {TFiltroApartados::Vendedor, "z 50", false},
    };
    for (const auto& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        SCOPED_TRACE(c.texto);
        // There is a single layaway, so a match gives one row and a miss gives none.
        EXPECT_EQ(ap->Lista(c.filtro, texto, true).size(), c.halla ? 1 : 0);
        // The payments are looked for by customer alone.
        if (c.filtro == TFiltroApartados::Cliente) {
            EXPECT_EQ(ap->ListaPagos(c.filtro, texto).size(), c.halla ? 1 : 0);
        }
    }
}

// The exchanges' history, newest first, each with its lines; the last one recorded is the one
// the template designer previews.
TEST_P(Cambios, HistoryNewestFirstWithItsLines) {
    TCambios cambios(*ctx);
    // With no exchange recorded the answer is 0 and not an error, so callers have to treat 0 as
    // none.
    EXPECT_EQ(cambios.UltimoCambio(), 0);
    const auto primero = cambios.Registrar({{1, QStringLiteral("Producto 1"), 1, 30}}, {});
    const auto segundo = cambios.Registrar({{2, QStringLiteral("Producto 2"), 2, 40}},
                                           {{1, QStringLiteral("Producto 1"), 1, 30}});
    // Checked together before either result is used below, since reading an empty optional is
    // undefined.
    ASSERT_TRUE(primero && segundo);
    EXPECT_EQ(cambios.UltimoCambio(), segundo->Id);

    using C = TModeloFilas::Columna;
    TModeloFilas historial({C{QStringLiteral("Id")}, C{QStringLiteral("Total")}});
    cambios.CargarHistorial(historial);
    ASSERT_EQ(historial.rowCount(), 2);
    // Row 0 is the exchange recorded last. Both are made moments apart, so the order has to hold
    // even when their times are nearly the same.
    EXPECT_EQ(historial.valor(0, QStringLiteral("Id")).toInt(), segundo->Id);
    EXPECT_EQ(historial.valor(1, QStringLiteral("Id")).toInt(), primero->Id);

    TModeloFilas detalle({C{QStringLiteral("Codigo")}, C{QStringLiteral("Cantidad")}});
    cambios.CargarDetalle(detalle, segundo->Id);
    // What came back first, then what went out, with its quantity negative.
    QStringList lineas;
    // Builds "code|quantity" strings so that order and sign are checked in one comparison. Whole
    // quantities come out without decimals, as in 2|2.
    for (int i = 0; i < detalle.rowCount(); ++i)
        lineas << detalle.valor(i, QStringLiteral("Codigo")).toString() + u'|' +
                      QString::number(detalle.valor(i, QStringLiteral("Cantidad")).toDouble());
    // The second exchange took back two of product 2 and gave out one of product 1. Its lines must
    // not be mixed with those of the first exchange, which also has product 1.
    EXPECT_EQ(lineas, (QStringList{QStringLiteral("2|2"), QStringLiteral("1|-1")}));
}

// Tests written with TEST_P run only for suites that are instantiated, and a derived fixture does
// not take this over from its base, so every fixture in use needs its own line here.
QUVO_MOTORES(Apartados);
QUVO_MOTORES(DocumentosApartado);
QUVO_MOTORES(Cambios);

} // namespace

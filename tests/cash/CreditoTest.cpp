// Customer credit worked as accounts: payments spread over notes, receipts, bank deposits,
// discounts, undo, the text import and the printed receipt and statement.
#include "cash/Credito.h"

#include "PdfPrueba.h"
#include "VentasPrueba.h"
#include "platform/core/Clock.h"
#include "report/SalidaFalsa.h"
#include "sales/Cobro.h"
#include "shell/Impresion.h"
#include "shell/Instalacion.h"
#include "shell/Redondeo.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// Every relative date in these tests hangs from this instant. Noon leaves room on both sides of
// it, so shifts of a minute or an hour stay on the same day, and the literal '2025-03-10' in the
// cash cut rows and the history ranges below has to remain its date.
const QDateTime kAhora(QDate(2025, 3, 10), QTime(12, 0));

// Fixture for the credit tests: customer 7 may buy on credit, customer 8 is a second customer
// without notes of its own, and bank account 1 starts with money in it. Tests add their debts with
// nota(), pay them through TCredito and read the tables back as short strings.
class Credito : public prueba::VentasPrueba {
protected:
    // The base runs first because the inserts below need the connection it leaves in ctx. The
    // clock is pinned before any payment, since payment dates are judged against the current time.
    void SetUp() override {
        VentasPrueba::SetUp();
        platform::Clock::set(kAhora);
        // The limit of 500 matters to the checkout test, where 450 already owed plus a new 100 has
        // to go over it.
        prueba::insertarCliente(ctx->cnn, 7,
                                {{QStringLiteral("Credito"), true}, {QStringLiteral("LimiteCredito"), 500}});
        prueba::insertarCliente(ctx->cnn, 8);
        // Bank and account number are asserted later: "0123" is copied to the receipt as
        // beneficiary account and "Banorte - 0123" appears in the rejection of a deposit. The
        // opening 1000 is the base for the balances expected after a deposit and its undo.
        insertar(QStringLiteral("Tbl_App_CuentasBancos"),
                 {{QStringLiteral("Id"), 1},
                  {QStringLiteral("Banco"), QStringLiteral("Banorte")},
                  {QStringLiteral("Cuenta"), QStringLiteral("0123")},
                  {QStringLiteral("RFC"), QStringLiteral("BNM840515VB1")},
                  {QStringLiteral("Saldo"), 1000}});
    }
    void TearDown() override {
        // The pinned time is set through a static call and would outlive this fixture, so it is
        // cleared before the base tears down.
        platform::Clock::set({});
        VentasPrueba::TearDown();
    }
    // A credit note `id` of sale note `documento`, due `dias` days from now; the sale has one
    // line without taxes worth the whole amount.
    void nota(int id, double cantidad, int dias, double saldo = -1, int cliente = 7, int documento = 0) {
        // Zero stands for "derive the sale number": note 1 belongs to sale 101, note 2 to sale
        // 102. Tests count on this when they read cabecera(102) or follow sale 101.
        if (documento == 0)
            documento = 100 + id;
        // The sale header is dated 30 days back like the note and starts with Factura "0"; the PDF
        // test replaces that value to turn the sale into an invoiced one.
        insertar(QStringLiteral("Tbl_App_Saldos"), {{QStringLiteral("Id"), documento},
                                                    {QStringLiteral("Total"), cantidad},
                                                    {QStringLiteral("Fecha"), kAhora.addDays(-30)},
                                                    {QStringLiteral("Cliente"), cliente},
                                                    {QStringLiteral("Factura"), QStringLiteral("0")},
                                                    {QStringLiteral("Sincronizado"), false}});
        // With both taxes at zero, the prices with and without tax, the subtotal and the total all
        // equal the amount of the note.
        insertar(QStringLiteral("Tbl_App_Kardex"), {{QStringLiteral("Saldo"), documento},
                                                    {QStringLiteral("Codigo"), 1},
                                                    {QStringLiteral("Nombre"), QStringLiteral("Tornillo")},
                                                    {QStringLiteral("Cantidad"), 1},
                                                    {QStringLiteral("PrecioSIVA"), cantidad},
                                                    {QStringLiteral("Precio"), cantidad},
                                                    {QStringLiteral("Subtotal"), cantidad},
                                                    {QStringLiteral("Total"), cantidad},
                                                    {QStringLiteral("Iva"), 0},
                                                    {QStringLiteral("IEPS"), 0},
                                                    {QStringLiteral("TotalIVA"), 0},
                                                    {QStringLiteral("TotalIEPS"), 0},
                                                    {QStringLiteral("Sincronizado"), false}});
        // A negative saldo means nothing has been paid, so the balance is the whole amount; zero
        // is taken as a real balance. Pagado and Status are written the same whatever the balance
        // is, so a test that wants a settled note must also update Pagado itself.
        insertar(QStringLiteral("Tbl_App_Credito"),
                 {{QStringLiteral("Id"), id},
                  {QStringLiteral("Cliente"), cliente},
                  {QStringLiteral("Cantidad"), cantidad},
                  {QStringLiteral("Documento"), documento},
                  {QStringLiteral("Fecha"), kAhora.addDays(-30)},
                  {QStringLiteral("FechaVencimiento"), kAhora.addDays(dias)},
                  {QStringLiteral("Saldo"), saldo < 0 ? cantidad : saldo},
                  {QStringLiteral("Pagado"), false},
                  {QStringLiteral("Status"), QStringLiteral("Sin Pago")},
                  {QStringLiteral("Usuario"), 1},
                  {QStringLiteral("Corte"), false}});
    }
    // Builds a payment that passes the date check, being one minute old. Form of payment and bank
    // account keep the defaults of the struct, which the first test sees recorded as cash; tests
    // that need a card, a transfer or a deposit fill them in afterwards.
    static TDatosPagoCredito pago(double cantidad) {
        TDatosPagoCredito d;
        d.Cantidad = cantidad;
        d.Fecha = kAhora.addSecs(-60);
        return d;
    }
    // "saldo|status|pagado" of a note.
    QString estado(int id) {
        // The note must exist, because row 0 is read directly. The balance goes through
        // FormatoMoneda so that notes compare as cents in text, for example "99.70", without
        // depending on the last bits of a double.
        const auto r =
            filas(QStringLiteral("SELECT Saldo, Status, Pagado FROM Tbl_App_Credito WHERE Id = :id"),
                  {{QStringLiteral("id"), id}});
        return FormatoMoneda(r[0].value(0).toDouble()) + QLatin1Char('|') + r[0].value(1).toString() +
               (r[0].value(2).toBool() ? QStringLiteral("|pagada") : QStringLiteral("|abierta"));
    }
    // "nota:cantidad:anterior:actual" of a receipt's movements, by Id.
    QStringList movimientos(int recibo) {
        // Ordering by Id returns the movements in the order they were written, so comparing the
        // list also checks which note was paid first, not only how much each one got.
        QStringList l;
        for (const QSqlRecord& r :
             filas(QStringLiteral("SELECT Credito, Cantidad, SaldoAnterior, SaldoActual FROM "
                                  "Tbl_App_KardexCredito WHERE Saldo = :r ORDER BY Id"),
                   {{QStringLiteral("r"), recibo}}))
            l << QStringLiteral("%1:%2:%3:%4")
                     .arg(r.value(0).toInt())
                     .arg(FormatoMoneda(r.value(1).toDouble()), FormatoMoneda(r.value(2).toDouble()),
                          FormatoMoneda(r.value(3).toDouble()));
        return l;
    }
    double saldoBanco() {
        return numero(QStringLiteral("SELECT Saldo FROM Tbl_App_CuentasBancos WHERE Id = 1"));
    }
    // The status text of a partly paid note, with the debt passed already formatted, as in
    // "$30.00". The balance column of estado() has no peso sign, so the two are written separately
    // in the expectations.
    QString parcial(const char* adeudo) {
        return QStringLiteral("Nota Parcialmente Pagada, Adeudo: ") + QString::fromLatin1(adeudo);
    }
};

// A payment with no notes chosen goes to the earliest due note first and moves on when that one is
// settled.
TEST_P(Credito, UnPagoSeRepartePorVencimiento) {
    struct Caso {
        double cantidad;
        QStringList movimientos;
        QString nota1, nota2;
    };
    // With note 1 owing 100 and due first and note 2 owing 50: 120 settles note 1 and leaves 30 on
    // note 2; 150 settles both exactly; 0.1 + 0.2, which is slightly more than 0.30 in binary,
    // must count as 0.30, leave 99.70 and never reach note 2.
    const Caso casos[] = {
        {120,
         {QStringLiteral("1:100.00:100.00:0.00"), QStringLiteral("2:20.00:50.00:30.00")},
         QStringLiteral("0.00|Nota Pagada|pagada"),
         QStringLiteral("30.00|") + parcial("$30.00") + QStringLiteral("|abierta")},
        {150,
         {QStringLiteral("1:100.00:100.00:0.00"), QStringLiteral("2:50.00:50.00:0.00")},
         QStringLiteral("0.00|Nota Pagada|pagada"),
         QStringLiteral("0.00|Nota Pagada|pagada")},
        {0.1 + 0.2,
         {QStringLiteral("1:0.30:100.00:99.70")},
         QStringLiteral("99.70|") + parcial("$99.70") + QStringLiteral("|abierta"),
         QStringLiteral("50.00|Sin Pago|abierta")},
    };
    for (const Caso& c : casos) {
        // Each case creates notes 1 and 2 again, so the previous ones have to go along with their
        // sales. Receipts and their movements are kept, which is why the queries below filter by
        // the receipt just returned.
        sql(QStringLiteral("DELETE FROM Tbl_App_Credito"));
        sql(QStringLiteral("DELETE FROM Tbl_App_Saldos"));
        sql(QStringLiteral("DELETE FROM Tbl_App_Kardex"));
        nota(2, 50, 10); // due later, listed first by number
        nota(1, 100, -5);
        const int recibo = TCredito(*ctx).Abonar(pago(c.cantidad), 7);
        EXPECT_EQ(movimientos(recibo), c.movimientos) << c.cantidad;
        EXPECT_EQ(estado(1), c.nota1);
        EXPECT_EQ(estado(2), c.nota2);
        const auto r = filas(QStringLiteral("SELECT Cantidad, Cliente, Usuario, Corte, FormaDePago FROM "
                                            "Tbl_App_SaldosCredito WHERE Id = :r"),
                             {{QStringLiteral("r"), recibo}});
        // An assertion that stops the test, since the lines after it read row 0.
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(FormatoMoneda(r[0].value(0).toDouble()), FormatoMoneda(c.cantidad));
        EXPECT_EQ(r[0].value(1).toInt(), 7);
        EXPECT_FALSE(r[0].value(3).toBool());
        EXPECT_EQ(r[0].value(4).toString(), QStringLiteral("01-Efectivo"));
        // The settlement date is the date of the payment, one minute before the clock, not the
        // clock itself. In the third case note 1 stays open, its date is NULL, and that compares
        // equal to an invalid QDateTime.
        EXPECT_EQ(prueba::comoFecha(
                      valor(QStringLiteral("SELECT FechaLiquidacion FROM Tbl_App_Credito WHERE Id = 1"))),
                  c.nota1.endsWith(QLatin1String("pagada")) ? kAhora.addSecs(-60) : QDateTime());
    }
}

// A rejected payment must throw TRechazoCredito with the exact text for the cashier and leave
// receipts, notes and the numbering as they were.
TEST_P(Credito, PagosRechazadosNoEscribenNada) {
    nota(1, 100, -5);
    nota(2, 50, 10);
    // The counter is read before the attempts and compared at the end, so a rejection that used up
    // a number would show even though no receipt was left.
    const qint64 antes =
        numero(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 21"));
    struct Caso {
        double cantidad;
        int minutos; // payment date from now
        const char* mensaje;
    };
    // The debt is 150, so 150.01 is one cent too much. 0.004 comes to zero once taken to cents.
    // The three huge amounts also exceed the debt, yet the cap message is expected, so the cap has
    // to be checked first; 1e17 pesos would be 1e19 cents, more than a signed 64-bit integer
    // holds.
    const Caso casos[] = {
        {150.01, -1,
         "La cantidad de pago es mayor al adeudo del cliente, por favor corrige la cantidad, gracias"},
        {0, -1, "La cantidad de pago debe ser mayor a cero, gracias"},
        {-5, -1, "La cantidad de pago debe ser mayor a cero, gracias"},
        {0.004, -1, "La cantidad de pago debe ser mayor a cero, gracias"},
        {10, 5, "La fecha de pago no puede ser una fecha futura, gracias!"},
        {1e300, -1, "El total del pago no puede pasar de $9,999,999,999.99, gracias!"},
        {1e17, -1, "El total del pago no puede pasar de $9,999,999,999.99, gracias!"},
        {9999999999.995, -1, "El total del pago no puede pasar de $9,999,999,999.99, gracias!"},
    };
    for (const Caso& c : casos) {
        TDatosPagoCredito d = pago(c.cantidad);
        // Replaces the date given by pago(), so that one case can lie five minutes in the future
        // with an otherwise valid amount of 10.
        d.Fecha = kAhora.addSecs(c.minutos * 60);
        try {
            TCredito(*ctx).Abonar(d, 7);
            // Reached only if Abonar returned normally; without it a payment wrongly accepted
            // would go unnoticed, because the check of the message sits in the catch.
            ADD_FAILURE() << "accepted " << c.cantidad;
        } catch (const TRechazoCredito& e) {
            EXPECT_EQ(e.Mensaje, QString::fromUtf8(c.mensaje));
        }
    }
    // A customer who owes nothing cannot pay either.
    EXPECT_THROW(TCredito(*ctx).Abonar(pago(1), 8), TRechazoCredito);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCredito")), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 21")), antes);
    EXPECT_EQ(estado(1), QStringLiteral("100.00|Sin Pago|abierta"));
}

// With chosen notes the payment follows the note number, neither the due date nor the order of the
// list. The notes are inserted and listed with 3 before 2, and 3 is due earlier, so only ordering
// by number gives the expected result.
TEST_P(Credito, PagoDeNotasSeleccionadasEnSuOrden) {
    nota(1, 100, -20);
    nota(3, 40, -1);
    nota(2, 30, 30);
    TCredito credito(*ctx);
    EXPECT_DOUBLE_EQ(credito.SaldoNotas({2, 3}), 70);
    // The customer owes 170 in all, but notes 2 and 3 add up to 70, so 70.01 is refused: the limit
    // is the debt of the chosen notes.
    EXPECT_THROW(credito.Abonar(pago(70.01), 7, {2, 3}), TRechazoCredito) << "limited to the selection";
    const int recibo = credito.Abonar(pago(50), 7, {3, 2});
    // Of the 50, note 2 takes its 30 in full and the remaining 20 lower note 3 from 40 to 20.
    EXPECT_EQ(movimientos(recibo),
              (QStringList{QStringLiteral("2:30.00:30.00:0.00"), QStringLiteral("3:20.00:40.00:20.00")}));
    EXPECT_EQ(estado(1), QStringLiteral("100.00|Sin Pago|abierta")) << "the earliest due note is not touched";
}

TEST_P(Credito, PagoCompletoConTarjetaYTransferencia) {
    nota(1, 100, -5);
    nota(2, 50, 10);
    // PagarNota settles the whole balance of the note, so the amount of zero given here is not
    // used and does not cause the "mayor a cero" rejection.
    TDatosPagoCredito d = pago(0);
    d.Forma = TFormaPagoCredito::TarjetaDebito;
    d.CuentaOrdenante = QStringLiteral("4321");
    const int recibo = TCredito(*ctx).PagarNota(d, 2);
    EXPECT_EQ(movimientos(recibo), QStringList{QStringLiteral("2:50.00:50.00:0.00")});
    // There is a single movement so far, so the query needs no filter. The amount goes to the
    // column of its form of payment and the other columns stay NULL, not zero.
    const auto m =
        filas(QStringLiteral("SELECT Efectivo, Tarjeta, Cheque, TipoPago FROM Tbl_App_KardexCredito"));
    EXPECT_TRUE(m[0].value(0).isNull());
    EXPECT_DOUBLE_EQ(m[0].value(1).toDouble(), 50);
    EXPECT_TRUE(m[0].value(2).isNull());
    EXPECT_EQ(m[0].value(3).toString(), QStringLiteral("28-Tarjeta de débito"));
    // Settling by card also updates the sale behind the note with the method and the paying
    // account. The text on the sale has a capital D in "Débito" and the one on the movement does
    // not, so they can not be compared with each other.
    const QSqlRecord venta = cabecera(102);
    EXPECT_EQ(venta.value(QStringLiteral("MetodoPago")).toString(), QStringLiteral("28-Tarjeta de Débito"));
    EXPECT_EQ(venta.value(QStringLiteral("Cuenta")).toString(), QStringLiteral("4321"));
    EXPECT_EQ(estado(2), QStringLiteral("0.00|Nota Pagada|pagada"));

    // Note 2 is already settled, so these 30 go to note 1 and leave it at 70.
    d = pago(30);
    d.Forma = TFormaPagoCredito::Transferencia;
    d.Referencia = QStringLiteral("SPEI 77");
    const int otro = TCredito(*ctx).Abonar(d, 7);
    const auto t =
        filas(QStringLiteral("SELECT Cheque, Referencia, Status FROM Tbl_App_KardexCredito WHERE Saldo = :r"),
              {{QStringLiteral("r"), otro}});
    // A transfer is recorded in the Cheque column, together with its reference; the movement also
    // keeps the status the note was left with.
    EXPECT_DOUBLE_EQ(t[0].value(0).toDouble(), 30);
    EXPECT_EQ(t[0].value(1).toString(), QStringLiteral("SPEI 77"));
    EXPECT_EQ(t[0].value(2).toString(), parcial("$70.00"));
    // Settled notes can not be paid again: the list that offered it is older than the payment.
    try {
        // The amount of 30 plays no part: the rejection comes from note 2 being already settled.
        // The count of two receipts below shows that this attempt added none.
        TCredito(*ctx).PagarNota(d, 2);
        ADD_FAILURE() << "paid twice";
    } catch (const TRechazoCredito& e) {
        EXPECT_EQ(e.Mensaje.toStdString(),
                  "La nota ya fue pagada desde otra caja, por favor actualiza la lista");
    }
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCredito")), 2);
}

// A payment deposited in a bank account raises its balance and leaves one bank movement, and
// undoing the receipt takes back exactly that movement.
TEST_P(Credito, DepositoEnBancoYSuDeshacer) {
    nota(1, 100, -5);
    nota(2, 50, 10);
    TDatosPagoCredito d = pago(120);
    d.CuentaBanco = 1;
    TCredito credito(*ctx);
    const int recibo = credito.Abonar(d, 7);
    // 1000 plus the 120 paid. The payment covers two notes, yet the bank gets a single movement
    // for the whole amount, tied to the receipt through ReciboCredito.
    EXPECT_DOUBLE_EQ(saldoBanco(), 1120);
    const auto b =
        filas(QStringLiteral("SELECT Cantidad, Tipo, Concepto, ReciboCredito FROM Tbl_App_Bancos"));
    ASSERT_EQ(b.size(), 1u);
    EXPECT_DOUBLE_EQ(b[0].value(0).toDouble(), 120);
    EXPECT_EQ(b[0].value(1).toInt(), 2);
    EXPECT_EQ(b[0].value(2).toString(), QStringLiteral("Abono a Crédito No. 2 Cliente: Cliente 7"));
    EXPECT_EQ(b[0].value(3).toInt(), recibo);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_Hist_Bancos")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT CuentaBeneficiaria FROM Tbl_App_SaldosCredito")).toString(),
              QStringLiteral("0123"));

    // A deposit of a sale on the same account stays when the receipt is undone.
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_Bancos (Cuenta, Tipo, Cantidad, Concepto) VALUES (1, 2, 5, 'Venta')"));
    credito.CancelarRecibo(recibo);
    EXPECT_EQ(estado(1), QStringLiteral("100.00|Sin Pago|abierta"));
    EXPECT_EQ(estado(2), QStringLiteral("50.00|Sin Pago|abierta"));
    // An undone note is open again, so its settlement date has to return to NULL together with its
    // status.
    EXPECT_TRUE(valor(QStringLiteral("SELECT FechaLiquidacion FROM Tbl_App_Credito WHERE Id = 1")).isNull());
    EXPECT_DOUBLE_EQ(saldoBanco(), 1000);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Bancos")), 1);
    // The history grows with the undo instead of being cleaned: one row from the deposit and
    // another from its reversal.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_Hist_Bancos")), 2);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCredito")), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexCredito")), 0);
}

// The payment is valid for the customer, 60 against a debt of 100, so only the limit of the bank
// balance can refuse it. It arrives as TRechazoCredito with a message for the cashier, not as a
// database error.
TEST_P(Credito, UnDepositoQueElBancoNoAdmiteRechazaElPagoSinEscribirNada) {
    nota(1, 100, -5);
    // 9,999,999,950 plus 60 makes 10,000,000,010, past the highest balance of 9,999,999,999.99 and
    // the figure quoted in the message.
    sql(QStringLiteral("UPDATE Tbl_App_CuentasBancos SET Saldo = 9999999950 WHERE Id = 1"));
    const qint64 antes =
        numero(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 21"));
    TDatosPagoCredito d = pago(60);
    d.CuentaBanco = 1;
    try {
        TCredito(*ctx).Abonar(d, 7);
        ADD_FAILURE() << "the deposit past the cap was taken";
    } catch (const TRechazoCredito& e) {
        EXPECT_EQ(e.Mensaje, QStringLiteral("El saldo de la cuenta \"Banorte - 0123\" quedaría en "
                                            "$10,000,000,010.00 y debe estar entre -$9,999,999,999.99 y "
                                            "$9,999,999,999.99; no se guardó nada, gracias!"));
    }
    EXPECT_EQ(estado(1), QStringLiteral("100.00|Sin Pago|abierta"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCredito")), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexCredito")), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Bancos")), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_Hist_Bancos")), 0);
    EXPECT_DOUBLE_EQ(saldoBanco(), 9999999950);
    // The numbering is part of what is rolled back, so the next accepted payment does not skip a
    // number.
    EXPECT_EQ(numero(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 21")), antes);
}

// A database error in the middle of a payment reaches the caller as DbError, not as a rejection,
// and everything already written is rolled back: note balances, receipt, movements, deposit and
// counter.
TEST_P(Credito, UnaFallaNoCambiaNada) {
    nota(1, 100, -5);
    nota(2, 50, 10);
    TDatosPagoCredito d = pago(120);
    d.CuentaBanco = 1;
    // The balance snapshot fails after the receipt, movements and deposit were written.
    sql(QStringLiteral("DROP TABLE Tbl_Hist_Bancos"));
    const qint64 antes =
        numero(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 21"));
    EXPECT_THROW(TCredito(*ctx).Abonar(d, 7), DbError);
    EXPECT_EQ(estado(1), QStringLiteral("100.00|Sin Pago|abierta"));
    EXPECT_EQ(estado(2), QStringLiteral("50.00|Sin Pago|abierta"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCredito")), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexCredito")), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Bancos")), 0);
    EXPECT_DOUBLE_EQ(saldoBanco(), 1000);
    EXPECT_EQ(numero(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 21")), antes);
}

// Undoing a receipt gives back only what that receipt took from each note and works out the status
// again, whatever other receipts exist.
TEST_P(Credito, DeshacerRestauraCadaSaldo) {
    nota(1, 100, -5);
    nota(2, 50, 10);
    nota(3, 80, 20);
    TCredito credito(*ctx);
    const int primero = credito.Abonar(pago(30), 7, {3}); // leaves note 3 at 50
    const int recibo = credito.Abonar(pago(120), 7);      // note 1 in full, 20 of note 2
    // Notes 1 and 2 regain the 100 and the 20. Note 3 was not in this receipt and must stay at 50
    // with its partial status.
    credito.CancelarRecibo(recibo);
    EXPECT_EQ(estado(1), QStringLiteral("100.00|Sin Pago|abierta"));
    EXPECT_EQ(estado(2), QStringLiteral("50.00|Sin Pago|abierta"));
    EXPECT_EQ(estado(3), QStringLiteral("50.00|") + parcial("$50.00") + QStringLiteral("|abierta"));
    credito.CancelarRecibo(primero);
    EXPECT_EQ(estado(3), QStringLiteral("80.00|Sin Pago|abierta")) << "back to its amount";
    // The first undo removed the receipt, so a second one has to be rejected; otherwise the 30
    // would be added to note 3 twice.
    EXPECT_THROW(credito.CancelarRecibo(primero), TRechazoCredito) << "already undone";
}

// A receipt can not be undone once it has a payment voucher, its movements are in a cash cut, or a
// cut of its day has been processed. The rejection must name the cause and leave the receipt in
// place.
TEST_P(Credito, DeshacerSeNiegaConComprobanteOCorte) {
    nota(1, 100, -5);
    TCredito credito(*ctx);
    struct Caso {
        const char* cambio;
        const char* mensaje;
    };
    // The last two cases differ in the user of the cut: user 1 is the cashier who took the
    // payment, and a processed cut of user 0 blocks it as well. The cut of user 2 further down
    // does not.
    const Caso casos[] = {
        {"UPDATE Tbl_App_SaldosCredito SET Factura = 'P15'", "comprobante de pago P15"},
        {"UPDATE Tbl_App_KardexCredito SET Corte = TRUE", "corte de caja"},
        {"INSERT INTO Tbl_App_CorteDeCaja (Usuario, Dia, Procesado, Corte) VALUES (1, '2025-03-10', TRUE, "
         "FALSE)",
         "corte de caja"},
        {"INSERT INTO Tbl_App_CorteDeCaja (Usuario, Dia, Procesado, Corte) VALUES (0, '2025-03-10', TRUE, "
         "FALSE)",
         "corte de caja"},
    };
    for (const Caso& c : casos) {
        // Cuts are matched by user and day, so one left from the previous case would block the
        // next receipt for the wrong reason.
        sql(QStringLiteral("DELETE FROM Tbl_App_CorteDeCaja"));
        // Each case pays 10 on a new receipt, because the earlier ones keep their obstacle. Four
        // cases and the final payment take 50 of the 100 owed, so the debt never runs out.
        const int recibo = credito.Abonar(pago(10), 7);
        sql(QString::fromLatin1(c.cambio));
        try {
            credito.CancelarRecibo(recibo);
            ADD_FAILURE() << c.cambio;
        } catch (const TRechazoCredito& e) {
            EXPECT_TRUE(e.Mensaje.contains(QString::fromUtf8(c.mensaje))) << e.Mensaje.toStdString();
        }
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCredito WHERE Id = :r"),
                         {{QStringLiteral("r"), recibo}}),
                  1);
    }
    // An opened but unprocessed cut of the day, or a processed one of another cashier, does not stop it.
    sql(QStringLiteral("DELETE FROM Tbl_App_CorteDeCaja"));
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_CorteDeCaja (Usuario, Dia, Procesado, Corte) VALUES (1, '2025-03-10', "
        "FALSE, FALSE), (2, '2025-03-10', TRUE, FALSE)"));
    const int recibo = credito.Abonar(pago(10), 7);
    // ImpedimentoCancelar answers the same question without undoing anything; an empty optional
    // means the receipt can be undone.
    EXPECT_FALSE(credito.ImpedimentoCancelar(recibo).has_value());
}

// A discount lowers the amount of the note by a percentage and takes the same drop off its
// balance, then carries the new total to the sale.
TEST_P(Credito, DescuentoProntoPago) {
    struct Caso {
        double cantidad, saldo, porcentaje;
        int veces;
        const char* esperado;   // Cantidad|Saldo|Pagado
        const char* registrado; // the discounts recorded on the note: how many|what they took
    };
    // In the first case 10 % of 100 takes 10 from both amount and balance: 90 and 40. Applied
    // twice it works on the reduced amount, 100 to 90 to 81, recording 10 + 9 = 19. With only 5
    // owed the balance stops at zero and the note becomes paid, though the full 10 is recorded. At
    // 0 % nothing is recorded.
    const Caso casos[] = {
        {100, 50, 10, 1, "90.00|40.00|0", "1|10.00"},
        {100, 100, 10, 2, "81.00|81.00|0", "2|19.00"},
        {100, 5, 10, 1, "90.00|0.00|1", "1|10.00"}, // the drop is larger than what is still owed
        {100, 50, 0, 1, "100.00|50.00|0", "0|0.00"},
    };
    int id = 1;
    for (const Caso& c : casos) {
        // The discount keeps Id 3 in each case, so the previous row is removed before it is
        // inserted with another percentage. The notes get a new id each time and need no cleaning.
        sql(QStringLiteral("DELETE FROM Tbl_App_Descuentos"));
        insertar(QStringLiteral("Tbl_App_Descuentos"),
                 {{QStringLiteral("Id"), 3},
                  {QStringLiteral("Nombre"), QStringLiteral("Pronto pago")},
                  {QStringLiteral("Descuento"), c.porcentaje}});
        nota(id, c.cantidad, 5, c.saldo);
        for (int i = 0; i < c.veces; ++i)
            TCredito(*ctx).Descuento(id, 3);
        const auto r =
            filas(QStringLiteral("SELECT Cantidad, Saldo, Pagado FROM Tbl_App_Credito WHERE Id = :id"),
                  {{QStringLiteral("id"), id}});
        EXPECT_EQ(FormatoMoneda(r[0].value(0).toDouble()) + QLatin1Char('|') +
                      FormatoMoneda(r[0].value(1).toDouble()) + QLatin1Char('|') +
                      QString::number(r[0].value(2).toBool()),
                  QString::fromLatin1(c.esperado));
        EXPECT_EQ(FormatoMoneda(cabecera(100 + id).value(QStringLiteral("Total")).toDouble()),
                  FormatoMoneda(r[0].value(0).toDouble()))
            << "the sale carries the new total";
        // COALESCE covers the 0 % case, where there are no rows and SUM would give NULL instead of
        // the expected 0.00.
        const auto d =
            filas(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(Cantidad), 0) FROM "
                                 "Tbl_App_DescuentosCredito WHERE Credito = :id AND Documento = :nota"),
                  {{QStringLiteral("id"), id}, {QStringLiteral("nota"), 100 + id}});
        EXPECT_EQ(QString::number(d[0].value(0).toInt()) + QLatin1Char('|') +
                      FormatoMoneda(d[0].value(1).toDouble()),
                  QString::fromLatin1(c.registrado));
        ++id;
    }
    // "Ninguno" (99999) recomputes at 0 %.
    TCredito(*ctx).Descuento(1, 99999);
    // Recomputing at 0 % keeps the balance of 40 that the first case left; the 10 already
    // discounted are not given back.
    EXPECT_EQ(estado(1), QStringLiteral("40.00|Sin Pago|abierta"));
}

// A server restart (or a closed file) just before undoing a payment or giving a discount: each
// is written once on a new session.
TEST_P(Credito, DeshacerYDescuentoSobrevivenUnaSesionPerdida) {
    // The payment of 120 settles note 1 and takes 20 from note 2, so the undo has something to
    // restore on both.
    nota(1, 100, -5);
    nota(2, 50, 10);
    insertar(QStringLiteral("Tbl_App_Descuentos"), {{QStringLiteral("Id"), 3},
                                                    {QStringLiteral("Nombre"), QStringLiteral("Pronto pago")},
                                                    {QStringLiteral("Descuento"), 10}});
    TCredito credito(*ctx);
    const int recibo = credito.Abonar(pago(120), 7);
    struct Paso {
        const char* nombre;
        std::function<void()> hacer;
        const char *nota1, *nota2;
        int recibos;
    };
    // The steps run in this order and the second needs the first: the 10 % is taken from note 2
    // once it is back at 50, giving 45. Had the discount been written twice it would show 40.50.
    const Paso pasos[] = {
        {"deshacer el pago", [&] { credito.CancelarRecibo(recibo); }, "100.00|Sin Pago|abierta",
         "50.00|Sin Pago|abierta", 0},
        {"descuento", [&] { credito.Descuento(2, 3); }, "100.00|Sin Pago|abierta", "45.00|Sin Pago|abierta",
         0},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        // The session is lost again before each step, so both operations have to recover by
        // themselves and neither benefits from a reconnection made by the other.
        prueba::perderSesion(ctx->cnn);
        EXPECT_NO_THROW(p.hacer());
        EXPECT_EQ(estado(1), QString::fromUtf8(p.nota1));
        EXPECT_EQ(estado(2), QString::fromUtf8(p.nota2));
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCredito")), p.recibos);
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexCredito")), 0);
    }
    EXPECT_DOUBLE_EQ(cabecera(102).value(QStringLiteral("Total")).toDouble(), 45);
}

// Whether a note is overdue depends on the time as well as the date, and the filters of the list
// have to agree with the sums of Adeudo.
TEST_P(Credito, FiltrosYVencidasSegunElReloj) {
    nota(1, 100, 0); // due right now
    nota(2, 50, 1);
    // Due at 11:00 on the same day, so at noon it is already overdue; comparing only dates would
    // still count it as current.
    sql(QStringLiteral("UPDATE Tbl_App_Credito SET FechaVencimiento = :f WHERE Id = 1"),
        {{QStringLiteral("f"), kAhora.addSecs(-3600)}}); // earlier today
    // Settled and past its due date: it must appear under Pagados only and never among the overdue
    // notes.
    nota(3, 30, -3, 0);
    sql(QStringLiteral("UPDATE Tbl_App_Credito SET Pagado = TRUE WHERE Id = 3"));
    nota(4, 20, -1, -1, 8);
    struct Caso {
        int cliente, tipo;
        QList<int> ids;
    };
    // Customer 0 stands for all customers. The rows come by due date: note 4 from yesterday, note
    // 1 from an hour ago, note 2 for tomorrow.
    const Caso casos[] = {{7, PorPagar, {1, 2}}, {7, Vencidos, {1}},       {7, AlCorriente, {2}},
                          {7, Pagados, {3}},     {0, PorPagar, {4, 1, 2}}, {0, Vencidos, {4, 1}}};
    for (const Caso& c : casos) {
        Params p;
        // ConsultaNotas returns the SQL and fills p with the values it needs, so each case starts
        // with an empty Params.
        const QString sqlNotas = TCredito::ConsultaNotas(c.cliente, c.tipo, p, kAhora);
        QList<int> ids;
        for (const QSqlRecord& r : rows(ctx->cnn, sqlNotas, p))
            ids << r.value(QStringLiteral("Id")).toInt();
        EXPECT_EQ(ids, c.ids) << c.cliente << "/" << c.tipo;
    }
    TCredito credito(*ctx);
    // 100 + 50 for customer 7, and 20 more of customer 8 when all are asked for. The flag splits
    // the same debt: true sums what is overdue, false what is still to fall due, and 100 + 50
    // gives the total again.
    EXPECT_DOUBLE_EQ(credito.Adeudo(7), 150);
    EXPECT_DOUBLE_EQ(credito.Adeudo(0), 170);
    EXPECT_DOUBLE_EQ(credito.Adeudo(7, true, kAhora), 100);
    EXPECT_DOUBLE_EQ(credito.Adeudo(7, false, kAhora), 50);
    // A note is overdue only strictly after its due time; at that very instant it is still
    // current.
    EXPECT_TRUE(TCredito::Vencida(kAhora.addSecs(-1), kAhora));
    EXPECT_FALSE(TCredito::Vencida(kAhora, kAhora));
}

TEST_P(Credito, ElCobroVeElNuevoSaldoAlMomento) {
    nota(1, 450, 5);
    // The same customer object serves both checks and is not loaded again, so the second answer
    // can change only if the debt is read from the database each time: 350 + 100 is within 500.
    TClienteTicket cliente;
    cliente.Id = 7;
    cliente.Elegido = true;
    // 450 owed + 100 on credit goes over the 500 limit; after a payment of 100 it fits.
    EXPECT_TRUE(RevisarCredito(*ctx, true, cliente, 100, -100).has_value());
    TCredito(*ctx).Abonar(pago(100), 7);
    EXPECT_EQ(RevisarCredito(*ctx, true, cliente, 100, -100), std::nullopt);
}

TEST_P(Credito, ImportacionDeArchivoDeTexto) {
    const QString formato = QStringLiteral("dd/MM/yyyy");
    // A line holds customer, date and amount separated by tabs; further fields are ignored.
    const auto l = LeeLineaPagoTexto(QStringLiteral("15\t01/03/2025\t250.50\tignorado"), formato);
    ASSERT_TRUE(l.has_value());
    EXPECT_EQ(l->Cliente, QStringLiteral("15"));
    EXPECT_EQ(l->Fecha, QDate(2025, 3, 1));
    EXPECT_DOUBLE_EQ(l->Cantidad, 250.5);
    // In turn: amount missing, zero, negative, a day that does not exist, a date in words, a
    // customer that is not a number and an amount in words.
    for (const char* mala :
         {"15\t01/03/2025", "15\t01/03/2025\t0", "15\t01/03/2025\t-3", "15\t31/02/2025\t10", "15\tayer\t10",
          "x\t01/03/2025\t10", "15\t01/03/2025\tdiez"})
        EXPECT_FALSE(LeeLineaPagoTexto(QString::fromUtf8(mala), formato).has_value()) << mala;

    nota(1, 100, -5);
    nota(2, 50, 10, -1, 8);
    TDatosPagoCredito base;
    // Form of payment and reference come from this base for the whole batch, while customer, date
    // and amount come from each line.
    base.Forma = TFormaPagoCredito::Cheque;
    base.Referencia = QStringLiteral("Lote");
    // Line by line: customer 7 pays 40; customer 99 is unknown; customer 8 offers 60 against a
    // debt of 50; customer 8 pays 10; the zero amount makes the line unreadable and stops the
    // import. Unknown customers and refused payments only add a message and the reading goes on,
    // which gives two receipts and three messages.
    const TResultadoImportacion r = TCredito(*ctx).ImportarPagos(
        {QStringLiteral("7\t01/03/2025\t40"), QStringLiteral("99\t01/03/2025\t5"),
         QStringLiteral("8\t02/03/2025\t60"), QStringLiteral("8\t02/03/2025\t10"),
         QStringLiteral("7\t03/03/2025\t0"), QStringLiteral("7\t03/03/2025\t1")},
        base, formato);
    EXPECT_TRUE(r.Detenida);
    EXPECT_EQ(r.Recibos.size(), 2);
    EXPECT_EQ(r.Mensajes,
              (QStringList{
                  QStringLiteral("No se encontró el cliente No. 99, gracias!"),
                  QStringLiteral("La cantidad de pago es mayor al adeudo del cliente, por favor corrige la "
                                 "cantidad, gracias"),
                  QStringLiteral("Hubo en error al momento de la carga, por favor verifica la estructura de "
                                 "tu archivo de texto, gracias!")}));
    // The payments made before the stop are kept, so the import is not undone as a whole.
    EXPECT_EQ(estado(1), QStringLiteral("60.00|") + parcial("$60.00") + QStringLiteral("|abierta"))
        << "the line after the zero one is not read";
    EXPECT_EQ(estado(2), QStringLiteral("40.00|") + parcial("$40.00") + QStringLiteral("|abierta"));
    // The receipt carries the date of its line, not the date of the import.
    EXPECT_EQ(
        prueba::comoFecha(valor(QStringLiteral("SELECT Fecha FROM Tbl_App_SaldosCredito WHERE Cliente = 8")))
            .date(),
        QDate(2025, 3, 2));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT FormaDePago FROM Tbl_App_SaldosCredito WHERE Cliente = 8")).toString(),
        QStringLiteral("02-Cheque nominativo"));
}

TEST_P(Credito, ReciboYEstadoDeCuentaEnPdf) {
    // The factory templates must be in place before anything is printed, as the reports are built
    // from them.
    InstalarPlantillasDeFabrica(ctx->RutaSistema);
    sql(QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = 'Abarrotes La Esperanza' WHERE Id = 2"));
    nota(1, 1000, -5);
    nota(2, 500, 10);
    // The sale of note 2 was invoiced as B-15; an invoice A-15 of another series exists too.
    sql(QStringLiteral("UPDATE Tbl_App_Saldos SET Factura = '15', SerieFactura = 'B' WHERE Id = 102"));
    sql(QStringLiteral("INSERT INTO Tbl_App_CFDIs (Serie, Folio, UUID) VALUES ('A', '15', 'UUID-DE-A'), "
                       "('B', '15', 'UUID-DE-B')"));
    // 1,000.00 settle note 1 and 234.50 go to note 2, leaving 265.50; these are the figures looked
    // for in the printed text.
    const int recibo = TCredito(*ctx).Abonar(pago(1234.5), 7);

    const platform::report::ReportData datos = TCredito(*ctx).DatosRecibo(recibo);
    const auto* notas = datos.dataset(QStringLiteral("FDDatosNotas"));
    ASSERT_TRUE(notas);
    ASSERT_EQ(notas->rowCount(), 2);
    // Row 1 is note 2. Both invoices have folio 15, so the UUID has to be found by series and
    // folio together.
    EXPECT_EQ(notas->value(1, QStringLiteral("UUID")).toString(), QStringLiteral("UUID-DE-B"));
    // A shop's own template prints the amount line as it is given, the words right after the amount;
    // the factory's leaves a space between them itself.
    EXPECT_EQ(datos.dataset(QStringLiteral("FDCantidadConLetra"))->value(0, 0).toString(),
              QStringLiteral("$1,234.50(MIL DOSCIENTOS TREINTA Y CUATRO PESOS 50/100 M.N.)"));

    // Collects the printed reports so that the test can count them and read their contents.
    prueba::SalidaFalsa salida;
    ctx->ConfHImpCredito = 1;
    ctx->ConfCImpCredito = 1;
    ctx->ConfImpCredito = 2;
    TCredito(*ctx).ImprimirRecibo(recibo);
    ASSERT_EQ(salida.impresiones.size(), 1u);
    // The prepared report is turned into a PDF under the test installation and its text is read
    // back, which also covers the template and not only the data.
    const QString texto =
        prueba::TextoPdf(salida.impresiones[0].reporte, instalacion->raiz() + QStringLiteral("/recibo.pdf"));
    for (const char* parte : {"Abarrotes La Esperanza", "Cliente: 7 Cliente 7", "Total: $1,234.50",
                              "MIL DOSCIENTOS TREINTA Y CUATRO PESOS 50/100 M.N.", "$1,000.00", "$234.50",
                              "Saldo actual: $265.50"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte << " en: " << texto.toStdString();
    EXPECT_TRUE(salida.impresiones[0].reporte.texts().contains(
        QStringLiteral("$1,234.50 (MIL DOSCIENTOS TREINTA Y CUATRO PESOS 50/100 M.N.)")));
    ctx->ConfHImpCredito = 3;
    TCredito(*ctx).ImprimirRecibo(recibo);
    EXPECT_EQ(salida.impresiones.size(), 1u) << "mode 3 prints nothing";

    // Note 1 is settled, so the only debt left is note 2, sale 102 with invoice 15. It is due in
    // ten days, which is why the total owed and the balance not yet due are the same 265.50.
    const platform::report::ReportData estadoCuenta = TCredito(*ctx).DatosEstadoDeCuenta(7);
    for (const char* plantilla : {"EstadoDeCuenta", "EstadoDeCuentaSinDetalle"}) {
        platform::report::Report rep(TImpresion(*ctx).RutaPlantilla(QString::fromLatin1(plantilla)));
        // The data has to be assigned before prepare(), which lays out the pages from it. Both
        // templates share one set of data.
        rep.data() = estadoCuenta;
        const QString pdf =
            prueba::TextoPdf(rep.prepare(), instalacion->raiz() + QStringLiteral("/estado.pdf"));
        for (const char* parte : {"Cliente: 7 Cliente 7", "102", "15", "$265.50", "Adeudo total: $265.50",
                                  "Saldo por vencer: $265.50"})
            EXPECT_TRUE(pdf.contains(QString::fromUtf8(parte)))
                << plantilla << ": " << parte << " en: " << pdf.toStdString();
    }
}

TEST_P(Credito, HistorialDePagosYSeguimientoDeNota) {
    nota(1, 100, -5);
    TCredito credito(*ctx);
    credito.Abonar(pago(30), 7);
    TDatosPagoCredito d = pago(20);
    d.Forma = TFormaPagoCredito::TarjetaCredito;
    credito.Abonar(d, 7);
    // The sale itself, then both payments.
    const QList<QSqlRecord> filasNota = credito.Seguimiento(101);
    ASSERT_EQ(filasNota.size(), 3);
    EXPECT_DOUBLE_EQ(filasNota[1].value(QStringLiteral("Efectivo")).toDouble(), 30);
    EXPECT_DOUBLE_EQ(filasNota[2].value(QStringLiteral("Tarjeta")).toDouble(), 20);

    struct Caso {
        QDate de, a;
        int filas;
        double total;
    };
    // Both ends of the range are included, so a single day finds its two payments, 30 + 20 = 50. A
    // range that ends the day before finds none, and one with its ends reversed gives an empty
    // list with a total of zero, not an error.
    const Caso casos[] = {{QDate(2025, 3, 10), QDate(2025, 3, 10), 2, 50},
                          {QDate(2025, 3, 1), QDate(2025, 3, 9), 0, 0},
                          {QDate(2025, 3, 11), QDate(2025, 3, 10), 0, 0}};
    for (const Caso& c : casos) {
        const platform::report::ReportData h = credito.DatosHistorialPagos(7, c.de, c.a);
        EXPECT_EQ(h.dataset(QStringLiteral("FDHistorialPagos"))->rowCount(), c.filas)
            << c.de.toString().toStdString();
        EXPECT_DOUBLE_EQ(h.dataset(QStringLiteral("FDTotalPagos"))->value(0, 0).toDouble(), c.total);
    }
}

// The window's customer and its list of bank accounts, by bank, each as "Banco-Cuenta".
TEST_P(Credito, CustomerAndBankAccountsAsTheWindowShowsThem) {
    sql(QStringLiteral(
        "UPDATE Tbl_App_Clientes SET Nombre = 'Ana Ruiz', Direccion = 'Juárez 4' WHERE Id = 7"));
    TCredito credito(*ctx);
    const auto ana = credito.Cliente(7);
    ASSERT_TRUE(ana.has_value());
    EXPECT_EQ(ana->Id, 7);
    EXPECT_EQ(ana->Nombre, QStringLiteral("Ana Ruiz"));
    EXPECT_EQ(ana->Direccion, QStringLiteral("Juárez 4"));
    // An unknown customer number gives an empty optional instead of an exception or a blank
    // customer.
    EXPECT_FALSE(credito.Cliente(999).has_value());

    // Azteca has the higher Id but comes first by name, so the expected list tells ordering by
    // bank from ordering by Id.
    insertar(QStringLiteral("Tbl_App_CuentasBancos"), {{QStringLiteral("Id"), 2},
                                                       {QStringLiteral("Banco"), QStringLiteral("Azteca")},
                                                       {QStringLiteral("Cuenta"), QStringLiteral("77")}});
    QStringList cuentas;
    for (const TElementoId& c : credito.CuentasBancos())
        cuentas << QString::number(c.Id) + u'=' + c.Nombre;
    EXPECT_EQ(cuentas, (QStringList{QStringLiteral("2=Azteca-77"), QStringLiteral("1=Banorte-0123")}));
}

// Tests declared with TEST_P run only once their suite is instantiated with parameters, so this
// line must stay and name the fixture exactly.
QUVO_MOTORES(Credito);

} // namespace

// The cash cut as a worked day: a table of movements and the expected, declared and different
// amounts by day and by shift, the shift close and the report read back from PDF.
#include "cash/CorteDeCaja.h"
#include "platform/core/Clock.h"
#include "platform/db/Transaction.h"

#include "PantallaPrueba.h"
#include "PdfPrueba.h"
#include "VentasPrueba.h"
#include "report/SalidaFalsa.h"
#include "sales/PanelCobro.h"
#include "shell/Instalacion.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// The day is fixed, so dates, shift membership and day totals don't depend on when the test runs.
// Tests reach neighbouring days with addDays.
const QDate kDia(2026, 12, 10);

// Gives a whole hour of a day, so each seeded row has its own place in the order of the day: sales
// at 10, withdrawals at 12, declaration at 20.
QDateTime a(const QDate& d, int hora) {
    return QDateTime(d, QTime(hora, 0));
}

// Seeds one worked day for cashiers 1 and 2, then leaves a calculator ready with cashier 1's fund
// and declared amounts saved. Every test starts from these rows, so changing one amount here
// shifts expected figures throughout the suite. Cashier 3 has no rows at all and serves as the
// empty case.
class CorteDeCaja : public prueba::VentasPrueba {
protected:
    void SetUp() override {
        VentasPrueba::SetUp();
        // Declared dollars are turned into pesos at this rate: 10 dollars count as 180, which with
        // 600 in cash makes 780 declared.
        ctx->ConfTipoCambio = 18;
        // Withdrawals below carry Motivo 4, and the printed ticket shows this category's text
        // beside the person responsible, so the Id must match.
        insertar(QStringLiteral("Tbl_App_CategoriasFinanzas"),
                 {{QStringLiteral("Id"), 4}, {QStringLiteral("Categoria"), QStringLiteral("Gastos")}});
        // Total equals cash plus card plus cheque in each row, so the payment sums and the sale
        // totals agree.
        struct Venta {
            int id, usuario;
            QDate dia;
            double total, efectivo, tarjeta, cheque;
            bool apartado;
        };
        // Cashier 1 sells cash, card and mixed; cashier 2 sells cash; cashier 1 left a sale of the
        // day before in his open shift, and one of the day after.
        const Venta ventas[] = {{1, 1, kDia, 100, 100, 0, 0, false},
                                {2, 1, kDia, 200, 0, 200, 0, false},
                                {3, 1, kDia, 50, 30, 0, 20, true},
                                {4, 2, kDia, 500, 500, 0, 0, false},
                                {9, 1, kDia.addDays(-1), 40, 40, 0, 0, false}};
        // All sales go in with Corte false, that is, still open. The shift cut picks its rows by
        // that flag, which is how the sale of the day before enters the shift but not the day.
        for (const Venta& v : ventas)
            insertar(QStringLiteral("Tbl_App_Saldos"), {{QStringLiteral("Id"), v.id},
                                                        {QStringLiteral("Usuario"), v.usuario},
                                                        {QStringLiteral("Fecha"), a(v.dia, 10)},
                                                        {QStringLiteral("Tipo"), QStringLiteral("Venta")},
                                                        {QStringLiteral("Total"), v.total},
                                                        {QStringLiteral("EfectivoPagado"), v.efectivo},
                                                        {QStringLiteral("Tarjeta"), v.tarjeta},
                                                        {QStringLiteral("Cheque"), v.cheque},
                                                        {QStringLiteral("Apartado"), v.apartado},
                                                        {QStringLiteral("Corte"), false}});
        // Adds one sold line of quantity 1, so the unit price and the subtotal before tax are the
        // same number. Only some notes get lines: the tax breakdown is fed from these rows, while
        // the payment sums come from the sales table.
        const auto linea = [this](int nota, int usuario, double iva, double base, double totalIva) {
            insertar(QStringLiteral("Tbl_App_Kardex"), {{QStringLiteral("Saldo"), nota},
                                                        {QStringLiteral("Usuario"), usuario},
                                                        {QStringLiteral("Fecha"), a(kDia, 10)},
                                                        {QStringLiteral("Iva"), iva},
                                                        {QStringLiteral("PrecioSIVA"), base},
                                                        {QStringLiteral("Cantidad"), 1},
                                                        {QStringLiteral("SubTotalIVA"), base},
                                                        {QStringLiteral("TotalIVA"), totalIva},
                                                        {QStringLiteral("Corte"), false},
                                                        {QStringLiteral("Sincronizado"), false}});
        };
        // 86.21 plus 13.79 of tax gives the 100 of sale 1, and the next line gives the 200 of sale
        // 2 at rate 0. Two rates mean two rows in the IVA breakdown.
        linea(1, 1, 16, 86.21, 13.79);
        linea(2, 1, 0, 200, 0);
        // Withdrawals are what the cut subtracts from the expected cash, each under its own
        // cashier.
        const auto retiro = [this](int usuario, double cantidad) {
            insertar(QStringLiteral("Tbl_App_KardexRetiros"),
                     {{QStringLiteral("Usuario"), usuario},
                      {QStringLiteral("Fecha"), a(kDia, 12)},
                      {QStringLiteral("Cantidad"), cantidad},
                      {QStringLiteral("Motivo"), 4},
                      {QStringLiteral("Responsable"), QStringLiteral("Luis")},
                      {QStringLiteral("Corte"), false}});
        };
        // Cashier 1 withdraws 60 and cashier 2 withdraws 10, so the cut of all cashiers must show
        // 70 and a single cashier's only his own.
        retiro(1, 60);
        retiro(2, 10);
        // A payment received on a credit account: its 25 in cash raise the expected cash and its
        // 15 by card raise the expected cards, though neither is a sale.
        insertar(QStringLiteral("Tbl_App_KardexCredito"), {{QStringLiteral("Usuario"), 1},
                                                           {QStringLiteral("Fecha"), a(kDia, 13)},
                                                           {QStringLiteral("Efectivo"), 25},
                                                           {QStringLiteral("Tarjeta"), 15},
                                                           {QStringLiteral("Cheque"), 0},
                                                           {QStringLiteral("Corte"), false}});
        // Credit granted, not money received. It must appear in TotalCreditos as 300 and leave the
        // expected amounts alone.
        insertar(QStringLiteral("Tbl_App_Credito"), {{QStringLiteral("Id"), 1},
                                                     {QStringLiteral("Usuario"), 1},
                                                     {QStringLiteral("Fecha"), a(kDia, 13)},
                                                     {QStringLiteral("Cantidad"), 300},
                                                     {QStringLiteral("Corte"), false}});
        // Layaway payments have their own table. Amounts are passed per means of payment so that
        // each can be followed into the expected figure it belongs to.
        const auto pagoApartado = [this](int id, double efectivo, double tarjeta, double transferencia,
                                         bool cancelado) {
            insertar(QStringLiteral("Tbl_App_SaldosPagosApartados"),
                     {{QStringLiteral("Id"), id},
                      {QStringLiteral("Usuario"), 1},
                      {QStringLiteral("Fecha"), a(kDia, 14)},
                      {QStringLiteral("Efectivo"), efectivo},
                      {QStringLiteral("Tarjeta"), tarjeta},
                      {QStringLiteral("Cheque"), 0},
                      {QStringLiteral("Transferencia"), transferencia},
                      {QStringLiteral("Cancelado"), cancelado},
                      {QStringLiteral("Corte"), false}});
        };
        // The 8 by card completes the expected cards: 200 sold + 15 credit payment + 8 = 223. The
        // transfer of 5 is counted with the cheques: 20 sold + 5 = 25.
        pagoApartado(1, 12, 8, 5, false);
        // The amount is deliberately large: if cancelled payments were counted, the expected cash
        // of 607 would become 1607.
        pagoApartado(2, 1000, 0, 0, true);
        // Carries both the date of the sale and that of its cancellation. It is the single row
        // expected in FdCancelaciones and the "Nota 5" looked for on the ticket.
        insertar(QStringLiteral("Tbl_App_SaldosCanceladas"),
                 {{QStringLiteral("Id"), 5},
                  {QStringLiteral("Usuario"), 1},
                  {QStringLiteral("Fecha"), a(kDia, 9)},
                  {QStringLiteral("FechaCancelacion"), a(kDia, 15)},
                  {QStringLiteral("Total"), 80},
                  {QStringLiteral("Corte"), false}});
        // Cashiers 1 and 2 get a running cash total of 100 each. Cashier 3 gets none, so that a
        // test can show that a cut creates no row for him.
        for (int u : {1, 2})
            insertar(QStringLiteral("Tbl_Tmp_EfectivoAcumulado"),
                     {{QStringLiteral("Usuario"), u}, {QStringLiteral("CantidadAcumulada"), 100}});
        corte = std::make_unique<TCorteDeCaja>(*ctx);
        // The fund is registered before the amounts are declared, because registering a fund on an
        // already processed row opens it again, as EstadosDeLaFila shows.
        corte->RegistrarFondo(1, a(kDia, 8), 500);
        // The values are, in order, opening balance, cash, cards, cheques and dollars. The opening
        // balance of 500 repeats the registered fund.
        corte->GuardarDeclarado(1, a(kDia, 20), {500, 600, 210, 30, 10});
    }
    // Builds the request for one cut. Usuario 0 means every cashier and is accepted only for a day
    // cut; with turno set, the open rows are taken whatever their day.
    TParametrosCorte parametros(int usuario, bool turno) {
        TParametrosCorte p;
        p.Usuario = usuario;
        p.Dia = kDia;
        p.PorTurno = turno;
        p.Cajero = QStringLiteral("Ana");
        return p;
    }
    // Reads a cashier's running cash total, the figure that cuts and shift closes bring down.
    double acumulado(int usuario) {
        return numero(
            QStringLiteral("SELECT CantidadAcumulada FROM Tbl_Tmp_EfectivoAcumulado WHERE Usuario = :u"),
            {{QStringLiteral("u"), usuario}});
    }
    // Adds cash as later sales would. It only updates, so it has an effect just for cashiers whose
    // row was seeded.
    void acumular(int usuario, double cantidad) {
        sql(QStringLiteral("UPDATE Tbl_Tmp_EfectivoAcumulado SET CantidadAcumulada = CantidadAcumulada + "
                           ":c WHERE Usuario = :u"),
            {{QStringLiteral("c"), cantidad}, {QStringLiteral("u"), usuario}});
    }
    // Counts open rows of all cashiers, so expected values include what cashier 2 left open. The
    // table name is spliced into the statement because a name can't be a bound parameter; callers
    // pass literals.
    int abiertas(const char* tabla) {
        return static_cast<int>(numero(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Corte = FALSE").arg(QString::fromLatin1(tabla))));
    }
    // Created in SetUp after the exchange rate is set and the rows are in place, so each test has
    // its own.
    std::unique_ptr<TCorteDeCaja> corte;
};

// Runs one table of cases through Calcular, for a day and for a shift, then checks totals that the
// table doesn't hold, the rejected request and an empty day.
TEST_P(CorteDeCaja, FigurasDelDiaYDelTurno) {
    struct Caso {
        const char* nombre;
        int usuario;
        bool turno;
        double efectivo, retirado, esperadoEfectivo, esperadoTarjetas, esperadoCheques, difEfectivo,
            difTarjetas, difCheques;
        int primerNota, ultimaNota; // 0: none
        // Ids of the sales the calculation read, compared only for shifts, since closing a shift
        // works from them.
        std::vector<qint64> notasContadas;
    };
    // Cash 607 = 130 sold - 60 withdrawn + 25 credit payments + 500 opening + 12 layaway payments;
    // the cancelled layaway payment counts for nothing. Declared 600 + 10 dollars at 18.
    const Caso casos[] = {
        {"dia cajero", 1, false, 130, 60, 607, 223, 25, 173, -13, 5, 1, 4, {}},
        {"dia todos", 0, false, 630, 70, 597, 223, 25, -597, -223, -25, 1, 4, {}},
        {"turno cajero", 1, true, 170, 60, 647, 223, 25, 133, -13, 5, 1, 9, {1, 2, 3, 9}},
        {"turno sin ventas", 3, true, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}},
    };
    // For cashier 1's day, the cash difference is 780 - 607 = 173, cards 210 - 223 = -13 and
    // cheques 30 - 25 = 5. For all cashiers the expected cash is 630 - 70 + 25 + 12 = 597, with no
    // opening balance and nothing declared, so each difference is the expected amount negated. The
    // shift adds the 40 of the day before: 170 - 60 + 25 + 500 + 12 = 647, and 780 - 647 = 133.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Calculating closes nothing, so every case reads the same open rows and the order of the
        // cases doesn't matter.
        const TResultadoCorte r = corte->Calcular(parametros(c.usuario, c.turno));
        const TFigurasCorte& f = r.Figuras;
        EXPECT_DOUBLE_EQ(f.Efectivo, c.efectivo);
        EXPECT_DOUBLE_EQ(f.Retirado, c.retirado);
        EXPECT_DOUBLE_EQ(f.EsperadoEfectivo, c.esperadoEfectivo);
        EXPECT_DOUBLE_EQ(f.EsperadoTarjetas, c.esperadoTarjetas);
        EXPECT_DOUBLE_EQ(f.EsperadoCheques, c.esperadoCheques);
        EXPECT_DOUBLE_EQ(f.DifEfectivo, c.difEfectivo);
        EXPECT_DOUBLE_EQ(f.DifTarjetas, c.difTarjetas);
        EXPECT_DOUBLE_EQ(f.DifCheques, c.difCheques);
        // The report gets the expected cash as a named variable besides the figures, and the two
        // must agree or the ticket would contradict the result.
        EXPECT_EQ(r.Datos.variable(QStringLiteral("totalefectivo")).toDouble(), c.esperadoEfectivo);
        // The day's note range covers every cashier; the shift's, its own open notes.
        const auto* notas = r.Datos.dataset(QStringLiteral("DSNotas"));
        ASSERT_TRUE(notas);
        ASSERT_EQ(notas->rowCount(), 1);
        EXPECT_EQ(notas->fields().size(), 2);
        // With no notes the dataset still has its one row, with both fields null. Null is checked
        // apart from the number because a null also converts to 0.
        for (const auto& [campo, nota] :
             {std::pair{"PrimerNota", c.primerNota}, {"UltimaNota", c.ultimaNota}}) {
            const QVariant v = notas->value(0, QString::fromLatin1(campo));
            EXPECT_EQ(isNull(v), nota == 0) << campo;
            EXPECT_EQ(v.toInt(), nota) << campo;
        }
        // The sales sums hand the report only their own columns, one row per type of sale, and
        // a row of zeros when nothing was sold, so that the ticket prints its figures.
        const auto* ventas = r.Datos.dataset(QStringLiteral("frxDBDataset2"));
        ASSERT_TRUE(ventas);
        EXPECT_EQ(ventas->fields().size(), 7);
        ASSERT_EQ(ventas->rowCount(), 1);
        EXPECT_DOUBLE_EQ(ventas->value(0, QStringLiteral("efectivo1")).toDouble(), c.efectivo);
        // A sale missing here would stay open after the close and be counted again in the next
        // shift. Note 9 belongs to the list although it is of the day before.
        if (c.turno) {
            EXPECT_EQ(r.Contadas.at(QStringLiteral("Tbl_App_Saldos")), c.notasContadas);
        }
    }
    // Cashier 1's day again, now for figures outside the table. The 50 in layaways is the total of
    // sale 3, the one flagged Apartado, not the payments received on layaways.
    const TResultadoCorte r = corte->Calcular(parametros(1, false));
    EXPECT_DOUBLE_EQ(r.Figuras.TotalCreditos, 300);
    EXPECT_DOUBLE_EQ(r.Figuras.TotalApartados, 50);
    EXPECT_EQ(r.Datos.dataset(QStringLiteral("DSDesgloceIVA"))->rowCount(), 2);
    EXPECT_EQ(r.Datos.dataset(QStringLiteral("FdCancelaciones"))->rowCount(), 1);
    // The captured cash is the opening balance plus the declared cash, 500 + 600; the 180 from
    // dollars is not in it.
    EXPECT_EQ(
        r.Datos.dataset(QStringLiteral("FDCapturados"))->value(0, QStringLiteral("totalefe")).toDouble(),
        1100);
    // Usuario 0 covers every cashier, which a shift can't, so the request is refused with an
    // exception rather than answered with a mixed sum.
    EXPECT_THROW(corte->Calcular(parametros(0, true)), std::invalid_argument) << "a shift is one cashier's";
    // A day without movements: every sum is zero and the cash expected is the opening balance.
    TParametrosCorte vacio = parametros(1, false);
    // Five days on there are no rows, so only the fund registered next can contribute to the
    // expected cash.
    vacio.Dia = kDia.addDays(5);
    corte->RegistrarFondo(1, a(vacio.Dia, 8), 300);
    EXPECT_DOUBLE_EQ(corte->Calcular(vacio).Figuras.EsperadoEfectivo, 300);
}

// Shows that the opening balance of a shift comes from its own row and not simply from the latest
// one. Taking the newer 300 would give 447 instead of 647.
TEST_P(CorteDeCaja, ElTurnoTomaElFondoDeSuPropiaFila) {
    // A fund already registered for the next day is another shift's, though newer.
    corte->RegistrarFondo(1, a(kDia.addDays(1), 7), 300);
    const TFigurasCorte f = corte->Calcular(parametros(1, true)).Figuras;
    EXPECT_DOUBLE_EQ(f.Declarado.SaldoInicial, 500);
    EXPECT_DOUBLE_EQ(f.EsperadoEfectivo, 647);
}

// Follows a cashier's row for a day from missing, to processed, to open again. The state must come
// from what was done to the row and not from the sign or size of the declared cash.
TEST_P(CorteDeCaja, EstadosDeLaFila) {
    EXPECT_EQ(corte->Fila(1, kDia).Estado, TEstadoCorte::Procesado);
    EXPECT_EQ(corte->Fila(2, kDia).Estado, TEstadoCorte::Ninguno);
    // A declared cash of -1 is still a processed cut.
    corte->GuardarDeclarado(2, a(kDia, 21), {0, -1, 0, 0, 0});
    EXPECT_EQ(corte->Fila(2, kDia).Estado, TEstadoCorte::Procesado);
    // Registering a fund after the declaration reuses the row: the state returns to open and the
    // opening balance becomes 50, while the date stays at 21 hours and no second row appears.
    corte->RegistrarFondo(2, a(kDia, 22), 50);
    const TFilaCorte f = corte->Fila(2, kDia);
    EXPECT_EQ(f.Estado, TEstadoCorte::Abierto);
    EXPECT_DOUBLE_EQ(f.Declarado.SaldoInicial, 50);
    EXPECT_EQ(f.Fecha, a(kDia, 21)) << "the row keeps its first date";
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CorteDeCaja WHERE Usuario = 2")), 1);
}

// The close must act on the result that was calculated, not on whatever is open at the moment of
// closing. Rows that arrive between the two calls are in no printed report, so closing them would
// lose them.
TEST_P(CorteDeCaja, CerrarTurnoCierraSoloLoContado) {
    const TResultadoCorte r = corte->Calcular(parametros(1, true));
    // Written after the report: stays open for the next shift, and so does its cash.
    acumular(1, 60);
    // This withdrawal of 5 has no place in the result already calculated. It is why the
    // withdrawals table is left out of the loop that expects no open rows.
    insertar(QStringLiteral("Tbl_App_KardexRetiros"), {{QStringLiteral("Usuario"), 1},
                                                       {QStringLiteral("Fecha"), a(kDia, 23)},
                                                       {QStringLiteral("Cantidad"), 5},
                                                       {QStringLiteral("Corte"), false}});
    // The running total stood at 100 when calculated and at 160 now. The close takes off the 100
    // that was counted and leaves the late 60.
    corte->CerrarTurno(r);
    for (const char* tabla :
         {"Tbl_App_Saldos", "Tbl_App_Kardex", "Tbl_App_CorteDeCaja", "Tbl_App_Credito",
          "Tbl_App_KardexCredito", "Tbl_App_SaldosCanceladas", "Tbl_App_SaldosPagosApartados"})
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Usuario = 1 AND Corte = FALSE")
                             .arg(QString::fromLatin1(tabla))),
                  0)
            << tabla;
    EXPECT_EQ(abiertas("Tbl_App_KardexRetiros"), 2) << "cashier 2's and the late one";
    EXPECT_EQ(abiertas("Tbl_App_Saldos"), 1) << "cashier 2's sale";
    EXPECT_DOUBLE_EQ(acumulado(1), 60);
    EXPECT_DOUBLE_EQ(acumulado(2), 100);
    // The next shift starts with the late withdrawal alone: 5 withdrawn and no cash sales, since
    // all of cashier 1's earlier sales are closed.
    const TResultadoCorte siguiente = corte->Calcular(parametros(1, true));
    EXPECT_DOUBLE_EQ(siguiente.Figuras.Retirado, 5);
    EXPECT_DOUBLE_EQ(siguiente.Figuras.Efectivo, 0);
    // The day cut ignores the flag.
    EXPECT_DOUBLE_EQ(corte->Calcular(parametros(1, false)).Figuras.Efectivo, 130);
}

// Checks the grouping by rate for both taxes, then that leaving out the breakdowns doesn't change
// which lines a shift closes.
TEST_P(CorteDeCaja, ElDesgloseVaPorTasaYElTurnoCierraSoloLosRenglonesLeidos) {
    // Adds a line of 2 units at 10, so 20 before tax and 3.20 of IVA at 16, with the IEPS rate and
    // amount chosen by the caller.
    const auto renglon = [this](int nota, double ieps, double totalIeps) {
        insertar(QStringLiteral("Tbl_App_Kardex"), {{QStringLiteral("Saldo"), nota},
                                                    {QStringLiteral("Usuario"), 1},
                                                    {QStringLiteral("Fecha"), a(kDia, 11)},
                                                    {QStringLiteral("Iva"), 16},
                                                    {QStringLiteral("IEPS"), ieps},
                                                    {QStringLiteral("PrecioSIVA"), 10},
                                                    {QStringLiteral("Cantidad"), 2},
                                                    {QStringLiteral("SubTotalIVA"), 20},
                                                    {QStringLiteral("TotalIVA"), 3.2},
                                                    {QStringLiteral("TotalIEPS"), totalIeps},
                                                    {QStringLiteral("Corte"), false},
                                                    {QStringLiteral("Sincronizado"), false}});
    };
    renglon(3, 8, 1.6);
    // Flattens a dataset to one text per row, with rate, sales and tax at two decimals, so rows,
    // their order and nulls are compared in one go. A missing dataset gives an empty list and
    // fails the comparison instead of crashing.
    const auto filas = [](const TResultadoCorte& r, const char* nombre) {
        QStringList t;
        const auto* d = r.Datos.dataset(QString::fromLatin1(nombre));
        for (int i = 0; d && i < d->rowCount(); ++i) {
            QStringList celdas;
            for (int c = 0; c < 3; ++c)
                celdas << (isNull(d->value(i, c)) ? QStringLiteral("null")
                                                  : QString::number(d->value(i, c).toDouble(), 'f', 2));
            t << celdas.join(u'|');
        }
        return t;
    };
    // The two seeded lines have no IEPS set and fall under rate 0: 86.21 + 200 = 286.21. The new
    // line stands alone at rate 8.
    const QStringList ieps{"0.00|286.21|0.00", "8.00|20.00|1.60"};
    for (bool turno : {false, true}) {
        const TResultadoCorte r = corte->Calcular(parametros(1, turno));
        // At rate 16 the new line joins the seeded one: 86.21 + 20 = 106.21 in sales and 13.79 +
        // 3.20 = 16.99 in tax. The same rows are expected for day and shift because all lines are
        // of this day and open.
        EXPECT_EQ(filas(r, "DSDesgloceIVA"), QStringList({"0.00|200.00|0.00", "16.00|106.21|16.99"}))
            << turno;
        EXPECT_EQ(filas(r, "DSDesgloceIEPS"), ieps) << turno;
    }
    TParametrosCorte sinDesglose = parametros(1, true);
    // Without breakdowns the dataset gives one row of zeros, yet the three lines must still be
    // listed as counted. Otherwise the close would leave them open.
    sinDesglose.SinIva = sinDesglose.SinIeps = true;
    const TResultadoCorte r = corte->Calcular(sinDesglose);
    EXPECT_EQ(filas(r, "DSDesgloceIVA"), QStringList({"0.00|0.00|0.00"}));
    EXPECT_EQ(r.Contadas.at(QStringLiteral("Tbl_App_Kardex")).size(), 3u);
    // A line saved after the reading stays open for the next shift.
    renglon(10, 0, 0);
    corte->CerrarTurno(r);
    // All lines here are cashier 1's, so one open row means the three counted ones were closed,
    // and its note number 10 shows that the late line is the one left.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Kardex WHERE Corte = FALSE")), 1);
    EXPECT_EQ(numero(QStringLiteral("SELECT Saldo FROM Tbl_App_Kardex WHERE Corte = FALSE")), 10);
}

// A long shift: the server hands the lines' Ids as one long text per rate, read whole.
TEST_P(CorteDeCaja, UnTurnoLargoCuentaCadaRenglonPorSuId) {
    {
        // A single commit for the 3000 inserts avoids the cost of one per row. The block ends
        // before the reading starts.
        Transaction t(ctx->cnn);
        for (int i = 0; i < 3000; ++i)
            insertar(QStringLiteral("Tbl_App_Kardex"), {{QStringLiteral("Saldo"), 100 + i / 5},
                                                        {QStringLiteral("Usuario"), 1},
                                                        {QStringLiteral("Fecha"), a(kDia, 12)},
                                                        {QStringLiteral("Iva"), i % 2 ? 16 : 0},
                                                        {QStringLiteral("Cantidad"), 1},
                                                        {QStringLiteral("Corte"), false},
                                                        {QStringLiteral("Sincronizado"), false}});
        t.commit();
    }
    // Taken straight from the table before the calculation, as an independent list: the 3000 new
    // lines plus the 2 seeded ones.
    std::vector<qint64> abiertos;
    for (const QVariantList& f : rowValues(
             ctx->cnn, QStringLiteral("SELECT Id FROM Tbl_App_Kardex WHERE Usuario = 1 AND Corte = FALSE "
                                      "ORDER BY Id")))
        abiertos.push_back(f.at(0).toLongLong());
    const TResultadoCorte r = corte->Calcular(parametros(1, true));
    // Rates alternate between 0 and 16, so consecutive Ids fall in different groups. The
    // comparison is element by element, so a truncated list, a repeated Id or groups left unmerged
    // and out of Id order would all fail.
    EXPECT_EQ(r.Contadas.at(QStringLiteral("Tbl_App_Kardex")), abiertos);
    corte->CerrarTurno(r);
    EXPECT_EQ(
        numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Kardex WHERE Usuario = 1 AND Corte = FALSE")), 0);
}

// Covers the whole cut in sequence: save what is declared, calculate, print, ask and close. Each
// stage tops up the running total first, so a 0 afterwards is the work of that cut and not left
// over from the one before.
TEST_P(CorteDeCaja, ProcesarImprimeCierraYAjustaElAcumulado) {
    InstalarPlantillasDeFabrica(ctx->RutaSistema);
    sql(QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = 'Abarrotes La Esperanza' WHERE Id = 2"));
    prueba::SalidaFalsa salida;
    ctx->ConfImpCorte = 2;
    ctx->ConfHImpCorte = 0;
    ASSERT_TRUE(corte->ProcesarCorte(parametros(1, true), a(kDia, 20), {500, 600, 210, 30, 10}));
    EXPECT_TRUE(salida.vistas.empty());
    // All five seeded sales are still open, the fifth being cashier 2's.
    EXPECT_EQ(abiertas("Tbl_App_Saldos"), 5) << "no output, no question, no close";
    // Every processed cut clears the cash limit, closed or not.
    EXPECT_DOUBLE_EQ(acumulado(1), 0) << "a cut not closed clears it too";
    EXPECT_DOUBLE_EQ(acumulado(2), 100) << "only the cashier's";

    acumular(1, 75);
    ctx->ConfHImpCorte = 2;
    // The answer has to be queued before the call, because ProcesarCorte asks its question while
    // it runs.
    dialogos.queueYes();
    TResultadoCorte r;
    ASSERT_TRUE(corte->ProcesarCorte(parametros(1, true), a(kDia, 20), {500, 600, 210, 30, 10}, &r));
    EXPECT_EQ(dialogos.shown.last(), QStringLiteral("Deseas cerrar este corte?"));
    // Answering yes closes cashier 1's four sales, so only cashier 2's remains open.
    EXPECT_EQ(abiertas("Tbl_App_Saldos"), 1);
    EXPECT_DOUBLE_EQ(acumulado(1), 0);
    ASSERT_EQ(salida.vistas.size(), 1u);
    // The produced PDF is read back as text, so the checks below cover what is printed, not just
    // the figures in memory.
    const QString texto =
        prueba::TextoPdf(salida.vistas[0], instalacion->raiz() + QStringLiteral("/corte.pdf"));
    for (const char* parte : {"Corte de Caja", "Abarrotes La Esperanza", "Cajero: Ana", "Totales Esperados",
                              "$647.00", "Diferencia", "$133.00", "-$13.00", "Nota 5"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte << " en: " << texto.toStdString();

    ctx->ConfHImpCorte = 0;
    acumular(1, 40);
    ASSERT_TRUE(corte->ProcesarCorte(parametros(1, false), a(kDia, 21), {0, 0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(acumulado(1), 0) << "a day cut clears it though it closes nothing";
    EXPECT_DOUBLE_EQ(acumulado(2), 100);
    // Cashier 2 still has his 100 at this point, so the cut for all cashiers has two non-zero rows
    // to clear.
    acumular(1, 30);
    ASSERT_TRUE(corte->ProcesarCorte(parametros(0, false), a(kDia, 21), {0, 0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(acumulado(1), 0);
    EXPECT_DOUBLE_EQ(acumulado(2), 0) << "\"Todos\" clears every cashier";
    // A cashier who never sold has no row, and the cut makes none.
    ASSERT_TRUE(corte->ProcesarCorte(parametros(3, false), a(kDia, 21), {0, 0, 0, 0, 0}));
    // The two seeded rows remain, at zero: a cut resets them and neither deletes nor adds any.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_Tmp_EfectivoAcumulado")), 2);
}

// Both factory tickets: a withdrawal on one line, and a partial return listed with the
// cancellations, its amount beside it.
TEST_P(CorteDeCaja, ElTicketListaRetirosYDevolucionesEnSuRenglon) {
    InstalarPlantillasDeFabrica(ctx->RutaSistema);
    // A returned item of note 1 for 23.50. It goes in its own dataset, FdDevoluciones, although
    // the ticket prints it among the cancellations.
    insertar(QStringLiteral("Tbl_App_KardexDevolucionesInv"),
             {{QStringLiteral("Codigo"), 1},
              {QStringLiteral("Nombre"), QStringLiteral("Refresco")},
              {QStringLiteral("Cantidad"), 1},
              {QStringLiteral("Fecha"), a(kDia, 16)},
              {QStringLiteral("Tipo"), QStringLiteral("Devolución")},
              {QStringLiteral("Usuario"), 1},
              {QStringLiteral("Saldo"), 1},
              {QStringLiteral("Subtotal"), 23.5},
              {QStringLiteral("Corte"), false}});
    prueba::SalidaFalsa salida;
    ctx->ConfHImpCorte = 2;
    for (const int formato : {1, 2}) {
        SCOPED_TRACE(formato);
        ctx->ConfImpCorte = formato;
        // Views pile up across the loop, so they are cleared to let each format be checked for
        // exactly one.
        salida.vistas.clear();
        // Answering no keeps the shift open, so the second format prints the same rows as the
        // first.
        dialogos.queueNo();
        TResultadoCorte r;
        ASSERT_TRUE(corte->ProcesarCorte(parametros(1, true), a(kDia, 20), {500, 600, 210, 30, 10}, &r));
        const auto* devoluciones = r.Datos.dataset(QStringLiteral("FdDevoluciones"));
        ASSERT_TRUE(devoluciones);
        EXPECT_EQ(devoluciones->rowCount(), 1);
        ASSERT_EQ(salida.vistas.size(), 1u);
        const QString texto = prueba::TextoPdf(
            salida.vistas[0], instalacion->raiz() + QStringLiteral("/corte%1.pdf").arg(formato));
        // Only the text from the cancellations heading onward is searched, so the return must be
        // printed from there on and not merely somewhere on the ticket.
        const QString cancelaciones = texto.mid(texto.indexOf(QStringLiteral("CANCELACIONES")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Luis - Gastos"))) << texto.toStdString();
        for (const char* parte : {"Nota 5", "Devolución Nota 1 Refresco", "$23.50"})
            EXPECT_TRUE(cancelaciones.contains(QString::fromUtf8(parte)))
                << parte << " en: " << texto.toStdString();
    }
    EXPECT_EQ(abiertas("Tbl_App_Saldos"), 5) << "the answer No closes nothing";
}

QUVO_MOTORES(CorteDeCaja);

// A sale made at the counter and cut as the cashier cuts it.
class CorteDeVentas : public prueba::PantallaPrueba {};

// Tomatoes at $26.00 a kilo sold "Por Precio" for the $20.00 asked (0.769 kg, 19.99 at the
// price) and paid with $20.00: the IVA and IEPS breakdowns give what was charged, as the sales
// do, and every figure of both tickets prints as money, zeros included, the breakdowns' columns
// under their titles.
TEST_P(CorteDeVentas, ElDesgloseSumaLoCobradoPorPrecioYCadaCifraEsDinero) {
    // Drives the sales screen by keyboard up to a saved sale, then cuts the shift with both
    // formats. 20 / 26 rounds to 0.769 kg, and 0.769 x 26 = 19.994, so a breakdown recomputed from
    // quantity and price would show 19.99 instead of the 20.00 charged.
    InstalarPlantillasDeFabrica(p->RutaSistema);
    // The product is sold untaxed, which puts the whole sale at rate 0 in both breakdowns.
    producto(13, {{QStringLiteral("Nombre"), QStringLiteral("Jitomate saladet")},
                  {QStringLiteral("Precio1"), 26.0},
                  {QStringLiteral("Grabable"), false},
                  {QStringLiteral("TipoProducto"), 2}});
    TFrmVentas* v = abrir();
    QTest::keyClicks(v->TxtCodigo, QStringLiteral("13"));
    QTest::keyClick(v->TxtCodigo, Qt::Key_F3);
    QTest::keyClicks(v->TxtCantidad, QStringLiteral("20"));
    QTest::keyClick(v->TxtCantidad, Qt::Key_Return);
    // Confirms the quantity worked out from the amount before paying; without this rounding the
    // test would not tell charged from recomputed amounts.
    ASSERT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("0.769"));
    escanear(v, QString());
    ASSERT_TRUE(v->PagoVisible());
    QTest::keyClicks(v->caja->TxtCantidadCobro, QStringLiteral("20e"));
    QTest::keyClick(v->caja->TxtCantidadCobro, Qt::Key_Return);
    // Stops here if the sale was not saved, showing the last dialog, since the cut below would
    // otherwise fail for reasons far from the cause.
    ASSERT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos")).toInt(), 1)
        << dialogos.lastMessage().toStdString();

    TParametrosCorte parametros;
    parametros.Usuario = p->ConfUsuario;
    // The day comes from the application's clock instead of the fixed date, because this sale is
    // made by the screen itself and not seeded.
    parametros.Dia = platform::Clock::now().date();
    parametros.PorTurno = true;
    parametros.Cajero = QStringLiteral("Ana");
    prueba::SalidaFalsa salida;
    p->ConfHImpCorte = 2;
    for (const int formato : {1, 2}) {
        SCOPED_TRACE(formato);
        p->ConfImpCorte = formato;
        salida.vistas.clear();
        dialogos.queueNo();
        TResultadoCorte r;
        // The declared cash of 20 matches the sale, with no opening balance, cards, cheques or
        // dollars.
        ASSERT_TRUE(TCorteDeCaja(*p).ProcesarCorte(parametros, platform::Clock::now(), {0, 20, 0, 0, 0}, &r));
        // With one product at rate 0 each breakdown must have exactly one row, and its sales must
        // be the 20 charged.
        for (const char* desglose : {"DSDesgloceIVA", "DSDesgloceIEPS"}) {
            const auto* d = r.Datos.dataset(QString::fromLatin1(desglose));
            ASSERT_TRUE(d && d->rowCount() == 1) << desglose;
            EXPECT_DOUBLE_EQ(d->value(0, QStringLiteral("venta")).toDouble(), 20) << desglose;
        }
        ASSERT_EQ(salida.vistas.size(), 1u);
        const QString texto = prueba::TextoPdf(
            salida.vistas[0], inst->raiz() + QStringLiteral("/corte-por-precio%1.pdf").arg(formato));
        // The text between two headings.
        const auto seccion = [&](const char* desde, const char* hasta) {
            // The search for the end starts one character after the beginning, so it finds a later
            // heading. A missing start gives an empty text, which matches none of the patterns and
            // so fails the check.
            const qsizetype i = texto.indexOf(QString::fromUtf8(desde));
            return i < 0 ? QString() : texto.mid(i, texto.indexOf(QString::fromUtf8(hasta), i + 1) - i);
        };
        // Patterns accept any run of spaces or line breaks between label and amount, since text
        // read from a PDF keeps no fixed spacing. Amounts that occur under several headings are
        // searched within their section; labels that identify themselves are searched in the whole
        // ticket.
        const struct {
            const char* nombre;
            QString texto;
            const char* cifras;
        } partes[] = {
            {"ventas", seccion("Total de Ventas", "Retiros"), "Efectivo:\\s+\\$20\\.00"},
            {"pagos de apartados", seccion("Pagos de Apartados", "Notas"),
             "Efectivo:\\s+\\$0\\.00\\s+Tarjetas:\\s+\\$0\\.00"},
            {"apartados", texto, "Apartados:\\s+\\$0\\.00"},
            {"dólares", texto, "Dólares: \\(Tipo de Cambio: [^)]*\\)\\s+\\$0\\.00"},
            // Each breakdown's columns under their titles.
            {"IVA", seccion(" IVA ", " IEPS "), "Tasa\\s+Ventas\\s+IVA\\s+0%\\s+\\$20\\.00\\s+\\$0\\.00"},
            {"IEPS", seccion(" IEPS ", "CANCELACIONES"),
             "Tasa\\s+Ventas\\s+IEPS\\s+0%\\s+\\$20\\.00\\s+\\$0\\.00"},
        };
        // A failure prints both the section and the whole ticket, which tells a wrong figure from
        // a heading that was not found.
        for (const auto& parte : partes)
            EXPECT_TRUE(parte.texto.contains(QRegularExpression(QString::fromUtf8(parte.cifras))))
                << parte.nombre << " en:\n"
                << parte.texto.toStdString() << "\n\ndel corte:\n"
                << texto.toStdString();
    }
}

QUVO_MOTORES(CorteDeVentas);

} // namespace

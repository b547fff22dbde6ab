/*
 * Checks what saving a sale leaves behind: the rows for header, lines, stock, cash, credit, wallet
 * and bank, and the screen actions and dialogs that follow. Three plain tests run tables of cases
 * through the calculations; the others run on the GuardaVenta fixture. There a test creates
 * products and settings, builds a TDatosVenta with venta and renglon, adjusts its payment or
 * ticket and passes it to guardar. The result tests false when the sale was refused or failed, and
 * otherwise carries the note number used to read the rows back. Tests steer and observe the save
 * through the fixture's ctx, acciones, alMarcar, llamadas and dialogos, which have to be set or
 * cleared before the guardar call they concern.
 */
#include "VentasPrueba.h"

#include "sales/Cobro.h"

#include "platform/core/Clock.h"
#include "products/Producto.h"
#include "sales/LineasVenta.h"
#include "sales/Ticket.h"
#include "shell/Redondeo.h"
#include "shell/TiendaDemo.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace platform::db;
using prueba::comoFecha;

namespace {

using M = TMetodoPago;

// Media are listed from the largest amount to the smallest, so 40, 30, 20 and 10 give transfer,
// debit card, cheque and cash. On a tie of 100 and 100, cash stays ahead of the credit card. An
// amount in noAplica overrides everything else, one in porDefinir overrides the ordinary media,
// and with no amount at all the text is empty.
TEST(MetodoPagoVenta, TextByTheMediaUsed) {
    const struct {
        // The fields follow the parameter order of MetodoPagoVenta. With seven doubles in a row
        // the compiler would not notice a swapped pair, so a new case has to respect it.
        double efectivo, debito, credito, cheque, transferencia, porDefinir, noAplica;
        const char* texto;
    } casos[] = {
        {100, 0, 100, 0, 0, 0, 0, "01-Efectivo,04-Tarjeta de Crédito"},
        {50, 0, 100, 0, 0, 0, 0, "04-Tarjeta de Crédito,01-Efectivo"},
        {10, 30, 0, 20, 40, 0, 0,
         "03-Transferencia electrónica de fondos,28-Tarjeta de Débito,02-Cheque Nominativo,01-Efectivo"},
        {100, 0, 0, 0, 0, 0, 5, "NA"},
        {100, 0, 0, 0, 0, 5, 5, "NA"},
        {100, 0, 0, 0, 0, 5, 0, "99-Por Definir"},
        {0, 0, 0, 0, 0, 0, 0, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(MetodoPagoVenta(c.efectivo, c.debito, c.credito, c.cheque, c.transferencia, c.porDefinir,
                                  c.noAplica),
                  QString::fromUtf8(c.texto));
}

// Each instalment is the debt divided by n and rounded to a whole peso, and the last one absorbs
// the difference: 100.50 / 12 is 8.375, so eleven of 8 make 88 and the twelfth is 12.50. Rounding
// up can use the debt up early: 10 / 12 rounds to 1, and ten rows come back instead of twelve.
// With a single instalment the centavos stay as they are, and a debt of zero gives no rows.
TEST(ParcialidadesVenta, WholePesosAndTheLastTakesTheRest) {
    const struct {
        double adeudo;
        int n;
        std::vector<double> filas;
    } casos[] = {
        {100.50, 12, {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 12.50}},
        {0.40, 1, {0.40}},
        {106, 12, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 7}},
        {10, 12, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {3, 2, {2, 1}}, // 1.5 goes to the even 2
        {600, 1, {600}},
        {0, 3, {}},
    };
    for (const auto& c : casos) {
        std::vector<double> filas;
        int k = 0;
        // The numbering must start at 1 and have no gaps, whatever the number of rows returned.
        // The increment inside the macro is fine because gtest evaluates each argument once.
        for (const TParcialidad& p : ParcialidadesVenta(c.adeudo, c.n)) {
            EXPECT_EQ(p.Numero, ++k);
            filas.push_back(p.Cantidad);
        }
        // Comparing whole vectors checks the row count together with the amounts. The doubles are
        // compared exactly, which works here because whole pesos and halves have exact binary
        // values and 0.40 passes through undivided.
        EXPECT_EQ(filas, c.filas) << c.adeudo << " en " << c.n;
    }
}

// Covers the two per-line calculations by themselves; the wallet and commission tests further down
// check that the same figures reach the database.
TEST(LineasVenta, CommissionsAndWalletEarnings) {
    // The field cc is the product's own commission and sobre the salesperson's percentage. On a
    // line of 2 x 50, type 1 adds both percentages over the 100: 10 % and 5 % give 15. Type 2 is
    // an amount per unit with the percentage taken on it: 5 x 2 is 10, plus 10 % of that is 11.
    // Without a product commission the salesperson's 10 % of 100 still gives 10.
    const struct {
        double precio, cantidad, cc;
        int tipo;
        double sobre, comision;
    } comisiones[] = {
        {50, 2, 0, 0, 10, 10}, {50, 2, 5, 2, 10, 11}, {50, 2, 10, 1, 5, 15}, {50, 2, 0, 1, 0, 0}};
    for (const auto& c : comisiones)
        EXPECT_DOUBLE_EQ(ComisionRenglon(c.precio, c.cantidad, c.cc, c.tipo, c.sobre), c.comision);
    // A product with its own wallet figure ignores the family's: with 5 against a family value of
    // 7 the line of 200 still earns 10, not 14. The family's percentage counts when the product
    // has none, so 3 % of 200 earns 6.
    const struct {
        double monedero;
        int tipo;
        double familia, precio, cantidad, abono;
    } abonos[] = {{5, 1, 0, 100, 2, 10}, {5, 0, 0, 100, 2, 10}, {5, 2, 7, 100, 2, 10}, {0, 1, 3, 100, 2, 6}};
    for (const auto& a : abonos)
        EXPECT_DOUBLE_EQ(AbonoMonederoRenglon(a.monedero, a.tipo, a.familia, a.precio, a.cantidad), a.abono);
}

// Adds nothing to its base; it gives these tests a suite name of their own, which the
// instantiation at the end of the file refers to. The helpers and the shared state used in the
// test bodies are inherited from prueba::VentasPrueba.
class GuardaVenta : public prueba::VentasPrueba {};

// Saves one sale per combination of payments and compares the header's money columns.
// EfectivoPagado is the cash that stays in the drawer after change, while Efectivo is the peso
// cash handed over: 100 in cash and 100 by card for a sale of 150 store 100 and 50.
TEST_P(GuardaVenta, HeaderFiguresByPayment) {
    // Without IVA on the product, a line priced at the case's total makes a sale of just that
    // total, so the expected figures depend on the payment alone.
    producto(1, {{QStringLiteral("Grabable"), false}});
    // Here cambio is what the charge screen passes in and cambioGuardado what the header must
    // hold. Ten dollars at 18 are 180 pesos, hence 30 of change and 150 kept. Debit and credit
    // cards share the tarjeta column, and cheques and transfers share cheque, so 70 + 80 gives
    // 150. The noAplica amount of 1 is not counted in the label of what was paid, which stays at
    // 150.
    const struct {
        QList<TPagoCobro> pagos;
        double total, cambio;
        bool credito;
        double efectivo, efectivoPagado, dolares, cambioGuardado, tarjeta, cheque;
        const char* metodo;
        const char* pagado;
    } casos[] = {
        {{{M::QVDolares, 10}}, 150, 30, false, 0, 150, 10, 30, 0, 0, "01-Efectivo", "Pagado: $180.00"},
        {{{M::QVEfectivo, 400.00}},
         1000,
         -600,
         true,
         400,
         400,
         0,
         600,
         0,
         0,
         "01-Efectivo",
         "Pagado: $400.00"},
        {{{M::QVEfectivo, 100}, {M::QVTarjetaCredito, 100}},
         150,
         50,
         false,
         100,
         50,
         0,
         50,
         100,
         0,
         "01-Efectivo,04-Tarjeta de Crédito",
         "Pagado: $200.00"},
        {{{M::QVTarjetaDebito, 100}, {M::QVEfectivo, 50}},
         150,
         0,
         false,
         50,
         50,
         0,
         0,
         100,
         0,
         "28-Tarjeta de Débito,01-Efectivo",
         "Pagado: $150.00"},
        {{{M::QVCheque, 70}, {M::QVTransferencia, 80}},
         150,
         0,
         false,
         0,
         0,
         0,
         0,
         0,
         150,
         "03-Transferencia electrónica de fondos,02-Cheque Nominativo",
         "Pagado: $150.00"},
        {{{M::QVEfectivo, 150}, {M::QVNoAplica, 1}},
         150,
         1,
         false,
         150,
         149,
         0,
         1,
         0,
         0,
         "NA",
         "Pagado: $150.00"},
        {{}, 150, -150, false, 0, 0, 0, 0, 0, 0, "99-Por Definir", "Pagado: $0.00"},
        // Charged short without credit: the cash kept is what came in, not what is owed.
        {{{M::QVEfectivo, 100}}, 150, -50, false, 100, 100, 0, 0, 0, 0, "01-Efectivo", "Pagado: $100.00"},
    };
    // Setting a limit is what makes the save accumulate the cashier's cash, which the closing
    // check needs. The cases keep 899 between them, so the limit of 5000 is never reached.
    ctx->ConfLimiteEfectivo = 5000;
    for (const auto& c : casos) {
        // The total is passed separately from the line because the sale stores the amount charged
        // as given by the charge screen.
        TDatosVenta v = venta({renglon(QStringLiteral("1"), 1, c.total)}, c.total);
        v.Cobro.pagos = c.pagos;
        v.Cobro.cambio = c.cambio;
        v.Cobro.credito = c.credito;
        const auto g = guardar(v);
        // Showing the last dialog message on failure tells why the save was refused, since guardar
        // itself just returns an empty result.
        ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();
        const QSqlRecord h = cabecera(g->Nota);
        SCOPED_TRACE(c.metodo);
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("Total")).toDouble(), c.total);
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("Efectivo")).toDouble(), c.efectivo);
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("EfectivoPagado")).toDouble(), c.efectivoPagado);
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("Dolares")).toDouble(), c.dolares);
        // The exchange rate is stored with each of these sales, including those paid without
        // dollars.
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("TipoDeCambio")).toDouble(), 18);
        // The stored value has two meanings. Without credit it is the change given, and a
        // shortfall is stored as 0, as in the case paid 100 of 150. With credit the negative
        // change of -600 is stored as a debt of 600.
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("Cambio")).toDouble(), c.cambioGuardado);
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("Tarjeta")).toDouble(), c.tarjeta);
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("Cheque")).toDouble(), c.cheque);
        EXPECT_EQ(h.value(QStringLiteral("MetodoPago")).toString(), QString::fromUtf8(c.metodo));
        EXPECT_EQ(g->LblUltPagado, QString::fromUtf8(c.pagado));
        EXPECT_EQ(h.value(QStringLiteral("Tipo")).toString(), QStringLiteral("Venta"));
        EXPECT_EQ(h.value(QStringLiteral("Factura")).toString(), QStringLiteral("0"));
        EXPECT_EQ(h.value(QStringLiteral("Credito")).toBool(), c.credito);
        EXPECT_FALSE(h.value(QStringLiteral("Corte")).toBool());
        EXPECT_EQ(h.value(QStringLiteral("Usuario")).toInt(), 1);
    }
    // The cashier's accumulated cash is the cash the sales kept.
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT SUM(CantidadAcumulada) FROM Tbl_Tmp_EfectivoAcumulado")),
                     numero(QStringLiteral("SELECT SUM(EfectivoPagado) FROM Tbl_App_Saldos")));
}

// The SAT's units change only with an update of the program: a session of the catalogue reads each
// once, and a new session reads it again.
TEST_P(GuardaVenta, SatUnitsAreReadOncePerSessionOfTheCatalogue) {
    producto(2, {{QStringLiteral("UnidadSAT"), QStringLiteral("KGM")}});
    // Sells one unit of product 2 and reads back the unit written on its line. It uses EXPECT_TRUE
    // because a fatal gtest assertion returns void and cannot stand in a lambda that returns a
    // value; a failed sale gives an empty text, which then fails the caller's comparison too.
    const auto unidad = [&] {
        const auto g = guardar(venta({renglon(QStringLiteral("2"), 1, 10)}, 11.6));
        EXPECT_TRUE(g) << dialogos.lastMessage().toStdString();
        return g ? text(scalar(ctx->cnn, QStringLiteral("SELECT Unidad FROM Tbl_App_Kardex WHERE Saldo = :n"),
                               {{QStringLiteral("n"), g->Nota}}))
                 : QString();
    };
    EXPECT_EQ(unidad(), QStringLiteral("kg"));
    // The change is made straight in the catalogue table while the session stays open. The next
    // sale must therefore still print the symbol it already read, and the new one appears after
    // reopen.
    exec(ctx->CnnAne,
         QStringLiteral("UPDATE Tbl_SAT_Unidades SET Simbolo = 'kilo' WHERE ClaveUnidad = 'KGM'"));
    EXPECT_EQ(unidad(), QStringLiteral("kg"));
    ctx->CnnAne.reopen();
    EXPECT_EQ(unidad(), QStringLiteral("kilo"));
}

// Follows one sale with five kinds of line through the tables it touches: a discounted product, an
// untaxed one sold by weight, a composite, a generic line with code 0 and a line with a negative
// price.
TEST_P(GuardaVenta, OneCashSaleWritesNumberHeaderLinesStockAndTotals) {
    // A fixed clock lets the stored Fecha be compared for equality with Clock::now(); the end of
    // the test puts the real clock back.
    platform::Clock::set(QDateTime(QDate(2026, 3, 1), QTime(10, 30)));
    producto(1, {{QStringLiteral("Precio1"), 12}, {QStringLiteral("Proveedor"), 4}});
    producto(2, {{QStringLiteral("Grabable"), false},
                 {QStringLiteral("UnidadSAT"), QStringLiteral("KGM")},
                 {QStringLiteral("TipoProducto"), 2}});
    producto(3, {{QStringLiteral("TipoProducto"), 3}, {QStringLiteral("UnidadSAT"), QStringLiteral("H87")}});
    producto(4, {{QStringLiteral("Costo"), 2}});
    producto(5, {{QStringLiteral("Costo"), 3}});
    // Product 3 is made of two units of product 4 and one of product 5. With costs of 2 and 3 this
    // gives the cost of 7 checked below, and selling one pack must lower their stock from 100 to
    // 98 and 99.
    insertar(QStringLiteral("Tbl_App_Componentes"), {{QStringLiteral("Id"), 1},
                                                     {QStringLiteral("Producto"), 3},
                                                     {QStringLiteral("Componente"), 4},
                                                     {QStringLiteral("Cantidad"), 2},
                                                     {QStringLiteral("Sincronizado"), false}});
    insertar(QStringLiteral("Tbl_App_Componentes"), {{QStringLiteral("Id"), 2},
                                                     {QStringLiteral("Producto"), 3},
                                                     {QStringLiteral("Componente"), 5},
                                                     {QStringLiteral("Cantidad"), 1},
                                                     {QStringLiteral("Sincronizado"), false}});
    // With this setting on, saving also queues the header for the web, which the test looks for in
    // Tbl_Web_Acciones.
    ctx->ConfNubeVentas = QStringLiteral("1");
    ctx->ConfLimiteEfectivo = 5000;

    // The amount charged is given as 100, while the lines with their taxes add up to 102.28. The
    // labels and the cash must follow what was charged, so the two figures differ here.
    TDatosVenta v = venta({renglon(QStringLiteral("1"), 2, 10, 10), renglon(QStringLiteral("2"), 1.5, 20),
                           renglon(QStringLiteral("3"), 1, 50), renglon(QStringLiteral("0"), 1, 5),
                           renglon(QStringLiteral("1"), 1, -10)},
                          100);
    v.Cobro.pagos = {{M::QVEfectivo, 200.00}};
    v.Cobro.cambio = 100;
    v.Ticket.IVAConf = 16;
    v.Iva = 16;
    // The apostrophes check that free text reaches the database unchanged instead of breaking the
    // statement.
    v.Cobro.infoExtra = QStringLiteral("Entregar 'mañana'");
    v.Cobro.mercadotecnia = QStringLiteral("Radio");
    // InfoDescuento is a text without decimals, so 1250.5 must come back as 1250.
    v.Ticket.DescuentoCant = 1250.5;
    v.Ticket.DescuentoElegido = 5;
    v.Ticket.DescuentoPProducto = 0.5;
    // Reading the next number does not use it up: the sale must get this same number, and the one
    // after it is free afterwards.
    const int nota = siguienteNota();
    const auto g = guardar(v);
    ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();
    EXPECT_EQ(g->Nota, nota);
    EXPECT_EQ(siguienteNota(), nota + 1);
    // The order matters: AlGuardar runs once the sale is stored, the ticket comes next, and the
    // screen is reset last, when nothing needs its data any more.
    EXPECT_EQ(llamadas, (QStringList{QStringLiteral("AlGuardar"), QStringLiteral("ImprimirTicket"),
                                     QStringLiteral("ReiniciarVentas")}));
    EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.lastMessage().toStdString();

    const QSqlRecord h = cabecera(nota);
    EXPECT_EQ(h.value(QStringLiteral("InfoExtra")).toString(), v.Cobro.infoExtra);
    EXPECT_EQ(h.value(QStringLiteral("Mercadotecnia")).toString(), QStringLiteral("Radio"));
    EXPECT_EQ(h.value(QStringLiteral("InfoDescuento")).toString(), QStringLiteral("1250"));
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("Descuento")).toDouble(), 5);
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("Iva")).toDouble(), 16);
    EXPECT_EQ(comoFecha(h.value(QStringLiteral("Fecha"))), platform::Clock::now());
    EXPECT_TRUE(h.value(QStringLiteral("DatosEVO")).isNull());
    // 18 + 30 + 50 + 5 - 10 before taxes; IVA on the taxable lines only.
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("SubTotal")).toDouble(), 93);
    // The discounted line pays 2.88 on 18, the composite 8 on 50, and the returned unit takes back
    // 1.60 of its 10, which makes 9.28. The product sold by weight and the generic line add
    // nothing.
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("TotalIVA")).toDouble(), 9.28);
    EXPECT_EQ(g->LblUlttotal, QStringLiteral("Total: $100.00"));
    EXPECT_EQ(g->LblUltCambio, QStringLiteral("$100.00"));

    const auto lineas = filas(QStringLiteral("SELECT * FROM Tbl_App_Kardex WHERE Saldo = :n ORDER BY Id"),
                              {{QStringLiteral("n"), nota}});
    ASSERT_EQ(lineas.size(), 5u);
    const auto& l1 = lineas[0];
    EXPECT_EQ(l1.value(QStringLiteral("Codigo")).toInt(), 1);
    EXPECT_DOUBLE_EQ(l1.value(QStringLiteral("Cantidad")).toDouble(), 2);
    // Two units at 10 less 10 % leave 18 before taxes; 16 % of that is 2.88, and the two make the
    // 20.88 in Subtotal. The Total column of the same row holds the 100 charged for the whole
    // sale, not the line's amount.
    EXPECT_DOUBLE_EQ(l1.value(QStringLiteral("SubTotalIVA")).toDouble(), 18);
    EXPECT_DOUBLE_EQ(l1.value(QStringLiteral("TotalIVA")).toDouble(), 2.88);
    EXPECT_DOUBLE_EQ(l1.value(QStringLiteral("Subtotal")).toDouble(), 20.88);
    EXPECT_DOUBLE_EQ(l1.value(QStringLiteral("Total")).toDouble(), 100);
    EXPECT_DOUBLE_EQ(l1.value(QStringLiteral("PrecioEspecialSIVA")).toDouble(), 12);
    EXPECT_DOUBLE_EQ(l1.value(QStringLiteral("PrecioEspecial")).toDouble(), 14.88);
    EXPECT_DOUBLE_EQ(l1.value(QStringLiteral("Descuento")).toDouble(), 10);
    EXPECT_DOUBLE_EQ(l1.value(QStringLiteral("Costo")).toDouble(), 6);
    EXPECT_EQ(l1.value(QStringLiteral("Proveedor")).toInt(), 4);
    EXPECT_EQ(l1.value(QStringLiteral("Unidad")).toString(), QStringLiteral("Unidad"));
    // ExAct is the stock just after this line, 100 - 2. The fifth line later gives one unit back,
    // which is why the product ends at 99 while this row keeps 98.
    EXPECT_DOUBLE_EQ(l1.value(QStringLiteral("ExAct")).toDouble(), 98);
    EXPECT_DOUBLE_EQ(l1.value(QStringLiteral("PendientesEntrega")).toDouble(), 0);
    EXPECT_EQ(l1.value(QStringLiteral("Tipo")).toString(), QStringLiteral("Venta"));
    EXPECT_EQ(lineas[1].value(QStringLiteral("Unidad")).toString(), QStringLiteral("kg"));
    EXPECT_DOUBLE_EQ(lineas[1].value(QStringLiteral("ExAct")).toDouble(), 98.5);
    // The composite's cost is its components' and its stock leaves through them.
    EXPECT_DOUBLE_EQ(lineas[2].value(QStringLiteral("Costo")).toDouble(), 2 * 2 + 3);
    // A unit without a symbol gives its name.
    EXPECT_EQ(lineas[2].value(QStringLiteral("Unidad")).toString(), QStringLiteral("Pieza"));
    // The composite's own stock does not move; the sale is taken from its components.
    EXPECT_DOUBLE_EQ(existencia(3), 100);
    EXPECT_DOUBLE_EQ(existencia(4), 98);
    EXPECT_DOUBLE_EQ(existencia(5), 99);
    // A generic line moves nothing; a negative price gives the unit back.
    EXPECT_EQ(lineas[3].value(QStringLiteral("Codigo")).toInt(), 0);
    EXPECT_TRUE(lineas[3].value(QStringLiteral("ExAct")).isNull());
    EXPECT_DOUBLE_EQ(existencia(1), 99);
    EXPECT_DOUBLE_EQ(existencia(2), 98.5);

    EXPECT_EQ(filas(QStringLiteral("SELECT Id FROM Tbl_Web_Acciones WHERE Tabla = 'Tbl_App_Saldos' AND "
                                   "Accion = 'N' AND Status = 'N' AND Registro = :n"),
                    {{QStringLiteral("n"), nota}})
                  .size(),
              1u);
    // The cash kept is the 200 received less the 100 given back, the same rule as EfectivoPagado
    // in the header.
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT CantidadAcumulada FROM Tbl_Tmp_EfectivoAcumulado WHERE "
                                           "Usuario = 1")),
                     100);
    // Saving the same data again is a new sale, not an update of the first, so the accumulated
    // cash doubles from 100 to 200.
    ASSERT_TRUE(guardar(v));
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT SUM(CantidadAcumulada) FROM Tbl_Tmp_EfectivoAcumulado")),
                     200);

    EXPECT_TRUE(QFile::exists(RutaLogVentas(*ctx)));
    platform::Clock::set({});
}

// What the counter charges for lines the invoice reads back: a quota discounted past the price
// before taxes, and taxed goods given back. No line keeps a price below zero beside a charged
// tax, a line given back keeps its rate, and the note's split is the sum of its lines'.
TEST_P(GuardaVenta, LinesKeepTheirTaxesAsChargedAndTheNoteAddsThemUp) {
    const QString martillo = QStringLiteral("1"), gasolina = QStringLiteral("2"),
                  cerveza = QStringLiteral("3");
    // The hammer carries IVA alone. Petrol has TipoIEPS 1, a fixed 6.4555 per unit whatever the
    // price, and beer has a percentage of 26.5. The fixed quota is what makes large discounts
    // awkward, since it does not shrink along with the price.
    producto(1, {{QStringLiteral("Precio1"), 100}});
    producto(2, {{QStringLiteral("IEPS"), 6.4555}, {QStringLiteral("TipoIEPS"), 1}});
    producto(3, {{QStringLiteral("IEPS"), 26.5}});
    // In each case subtotal, iva and ieps add up to cobrado, for example 26.74 + 6.34 + 12.91 =
    // 45.99, and a new case should keep that. Petrol at 80 % gives the same figures as petrol
    // given away: price and quota make 19.8255, and 80 % of that is 15.86, more than the 13.37 of
    // the price, so the price stops at zero and the quota of 12.91 for two units stays. The two
    // beer returns must agree whether the sign is on the price or on the quantity.
    const struct {
        const char* nombre;
        std::vector<TLineaTicket> renglones;
        double cobrado, subtotal, iva, ieps;
    } casos[] = {
        // Past the price before taxes the quota and its IVA are still charged.
        {"petrol given away",
         {renglon(martillo, 1, 100), renglon(gasolina, 2, 13.37, 100)},
         130.98,
         100,
         18.07,
         12.91},
        {"petrol at 80 %",
         {renglon(martillo, 1, 100), renglon(gasolina, 2, 13.37, 80)},
         130.98,
         100,
         18.07,
         12.91},
        {"petrol given back",
         {renglon(gasolina, 3, 13.37), renglon(gasolina, 1, -13.37)},
         45.99,
         26.74,
         6.34,
         12.91},
        {"beers given back",
         {renglon(cerveza, 4, 27.53), renglon(cerveza, 2, -27.53)},
         80.80,
         55.07,
         11.14,
         14.59},
        {"beers at a negative quantity",
         {renglon(cerveza, 4, 27.53), renglon(cerveza, -2, 27.53)},
         80.80,
         55.07,
         11.14,
         14.59},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The ticket as the sales screen prices it.
        TDatosVenta v;
        // The rate is set on the ticket and on the sale data alike; the lines below are priced
        // with the same 16.
        v.Ticket.IVAConf = v.Iva = 16;
        for (const TLineaTicket& r : c.renglones) {
            // Each line gets its own product object, loaded from the database, because both the
            // pricing and the ticket need the product's tax data.
            auto p = std::make_shared<TProducto>(*ctx);
            ASSERT_TRUE(p->SelProductoParaVenta(r.Clave, QVT_Id));
            TLineaTicket l = r;
            // Fills in the line's computed amounts before it joins the ticket, whose Total the
            // charge below is taken from.
            l.Partida = PartidaMostrador(*p, r.Cantidad, r.PrecioBruto, 16, r.Descuento);
            v.Ticket.Agregar(l, p);
        }
        const double cobrado = RedondeaMoneda(v.Ticket.Total);
        EXPECT_DOUBLE_EQ(cobrado, c.cobrado);
        // Both totals are equal because no interest is charged, and paying exactly that amount
        // leaves no change.
        v.Cobro.Total = v.Cobro.totalconintereses = cobrado;
        v.Cobro.pagos = {{M::QVEfectivo, cobrado}};
        const auto g = guardar(v);
        ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();

        const QSqlRecord h = cabecera(g->Nota);
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("Total")).toDouble(), c.cobrado);
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("SubTotal")).toDouble(), c.subtotal);
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("TotalIVA")).toDouble(), c.iva);
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("TotalIEPS")).toDouble(), c.ieps);
        double subtotal = 0, iva = 0, ieps = 0;
        for (const QSqlRecord& l :
             filas(QStringLiteral("SELECT * FROM Tbl_App_Kardex WHERE Saldo = :n ORDER BY Id"),
                   {{QStringLiteral("n"), g->Nota}})) {
            const double precio = l.value(QStringLiteral("PrecioSIVA")).toDouble();
            const double cantidad = l.value(QStringLiteral("Cantidad")).toDouble();
            const double lineaIva = l.value(QStringLiteral("TotalIVA")).toDouble();
            const double lineaIeps = l.value(QStringLiteral("TotalIEPS")).toDouble();
            // Goods given back carry negative taxes, goods sold none below zero.
            const double signo = precio * cantidad < 0 ? -1 : 1;
            EXPECT_GE(signo * lineaIva, 0) << precio << " x " << cantidad;
            EXPECT_GE(signo * lineaIeps, 0) << precio << " x " << cantidad;
            // Limited to lines with a positive quota, since goods given back may rightly have a
            // price below zero beside a negative tax.
            if (lineaIeps > 0) {
                EXPECT_GE(precio, 0) << "a price below zero beside a charged quota";
            }
            // A line given back must keep the rate of 16 as well, or its negative IVA could not be
            // explained when the lines are read again.
            if (lineaIva != 0) {
                EXPECT_DOUBLE_EQ(l.value(QStringLiteral("Iva")).toDouble(), 16);
            }
            subtotal += l.value(QStringLiteral("SubTotalIVA")).toDouble();
            iva += lineaIva;
            ieps += lineaIeps;
        }
        // Adding doubles leaves tiny residues, so the sums are rounded to the centavo before they
        // are compared with the header's figures.
        EXPECT_DOUBLE_EQ(RedondeaMoneda(subtotal), c.subtotal);
        EXPECT_DOUBLE_EQ(RedondeaMoneda(iva), c.iva);
        EXPECT_DOUBLE_EQ(RedondeaMoneda(ieps), c.ieps);
    }
}

// The demo's sample shop sells as it is: a weighed product, one with IEPS and the composite pack,
// whose components give up their stock.
TEST_P(GuardaVenta, TheDemoShopSellsItsSampleProducts) {
    // The demo data goes partly into the shop's database and partly into the configuration one, so
    // the latter needs a connection of its own.
    Connection cfg(QStringLiteral("cfg_demo"));
    cfg.open(Target::sqlite(ctx->rutaBaseConfiguracion()));
    CrearTiendaDemo(ctx->cnn, cfg, instalacion->raiz() + QStringLiteral("Certificados/"));
    // The amount charged is the plain sum of the lines: 0.75 x 26 is 19.50, 2 x 17.55 is 35.10,
    // and the pack is 110, in total 164.60.
    const TDatosVenta v =
        venta({renglon(QStringLiteral("13"), 0.75, 26), renglon(QStringLiteral("11"), 2, 17.55),
               renglon(QStringLiteral("21"), 1, 110)},
              164.6);
    ASSERT_TRUE(guardar(v)) << dialogos.lastMessage().toStdString();
    // The figures are what must remain after the sale. Product 21 is the pack and stays at 0,
    // which shows that a pack without stock of its own can be sold; 15, 17 and 18 are the
    // components that give up theirs.
    const struct {
        int producto;
        double existencia;
    } casos[] = {{13, 24.75}, {11, 48}, {21, 0}, {15, 35}, {17, 14}, {18, 19}};
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(existencia(c.producto), c.existencia) << c.producto;
}

// Midnight passing while the lines are written leaves every line on the day of the sale.
TEST_P(GuardaVenta, AllLinesKeepTheMomentOfTheSale) {
    producto(1);
    producto(2);
    const QDateTime antes(QDate(2026, 3, 1), QTime(23, 59, 59));
    platform::Clock::set(antes);
    // The save reports its progress through named marks, and the hook receives each of them.
    // Moving the clock at this one puts midnight in the middle of the save, so a line that asked
    // for the time again would be dated the next day.
    alMarcar = [](const QString& m) {
        if (m == QLatin1String("4346"))
            platform::Clock::set(QDateTime(QDate(2026, 3, 2), QTime(0, 0, 1)));
    };
    const auto g =
        guardar(venta({renglon(QStringLiteral("1"), 1, 10), renglon(QStringLiteral("2"), 1, 10)}, 23.2));
    // Hook and clock are restored before the first ASSERT, which would leave the test early and
    // let the changed time reach other tests.
    alMarcar = {};
    platform::Clock::set({});
    ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();
    EXPECT_EQ(comoFecha(cabecera(g->Nota).value(QStringLiteral("Fecha"))), antes);
    const auto lineas = filas(QStringLiteral("SELECT Fecha FROM Tbl_App_Kardex WHERE Saldo = :n"),
                              {{QStringLiteral("n"), g->Nota}});
    ASSERT_EQ(lineas.size(), 2u);
    for (const QSqlRecord& l : lineas)
        EXPECT_EQ(comoFecha(l.value(0)), antes);
}

// The cash limit is left unset, in contrast to HeaderFiguresByPayment, and a cash sale must then
// write no accumulation row at all.
TEST_P(GuardaVenta, CashLimitOffLeavesTheAccumulationAlone) {
    producto(1);
    ASSERT_TRUE(guardar(venta({renglon(QStringLiteral("1"), 1, 10)}, 11.6)));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_Tmp_EfectivoAcumulado")), 0);
}

// Checks the documents a credit sale creates: one for the whole sale when there is no plan, or one
// per instalment. The sales run one after another for the same customer, so each also starts from
// the debt the earlier ones left.
TEST_P(GuardaVenta, CreditSalesWriteTheirDocuments) {
    // The last day of a month is chosen for the monthly plans. Qt shortens a date that does not
    // exist, so three instalments fall due on 28 February, 31 March and 30 April; counting from
    // the previous due date instead of the sale would drift to the 28th.
    const QDateTime ahora(QDate(2026, 1, 31), QTime(9, 0));
    platform::Clock::set(ahora);
    producto(1, {{QStringLiteral("Grabable"), false}});
    insertar(QStringLiteral("Tbl_App_Clientes"), {{QStringLiteral("Id"), 7},
                                                  {QStringLiteral("Nombre"), QStringLiteral("Ana")},
                                                  {QStringLiteral("DiasCredito"), 15}});
    // An earlier document with 250 pending gives the customer a debt before the first sale, so
    // SaldoAnterior is seen to include it.
    insertar(QStringLiteral("Tbl_App_Credito"), {{QStringLiteral("Id"), 900},
                                                 {QStringLiteral("Cliente"), 7},
                                                 {QStringLiteral("Saldo"), 250},
                                                 {QStringLiteral("Cantidad"), 250}});
    // Without a plan the single document has the full total as Cantidad and what is still owed as
    // Saldo: 1000 and 600 after paying 400. It falls due after the customer's 15 days of credit.
    // With a plan the empty saldos means that Saldo equals Cantidad. Weekly over 3 months gives 12
    // documents and fortnightly over 1 month gives 2, while an empty frequency behaves as monthly.
    const struct {
        double total, pagado;
        std::optional<int> meses;
        const char* frecuencia;
        std::vector<double> cantidades;
        std::vector<double> saldos;
        const char* status;
        qint64 horas; // between due dates; 0 = calendar months
    } casos[] = {
        {1000, 400, std::nullopt, "", {1000}, {600}, "Nota Parcialmente Pagada, Adeudo: $600.00", 15 * 24},
        {1000, 0, std::nullopt, "", {1000}, {1000}, "Sin Pago", 15 * 24},
        {100.50, 0, 3, "Semanal", {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 12.5}, {}, "Sin Pago", 168},
        {100.50, 0, 1, "Quincenal", {50, 50.5}, {}, "Sin Pago", 360},
        {0.40, 0, 1, "Mensual", {0.40}, {}, "Sin Pago", 0},
        {300, 0, 3, "", {100, 100, 100}, {}, "Sin Pago", 0},
    };
    // Keeps the balance expected before each sale. It grows by the unpaid part at the end of the
    // header checks, so reordering or skipping cases changes later expectations.
    double deuda = 250;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.total);
        TDatosVenta v = venta({renglon(QStringLiteral("1"), 1, c.total)}, c.total);
        // A sale with nothing paid still carries one payment entry, of zero and unidentified,
        // rather than an empty list.
        v.Cobro.pagos = c.pagado > 0 ? QList<TPagoCobro>{{M::QVEfectivo, c.pagado}}
                                     : QList<TPagoCobro>{{M::QVNoIdentificado, 0}};
        // Negative here: minus the part left unpaid. Together with credito it becomes a debt
        // instead of change to hand back.
        v.Cobro.cambio = c.pagado - c.total;
        v.Cobro.credito = true;
        v.Ticket.Cliente.Id = 7;
        v.Ticket.Cliente.Elegido = true;
        v.MesesPlazo = c.meses;
        v.Ticket.Cliente.TipoPagoPlazos = QString::fromLatin1(c.frecuencia);
        const auto g = guardar(v);
        ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();
        const QSqlRecord h = cabecera(g->Nota);
        const double adeudo = c.total - c.pagado;
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("SaldoAnterior")).toDouble(), deuda);
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("SaldoActual")).toDouble(), deuda + adeudo);
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("Cambio")).toDouble(), adeudo);
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("EfectivoPagado")).toDouble(), c.pagado);
        deuda += adeudo;
        const auto rows =
            filas(QStringLiteral("SELECT * FROM Tbl_App_Credito WHERE Documento = :n ORDER BY Id"),
                  {{QStringLiteral("n"), g->Nota}});
        ASSERT_EQ(rows.size(), c.cantidades.size());
        for (size_t k = 0; k < rows.size(); ++k) {
            const QSqlRecord& r = rows[k];
            EXPECT_DOUBLE_EQ(r.value(QStringLiteral("Cantidad")).toDouble(), c.cantidades[k]);
            EXPECT_DOUBLE_EQ(r.value(QStringLiteral("Saldo")).toDouble(),
                             c.saldos.empty() ? c.cantidades[k] : c.saldos[k]);
            EXPECT_EQ(r.value(QStringLiteral("Status")).toString(), QString::fromUtf8(c.status));
            EXPECT_EQ(r.value(QStringLiteral("Cliente")).toInt(), 7);
            EXPECT_FALSE(r.value(QStringLiteral("Pagado")).toBool());
            const QDateTime vence = comoFecha(r.value(QStringLiteral("FechaVencimiento")));
            // Counts the periods until the due date. Instalment k, counted from 0, falls due after
            // k + 1 periods, and the single document of a sale without a plan after one.
            const int n = c.saldos.empty() ? int(k) + 1 : 1;
            // Weekly and fortnightly dates are a fixed number of hours from the sale, so the
            // twelfth weekly document is due 84 days later. Zero hours switches to calendar
            // months, whose length varies.
            EXPECT_EQ(vence, c.horas ? ahora.addSecs(c.horas * 3600 * (c.saldos.empty() ? n : 1))
                                     : ahora.addMonths(n));
            // The documents of one sale must have consecutive Ids in due order, which is also what
            // makes ordering by Id read them as a schedule.
            if (k > 0) {
                EXPECT_EQ(r.value(QStringLiteral("Id")).toInt(),
                          rows[k - 1].value(QStringLiteral("Id")).toInt() + 1);
            }
        }
    }
    platform::Clock::set({});
}

// Two sales on one wallet: the first earns and adds money, the second pays with it. The second
// depends on the balance of 166 that the first leaves.
TEST_P(GuardaVenta, WalletEarnsByProductOrFamilyAndPaysAsDiscount) {
    insertar(QStringLiteral("Tbl_App_Familias"), {{QStringLiteral("Id"), 3},
                                                  {QStringLiteral("Nombre"), QStringLiteral("F")},
                                                  {QStringLiteral("PorcentajeMonedero"), 3}});
    producto(1, {{QStringLiteral("Grabable"), false},
                 {QStringLiteral("Monedero"), 5},
                 {QStringLiteral("MonederoTipo"), 1}});
    producto(2, {{QStringLiteral("Grabable"), false},
                 {QStringLiteral("Monedero"), 5},
                 {QStringLiteral("MonederoTipo"), 0}});
    producto(3, {{QStringLiteral("Grabable"), false}, {QStringLiteral("Familia"), 3}});
    // The apostrophe in the code checks that the wallet is found and updated even when its
    // identifier contains a quote.
    insertar(QStringLiteral("Tbl_App_Monedero"),
             {{QStringLiteral("CodigoMonedero"), QStringLiteral("M'1")}, {QStringLiteral("Cantidad"), 100}});

    // The line with code 000 is money put into the wallet: its 40 go to the balance in full,
    // beside the 10, 10 and 6 earned by the three products.
    TDatosVenta v = venta({renglon(QStringLiteral("1"), 2, 100), renglon(QStringLiteral("2"), 2, 100),
                           renglon(QStringLiteral("3"), 2, 100), renglon(QStringLiteral("000"), 1, 40)},
                          640);
    v.Ticket.IdentificadorMonedero = QStringLiteral("M'1");
    auto g = guardar(v);
    ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();
    auto mov = filas(QStringLiteral("SELECT * FROM Tbl_App_KardexMonedero WHERE Nota = :n ORDER BY Id"),
                     {{QStringLiteral("n"), g->Nota}});
    ASSERT_EQ(mov.size(), 4u);
    const double abonos[] = {10, 10, 6, 40};
    // Each movement stores the balance just after it, so starting from 100 the rows must read 110,
    // 120, 126 and 166.
    double saldo = 100;
    for (size_t k = 0; k < 4; ++k) {
        saldo += abonos[k];
        EXPECT_DOUBLE_EQ(mov[k].value(QStringLiteral("CantidadAbonada")).toDouble(), abonos[k]);
        EXPECT_DOUBLE_EQ(mov[k].value(QStringLiteral("Saldo")).toDouble(), saldo);
        EXPECT_EQ(mov[k].value(QStringLiteral("Tipo")).toString(), QStringLiteral("Abono"));
        EXPECT_EQ(mov[k].value(QStringLiteral("Familia")).toString(), QStringLiteral("NA"));
    }
    EXPECT_DOUBLE_EQ(mov[0].value(QStringLiteral("PrecioProducto")).toDouble(), 100);
    EXPECT_DOUBLE_EQ(g->SaldoMonedero, 166);
    EXPECT_DOUBLE_EQ(cabecera(g->Nota).value(QStringLiteral("SaldoMonedero")).toDouble(), 166);
    const auto lineas =
        filas(QStringLiteral("SELECT Monedero, MonederoId FROM Tbl_App_Kardex WHERE Saldo = :n "
                             "ORDER BY Id"),
              {{QStringLiteral("n"), g->Nota}});
    // This product has no wallet figure, so its 6 come from the 3 % of its family; the line stores
    // the amount earned as well as the movement does.
    EXPECT_DOUBLE_EQ(lineas[2].value(0).toDouble(), 6);
    EXPECT_EQ(lineas[2].value(1).toInt(), 1);

    // Paying 50 of 200 with the wallet: a quarter off every line's computation, nothing earned.
    TDatosVenta w = venta({renglon(QStringLiteral("1"), 2, 100, 10)}, 200);
    w.Cobro.pagos = {{M::QVEfectivo, 150}, {M::QVMonedero, 50}};
    w.Ticket.IdentificadorMonedero = QStringLiteral("M'1");
    g = guardar(w);
    ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();
    const QSqlRecord h = cabecera(g->Nota);
    // The header stores what is left to pay after the points, 200 - 50, and keeps the points apart
    // in Monedero.
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("Total")).toDouble(), 150);
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("Monedero")).toDouble(), 50);
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("SaldoMonedero")).toDouble(), 116);
    const QSqlRecord l = filas(QStringLiteral("SELECT * FROM Tbl_App_Kardex WHERE Saldo = :n"),
                               {{QStringLiteral("n"), g->Nota}})
                             .at(0);
    EXPECT_DOUBLE_EQ(l.value(QStringLiteral("Descuento")).toDouble(), 10);
    EXPECT_DOUBLE_EQ(l.value(QStringLiteral("SubTotalIVA")).toDouble(), 130); // 35 % off 200
    EXPECT_DOUBLE_EQ(l.value(QStringLiteral("Monedero")).toDouble(), 0);
    mov = filas(QStringLiteral("SELECT * FROM Tbl_App_KardexMonedero WHERE Nota = :n"),
                {{QStringLiteral("n"), g->Nota}});
    // One movement in total: the withdrawal of 50, and no earnings because the sale was paid
    // partly with points.
    ASSERT_EQ(mov.size(), 1u);
    EXPECT_EQ(mov[0].value(QStringLiteral("Tipo")).toString(), QStringLiteral("Retiro"));
    EXPECT_EQ(mov[0].value(QStringLiteral("Producto")).toString(), QString::fromUtf8("Aplicación de Puntos"));
    EXPECT_DOUBLE_EQ(mov[0].value(QStringLiteral("CantidadAbonada")).toDouble(), -50);
    EXPECT_DOUBLE_EQ(mov[0].value(QStringLiteral("Saldo")).toDouble(), 116);
}

// What a sale earns and the balance it leaves are stored to the centavo, as they are shown: 1 % of
// 33.3333 earns 0.33, and a balance kept from before with fractions of a centavo is stored rounded.
TEST_P(GuardaVenta, WalletEarningsAndBalancesAreStoredToTheCentavo) {
    producto(1, {{QStringLiteral("Grabable"), false},
                 {QStringLiteral("Monedero"), 1},
                 {QStringLiteral("MonederoTipo"), 1}});
    insertar(QStringLiteral("Tbl_App_Monedero"), {{QStringLiteral("CodigoMonedero"), QStringLiteral("M1")},
                                                  {QStringLiteral("Cantidad"), 0.666666}});
    TDatosVenta v = venta({renglon(QStringLiteral("1"), 1, 33.3333)}, 33.33);
    v.Ticket.IdentificadorMonedero = QStringLiteral("M1");
    const auto g = guardar(v);
    ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();
    const QSqlRecord mov =
        filas(QStringLiteral("SELECT CantidadAbonada, Saldo FROM Tbl_App_KardexMonedero")).at(0);
    // EXPECT_EQ asks for the exact double, unlike the EXPECT_DOUBLE_EQ used elsewhere. The old
    // 0.666666 plus 0.33 is 0.996666, which has to be stored as 1.00 in the movement, in the
    // wallet and in the result alike.
    EXPECT_EQ(mov.value(0).toDouble(), 0.33);
    EXPECT_EQ(mov.value(1).toDouble(), 1.0);
    EXPECT_EQ(numero(QStringLiteral("SELECT Cantidad FROM Tbl_App_Monedero")), 1.0);
    EXPECT_EQ(numero(QStringLiteral("SELECT Monedero FROM Tbl_App_Kardex")), 0.33);
    EXPECT_EQ(g->SaldoMonedero, 1.0);
}

// The salesperson's 10 % is read from their row and combined with each product's commission on a
// line of 100. No commission of its own gives 10, five per unit gives 10 + 1, and 10 % gives 10 +
// 10.
TEST_P(GuardaVenta, CommissionsFollowTheSalesperson) {
    insertar(QStringLiteral("Tbl_App_Vendedores"), {{QStringLiteral("Id"), 4},
                                                    {QStringLiteral("Nombre"), QStringLiteral("Luis")},
                                                    {QStringLiteral("Sobrecomision"), 10}});
    producto(1, {{QStringLiteral("Grabable"), false}});
    producto(2, {{QStringLiteral("Grabable"), false},
                 {QStringLiteral("ComisionCant"), 5},
                 {QStringLiteral("ComisionTipo"), 2}});
    producto(3, {{QStringLiteral("Grabable"), false},
                 {QStringLiteral("ComisionCant"), 10},
                 {QStringLiteral("ComisionTipo"), 1}});
    TDatosVenta v = venta({renglon(QStringLiteral("1"), 2, 50), renglon(QStringLiteral("2"), 2, 50),
                           renglon(QStringLiteral("3"), 2, 50)},
                          300);
    v.Ticket.Vendedor = 4;
    const auto g = guardar(v);
    ASSERT_TRUE(g);
    const auto l =
        filas(QStringLiteral("SELECT Comision, Vendedor FROM Tbl_App_Kardex WHERE Saldo = :n ORDER BY Id"),
              {{QStringLiteral("n"), g->Nota}});
    ASSERT_EQ(l.size(), 3u);
    EXPECT_DOUBLE_EQ(l[0].value(0).toDouble(), 10);
    EXPECT_DOUBLE_EQ(l[1].value(0).toDouble(), 11);
    EXPECT_DOUBLE_EQ(l[2].value(0).toDouble(), 20);
    EXPECT_EQ(l[0].value(1).toInt(), 4);
    EXPECT_EQ(cabecera(g->Nota).value(QStringLiteral("Vendedor")).toInt(), 4);
}

// One sale settles a delivery note, closes a work order, deposits in a bank account and takes its
// stock from another warehouse. A second sale then covers the other way of settling a delivery
// note.
TEST_P(GuardaVenta, LinksDeliveryNotesWorkOrdersBankAndWarehouse) {
    producto(1, {{QStringLiteral("Grabable"), false}});
    insertar(QStringLiteral("Tbl_App_Clientes"),
             {{QStringLiteral("Id"), 7}, {QStringLiteral("Nombre"), QStringLiteral("Ana")}});
    insertar(QStringLiteral("Tbl_App_SaldosRemisiones"),
             {{QStringLiteral("Id"), 5}, {QStringLiteral("Activa"), true}});
    insertar(QStringLiteral("Tbl_App_OrdenesDeTrabajo"),
             {{QStringLiteral("Id"), 8}, {QStringLiteral("Nota"), 0}});
    insertar(QStringLiteral("Tbl_App_CuentasBancos"),
             {{QStringLiteral("Id"), 2}, {QStringLiteral("Saldo"), 1000}});
    insertar(QStringLiteral("Tbl_App_CuentasBancos"),
             {{QStringLiteral("Id"), 3}, {QStringLiteral("Saldo"), 10}});
    ctx->ConfDescontarOrden = QStringLiteral("0");

    TDatosVenta v = venta({renglon(QStringLiteral("1"), 3, 10)}, 30);
    v.Ticket.Cliente.Id = 7;
    v.Ticket.Cliente.Elegido = true;
    v.Remision = 5;
    v.OrdenId = 8;
    // Partial deliveries are requested here on purpose, although the work order must cancel them:
    // the line has to end with nothing pending.
    v.Cobro.parcialidades = true;
    v.Cobro.bancos = true;
    v.Cobro.cuenta = 2;
    v.Ticket.Almacen = 4;
    const auto g = guardar(v);
    ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();
    // These flags tell the sales screen which of its options to clear, so the next sale does not
    // reuse this delivery note, the partial deliveries or the bank account.
    EXPECT_TRUE(g->LimpiarRemision && g->ApagarParcialidades && g->ApagarBancos);
    const auto rem = filas(QStringLiteral("SELECT Activa, Nota FROM Tbl_App_SaldosRemisiones WHERE Id = 5"));
    ASSERT_EQ(rem.size(), 1u);
    EXPECT_FALSE(rem[0].value(0).toBool());
    EXPECT_EQ(rem[0].value(1).toInt(), g->Nota);
    EXPECT_EQ(numero(QStringLiteral("SELECT Nota FROM Tbl_App_OrdenesDeTrabajo WHERE Id = 8")), g->Nota);
    // The work order switched partial deliveries off before the lines.
    EXPECT_EQ(numero(QStringLiteral("SELECT PendientesEntrega FROM Tbl_App_Kardex WHERE Saldo = :n"),
                     {{QStringLiteral("n"), g->Nota}}),
              0);
    EXPECT_EQ(numero(QStringLiteral("SELECT Almacen FROM Tbl_App_Kardex WHERE Saldo = :n"),
                     {{QStringLiteral("n"), g->Nota}}),
              4);
    // Warehouse 4 had no stock row for the product. Selling 3 there must create one and let it go
    // below zero rather than refuse the sale.
    EXPECT_EQ(numero(QStringLiteral(
                  "SELECT Existencia FROM Tbl_App_Existencias WHERE Producto = 1 AND Almacen = 4")),
              -3);
    EXPECT_EQ(cabecera(g->Nota).value(QStringLiteral("Almacen")).toInt(), 4);
    const auto banco = filas(QStringLiteral("SELECT * FROM Tbl_App_Bancos"));
    ASSERT_EQ(banco.size(), 1u);
    EXPECT_EQ(banco[0].value(QStringLiteral("Cuenta")).toInt(), 2);
    EXPECT_EQ(banco[0].value(QStringLiteral("Tipo")).toInt(), 2);
    EXPECT_DOUBLE_EQ(banco[0].value(QStringLiteral("Cantidad")).toDouble(), 30);
    EXPECT_EQ(banco[0].value(QStringLiteral("Concepto")).toString(),
              QStringLiteral("Pago Nota No. %1 Cliente: Ana").arg(g->Nota));
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Saldo FROM Tbl_App_CuentasBancos WHERE Id = 2")), 1030);
    // The history takes the balance of both accounts, 1030 and 10, not just of the one that
    // received the deposit.
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT SUM(Saldo) FROM Tbl_Hist_Bancos")), 1040);
    EXPECT_TRUE(llamadas.contains(QStringLiteral("RefrescarFinanzas")));

    // A delivery note settled where its numbers are typed by hand is deleted.
    ctx->ConfIdRem = 1;
    insertar(QStringLiteral("Tbl_App_SaldosRemisiones"),
             {{QStringLiteral("Id"), 6}, {QStringLiteral("Activa"), true}});
    insertar(QStringLiteral("Tbl_App_KardexRemisiones"),
             {{QStringLiteral("Saldo"), 6}, {QStringLiteral("Cantidad"), 1}});
    TDatosVenta r = venta({renglon(QStringLiteral("1"), 1, 10)}, 10);
    r.Remision = 6;
    ASSERT_TRUE(guardar(r));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosRemisiones WHERE Id = 6")), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexRemisiones WHERE Saldo = 6")), 0);
}

// A card sale whose bank deposit would take the account past the cap is told as the credit payment
// tells it, alone, and writes nothing.
TEST_P(GuardaVenta, ACardSaleWhoseDepositPassesTheCapIsToldAloneAndWritesNothing) {
    producto(1, {{QStringLiteral("Grabable"), false}});
    insertar(QStringLiteral("Tbl_App_CuentasBancos"), {{QStringLiteral("Id"), 2},
                                                       {QStringLiteral("Banco"), QStringLiteral("Banorte")},
                                                       {QStringLiteral("Cuenta"), QStringLiteral("0123")},
                                                       {QStringLiteral("Saldo"), 9999999990.0}});
    TDatosVenta v = venta({renglon(QStringLiteral("1"), 2, 10)}, 20);
    v.Cobro.pagos = {{M::QVTarjetaCredito, 20}};
    v.Cobro.bancos = true;
    v.Cobro.cuenta = 2;
    EXPECT_FALSE(guardar(v));
    EXPECT_EQ(dialogos.messages(),
              QStringList{QStringLiteral("El saldo de la cuenta \"Banorte - 0123\" quedaría en "
                                         "$10,000,000,010.00 y debe estar entre -$9,999,999,999.99 y "
                                         "$9,999,999,999.99; no se guardó nada, gracias!")});
    // The header and the lines must be absent as well as the deposit, because a sale kept without
    // its bank movement would leave the accounts out of step.
    for (const char* tabla : {"Tbl_App_Saldos", "Tbl_App_Kardex", "Tbl_App_Bancos", "Tbl_Hist_Bancos"})
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabla)), 0) << tabla;
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Saldo FROM Tbl_App_CuentasBancos WHERE Id = 2")),
                     9999999990.0);
}

TEST_P(GuardaVenta, DeferredDeliveriesMoveNoStock) {
    producto(1, {{QStringLiteral("Grabable"), false}});
    // Stock in a second warehouse shows that ExAct is the sum over warehouses: 100 + 7.
    insertar(QStringLiteral("Tbl_App_Existencias"), {{QStringLiteral("Producto"), 1},
                                                     {QStringLiteral("Almacen"), 2},
                                                     {QStringLiteral("Existencia"), 7},
                                                     {QStringLiteral("Sincronizado"), false}});
    // With this setting and partial deliveries both on, the 3 units are noted as pending and stay
    // in stock. That is why ExAct shows 107 and not 104.
    ctx->ConfDescontarPendiente = QStringLiteral("1");
    TDatosVenta v = venta({renglon(QStringLiteral("1"), 3, 10), renglon(QStringLiteral("0"), 1, 5)}, 35);
    v.Cobro.parcialidades = true;
    const auto g = guardar(v);
    ASSERT_TRUE(g);
    EXPECT_DOUBLE_EQ(existencia(1), 100);
    const auto lineas = filas(QStringLiteral("SELECT * FROM Tbl_App_Kardex WHERE Saldo = :n ORDER BY Id"),
                              {{QStringLiteral("n"), g->Nota}});
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_DOUBLE_EQ(lineas[0].value(QStringLiteral("ExAct")).toDouble(), 107);
    EXPECT_DOUBLE_EQ(lineas[0].value(QStringLiteral("PendientesEntrega")).toDouble(), 3);
    // A generic line holds no stock to show.
    EXPECT_TRUE(lineas[1].value(QStringLiteral("ExAct")).isNull());
}

// Charges the same sale three times: refused by the provider, approved but failing while it is
// saved, and finally stored. Money sent to a phone cannot be rolled back, so the approval has to
// outlive the failed save.
TEST_P(GuardaVenta, OnlyTheFirstApprovedTopUpIsSentAndNumbered) {
    producto(1);
    insertar(QStringLiteral("Tbl_Rec_Movimientos"),
             {{QStringLiteral("Id"), 31}, {QStringLiteral("Monto"), 100}});
    insertar(QStringLiteral("Tbl_Rec_Movimientos"),
             {{QStringLiteral("Id"), 32}, {QStringLiteral("Monto"), 50}});
    // Lines with code -1 are top-ups, and the last argument is the movement each belongs to.
    // Total: 11.60 for the product plus 100 and 50.
    TDatosVenta v = venta({renglon(QStringLiteral("1"), 1, 10), renglon(QStringLiteral("-1"), 1, 100, 0, 31),
                           renglon(QStringLiteral("-1"), 1, 50, 0, 32)},
                          161.6);
    v.ExistenRecargas = true;

    // Refused: the stop message and nothing written.
    const int nota = siguienteNota();
    EXPECT_FALSE(guardar(v));
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("La venta no se proceso, por que la recarga o pago de servicio "
                             "no fue aprobado, puedes reintentar hacer la venta o cancelar el "
                             "movimiento. Gracias!"));
    EXPECT_EQ(siguienteNota(), nota);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos")), 0);

    // The provider approves this time; a charge whose save then fails keeps the approval, and
    // charging again does not top the phone up a second time.
    acciones.AplicaRecargasServicios = [this](int m) {
        llamadas << QStringLiteral("Recarga %1").arg(m);
        insertar(QStringLiteral("Tbl_Rec_Respuestas"),
                 {{QStringLiteral("Movimiento"), m},
                  {QStringLiteral("ResponseCode"), QStringLiteral("000")},
                  {QStringLiteral("TransactionId"), 555},
                  {QStringLiteral("ProviderAuthorization"), QStringLiteral("A1")},
                  {QStringLiteral("LegalInformation"), QStringLiteral("Legal")}});
    };
    llamadas.clear();
    // Makes the save fail after the top-up has been approved, the moment at which a careless retry
    // would charge the phone twice.
    alMarcar = [](const QString& m) {
        if (m == QLatin1String("4346"))
            throw std::runtime_error("falla de prueba");
    };
    EXPECT_FALSE(guardar(v));
    EXPECT_EQ(siguienteNota(), nota);
    // Being the complete list, it shows that movement 32 was not sent and that AlGuardar did not
    // run for the failed save.
    EXPECT_EQ(llamadas, QStringList{QStringLiteral("Recarga 31")});
    alMarcar = {};
    llamadas.clear();
    const auto g = guardar(v);
    ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();
    EXPECT_TRUE(llamadas.filter(QStringLiteral("Recarga")).isEmpty());
    EXPECT_EQ(g->TextoRecarga, QString::fromUtf8("Folio 555 Autorización A1 Legal"));
    // The note number goes to the movement that was sent; the second top-up of the same sale stays
    // without one.
    EXPECT_EQ(numero(QStringLiteral("SELECT Nota FROM Tbl_Rec_Movimientos WHERE Id = 31")), g->Nota);
    EXPECT_TRUE(
        scalar(ctx->cnn, QStringLiteral("SELECT Nota FROM Tbl_Rec_Movimientos WHERE Id = 32")).isNull());
    const auto l = filas(
        QStringLiteral("SELECT Codigo, Costo, Movimiento FROM Tbl_App_Kardex WHERE Saldo = :n ORDER BY Id"),
        {{QStringLiteral("n"), g->Nota}});
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[1].value(0).toInt(), -1);
    // A top-up costs the shop its own amount, so Costo is the 100 of the movement.
    EXPECT_DOUBLE_EQ(l[1].value(1).toDouble(), 100);
    EXPECT_EQ(l[1].value(2).toInt(), 31);
}

// Several tills of one cashier keep one cash row, whose sum the cash limit reads: on PostgreSQL
// the second till charges while the first is between its start and its cash step.
TEST_P(GuardaVenta, TillsOfOneCashierShareOneCashRow) {
    producto(1);
    ctx->ConfLimiteEfectivo = 100000;
    // A second context on the same installation acts as another till. It has its own connection
    // and settings, and the same user number makes both tills share the cashier's row.
    auto otra = instalacion->abrir();
    otra->ConfUsuario = 1;
    otra->ConfLimiteEfectivo = 100000;
    TGuardaVenta segunda(*otra, acciones);
    bool otraCaja = false;
    // The nested sale runs only on PostgreSQL. On another engine the second till charges after the
    // first has finished, which still checks the shared row but not the overlap.
    const bool intercalar = instalacion->motor() == Engine::PostgreSQL;
    alMarcar = [&](const QString& m) {
        if (m != QLatin1String("3752") || otraCaja || !intercalar)
            return;
        // Set before the nested sale, so that a mark reached during that sale cannot start yet
        // another one.
        otraCaja = true;
        EXPECT_TRUE(segunda.GuardaVenta(venta({renglon(QStringLiteral("1"), 1, 10)}, 11.6)));
    };
    ASSERT_TRUE(guardar(venta({renglon(QStringLiteral("1"), 2, 10)}, 23.2)));
    if (!intercalar) {
        ASSERT_TRUE(segunda.GuardaVenta(venta({renglon(QStringLiteral("1"), 1, 10)}, 11.6)));
    }
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_Tmp_EfectivoAcumulado")), 1);
    // 23.20 from the first till and 11.60 from the second. Losing either update, or opening a
    // second row, would let the cashier pass the cash limit unnoticed.
    EXPECT_DOUBLE_EQ(*EfectivoAcumulado(*ctx, 1), 34.8);
}

// A NUL in a typed text is dropped on its way to the database; an error in the data is not tried
// again, so the cashier hears at once what happened.
TEST_P(GuardaVenta, ATextWithANulIsSavedAndDataErrorsAreNotRetried) {
    producto(1);
    TDatosVenta v = venta({renglon(QStringLiteral("1"), 1, 10)}, 11.6);
    v.Cobro.infoExtra = QStringLiteral("Entregar") + QChar(0) + QStringLiteral(" hoy");
    const auto g = guardar(v);
    ASSERT_TRUE(g) << dialogos.lastMessage().toStdString();
    EXPECT_EQ(cabecera(g->Nota).value(QStringLiteral("InfoExtra")).toString(),
              QStringLiteral("Entregar hoy"));

    // Counts how often the save reaches the point where the error is thrown. A single pass and an
    // empty esperas mean that it neither tried again nor waited to do so.
    int veces = 0;
    alMarcar = [&](const QString& m) {
        if (m == QLatin1String("3925")) {
            ++veces;
            throw DbError(QStringLiteral("valor fuera de rango"));
        }
    };
    esperas.clear();
    EXPECT_FALSE(guardar(venta({renglon(QStringLiteral("1"), 1, 10)}, 11.6)));
    EXPECT_EQ(veces, 1);
    EXPECT_TRUE(esperas.isEmpty());
}

// After the save exactly one ending applies. Without a note the drawer is opened if
// ConfCajonSImpresion is "1"; with an invoice the invoicing screen opens instead of the ticket;
// otherwise the ticket is printed. The drawer setting has no effect on the last two cases. The
// extra data is asked for right after the save, and the screen reset closes all four.
TEST_P(GuardaVenta, EndingsAfterTheSave) {
    producto(1, {{QStringLiteral("DatosExtras"), true}});
    const struct {
        bool sinNota, factura;
        const char* cajon;
        QStringList llamadas;
    } casos[] = {
        {true, false, "1", {"AlGuardar", "CapturaDatosExtras", "AbrirCajon", "ReiniciarVentas"}},
        {true, false, "0", {"AlGuardar", "CapturaDatosExtras", "ReiniciarVentas"}},
        {false, true, "1", {"AlGuardar", "CapturaDatosExtras", "AbrirFacturacion", "ReiniciarVentas"}},
        {false, false, "1", {"AlGuardar", "CapturaDatosExtras", "ImprimirTicket", "ReiniciarVentas"}},
    };
    for (const auto& c : casos) {
        llamadas.clear();
        ctx->ConfCajonSImpresion = QString::fromLatin1(c.cajon);
        TDatosVenta v =
            venta({renglon(QStringLiteral("1"), 2, 10), renglon(QStringLiteral("1"), 1, 10)}, 34.8);
        v.Cobro.sinNota = c.sinNota;
        v.Cobro.factura = c.factura;
        const auto g = guardar(v);
        ASSERT_TRUE(g);
        EXPECT_EQ(llamadas, c.llamadas);
        EXPECT_TRUE(g->DatosExtras);
        // The extra-data lists hold one entry per line, not per product, so the same product sold
        // as 2 and 1 appears twice with its own quantities.
        EXPECT_EQ(g->TmpPDEContador, 2);
        EXPECT_EQ(g->TmpPDECantidad, (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
        EXPECT_EQ(g->TmpPDEProducto,
                  (QStringList{QStringLiteral("Producto 1"), QStringLiteral("Producto 1")}));
    }
}

TEST_P(GuardaVenta, AFailedExtraDataCaptureKeepsTheSaleAndItsTicket) {
    producto(1, {{QStringLiteral("DatosExtras"), true}});
    // Fails after the sale has been stored, so it must end in a warning and not undo the sale.
    // This replacement does not record itself, which is why the list of calls below goes from
    // AlGuardar straight to the ticket.
    acciones.CapturaDatosExtras = [](const TVentaGuardada&) { throw DbError(QStringLiteral("disco lleno")); };
    const auto g = guardar(venta({renglon(QStringLiteral("1"), 1, 10)}, 11.6));
    ASSERT_TRUE(g);
    EXPECT_EQ(llamadas, (QStringList{QStringLiteral("AlGuardar"), QStringLiteral("ImprimirTicket"),
                                     QStringLiteral("ReiniciarVentas")}));
    ASSERT_EQ(dialogos.messages().size(), 1);
    EXPECT_EQ(dialogos.lastMessage(),
              QString::fromUtf8("La venta No. %1 quedó guardada, pero no se pudieron guardar sus datos "
                                "extras: disco lleno")
                  .arg(g->Nota));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Kardex WHERE Saldo = :n"),
                     {{QStringLiteral("n"), g->Nota}}),
              1);
}

TEST_P(GuardaVenta, APrintFailureKeepsTheSaleAndOffersTheReprint) {
    producto(1);
    int intentos = 0;
    // Fails on the first two attempts and prints on the third. The two queued answers of yes are
    // what bring about those extra attempts.
    acciones.ImprimirTicket = [&](const TVentaGuardada&) {
        if (++intentos < 3)
            throw std::runtime_error("impresora apagada");
    };
    dialogos.queueYes();
    dialogos.queueYes();
    const auto g = guardar(venta({renglon(QStringLiteral("1"), 1, 10)}, 11.6));
    ASSERT_TRUE(g);
    EXPECT_EQ(intentos, 3);
    ASSERT_EQ(dialogos.shown.size(), 2);
    EXPECT_EQ(dialogos.shown[0],
              QString::fromUtf8("La venta No. %1 quedó guardada, pero no se pudo imprimir el "
                                "ticket: impresora apagada\n¿Deseas reimprimir el ticket?")
                  .arg(g->Nota));
    EXPECT_EQ(llamadas.last(), QStringLiteral("ReiniciarVentas"));

    // Declining leaves the sale saved and the screen ready for the next one.
    intentos = -10;
    dialogos.queueNo();
    llamadas.clear();
    const auto h = guardar(venta({renglon(QStringLiteral("1"), 1, 10)}, 11.6));
    ASSERT_TRUE(h);
    EXPECT_EQ(intentos, -9);
    EXPECT_EQ(llamadas.last(), QStringLiteral("ReiniciarVentas"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos")), 2);
    // The offer to reprint is a question and is kept in shown, so messages stays empty even though
    // printing failed.
    EXPECT_EQ(dialogos.messages().size(), 0);
}

// The TEST_P bodies need their suite instantiated with parameters before gtest runs them. It names
// the fixture class, so it must be changed together with it.
QUVO_MOTORES(GuardaVenta);

} // namespace

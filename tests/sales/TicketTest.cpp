// The counter's rules on the ticket, without the screen: code routing, line building, stock,
// wholesale and merge, and the credit and charge checks.
#include "VentasPrueba.h"

#include "platform/core/Clock.h"
#include "sales/CapturaVenta.h"
#include "sales/Cobro.h"
#include "sales/ModeloTicket.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

using A = TResultadoCodigo::Accion;

// Fixture of the ticket rules: one ticket and the capture that fills it, both on the test
// installation's settings. A test changes ctx or ticket and the next call of codigo() works under
// the change, since the capture was given these same objects in SetUp. What a scan did is read in
// two places: the returned result, and the lines and totals left in ticket.
class Ticket : public prueba::VentasPrueba {
protected:
    void SetUp() override {
        VentasPrueba::SetUp();
        ctx->ConfIVA = 16;
        // The tests that expect no stock refusal run with 1; StockRefusals puts 0 here before it
        // expects one.
        ctx->ConfInventarios = 1;
        ctx->ConfCategorias = 0;
        // The setting is text, not a number: with "0" a repeated product opens a new line, with
        // "1" it joins the line already there. The tests of merging switch it themselves.
        ctx->ConfSumarProductos = QStringLiteral("0");
        // The ticket keeps its own tax rate beside the one in ctx, so both are set to 16 here; the
        // merge test later varies only the ticket's.
        ticket.IVAConf = 16;
        // Product 750 can be reached by its number or by its barcode. The rest comes from the
        // helper's defaults, and the tests count on a price of 10 before tax and a stock of 100.
        producto(750, {{QStringLiteral("CodigoDeBarras"), QStringLiteral("7501055300075")}});
        captura = std::make_unique<TCapturaVenta>(*ctx, ticket);
    }

    // Scans `texto` as the screen would hand it over. `cantidad` is the quantity box, which a "3*"
    // prefix in the text overrides; 0 for `almacen` and `nivel` is a usable choice, while -1 means
    // nothing is selected. Apart from the returned result, a sold code changes ticket, so a test
    // that scans twice without Vaciar() builds on the first scan.
    TResultadoCodigo codigo(const QString& texto, double cantidad = 1, int almacen = 0, int nivel = 0) {
        TEntradaCodigo e;
        e.Codigo = texto;
        e.Cantidad = cantidad;
        e.Almacen = almacen;
        e.NivelPrecio = nivel;
        return captura->ProcesarCodigo(e);
    }

    // Declared before captura on purpose: members are destroyed in reverse order, so the capture
    // goes before the ticket it works on.
    TTicket ticket;
    std::unique_ptr<TCapturaVenta> captura;
};

// Runs one table of codes through the capture and checks four things for each: the action, the
// exact message, where the focus goes, and whether a line came in. Two products are made only to
// be refused, 751 as inactive and 752 as a supply.
TEST_P(Ticket, CodesAreRoutedAndRefusedWithTheCashiersMessage) {
    producto(751, {{QStringLiteral("Inactivo"), true}});
    producto(752, {{QStringLiteral("TipoProducto"), 4}});
    // A null `clave` means the code must add nothing. The quantity expected on the line shows
    // which source won: "750" with 2 in the box gives 2, while "3*750" with 1 in the box gives 3.
    // "1.5*750" is refused because 750 is sold in whole units, and "x*750" because the text before
    // the asterisk is no number.
    const struct {
        const char* codigo;
        double cantidad;
        int almacen, nivel;
        A accion;
        const char* clave; // the line's code, when a line is added
        double lineaCantidad;
        const char* mensaje;
        TFocoCodigo foco;
    } casos[] = {
        {"7501055300075", 1, 0, 0, A::Linea, "750", 1, "", TFocoCodigo::Codigo},
        {"750", 2, 0, 0, A::Linea, "750", 2, "", TFocoCodigo::Codigo},
        {"3*750", 1, 0, 0, A::Linea, "750", 3, "", TFocoCodigo::Codigo},
        // The quantity before "*" is the generic line's, whatever the quantity box says.
        {"3*0", 1, 0, 0, A::Linea, "0", 3, "", TFocoCodigo::Lineas},
        {"00", 1, 0, 0, A::Linea, "00", 1, "", TFocoCodigo::Lineas},
        {"999", 1, 0, 0, A::Nada, nullptr, 0, "El producto no existe!, Gracias!", TFocoCodigo::Codigo},
        {"751", 1, 0, 0, A::Nada, nullptr, 0, "El producto esta inactivo!, Gracias!", TFocoCodigo::Codigo},
        {"752", 1, 0, 0, A::Nada, nullptr, 0,
         "El producto es un insumo y por lo tanto no puede venderse!, Gracias!", TFocoCodigo::Codigo},
        {"1.5*750", 1, 0, 0, A::Nada, nullptr, 0, "Este producto no se puede vender en fracciones, gracias",
         TFocoCodigo::Codigo},
        {"x*750", 1, 0, 0, A::Nada, nullptr, 0, "'x' no es un valor numérico válido", TFocoCodigo::Ninguno},
        {"CC7CC", 1, 0, 0, A::Nada, nullptr, 0, "No se encontró al cliente, lo siento! Intenta de nuevo",
         TFocoCodigo::Codigo},
        {"CC7 OR 1=1CC", 1, 0, 0, A::Nada, nullptr, 0,
         "No se encontró al cliente, lo siento! Intenta de nuevo", TFocoCodigo::Codigo},
        {"RR15RR", 1, 0, 0, A::Remision, nullptr, 0, "", TFocoCodigo::Ninguno},
        {"000", 1, 0, 0, A::Nada, nullptr, 0, "No hay ningún monedero seleccionado!", TFocoCodigo::Codigo},
        {"750", 1, 0, -1, A::Nada, nullptr, 0, "Por favor selecciona un precio, gracias!",
         TFocoCodigo::Precio},
        {"750", 1, -1, 0, A::Nada, nullptr, 0, "Por favor selecciona un almacen! Gracias!",
         TFocoCodigo::Almacen},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        // Without this a refused code would find the line of the case before it, and the check for
        // an empty ticket would fail.
        ticket.Vaciar();
        const TResultadoCodigo r = codigo(QString::fromUtf8(c.codigo), c.cantidad, c.almacen, c.nivel);
        EXPECT_EQ(r.accion, c.accion);
        // The messages carry accents, so they are read as UTF-8; the codes of the lines are plain
        // ASCII, for which Latin-1 is enough.
        EXPECT_EQ(r.Mensaje, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(r.Foco, c.foco);
        if (c.clave) {
            ASSERT_EQ(ticket.Cuenta(), 1);
            EXPECT_EQ(ticket.Linea(0).Clave, QString::fromLatin1(c.clave));
            EXPECT_DOUBLE_EQ(ticket.Linea(0).Cantidad, c.lineaCantidad);
        } else {
            EXPECT_TRUE(ticket.Vacio());
        }
    }
    // The table has no column for the note number, so it is checked apart: the digits between the
    // two RR marks come back as 15.
    EXPECT_EQ(codigo(QStringLiteral("RR15RR")).Remision, 15);
}

// Positions count from 1. In "2000123015005" characters 1 and 2 are the "20" of a label, 3 to 7
// are "00123", product 123, and 8 to 12 are "01500", read with two whole digits as 01.500, so 1.5.
// The label ending in "000005" has "00000" in that place, a weight of zero, and is refused.
TEST_P(Ticket, AWeightLabelWithoutWeightAddsNothing) {
    ctx->PLUAct = 1;
    ctx->PLULong = 13;
    ctx->PLUIdLong = 2;
    ctx->PLUIdId = 20;
    ctx->PLUPLUPos = 3;
    ctx->PLUPLULong = 5;
    ctx->PLUPesoPos = 8;
    ctx->PLUPesoEnt = 2;
    ctx->PLUPesoLong = 5;
    // Type 2 is sold by weight, so a quantity of 1.5 passes here, though the same fraction of
    // product 750 is refused.
    producto(123, {{QStringLiteral("TipoProducto"), 2}});
    const TResultadoCodigo r = codigo(QStringLiteral("2000123000005"));
    EXPECT_EQ(r.accion, A::Nada);
    EXPECT_EQ(r.Mensaje,
              QStringLiteral("La etiqueta \"2000123000005\" no trae peso, por favor vuelve a pesar el "
                             "producto, gracias!"));
    EXPECT_TRUE(ticket.Vacio());
    // The refused label left nothing behind: the good one goes in on the same ticket, and its line
    // is the first.
    ASSERT_EQ(codigo(QStringLiteral("2000123015005")).accion, A::Linea);
    EXPECT_DOUBLE_EQ(ticket.Linea(0).Cantidad, 1.5);
}

// Follows one scan from the numbers kept on the line to the text in the grid. Two units at 10 make
// 20 before tax; 16 % of that is 3.20, and the total is 23.20.
TEST_P(Ticket, AProductLineCarriesItsNumbersAndTheTotals) {
    const TResultadoCodigo r = codigo(QStringLiteral("2*750"));
    ASSERT_EQ(r.accion, A::Linea);
    const TLineaTicket& l = ticket.Linea(r.Linea);
    EXPECT_EQ(l.Nombre, QStringLiteral("Producto 750"));
    EXPECT_EQ(l.TextoCodigo(), QStringLiteral("750/7501055300075"));
    EXPECT_DOUBLE_EQ(l.PrecioBruto, 10);
    // The stock on the line is what the product had, 100, not reduced by the 2 being sold. The
    // value is optional, hence the asterisk.
    EXPECT_DOUBLE_EQ(*l.Existencia, 100);
    EXPECT_DOUBLE_EQ(l.Partida.Total, 23.2);
    EXPECT_DOUBLE_EQ(ticket.Total, 23.2);
    EXPECT_DOUBLE_EQ(ticket.IVA, 3.2);
    EXPECT_TRUE(r.LimpiarCodigo);
    EXPECT_TRUE(r.ReiniciarCantidad);

    // The model shows the price with tax, $11.60, while the line holds 10 without it. A whole
    // quantity is shown without decimals, and the one line sold makes two rows because of the
    // blank one at the end.
    const TModeloTicket modelo(ticket);
    EXPECT_EQ(modelo.rowCount(), 2) << "la última fila va vacía";
    EXPECT_EQ(modelo.Texto(0, TModeloTicket::ColCantidad), QStringLiteral("2"));
    EXPECT_EQ(modelo.Texto(0, TModeloTicket::ColPrecio), QStringLiteral("$11.60"));
    EXPECT_EQ(modelo.Texto(0, TModeloTicket::ColTotal), QStringLiteral("$23.20"));
    EXPECT_TRUE(modelo.Texto(1, TModeloTicket::ColClave).isEmpty());
}

// Stock is refused for three reasons: too little of the product, none in the chosen warehouse, or
// too little of a component. The first two cases sit on the edge: 100 units take the whole stock
// of 750 and are sold, 101 are one too many.
TEST_P(Ticket, StockRefusals) {
    ctx->ConfInventarios = 0;
    producto(760, {{QStringLiteral("TipoProducto"), 5}, {QStringLiteral("Existencia"), 0}});
    producto(761, {{QStringLiteral("Nombre"), QStringLiteral("Harina")}, {QStringLiteral("Existencia"), 1}});
    producto(762, {{QStringLiteral("TipoProducto"), 3}});
    // One unit of 762 uses two of 761, and only one is in stock. The refusal must name the
    // component, "Harina", not the product that was scanned.
    insertar(QStringLiteral("Tbl_App_Componentes"), {{QStringLiteral("Id"), 1},
                                                     {QStringLiteral("Producto"), 762},
                                                     {QStringLiteral("Componente"), 761},
                                                     {QStringLiteral("Cantidad"), 2}});
    // Warehouse 2 exists but this test puts no goods in it, so even a single unit of 750 is
    // refused there.
    insertar(QStringLiteral("Tbl_App_Almacenes"),
             {{QStringLiteral("Id"), 2}, {QStringLiteral("Almacen"), "Bodega"}});
    const struct {
        const char* codigo;
        int almacen;
        const char* mensaje; // empty: sold
    } casos[] = {
        {"100*750", 0, ""},
        {"101*750", 0, "No hay suficientes productos en existencia, gracias!"},
        {"1*750", 2, "No hay suficientes productos en existencia en el almacen seleccionado, gracias!"},
        {"5*760", 0, ""}, // a service holds no stock
        {"1*762", 0, "No hay existencias suficientes del insumo: Harina"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        ticket.Vaciar();
        const TResultadoCodigo r = codigo(QString::fromLatin1(c.codigo), 1, c.almacen);
        EXPECT_EQ(r.Mensaje, QString::fromUtf8(c.mensaje));
        // One column decides both checks: a message must leave the ticket empty, and no message
        // must leave something on it.
        EXPECT_EQ(ticket.Vacio(), *c.mensaje != '\0');
        if (*c.mensaje) {
            EXPECT_TRUE(r.ReiniciarCantidad);
        }
    }
    // What the ticket already holds counts against the stock.
    ticket.Vaciar();
    // 41 units alone would fit in the stock of 100, but with the 60 already on the ticket they
    // make 101.
    ASSERT_EQ(codigo(QStringLiteral("60*750")).accion, A::Linea);
    EXPECT_EQ(codigo(QStringLiteral("41*750")).Mensaje,
              QStringLiteral("No hay suficientes productos en existencia, gracias!"));
}

// Product 770 costs 10, or 8 from 5 units on. The first scan of 4 stays at 10; one more unit
// reaches 5, and both settings must end at 5 x 8 = 40, plus 16 % tax, 46.40. They differ only in
// how it is laid out: lines of 4 and 1, or a single line of 5.
TEST_P(Ticket, WholesalePriceAndMergedLines) {
    producto(770, {{QStringLiteral("Precio2"), 8.0},
                   {QStringLiteral("MayoreoP2"), true},
                   {QStringLiteral("MayoreoP2Cantidad"), 5.0}});
    const struct {
        const char* sumar;
        int lineas;
        double cantidad0, precio0, total;
    } casos[] = {
        // Separate lines: the threshold reached by both reprices every line of the product.
        {"0", 2, 4, 8, 46.4},
        // Merged: one line of 5 at the wholesale price.
        {"1", 1, 5, 8, 46.4},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sumar);
        // Changed with the capture already built, so the setting has to be looked up at scan time
        // for the two cases to differ.
        ctx->ConfSumarProductos = QString::fromLatin1(c.sumar);
        ticket.Vaciar();
        ASSERT_EQ(codigo(QStringLiteral("4*770")).accion, A::Linea);
        EXPECT_DOUBLE_EQ(ticket.Linea(0).PrecioBruto, 10) << "por debajo del mayoreo";
        const TResultadoCodigo r = codigo(QStringLiteral("770"));
        // The scan must report a merge just when the ticket still has one line after it.
        EXPECT_EQ(r.Fusionada, ticket.Cuenta() == 1);
        ASSERT_EQ(ticket.Cuenta(), c.lineas);
        EXPECT_DOUBLE_EQ(ticket.Linea(0).Cantidad, c.cantidad0);
        EXPECT_DOUBLE_EQ(ticket.Linea(0).PrecioBruto, c.precio0);
        EXPECT_DOUBLE_EQ(ticket.Total, c.total);
    }
}

// A repeated scan computes only its own line: the ticket must end to the bit where computing
// every line again ends, over IVA 0/8/16, IEPS rates and quotas, exempt and weighed goods,
// discounts and prices with half cents.
TEST_P(Ticket, AMergedScanEndsWhereTheWholeTicketComputedAgainEnds) {
    ctx->ConfSumarProductos = QStringLiteral("1");
    // `primera` opens the line and `otra` is added on each repeat, so 801 goes 3, 4, 5 and 806
    // goes 0.755, 2, 3.245. Fractional quantities are kept to the two products of type 2, since
    // the others could be refused for them.
    const struct {
        int id;
        QVariantMap campos;
        double primera, otra; // quantities scanned
    } productos[] = {
        {801, {{QStringLiteral("Precio1"), 17.245}, {QStringLiteral("Grabable"), true}}, 3, 1},
        {802, {{QStringLiteral("Precio1"), 12.345}, {QStringLiteral("IEPS"), 8.0}}, 1, 2},
        {803, {{QStringLiteral("Precio1"), 99.995}, {QStringLiteral("IEPS"), 26.5}}, 7, 1},
        {804,
         {{QStringLiteral("Precio1"), 19.99}, {QStringLiteral("IEPS"), 1.5}, {QStringLiteral("TipoIEPS"), 1}},
         2,
         3},
        {805, {{QStringLiteral("Precio1"), 33.335}, {QStringLiteral("Grabable"), false}}, 1, 1},
        {806,
         {{QStringLiteral("Precio1"), 89.9},
          {QStringLiteral("TipoProducto"), 2},
          {QStringLiteral("IEPS"), 8.0}},
         0.755,
         1.245},
        {807, {{QStringLiteral("Precio1"), 0.125}, {QStringLiteral("TipoProducto"), 2}}, 2.675, 0.005},
    };
    for (const auto& p : productos)
        producto(p.id, p.campos);
    // EXPECT_DOUBLE_EQ lets two values differ by a few units in the last place, which is just what
    // this test must notice. Comparing the bit patterns accepts only identical doubles.
    const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
    for (double iva : {0.0, 8.0, 16.0})
        for (double descuento : {0.0, 12.5}) {
            SCOPED_TRACE(QStringLiteral("IVA %1, descuento %2").arg(iva).arg(descuento).toStdString());
            ticket.Vaciar();
            // Rate and discount are set while the ticket is empty, so no line is computed under
            // those of the previous round.
            ticket.IVAConf = iva;
            ticket.DescuentoGeneral = descuento;
            for (const auto& p : productos)
                ASSERT_EQ(codigo(QString::number(p.id), p.primera).accion, A::Linea);
            // The second round matters: its merges start from sums that were themselves left by
            // merges, so an error that builds up from scan to scan has a chance to show.
            for (int vuelta = 0; vuelta < 2; ++vuelta)
                for (const auto& p : productos) {
                    const TResultadoCodigo r = codigo(QString::number(p.id), p.otra);
                    ASSERT_TRUE(r.Fusionada) << p.id;
                    // The full computation runs on a copy. Done on ticket itself, it would replace
                    // the sums under test, and the next scan would start from fresh ones.
                    TTicket entero = ticket;
                    entero.Recalcular();
                    for (const auto& [suma, esperada] : {std::pair{ticket.Total, entero.Total},
                                                         {ticket.SubTotal, entero.SubTotal},
                                                         {ticket.IVA, entero.IVA},
                                                         {ticket.IEPS, entero.IEPS},
                                                         {ticket.DescuentoCant, entero.DescuentoCant}})
                        EXPECT_EQ(bits(suma), bits(esperada)) << p.id << ": " << suma << " " << esperada;
                    // Equal totals could hide two lines wrong by opposite amounts, so the lines
                    // are compared too, including those the scan did not touch.
                    for (int i = 0; i < ticket.Cuenta(); ++i) {
                        const TPartida &a = ticket.Linea(i).Partida, &b = entero.Linea(i).Partida;
                        EXPECT_EQ(bits(a.Total), bits(b.Total)) << i;
                        EXPECT_EQ(bits(a.Subtotal), bits(b.Subtotal)) << i;
                        EXPECT_EQ(bits(a.IVACantidad), bits(b.IVACantidad)) << i;
                        EXPECT_EQ(bits(a.IEPSCantidad), bits(b.IEPSCantidad)) << i;
                        EXPECT_EQ(bits(a.PrecioNeto), bits(b.PrecioNeto)) << i;
                    }
                }
            // One line per product: no repeat opened a line of its own. The check on the total
            // makes sure the comparisons were not just between zeros.
            EXPECT_EQ(ticket.Cuenta(), static_cast<int>(std::size(productos)));
            EXPECT_GT(ticket.Total, 0);
        }
}

// A wallet card is scanned before any customer, then two customers follow, to see whose wallet the
// ticket ends with. Under these settings a card has 8 characters and starts with "MO", as
// "MO000001" does.
TEST_P(Ticket, ACustomerCardTakesTheCustomerAndOnlyTheirOwnWallet) {
    ctx->MonAct = 1;
    ctx->MonLonCod = 8;
    ctx->MonLonIde = 2;
    ctx->MonPosIde = 1;
    ctx->MonIde = QStringLiteral("MO");
    insertar(QStringLiteral("Tbl_App_Clientes"), {{QStringLiteral("Id"), 7},
                                                  {QStringLiteral("Nombre"), QStringLiteral("Ana")},
                                                  {QStringLiteral("Precio"), 2},
                                                  {QStringLiteral("Monedero"), QStringLiteral("MO000007")}});
    insertar(QStringLiteral("Tbl_App_Clientes"),
             {{QStringLiteral("Id"), 8}, {QStringLiteral("Nombre"), "Luis"}});
    ASSERT_EQ(codigo(QStringLiteral("MO000001")).accion, A::Monedero);
    EXPECT_EQ(ticket.IdentificadorMonedero, QStringLiteral("MO000001"));

    // Customer 7 has a wallet, so it replaces the card scanned before. The name and the price
    // level, 2, come to the ticket in the same step.
    const TResultadoCodigo r = codigo(QStringLiteral("CC7CC"));
    EXPECT_EQ(r.accion, A::Cliente);
    EXPECT_EQ(ticket.Cliente.Id, 7);
    EXPECT_TRUE(ticket.Cliente.Elegido);
    EXPECT_EQ(ticket.Cliente.Nombre, QStringLiteral("Ana"));
    EXPECT_EQ(ticket.Cliente.Precio, 2);
    EXPECT_EQ(ticket.IdentificadorMonedero, QStringLiteral("MO000007"));

    // A customer without a wallet leaves none tied to the sale: nobody pays with another's.
    captura->selmon = false;
    // Customer 8 has no wallet on record, so the one left by customer 7, "MO000007", must go as
    // well.
    ASSERT_EQ(codigo(QStringLiteral("CC8CC")).accion, A::Cliente);
    EXPECT_FALSE(ticket.HayMonedero());
}

// Customer 7 has a limit of 500 and owes 300; customer 8 has the same limit but credit switched
// off, so a limit alone is not enough. After the refusals, the same setup is used to work out a
// payment plan.
TEST_P(Ticket, CreditChecks) {
    insertar(QStringLiteral("Tbl_App_Clientes"), {{QStringLiteral("Id"), 7},
                                                  {QStringLiteral("Nombre"), QStringLiteral("Ana")},
                                                  {QStringLiteral("Credito"), true},
                                                  {QStringLiteral("LimiteCredito"), 500}});
    insertar(QStringLiteral("Tbl_App_Clientes"), {{QStringLiteral("Id"), 8},
                                                  {QStringLiteral("Nombre"), QStringLiteral("Luis")},
                                                  {QStringLiteral("Credito"), false},
                                                  {QStringLiteral("LimiteCredito"), 500}});
    // The due date is counted back from the program's clock, so the note is 40 days late on
    // whatever day the test runs.
    insertar(QStringLiteral("Tbl_App_Credito"),
             {{QStringLiteral("Id"), 1},
              {QStringLiteral("Cliente"), 7},
              {QStringLiteral("Saldo"), 300},
              {QStringLiteral("Pagado"), false},
              {QStringLiteral("FechaVencimiento"), platform::Clock::now().addDays(-40)}});
    // Id 0 stands for no customer chosen; the flag follows the id so that the two never disagree.
    const auto cliente = [](int id) {
        TClienteTicket c;
        c.Id = id;
        c.Elegido = id != 0;
        return c;
    };
    // A negative `cambio` is money still owed, so +20 leaves nothing to put on credit. On the
    // limit, 300 owed plus 300 makes 600 and is refused, while 300 plus 200 is exactly 500 and is
    // allowed. On lateness, 40 days exceed a tolerance of 30 but not one of 60, and a tolerance of
    // 0 does not block the sale at all.
    const struct {
        bool permiso;
        int cliente, diasCredito;
        double total, cambio;
        const char* rechazo; // empty: allowed
    } casos[] = {
        {false, 7, 0, 100, -100, "NO tienes el permiso de vender a crédito, gracias!"},
        {true, 0, 0, 100, -100, "Por favor, selecciona un cliente! Gracias!"},
        {true, 7, 0, 300, -300,
         "Con el total de esta nota, el cliente excede su límite de crédito, Gracias!"},
        {true, 8, 0, 100, -100, "El cliente seleccionado, no cuenta con crédito! Gracias!"},
        {true, 7, 30, 100, -100,
         "El cliente tiene una nota vencida mas de lo permitido, no es posible venderle a crédito, Gracias!"},
        {true, 7, 0, 100, 20,
         "Por favor asegurate de que has seleccionado un cliente y que hay saldo a deber, gracias!"},
        {true, 7, 0, 200, -200, ""},
        {true, 7, 60, 100, -50, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.rechazo);
        ctx->ConfDiasCreditoV = c.diasCredito;
        const auto r = RevisarCredito(*ctx, c.permiso, cliente(c.cliente), c.total, c.cambio);
        // An allowed sale returns no value, which is read here as the empty text of the table.
        EXPECT_EQ(r.value_or(QString()), QString::fromUtf8(c.rechazo));
    }

    insertar(QStringLiteral("Tbl_App_Plazos"), {{QStringLiteral("Id"), 3},
                                                {QStringLiteral("Nombre"), QStringLiteral("3 meses")},
                                                {QStringLiteral("Meses"), 3},
                                                {QStringLiteral("Intereses"), 10},
                                                {QStringLiteral("Enganche"), 25}});
    // Interest of 10 % takes 100 to 110, and the down payment is 25 % of that sum with interest,
    // 27.5, rounded to 28. Taken from the bare 100 it would be 25. A term that does not exist, 99,
    // gives no plan.
    const auto plan = PlanCredito(*ctx, 3, 100);
    ASSERT_TRUE(plan);
    EXPECT_DOUBLE_EQ(plan->totalconintereses, 110);
    EXPECT_DOUBLE_EQ(plan->enganche, 28) << "27.5 a pesos enteros, mitades al par";
    EXPECT_FALSE(PlanCredito(*ctx, 99, 100));
}

// Checks what stops a charge, needing only a settings object and no database, hence a plain TEST.
// RevisarCobro does not switch credit or the bank deposit on by itself: it calls back, and the
// test records whether it did.
TEST(Cobro, ChargeChecksInTheirOrder) {
    TConfCampos conf;
    // The state begins with the change, negative when money is owed, and the customer, 0 for none.
    // With automatic credit and 10 owed, the missing customer is reported before credit is asked
    // for, so that callback must not run; with customer 7 it must.
    const struct {
        const char* caso;
        int creditoAutomatico, forzarMerca, siempreVendedor, siempreBancos;
        TEstadoCobro estado;
        bool creditoQueda; // what switching credit on ends in
        const char* rechazo;
        bool enfocarCliente, credito, bancos;
    } casos[] = {
        {"pagada", 0, 0, 0, 0, {0, 0}, false, "", false, false, false},
        {"automático sin cliente",
         1,
         0,
         0,
         0,
         {-10, 0},
         true,
         "Debes de seleccionar primero al cliente! Gracias!",
         false,
         false,
         false},
        {"automático a crédito", 1, 0, 0, 0, {-10, 7}, true, "", false, true, false},
        {"automático rehusado", 1, 0, 0, 0, {-10, 7}, false, "", false, true, false},
        {"sin medio",
         0,
         1,
         0,
         0,
         {0, 0},
         false,
         "Por favor selecciona el medio por el cual el cliente se entero de nuestra empresa!",
         false,
         false,
         false},
        {"sin vendedor",
         0,
         0,
         1,
         0,
         {0, 0, false, true},
         false,
         "Por favor selecciona el vendedor, gracias!",
         false,
         false,
         false},
        {"bancos sin cliente",
         0,
         0,
         0,
         1,
         {0, 0},
         false,
         "Por favor selecciona un cliente, Gracias!",
         true,
         false,
         false},
        {"bancos sin cuenta",
         0,
         0,
         0,
         1,
         {0, 7},
         false,
         "Por favor selecciona la cuenta de banco",
         false,
         false,
         true},
        {"crédito sin adeudo",
         0,
         0,
         0,
         0,
         {5, 7, true},
         false,
         "No hay saldo pendiente para enviar a crédito, por favor checa lo capturado, gracias!",
         false,
         false,
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // One settings object serves the whole table, so the four settings are written again for
        // each case and none carries over.
        conf.ConfCreditoAutomatico = c.creditoAutomatico;
        conf.ConfForzarMerca = c.forzarMerca;
        conf.ConfSiempreVendedor = c.siempreVendedor;
        conf.ConfSiempreBancos = c.siempreBancos;
        bool credito = false, bancos = false;
        // The first callback answers whether credit really ended up on, and the table covers both
        // answers. The second returns nothing: with a customer present the deposit is switched on
        // and the message then asks for the account, while without one the focus goes to the
        // customer and the deposit stays off.
        const auto r = RevisarCobro(
            conf, c.estado,
            [&] {
                credito = true;
                return c.creditoQueda;
            },
            [&] { bancos = true; });
        // No refusal and a refusal without text both read as empty here, which suits the case
        // where credit was asked for and declined.
        EXPECT_EQ(r ? r->mensaje : QString(), QString::fromUtf8(c.rechazo));
        EXPECT_EQ(r && r->enfocarCliente, c.enfocarCliente);
        EXPECT_EQ(credito, c.credito) << "se pidió encender el crédito";
        EXPECT_EQ(bancos, c.bancos) << "se encendió el depósito";
    }
    // The debt comes in as -50 and is shown to the cashier as a positive $50.00. With credit on,
    // or with nothing owed, there is no message.
    EXPECT_EQ(
        FaltaPorPagar(-50, false).value_or(QString()),
        QStringLiteral("Aún faltan $50.00 por pagar. Captura el resto del pago o envía la venta a crédito, "
                       "gracias!"));
    EXPECT_FALSE(FaltaPorPagar(-50, true));
    EXPECT_FALSE(FaltaPorPagar(0, false));
}

// The TEST_P cases above run only once instantiated with their parameters; Cobro, a plain TEST,
// does not depend on this.
QUVO_MOTORES(Ticket);

} // namespace

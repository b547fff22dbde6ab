// Lines edited after they are on the ticket: units, typed quantities and prices, removal, the
// price refresh, offers and discounts; and the level and warehouse rights of the counter.
#include "VentasPrueba.h"

#include "platform/core/Clock.h"
#include "sales/CapturaVenta.h"
#include "sales/EdicionTicket.h"
#include "sales/NivelesVenta.h"
#include "sales/PantallaVentas.h"
#include "shell/Redondeo.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

using A = TResultadoCodigo::Accion;

// Scanning and editing work on one shared ticket: captura adds the lines, edicion changes them,
// and the tests read the ticket directly to see the result. Prices, stock and offers come from
// rows that each test inserts.
class EdicionTicket : public prueba::VentasPrueba {
protected:
    void SetUp() override {
        VentasPrueba::SetUp();
        // The IVA rate is set in the configuration and again in the ticket below; the expected
        // totals need 16 in both.
        ctx->ConfIVA = 16;
        ctx->ConfInventarios = 1;
        ctx->ConfCategorias = 0;
        // With this value a repeated scan makes a line of its own instead of adding to the earlier
        // one. Many tests below count on that when they address lines by index.
        ctx->ConfSumarProductos = QStringLiteral("0");
        ticket.IVAConf = 16;
        // Wholesale: level 2 from 10 units, level 3 from 20.
        producto(770, {{QStringLiteral("Precio2"), 8.0},
                       {QStringLiteral("Precio3"), 6.0},
                       {QStringLiteral("Precio4"), 5.0},
                       {QStringLiteral("MayoreoP2"), true},
                       {QStringLiteral("MayoreoP2Cantidad"), 10.0},
                       {QStringLiteral("MayoreoP3"), true},
                       {QStringLiteral("MayoreoP3Cantidad"), 20.0}});
        // Both are built here and not in the constructor because ctx is ready only after the base
        // SetUp, and both must receive the same ticket.
        captura = std::make_unique<TCapturaVenta>(*ctx, ticket);
        edicion = std::make_unique<TEdicionTicket>(*ctx, ticket);
    }
    void TearDown() override {
        // The clock is shared by the whole process, so a date fixed by one test is cleared before
        // the next one runs.
        platform::Clock::set({});
        VentasPrueba::TearDown();
    }

    // Scans a code as the screen does, offers included for a new product line.
    TResultadoCodigo codigo(const QString& texto, double cantidad = 1) {
        // The level comes from edicion, so a scan and a later edit price the product at the same
        // level.
        TEntradaCodigo e;
        e.Codigo = texto;
        e.Cantidad = cantidad;
        e.NivelPrecio = edicion->NivelPrecio;
        const TResultadoCodigo r = captura->ProcesarCodigo(e);
        // Offers are looked for only when the scan made a new product line. Merged scans, generic
        // lines and refused codes have no new product line to match.
        if (r.accion == A::Linea && !r.Fusionada && ticket.Linea(r.Linea).EsProducto())
            edicion->Ofertas(ticket.Linea(r.Linea).Producto());
        return r;
    }
    // Reads the product afresh from the database by its Id, without touching the ticket.
    std::shared_ptr<TProducto> leer(int id) {
        auto p = std::make_shared<TProducto>(*ctx);
        p->SelProductoParaVenta(QString::number(id), QVT_Id);
        return p;
    }
    // Stores an offer as one header row and one detail row for each product. With general at 0
    // each product must reach its own quantity; above 0 it is the number of units the products
    // must add up to together. The discount is an amount of money, not a percentage.
    void oferta(int id, const QDate& inicio, const QDate& final, double descuento, double general,
                const std::vector<std::pair<int, double>>& productos, int prioridad = 1) {
        // Both dates are stored at midnight, so the final date marks the start of that day and not
        // its end.
        insertar(QStringLiteral("Tbl_App_SaldosOfertas"),
                 {{QStringLiteral("Id"), id},
                  {QStringLiteral("FechaInicio"), QDateTime(inicio, QTime(0, 0))},
                  {QStringLiteral("FechaFinal"), QDateTime(final, QTime(0, 0))},
                  {QStringLiteral("Descuento"), descuento},
                  {QStringLiteral("Cantidad"), general},
                  {QStringLiteral("Prioridad"), prioridad}});
        for (const auto& [producto, cantidad] : productos)
            insertar(QStringLiteral("Tbl_App_KardexOfertas"), {{QStringLiteral("Saldo"), id},
                                                               {QStringLiteral("Producto"), producto},
                                                               {QStringLiteral("Cantidad"), cantidad}});
    }
    // Counts discount lines, not times an offer was met: one line can stand for several through
    // its quantity.
    int descuentos() const {
        int n = 0;
        for (const TLineaTicket& l : ticket.Lineas())
            n += TEdicionTicket::EsDescuento(l) ? 1 : 0;
        return n;
    }

    // Declared before the two objects that work on it, so it is destroyed after them.
    TTicket ticket;
    std::unique_ptr<TCapturaVenta> captura;
    std::unique_ptr<TEdicionTicket> edicion;
};

TEST_P(EdicionTicket, OneWholesaleRuleForEveryLevel) {
    const auto p = leer(770);
    producto(780, {{QStringLiteral("Precio1"), 10.0}, {QStringLiteral("Dolares"), true}});
    const auto dolar = leer(780);
    // The first customer keeps the default values, which leave wholesale on. The second has a
    // fixed price level, and that level must win over any quantity.
    TClienteTicket publico, conNivel;
    conNivel.Id = 4;
    conNivel.Precio = 1;
    // The level counts from 0: level 0 reads Precio1, which is 10 for this product, and level 3
    // reads Precio4, which is 5. An empty price means that the level does not exist.
    const struct {
        const TProducto* producto;
        int nivel;
        double total;
        const TClienteTicket* cliente;
        std::optional<double> precio;
    } casos[] = {
        {p.get(), 0, 9, &publico, 10},   // below the first threshold
        {p.get(), 0, 10, &publico, 8},   // at it
        {p.get(), 0, 19, &publico, 8},   // between
        {p.get(), 0, 20, &publico, 6},   // the later threshold overrides
        {p.get(), 1, 9, &publico, 8},    // the level's own price
        {p.get(), 1, 25, &publico, 6},   // a higher level's threshold applies
        {p.get(), 2, 25, &publico, 6},   // no threshold of its own level or below
        {p.get(), 3, 25, &publico, 5},   // "Precio 4" never falls to "Precio 3"
        {p.get(), 0, 25, &conNivel, 10}, // a customer's fixed level takes no wholesale
        {p.get(), -1, 25, &publico, std::nullopt},
        {dolar.get(), 0, 1, &publico, 180},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "nivel " << c.nivel << " total " << c.total);
        // The 18 is the exchange rate. The product priced in dollars shows it at work: 10 × 18 =
        // 180, while the other rows are unaffected.
        EXPECT_EQ(PrecioMayoreo(*c.producto, c.nivel, c.total, *c.cliente, 18), c.precio);
    }
}

TEST_P(EdicionTicket, UnitsAndQuantitiesRepriceEveryLineOfTheProduct) {
    // The number before the asterisk is the quantity, so the two scans leave lines of 5 and 4
    // units, 9 in all.
    ASSERT_EQ(codigo(QStringLiteral("5*770")).accion, A::Linea);
    ASSERT_EQ(codigo(QStringLiteral("4*770")).accion, A::Linea);
    // Scanning counts the units on the ticket: 9 is still below the threshold.
    EXPECT_DOUBLE_EQ(ticket.Linea(0).PrecioBruto, 10);
    enum Op { Mas, Menos, Cantidad, Rechazada, Quitar };
    // The steps run in order on one ticket, each starting from what the one before left, so a step
    // cannot be moved or dropped without working out the later rows again.
    const struct {
        const char* paso;
        Op op;
        int linea;
        double valor;
        // The price is expected on every line left. A negative cantidad1 means that there is no
        // second line to check.
        double cantidad0, cantidad1, precio;
    } pasos[] = {
        {"+1 reaches 10", Mas, 1, 0, 5, 5, 8},
        {"-1 back to 9", Menos, 1, 0, 5, 4, 10},
        {"typed 16 reaches 20", Cantidad, 0, 16, 16, 4, 6},
        {"typed 0 is refused and changes nothing", Rechazada, 0, 0, 16, 4, 6},
        {"typed -5 is refused and changes nothing", Rechazada, 0, -5, 16, 4, 6},
        {"typed 6 is 10 in all", Cantidad, 0, 6, 6, 4, 8},
        {"typed 1 on the second", Cantidad, 1, 1, 6, 1, 10},
        {"-1 on one unit keeps it", Menos, 1, 0, 6, 1, 10},
        {"typed 4 on the second", Cantidad, 1, 4, 6, 4, 8},
        {"removal reprices the rest", Quitar, 1, 0, 6, -1, 10},
    };
    // At level 0 the total alone decides between 10, 8 and 6. A higher level would begin from its
    // own price and hide the steps.
    edicion->NivelPrecio = 0;
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.paso);
        switch (p.op) {
        case Mas:
            // An empty result means that the change was accepted; a refusal comes back with its
            // message.
            EXPECT_FALSE(edicion->Aumentar(p.linea));
            break;
        case Menos:
            // At one unit this changes nothing: the line is neither dropped nor taken to zero.
            edicion->Disminuir(p.linea);
            break;
        case Cantidad:
            EXPECT_FALSE(edicion->CambiarCantidad(p.linea, p.valor));
            break;
        case Rechazada:
            // The substitute keeps the check from reading an empty result: if the quantity were
            // accepted, the message would be the default one and the comparison would decide.
            EXPECT_EQ(edicion->CambiarCantidad(p.linea, p.valor).value_or(TFaltaExistencia{}).Mensaje,
                      MotivoCantidadVenta(p.valor));
            break;
        case Quitar:
            // Taking out the 4 units leaves 6, below the threshold of 10, so the remaining line
            // goes from 8 back to 10.
            edicion->Remover(p.linea);
            break;
        }
        EXPECT_DOUBLE_EQ(ticket.Linea(0).Cantidad, p.cantidad0);
        if (p.cantidad1 >= 0) {
            EXPECT_DOUBLE_EQ(ticket.Linea(1).Cantidad, p.cantidad1);
        }
        // Thresholds count the product's units over the whole ticket, so editing one line must
        // reprice its neighbours too. With 16 and 4 units the total is 20 and both lines cost 6.
        for (int i = 0; i < ticket.Cuenta(); ++i)
            EXPECT_DOUBLE_EQ(ticket.Linea(i).PrecioBruto, p.precio) << "línea " << i;
    }
    EXPECT_EQ(ticket.Cuenta(), 1);
    EXPECT_NEAR(ticket.Total, 69.6, 1e-9); // 6 × 10 + 16 %
}

TEST_P(EdicionTicket, RemovalAtAnotherLevelKeepsThatLevel) {
    // Removal used to reprice from "Precio 1" whatever level the sale was at.
    edicion->NivelPrecio = 2;
    // Five units and one more make 6, short of both thresholds, so the price of 6 can only come
    // from the level itself.
    codigo(QStringLiteral("5*770"));
    codigo(QStringLiteral("770"));
    EXPECT_DOUBLE_EQ(ticket.Linea(0).PrecioBruto, 6);
    edicion->Remover(1);
    // A return to the first level would show 10 here.
    EXPECT_DOUBLE_EQ(ticket.Linea(0).PrecioBruto, 6);
}

TEST_P(EdicionTicket, StockIsTestedOnProductLinesOnly) {
    // A 0 turns the stock test on; the fixture's 1 leaves it off for the other tests.
    ctx->ConfInventarios = 0;
    producto(760, {{QStringLiteral("Existencia"), 2.0}});
    codigo(QStringLiteral("2*760"));
    // The stock is 2 and the line already holds 2, so one more is refused and the line keeps its
    // quantity.
    const auto falta = edicion->Aumentar(0);
    ASSERT_TRUE(falta);
    EXPECT_EQ(falta->Mensaje, QStringLiteral("No hay suficientes productos en existencia, gracias!"));
    EXPECT_DOUBLE_EQ(ticket.Linea(0).Cantidad, 2);
    // Here a true result is a refusal, as 3 exceeds the stock. The next call lowers the line to 1
    // and passes.
    EXPECT_TRUE(edicion->CambiarCantidad(0, 3));
    EXPECT_FALSE(edicion->CambiarCantidad(0, 1));
    EXPECT_DOUBLE_EQ(ticket.Linea(0).Cantidad, 1);
    // The line now holds 1, and the main stock of 2 would allow another. The refusal therefore
    // comes from warehouse 3, which holds none of this product.
    edicion->Almacen = 3;
    EXPECT_EQ(
        edicion->Aumentar(0)->Mensaje,
        QStringLiteral("No hay suficientes productos en existencia en el almacen seleccionado, gracias!"));

    // A generic line holds no stock: its quantity is edited freely.
    ASSERT_EQ(codigo(QStringLiteral("0")).accion, A::Linea);
    EXPECT_FALSE(edicion->CambiarCantidad(1, 7));
    EXPECT_FALSE(edicion->Aumentar(1));
    EXPECT_DOUBLE_EQ(ticket.Linea(1).Cantidad, 8);
}

TEST_P(EdicionTicket, TypedPricesLoseTheirTaxes) {
    producto(790, {{QStringLiteral("IEPS"), 8.0}});
    producto(791, {{QStringLiteral("Grabable"), false}});
    codigo(QStringLiteral("770"));
    codigo(QStringLiteral("790"));
    codigo(QStringLiteral("791"));
    codigo(QStringLiteral("0"));
    codigo(QStringLiteral("00"));
    const struct {
        int linea;
        double tecleado;
        bool antesDeImpuestos;
        double precio;
    } casos[] = {
        {0, 116, false, 100}, // taxable: IVA off
        {0, 116, true, 116},  // typed before taxes
        {1, 125.28, false, 125.28 / 1.16 / 1.08},
        {2, 50, false, 50}, // not taxable
        {3, 50, false, 50}, // generic without IVA
        {4, 58, false, 50}, // generic with IVA
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea);
        edicion->CambiarPrecio(c.linea, c.tecleado, c.antesDeImpuestos);
        EXPECT_NEAR(ticket.Linea(c.linea).PrecioBruto, c.precio, 1e-9);
    }
}

TEST_P(EdicionTicket, RefreshReadsTheCatalogueAndCountsTheUnitsOnTheTicket) {
    // Only the second price has a threshold, at 6 units. The third can be reached by choosing its
    // level, never by quantity.
    producto(800, {{QStringLiteral("Precio2"), 8.0},
                   {QStringLiteral("Precio3"), 7.0},
                   {QStringLiteral("MayoreoP2"), true},
                   {QStringLiteral("MayoreoP2Cantidad"), 6.0}});
    codigo(QStringLiteral("5*800"));
    codigo(QStringLiteral("00"));
    // 11.6 less IVA is 10. A generic line has no catalogue price to go back to, so the refresh
    // must leave that 10 alone.
    edicion->CambiarPrecio(1, 11.6, false);
    ticket.Linea(0).PrecioBruto = 3; // a price typed by hand
    // The owner changes the price in the catalogue meanwhile.
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Precio1 = 12 WHERE Id = 800"));
    // The expected 12 proves two things: the typed 3 is replaced, and the price comes from the
    // table and not from the product as it was read when scanned.
    edicion->ActualizarPrecios();
    // 5 units do not reach 6: the count starts at 0, not 1.
    EXPECT_DOUBLE_EQ(ticket.Linea(0).PrecioBruto, 12);
    EXPECT_NEAR(ticket.Linea(1).PrecioBruto, 10, 1e-9) << "generic lines keep their price";
    codigo(QStringLiteral("800"));
    ticket.Linea(0).PrecioBruto = 3;
    edicion->ActualizarPrecios();
    EXPECT_DOUBLE_EQ(ticket.Linea(0).PrecioBruto, 8);
    EXPECT_DOUBLE_EQ(ticket.Linea(2).PrecioBruto, 8);
    // Level 2 starts at the third price. Six units do reach the second price's threshold, but it
    // belongs to a lower level and is not applied.
    edicion->NivelPrecio = 2;
    edicion->ActualizarPrecios();
    EXPECT_DOUBLE_EQ(ticket.Linea(0).PrecioBruto, 7) << "no threshold above level 3";
}

TEST_P(EdicionTicket, APairOfferGivesOneDiscountPerPair) {
    // The clock is fixed inside the offer's dates, so the result does not depend on the day the
    // test runs.
    platform::Clock::set(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    producto(750);
    oferta(1, QDate(2026, 3, 1), QDate(2026, 3, 31), 10, 0, {{750, 2}});
    // Each row is one scan of a single unit and the discounts expected after it. Units one and two
    // make the first pair, the third waits alone, and the fourth completes the second pair.
    const struct {
        const char* codigo;
        int descuentos;
    } pasos[] = {{"750", 0}, {"750", 1}, {"750", 1}, {"750", 2}};
    for (const auto& p : pasos) {
        codigo(QString::fromLatin1(p.codigo));
        EXPECT_EQ(descuentos(), p.descuentos);
    }
    ASSERT_EQ(ticket.Cuenta(), 6);
    // Each discount is placed right after the line that completed its pair, so the order is two
    // products, discount, two products, discount.
    const TLineaTicket& d = ticket.Linea(2);
    EXPECT_EQ(d.Nombre, QStringLiteral("Descuento -->"));
    EXPECT_DOUBLE_EQ(d.Cantidad, 1);
    EXPECT_DOUBLE_EQ(d.Partida.Total, -10);
    // Key 0 is the generic code without IVA, so the 10 comes off the total with no tax worked on
    // it.
    EXPECT_EQ(d.Clave, QStringLiteral("0"));
    // The Oferta mark ties a discount to the lines that earned it. It is how removing a line finds
    // the discount to take away and the partner to free.
    EXPECT_EQ(ticket.Linea(0).Oferta, d.Oferta);
    EXPECT_NEAR(ticket.Total, 4 * 11.6 - 20, 1e-9);

    // Removing a consumed line takes its discount away and frees its partner; the later pair
    // keeps its own.
    edicion->Remover(0);
    EXPECT_EQ(descuentos(), 1);
    EXPECT_TRUE(ticket.Linea(0).Oferta.isEmpty());
    // After the removal the ticket holds the freed unit at 0, the later pair at 1 and 2, and their
    // discount at 3.
    EXPECT_EQ(ticket.Linea(1).Oferta, ticket.Linea(3).Oferta);
    EXPECT_NEAR(ticket.Total, 3 * 11.6 - 10, 1e-9);

    // Two units on one line make a pair at once; five make two.
    ticket.Vaciar();
    // Five units hold two whole pairs and one left over. They give a single discount line with
    // quantity 2, not two lines.
    codigo(QStringLiteral("5*750"));
    ASSERT_EQ(descuentos(), 1);
    EXPECT_DOUBLE_EQ(ticket.Linea(1).Cantidad, 2);
}

// An offer stored before its boxes were checked, with a discount or quantity out of range, never
// touches a ticket: no line that adds money, no ticket below zero.
TEST_P(EdicionTicket, AnOfferStoredOutOfRangeAddsNoLine) {
    platform::Clock::set(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    producto(750);
    // A general quantity of 0 makes the product's own quantity count. Each row puts just one value
    // out of range, so a failure points to the check that let it through.
    const struct {
        const char* caso;
        double descuento, general, cantidad;
    } casos[] = {
        {"negative discount", -5, 0, 1},          {"discount above the money cap", 99999999999.999, 0, 1},
        {"negative product quantity", 10, 0, -5}, {"zero product quantity", 10, 0, 0},
        {"huge product quantity", 10, 0, 1e300},  {"negative general quantity", 10, -5, 1},
    };
    // Such offers come from a file older than the ranges the storage holds now: the test lays them
    // down as that file held them, past the checks a new installation has.
    if (ctx->cnn.dialect().statementTriggers()) {
        // Finds the check constraints on the two offer tables whose names begin with rg_ and drops
        // them one by one. The underscore is escaped because LIKE would otherwise take it for any
        // character.
        for (const QVariantList& r : platform::db::rowValues(
                 ctx->cnn, QStringLiteral("SELECT c.conrelid::regclass::text, c.conname FROM pg_constraint c "
                                          "WHERE c.contype = 'c' AND c.conname LIKE 'rg\\_%' AND "
                                          "c.conrelid::regclass::text IN ('tbl_app_saldosofertas', "
                                          "'tbl_app_kardexofertas')")))
            sql(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2")
                    .arg(r.at(0).toString(), r.at(1).toString()));
    } else {
        // SQLite cannot drop a check from an existing table, so the checks are switched off on
        // this connection instead.
        sql(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
    }
    int id = 1;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Detail rows go before their header. Clearing both leaves one offer in each round, so an
        // earlier row cannot affect the result.
        sql(QStringLiteral("DELETE FROM Tbl_App_KardexOfertas"));
        sql(QStringLiteral("DELETE FROM Tbl_App_SaldosOfertas"));
        oferta(id++, QDate(2026, 3, 1), QDate(2026, 3, 31), c.descuento, c.general, {{750, c.cantidad}});
        ticket.Vaciar();
        codigo(QStringLiteral("750"));
        EXPECT_EQ(descuentos(), 0);
        // 11.6 is the full price of one unit with IVA, so the offer neither lowered nor raised the
        // ticket.
        EXPECT_NEAR(ticket.Total, 11.6, 1e-9);
    }
}

TEST_P(EdicionTicket, AnOfferStopsAtTheStartOfItsFinalDay) {
    producto(750);
    // The two offers leave 10 March uncovered: the first has ended as that day begins and the
    // second starts on the 11th.
    oferta(1, QDate(2026, 3, 1), QDate(2026, 3, 10), 10, 0, {{750, 1}});
    oferta(2, QDate(2026, 3, 11), QDate(2026, 3, 12), 5, 0, {{750, 1}});
    const struct {
        QDateTime ahora;
        double descuento;
    } casos[] = {
        {QDateTime(QDate(2026, 2, 28), QTime(23, 59)), 0},
        {QDateTime(QDate(2026, 3, 1), QTime(0, 0)), -10},
        {QDateTime(QDate(2026, 3, 9), QTime(23, 59)), -10},
        {QDateTime(QDate(2026, 3, 10), QTime(0, 0, 1)), 0},
        {QDateTime(QDate(2026, 3, 11), QTime(9, 0)), -5},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ahora.toString(Qt::ISODate).toStdString());
        // The date is set before the scan, because offers are matched at the moment a line is
        // added.
        platform::Clock::set(c.ahora);
        ticket.Vaciar();
        codigo(QStringLiteral("750"));
        const double descuento = ticket.Cuenta() > 1 ? ticket.Linea(1).Partida.Total : 0;
        EXPECT_DOUBLE_EQ(descuento, c.descuento);
    }
}

TEST_P(EdicionTicket, AGeneralQuantityOfferNeedsExactlyItsUnits) {
    platform::Clock::set(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    producto(750);
    producto(751, {{QStringLiteral("Grabable"), false}});
    // Taxable first product: the amount bears IVA.
    oferta(1, QDate(2026, 3, 1), QDate(2026, 3, 31), 11.6, 3, {{750, 1}, {751, 1}});
    // One unit of 750 and two of 751 add up to the 3 the offer asks for. The discount can only
    // appear after the second scan.
    codigo(QStringLiteral("750"));
    codigo(QStringLiteral("2*751"));
    ASSERT_EQ(descuentos(), 1);
    const TLineaTicket& d = ticket.Linea(2);
    // Key 00 is the generic code with IVA. The offer's 11.6 therefore includes the tax: the line's
    // price is 11.6 / 1.16 = 10, and its total is back at 11.6.
    EXPECT_EQ(d.Clave, QStringLiteral("00"));
    EXPECT_NEAR(d.PrecioBruto, -10, 1e-9);
    EXPECT_NEAR(d.Partida.Total, -11.6, 1e-9);

    ticket.Vaciar();
    codigo(QStringLiteral("2*750"));
    codigo(QStringLiteral("2*751"));
    EXPECT_EQ(descuentos(), 0) << "four units are not three";
    // An offer that is not met must leave no mark, or its lines would count as used by a discount
    // that does not exist.
    for (const TLineaTicket& l : ticket.Lineas())
        EXPECT_TRUE(l.Oferta.isEmpty());
}

// An offer of more than its lines charge is cut to what they charge: the ticket lands on $0.00 to
// the centavo, and the discount line's base and IVA add up to its total, whatever the price, the kind
// of offer (general quantity or per product) and the product's taxes.
TEST_P(EdicionTicket, AnOfferCutToWhatItsLinesChargeLandsTheTicketOnZero) {
    platform::Clock::set(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    const struct {
        const char* nombre;
        QVariantMap campos;
    } impuestos[] = {
        {"IVA", {{QStringLiteral("Grabable"), true}}},
        {"IEPS e IVA", {{QStringLiteral("Grabable"), true}, {QStringLiteral("IEPS"), 8.0}}},
        {"sin impuestos", {{QStringLiteral("Grabable"), false}}},
    };
    // Both kinds are met by the same scan of two units: either the products must add up to 2, or
    // this product must reach 2 by itself.
    const struct {
        const char* nombre;
        double general, juego;
    } clases[] = {{"cantidad general", 2, 1}, {"por producto", 0, 2}};
    std::vector<double> precios = {23.00, 11.69, 15.06, 23.20};
    // The prices run from 1.00 in steps of 0.61 up to 99.82. As 61 and 100 share no factor, the
    // steps pass through every ending in centavos, which brings out rounding differences that
    // round prices would hide.
    for (int centavos = 100; centavos <= 10000; centavos += 61)
        precios.push_back(centavos / 100.0);
    // Failures are collected and reported together at the end, so one bad price does not hide the
    // others.
    QStringList fallas;
    int id = 0, articulo = 800;
    for (const auto& impuesto : impuestos)
        for (const auto& clase : clases) {
            // Each combination has its own product and offer, so offers left from earlier rounds
            // find none of their products on the ticket.
            producto(++articulo, impuesto.campos);
            // The discount of 1000 is far above what two units can charge: at most about 250 with
            // both taxes. The cut therefore applies in every case.
            oferta(++id, QDate(2026, 3, 1), QDate(2026, 3, 31), 1000, clase.general,
                   {{articulo, clase.juego}});
            for (const double precio : precios) {
                // The new price is written to the table before the scan, which reads it from
                // there.
                sql(QStringLiteral("UPDATE Tbl_App_Productos SET Precio1 = :precio WHERE Id = :id"),
                    {{QStringLiteral("precio"), precio}, {QStringLiteral("id"), articulo}});
                ticket.Vaciar();
                codigo(QStringLiteral("2*%1").arg(articulo));
                const QString caso =
                    QStringLiteral("%1, %2, %3: ")
                        .arg(precio)
                        .arg(QString::fromLatin1(clase.nombre), QString::fromLatin1(impuesto.nombre));
                if (descuentos() != 1) {
                    fallas << caso + QStringLiteral("sin descuento");
                    continue;
                }
                const TPartida& d = ticket.Linea(ticket.Cuenta() - 1).Partida;
                // Amounts are compared as formatted money because the rule is to the centavo, not
                // to the last bit of a double. The three tests are that the ticket is zero, that
                // the discount mirrors the product line, and that its base and IVA add up to its
                // total.
                if (TextoMoneda(ticket.Total) != QLatin1String("$0.00") ||
                    FormatoMoneda(d.Total) != FormatoMoneda(-ticket.Linea(0).Partida.Total) ||
                    FormatoMoneda(d.Subtotal + d.IVACantidad) != FormatoMoneda(d.Total))
                    fallas << caso + TextoMoneda(ticket.Total);
            }
        }
    // The 6 is three kinds of tax by two kinds of offer, each run over all the prices.
    EXPECT_TRUE(fallas.isEmpty()) << fallas.size() << " de " << 6 * precios.size() << ": "
                                  << fallas.join(QStringLiteral("; ")).toStdString();
}

TEST_P(EdicionTicket, DiscountsByTheListOnAllLinesOrOne) {
    insertar(QStringLiteral("Tbl_App_Descuentos"), {{QStringLiteral("Id"), 1},
                                                    {QStringLiteral("Nombre"), QStringLiteral("Diez")},
                                                    {QStringLiteral("Descuento"), 10.0}});
    producto(752, {{QStringLiteral("BloquearDescuentos"), true}});
    codigo(QStringLiteral("770"));
    codigo(QStringLiteral("752"));
    codigo(QStringLiteral("0"));
    // This fourth line, with key -1, takes no discount: its percentage stays at 0 in every list
    // below.
    TLineaTicket recarga = renglon(QStringLiteral("-1"), 1, 50, 0, 9);
    ticket.Agregar(recarga);
    const auto porcentajes = [this] {
        std::vector<double> v;
        for (const TLineaTicket& l : ticket.Lineas())
            v.push_back(l.Descuento);
        return v;
    };
    // The first argument is the discount's Id in the list, the second limits it to one line, and
    // the third is that line. The blocked product and the last line are passed over without
    // stopping the rest, so the call still returns false.
    EXPECT_FALSE(edicion->Descuento(1, false, 0));
    EXPECT_EQ(porcentajes(), (std::vector<double>{10, 0, 10, 0}));
    EXPECT_DOUBLE_EQ(ticket.DescuentoGeneral, 10);
    // The amounts of the line are worked out again too, not just its percentage.
    EXPECT_GT(ticket.Linea(0).Partida.DescuentoCantidad, 0);

    EXPECT_FALSE(edicion->Descuento(kSinDescuento, true, 0));
    EXPECT_EQ(porcentajes(), (std::vector<double>{0, 0, 10, 0}));
    EXPECT_DOUBLE_EQ(ticket.DescuentoGeneral, 10) << "one line only: the general discount stays";
    EXPECT_TRUE(edicion->Descuento(1, true, 1)) << "a product that blocks discounts keeps the box on";
    EXPECT_FALSE(edicion->Descuento(1, true, 0));
    EXPECT_EQ(porcentajes(), (std::vector<double>{10, 0, 10, 0}));
    // Applied to all lines, the removal also clears the generic line and the general discount,
    // which the single-line calls left as they were.
    EXPECT_FALSE(edicion->Descuento(kSinDescuento, false, 0));
    EXPECT_EQ(porcentajes(), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(ticket.DescuentoGeneral, 0);
}

TEST_P(EdicionTicket, SaleByPriceRefusesAProductWithoutPrice) {
    // The amount typed used to become the quantity: 50 pesos sold 50 units.
    producto(795, {{QStringLiteral("Precio1"), 0.0}});
    TEntradaCodigo e;
    e.Codigo = QStringLiteral("795");
    // When selling by price this field carries money, not units. The units come from dividing it
    // by the price, which a price of 0 does not allow.
    e.Cantidad = 50;
    e.PorPrecio = true;
    const TResultadoCodigo r = captura->ProcesarCodigo(e);
    EXPECT_EQ(r.accion, A::Nada);
    EXPECT_EQ(r.Mensaje, QStringLiteral("Este producto no tiene precio, no se puede vender por precio"));
    // The screen is also told to switch the mode off, so the next scan is not read as an amount.
    EXPECT_TRUE(r.ApagarPorPrecio);
    EXPECT_TRUE(ticket.Vacio());
}

TEST_P(EdicionTicket, DroppingTheWarehouseRightTouchesOnlyTheUsersRowOfIt) {
    // Rows already there for these two modules are removed first, so the counts below depend only
    // on the three inserted.
    sql(QStringLiteral("DELETE FROM Tbl_App_Permisos WHERE Modulo IN (165, 166)"));
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_Permisos (Usuario, Modulo, Opcion) VALUES (7, 166, 0), (8, 166, 0), "
        "(7, 165, 0)"));
    ctx->ConfUsuario = 7;
    QuitarPermisoPorAlmacen(*ctx);
    // Only the row that matches both user 7 and module 166 goes. The other two share one of those
    // values each and would disappear if the delete filtered by just one.
    const struct { int usuario, modulo, filas; } casos[] = {{7, 166, 0}, {8, 166, 1}, {7, 165, 1}};
    for (const auto& c : casos)
        EXPECT_EQ(
            valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Permisos WHERE Usuario = :u AND Modulo = :m"),
                  {{QStringLiteral("u"), c.usuario}, {QStringLiteral("m"), c.modulo}})
                .toInt(),
            c.filas)
            << c.usuario << "/" << c.modulo;
}

QUVO_MOTORES(EdicionTicket);

// ---- Level and warehouse rights (no database).

TTienePermiso con(std::initializer_list<TModulo> modulos) {
    // The set is copied into the function, so the answer outlives the list it was built from.
    return [s = QSet<TModulo>(modulos)](TModulo m) { return s.contains(m); };
}

TEST(NivelesVenta, ActivationChoosesTheFirstAllowedWarehouseAndLevel) {
    // The first four values are what the screen holds on activation and the last four what must
    // come out. Positions count warehouses from 1, with 0 for the main stock, while levels count
    // from 0: position 2 with level 1 is the second price in the second warehouse.
    const struct {
        const char* caso;
        TTienePermiso tiene;
        bool almacen;
        int posicion, nivel;
        bool almacenElegido;
        int posicionElegida, nivelElegido;
        bool borrar;
    } casos[] = {
        {"second warehouse allowed",
         con({ModAplicarPermisosPorAlmacen, ModVenderDe2doAlmacen, ModPrecio2En2doAlmacen}), false, 0, 0,
         true, 2, 1, false},
        {"no warehouse and no main stock", con({ModAplicarPermisosPorAlmacen, ModPrecio2EnPrincipal}), true,
         1, 0, false, 0, 1, true},
        {"no warehouse rights at all", con({ModPrecio1EnPrincipal}), true, 3, 0, false, 0, 0, false},
        {"rights with main stock: unchanged",
         con({ModAplicarPermisosPorAlmacen, ModVenderDePrincipal, ModPrecio3EnPrincipal}), false, 0, 0, false,
         0, 2, false},
        {"no level allowed: unchanged", con({}), false, 0, 0, false, 0, 0, false},
        {"a level chosen before stays", con({ModPrecio1EnPrincipal}), false, 0, 3, false, 0, 3, false},
        {"position 25 tests nothing",
         con({ModAplicarPermisosPorAlmacen, ModVenderDePrincipal, ModPrecio1EnPrincipal}), true, 25, 0, true,
         25, 0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const TEleccionNivel e = EleccionAlActivar(c.tiene, 30, c.almacen, c.posicion, c.nivel);
        EXPECT_EQ(e.Almacen, c.almacenElegido);
        // The position has meaning only when a warehouse was chosen, so it is not compared for the
        // main stock.
        if (e.Almacen) {
            EXPECT_EQ(e.Posicion, c.posicionElegida);
        }
        EXPECT_EQ(e.Nivel, c.nivelElegido);
        EXPECT_EQ(e.BorrarPermiso, c.borrar);
    }
}

TEST(NivelesVenta, HandlersRefuseWhatTheRightsDoNotAllow) {
    const QString sinNivel = QStringLiteral(
        "No tienes permisos para vender desde este almacén con este precio, por favor verifica los permisos "
        "de "
        "los usuarios, ya que en esta versión actualizada, se agregaron nuevas funciones. Gracias!");
    // Level 2 is the third price and position 0 the main stock. The right to the first price does
    // not cover it; the next line adds the right that does.
    EXPECT_EQ(RevisaNivel(con({ModPrecio1EnPrincipal}), 2, 0), sinNivel);
    EXPECT_EQ(RevisaNivel(con({ModPrecio1EnPrincipal, ModPrecio3EnPrincipal}), 2, 0), std::nullopt);
    EXPECT_EQ(RevisaNivel(con({}), 0, 15), sinNivel) << "ModPrecio1En15voAlmacen";
    EXPECT_EQ(RevisaNivel(con({ModPrecio1En15voAlmacen}), 0, 15), std::nullopt);
    // The rights end at warehouse 20, so positions 21 and -1 have none to test and nothing is
    // refused.
    EXPECT_EQ(RevisaNivel(con({}), 4, 21), std::nullopt);
    EXPECT_EQ(RevisaNivel(con({}), 4, -1), std::nullopt);
    // The level comes first and counts from 0, the position second: 1 and 1 give the second price
    // in the first warehouse.
    EXPECT_EQ(ModuloNivel(1, 1), ModPrecio2En1erAlmacen);
    EXPECT_EQ(ModuloNivel(4, 20), ModPrecio5En20voAlmacen);

    EXPECT_EQ(RevisaMarcaAlmacen(con({ModAplicarPermisosPorAlmacen}), true),
              QStringLiteral("No tienes permitido vender en un almacen, gracias!"));
    // One warehouse right is enough to tick the box, even for the last warehouse. Which warehouse
    // may be used is tested apart, by RevisaAlmacen.
    EXPECT_EQ(RevisaMarcaAlmacen(con({ModAplicarPermisosPorAlmacen, ModVenderDe20voAlmacen}), true),
              std::nullopt);
    // Unticking the box means selling from the main stock, which needs a right of its own: one for
    // a warehouse does not serve.
    EXPECT_EQ(RevisaMarcaAlmacen(con({ModAplicarPermisosPorAlmacen, ModVenderDe2doAlmacen}), false),
              QStringLiteral("No tienes permitido vender desde almacen principal"));
    // Without ModAplicarPermisosPorAlmacen the main stock is open to a user who holds no rights.
    EXPECT_EQ(RevisaMarcaAlmacen(con({}), false), std::nullopt);

    // The right is tied to its warehouse: holding the first does not open the second.
    EXPECT_EQ(RevisaAlmacen(con({ModAplicarPermisosPorAlmacen, ModVenderDe1erAlmacen}), 2),
              QStringLiteral("No tienes permitido vender de este almacen"));
    EXPECT_EQ(RevisaAlmacen(con({ModVenderDe2doAlmacen}), 2), std::nullopt)
        << "whether or not ModAplicarPermisosPorAlmacen is held";
    EXPECT_EQ(RevisaAlmacen(con({}), 25), std::nullopt);
}

} // namespace

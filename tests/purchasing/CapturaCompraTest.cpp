/*
 * Checks how typed text and product codes become the lines of a purchase. LeeLineaTexto is tried
 * alone, on plain strings; the other tests run on the installation the shared fixture prepares. In
 * the capture tests, rows are inserted first, a TCapturaCompra is tied to a TCompra, Buscar finds
 * a product by code, and Agregar writes lines into that same TCompra, where the test reads them.
 * The last test compares the supplier, warehouse, category and tax lists by key as well as by
 * name.
 */
#include "ComprasPrueba.h"

#include "finance/MovimientosFinanzas.h"
#include "products/Almacenes.h"
#include "purchasing/ListasCompras.h"

namespace {

// Fields are split at tabs and trimmed. With two fields the cost is nullopt, which is not the same
// as a cost of 0. A trailing tab makes a third, empty field, so that line is refused, as are a
// fourth field and a quantity that is not a number. The sign is not checked here: -1 is accepted.
TEST(LeeLineaTexto, CodeQuantityAndOptionalCost) {
    const struct {
        const char* linea;
        bool valida;
        const char* codigo;
        double cantidad;
        std::optional<double> costo;
    } casos[] = {
        {"123\t2", true, "123", 2, std::nullopt},
        {" 123 \t 2.5 \t 15.5 ", true, "123", 2.5, 15.5},
        {"750100\t-1\t0", true, "750100", -1, 0},
        {"123", false, "", 0, std::nullopt},
        {"", false, "", 0, std::nullopt},
        {"123\t2\t", false, "", 0, std::nullopt},
        {"123\tdos", false, "", 0, std::nullopt},
        {"123\t\t4", false, "", 0, std::nullopt},
        {"123\t2\t4\t5", false, "", 0, std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea);
        const auto l = LeeLineaTexto(QString::fromLatin1(c.linea));
        // ASSERT ends the test on a mismatch, so past this point an empty l means a row that was
        // expected to be refused and has no fields to compare.
        ASSERT_EQ(l.has_value(), c.valida);
        if (!l)
            continue;
        EXPECT_EQ(l->Codigo, QString::fromLatin1(c.codigo));
        EXPECT_EQ(l->Cantidad, c.cantidad);
        EXPECT_EQ(l->Costo, c.costo);
    }
}

// Gives these tests a suite name of their own; all the set-up comes from ComprasPrueba.
class CapturaCompra : public prueba::ComprasPrueba {};

TEST_P(CapturaCompra, FindsActiveProductsByAnyOfTheirCodes) {
    producto(1, {{QStringLiteral("CodigoDeBarras"), QStringLiteral("7501")},
                 {QStringLiteral("CodigoProveedor"), QStringLiteral("PRV-1")}});
    producto(
        2, {{QStringLiteral("Inactivo"), true}, {QStringLiteral("CodigoDeBarras"), QStringLiteral("7502")}});
    producto(3);
    // EXTRA-3 is written only in the extra codes table, so finding product 3 by it proves that
    // Buscar looks there too.
    insertar(QStringLiteral("Tbl_App_CodigosDeBarras"),
             {{QStringLiteral("Id"), 1},
              {QStringLiteral("Producto"), 3},
              {QStringLiteral("Codigo"), QStringLiteral("EXTRA-3")},
              {QStringLiteral("Sincronizado"), true}});
    // Product 2 is inactive, and an extra code must not bring it back: its Id, its barcode and
    // EXTRA-2 are all expected to give 0.
    insertar(QStringLiteral("Tbl_App_CodigosDeBarras"),
             {{QStringLiteral("Id"), 2},
              {QStringLiteral("Producto"), 2},
              {QStringLiteral("Codigo"), QStringLiteral("EXTRA-2")},
              {QStringLiteral("Sincronizado"), true}});
    TCompra c;
    TCapturaCompra captura(*ctx, c);
    // The last two codes are SQL text and the LIKE wildcard. No product has them as a code, so
    // they find nothing as long as Buscar compares the code as a plain value.
    const struct {
        const char* codigo;
        int id; // 0: not found
    } casos[] = {{"1", 1},    {"7501", 1},    {"PRV-1", 1},       {"EXTRA-3", 3}, {"2", 0},
                 {"7502", 0}, {"EXTRA-2", 0}, {"' OR 1=1 --", 0}, {"%", 0}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigo);
        const auto p = captura.Buscar(QString::fromLatin1(caso.codigo));
        EXPECT_EQ(p ? p->Id : 0, caso.id);
    }
}

TEST_P(CapturaCompra, PackagesAndCompositesBecomeUnitLines) {
    producto(1, {{QStringLiteral("UnidadesPaquete"), 12}, {QStringLiteral("Costo"), 11.6}});
    producto(7, {{QStringLiteral("TipoProducto"), 3}, {QStringLiteral("UnidadesPaquete"), 6}});
    producto(8, {{QStringLiteral("Costo"), 4}});
    producto(9, {{QStringLiteral("Costo"), 5}, {QStringLiteral("Grabable"), false}});
    int id = 1;
    // Component Ids follow the order of this list, 1 to 3, which is what makes product 9 the
    // newest and the first line expected below.
    for (const auto& [componente, cantidad] : {std::pair{1, 1.0}, {8, 2.0}, {9, 0.5}})
        insertar(QStringLiteral("Tbl_App_Componentes"), {{QStringLiteral("Id"), id++},
                                                         {QStringLiteral("Producto"), 7},
                                                         {QStringLiteral("Componente"), componente},
                                                         {QStringLiteral("Cantidad"), cantidad},
                                                         {QStringLiteral("Sincronizado"), false}});
    TCompra c;
    c.IVAConf = 16;
    TCapturaCompra captura(*ctx, c);
    const auto p = captura.Buscar(QStringLiteral("1"));
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->ConPaquetes());
    // The stored cost of 11.6 includes the 16% tax, and the capture proposes it without: 11.6 /
    // 1.16 = 10. A package of 12 then costs 120.
    EXPECT_DOUBLE_EQ(captura.CostoPropuesto(*p), 10);
    EXPECT_DOUBLE_EQ(captura.CostoPaquete(*p), 120);
    // The last argument says whether quantity and cost are per package. Here 2 packages at 120
    // become 24 units at 120 / 12 = 10; the next call adds 2 units at 10 as a second line, not
    // merged into the first although product and cost are equal.
    captura.Agregar(*p, 2, 120, true);
    captura.Agregar(*p, 2, 10, false);
    ASSERT_EQ(c.Lineas.size(), 2u);
    EXPECT_EQ(c.Lineas[0].Cantidad, 24);
    EXPECT_EQ(c.Lineas[0].CostoFactura, 10);
    EXPECT_EQ(c.Lineas[0].TotalFactura, 240);
    EXPECT_EQ(c.Lineas[1].Cantidad, 2);
    EXPECT_EQ(c.Lineas[1].CostoFactura, 10);
    // Prices are shown with their taxes.
    EXPECT_DOUBLE_EQ(c.Lineas[0].Precios[0], 23.2);

    c.Lineas.clear();
    const auto compuesto = captura.Buscar(QStringLiteral("7"));
    ASSERT_TRUE(compuesto);
    // The result is the number of lines added, one for each component. The cost of 0 passed here
    // does not reach them: each takes its component's Costo divided by the 6 units of the package,
    // so 11.6 / 6 = 1.93333, 4 / 6 = 0.666667 and 5 / 6 = 0.833333.
    EXPECT_EQ(captura.Agregar(*compuesto, 2, 0, true), 3);
    // Newest component first; 2 packages of 6 are 12 of each component's quantity.
    EXPECT_EQ(prueba::lineasCompra(c),
              (QStringList{QStringLiteral("9 x6 @0.833333 = 5"), QStringLiteral("8 x24 @0.666667 = 16"),
                           QStringLiteral("1 x12 @1.93333 = 23.2")}));
}

// Names are inserted against their alphabetical order (2 Bodega, 3 Anexo), so a list sorted by
// name that took the row's position for its key would fail here.
TEST_P(CapturaCompra, TheHeaderListsKeepEachRowsKey) {
    insertar(QStringLiteral("Tbl_App_Proveedores"), {{QStringLiteral("Id"), 7},
                                                     {QStringLiteral("Nombre"), QStringLiteral("Bimbo")},
                                                     {QStringLiteral("Sincronizado"), true}});
    for (const auto& [id, nombre] : {std::pair{2, "Bodega"}, {3, "Anexo"}})
        insertar(QStringLiteral("Tbl_App_Almacenes"), {{QStringLiteral("Id"), id},
                                                       {QStringLiteral("Almacen"), QString::fromUtf8(nombre)},
                                                       {QStringLiteral("Sincronizado"), true}});
    for (const auto& [id, nombre] : {std::pair{4, "Mercancía"}, {5, "Fletes"}})
        insertar(QStringLiteral("Tbl_App_CategoriasFinanzas"),
                 {{QStringLiteral("Id"), id}, {QStringLiteral("Categoria"), QString::fromUtf8(nombre)}});
    const auto texto = [](const TListaIds& l) {
        QStringList r;
        for (const TElementoId& e : l)
            r << QStringLiteral("%1=%2").arg(e.Id).arg(e.Nombre);
        return r;
    };
    EXPECT_EQ(texto(ListaProveedores(*ctx)),
              (QStringList{QStringLiteral("1=Abarrotes D'Leon"), QStringLiteral("7=Bimbo")}));
    EXPECT_EQ(texto(TAlmacenes::Lista(ctx->cnn)),
              (QStringList{QStringLiteral("3=Anexo"), QStringLiteral("2=Bodega")}));
    EXPECT_EQ(texto(TMovimientosFinanzas::Categorias(ctx->cnn)),
              (QStringList{QStringLiteral("5=Fletes"), QStringLiteral("4=Mercancía")}));
    // Taxes keep the order they were defined in and are known by their rate.
    QStringList impuestos;
    for (const TImpuestoCompra& i : ImpuestosCompra(*ctx))
        impuestos << QStringLiteral("%1=%2").arg(i.Porcentaje).arg(i.Nombre);
    EXPECT_EQ(impuestos, (QStringList{QStringLiteral("16=Iva 16%"), QStringLiteral("8=Iva 8%")}));
}

QUVO_MOTORES(CapturaCompra);

} // namespace

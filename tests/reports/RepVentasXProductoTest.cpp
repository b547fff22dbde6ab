/*
 * Checks the reports that can be limited to chosen products, and the search that finds a product
 * from a typed code. The datos helper runs DatosPorProducto over November 2026 for one report
 * kind, and the tests compare the dataset of that kind with rows worked out from the month written
 * in SetUp. The search is tested apart, by the Ids it returns.
 */
#include "reports/RepVentasXProducto.h"
#include "ComprasMes.h"
#include "DatosPrueba.h"
#include "reports/ConsultaReporte.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

using platform::report::ReportData;
using prueba::filas;

namespace {

class RepPorProductoTest : public prueba::PruebaBase {
protected:
    void SetUp() override {
        PruebaBase::SetUp();
        prueba::escribirComprasMes(ctx->cnn);
    }
    // An unset list means all products, while a list limits the report to those Ids. It is taken
    // by value and moved on, as it is not needed here afterwards.
    ReportData datos(TReportePorProducto r, std::optional<QList<qint64>> productos) {
        ReportData d;
        DatosPorProducto(*ctx, r, {QDate(2026, 11, 1), QDate(2026, 11, 30), std::move(productos)}, d);
        return d;
    }
};

// Pan shows how the kinds differ. The sales report gives one row of 6.00 units with a profit of
// 25.00 - 6 × 2.50 = 10.00, the unit given away adding cost but no income. By seller, the same six
// units split into 4.00, 1.00 and 1.00, and the free one shows a price of 0.00.
TEST_P(RepPorProductoTest, CadaReporteDaLoDeLosProductosElegidos) {
    struct Caso {
        TReportePorProducto reporte;
        std::optional<QList<qint64>> productos;
        const char* dataset;
        QStringList campos, filas;
    };
    const QStringList ventas{"codigo",   "producto", "familia", "CodigoBarras",
                             "vendidos", "total",    "ganancia"};
    const Caso casos[] = {
        // The Pan given away counts here: one more sold, its cost lost.
        {TReportePorProducto::SoloVentas,
         QList<qint64>{2},
         "FDVentasProducto",
         ventas,
         {"2|Pan|Panadería|7501000000028|6.00|25.00|10.00"}},
        {TReportePorProducto::SoloVentas,
         std::nullopt,
         "FDVentasProducto",
         ventas,
         {"3|Galletas|null|1|1.00|24.80|14.80", "1|Refresco|Bebidas|7501000000011|5.00|58.00|33.00",
          "2|Pan|Panadería|7501000000028|6.00|25.00|10.00"}},
        // Every line whatever its price, with the product's current cost.
        {TReportePorProducto::VentasVendedor,
         QList<qint64>{2},
         "DSVenVendedor",
         {"Vendedor", "NomVendedor", "Codigo", "NombreProd", "totalvendidos", "CostoProd", "PrecioVenta",
          "CodBarrasProd", "CodProvProd"},
         {"0|null|2|Pan|4.00|2.50|5.00|7501000000028|PAN-02",
          "1|Carlos Méndez|2|Pan|1.00|2.50|0.00|7501000000028|PAN-02",
          "2|Diana Ruiz|2|Pan|1.00|2.50|5.00|7501000000028|PAN-02"}},
        {TReportePorProducto::Cambios,
         QList<qint64>{1},
         "DSCAmbiosPrecio",
         {"Producto", "ProductoNom", "Tipo", "Valor", "UsuarioNom", "Modulo", "CodBarras", "CodProveedor"},
         {"1|Refresco|Costo|5.50|Administrador|Compras|7501000000011|REF-01",
          "1|Refresco|Precio 1|11.00|Administrador|Catálogo de Productos|7501000000011|REF-01"}},
        {TReportePorProducto::Cambios,
         std::nullopt,
         "DSCAmbiosPrecio",
         {"Producto", "Tipo", "UsuarioNom"},
         {"1|Costo|Administrador", "1|Precio 1|Administrador", "2|Precio 1|Beatriz"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(filas(datos(c.reporte, c.productos), QString::fromLatin1(c.dataset), c.campos), c.filas)
            << c.dataset;
}

// The stock column is a running balance, so the order of the rows matters: Refresco goes from 20
// to 18, 15, 16, 25 and 28. When several products are asked for, rows go by product code and not
// in the order of the list, so {3, 2} gives Pan first.
TEST_P(RepPorProductoTest, TodosLosMovimientosLeenLaVistaDeExistencias) {
    // Sales, purchases and the adjustment of Refresco, each with the stock it left; the purchase
    // of 01/12 is out.
    const ReportData d = datos(TReportePorProducto::Movimientos, QList<qint64>{1});
    EXPECT_EQ(
        filas(d, "DSMovimientos",
              {"CodProd", "NomProd", "NumMovimiento", "TipoMovimiento", "CantidadMov", "SaldoExistencia",
               "NomUsuario"}),
        QStringList({"1|Refresco|1|Venta|-2.00|18.00|Administrador",
                     "1|Refresco|3|Venta|-3.00|15.00|Administrador",
                     "1|Refresco|1|Compra|1.00|16.00|Administrador", "1|Refresco|2|Compra|9.00|25.00|Beatriz",
                     "1|Refresco|0|Módulo de Ajustes|3.00|28.00|Beatriz"}));
    const platform::report::Dataset* m = d.dataset(QStringLiteral("DSMovimientos"));
    // Row 4 is the adjustment, the last of the five. ComoFecha gives a QDateTime, so the moment
    // itself is compared and not its text.
    EXPECT_EQ(reportes::ComoFecha(m->value(4, QStringLiteral("Fecha"))),
              QDateTime(QDate(2026, 11, 15), QTime(12, 0)));
    // The month is spelled out in full here, while the supplier report's variables shorten it to
    // nov.
    EXPECT_EQ(d.variable(QStringLiteral("Fecha1")).toString(), QStringLiteral("01/noviembre/2026"));
    EXPECT_EQ(d.variable(QStringLiteral("Fecha2")).toString(), QStringLiteral("30/noviembre/2026"));

    // A list of several products keeps each one's movements together.
    EXPECT_EQ(filas(datos(TReportePorProducto::Movimientos, QList<qint64>{3, 2}), "DSMovimientos",
                    {"CodProd", "TipoMovimiento", "CantidadMov", "SaldoExistencia"}),
              QStringList({"2|Venta|-1.00|9.00", "2|Venta|-1.00|8.00", "2|Compra|2.00|10.00",
                           "2|Venta|-4.00|6.00", "3|Venta|-1.00|4.00", "3|Compra|5.00|9.00"}));
}

// One code may match by more than one route, so the result is a list, and its order is compared
// too. Codes that match nothing, a negative number among them, give an empty list.
TEST_P(RepPorProductoTest, UnCodigoBuscaPorIdCodigoDeBarrasOCodigoDeProveedor) {
    struct Caso {
        const char* codigo;
        QList<qint64> ids;
    };
    const Caso casos[] = {
        {"1", {1, 3}},          // Refresco's Id and Galletas' barcode
        {"7501000000028", {2}}, // a number too long for an Id
        {"ref-01", {1}},        // case is ignored
        {"REF%", {}},           // typed wildcards are taken literally
        {"x", {}},
        {"-5", {}},
    };
    for (const Caso& c : casos) {
        QList<qint64> ids;
        for (const TProductoReporte& p : BuscarProductosReporte(*ctx, QString::fromLatin1(c.codigo)))
            ids << p.Id;
        EXPECT_EQ(ids, c.ids) << c.codigo;
    }
    // With no match, value(0) would give a default product, and the comparison would fail without
    // reading past the end.
    EXPECT_EQ(BuscarProductosReporte(*ctx, QStringLiteral("PAN-02")).value(0).Nombre, QStringLiteral("Pan"));
}

QUVO_MOTORES(RepPorProductoTest);

} // namespace

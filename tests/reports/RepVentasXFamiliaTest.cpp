/*
 * Checks the profit reports by family, supplier and seller, and then that several reports agree on
 * the amounts stored with a sale. The first fixture loads a month of purchases and sales, and its
 * ganancias() helper runs DatosGanancias with the grouping, user and credit options a test asks
 * for. The second writes a single note whose quantities times prices miss the charged amount by a
 * centavo, and passes it through seven report calls held in a table. In both, the expected profit
 * is the amount sold less quantity times cost, rounded at the end.
 */
#include "reports/RepVentasXFamilia.h"
#include "ComprasMes.h"
#include "DatosPrueba.h"
#include "reports/RepDetalleNotas.h"
#include "reports/RepFlujoEfectivo.h"
#include "reports/RepVentas.h"
#include "reports/RepVentasGananciasCobranza.h"
#include "shell/Contexto.h"
#include "support/Filas.h"
#include "support/Instalacion.h"

#include <functional>

using platform::report::ReportData;
using prueba::filas;

namespace {

class RepGananciasTest : public prueba::PruebaBase {
protected:
    // The base SetUp goes first, as the month is written through ctx->cnn.
    void SetUp() override {
        PruebaBase::SetUp();
        prueba::escribirComprasMes(ctx->cnn);
    }
    // The period is fixed to November 2026. Left at their defaults, the last two arguments mean
    // sales of all users, with credit sales included.
    ReportData ganancias(TGananciasPor por, std::optional<int> usuario = {}, bool sinCredito = false) {
        ReportData d;
        DatosGanancias(*ctx, {QDate(2026, 11, 1), QDate(2026, 11, 30), usuario, sinCredito, por}, d);
        return d;
    }
};

// These columns are shared by the two family groupings, with and without taxes, which fill the
// same dataset and differ in total and ganancia.
const QStringList kProducto{"codigo",   "producto", "familia", "CodigoBarras", "CodigodeProveedor",
                            "vendidos", "total",    "ganancia"};

// Profit is total less units times cost: 58.00 - 5 × 5.00 = 33.00 for Refresco. Before IVA it is
// 50.00 - 5 × 5 / 1.16 = 28.45, and for Galletas 20.00 - 10 / 1.16 = 11.38. Pan bears no IVA, so
// its 12.50 is the same in both. Leaving out the credit sale takes Pan from five units to one, and
// its profit from 12.50 to 2.50.
TEST_P(RepGananciasTest, PorFamiliaConYSinImpuestosFiltrosYCredito) {
    struct Caso {
        TGananciasPor por;
        std::optional<int> usuario;
        bool sinCredito;
        QStringList filas;
    };
    // The Pan given away at no price is left out everywhere. A product without family sorts first.
    const Caso casos[] = {
        {TGananciasPor::Familia,
         {},
         false,
         {"3|Galletas|null|1|GAL-03|1.00|24.80|14.80",
          "1|Refresco|Bebidas|7501000000011|REF-01|5.00|58.00|33.00",
          "2|Pan|Panadería|7501000000028|PAN-02|5.00|25.00|12.50"}},
        // Before IVA the cost is taken as including the line's IVA: 10 - 5 / 1.16 per Refresco.
        {TGananciasPor::FamiliaAntesIVA,
         {},
         false,
         {"3|Galletas|null|1|GAL-03|1.00|20.00|11.38",
          "1|Refresco|Bebidas|7501000000011|REF-01|5.00|50.00|28.45",
          "2|Pan|Panadería|7501000000028|PAN-02|5.00|25.00|12.50"}},
        {TGananciasPor::Familia,
         2,
         false,
         {"3|Galletas|null|1|GAL-03|1.00|24.80|14.80",
          "2|Pan|Panadería|7501000000028|PAN-02|5.00|25.00|12.50"}},
        // Note 4 (four Pan) is a credit sale.
        {TGananciasPor::Familia,
         2,
         true,
         {"3|Galletas|null|1|GAL-03|1.00|24.80|14.80",
          "2|Pan|Panadería|7501000000028|PAN-02|1.00|5.00|2.50"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(filas(ganancias(c.por, c.usuario, c.sinCredito), "FDVentasFamilia", kProducto), c.filas);
}

TEST_P(RepGananciasTest, PorProveedorAgrupaPorElProveedorActualDelProducto) {
    // Galletas has no supplier: an empty name, first.
    const ReportData d = ganancias(TGananciasPor::Proveedor);
    // The detail and the summary below come from one call and must agree. Here each supplier has a
    // single product, so the figures of both match row by row.
    EXPECT_EQ(filas(d, "FDVentasProveedor",
                    {"Proveedor", "producto", "NomFamilia", "vendidos", "total", "ganancia"}),
              QStringList({"|Galletas|null|1.00|24.80|14.80", "Abarrotes Sur|Pan|Panadería|5.00|25.00|12.50",
                           "Distribuidora Norte|Refresco|Bebidas|5.00|58.00|33.00"}));
    // Rows are ordered by supplier name, not by amount, with the empty name ahead of the rest.
    EXPECT_EQ(filas(d, "DSResumenProveedores", {"Proveedor", "vendidos", "total", "ganancia"}),
              QStringList({"|1.00|24.80|14.80", "Abarrotes Sur|5.00|25.00|12.50",
                           "Distribuidora Norte|5.00|58.00|33.00"}));
    // The user and the credit sale narrow both datasets.
    const ReportData beatriz = ganancias(TGananciasPor::Proveedor, 2, true);
    // Distribuidora Norte disappears because user 2 sold no Refresco, and Pan falls from 25.00 to
    // 5.00 without the credit sale of four units.
    EXPECT_EQ(filas(beatriz, "DSResumenProveedores", {"Proveedor", "total"}),
              QStringList({"|24.80", "Abarrotes Sur|5.00"}));
}

// Rows go by product and then by seller code, so the four Pan of code 0 come before the one of
// code 2. A line without a known seller is kept, with null as its name, and its 20.00 still
// counts.
TEST_P(RepGananciasTest, PorVendedorSeparaCadaProductoPorQuienLoVendio) {
    EXPECT_EQ(
        filas(ganancias(TGananciasPor::Vendedor), "DSGanXVendedor",
              {"Vendedor", "Codigovendedor", "producto", "NomFamilia", "vendidos", "total", "ganancia"}),
        QStringList({"Diana Ruiz|2|Galletas|null|1.00|24.80|14.80", "null|0|Pan|Panadería|4.00|20.00|10.00",
                     "Diana Ruiz|2|Pan|Panadería|1.00|5.00|2.50",
                     "Carlos Méndez|1|Refresco|Bebidas|5.00|58.00|33.00"}));
    // The 1 is the user filter, not the seller's code. That user's sales happen to be all Carlos
    // Méndez's, so a single row is left.
    EXPECT_EQ(
        filas(ganancias(TGananciasPor::Vendedor, 1), "DSGanXVendedor", {"Vendedor", "producto", "vendidos"}),
        QStringList({"Carlos Méndez|Refresco|5.00"}));
}

QUVO_MOTORES(RepGananciasTest);

} // namespace

// One note of two lines sold "Por Precio", $20.00 each, as the counter stores them: the weighed
// quantity times the unit price falls short of the amount charged (0.769 kg × 26.00 = 19.99,
// 0.699 × 24.6552 = 17.23 before IVA), so only the stored amounts add up to what was charged.
class ReportesPorPrecio : public prueba::PruebaBase {
protected:
    // A skip raised in the base SetUp only returns from that function, so without this check the
    // inserts below would go ahead in a test that is already skipped.
    void SetUp() override {
        PruebaBase::SetUp();
        if (IsSkipped())
            return;
        const QDateTime fecha(QDate(2026, 11, 5), QTime(12, 0));
        // Both lines were charged at 20.00. The first bears no IVA, so its amount before IVA is
        // also 20; the second splits into 17.24 + 2.76. The unit price without IVA is left
        // unrounded, as 28.60 / 1.16.
        const struct {
            int codigo;
            const char* nombre;
            double cantidad, precio, precioSIVA, subtotalIVA, iva, totalIVA, costo;
        } lineas[] = {{13, "Jitomate saladet (kg)", 0.769, 26, 26, 20, 0, 0, 18},
                      {22, "Queso fresco (kg)", 0.699, 28.60, 28.60 / 1.16, 17.24, 16, 2.76, 16}};
        for (const auto& l : lineas) {
            prueba::insertarProducto(ctx->cnn, l.codigo,
                                     {{QStringLiteral("Nombre"), QString::fromUtf8(l.nombre)}});
            // Subtotal holds the 20.00 charged, tax included, and SubTotalIVA the amount before
            // IVA. The note's totals further down are the sums of these: 20 + 17.24 = 37.24, and
            // 37.24 + 2.76 = 40.00.
            prueba::insertar(ctx->cnn, QStringLiteral("Tbl_App_Kardex"),
                             {{QStringLiteral("Codigo"), l.codigo},
                              {QStringLiteral("Nombre"), QString::fromUtf8(l.nombre)},
                              {QStringLiteral("Cantidad"), l.cantidad},
                              {QStringLiteral("Precio"), l.precio},
                              {QStringLiteral("PrecioSIVA"), l.precioSIVA},
                              {QStringLiteral("Subtotal"), 20.0},
                              {QStringLiteral("SubTotalIVA"), l.subtotalIVA},
                              {QStringLiteral("Iva"), l.iva},
                              {QStringLiteral("TotalIVA"), l.totalIVA},
                              {QStringLiteral("IEPS"), 0.0},
                              {QStringLiteral("TotalIEPS"), 0.0},
                              {QStringLiteral("Fecha"), fecha},
                              {QStringLiteral("Tipo"), QStringLiteral("Venta")},
                              {QStringLiteral("Saldo"), 1},
                              {QStringLiteral("Costo"), l.costo},
                              {QStringLiteral("Usuario"), 1},
                              {QStringLiteral("Almacen"), 0},
                              {QStringLiteral("Vendedor"), 1},
                              {QStringLiteral("Corte"), false}});
        }
        prueba::insertar(ctx->cnn, QStringLiteral("Tbl_App_Saldos"),
                         {{QStringLiteral("Id"), 1},
                          {QStringLiteral("Fecha"), fecha},
                          {QStringLiteral("Tipo"), QStringLiteral("Venta")},
                          {QStringLiteral("Total"), 40.0},
                          {QStringLiteral("SubTotal"), 37.24},
                          {QStringLiteral("TotalIVA"), 2.76},
                          {QStringLiteral("Efectivo"), 40.0},
                          {QStringLiteral("Usuario"), 1},
                          {QStringLiteral("Almacen"), 0},
                          {QStringLiteral("Cliente"), 0},
                          {QStringLiteral("Vendedor"), 1},
                          {QStringLiteral("Credito"), false},
                          {QStringLiteral("Factura"), QStringLiteral("0")}});
    }
};

TEST_P(ReportesPorPrecio, CadaReporteSumaLosImportesGuardados) {
    const QDate desde(2026, 11, 1), hasta(2026, 11, 30);
    TFiltroVentas ventas;
    ventas.Desde = desde;
    ventas.Hasta = hasta;
    // Each case names its report, the call that fills it, and the dataset and columns to read. The
    // lambdas capture locals by reference, which holds because they are called within this test.
    const struct {
        const char* reporte;
        std::function<void(ReportData&)> llenar;
        const char* dataset;
        QStringList campos, filas;
    } casos[] = {
        {"ganancias con impuestos",
         [&](ReportData& d) {
             // 20 - 0.769 × 18 = 6.16 for the first line and 20 - 0.699 × 16 = 8.82 for the
             // second.
             DatosGanancias(*ctx, {desde, hasta, {}, false, TGananciasPor::Familia}, d);
         },
         "FDVentasFamilia",
         {"producto", "total", "ganancia"},
         {"Jitomate saladet (kg)|20.00|6.16", "Queso fresco (kg)|20.00|8.82"}},
        {"ganancias antes de IVA",
         [&](ReportData& d) {
             // The second line's cost also loses its IVA: 17.24 - 0.699 × 16 / 1.16 = 7.60. The
             // first has no IVA, so nothing changes for it.
             DatosGanancias(*ctx, {desde, hasta, {}, false, TGananciasPor::FamiliaAntesIVA}, d);
         },
         "FDVentasFamilia",
         {"producto", "total", "ganancia"},
         {"Jitomate saladet (kg)|20.00|6.16", "Queso fresco (kg)|17.24|7.60"}},
        {"ventas y cobranza",
         [&](ReportData& d) {
             // The note's profit is rounded once, after adding: 6.158 + 8.816 = 14.974 gives
             // 14.97, whereas adding the two rounded profits would give 14.98.
             DatosVentasCobranza(*ctx, {desde, hasta, {1}}, d);
         },
         "DSVentasCobranza",
         {"Id", "Total", "Ganancia"},
         {"1|40.00|14.97"}},
        {"desglose de IVA",
         [&](ReportData& d) { DatosDesgloseIVA(*ctx, ventas, d); },
         "DSDesglose",
         {"IVA", "venta", "totaldesiva"},
         {"0.00|20.00|0.00", "16.00|17.24|2.76"}},
        {"IVA por producto",
         [&](ReportData& d) { DatosIVAPorProducto(*ctx, ventas, d); },
         "DSIVAPorP",
         {"Producto", "SumaSubtotal", "SumaImporte"},
         {"Jitomate saladet (kg)|20.00|20.00", "Queso fresco (kg)|17.24|20.00"}},
        {"detalle de notas",
         [&](ReportData& d) {
             DatosDetalleNotasGeneral(*ctx, {desde, hasta}, d);
         },
         "DsNotasTodas",
         {"Id", "Subtotal", "TotIVA", "Total"},
         {"1|37.24|2.76|40.00"}},
        {"egresos e IVA",
         [&](ReportData& d) { DatosEgresosIVA(*ctx, desde, hasta, d); },
         "DsVentasIVA",
         {"SubTotalK", "totalIvaK", "Total"},
         {"37.24|2.76|40.00"}},
    };
    for (const auto& c : casos) {
        // The trace puts the report's name on any failure in this pass, since the assertion is the
        // same for all the cases.
        SCOPED_TRACE(c.reporte);
        ReportData d;
        c.llenar(d);
        EXPECT_EQ(filas(d, QString::fromLatin1(c.dataset), c.campos), c.filas);
    }
}

QUVO_MOTORES(ReportesPorPrecio);

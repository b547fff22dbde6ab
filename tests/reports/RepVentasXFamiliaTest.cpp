#include "reports/RepVentasXFamilia.h"
#include "ComprasMes.h"
#include "DatosPrueba.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

using platform::report::ReportData;
using prueba::filas;

namespace {

class RepGananciasTest : public prueba::PruebaBase {
protected:
    void SetUp() override {
        PruebaBase::SetUp();
        prueba::escribirComprasMes(ctx->cnn);
    }
    ReportData ganancias(TGananciasPor por, std::optional<int> usuario = {}, bool sinCredito = false) {
        ReportData d;
        DatosGanancias(ctx->cnn, {QDate(2026, 11, 1), QDate(2026, 11, 30), usuario, sinCredito, por}, d);
        return d;
    }
};

const QStringList kProducto{"codigo",   "producto", "familia", "CodigoBarras", "CodigodeProveedor",
                            "vendidos", "total",    "ganancia"};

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
    EXPECT_EQ(filas(d, "FDVentasProveedor",
                    {"Proveedor", "producto", "NomFamilia", "vendidos", "total", "ganancia"}),
              QStringList({"|Galletas|null|1.00|24.80|14.80", "Abarrotes Sur|Pan|Panadería|5.00|25.00|12.50",
                           "Distribuidora Norte|Refresco|Bebidas|5.00|58.00|33.00"}));
    EXPECT_EQ(filas(d, "DSResumenProveedores", {"Proveedor", "vendidos", "total", "ganancia"}),
              QStringList({"|1.00|24.80|14.80", "Abarrotes Sur|5.00|25.00|12.50",
                           "Distribuidora Norte|5.00|58.00|33.00"}));
    // The user and the credit sale narrow both datasets.
    const ReportData beatriz = ganancias(TGananciasPor::Proveedor, 2, true);
    EXPECT_EQ(filas(beatriz, "DSResumenProveedores", {"Proveedor", "total"}),
              QStringList({"|24.80", "Abarrotes Sur|5.00"}));
}

TEST_P(RepGananciasTest, PorVendedorSeparaCadaProductoPorQuienLoVendio) {
    EXPECT_EQ(
        filas(ganancias(TGananciasPor::Vendedor), "DSGanXVendedor",
              {"Vendedor", "Codigovendedor", "producto", "NomFamilia", "vendidos", "total", "ganancia"}),
        QStringList({"Diana Ruiz|2|Galletas|null|1.00|24.80|14.80", "null|0|Pan|Panadería|4.00|20.00|10.00",
                     "Diana Ruiz|2|Pan|Panadería|1.00|5.00|2.50",
                     "Carlos Méndez|1|Refresco|Bebidas|5.00|58.00|33.00"}));
    EXPECT_EQ(
        filas(ganancias(TGananciasPor::Vendedor, 1), "DSGanXVendedor", {"Vendedor", "producto", "vendidos"}),
        QStringList({"Carlos Méndez|Refresco|5.00"}));
}

QUVO_MOTORES(RepGananciasTest);

} // namespace

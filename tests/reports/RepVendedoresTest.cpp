/*
 * Checks two salesperson reports: the sales listed for chosen salespeople and the commissions
 * earned. The helpers ventas and comisiones fix the period and run one report each, so a test
 * varies only the salespeople, the flags or the stored rows. The two reports connect: a note's
 * commission in the first is the sum of what each salesperson gets for it in the second.
 */
#include "CobranzaMes.h"
#include "DatosPrueba.h"
#include "reports/RepComVendedores.h"
#include "reports/RepVentasXVendedor.h"
#include "shell/Contexto.h"

using platform::report::ReportData;
using prueba::filas;

namespace {

class RepVendedoresTest : public prueba::PruebaCobranza {
protected:
    ReportData ventas(const QList<qint64>& vendedores, bool nuevos = false, bool porVendedor = false) {
        TFiltroVentasXVendedor f;
        f.Desde = kDesde;
        f.Hasta = kHasta;
        f.Vendedores = vendedores;
        f.SoloClientesNuevos = nuevos;
        f.PorVendedor = porVendedor;
        ReportData d;
        DatosVentasXVendedor(*ctx, f, d);
        return d;
    }
    ReportData comisiones(bool soloPagadas) {
        ReportData d;
        DatosComVendedores(*ctx, {kDesde, kHasta, soloPagadas}, d);
        return d;
    }
};

// Sumcot of note 2 is 1.24 for Carlos plus 0.25 for Ana, 1.49 in all, listed under Ana because the
// note is hers. Cash notes come before credit ones and, within the credit ones, the customer
// without category comes first.
TEST_P(RepVendedoresTest, UnaFilaPorVentaConClienteComisionPagoYCategoria) {
    const ReportData d = ventas({1, 2, 3});
    // Note 3 has no salesperson and is never listed; note 2's commission adds its two lines,
    // whoever sold each.
    EXPECT_EQ(
        filas(d, "FDVentasXVendedor",
              {"id", "cliente", "clienteId", "Vendedor", "Sumcot", "TipoNota", "CategoriaCliente", "total"}),
        QStringList({"1|Ferretería Sol|7|Carlos|1.00|Contado|Mayoreo|23.20",
                     "2|Abarrotes Luna|8|Ana|1.49|Contado|Menudeo|29.80",
                     "11|Cocina Rosa|9|Carlos|2.00|Credito|null|24.80",
                     "4|Ferretería Sol|7|Ana|1.00|Credito|Mayoreo|20.00",
                     "12|Abarrotes Luna|8|Ana|0.50|Credito|Menudeo|10.00"}));
    EXPECT_EQ(d.variable(QStringLiteral("Fecha1")).toString(), QStringLiteral("01/11/2026"));
    EXPECT_EQ(d.variable(QStringLiteral("Fecha2")).toString(), QStringLiteral("30/11/2026"));
}

TEST_P(RepVendedoresTest, LosVendedoresElOrdenYLosClientesNuevosEligenLasVentas) {
    const struct {
        QList<qint64> vendedores;
        // nuevos drops the notes of customers who bought before the period: without it salesperson
        // 1 has notes 1 and 11, with it only 11, as note 1 belongs to customer 7.
        bool nuevos, porVendedor;
        QStringList notas;
    } casos[] = {
        // By salesperson, customers without category first within each.
        {{1, 2, 3}, false, true, {"11", "1", "4", "2", "12"}},
        {{2}, false, false, {"2", "4", "12"}},
        {{3}, false, false, {}},
        // Customer 7 bought a second before the period: none of their sales is a new customer's.
        {{1, 2, 3}, true, false, {"2", "11", "12"}},
        {{1}, true, true, {"11"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(filas(ventas(c.vendedores, c.nuevos, c.porVendedor), "FDVentasXVendedor", {"id"}), c.notas)
            << c.vendedores.size() << c.nuevos << c.porVendedor;
}

TEST_P(RepVendedoresTest, ComisionesPorVentaYVendedorConSuResumenPorFamilia) {
    const struct {
        bool soloPagadas;
        QStringList detalle, resumen;
    } casos[] = {
        {false,
         {"1|Carlos|1|1.00|23.20", "1|Carlos|2|1.24|29.80", "1|Carlos|11|2.00|24.80", "2|Ana|2|0.25|29.80",
          "2|Ana|4|1.00|20.00", "2|Ana|12|0.50|10.00"},
         {"1|0|null|2.00|49.60|3.24", "1|1|Bebidas|2.00|23.20|1.00", "2|2|Panadería|7.00|35.00|1.75"}},
        // Note 4 still owes one instalment and is left out; note 12, paid in two instalments,
        // counts once. The summary follows the same sales.
        {true,
         {"1|Carlos|1|1.00|23.20", "1|Carlos|2|1.24|29.80", "1|Carlos|11|2.00|24.80", "2|Ana|2|0.25|29.80",
          "2|Ana|12|0.50|10.00"},
         {"1|0|null|2.00|49.60|3.24", "1|1|Bebidas|2.00|23.20|1.00", "2|2|Panadería|3.00|15.00|0.75"}},
    };
    for (const auto& c : casos) {
        const ReportData d = comisiones(c.soloPagadas);
        EXPECT_EQ(
            filas(d, "FdComVendedores", {"vendedor", "NomVendedor", "Saldo", "totalComision", "totalnota"}),
            c.detalle)
            << c.soloPagadas;
        EXPECT_EQ(filas(d, "DsResumenFamilias",
                        {"vendedor", "Familia", "NomFamilia", "Cantidad", "totalnotas", "totalComision"}),
                  c.resumen)
            << c.soloPagadas;
    }
}

TEST_P(RepVendedoresTest, UnCreditoSinMarcaDePagoCuentaComoNoPagado) {
    // Credit 5 is the one of note 11, which drops out of the list here. In SQL a NULL is neither
    // equal nor unequal to a value, so a plain comparison with the unpaid mark would miss it.
    sql(QStringLiteral("UPDATE Tbl_App_Credito SET Pagado = NULL WHERE Id = 5"));
    EXPECT_EQ(filas(comisiones(true), "FdComVendedores", {"Saldo"}), QStringList({"1", "2", "2", "12"}));
}

QUVO_MOTORES(RepVendedoresTest);

} // namespace

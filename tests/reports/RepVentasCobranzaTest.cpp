/*
 * Checks the report that places sales by the day their money came in: a cash sale on its own date,
 * a credit sale on the day its last instalment was paid. The helper cobrado runs the report for
 * some salespeople and a period and turns each row into one line of text, which the first test
 * compares in order. The second test looks at the columns and the period variables.
 */
#include "CobranzaMes.h"
#include "DatosPrueba.h"
#include "reports/ConsultaReporte.h"
#include "reports/RepVentasGananciasCobranza.h"
#include "shell/Contexto.h"

using platform::report::ReportData;

namespace {

class RepVentasCobranzaTest : public prueba::PruebaCobranza {
protected:
    // "Id|salesperson|customer|day the money came in|total|profit".
    QStringList cobrado(const QList<qint64>& vendedores, const QDate& desde = kDesde,
                        const QDate& hasta = kHasta) {
        ReportData d;
        DatosVentasCobranza(*ctx, {desde, hasta, vendedores}, d);
        const platform::report::Dataset* ds = d.dataset(QStringLiteral("DSVentasCobranza"));
        QStringList r;
        // filas gives one string per row, here already joined as total and profit, so at(i)
        // belongs to row i and the finished line has six fields.
        const QStringList cifras = prueba::filas(*ds, {"Total", "Ganancia"});
        for (int i = 0; i < ds->rowCount(); ++i)
            r << QStringList{ds->value(i, QStringLiteral("Id")).toString(),
                             ds->value(i, QStringLiteral("NomVendedor")).toString(),
                             ds->value(i, QStringLiteral("Nomcliente")).toString(),
                             reportes::ComoFecha(ds->value(i, QStringLiteral("FechaLiq")))
                                 .toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                             cifras.at(i)}
                     .join(u'|');
        return r;
    }
};

// The settlement decides, not the sale: note 10 from October falls in November, and note 12 is
// listed only in the December case. Rows go by salesperson and then by day, which puts Carlos's
// note 11 of the 20th before Ana's note 2 of the 1st.
TEST_P(RepVentasCobranzaTest, VentasDeContadoDelPeriodoYCreditosLiquidadosEnEl) {
    const struct {
        QList<qint64> vendedores;
        QDate desde, hasta;
        QStringList filas;
    } casos[] = {
        // Note 10, sold in October in two instalments, is listed once, on the day the second was
        // paid; note 4 still owes one and note 12 was settled in December; note 3 has no
        // salesperson.
        {{1, 2, 3},
         kDesde,
         kHasta,
         {"1|Carlos|Ferretería Sol|01/11/2026 00:00|23.20|13.20",
          "11|Carlos|Cocina Rosa|20/11/2026 12:00|24.80|14.80",
          "2|Ana|Abarrotes Luna|01/11/2026 13:30|29.80|17.30",
          "10|Ana|Ferretería Sol|10/11/2026 12:00|34.80|19.80"}},
        {{2},
         kDesde,
         kHasta,
         {"2|Ana|Abarrotes Luna|01/11/2026 13:30|29.80|17.30",
          "10|Ana|Ferretería Sol|10/11/2026 12:00|34.80|19.80"}},
        // A period that holds only the first instalment of note 10 does not hold its settlement.
        {{2}, QDate(2026, 11, 5), QDate(2026, 11, 5), {}},
        {{2},
         QDate(2026, 12, 1),
         QDate(2026, 12, 31),
         {"6|Ana|Abarrotes Luna|01/12/2026 00:00|5.00|2.50",
          "12|Ana|Abarrotes Luna|02/12/2026 12:00|10.00|5.00"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(cobrado(c.vendedores, c.desde, c.hasta), c.filas) << c.vendedores.size() << c.desde.day();
}

TEST_P(RepVentasCobranzaTest, LlevaLasColumnasDeLaNotaYElPeriodo) {
    ReportData d;
    DatosVentasCobranza(*ctx, {kDesde, kHasta, {1}}, d);
    const QStringList columnas = d.dataset(QStringLiteral("DSVentasCobranza"))->fields();
    // Upper and lower case are ignored in the names, so a column counts as present however its
    // letters are cased.
    for (const char* c : {"Id", "Total", "Fecha", "Credito", "Cliente", "Vendedor", "EfectivoPagado",
                          "Almacen", "Nomcliente", "FechaLiq", "Ganancia", "NomVendedor"})
        EXPECT_TRUE(columnas.contains(QString::fromLatin1(c), Qt::CaseInsensitive)) << c;
    EXPECT_EQ(d.variable(QStringLiteral("Fecha1")).toString(), QStringLiteral("01/11/2026"));
    EXPECT_EQ(d.variable(QStringLiteral("Fecha2")).toString(), QStringLiteral("30/11/2026"));
}

QUVO_MOTORES(RepVentasCobranzaTest);

} // namespace

/*
 * Checks the point lists behind the sales and collection charts against rows written to the
 * database before each test. The fixture starts from a shared month of data and adds rows that
 * count in some charts and not in others. Each test asks for a date range, flattens the points to
 * text and compares whole lists, so order, labels and absent points all matter.
 */
#include "reports/Graficas.h"
#include "DatosPrueba.h"
#include "VentasMes.h"
#include "shell/Contexto.h"
#include "support/Filas.h"
#include "support/Instalacion.h"

namespace {

QStringList puntos(const QList<TPuntoGrafica>& ps, bool conFecha = false) {
    QStringList r;
    for (const TPuntoGrafica& p : ps)
        r << p.Etiqueta + u'|' + QString::number(p.Valor, 'f', 2) +
                 (conFecha ? u'|' + p.Fecha.toString(QStringLiteral("dd/MM HH:mm")) : QString());
    return r;
}

// The month, a layaway payment header of 50.00 at 13:10 on 3 November and a zero-total sale, and
// credit payments in September and November.
class GraficasTest : public prueba::PruebaBase {
protected:
    void SetUp() override {
        PruebaBase::SetUp();
        prueba::escribirMes(ctx->cnn);
        sql(QStringLiteral("UPDATE Tbl_App_Saldos SET Tipo = 'Apartado', Total = 50 WHERE Id = 6"));
        sql(QStringLiteral("UPDATE Tbl_App_Saldos SET Fecha = :f WHERE Id = 6"),
            {{"f", QDateTime(QDate(2026, 11, 3), QTime(13, 10))}});
        // The zero total tells two rules apart: the period chart gives no point for 20 November,
        // while the hour chart still shows 16|0.00.
        prueba::insertar(ctx->cnn, "Tbl_App_Saldos",
                         {{"Id", 40},
                          {"Fecha", QDateTime(QDate(2026, 11, 20), QTime(16, 0))},
                          {"Tipo", "Venta"},
                          {"Total", 0.0},
                          {"Factura", "0"},
                          {"Sincronizado", false}});
        for (auto [id, fecha, cantidad] : {std::tuple{1, QDateTime(QDate(2026, 9, 10), QTime(11, 0)), 100.0},
                                           std::tuple{2, QDateTime(QDate(2026, 11, 15), QTime(12, 0)), 30.0}})
            prueba::insertar(ctx->cnn, "Tbl_App_SaldosCredito",
                             {{"Id", id}, {"Fecha", fecha}, {"Cantidad", cantidad}, {"Cliente", 7}});
    }
};

// Header 6, now a layaway, leaves no point on 3 November. The daily points of November add up to
// the monthly one: 53.00 + 34.80 + 20.00 = 107.80.
TEST_P(GraficasTest, VentasPorMesYPorDiaSinOtrosTiposNiTotalesEnCero) {
    EXPECT_EQ(puntos(VentasPorPeriodo(*ctx, QDate(2026, 9, 1), QDate(2026, 12, 31), true)),
              QStringList({"oct/2026|11.60", "nov/2026|107.80"}));
    EXPECT_EQ(
        puntos(VentasPorPeriodo(*ctx, QDate(2026, 10, 31), QDate(2026, 11, 30), false)),
        QStringList({"31/oct/2026|11.60", "01/nov/2026|53.00", "02/nov/2026|34.80", "30/nov/2026|20.00"}));
}

// Neither type nor amount filters here: the hours add up to 157.80, which is November's 107.80 of
// sales plus the layaway's 50.00, counted at 13.
TEST_P(GraficasTest, VentasPorHoraCuentanTodoEncabezadoEnOrdenDeHora) {
    QStringList horas;
    for (const TPuntoGrafica& p : VentasPorHora(*ctx, QDate(2026, 11, 1), QDate(2026, 11, 30)))
        horas << QString::number(p.Hora) + u'|' + QString::number(p.Valor, 'f', 2);
    EXPECT_EQ(horas, QStringList({"0|23.20", "9|34.80", "13|79.80", "16|0.00", "23|20.00"}));
}

// A month with nothing to add gives no point at all, so September is absent from the sales and
// October from the collection.
TEST_P(GraficasTest, VentasContraCobranzaPorMes) {
    const QDate desde(2026, 9, 1), hasta(2026, 12, 31);
    EXPECT_EQ(puntos(VentasTotalesPorMes(*ctx, desde, hasta), true),
              QStringList({"Oct./2026|11.60|31/10 23:59", "Nov./2026|107.80|01/11 00:00"}));
    EXPECT_EQ(puntos(CobranzaPorMes(*ctx, desde, hasta), true),
              QStringList({"Sept./2026|100.00|10/09 11:00", "Nov./2026|30.00|15/11 12:00"}));
    EXPECT_TRUE(VentasTotalesPorMes(*ctx, QDate(2025, 1, 1), QDate(2025, 12, 31)).isEmpty());
}

QUVO_MOTORES(GraficasTest);

} // namespace

/*
 * Turns rows of sales and credit payments into chart points, with one grouped statement per chart.
 * Year, month, day and hour expressions come from the connection's dialect, so the grouping
 * follows the database in use. The period is bound as whole-day limits, and the rows are then read
 * by column position, so a select list and its reading loop must change together. The two monthly
 * series share one statement builder and one reader and differ in table, summed column, condition
 * and month names. Groups without rows give no point, so an empty period gives an empty list.
 */
#include "reports/Graficas.h"

#include "reports/ConsultaReporte.h"

#include <QLocale>
#include <algorithm>

using namespace reportes;

namespace {

// The locale's short name may end in a full stop, so "nov." becomes "nov" before the year is
// joined to it.
QString mesCorto(int mes) {
    return QLocale(QLocale::Spanish, QLocale::Mexico).monthName(mes, QLocale::ShortFormat).remove(u'.');
}

// The table, sum and condition are joined into the SQL as they stand, so callers pass fixed text
// here and leave values to bound parameters. A condition has to start with " AND " because it
// directly follows the BETWEEN. The select order of year, month, first date and sum is the one
// meses() reads as columns 0 to 3.
QString porMes(platform::db::Connection& cnn, const QString& tabla, const QString& suma,
               const QString& condicion) {
    const auto& d = cnn.dialect();
    const QString ano = d.datePart(QStringLiteral("year"), QStringLiteral("Fecha"));
    const QString mes = d.datePart(QStringLiteral("month"), QStringLiteral("Fecha"));
    return QStringLiteral("SELECT ") + ano + QStringLiteral(" AS ano, ") + mes +
           QStringLiteral(" AS mes, MIN(Fecha) AS fecha, SUM(") + suma + QStringLiteral(") AS ventas FROM ") +
           tabla + QStringLiteral(" WHERE Fecha BETWEEN :fecha1 AND :fecha2") + condicion +
           QStringLiteral(" GROUP BY ") + ano + QStringLiteral(", ") + mes +
           QStringLiteral(" ORDER BY ano, mes");
}

QList<TPuntoGrafica> meses(platform::db::Connection& cnn, const QString& sql, const QDate& desde,
                           const QDate& hasta, const char* const nombres[12]) {
    QSqlQuery q = platform::db::exec(cnn, sql, ParametrosPeriodo(LimitesDelPeriodo(desde, hasta)));
    QList<TPuntoGrafica> r;
    while (q.next()) {
        TPuntoGrafica p;
        const int mes = q.value(1).toInt();
        // Months run from 1 and the array from 0: March gives (3 + 11) % 12 = 2, "Mar.", and
        // December gives 23 % 12 = 11, "Dic.". The modulo also keeps a month of 0 inside the
        // array.
        p.Etiqueta = QString::fromUtf8(nombres[(mes + 11) % 12]) + u'/' + QString::number(q.value(0).toInt());
        p.Fecha = ComoFecha(q.value(2));
        p.Valor = q.value(3).toDouble();
        r << p;
    }
    return r;
}

// The two name tables differ only in September, "Sep." here and "Sept." below, so that month's
// labels are not equal strings across the two series.
const char* const kMesesVentas[12] = {"Ene.", "Feb.", "Mar.", "Abr.", "May.", "Jun.",
                                      "Jul.", "Ago.", "Sep.", "Oct.", "Nov.", "Dic."};
const char* const kMesesCobranza[12] = {"Ene.", "Feb.", "Mar.",  "Abr.", "May.", "Jun.",
                                        "Jul.", "Ago.", "Sept.", "Oct.", "Nov.", "Dic."};

} // namespace

QList<TPuntoGrafica> VentasPorPeriodo(TContexto& ctx, const QDate& desde, const QDate& hasta, bool mensual) {
    platform::db::Connection& cnn = ctx.cnn;
    const auto& d = cnn.dialect();
    QString grupo = d.datePart(QStringLiteral("year"), QStringLiteral("Fecha")) + QStringLiteral(", ") +
                    d.datePart(QStringLiteral("month"), QStringLiteral("Fecha"));
    if (!mensual)
        grupo += QStringLiteral(", ") + d.datePart(QStringLiteral("day"), QStringLiteral("Fecha"));
    // The grouping parts are not selected; the group's latest date stands for them, since every
    // row of a group shares the month, or the day, that the label shows.
    QSqlQuery q = platform::db::exec(
        cnn,
        QStringLiteral("SELECT MAX(Fecha) AS ultima, SUM(Total) AS TotalSuma FROM Tbl_App_Saldos WHERE Fecha "
                       "BETWEEN :fecha1 AND :fecha2 AND Tipo = 'Venta' AND Total > 0 GROUP BY ") +
            grupo + QStringLiteral(" ORDER BY MAX(Fecha)"),
        ParametrosPeriodo(LimitesDelPeriodo(desde, hasta)));
    QList<TPuntoGrafica> r;
    while (q.next()) {
        const QDate dia = ComoFecha(q.value(0)).date();
        TPuntoGrafica p;
        // For 5 November 2026 the daily label is "05/" + "nov" + "/2026"; the monthly one drops
        // the day part.
        p.Etiqueta = (mensual ? QString() : dia.toString(QStringLiteral("dd/"))) + mesCorto(dia.month()) +
                     u'/' + QString::number(dia.year());
        p.Valor = q.value(1).toDouble();
        r << p;
    }
    return r;
}

// The same hour of different days falls into one group: sales at 10:15 on Monday and 10:40 on
// Tuesday both add to hour 10. There is no filter on kind or total here, unlike in
// VentasPorPeriodo.
QList<TPuntoGrafica> VentasPorHora(TContexto& ctx, const QDate& desde, const QDate& hasta) {
    platform::db::Connection& cnn = ctx.cnn;
    const QString hora = cnn.dialect().datePart(QStringLiteral("hour"), QStringLiteral("Fecha"));
    QSqlQuery q =
        platform::db::exec(cnn,
                           QStringLiteral("SELECT SUM(Total) AS totalfinal, ") + hora +
                               QStringLiteral(" AS Hora FROM Tbl_App_Saldos WHERE Fecha BETWEEN :fecha1 "
                                              "AND :fecha2 GROUP BY ") +
                               hora + QStringLiteral(" ORDER BY ") + hora + QStringLiteral(" DESC"),
                           ParametrosPeriodo(LimitesDelPeriodo(desde, hasta)));
    QList<TPuntoGrafica> r;
    while (q.next()) {
        TPuntoGrafica p;
        p.Valor = q.value(0).toDouble();
        p.Hora = q.value(1).toInt();
        p.Etiqueta = QString::number(p.Hora);
        r << p;
    }
    // The rows arrive from the latest hour down, and the points are promised in rising order.
    std::sort(r.begin(), r.end(),
              [](const TPuntoGrafica& a, const TPuntoGrafica& b) { return a.Hora < b.Hora; });
    return r;
}

// Only the kind is filtered, so zero and negative totals enter the sum, while VentasPorPeriodo
// leaves them out.
QList<TPuntoGrafica> VentasTotalesPorMes(TContexto& ctx, const QDate& desde, const QDate& hasta) {
    platform::db::Connection& cnn = ctx.cnn;
    return meses(cnn,
                 porMes(cnn, QStringLiteral("Tbl_App_Saldos"), QStringLiteral("Total"),
                        QStringLiteral(" AND Tipo = 'Venta'")),
                 desde, hasta, kMesesVentas);
}

QList<TPuntoGrafica> CobranzaPorMes(TContexto& ctx, const QDate& desde, const QDate& hasta) {
    platform::db::Connection& cnn = ctx.cnn;
    return meses(cnn, porMes(cnn, QStringLiteral("Tbl_App_SaldosCredito"), QStringLiteral("Cantidad"), {}),
                 desde, hasta, kMesesCobranza);
}

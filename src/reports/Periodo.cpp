/*
 * Computes report and chart periods from stored preset texts and a given current moment, so the
 * results depend on the arguments and not on the clock. The starting dates keep the time of day of
 * that moment; LimitesDelPeriodo() takes plain dates and sets the times that a query binds. The
 * presets are compared with their exact Spanish texts, accents included.
 */
#include "reports/Periodo.h"

#include <QStringList>

// " 3 " gives 3, while "0", "-2", "abc" and an empty text give 1.
int CantidadPersonalizada(const QString& valor2) {
    bool ok = false;
    const int n = valor2.trimmed().toInt(&ok);
    return ok && n >= 1 ? n : 1;
}

QDateTime Retroceder(const QDateTime& ahora, int n, const QString& unidad) {
    // Days are steps of exactly 24 hours, whereas weeks are calendar days and keep the clock time
    // across a daylight saving change. The 64-bit product matters because more than 24855 days in
    // seconds would overflow an int.
    if (unidad == QStringLiteral("Días"))
        return ahora.addSecs(-qint64(n) * 24 * 3600);
    if (unidad == QStringLiteral("Semanas"))
        return ahora.addDays(-qint64(n) * 7);
    if (unidad == QStringLiteral("Meses"))
        return ahora.addMonths(-n);
    // Twelve months per year lets addMonths() clamp the day: 29 February 2024 less one year is 28
    // February 2023.
    if (unidad == QStringLiteral("Años"))
        return ahora.addMonths(-12 * n);
    return ahora;
}

namespace {
QDateTime inicioDeMes(const QDateTime& ahora) {
    return QDateTime(QDate(ahora.date().year(), ahora.date().month(), 1), ahora.time());
}
QDateTime inicioDeAno(const QDateTime& ahora) {
    return QDateTime(QDate(ahora.date().year(), 1, 1), ahora.time());
}
} // namespace

TPeriodo PeriodoInicial(const QString& valor1, const QString& valor2, const QString& valor3,
                        const QDateTime& ahora) {
    TPeriodo p{ahora, ahora};
    if (valor1 == QStringLiteral("Hoy"))
        return p;
    // Weeks start on Monday, day 1: on a Wednesday, day 3, the shift is 1 - 3 = -2 days, and on a
    // Monday it is 0.
    if (valor1 == QStringLiteral("Semana Actual"))
        p.Fecha1 = ahora.addDays(1 - ahora.date().dayOfWeek());
    else if (valor1 == QStringLiteral("Año Actual"))
        p.Fecha1 = inicioDeAno(ahora);
    else if (valor1 == QStringLiteral("Personalizado"))
        p.Fecha1 = Retroceder(ahora, CantidadPersonalizada(valor2), valor3);
    else
        p.Fecha1 = inicioDeMes(ahora);
    return p;
}

TPeriodo PeriodoGrafica(const QString& valor1, const QString& valor2, const QString& valor3,
                        const QDateTime& ahora, TGraficaPorOmision omision) {
    // This five-year start survives only for "Personalizado" with an unknown unit; the other
    // branches replace it. From any day of 2026 it is 1 January 2021.
    TPeriodo p{inicioDeAno(ahora).addMonths(-60), ahora};
    // Counted from the first of the month, so 15 May gives 1 February: three full months plus the
    // current one.
    if (valor1 == QStringLiteral("3 Meses"))
        p.Fecha1 = inicioDeMes(ahora).addMonths(-3);
    else if (valor1 == QStringLiteral("6 Meses"))
        p.Fecha1 = inicioDeMes(ahora).addMonths(-6);
    else if (valor1 == QStringLiteral("Año Actual"))
        p.Fecha1 = inicioDeAno(ahora);
    else if (valor1 == QStringLiteral("5 Años"))
        p.Fecha1 = inicioDeAno(ahora).addMonths(-60);
    else if (valor1 == QStringLiteral("Personalizado")) {
        static const QStringList unidades{QStringLiteral("Días"), QStringLiteral("Semanas"),
                                          QStringLiteral("Meses"), QStringLiteral("Años")};
        if (unidades.contains(valor3))
            p.Fecha1 = Retroceder(ahora, CantidadPersonalizada(valor2), valor3);
    } else
        p.Fecha1 =
            omision == TGraficaPorOmision::AnoActual ? inicioDeAno(ahora) : inicioDeMes(ahora).addMonths(-3);
    return p;
}

// Both ends are meant for an inclusive BETWEEN, so equal dates cover one whole day.
TLimites LimitesDelPeriodo(const QDate& desde, const QDate& hasta) {
    return {QDateTime(desde, QTime(0, 0, 0)), QDateTime(hasta, QTime(23, 59, 59))};
}

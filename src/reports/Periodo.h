#pragma once

#include <QDateTime>
#include <QString>

// The dates a report window opens with, from the user's stored preset (values 1 to 3 of the
// report's option), and the whole-day bounds every report statement binds.
struct TPeriodo {
    QDateTime Fecha1;
    QDateTime Fecha2;
};

// The count of a "Personalizado" period as stored (value 2): a text that is not a whole
// number of at least 1 counts as 1, so a hand-edited or empty value never stops the window.
int CantidadPersonalizada(const QString& valor2);

// `ahora` moved back `n` units of `unidad` ("Días", "Semanas", "Meses", "Años"); any other
// unit leaves it as it is. Calendar months keep the day, clamped to the month's last day.
QDateTime Retroceder(const QDateTime& ahora, int n, const QString& unidad);

// Period presets of the report windows: "Hoy", "Semana Actual", "Mes Actual", "Año Actual",
// "Personalizado"; anything else (empty, "En Blanco") the current month.
TPeriodo PeriodoInicial(const QString& valor1, const QString& valor2, const QString& valor3,
                        const QDateTime& ahora);

// Presets of the chart windows: "3 Meses", "6 Meses", "Año Actual", "5 Años", "Personalizado".
// Without a known preset the sales chart shows the current year and the sales versus
// collections chart three months back.
enum class TGraficaPorOmision { AnoActual, TresMeses };
TPeriodo PeriodoGrafica(const QString& valor1, const QString& valor2, const QString& valor3,
                        const QDateTime& ahora, TGraficaPorOmision omision);

// The bounds a run binds: the first day from 00:00:00, the last day up to 23:59:59.
struct TLimites {
    QDateTime Desde;
    QDateTime Hasta;
};
TLimites LimitesDelPeriodo(const QDate& desde, const QDate& hasta);

/*
 * Checks how a stored preset, made of a name, a count and a unit, becomes a date window. The
 * current moment is always passed in, so the results do not depend on the day the tests run.
 * Reports and charts have separate functions with different rules for the start date, but both
 * windows end at the given moment. A last test covers the widening of two dates to whole days.
 */
#include "reports/Periodo.h"

#include <gtest/gtest.h>

namespace {

QDateTime enPeriodo(int a, int m, int d, int h = 10, int min = 30) {
    return QDateTime(QDate(a, m, d), QTime(h, min));
}

struct CasoPeriodo {
    const char* v1;
    const char* v2;
    const char* v3;
    QDateTime ahora;
    QDate desde;
};

// A custom window steps back from the given day, and a day the target month lacks falls to that
// month's last one: 31 May less 3 months is 28 February in 2026 and 29 February in 2028. Counts
// such as 2.5, -3 or an empty text all act as 1, so -3 months from 20 May gives 20 April.
TEST(PeriodoTest, ElPresetGuardadoDaLaFechaInicial) {
    const CasoPeriodo casos[] = {
        {"", "", "", enPeriodo(2026, 5, 20), QDate(2026, 5, 1)}, // never chosen: the current month
        {"En Blanco", "", "", enPeriodo(2026, 5, 20), QDate(2026, 5, 1)},
        {"Hoy", "", "", enPeriodo(2026, 5, 20), QDate(2026, 5, 20)},
        {"Semana Actual", "", "", enPeriodo(2026, 5, 24),
         QDate(2026, 5, 18)}, // a Sunday: Monday six days before
        {"Semana Actual", "", "", enPeriodo(2026, 5, 18), QDate(2026, 5, 18)},
        {"Mes Actual", "", "", enPeriodo(2026, 5, 20), QDate(2026, 5, 1)},
        {"Año Actual", "", "", enPeriodo(2026, 5, 20), QDate(2026, 1, 1)},
        {"Personalizado", "3", "Meses", enPeriodo(2026, 5, 31), QDate(2026, 2, 28)},
        {"Personalizado", "3", "Meses", enPeriodo(2028, 5, 31), QDate(2028, 2, 29)},
        {"Personalizado", "2", "Semanas", enPeriodo(2026, 5, 20), QDate(2026, 5, 6)},
        {"Personalizado", "10", "Días", enPeriodo(2026, 5, 20), QDate(2026, 5, 10)},
        {"Personalizado", "1", "Años", enPeriodo(2028, 2, 29), QDate(2027, 2, 28)},
        {"Personalizado", "4", "Décadas", enPeriodo(2026, 5, 20), QDate(2026, 5, 20)}, // unknown unit: now
        // A count that is not a whole number counts as 1 instead of stopping the window.
        {"Personalizado", "2.5", "Días", enPeriodo(2026, 5, 20), QDate(2026, 5, 19)},
        {"Personalizado", "", "Días", enPeriodo(2026, 5, 20), QDate(2026, 5, 19)},
        {"Personalizado", "-3", "Meses", enPeriodo(2026, 5, 20), QDate(2026, 4, 20)},
    };
    for (const CasoPeriodo& c : casos) {
        const TPeriodo p = PeriodoInicial(QString::fromUtf8(c.v1), QString::fromUtf8(c.v2),
                                          QString::fromUtf8(c.v3), c.ahora);
        // Only the day of the start is compared, so its time of day is left open here; the end
        // must match to the minute given in the case.
        EXPECT_EQ(p.Fecha1.date(), c.desde) << c.v1 << " " << c.v2 << " " << c.v3;
        EXPECT_EQ(p.Fecha2, c.ahora) << c.v1;
    }
}

// Fixed presets snap to the start of a month or year: 3 months back from 31 May is 1 February, not
// 28 February. Custom ones keep the day, so 2 months back is 31 March. A custom preset without a
// unit gives the same start as 5 years, unlike the report presets, where an unknown unit gives the
// current day.
TEST(PeriodoTest, LosPresetsDeLasGraficas) {
    const QDateTime ahora = enPeriodo(2026, 5, 31);
    struct Caso {
        const char* v1;
        const char* v2;
        const char* v3;
        // Decides the start only when the preset is empty; the case with a stored current year and
        // a default of three months shows that the stored choice wins.
        TGraficaPorOmision omision;
        QDate desde;
    };
    const Caso casos[] = {
        {"3 Meses", "", "", TGraficaPorOmision::AnoActual, QDate(2026, 2, 1)},
        {"6 Meses", "", "", TGraficaPorOmision::AnoActual, QDate(2025, 11, 1)},
        {"Año Actual", "", "", TGraficaPorOmision::TresMeses, QDate(2026, 1, 1)},
        {"5 Años", "", "", TGraficaPorOmision::AnoActual, QDate(2021, 1, 1)},
        {"Personalizado", "2", "Semanas", TGraficaPorOmision::AnoActual, QDate(2026, 5, 17)},
        {"Personalizado", "2", "Meses", TGraficaPorOmision::AnoActual, QDate(2026, 3, 31)},
        {"Personalizado", "x", "Años", TGraficaPorOmision::AnoActual, QDate(2025, 5, 31)},
        {"Personalizado", "2", "", TGraficaPorOmision::AnoActual, QDate(2021, 1, 1)},
        {"", "", "", TGraficaPorOmision::AnoActual, QDate(2026, 1, 1)},
        {"", "", "", TGraficaPorOmision::TresMeses, QDate(2026, 2, 1)},
    };
    for (const Caso& c : casos) {
        const TPeriodo p = PeriodoGrafica(QString::fromUtf8(c.v1), QString::fromUtf8(c.v2),
                                          QString::fromUtf8(c.v3), ahora, c.omision);
        EXPECT_EQ(p.Fecha1.date(), c.desde) << c.v1 << " " << c.v2 << " " << c.v3;
        EXPECT_EQ(p.Fecha2, ahora);
    }
}

// The upper limit stops at the last whole second, 23:59:59, so it is meant for an inclusive
// comparison.
TEST(PeriodoTest, LosLimitesCubrenDiasEnteros) {
    const TLimites l = LimitesDelPeriodo(QDate(2026, 11, 1), QDate(2026, 11, 30));
    EXPECT_EQ(l.Desde, QDateTime(QDate(2026, 11, 1), QTime(0, 0, 0)));
    EXPECT_EQ(l.Hasta, QDateTime(QDate(2026, 11, 30), QTime(23, 59, 59)));
}

} // namespace

/*
 * Checks that keepSystemZoneLoaded changes no local time reading when TZ is unset and leaves alone
 * a TZ that is already set. The first test takes the same readings before and after the call and
 * compares them pair by pair, while the second looks at the variable alone. Both change the
 * environment of the whole process, so an EntornoTZ has to exist before the first change.
 */
#include "platform/core/Clock.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>

namespace {

// TZ as it was, put back when the test ends (the zone read again with it).
class EntornoTZ {
public:
    EntornoTZ() {
        if (qEnvironmentVariableIsSet("TZ"))
            antes_ = qgetenv("TZ");
    }
    ~EntornoTZ() {
        if (antes_)
            qputenv("TZ", *antes_);
        else
            qunsetenv("TZ");
        tzset();
    }
    EntornoTZ(const EntornoTZ&) = delete;
    EntornoTZ& operator=(const EntornoTZ&) = delete;

private:
    // Empty when TZ was not set at all, so that the destructor removes the variable instead of
    // leaving it set to nothing.
    std::optional<QByteArray> antes_;
};

// Local moments across a year and at both ends of a day, with what they mean in UTC and how they
// print.
struct Lectura {
    qint64 utc;
    int desfase;
    QString texto;
    QByteArray zona;
};

std::vector<Lectura> leer() {
    std::vector<Lectura> r;
    for (int mes = 1; mes <= 12; ++mes)
        for (const QTime hora : {QTime(0, 0), QTime(2, 30), QTime(23, 59, 59, 999)}) {
            const QDateTime local(QDate(2026, mes, 1), hora);
            // Goes through UTC and back, one hour later and in whole seconds, so both conversions
            // are exercised: 23:59:59.999 prints as 00:59:59.000 of the next day unless the offset
            // changes in between.
            const QDateTime desdeUtc = QDateTime::fromSecsSinceEpoch(local.toSecsSinceEpoch() + 3600);
            r.push_back({local.toMSecsSinceEpoch(), local.offsetFromUtc(),
                         desdeUtc.toString(Qt::ISODateWithMs), QTimeZone::systemTimeZoneId()});
        }
    return r;
}

bool operator==(const Lectura& a, const Lectura& b) {
    return a.utc == b.utc && a.desfase == b.desfase && a.texto == b.texto && a.zona == b.zona;
}

} // namespace

TEST(ZonaDelSistema, UnsetZoneIsLoadedOnceAndReadsTheSame) {
    if (!QFileInfo::exists(QStringLiteral("/etc/localtime")))
        GTEST_SKIP() << "el sistema no guarda su zona en /etc/localtime";
    EntornoTZ entorno;
    qunsetenv("TZ");
    tzset();
    const std::vector<Lectura> antes = leer();
    platform::Clock::keepSystemZoneLoaded();
    EXPECT_EQ(qgetenv("TZ"), QByteArray(":/etc/localtime"));
    const std::vector<Lectura> despues = leer();
    ASSERT_EQ(antes.size(), despues.size());
    for (size_t i = 0; i < antes.size(); ++i)
        EXPECT_TRUE(antes[i] == despues[i])
            << i << ": " << qPrintable(antes[i].texto) << " / " << qPrintable(despues[i].texto);
}

TEST(ZonaDelSistema, ZoneChosenByTheUserIsKept) {
    EntornoTZ entorno;
    for (const QByteArray& zona : {QByteArray("America/Mexico_City"), QByteArray("UTC"), QByteArray("")}) {
        qputenv("TZ", zona);
        tzset();
        platform::Clock::keepSystemZoneLoaded();
        EXPECT_EQ(qgetenv("TZ"), zona);
        // qgetenv gives an empty array for an unset variable too, so this check is what proves
        // that TZ is still there.
        EXPECT_TRUE(qEnvironmentVariableIsSet("TZ"));
    }
}

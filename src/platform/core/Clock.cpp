#include "platform/core/Clock.h"

#include <QFileInfo>
#include <QtGlobal>
#include <ctime>

namespace platform {

namespace {
QDateTime& fixedNow() {
    static QDateTime value;
    return value;
}
} // namespace

QDateTime Clock::now() {
    const QDateTime& fixed = fixedNow();
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

void Clock::set(const QDateTime& at) {
    fixedNow() = at;
}

void Clock::keepSystemZoneLoaded() {
#ifdef Q_OS_LINUX
    // The file name the library reads by default, named: Qt reads this value as the system zone too.
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
        return;
    qputenv("TZ", ":/etc/localtime");
    tzset();
#endif
}

} // namespace platform

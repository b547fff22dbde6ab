#include "platform/core/Log.h"

#include "platform/core/Clock.h"

#include <QFile>
#include <QMutex>
#include <QTextStream>
#include <cstdio>

namespace platform {

namespace {
QMutex& logMutex() {
    static QMutex m;
    return m;
}
QString& logPath() {
    static QString p;
    return p;
}
} // namespace

void setLogFile(const QString& path) {
    QMutexLocker lock(&logMutex());
    logPath() = path;
}

void logWarning(const QString& where, const QString& message) {
    const QString line =
        Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + " [" + where + "] " + message;
    QMutexLocker lock(&logMutex());
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    if (logPath().isEmpty())
        return;
    QFile f(logPath());
    if (f.open(QIODevice::Append | QIODevice::Text)) {
        QTextStream out(&f);
        out << line << '\n';
    }
}

} // namespace platform

#include "platform/core/Log.h"

#include "platform/core/Clock.h"

#include <QFile>
#include <QMutex>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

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

QString writeAll(int fd, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return QString::fromLocal8Bit(std::strerror(n < 0 ? errno : ENOSPC));
        done += n;
    }
    return {};
}

QString appendToFile(const QString& path, const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    QString error = writeAll(fd, bytes);
    if (::close(fd) != 0 && error.isEmpty() && errno != EINTR)
        error = QString::fromLocal8Bit(std::strerror(errno));
    return error;
}

} // namespace platform

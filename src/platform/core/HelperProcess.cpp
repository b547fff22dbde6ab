#include "platform/core/HelperProcess.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <climits>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace platform {

namespace {

// Enough of standard error to say why a helper failed.
constexpr qsizetype kErroresGuardados = 64 * 1024;

} // namespace

HelperRun runHelper(const QString& program, const QStringList& arguments, const HelperLimits& limits,
                    const HelperLine& onLine) {
    HelperRun r;
    QProcess p;
#if defined(__SANITIZE_ADDRESS__)
    // A sanitized helper runs several times slower than a shop's build: its time grows alike, so
    // what the limit stops is a helper that hangs, not the sanitizer's work.
    const int timeoutMs = static_cast<int>(std::min<qint64>(qint64(limits.timeoutMs) * 10, INT_MAX));
    // AddressSanitizer reserves terabytes of address space as it starts, so no address-space
    // limit lets a helper of a sanitized build start: its runtime holds the limit instead, at three
    // times the helper's, as its shadow, red zones and quarantine come on top of what the helper
    // holds.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":hard_rss_limit_mb=") +
                   QString::number(std::max<qint64>((limits.memory * 3) >> 20, 1)));
    p.setProcessEnvironment(env);
#else
    const int timeoutMs = limits.timeoutMs;
#if defined(Q_OS_UNIX)
    const qint64 memory = limits.memory;
    p.setChildProcessModifier([memory] {
        const rlimit limit{static_cast<rlim_t>(memory), static_cast<rlim_t>(memory)};
        setrlimit(RLIMIT_AS, &limit);
    });
#endif
#endif
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QByteArray pendingLine;
    const auto stop = [&](HelperRun::Outcome why, const QString& detail) {
        if (r.outcome != HelperRun::Outcome::NotStarted)
            return;
        r.outcome = why;
        r.detail = detail;
        p.kill();
    };
    QObject::connect(&p, &QProcess::readyReadStandardOutput, &loop, [&] {
        // Taken as it comes, so a helper that writes without end is stopped at the cap, not at
        // the end of the program's memory.
        r.output += p.readAllStandardOutput();
        if (r.output.size() > limits.output) {
            r.output.clear();
            stop(HelperRun::Outcome::OutputTooLong,
                 QStringLiteral("wrote more than %1 bytes").arg(limits.output));
        }
    });
    QObject::connect(&p, &QProcess::readyReadStandardError, &loop, [&] {
        const QByteArray more = p.readAllStandardError();
        r.errors += more;
        if (r.errors.size() > kErroresGuardados)
            r.errors = r.errors.right(kErroresGuardados);
        if (!onLine)
            return;
        pendingLine += more;
        for (qsizetype end; (end = pendingLine.indexOf('\n')) >= 0;) {
            const QByteArray line = pendingLine.left(end);
            pendingLine.remove(0, end + 1);
            if (!onLine(line)) {
                stop(HelperRun::Outcome::Stopped, QStringLiteral("stopped by the caller"));
                return;
            }
        }
        if (pendingLine.size() > kErroresGuardados)
            pendingLine.clear();
    });
    QObject::connect(&p, &QProcess::finished, &loop, [&] { loop.quit(); });
    QObject::connect(&p, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        stop(HelperRun::Outcome::TimedOut, QStringLiteral("did not end in %1 s").arg(timeoutMs / 1000));
    });
    QTimer beat;
    if (onLine && limits.beatMs > 0) {
        QObject::connect(&beat, &QTimer::timeout, &loop, [&] {
            if (!onLine({}))
                stop(HelperRun::Outcome::Stopped, QStringLiteral("stopped by the caller"));
        });
        beat.start(limits.beatMs);
    }
    p.start(program, arguments, QIODevice::ReadOnly);
    if (!p.waitForStarted(timeoutMs)) {
        r.detail = QStringLiteral("%1 could not start: %2").arg(program, p.errorString());
        return r;
    }
    deadline.start(timeoutMs);
    if (p.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(-1);
    }
    if (r.outcome != HelperRun::Outcome::NotStarted) {
        r.output.clear();
        return r;
    }
    // What the helper wrote after the last signal.
    r.output += p.readAllStandardOutput();
    r.errors += p.readAllStandardError();
    if (r.output.size() > limits.output) {
        r.output.clear();
        r.outcome = HelperRun::Outcome::OutputTooLong;
        r.detail = QStringLiteral("wrote more than %1 bytes").arg(limits.output);
        return r;
    }
    if (p.exitStatus() != QProcess::NormalExit) {
        r.output.clear();
        r.outcome = HelperRun::Outcome::Crashed;
        r.detail = QStringLiteral("ended by a signal (%1)").arg(p.exitCode());
        return r;
    }
    r.outcome = HelperRun::Outcome::Finished;
    r.exitCode = p.exitCode();
    return r;
}

} // namespace platform

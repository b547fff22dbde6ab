#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// How far a helper program may go: a file a library crashes on, loops on or grows without bound
// costs the helper only.
struct HelperLimits {
    int timeoutMs = 120000;      // the longest one run may take
    qint64 memory = 1LL << 30;   // bytes of address space the helper may take
    qint64 output = 256LL << 20; // bytes of standard output the caller takes from it
    // When above 0, the line handler also hears an empty line this often, so a caller may stop a
    // helper that says nothing (one stuck opening its file) from the first second.
    int beatMs = 0;
};

struct HelperRun {
    enum class Outcome { Finished, NotStarted, TimedOut, Crashed, OutputTooLong, Stopped };
    Outcome outcome = Outcome::NotStarted;
    int exitCode = 0;
    QByteArray output; // standard output, whole only when Finished
    QByteArray errors; // the end of standard error
    // Why the run did not finish, for a log.
    QString detail;
    bool finished() const { return outcome == Outcome::Finished; }
};

// Called with each line the helper writes on standard error; false stops the helper.
using HelperLine = std::function<bool(const QByteArray& line)>;

// Runs `program` with `arguments` to its end or to a limit, whichever comes first; a helper past
// a limit is killed. Waits in a local event loop that takes no user input.
HelperRun runHelper(const QString& program, const QStringList& arguments, const HelperLimits& limits,
                    const HelperLine& onLine = {});

} // namespace platform

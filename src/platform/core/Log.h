#pragma once

#include <QString>

namespace platform {

// Errors the program swallows on purpose still leave a trace here (stderr, and the
// installation's log file once one is set).
void logWarning(const QString& where, const QString& message);
void setLogFile(const QString& path);

// Appends `bytes` to the file at `path` with one write, creating the file if it is missing.
// Empty on success, else the system's reason. For logs written on hot paths: it skips Qt's
// file engine and buffer, which took a tenth of a sale when a sale wrote its log three times.
QString appendToFile(const QString& path, const QByteArray& bytes);
// Writes all of `bytes` to the open file `fd`, again after an interrupted or short write. Empty
// on success, else the system's reason.
QString writeAll(int fd, const QByteArray& bytes);

} // namespace platform

#pragma once

#include <QString>

namespace platform {

// Errors the program swallows on purpose still leave a trace here (stderr, and the
// installation's log file once one is set).
void logWarning(const QString& where, const QString& message);
void setLogFile(const QString& path);

} // namespace platform

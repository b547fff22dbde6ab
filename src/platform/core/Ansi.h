#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Windows-1252, the "ANSI" code page of the shops' machines. Characters it cannot hold
// become '?', as the Windows conversion does.
QByteArray toAnsi(const QString& text);
QString fromAnsi(const QByteArray& bytes);
// Joins lines with CRLF, each line ended, in Windows-1252.
QByteArray ansiLines(const QStringList& lines);

} // namespace platform

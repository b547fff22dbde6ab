#pragma once

#include <QIODevice>
#include <QString>

// Lower-case hex SHA-1 (sha1 = true) or MD5 digest of the device from its position to its end;
// "" when anything fails.
QString HashStream(QIODevice& stream, bool sha1);
// Digest of the text's bytes in the Windows "ANSI" code page (Windows-1252).
QString HashString(const QString& texto, bool sha1);

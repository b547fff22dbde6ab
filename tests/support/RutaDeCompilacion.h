#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>

namespace prueba {

// A path the build handed a test relative to the build folder (quvo_test_path), made whole: the
// build folder is the nearest one above the running executable that holds CMakeCache.txt.
inline QString rutaDeCompilacion(const char* relativa) {
    QDir d(QCoreApplication::applicationDirPath());
    while (!d.exists(QStringLiteral("CMakeCache.txt")) && d.cdUp()) {
    }
    return QDir::cleanPath(d.filePath(QString::fromUtf8(relativa)));
}

} // namespace prueba

#pragma once

#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

namespace prueba {

// Whether Xvfb is installed; without it the caller skips.
bool hayXvfb();

struct ResultadoX {
    QString falla;        // why the X server did not run; empty when it did
    bool termino = false; // the helper ended within its time
    QProcess::ExitStatus estado = QProcess::CrashExit;
    int codigo = -1;
    QString texto; // its output and its errors, merged
};
// Runs `programa`, a helper that must draw on a real screen, on an X server of its own (Xvfb, a
// `pantalla` screen) with the xcb platform, and waits for it. The server picks a free display
// itself and says which once it takes connections, so two suites running at once never race for
// one; it ends with the helper. The helper is judged by its own exit code and output, never by a
// wrapper's cleaning up.
ResultadoX correrEnXvfb(QSize pantalla, const QString& programa, const QStringList& argumentos, int esperaMs);

} // namespace prueba

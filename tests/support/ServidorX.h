#pragma once

#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

namespace prueba {

// An X server of the test's own (Xvfb) for a helper that must draw on a real screen. The server
// picks a free display itself and says which once it takes connections, so two suites running at
// once never race for one; it ends with the object. A helper is judged by its own exit code and
// output, never by a wrapper's cleaning up.
class ServidorX {
public:
    // Whether Xvfb is installed; without it the caller skips.
    static bool hay();
    explicit ServidorX(QSize pantalla);
    ~ServidorX();
    ServidorX(const ServidorX&) = delete;
    ServidorX& operator=(const ServidorX&) = delete;

    // Empty when the server runs; otherwise why it does not.
    const QString& falla() const { return falla_; }

    struct Resultado {
        bool termino = false; // within its time
        QProcess::ExitStatus estado = QProcess::CrashExit;
        int codigo = -1;
        QString texto; // its output and its errors, merged
    };
    // Runs `programa` on this server's display with the xcb platform and waits for it.
    Resultado correr(const QString& programa, const QStringList& argumentos, int esperaMs);

private:
    QTemporaryFile errores_; // what the server said on its error output, kept off its pipes
    QProcess xvfb_;
    QString pantalla_; // ":N"
    QString falla_;

    QString dichoPorElServidor();
};

} // namespace prueba

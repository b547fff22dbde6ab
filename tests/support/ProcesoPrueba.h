#pragma once

#include <QProcess>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace prueba {

class InstalacionPrueba;

// A helper program a test runs beside itself on its installation, read line by line as it writes.
// A wait ends when the line comes, when the program ends, or after minutes without a word: the
// limit catches a hung program, it measures nothing.
class ProcesoPrueba {
public:
    // Starts the helper built at `programa` (relative to the build folder) with the installation's
    // root and PostgreSQL prefix, then `argumentos`.
    ProcesoPrueba(const char* programa, const InstalacionPrueba& instalacion, const QStringList& argumentos,
                  const QProcessEnvironment& entorno = QProcessEnvironment::systemEnvironment());
    ProcesoPrueba(ProcesoPrueba&&) = default;
    // Kills it if it still runs.
    ~ProcesoPrueba();

    // Every complete line it has written so far.
    const QStringList& lineas();
    // Those that start with `inicio`, without it.
    QStringList resto(QLatin1String inicio);
    // The number after `inicio` in each line that starts with it.
    QList<int> numeros(QLatin1String inicio);
    // Reads what it writes until `hecho` holds; false when it ends or falls silent first.
    bool esperar(const std::function<bool()>& hecho);
    // The rest of its first line that starts with `inicio`, once written; when none comes,
    // "(sin respuesta)" and its standard error.
    QString respuesta(QLatin1String inicio);
    // One line on its standard input: what its "listo" waits for.
    void enviar();
    bool corriendo() const { return p_->state() == QProcess::Running; }
    QString errores() { return QString::fromUtf8(p_->readAllStandardError()); }
    // Kills it and waits until it is gone; its lines stay readable.
    bool matar();
    // Waits for it to end by itself, which it must do with code 0; every line it wrote.
    const QStringList& terminar();

private:
    std::unique_ptr<QProcess> p_;
    QByteArray pendiente_;
    QStringList lineas_;
};

// Helpers that each take documents one at a time, each saying "listo" before each of
// `documentos`: every one is let go only when all of them are ready for it.
void aLaPar(std::vector<ProcesoPrueba>& procesos, qsizetype documentos);

} // namespace prueba

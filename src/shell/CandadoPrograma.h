#pragma once

#include <QLockFile>
#include <QString>

// The lock the running point-of-sale program holds in its installation root for its whole life,
// so the updater can tell that the program is closed before it replaces its file.
class TCandadoPrograma {
public:
    explicit TCandadoPrograma(const QString& raiz);
    // Takes the lock; false when another running program holds it or it cannot be written.
    bool Tomar();

    static QString Ruta(const QString& raiz);
    // Whether a running program (another process) holds the lock of `raiz`. A lock left by a
    // program that ended is free.
    static bool EnUso(const QString& raiz);

private:
    QLockFile candado_;
};

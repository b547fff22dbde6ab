#include "shell/CandadoPrograma.h"

TCandadoPrograma::TCandadoPrograma(const QString& raiz) : candado_(Ruta(raiz)) {
    // Held as long as the program runs: never stale by its age alone.
    candado_.setStaleLockTime(0);
}

bool TCandadoPrograma::Tomar() {
    return candado_.tryLock(0);
}

QString TCandadoPrograma::Ruta(const QString& raiz) {
    return raiz + QStringLiteral("QUVO_Tendalo_8.lock");
}

bool TCandadoPrograma::EnUso(const QString& raiz) {
    QLockFile prueba(Ruta(raiz));
    prueba.setStaleLockTime(0);
    if (!prueba.tryLock(0))
        return true; // held, or the folder cannot be written: the program file cannot be replaced either
    prueba.unlock();
    return false;
}

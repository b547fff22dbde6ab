// Creates an installation (folders, BaseDeDatos.ini, databases with their first rows) when the
// installation root has none. Used by scripts/run for the demo installation.
#include "platform/db/Connection.h"
#include "shell/Instalacion.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TOpcionesInstalacion op;
    op.raiz = RutaInstalacionPredeterminada();
    if (ExisteInstalacion(op.raiz)) {
        std::printf("Instalación existente en %s\n", qPrintable(op.raiz));
        return 0;
    }
    try {
        CrearInstalacion(op);
    } catch (const platform::db::DbError& e) {
        std::fprintf(stderr, "No se pudo crear la instalación: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "No se pudo crear la instalación: %s\n", e.what());
        return 1;
    }
    std::printf("Instalación creada en %s\n", qPrintable(op.raiz));
    return 0;
}

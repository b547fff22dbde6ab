// Creates an installation (folders, BaseDeDatos.ini, databases with their first rows) when the
// installation root has none. Used by scripts/run for the demo installation: with --demo it holds
// a sample shop and shows tickets instead of printing them.
#include "platform/db/Connection.h"
#include "platform/db/SqliteLibrary.h"
#include "shell/Instalacion.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The check says why on the console.
    if (!platform::db::checkSqliteDriver())
        return 1;
    TOpcionesInstalacion op;
    op.raiz = RutaInstalacionPredeterminada();
    op.demo = QCoreApplication::arguments().contains(QStringLiteral("--demo"));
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
    std::printf("Instalación %screada en %s\n", op.demo ? "de demostración " : "", qPrintable(op.raiz));
    return 0;
}

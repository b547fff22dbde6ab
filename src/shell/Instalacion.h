#pragma once

#include <QString>
#include <QStringList>

// What a new installation is made of.
struct TOpcionesInstalacion {
    QString raiz;            // installation root, ending with '/'
    bool postgres = false;   // company databases on the PostgreSQL server of the libpq environment
    QString prefijoPostgres; // prefix of the server's database names
    // When set, the server's company databases are copied from the databases of this prefix
    // (already holding the schema and first rows) instead of being built statement by statement.
    QString plantillaPostgres;
    // A demo installation: the sample shop to sell in, and tickets shown instead of printed.
    // A shop's real installation starts empty.
    bool demo = false;
};

// The installation root: $QUVO_HOME, else ~/QUVO_Tendalo_8/; always ending with '/'.
QString RutaInstalacionPredeterminada();

// Whether `raiz` already holds an installation (its ini file).
bool ExisteInstalacion(const QString& raiz);

// Creates the folders, BaseDeDatos.ini, the factory report templates and the four databases
// with their first rows (and the sample shop of a demo).
// Existing files are kept (the templates as InstalarPlantillasDeFabrica says): an existing
// database is only completed.
// Throws platform::db::DbError or std::runtime_error.
void CrearInstalacion(const TOpcionesInstalacion& opciones);

// Writes the factory report templates the program carries into `raiz`'s Compartido/RestoreReports/
// (the originals "Restaurar Reporte" copies back) and Reportes/ (the working copies printed and
// edited). An original is brought to the program's template; a working copy too while it is the
// original unchanged, and one the shop changed is kept. Gives the file names of the templates it
// wrote, sorted. Throws std::runtime_error.
QStringList InstalarPlantillasDeFabrica(const QString& raiz);
// The same with the working copies in another company's system folder `sistema` (ending with '/').
QStringList InstalarPlantillasDeFabrica(const QString& raiz, const QString& sistema);
// The file names of the templates InstalarPlantillasDeFabrica(raiz, sistema) would write, sorted;
// empty when both copies of each are as the program carries them (or the shop's own).
QStringList PlantillasPorInstalar(const QString& raiz, const QString& sistema);

// Drops the server databases of an installation (tests clean up with it).
void BorrarBasesPostgres(const QString& prefijo);

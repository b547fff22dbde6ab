/*
 * Keeps a run's log lines in memory and writes the complete list to its file each time. Iniciar
 * comes first, as it sets the path and drops the old lines; Comprobar tests the file by really
 * writing it and throws on failure, while Guardar does the same write and answers with a bool.
 */
#include "restore/BitacoraRestauracion.h"

#include "platform/core/Ansi.h"
#include "platform/core/Log.h"
#include "restore/FuenteRestauracion.h"

#include <QDir>
#include <QSaveFile>

namespace {

QString bitacoraEscribir(const QString& archivo, const QStringList& lineas) {
    // QSaveFile replaces the target only at commit, so a failed write leaves the previous log
    // whole. An empty result means success.
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly))
        return f.errorString();
    f.write(platform::ansiLines(lineas));
    if (!f.commit())
        return f.errorString();
    return {};
}

} // namespace

void TBitacoraRestauracion::Iniciar(const QString& archivo) {
    archivo_ = archivo;
    lineas_.clear();
}

void TBitacoraRestauracion::Comprobar() const {
    const QString error = bitacoraEscribir(archivo_, lineas_);
    if (!error.isEmpty())
        throw TErrorRestauracion(QStringLiteral("No se puede escribir la bitácora %1: %2")
                                     .arg(QDir::toNativeSeparators(archivo_), error));
}

bool TBitacoraRestauracion::Guardar() const {
    // Without a path there is nothing to write, and no warning is given.
    if (archivo_.isEmpty())
        return false;
    const QString error = bitacoraEscribir(archivo_, lineas_);
    if (error.isEmpty())
        return true;
    platform::logWarning(QStringLiteral("Restauración"),
                         QStringLiteral("No se pudo guardar la bitácora %1: %2").arg(archivo_, error));
    return false;
}

QString TBitacoraRestauracion::Nombre(const QString& carpeta, const QString& sello) {
    QString c = carpeta;
    if (!c.isEmpty() && !c.endsWith(u'/'))
        c += u'/';
    return c + QStringLiteral("LogImportacionBaseQUVO_") + sello + QStringLiteral(".txt");
}

#pragma once

// An older database for the restore tests, written by the test as a small SQLite file: the
// restore reads it through the same source interface as an Access file.

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace prueba {

class FuentePrueba {
public:
    // Creates the file `archivo` (replacing one there).
    explicit FuentePrueba(const QString& archivo);
    ~FuentePrueba();

    QString archivo() const { return archivo_; }
    // A table with these columns (untyped: each value keeps the type it was written with) and rows.
    FuentePrueba& tabla(const QString& nombre, const QStringList& columnas,
                        const QList<QVariantList>& filas = {});
    // Rows added to an existing table, with the columns given.
    FuentePrueba& filas(const QString& nombre, const QStringList& columnas, const QList<QVariantList>& filas);
    FuentePrueba& quitar(const QString& nombre);
    // Settings rows (Id, Valor) of Tbl_App_Configuracion, creating the table when missing; the
    // schema version of a version-6 source is setting 12.
    FuentePrueba& configuracion(const QList<QVariantList>& idValor);
    // Empty tables for every source table a group reads from this kind of source, with the
    // columns its table description names, so a test fills only what it checks. `tipo` is a
    // TTipoFuente; `grupo` a TGrupo.
    FuentePrueba& vacias(int grupo, int tipo);

private:
    QString archivo_;
    std::unique_ptr<platform::db::Connection> cnn_;
};

} // namespace prueba

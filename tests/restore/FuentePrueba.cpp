/*
 * Builds the SQLite file a restore test uses as its old database, over one connection that stays
 * open until the object is destroyed. tabla, configuracion and vacias create what they need, while
 * filas inserts into a table that must already exist. The building calls run their SQL at once and
 * return the object, so they can be chained.
 */
#include "FuentePrueba.h"

#include "platform/db/Sql.h"
#include "restore/Restauracion.h"

#include <QFile>

namespace prueba {

FuentePrueba::FuentePrueba(const QString& archivo) : archivo_(archivo) {
    QFile::remove(archivo);
    cnn_ = std::make_unique<platform::db::Connection>(QStringLiteral("fuente_prueba"));
    cnn_->create(platform::db::Target::sqlite(archivo));
}

FuentePrueba::~FuentePrueba() {
    cnn_->close();
}

FuentePrueba& FuentePrueba::tabla(const QString& nombre, const QStringList& columnas,
                                  const QList<QVariantList>& f) {
    // Dropping first lets a test replace a table that vacias made with one that has its own
    // columns.
    platform::db::exec(*cnn_, "DROP TABLE IF EXISTS " + nombre);
    platform::db::exec(*cnn_, "CREATE TABLE " + nombre + " (" + columnas.join(QStringLiteral(", ")) + ')');
    return filas(nombre, columnas, f);
}

FuentePrueba& FuentePrueba::filas(const QString& nombre, const QStringList& columnas,
                                  const QList<QVariantList>& f) {
    QStringList marcas;
    for (int i = 0; i < columnas.size(); ++i)
        marcas << QStringLiteral(":c%1").arg(i);
    // Names are joined into the text as they stand; values are bound. Two columns give VALUES
    // (:c0, :c1), filled from the keys c0 and c1 below, so a row needs one value per column, in
    // the same order.
    const QString sql = "INSERT INTO " + nombre + " (" + columnas.join(QStringLiteral(", ")) + ") VALUES (" +
                        marcas.join(QStringLiteral(", ")) + ')';
    for (const QVariantList& fila : f) {
        platform::db::Params p;
        for (int i = 0; i < fila.size(); ++i)
            p.insert(QStringLiteral("c%1").arg(i), fila[i]);
        platform::db::exec(*cnn_, sql, p);
    }
    return *this;
}

FuentePrueba& FuentePrueba::quitar(const QString& nombre) {
    platform::db::exec(*cnn_, "DROP TABLE IF EXISTS " + nombre);
    return *this;
}

FuentePrueba& FuentePrueba::configuracion(const QList<QVariantList>& idValor) {
    platform::db::exec(*cnn_, QStringLiteral("CREATE TABLE IF NOT EXISTS Tbl_App_Configuracion (Id, Valor)"));
    return filas(QStringLiteral("Tbl_App_Configuracion"), {QStringLiteral("Id"), QStringLiteral("Valor")},
                 idValor);
}

FuentePrueba& FuentePrueba::vacias(int grupo, int tipo) {
    for (const TTablaCopia& t : TablasDeGrupo(static_cast<TGrupo>(grupo), static_cast<TTipoFuente>(tipo))) {
        // For a description with escribirFila set, only the settings table is made; the empty list
        // adds no rows.
        if (t.escribirFila) {
            configuracion({});
            continue;
        }
        QStringList columnas{QStringLiteral("Id")};
        for (const TColumnaCopia& c : t.columnas) {
            // A computed column mostly reads the source column of its own name.
            const QString origen = c.origen.isEmpty() ? c.destino : c.origen;
            // SQLite column names ignore case, so a second spelling of the same column would make
            // the CREATE fail.
            if (!columnas.contains(origen, Qt::CaseInsensitive))
                columnas << origen;
        }
        const QString nombre = t.TablaFuente();
        // A table that two groups share keeps the columns of the first call.
        platform::db::exec(*cnn_, "CREATE TABLE IF NOT EXISTS " + nombre + " (" +
                                      columnas.join(QStringLiteral(", ")) + ')');
    }
    return *this;
}

} // namespace prueba

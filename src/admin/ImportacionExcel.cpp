#include "admin/ImportacionExcel.h"

#include "platform/db/Sql.h"
#include "shell/Consecutivos.h"

using namespace platform::db;

QMap<QString, QString> LeerMapeoImportacion(Connection& cnn, const QList<TCampoImportacion>& campos) {
    QMap<QString, QString> r;
    const auto fila = first(cnn, QStringLiteral("SELECT * FROM Tbl_Hist_ImportacionExcel ORDER BY Id"));
    for (const TCampoImportacion& c : campos)
        r.insert(c.Selector, fila ? text(fila->value(c.Memoria)).trimmed() : QString());
    return r;
}

void GuardarMapeoImportacion(Connection& cnn, const QList<TCampoImportacion>& campos,
                             const QMap<QString, QString>& nombres) {
    QVariant id = scalar(cnn, QStringLiteral("SELECT MIN(Id) FROM Tbl_Hist_ImportacionExcel"));
    if (isNull(id))
        id = insertReturningId(
            cnn, QStringLiteral("INSERT INTO Tbl_Hist_ImportacionExcel DEFAULT VALUES RETURNING Id"));
    // Column names come from the fixed selector lists.
    QStringList asignaciones;
    Params p{{QStringLiteral("id"), id}};
    for (int i = 0; i < campos.size(); ++i) {
        asignaciones << campos.at(i).Memoria + QStringLiteral(" = :m%1").arg(i);
        p.insert(QStringLiteral("m%1").arg(i), nombres.value(campos.at(i).Selector).left(255));
    }
    exec(cnn,
         "UPDATE Tbl_Hist_ImportacionExcel SET " + asignaciones.join(QStringLiteral(", ")) +
             " WHERE Id = :id",
         p);
}

QString MensajeErrorImportacion(int linea, const QString& detalle) {
    QString m = QStringLiteral("Proceso interrumpido por error provocado en linea: %1").arg(linea);
    if (!detalle.isEmpty())
        m += QStringLiteral("\n") + detalle;
    return m;
}

namespace {

QString catalogoPorNombreClave(const QString& nombre) {
    return nombre.toCaseFolded();
}

} // namespace

TCatalogoPorNombre::TCatalogoPorNombre(Connection& cnn, Tabla tabla) : cnn_(cnn), tabla_(std::move(tabla)) {
    // The lowest Id wins among equal names, as a lookup by name would find it first.
    for (const QVariantList& f :
         rowValues(cnn_, "SELECT Id, Nombre FROM " + tabla_.Nombre + " ORDER BY Id")) {
        const qint64 id = f.at(0).toLongLong();
        if (!primero_)
            primero_ = id;
        const QString clave = catalogoPorNombreClave(text(f.at(1)));
        if (!ids_.contains(clave))
            ids_.insert(clave, id);
    }
}

std::optional<qint64> TCatalogoPorNombre::Buscar(const QString& nombre) const {
    const auto it = ids_.constFind(catalogoPorNombreClave(nombre.left(tabla_.Largo)));
    return it == ids_.cend() ? std::nullopt : std::optional<qint64>(*it);
}

qint64 TCatalogoPorNombre::BuscarOAgregar(const QString& nombre) {
    const QString n = nombre.left(tabla_.Largo);
    if (const auto id = Buscar(n))
        return *id;
    const qint64 id = SiguienteConsecutivo(cnn_, tabla_.Consecutivo);
    Params p{{QStringLiteral("id"), id}, {QStringLiteral("nombre"), n}};
    if (tabla_.Extra.isEmpty()) {
        exec(cnn_, "INSERT INTO " + tabla_.Nombre + " (Id, Nombre) VALUES (:id, :nombre)", p);
    } else {
        p.insert(QStringLiteral("extra"), tabla_.ValorExtra);
        exec(cnn_,
             "INSERT INTO " + tabla_.Nombre + " (Id, Nombre, " + tabla_.Extra +
                 ") VALUES (:id, :nombre, :extra)",
             p);
    }
    ids_.insert(catalogoPorNombreClave(n), id);
    if (!primero_ || id < *primero_)
        primero_ = id;
    return id;
}

void TCatalogoPorNombre::Vaciar() {
    ids_.clear();
    primero_.reset();
}

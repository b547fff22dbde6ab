/*
 * Opens an older database and gives its rows to the restore as in-memory tables, whichever engine
 * holds them. AbrirFuente looks at the file's header and picks the SQLite source defined here or
 * the Access one; both supply only Tablas and Leer, and sorting, filtering and indexing are built
 * on those. Tables are read whole, and rows handed out are light views that point into a table, so
 * that table must outlive them. Failures are thrown as TErrorRestauracion, whose message is meant
 * for the user.
 */
#include "restore/FuenteRestauracion.h"

#include "platform/core/Log.h"
#include "restore/FuenteMdb.h"

#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <algorithm>
#include <numeric>

namespace {

// Ascending as the older engine orders: nulls first, numbers by value, text regardless of case.
bool fuenteMenor(const QVariant& a, const QVariant& b) {
    const bool na = a.isNull() || !a.isValid(), nb = b.isNull() || !b.isValid();
    // Two nulls compare as equal, as the sort's strict ordering requires, so they keep the file's
    // order.
    if (na || nb)
        return na && !nb;
    // Compared as doubles, so an integer 9 comes before a double 10.5; as text, "10.5" would come
    // first.
    if (EsNumeroFuente(a) && EsNumeroFuente(b))
        return a.toDouble() < b.toDouble();
    if (a.metaType().id() == QMetaType::QDateTime && b.metaType().id() == QMetaType::QDateTime)
        return a.toDateTime() < b.toDateTime();
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) < 0;
}

// A fixture or a copy kept as SQLite: read through its own read-only connection.
class TFuenteSqlite final : public TFuenteRestauracion {
public:
    // Connection names are global to the process, so a fresh UUID lets several sources be open at
    // once.
    explicit TFuenteSqlite(const QString& archivo)
        : nombre_(QStringLiteral("fuente_restauracion_") + QUuid::createUuid().toString(QUuid::Id128)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre_);
        db.setDatabaseName(archivo);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // The destructor does not run when a constructor throws, so each failing path removes the
        // connection itself. The error text is copied and the handle reset first, because Qt
        // expects no live handle when a connection is removed.
        if (!db.open()) {
            const QString error = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(nombre_);
            throw TErrorRestauracion(QStringLiteral("No se pudo abrir %1: %2").arg(archivo, error));
        }
        tablas_ = db.tables();
        // A file damaged inside would open and then fail half-way through a run: it is checked
        // whole before anything is copied from it.
        if (tablas_.isEmpty() || !integra(db)) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(nombre_);
            throw TErrorRestauracion(QStringLiteral("%1 no es una base de datos legible").arg(archivo));
        }
    }
    ~TFuenteSqlite() override {
        {
            // The inner block ends this handle's life before removeDatabase; false asks for the
            // connection without opening it again.
            QSqlDatabase db = QSqlDatabase::database(nombre_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(nombre_);
    }

    QStringList Tablas() const override { return tablas_; }

    TTablaFuente Leer(const QString& tabla) const override {
        const auto it = std::find_if(tablas_.begin(), tablas_.end(), [&tabla](const QString& t) {
            return t.compare(tabla, Qt::CaseInsensitive) == 0;
        });
        if (it == tablas_.end())
            throw TErrorRestauracion(
                QStringLiteral("La base de datos de origen no tiene la tabla %1").arg(tabla));
        QSqlDatabase db = QSqlDatabase::database(nombre_, false);
        // The name is the file's own spelling of a table the restore names in code.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // A table name cannot be a bound parameter, so it is quoted as an identifier. The rowid
        // order is what "the file's order" means here: Consultar's ties and the first row
        // TIndiceFuente finds depend on it.
        if (!q.exec(QStringLiteral("SELECT * FROM ") +
                    db.driver()->escapeIdentifier(*it, QSqlDriver::TableName) +
                    QStringLiteral(" ORDER BY rowid"))) {
            // The engine's own words are for the log; the user reads which table failed.
            platform::logWarning(QStringLiteral("Restauracion"), q.lastError().text());
            throw TErrorRestauracion(
                QStringLiteral("No se pudo leer la tabla %1 de la base de datos de origen").arg(tabla));
        }
        TTablaFuente t;
        t.nombre = *it;
        // Taken from the query and not from a row, so an empty table still has its column names.
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            t.columnas << r.fieldName(i);
        while (q.next()) {
            QVariantList fila;
            fila.reserve(r.count());
            for (int i = 0; i < r.count(); ++i)
                fila << q.value(i);
            t.filas << fila;
        }
        // A read that stops on an error must not pass for the table's end.
        if (q.lastError().isValid()) {
            platform::logWarning(QStringLiteral("Restauracion"), q.lastError().text());
            throw TErrorRestauracion(
                QStringLiteral("No se pudo leer la tabla %1 de la base de datos de origen").arg(tabla));
        }
        return t;
    }

private:
    static bool integra(const QSqlDatabase& db) {
        QSqlQuery q(db);
        // quick_check answers with the single row "ok" or with rows describing problems, so the
        // first row is enough to decide. A check that cannot run counts as damage.
        if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next()) {
            platform::logWarning(QStringLiteral("Restauracion"), q.lastError().text());
            return false;
        }
        const QString resultado = q.value(0).toString();
        if (resultado != QLatin1String("ok"))
            platform::logWarning(QStringLiteral("Restauracion"), resultado);
        return resultado == QLatin1String("ok");
    }

    QString nombre_;
    QStringList tablas_;
};

bool fuenteEsSqlite(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The header is 15 characters and a closing zero byte; the explicit length 16 keeps that zero
    // in the comparison. A shorter file yields fewer bytes and does not match.
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

} // namespace

// Goes by the stored type, not the content: the text "12" is not a number here, while true is.
bool EsNumeroFuente(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

int TTablaFuente::Columna(const QString& columna) const {
    // The positions are rebuilt only when the number of columns changes, so renaming a column in
    // place after a lookup would go unnoticed. Starting at -1 forces the first build. With columns
    // Id, Nombre, ID, the key "id" is set to 2 and then overwritten with 0.
    if (indexadas_ != columnas.size()) {
        posiciones_.clear();
        // Backwards, so a repeated name ends on its first column.
        for (qsizetype i = columnas.size() - 1; i >= 0; --i)
            posiciones_.insert(columnas[i].toCaseFolded(), static_cast<int>(i));
        indexadas_ = columnas.size();
    }
    return posiciones_.value(columna.toCaseFolded(), -1);
}

QVariant TFilaFuente::Valor(const QString& columna) const {
    const int c = tabla_->Columna(columna);
    if (c < 0)
        throw TErrorRestauracion(
            QStringLiteral("La tabla de origen %1 no tiene la columna %2").arg(tabla_->nombre, columna));
    return tabla_->filas[fila_][c];
}

qint64 TFilaFuente::Entero(const QString& columna) const {
    const QVariant v = Valor(columna);
    bool ok = false;
    // For null, ok stays false, so the 0 is never returned and null fails just like text that is
    // not a number.
    const qint64 n = v.isNull() ? 0 : v.toLongLong(&ok);
    if (!ok)
        throw TErrorRestauracion(
            QStringLiteral("El valor de %1 en la tabla de origen %2 no es un número entero")
                .arg(columna, tabla_->nombre));
    return n;
}

QString TFilaFuente::Texto(const QString& columna) const {
    const QVariant v = Valor(columna);
    return v.isNull() ? QString() : v.toString();
}

TIndiceFuente::TIndiceFuente(TTablaFuente tabla, const QString& columna) : tabla_(std::move(tabla)) {
    // The parameter has been moved from by now, so only tabla_ may be used.
    const int c = tabla_.Columna(columna);
    if (c < 0)
        throw TErrorRestauracion(
            QStringLiteral("La tabla de origen %1 no tiene la columna %2").arg(tabla_.nombre, columna));
    // Backwards, so a repeated key ends on its first row, the one a lookup finds.
    for (int i = tabla_.Cantidad() - 1; i >= 0; --i)
        filas_.insert(clave(tabla_.filas[i][c]), i);
}

// Reduces a value to text so that equal keys meet across types: the integer 5, the double 5.0 and
// the text "5" all give "5", and "ABC" gives "abc". Index and lookup must both go through here.
QString TIndiceFuente::clave(const QVariant& valor) {
    if (valor.isNull() || !valor.isValid())
        return QStringLiteral("\x01null");
    if (EsNumeroFuente(valor)) {
        const double d = valor.toDouble();
        if (d == static_cast<double>(static_cast<qint64>(d)))
            return QString::number(static_cast<qint64>(d));
        // Seventeen significant digits keep different doubles apart; 12.5 still gives "12.5".
        return QString::number(d, 'g', 17);
    }
    return valor.toString().toCaseFolded();
}

std::optional<TFilaFuente> TIndiceFuente::Buscar(const QVariant& valor) const {
    if (valor.isNull() || !valor.isValid())
        return std::nullopt; // a comparison with null matches nothing
    const auto it = filas_.find(clave(valor));
    if (it == filas_.end())
        return std::nullopt;
    // The row points into this index's own table, so it must not be used after the index is
    // destroyed.
    return TFilaFuente(tabla_, it.value());
}

bool TFuenteRestauracion::TieneTabla(const QString& tabla) const {
    // Tablas() returns by value; one local copy makes begin and end belong to the same list.
    const QStringList tablas = Tablas();
    return std::any_of(tablas.begin(), tablas.end(),
                       [&tabla](const QString& t) { return t.compare(tabla, Qt::CaseInsensitive) == 0; });
}

TTablaFuente TFuenteRestauracion::Consultar(const QString& tabla, const QString& orden,
                                            const std::function<bool(const TFilaFuente&)>& filtro) const {
    TTablaFuente leida = Leer(tabla);
    // Row numbers are sorted instead of rows, which leaves the table untouched until the final
    // copy. Ids 3, 1, null give the order 2, 1, 0. An empty `orden` skips the sort and keeps the
    // file's order.
    std::vector<int> indices(static_cast<size_t>(leida.Cantidad()));
    std::iota(indices.begin(), indices.end(), 0);
    if (!orden.isEmpty()) {
        const int c = leida.Columna(orden);
        if (c < 0)
            throw TErrorRestauracion(
                QStringLiteral("La tabla de origen %1 no tiene la columna %2").arg(leida.nombre, orden));
        std::stable_sort(indices.begin(), indices.end(), [&leida, c](int a, int b) {
            return fuenteMenor(leida.filas[a][c], leida.filas[b][c]);
        });
    }
    TTablaFuente t;
    t.nombre = leida.nombre;
    t.columnas = leida.columnas;
    t.filas.reserve(leida.Cantidad());
    // The filter sees rows of the table as read, so Posicion() is the place in the file, not in
    // the result. That table is local, so the filter must not keep the row.
    for (int i : indices)
        if (!filtro || filtro(TFilaFuente(leida, i))) {
            t.filas << leida.filas[i];
            // Carried along with its row, since the marks are matched to rows by position.
            if (!leida.ilegibles.isEmpty())
                t.ilegibles << leida.Ilegibles(i);
        }
    return t;
}

TIndiceFuente TFuenteRestauracion::Indexar(const QString& tabla, const QString& columna) const {
    return TIndiceFuente(Leer(tabla), columna);
}

std::unique_ptr<TFuenteRestauracion> AbrirFuente(const QString& archivo) {
    // Checked first so that a missing file gets its own message; otherwise it would fail the
    // header test and be handed to the Access reader.
    if (!QFile::exists(archivo))
        throw TErrorRestauracion(QStringLiteral("No existe el archivo %1").arg(archivo));
    if (fuenteEsSqlite(archivo))
        return std::make_unique<TFuenteSqlite>(archivo);
    return AbrirFuenteMdb(archivo);
}

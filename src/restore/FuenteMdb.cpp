#include "restore/FuenteMdb.h"

#include <QDateTime>
#include <QFile>
#include <mdbtools.h>
#include <vector>

namespace {

// The file's values come bound as text; each is turned back into the column's type.
QVariant mdbValor(int tipo, const char* texto, int largo) {
    const QString s = QString::fromUtf8(texto, largo);
    switch (tipo) {
    case MDB_BOOL:
        return QVariant(s == QLatin1String("1") ||
                        s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        if (largo == 0)
            return QVariant(QMetaType(QMetaType::LongLong));
        return QVariant(s.toLongLong());
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC: {
        if (largo == 0)
            return QVariant(QMetaType(QMetaType::Double));
        QString n = s;
        n.replace(u',', u'.');
        return QVariant(n.toDouble());
    }
    case MDB_DATETIME: {
        if (largo == 0)
            return QVariant(QMetaType(QMetaType::QDateTime));
        return QVariant(QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    case MDB_TEXT:
    case MDB_MEMO:
        // The library tells an empty text from a null one by neither; empty text is the safer read.
        return QVariant(s);
    default:
        if (largo == 0)
            return QVariant(QMetaType(QMetaType::QString));
        return QVariant(s);
    }
}

class TFuenteMdb final : public TFuenteRestauracion {
public:
    explicit TFuenteMdb(const QString& archivo) {
        const QByteArray ruta = QFile::encodeName(archivo);
        mdb_ = mdb_open(ruta.constData(), MDB_NOFLAGS);
        if (!mdb_)
            throw TErrorRestauracion(QStringLiteral("%1 no es una base de datos legible").arg(archivo));
        mdb_set_date_fmt(mdb_, "%Y-%m-%d %H:%M:%S");
        mdb_set_bind_size(mdb_, kMdbBind);
        if (!mdb_read_catalog(mdb_, MDB_TABLE)) {
            mdb_close(mdb_);
            throw TErrorRestauracion(QStringLiteral("%1 no es una base de datos legible").arg(archivo));
        }
        for (unsigned i = 0; i < mdb_->num_catalog; ++i) {
            auto* entrada = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
            if (entrada->object_type == MDB_TABLE && !mdb_is_system_table(entrada))
                tablas_ << QString::fromUtf8(entrada->object_name);
        }
    }
    ~TFuenteMdb() override { mdb_close(mdb_); }
    TFuenteMdb(const TFuenteMdb&) = delete;
    TFuenteMdb& operator=(const TFuenteMdb&) = delete;

    QStringList Tablas() const override { return tablas_; }

    TTablaFuente Leer(const QString& tabla) const override {
        QString nombre;
        for (const QString& t : tablas_)
            if (t.compare(tabla, Qt::CaseInsensitive) == 0)
                nombre = t;
        if (nombre.isEmpty())
            throw TErrorRestauracion(
                QStringLiteral("La base de datos de origen no tiene la tabla %1").arg(tabla));
        QByteArray n = nombre.toUtf8();
        MdbTableDef* def = mdb_read_table_by_name(mdb_, n.data(), MDB_TABLE);
        if (!def)
            throw TErrorRestauracion(QStringLiteral("No se pudo leer la tabla %1").arg(tabla));
        TTablaFuente t;
        t.nombre = nombre;
        mdb_read_columns(def);
        mdb_rewind_table(def);
        const int columnas = static_cast<int>(def->num_cols);
        std::vector<std::vector<char>> valores(columnas, std::vector<char>(kMdbBind));
        std::vector<int> largos(columnas, 0);
        std::vector<int> tipos(columnas, 0);
        for (int c = 0; c < columnas; ++c) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, c));
            t.columnas << QString::fromUtf8(col->name);
            tipos[c] = col->col_type;
            mdb_bind_column(def, c + 1, valores[c].data(), &largos[c]);
        }
        while (mdb_fetch_row(def)) {
            QVariantList fila;
            fila.reserve(columnas);
            for (int c = 0; c < columnas; ++c)
                fila << mdbValor(tipos[c], valores[c].data(), largos[c]);
            t.filas << fila;
        }
        mdb_free_tabledef(def);
        return t;
    }

private:
    // Memo columns longer than this are cut; the older program's memos stay well below it.
    static constexpr size_t kMdbBind = 65536;
    MdbHandle* mdb_ = nullptr;
    QStringList tablas_;
};

} // namespace

std::unique_ptr<TFuenteRestauracion> AbrirFuenteMdb(const QString& archivo) {
    return std::make_unique<TFuenteMdb>(archivo);
}

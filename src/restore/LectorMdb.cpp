// quvo_lector_mdb: reads an older Access (Jet) database through mdbtools for the restore, in a
// process of its own, so that a damaged file the library loops on or grows without bound costs
// this process only (the program gives it a time and a memory limit). It writes to its standard
// output, as a QDataStream:
//   quvo_lector_mdb tablas FILE        the user tables' names (QStringList)
//   quvo_lector_mdb tabla FILE NAME    the columns (QStringList), then each row as quint8 1 and a
//                                      QVariantList, or, when the file holds values in it that
//                                      cannot be read, as quint8 2, the QVariantList (null there)
//                                      and their positions (QList<qint32>); then quint8 0
// Readers before the second kind of row wrote only the first: the program reads both.
// Exit status 0 when read; 2 when the file is no database the library reads; 3 when the table is
// missing; 1 for wrong arguments. Nothing is ever written to the file.

#include "restore/ValorMdb.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QStringList>
#include <QVariant>
#include <cstdio>
#include <mdbtools.h>
#include <vector>

namespace {

// Memo columns longer than this are cut; the older program's memos stay well below it.
constexpr size_t kMdbBind = 65536;

TClaseMdb claseMdb(int tipo) {
    switch (tipo) {
    case MDB_BOOL:
        return TClaseMdb::Logico;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return TClaseMdb::Entero;
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return TClaseMdb::Decimal;
    case MDB_DATETIME:
        return TClaseMdb::Fecha;
    case MDB_TEXT:
    case MDB_MEMO:
        return TClaseMdb::Texto;
    default:
        return TClaseMdb::Otra;
    }
}

// The value the current row holds in `col`, bound as text in `texto`. Dates are read from the
// file's own double: the library formats only years 1899 to 4637 and prints others as a date
// that does not exist.
TValorMdb valorMdb(MdbHandle* mdb, const MdbColumn* col, const char* texto, int largo) {
    const TClaseMdb clase = claseMdb(col->col_type);
    const int crudo = clase == TClaseMdb::Logico ? largo : col->cur_value_len;
    if (clase == TClaseMdb::Fecha && crudo > 0) {
        const QByteArray fecha =
            crudo == 8 ? TextoFechaMdb(mdb_get_double(mdb->pg_buf, col->cur_value_start)) : QByteArray();
        return ValorMdb(clase, fecha, crudo);
    }
    return ValorMdb(clase, QByteArray(texto, largo), crudo);
}

struct Mdb {
    MdbHandle* h = nullptr;
    ~Mdb() {
        if (h)
            mdb_close(h);
    }
};

QStringList tablas(MdbHandle* mdb) {
    QStringList r;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entrada = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entrada->object_type == MDB_TABLE && !mdb_is_system_table(entrada))
            r << QString::fromUtf8(entrada->object_name);
    }
    return r;
}

int tabla(MdbHandle* mdb, const QString& nombre, QDataStream& salida) {
    QByteArray n = nombre.toUtf8();
    MdbTableDef* def = mdb_read_table_by_name(mdb, n.data(), MDB_TABLE);
    if (!def)
        return 3;
    mdb_read_columns(def);
    mdb_rewind_table(def);
    const int columnas = static_cast<int>(def->num_cols);
    std::vector<std::vector<char>> valores(columnas, std::vector<char>(kMdbBind));
    std::vector<int> largos(columnas, 0);
    std::vector<const MdbColumn*> cols(columnas, nullptr);
    QStringList nombres;
    for (int c = 0; c < columnas; ++c) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, c));
        nombres << QString::fromUtf8(col->name);
        cols[c] = col;
        mdb_bind_column(def, c + 1, valores[c].data(), &largos[c]);
    }
    salida << nombres;
    while (mdb_fetch_row(def)) {
        QVariantList fila;
        QList<qint32> ilegibles;
        fila.reserve(columnas);
        for (int c = 0; c < columnas; ++c) {
            const TValorMdb v = valorMdb(mdb, cols[c], valores[c].data(), largos[c]);
            fila << v.valor;
            if (v.ilegible)
                ilegibles << c;
        }
        if (ilegibles.isEmpty())
            salida << quint8(1) << fila;
        else
            salida << quint8(2) << fila << ilegibles;
    }
    salida << quint8(0);
    mdb_free_tabledef(def);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 1;
    const QByteArray modo(argv[1]);
    if ((modo != "tablas" && modo != "tabla") || (modo == "tabla" && argc < 4))
        return 1;
    Mdb mdb;
    mdb.h = mdb_open(argv[2], MDB_NOFLAGS);
    if (!mdb.h)
        return 2;
    mdb_set_date_fmt(mdb.h, "%Y-%m-%d %H:%M:%S");
    mdb_set_bind_size(mdb.h, kMdbBind);
    if (!mdb_read_catalog(mdb.h, MDB_TABLE))
        return 2;
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 1;
    QDataStream salida(&out);
    salida.setVersion(QDataStream::Qt_6_0);
    if (modo == "tablas") {
        salida << tablas(mdb.h);
        return 0;
    }
    return tabla(mdb.h, QString::fromUtf8(argv[3]), salida);
}

/*
 * Provides the parts from which the groups build their table copies: column lists, document
 * counters, Id translation and the numbering of the sibling edition's products. The builders only
 * return descriptions, and the lambdas inside them run later, when the restore hands them the run
 * and a source row. What must outlast a single table, namely the Id maps, the source indices and
 * the product numbers, sits in one state object kept with the run. Order matters for the maps: a
 * table's rows must have passed through its IdsNuevos hook before IdTraducido can find them.
 */
#include "restore/GrupoComun.h"

#include "platform/db/Sql.h"
#include "schema/Schema.h"

#include <QHash>
#include <algorithm>
#include <memory>

using namespace platform::db;

const char* const kProductosHermana = "TblCat_Productos";

namespace {

// What the groups keep for the rest of a run, in the run's shared values under one key.
struct TEstadoGruposComun {
    QHash<QString, QHash<qint64, qint64>> mapas; // renumbered table (lower case) -> old -> new Id
    QHash<QString, TIndiceFuente> indices;       // "table|column" (lower case) -> source index
    // Becomes true only once the two fields below are complete.
    bool productosListos = false;
    TIndiceFuente productos; // the sibling's products: Id (text key), Numero, Parte
    qint64 ultimoProducto = 0;
};

// Only comunEstado should store under this key. A value of another type would convert to a null
// pointer there and be dereferenced.
const QString kComunClave = QStringLiteral("restore.grupos.comun");

// Returns the run's shared state and creates it on first use, so groups need no setup call and a
// new run starts with empty maps.
TEstadoGruposComun& comunEstado(TCorridaRestauracion& corrida) {
    auto it = corrida.Compartido.find(kComunClave);
    if (it == corrida.Compartido.end())
        it = corrida.Compartido.insert(kComunClave,
                                       QVariant::fromValue(std::make_shared<TEstadoGruposComun>()));
    // The pointer obtained here is a temporary copy, but the one held in Compartido keeps the
    // object alive. The reference therefore stays valid while other entries are added to the map.
    return *it.value().value<std::shared_ptr<TEstadoGruposComun>>();
}

// Text made only of blanks counts as empty; a numeric 0 does not.
bool comunVacio(const QVariant& v) {
    return isNull(v) || (v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// Goes through double so that numbers stored as text or with decimals are accepted: "12" gives 12
// and 12.7 gives 12. Null and text that is not a number give nothing.
std::optional<qint64> comunEntero(const QVariant& v) {
    if (isNull(v))
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return static_cast<qint64>(d);
}

// The highest Id the target's `tabla` holds, plus one; 0 when it is empty.
qint64 comunSiguienteDe(Connection& cnn, const QString& tabla) {
    // The table name is fixed in code by the group.
    const QVariant v = scalar(cnn, "SELECT MAX(Id) FROM " + tabla);
    // MAX over an empty table is null. Returning 0 lets this value lose against the other
    // candidates in the callers' max.
    return isNull(v) ? 0 : v.toLongLong() + 1;
}

// The source's own counter, from a version-6 source only: the sibling edition's counter rows and
// columns do not number the same documents.
qint64 comunContadorFuente(TCorridaRestauracion& corrida, int fila, const QString& columna) {
    // Every early return in this function is 0, meaning that the source has no say: the caller
    // takes the highest of several values, so a missing table, row or column cannot lower the
    // counter.
    if (corrida.tipo != TTipoFuente::Version6)
        return 0;
    // A positive fila selects a row of Tbl_app_Consecutivos2; otherwise columna names a column of
    // Tbl_app_Consecutivos.
    if (fila > 0) {
        if (!corrida.fuente.TieneTabla(QStringLiteral("Tbl_app_Consecutivos2")))
            return 0;
        const auto r =
            BuscarFuente(corrida, QStringLiteral("Tbl_app_Consecutivos2"), QStringLiteral("Id"), fila);
        if (!r || !r->Tiene(QStringLiteral("Consecutivo")))
            return 0;
        return comunEntero(r->Valor(QStringLiteral("Consecutivo"))).value_or(0);
    }
    if (!corrida.fuente.TieneTabla(QStringLiteral("Tbl_app_Consecutivos")))
        return 0;
    const TTablaFuente t = corrida.fuente.Leer(QStringLiteral("Tbl_app_Consecutivos"));
    if (t.Cantidad() == 0 || t.Columna(columna) < 0)
        return 0;
    // That table keeps its counters side by side, and only its first row is read.
    return comunEntero(TFilaFuente(t, 0).Valor(columna)).value_or(0);
}

// The counter as the target holds it now, with null read as 0. It uses the same choice between row
// and column as the source's counter.
qint64 comunContadorActual(Connection& cnn, int fila, const QString& columna) {
    const QVariant v =
        fila > 0 ? scalar(cnn, QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = :id"),
                          {{QStringLiteral("id"), fila}})
                 // The column is a name fixed in code.
                 : scalar(cnn, "SELECT " + columna + " FROM Tbl_app_Consecutivos");
    return isNull(v) ? 0 : v.toLongLong();
}

// Replaces how the counter's value is worked out and keeps the rest of `c`. The lambda captures
// copies because it runs long after this call has returned.
TContadorCopia comunLibre(TContadorCopia c, const QStringList& tablas) {
    const int fila = c.fila;
    const QString columna = c.columna;
    c.valor = [fila, columna, tablas](TCorridaRestauracion& corrida, const TFilaFuente& ultima) {
        // The last source row's Id counts even when that row could not be copied, unless no
        // row could hold it.
        qint64 v = 0;
        if (const auto id = IdFuente(ultima.Tiene(QStringLiteral("Id")) ? ultima.Valor(QStringLiteral("Id"))
                                                                        : QVariant()))
            v = *id + 1;
        for (const QString& t : tablas)
            v = std::max(v, comunSiguienteDe(corrida.cnn, t));
        // With a last source Id of 40, target tables ending at 38 and 55, and a source counter of
        // 50, the candidates are 41, 39, 56 and 50, and 56 wins. The final 1 is the floor when
        // everything is empty.
        return std::max({v, comunContadorFuente(corrida, fila, columna), qint64(1)});
    };
    return c;
}

// Starts from the counter already in the target, so the live table's counter has to be set first.
// With the counter at 60, an archive ending at 45 leaves 60, while one ending at 72 gives 73. The
// last source row is ignored because the archive's Ids are read from the target.
TContadorCopia comunArchivo(TContadorCopia c, const QString& archivo) {
    const int fila = c.fila;
    const QString columna = c.columna;
    c.valor = [fila, columna, archivo](TCorridaRestauracion& corrida, const TFilaFuente&) {
        return std::max(comunContadorActual(corrida.cnn, fila, columna),
                        comunSiguienteDe(corrida.cnn, archivo));
    };
    return c;
}

// Gives each product of the sibling edition its number and indexes the products by text key. The
// work is done once per run; later calls return at once.
void comunPrepararProductos(TCorridaRestauracion& corrida, TEstadoGruposComun& e) {
    if (e.productosListos)
        return;
    // Ordered by the text key regardless of case, the file's order among equal keys.
    const TTablaFuente t =
        corrida.fuente.Consultar(QString::fromLatin1(kProductosHermana), QStringLiteral("Id"));
    const int cId = t.Columna(QStringLiteral("Id"));
    const int cUnico = t.Columna(QStringLiteral("IdUnico"));
    const int cParte = t.Columna(QStringLiteral("Parte"));
    // A reduced table with just the three columns that lookups need. The values in each row added
    // below must follow this column order.
    TTablaFuente m;
    m.nombre = t.nombre;
    m.columnas = {QStringLiteral("Id"), QStringLiteral("Numero"), QStringLiteral("Parte")};
    std::vector<std::optional<qint64>> numeros(static_cast<size_t>(t.Cantidad()));
    qint64 ultimo = 0;
    // Stored numbers are collected first, so that new ones start above the highest. Keys A, B and
    // C with IdUnico 5, null and 2 give A 5, C 2 and B 6; without the column they get 1, 2 and 3.
    // Zero, negative and unreadable values count as missing.
    if (cUnico >= 0) {
        for (int i = 0; i < t.Cantidad(); ++i) {
            numeros[static_cast<size_t>(i)] = comunEntero(t.filas[i][cUnico]);
            if (numeros[static_cast<size_t>(i)] && *numeros[static_cast<size_t>(i)] > 0)
                ultimo = std::max(ultimo, *numeros[static_cast<size_t>(i)]);
            else
                numeros[static_cast<size_t>(i)].reset();
        }
    }
    // Rows the column left without a number (or a file without it) follow in key order.
    for (auto& n : numeros)
        if (!n)
            n = ++ultimo;
    for (int i = 0; i < t.Cantidad(); ++i)
        m.filas << QVariantList{cId >= 0 ? t.filas[i][cId] : QVariant(), *numeros[static_cast<size_t>(i)],
                                cParte >= 0 ? t.filas[i][cParte] : QVariant()};
    e.productos = TIndiceFuente(std::move(m), QStringLiteral("Id"));
    e.ultimoProducto = ultimo;
    // Set last, so that a failure while reading leaves the flag down and the next call starts
    // over.
    e.productosListos = true;
}

} // namespace

std::vector<TColumnaCopia> ColumnasLista(const QString& lista) {
    std::vector<TColumnaCopia> c;
    // Empty parts are skipped, so an empty list gives no columns, which TablaHermana's callers use
    // when they add computed columns themselves.
    for (const QString& parte : lista.split(u',', Qt::SkipEmptyParts)) {
        // "Nombre=Familia" fills the target's Nombre from the source's Familia. Blanks around both
        // names are trimmed.
        const int igual = parte.indexOf(u'=');
        if (igual < 0)
            c.push_back(Col(parte.trimmed()));
        else
            c.push_back(Col(parte.left(igual).trimmed(), parte.mid(igual + 1).trimmed()));
    }
    return c;
}

TTablaCopia TablaIgual(const QString& tabla, const QString& marcador, const QString& proceso,
                       const QString& lista) {
    TTablaCopia t;
    t.tabla = tabla;
    t.marcador = marcador;
    t.proceso = proceso;
    t.columnas = ColumnasLista(lista);
    return t;
}

TTablaCopia TablaHermana(const QString& tabla, const QString& fuente, const QString& proceso,
                         const QString& lista) {
    TTablaCopia t = TablaIgual(tabla, {}, proceso, lista);
    t.fuente = fuente;
    return t;
}

TContadorCopia ContadorLibreFila(int fila, const QStringList& tablas) {
    return comunLibre(ContadorFila(fila), tablas);
}

TContadorCopia ContadorLibreColumna(const QString& columna, const QStringList& tablas) {
    return comunLibre(ContadorColumna(columna), tablas);
}

TContadorCopia ContadorArchivoFila(int fila, const QString& archivo) {
    return comunArchivo(ContadorFila(fila), archivo);
}

TContadorCopia ContadorArchivoColumna(const QString& columna, const QString& archivo) {
    return comunArchivo(ContadorColumna(columna), archivo);
}

void MarcarCortadas(std::vector<TTablaCopia>& tablas) {
    for (TTablaCopia& t : tablas) {
        // A table that the schema does not know gives null here and is left unchanged.
        const schema::Table* destino = schema::findTable(t.tabla);
        const bool yaEsta = std::any_of(t.columnas.begin(), t.columnas.end(), [](const TColumnaCopia& c) {
            return c.destino.compare(QLatin1String("Corte"), Qt::CaseInsensitive) == 0;
        });
        // A list that already names Corte keeps its own value, and a table with its own
        // escribirFila is left alone. The check for an existing Corte also makes a second call
        // harmless, as the column is never added twice.
        if (destino && destino->column(QStringLiteral("Corte")) && !yaEsta && !t.escribirFila)
            t.columnas.push_back(Constante(QStringLiteral("Corte"), true));
    }
}

// The name is put in lower case here and in IdTraducido, so both reach the same map however a
// group spells it.
std::function<void(TCorridaRestauracion&, const TFilaFuente&, qint64)> IdsNuevos(const QString& tabla) {
    const QString clave = tabla.toLower();
    return [clave](TCorridaRestauracion& corrida, const TFilaFuente& fila, qint64 nuevo) {
        // Id is read from the source row even though it is not among the copied columns. A row
        // without a numeric Id is not recorded.
        if (const auto viejo = comunEntero(fila.Valor(QStringLiteral("Id"))))
            comunEstado(corrida).mapas[clave].insert(*viejo, nuevo);
    };
}

QVariant IdTraducido(TCorridaRestauracion& corrida, const QString& tabla, const QVariant& viejo) {
    const auto v = comunEntero(viejo);
    // A value that is not a number is also returned unchanged, not only null and 0.
    if (!v || *v == 0)
        return viejo;
    // If the hook of that table never ran, this creates an empty map, and every nonzero number
    // then translates to null.
    const QHash<qint64, qint64>& mapa = comunEstado(corrida).mapas[tabla.toLower()];
    const auto it = mapa.find(*v);
    // The null carries the integer type. With the map 7 → 12, the value 7 gives 12 and the value 9
    // gives null.
    return it == mapa.end() ? QVariant(QMetaType::fromType<qint64>()) : QVariant(it.value());
}

TColumnaCopia ColumnaTraducida(const QString& columna, const QString& tabla) {
    return Calculada(columna, [columna, tabla](TCorridaRestauracion& corrida, const TFilaFuente& fila) {
        return IdTraducido(corrida, tabla, fila.Valor(columna));
    });
}

// Meant to run once per column: a second pass would take the new Ids for old ones and translate
// them again.
void TraducirColumna(TCorridaRestauracion& corrida, const QString& apuntadora, const QString& columna,
                     const QString& tabla) {
    // A table this run left alone points at the shop's own rows, which stay.
    if (!corrida.Restauradas.contains(apuntadora.toLower()))
        return;
    // Table and column names are fixed in code by the group. Rows are updated by their own Id,
    // so an old value that equals some new one is never translated twice.
    const QList<QVariantList> filas =
        rowValues(corrida.cnn, "SELECT Id, " + columna + " FROM " + apuntadora + " WHERE " + columna +
                                   " IS NOT NULL AND " + columna + " <> 0");
    const QString sql = "UPDATE " + apuntadora + " SET " + columna + " = :v WHERE Id = :id";
    // The rows were all read before the first update. With 3 → 5 and 5 → 8, a row holding 3 ends
    // at 5, whereas updating by value could carry it on to 8.
    for (const QVariantList& f : filas) {
        const QVariant nuevo = IdTraducido(corrida, tabla, f[1]);
        // Writes only when the number changes, or to clear a pointer whose row was not restored.
        if (isNull(nuevo) || nuevo.toLongLong() != f[1].toLongLong())
            execCount(corrida.cnn, sql, {{QStringLiteral("v"), nuevo}, {QStringLiteral("id"), f[0]}});
    }
}

std::optional<TFilaFuente> BuscarFuente(TCorridaRestauracion& corrida, const QString& tabla,
                                        const QString& columna, const QVariant& valor) {
    if (comunVacio(valor))
        return std::nullopt;
    TEstadoGruposComun& e = comunEstado(corrida);
    // The bar keeps table and column apart, so two different pairs do not run together into one
    // key.
    const QString clave = (tabla + u'|' + columna).toLower();
    auto it = e.indices.find(clave);
    if (it == e.indices.end())
        it = e.indices.insert(clave, corrida.fuente.Indexar(tabla, columna));
    return it.value().Buscar(valor);
}

// The first call from any group reads and numbers the whole products table; later calls are index
// lookups.
std::optional<TProductoHermana> ProductoHermana(TCorridaRestauracion& corrida, const QVariant& clave) {
    if (comunVacio(clave))
        return std::nullopt;
    TEstadoGruposComun& e = comunEstado(corrida);
    comunPrepararProductos(corrida, e);
    const auto f = e.productos.Buscar(clave);
    if (!f)
        return std::nullopt;
    return TProductoHermana{f->Entero(QStringLiteral("Numero")), f->Valor(QStringLiteral("Parte"))};
}

qint64 UltimoProductoHermana(TCorridaRestauracion& corrida) {
    TEstadoGruposComun& e = comunEstado(corrida);
    comunPrepararProductos(corrida, e);
    return e.ultimoProducto;
}

// For rows of the products table itself, where going on without a number is not acceptable. A row
// with a null or blank Id finds no product and raises the error instead of giving 0.
qint64 NumeroProductoHermana(TCorridaRestauracion& corrida, const TFilaFuente& fila) {
    const auto p = ProductoHermana(corrida, fila.Valor(QStringLiteral("Id")));
    if (!p)
        throw TErrorRestauracion(
            QStringLiteral("El producto '%1' no tiene número").arg(fila.Texto(QStringLiteral("Id"))));
    return p->numero;
}

// Each column does its own lookup when a row is computed. If key "TOR-1" has number 12 and Parte
// "Tornillo", the line gets Codigo 12 and Nombre "Tornillo".
std::vector<TColumnaCopia> ColumnasProductoHermana(const QString& clave) {
    return {
        Calculada(QStringLiteral("Codigo"),
                  [clave](TCorridaRestauracion& corrida, const TFilaFuente& fila) -> QVariant {
                      const auto p = ProductoHermana(corrida, fila.Valor(clave));
                      return p ? QVariant(p->numero) : QVariant(QMetaType::fromType<qint64>());
                  }),
        Calculada(QStringLiteral("Nombre"), [clave](TCorridaRestauracion& corrida, const TFilaFuente& fila) {
            const auto p = ProductoHermana(corrida, fila.Valor(clave));
            return p ? p->parte : QVariant(QMetaType::fromType<QString>());
        })};
}

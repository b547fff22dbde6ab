#include "updater/ActualizarEsquema.h"

#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlField>
#include <algorithm>
#include <limits>

using namespace platform::db;

namespace actualizador {

namespace {

// What a database holds, by lower-case name (PostgreSQL folds unquoted names).
struct Columna {
    QString tipo;  // as the engine declares it, upper case
    int largo = 0; // PostgreSQL's length limit of a text column; 0: none
};

enum class Clase { Entero, Texto, Decimal, Otra };

Clase claseDe(const QString& tipo) {
    const QString t = tipo.toUpper();
    if (t.contains(QLatin1String("INT")))
        return Clase::Entero;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) ||
        t.contains(QLatin1String("CLOB")))
        return Clase::Texto;
    for (const char* d : {"REAL", "DOUB", "FLOA", "NUMERIC", "DECIMAL"})
        if (t.contains(QLatin1String(d)))
            return Clase::Decimal;
    return Clase::Otra;
}

// The few catalogue queries differ per engine; everything else is the schema's own SQL.
class Catalogo {
public:
    explicit Catalogo(Connection& cnn) : cnn_(cnn), d_(cnn.dialect()) {
        // The server would tell every "already exists" it skips; this transaction needs none of it.
        if (const QString callar = d_.quietNotices(); !callar.isEmpty())
            exec(cnn_, callar);
        leer();
    }

    void leer() {
        tablas_.clear();
        vistas_.clear();
        objetos_.clear();
        indices_.clear();
        columnas_.clear();
        if (d_.hasInformationSchema()) {
            for (const QVariantList& r : rowValues(
                     cnn_, QStringLiteral("SELECT table_name, table_type FROM information_schema.tables "
                                          "WHERE table_schema = current_schema()"))) {
                const QString n = r.at(0).toString().toLower();
                (r.at(1).toString() == QLatin1String("VIEW") ? vistas_ : tablas_).insert(n, {});
            }
            for (const QVariantList& r :
                 rowValues(cnn_, QStringLiteral("SELECT c.relname, obj_description(c.oid, 'pg_class') FROM "
                                                "pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                                "WHERE c.relkind = 'v' AND n.nspname = current_schema()")))
                vistas_.insert(r.at(0).toString().toLower(), text(r.at(1)));
            for (const QVariantList& r : rowValues(
                     cnn_, QStringLiteral("SELECT indexname, tablename FROM pg_indexes WHERE schemaname = "
                                          "current_schema()"))) {
                objetos_.insert(r.at(0).toString().toLower());
                indices_[r.at(1).toString().toLower()] << r.at(0).toString().toLower();
            }
            for (const QVariantList& r : rowValues(
                     cnn_, QStringLiteral("SELECT t.tgname FROM pg_trigger t JOIN pg_class c ON c.oid = "
                                          "t.tgrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE "
                                          "NOT t.tgisinternal AND n.nspname = current_schema()")))
                objetos_.insert(r.at(0).toString().toLower());
            return;
        }
        for (const QVariantList& r :
             rowValues(cnn_, QStringLiteral("SELECT type, name, sql, tbl_name FROM sqlite_master"))) {
            const QString tipo = r.at(0).toString();
            const QString n = r.at(1).toString().toLower();
            if (tipo == QLatin1String("table"))
                tablas_.insert(n, {});
            else if (tipo == QLatin1String("view"))
                vistas_.insert(n, text(r.at(2)).trimmed());
            else
                objetos_.insert(n);
            if (tipo == QLatin1String("index"))
                indices_[r.at(3).toString().toLower()] << n;
        }
    }

    bool tieneTabla(const QString& n) const { return tablas_.contains(n.toLower()); }
    bool tieneVista(const QString& n) const { return vistas_.contains(n.toLower()); }
    bool tieneObjeto(const QString& n) const { return objetos_.contains(n.toLower()) || tieneTabla(n); }

    // The columns of every table at once: one catalogue query instead of one per table, which on
    // the server costs more than the rest of a comparison.
    void leerColumnas() {
        if (!d_.hasInformationSchema())
            return;
        for (const QVariantList& r :
             rowValues(cnn_, QStringLiteral(
                                 "SELECT table_name, column_name, data_type, character_maximum_length FROM "
                                 "information_schema.columns WHERE table_schema = current_schema()")))
            columnas_[r.at(0).toString().toLower()].insert(r.at(1).toString().toLower(),
                                                           {r.at(2).toString().toUpper(), r.at(3).toInt()});
    }

    // The columns of an existing table.
    const QHash<QString, Columna>& columnas(const QString& tabla) {
        const QString n = tabla.toLower();
        auto it = columnas_.find(n);
        if (it != columnas_.end())
            return *it;
        QHash<QString, Columna> cols;
        if (d_.hasInformationSchema()) {
            for (const QVariantList& r : rowValues(
                     cnn_,
                     QStringLiteral("SELECT column_name, data_type, character_maximum_length FROM "
                                    "information_schema.columns WHERE table_schema = current_schema() AND "
                                    "table_name = :t"),
                     {{QStringLiteral("t"), n}}))
                cols.insert(r.at(0).toString().toLower(), {r.at(1).toString().toUpper(), r.at(2).toInt()});
        } else {
            for (const QVariantList& r :
                 rowValues(cnn_, QStringLiteral("SELECT name, type FROM pragma_table_info(:t)"),
                           {{QStringLiteral("t"), n}}))
                cols.insert(r.at(0).toString().toLower(), {r.at(1).toString().toUpper(), 0});
        }
        return *columnas_.insert(n, cols);
    }

    // What marks a view as made from today's text: SQLite keeps the statement itself; PostgreSQL
    // rewrites it, so the view carries the digest of our text as its comment.
    QString firma(const schema::Table& v) const {
        return d_.rewritesViews() ? schema::viewSignature(v) : schema::viewStatement(v);
    }
    bool vistaAlDia(const schema::Table& v) const {
        return vistas_.value(v.name.toLower()) == firma(v) && tieneVista(v.name);
    }

    void borrarVista(const QString& nombre) { exec(cnn_, d_.dropView(nombre)); }
    void crearVista(const schema::Table& v) {
        exec(cnn_, schema::viewStatement(v));
        if (d_.rewritesViews()) // the digest is hex digits we computed: nothing typed reaches the statement
            exec(cnn_, "COMMENT ON VIEW " + v.name + " IS '" + firma(v) + '\'');
    }

    // Gives an existing column today's type, its values converted.
    // On SQLite the table is written anew, with its range constraints when `rangos` (no row it
    // holds is outside one), else without them (installRanges guards it afterwards).
    void cambiarTipo(const schema::Table& t, const QHash<QString, Columna>& existentes,
                     const QList<const schema::Column*>& cambios, bool rangos = false) {
        const Dialect& d = cnn_.dialect();
        if (d.altersColumns()) {
            for (const schema::Column* c : cambios) {
                const QString tipo = d.columnType(c->type, c->length);
                // The old default is of the old type: dropped first, today's set after.
                exec(cnn_, "ALTER TABLE " + t.name + " ALTER COLUMN " + c->name + " DROP DEFAULT");
                exec(cnn_, "ALTER TABLE " + t.name + " ALTER COLUMN " + c->name + " TYPE " + tipo +
                               " USING CAST(" + c->name + " AS " + tipo + ')');
                if (!c->defaultValue.isEmpty())
                    exec(cnn_, "ALTER TABLE " + t.name + " ALTER COLUMN " + c->name + " SET DEFAULT " +
                                   c->defaultValue);
            }
            return;
        }
        // SQLite changes no column's type: the table is written anew under today's definition,
        // keeping every row with its key and any column an older build had that today's lacks.
        const QString nueva = t.name + QStringLiteral("_Nueva");
        QString crear = schema::createTableStatement(t, d, nueva, rangos);
        QStringList destino, origen;
        for (const schema::Column& c : t.columns) {
            if (!existentes.contains(c.name.toLower()))
                continue;
            destino << c.name;
            origen << (cambios.contains(&c) ? "CAST(" + c.name + " AS " + d.columnType(c.type, c.length) + ')'
                                            : c.name);
        }
        QStringList extras;
        for (auto it = existentes.begin(); it != existentes.end(); ++it) {
            if (t.column(it.key()))
                continue;
            extras << it.key() + ' ' + (it->tipo.isEmpty() ? QStringLiteral("TEXT") : it->tipo);
            destino << it.key();
            origen << it.key();
        }
        if (!extras.isEmpty()) {
            crear.chop(2);
            crear += ",\n  " + extras.join(QStringLiteral(",\n  ")) + "\n)";
        }
        exec(cnn_, "DROP TABLE IF EXISTS " + nueva);
        exec(cnn_, crear);
        exec(cnn_, "INSERT INTO " + nueva + " (" + destino.join(QStringLiteral(", ")) + ") SELECT " +
                       origen.join(QStringLiteral(", ")) + " FROM " + t.name);
        exec(cnn_, "DROP TABLE " + t.name);
        exec(cnn_, "ALTER TABLE " + nueva + " RENAME TO " + t.name);
        leer(); // its indexes and triggers went with the old table
    }

    // SQLite's text search is a table over the searched columns: one an earlier build made over
    // other columns is dropped with its triggers, to be made again and filled. PostgreSQL indexes
    // each column on its own, and those go and come as indexes.
    bool rehacerBusqueda(const schema::Table& t) {
        if (busquedaAlDia(t))
            return false;
        const QString fts = Dialect::trigramTable(t.name);
        for (const char* cola : {"_ai", "_ad", "_au"})
            exec(cnn_, "DROP TRIGGER IF EXISTS " + fts + QLatin1String(cola));
        exec(cnn_, "DROP TABLE " + fts);
        leer();
        return true;
    }

    // Whether SQLite's text search table of `t`, when there is one, is over today's columns.
    bool busquedaAlDia(const schema::Table& t) const {
        const QString fts = Dialect::trigramTable(t.name);
        if (d_.trigramInLike() || t.search.isEmpty() || !tieneTabla(fts))
            return true;
        QStringList hoy, antes;
        for (const QString& c : schema::searchedColumns(t, d_))
            hoy << c.toLower();
        for (const QVariantList& r :
             rowValues(cnn_, QStringLiteral("SELECT lower(name) FROM pragma_table_info(:t)"),
                       {{QStringLiteral("t"), fts}}))
            antes << r.at(0).toString();
        return hoy == antes;
    }

    // Whether a column's type changes in place; else the table is written anew.
    bool alteraColumnas() const { return d_.altersColumns(); }
    void olvidar(const QString& objeto) { objetos_.remove(objeto.toLower()); }
    QStringList indicesDe(const QString& tabla) const { return indices_.value(tabla.toLower()); }

private:
    Connection& cnn_;
    const Dialect& d_;
    QHash<QString, QString> tablas_;
    QHash<QString, QString> vistas_;      // name → what marks its text
    QSet<QString> objetos_;               // indexes, triggers (PostgreSQL's too, by name alone)
    QHash<QString, QStringList> indices_; // table → its indexes
    QHash<QString, QHash<QString, Columna>> columnas_;
};

// Whether an existing column must take today's type: integers that became text or decimals
// (delivery-note codes were integers), and on PostgreSQL text that outgrew its length.
bool debeCambiar(const schema::Column& c, const Columna& e, const Dialect& d) {
    const Clase hoy = claseDe(d.columnType(c.type, c.length));
    const Clase antes = claseDe(e.tipo);
    if (antes == Clase::Entero && (hoy == Clase::Texto || hoy == Clase::Decimal))
        return true;
    if (hoy == Clase::Texto && antes == Clase::Texto && e.largo > 0) {
        const int largo = c.type == platform::db::ColumnType::Memo ? std::numeric_limits<int>::max()
                                                                   : (c.length > 0 ? c.length : 255);
        return largo > e.largo;
    }
    return false;
}

// The single key a row is known by, when the table has one.
const schema::Column* llaveDe(const schema::Table& t) {
    const schema::Column* llave = nullptr;
    for (const schema::Column& c : t.columns)
        if (c.primaryKey) {
            if (llave)
                return nullptr;
            llave = &c;
        }
    return llave;
}

// How the rows that break a unique key are merged into one. The kept row is the first in
// `orden`; the `suma` column receives the group's total. Without a rule the newest row stays.
struct ReglaDeUnion {
    const char* tabla;
    const char* orden;
    const char* suma;
};
constexpr ReglaDeUnion kReglas[] = {
    // Two tills that both started a cashier's accumulated cash each hold part of it.
    {"Tbl_Tmp_EfectivoAcumulado", "Id", "CantidadAcumulada"},
    // A cut whose amounts were stored wins over a row holding only the opening balance.
    {"Tbl_App_CorteDeCaja", "COALESCE(Procesado, FALSE) DESC, Id DESC", nullptr},
};

// Leaves one row per value of `columnas` (rows with a NULL in them never collide).
int unirDuplicados(Connection& cnn, const schema::Table& t, const QStringList& columnas) {
    QStringList noNulas;
    for (const QString& c : columnas)
        noNulas << c + QStringLiteral(" IS NOT NULL");
    const QString lista = columnas.join(QStringLiteral(", "));
    const QList<QVariantList> grupos = rowValues(cnn, "SELECT " + lista + " FROM " + t.name + " WHERE " +
                                                          noNulas.join(QStringLiteral(" AND ")) +
                                                          " GROUP BY " + lista + " HAVING COUNT(*) > 1");
    const schema::Column* llave = llaveDe(t);
    const ReglaDeUnion* regla = nullptr;
    for (const ReglaDeUnion& r : kReglas)
        if (t.name.compare(QLatin1String(r.tabla), Qt::CaseInsensitive) == 0)
            regla = &r;
    int quitadas = 0;
    for (const QVariantList& g : grupos) {
        QStringList igual;
        Params p;
        for (int i = 0; i < columnas.size(); ++i) {
            igual << columnas.at(i) + QStringLiteral(" = :g%1").arg(i);
            p.insert(QStringLiteral("g%1").arg(i), g.at(i));
        }
        const QString donde = igual.join(QStringLiteral(" AND "));
        if (llave) {
            const QString orden =
                regla ? QString::fromLatin1(regla->orden) : llave->name + QStringLiteral(" DESC");
            // The group's rows are taken first: another workstation still open on the server must
            // not change an amount between its sum and the delete.
            const QVariant queda = rowValues(cnn,
                                             "SELECT " + llave->name + " FROM " + t.name + " WHERE " + donde +
                                                 " ORDER BY " + orden + cnn.dialect().forUpdate(),
                                             p)
                                       .first()
                                       .value(0);
            if (regla && regla->suma) {
                const QString suma = QString::fromLatin1(regla->suma);
                const QVariant total =
                    scalar(cnn, "SELECT SUM(" + suma + ") FROM " + t.name + " WHERE " + donde, p);
                exec(cnn,
                     "UPDATE " + t.name + " SET " + suma + " = :total WHERE " + llave->name + " = :queda",
                     {{QStringLiteral("total"), total}, {QStringLiteral("queda"), queda}});
            }
            Params q = p;
            q.insert(QStringLiteral("queda"), queda);
            quitadas += execCount(
                cnn, "DELETE FROM " + t.name + " WHERE " + donde + " AND " + llave->name + " <> :queda", q);
            continue;
        }
        // Rows without a key of their own: the last one read stays, written back alone.
        const QList<QSqlRecord> filas =
            rows(cnn, "SELECT * FROM " + t.name + " WHERE " + donde + cnn.dialect().forUpdate(), p);
        const QSqlRecord queda = filas.last();
        quitadas += execCount(cnn, "DELETE FROM " + t.name + " WHERE " + donde, p) - 1;
        QStringList cols, marcas;
        Params v;
        for (int i = 0; i < queda.count(); ++i) {
            cols << queda.fieldName(i);
            marcas << QStringLiteral(":v%1").arg(i);
            v.insert(QStringLiteral("v%1").arg(i), queda.value(i));
        }
        exec(cnn,
             "INSERT INTO " + t.name + " (" + cols.join(QStringLiteral(", ")) + ") VALUES (" +
                 marcas.join(QStringLiteral(", ")) + ')',
             v);
    }
    return quitadas;
}

// The object a schema statement creates when it is missing, and of what kind.
struct Creado {
    QString nombre;
    QString clase;
};
Creado objetoDe(const QString& sql) {
    static const QRegularExpression re(
        QStringLiteral(R"(^CREATE (UNIQUE INDEX|INDEX|VIRTUAL TABLE|TABLE|TRIGGER) IF NOT EXISTS (\w+))"));
    const auto m = re.match(sql);
    if (!m.hasMatch())
        return {};
    const QString k = m.captured(1);
    return {m.captured(2), k == QLatin1String("UNIQUE INDEX") ? QStringLiteral("Creando llave única ")
                           : k == QLatin1String("INDEX")      ? QStringLiteral("Creando índice ")
                           : k == QLatin1String("VIRTUAL TABLE")
                               ? QStringLiteral("Creando búsqueda de texto ")
                           // a table kept beside the table (pieces of its texts)
                           : k == QLatin1String("TABLE") ? QStringLiteral("Creando tabla ")
                                                         : QString()};
}

} // namespace

QStringList ActualizarEsquema(Connection& cnn, schema::Database base,
                              const std::function<void(const QString&)>& estado) {
    QStringList cambios;
    auto cambio = [&](const QString& texto) {
        cambios << texto;
        if (estado)
            estado(texto);
    };
    const Dialect& d = cnn.dialect();
    Transaction tx(cnn);
    Catalogo cat(cnn);
    const QList<schema::Table> tablas = schema::tablesOf(base);

    // What each existing table lacks or holds in an older type.
    struct Plan {
        QList<const schema::Column*> faltan;
        QList<const schema::Column*> cambian;
        // SQLite: written anew, and whether with its range constraints.
        bool reescribir = false;
        bool rangos = false;
    };
    const QSet<QString> rangos = schema::rangeGuards(cnn);
    QHash<QString, Plan> planes;
    bool tocarVistas = false;
    for (const schema::Table& t : tablas) {
        if (!t.viewSql.isEmpty()) {
            tocarVistas = tocarVistas || !cat.vistaAlDia(t);
            continue;
        }
        if (!cat.tieneTabla(t.name))
            continue;
        Plan p;
        const auto& existentes = cat.columnas(t.name);
        for (const schema::Column& c : t.columns) {
            const auto it = existentes.find(c.name.toLower());
            if (it == existentes.end())
                p.faltan << &c;
            else if (debeCambiar(c, *it, d))
                p.cambian << &c;
        }
        if (!cat.alteraColumnas()) {
            // SQLite adds no CHECK to a table it has: the table is written anew with the ranges it
            // lacks, as a new installation has it, once the values outside them are brought inside
            // (kept where the owner reads them, and named by installRanges, below).
            QList<const schema::Column*> sinRango;
            for (const schema::Column* c : schema::rangesLacking(t, rangos))
                if (existentes.contains(c->name.toLower()))
                    sinRango << c;
            if (!sinRango.isEmpty())
                schema::bringInsideRanges(cnn, t, sinRango);
            p.rangos = true;
            p.reescribir = !p.cambian.isEmpty() || !sinRango.isEmpty();
        }
        tocarVistas = tocarVistas || !p.cambian.isEmpty() || p.reescribir;
        planes.insert(t.name, p);
    }

    // Views read the tables being changed: they go first and come back last.
    if (tocarVistas)
        for (const schema::Table& v : tablas)
            if (!v.viewSql.isEmpty() && cat.tieneVista(v.name))
                cat.borrarVista(v.name);

    for (const schema::Table& t : tablas) {
        if (!t.viewSql.isEmpty())
            continue;
        const bool existia = cat.tieneTabla(t.name);
        const QStringList sentencias = schema::tableStatements(t, d);
        // Before the table may be written anew, which would take them away without a word.
        if (existia) {
            // An index an earlier build named and today's schema no longer has (a unique key took
            // its place): only our own names, so nothing a shop added by hand goes.
            QSet<QString> hoy;
            for (const QString& sql : sentencias)
                hoy.insert(objetoDe(sql).nombre.toLower());
            static const QRegularExpression nuestro(QStringLiteral("^(ix|ux|fx|tx)_\\w+$"));
            for (const QString& ix : cat.indicesDe(t.name))
                if (nuestro.match(ix).hasMatch() && !hoy.contains(ix) && cat.tieneObjeto(ix)) {
                    cambio(QStringLiteral("Quitando índice ") + ix + QStringLiteral(" de tabla ") + t.name);
                    exec(cnn, "DROP INDEX IF EXISTS " + ix);
                }
        }
        if (!existia) {
            cambio(QStringLiteral("Creando Tabla ") + t.name);
        } else {
            const Plan& p = planes[t.name];
            for (const schema::Column* c : p.cambian)
                cambio(QStringLiteral("Cambiando el tipo de la Variable ") + c->name +
                       QStringLiteral(" de tabla ") + t.name);
            if (p.reescribir) {
                // Written anew: the added columns come with it.
                for (const schema::Column* c : p.faltan)
                    cambio(QStringLiteral("Creando Variable ") + c->name + QStringLiteral(" a tabla ") +
                           t.name);
                if (p.cambian.isEmpty())
                    cambio(QStringLiteral("Creando rangos de tabla ") + t.name);
                cat.cambiarTipo(t, cat.columnas(t.name), p.cambian, p.rangos);
            } else {
                for (const schema::Column* c : p.faltan) {
                    cambio(QStringLiteral("Creando Variable ") + c->name + QStringLiteral(" a tabla ") +
                           t.name);
                    exec(cnn, "ALTER TABLE " + t.name + " ADD COLUMN " + schema::columnDefinition(t, *c, d));
                }
                if (!p.cambian.isEmpty())
                    cat.cambiarTipo(t, cat.columnas(t.name), p.cambian);
            }
        }
        if (existia && cat.rehacerBusqueda(t))
            cambio(QStringLiteral("Rehaciendo búsqueda de texto de tabla ") + t.name);
        static const QRegularExpression borrar(QStringLiteral(R"(^DROP \w+ IF EXISTS (\w+))"));
        for (const QString& sql : sentencias) {
            // The table itself; tables kept beside it (a text search's pieces) are made if missing.
            if (existia && sql.startsWith("CREATE TABLE IF NOT EXISTS " + t.name + " ("))
                continue;
            if (const auto m = borrar.match(sql); m.hasMatch())
                cat.olvidar(m.captured(1)); // dropped to be made again from today's text
            const Creado o = objetoDe(sql);
            if (!o.nombre.isEmpty() && cat.tieneObjeto(o.nombre))
                continue;
            if (!o.nombre.isEmpty()) {
                if (existia)
                    for (const QStringList& u : t.uniques)
                        if (schema::uniqueIndexName(t, u) == o.nombre) {
                            const int quitadas = unirDuplicados(cnn, t, u);
                            if (quitadas > 0)
                                cambio(QStringLiteral("Uniendo %1 registros repetidos de tabla %2 por %3")
                                           .arg(quitadas)
                                           .arg(t.name, u.join(QStringLiteral(", "))));
                        }
                if (!o.clase.isEmpty() && existia)
                    cambio(o.clase + o.nombre + QStringLiteral(" de tabla ") + t.name);
            }
            exec(cnn, sql);
        }
        if (existia)
            schema::fillFirstHolders(cnn, t, [&](qint64 leidas, qint64 total) {
                const QString llenando = QStringLiteral("Llenando primeros de búsqueda de tabla ") + t.name;
                if (leidas == 0)
                    cambio(llenando);
                else if (estado && leidas < total)
                    estado(llenando + QStringLiteral(" (%1 de %2 registros)").arg(leidas).arg(total));
            });
    }

    // Tables an older build made without the ranges of their amounts get them; a value already
    // outside one is kept where the owner reads it, put at 0, and named until corrected.
    for (const QString& fuera : schema::installRanges(cnn, base, cambio))
        cambio(fuera);

    if (tocarVistas) {
        cat.leer();
        for (const schema::Table& v : tablas) {
            if (v.viewSql.isEmpty())
                continue;
            cambio(QStringLiteral("Creando Vista ") + v.name);
            cat.borrarVista(v.name);
            cat.crearVista(v);
        }
    }
    tx.commit();
    return cambios;
}

} // namespace actualizador

namespace actualizador {

TFaltaEsquema FaltaDelEsquema(Connection& cnn, schema::Database base) {
    const Dialect& d = cnn.dialect();
    // Read in one snapshot, and nothing of it kept: the catalogue's reading quiets the server's
    // notices for its transaction only.
    Transaction tx(cnn);
    Catalogo cat(cnn);
    cat.leerColumnas();
    const QSet<QString> guardas = schema::rangeGuards(cnn);
    static const QRegularExpression creaDisparador(
        QStringLiteral(R"(^CREATE TRIGGER (?:IF NOT EXISTS )?(\w+))"));
    const auto hay = [&](const QString& sql, const Params& p = {}) { return first(cnn, sql, p).has_value(); };
    TFaltaEsquema f;
    for (const schema::Table& t : schema::tablesOf(base)) {
        if (!t.viewSql.isEmpty()) {
            if (!cat.vistaAlDia(t))
                f.objetos << QStringLiteral("vista ") + t.name;
            continue;
        }
        if (!cat.tieneTabla(t.name)) {
            f.tablasYColumnas << t.name;
            continue;
        }
        const auto& existentes = cat.columnas(t.name);
        for (const schema::Column& c : t.columns) {
            const auto it = existentes.find(c.name.toLower());
            if (it == existentes.end())
                f.tablasYColumnas << t.name + u'.' + c.name;
            else if (debeCambiar(c, *it, d))
                f.tablasYColumnas << QStringLiteral("tipo de ") + t.name + u'.' + c.name;
        }
        bool sinRango = false;
        for (const schema::Column* c : schema::rangesLacking(t, guardas, d.oneCheckPerTable()))
            sinRango = sinRango || existentes.contains(c->name.toLower());
        if (sinRango)
            f.rangos << t.name;
        if (!cat.busquedaAlDia(t))
            f.objetos << QStringLiteral("búsqueda de texto de ") + t.name;
        for (const QString& sql : schema::tableStatements(t, d)) {
            QString nombre = objetoDe(sql).nombre;
            if (const auto m = creaDisparador.match(sql); m.hasMatch())
                nombre = m.captured(1);
            if (!nombre.isEmpty() && !cat.tieneObjeto(nombre))
                f.objetos << nombre;
        }
        // The copies and pieces the triggers keep from now on, for the rows already there.
        for (const schema::Table::FoldedSearch& p : t.foldSearch)
            if (existentes.contains(p.folded.toLower()) &&
                hay("SELECT 1 FROM " + t.name + " WHERE " + p.folded + " IS NULL AND " + p.column +
                    " IS NOT NULL LIMIT 1"))
                f.datos << t.name + u'.' + p.folded;
        // A pieces table is filled once, when it is empty and some row has a piece to give.
        const auto piezas = [&](const QString& tabla, const QString& columna, int largo) {
            if (cat.tieneTabla(tabla) && existentes.contains(columna.toLower()) &&
                !hay("SELECT 1 FROM " + tabla + " LIMIT 1") &&
                hay("SELECT 1 FROM " + t.name + " WHERE length(" + columna + ") >= :largo LIMIT 1",
                    {{QStringLiteral("largo"), largo}}))
                f.datos << tabla;
        };
        if (!t.firstHolders.isEmpty())
            piezas(schema::firstHoldersTable(t.name), t.firstHolders, 3);
        for (const QString& c : t.shortTexts)
            piezas(schema::shortTextTable(t.name), c, 1);
    }
    return f;
}

} // namespace actualizador

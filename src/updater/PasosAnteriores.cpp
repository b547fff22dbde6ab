/*
 * Replays, oldest first, the update steps from 6.1 to 7.5.9 on one database set. Each step builds
 * a Paso, which decides by version whether there is work, adds tables and columns that are absent,
 * writes rows by fixed Id and copies catalogues and files from the package; its destructor
 * advances the progress. Schema changes run in groups through PasoGuardado, so a failed group is
 * rolled back and marks ctx.fallo while the step goes on. The order of the steps matters, since
 * later ones extend tables and rename modules that earlier ones made.
 */
#include "updater/PasosAnteriores.h"

#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "schema/Schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlRecord>

namespace actualizador {

using platform::db::ColumnType;
using platform::db::Connection;
using platform::db::Engine;
using platform::db::Params;

namespace {

// The old database's field types; each maps to one of the schema's column types.
enum class Jet { Texto, Memo, Largo, Doble, Fecha, SiNo, Auto };

// One column as a step declares it. The type and noNulo serve only where definicion does not take
// the column from the schema.
struct Col {
    const char* nombre;
    Jet tipo;
    bool noNulo = false;
};

// One row of Tbl_App_Modulos. The number is fixed by the step, and padre is the Id of the parent
// module, 0 where it has none.
struct Modulo {
    int id;
    QString nombre;
    int padre;
};

// The user to whom modulos() grants each module it writes, unless the step asks for no grants.
constexpr int kAdministrador = 1;

ColumnType tipoDe(Jet j) {
    switch (j) {
    case Jet::Texto:
        return ColumnType::Text;
    case Jet::Memo:
        return ColumnType::Memo;
    case Jet::Largo:
        return ColumnType::Integer;
    case Jet::Doble:
        return ColumnType::Double;
    case Jet::Fecha:
        return ColumnType::DateTime;
    case Jet::SiNo:
        return ColumnType::Boolean;
    case Jet::Auto:
        return ColumnType::AutoId;
    }
    // Reached only by a value outside the enumeration. The switch has a case for each enumerator
    // and no default, so a compiler can warn when one is added without its mapping.
    return ColumnType::Text;
}

// A column as this system declares it: the schema's own definition when it knows the column,
// so a replayed step leaves the table as a new installation has it; else the old type mapped.
QString definicion(const platform::db::Dialect& d, const QString& tabla, const Col& col, bool alCrear) {
    const QString nombre = QString::fromLatin1(col.nombre);
    const schema::Table* t = schema::findTable(tabla);
    const schema::Column* sc = t ? t->column(nombre) : nullptr;
    // An AutoId column of the schema is not used when adding to an existing table; the type given
    // by the step is taken below instead. In the other cases the schema decides entirely, and the
    // type and noNulo written in the step are ignored.
    if (sc && (alCrear || sc->type != ColumnType::AutoId)) {
        QString s = nombre + u' ' + d.columnType(sc->type, sc->length);
        // The key is declared only on creation, since SQLite cannot add a key column with ALTER
        // TABLE. An AutoId column gets no PRIMARY KEY text here.
        if (alCrear && sc->primaryKey && sc->type != ColumnType::AutoId)
            s += QStringLiteral(" PRIMARY KEY");
        if (sc->notNull)
            s += QStringLiteral(" NOT NULL");
        if (!sc->defaultValue.isEmpty())
            s += QStringLiteral(" DEFAULT ") + sc->defaultValue;
        return s;
    }
    const ColumnType tipo = tipoDe(col.tipo);
    // Jet::Texto carries no length, so the dialect is asked for text of 255; the other types pass
    // 0.
    QString s = nombre + u' ' + d.columnType(tipo, tipo == ColumnType::Text ? 255 : 0);
    // A table that already has rows accepts a new NOT NULL column only if those rows can be
    // filled, which the defaults below do for numbers and yes/no. Columns made with texto() stay
    // nullable.
    if (col.noNulo)
        s += QStringLiteral(" NOT NULL");
    // Numbers start at 0 and yes/no at false, as everywhere in the schema.
    if (tipo == ColumnType::Boolean)
        s += QStringLiteral(" DEFAULT FALSE");
    else if (tipo == ColumnType::Integer || tipo == ColumnType::Double)
        s += QStringLiteral(" DEFAULT 0");
    return s;
}

// Compared without case because PostgreSQL folds unquoted names to lower case while the steps
// spell them in mixed case. AllTables includes views and system tables too.
bool existeTabla(Connection& c, const QString& tabla) {
    const QStringList ts = c.database().tables(QSql::AllTables);
    for (const QString& t : ts)
        if (t.compare(tabla, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The false condition fetches no rows, but the result still describes the columns.
// QSqlRecord::indexOf ignores case, so callers can look names up as the steps spell them.
QSqlRecord registroDe(Connection& c, const QString& tabla) {
    return platform::db::exec(c, "SELECT * FROM " + tabla + " WHERE 1 = 0").record();
}

// Adds a slash only where there is none: /srv/app and Reportes/ give /srv/app/Reportes/, and so
// does /srv/app/. An empty folder gives resto alone, which is then a relative path.
QString enCarpeta(const QString& carpeta, const QString& resto) {
    if (carpeta.isEmpty() || carpeta.endsWith(u'/') || carpeta.endsWith(u'\\'))
        return carpeta + resto;
    return carpeta + u'/' + resto;
}

QString ordinal(int n) {
    static const char* const primeros[] = {"1er", "2do", "3er", "4to", "5to",
                                           "6to", "7mo", "8vo", "9no", "10mo"};
    // Counting starts at 1: 1 gives 1er, 10 gives 10mo and 11 gives 11vo. A 0 would index before
    // the array.
    return n <= 10 ? QString::fromLatin1(primeros[n - 1]) : QString::number(n) + QStringLiteral("vo");
}

// One step's run: its guard, its log and its guarded groups. The progress bar advances once
// when the step ends, whether the guard let it work or not.
class Paso {
public:
    // Keeps references to the context and the sources, so both must outlive the step. Building it
    // does no work on the database; the step still has to ask aplica().
    Paso(ContextoActualizacion& ctx, const FuentesAnteriores& f, const char* version)
        : ctx_(ctx), f_(f), version_(QString::fromLatin1(version)) {}
    // Runs on each way out of a step, including the early return after aplica(), so no step has to
    // advance the bar itself.
    ~Paso() {
        if (ctx_.avanzar)
            ctx_.avanzar();
    }
    // A copy would run the destructor as well and advance the bar twice for one step.
    Paso(const Paso&) = delete;
    Paso& operator=(const Paso&) = delete;

    // Versions compare as numbers: a database at 7.5.10 is newer than 7.5.9.
    bool aplica() const { return CompararVersiones(ctx_.versionSistema, version_) < 0; }

    Connection* principal() const { return ctx_.cnn; }
    Connection* com() const { return ctx_.cnnCom; }
    // Taken from the step sources, whereas principal() and com() come from the context.
    Connection* ane() const { return f_.cnnAne; }

    void log(const QString& linea) {
        if (ctx_.addLog)
            ctx_.addLog(linea);
    }

    // Stores the text before running it, as EjecutarPaso does, but returns the query, which a step
    // needs when it reads a result.
    QSqlQuery ejecutar(Connection& c, const QString& sql, const Params& params = {}) {
        ctx_.tmpSql = sql;
        return platform::db::exec(c, sql, params);
    }

    // Whether the step may touch `tabla` on `c`. A workstation's configuration database holds only
    // a few of the company's tables; the others are no fault there.
    bool alcanza(Connection* c, const QString& tabla) {
        if (!c || !c->isOpen())
            return false;
        // On a company database the table is not looked for: the answer is true, and an absent
        // table then fails in its group and is reported. On a workstation the same absence gives
        // false and the work is skipped without an error.
        return !ctx_.estacionCliente || existeTabla(*c, tabla);
    }

    // Runs `trabajo` as one unit: a failure undoes the group, writes its error line and the step
    // goes on.
    bool grupo(Connection& c, int proceso, const QString& texto, const std::function<void()>& trabajo) {
        return PasoGuardado(ctx_, c, proceso, texto, trabajo);
    }

    // Adds the columns `tabla` lacks; gives the ones it added.
    QStringList columnas(Connection* c, const QString& tabla, const QList<Col>& cols) {
        QStringList agregadas;
        if (!alcanza(c, tabla))
            return agregadas;
        const bool hecho =
            grupo(*c, 5, QStringLiteral("No se pudieron crear variables en la tabla ") + tabla, [&] {
                // The columns are read once, before the loop, so a name listed twice in cols would
                // be added twice and fail.
                const QSqlRecord r = registroDe(*c, tabla);
                for (const Col& col : cols) {
                    if (r.indexOf(QString::fromLatin1(col.nombre)) >= 0)
                        continue;
                    // Passing false asks definicion for the form that suits an existing table,
                    // without a key.
                    ejecutar(*c, "ALTER TABLE " + tabla + " ADD COLUMN " +
                                     definicion(c->dialect(), tabla, col, false));
                    agregadas << QString::fromLatin1(col.nombre);
                }
            });
        // The list is filled while the transaction is still open. If the third column fails, the
        // first two are rolled back with it, so an empty list is returned rather than names the
        // table does not have.
        return hecho ? agregadas : QStringList();
    }

    // Creates `tabla` when it is missing; gives whether it was created now.
    bool tabla(Connection* c, const QString& tabla, const QList<Col>& cols) {
        if (!c || !c->isOpen())
            return false;
        // A workstation's database gets only the tables this system keeps there.
        if (ctx_.estacionCliente) {
            // A table the schema does not know is refused too, so a workstation never receives one
            // on the word of the step alone.
            const schema::Table* t = schema::findTable(tabla);
            if (!t || !t->databases.contains(schema::Database::Config))
                return false;
        }
        bool creada = false;
        const bool hecho = grupo(*c, 6, QStringLiteral("No se pudo crear la tabla ") + tabla, [&] {
            // Returning here commits an empty transaction: the group succeeds with creada still
            // false. The existing table is not compared with cols; adding columns to it is left to
            // columnas().
            if (existeTabla(*c, tabla))
                return;
            QStringList defs;
            // Passing true lets the schema's keys and AutoId columns through, which the form for
            // existing tables leaves out.
            for (const Col& col : cols)
                defs << definicion(c->dialect(), tabla, col, true);
            ejecutar(*c, "CREATE TABLE " + tabla + " (" + defs.join(QStringLiteral(", ")) + u')');
            creada = true;
        });
        // creada is set before the commit, so it counts only when the group succeeded as well.
        return hecho && creada;
    }

    // Changes a column's declared type in place. SQLite keeps declared types as affinities and
    // never enforces a text's length, so there is nothing to change; the server needs the change.
    void cambiarColumna(Connection* c, const QString& tabla, const QString& columna, const QString& tipo,
                        bool noNulo) {
        // Leaving early also keeps SQLite away from the query below, as it has no
        // information_schema.
        if (!alcanza(c, tabla) || !c->dialect().altersColumns())
            return;
        grupo(*c, 5, QStringLiteral("No se pudo cambiar la variable ") + columna + " en la tabla " + tabla,
              [&] {
                  // A column a view reads cannot change type, so one that has it already is left alone.
                  const QVariant actual = platform::db::scalar(
                      *c,
                      QStringLiteral("SELECT data_type FROM information_schema.columns WHERE table_schema = "
                                     "current_schema() AND table_name = :tabla AND column_name = :columna"),
                      {{QStringLiteral("tabla"), tabla.toLower()},
                       {QStringLiteral("columna"), columna.toLower()}});
                  // The server reports type names in lower case, such as integer, so INTEGER
                  // matches only because case is ignored. tipo must otherwise be spelled as
                  // information_schema spells it: varchar(50) would never equal character varying,
                  // and the column would be altered again on each run.
                  if (actual.toString().compare(tipo, Qt::CaseInsensitive) != 0)
                      ejecutar(*c, "ALTER TABLE " + tabla + " ALTER COLUMN " + columna + " TYPE " + tipo);
                  // Fails if a row holds NULL in the column, and the type change is then rolled
                  // back with it.
                  if (noNulo)
                      ejecutar(*c, "ALTER TABLE " + tabla + " ALTER COLUMN " + columna + " SET NOT NULL");
              });
    }

    // Makes an integer key number itself on insert, unless it already does.
    void volverAutonumerico(Connection* c, const QString& tabla, const QString& columna) {
        if (!alcanza(c, tabla) || !c->dialect().altersColumns())
            return;
        grupo(
            *c, 5, QStringLiteral("No se pudo cambiar la variable ") + columna + " en la tabla " + tabla,
            [&] {
                // PostgreSQL keeps unquoted names in lower case, so the table and column are
                // lowered to match its catalogue. The answer is the text YES or NO, not a boolean.
                const QVariant identidad = platform::db::scalar(
                    *c,
                    QStringLiteral("SELECT is_identity FROM information_schema.columns WHERE table_schema = "
                                   "current_schema() AND table_name = :tabla AND column_name = :columna"),
                    {{QStringLiteral("tabla"), tabla.toLower()},
                     {QStringLiteral("columna"), columna.toLower()}});
                if (identidad.toString() == QLatin1String("YES"))
                    return;
                // PostgreSQL accepts an identity only on a column that is NOT NULL, so this
                // statement has to come first.
                ejecutar(*c, "ALTER TABLE " + tabla + " ALTER COLUMN " + columna + " SET NOT NULL");
                // BY DEFAULT still accepts an Id given in the insert; ALWAYS would refuse rows
                // that bring their own number.
                ejecutar(*c, "ALTER TABLE " + tabla + " ALTER COLUMN " + columna +
                                 " ADD GENERATED BY DEFAULT AS IDENTITY");
                // A new identity starts at 1, so on a table whose rows already reach 40 the next
                // insert would collide with number 1 unless the numbering is moved on.
                resincronizar(*c, tabla, columna);
            });
    }

    // Names modules by their own numbers, adding the rows that are missing. Counting placeholder
    // rows against the package's template put the names wherever the numbering had drifted to.
    void modulos(const QList<Modulo>& lista, bool conceder = true) {
        Connection* c = principal();
        if (!alcanza(c, QStringLiteral("Tbl_App_Modulos")))
            return;
        // The whole list is one transaction: if the fifth module fails, the four before it are
        // undone too.
        grupo(*c, 7, QStringLiteral("No se pudo agregar valores a la tabla de modulos"), [&] {
            for (const Modulo& m : lista) {
                GuardarModulo(ctx_, *c, m.id, m.nombre, m.padre);
                // The grant follows its module in the same transaction. Both calls can be
                // repeated: the name and parent are written again, and a permission already held
                // is kept.
                if (conceder)
                    ConcederModulo(ctx_, *c, kAdministrador, m.id);
            }
        });
    }

    // Rows written with their own numbers: the table's numbering goes on past them.
    void resincronizar(Connection& c, const QString& tabla, const QString& columna) {
        // An empty statement means that the dialect has nothing to adjust.
        const QString sql = c.dialect().resyncAutoId(tabla, columna);
        if (!sql.isEmpty())
            ejecutar(c, sql);
    }

    // A counter row by its Id, added only when absent so a series already in use keeps its number.
    void consecutivo(Connection& c, int id, const QString& descripcion, const QVariant& valor) {
        ejecutar(
            c,
            QStringLiteral("INSERT INTO Tbl_App_Consecutivos2 (Id, Descripcion, Consecutivo) VALUES (:id, "
                           ":descripcion, :valor) ON CONFLICT (Id) DO NOTHING"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("descripcion"), descripcion},
             {QStringLiteral("valor"), valor}});
    }

    // A setting row by the Id the program reads it under, added only when absent.
    void ajuste(Connection& c, int id, const QString& nombre, const QString& valor) {
        AgregarConfiguracion(ctx_, c, id, nombre, valor);
    }

    // Replaces a SAT catalogue with the package's copy, as one unit so the program never reads it
    // half-filled. Keeps the package's numbering, so a second run leaves the same rows.
    void copiarCatalogo(const QString& tabla, const QStringList& cols, const QString& autoId = {}) {
        Connection* destino = ane();
        Connection* origen = f_.plantilla;
        // Tested before the DELETE further down, so a run without the package's template keeps the
        // catalogue instead of emptying it. This is logged, but ctx.fallo is not set.
        if (!destino || !destino->isOpen() || !origen || !origen->isOpen()) {
            log(QStringLiteral("Sin plantilla de catálogos en el paquete: ") + tabla + " se conserva");
            return;
        }
        const schema::Table* t = schema::findTable(tabla);
        const QString lista = cols.join(QStringLiteral(", "));
        QStringList marcas;
        // Placeholders go by position, not by column name: three columns give :v0, :v1 and :v2,
        // matched by the keys v0, v1 and v2 filled in below.
        for (int i = 0; i < cols.size(); ++i)
            marcas << QStringLiteral(":v%1").arg(i);
        const QString insertar =
            "INSERT INTO " + tabla + " (" + lista + ") VALUES (" + marcas.join(QStringLiteral(", ")) + u')';
        // The rows are read in full before the destination is touched, so a read that fails leaves
        // the current catalogue in place.
        const QList<QVariantList> filas =
            platform::db::rowValues(*origen, "SELECT " + lista + " FROM " + tabla);
        // This transaction is opened here and not through grupo, so an exception in the copy is
        // not turned into a log line but passes on to the caller. The delete, the inserts and the
        // resync take effect together at the commit.
        platform::db::Transaction tx(*destino);
        ejecutar(*destino, "DELETE FROM " + tabla);
        for (const QVariantList& fila : filas) {
            Params p;
            for (int i = 0; i < cols.size(); ++i) {
                QVariant v = fila.value(i);
                // The schema decides the conversion. A table or column it does not know passes the
                // value through as read, and a NULL stays NULL instead of turning into an invalid
                // date or false.
                const schema::Column* sc = t ? t->column(cols[i]) : nullptr;
                // The package is a SQLite file: its dates come as text.
                if (sc && sc->type == ColumnType::DateTime && !platform::db::isNull(v))
                    v = QDateTime::fromString(v.toString(), Qt::ISODate);
                else if (sc && sc->type == ColumnType::Boolean && !platform::db::isNull(v))
                    v = v.toBool();
                p.insert(QStringLiteral("v%1").arg(i), v);
            }
            ejecutar(*destino, insertar, p);
        }
        // Given only for a table whose Id numbers itself: the rows arrive with the package's
        // numbers, so the numbering has to be moved past them.
        if (!autoId.isEmpty())
            resincronizar(*destino, tabla, autoId);
        tx.commit();
    }

    // Where a package file can go: two of the folders belong to the company, while RestoreReports
    // lies under the root and does not depend on it.
    enum class Carpeta { ReportesEmpresa, RestoreReports, ImagenesEmpresa };

    QString carpeta(Carpeta cual) const {
        // With root /srv/app and company E1 this is /srv/app/E1. With an empty company it is
        // /srv/app/, so the principal company's folders lie directly below the root.
        const QString empresa = enCarpeta(ctx_.raizInstalacion, ctx_.carpetaEmpresa);
        switch (cual) {
        case Carpeta::ReportesEmpresa:
            return enCarpeta(empresa, QStringLiteral("Reportes/"));
        case Carpeta::RestoreReports:
            return enCarpeta(ctx_.raizInstalacion, QStringLiteral("Compartido/RestoreReports/"));
        case Carpeta::ImagenesEmpresa:
            return enCarpeta(empresa, QStringLiteral("ImgSistema/"));
        }
        return {};
    }

    // Copies a file of the package below the installation root. A copy already there stays
    // unless the step replaces it, so a template the shop edited survives.
    void copiarArchivo(const QString& nombre, std::initializer_list<Carpeta> destinos, bool reemplazar) {
        const QString origen = enCarpeta(f_.carpetaPaquete, nombre);
        // An absent package file is logged and nothing is copied. ctx.fallo keeps its value, so
        // this alone does not hold back the version.
        if (f_.carpetaPaquete.isEmpty() || !QFile::exists(origen)) {
            log(QStringLiteral(" - No se encontró el archivo ") + nombre + " en el paquete");
            return;
        }
        for (Carpeta d : destinos) {
            const QString dir = carpeta(d);
            const QString destino = dir + nombre;
            if (QFile::exists(destino)) {
                if (!reemplazar)
                    continue;
                // QFile::copy refuses to overwrite, so the old file has to go first.
                QFile::remove(destino);
            }
            // mkpath also succeeds when the folder is already there. A destination that fails is
            // logged, and the loop goes on to the next one.
            if (!QDir().mkpath(dir) || !QFile::copy(origen, destino))
                log(QStringLiteral(" - No se pudo copiar el archivo ") + nombre + " a " + dir);
        }
    }

private:
    ContextoActualizacion& ctx_;
    const FuentesAnteriores& f_;
    QString version_;
};

// Shorthand for a nullable text column: noNulo keeps its default of false.
Col texto(const char* n) {
    return {n, Jet::Texto};
}

// These lists serve copiarCatalogo both for reading the package and for inserting, so each name
// must exist in the template and in the destination table.
const QStringList kColumnasClasif = {QStringLiteral("ID"),           QStringLiteral("Tipo"),
                                     QStringLiteral("cve_division"), QStringLiteral("Division"),
                                     QStringLiteral("cve_grupo"),    QStringLiteral("Grupo"),
                                     QStringLiteral("cve_clase"),    QStringLiteral("Clase")};

const QStringList kColumnasClaves = {QStringLiteral("ClaveProdServ"),
                                     QStringLiteral("Descripcion"),
                                     QStringLiteral("FechaDeInicioVigencia"),
                                     QStringLiteral("FechaDeFinalVigencia"),
                                     QStringLiteral("IncluirIVATrasladado"),
                                     QStringLiteral("IncluirIEPSTrasladado"),
                                     QStringLiteral("Complemento")};

const QStringList kColumnasUnidades = {QStringLiteral("Id"),
                                       QStringLiteral("ClaveUnidad"),
                                       QStringLiteral("Nombre"),
                                       QStringLiteral("Descripcion"),
                                       QStringLiteral("Nota"),
                                       QStringLiteral("FechaDeInicioDeVigencia"),
                                       QStringLiteral("FechaDeFinDeVigencia"),
                                       QStringLiteral("Simbolo")};

// SAT unit key of each of the old unit numbers 1 to 14.
const char* const kClavesUnidad[] = {"H87", "KGM", "LTR", "MTR", "FOT", "INH", "LBR",
                                     "YRD", "GRM", "CMT", "MLT", "XBX", "XUN", "A75"};

// The seven columns of a bank transfer's origin and destination.
QList<Col> columnasBanco() {
    return {texto("CuentaOrdenante"),
            texto("RFCEmisorCuentaOrdenante"),
            texto("NombreBancoOrdenante"),
            texto("NoOperacion"),
            texto("Referencia"),
            texto("CuentaBeneficiaria"),
            texto("RFCBancoCuentaBeneficiaria")};
}

// Log lines that open the rows part of a step. They are written together, before the step has
// touched any row, so they do not prove that one was added.
void abrirRegistros(Paso& p) {
    p.log(QStringLiteral("Agregando registros nuevos"));
    p.log(QStringLiteral("Registros nuevos agregados"));
    p.log(QStringLiteral("Actualizando nuevos agregados"));
}

void abrirTablas(Paso& p) {
    p.log(QStringLiteral("Actualizando Tablas"));
}

void cerrarTablas(Paso& p) {
    p.log(QStringLiteral("Finalización de actualización de Tablas"));
}

void abrirArchivos(Paso& p) {
    p.log(QStringLiteral("Agregando archivos nuevos"));
}

} // namespace

// The order inside this step counts: the tables are made before the catalogues are copied into
// them, and the SAT columns are added before the unit keys are written there.
void Act_6_1(ContextoActualizacion& ctx, const FuentesAnteriores& f) {
    Paso p(ctx, f, "6.1");
    if (!p.aplica())
        return;
    abrirRegistros(p);
    p.modulos({{356, QStringLiteral("Configuración de Avisos"), 64},
               {357, QStringLiteral("Configuración pago tarjetas"), 64}});
    abrirTablas(p);
    // Both columns must be there before the updates at the end of the step, which write UnidadSAT
    // here and ClaveSAT in the units table.
    p.columnas(p.principal(), QStringLiteral("Tbl_App_Productos"), {texto("UnidadSAT"), texto("ClaveSAT")});
    p.columnas(p.principal(), QStringLiteral("Tbl_App_Unidades"), {texto("ClaveSAT")});
    // This system keeps the SAT catalogues in the Ane database.
    p.tabla(p.ane(), QStringLiteral("Tbl_SAT_Unidades"),
            {{"Id", Jet::Largo},
             texto("ClaveUnidad"),
             texto("Nombre"),
             texto("Descripcion"),
             texto("Nota"),
             texto("FechaDeInicioDeVigencia"),
             texto("FechaDeFinDeVigencia"),
             texto("Simbolo")});
    p.tabla(p.ane(), QStringLiteral("Tbl_SAT_ClavesProductosYServicios"),
            {texto("ClaveProdServ"),
             texto("Descripcion"),
             {"FechaDeInicioVigencia", Jet::Fecha},
             {"FechaDeFinalVigencia", Jet::Fecha},
             texto("IncluirIVATrasladado"),
             texto("IncluirIEPSTrasladado"),
             texto("Complemento")});
    // ID is declared to number itself, and the copy below passes its name so that the numbering is
    // resynced. The other two catalogues are copied without that.
    p.tabla(p.ane(), QStringLiteral("Tbl_SAT_Clasif_ClavesProductosYServicios"),
            {{"ID", Jet::Auto},
             texto("Tipo"),
             texto("cve_division"),
             texto("Division"),
             texto("cve_grupo"),
             texto("Grupo"),
             texto("cve_clase"),
             texto("Clase")});
    cerrarTablas(p);
    p.copiarCatalogo(QStringLiteral("Tbl_SAT_Clasif_ClavesProductosYServicios"), kColumnasClasif,
                     QStringLiteral("ID"));
    p.copiarCatalogo(QStringLiteral("Tbl_SAT_ClavesProductosYServicios"), kColumnasClaves);
    p.copiarCatalogo(QStringLiteral("Tbl_SAT_Unidades"), kColumnasUnidades);

    // The unit keys fill only what is still empty, so a key the shop chose since stays.
    Connection* c = p.principal();
    // The key is taken at index u - 1: unit 1 gets H87 and unit 14 gets A75. Products with a unit
    // number outside 1 to 14 are not touched.
    if (p.alcanza(c, QStringLiteral("Tbl_App_Productos")))
        for (int u = 1; u <= 14; ++u)
            p.ejecutar(
                *c,
                QStringLiteral("UPDATE Tbl_App_Productos SET UnidadSAT = :clave WHERE Unidad = :unidad AND "
                               "(UnidadSAT IS NULL OR UnidadSAT = '')"),
                {{QStringLiteral("clave"), QString::fromLatin1(kClavesUnidad[u - 1])},
                 {QStringLiteral("unidad"), u}});
    // The units table gets the same keys, matched here by its own Id.
    if (p.alcanza(c, QStringLiteral("Tbl_App_Unidades")))
        for (int u = 1; u <= 14; ++u)
            p.ejecutar(*c,
                       QStringLiteral("UPDATE Tbl_App_Unidades SET ClaveSAT = :clave WHERE Id = :unidad AND "
                                      "(ClaveSAT IS NULL OR ClaveSAT = '')"),
                       {{QStringLiteral("clave"), QString::fromLatin1(kClavesUnidad[u - 1])},
                        {QStringLiteral("unidad"), u}});
}

// Adds text columns to the import history. Those already there are passed over, so a table that
// has four of the eleven gets the other seven, in one transaction.
void Act_6_1_2(ContextoActualizacion& ctx, const FuentesAnteriores& f) {
    Paso p(ctx, f, "6.1.2");
    if (!p.aplica())
        return;
    abrirTablas(p);
    p.columnas(p.principal(), QStringLiteral("Tbl_Hist_ImportacionExcel"),
               {texto("TxtGananciaP1"), texto("TxtGananciaP2"), texto("TxtGananciaP3"),
                texto("TxtGananciaP4"), texto("TxtGananciaP5"), texto("TxtMayoreoP2"), texto("TxtMayoreoP3"),
                texto("TxtMayoreoP4"), texto("TxtMayoreoP5"), texto("TxtClaveSAT"), texto("TxtDolares")});
    cerrarTablas(p);
}

// The three CFDI tables and their PRE_ counterparts get identical columns here. Each table has its
// own transaction, so one can fail while the other five are completed.
void Act_6_1_3(ContextoActualizacion& ctx, const FuentesAnteriores& f) {
    Paso p(ctx, f, "6.1.3");
    if (!p.aplica())
        return;
    abrirTablas(p);
    Connection* c = p.principal();
    p.columnas(c, QStringLiteral("Tbl_App_CFDIs"), {texto("UsoCFDI")});
    p.columnas(c, QStringLiteral("Tbl_App_SaldosCFDI"), {texto("RFCCliente")});
    p.columnas(
        c, QStringLiteral("Tbl_App_KardexCFDI"),
        {texto("ClaveUnidad"), texto("ClaveSAT"), texto("NoIdentificacion"), texto("IVA"), texto("IEPS")});
    p.columnas(c, QStringLiteral("Tbl_App_PRE_CFDIs"), {texto("UsoCFDI")});
    p.columnas(c, QStringLiteral("Tbl_App_PRE_SaldosCFDI"), {texto("RFCCliente")});
    p.columnas(
        c, QStringLiteral("Tbl_App_PRE_KardexCFDI"),
        {texto("ClaveUnidad"), texto("ClaveSAT"), texto("NoIdentificacion"), texto("IVA"), texto("IEPS")});
    cerrarTablas(p);
    // The template copied next goes to two folders, and each is decided by itself: a copy already
    // in one of them stays, while the other folder still receives the file.
    abrirArchivos(p);
    // The OpenSSL libraries the old program placed beside itself are linked into this one.
    p.copiarArchivo(QStringLiteral("CFDI33.xml"),
                    {Paso::Carpeta::ReportesEmpresa, Paso::Carpeta::RestoreReports}, false);
}

void Act_6_1_4(ContextoActualizacion& ctx, const FuentesAnteriores& f) {
    Paso p(ctx, f, "6.1.4");
    if (!p.aplica())
        return;
    Connection* c = p.principal();
    abrirRegistros(p);
    if (p.alcanza(c, QStringLiteral("Tbl_App_Consecutivos2")))
        p.grupo(*c, 8, QStringLiteral("No se pudo agregar valores a la tabla de consecutivos"), [&] {
            // Both series start at 1. A counter already stored under 29 or 30 keeps its number,
            // even if its description differs.
            p.consecutivo(*c, 29, QStringLiteral("Facturas Pagos"), 1);
            p.consecutivo(*c, 30, QStringLiteral("SaldosCFDIPAgos"), 1);
        });
    abrirTablas(p);
    p.columnas(c, QStringLiteral("Tbl_App_SaldosCredito"),
               {texto("Factura"), {"FechaFactura", Jet::Fecha}, texto("FormaDePago")});
    // These balances are added without NOT NULL in the step, so existing movements need not be
    // filled for the change to succeed.
    p.columnas(c, QStringLiteral("Tbl_App_KardexCredito"),
               {{"SaldoAnterior", Jet::Doble}, {"SaldoActual", Jet::Doble}});
    // In this declaration payment amounts such as ImpPago and ImpSaldoAnt are text, while Cantidad
    // and Importe are numbers. The types count only for columns the schema does not define.
    p.tabla(c, QStringLiteral("Tbl_App_KardexCFDIPagos"),
            {{"Id", Jet::Auto},
             {"Saldo", Jet::Largo},
             texto("IdDocumento"),
             {"Cantidad", Jet::Doble},
             texto("Serie"),
             {"Descripcion", Jet::Memo},
             texto("Folio"),
             texto("MonedaDR"),
             {"PUnitario", Jet::Doble},
             {"Importe", Jet::Doble},
             texto("TipoCambioDR"),
             texto("MetodoDePagoDR"),
             texto("Unidad"),
             {"Codigo", Jet::Largo},
             texto("NumParcialidad"),
             texto("ClaveUnidad"),
             texto("ImpSaldoAnt"),
             texto("ClaveSAT"),
             texto("ImpPago"),
             texto("ImpSaldoInsoluto"),
             texto("NoIdentificacion"),
             texto("FechaPago"),
             texto("IVA"),
             texto("FormaDePagoP"),
             texto("IEPS"),
             texto("MonedaP"),
             texto("TipoCambioP"),
             texto("Monto"),
             texto("NumOperacion"),
             texto("RfcEmisorCtaOrd"),
             texto("NomBancoOrdExt"),
             texto("CtaOrdenante"),
             texto("RfcEmisorCtaBen"),
             texto("CtaBeneficiario"),
             texto("TipoCadPago"),
             texto("CertPago"),
             texto("CadPago"),
             texto("SelloPago")});
    p.tabla(c, QStringLiteral("Tbl_App_SaldosCFDIPagos"),
            {{"Id", Jet::Largo}, texto("Folio"), {"Cliente", Jet::Largo}, texto("RFCCliente")});
    cerrarTablas(p);
    abrirArchivos(p);
    p.copiarArchivo(QStringLiteral("CFDI33Pagos.xml"),
                    {Paso::Carpeta::ReportesEmpresa, Paso::Carpeta::RestoreReports}, false);
}

void Act_6_1_8(ContextoActualizacion& ctx, const FuentesAnteriores& f) {
    Paso p(ctx, f, "6.1.8");
    if (!p.aplica())
        return;
    Connection* c = p.principal();
    abrirTablas(p);
    p.columnas(c, QStringLiteral("Tbl_App_Etiquetas"), {texto("CodigoProveedor")});
    // Step 6.3 adds the bank columns to this table, so this step has to run before it on an older
    // database.
    p.tabla(c, QStringLiteral("Tbl_App_SaldosCreditoFacturasCanceladas"),
            {{"Id", Jet::Largo},
             {"Fecha", Jet::Fecha},
             {"Cantidad", Jet::Doble},
             {"Cliente", Jet::Largo},
             {"Usuario", Jet::Largo},
             {"Corte", Jet::SiNo},
             texto("InfoExtra"),
             texto("Factura"),
             {"FechaFactura", Jet::Fecha},
             texto("FormaDePago"),
             {"fechacancelacion", Jet::Fecha},
             {"UsuarioCancelacion", Jet::Largo}});
    cerrarTablas(p);
}

void Act_6_2(ContextoActualizacion& ctx, const FuentesAnteriores& f) {
    Paso p(ctx, f, "6.2");
    if (!p.aplica())
        return;
    Connection* c = p.principal();
    abrirRegistros(p);
    p.modulos({{358, QStringLiteral("Modificar Cantidad en capturados"), 1}});
    // Each counter holds the number the next row takes, so it starts past the highest one in use.
    if (p.alcanza(c, QStringLiteral("Tbl_App_Consecutivos2")))
        p.grupo(*c, 8, QStringLiteral("No se pudo agregar valores a la tabla de consecutivos"), [&] {
            // Series and tables are paired by position: counter 31 starts from
            // Tbl_App_CodigosDeBarras, 32 from Tbl_App_SubProductos and 33 from
            // Tbl_App_Componentes. Both arrays must keep the same order and length.
            const std::pair<int, const char*> series[] = {
                {31, "Codigos de Barra"}, {32, "SubProductos"}, {33, "Componentes"}};
            const char* const tablas[] = {"Tbl_App_CodigosDeBarras", "Tbl_App_SubProductos",
                                          "Tbl_App_Componentes"};
            for (int i = 0; i < 3; ++i) {
                QSqlQuery q = p.ejecutar(*c, QStringLiteral("select Max(Id) as IdMax from ") +
                                                 QString::fromLatin1(tablas[i]));
                // Max over an empty table still returns one row, holding NULL, which converts to 0
                // and starts the counter at 1. A highest Id of 57 starts it at 58.
                const qint64 maximo = q.next() ? q.value(0).toLongLong() : 0;
                p.consecutivo(*c, series[i].first, QString::fromLatin1(series[i].second), maximo + 1);
            }
        });
    abrirTablas(p);
    // Each table has its own columnas call and so its own transaction: one that fails does not
    // undo the others. Sincronizado is NOT NULL, and where the schema does not define it
    // definicion adds a default of false for the rows already there.
    for (const char* t :
         {"Tbl_App_Almacenes", "Tbl_App_CodigosDeBarras", "Tbl_App_Componentes", "Tbl_App_Existencias",
          "Tbl_App_Kardex", "Tbl_App_SaldosFacturasCanceladas", "Tbl_App_KardexCanceladas", "Tbl_App_Saldos",
          "Tbl_App_SaldosCanceladas", "Tbl_App_KardexDevoluciones", "Tbl_App_SubProductos"})
        p.columnas(c, QString::fromLatin1(t), {{"Sincronizado", Jet::SiNo, true}});
    p.columnas(c, QStringLiteral("Tbl_Tmp_Ticket"), {texto("Vendedor")});
    p.columnas(c, QStringLiteral("Tbl_Web_Acciones"), {{"Registro", Jet::Largo}});
    // The last argument also sets NOT NULL on these Ids, so a table with an empty Id keeps its old
    // definition and the group is reported as failed.
    for (const char* t : {"Tbl_App_CodigosDeBarras", "Tbl_App_Componentes", "Tbl_App_SubProductos"})
        p.cambiarColumna(c, QString::fromLatin1(t), QStringLiteral("Id"), QStringLiteral("INTEGER"), true);
    // This Id is numbered by the server from now on, unlike the three above, which are only made
    // INTEGER.
    p.volverAutonumerico(c, QStringLiteral("Tbl_Web_Acciones"), QStringLiteral("Id"));
    Connection* com = p.com();
    p.columnas(com, QStringLiteral("Tbl_App_ConfiguracionCentroDeDatos"), {texto("Empresa")});
    // Passing false changes only the type and leaves the column's rule on NULL as it is.
    p.cambiarColumna(com, QStringLiteral("Tbl_App_ConfiguracionCentroDeDatos"), QStringLiteral("Id"),
                     QStringLiteral("INTEGER"), false);
    // The key went so one installation may hold a row per company. SQLite cannot drop a key in
    // place; tables made by this system never had one.
    if (p.alcanza(com, QStringLiteral("Tbl_App_ConfiguracionCentroDeDatos")) &&
        com->dialect().altersColumns())
        p.grupo(
            *com, 5, QStringLiteral("No se pudo quitar la llave de Tbl_App_ConfiguracionCentroDeDatos"), [&] {
                // Looked up first because dropping a constraint that does not exist is an error
                // and would mark the run as failed. The name is the one PostgreSQL gives a primary
                // key by default: the table name in lower case plus _pkey.
                const QVariant llave = platform::db::scalar(
                    *com,
                    QStringLiteral("SELECT 1 FROM information_schema.table_constraints WHERE table_schema = "
                                   "current_schema() AND constraint_name = :llave"),
                    {{QStringLiteral("llave"), QStringLiteral("tbl_app_configuracioncentrodedatos_pkey")}});
                // An invalid QVariant stands for no row found, so there is no key left to drop.
                if (llave.isValid())
                    p.ejecutar(*com, QStringLiteral("ALTER TABLE Tbl_App_ConfiguracionCentroDeDatos DROP "
                                                    "CONSTRAINT tbl_app_configuracioncentrodedatos_pkey"));
            });
    cerrarTablas(p);
}

void Act_6_2_1(ContextoActualizacion& ctx, const FuentesAnteriores& f) {
    Paso p(ctx, f, "6.2.1");
    if (!p.aplica())
        return;
    abrirRegistros(p);
    Connection* c = p.principal();
    if (p.alcanza(c, QStringLiteral("Tbl_App_Modulos")))
        p.grupo(*c, 7, QStringLiteral("No se pudo agregar valores a la tabla de modulos"), [&] {
            // A plain update rather than GuardarModulo: it moves module 107 to the top level and
            // keeps its name. If the row does not exist, nothing is added.
            p.ejecutar(*c, QStringLiteral("UPDATE Tbl_App_Modulos SET Padre = 0 WHERE Id = 107"));
        });
    QList<Modulo> traspasos;
    // Fills 359 to 378: i = 1 gives 359 with 1er Almacen, and i = 20 gives 378 with 20vo Almacen.
    // The next number, 379, is the principal one.
    for (int i = 1; i <= 20; ++i)
        traspasos << Modulo{358 + i, "Realizar Traspasos en " + ordinal(i) + " Almacen", 107};
    traspasos << Modulo{379, QStringLiteral("Realizar Traspasos en Principal"), 107};
    p.modulos(traspasos);
    abrirTablas(p);
    p.tabla(c, QStringLiteral("Tbl_App_ConfiguracionV3"), {texto("Nombre"), texto("Valor")});
    cerrarTablas(p);
}

void Act_6_2_2(ContextoActualizacion& ctx, const FuentesAnteriores& f) {
    Paso p(ctx, f, "6.2.2");
    if (!p.aplica())
        return;
    abrirRegistros(p);
    QList<Modulo> traspasos;
    // These are the numbers of step 6.2.1 again, 359 to 379: GuardarModulo finds the rows and
    // changes "en" to "de" in their names. In the opposite order the older names would win.
    for (int i = 1; i <= 20; ++i)
        traspasos << Modulo{358 + i, "Realizar Traspasos de " + ordinal(i) + " Almacen", 107};
    traspasos << Modulo{379, QStringLiteral("Realizar Traspasos de Principal"), 107};
    // The destination modules take 380 to 399, and 400 is the principal one. Together the blocks
    // fill 359 to 400 without gaps, 42 modules written in one transaction.
    for (int i = 1; i <= 20; ++i)
        traspasos << Modulo{379 + i, "Realizar Traspasos a " + ordinal(i) + " Almacen", 107};
    traspasos << Modulo{400, QStringLiteral("Realizar Traspasos a Principal"), 107};
    p.modulos(traspasos);
}

void Act_6_2_3(ContextoActualizacion& ctx, const FuentesAnteriores& f) {
    Paso p(ctx, f, "6.2.3");
    if (!p.aplica())
        return;
    abrirRegistros(p);
    p.modulos({{401, QStringLiteral("Cancelaciones Traspasos"), 107}});
    abrirTablas(p);
    // Com and the main database are handled apart: with no Com connection this call returns at
    // once and the transfer columns below are still added.
    p.columnas(p.com(), QStringLiteral("Tbl_App_Avisos"), {{"StatusSincronizado", Jet::SiNo}});
    p.columnas(
        p.principal(), QStringLiteral("Tbl_App_SaldosTraspasos"),
        {texto("SucursalOrigen"), texto("AlmacenOrigen"), texto("SucursalDestino"), texto("AlmacenDestino")});
    cerrarTablas(p);
}

void Act_6_3(ContextoActualizacion& ctx, const FuentesAnteriores& f) {
    Paso p(ctx, f, "6.3");
    if (!p.aplica())
        return;
    Connection* c = p.principal();
    abrirTablas(p);
    // Four tables in this step take the same seven bank columns from columnasBanco, so a change to
    // that list reaches all of them.
    p.columnas(c, QStringLiteral("Tbl_App_SaldosCredito"), columnasBanco());
    p.columnas(c, QStringLiteral("Tbl_App_CuentasBancos"), {texto("RFC")});
    // Tbl_App_SaldosCreditoFacturasCanceladas dates from step 6.1.8; on a database older than that
    // it was created earlier in this same run.
    p.columnas(c, QStringLiteral("Tbl_App_SaldosCreditoFacturasCanceladas"), columnasBanco());
    p.columnas(c, QStringLiteral("Tbl_App_CFDIs"), columnasBanco());
    p.columnas(c, QStringLiteral("Tbl_App_PRE_CFDIs"), columnasBanco());
    // Both transfer tables go to Com. The first is declared with a plain numeric Id, while the
    // detail numbers its own rows.
    p.tabla(p.com(), QStringLiteral("Tbl_App_Traspasos"),
            {{"Id", Jet::Largo},
             texto("SucOrigen"),
             texto("SucDestino"),
             texto("AlmOrigen"),
             texto("AlmDestino"),
             {"Aviso", Jet::SiNo},
             {"Aceptado", Jet::SiNo},
             texto("Tipo")});
    p.tabla(
        p.com(), QStringLiteral("Tbl_App_TraspasosDetalle"),
        {{"Id", Jet::Auto}, {"Traspaso", Jet::Largo}, {"Producto", Jet::Largo}, {"Cantidad", Jet::Doble}});
    cerrarTablas(p);
    abrirArchivos(p);
    // Passing true replaces an image already there, unlike the CFDI templates of steps 6.1.3 and
    // 6.1.4, which are kept.
    p.copiarArchivo(QStringLiteral("HeaderTraspasos.png"), {Paso::Carpeta::ImagenesEmpresa}, true);
}

void Act_6_3_1(ContextoActualizacion& ctx, const FuentesAnteriores& f) {
    Paso p(ctx, f, "6.3.1");
    if (!p.aplica())
        return;
    abrirTablas(p);
    // Repeats the pattern of step 6.3 for purchases. With no Com connection both tabla() calls
    // return false without an error, and the image below is still copied.
    p.tabla(p.com(), QStringLiteral("Tbl_App_Compras"),
            {{"Id", Jet::Largo},
             texto("SucDestino"),
             texto("AlmDestino"),
             {"Aviso", Jet::SiNo},
             {"Aceptado", Jet::SiNo}});
    p.tabla(p.com(), QStringLiteral("Tbl_App_ComprasDetalle"),
            {{"Id", Jet::Auto}, {"Compra", Jet::Largo}, {"Producto", Jet::Largo}, {"Cantidad", Jet::Doble}});
    cerrarTablas(p);
    abrirArchivos(p);
    p.copiarArchivo(QStringLiteral("HeaderCompras.png"), {Paso::Carpeta::ImagenesEmpresa}, true);
}

void Act_6_4(ContextoActualizacion& ctx, const FuentesAnteriores& f) {
    Paso p(ctx, f, "6.4");
    if (!p.aplica())
        return;
    Connection* c = p.principal();
    abrirRegistros(p);
    // Holding module 402 refuses the generic product codes: nobody gets it.
    p.modulos({{402, QStringLiteral("Bloquear Producto Genérico"), 1}}, false);
    // Passing false above only avoids new grants. This removes those already stored for module
    // 402, whoever holds them.
    if (p.alcanza(c, QStringLiteral("Tbl_App_Permisos")))
        p.grupo(*c, 7, QStringLiteral("No se pudo agregar valores a la tabla de modulos"),
                [&] { p.ejecutar(*c, QStringLiteral("Delete from Tbl_App_Permisos Where Modulo = 402")); });
    abrirTablas(p);
    // Holds the name only if the column was added and committed in this run. The result is used
    // after the catalogue copy to decide on the first fill.
    const QStringList tasaCero =
        p.columnas(c, QStringLiteral("Tbl_App_Productos"), {{"TasaCero", Jet::SiNo, true}});
    p.columnas(c, QStringLiteral("Tbl_App_SaldosCompras"), {texto("Serie"), texto("UUID")});
    // These columns have to exist before the copy below, whose list names them.
    p.columnas(p.ane(), QStringLiteral("Tbl_SAT_ClavesProductosYServicios"),
               {{"Estimulo", Jet::SiNo, true}, texto("PalabrasSimilares")});
    // Both seal columns become TEXT, which has no length limit. On SQLite the call returns without
    // doing anything.
    p.cambiarColumna(c, QStringLiteral("Tbl_App_CFDIs"), QStringLiteral("SelloSAT"), QStringLiteral("TEXT"),
                     false);
    p.cambiarColumna(c, QStringLiteral("Tbl_App_PRE_CFDIs"), QStringLiteral("SelloSAT"),
                     QStringLiteral("TEXT"), false);
    cerrarTablas(p);
    // The catalogue is replaced as a whole, even when step 6.1 has copied it moments before,
    // because that copy did not read the two new columns.
    p.copiarCatalogo(QStringLiteral("Tbl_SAT_ClavesProductosYServicios"),
                     kColumnasClaves +
                         QStringList{QStringLiteral("Estimulo"), QStringLiteral("PalabrasSimilares")});
    // Products without IVA start at rate zero only when the flag is new; afterwards it is the shop's.
    if (!tasaCero.isEmpty())
        p.ejecutar(*c, QStringLiteral("UPDATE Tbl_App_Productos SET TasaCero = TRUE WHERE Grabable = FALSE"));
    // The rate is looked for by name, as the insert gives no Id: an Iva 8% the shop already has
    // keeps its own percentage, and a second run adds nothing.
    if (p.alcanza(c, QStringLiteral("Tbl_App_Impuestos")))
        p.ejecutar(
            *c,
            QStringLiteral("INSERT INTO Tbl_App_Impuestos (Nombre, Porcentaje) SELECT :nombre, :porcentaje "
                           "WHERE NOT EXISTS (SELECT 1 FROM Tbl_App_Impuestos WHERE Nombre = :nombre2)"),
            {{QStringLiteral("nombre"), QStringLiteral("Iva 8%")},
             {QStringLiteral("porcentaje"), 8},
             {QStringLiteral("nombre2"), QStringLiteral("Iva 8%")}});
    abrirArchivos(p);
    p.copiarArchivo(QStringLiteral("BusquedaOrdenesTrabajo.xml"),
                    {Paso::Carpeta::ReportesEmpresa, Paso::Carpeta::RestoreReports}, true);
}

void Act_7_4(ContextoActualizacion& ctx, const FuentesAnteriores& f) {
    Paso p(ctx, f, "7.4");
    if (!p.aplica())
        return;
    Connection* c = p.principal();
    abrirRegistros(p);
    // The row is written only where Id 217 is free, and a workstation without the settings table
    // is passed over.
    if (p.alcanza(c, QStringLiteral("Tbl_App_Configuracion")))
        p.grupo(*c, 7, QStringLiteral("No se pudo agregar valores a la tabla de configuración"),
                [&] { p.ajuste(*c, 217, QStringLiteral("Pais"), QStringLiteral("Vozeda")); });
    abrirTablas(p);
    // The three Global columns and RegimenReceptor are separate calls and so separate
    // transactions: a failure in one leaves the columns of the other in place.
    p.columnas(c, QStringLiteral("Tbl_App_PRE_CFDIs"),
               {texto("GlobalPerodicidad"), texto("GlobalMeses"), texto("GlobalAno")});
    p.columnas(c, QStringLiteral("Tbl_App_PRE_CFDIs"), {texto("RegimenReceptor")});
    p.columnas(c, QStringLiteral("Tbl_App_CFDIs"), {texto("RegimenReceptor")});
    p.columnas(c, QStringLiteral("Tbl_App_Productos"), {texto("CodigoOriginal")});
    cerrarTablas(p);
}

void Act_7_5(ContextoActualizacion& ctx, const FuentesAnteriores& f) {
    Paso p(ctx, f, "7.5");
    if (!p.aplica())
        return;
    Connection* c = p.principal();
    abrirRegistros(p);
    // Leaving here skips only the customer row; the destructor of Paso still advances the bar.
    if (!p.alcanza(c, QStringLiteral("tbl_app_clientes")))
        return;
    const Params publico{{QStringLiteral("nombre"), QStringLiteral("PUBLICO EN GENERAL")},
                         {QStringLiteral("razon"), QStringLiteral("PUBLICO EN GENERAL")},
                         {QStringLiteral("rfc"), QStringLiteral("XAXX010101000")}};
    // Customer 0 is looked for first to choose between insert and update. Both end with the same
    // name, legal name and RFC, so any other text stored in those three columns is overwritten,
    // while the rest of the row is kept.
    QSqlQuery q = p.ejecutar(*c, QStringLiteral("Select Id from tbl_app_clientes where Id = 0"));
    if (!q.next())
        p.ejecutar(
            *c,
            QStringLiteral("insert into tbl_app_clientes (Id, Nombre, RazonSocial, RFC) Values(0, :nombre, "
                           ":razon, :rfc)"),
            publico);
    else
        p.ejecutar(
            *c,
            QStringLiteral("update tbl_app_clientes set Nombre = :nombre, RazonSocial = :razon, RFC = :rfc "
                           "WHERE Id = 0"),
            publico);
}

void Act_7_5_1(ContextoActualizacion& ctx, const FuentesAnteriores& f) {
    Paso p(ctx, f, "7.5.1");
    if (!p.aplica())
        return;
    abrirTablas(p);
    // Both columns are declared nullable, and where the schema does not define them definicion
    // gives false and 0 as defaults.
    p.columnas(p.principal(), QStringLiteral("Tbl_App_Clientes"),
               {{"DescuentoCosto", Jet::SiNo}, {"DescuentoCostoPorcentaje", Jet::Doble}});
    cerrarTablas(p);
    abrirArchivos(p);
    // Passing true overwrites the template in both folders, so changes a shop made to its copy do
    // not survive this step.
    p.copiarArchivo(QStringLiteral("DetallesNotasConProductos.xml"),
                    {Paso::Carpeta::ReportesEmpresa, Paso::Carpeta::RestoreReports}, true);
}

void Act_7_5_2(ContextoActualizacion& ctx, const FuentesAnteriores& f) {
    Paso p(ctx, f, "7.5.2");
    if (!p.aplica())
        return;
    abrirRegistros(p);
    // Module 403 hangs from module 1 and, as conceder keeps its default, is granted to the
    // administrator in the same transaction.
    p.modulos({{403, QStringLiteral("Pagos por definir"), 1}});
    abrirTablas(p);
    p.columnas(p.principal(), QStringLiteral("Tbl_App_Clientes"), {{"Sincronizado", Jet::SiNo}});
    cerrarTablas(p);
}

void Act_7_5_3(ContextoActualizacion& ctx, const FuentesAnteriores& f) {
    Paso p(ctx, f, "7.5.3");
    if (!p.aplica())
        return;
    Connection* c = p.principal();
    abrirRegistros(p);
    if (p.alcanza(c, QStringLiteral("Tbl_App_Configuracion")))
        p.grupo(*c, 7, QStringLiteral("No se pudo agregar valores a la tabla de configuración"), [&] {
            // Both settings start as the text 0. A value already stored under 218 or 219 is kept.
            p.ajuste(*c, 218, QStringLiteral("Imagen en Ventas"), QStringLiteral("0"));
            p.ajuste(*c, 219, QStringLiteral("Imagen en busqueda"), QStringLiteral("0"));
        });
}

void Act_7_5_4(ContextoActualizacion& ctx, const FuentesAnteriores& f) {
    Paso p(ctx, f, "7.5.4");
    if (!p.aplica())
        return;
    Connection* c = p.principal();
    abrirTablas(p);
    // Null when the schema does not declare the view; the step then leaves the database's own view
    // alone.
    const schema::Table* vista = schema::findTable(QStringLiteral("View_Partes2"));
    // The parts search reads this view; it is made again as this build declares it.
    if (vista && p.alcanza(c, QStringLiteral("TblCat_Semejantes")))
        p.grupo(*c, 2, QStringLiteral("No se pudo crear view Partes 2"), [&] {
            // Dropping and creating share one transaction, and both SQLite and PostgreSQL can roll
            // such changes back: if the new definition fails, the old view stays.
            p.ejecutar(*c, QStringLiteral("DROP VIEW IF EXISTS View_Partes2"));
            // viewSql holds the query alone, so the CREATE VIEW line is put before it here.
            p.ejecutar(*c, "CREATE VIEW View_Partes2 AS\n" + vista->viewSql.trimmed());
        });
    cerrarTablas(p);
}

void Act_7_5_6(ContextoActualizacion& ctx, const FuentesAnteriores& f) {
    Paso p(ctx, f, "7.5.6");
    if (!p.aplica())
        return;
    abrirRegistros(p);
    // Three calls instead of one list give each module its own transaction: if 406 fails, 405 and
    // 407 are still written.
    p.modulos({{405, QStringLiteral("Reimpresión Remisiones"), 1}});
    p.modulos({{406, QStringLiteral("Reimpresión Traspasos"), 1}});
    p.modulos({{407, QStringLiteral("Reimpresión Retiros Efectivo"), 1}});
    abrirTablas(p);
    p.columnas(p.principal(), QStringLiteral("Tbl_App_Productos"), {{"BloquearDescuentos", Jet::SiNo}});
    cerrarTablas(p);
}

void Act_7_5_7(ContextoActualizacion& ctx, const FuentesAnteriores& f) {
    Paso p(ctx, f, "7.5.7");
    if (!p.aplica())
        return;
    abrirTablas(p);
    p.columnas(p.principal(), QStringLiteral("Tbl_App_Clientes"), {texto("Giro")});
    cerrarTablas(p);
}

void Act_7_5_8(ContextoActualizacion& ctx, const FuentesAnteriores& f) {
    Paso p(ctx, f, "7.5.8");
    if (!p.aplica())
        return;
    abrirRegistros(p);
    p.modulos({{408, QStringLiteral("Ventas con entrega pendiente"), 1}});
}

void Act_7_5_9(ContextoActualizacion& ctx, const FuentesAnteriores& f) {
    Paso p(ctx, f, "7.5.9");
    if (!p.aplica())
        return;
    Connection* c = p.principal();
    abrirTablas(p);
    // The sales table and its two cancelled counterparts get the same pair of columns, each table
    // in its own group.
    for (const char* t : {"Tbl_App_Saldos", "Tbl_App_SaldosCanceladas", "Tbl_App_SaldosFacturasCanceladas"})
        p.columnas(c, QString::fromLatin1(t), {texto("DatosEVO"), {"BoucherEvo", Jet::Memo}});
    if (p.alcanza(c, QStringLiteral("Tbl_App_Productos")))
        p.grupo(
            *c, 5, QStringLiteral("No se pudo crear la variable TipoIEPS en la tabla Tbl_App_Productos"),
            [&] {
                // The column and its first fill share one group, so both happen or neither does.
                // Where the column exists, the ALTER is skipped and the group goes on with the
                // update.
                if (registroDe(*c, QStringLiteral("Tbl_App_Productos")).indexOf(QStringLiteral("TipoIEPS")) <
                    0)
                    p.ejecutar(*c, "ALTER TABLE Tbl_App_Productos ADD COLUMN " +
                                       definicion(c->dialect(), QStringLiteral("Tbl_App_Productos"),
                                                  {"TipoIEPS", Jet::Largo}, false));
                // Touches only empty values: a product whose TipoIEPS is 2 keeps it when the step
                // runs again.
                p.ejecutar(
                    *c, QStringLiteral("UPDATE Tbl_App_Productos SET TipoIEPS = 0 WHERE TipoIEPS IS NULL"));
            });
    p.columnas(c, QStringLiteral("Tbl_App_SaldosPagosApartados"), {{"Transferencia", Jet::Doble}});
    cerrarTablas(p);
}

std::span<const PasoVersion> PasosAnteriores() {
    // The entries run in this order, so they must stay sorted from the oldest version to the
    // newest, and a step without an entry is not run. The array is static, which keeps the
    // returned span valid after the call.
    static const PasoVersion pasos[] = {
        {"6.1", Act_6_1},     {"6.1.2", Act_6_1_2}, {"6.1.3", Act_6_1_3}, {"6.1.4", Act_6_1_4},
        {"6.1.8", Act_6_1_8}, {"6.2", Act_6_2},     {"6.2.1", Act_6_2_1}, {"6.2.2", Act_6_2_2},
        {"6.2.3", Act_6_2_3}, {"6.3", Act_6_3},     {"6.3.1", Act_6_3_1}, {"6.4", Act_6_4},
        {"7.4", Act_7_4},     {"7.5", Act_7_5},     {"7.5.1", Act_7_5_1}, {"7.5.2", Act_7_5_2},
        {"7.5.3", Act_7_5_3}, {"7.5.4", Act_7_5_4}, {"7.5.6", Act_7_5_6}, {"7.5.7", Act_7_5_7},
        {"7.5.8", Act_7_5_8}, {"7.5.9", Act_7_5_9},
    };
    return pasos;
}

void LlamarActualizacionesAnteriores(ContextoActualizacion& ctx, const FuentesAnteriores& fuentes) {
    // Each step makes its own comparison with ctx.versionSistema, which no step changes. A
    // database at 6.2.3 goes through the first 9 steps without work and runs the other 13, from
    // 6.3 to 7.5.9, while the progress advances 22 times.
    for (const PasoVersion& p : PasosAnteriores())
        p.paso(ctx, fuentes);
}

} // namespace actualizador

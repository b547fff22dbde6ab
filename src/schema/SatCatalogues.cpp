/*
 * Brings four database tables up to the tax authority's catalogues bundled as application
 * resources. For each catalogue, the SQL text is read as a resource and parsed into rows of
 * strings, never executed. The loader then opens a transaction, reads the keys its table already
 * holds, queues the catalogue rows that have no match, inserts them together and commits. Nothing
 * is updated or deleted, so a row already present keeps its contents even where the catalogue
 * differs. The loaders share no state beyond the connection, and each works on a table of its own.
 */
#include "schema/SatCatalogues.h"

#include "platform/db/MultiRow.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <stdexcept>

namespace schema {

using namespace platform::db;

namespace {

QString readResource(const QString& name) {
    QFile f(QStringLiteral(":/catalogos/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing catalogue resource " + name.toStdString());
    return QString::fromUtf8(f.readAll());
}

QList<QStringList> catalogue(const QString& name, int columns) {
    return parseCatalogueRows(readResource(name), columns);
}

// The state's number in the national geostatistical key: with the municipality's three digits it
// gives the municipality a key unique across the country.
QString stateNumber(const QString& estado) {
    // Built once, on the first call. A state's number is its place in the list, counted from 1 and
    // padded to two digits: AGU gives 01, JAL gives 14, ZAC gives 32. The order is therefore data:
    // moving or inserting an entry would change the municipality keys and make rows already stored
    // look missing.
    static const QHash<QString, QString> numbers = [] {
        const char* const claves[] = {"AGU", "BCN", "BCS", "CAM", "COA", "COL", "CHP", "CHH",
                                      "CMX", "DUR", "GUA", "GRO", "HID", "JAL", "MEX", "MIC",
                                      "MOR", "NAY", "NLE", "OAX", "PUE", "QUE", "ROO", "SLP",
                                      "SIN", "SON", "TAB", "TAM", "TLA", "VER", "YUC", "ZAC"};
        QHash<QString, QString> h;
        int n = 0;
        for (const char* c : claves)
            h.insert(QString::fromLatin1(c), QStringLiteral("%1").arg(++n, 2, 10, QLatin1Char('0')));
        // A second code for the same number: DIF and CMX both give 09.
        h.insert(QStringLiteral("DIF"), h.value(QStringLiteral("CMX")));
        return h;
    }();
    // An unlisted state gives an empty string here, which is refused rather than used to build a
    // municipality key without its prefix.
    const QString n = numbers.value(estado);
    if (n.isEmpty())
        throw std::runtime_error("municipality of an unknown state " + estado.toStdString());
    return n;
}

QSet<QString> texts(Connection& cnn, const QString& sql) {
    QSet<QString> out;
    QSqlQuery q = exec(cnn, sql);
    while (q.next())
        out.insert(text(q.value(0)));
    return out;
}

// c_ClaveUnidad: id, texto, descripcion, notas, vigencia_desde, vigencia_hasta, simbolo. The table
// keys units by a number of their own; the first ones a new installation holds keep theirs.
int loadUnits(Connection& cnn) {
    // Parsed before the transaction opens, so a missing or malformed resource throws before the
    // database is touched. The other loaders keep the same order.
    const QList<QStringList> rows = catalogue(QStringLiteral("cfdi_40_claves_unidades.sql"), 7);
    Transaction tx(cnn);
    const QSet<QString> present = texts(cnn, QStringLiteral("SELECT ClaveUnidad FROM Tbl_SAT_Unidades"));
    // On an empty table COALESCE turns the NULL maximum into 0, so the first unit gets 1. If the
    // highest number is 50, the first missing unit gets 51. Skipped units use up no number.
    qint64 next =
        scalar(cnn, QStringLiteral("SELECT COALESCE(MAX(Id), 0) FROM Tbl_SAT_Unidades")).toLongLong();
    std::vector<Params> missing;
    for (const QStringList& r : rows) {
        if (present.contains(r[0]))
            continue;
        missing.push_back({{QStringLiteral("id"), ++next},
                           {QStringLiteral("clave"), r[0]},
                           {QStringLiteral("nombre"), r[1]},
                           {QStringLiteral("descripcion"), r[2]},
                           {QStringLiteral("nota"), r[3]},
                           {QStringLiteral("desde"), r[4]},
                           {QStringLiteral("hasta"), r[5]},
                           {QStringLiteral("simbolo"), r[6]}});
    }
    // With nothing missing the insert is skipped, since its text ends at VALUES and needs at least
    // one row after it.
    const int added =
        missing.empty()
            ? 0
            : execRows(
                  cnn,
                  QStringLiteral("INSERT INTO Tbl_SAT_Unidades (Id, ClaveUnidad, Nombre, Descripcion, "
                                 "Nota, FechaDeInicioDeVigencia, FechaDeFinDeVigencia, Simbolo) VALUES"),
                  QStringLiteral("(:id, :clave, :nombre, :descripcion, :nota, :desde, :hasta, :simbolo)"), {},
                  missing);
    tx.commit();
    return added;
}

// c_Estado: estado, pais, texto, vigencia_desde, vigencia_hasta; a state is known by both keys.
int loadStates(Connection& cnn) {
    const QList<QStringList> rows = catalogue(QStringLiteral("cfdi_40_estados.sql"), 5);
    Transaction tx(cnn);
    // Holds both keys joined by a bar, as in "JAL|MEX". The catalogue side must be joined in the
    // same order or every state would seem missing.
    QSet<QString> present;
    for (const QVariantList& r :
         rowValues(cnn, QStringLiteral("SELECT c_Estado, c_Pais FROM Tbl_SAT_Estados")))
        present.insert(text(r[0]) + u'|' + text(r[1]));
    std::vector<Params> missing;
    for (const QStringList& r : rows)
        if (!present.contains(r[0] + u'|' + r[1]))
            missing.push_back({{QStringLiteral("estado"), r[0]},
                               {QStringLiteral("pais"), r[1]},
                               {QStringLiteral("nombre"), r[2]}});
    const int added = missing.empty()
                          ? 0
                          : execRows(cnn,
                                     QStringLiteral("INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, "
                                                    "NombreEstado) VALUES"),
                                     QStringLiteral("(:estado, :pais, :nombre)"), {}, missing);
    tx.commit();
    return added;
}

// c_Municipio: municipio, estado, texto, vigencia_desde, vigencia_hasta.
int loadMunicipalities(Connection& cnn) {
    const QList<QStringList> rows = catalogue(QStringLiteral("cfdi_40_municipios.sql"), 5);
    Transaction tx(cnn);
    const QSet<QString> present = texts(cnn, QStringLiteral("SELECT ClaveUnica FROM Tbl_SAT_Municipios"));
    std::vector<Params> missing;
    for (const QStringList& r : rows) {
        // For example, municipality 039 of JAL becomes 14039. The key is built before the lookup,
        // so an unknown state stops the whole load before its commit.
        const QString clave = stateNumber(r[1]) + r[0];
        if (!present.contains(clave))
            missing.push_back({{QStringLiteral("clave"), clave},
                               {QStringLiteral("estado"), r[1]},
                               {QStringLiteral("nombre"), r[2]}});
    }
    const int added =
        missing.empty()
            ? 0
            : execRows(
                  cnn,
                  QStringLiteral("INSERT INTO Tbl_SAT_Municipios (ClaveUnica, c_Estado, Descripcion) VALUES"),
                  QStringLiteral("(:clave, :estado, :nombre)"), {}, missing);
    tx.commit();
    return added;
}

// c_Localidad: localidad, estado, texto, vigencia_desde, vigencia_hasta. The table keeps no
// locality key, and a state has a few localities of one name: each name counts as often as the
// catalogue lists it.
int loadLocalities(Connection& cnn) {
    const QList<QStringList> rows = catalogue(QStringLiteral("cfdi_40_localidades.sql"), 5);
    Transaction tx(cnn);
    QHash<QString, int> present;
    for (const QVariantList& r :
         rowValues(cnn, QStringLiteral("SELECT c_Estado, c_Descripcion FROM Tbl_SAT_Localidades")))
        ++present[text(r[0]) + u'|' + text(r[1])];
    std::vector<Params> missing;
    for (const QStringList& r : rows) {
        // A reference into the hash, so the decrement below is remembered for later rows; a name
        // not in the table starts at 0. If the catalogue lists a name twice and the table holds it
        // once, the first row uses up that one and the second is queued. On the next run the count
        // is 2 and neither is added.
        int& held = present[r[1] + u'|' + r[2]];
        if (held > 0) {
            --held;
            continue;
        }
        missing.push_back({{QStringLiteral("estado"), r[1]}, {QStringLiteral("nombre"), r[2]}});
    }
    const int added =
        missing.empty()
            ? 0
            : execRows(cnn,
                       QStringLiteral("INSERT INTO Tbl_SAT_Localidades (c_Estado, c_Descripcion) VALUES"),
                       QStringLiteral("(:estado, :nombre)"), {}, missing);
    tx.commit();
    return added;
}

} // namespace

QList<QStringList> parseCatalogueRows(const QString& sql, int columns) {
    QList<QStringList> out;
    const QStringView marker = u"INSERT INTO ";
    for (QStringView line : QStringView(sql).split(u'\n')) {
        // Also drops the carriage return of a CRLF file, which would otherwise defeat the test for
        // the closing ");".
        line = line.trimmed();
        if (!line.startsWith(marker))
            continue;
        const qsizetype open = line.indexOf(u" VALUES(");
        if (open < 0 || !line.endsWith(u");"))
            throw std::runtime_error("catalogue line of another shape: " + line.toString().toStdString());
        QStringList values;
        // The marker " VALUES(" is 8 characters long, so this is the first value's opening quote.
        // In INSERT INTO t VALUES('a','b'); it is position 21, and the end below is 28, the
        // closing parenthesis. Taking the end from the line's tail lets a value contain ");"
        // itself.
        qsizetype i = open + 8;
        const qsizetype end = line.size() - 2;
        while (true) {
            // Also refuses an empty list and a comma with no value after it.
            if (i >= end || line[i] != u'\'')
                throw std::runtime_error("catalogue value not quoted: " + line.toString().toStdString());
            QString value;
            ++i;
            // A quote inside a value is written twice.
            while (true) {
                if (i >= end)
                    throw std::runtime_error("catalogue value not closed: " + line.toString().toStdString());
                if (line[i] == u'\'') {
                    // The bound keeps the look-ahead inside the list. 'a''b' gives a'b, while in
                    // '','x' the second quote is followed by a comma, so it closes an empty value.
                    if (i + 1 < end && line[i + 1] == u'\'') {
                        value += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += line[i++];
            }
            values << value;
            if (i == end)
                break;
            if (line[i] != u',')
                throw std::runtime_error("catalogue values not separated: " + line.toString().toStdString());
            ++i;
        }
        // The loaders index into their rows without checking sizes, relying on this count.
        if (values.size() != columns)
            throw std::runtime_error("catalogue line with " + std::to_string(values.size()) +
                                     " values: " + line.toString().toStdString());
        out << values;
    }
    return out;
}

int loadSatCatalogues(Connection& cnn) {
    // Each loader commits for itself, so if one throws, the catalogues already committed stay and
    // a later call adds only what is still missing. C++ does not fix the order in which these four
    // calls run, so none may come to depend on another's rows.
    return loadUnits(cnn) + loadStates(cnn) + loadMunicipalities(cnn) + loadLocalities(cnn);
}

} // namespace schema

/*
 * Moves the product catalogue through an FTP server as two text files, one of products and one of
 * components. Exportar turns the tables into files, keeps a local copy and uploads them;
 * Actualizar downloads both, keeps them and passes their bytes to Aplicar. Aplicar parses and
 * checks every record before it writes anything, then saves each product in its own savepoint and
 * replaces the components as a whole. The field lists, the default maps, the range tables and the
 * SQL texts describe the same fields, so a change to one usually needs the others.
 */
#include "products/IntercambioCatalogo.h"

#include "platform/core/Ansi.h"
#include "platform/core/Log.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/net/FtpClient.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>
#include <stdexcept>

using namespace platform::db;

namespace catalogo {

namespace {

// The fields of a product record in file order; the Booleans are written "True"/"False".
const QStringList kIntercambioCamposProducto =
    QStringLiteral(
        "Id Nombre Descripcion Costo Precio1 Precio2 Proveedor Existencia CodigoDeBarras Familia Minimo "
        "Maximo Fraccional Categoria TipoProducto Unidad TiempoResurtido Grabable CodigoProveedor Precio3 "
        "Precio4 Precio5 ComisionTipo ComisionCant Sellado Pesado Monedero MonederoTipo UnidadesPaquete "
        "NomFamilia NomProveedor PorFamilia PorMFamilia MosVenGraFamilia")
        .split(u' ');
// Matched by field name when writing, so these columns come out as "True" or "False" even if the
// database returns them as 0 and 1.
const QStringList kIntercambioBooleanos = {QStringLiteral("Fraccional"), QStringLiteral("Grabable"),
                                           QStringLiteral("Sellado"), QStringLiteral("Pesado")};
const QStringList kIntercambioCamposComponente = {QStringLiteral("Id"), QStringLiteral("Producto"),
                                                  QStringLiteral("Componente"), QStringLiteral("Cantidad")};

// The keys are also the list of fields that Leer accepts: an exported field missing here, such as
// CodigoProveedor or Sellado, is dropped on reading. The values stand in for absent lines, which
// are normal because Escribir leaves out empty fields. Id has an empty default, so a record
// without one fails the whole-number check.
const QMap<QString, QString> kIntercambioDefectosProducto = {
    {QStringLiteral("Id"), {}},
    {QStringLiteral("Nombre"), {}},
    {QStringLiteral("Descripcion"), {}},
    {QStringLiteral("CodigoDeBarras"), {}},
    {QStringLiteral("Costo"), QStringLiteral("0")},
    {QStringLiteral("Precio1"), QStringLiteral("0")},
    {QStringLiteral("Precio2"), QStringLiteral("0")},
    {QStringLiteral("Precio3"), QStringLiteral("0")},
    {QStringLiteral("Precio4"), QStringLiteral("0")},
    {QStringLiteral("Precio5"), QStringLiteral("0")},
    {QStringLiteral("Proveedor"), QStringLiteral("0")},
    {QStringLiteral("Existencia"), QStringLiteral("0")},
    {QStringLiteral("Familia"), QStringLiteral("0")},
    {QStringLiteral("Minimo"), QStringLiteral("0")},
    {QStringLiteral("Maximo"), QStringLiteral("0")},
    {QStringLiteral("Categoria"), QStringLiteral("0")},
    {QStringLiteral("TiempoResurtido"), QStringLiteral("0")},
    {QStringLiteral("Grabable"), QStringLiteral("0")},
    {QStringLiteral("Pesado"), QStringLiteral("0")},
    {QStringLiteral("Fraccional"), QStringLiteral("False")},
    {QStringLiteral("TipoProducto"), QStringLiteral("1")},
    {QStringLiteral("Unidad"), QStringLiteral("1")},
    {QStringLiteral("NomFamilia"), QStringLiteral("Familia1")},
    {QStringLiteral("NomProveedor"), QStringLiteral("Proveedor1")},
    {QStringLiteral("PorFamilia"), QStringLiteral("10")},
    {QStringLiteral("PorMFamilia"), QStringLiteral("0")},
    {QStringLiteral("MosVenGraFamilia"), QStringLiteral("0")},
};
// A missing Producto or Componente becomes 0, which is under the minimum of 1 and refuses the
// file; a missing Cantidad is accepted as 0. The file's Id is not listed, because Aplicar numbers
// the rows anew.
const QMap<QString, QString> kIntercambioDefectosComponente = {
    {QStringLiteral("Producto"), QStringLiteral("0")},
    {QStringLiteral("Componente"), QStringLiteral("0")},
    {QStringLiteral("Cantidad"), QStringLiteral("0")},
};

// Counter numbers passed to SiguienteConsecutivo. Each must stay paired with its own table, or new
// rows would take their Ids from another table's sequence.
constexpr int kIntercambioConsecutivoFamilias = 1;
constexpr int kIntercambioConsecutivoProveedores = 2;
constexpr int kIntercambioConsecutivoComponentes = 33;

// Names and columns are paired by position only: column i of the query gets campos[i]. The query
// must therefore return its columns in the order of the list, and at least as many of them.
QList<TRegistro> intercambioRegistros(Connection& cnn, const QString& sql, const QStringList& campos) {
    QList<TRegistro> registros;
    for (const QVariantList& fila : rowValues(cnn, sql)) {
        TRegistro r;
        for (int i = 0; i < campos.size(); ++i)
            r.append({campos[i], Texto(fila.at(i), kIntercambioBooleanos.contains(campos[i]))});
        registros.append(r);
    }
    return registros;
}

// Surrounding blanks are accepted; an empty text or "12.0" is not, and throws.
qint64 intercambioEntero(const QString& texto) {
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("\"%1\" no es un número entero válido.").arg(texto).toStdString());
    return n;
}

// Reads with the C locale, so "12.5" means the same whatever the regional settings of the machine.
double intercambioNumero(const QString& texto) {
    bool ok = false;
    const double n = QLocale::c().toDouble(texto.trimmed(), &ok);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("\"%1\" no es un número válido.").arg(texto).toStdString());
    return n;
}

// Takes "True" and "False" in any case, and otherwise a number, where 0 is false and the rest
// true. This lets the "0" defaults of Grabable and Pesado work beside the written words. Other
// text throws, which intercambioMotivoProducto relies on.
bool intercambioBooleano(const QString& texto) {
    if (texto.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (texto.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return intercambioNumero(texto) != 0;
}

// The row of `tabla` named `nombre` (whole name, case ignored, no wildcards); 0 when none.
qint64 intercambioPorNombre(Connection& cnn, const QString& tabla, const QString& nombre) {
    // When several rows share the name, the lowest Id wins, so repeated downloads pick the same
    // one.
    const QVariant id = scalar(cnn,
                               "SELECT Id FROM " + tabla + " WHERE Nombre " + cnn.dialect().ilike() +
                                   " :nombre ESCAPE '\\' ORDER BY Id LIMIT 1",
                               {{QStringLiteral("nombre"), likePattern(nombre, false)}});
    // Callers take 0 as "not found" and then create the row, so no real row may have Id 0.
    return isNull(id) ? 0 : id.toLongLong();
}

// Families are matched by name because their Ids differ from one database to another. One that
// exists is used as it stands: the percentages in the file serve only to create a missing one.
qint64 intercambioFamilia(Connection& cnn, const QMap<QString, QString>& r) {
    const QString nombre = r.value(QStringLiteral("NomFamilia"));
    if (const qint64 id = intercambioPorNombre(cnn, QStringLiteral("Tbl_App_Familias"), nombre))
        return id;
    const qint64 id = SiguienteConsecutivo(cnn, kIntercambioConsecutivoFamilias);
    execCount(cnn,
              QStringLiteral(
                  "INSERT INTO Tbl_App_Familias (Id, Nombre, Porcentaje, PorcentajeMonedero, MostrarVenGra, "
                  "Sincronizado) VALUES (:id, :nombre, :porcentaje, :monedero, :mostrar, FALSE)"),
              {{QStringLiteral("id"), id},
               {QStringLiteral("nombre"), nombre},
               {QStringLiteral("porcentaje"), intercambioEntero(r.value(QStringLiteral("PorFamilia")))},
               {QStringLiteral("monedero"), intercambioNumero(r.value(QStringLiteral("PorMFamilia")))},
               {QStringLiteral("mostrar"), intercambioEntero(r.value(QStringLiteral("MosVenGraFamilia")))}});
    return id;
}

// Same approach as for families: the local Id is found by name, and a missing supplier is created
// with nothing but its name.
qint64 intercambioProveedor(Connection& cnn, const QString& nombre) {
    if (const qint64 id = intercambioPorNombre(cnn, QStringLiteral("Tbl_App_Proveedores"), nombre))
        return id;
    const qint64 id = SiguienteConsecutivo(cnn, kIntercambioConsecutivoProveedores);
    execCount(cnn,
              QStringLiteral(
                  "INSERT INTO Tbl_App_Proveedores (Id, Nombre, Sincronizado) VALUES (:id, :nombre, FALSE)"),
              {{QStringLiteral("id"), id}, {QStringLiteral("nombre"), nombre}});
    return id;
}

// Writes one product record; true when the product was new.
void intercambioProducto(Connection& cnn, const QMap<QString, QString>& r, qint64 id, bool existe) {
    // Shorthand for a field's text. Leer starts each record from the defaults, so the fields asked
    // for here are present even if the file lacked them.
    const auto t = [&r](const char* campo) { return r.value(QString::fromLatin1(campo)); };
    // Resolving the family and the supplier may insert rows, and it happens before the product is
    // written because the product needs their Ids. The caller's savepoint covers these inserts
    // too.
    Params p{{QStringLiteral("id"), id},
             {QStringLiteral("nombre"), t("Nombre")},
             {QStringLiteral("descripcion"), t("Descripcion")},
             {QStringLiteral("codigodebarras"), t("CodigoDeBarras")},
             {QStringLiteral("familia"), intercambioFamilia(cnn, r)},
             {QStringLiteral("proveedor"), intercambioProveedor(cnn, t("NomProveedor"))},
             {QStringLiteral("fraccional"), intercambioBooleano(t("Fraccional"))},
             {QStringLiteral("grabable"), intercambioBooleano(t("Grabable"))},
             {QStringLiteral("pesado"), intercambioBooleano(t("Pesado"))}};
    // The parameter is the field name in lower case: "Precio1" fills :precio1. A field added here
    // needs a placeholder of that name in both statements.
    for (const char* c : {"Costo", "Precio1", "Precio2", "Precio3", "Precio4", "Precio5"})
        p.insert(QString::fromLatin1(c).toLower(), intercambioNumero(t(c)));
    for (const char* c : {"Categoria", "TipoProducto", "Unidad", "TiempoResurtido"})
        p.insert(QString::fromLatin1(c).toLower(), intercambioEntero(t(c)));
    if (existe) {
        // Minimum, maximum and stock are the branch's own.
        execCount(
            cnn,
            QStringLiteral(
                "UPDATE Tbl_App_Productos SET Nombre = :nombre, Descripcion = :descripcion, Costo = :costo, "
                "Precio1 = :precio1, Precio2 = :precio2, Proveedor = :proveedor, CodigoDeBarras = "
                ":codigodebarras, Familia = :familia, Fraccional = :fraccional, Categoria = :categoria, "
                "TipoProducto = :tipoproducto, Unidad = :unidad, TiempoResurtido = :tiemporesurtido, "
                "Grabable = :grabable, Pesado = :pesado, Precio3 = :precio3, Precio4 = :precio4, "
                "Precio5 = :precio5, Sincronizado = FALSE, ExSincronizado = FALSE WHERE Id = :id"),
            p);
        return;
    }
    // Added only for a new product, since the UPDATE has no placeholders for them.
    p.insert(QStringLiteral("minimo"), intercambioNumero(t("Minimo")));
    p.insert(QStringLiteral("maximo"), intercambioNumero(t("Maximo")));
    // A new product starts with a stock of 0, whatever Existencia the file carries.
    execCount(
        cnn,
        QStringLiteral(
            "INSERT INTO Tbl_App_Productos (Id, Nombre, Descripcion, Costo, Precio1, Precio2, Proveedor, "
            "CodigoDeBarras, Familia, Minimo, Maximo, Fraccional, Categoria, TipoProducto, Unidad, "
            "TiempoResurtido, Grabable, Pesado, Existencia, Precio3, Precio4, Precio5, Sincronizado, "
            "ExSincronizado) VALUES (:id, :nombre, :descripcion, :costo, :precio1, :precio2, :proveedor, "
            ":codigodebarras, :familia, :minimo, :maximo, :fraccional, :categoria, :tipoproducto, "
            ":unidad, :tiemporesurtido, :grabable, :pesado, 0, :precio3, :precio4, :precio5, FALSE, "
            "FALSE)"),
        p);
}

// QSaveFile writes to a temporary file and replaces the target on commit, so a failure at any of
// the three steps leaves the previous file untouched.
void intercambioGuardarArchivo(const QString& ruta, const QByteArray& datos) {
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size() || !f.commit())
        throw std::runtime_error(QStringLiteral("No se pudo escribir el archivo %1").arg(ruta).toStdString());
}

QByteArray intercambioLeerArchivo(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("No se pudo leer el archivo %1").arg(ruta).toStdString());
    return f.readAll();
}

} // namespace

// A null gives the same empty text as an empty string, and Escribir writes neither. `booleano`
// forces the True/False form for columns whose value does not arrive as a Boolean.
QString Texto(const QVariant& valor, bool booleano) {
    if (isNull(valor))
        return {};
    if (booleano)
        return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    switch (valor.typeId()) {
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written "0.3". Very large
        // values come out with an exponent, which intercambioNumero can read.
        return QString::number(valor.toDouble(), 'g', 15);
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return valor.toString();
    }
}

// Line breaks are coded along with the markup characters because the format holds one field per
// line and Leer splits the file at each line feed. "A&B" becomes "A&amp;B".
QString Escapar(const QString& texto) {
    QString s;
    s.reserve(texto.size());
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case '&':
            s += QLatin1String("&amp;");
            break;
        case '<':
            s += QLatin1String("&lt;");
            break;
        case '>':
            s += QLatin1String("&gt;");
            break;
        case '\r':
            s += QLatin1String("&#13;");
            break;
        case '\n':
            s += QLatin1String("&#10;");
            break;
        default:
            s += c;
        }
    }
    return s;
}

// Decodes in a single pass from left to right, so a character just produced is never read again:
// "&amp;lt;" gives "&lt;" and not "<". An ampersand that starts none of the five codes is kept as
// it is.
QString Desescapar(const QString& texto) {
    static const QList<QPair<QString, QChar>> entidades = {{QStringLiteral("&amp;"), u'&'},
                                                           {QStringLiteral("&lt;"), u'<'},
                                                           {QStringLiteral("&gt;"), u'>'},
                                                           {QStringLiteral("&#13;"), u'\r'},
                                                           {QStringLiteral("&#10;"), u'\n'}};
    QString s;
    s.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        bool hallada = false;
        if (texto[i] == u'&')
            for (const auto& [entidad, caracter] : entidades)
                if (QStringView(texto).mid(i).startsWith(entidad)) {
                    s += caracter;
                    // One less than the length, because the loop's own step adds the last one.
                    i += entidad.size() - 1;
                    hallada = true;
                    break;
                }
        if (!hallada)
            s += texto[i];
    }
    return s;
}

QByteArray Escribir(const QList<TRegistro>& registros) {
    QStringList lineas;
    for (const TRegistro& r : registros) {
        lineas << QStringLiteral("\t<registro>");
        // Empty fields are skipped and come back as their defaults in Leer. Passing both texts to
        // one arg() call fills the marks together, so a "%1" inside a product's text is not
        // replaced.
        for (const auto& [campo, texto] : r)
            if (!texto.isEmpty())
                lineas << QStringLiteral("\t<%1>%2</%1>").arg(campo, Escapar(texto));
        lineas << QString() << QStringLiteral("\t</registro>") << QString();
    }
    return platform::ansiLines(lineas);
}

// Returns one map per record, each holding every key of `defectos`. Lines outside a record,
// unknown fields and lines that do not have the expected shape are passed over; only broken record
// limits throw.
QList<QMap<QString, QString>> Leer(const QByteArray& archivo, const QMap<QString, QString>& defectos) {
    // The back reference requires the closing tag to carry the same name as the opening one, on
    // the same line.
    static const QRegularExpression campo(QStringLiteral("^<([A-Za-z0-9_]+)>(.*)</\\1>$"));
    QList<QMap<QString, QString>> registros;
    QMap<QString, QString> actual = defectos;
    bool abierto = false;
    // A record is only what stands between its own opening and closing lines: a second opening
    // inside it, a closing without an opening or a file cut before the closing is a file that
    // was not written whole.
    const auto roto = [&registros](const QString& que) {
        // Counts from 1 and names the record being read: with two records complete, the fault is
        // reported in record 3.
        throw TArchivoIncompleto(static_cast<int>(registros.size()) + 1, que);
    };
    for (const QString& bruta : platform::fromAnsi(archivo).split(u'\n')) {
        // Trimming removes the leading tab and the carriage return left by the split.
        const QString linea = bruta.trimmed();
        if (linea == QLatin1String("<registro>")) {
            if (abierto)
                roto(QStringLiteral("empieza otro registro antes de cerrarse"));
            abierto = true;
            // Starts again from the defaults, so no value of the previous record passes into this
            // one.
            actual = defectos;
        } else if (linea == QLatin1String("</registro>")) {
            if (!abierto)
                roto(QStringLiteral("se cierra sin haberse abierto"));
            abierto = false;
            registros.append(actual);
        } else if (const auto m = campo.match(linea);
                   abierto && m.hasMatch() && defectos.contains(m.captured(1))) {
            // Blanks are trimmed before decoding, so a coded line break at either end of a text
            // survives. If a field is repeated, the last one counts. A tag with nothing inside
            // replaces the default with an empty text, which a numeric field then fails on.
            actual.insert(m.captured(1), Desescapar(m.captured(2).trimmed()));
        }
    }
    if (abierto)
        roto(QStringLiteral("está cortado antes de su cierre"));
    return registros;
}

// The 34 columns must follow kIntercambioCamposProducto one by one, with the family and supplier
// fields last. The left joins keep products that have no family or supplier; their names are null,
// so the lines are left out and the reader falls back to "Familia1" and "Proveedor1".
QByteArray ArchivoProductos(Connection& cnn) {
    return Escribir(intercambioRegistros(
        cnn,
        QStringLiteral(
            "SELECT A.Id, A.Nombre, A.Descripcion, A.Costo, A.Precio1, A.Precio2, A.Proveedor, A.Existencia, "
            "A.CodigoDeBarras, A.Familia, A.Minimo, A.Maximo, A.Fraccional, A.Categoria, A.TipoProducto, "
            "A.Unidad, "
            "A.TiempoResurtido, A.Grabable, A.CodigoProveedor, A.Precio3, A.Precio4, A.Precio5, "
            "A.ComisionTipo, "
            "A.ComisionCant, A.Sellado, A.Pesado, A.Monedero, A.MonederoTipo, A.UnidadesPaquete, F.Nombre, "
            "P.Nombre, "
            "F.Porcentaje, F.PorcentajeMonedero, F.MostrarVenGra FROM Tbl_App_Productos A LEFT JOIN "
            "Tbl_App_Familias F ON F.Id = A.Familia LEFT JOIN Tbl_App_Proveedores P ON P.Id = A.Proveedor "
            "ORDER BY A.Id"),
        kIntercambioCamposProducto));
}

// The columns match kIntercambioCamposComponente in order.
QByteArray ArchivoComponentes(Connection& cnn) {
    return Escribir(intercambioRegistros(
        cnn, QStringLiteral("SELECT Id, Producto, Componente, Cantidad FROM Tbl_App_Componentes ORDER BY Id"),
        kIntercambioCamposComponente));
}

namespace {
// An empty callback is allowed: the retries in Aplicar pass one to keep the gauge still.
void intercambioAvance(const TProgreso& progreso, int hechos, qsizetype total) {
    if (progreso)
        progreso(hechos, static_cast<int>(total));
}
} // namespace

namespace {

// A number field of a record and the values it may hold.
struct TCampoCifra {
    const char* campo;
    // Both limits are themselves allowed values.
    double minimo, maximo;
    bool entero;
};

// The Id columns and the other whole-number columns are 32-bit integers.
constexpr double kIntercambioEnteroMaximo = 2147483647;

// Proveedor, Existencia and Familia are absent because their values in the file are never written:
// the first and last are resolved by name, and stock is not taken from the file.
const TCampoCifra kIntercambioCifrasProducto[] = {
    {"Id", 1, kIntercambioEnteroMaximo, true},
    {"Costo", 0, MonedaMaxima, false},
    {"Precio1", 0, MonedaMaxima, false},
    {"Precio2", 0, MonedaMaxima, false},
    {"Precio3", 0, MonedaMaxima, false},
    {"Precio4", 0, MonedaMaxima, false},
    {"Precio5", 0, MonedaMaxima, false},
    {"Minimo", 0, MonedaMaxima, false},
    {"Maximo", 0, MonedaMaxima, false},
    {"Categoria", 0, kIntercambioEnteroMaximo, true},
    {"TipoProducto", 0, kIntercambioEnteroMaximo, true},
    {"Unidad", 0, kIntercambioEnteroMaximo, true},
    {"TiempoResurtido", 0, kIntercambioEnteroMaximo, true},
    {"PorFamilia", 0, kIntercambioEnteroMaximo, true},
    {"PorMFamilia", 0, MonedaMaxima, false},
    {"MosVenGraFamilia", 0, kIntercambioEnteroMaximo, true},
};
// The minimum of 1 is what turns away a line with no product or no component, since both default
// to 0.
const TCampoCifra kIntercambioCifrasComponente[] = {
    {"Producto", 1, kIntercambioEnteroMaximo, true},
    {"Componente", 1, kIntercambioEnteroMaximo, true},
    {"Cantidad", 0, MonedaMaxima, false},
};

// Why a record cannot be applied; empty when it can.
template <std::size_t N>
QString intercambioMotivo(const QMap<QString, QString>& r, const TCampoCifra (&cifras)[N]) {
    // Stops at the first field that fails, so one reason is given per record.
    for (const TCampoCifra& c : cifras) {
        const QString campo = QString::fromLatin1(c.campo);
        const QString texto = r.value(campo);
        const auto motivo = [&](const QString& que) {
            return QStringLiteral("tiene en %1 \"%2\", que %3").arg(campo, texto, que);
        };
        bool ok = false;
        // Whole numbers are parsed as 64-bit first: "3000000000" parses and is then refused by the
        // range with its limits in the message, while "1.5" is refused as not being a whole
        // number.
        const double v = c.entero ? static_cast<double>(texto.trimmed().toLongLong(&ok))
                                  : QLocale::c().toDouble(texto.trimmed(), &ok);
        // The finite check is needed because a parsed "nan" would pass the range test below, where
        // both comparisons are false.
        if (!ok || !std::isfinite(v))
            return motivo(c.entero ? QStringLiteral("no es un número entero válido")
                                   : QStringLiteral("no es un número válido"));
        if (v < c.minimo || v > c.maximo) {
            const auto limite = [&c](double x) {
                // The limits are shown in the form the field takes: plain digits for whole
                // numbers, money format without its sign for the rest.
                return c.entero ? QString::number(static_cast<qint64>(x)) : TextoMoneda(x).remove(u'$');
            };
            return motivo(QStringLiteral("no está entre %1 y %2").arg(limite(c.minimo), limite(c.maximo)));
        }
    }
    return {};
}

// Numbers are checked first, then the yes/no fields, then the name. Whatever intercambioProducto
// converts later must be tested here, so that a bad text is found before the transaction starts.
QString intercambioMotivoProducto(const QMap<QString, QString>& r) {
    if (QString m = intercambioMotivo(r, kIntercambioCifrasProducto); !m.isEmpty())
        return m;
    for (const QString& campo :
         {QStringLiteral("Fraccional"), QStringLiteral("Grabable"), QStringLiteral("Pesado")}) {
        try {
            // Called only for its exception; the value is not needed yet.
            intercambioBooleano(r.value(campo));
        } catch (const std::invalid_argument&) {
            return QStringLiteral("tiene en %1 \"%2\", que no es sí ni no").arg(campo, r.value(campo));
        }
    }
    if (r.value(QStringLiteral("Nombre")).trimmed().isEmpty())
        return QStringLiteral("no tiene nombre");
    return {};
}

// The message says that nothing was applied. Aplicar also calls this with writes already made, so
// the exception must be left to go out through the document's transaction and not be caught inside
// it.
[[noreturn]] void intercambioRechazar(int registro, const QString& archivo, const QString& motivo) {
    throw std::runtime_error(QStringLiteral("No se aplicó ningún cambio: el registro %1 de %2 %3.")
                                 .arg(registro)
                                 .arg(archivo, motivo)
                                 .toStdString());
}

// The records of a file, every one of them checked by `motivo`; refuses the file otherwise.
template <typename F>
QList<QMap<QString, QString>> intercambioLeerRevisado(const QByteArray& archivo, const QString& nombre,
                                                      const QMap<QString, QString>& defectos, F&& motivo) {
    QList<QMap<QString, QString>> registros;
    try {
        registros = Leer(archivo, defectos);
    } catch (const TArchivoIncompleto& e) {
        intercambioRechazar(e.Registro, nombre, e.Motivo);
    }
    // A file with content but no records is refused, since it is not a catalogue. A file that is
    // empty or holds only blanks returns an empty list and is no error.
    if (registros.isEmpty() && !archivo.trimmed().isEmpty())
        throw std::runtime_error(
            QStringLiteral("No se aplicó ningún cambio: el archivo de %1 no tiene ningún registro legible.")
                .arg(nombre)
                .toStdString());
    // Numbered from 1, as in Leer, so both kinds of fault point at a record in the same way.
    for (int i = 0; i < registros.size(); ++i)
        if (const QString m = motivo(registros.at(i)); !m.isEmpty())
            intercambioRechazar(i + 1, nombre, m);
    return registros;
}

} // namespace

// Products new to this database that it refuses are listed in the result and skipped; other
// failures leave as exceptions. Both files are read and checked before the document starts, so a
// fault in the components also stops the products.
TResultado Aplicar(Connection& cnn, const QByteArray& productos, const QByteArray& componentes,
                   const TEstado& aviso, const TProgreso& avance) {
    const QString deProductos = QStringLiteral("productos");
    const auto registros = intercambioLeerRevisado(productos, deProductos, kIntercambioDefectosProducto,
                                                   intercambioMotivoProducto);
    const auto lineas = intercambioLeerRevisado(
        componentes, QStringLiteral("componentes"), kIntercambioDefectosComponente,
        [](const auto& r) { return intercambioMotivo(r, kIntercambioCifrasComponente); });
    // Everything was read and checked above: a retry only writes again, with the gauge and the
    // state left where the first attempt took them.
    int intento = 0;
    // The body may run more than once, so the result and the counter are declared inside it: a
    // retry must not add to the refusals of the attempt before.
    return enDocumentoCon(cnn, [&] {
        const bool primero = ++intento == 1;
        const TProgreso progreso = primero ? avance : TProgreso{};
        const TEstado estado = primero ? aviso : TEstado{};
        TResultado resultado;
        int hechos = 0;
        intercambioAvance(progreso, 0, registros.size());
        for (const auto& r : registros) {
            // Reports the records already finished and then counts this one: on the third record
            // the gauge gets 2 and `hechos` becomes 3. From here on `hechos` is the number of the
            // current record, as the refusal below needs.
            intercambioAvance(progreso, hechos++, registros.size());
            const QString idTexto = r.value(QStringLiteral("Id"));
            const qint64 id = intercambioEntero(idTexto);
            // Looked up for each record and not once for the file, so a repeated Id inserts the
            // first time and updates the second. The answer also decides how a refusal is treated.
            const bool existe = first(cnn, QStringLiteral("SELECT Id FROM Tbl_App_Productos WHERE Id = :id"),
                                      {{QStringLiteral("id"), id}})
                                    .has_value();
            // Each record in its own savepoint: a refused new product takes back what its record
            // created (a family, a supplier) and nothing else.
            Transaction registro(cnn);
            try {
                intercambioProducto(cnn, r, id, existe);
                registro.commit();
            } catch (const DbError& e) {
                // A lost session or another till's lock is the whole download's, not this record's.
                if (e.retryable())
                    throw;
                registro.rollback();
                // A refused update of a product that already exists ends the whole download,
                // because skipping it would leave that product with its old data among updated
                // ones. A refused new product is only noted, and the loop goes on.
                if (existe) {
                    platform::logWarning(QStringLiteral("IntercambioCatalogo"),
                                         QStringLiteral("product %1 refused: %2").arg(id).arg(e.message()));
                    intercambioRechazar(hechos, deProductos, QStringLiteral("no se pudo guardar"));
                }
                resultado.rechazos << QStringLiteral("Error en la carga del producto: ") + idTexto +
                                          QStringLiteral("!!");
            }
        }
        // An empty file says nothing of the components: the local ones stay.
        intercambioAvance(progreso, hechos, registros.size());
        if (!lineas.isEmpty()) {
            if (estado)
                estado(QStringLiteral("Actualizando Datos Componentes"));
            // The components are replaced, not merged: those missing from the file disappear. The
            // delete and the inserts share the document's transaction, and an insert that fails is
            // not caught here.
            exec(cnn, QStringLiteral("DELETE FROM Tbl_App_Componentes"));
            // The gauge starts again from 0 for the second list, with its own total.
            hechos = 0;
            for (const auto& r : lineas) {
                intercambioAvance(progreso, hechos++, lineas.size());
                execCount(
                    cnn,
                    QStringLiteral(
                        "INSERT INTO Tbl_App_Componentes (Id, Producto, Componente, Cantidad, Sincronizado) "
                        "VALUES (:id, :producto, :componente, :cantidad, FALSE)"),
                    {{QStringLiteral("id"), SiguienteConsecutivo(cnn, kIntercambioConsecutivoComponentes)},
                     {QStringLiteral("producto"), intercambioEntero(r.value(QStringLiteral("Producto")))},
                     {QStringLiteral("componente"), intercambioEntero(r.value(QStringLiteral("Componente")))},
                     {QStringLiteral("cantidad"), intercambioNumero(r.value(QStringLiteral("Cantidad")))}});
            }
            intercambioAvance(progreso, hechos, lineas.size());
        }
        return resultado;
    });
}

// Both files are prepared and saved before connecting, so a database or disk error shows up
// without touching the server. `estado` is called without a test, so the caller must supply one;
// `progreso` may be empty.
void Exportar(TContexto& ctx, const platform::net::FtpClient& ftp, const TEstado& estado,
              const TProgreso& progreso) {
    estado(QStringLiteral("Preparando Datos"));
    const QString rutaProductos = ctx.RutaInstalacion + kLocalProductos;
    const QString rutaComponentes = ctx.RutaInstalacion + kLocalComponentes;
    intercambioGuardarArchivo(rutaProductos, ArchivoProductos(ctx.cnn));
    intercambioGuardarArchivo(rutaComponentes, ArchivoComponentes(ctx.cnn));
    estado(QStringLiteral("Datos Listos"));
    estado(QStringLiteral("Conectandose a Ftp"));
    ftp.connect();
    estado(QStringLiteral("Conexión a Ftp Exitosa"));
    estado(QStringLiteral("Cambiando Directorio"));
    estado(QStringLiteral("Subiendo Datos"));
    // Two files: the gauge moves a step as each one is whole on the server.
    intercambioAvance(progreso, 0, 2);
    // Sends what was saved on disk, so the local copy and the uploaded file have the same bytes.
    ftp.upload(kRemotoProductos, intercambioLeerArchivo(rutaProductos));
    intercambioAvance(progreso, 1, 2);
    ftp.upload(kRemotoComponentes, intercambioLeerArchivo(rutaComponentes));
    intercambioAvance(progreso, 2, 2);
    estado(QStringLiteral("Transmisión Terminada"));
}

// As in Exportar, `estado` must be supplied. The cancellation is handed only to the two downloads;
// once they are done, the update runs to its end or fails.
TResultado Actualizar(TContexto& ctx, const platform::net::FtpClient& ftp, const TEstado& estado,
                      const TProgreso& progreso, const TCancelacion& cancelacion) {
    estado(QStringLiteral("Conectandose a Ftp"));
    ftp.connect();
    estado(QStringLiteral("Conexión a Ftp Exitosa"));
    estado(QStringLiteral("Cambiando Directorio"));
    estado(QStringLiteral("Bajando Datos"));
    const QString rutaProductos = ctx.RutaInstalacion + kLocalProductos;
    const QString rutaComponentes = ctx.RutaInstalacion + kLocalComponentes;
    // Both files whole before either is kept: a cancel or a failure in the second leaves the
    // last download's files as they were.
    const QByteArray productos = ftp.download(kRemotoProductos, cancelacion.pedida, cancelacion.control);
    const QByteArray componentes = ftp.download(kRemotoComponentes, cancelacion.pedida, cancelacion.control);
    // Saved before being applied, so the local copies are those of the last download even when
    // Aplicar refuses them.
    intercambioGuardarArchivo(rutaProductos, productos);
    intercambioGuardarArchivo(rutaComponentes, componentes);
    estado(QStringLiteral("Descarga Terminada"));
    estado(QStringLiteral("Actualizando Datos"));
    // Works on the bytes read back from disk, so what is applied is what was kept.
    return Aplicar(ctx.cnn, intercambioLeerArchivo(rutaProductos), intercambioLeerArchivo(rutaComponentes),
                   estado, progreso);
}

} // namespace catalogo

/*
 * Builds parameterised SELECTs over View_Partes2 and colours the rows they bring. Each search puts
 * its conditions after the same column list, binds the typed texts as LIKE patterns and hands the
 * query to Cargar, inherited from TModeloFilas. AnoBusqueda and PalabrasBusqueda turn typed text
 * into search values; Buscar calls the first itself, while BuscarPalabras expects words already
 * cut. Painting then reads the loaded rows by column name, including columns the grid does not
 * show.
 */
#include "products/BusquedaRefacciones.h"
#include "shell/Contexto.h"

#include <QColor>

using namespace platform::db;

namespace {

// Every column the page reads, and the storage place put together.
const char* const kRefaccionesSelect =
    "SELECT Id, CodigoParte, CodigoProveedor, CodigoOriginal, CodigoDeBarras, Nombre, Descripcion, Marca, "
    "MarcaAuto, Modelo, Motor, ModeloId, MotorId, Ano, AnoDesplegado, Familia, FamNom, Costo, Precio1, "
    "Precio2, Precio3, Precio4, Precio5, Existencia, Dolares, Grabable, Color, Bodega, Pasillo, Nivel, "
    "Equivalencia, Datos, COALESCE(Bodega, '') || '-' || COALESCE(Pasillo, '') || '-' || "
    "COALESCE(Nivel, '') AS Ubi FROM View_Partes2 WHERE ";

// Shared by PalabrasBusqueda and BuscarPalabras, so the second keeps the limit even for a list
// that was cut elsewhere.
const int kRefaccionesPalabras = 9;

// Gives only the condition's text. The caller must insert the pattern into its Params under the
// same bare name, without the colon.
QString refaccionesContiene(Connection& cnn, const QString& columna, const QString& parametro) {
    return cnn.dialect().likeIgnoringAccents(columna, parametro);
}

// A colour kept as the old colour number: blue in the high byte, red in the low one.
QColor refaccionesColor(qint64 valor) {
    // For example 33023 is 0x0080FF: red 255, green 128, blue 0. Bits above the low 24 are
    // ignored.
    return QColor(static_cast<int>(valor & 0xFF), static_cast<int>((valor >> 8) & 0xFF),
                  static_cast<int>((valor >> 16) & 0xFF));
}

} // namespace

std::optional<QString> AnoBusqueda(const QString& texto) {
    // Four characters are not checked to be digits; they only ever travel as a bound pattern.
    if (texto.size() == 4)
        return texto;
    if (texto.size() != 2)
        return std::nullopt;
    bool ok = false;
    const int yy = texto.toInt(&ok);
    // A text such as "-5" has two characters and reads as a number, so the sign needs its own
    // test.
    if (!ok || yy < 0)
        return std::nullopt;
    // "30" gives 2030, "31" gives 1931 and "05" gives 2005.
    return QString::number(yy <= 30 ? 2000 + yy : 1900 + yy);
}

QStringList PalabrasBusqueda(QString& texto) {
    // Done before trimming and on the caller's own string, which therefore keeps its outer blanks.
    texto.replace(QLatin1Char('\''), QLatin1Char('-'));
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    // "a  b" gives "a", "" and "b": the empty word uses up one of the nine places.
    return t.split(QLatin1Char(' ')).mid(0, kRefaccionesPalabras);
}

// Columnas() runs before the base is built, so it has to stay static.
TBusquedaRefacciones::TBusquedaRefacciones(QObject* parent) : TModeloFilas(Columnas(), parent) {}

QList<TModeloFilas::Columna> TBusquedaRefacciones::Columnas() {
    // Each first name must be a column or alias of kRefaccionesSelect. Captions do not follow the
    // names: Nombre appears under "Descripción Producto" and Descripcion under "Medidas".
    return {{QStringLiteral("Id"), QStringLiteral("Cod. Interno")},
            {QStringLiteral("CodigoParte"), QStringLiteral("Codigo Parte")},
            {QStringLiteral("CodigoProveedor"), QStringLiteral("Cod. Proveedor")},
            {QStringLiteral("CodigoOriginal"), QStringLiteral("Cod. Original")},
            {QStringLiteral("Nombre"), QStringLiteral("Descripción Producto")},
            {QStringLiteral("Descripcion"), QStringLiteral("Medidas")},
            {QStringLiteral("MarcaAuto"), QStringLiteral("Marca")},
            {QStringLiteral("Modelo"), QStringLiteral("Modelo")},
            {QStringLiteral("Ano"), QStringLiteral("Año")},
            {QStringLiteral("Precio1"), QStringLiteral("Precio 1 S/IVA"), Formato::Moneda},
            {QStringLiteral("Dolares"), QStringLiteral("Moneda"), Formato::SiNo},
            {QStringLiteral("Existencia"), QStringLiteral("Exis.")},
            {QStringLiteral("CodigoDeBarras"), QStringLiteral("Código Original")},
            {QStringLiteral("Ubi"), QStringLiteral("Ubicación")},
            {QStringLiteral("Marca"), QStringLiteral("Marca Producto")}};
}

void TBusquedaRefacciones::Buscar(TContexto& ctx, const TFiltroRefacciones& f) {
    Connection& cnn = ctx.cnn;
    // Lets every filter start with AND; with none set, the whole view is read.
    QString condicion = QStringLiteral("1=1");
    Params p;
    if (f.Modelo) {
        condicion += QStringLiteral(" AND ModeloId = :modelo");
        p.insert(QStringLiteral("modelo"), *f.Modelo);
    }
    if (f.Motor) {
        condicion += QStringLiteral(" AND MotorId = :motor");
        p.insert(QStringLiteral("motor"), *f.Motor);
    }
    if (const auto ano = AnoBusqueda(f.Ano)) {
        condicion +=
            " AND " + refaccionesContiene(cnn, QStringLiteral("AnoDesplegado"), QStringLiteral("ano"));
        p.insert(QStringLiteral("ano"), likePattern(*ano, true));
    }
    // Tests whether a family was set, not its value, so family 0 still narrows the search.
    if (f.Familia) {
        condicion += QStringLiteral(" AND Familia = :familia");
        p.insert(QStringLiteral("familia"), *f.Familia);
    }
    if (!f.Descripcion.isEmpty()) {
        condicion +=
            " AND (" + refaccionesContiene(cnn, QStringLiteral("Nombre"), QStringLiteral("nombre")) + " OR " +
            refaccionesContiene(cnn, QStringLiteral("Descripcion"), QStringLiteral("descripcion")) + ')';
        p.insert(QStringLiteral("nombre"), likePattern(f.Descripcion, true));
        p.insert(QStringLiteral("descripcion"), likePattern(f.Descripcion, true));
    }
    Cargar([&] { return platform::db::rows(cnn, QString::fromLatin1(kRefaccionesSelect) + condicion, p); });
}

void TBusquedaRefacciones::BuscarPalabras(TContexto& ctx, const QStringList& palabras) {
    Connection& cnn = ctx.cnn;
    // Without a word the statement would end at its WHERE. Returning before Cargar leaves the rows
    // shown as they were.
    if (palabras.isEmpty())
        return;
    // Each word one condition on Datos: the rows that hold them all, whatever their order.
    QStringList condiciones;
    Params p;
    for (int i = 0; i < palabras.size() && i < kRefaccionesPalabras; ++i) {
        // The names run w1, w2 and so on, so each word keeps its own bound value.
        const QString nombre = QStringLiteral("w%1").arg(i + 1);
        condiciones << refaccionesContiene(cnn, QStringLiteral("Datos"), nombre);
        p.insert(nombre, likePattern(palabras.at(i), true));
    }
    Cargar([&] {
        return platform::db::rows(
            cnn, QString::fromLatin1(kRefaccionesSelect) + condiciones.join(QStringLiteral(" AND ")), p);
    });
}

void TBusquedaRefacciones::Equivalencias(TContexto& ctx, const QString& equivalencia) {
    Connection& cnn = ctx.cnn;
    if (equivalencia.trimmed().isEmpty())
        return;
    Cargar([&] {
        // The pattern is made with false, unlike the other searches: it must match the whole
        // group, so "12" does not bring "123".
        return platform::db::rows(
            cnn,
            QString::fromLatin1(kRefaccionesSelect) +
                refaccionesContiene(cnn, QStringLiteral("Equivalencia"), QStringLiteral("equivalencia")),
            {{QStringLiteral("equivalencia"), likePattern(equivalencia, false)}});
    });
}

// Here `ano` is used as given, without AnoBusqueda, so two digits are not expanded to a full year.
QStringList TBusquedaRefacciones::Nombres(TContexto& ctx, qint64 modelo, qint64 motor, const QString& ano) {
    Connection& cnn = ctx.cnn;
    QStringList r;
    for (const QSqlRecord& f :
         rows(cnn,
              "SELECT DISTINCT Nombre FROM View_Partes2 WHERE ModeloId = :modelo AND MotorId = :motor AND " +
                  refaccionesContiene(cnn, QStringLiteral("AnoDesplegado"), QStringLiteral("ano")) +
                  " ORDER BY Nombre",
              {{QStringLiteral("modelo"), modelo},
               {QStringLiteral("motor"), motor},
               {QStringLiteral("ano"), likePattern(ano, true)}}))
        if (!isNull(f.value(0)))
            r << f.value(0).toString();
    return r;
}

QVariant TBusquedaRefacciones::data(const QModelIndex& index, int role) const {
    if (role != Qt::BackgroundRole || !index.isValid())
        return TModeloFilas::data(index, role);
    // Color is read from the row, though it is no grid column. A null reads as 0, which means no
    // colour, so a stored black cannot be told from none. A colour of its own wins over the orange
    // below.
    const qint64 color = valor(index.row(), QStringLiteral("Color")).toLongLong();
    if (color != 0)
        return refaccionesColor(color);
    // Out of stock parts that name their vehicle stand out in orange.
    if (valor(index.row(), QStringLiteral("Existencia")).toDouble() <= 0 &&
        !text(valor(index.row(), QStringLiteral("Marca"))).isEmpty() &&
        !text(valor(index.row(), QStringLiteral("Modelo"))).isEmpty())
        return QColor(255, 128, 0);
    return {};
}

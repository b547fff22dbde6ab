#include "products/BusquedaProductos.h"

#include "platform/core/Text.h"
#include "products/CatalogoProductos.h"
#include "schema/Schema.h"
#include "shell/Contexto.h"
#include "shell/Numeros.h"
#include "shell/Redondeo.h"

#include <QTimer>

using namespace platform::db;

namespace {

const char* const kColumnas =
    "A.Id, A.Nombre, A.Descripcion, A.Costo, A.Precio1, A.Precio2, A.Proveedor, %1 AS Existencia, "
    "A.CodigoDeBarras, A.Familia, A.Minimo, A.Maximo, A.Fraccional, A.Categoria, A.TipoProducto, A.Unidad, "
    "A.TiempoResurtido, A.Grabable, A.CodigoProveedor, A.Precio3, A.Precio4, A.Precio5, A.ComisionTipo, "
    "A.ComisionCant, A.Sellado, A.Pesado, A.Monedero, A.MonederoTipo, A.UnidadesPaquete, A.Caducidad, "
    "A.DatosExtras, A.IEPS, A.TipoIEPS, A.PrecioManual, A.Inactivo, A.ISH, A.Marca, A.MayoreoP2, "
    "A.MayoreoP3, "
    "A.MayoreoP4, A.MayoreoP5, A.MayoreoP2Cantidad, A.MayoreoP3Cantidad, A.MayoreoP4Cantidad, "
    "A.MayoreoP5Cantidad, A.BasculaCompras, A.Dolares, B.Id AS IdFamilias, B.Nombre AS NombreFamilia, "
    "B.Porcentaje, B.PorcentajeMonedero, B.MostrarVenGra, A.PorcentajeGananciaP1, A.PorcentajeGananciaP2, "
    "A.PorcentajeGananciaP3, A.PorcentajeGananciaP4, A.PorcentajeGananciaP5, A.UnidadSAT, A.ClaveSAT";

QString miles(double v) {
    // "#,##0.00": thousands by commas, two decimals, halves away from zero.
    QString t = FormatoMoneda(v);
    const qsizetype inicio = t.startsWith(u'-') ? 1 : 0;
    for (qsizetype k = t.indexOf(u'.') - 3; k > inicio; k -= 3)
        t.insert(k, u',');
    return t;
}

bool sinMayusculas(const QString& texto) {
    for (const QChar c : texto)
        if (c.isSurrogate() || c.toLower() != c || c.toUpper() != c)
            return false;
    return true;
}

bool busquedaEsAscii(const QString& texto) {
    for (const QChar c : texto)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

TBusquedaProductos::TBusquedaProductos(TContexto& ctx, QObject* parent)
    : QAbstractTableModel(parent), ctx_(ctx) {}

const QList<QPair<QString, QString>>& TBusquedaProductos::Columnas() {
    static const QList<QPair<QString, QString>> c{
        {QStringLiteral("Id"), QStringLiteral("Código")},
        {QStringLiteral("Nombre"), QStringLiteral("Producto")},
        {QStringLiteral("Precio1CIVA"), QStringLiteral("Precio 1")},
        {QStringLiteral("Existencia"), QStringLiteral("Exs.")},
        {QStringLiteral("Precio2CIVA"), QStringLiteral("Precio 2")},
        {QStringLiteral("Precio3CIVA"), QStringLiteral("Precio 3")},
        {QStringLiteral("Precio4CIVA"), QStringLiteral("Precio 4")},
        {QStringLiteral("Precio5CIVA"), QStringLiteral("Precio 5")},
        {QStringLiteral("NombreFamilia"), QStringLiteral("Familia")},
        {QStringLiteral("CodigoDeBarras"), QStringLiteral("Cod. Barras")},
        {QStringLiteral("CodigoProveedor"), QStringLiteral("Cod. Proveedor")},
        {QStringLiteral("Descripcion"), QStringLiteral("Información Extra")}};
    return c;
}

double TBusquedaProductos::PrecioConIVA(double p, double ieps, int tipoIEPS, bool grabable, double iva) {
    const double e = ieps > 0 ? (tipoIEPS == 0 ? p * ieps / 100 : ieps) : 0;
    return grabable ? (p + e) * (1 + iva / 100) : p + e;
}

QString TBusquedaProductos::filtroTrigramas(const QStringList& columnas, const QString& texto, Params& p) {
    if (platform::characterCount(texto) < Dialect::kTrigramMinimo || ctx_.cnn.dialect().trigramInLike())
        return {};
    // Named apart from any other search's values in the same statement.
    const QString nombre = QStringLiteral("trigramas%1").arg(p.size());
    // A whole code shares its beginning (a country's and a maker's prefix) with most codes, and
    // the index reads every product holding each of its trigrams: its last characters alone
    // narrow the candidates far sooner. Any part of the text gives every product holding the
    // whole of it, and the LIKE still decides.
    QStringList partes;
    if (texto.size() > kCola + 2)
        partes << cola(texto);
    partes << texto;
    // A text most products hold shows its first page sooner along the list's order than through
    // every candidate: count them only up to that point, in the text table itself, so the limit
    // stops the index walk early. The few found are handed back with their count: the index reads
    // each of the text's trigram lists whole to find them, and the statements of every page then
    // take them from this list instead of asking it again.
    const QString fts = Dialect::trigramTable(QStringLiteral("Tbl_App_Productos"));
    for (const QString& parte : partes) {
        const QString consulta = Dialect::trigramQuery(columnas, parte);
        const std::optional<QSqlRecord> r =
            first(ctx_.cnn,
                  "SELECT COUNT(*), json_group_array(rowid) FROM (SELECT rowid FROM " + fts + " WHERE " +
                      fts + " MATCH :trigramas LIMIT " + QString::number(kCandidatosMaximo) + ") X",
                  {{QStringLiteral("trigramas"), consulta}});
        if (r && r->value(0).toInt() < kCandidatosMaximo) {
            p.insert(nombre, r->value(1).toString());
            return QStringLiteral("A.Id IN (SELECT value FROM json_each(:") + nombre + QStringLiteral("))");
        }
    }
    return {};
}

bool TBusquedaProductos::pocosCandidatos(const QString& condicion, const QString& patron,
                                         std::optional<QSqlRecord>* primera, const Params& otros) {
    // Planned for its value each time: the server walks the table (or, counting in the name order,
    // the name index alone) for a pattern most products hold and stops at the limit, and reads the
    // index for a rare one.
    const QString limite = QStringLiteral(" LIMIT ") + QString::number(kCandidatosMaximo);
    QString sql = "SELECT COUNT(*) FROM (SELECT 1 FROM Tbl_App_Productos WHERE " + condicion + limite + ") X";
    if (primera)
        sql =
            "SELECT X.Nombre, X.Id, COUNT(*) OVER () FROM (SELECT Nombre, Id FROM Tbl_App_Productos WHERE " +
            condicion + " ORDER BY Nombre, Id" + limite + ") X ORDER BY X.Nombre, X.Id LIMIT 1";
    Params p = otros;
    p.insert(QStringLiteral("patron"), patron);
    QSqlQuery q = exec(ctx_.cnn, sql, p);
    int candidatos = 0;
    if (q.next()) {
        candidatos = q.value(primera ? 2 : 0).toInt();
        if (primera)
            *primera = q.record();
    }
    q.finish();
    return candidatos < kCandidatosMaximo;
}

bool TBusquedaProductos::paginaCerca(const QSqlRecord& desde, const QVariant& patron) {
    // The names are read on the name index alone, in its order.
    return scalar(
               ctx_.cnn,
               "SELECT COUNT(*) FROM (SELECT K.NombreBusqueda AS N FROM Tbl_App_Productos K WHERE K.Nombre "
               ">= :desde AND (K.Nombre > :desde2 OR K.Id >= :desdeid) ORDER BY K.Nombre, K.Id LIMIT " +
                   QString::number(kCerca) + ") X WHERE COALESCE(X.N, '') LIKE :patron ESCAPE '\\'",
               {{QStringLiteral("patron"), patron},
                {QStringLiteral("desde"), desde.value(0)},
                {QStringLiteral("desde2"), desde.value(0)},
                {QStringLiteral("desdeid"), desde.value(1)}})
               .toInt() >= kPagina;
}

std::optional<QSqlRecord> TBusquedaProductos::inicioPosible(const QString& plano) {
    const bool sqlite = !ctx_.cnn.dialect().trigramInLike();
    // Characters as the engines cut the pieces: code points.
    QList<uint> letras = plano.toUcs4();
    if (letras.isEmpty())
        return {};
    const QString tabla = schema::firstHoldersTable(QStringLiteral("Tbl_App_Productos"));
    Params p{{QStringLiteral("marca"), schema::firstHoldersShortMark()}};
    std::optional<QSqlRecord> r;
    if (letras.size() < Dialect::kTrigramMinimo) {
        // Every name holding a shorter text holds a piece that holds it, or is itself that short:
        // the least of their rows, through the search's own LIKE, is where the walk may start. Only
        // where the table says it keeps the short names.
        p.insert(QStringLiteral("patron"), likePattern(plano, true));
        p.insert(QStringLiteral("marca2"), schema::firstHoldersShortMark());
        r = first(ctx_.cnn,
                  "SELECT X.Nombre, X.Id, (SELECT COUNT(*) FROM " + tabla +
                      " WHERE Texto = :marca) FROM (SELECT Nombre, Id FROM " + tabla +
                      " WHERE Texto LIKE :patron" + (sqlite ? QStringLiteral(" ESCAPE '\\'") : QString()) +
                      " AND Texto <> :marca2 UNION ALL SELECT Nombre, Id FROM " + tabla +
                      " WHERE Texto = '') X ORDER BY X.Nombre, X.Id LIMIT 1",
                  p);
        if (!r || r->value(2).toInt() == 0 || r->isNull(0) || storedValueOnly(r->value(0)))
            return {};
        return r;
    }
    // The pieces are kept as each engine lowered the names: PostgreSQL as it lowered the text, SQLite
    // ASCII alone (and the two letters outside it its LIKE folds to ASCII). SQLite's LIKE ignores the
    // case of any letter, so there a piece holding a letter with a case outside ASCII could be kept in
    // either case: it is left out, and the others still give a start no holder sorts before.
    if (sqlite)
        for (uint& c : letras)
            c = c >= u'A' && c <= u'Z' ? c - u'A' + u'a'
                : c == 0x212A          ? uint(u'k')
                : c == 0x017F          ? uint(u's')
                                       : c;
    const auto sinCaso = [sqlite](uint c) {
        return !sqlite || c < 0x80 ||
               (QChar::toLower(char32_t(c)) == c && QChar::toUpper(char32_t(c)) == c &&
                QChar::toCaseFolded(char32_t(c)) == c);
    };
    QStringList piezas;
    for (qsizetype k = 0; k + Dialect::kTrigramMinimo <= letras.size(); ++k) {
        if (!sinCaso(letras[k]) || !sinCaso(letras[k + 1]) || !sinCaso(letras[k + 2]))
            continue;
        const char32_t c[] = {char32_t(letras[k]), char32_t(letras[k + 1]), char32_t(letras[k + 2])};
        if (const QString pieza = QString::fromUcs4(c, 3); !piezas.contains(pieza))
            piezas << pieza;
    }
    if (piezas.isEmpty())
        return {};
    QStringList marcas, cuenta;
    for (qsizetype k = 0; k < piezas.size(); ++k) {
        marcas << QStringLiteral(":pieza%1").arg(k);
        cuenta << QStringLiteral(":cuenta%1").arg(k);
        p.insert(QStringLiteral("pieza%1").arg(k), piezas.at(k));
        p.insert(QStringLiteral("cuenta%1").arg(k), piezas.at(k));
    }
    p.remove(QStringLiteral("marca"));
    // The greatest of the pieces' first holders, or the first name too long for its pieces to be
    // kept, whichever sorts first; beside it, how many of the pieces have a holder kept.
    r = first(ctx_.cnn,
              "SELECT X.Nombre, X.Id, (SELECT COUNT(*) FROM " + tabla + " WHERE Texto IN (" +
                  cuenta.join(QStringLiteral(", ")) +
                  ")) FROM (SELECT Nombre, Id FROM (SELECT Nombre, Id FROM " + tabla + " WHERE Texto IN (" +
                  marcas.join(QStringLiteral(", ")) +
                  ") ORDER BY Nombre DESC, Id DESC LIMIT 1) M UNION ALL SELECT Nombre, Id FROM " + tabla +
                  " WHERE Texto = '') X ORDER BY X.Nombre, X.Id LIMIT 1",
              p);
    // A name read back other than it is stored cannot be bound as where a range starts.
    if (!r || r->value(2).toInt() < piezas.size() || r->isNull(0) || storedValueOnly(r->value(0)))
        return {};
    return r;
}

QString TBusquedaProductos::cola(const QString& texto) {
    const QString c = texto.right(kCola);
    return c.front().isLowSurrogate() ? texto.right(kCola + 1) : c;
}

bool TBusquedaProductos::porPiezas(const QString& texto) {
    // The table keeps the pieces of one and two characters, lowered as each engine's lower()
    // does, which agrees with the searches' case folding for plain ASCII texts alone.
    return !texto.isEmpty() && texto.size() < Dialect::kTrigramMinimo && busquedaEsAscii(texto);
}

QStringList TBusquedaProductos::columnasPosibles(const QString& texto, const QStringList& columnas) {
    if (!porPiezas(texto))
        return columnas;
    QStringList hay;
    for (const QVariantList& r :
         rowValues(ctx_.cnn,
                   "SELECT Columna FROM " + schema::shortTextTable(QStringLiteral("Tbl_App_Productos")) +
                       " WHERE Texto IN (lower(:texto), '')",
                   {{QStringLiteral("texto"), texto}}))
        hay << r.at(0).toString();
    QStringList posibles;
    for (const QString& c : columnas)
        if (hay.contains(c))
            posibles << c;
    return posibles;
}

void TBusquedaProductos::BuscarPorNombre(const TCriterioBusqueda& c) {
    const Dialect& d = ctx_.cnn.dialect();
    // Names are typed without their accents as often as with them: each product keeps its name
    // lowered and without its accents (NombreBusqueda, set when the name is stored), and the text,
    // folded alike, is compared with it as it stands. PostgreSQL lowers the text as it lowered the
    // name; SQLite's LIKE ignores case by itself.
    // A control character pasted in (a NUL) is no part of any name, and half a pair of UTF-16
    // halves is sent as the server would get it: every engine then reads the same text.
    const QString texto =
        Dialect::foldedText(platform::withWholeCharacters(platform::withoutControlCharacters(c.Nombre)));
    // The text index counts characters, a pair of halves as one.
    const qsizetype caracteres = platform::characterCount(texto);
    // The text lowered as the server lowered the names (a text in ASCII alike on every engine),
    // once: a LIKE whose pattern is an expression works it out again on every name it reads.
    // PostgreSQL's LIKE escapes with a backslash by itself, SQLite's only when told.
    QString plano = texto;
    if (d.trigramInLike() && !sinMayusculas(texto))
        plano = busquedaEsAscii(texto) ? texto.toLower()
                                       : scalar(ctx_.cnn, QStringLiteral("SELECT lower(:texto)"),
                                                {{QStringLiteral("texto"), texto}})
                                             .toString();
    auto tiene = [&d](const QString& columna, const QString& parametro) -> QString {
        return columna + " LIKE :" + parametro +
               (d.trigramInLike() ? QString() : QStringLiteral(" ESCAPE '\\'"));
    };
    Params p{{QStringLiteral("nombre"), likePattern(plano, true)}};
    // Where the walk for the text's names may start: the names before it hold none of them.
    std::optional<QSqlRecord> desde;
    // A text the names from there on hold thickly shows its first page within a few names of it,
    // sooner than its text index's candidates are counted: that count reads each of the text's
    // trigram lists (up to the limit on SQLite, whole on PostgreSQL), and a text of several words
    // has many.
    bool cerca = false;
    if (caracteres >= Dialect::kTrigramMinimo) {
        desde = inicioPosible(plano);
        // Without a start some piece of the text has no holder kept, and the index finds that soonest.
        cerca = desde && paginaCerca(*desde, p.value(QStringLiteral("nombre")));
    }
    // SQLite's text table holds the folded names.
    const QString filtro = cerca ? QString() : filtroTrigramas({QStringLiteral("NombreBusqueda")}, texto, p);
    // Where the text index cannot serve the text (shorter than its trigrams, or held by so many
    // products that the index would hand back much of the table) a page looks at a bounded window
    // of the name order, on the name index alone (which holds the folded names too).
    bool sinIndice =
        caracteres < Dialect::kTrigramMinimo || cerca || (filtro.isEmpty() && !d.trigramInLike());
    QStringList cond;
    // PostgreSQL's index intersects every trigram of the text, and a long text shares its first
    // words with much of the catalogue: when few names hold its last characters, the ones typed
    // to narrow the list, the index is asked for those alone and the whole text is compared over
    // an expression no index holds. Otherwise the index is asked for the whole text when few
    // names hold it; a text many names hold finds its page sooner along the name order.
    Orden orden = Orden::Nombre;
    // Where the text's names are many, the first of them in the name order, found by their count.
    std::optional<QSqlRecord> primera;
    if (!sinIndice && d.trigramInLike()) {
        if (texto.size() > kCola + 2) {
            // Without the blanks it starts with: a word's first letters are a trigram of their own,
            // one that a digit or a letter begins many words with.
            QString fin = cola(plano);
            while (!fin.isEmpty() && fin.front().isSpace())
                fin.remove(0, 1);
            const QString patronCola = likePattern(fin, true);
            if (platform::characterCount(fin) >= Dialect::kTrigramMinimo &&
                pocosCandidatos(tiene(QStringLiteral("NombreBusqueda"), QStringLiteral("patron")),
                                patronCola)) {
                p.insert(QStringLiteral("cola"), patronCola);
                cond << tiene(QStringLiteral("A.NombreBusqueda"), QStringLiteral("cola"))
                     << tiene(QStringLiteral("COALESCE(A.NombreBusqueda, '')"), QStringLiteral("nombre"));
            }
        }
        // Counted from where the first of them may be, in the name order, rather than from the start.
        Params desdeAqui;
        QString cuenta = tiene(QStringLiteral("NombreBusqueda"), QStringLiteral("patron"));
        if (desde) {
            cuenta += QStringLiteral(" AND Nombre >= :desde AND (Nombre > :desde2 OR Id >= :desdeid)");
            desdeAqui = {{QStringLiteral("desde"), desde->value(0)},
                         {QStringLiteral("desde2"), desde->value(0)},
                         {QStringLiteral("desdeid"), desde->value(1)}};
        }
        if (cond.isEmpty() && pocosCandidatos(cuenta, likePattern(plano, true), &primera, desdeAqui))
            cond << tiene(QStringLiteral("A.NombreBusqueda"), QStringLiteral("nombre"));
        if (cond.isEmpty())
            sinIndice = true;
        else
            orden = Orden::NombreLeido;
    }
    // In a window the texts go over expressions no text index holds: a server planning the
    // statement once for any value would otherwise read a short text's trigram lists, which hold
    // nearly every product, instead of the window's range.
    auto columna = [sinIndice](const char* c) {
        const QString a = QStringLiteral("A.") + QLatin1String(c);
        return sinIndice ? QString("COALESCE(" + a + ", '')") : a;
    };
    QString nombre;
    if (sinIndice) {
        nombre = tiene(QStringLiteral("COALESCE(K.NombreBusqueda, '')"), QStringLiteral("nombre"));
        // A short text no name holds ends the search before any walk of the names: the table of
        // short pieces is asked once by the statement that finds the first window, in its round trip.
        // It keeps the pieces as each engine lowers them, accents and all: every accented form of
        // the text is asked for.
        if (porPiezas(texto)) {
            QStringList piezas;
            for (const QString& pieza : Dialect::accentVariants(texto.toLower(), true)) {
                const QString nombrePieza = QStringLiteral("corto%1").arg(piezas.size());
                piezas << ':' + nombrePieza;
                p.insert(nombrePieza, pieza);
            }
            const QString hay =
                "EXISTS (SELECT 1 FROM " + schema::shortTextTable(QStringLiteral("Tbl_App_Productos")) +
                " WHERE Texto IN (" + piezas.join(QStringLiteral(", ")) + ", '') AND Columna = 'Nombre')";
            // SQLite tests a condition holding a subquery on every name it walks, whatever the
            // subquery answers: it is asked first, at no round trip's cost, and a text no name
            // holds reads no name.
            if (!d.trigramInLike()) {
                Params piezasTexto;
                for (auto it = p.cbegin(); it != p.cend(); ++it)
                    if (it.key().startsWith(QLatin1String("corto")))
                        piezasTexto.insert(it.key(), it.value());
                if (!scalar(ctx_.cnn, "SELECT " + hay, piezasTexto).toBool()) {
                    consultar(QStringLiteral("1 = 0"), {}, Orden::Id);
                    return;
                }
            } else {
                nombre.prepend(hay + " AND ");
            }
        }
        // Once a short text is known to be held by some name.
        if (caracteres < Dialect::kTrigramMinimo)
            desde = inicioPosible(plano);
    }
    if (!sinIndice && cond.isEmpty())
        cond << tiene(QStringLiteral("A.NombreBusqueda"), QStringLiteral("nombre"));
    if (!filtro.isEmpty())
        cond.prepend(filtro);
    const QString descripcion = Dialect::foldedText(platform::withoutControlCharacters(c.Descripcion));
    if (!descripcion.trimmed().isEmpty()) {
        cond << (Dialect::accentsMatter(descripcion) ? d.foldAccents(columna("Descripcion"))
                                                     : columna("Descripcion")) +
                    ' ' + (sinMayusculas(descripcion) ? QStringLiteral("LIKE") : d.ilike()) +
                    " :descripcion ESCAPE '\\'";
        p.insert(QStringLiteral("descripcion"), likePattern(descripcion, true));
    }
    if (c.Familia != 0) {
        cond << QStringLiteral("A.Familia = :familia");
        p.insert(QStringLiteral("familia"), c.Familia);
    }
    if (c.SoloActivos)
        cond << QStringLiteral("A.Inactivo IS NOT TRUE");
    QString existencia;
    if (c.Almacen) {
        existencia = QStringLiteral("(SELECT E.Existencia FROM Tbl_App_Existencias E WHERE E.Producto = A.Id "
                                    "AND E.Almacen = :almacen)");
        p.insert(QStringLiteral("almacen"), *c.Almacen);
    }
    consultar(cond.isEmpty() ? QStringLiteral("1 = 1") : cond.join(QStringLiteral(" AND ")), p, orden,
              existencia, nombre, sinIndice ? primera : std::nullopt, sinIndice ? desde : std::nullopt);
}

bool TBusquedaProductos::BuscarPorCodigo(const QString& codigo, bool barrasPrioritario, bool soloActivos) {
    const QString activos = soloActivos ? QStringLiteral(" AND A.Inactivo IS NOT TRUE") : QString();
    const int k = IsStrANumber(codigo) ? IdCandidato(codigo) : 0;
    const QString patron = likePattern(codigo, true);
    const Dialect& d = ctx_.cnn.dialect();
    const QString op = d.ilike();
    // A short code is looked for only in the columns some product may hold it in.
    const QStringList posibles =
        columnasPosibles(codigo, {QStringLiteral("CodigoDeBarras"), QStringLiteral("CodigoProveedor"),
                                  QStringLiteral("CodigoOriginal"), QStringLiteral("CodigoParte")});
    // PostgreSQL's index intersects every trigram of the pattern, and a whole code shares its
    // first ones (a country's and a maker's prefix) with most products: it is asked for the
    // code's last characters alone, and the whole code is compared over an expression no index
    // holds, as SQLite's text table is asked first.
    const bool porCola = d.trigramInLike() && codigo.size() > kCola + 2;
    const QString patronCola = porCola ? likePattern(cola(codigo), true) : QString();
    // One condition over `columnas`, each with its own parameter: the drivers do not all accept a
    // name twice.
    auto condicion = [&](bool conId, std::initializer_list<const char*> columnas, Params& p) -> QString {
        QStringList partes, nombres;
        for (const char* c : columnas) {
            const QString columna = QString::fromLatin1(c);
            if (!posibles.contains(columna))
                continue;
            const QString nombre = QStringLiteral("texto%1").arg(p.size());
            p.insert(nombre, patron);
            nombres << columna;
            const QString a = "A." + columna;
            if (porCola) {
                const QString nombreCola = QStringLiteral("cola%1").arg(p.size());
                p.insert(nombreCola, patronCola);
                partes << '(' + a + ' ' + op + " :" + nombreCola + " ESCAPE '\\' AND COALESCE(" + a +
                              ", '') " + op + " :" + nombre + " ESCAPE '\\')";
            } else {
                partes << a + ' ' + op + " :" + nombre + " ESCAPE '\\'";
            }
        }
        QString cond =
            partes.isEmpty() ? QStringLiteral("1 = 0") : '(' + partes.join(QStringLiteral(" OR ")) + ')';
        const QString filtro = partes.isEmpty() ? QString() : filtroTrigramas(nombres, codigo, p);
        if (!filtro.isEmpty())
            cond = '(' + filtro + " AND " + cond + ')';
        if (conId) {
            // Without a column to look in, the Id alone: SQLite reads the whole table for an OR
            // with a constant.
            cond = partes.isEmpty() ? QStringLiteral("A.Id = :numero") : "(A.Id = :numero OR " + cond + ')';
            p.insert(QStringLiteral("numero"), k);
        }
        return cond + activos;
    };
    // The product an extra barcode names.
    const Rama porExtra = [&](Params& p) -> QString {
        p.insert(QStringLiteral("extra"), codigo);
        return "A.Id = (SELECT E.Producto FROM Tbl_App_CodigosDeBarras E WHERE E.Codigo = :extra LIMIT 1)" +
               activos;
    };
    // The last alternative leaves the barcode out: the first found no product holding it.
    if (barrasPrioritario)
        return consultarRamas({[&](Params& p) { return condicion(false, {"CodigoDeBarras"}, p); }, porExtra,
                               [&](Params& p) { return condicion(true, {"CodigoProveedor"}, p); }});
    return consultarRamas({[&](Params& p) {
                               return condicion(
                                   true,
                                   {"CodigoDeBarras", "CodigoProveedor", "CodigoOriginal", "CodigoParte"}, p);
                           },
                           porExtra});
}

bool TBusquedaProductos::consultarRamas(const std::vector<Rama>& ramas) {
    // SQLite asks its text table about an alternative as it builds it: they run in turn.
    if (!ctx_.cnn.dialect().trigramInLike()) {
        for (const Rama& rama : ramas) {
            Params p;
            const QString cond = rama(p);
            consultar(cond, p, Orden::Id);
            if (rowCount() > 0)
                return true;
        }
        return false;
    }
    // One statement: an alternative is read only when those before it found nothing, so a code no
    // product holds costs one round trip, and only the rows found are read whole. It stays
    // prepared: the server still plans it for each code, as its plan for any code costs more, and
    // is spared the statement's parsing and two more round trips.
    Params p;
    QStringList previas, partes, union_;
    for (size_t n = 0; n < ramas.size(); ++n) {
        const QString r = QStringLiteral("R") + QString::number(n);
        partes << r + " AS (SELECT A.Id FROM Tbl_App_Productos A WHERE " + previas.join(QString()) + '(' +
                      ramas[n](p) + ") ORDER BY A.Id LIMIT " + QString::number(kPagina) + ')';
        previas << "NOT EXISTS (SELECT 1 FROM " + r + ") AND ";
        union_ << "SELECT " + QString::number(n) + " AS Rama, Id FROM " + r;
    }
    const QString sql = "WITH " + partes.join(QStringLiteral(", ")) + ", R AS (" +
                        union_.join(QStringLiteral(" UNION ALL ")) + ") SELECT R.Rama, " +
                        QString::fromLatin1(kColumnas).arg(QStringLiteral("A.Existencia")) +
                        " FROM R JOIN Tbl_App_Productos A ON A.Id = R.Id LEFT JOIN Tbl_App_Familias B ON "
                        "A.Familia = B.Id ORDER BY R.Rama, A.Id";
    beginResetModel();
    ++busqueda_;
    filas_.clear();
    try {
        QList<QSqlRecord> filas;
        size_t rama = ramas.size() - 1;
        for (QSqlRecord r : rows(ctx_.cnn, sql, p)) {
            rama = static_cast<size_t>(r.value(0).toInt());
            r.remove(0);
            filas << r;
        }
        // Later pages read the alternative that found, alone.
        Params propios;
        const QString cond = ramas[rama](propios);
        reiniciar(cond, propios, Orden::Id, {}, {});
        filas_ = filas;
        hayMas_ = hayCursor_ = filas_.size() == kPagina;
        if (hayMas_)
            cursorFila_ = cursorId_ = filas_.last().value(QStringLiteral("Id"));
    } catch (...) {
        hayMas_ = false;
        endResetModel();
        throw;
    }
    endResetModel();
    return !filas_.isEmpty();
}

void TBusquedaProductos::BuscarId(qint64 id) {
    consultar(QStringLiteral("A.Id = :id"), {{QStringLiteral("id"), id}}, Orden::Id);
}

void TBusquedaProductos::reiniciar(const QString& condicion, const Params& params, Orden orden,
                                   const QString& existencia, const QString& nombre) {
    ++busqueda_;
    filas_.clear();
    condicion_ = condicion;
    condicionNombre_ = nombre;
    params_ = params;
    orden_ = orden;
    acotada_ = !nombre.isEmpty() && orden == Orden::Nombre;
    hayCursor_ = false;
    primera_.reset();
    existencia_ = existencia.isEmpty() ? QStringLiteral("A.Existencia") : existencia;
    hayMas_ = true;
}

void TBusquedaProductos::consultar(const QString& condicion, const Params& params, Orden orden,
                                   const QString& existencia, const QString& nombre,
                                   const std::optional<QSqlRecord>& primera,
                                   const std::optional<QSqlRecord>& desde) {
    beginResetModel();
    reiniciar(condicion, params, orden, existencia, nombre);
    if (acotada_)
        primera_ = primera;
    if (acotada_ && !primera_ && desde) {
        // The first window starts there, as if a page had ended just before it: Ids are whole
        // numbers, so after Id − 1 is from Id on.
        hayCursor_ = true;
        cursorNombre_ = desde->value(0);
        cursorFila_ = desde->value(1);
        cursorId_ = desde->value(1).toLongLong() - 1;
    }
    try {
        filas_ = leerPagina();
    } catch (...) {
        hayMas_ = false;
        endResetModel();
        throw;
    }
    endResetModel();
    if (filas_.isEmpty() && hayMas_)
        seguirDespues();
}

void TBusquedaProductos::seguirDespues() {
    if (pendiente_ == busqueda_)
        return;
    pendiente_ = busqueda_;
    QTimer::singleShot(0, this, [this, b = busqueda_] {
        if (b != busqueda_)
            return;
        pendiente_ = 0;
        fetchMore({});
    });
}

QList<QSqlRecord> TBusquedaProductos::leerPagina() {
    // Keyset paging: a page starts after where the previous one stopped, so every page is an
    // index walk from there. The name comparison is written so both engines take it as the start
    // of a range of the name index.
    // The name a page starts after is read from its row each time (see storedValue).
    auto nombreDe = [](const QVariant& fila, const QVariant& leido, Params& p,
                       const QString& nombre) -> QString {
        return storedValue(QStringLiteral("S.Nombre"), QStringLiteral("Tbl_App_Productos S"),
                           QStringLiteral("S.Id"), fila, leido, p, nombre);
    };
    Params cursor;
    QString desde, pasado;
    if (hayCursor_ && orden_ != Orden::Id) {
        desde = nombreDe(cursorFila_, cursorNombre_, cursor, QStringLiteral("cursornombre"));
        pasado = nombreDe(cursorFila_, cursorNombre_, cursor, QStringLiteral("cursornombre2"));
    }
    auto despues = [&](const QString& t) -> QString {
        // A window's range has both ends, so a plan made for any value still walks it.
        if (!hayCursor_ && acotada_)
            return " AND " + t + ".Nombre >= :cursornombre";
        if (!hayCursor_)
            return {};
        if (orden_ == Orden::Id)
            return " AND " + t + ".Id > :cursorid";
        return " AND " + t + ".Nombre >= " + desde + " AND (" + t + ".Nombre > " + pasado + " OR " + t +
               ".Id > :cursorid)";
    };
    if (!hayCursor_ && acotada_)
        cursor.insert(QStringLiteral("cursornombre"), QStringLiteral("")); // empty, not NULL
    if (hayCursor_)
        cursor.insert(QStringLiteral("cursorid"), cursorId_);
    // A window starts at the next product whose name holds the text, found by a walk of the name
    // order that reads the name alone: gaps without a match cost no window each, and past the
    // last match (or with none at all) the search ends here.
    if (acotada_) {
        Params busca = cursor;
        for (auto it = params_.cbegin(); it != params_.cend(); ++it)
            if (it.key() == QLatin1String("nombre") || it.key().startsWith(QLatin1String("corto")))
                busca.insert(it.key(), it.value());
        std::optional<QSqlRecord> siguiente;
        if (!hayCursor_ && primera_)
            siguiente.swap(primera_);
        else
            siguiente = first(ctx_.cnn,
                              "SELECT K.Nombre, K.Id FROM Tbl_App_Productos K WHERE K.Nombre IS NOT NULL" +
                                  despues(QStringLiteral("K")) + " AND " + condicionNombre_ +
                                  " ORDER BY K.Nombre, K.Id LIMIT 1",
                              busca);
        if (!siguiente) {
            hayMas_ = false;
            return {};
        }
        // Ids are whole numbers: after Id − 1 is from Id on.
        hayCursor_ = true;
        cursorNombre_ = siguiente->value(0);
        cursorFila_ = siguiente->value(1);
        cursorId_ = siguiente->value(1).toLongLong() - 1;
        cursor.clear();
        cursor.insert(QStringLiteral("cursorid"), cursorId_);
        desde = nombreDe(cursorFila_, cursorNombre_, cursor, QStringLiteral("cursornombre"));
        pasado = nombreDe(cursorFila_, cursorNombre_, cursor, QStringLiteral("cursornombre2"));
    }
    Params p = params_;
    p.insert(cursor);
    // A bounded page ends at the window's last product: found first by a walk of the name index
    // alone, then the page walks the same range and stops as soon as it is full, so a text many
    // names hold costs no more than its page. Products without a name never match a name and
    // would sort apart on each engine, so the windows leave them out.
    std::optional<QSqlRecord> fin;
    QString hasta, antes;
    if (acotada_) {
        fin = first(ctx_.cnn,
                    "SELECT A.Nombre, A.Id FROM Tbl_App_Productos A WHERE A.Nombre IS NOT NULL" +
                        despues(QStringLiteral("A")) + " ORDER BY A.Nombre, A.Id LIMIT 1 OFFSET " +
                        QString::number(ventana_ - 1),
                    cursor);
        if (fin) {
            hasta = nombreDe(fin->value(1), fin->value(0), p, QStringLiteral("finnombre"));
            antes = nombreDe(fin->value(1), fin->value(0), p, QStringLiteral("finnombre2"));
            p.insert(QStringLiteral("finid"), fin->value(1));
        }
    }
    const QString columnas = QString::fromLatin1(kColumnas).arg(existencia_);
    const QString familias = QStringLiteral(" LEFT JOIN Tbl_App_Familias B ON A.Familia = B.Id WHERE ");
    const QString limite = QStringLiteral(" LIMIT ") + QString::number(kPagina);
    QString sql;
    if (acotada_) {
        // The window's names are tested on the name index's rows alone, and only the products they
        // bring are read whole.
        QString claves = "SELECT K.Nombre, K.Id FROM Tbl_App_Productos K WHERE K.Nombre IS NOT NULL AND " +
                         condicionNombre_ + despues(QStringLiteral("K"));
        if (fin)
            claves += " AND K.Nombre <= " + hasta + " AND (K.Nombre < " + antes + " OR K.Id <= :finid)";
        sql = "SELECT " + columnas + " FROM (" + claves + ") K JOIN Tbl_App_Productos A ON A.Id = K.Id" +
              familias + condicion_ + " ORDER BY K.Nombre, K.Id" + limite;
    } else if (orden_ == Orden::NombreLeido) {
        // The few products found are sorted by their name and Id alone (a name with nothing added
        // sorts as the name, through no index), and only the page's rows are read whole.
        const QString claves = "SELECT A.Nombre, A.Id FROM Tbl_App_Productos A WHERE " + condicion_ +
                               despues(QStringLiteral("A")) + " ORDER BY A.Nombre || '', A.Id" + limite;
        sql = "SELECT " + columnas + " FROM (" + claves + ") K JOIN Tbl_App_Productos A ON A.Id = K.Id" +
              familias + "1 = 1 ORDER BY K.Nombre, K.Id";
    } else {
        const QString orden =
            orden_ == Orden::Nombre ? QStringLiteral("A.Nombre, A.Id") : QStringLiteral("A.Id");
        sql = "SELECT " + columnas + " FROM Tbl_App_Productos A" + familias + condicion_ +
              despues(QStringLiteral("A")) + " ORDER BY " + orden + limite;
    }
    // The select list and conditions are fixed texts; every typed value is a parameter. Planned
    // for its values each time: a plan kept for any value would walk the whole list in order for
    // a code or a text that only the index finds quickly. A window's page walks its range alike
    // for any value, so it stays prepared and costs one round trip.
    QList<QSqlRecord> nuevas;
    if (acotada_) {
        nuevas = rows(ctx_.cnn, sql, p);
    } else {
        QSqlQuery q = exec(ctx_.cnn, sql, p);
        nuevas = records(q);
        q.finish();
    }
    hayMas_ = nuevas.size() == kPagina;
    if (hayMas_) {
        hayCursor_ = true;
        cursorNombre_ = nuevas.last().value(QStringLiteral("Nombre"));
        cursorFila_ = cursorId_ = nuevas.last().value(QStringLiteral("Id"));
    } else if (fin) {
        // Less than a page in a full window: the next one starts after its last product.
        hayMas_ = hayCursor_ = true;
        cursorNombre_ = fin->value(0);
        cursorFila_ = cursorId_ = fin->value(1);
    }
    return nuevas;
}

int TBusquedaProductos::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(filas_.size());
}

int TBusquedaProductos::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Columnas().size());
}

QVariant TBusquedaProductos::valor(int fila, const QString& columna) const {
    if (fila < 0 || fila >= filas_.size())
        return {};
    const QSqlRecord& r = filas_.at(fila);
    if (columna.size() == 11 && columna.startsWith(QLatin1String("Precio")) &&
        columna.endsWith(QLatin1String("CIVA"))) {
        const QString nivel = QStringLiteral("Precio") + columna.at(6);
        return miles(PrecioConIVA(r.value(nivel).toDouble(), r.value(QStringLiteral("IEPS")).toDouble(),
                                  r.value(QStringLiteral("TipoIEPS")).toInt(),
                                  r.value(QStringLiteral("Grabable")).toBool(), iva_));
    }
    return r.value(columna);
}

QVariant TBusquedaProductos::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return valor(index.row(), Columnas().at(index.column()).first);
}

QVariant TBusquedaProductos::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < Columnas().size())
        return Columnas().at(section).second;
    return QAbstractTableModel::headerData(section, o, role);
}

bool TBusquedaProductos::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && hayMas_;
}

void TBusquedaProductos::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !hayMas_)
        return;
    QList<QSqlRecord> nuevas;
    try {
        nuevas = leerPagina();
    } catch (const DbError&) {
        // The rows shown stay; the list simply ends here.
        hayMas_ = false;
        return;
    }
    if (nuevas.isEmpty()) {
        if (hayMas_)
            seguirDespues();
        return;
    }
    const int antes = static_cast<int>(filas_.size());
    beginInsertRows({}, antes, antes + static_cast<int>(nuevas.size()) - 1);
    filas_ += nuevas;
    endInsertRows();
}

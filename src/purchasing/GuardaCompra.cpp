/*
 * Saves a captured purchase: it checks it, settles the open questions with the user, and then
 * writes lots, header, stock, costs, prices, histories and the charge through enDocumentoCon.
 * Guardar does the asking before escribir starts, so the answers are in hand before rows are
 * locked. escribirUnaVez can run more than once, which is why it works from the purchase, the
 * total, the lots and cambiarPrecios_, all fixed beforehand. PrecioNuevoCompra judges prices both
 * for the preview and for the writing. RegistrarCargoCompra closes the chain with a payable or a
 * finance movement.
 */
#include "purchasing/GuardaCompra.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/MultiRow.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "products/Existencias.h"
#include "products/LoteExistencias.h"
#include "products/Producto.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"
#include "shell/TopeDocumento.h"

#include <QSqlRecord>
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <set>

using namespace platform::db;

namespace {

// Counters handed to SiguienteConsecutivo: the first numbers the rows of Tbl_App_SaldosCompras,
// the second those of TblCtrl_CuentasxPagar. They must stay apart, as each table takes its Ids
// from its own counter.
constexpr int kConsecutivoCompras = 19;
constexpr int kConsecutivoCuentas = 28;

void avisar(const QString& texto) {
    platform::ui::dialogs().message(texto);
}

bool distintos(double a, double b) {
    return RedondeaDecimales(a, 4) != RedondeaDecimales(b, 4);
}

// A payable's document must fit its integer column.
std::optional<int> documentoEntero(const QString& texto) {
    // Parsed as 64 bits first so that a number too big for the column is told apart by range and
    // not cut: "3000000000" parses but passes 2147483647 and gives nothing. " 0045 " gives 45; an
    // empty text, "A12" and "12.5" do not parse.
    bool ok = false;
    const qlonglong v = texto.trimmed().toLongLong(&ok);
    if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(v);
}

// What divides a price as the purchase's line shows it into the price the product stores.
// PostgreSQL's text of an array of the values, each written as the driver writes a bound value.
QString arregloServidor(const QVariantList& valores) {
    // The values 5, null and a"b become {5,NULL,"a\"b"}. Order matters: each column of a purchase
    // gets its own array, and the server pairs them again by position.
    QString s = QStringLiteral("{");
    for (qsizetype i = 0; i < valores.size(); ++i) {
        if (i > 0)
            s += u',';
        const QVariant& v = valores.at(i);
        const bool texto = v.typeId() == QMetaType::QString;
        // The driver binds a null text as NULL, as any empty value.
        if (isNull(v) || (texto && v.toString().isNull())) {
            s += QStringLiteral("NULL");
        } else if (texto) {
            // Texts go in quotes so that a comma, a brace or the very word NULL inside a product's
            // name stays part of the name. Quotes and backslashes are the two characters that
            // still need escaping there. An empty text that is not null becomes "".
            s += u'"';
            for (const QChar c : v.toString()) {
                if (c == u'"' || c == u'\\')
                    s += u'\\';
                s += c;
            }
            s += u'"';
        } else {
            // Written bare, which suits numbers. A type whose text holds commas, braces or quotes
            // would break the array here.
            s += v.toString();
        }
    }
    return s + u'}';
}

// A purchase's rows on the server: one statement binding one array per column of `porFila` (the
// values each row has its own) and once the values of `comunes`, which every row shares. Thousands
// of bound values cost the driver and the server far more than writing the rows.
void execColumnas(Connection& cnn, const QString& sql, const std::vector<Params>& filas,
                  const QStringList& porFila, const QStringList& comunes) {
    // With no rows there is nothing to write, and filas.front() below needs at least one.
    if (filas.empty())
        return;
    Params p;
    for (const QString& columna : porFila) {
        QVariantList valores;
        valores.reserve(static_cast<qsizetype>(filas.size()));
        for (const Params& f : filas)
            valores << f.value(columna);
        p.insert(columna, arregloServidor(valores));
    }
    // Shared values are read from the first row alone. A column that can differ between rows has
    // to be in porFila, or every row would be stored with the first one's value.
    for (const QString& columna : comunes)
        p.insert(columna, filas.front().value(columna));
    execCount(cnn, sql, p);
}

} // namespace

std::optional<double> PrecioNuevoCompra(const TCompra& c, const TLineaCompra& l, int nivel, double anterior) {
    const double mostrado = l.Precios[static_cast<size_t>(nivel - 1)];
    // The line still shows the price of record: a price shown rounded is not a new price.
    if (!distintos(mostrado, c.PrecioMostrado(l.Datos, anterior)))
        return std::nullopt;
    const double nuevo = c.PrecioSinImpuestos(l.Datos, mostrado);
    // A difference at the edge of four decimals can disappear once the taxes are taken off, so the
    // stored values are compared as well.
    if (!distintos(nuevo, anterior))
        return std::nullopt;
    return nuevo;
}

namespace {

// A product's cost and five selling prices.
struct GuardaCompraFicha {
    // precios[0] is level 1, so level n is found at n - 1.
    double costo = 0;
    std::array<double, 5> precios{};
};

// The cost and prices of the purchase's products as stored, read in blocks of Ids.
std::map<int, GuardaCompraFicha> guardaCompraFichas(Connection& cnn, const TCompra& c) {
    // A product that is not in the table gets no entry, so callers look it up with find and skip
    // its prices. A product on several lines is asked for more than once but still has one entry.
    std::map<int, GuardaCompraFicha> fichas;
    QVariantList ids;
    for (const TLineaCompra& l : c.Lineas)
        ids << l.Codigo;
    // Limits how many values one statement binds: 2500 lines are read as 1024, 1024 and 452.
    constexpr qsizetype kBloque = 1024;
    for (qsizetype desde = 0; desde < ids.size(); desde += kBloque) {
        Params p;
        const QString lista = inList(ids.mid(desde, kBloque), p);
        for (const QVariantList& r :
             rowValues(cnn,
                       QStringLiteral("SELECT Id, Costo, Precio1, Precio2, Precio3, Precio4, Precio5 FROM "
                                      "Tbl_App_Productos WHERE Id IN ") +
                           lista,
                       p)) {
            GuardaCompraFicha& f = fichas[r.value(0).toInt()];
            f.costo = r.value(1).toDouble();
            for (int n = 0; n < 5; ++n)
                f.precios[static_cast<size_t>(n)] = r.value(2 + n).toDouble();
        }
    }
    return fichas;
}

} // namespace

// Lists what the purchase would change, for the user to approve; it writes nothing. Each line is
// compared with the stored price, not with an earlier line: a product stored at 20, with lines at
// 21 and then 22, gives one entry from 20 to 22.
std::vector<TCambioPrecio> CambiosDePrecio(Connection& cnn, const TCompra& c) {
    std::vector<TCambioPrecio> r;
    const std::map<int, GuardaCompraFicha> guardados = guardaCompraFichas(cnn, c);
    for (const TLineaCompra& l : c.Lineas) {
        const auto antes = guardados.find(l.Codigo);
        if (antes == guardados.end())
            continue;
        for (int n = 1; n <= 5; ++n) {
            const double anterior = antes->second.precios[static_cast<size_t>(n - 1)];
            const auto nuevo = PrecioNuevoCompra(c, l, n, anterior);
            if (!nuevo)
                continue;
            // A product on several lines takes the price of its last one.
            std::erase_if(r, [&](const TCambioPrecio& x) { return x.Producto == l.Codigo && x.Nivel == n; });
            // Both forms are kept: the shown prices are for the question to the user, the stored
            // ones are without taxes.
            r.push_back({l.Codigo, l.Producto, n, c.PrecioMostrado(l.Datos, anterior),
                         l.Precios[static_cast<size_t>(n - 1)], anterior, *nuevo});
        }
    }
    return r;
}

bool ExisteCompra(Connection& cnn, int proveedor, const QString& documento, const QString& serie,
                  bool conSerie) {
    // Without a supplier there is nothing to match a document against, so it never counts as
    // repeated.
    if (proveedor == 0)
        return false;
    // With conSerie, document 100 of series B is new even if 100 of series A is stored; without
    // it, the number alone is a match. COALESCE makes a stored NULL series equal to an empty one,
    // which a plain comparison would never match.
    const QString sql =
        conSerie ? QStringLiteral("SELECT Id FROM Tbl_App_SaldosCompras WHERE Proveedor = :proveedor AND "
                                  "Documento = :documento AND COALESCE(Serie, '') = :serie LIMIT 1")
                 : QStringLiteral("SELECT Id FROM Tbl_App_SaldosCompras WHERE Proveedor = :proveedor AND "
                                  "Documento = :documento LIMIT 1");
    Params p{{QStringLiteral("proveedor"), proveedor}, {QStringLiteral("documento"), documento}};
    if (conSerie)
        p.insert(QStringLiteral("serie"), serie.isNull() ? QStringLiteral("") : serie); // null binds as NULL
    return first(cnn, sql, p).has_value();
}

bool ExisteCompra(TContexto& ctx, int proveedor, const QString& documento, const QString& serie,
                  bool conSerie) {
    return ExisteCompra(ctx.cnn, proveedor, documento, serie, conSerie);
}

// Returns the Id of the payable for a credit purchase and nothing for a cash one, which leaves a
// finance movement instead. It writes exactly one of the two.
std::optional<int> RegistrarCargoCompra(Connection& cnn, const TCargoCompra& c) {
    if (c.Credito) {
        const int id = static_cast<int>(SiguienteConsecutivo(cnn, kConsecutivoCuentas));
        // Cantidad and Saldo both start at the total, as nothing is paid yet. The due date is
        // counted in seconds: 30 days of credit add 30 × 24 × 3600 = 2,592,000. The days are
        // widened to 64 bits before multiplying so that a long term cannot overflow an int.
        execCount(cnn,
                  QStringLiteral(
                      "INSERT INTO TblCtrl_CuentasxPagar (Id, Proveedor, Cantidad, Documento, Fecha, Pagado, "
                      "FechaVencimiento, Saldo, Status, Compra) VALUES (:id, :proveedor, :cantidad, "
                      ":documento, :fecha, FALSE, :vence, :saldo, :status, :compra)"),
                  {{QStringLiteral("id"), id},
                   {QStringLiteral("proveedor"), c.Proveedor},
                   {QStringLiteral("cantidad"), c.Total},
                   {QStringLiteral("documento"), c.Documento},
                   {QStringLiteral("fecha"), c.Fecha},
                   {QStringLiteral("vence"), c.Fecha.addSecs(qint64(c.DiasCredito) * 24 * 3600)},
                   {QStringLiteral("saldo"), c.Total},
                   {QStringLiteral("status"), QStringLiteral("Nota sin pago")},
                   {QStringLiteral("compra"), c.Compra}});
        return id;
    }
    // Money that leaves is stored negative: a purchase of 116 with 16 of tax is written as -116,
    // -16 and -100. A missing category is bound as an integer NULL, not as 0.
    execCount(cnn,
              QStringLiteral(
                  "INSERT INTO Tbl_App_MovimientosFinanzas (Titulo, Categoria, Tipo, Cantidad, Descripcion, "
                  "Fecha, IVA, SubTotal, Compra) VALUES (:titulo, :categoria, 1, :cantidad, :descripcion, "
                  ":fecha, :iva, :subtotal, :compra)"),
              {{QStringLiteral("titulo"), QStringLiteral("Compra de Mercancía")},
               {QStringLiteral("categoria"),
                c.Categoria ? QVariant(*c.Categoria) : QVariant(QMetaType(QMetaType::Int))},
               {QStringLiteral("cantidad"), -c.Total},
               {QStringLiteral("descripcion"),
                QString(c.NombreProveedor + QStringLiteral(" - Documento: ") + c.TextoDocumento)},
               {QStringLiteral("fecha"), c.Fecha},
               {QStringLiteral("iva"), -c.Iva},
               {QStringLiteral("subtotal"), -c.Subtotal},
               {QStringLiteral("compra"), c.Compra}});
    return std::nullopt;
}

TGuardaCompra::TGuardaCompra(TContexto& ctx, TAccionesCompra acciones)
    : ctx_(ctx), acciones_(std::move(acciones)) {}

// Tells AlMarcar, if set, which step the save has reached. If the document is written a second
// time, its marks are sent again.
void TGuardaCompra::marcar(const char* marca) {
    if (AlMarcar)
        AlMarcar(QString::fromLatin1(marca));
}

// Tells the user what is wrong and returns false; it writes nothing. The checks on the figures
// come before the questions, so nobody is asked to confirm a purchase that would be refused for
// its amounts.
bool TGuardaCompra::validar(const TCompra& c) {
    auto& dlg = platform::ui::dialogs();
    if (c.Lineas.empty()) {
        avisar(QStringLiteral("La compra no tiene productos, por favor agrega al menos uno, gracias!"));
        return false;
    }
    if (c.EnAlmacen && c.Almacen == 0) {
        avisar(QStringLiteral("Por favor selecciona un almacén, gracias!"));
        return false;
    }
    // Whatever filled the purchase (the boxes, the grid, a file, a saved capture), nothing out of
    // measure reaches the stock, the costs or the books.
    for (const TLineaCompra& l : c.Lineas)
        if (!(l.Cantidad > 0) || l.Cantidad > MonedaMaxima || !(l.CostoFactura >= 0) ||
            !TotalLineaExcedido(l.Cantidad, l.CostoFactura).isEmpty()) {
            // The tests above are written as !(x > 0) and !(x >= 0) because any comparison with
            // NaN is false: turned round this way, a NaN is refused along with zero or negative
            // values. A cost of zero is accepted, a quantity of zero is not.
            avisar(QStringLiteral("La cantidad o el costo de %1 están fuera de medida, por favor corrígelos, "
                                  "gracias!")
                       .arg(l.Producto));
            return false;
        }
    for (const double v : {c.Flete, c.OtrosGastos})
        if (!(v >= 0) || v > MonedaMaxima) {
            avisar(QStringLiteral(
                       "El flete y los otros gastos van de $0.00 a %1, por favor corrígelos, gracias!")
                       .arg(TextoMoneda(MonedaMaxima)));
            return false;
        }
    // Each line within the cap does not keep their sum, the taxes, the freight and the other
    // expenses within it: the purchase and its finance movement store them together.
    if (const QString motivo =
            MotivoTopeDocumento(c.TotalFactura() + c.Flete + c.OtrosGastos, QStringLiteral("de la compra"));
        !motivo.isEmpty()) {
        avisar(motivo);
        return false;
    }
    // A unit cost is stored as it is worked out (its share of the freight and other expenses
    // included): a few grams at a great cost fit the total and still pass what a cost may be.
    for (const TLineaCompra& l : c.Lineas)
        if (const TMontoAGuardar costo = MontoAGuardar(l.CostoReal.value_or(l.CostoFactura),
                                                       QStringLiteral("El costo de \"%1\"").arg(l.Producto),
                                                       TRangoMonto::NoNegativo, 4);
            !costo.Valido()) {
            avisar(costo.Mensaje);
            return false;
        }
    // An early check that spares the user the questions. Two tills can both get past it, so
    // escribirUnaVez repeats it once the supplier's row is locked.
    if (ExisteCompra(ctx_.cnn, c.Proveedor, c.Documento, c.Serie, true)) {
        avisar(QStringLiteral("La compra ya existe, por favor verifícalo, gracias!"));
        return false;
    }
    // The answer is kept, not acted on at once, so the notices about a missing supplier and a
    // missing document both appear in the same attempt. Any of the three stops the save.
    const bool si = dlg.ask(QStringLiteral("Estas seguro de querer guardar la compra?"));
    const bool sinProveedor = c.Proveedor == 0;
    const bool sinFolio = c.Documento.trimmed().isEmpty();
    if (sinProveedor)
        avisar(QStringLiteral("Por favor selecciona un proveedor, gracias"));
    if (sinFolio)
        avisar(QStringLiteral("Por favor teclea el número de factura, remisión o alguna descripción"));
    if (!si || sinProveedor || sinFolio)
        return false;
    // The payable keeps the document in an integer column: refuse before anything is written.
    if (c.Credito && !documentoEntero(c.Documento)) {
        avisar(
            QStringLiteral("Una compra a crédito necesita un folio numérico entero para su cuenta por pagar, "
                           "por favor verifícalo, gracias!"));
        return false;
    }
    int bajos = 0;
    QString lista;
    // Compares only the first price with the suggestion: 24 against a suggested 25 is listed. A
    // line with no suggestion counts as 0 and is not listed, and supplies (EsInsumo) are skipped.
    // It is a warning that the user can accept, not a refusal.
    for (const TLineaCompra& l : c.Lineas) {
        if (l.Datos.EsInsumo() || !(l.Precio1Sugerido.value_or(0) > l.Precios[0]))
            continue;
        ++bajos;
        lista += QString::number(l.Codigo) + u'-' + l.Producto + QStringLiteral(", ");
    }
    if (bajos > 0 &&
        !dlg.ask(
            QStringLiteral("Hay %1 productos con el precio inferior al sugerido, aun asi quieres guardar la "
                           "compra? Productos: ")
                .arg(bajos) +
            lista))
        return false;
    return true;
}

// Returns nothing when the purchase is refused, repeated, lacks lots or meets a database error.
// Only DbError is turned into a message here; any other exception from the checks or the writing
// goes on to the caller.
std::optional<TCompraGuardada> TGuardaCompra::Guardar(const TCompra& c) {
    try {
        if (!validar(c))
            return std::nullopt;
        // An invoice of 1,000 with 50 of freight is saved as 1,050 if the user says yes and as
        // 1,000 if not. That one figure goes to the header, the kardex and the charge; the freight
        // is also kept in its own column either way.
        double total = c.TotalFactura();
        if (c.Flete != 0 && platform::ui::dialogs().ask(
                                QStringLiteral("Deseas guardar el total de la factura incluyendo el flete?")))
            total += c.Flete;
        // New selling prices are shown before they are written; declined, the purchase keeps them.
        cambiarPrecios_ = true;
        // The flag is a member and would carry the answer of the previous purchase, so it is set
        // afresh before this test. With no changes there is nothing to ask.
        if (const auto cambios = CambiosDePrecio(ctx_.cnn, c); !cambios.empty()) {
            QString lista;
            for (const TCambioPrecio& x : cambios)
                lista += QStringLiteral("\n%1-%2, Precio %3: %4 → %5")
                             .arg(x.Producto)
                             .arg(x.Nombre)
                             .arg(x.Nivel)
                             .arg(TextoMoneda(x.AnteriorMostrado), TextoMoneda(x.NuevoMostrado));
            cambiarPrecios_ = platform::ui::dialogs().ask(
                QStringLiteral("La compra cambiará estos precios de venta:") + lista +
                QStringLiteral("\n\n¿Quieres guardar los precios nuevos? Si respondes No, la compra se "
                               "guarda sin cambiar los precios."));
        }
        // Lots are gathered now because capturing them may wait for the user, and the writing must
        // not.
        std::vector<Lotes> lotes;
        for (const TLineaCompra& l : c.Lineas) {
            if (!l.Datos.Caducidad)
                continue;
            std::vector<TLote> capturados;
            if (acciones_.CapturaLotes)
                capturados = acciones_.CapturaLotes(l);
            // A product that expires is not stored without lots, so the whole purchase stops here.
            // The same happens when no CapturaLotes action was given.
            if (capturados.empty()) {
                platform::logWarning(QStringLiteral("GuardaCompra"),
                                     QStringLiteral("sin lotes del producto %1").arg(l.Codigo));
                return std::nullopt;
            }
            lotes.push_back({l.Codigo, std::move(capturados)});
        }
        const std::optional<TCompraGuardada> guardada = escribir(c, total, lotes);
        // Empty here means that another till stored the same document after validar had looked.
        if (!guardada) {
            avisar(QStringLiteral("La compra ya existe, por favor verifícalo, gracias!"));
            return std::nullopt;
        }
        const TCompraGuardada& g = *guardada;
        // Printing has its own try so that its errors, a DbError included, do not reach the outer
        // catch, which would tell the user that the purchase was not saved.
        if (acciones_.ImprimirComprobante) {
            // The purchase is stored: a receipt that fails is only reported.
            try {
                acciones_.ImprimirComprobante(g.Id);
            } catch (const std::exception& e) {
                platform::logWarning(QStringLiteral("ComprobanteCompra"), QString::fromUtf8(e.what()));
                avisar(QStringLiteral(
                           "La compra No. %1 quedó guardada, pero no se pudo imprimir su comprobante: ")
                           .arg(g.Id) +
                       QString::fromUtf8(e.what()));
            }
        }
        return g;
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("GuardaCompra"), e.message());
        platform::ui::dialogs().message(
            textoNoGuardado(
                QStringLiteral("No se pudo guardar la compra, no se guardó ningún dato de ella. Error: "), e),
            platform::ui::Icon::Error);
        return std::nullopt;
    }
}

// Written again whole when another till's document meets it on the same rows.
std::optional<TCompraGuardada> TGuardaCompra::escribir(const TCompra& c, double total,
                                                       const std::vector<Lotes>& lotes) {
    // Repeating is possible because each attempt builds its Id, its rows and its stock movements
    // from nothing, and takes c, total and lotes as constants. State kept between attempts would
    // be applied twice.
    return enDocumentoCon(ctx_.cnn, [&] { return escribirUnaVez(c, total, lotes); });
}

std::optional<TCompraGuardada> TGuardaCompra::escribirUnaVez(const TCompra& c, double total,
                                                             const std::vector<Lotes>& lotes) {
    Connection& cnn = ctx_.cnn;
    // The supplier's row is taken first, so two tills saving the same supplier's document go one
    // after the other and the second finds the first one's purchase.
    rowValues(cnn,
              QStringLiteral("SELECT Id FROM Tbl_App_Proveedores WHERE Id = :proveedor") +
                  cnn.dialect().forUpdate(),
              {{QStringLiteral("proveedor"), c.Proveedor}});
    // This check decides: it runs after the supplier's row is locked, so a rival save of the same
    // document is either finished and found, or still waiting behind this one.
    if (ExisteCompra(cnn, c.Proveedor, c.Documento, c.Serie, true))
        return std::nullopt;
    // The moment of saving, used for the histories and the kardex. The header and the charge carry
    // c.Fecha, the purchase's own date, which may be different.
    const QDateTime ahora = platform::Clock::now();
    // 0 stands for a purchase that does not go into a warehouse, whatever c.Almacen still holds.
    const int almacen = c.EnAlmacen ? c.Almacen : 0;
    std::vector<std::pair<int, int>> existencias;
    for (const TLineaCompra& l : c.Lineas)
        existencias.emplace_back(l.Codigo, almacen);
    // The stock rows are asked for in one call before any is changed. Locking them one by one in
    // the order of the lines could leave two documents each holding a row the other waits for.
    TExistencias::Bloquear(cnn, std::move(existencias));

    marcar("Lotes");
    for (const Lotes& l : lotes)
        for (const TLote& lote : l.lotes)
            execCount(cnn,
                      QStringLiteral(
                          "INSERT INTO Tbl_App_Caducidades (Producto, Lote, Caducidad) VALUES (:producto, "
                          ":lote, :caducidad)"),
                      {{QStringLiteral("producto"), l.producto},
                       {QStringLiteral("lote"), lote.Lote},
                       {QStringLiteral("caducidad"), QDateTime(lote.Caducidad, QTime(0, 0))}});

    marcar("Encabezado");
    TCompraGuardada g;
    // This Id ties the rest together: it goes into Compra in the cost history and in the charge,
    // and into Saldo in the kardex.
    g.Id = static_cast<int>(SiguienteConsecutivo(cnn, kConsecutivoCompras));
    g.Total = total;
    // The names mislead easily here. Total takes the figure chosen in Guardar, and Subtotal takes
    // c.Total. IVATot is the tax amount, while IVA takes c.IVAConf if the costs were captured with
    // taxes and 0 otherwise.
    execCount(
        cnn,
        QStringLiteral(
            "INSERT INTO Tbl_App_SaldosCompras (Id, Total, Fecha, Tipo, Proveedor, Documento, Serie, "
            "UUID, TipoPago, Almacen, Usuario, Flete, OtrosGastos, Descuento, IVA, IVATot, Subtotal, "
            "IEPS) VALUES (:id, :total, :fecha, 'Compra', :proveedor, :documento, :serie, :uuid, "
            ":tipopago, :almacen, :usuario, :flete, :otros, :descuento, :iva, :ivatot, :subtotal, "
            ":ieps)"),
        {{QStringLiteral("id"), g.Id},
         {QStringLiteral("total"), total},
         {QStringLiteral("fecha"), c.Fecha},
         {QStringLiteral("proveedor"), c.Proveedor},
         {QStringLiteral("documento"), c.Documento},
         {QStringLiteral("serie"), c.Serie},
         {QStringLiteral("uuid"), c.UUID},
         {QStringLiteral("tipopago"), c.Credito ? QStringLiteral("Crédito") : QStringLiteral("Contado")},
         {QStringLiteral("almacen"), almacen},
         {QStringLiteral("usuario"), ctx_.ConfUsuario},
         {QStringLiteral("flete"), c.Flete},
         {QStringLiteral("otros"), c.OtrosGastos},
         {QStringLiteral("descuento"), c.DescuentoPorcentaje},
         {QStringLiteral("iva"), c.CostosConImpuestos ? c.IVAConf : 0.0},
         {QStringLiteral("ivatot"), c.Iva},
         {QStringLiteral("subtotal"), c.Total},
         {QStringLiteral("ieps"), c.IEPS}});

    // Every product of the purchase is read once; a product on several lines sees what its earlier
    // lines gave it. The rows then go to the database together, a few statements per table.
    std::map<int, GuardaCompraFicha> fichas = guardaCompraFichas(cnn, c);
    std::vector<int> codigos;
    for (const TLineaCompra& l : c.Lineas)
        codigos.push_back(l.Codigo);
    std::map<int, std::unique_ptr<TProducto>> productos = TProducto::CargarParaGuardarVenta(ctx_, codigos);
    // Movements are gathered line by line and written together by Aplicar. Agregar gives back a
    // position, kept in movidas, with which the line's resulting stock is asked for later.
    TLoteExistencias movimientos(ctx_);
    std::vector<Params> historialCostos, historia, kardex;
    // Gets one entry per line, as kardex does, so the same index in both means the same line.
    // Adding to one without the other would put stock figures on the wrong rows.
    std::vector<std::optional<size_t>> movidas;
    std::set<int> cambiados;
    for (const TLineaCompra& l : c.Lineas) {
        marcar("Linea");
        // The cost with its share of the expenses if it was worked out, else the invoice's. It is
        // what the product, the histories and the kardex's Precio receive; the invoice cost goes
        // separately to CostoFactura.
        const double k = l.CostoReal.value_or(l.CostoFactura);
        // A line whose product has no stored row changes no cost or price, but it still gets its
        // kardex row below.
        if (const auto ficha = fichas.find(l.Codigo); ficha != fichas.end()) {
            GuardaCompraFicha& antes = ficha->second;
            // Prices shown with taxes are stored without them; a price the line leaves alone stays.
            std::array<double, 5> precios{};
            // If the user declined the new prices, each level keeps its stored value, so the
            // comparison further down finds no difference and writes no price history.
            for (int n = 0; n < 5; ++n) {
                const double anterior = antes.precios[static_cast<size_t>(n)];
                precios[static_cast<size_t>(n)] =
                    cambiarPrecios_ ? PrecioNuevoCompra(c, l, n + 1, anterior).value_or(anterior) : anterior;
            }
            marcar("Producto");
            auto registrar = [&](const QString& tipo, double valor) {
                historia.push_back({{QStringLiteral("producto"), l.Codigo},
                                    {QStringLiteral("fecha"), ahora},
                                    {QStringLiteral("tipo"), tipo},
                                    {QStringLiteral("valor"), valor},
                                    {QStringLiteral("usuario"), ctx_.ConfUsuario}});
            };
            if (distintos(antes.costo, k)) {
                historialCostos.push_back({{QStringLiteral("producto"), l.Codigo},
                                           {QStringLiteral("fecha"), ahora},
                                           {QStringLiteral("costo"), k},
                                           {QStringLiteral("compra"), g.Id},
                                           {QStringLiteral("proveedor"), c.Proveedor}});
                registrar(QStringLiteral("Costo"), k);
            }
            for (int n = 0; n < 5; ++n)
                if (distintos(antes.precios[static_cast<size_t>(n)], precios[static_cast<size_t>(n)]))
                    registrar(QStringLiteral("Precio %1").arg(n + 1), precios[static_cast<size_t>(n)]);
            // Done after the comparisons, because it overwrites what they compare with. As antes
            // refers to the map, the next line of the same product starts from here: a stored cost
            // of 10 with lines at 12 and 12 leaves one history row, and with lines at 12 and 13
            // leaves two and ends at 13.
            antes.costo = k;
            antes.precios = precios;
            // Added even if nothing changed, because the same UPDATE also carries the stock. Being
            // a set, it gives each product one row; with repeated rows, PostgreSQL would apply
            // just one of them, without saying which.
            cambiados.insert(l.Codigo);
        }

        marcar("Existencia");
        std::optional<size_t> movida;
        // at() throws for a missing key, so the code counts on an entry for each code of the
        // purchase. Cargado(C_Id) then tells whether the product was really read; if not, no stock
        // is moved for the line.
        TProducto& producto = *productos.at(l.Codigo);
        if (producto.Cargado(TProducto::C_Id))
            movida = movimientos.Agregar(producto, QVCompra, almacen, l.Cantidad, g.Id);
        movidas.push_back(movida);
        // The total is that of the whole purchase, repeated on each line. The stock after the
        // movement is not known yet, so exact starts at 0 and is filled in after Aplicar.
        kardex.push_back({{QStringLiteral("codigo"), l.Codigo},
                          {QStringLiteral("nombre"), l.Producto},
                          {QStringLiteral("precio"), k},
                          {QStringLiteral("cantidad"), l.Cantidad},
                          {QStringLiteral("subtotal"), l.Subtotal},
                          {QStringLiteral("total"), total},
                          {QStringLiteral("fecha"), ahora},
                          {QStringLiteral("saldo"), g.Id},
                          {QStringLiteral("usuario"), ctx_.ConfUsuario},
                          {QStringLiteral("exact"), 0.0},
                          {QStringLiteral("costofactura"), l.CostoFactura}});
    }

    // The stock first, so each product's row takes its new figure with its prices and cost.
    movimientos.Aplicar(cambiados);
    std::vector<Params> fichasNuevas;
    for (const int id : cambiados) {
        // at() finds each of these, since cambiados only receives codes that were found in fichas.
        // The values are those left by the product's last line.
        const GuardaCompraFicha& f = fichas.at(id);
        const std::optional<double> existencia = movimientos.Principal(id);
        fichasNuevas.push_back(
            {{QStringLiteral("id"), id},
             {QStringLiteral("p1"), f.precios[0]},
             {QStringLiteral("p2"), f.precios[1]},
             {QStringLiteral("p3"), f.precios[2]},
             {QStringLiteral("p4"), f.precios[3]},
             {QStringLiteral("p5"), f.precios[4]},
             {QStringLiteral("costo"), f.costo},
             {QStringLiteral("existencia"),
              existencia ? QVariant(*existencia) : QVariant(QMetaType::fromType<double>())}});
    }
    // A product whose stock did not move keeps its figure and its sync flag.
    const QString actualizarFichas = QStringLiteral(
        "UPDATE Tbl_App_Productos SET Precio1 = v.column2, Precio2 = v.column3, Precio3 = v.column4, Precio4 "
        "= "
        "v.column5, Precio5 = v.column6, Costo = v.column7, Existencia = COALESCE(v.column8, Existencia), "
        "ExSincronizado = CASE WHEN v.column8 IS NULL THEN ExSincronizado ELSE FALSE END FROM ");
    // Total can be asked for only once the movements are applied. A line that moved no stock keeps
    // the 0 it was given.
    for (size_t n = 0; n < kardex.size(); ++n)
        if (movidas[n])
            kardex[n].insert(QStringLiteral("exact"), movimientos.Total(*movidas[n]));
    // Both branches write the same four sets of rows, with arrays where the driver's dialect can
    // bind them and with lists of VALUES where it cannot. A column added to one has to be added to
    // the other.
    if (cnn.dialect().bindsArrays()) {
        // The names column1 to column8 are the ones a VALUES list gives its columns by itself.
        // Giving them to unnest lets both branches share actualizarFichas, so the order of the
        // columns must be the same in the two.
        execColumnas(
            cnn,
            actualizarFichas +
                QStringLiteral("unnest(CAST(:id AS INTEGER[]), CAST(:p1 AS NUMERIC[]), CAST(:p2 AS "
                               "NUMERIC[]), CAST(:p3 AS NUMERIC[]), CAST(:p4 AS NUMERIC[]), CAST(:p5 AS "
                               "NUMERIC[]), CAST(:costo AS NUMERIC[]), CAST(:existencia AS DOUBLE "
                               "PRECISION[])) AS v(column1, column2, column3, column4, column5, column6, "
                               "column7, column8) WHERE Tbl_App_Productos.Id = v.column1"),
            fichasNuevas,
            {QStringLiteral("id"), QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3"),
             QStringLiteral("p4"), QStringLiteral("p5"), QStringLiteral("costo"),
             QStringLiteral("existencia")},
            {});
        // Date, purchase and supplier are the same in all these rows, so they are bound once; the
        // product and its cost go as arrays. When no cost changed the list is empty and no
        // statement is sent.
        execColumnas(cnn,
                     QStringLiteral("INSERT INTO Tbl_App_HistorialCostos (Producto, Fecha, Costo, Compra, "
                                    "Proveedor) SELECT v.producto, :fecha, v.costo, :compra, :proveedor FROM "
                                    "unnest(CAST(:producto AS INTEGER[]), CAST(:costo AS NUMERIC[])) AS "
                                    "v(producto, costo)"),
                     historialCostos, {QStringLiteral("producto"), QStringLiteral("costo")},
                     {QStringLiteral("fecha"), QStringLiteral("compra"), QStringLiteral("proveedor")});
        execColumnas(
            cnn,
            QStringLiteral("INSERT INTO Tbl_Hist_PreciosyCostos (Producto, Fecha, Tipo, Valor, "
                           "Usuario, Modulo) SELECT v.producto, :fecha, v.tipo, v.valor, :usuario, "
                           "'Captura de Compras' FROM unnest(CAST(:producto AS INTEGER[]), CAST(:tipo "
                           "AS TEXT[]), CAST(:valor AS NUMERIC[])) AS v(producto, tipo, valor)"),
            historia, {QStringLiteral("producto"), QStringLiteral("tipo"), QStringLiteral("valor")},
            {QStringLiteral("fecha"), QStringLiteral("usuario")});
        // :total can be shared because each line carries the purchase's total, while exact differs
        // by line and travels as an array.
        execColumnas(cnn,
                     QStringLiteral(
                         "INSERT INTO Tbl_App_KardexCompras (Codigo, Nombre, Precio, Cantidad, Subtotal, "
                         "Total, Fecha, Tipo, Saldo, Usuario, Corte, ExAct, CostoFactura) SELECT v.codigo, "
                         "v.nombre, v.precio, v.cantidad, v.subtotal, :total, :fecha, 'Compra', :saldo, "
                         ":usuario, FALSE, v.exact, v.costofactura FROM unnest(CAST(:codigo AS INTEGER[]), "
                         "CAST(:nombre AS TEXT[]), CAST(:precio AS NUMERIC[]), CAST(:cantidad AS DOUBLE "
                         "PRECISION[]), CAST(:subtotal AS NUMERIC[]), CAST(:exact AS DOUBLE PRECISION[]), "
                         "CAST(:costofactura AS NUMERIC[])) AS v(codigo, nombre, precio, cantidad, subtotal, "
                         "exact, costofactura)"),
                     kardex,
                     {QStringLiteral("codigo"), QStringLiteral("nombre"), QStringLiteral("precio"),
                      QStringLiteral("cantidad"), QStringLiteral("subtotal"), QStringLiteral("exact"),
                      QStringLiteral("costofactura")},
                     {QStringLiteral("total"), QStringLiteral("fecha"), QStringLiteral("saldo"),
                      QStringLiteral("usuario")});
    } else {
        // Bound values in a bare VALUES list take no type from a column, so each one is cast. This
        // matters most for existencia, where a NULL has to reach COALESCE as a number.
        updateRows(
            cnn, actualizarFichas + QStringLiteral("(VALUES"),
            QStringLiteral("(CAST(:id AS INTEGER), CAST(:p1 AS NUMERIC), CAST(:p2 AS NUMERIC), CAST(:p3 "
                           "AS NUMERIC), CAST(:p4 AS NUMERIC), CAST(:p5 AS NUMERIC), CAST(:costo AS "
                           "NUMERIC), CAST(:existencia AS DOUBLE PRECISION))"),
            QStringLiteral(") AS v WHERE Tbl_App_Productos.Id = v.column1"), fichasNuevas);
        execRows(
            cnn,
            QStringLiteral(
                "INSERT INTO Tbl_App_HistorialCostos (Producto, Fecha, Costo, Compra, Proveedor) VALUES"),
            QStringLiteral("(:producto, :fecha, :costo, :compra, :proveedor)"), QString(), historialCostos);
        execRows(
            cnn,
            QStringLiteral(
                "INSERT INTO Tbl_Hist_PreciosyCostos (Producto, Fecha, Tipo, Valor, Usuario, Modulo) VALUES"),
            QStringLiteral("(:producto, :fecha, :tipo, :valor, :usuario, 'Captura de Compras')"), QString(),
            historia);
        execRows(
            cnn,
            QStringLiteral("INSERT INTO Tbl_App_KardexCompras (Codigo, Nombre, Precio, Cantidad, Subtotal, "
                           "Total, Fecha, Tipo, Saldo, Usuario, Corte, ExAct, CostoFactura) VALUES"),
            QStringLiteral("(:codigo, :nombre, :precio, :cantidad, :subtotal, :total, :fecha, 'Compra', "
                           ":saldo, :usuario, FALSE, :exact, :costofactura)"),
            QString(), kardex);
    }

    marcar("Cargo");
    // If the supplier is not found, the name stays empty and the credit is 0 days, so a payable
    // would fall due on the date of the purchase.
    const auto proveedor =
        first(cnn, QStringLiteral("SELECT Nombre, Dias_Credito FROM Tbl_App_Proveedores WHERE Id = :id"),
              {{QStringLiteral("id"), c.Proveedor}});
    TCargoCompra cargo;
    cargo.Compra = g.Id;
    cargo.Proveedor = c.Proveedor;
    cargo.NombreProveedor = proveedor ? text(proveedor->value(0)) : QString();
    cargo.DiasCredito = proveedor ? proveedor->value(1).toInt() : 0;
    cargo.Credito = c.Credito;
    // The 0 can only come from a cash purchase, because validar refuses credit without a whole
    // number. The cash movement does not use this field: it writes TextoDocumento, the document as
    // it was typed.
    cargo.Documento = documentoEntero(c.Documento).value_or(0);
    cargo.TextoDocumento = c.Documento;
    cargo.Fecha = c.Fecha;
    cargo.Total = total;
    cargo.Iva = c.Iva;
    cargo.Subtotal = c.Total;
    cargo.Categoria = c.Categoria;
    // Stays empty for a cash purchase, so the caller can tell from it whether a payable was made.
    g.Cuenta = RegistrarCargoCompra(cnn, cargo);

    marcar("Commit");
    return g;
}

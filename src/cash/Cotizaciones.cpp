/*
 * Keeps price quotes: saves a ticket as a header row in Tbl_App_SaldosCotizaciones plus one row
 * per line in Tbl_App_KardexCotizaciones, lists them, rebuilds them as ticket lines, prints them
 * and tracks their follow-up. The quote number ties it together: it is the header's Id, the Saldo
 * of its lines and the Cotizacion of its comments. Saving turns each line's key into a stored
 * integer code, and opening turns that code back into a key, so the two mappings must stay
 * inverse. Header and lines are written or deleted together as one document, while status and
 * comment changes are single statements. Printing works from the ticket it is handed, not from the
 * stored quote, and passes through a shared work table.
 */
#include "cash/Cotizaciones.h"

#include "platform/core/Clock.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Transaction.h"
#include "sales/Clientes.h"
#include "sales/ImpresionNota.h"
#include "sales/LineasVenta.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/Impresion.h"
#include "shell/Redondeo.h"
#include "shell/TopeDocumento.h"

#include <QSqlRecord>

using namespace platform::db;
using platform::report::Dataset;
using platform::report::ReportData;

namespace {

// The quote counter's row in Tbl_App_Consecutivos2.
constexpr int kConsecutivoCotizaciones = 20;
// What a stored line's Codigo holds for a generic line.
constexpr int kCodigoGenerico = -1;

// A date column can arrive as text or as a date value; text is read as ISO with optional
// milliseconds. Text in another format gives an invalid QDateTime, not an error.
QDateTime cotFecha(const QVariant& v) {
    return v.typeId() == QMetaType::QString ? QDateTime::fromString(v.toString(), Qt::ISODateWithMs)
                                            : v.toDateTime();
}

// The general discount as the screen shows it: a negative amount, 0 without one.
double cotDescuentoGeneral(const TTicket& t) {
    // The test uses the rounded amount, so a discount that rounds to zero is stored as 0, and so
    // is a negative one. A DescuentoCant of 25 gives -25.
    return RedondeaMoneda(t.DescuentoCant) > 0 ? -RedondeaMoneda(t.DescuentoCant) : 0.0;
}

// A line's code as a quote stores it: the product, 0 for the generic line without IVA, and
// -1 for the generic line with IVA (top-ups and wallet deposits are never quoted).
int cotCodigo(const TLineaTicket& l) {
    if (l.EsProducto())
        return l.Producto();
    // Any key other than "0" ends up as -1 here, including "-1" and "000". Guardar keeps those two
    // out by calling MotivoNoCotizable first.
    return l.Clave == QLatin1String("0") ? 0 : kCodigoGenerico;
}

// Inverse of cotCodigo, used when a quote is opened: 57 gives "57", 0 gives "0" and -1 gives "00".
// A new kind of line needs a code in both functions.
QString cotClave(int codigo) {
    if (codigo > 0)
        return QString::number(codigo);
    return codigo == 0 ? QStringLiteral("0") : QStringLiteral("00");
}

// The product of a line as the screen's product query reads it: active products only.
std::optional<QSqlRecord> cotProducto(Connection& cnn, const TLineaTicket& l) {
    // Empty for a generic line, and also for a product that is inactive or no longer exists, so
    // callers must handle a missing record even when the line has a product.
    if (!l.EsProducto())
        return std::nullopt;
    return first(
        cnn,
        QStringLiteral("SELECT Costo, Proveedor, Precio1, CodigoDeBarras, CodigoProveedor, UnidadSAT "
                       "FROM Tbl_App_Productos WHERE Inactivo = FALSE AND Id = :id"),
        {{QStringLiteral("id"), l.Producto()}});
}

// Without a product this gives a null of the column's type, so the row stores NULL rather than a
// cost of 0 or a supplier 0.
QVariant cotCampo(const std::optional<QSqlRecord>& r, const char* campo, QMetaType tipo) {
    return r ? r->value(QString::fromLatin1(campo)) : QVariant(tipo);
}

} // namespace

// The last three values go in through one arg call, which replaces them in a single pass. With
// separate calls, a quote name containing "%3" would be filled in as if it were a placeholder.
QString TCotizacionListada::Texto() const {
    return QStringLiteral("%1 - %2 - %3 %4")
        .arg(Id)
        .arg(Nombre, Fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm")), NomCliente);
}

// The order matters: Guardar gives a new quote the first entry as its Tipo.
const QStringList& StatusCotizacion() {
    static const QStringList status{QStringLiteral("Activa"), QStringLiteral("Postergada"),
                                    QStringLiteral("Aceptada"), QStringLiteral("Cancelada")};
    return status;
}

// Reports the step Guardar is about to take, through the optional AlMarcar callback. It runs
// inside the document, and the marks repeat if the document is written again.
void TCotizacion::marcar(const char* paso) const {
    if (AlMarcar)
        AlMarcar(QString::fromLatin1(paso));
}

// Only tells whether the name is taken. Guardar does not ask: without reemplazar it adds another
// quote with the same name, so the caller checks and decides first.
bool TCotizacion::Existe(const QString& Nombre) const {
    return first(ctx_.cnn, QStringLiteral("SELECT Id FROM Tbl_App_SaldosCotizaciones WHERE Nombre = :nombre"),
                 {{QStringLiteral("nombre"), Nombre}})
        .has_value();
}

// Returns an empty string when the ticket can be quoted, otherwise the message for the first line
// that can't. Such lines have no stored code of their own and would come back as generic lines.
// The document's cap on the total is checked last.
QString TCotizacion::MotivoNoCotizable(const TTicket& t) {
    for (const TLineaTicket& l : t.Lineas())
        if (l.Movimiento != 0 || l.Clave == QLatin1String("-1") || l.Clave == QLatin1String("000"))
            return QStringLiteral("Una cotización no puede llevar recargas, pagos de servicios ni abonos al "
                                  "monedero (\"%1\"): quítalos del ticket para guardarla y cóbralos "
                                  "desde su propia ventana, gracias!")
                .arg(l.Nombre);
    return MotivoTopeDocumento(t.Total, QStringLiteral("de la cotización"));
}

int TCotizacion::Guardar(const TDatosCotizacion& d, bool reemplazar) {
    Connection& cnn = ctx_.cnn;
    const TTicket& t = d.Ticket;
    // Refused before the counter is touched, so a rejected ticket uses up no number.
    if (const QString motivo = MotivoNoCotizable(t); !motivo.isEmpty())
        throw TRechazoCotizacion(motivo);
    // Taken once outside the block, so the header and every line carry the same time even when the
    // document is written again.
    const QDateTime ahora = platform::Clock::now();
    // A lost session or another till's lock writes the whole quote again.
    return enDocumentoCon(cnn, [&] {
        // The counter first: its row stays locked until the commit, so a till replacing the same name
        // meanwhile has committed before this one looks for the quotes of that name.
        marcar("Consecutivo");
        // A replacing quote also takes a new number; it does not inherit the one it replaces.
        const int numero = static_cast<int>(SiguienteConsecutivo(cnn, kConsecutivoCotizaciones));
        if (reemplazar) {
            // Every quote of the name goes, each with its own lines.
            marcar("Reemplazo");
            const Params nombre{{QStringLiteral("nombre"), d.Nombre}};
            // Lines go before headers because the subquery finds them through the headers' names.
            // With the headers deleted first it would match nothing and leave the lines orphaned.
            execCount(cnn,
                      QStringLiteral("DELETE FROM Tbl_App_KardexCotizaciones WHERE Saldo IN (SELECT Id FROM "
                                     "Tbl_App_SaldosCotizaciones WHERE Nombre = :nombre)"),
                      nombre);
            execCount(cnn, QStringLiteral("DELETE FROM Tbl_App_SaldosCotizaciones WHERE Nombre = :nombre"),
                      nombre);
        }
        marcar("Cabecera");
        // Efectivo holds the general discount as a negative amount or 0, not cash received.
        execCount(cnn,
                  QStringLiteral(
                      "INSERT INTO Tbl_App_SaldosCotizaciones (Id, Total, Fecha, Tipo, Efectivo, Credito, "
                      "Cliente, Vendedor, Nombre) VALUES (:id, :total, :fecha, :tipo, :efectivo, FALSE, "
                      ":cliente, :vendedor, :nombre)"),
                  {{QStringLiteral("id"), numero},
                   {QStringLiteral("total"), t.Total},
                   {QStringLiteral("fecha"), ahora},
                   {QStringLiteral("tipo"), StatusCotizacion().first()},
                   {QStringLiteral("efectivo"), cotDescuentoGeneral(t)},
                   {QStringLiteral("cliente"), d.Cliente},
                   {QStringLiteral("vendedor"), d.Vendedor},
                   {QStringLiteral("nombre"), d.Nombre}});
        for (const TLineaTicket& l : t.Lineas()) {
            // Cost and supplier are copied as they stand now, so later changes to the product
            // don't alter the stored quote.
            const auto producto = cotProducto(cnn, l);
            marcar("Renglon");
            // Precio is rounded to four decimals, but Subtotal uses the unrounded price and leaves
            // the discount out. With a price of 10.123456 and quantity 3, Precio is 10.1235 and
            // Subtotal is 30.370368.
            execCount(
                cnn,
                QStringLiteral("INSERT INTO Tbl_App_KardexCotizaciones (Codigo, Precio, Cantidad, Subtotal, "
                               "Fecha, Saldo, Costo, Proveedor, Corte, Descuento, Nombre) VALUES (:codigo, "
                               ":precio, :cantidad, :subtotal, :fecha, :saldo, :costo, :proveedor, FALSE, "
                               ":descuento, :nombre)"),
                {{QStringLiteral("codigo"), cotCodigo(l)},
                 {QStringLiteral("precio"), RedondeaDecimales(l.PrecioBruto, 4)},
                 {QStringLiteral("cantidad"), l.Cantidad},
                 {QStringLiteral("subtotal"), l.PrecioBruto * l.Cantidad},
                 {QStringLiteral("fecha"), ahora},
                 {QStringLiteral("saldo"), numero},
                 {QStringLiteral("costo"), cotCampo(producto, "Costo", QMetaType::fromType<double>())},
                 {QStringLiteral("proveedor"), cotCampo(producto, "Proveedor", QMetaType::fromType<int>())},
                 {QStringLiteral("descuento"), l.Descuento},
                 {QStringLiteral("nombre"), l.Nombre}});
        }
        marcar("Commit");
        return numero;
    });
}

// Without dias every quote is listed. With it the limit runs back from this very moment, not from
// midnight: 7 at 15:00 leaves out a quote made seven days ago at 14:00. The client's name comes
// from a subquery, so quotes without a client stay in the list.
QList<TCotizacionListada> TCotizacion::Lista(std::optional<int> dias) const {
    Params p;
    QString sql = QStringLiteral("SELECT B.Id, B.Nombre, B.Fecha, (SELECT A.Nombre FROM Tbl_App_Clientes A "
                                 "WHERE A.Id = B.Cliente) AS NomCliente FROM Tbl_App_SaldosCotizaciones B");
    if (dias) {
        p.insert(QStringLiteral("desde"), platform::Clock::now().addDays(-*dias));
        sql += QStringLiteral(" WHERE B.Fecha >= :desde");
    }
    sql += QStringLiteral(" ORDER BY B.Fecha DESC, B.Id DESC");
    QList<TCotizacionListada> lista;
    for (const QVariantList& r : rowValues(ctx_.cnn, sql, p))
        lista.push_back({r.at(0).toInt(), text(r.at(1)), cotFecha(r.at(2)), text(r.at(3))});
    return lista;
}

// Returns nullopt when the number has no header; a header without lines still opens, with an empty
// Lineas.
std::optional<TCotizacionAbierta> TCotizacion::Abrir(int Id, double ivaConf) const {
    const Params id{{QStringLiteral("saldo"), Id}};
    const auto h = firstValues(
        ctx_.cnn, QStringLiteral("SELECT Fecha, Cliente FROM Tbl_App_SaldosCotizaciones WHERE Id = :saldo"),
        id);
    if (!h)
        return std::nullopt;
    TCotizacionAbierta c;
    c.Id = Id;
    c.Fecha = cotFecha(h->at(0));
    // Client 0 or NULL means none. If the client's record can't be read, the quote still opens
    // with the default Cliente.
    if (const int cliente = h->at(1).toInt(); cliente != 0)
        if (const auto r = TClientes(ctx_).Leer(cliente))
            c.Cliente = ClienteDeTicket(*r);
    // Every row is read before the lines look their products up: one connection holds one
    // result at a time.
    const QList<QVariantList> filas =
        rowValues(ctx_.cnn,
                  QStringLiteral("SELECT Codigo, Nombre, Cantidad, Precio, Descuento FROM "
                                 "Tbl_App_KardexCotizaciones WHERE Saldo = :saldo ORDER BY Id"),
                  id);
    for (const QVariantList& f : filas) {
        // The line is rebuilt with the quoted name, quantity and price from the stored row.
        TLineaCargada l = LineaCargada(ctx_, cotClave(f.at(0).toInt()), text(f.at(1)), f.at(2).toDouble(),
                                       f.at(3).toDouble(), ivaConf);
        l.Linea.Descuento = f.at(4).toDouble();
        // LineaCargada is not given the discount, so the line's amounts are worked out again once
        // Descuento is set.
        l.Linea.Partida =
            PartidaMostrador(*l.Producto, l.Linea.Cantidad, l.Linea.PrecioBruto, ivaConf, l.Linea.Descuento);
        c.Lineas.push_back(std::move(l));
    }
    return c;
}

// The order of the two deletes is free here, since the lines are found by the quote's number and
// not through the header. An unknown Id deletes nothing and raises no error.
void TCotizacion::Borrar(int Id) {
    const Params id{{QStringLiteral("id"), Id}};
    enDocumento(ctx_.cnn, [&] {
        execCount(ctx_.cnn, QStringLiteral("DELETE FROM Tbl_App_SaldosCotizaciones WHERE Id = :id"), id);
        execCount(ctx_.cnn, QStringLiteral("DELETE FROM Tbl_App_KardexCotizaciones WHERE Saldo = :id"), id);
    });
}

ReportData TCotizacion::DatosImpresion(const TImpresionCotizacion& d) {
    Connection& cnn = ctx_.cnn;
    const TTicket& t = d.Ticket;
    // An invalid Fecha stands for a quote without a date of its own and prints the current time.
    const QDateTime fecha = d.Fecha.isValid() ? d.Fecha : platform::Clock::now();
    Dataset filas;
    {
        // The work table is shared by every till: the rows are written and read back in one
        // transaction, and only this print's rows are read.
        Transaction tx(cnn);
        execCount(cnn, QStringLiteral("DELETE FROM Tbl_Tmp_Ticket"));
        Params ids;
        QStringList marcas;
        for (int i = 0; i < t.Cuenta(); ++i) {
            const TLineaTicket& l = t.Linea(i);
            const auto producto = cotProducto(cnn, l);
            // This 0 only feeds the amounts built by ParametrosPartida; the :precio1 parameter
            // itself stays NULL when there is no product.
            const double precio1 = producto ? producto->value(QStringLiteral("Precio1")).toDouble() : 0.0;
            const QString unidad =
                producto ? UnidadSat(ctx_.CnnAne, text(producto->value(QStringLiteral("UnidadSAT"))))
                         : QString();
            Params params{
                {QStringLiteral("codigo"), l.Producto()},
                {QStringLiteral("nombre"), l.Nombre},
                {QStringLiteral("cantidad"), l.Cantidad},
                {QStringLiteral("descuento"), l.Descuento},
                {QStringLiteral("fecha"), fecha},
                {QStringLiteral("saldo"), d.Saldo},
                {QStringLiteral("unidad"), unidad},
                {QStringLiteral("costo"), cotCampo(producto, "Costo", QMetaType::fromType<double>())},
                {QStringLiteral("precio1"), cotCampo(producto, "Precio1", QMetaType::fromType<double>())},
                {QStringLiteral("total"), t.Total},
                {QStringLiteral("codbarras"),
                 cotCampo(producto, "CodigoDeBarras", QMetaType::fromType<QString>())},
                {QStringLiteral("codproveedor"),
                 cotCampo(producto, "CodigoProveedor", QMetaType::fromType<QString>())},
                {QStringLiteral("efectivo"), cotDescuentoGeneral(t)},
                {QStringLiteral("vendedor"), d.Vendedor}};
            // Adds the tax and amount values that the INSERT names but the list above lacks, such
            // as :iva and :subtotal.
            params.insert(ParametrosPartida(l.Partida, precio1));
            const qint64 id = insertReturningId(
                cnn,
                QStringLiteral(
                    "INSERT INTO Tbl_Tmp_Ticket (Codigo, Nombre, Cantidad, Descuento, Fecha, Tipo, Saldo, "
                    "Unidad, Costo, PrecioEspecialSIVA, Iva, TotalIVA, IEPS, TotalIEPS, ISH, TotalISH, "
                    "PrecioSIVA, Precio, Subtotal, SubtotalIVA, PrecioEspecial, Total, CodBarras, "
                    "CodProveedor, Efectivo, Vendedor) VALUES (:codigo, :nombre, :cantidad, :descuento, "
                    ":fecha, 'Venta', :saldo, :unidad, :costo, :precio1, :iva, :totaliva, :ieps, :totalieps, "
                    ":ish, :totalish, :preciosiva, :precio, :subtotal, :subtotaliva, :especial, :total, "
                    ":codbarras, :codproveedor, :efectivo, :vendedor) RETURNING Id"),
                params);
            // Each inserted Id gets its own placeholder, so three lines read back with "IN (:t0,
            // :t1, :t2)".
            const QString marca = QStringLiteral("t%1").arg(i);
            ids.insert(marca, id);
            marcas << u':' + marca;
        }
        // An empty ticket uses IN (NULL), which matches no row, because an empty list is not valid
        // SQL. The left join keeps generic lines, and it also finds inactive products, which
        // cotProducto skips. Ordering by Id keeps the ticket's order.
        QSqlQuery q =
            exec(cnn,
                 QStringLiteral("SELECT T.*, P.CodigoDeBarras, P.Descripcion AS InfoExtra, "
                                "P.CodigoProveedor, P.Marca, P.ClaveSAT FROM Tbl_Tmp_Ticket T LEFT JOIN "
                                "Tbl_App_Productos P ON P.Id = T.Codigo WHERE T.Id IN (") +
                     (marcas.isEmpty() ? QStringLiteral("NULL") : marcas.join(QStringLiteral(", "))) +
                     QStringLiteral(") ORDER BY T.Id"),
                 ids);
        filas = Dataset::fromQuery(q);
        tx.commit();
    }
    ReportData datos;
    TImpresionNota(ctx_).comunes(datos, filas, d.Cliente);
    datos.setDataset(QStringLiteral("FDDatosCot"), filas);
    datos.setVariable(QStringLiteral("Usuario"), ctx_.NombreUsuario);
    return datos;
}

// The work table's transaction is already committed when printing starts, so a slow printer holds
// no locks on it.
void TCotizacion::Imprimir(const TImpresionCotizacion& d) {
    const ReportData datos = DatosImpresion(d);
    TImpresion(ctx_).Imprimir(QStringLiteral("Cotizacion"), TDocumentoImpresion::Cotizacion, datos);
}

// ---- Follow-up ----------------------------------------------------------------------------------

QString TCotizacion::consultaSeguimiento(std::optional<int> vendedor, Params& params) const {
    QString sql = QStringLiteral(
        "SELECT A.*, (SELECT Z.Nombre FROM Tbl_App_Vendedores Z WHERE Z.Id = A.Vendedor) AS NomVendedor, "
        "(SELECT Y.Nombre FROM Tbl_App_Clientes Y WHERE Y.Id = A.Cliente) AS NomCliente FROM "
        "Tbl_App_SaldosCotizaciones A");
    // The parameter is added only together with its condition, so the bound values match the
    // placeholders. Without a seller, quotes of all sellers are returned.
    if (vendedor) {
        params.insert(QStringLiteral("vendedor"), *vendedor);
        sql += QStringLiteral(" WHERE A.Vendedor = :vendedor");
    }
    return sql + QStringLiteral(" ORDER BY A.Nombre, A.Id");
}

// Returns whole records, so callers read the header's columns by name, plus NomVendedor and
// NomCliente, which are null when the seller or client is not found.
QList<QSqlRecord> TCotizacion::ListaSeguimiento(std::optional<int> vendedor) const {
    Params p;
    const QString sql = consultaSeguimiento(vendedor, p);
    return rows(ctx_.cnn, sql, p);
}

// Newest first, with the Id deciding between comments of the same moment. A comment whose user no
// longer exists is still listed.
QList<TComentarioCot> TCotizacion::Comentarios(int cotizacion) const {
    QList<TComentarioCot> lista;
    for (const QVariantList& r : rowValues(
             ctx_.cnn,
             QStringLiteral("SELECT A.Id, A.Fecha, (SELECT Z.Nombre FROM Tbl_App_Usuarios Z WHERE Z.Id = "
                            "A.Usuario) AS Nomusuario, A.Comentario FROM Tbl_App_ComentariosCot A WHERE "
                            "A.Cotizacion = :cotizacion ORDER BY A.Fecha DESC, A.Id DESC"),
             {{QStringLiteral("cotizacion"), cotizacion}}))
        lista.push_back({r.at(0).toInt(), cotFecha(r.at(1)), text(r.at(2)), text(r.at(3))});
    return lista;
}

// Tipo is stored as given, without checking it against StatusCotizacion, so callers must pass one
// of its entries.
void TCotizacion::CambiarStatus(int cotizacion, const QString& Tipo) {
    execCount(ctx_.cnn, QStringLiteral("UPDATE Tbl_App_SaldosCotizaciones SET Tipo = :tipo WHERE Id = :id"),
              {{QStringLiteral("tipo"), Tipo}, {QStringLiteral("id"), cotizacion}});
}

// Signed with the current user and time. Text beyond 255 characters is cut: a comment of 300 keeps
// its first 255.
void TCotizacion::AgregarComentario(int cotizacion, const QString& Comentario) {
    execCount(
        ctx_.cnn,
        QStringLiteral("INSERT INTO Tbl_App_ComentariosCot (Cotizacion, Comentario, Fecha, Usuario) VALUES "
                       "(:cotizacion, :comentario, :fecha, :usuario)"),
        {{QStringLiteral("cotizacion"), cotizacion},
         {QStringLiteral("comentario"), Comentario.left(255)},
         {QStringLiteral("fecha"), platform::Clock::now()},
         {QStringLiteral("usuario"), ctx_.ConfUsuario}});
}

// Changes the text alone; the date and author stay, so the comment keeps its place in the list.
// The same cut at 255 applies.
void TCotizacion::EditarComentario(int comentario, const QString& Comentario) {
    execCount(ctx_.cnn,
              QStringLiteral("UPDATE Tbl_App_ComentariosCot SET Comentario = :comentario WHERE Id = :id"),
              {{QStringLiteral("comentario"), Comentario.left(255)}, {QStringLiteral("id"), comentario}});
}

// Takes the comment's own Id, not the quote's number.
void TCotizacion::BorrarComentario(int comentario) {
    execCount(ctx_.cnn, QStringLiteral("DELETE FROM Tbl_App_ComentariosCot WHERE Id = :id"),
              {{QStringLiteral("id"), comentario}});
}

/*
 * Records a merchandise exchange, in which a customer hands goods back and takes others, and
 * prints its ticket and voucher. Registrar brings both sides to saleable quantities, checks them
 * and works out the difference, then has registrarUnaVez write everything as one document: the
 * exchange header, its stock moves and lines, a sale note that carries the difference into the
 * sales tables and, if due, a voucher number. A TCambioGuardado filled along the way takes the
 * numbers back to the caller. The history and ticket methods read the stored exchange by its
 * number, so they need a registration that has already succeeded.
 */
#include "cash/Cambios.h"

#include "cash/Cancelaciones.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "products/Existencias.h"
#include "products/Producto.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/Impresion.h"
#include "shell/ModeloFilas.h"
#include "shell/Numeros.h"
#include "shell/Redondeo.h"
#include "shell/TopeDocumento.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

using namespace platform::db;
using platform::report::Dataset;
using platform::report::ReportData;

namespace {

constexpr const char* kCambioVacio = "No hay productos capturados para el cambio. Gracias!";

// The ticket's rows: the exchange's lines with its header's tenders and the names printed.
constexpr const char* kTicketCambio = R"(
SELECT A.Id, A.Codigo, A.Nombre, A.Precio, A.Cantidad, A.Subtotal, A.Total, A.Fecha, A.Tipo, A.Saldo,
 A.Costo, A.TotalIVA, (A.PrecioSIVA * A.Cantidad) AS SubtotalIVA, A.PrecioSIVA, A.PrecioEspecial,
 S.Efectivo AS efectivo, S.Cambio AS cambio, S.Tarjeta AS tarjeta, S.Cheque AS cheque,
 S.InfoDescuento AS InfoDesc, P.CodigoProveedor AS CodProveedor,
 (SELECT T.Nombre FROM Tbl_App_Usuarios T WHERE T.Id = A.Usuario) AS NomUsuario,
 S.Dolares AS Dolares, S.TipoDeCambio AS TC, 'R' || A.Saldo AS Barcode, A.Precio AS SaldoAnt,
 A.Precio AS SaldoActual, P.CodigoDeBarras AS CodBarras
FROM Tbl_App_KardexCambios A
LEFT JOIN Tbl_App_SaldosCambios S ON S.Id = A.Saldo
LEFT JOIN Tbl_App_Productos P ON P.Id = A.Codigo
WHERE A.Saldo = :cambio
ORDER BY A.Id
)";

// The amounts of the lines as each is stored, to the centavo.
double suma(const std::vector<TRenglonCambio>& r) {
    // Each line is rounded before it is added, because its Subtotal is stored that way. Three
    // lines of 0.333 at 9.99 give 3.33 each and 9.99 together, whereas rounding only at the end
    // would give 9.98 and disagree with the stored lines.
    double t = 0;
    for (const TRenglonCambio& l : r)
        t += RedondeaMoneda(l.Cantidad * l.Precio);
    // Adding doubles can leave a tiny binary residue, so the sum is rounded again before it is
    // compared or subtracted.
    return RedondeaMoneda(t);
}

// The lines with their quantities as the counter sells them, to three decimals: 0.0015 kg moves the
// 0.002 kg a sale of it would.
std::vector<TRenglonCambio> comoSeVenden(std::vector<TRenglonCambio> r) {
    // The vector was taken by value, so the rounding leaves the caller's lines as they were typed.
    for (TRenglonCambio& l : r)
        l.Cantidad = RedondeaDigitos(l.Cantidad, 3);
    return r;
}

} // namespace

// The check matters because calling an empty std::function throws. An exception from the hook is
// deliberately not caught here: it has to travel out through the document for the step to fail.
void TCambios::marcar(const char* paso) const {
    if (AlMarcar)
        AlMarcar(QString::fromLatin1(paso));
}

// Finds a product by its number or barcode in two steps: a query settles which Id is meant, then
// TProducto loads that Id with the checks for adding a product to a sale. Blank text, no match or
// a refusal by TProducto all give nullopt.
std::optional<TProductoCambio> TCambios::BuscarProducto(const QString& codigo) const {
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return std::nullopt;
    // One text can be the Id of one product and the barcode of another. The CASE puts the Id match
    // first, and among several barcode matches the lowest Id wins, so the same text finds the same
    // product each time. Text that isn't a number searches for Id 0.
    const auto r =
        first(ctx_.cnn,
              QStringLiteral("SELECT Id FROM Tbl_App_Productos WHERE Id = :numero OR CodigoDeBarras "
                             "LIKE :codigo ESCAPE '\\' ORDER BY CASE WHEN Id = :numero THEN 0 ELSE 1 "
                             "END, Id LIMIT 1"),
              {{QStringLiteral("numero"), IsStrANumber(c) ? c.toLongLong() : 0},
               {QStringLiteral("codigo"), likePattern(c, false)}});
    if (!r)
        return std::nullopt;
    TProducto p(ctx_);
    if (!p.SelProducto(QString::number(r->value(0).toInt()), QVT_Id, QVP_AgregarProductoVenta))
        return std::nullopt;
    TProductoCambio x;
    x.Id = p.Id();
    x.Nombre = p.Nombre();
    x.CodigoDeBarras = p.CodigoDeBarras();
    x.Existencia = p.Existencia(0);
    x.Precio1 = p.Precio1();
    // The net price is worked out for a quantity of one at Precio1, with the configured IVA.
    x.PrecioNeto = p.CalcularPartida(1, p.Precio1(), ctx_.ConfIVA, 0).PrecioNeto;
    return x;
}

// Goes from the customer's side: positive when he returned more than he took, negative when he has
// to pay. Returning 100.00 and taking 130.00 gives -30.00. Quantities are rounded here too, so raw
// lines give the same figure that Registrar stores; rounding them twice changes nothing.
double TCambios::Diferencia(const std::vector<TRenglonCambio>& devueltos,
                            const std::vector<TRenglonCambio>& llevados) {
    return RedondeaMoneda(suma(comoSeVenden(devueltos)) - suma(comoSeVenden(llevados)));
}

// Refusals come first and write nothing; then the document is written, and a failure there is
// logged, shown and answered with nullopt. The rounded copies made at the top serve the checks,
// the difference and the stored lines alike, so all of them work on the same quantities.
std::optional<TCambioGuardado> TCambios::Registrar(const std::vector<TRenglonCambio>& comoDevueltos,
                                                   const std::vector<TRenglonCambio>& comoLlevados) {
    const std::vector<TRenglonCambio> devueltos = comoSeVenden(comoDevueltos),
                                      llevados = comoSeVenden(comoLlevados);
    // An exchange with just one side filled passes; only both sides empty is refused.
    if (devueltos.empty() && llevados.empty()) {
        platform::ui::dialogs().message(QString::fromUtf8(kCambioVacio));
        return std::nullopt;
    }
    // Each side goes through the counter's rules: its quantities as they sell, its total within the cap.
    for (const auto* lineas : {&devueltos, &llevados})
        for (const TRenglonCambio& l : *lineas)
            if (const QString motivo =
                    MotivoCantidadMovida(ctx_, l.Producto, l.Cantidad, lineas == &devueltos);
                !motivo.isEmpty()) {
                platform::ui::dialogs().message(motivo, platform::ui::Icon::Warning);
                return std::nullopt;
            }
    // The larger side is measured, not the difference: 100.00 against 130.00 is checked as 130.00.
    // Two huge sides that nearly cancel out would otherwise slip under the cap.
    if (const QString motivo =
            MotivoTopeDocumento(std::max(suma(devueltos), suma(llevados)), QStringLiteral("del cambio"));
        !motivo.isEmpty()) {
        platform::ui::dialogs().message(motivo, platform::ui::Icon::Warning);
        return std::nullopt;
    }
    TCambioGuardado g;
    // Worked out once, before the document starts, so a repeated attempt writes the same
    // difference.
    g.Dif = Diferencia(devueltos, llevados);
    try {
        // Written again whole when another till's document meets it on the same rows.
        enDocumento(ctx_.cnn, [&] { registrarUnaVez(devueltos, llevados, g); });
    } catch (const std::exception& e) {
        // A DbError carries its own message text, which replaces the generic what(). The numbers
        // already put in g are dropped with it, since nullopt is returned.
        QString detalle = QString::fromUtf8(e.what());
        if (const auto* db = dynamic_cast<const DbError*>(&e))
            detalle = db->message();
        platform::logWarning(QStringLiteral("Cambios"), detalle);
        platform::ui::dialogs().message(
            QStringLiteral("No se pudo realizar el cambio, no se guardó ningún cambio: ") + detalle,
            platform::ui::Icon::Error);
        return std::nullopt;
    }
    return g;
}

// The body of the document, which may run more than once for one exchange. It therefore shows no
// dialogs, lets every exception out and assigns the numbers in g afresh on each run. It expects
// lines already rounded and checked by Registrar.
void TCambios::registrarUnaVez(const std::vector<TRenglonCambio>& devueltos,
                               const std::vector<TRenglonCambio>& llevados, TCambioGuardado& g) {
    {
        // The products of both sides are gathered into one call, made before any number is drawn
        // or stock moved. The 0 paired with each product is the same one ModExistencia gets below;
        // keep the two equal.
        std::vector<std::pair<int, int>> existencias;
        for (const auto* lineas : {&devueltos, &llevados})
            for (const TRenglonCambio& l : *lineas)
                existencias.emplace_back(l.Producto, 0);
        TExistencias::Bloquear(ctx_.cnn, std::move(existencias));
        // One reading of the clock dates the header, the lines and the note, so they all carry the
        // same moment.
        const QDateTime ahora = platform::Clock::now();
        marcar("Cambio");
        g.Id = static_cast<int>(SiguienteConsecutivo(ctx_.cnn, 18));
        execCount(
            ctx_.cnn,
            QStringLiteral("INSERT INTO Tbl_App_SaldosCambios (Id, Total, Fecha, Usuario, Credito, Corte) "
                           "VALUES (:id, :total, :fecha, :usuario, FALSE, FALSE)"),
            {{QStringLiteral("id"), g.Id},
             {QStringLiteral("total"), g.Dif},
             {QStringLiteral("fecha"), ahora},
             {QStringLiteral("usuario"), ctx_.ConfUsuario}});
        // Writes one side of the exchange. The sign goes into the stock move and the stored
        // Cantidad but not into Subtotal: taking 2 at 65.00 stores -2 and 130.00. Total repeats
        // the difference of the whole exchange on every line, so it must not be added up across
        // lines.
        const auto renglones = [&](const std::vector<TRenglonCambio>& lineas, double signo,
                                   const QString& tipo) {
            for (const TRenglonCambio& l : lineas) {
                TProducto p(ctx_);
                // A product that can't be loaded throws instead of being skipped, so the exchange
                // is never saved with a line missing.
                if (!p.SelProductoParaGuardarVenta(QString::number(l.Producto)) || p.Id() == 0)
                    throw DbError(QStringLiteral("No existe el producto %1").arg(l.Producto));
                marcar("Existencia");
                const double exAct = p.ModExistencia(QVVenta, 0, signo * l.Cantidad, g.Id);
                marcar("Renglon");
                execCount(ctx_.cnn,
                          QStringLiteral(
                              "INSERT INTO Tbl_App_KardexCambios (Codigo, Nombre, Precio, Cantidad, "
                              "Subtotal, Total, Fecha, Tipo, Saldo, Costo, Usuario, Corte, ExAct) VALUES "
                              "(:codigo, :nombre, :precio, :cantidad, :subtotal, :total, :fecha, :tipo, "
                              ":saldo, :costo, :usuario, FALSE, :exact)"),
                          {{QStringLiteral("codigo"), l.Producto},
                           {QStringLiteral("nombre"), p.Nombre()},
                           {QStringLiteral("precio"), l.Precio},
                           {QStringLiteral("cantidad"), signo * l.Cantidad},
                           {QStringLiteral("subtotal"), RedondeaMoneda(l.Cantidad * l.Precio)},
                           {QStringLiteral("total"), g.Dif},
                           {QStringLiteral("fecha"), ahora},
                           {QStringLiteral("tipo"), tipo},
                           {QStringLiteral("saldo"), g.Id},
                           {QStringLiteral("costo"), p.Costo()},
                           {QStringLiteral("usuario"), ctx_.ConfUsuario},
                           {QStringLiteral("exact"), exAct}});
            }
        };
        // Returned goods go in before the taken ones go out, so a product on both sides has its
        // returned units counted first.
        renglones(devueltos, +1, QStringLiteral("Entrada"));
        renglones(llevados, -1, QStringLiteral("Salida"));

        marcar("Nota");
        g.Nota = static_cast<int>(
            nextCounter(ctx_.cnn, QStringLiteral("Tbl_App_Consecutivos"), QStringLiteral("Notas")));
        // The note turns the sign round, since it sees the difference from the shop's side: -30.00
        // becomes a sale of 30.00 in cash, while 30.00 in the customer's favour becomes -30.00.
        execCount(ctx_.cnn,
                  QStringLiteral(
                      "INSERT INTO Tbl_App_Saldos (Id, Total, Efectivo, EfectivoPagado, Cambio, Fecha, "
                      "Tipo, Descuento, Tarjeta, Cheque, Factura, Credito, Usuario, Dolares, "
                      "TipoDeCambio, Corte, Apartado, Sincronizado) VALUES (:id, :total, :total, :total, 0, "
                      ":fecha, 'Venta', 0, 0, 0, '0', FALSE, :usuario, 0, :tc, FALSE, FALSE, FALSE)"),
                  {{QStringLiteral("id"), g.Nota},
                   {QStringLiteral("total"), -g.Dif},
                   {QStringLiteral("fecha"), ahora},
                   {QStringLiteral("usuario"), ctx_.ConfUsuario},
                   {QStringLiteral("tc"), ctx_.ConfTipoCambio}});
        if (ctx_.ConfNubeVentas == QLatin1String("1"))
            RegistrarAccionWeb(ctx_.cnn, QStringLiteral("Tbl_App_Saldos"), QStringLiteral("N"), g.Nota);
        // Adds a line to the note's detail without touching stock, which the exchange lines have
        // already moved. The one amount serves as price, subtotal and total.
        const auto linea = [&](int codigo, const QString& nombre, double cantidad, double importe) {
            execCount(
                ctx_.cnn,
                QStringLiteral(
                    "INSERT INTO Tbl_App_Kardex (Codigo, Nombre, Cantidad, Precio, Subtotal, Total, "
                    "Saldo, Tipo, Fecha, Costo, Proveedor, Usuario, Corte, Sincronizado) VALUES (:codigo, "
                    ":nombre, :cantidad, :importe, :importe, :importe, :saldo, 'Venta', :fecha, 0, 0, "
                    ":usuario, FALSE, FALSE)"),
                {{QStringLiteral("codigo"), codigo},
                 {QStringLiteral("nombre"), nombre},
                 {QStringLiteral("cantidad"), cantidad},
                 {QStringLiteral("importe"), importe},
                 {QStringLiteral("saldo"), g.Nota},
                 {QStringLiteral("fecha"), ahora},
                 {QStringLiteral("usuario"), ctx_.ConfUsuario}});
        };
        marcar("RenglonesNota");
        linea(888888, QStringLiteral("Cambios de Mercancía"), 1, g.Dif);
        // The headings and product names that follow are there to be read: with quantity and
        // amount zero they leave the note's sums alone. Only the 888888 line carries the
        // difference.
        linea(0, QStringLiteral("Productos a Cambiar"), 0, 0);
        for (const TRenglonCambio& l : devueltos)
            linea(l.Producto, l.Nombre, 0, 0);
        linea(0, QStringLiteral("Productos que se llevo el cliente"), 0, 0);
        for (const TRenglonCambio& l : llevados)
            linea(l.Producto, l.Nombre, 0, 0);
        // A voucher number is drawn only when the difference favours the customer; an even
        // exchange or one he pays for uses none up.
        if (ctx_.ConfValeCambio == QLatin1String("1") && g.Dif > 0) {
            marcar("Vale");
            // The counter keeps the last voucher number used.
            g.Vale = static_cast<int>(nextCounter(ctx_.cnn, QStringLiteral("Tbl_App_Consecutivos"),
                                                  QStringLiteral("Vales"))) +
                     1;
        }
        // The last point at which a throw still undoes the whole exchange.
        marcar("Commit");
    }
}

// With no exchanges stored, MAX gives null and the answer is 0.
int TCambios::UltimoCambio() const {
    return scalar(ctx_.cnn, QStringLiteral("SELECT MAX(Id) FROM Tbl_App_SaldosCambios")).toInt();
}

void TCambios::CargarHistorial(TModeloFilas& modelo) const {
    modelo.Cargar(ctx_.cnn,
                  QStringLiteral("SELECT * FROM Tbl_App_SaldosCambios ORDER BY Fecha DESC, Id DESC"));
}

// Returned lines show a positive Cantidad and taken ones a negative one, as they were stored.
void TCambios::CargarDetalle(TModeloFilas& modelo, int cambio) const {
    modelo.Cargar(ctx_.cnn,
                  QStringLiteral("SELECT Codigo, SUBSTR(Nombre, 1, 255) AS Nombre, Cantidad, Precio FROM "
                                 "Tbl_App_KardexCambios WHERE Saldo = :saldo ORDER BY Id"),
                  {{QStringLiteral("saldo"), cambio}});
}

// Fdata has one row per exchange line, with the header's values repeated on each. The left joins
// keep a line whose product or header is gone, leaving those columns null. The barcode is an R
// before the exchange number, such as R57.
ReportData TCambios::DatosTicket(int cambio) const {
    ReportData d;
    QSqlQuery q = exec(ctx_.cnn, QString::fromUtf8(kTicketCambio), {{QStringLiteral("cambio"), cambio}});
    d.setDataset(QStringLiteral("Fdata"), Dataset::fromQuery(q));
    QSqlQuery t = exec(ctx_.cnn, QStringLiteral("SELECT * FROM View_App_Datos"));
    d.setDataset(QStringLiteral("FdatosCancelaciones"), Dataset::fromQuery(t));
    return d;
}

// Prints only when the sale printer setting is 1 or 2, and that same value picks the format. Zero
// or fewer copies prints nothing.
void TCambios::ImprimirTicket(int cambio) const {
    if (ctx_.ConfImpVenta != 1 && ctx_.ConfImpVenta != 2)
        return;
    TAjustesImpresion a;
    a.Formato = ctx_.ConfImpVenta;
    a.Impresora = ctx_.ConfNImpVenta;
    a.Copias = ctx_.ConfCImpVenta;
    a.Modo = ctx_.ConfHImpVenta == 1 ? 1 : 2;
    if (a.Copias <= 0)
        return;
    // Read once, so all copies show the same data.
    const ReportData d = DatosTicket(cambio);
    // Mode 1 makes a single call and leaves the number of copies to the settings passed with it.
    if (a.Modo == 1) {
        TImpresion(ctx_).Imprimir(QStringLiteral("Cambio"), a, d);
        return;
    }
    // The preview opens once per copy, as the shop has it set.
    for (int i = 0; i < a.Copias; ++i)
        TImpresion(ctx_).Imprimir(QStringLiteral("Cambio"), a, d);
}

// The voucher uses the ticket's datasets, with its own number added as the variable Id. It goes to
// the preview whatever the sale printer settings say.
void TCambios::ImprimirVale(int cambio, int vale) const {
    ReportData d = DatosTicket(cambio);
    d.setVariable(QStringLiteral("Id"), vale);
    TImpresion(ctx_).Previsualizar(QStringLiteral("ValeCambio"), d);
}

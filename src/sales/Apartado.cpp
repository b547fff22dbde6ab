/*
 * Keeps layaways: creates one with its first payment, adds lines to an open one, reads its header
 * back and prints its receipt. Guardar and Agregar do their writes inside enDocumento, itself
 * inside GuardarDocumento, and both send their lines through renglones, which may also move stock.
 * The header's total is repeated on every line, so the two must change together. Cambio is what
 * was paid less the total: above zero it is change, below zero it is the balance still owed. A
 * Factura other than 0 closes a layaway to further lines.
 */
#include "sales/Apartado.h"

#include "platform/core/Clock.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "sales/DocumentoMostrador.h"
#include "sales/ImpresionNota.h"
#include "sales/LineasVenta.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/Impresion.h"
#include "shell/Redondeo.h"
#include "shell/TopeDocumento.h"

#include <stdexcept>

using namespace platform::db;
using platform::report::Dataset;
using platform::report::ReportData;

namespace {

// The receipt's lines with the layaway's own header on each: its payments, balance, due date,
// wallet payment and dollars, never those of a sale note that shares its number. The two last
// fields are those of a payment receipt, which the same templates print.
constexpr const char* kReciboApartado = R"(
SELECT A.Id, A.Codigo, A.Nombre, A.Precio, A.Cantidad, A.Subtotal, A.Total, A.Fecha, A.Tipo, A.Saldo,
 A.Costo, A.TotalIVA, A.SubTotalIVA, A.PrecioSIVA, A.PrecioEspecial, A.IEPS, A.TotalIEPS, A.ISH,
 A.TotalISH, A.Unidad,
 S.Efectivo AS efectivo, S.Cambio AS cambio, S.Tarjeta AS tarjeta, S.Cheque AS cheque,
 S.InfoDescuento AS InfoDesc, S.TipoDeCambio AS TC, CASE WHEN S.FechaVencimiento > :cero THEN S.FechaVencimiento END AS FechaVen, S.Abonado AS Abonado,
 (SELECT J.Nombre FROM Tbl_App_Vendedores J WHERE J.Id = S.Vendedor) AS Vendedor,
 S.InfoExtra AS InformacionExtra, S.Dolares AS Dolares, S.Total AS SaldoAnt, -S.Cambio AS SaldoActual,
 S.Descuento AS Descuento, S.Monedero AS PagoMonedero,
 P.CodigoProveedor AS CodProveedor,
 COALESCE(NULLIF(P.CodigoDeBarras, ''), CAST(A.Codigo AS VARCHAR(20))) AS CodBarras,
 P.Descripcion AS DescripcionProd,
 (SELECT G.Nombre FROM Tbl_App_Familias G WHERE G.Id = P.Familia) AS NomFamilia,
 (SELECT T.Nombre FROM Tbl_App_Usuarios T WHERE T.Id = A.Usuario) AS NomUsuario,
 'R' || A.Saldo AS Barcode, 0.0001 AS DescuentoProd, 0.0001 AS PrecioEspecialSIVA,
 0 AS EsAbono, CAST(NULL AS DOUBLE PRECISION) AS AbonadoAntes
FROM Tbl_App_KardexApartados A
JOIN Tbl_App_SaldosApartados S ON S.Id = A.Saldo
LEFT JOIN Tbl_App_Productos P ON P.Id = A.Codigo
WHERE A.Saldo = :id
)";

// The due date of a layaway that was not asked for one.
const QDateTime kFechaCero(QDate(1899, 12, 30), QTime(0, 0));

} // namespace

// Tells the AlMarcar hook, when one is set, which step comes next. It is called in the middle of
// the transaction, and nothing here catches what the hook throws, so an exception from it stops
// the save.
void TApartado::marcar(const char* paso) const {
    if (AlMarcar)
        AlMarcar(QString::fromLatin1(paso));
}

// The left join keeps a layaway readable when its customer no longer exists; only the name is then
// lacking. Nothing is returned when no layaway has that Id.
std::optional<TCabeceraApartado> TApartado::Leer(int Id) const {
    const auto r =
        first(ctx_.cnn,
              QStringLiteral("SELECT A.Id, A.Cliente, C.Nombre, A.Total, A.Abonado, A.Efectivo, "
                             "A.Tarjeta, A.Cheque, A.Dolares, A.Monedero, A.Cambio, A.Factura FROM "
                             "Tbl_App_SaldosApartados A LEFT JOIN Tbl_App_Clientes C ON C.Id = "
                             "A.Cliente WHERE A.Id = :id"),
              {{QStringLiteral("id"), Id}});
    if (!r)
        return std::nullopt;
    TCabeceraApartado c;
    // Values are taken by position, so this list and the SELECT above must keep the same order. A
    // null amount reads as 0.
    c.Id = r->value(0).toInt();
    c.Cliente = r->value(1).toInt();
    c.NombreCliente = text(r->value(2));
    c.Total = r->value(3).toDouble();
    c.Abonado = r->value(4).toDouble();
    c.Efectivo = r->value(5).toDouble();
    c.Tarjeta = r->value(6).toDouble();
    c.Cheque = r->value(7).toDouble();
    c.Dolares = r->value(8).toDouble();
    c.Monedero = r->value(9).toDouble();
    c.Cambio = r->value(10).toDouble();
    c.Factura = r->value(11).toInt();
    return c;
}

// Writes one row per ticket line and, where set so, takes the goods from stock. It opens no
// transaction of its own: the caller must be inside one, or a failure halfway would leave some
// lines and stock movements without the rest. `total` is the whole layaway's total, copied onto
// each row, not the line's amount.
void TApartado::renglones(int Id, const TTicket& t, double total) {
    // With the setting at 0 the goods leave stock when they are laid away; with another value this
    // method leaves stock alone.
    const bool mueve = ctx_.ConfExistenciaApartados == 0;
    for (const TLineaTicket& l : t.Lineas()) {
        TRenglonDocumento r = RenglonDocumento(ctx_, l, t.IVAConf);
        const TPartida& p = r.Partida;
        // Bound for every line, with a product card or without one, so its price, commission and
        // supplier are used below only where ConFicha is set.
        TProducto& prod = *r.Producto;
        const double precio1 = r.ConFicha ? prod.Precio1() : 0;
        // The list price with this line's taxes, unless the line was sold at another price.
        const double tasas = (p.IVACantidad > 0 ? p.IVAPorcentaje : 0) +
                             (p.IEPSCantidad > 0 ? p.IEPSPorcentaje : 0) +
                             (p.ISHCantidad > 0 ? p.ISHPorcentaje : 0);
        // A list price of 100 with 16 % IVA gives 116 when the line was sold at 100 before taxes,
        // but plain 100 when it was sold at 90. The rates are added together, not applied one on
        // top of another: 8 % and 16 % make 24 %.
        const double especial = precio1 != p.PrecioBruto ? precio1 : precio1 + precio1 * tasas / 100;
        // Type 1 is a percentage of the net price, any other type an amount per unit. With a net
        // price of 200, a commission of 5 and 3 units, type 1 gives 200 * 5 / 100 * 3 = 30 and the
        // others 5 * 3 = 15. A line without a product card earns none.
        const double comision = !r.ConFicha ? 0
                                : prod.ComisionTipo() == 1
                                    ? p.PrecioNeto * prod.ComisionCant() / 100 * l.Cantidad
                                    : prod.ComisionCant() * l.Cantidad;
        // Stays a null number when stock is not moved, so the row's ExAct is NULL rather than a 0
        // that would read as a stock count.
        QVariant exAct(QMetaType::fromType<double>());
        // Id 0 is a line with no product behind it, which has no stock to move.
        if (mueve && r.Id != 0) {
            marcar("Existencia");
            // A line at a negative price gives its goods back.
            exAct = prod.ModExistencia(QVVenta, t.Almacen, p.PrecioNeto < 0 ? l.Cantidad : -l.Cantidad, Id);
        }
        marcar("Renglon");
        // The column names mislead: Subtotal takes the line's full amount (p.Total), SubTotalIVA
        // takes p.Subtotal, and Total takes the layaway's total. Agregar adds up Subtotal to get
        // the new total, so swapping these would spoil the balance. Corte starts as FALSE on each
        // row.
        execCount(
            ctx_.cnn,
            QStringLiteral(
                "INSERT INTO Tbl_App_KardexApartados (Codigo, Nombre, Cantidad, PrecioSIVA, Precio, "
                "SubTotalIVA, "
                "Subtotal, Iva, TotalIVA, IEPS, TotalIEPS, ISH, TotalISH, PrecioEspecial, Total, Fecha, "
                "Tipo, "
                "Saldo, Costo, Proveedor, Vendedor, Usuario, Corte, Comision, Unidad, ExAct) VALUES "
                "(:codigo, "
                ":nombre, :cantidad, :preciosiva, :precio, :subtotaliva, :subtotal, :iva, :totaliva, :ieps, "
                ":totalieps, :ish, :totalish, :especial, :total, :fecha, 'Apartado', :saldo, :costo, "
                ":proveedor, "
                ":vendedor, :usuario, FALSE, :comision, :unidad, :exact)"),
            {{QStringLiteral("codigo"), r.Id},
             {QStringLiteral("nombre"), l.Nombre},
             {QStringLiteral("cantidad"), l.Cantidad},
             {QStringLiteral("preciosiva"), p.PrecioBruto},
             {QStringLiteral("precio"), p.PrecioNeto},
             {QStringLiteral("subtotaliva"), p.Subtotal},
             {QStringLiteral("subtotal"), p.Total},
             // A line at a negative price keeps its negative taxes: its parts add up to its amount.
             {QStringLiteral("iva"), p.IVACantidad != 0 ? p.IVAPorcentaje : 0.0},
             {QStringLiteral("totaliva"), p.IVACantidad},
             {QStringLiteral("ieps"), p.IEPSCantidad != 0 ? p.IEPSPorcentaje : 0.0},
             {QStringLiteral("totalieps"), p.IEPSCantidad},
             {QStringLiteral("ish"), p.ISHCantidad != 0 ? p.ISHPorcentaje : 0.0},
             {QStringLiteral("totalish"), p.ISHCantidad},
             {QStringLiteral("especial"), especial},
             {QStringLiteral("total"), total},
             {QStringLiteral("fecha"), platform::Clock::now()},
             {QStringLiteral("saldo"), Id},
             {QStringLiteral("costo"), r.Costo},
             {QStringLiteral("proveedor"), r.ConFicha ? prod.Proveedor() : 0},
             {QStringLiteral("vendedor"), t.Vendedor},
             {QStringLiteral("usuario"), ctx_.ConfUsuario},
             {QStringLiteral("comision"), comision},
             {QStringLiteral("unidad"), r.Unidad},
             {QStringLiteral("exact"), exAct}});
    }
}

// Saves a new layaway: header, first payment, lines and wallet movement stand or fall together.
// The cap is checked first, before any number is taken. The header returned is the one built here
// from the values written, not read back from the database; on a refusal or a failed save nothing
// is returned.
std::optional<TCabeceraApartado> TApartado::Guardar(const TDatosApartado& d) {
    const TTicket& t = d.Ticket;
    if (!TotalDocumentoAdmitido(t.Total, QStringLiteral("del apartado")))
        return std::nullopt;
    TCabeceraApartado c;
    double pesos = 0;
    // Folds the payments into the columns the tables have. Several payments of one kind add up.
    for (const TPagoCobro& p : d.Cobro.pagos) {
        switch (p.medio) {
        case TMetodoPago::QVEfectivo:
            pesos += p.cantidad;
            break;
        case TMetodoPago::QVDolares:
            // Kept in dollars here; they are turned into pesos once, when Efectivo is worked out
            // below.
            c.Dolares += p.cantidad;
            break;
        // Debit and credit cards share one column.
        case TMetodoPago::QVTarjetaDebito:
        case TMetodoPago::QVTarjetaCredito:
            c.Tarjeta += p.cantidad;
            break;
        // Transfers are added to the cheques, so Cheque alone does not tell which of the two was
        // used.
        case TMetodoPago::QVCheque:
        case TMetodoPago::QVTransferencia:
            c.Cheque += p.cantidad;
            break;
        case TMetodoPago::QVMonedero:
            c.Monedero += p.cantidad;
            break;
        default:
            break;
        }
    }
    // Efectivo already holds the dollars in pesos: 100 pesos and 10 dollars at a rate of 17 give
    // 270. Whoever reads both columns must not add Dolares again.
    c.Efectivo = pesos + c.Dolares * ctx_.ConfTipoCambio;
    c.Abonado = RedondeaMoneda(SumaPagos(d.Cobro.pagos, ctx_.ConfTipoCambio));
    c.Total = RedondeaMoneda(t.Total);
    // Both sides are rounded before the subtraction and the result once more, so that no stray
    // fraction is left as a balance. Paying 300 on a total of 1000 gives -700, which the receipt
    // shows with its sign turned as a balance of 700.
    c.Cambio = RedondeaMoneda(c.Abonado - c.Total);
    c.Cliente = t.Cliente.Id;
    c.NombreCliente = t.Cliente.Nombre;
    const bool ok = GuardarDocumento(QStringLiteral("Apartado"), [&] {
        // Stops before the transaction begins, so no number is used up. Without this check there
        // would be no wallet to take the amount from.
        if (c.Monedero > 0 && !t.HayMonedero())
            throw std::runtime_error("El pago con monedero no tiene un monedero electrónico en la venta");
        // Taken once so that the header and its first payment carry the same moment; the lines
        // read the clock for themselves.
        const QDateTime ahora = platform::Clock::now();
        enDocumento(ctx_.cnn, [&] {
            marcar("Consecutivo");
            // Counter 17 numbers the layaways and counter 25, further down, their payments. This
            // number is needed first, as the payment, the lines and the wallet movement all refer
            // to it.
            c.Id = static_cast<int>(SiguienteConsecutivo(ctx_.cnn, 17));
            marcar("Cabecera");
            // Factura starts at 0, which is what Agregar later takes as still open. Descuento is
            // stored only when a discount was chosen and its amount is above zero after rounding;
            // otherwise it is 0. Without a due date the column gets kFechaCero instead of a null,
            // and the receipt's query turns it back into a blank.
            execCount(
                ctx_.cnn,
                QStringLiteral(
                    "INSERT INTO Tbl_App_SaldosApartados (Id, Total, Fecha, Tipo, Descuento, Credito, "
                    "Cliente, "
                    "Vendedor, Usuario, Corte, Efectivo, Tarjeta, Cheque, Cambio, Abonado, InfoDescuento, "
                    "FechaVencimiento, InfoExtra, Almacen, Cancelado, Factura, Dolares, TipoDeCambio, "
                    "Monedero) "
                    "VALUES (:id, :total, :fecha, 'Apartado', :descuento, FALSE, :cliente, :vendedor, "
                    ":usuario, "
                    "FALSE, :efectivo, :tarjeta, :cheque, :cambio, :abonado, :infodescuento, :vence, "
                    ":infoextra, "
                    ":almacen, FALSE, 0, :dolares, :tc, :monedero)"),
                {{QStringLiteral("id"), c.Id},
                 {QStringLiteral("total"), c.Total},
                 {QStringLiteral("fecha"), ahora},
                 {QStringLiteral("descuento"),
                  RedondeaMoneda(t.DescuentoCant) > 0 && t.DescuentoElegido ? *t.DescuentoElegido : 0.0},
                 {QStringLiteral("cliente"), c.Cliente},
                 {QStringLiteral("vendedor"), t.Vendedor},
                 {QStringLiteral("usuario"), ctx_.ConfUsuario},
                 {QStringLiteral("efectivo"), c.Efectivo},
                 {QStringLiteral("tarjeta"), c.Tarjeta},
                 {QStringLiteral("cheque"), c.Cheque},
                 {QStringLiteral("cambio"), c.Cambio},
                 {QStringLiteral("abonado"), c.Abonado},
                 {QStringLiteral("infodescuento"), d.InfoDescuento},
                 {QStringLiteral("vence"),
                  d.FechaVencimiento ? QDateTime(*d.FechaVencimiento, QTime(0, 0)) : kFechaCero},
                 {QStringLiteral("infoextra"), d.Cobro.infoExtra},
                 {QStringLiteral("almacen"), t.Almacen},
                 {QStringLiteral("dolares"), c.Dolares},
                 {QStringLiteral("tc"), ctx_.ConfTipoCambio},
                 {QStringLiteral("monedero"), c.Monedero}});
            marcar("Pago");
            const qint64 pago = SiguienteConsecutivo(ctx_.cnn, 25);
            // The first payment gets its own row even when nothing was paid down. Its Total is
            // everything handed over, change included, so it matches the header's Abonado. The
            // wallet's code is NULL unless the wallet paid a part.
            execCount(
                ctx_.cnn,
                QStringLiteral(
                    "INSERT INTO Tbl_App_SaldosPagosApartados (Id, Total, Fecha, Efectivo, Tarjeta, Cheque, "
                    "Monedero, CodigoMonedero, Cambio, Apartado, Cliente, Usuario, Cancelado, Credito, "
                    "Corte) "
                    "VALUES (:id, :total, :fecha, :efectivo, :tarjeta, :cheque, :monedero, :codigo, :cambio, "
                    ":apartado, :cliente, :usuario, FALSE, FALSE, FALSE)"),
                {{QStringLiteral("id"), pago},
                 {QStringLiteral("total"), c.Abonado},
                 {QStringLiteral("fecha"), ahora},
                 {QStringLiteral("efectivo"), c.Efectivo},
                 {QStringLiteral("tarjeta"), c.Tarjeta},
                 {QStringLiteral("cheque"), c.Cheque},
                 // The wallet's part is kept apart from the tenders the drawer holds.
                 {QStringLiteral("monedero"), c.Monedero},
                 {QStringLiteral("codigo"), c.Monedero > 0 ? QVariant(t.IdentificadorMonedero)
                                                           : QVariant(QMetaType::fromType<QString>())},
                 {QStringLiteral("cambio"), c.Cambio},
                 {QStringLiteral("apartado"), c.Id},
                 {QStringLiteral("cliente"), c.Cliente},
                 {QStringLiteral("usuario"), ctx_.ConfUsuario}});
            // Passes the rounded total, so that the lines repeat exactly what the header holds.
            renglones(c.Id, t, c.Total);
            // What the wallet paid leaves the wallet, as on a sale.
            if (c.Monedero > 0)
                MoverMonedero(ctx_, t.IdentificadorMonedero, -c.Monedero, c.Id, 0,
                              QStringLiteral("Aplicación de Puntos"), QStringLiteral("Retiro"), 0, "Monedero",
                              [this](const char* m) { marcar(m); });
            marcar("Commit");
        });
    });
    if (!ok)
        return std::nullopt;
    return c;
}

// Adds a ticket's lines to a layaway that is still open, then works out its total and balance
// again. No payment is taken here. Nothing is returned when the save fails or the sum goes over
// the cap; otherwise the header is read back as stored.
std::optional<TCabeceraApartado> TApartado::Agregar(int Id, const TTicket& t) {
    // What it holds and what is added are one layaway: their sum meets the cap, as it is read
    // inside the transaction.
    double tenia = 0;
    const bool ok = GuardarDocumento(QStringLiteral("AgregarApartado"), [&] {
        enDocumento(ctx_.cnn, [&] {
            const Params id{{QStringLiteral("id"), Id}};
            // Read inside the transaction: another till may have charged it meanwhile.
            const auto abierto =
                first(ctx_.cnn,
                      QStringLiteral("SELECT Factura FROM Tbl_App_SaldosApartados WHERE Id = :id") +
                          ctx_.cnn.dialect().forUpdate(),
                      id);
            // A Factura other than 0 means the layaway has been charged. The exception leaves
            // before any line is written or stock moved.
            if (!abierto || abierto->value(0).toInt() != 0)
                throw std::runtime_error("El apartado no existe o ya está cobrado");
            const double anterior =
                scalar(ctx_.cnn, QStringLiteral("SELECT Total FROM Tbl_App_SaldosApartados WHERE Id = :id"),
                       id)
                    .toDouble();
            // Carried out of the transaction so that the cap check after it works on the same sum
            // as the one just below.
            tenia = anterior;
            // Over the cap the block ends normally with nothing written; since that is no failure
            // of the save, the check after the transaction is what turns it into an empty result.
            if (!MotivoTopeDocumento(anterior + t.Total, {}).isEmpty())
                return;
            // The new lines carry the old total for a moment; the last update of this block puts
            // the new one on all of them.
            renglones(Id, t, anterior);
            marcar("Total");
            // Added up from all the lines, old and new, instead of adding the ticket's total to
            // the old one, so the header cannot drift from its lines. Lines of 600 and an addition
            // of 250 give 850; with 300 paid, Cambio becomes -550.
            const double total = RedondeaMoneda(
                scalar(
                    ctx_.cnn,
                    QStringLiteral(
                        "SELECT COALESCE(SUM(Subtotal), 0) FROM Tbl_App_KardexApartados WHERE Saldo = :id"),
                    id)
                    .toDouble());
            // The paid total stays: the balance grows by what was added.
            execCount(ctx_.cnn,
                      QStringLiteral("UPDATE Tbl_App_SaldosApartados SET Total = :total, Cambio = "
                                     "COALESCE(Abonado, 0) - :total WHERE Id = :id"),
                      {{QStringLiteral("total"), total}, {QStringLiteral("id"), Id}});
            // The earlier lines repeat the total too, so they are updated along with the new ones.
            execCount(ctx_.cnn,
                      QStringLiteral("UPDATE Tbl_App_KardexApartados SET Total = :total WHERE Saldo = :id"),
                      {{QStringLiteral("total"), total}, {QStringLiteral("id"), Id}});
            marcar("Commit");
        });
    });
    if (!ok || !TotalDocumentoAdmitido(tenia + t.Total, QStringLiteral("del apartado")))
        return std::nullopt;
    // Read back because Cambio was worked out by the database and Abonado was never loaded here.
    return Leer(Id);
}

// Builds the receipt's data: the lines as a dataset, plus the fields comunes adds and the
// customer's name. The order clause is appended to the query, so kReciboApartado must end with its
// WHERE. The zero date is 30 December 1899 and the limit bound here is 1 January 1900, so the
// query's test fails for it and gives a null.
ReportData TApartado::DatosRecibo(int Id) const {
    ReportData d;
    const QString orden = OrdenRenglones(ctx_);
    // A layaway without a due date keeps the zero date, which the receipt leaves out.
    QSqlQuery q = exec(
        ctx_.cnn, QString::fromUtf8(kReciboApartado) + orden,
        {{QStringLiteral("id"), Id}, {QStringLiteral("cero"), QDateTime(QDate(1900, 1, 1), QTime(0, 0))}});
    const Dataset lineas = Dataset::fromQuery(q);
    const auto c = Leer(Id);
    // A layaway that can't be read gives a null customer and an empty name instead of stopping the
    // receipt.
    TImpresionNota(ctx_).comunes(d, lineas, c ? QVariant(c->Cliente) : QVariant());
    d.setVariable(QStringLiteral("nombrecliente"), c ? c->NombreCliente : QString());
    return d;
}

// The print settings are looked at first, so that no receipt is queried when there is nothing to
// print to.
void TApartado::ImprimeApartado(int Id) const {
    const TAjustesImpresion a = AjustesImpresion(ctx_, TDocumentoImpresion::Apartado);
    if (!HayImpresion(a))
        return;
    TImpresion(ctx_).Imprimir(QStringLiteral("Apartado"), a, DatosRecibo(Id));
}

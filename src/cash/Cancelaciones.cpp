/*
 * Takes sales and remisiones back out of the books. The public operations share one shape: read
 * the document, refuse or warn, ask the user, and then make their writes in one transaction,
 * turning an exception into a message and a failure result. Cancelling a note also returns its
 * stock, wallet points, cash and bank deposits, then copies its rows to the archive tables and
 * deletes them; returning a line does the same for that line and lowers the note's amounts. A card
 * charge is the exception in the order, since it is reversed at the terminal before the
 * transaction starts. The remaining methods feed the lists on screen and build the printed ticket
 * from the rows those operations leave behind.
 */
#include "cash/Cancelaciones.h"
#include "cash/ImportesNota.h"

#include "cards/ReversoTarjeta.h"
#include "finance/Bancos.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "products/Existencias.h"
#include "products/Producto.h"
#include "sales/EdicionTicket.h"
#include "sales/LineasVenta.h"
#include "sales/PartidaCobrada.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/Impresion.h"
#include "shell/Redondeo.h"

#include <QSqlRecord>
#include <algorithm>
#include <cmath>

using namespace platform::db;
using platform::report::Dataset;
using platform::report::ReportData;
using platform::ui::Icon;

namespace {

// A notice and not a refusal: CancelarVenta shows it and carries on with the cancellation.
const char* const kFacturada =
    "La nota que estas cancelando, se encuentra facturada, recuerda generar la factura "
    "de egreso correspondiente!";
// Refuses both cancelling and erasing a credit note, as the instalment rows that its payments
// refer to would be deleted with it.
const char* const kCreditoConPagos =
    "No puedes cancelar una nota a crédito que ya tiene un pago, o primero debes de "
    "cancelar los pagos. Gracias!";
const char* const kRecargaAplicada =
    "No puedes cancelar la venta por que existe una recarga o pago de servicio generado!";
// Covers two cases: no reversal object was given, or the reversal threw.
const char* const kSinConexion = "No hay conexión con el servidor!";
// Shown when the claim on the card charge finds it taken or altered, and when the header is gone
// by the time the transaction looks for it.
const char* const kYaCancelada = "La nota ya fue cancelada o borrada en otra caja, gracias!";
// Marks a card sale's charge data while its reversal is in course at one till.
const QChar kEnReverso = u'~';
// The answer to a return whose transaction gave nothing back and left no specific reason in
// rechazo.
const char* const kDevCambiada =
    "El producto ya fue devuelto o la nota cancelada en otra caja, por favor verifícalo, gracias!";
// A notice only, the return goes on after it.
const char* const kDevFacturada = "La nota a la cual estas haciendo la devolución se encuentra facturada, no "
                                  "olvides hacer la factura de egreso correspondiente!";
const char* const kDevRecarga =
    "No puedes cancelar el producto ya que la recarga o pago de servicio fue aplicada!";
const char* const kDevExcede =
    "No puedes devolver mas productos de los capturados en la compra!, por favor revisa "
    "la cantidad e inténtalo de nuevo. Gracias!";
const char* const kDevCancelaToda = "Por favor cancela toda la venta!";
// Used before the question and again inside the transaction, because a credit sale with more than
// one instalment has no single row the return could be taken from.
const char* const kDevPlazos =
    "No se puede realizar una devolución en una venta a plazos, por favor cancela toda "
    "la venta y vuelve a realizar la venta para el correcto cálculo de intereses y "
    "abonos. Gracias!";
const char* const kDevExcedeCredito =
    "El total de la devolución, excede el saldo del crédito, y no es posible hacer la devolución";
const char* const kDevCero =
    "La cantidad a devolver debe ser mayor a 0, por favor revisa la cantidad. Gracias!";

// The columns of a sale line, copied by name into its archives.
const char* const kColumnasKardex =
    "Codigo, Nombre, Precio, Cantidad, Subtotal, Total, Fecha, Tipo, Saldo, Costo, PrecioEspecial, Vendedor, "
    "Proveedor, Iva, PrecioSIVA, TotalIVA, Usuario, Corte, Comision, Unidad, ExAct, Almacen, IEPS, "
    "TotalIEPS, "
    "Monedero, MonederoId, ISH, TotalISH, SubTotalIVA, Movimiento, PendientesEntrega, Descuento, "
    "PrecioEspecialSIVA, Sincronizado, ExistenciaMovida";
// Fills both the INSERT and the SELECT side of the archive copy, so each name has to exist in the
// sales table and in its archive. Id is in the list, unlike in the line columns, so an archived
// header keeps its note number and can be found by it.
const char* const kColumnasSaldos =
    "Id, Total, Fecha, Tipo, Descuento, Efectivo, Cambio, Factura, Iva, Credito, TipoIva, Cliente, Vendedor, "
    "Tarjeta, Cheque, EfectivoPagado, Usuario, Corte, FechaFactura, InfoDescuento, InfoExtra, "
    "ClienteFactura, "
    "Dolares, TipoDeCambio, Cuenta, MetodoPago, Apartado, SaldoActual, SaldoAnterior, Mercadotecnia, "
    "Almacen, "
    "Monedero, SaldoMonedero, SubTotal, TotalIVA, TotalIEPS, TotalISH, Sincronizado, DatosEVO, BoucherEVO";
const char* const kColumnasRemision =
    "Codigo, Nombre, Precio, Cantidad, Subtotal, Total, Fecha, Tipo, Saldo, Costo, PrecioEspecial, Vendedor, "
    "Proveedor, Iva, PrecioSIVA, TotalIVA, Usuario, Corte, Comision, IEPS, TotalIEPS, ISH, TotalISH, "
    "SubTotalIVA, Descuento";

// The texts above hold accented letters in UTF-8, so they are decoded as such here; passing them
// through a Latin-1 conversion would garble them.
void avisarCancelacion(const char* texto, Icon icono = Icon::Information) {
    platform::ui::dialogs().message(QString::fromUtf8(texto), icono);
}

// Ends the catch blocks of the operations: the cause goes to the log and to the user under the
// same heading, `que`.
void falloCancelacion(const QString& que, const std::exception& e) {
    QString detalle = QString::fromUtf8(e.what());
    // A database error carries its own message, which is preferred to the plain what() text.
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        detalle = db->message();
    platform::logWarning(QStringLiteral("Cancelaciones"), que + QStringLiteral(": ") + detalle);
    platform::ui::dialogs().message(que + QStringLiteral(", no se guardó ningún cambio: ") + detalle,
                                    Icon::Error);
}

Dataset consultaCancelaciones(Connection& cnn, const QString& sql, const Params& p = {}) {
    QSqlQuery q = exec(cnn, sql, p);
    return Dataset::fromQuery(q);
}

// Gives the stock of a sold line back in the sale's warehouse; a line sold at a negative price
// had brought goods in, so it takes them out again. The product's total stock afterwards.
double devolverExistencia(TContexto& ctx, int codigo, double precio, int almacen, double cantidad, int nota) {
    // Lines with a code of zero or less, and products that can't be selected, move no stock and
    // report a total of 0, which the callers then store as ExAct.
    if (codigo <= 0)
        return 0;
    TProducto p(ctx);
    if (!p.SelProductoParaGuardarVenta(QString::number(codigo)))
        return 0;
    // With a quantity of 3, a line priced 50 passes 3 and a line priced -50 passes -3.
    return p.ModExistencia(QVVenta, almacen, precio < 0 ? -cantidad : cantidad, nota);
}

// Takes `puntos` off the wallet row `id` and records it as a cancellation of the note.
void quitarMonedero(Connection& cnn, qint64 id, double puntos, int nota, double cantidadProducto,
                    const QString& producto, double precio) {
    // The change and the new balance come from one statement, so the balance written to the
    // history below is the one this update produced. A negative `puntos` adds instead: -20 raises
    // the wallet by 20. A null balance counts as 0.
    const auto r =
        first(cnn,
              QStringLiteral("UPDATE Tbl_App_Monedero SET Cantidad = COALESCE(Cantidad, 0) - :puntos "
                             "WHERE Id = :id RETURNING CodigoMonedero, Cantidad"),
              {{QStringLiteral("puntos"), puntos}, {QStringLiteral("id"), id}});
    if (!r)
        return; // the wallet was deleted: nothing to take the points from
    // The history keeps the movement with its sign as seen by the wallet: taking 5 points is
    // stored as -5, giving 20 back as 20.
    exec(cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_KardexMonedero (CodigoMonedero, Nota, Familia, CantidadProducto, "
             "Producto, CantidadAbonada, Tipo, Saldo, PrecioProducto) VALUES (:codigo, :nota, 'NA', "
             ":cantidadProducto, :producto, :abonada, 'Cancelación', :saldo, :precio)"),
         {{QStringLiteral("codigo"), r->value(0)},
          {QStringLiteral("nota"), nota},
          {QStringLiteral("cantidadProducto"), cantidadProducto},
          {QStringLiteral("producto"), producto},
          {QStringLiteral("abonada"), -puntos},
          {QStringLiteral("saldo"), r->value(1)},
          {QStringLiteral("precio"), precio}});
}

// The refund leaves the drawer: the sale's cashier's accumulated cash falls by it, while the
// sale is still in an open shift (a closed one's cash was already counted and cleared).
void bajarEfectivoAcumulado(Connection& cnn, const QVariant& usuario, double cantidad) {
    // Rounded in the statement itself so the balance stays at centavos: 100.10 less 0.20 is stored
    // as 99.90. The cast is there because databases such as PostgreSQL define ROUND with a number
    // of decimals for NUMERIC only. A cashier without a row is left without one.
    exec(
        cnn,
        QStringLiteral(
            "UPDATE Tbl_Tmp_EfectivoAcumulado SET CantidadAcumulada = ROUND(CAST(COALESCE(CantidadAcumulada, "
            "0) - :cantidad AS NUMERIC), 2) WHERE Usuario = :usuario"),
        {{QStringLiteral("cantidad"), cantidad}, {QStringLiteral("usuario"), usuario}});
}

// Whether any instalment of the credit sale `nota` has a payment.
bool tienePagos(Connection& cnn, const Params& n) {
    // Payments know their instalment and not the note, so they are reached through the
    // instalment's Documento.
    return scalar(cnn,
                  QStringLiteral("SELECT COUNT(K.Id) FROM Tbl_App_KardexCredito K JOIN Tbl_App_Credito C ON "
                                 "C.Id = K.Credito WHERE C.Documento = :nota"),
                  n)
               .toInt() > 0;
}

// The sale's header, lines and instalments.
void borrarVenta(Connection& cnn, const Params& n) {
    // In the line table the column Saldo holds the note's number. The archive copies read from
    // these same rows, so a caller that archives has to do it before coming here, and the three
    // deletes need the caller's transaction to stand or fall together.
    exec(cnn, QStringLiteral("DELETE FROM Tbl_App_Kardex WHERE Saldo = :nota"), n);
    exec(cnn, QStringLiteral("DELETE FROM Tbl_App_Saldos WHERE Id = :nota"), n);
    exec(cnn, QStringLiteral("DELETE FROM Tbl_App_Credito WHERE Documento = :nota"), n);
}

} // namespace

// Reports the name of a step to whoever set AlMarcar, and does nothing when nobody did. It is
// called in the middle of open transactions, so an exception thrown by the hook leaves the
// operation the same way a failed statement does.
void TCancelaciones::marcar(const char* paso) {
    if (AlMarcar)
        AlMarcar(QString::fromLatin1(paso));
}

bool TCancelaciones::recargaAplicada(int movimiento) {
    // The newest answer for the movement decides: "000" followed by a later, different code no
    // longer counts as applied, and a movement with no answer doesn't either.
    return text(scalar(ctx_.cnn,
                       QStringLiteral("SELECT ResponseCode FROM Tbl_Rec_Respuestas WHERE Movimiento = :m "
                                      "ORDER BY Id DESC LIMIT 1"),
                       {{QStringLiteral("m"), movimiento}})) == QLatin1String("000");
}

bool TCancelaciones::ventaConRecargaAplicada(const Params& n) {
    // The movement numbers are read out and the query is finished before recargaAplicada runs
    // queries of its own on the same connection. The search stops at the first applied one.
    QSqlQuery m = exec(
        ctx_.cnn,
        QStringLiteral("SELECT Movimiento FROM Tbl_App_Kardex WHERE Saldo = :nota AND Movimiento > 0"), n);
    std::vector<int> movimientos;
    while (m.next())
        movimientos.push_back(m.value(0).toInt());
    m.finish();
    return std::any_of(movimientos.begin(), movimientos.end(),
                       [this](int mov) { return recargaAplicada(mov); });
}

// Works in three stages: checks and the question with no transaction open, then the card reversal,
// then cancelarUnaVez inside the transaction. It returns false when nothing was cancelled, whether
// refused, declined or failed. `evo` and `reembolso` may be null and are written only on success,
// so a caller must not read them after a false.
bool TCancelaciones::CancelarVenta(int nota, const QString& motivo, QString* evo, TReembolso* reembolso) {
    auto& dlg = platform::ui::dialogs();
    Connection& cnn = ctx_.cnn;
    const Params n{{QStringLiteral("nota"), nota}};
    try {
        // Read without a lock, for the checks and the question only; cancelarUnaVez reads the
        // header again under lock. DatosEVO is the exception: the value seen here is the one
        // handed on, because the stored one is replaced by the mark below.
        const auto s =
            first(cnn,
                  QStringLiteral("SELECT Factura, Credito, DatosEVO, Almacen, EfectivoPagado, Usuario, "
                                 "Corte FROM Tbl_App_Saldos WHERE Id = :nota"),
                  n);
        if (!s)
            return false;
        if (text(s->value(0)) != QLatin1String("0"))
            avisarCancelacion(kFacturada);
        // Asked before the confirmation, so the user isn't made to confirm something that will be
        // refused.
        if (s->value(1).toBool() && tienePagos(cnn, n)) {
            avisarCancelacion(kCreditoConPagos);
            return false;
        }
        if (!dlg.ask(QStringLiteral("Estas seguro de querer eliminar toda la venta de la nota No. %1???")
                         .arg(nota)))
            return false;
        // Has to come before the card is touched: a refusal after the reversal would leave a
        // standing sale whose charge was already paid back.
        if (ventaConRecargaAplicada(n)) {
            avisarCancelacion(kRecargaAplicada);
            return false;
        }
        QString voucher;
        const QString datosEVO = text(s->value(2));
        // Empty charge data means there is nothing to reverse at a terminal, and the voucher stays
        // empty.
        if (!datosEVO.isEmpty()) {
            // Without the terminal's reversal the charge would stay on the customer's card.
            if (!reverso_) {
                avisarCancelacion(kSinConexion, Icon::Warning);
                return false;
            }
            // The sale is claimed in a statement of its own before the terminal is called, so a
            // second till cancelling it never pays the charge back again; no lock is held while the
            // terminal answers.
            const Params marca{{QStringLiteral("nota"), nota},
                               {QStringLiteral("evo"), datosEVO},
                               {QStringLiteral("marca"), QString(kEnReverso + datosEVO.left(254))}};
            // A leading mark means another cancellation holds the charge. Otherwise the update
            // matches only while DatosEVO is still what was read, so of two tills with the same
            // reading one changes 1 row and goes on and the other changes 0 and stops. The mark is
            // one character plus at most 254 of the data, 255 in all; the full text stays in
            // datosEVO for putting it back.
            if (datosEVO.startsWith(kEnReverso) ||
                exec(cnn,
                     QStringLiteral("UPDATE Tbl_App_Saldos SET DatosEVO = :marca WHERE Id = :nota AND "
                                    "DatosEVO = :evo"),
                     marca)
                        .numRowsAffected() != 1) {
                avisarCancelacion(kYaCancelada, Icon::Warning);
                return false;
            }
            // Gives the claim up by putting the original charge data back, provided the mark is
            // still in place. Without it a failed reversal would leave the note marked, and each
            // later attempt would be answered with kYaCancelada.
            const auto soltar = [&] {
                exec(cnn,
                     QStringLiteral("UPDATE Tbl_App_Saldos SET DatosEVO = :evo WHERE Id = :nota AND "
                                    "DatosEVO = :marca"),
                     marca);
            };
            std::optional<QString> r;
            try {
                // Called with no transaction open. The two failures are told apart: an exception
                // is logged and shown as a lost connection, while an empty result ends the
                // cancellation with no message from here. Both release the claim first.
                r = reverso_->Revertir(datosEVO);
            } catch (const std::exception& e) {
                platform::logWarning(QStringLiteral("CancelarEVO"), QString::fromUtf8(e.what()));
                soltar();
                avisarCancelacion(kSinConexion, Icon::Warning);
                return false;
            }
            if (!r) {
                soltar();
                return false;
            }
            // What the terminal returned is kept aside and reaches the caller only if the database
            // part succeeds as well.
            voucher = *r;
        }

        // Written again whole when another till's document meets it on the same rows.
        TReembolso devuelto;
        // cancelarUnaVez assigns both fields of `devuelto` and adds to neither, so a repeated try
        // leaves the figures of the last one and not a double refund.
        if (!enDocumentoCon(cnn, [&] { return cancelarUnaVez(nota, motivo, datosEVO, devuelto); })) {
            avisarCancelacion(kYaCancelada, Icon::Warning);
            return false;
        }
        if (evo)
            *evo = voucher;
        if (reembolso)
            *reembolso = devuelto;
        return true;
    } catch (const std::exception& e) {
        falloCancelacion(QStringLiteral("No se pudo cancelar la nota No. %1").arg(nota), e);
        return false;
    }
}

// One try of the whole cancellation inside the caller's transaction; false when the note is gone.
bool TCancelaciones::cancelarUnaVez(int nota, const QString& motivo, const QString& datosEVO,
                                    TReembolso& reembolso) {
    Connection& cnn = ctx_.cnn;
    const Params n{{QStringLiteral("nota"), nota}};
    // The header is taken before anything is decided, so two tills cancelling the same note go one
    // after the other and the second finds it gone.
    const auto s =
        first(cnn,
              QStringLiteral("SELECT Factura, Credito, DatosEVO, Almacen, EfectivoPagado, Usuario, "
                             "Corte FROM Tbl_App_Saldos WHERE Id = :nota") +
                  cnn.dialect().forUpdate(),
              n);
    if (!s)
        return false;
    // The cash the sale kept goes back to the customer; what it left on credit comes off the debt
    // (a credit with payments is never cancelled, so its balance is all of it).
    reembolso.Efectivo = s->value(4).toDouble();
    // The open balances of the instalments are added up: 300 and 200 give 500. A cash sale gives
    // 0, and so does a credit sale without instalment rows, whose SUM is null.
    reembolso.Credito =
        s->value(1).toBool()
            ? scalar(cnn, QStringLiteral("SELECT SUM(Saldo) FROM Tbl_App_Credito WHERE Documento = :nota"), n)
                  .toDouble()
            : 0.0;
    // The archive keeps the charge's data, not the mark of its reversal in course.
    if (!datosEVO.isEmpty())
        exec(cnn, QStringLiteral("UPDATE Tbl_App_Saldos SET DatosEVO = :evo WHERE Id = :nota"),
             {{QStringLiteral("evo"), datosEVO}, {QStringLiteral("nota"), nota}});
    // The header's warehouse serves for the whole sale, so each line goes back to this one.
    const int almacen = s->value(3).toInt();
    {
        // The lines are held in memory because the loop that follows writes through the same
        // connection. `tomada` is settled while reading, from what the line recorded as moved, its
        // quantity and what is still to be delivered.
        struct Linea {
            int codigo;
            QString nombre;
            double precio, cantidad, monedero;
            qint64 monederoId;
            int movimiento;
            double tomada; // what the stock gave for the line: what comes back
        };
        std::vector<Linea> lineas;
        QSqlQuery q =
            exec(cnn,
                 QStringLiteral("SELECT Codigo, Nombre, Precio, Cantidad, Monedero, MonederoId, "
                                "Movimiento, ExistenciaMovida, PendientesEntrega FROM Tbl_App_Kardex "
                                "WHERE Saldo = :nota ORDER BY Id"),
                 n);
        while (q.next())
            lineas.push_back(
                {q.value(0).toInt(), text(q.value(1)), q.value(2).toDouble(), q.value(3).toDouble(),
                 q.value(4).toDouble(), q.value(5).toLongLong(), q.value(6).toInt(),
                 ExistenciaTomadaPorLinea(ctx_, q.value(7), q.value(3).toDouble(), q.value(8).toDouble())});
        q.finish();
        // The stock rows of the whole sale are requested in one call before the first of them
        // changes, rather than one by one as the loop reaches them.
        std::vector<std::pair<int, int>> existencias;
        for (const Linea& l : lineas)
            existencias.emplace_back(l.codigo, almacen);
        TExistencias::Bloquear(cnn, std::move(existencias));
        // One moment serves for the inventory rows, the archived header and the bank reversal, so
        // they can be matched by date.
        const QDateTime ahora = platform::Clock::now();
        for (const Linea& l : lineas) {
            // Goods still waiting for their delivery never left: nothing of them comes back.
            if (l.tomada != 0) {
                marcar("Existencia");
                // The total after the goods are back, which the inventory row below keeps as
                // ExAct.
                const double exAct = devolverExistencia(ctx_, l.codigo, l.precio, almacen, l.tomada, nota);
                marcar("Inventario");
                // Records what came back to the shelf and not what was sold: a line of 5 for which
                // the stock gave 3 is written as 3.
                exec(cnn,
                     QStringLiteral(
                         "INSERT INTO Tbl_App_KardexCanceladasInv (Codigo, Nombre, Cantidad, Fecha, Tipo, "
                         "Usuario, ExAct, Saldo, Corte) VALUES (:codigo, :nombre, :cantidad, :fecha, "
                         "'Cancelación', :usuario, :exact, :nota, FALSE)"),
                     {{QStringLiteral("codigo"), l.codigo},
                      {QStringLiteral("nombre"), l.nombre},
                      {QStringLiteral("cantidad"), l.tomada},
                      {QStringLiteral("fecha"), ahora},
                      {QStringLiteral("usuario"), ctx_.ConfUsuario},
                      {QStringLiteral("exact"), exAct},
                      {QStringLiteral("nota"), nota}});
            }
            // Points the line earned for the customer are taken away again, from the wallet stored
            // on the line itself.
            if (l.monedero > 0) {
                marcar("Monedero");
                quitarMonedero(cnn, l.monederoId, l.monedero, nota, l.cantidad, l.nombre, l.precio);
            }
            // Detaches the top-up from a note that is about to be deleted. CancelarVenta has
            // already refused the sales whose top-up was applied.
            if (l.movimiento > 0)
                exec(cnn, QStringLiteral("UPDATE Tbl_Rec_Movimientos SET Nota = 0 WHERE Id = :id"),
                     {{QStringLiteral("id"), l.movimiento}});
        }
        // Points the sale spent come back to the wallet they were taken from.
        QSqlQuery pagos =
            exec(cnn,
                 QStringLiteral("SELECT CodigoMonedero, CantidadAbonada FROM Tbl_App_KardexMonedero "
                                "WHERE Nota = :nota AND Tipo = 'Retiro' AND Producto = "
                                "'Aplicación de Puntos'"),
                 n);
        // Read out completely first, since quitarMonedero inserts into the very table this query
        // reads.
        std::vector<std::pair<QString, double>> aplicados;
        while (pagos.next())
            aplicados.emplace_back(text(pagos.value(0)), pagos.value(1).toDouble());
        pagos.finish();
        for (const auto& [codigo, abonada] : aplicados) {
            // Should several wallets share the code, the one with the lowest Id receives the
            // points. A code with no wallet is passed over.
            const auto id =
                scalar(cnn,
                       QStringLiteral("SELECT Id FROM Tbl_App_Monedero WHERE CodigoMonedero = :codigo "
                                      "ORDER BY Id LIMIT 1"),
                       {{QStringLiteral("codigo"), codigo}});
            // The stored amount is passed with its sign, so a withdrawal kept as -20 raises the
            // wallet by 20. The quantity and price are 0 because no product stands behind this
            // movement.
            if (!isNull(id))
                quitarMonedero(cnn, id.toLongLong(), abonada, nota, 0, QStringLiteral("Aplicación de Puntos"),
                               0);
        }
        marcar("Archivo");
        const QString columnas = QString::fromLatin1(kColumnasKardex);
        // The lines are copied by column name, so the order of columns in the two tables doesn't
        // matter. The line's own Id isn't among them.
        exec(cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_KardexCanceladas (%1) SELECT %1 FROM Tbl_App_Kardex WHERE Saldo = "
                 ":nota")
                 .arg(columnas),
             n);
        // The line holds the stock as it was after the sale; the archive shows it with the sold
        // goods back. A line of 3 that recorded 12 is archived with 15.
        exec(cnn,
             QStringLiteral(
                 "UPDATE Tbl_App_KardexCanceladas SET ExAct = ExAct + Cantidad WHERE Saldo = :nota"),
             n);
        const QString cabecera = QString::fromLatin1(kColumnasSaldos);
        // The header goes over with three more facts: when it was cancelled, by which user and
        // why. DatosDiseno later finds the latest cancellation by this date.
        exec(cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_SaldosCanceladas (%1, FechaCancelacion, UsuarioCancelacion, Motivo) "
                 "SELECT %1, :fecha, :usuario, :motivo FROM Tbl_App_Saldos WHERE Id = :nota")
                 .arg(cabecera),
             {{QStringLiteral("fecha"), ahora},
              {QStringLiteral("usuario"), ctx_.ConfUsuario},
              {QStringLiteral("motivo"), motivo},
              {QStringLiteral("nota"), nota}});
        // The sale added its cash to the accumulated cash only under a cash limit.
        if (ctx_.ConfLimiteEfectivo != 0 && !s->value(6).toBool())
            bajarEfectivoAcumulado(cnn, s->value(5), s->value(4).toDouble());
        // Money the sale put in a bank account leaves it with the sale.
        marcar("Bancos");
        RevertirDepositosVenta(cnn, nota, ahora);
        // Recorded in the same transaction as the deletion, so neither is kept without the other.
        RegistrarAccionWeb(cnn, QStringLiteral("Tbl_App_Saldos"), QStringLiteral("C"), nota);
        marcar("Borrado");
        // Comes after the archive copies, which read these rows and would otherwise find nothing
        // to copy.
        borrarVenta(cnn, n);
        marcar("Commit");
    }
    return true;
}

// Removes the note without a trace in the archives. Unlike CancelarVenta it returns no stock,
// wallet points, cash, deposits or card charge; it deletes the header, lines and instalments and
// nothing else.
bool TCancelaciones::BorrarVenta(int nota) {
    Connection& cnn = ctx_.cnn;
    const Params n{{QStringLiteral("nota"), nota}};
    try {
        const auto s = first(cnn, QStringLiteral("SELECT Credito FROM Tbl_App_Saldos WHERE Id = :nota"), n);
        if (!s)
            return false;
        // Erasing the instalments would leave their payments pointing at nothing.
        if (s->value(0).toBool() && tienePagos(cnn, n)) {
            avisarCancelacion(kCreditoConPagos);
            return false;
        }
        if (!platform::ui::dialogs().ask(
                QStringLiteral("Estas seguro de querer borrar toda la venta de la nota No. %1???").arg(nota)))
            return false;
        // Checked in the transaction, which opens a lost session again; told after it.
        bool recarga = false;
        // When a top-up was applied the function returns early, so the transaction ends with
        // nothing written. The flag is assigned anew each time the function runs.
        enDocumento(cnn, [&] {
            recarga = ventaConRecargaAplicada(n);
            if (recarga)
                return;
            marcar("Borrado");
            borrarVenta(cnn, n);
        });
        if (recarga) {
            avisarCancelacion(kRecargaAplicada);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        falloCancelacion(QStringLiteral("No se pudo borrar la nota No. %1").arg(nota), e);
        return false;
    }
}

// Moves a remisión and its lines to their cancelled tables. No stock, wallet or cash is touched.
// It returns false without a message when the remisión doesn't exist or the user declines.
bool TCancelaciones::CancelarRemision(int id) {
    Connection& cnn = ctx_.cnn;
    const Params n{{QStringLiteral("id"), id}};
    try {
        if (!first(cnn, QStringLiteral("SELECT Id FROM Tbl_App_SaldosRemisiones WHERE Id = :id"), n))
            return false;
        if (!platform::ui::dialogs().ask(QStringLiteral("Estas seguro de querer cancelar la remisión?")))
            return false;
        enDocumento(cnn, [&] {
            // The same list names the target and the source columns, so a column added to it must
            // exist in both tables.
            const QString lineas = QString::fromLatin1(kColumnasRemision);
            exec(cnn,
                 QStringLiteral("INSERT INTO Tbl_App_KardexRemisionesCanceladas (%1) SELECT %1 FROM "
                                "Tbl_App_KardexRemisiones WHERE Saldo = :id")
                     .arg(lineas),
                 n);
            marcar("Archivo");
            // Id is copied too, which keeps the remisión's number in the archive; the date and the
            // user of the cancellation are added after the list.
            const QString cabecera = QStringLiteral(
                "Id, Total, Fecha, Tipo, Descuento, Efectivo, Cambio, Factura, Iva, Credito, TipoIva, "
                "Cliente, "
                "Vendedor, Tarjeta, Cheque, EfectivoPagado, Usuario, Corte, FechaFactura, InfoDescuento, "
                "InfoExtra, "
                "ClienteFactura, Dolares, TipoDeCambio, Activa, Nota");
            exec(cnn,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_SaldosRemisionesCanceladas (%1, FechaCancelacion, "
                     "UsuarioCancelacion) SELECT %1, :fecha, :usuario FROM Tbl_App_SaldosRemisiones WHERE "
                     "Id = :id")
                     .arg(cabecera),
                 {{QStringLiteral("fecha"), platform::Clock::now()},
                  {QStringLiteral("usuario"), ctx_.ConfUsuario},
                  {QStringLiteral("id"), id}});
            // Deleted only once both copies exist, because the copies select from these tables.
            exec(cnn, QStringLiteral("DELETE FROM Tbl_App_KardexRemisiones WHERE Saldo = :id"), n);
            exec(cnn, QStringLiteral("DELETE FROM Tbl_App_SaldosRemisiones WHERE Id = :id"), n);
        });
        return true;
    } catch (const std::exception& e) {
        falloCancelacion(QStringLiteral("No se pudo cancelar la remisión No. %1").arg(id), e);
        return false;
    }
}

// Returns `q` units of the sale line whose Id is `renglon`. Refusals and amounts are worked out
// first and the user is asked; then the transaction locks the rows, checks that nothing moved
// meanwhile, and writes. An empty result means refused, declined or failed, and nothing was
// returned. Otherwise the result describes the return, with the Id of its inventory row for the
// ticket.
std::optional<TDevolucion> TCancelaciones::DevolverProducto(int renglon, double q) {
    auto& dlg = platform::ui::dialogs();
    Connection& cnn = ctx_.cnn;
    try {
        // The values are picked by position all the way down, inside the transaction too, so a
        // column added to this SELECT belongs at its end. Before using them for writing, the
        // transaction compares the line's quantity with the one read here.
        const auto l = first(
            cnn,
            QStringLiteral("SELECT K.Codigo, K.Nombre, K.Precio, K.Cantidad, K.Monedero, "
                           "K.MonederoId, K.Movimiento, K.Saldo, K.PrecioSIVA, K.Iva, K.IEPS, "
                           "S.Factura, S.Credito, S.Almacen, S.Usuario, S.Corte, K.Subtotal, K.TotalISH "
                           "FROM Tbl_App_Kardex K JOIN Tbl_App_Saldos S ON S.Id = K.Saldo "
                           "WHERE K.Id = :id"),
            {{QStringLiteral("id"), renglon}});
        // The line as it was charged, needed to price again what stays after a partial return.
        const auto cobrada = LineaCobrada(cnn, renglon);
        if (!l || !cobrada)
            return std::nullopt;
        const int codigo = l->value(0).toInt();
        const QString nombre = text(l->value(1));
        const double precio = l->value(2).toDouble(), cantidad = l->value(3).toDouble();
        const double monedero = l->value(4).toDouble();
        const int movimiento = l->value(6).toInt(), nota = l->value(7).toInt();
        const bool credito = l->value(12).toBool();
        const Params n{{QStringLiteral("nota"), nota}};
        // Written as a negation so that NaN, for which each comparison is false, is refused along
        // with zero and negative quantities.
        if (!(q > 0)) {
            avisarCancelacion(kDevCero, Icon::Warning);
            return std::nullopt;
        }
        // Quantities as the counter sells them, to three decimals: what is asked is the whole line
        // when it is what the line shows it holds.
        const double linea = RedondeaDecimales(cantidad, 3);
        // The whole line always goes back, whatever it holds.
        if (const QString motivo =
                RedondeaDigitos(q, 3) == linea ? QString() : MotivoCantidadMovida(ctx_, codigo, q, true);
            !motivo.isEmpty()) {
            platform::ui::dialogs().message(motivo, Icon::Warning);
            return std::nullopt;
        }
        // From here on `q` is the rounded quantity: 0.0015 becomes 0.002. With both sides at three
        // decimals, the exact comparisons with `linea` below hold.
        q = RedondeaDigitos(q, 3);
        if (text(l->value(11)) != QLatin1String("0"))
            avisarCancelacion(kDevFacturada);
        if (movimiento > 0 && recargaAplicada(movimiento)) {
            avisarCancelacion(kDevRecarga);
            return std::nullopt;
        }
        // Measured against the line as it stands, which earlier partial returns have already
        // reduced: after 1 of 3 was returned, at most 2 more can be.
        if (q > linea) {
            avisarCancelacion(kDevExcede, Icon::Warning);
            return std::nullopt;
        }
        const bool todaLaLinea = q == linea;
        // Taking back the only line whole would leave a note without lines, so the user is sent to
        // cancel the sale instead.
        if (todaLaLinea &&
            scalar(cnn, QStringLiteral("SELECT COUNT(Id) FROM Tbl_App_Kardex WHERE Saldo = :nota"), n)
                    .toInt() == 1) {
            avisarCancelacion(kDevCancelaToda, Icon::Warning);
            return std::nullopt;
        }
        // What goes back to the customer, to the centavo: the whole line's amount, or, for part of it,
        // its price times the quantity, with what is left charged again by the counter at the line's
        // price and taxes; the note then still sums its lines.
        const double importeLinea = l->value(16).toDouble();
        // What is left, to three decimals as the line shows it: 0.3 less 0.1 leaves the 0.2 a later
        // return of "0.2" takes whole.
        const double resto = RedondeaDecimales(cantidad - q, 3);
        // Filled exactly when part of the line stays. For 3 units charged 10.00 in all at 3.333
        // each, returning 1 leaves 2 units with a target of 10.00 less 3.33, which is 6.67.
        std::optional<TPartida> queda;
        if (!todaLaLinea)
            queda = PartidaCobrada(ctx_, *cobrada, resto, 0,
                                   RedondeaMoneda(importeLinea - RedondeaMoneda(precio * q)));
        // The refund is what the line loses, not price times quantity: if the 2 remaining units
        // come out at 6.66, the customer gets 3.34 and the two still add up to 10.00. For a whole
        // line it is the line's full amount.
        const double a = RedondeaMoneda(importeLinea - (queda ? queda->Total : 0));
        std::optional<QSqlRecord> parcialidad;
        if (credito) {
            QSqlQuery c = exec(cnn,
                               QStringLiteral("SELECT Id, Saldo FROM Tbl_App_Credito WHERE Documento = :nota "
                                              "ORDER BY Id"),
                               n);
            int cuantas = 0;
            while (c.next()) {
                ++cuantas;
                parcialidad = c.record();
            }
            // One instalment or none can go on. With a single one, `parcialidad` holds just that
            // row.
            if (cuantas > 1) {
                avisarCancelacion(kDevPlazos);
                return std::nullopt;
            }
            // More can't come off the debt than is still owed: a balance of 80 refuses a return of
            // 100, while a balance of exactly 100 allows it. This is an early answer for the user;
            // the transaction decides again.
            if (parcialidad && parcialidad->value(1).toDouble() < a) {
                avisarCancelacion(kDevExcedeCredito);
                return std::nullopt;
            }
        }
        if (!dlg.ask(
                QStringLiteral("Estas seguro de querer cancelar el producto \"%1\" de la venta No. \"%2???")
                    .arg(nombre)
                    .arg(nota)))
            return std::nullopt;

        // Written again whole when another till's document meets it on the same rows; the user is
        // asked only once, before.
        const char* rechazo = nullptr;
        // An empty result leaves the return undone. The reason travels outside in `rechazo`,
        // because the message is shown only after the transaction has ended and its rows are free.
        const auto hecha = enDocumentoCon(cnn, [&]() -> std::optional<TDevolucion> {
            // Cleared on each try, so that a reason left by an earlier try isn't shown for the
            // outcome of a later one.
            rechazo = nullptr;
            // The note and then its line are taken before they change, in the order its cancellation
            // takes them: a return or cancellation made meanwhile at another till leaves the line with
            // another quantity, and this return is refused.
            const QString paraCambiar = cnn.dialect().forUpdate();
            const bool notaViva =
                first(cnn, QStringLiteral("SELECT Id FROM Tbl_App_Saldos WHERE Id = :nota") + paraCambiar, n)
                    .has_value();
            const auto ahoraLinea =
                first(cnn,
                      QStringLiteral("SELECT Cantidad, ExistenciaMovida, PendientesEntrega "
                                     "FROM Tbl_App_Kardex WHERE Id = :id") +
                          paraCambiar,
                      {{QStringLiteral("id"), renglon}});
            // An exact comparison is right here: both numbers come from the same column, so an
            // untouched line gives the identical value.
            if (!notaViva || !ahoraLinea || ahoraLinea->value(0).toDouble() != cantidad)
                return std::nullopt;
            // What is returned comes first out of the goods still to deliver: those the customer no
            // longer waits for, and, when the line waits for its delivery to move the stock, those
            // that never left it.
            const double pendientes = std::max(0.0, ahoraLinea->value(2).toDouble());
            // For a line of 10 with 4 undelivered and 5 returned, these 4 are no longer owed to
            // the customer and only 1 unit really comes back from their hands.
            const double sinEntregar = std::min(q, pendientes);
            // The part of the line the stock never gave. In that example, if the stock gave 6 of
            // the 10, this is 4.
            const double sinMover =
                cantidad - ExistenciaTomadaPorLinea(ctx_, ahoraLinea->value(1), cantidad, pendientes);
            // Only what exceeds the unmoved part goes back on the shelf: 5 less 4 is 1. Had the
            // stock given all 10 at the sale, the unmoved part would be 0 and all 5 would go back.
            const double aExistencia = RedondeaDecimales(q - std::min(q, sinMover), 3);
            double bajaCredito = a;
            // The credit is decided on again as it is now, taken: a payment made at another till
            // since the question would otherwise be returned past, leaving a negative balance.
            if (credito) {
                // The instalments are locked as they are read, so no payment can change their
                // balance between this check and the update below.
                const QList<QSqlRecord> plazos =
                    rows(cnn,
                         QStringLiteral("SELECT Id, Saldo, Cantidad FROM Tbl_App_Credito WHERE Documento = "
                                        ":nota ORDER BY Id") +
                             paraCambiar,
                         n);
                // A credit that took its invoice's total drops by the returned goods' part of it;
                // the rest stays open on the invoice for its credit note.
                const auto centavosDe = [](double v) { return qRound64(RedondeaMoneda(v) * 100); };
                // Counted in whole centavos, 12.30 as 1230, so that the comparison of `b` with `c`
                // is exact. It is read before the line changes and so includes the goods being
                // returned.
                const qint64 antes = centavosDe(
                    scalar(cnn,
                           QStringLiteral(
                               "SELECT COALESCE(SUM(Subtotal), 0) FROM Tbl_App_Kardex WHERE Saldo = :nota"),
                           n)
                        .toDouble());
                // Giving back a discount line raises the note, and the credit with it.
                const qint64 c = centavosDe(a);
                // The helper is given a positive amount in both directions; for a negative return
                // the sign is taken off before and put back after. When it answers with the same
                // centavos, `bajaCredito` simply stays at the goods' amount.
                if (const qint64 b =
                        c < 0 ? -BajaCreditoNota(cnn, nota, antes, -c) : BajaCreditoNota(cnn, nota, antes, c);
                    b != c)
                    bajaCredito = static_cast<double>(b) / 100.0;
                // The balance is compared with what the credit will really drop by, which can
                // differ from the amount used in the check before the question.
                if (plazos.size() > 1)
                    rechazo = kDevPlazos;
                else if (!plazos.isEmpty() && plazos.first().value(1).toDouble() < bajaCredito)
                    rechazo = kDevExcedeCredito;
                // Up to this point rows have been locked but none written, so leaving here changes
                // nothing.
                if (rechazo)
                    return std::nullopt;
                // The fresh row replaces the one read before the question. It also has the column
                // Cantidad in third place, which the earlier query lacks and the update below
                // needs.
                parcialidad = plazos.isEmpty() ? std::nullopt : std::optional<QSqlRecord>(plazos.first());
            }
            // The product's stock row in the sale's warehouse is locked before anything is
            // written.
            TExistencias::Bloquear(cnn, {{codigo, l->value(13).toInt()}});
            const QDateTime ahora = platform::Clock::now();
            // The top-up is freed only now, once the return is certain.
            if (movimiento > 0)
                exec(cnn, QStringLiteral("UPDATE Tbl_Rec_Movimientos SET Nota = 0 WHERE Id = :id"),
                     {{QStringLiteral("id"), movimiento}});
            if (monedero > 0) {
                marcar("Monedero");
                // Points go back in proportion: of 10 points on a line of 4, returning 1 takes
                // 2.50. A whole line gives up its points exactly, without passing through the
                // division.
                const double r = todaLaLinea ? monedero : RedondeaMoneda(monedero / cantidad * q);
                quitarMonedero(cnn, l->value(5).toLongLong(), r, nota, cantidad, nombre, precio);
                // The line keeps the points it still stands for, 7.50 in that example, so a later
                // return takes its share of those and not of the original 10.
                exec(cnn, QStringLiteral("UPDATE Tbl_App_Kardex SET Monedero = :r WHERE Id = :id"),
                     {{QStringLiteral("r"), RedondeaMoneda(monedero - r)}, {QStringLiteral("id"), renglon}});
            }
            marcar("Importes");
            // Every amount the return lowers is worked out here and stored to the centavo, so the
            // note lands on what it shows, never on the residue of a subtraction.
            const auto menos = [&](const QVariant& v, double cuanto, const QString& que) {
                // An amount that was null stays null instead of turning into a negative refund.
                // `que` names the amount being checked.
                return isNull(v) ? v
                                 : QVariant(MontoValido(v.toDouble() - cuanto, que, TRangoMonto::ConSigno));
            };
            const QString deLaNota = QStringLiteral("de la nota No. %1").arg(nota);
            if (credito && parcialidad) {
                // Amount and balance fall by the same figure, so what was already paid stays the
                // same: 500 with 200 owed, less 100, becomes 400 with 100 owed, and 300 is still
                // paid.
                const QVariant cantidadCredito =
                    menos(parcialidad->value(2), bajaCredito, QStringLiteral("El crédito ") + deLaNota);
                const QVariant saldoCredito = menos(parcialidad->value(1), bajaCredito,
                                                    QStringLiteral("El saldo del crédito ") + deLaNota);
                exec(cnn,
                     QStringLiteral(
                         "UPDATE Tbl_App_Credito SET Cantidad = :cantidad, Saldo = :saldo WHERE Id = :id"),
                     {{QStringLiteral("cantidad"), cantidadCredito},
                      {QStringLiteral("saldo"), saldoCredito},
                      {QStringLiteral("id"), parcialidad->value(0)}});
                // A credit the return raised (a discount line given back) owes again.
                if (RedondeaMoneda(bajaCredito) < 0)
                    exec(cnn,
                         QStringLiteral("UPDATE Tbl_App_Credito SET Pagado = FALSE, FechaLiquidacion = NULL, "
                                        "Status = :status WHERE Id = :id"),
                         {{QStringLiteral("status"),
                           RedondeaMoneda(saldoCredito.toDouble()) ==
                                   RedondeaMoneda(cantidadCredito.toDouble())
                               ? QStringLiteral("Sin Pago")
                               : QStringLiteral("Nota Parcialmente Pagada, Adeudo: ") +
                                     TextoMoneda(saldoCredito.toDouble())},
                          {QStringLiteral("id"), parcialidad->value(0)}});
            }
            // Used without a test for a missing row because the header was found and locked
            // earlier in this transaction.
            const auto cabecera = first(
                cnn,
                QStringLiteral("SELECT Total, EfectivoPagado, Efectivo FROM Tbl_App_Saldos WHERE Id = :nota"),
                n);
            Params importes{{QStringLiteral("nota"), nota},
                            {QStringLiteral("total"),
                             menos(cabecera->value(0), a, QStringLiteral("El total ") + deLaNota)}};
            // On a credit sale the return lowers the debt, so only the note's total changes and
            // its cash fields are left alone.
            if (credito) {
                exec(cnn,
                     QStringLiteral(
                         "UPDATE Tbl_App_Saldos SET Sincronizado = FALSE, Total = :total WHERE Id = :nota"),
                     importes);
            } else {
                // Cash kept and cash handed over drop together, which leaves the change as it was:
                // 150 paid out of 200 with 50 in change, less 30, becomes 120 out of 170, still
                // with 50.
                const QVariant pagado =
                    menos(cabecera->value(1), a, QStringLiteral("El efectivo pagado ") + deLaNota);
                const QVariant efectivo =
                    menos(cabecera->value(2), a, QStringLiteral("El efectivo ") + deLaNota);
                importes.insert(QStringLiteral("pagado"), pagado);
                importes.insert(QStringLiteral("efectivo"), efectivo);
                // If either amount is missing the change is stored as a null of type double and
                // not as a figure computed from a missing one.
                importes.insert(QStringLiteral("cambio"),
                                isNull(pagado) || isNull(efectivo)
                                    ? QVariant(QMetaType::fromType<double>())
                                    : QVariant(RedondeaMoneda(efectivo.toDouble() - pagado.toDouble())));
                exec(cnn,
                     QStringLiteral(
                         "UPDATE Tbl_App_Saldos SET Sincronizado = FALSE, Total = :total, EfectivoPagado "
                         "= :pagado, Efectivo = :efectivo, Cambio = :cambio WHERE Id = :nota"),
                     importes);
                // The same two conditions as in a full cancellation: a cash limit is set and the
                // sale's shift is still open. Only the returned amount leaves the drawer's count.
                if (ctx_.ConfLimiteEfectivo != 0 && !l->value(15).toBool())
                    bajarEfectivoAcumulado(cnn, l->value(14), a);
            }
            // Every line carries the note's total.
            for (const QSqlRecord& r :
                 rows(cnn, QStringLiteral("SELECT Id, Total FROM Tbl_App_Kardex WHERE Saldo = :nota"), n))
                exec(cnn,
                     QStringLiteral(
                         "UPDATE Tbl_App_Kardex SET Sincronizado = FALSE, Total = :total WHERE Id = :id"),
                     {{QStringLiteral("total"), menos(r.value(1), a, QStringLiteral("El total ") + deLaNota)},
                      {QStringLiteral("id"), r.value(0)}});
            marcar("Existencia");
            // When none of the goods return to the shelf the stock isn't moved, and its current
            // total is read for the record instead. A line with no product code records 0.
            const double exAct =
                aExistencia != 0
                    ? devolverExistencia(ctx_, codigo, precio, l->value(13).toInt(), aExistencia, nota)
                : codigo > 0 ? TExistencias::Total(cnn, codigo)
                             : 0;
            // Here the quantity is all that was returned, even if part of it never left the stock.
            // The Id goes back in the result and is what DatosDevoluciones expects for the ticket.
            const int idInv = static_cast<int>(insertReturningId(
                cnn,
                QStringLiteral(
                    "INSERT INTO Tbl_App_KardexDevolucionesInv (Codigo, Nombre, Cantidad, Fecha, Tipo, "
                    "Usuario, ExAct, Saldo, Subtotal, Corte) VALUES (:codigo, :nombre, :cantidad, :fecha, "
                    "'Devolución', :usuario, :exact, :nota, :subtotal, FALSE) RETURNING Id"),
                {{QStringLiteral("codigo"), codigo},
                 {QStringLiteral("nombre"), nombre},
                 {QStringLiteral("cantidad"), q},
                 {QStringLiteral("fecha"), ahora},
                 {QStringLiteral("usuario"), ctx_.ConfUsuario},
                 {QStringLiteral("exact"), exAct},
                 {QStringLiteral("nota"), nota},
                 {QStringLiteral("subtotal"), a}}));
            marcar("Archivo");
            // Each return is its own archive row, pointing at the line it came from; the whole line
            // keeps its own amount.
            const QString columnas = QString::fromLatin1(kColumnasKardex);
            QString origen = columnas;
            // Turns the copied quantity and amount into the returned ones. It depends on
            // "Cantidad, Subtotal" standing side by side in kColumnasKardex, spelled and spaced
            // like this; if that list is rearranged the replacement finds nothing. The other
            // columns are copied as they are at this moment, with the note's total already
            // lowered.
            origen.replace(QStringLiteral("Cantidad, Subtotal"), QStringLiteral(":q, :a"));
            exec(cnn,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_KardexDevoluciones (%1, FechaDevolucion, Renglon) SELECT %2, "
                     ":fecha, Id FROM Tbl_App_Kardex WHERE Id = :id")
                     .arg(columnas, origen),
                 {{QStringLiteral("q"), q},
                  {QStringLiteral("a"), todaLaLinea ? l->value(16).toDouble() : a},
                  {QStringLiteral("fecha"), ahora},
                  {QStringLiteral("id"), renglon}});
            // The line was archived just above, so it can go now; the web action is noted under
            // its Id before the row disappears.
            if (todaLaLinea) {
                RegistrarAccionWeb(cnn, QStringLiteral("Tbl_App_Kardex"), QStringLiteral("C"), renglon);
                exec(cnn, QStringLiteral("DELETE FROM Tbl_App_Kardex WHERE Id = :id"),
                     {{QStringLiteral("id"), renglon}});
            } else {
                // `queda` has a value in this branch, since it is filled whenever the line isn't
                // returned whole.
                GuardarPartidaCobrada(cnn, renglon, *queda);
                // Undelivered goods are used up first: with 4 pending, a return of 3 leaves 1 to
                // deliver and a return of 5 leaves none.
                if (sinEntregar > 0)
                    execCount(cnn,
                              QStringLiteral(
                                  "UPDATE Tbl_App_Kardex SET PendientesEntrega = :pendientes WHERE Id = :id"),
                              {{QStringLiteral("pendientes"), RedondeaDecimales(pendientes - sinEntregar, 3)},
                               {QStringLiteral("id"), renglon}});
            }
            // Called once the line has its final form, deleted or rewritten, so the note isn't
            // worked out from goods that have gone back.
            RecalculaImportesNota(cnn, nota);
            marcar("Commit");
            // The amount is the value of the returned goods, also for a credit that dropped by a
            // different figure; `credito` tells the caller whether it came off a debt or is cash
            // to hand over.
            return TDevolucion{codigo, nombre, q, nota, idInv, RedondeaMoneda(a), credito};
        });
        // A reason left by the last try is shown as it is; without one, the note or the line had
        // changed at another till.
        if (!hecha && rechazo)
            avisarCancelacion(rechazo);
        else if (!hecha)
            avisarCancelacion(kDevCambiada, Icon::Warning);
        return hecha;
    } catch (const std::exception& e) {
        falloCancelacion(QStringLiteral("No se pudo hacer la devolución"), e);
        return std::nullopt;
    }
}

// Reads the archive tables, so it has lines only for a note that has already been cancelled; for
// another number the lines dataset is empty. The left joins keep a line on the ticket even if its
// product no longer exists. Note 25 gets the barcode text R25.
ReportData TCancelaciones::DatosCancelacion(int nota, const QString& evo) const {
    ReportData d;
    d.setDataset(
        QStringLiteral("Fdata"),
        consultaCancelaciones(
            ctx_.cnn,
            QStringLiteral(
                "SELECT A.Id, A.Codigo, A.Nombre, A.Precio, A.Cantidad, A.Subtotal, A.Total, A.Fecha, "
                "A.Tipo, A.Saldo, A.Costo, A.TotalIVA, ") +
                ImporteSinImpuestos(QStringLiteral("A.")) +
                QStringLiteral(
                    " AS SubtotalIVA, A.PrecioSIVA, "
                    "A.PrecioEspecial, S.Efectivo AS efectivo, S.Cambio AS cambio, S.Tarjeta AS tarjeta, "
                    "S.Cheque AS cheque, S.InfoDescuento AS InfoDesc, S.Dolares, S.TipoDeCambio AS TC, "
                    "S.SaldoAnterior AS SaldoAnt, S.SaldoActual, S.Motivo AS MotivoCan, "
                    "P.CodigoProveedor AS CodProveedor, P.CodigoDeBarras AS CodBarras, "
                    "(SELECT U.Nombre FROM Tbl_App_Usuarios U WHERE U.Id = A.Usuario) AS NomUsuario, "
                    "'R' || A.Saldo AS Barcode FROM Tbl_App_KardexCanceladas A "
                    "LEFT JOIN Tbl_App_SaldosCanceladas S ON S.Id = A.Saldo "
                    "LEFT JOIN Tbl_App_Productos P ON P.Id = A.Codigo WHERE A.Saldo = :nota ORDER BY A.Id"),
            {{QStringLiteral("nota"), nota}}));
    d.setDataset(QStringLiteral("FdatosCancelaciones"),
                 consultaCancelaciones(ctx_.cnn, QStringLiteral("SELECT * FROM View_App_Datos")));
    d.setVariable(QStringLiteral("EVO"), evo);
    return d;
}

// Builds one ticket from several returns. Each Id is that of an inventory row made by
// DevolverProducto, and the ticket follows the order of `ids`; an unknown Id adds no line. The
// header comes from the live sales table, as a note survives the return of one of its lines.
ReportData TCancelaciones::DatosDevoluciones(const std::vector<int>& ids) const {
    ReportData d;
    Dataset lineas;
    for (int id : ids) {
        const Dataset una = consultaCancelaciones(
            ctx_.cnn,
            QStringLiteral(
                "SELECT A.Id, A.Codigo, A.Nombre, A.Precio, A.Cantidad, A.Subtotal, A.Total, A.Fecha, "
                "A.Tipo, "
                "A.Saldo, A.Costo, A.TotalIVA, A.PrecioSIVA * A.Cantidad AS SubtotalIVA, A.PrecioSIVA, "
                "A.PrecioEspecial, S.Efectivo AS efectivo, S.Cambio AS cambio, S.Tarjeta AS tarjeta, "
                "S.Cheque AS cheque, S.InfoDescuento AS InfoDesc, S.Dolares, S.TipoDeCambio AS TC, "
                "S.SaldoAnterior AS SaldoAnt, S.SaldoActual, "
                "(SELECT C.Motivo FROM Tbl_App_SaldosCanceladas C WHERE C.Id = A.Saldo LIMIT 1) AS "
                "MotivoCan, "
                "P.CodigoProveedor AS CodProveedor, P.CodigoDeBarras AS CodBarras, "
                "(SELECT U.Nombre FROM Tbl_App_Usuarios U WHERE U.Id = A.Usuario) AS NomUsuario, "
                "'R' AS Barcode FROM Tbl_App_KardexDevolucionesInv A "
                "LEFT JOIN Tbl_App_Saldos S ON S.Id = A.Saldo "
                "LEFT JOIN Tbl_App_Productos P ON P.Id = A.Codigo WHERE A.Id = :id"),
            {{QStringLiteral("id"), id}});
        // The first result sets the columns. The later ones come from the same SQL and so fit the
        // same layout.
        if (lineas.fields().isEmpty())
            lineas = Dataset(una.fields());
        for (int r = 0; r < una.rowCount(); ++r) {
            QVariantList fila;
            for (int c = 0; c < una.fields().size(); ++c)
                fila << una.value(r, c);
            lineas.addRow(fila);
        }
    }
    d.setDataset(QStringLiteral("Fdata"), lineas);
    d.setDataset(QStringLiteral("FdatosCancelaciones"),
                 consultaCancelaciones(ctx_.cnn, QStringLiteral("SELECT * FROM View_App_Datos")));
    d.setVariable(QStringLiteral("EVO"), QString());
    return d;
}

// Takes format, printer and copies from the sale ticket's settings. A format other than 1 or 2
// means no ticket, and the method leaves without a message.
void TCancelaciones::imprimir(const ReportData& d) const {
    TAjustesImpresion a;
    a.Formato = ctx_.ConfImpVenta;
    if (a.Formato != 1 && a.Formato != 2)
        return;
    a.Impresora = ctx_.ConfNImpVenta;
    const int copias = ctx_.ConfCImpVenta;
    // Printed copy by copy, or each copy previewed.
    a.Modo = ctx_.ConfHImpVenta == 1 ? 1 : 2;
    a.Copias = copias;
    // Mode 1 makes a single call and lets Copias carry the number; the other mode makes one call
    // for each copy. With zero copies or fewer neither does anything.
    if (a.Modo == 1) {
        if (copias >= 1)
            TImpresion(ctx_).Imprimir(QStringLiteral("Cancelacion"), a, d);
        return;
    }
    for (int i = 0; i < copias; ++i)
        TImpresion(ctx_).Imprimir(QStringLiteral("Cancelacion"), a, d);
}

// Gives the ticket design real data to show: the note cancelled last, with the higher Id winning
// between equal dates. If nothing was ever cancelled it asks for note 0.
ReportData TCancelaciones::DatosDiseno() const {
    const QVariant nota = scalar(
        ctx_.cnn, QStringLiteral("SELECT Id FROM Tbl_App_SaldosCanceladas WHERE FechaCancelacion IS NOT "
                                 "NULL ORDER BY FechaCancelacion DESC, Id DESC LIMIT 1"));
    return DatosCancelacion(nota.isNull() ? 0 : nota.toInt(), QString());
}

void TCancelaciones::ImprimirCancelacion(int nota, const QString& evo) const {
    imprimir(DatosCancelacion(nota, evo));
}

// Without returns there is no ticket; otherwise one with no lines would be printed.
void TCancelaciones::ImprimirDevoluciones(const std::vector<int>& ids) const {
    if (!ids.empty())
        imprimir(DatosDevoluciones(ids));
}

namespace {

// Appends the window's filter: one document, or those since `dias` days ago.
QString filtroPeriodo(const QString& alias, std::optional<int> id, int dias, Params& p) {
    if (id) {
        // A given document wins over the period, so a note can be looked up however old it is.
        p.insert(QStringLiteral("id"), *id);
        return QStringLiteral(" AND %1.Id = :id").arg(alias);
    }
    if (dias > 0) {
        // The period runs back from the present moment and not from midnight: 7 days asked for at
        // 15:00 start at 15:00 a week earlier. Zero or fewer days set no limit. The text begins
        // with AND, so the query it is added to must already have a WHERE.
        p.insert(QStringLiteral("desde"), platform::Clock::now().addDays(-dias));
        return QStringLiteral(" AND %1.Fecha >= :desde").arg(alias);
    }
    return {};
}

} // namespace

// filtroPeriodo fills `p` while the SQL is being put together, which is why the parameters are
// passed only afterwards. The columns have no aliases for the names, so a reader has to take them
// by position.
QSqlQuery TCancelaciones::Notas(std::optional<int> id, int dias) const {
    Params p;
    const QString sql =
        QStringLiteral("SELECT S.Id, S.Fecha, S.Total, (SELECT U.Nombre FROM Tbl_App_Usuarios U WHERE U.Id = "
                       "S.Usuario), (SELECT V.Nombre FROM Tbl_App_Vendedores V WHERE V.Id = S.Vendedor), "
                       "S.Apartado FROM Tbl_App_Saldos S WHERE S.Tipo = 'Venta'") +
        filtroPeriodo(QStringLiteral("S"), id, dias, p) + QStringLiteral(" ORDER BY S.Fecha DESC, S.Id DESC");
    return exec(ctx_.cnn, sql, p);
}

// The first column is the line's Id, which is what DevolverProducto takes as `renglon`; Codigo is
// the product.
QSqlQuery TCancelaciones::Lineas(int nota) const {
    return exec(ctx_.cnn,
                QStringLiteral("SELECT Id, Codigo, SUBSTR(Nombre, 1, 255), Cantidad, Precio, Subtotal FROM "
                               "Tbl_App_Kardex WHERE Saldo = :nota ORDER BY Id"),
                {{QStringLiteral("nota"), nota}});
}

// A note that doesn't exist gives a null, which reads as false.
bool TCancelaciones::EsApartado(int nota) const {
    return scalar(ctx_.cnn, QStringLiteral("SELECT Apartado FROM Tbl_App_Saldos WHERE Id = :nota"),
                  {{QStringLiteral("nota"), nota}})
        .toBool();
}

// Lists only the active remisiones, with the same filter and order as the sales but without the
// Apartado column.
QSqlQuery TCancelaciones::Remisiones(std::optional<int> id, int dias) const {
    Params p;
    const QString sql =
        QStringLiteral("SELECT R.Id, R.Fecha, R.Total, (SELECT U.Nombre FROM Tbl_App_Usuarios U WHERE U.Id = "
                       "R.Usuario), (SELECT V.Nombre FROM Tbl_App_Vendedores V WHERE V.Id = R.Vendedor) FROM "
                       "Tbl_App_SaldosRemisiones R WHERE R.Activa = TRUE") +
        filtroPeriodo(QStringLiteral("R"), id, dias, p) + QStringLiteral(" ORDER BY R.Fecha DESC, R.Id DESC");
    return exec(ctx_.cnn, sql, p);
}

// Takes no filter: each call reads the whole history of withdrawals, newest first.
QSqlQuery TCancelaciones::Retiros() const {
    return exec(
        ctx_.cnn,
        QStringLiteral("SELECT R.Id, R.Fecha, R.Cantidad, R.Responsable, (SELECT U.Nombre FROM "
                       "Tbl_App_Usuarios U WHERE U.Id = R.Usuario), (SELECT C.Categoria FROM "
                       "Tbl_App_CategoriasFinanzas C WHERE C.Id = R.Motivo) FROM Tbl_App_KardexRetiros R "
                       "ORDER BY R.Fecha DESC, R.Id DESC"));
}

QString MotivoCantidadMovida(TContexto& ctx, int producto, double q, bool devuelta) {
    // Taken as the counter takes it: rounded to three decimals (0.0015 moves 0.002).
    q = std::isfinite(q) ? RedondeaDigitos(q, 3) : q;
    // NaN and infinity skip the rounding and are refused here. So is a quantity that rounds away:
    // 0.0004 becomes 0.
    if (!std::isfinite(q) || q <= 0)
        return devuelta
                   ? QStringLiteral("La cantidad a devolver se redondea a tres decimales, como se vende, y "
                                    "así debe ser mayor a cero, por favor revisa la cantidad. Gracias!")
                   : MotivoCantidadVenta(q);
    // Tested after rounding, so 2.0004 counts as 2 and passes. Whole quantities and lines without
    // a product code need no look at the product. An empty text means the quantity is accepted.
    if (q == std::floor(q) || producto <= 0)
        return {};
    // Fractions are refused only for a product that is found and is a unit product or a supply; a
    // product that can't be selected doesn't block the quantity.
    TProducto p(ctx);
    if (!p.SelProductoParaVenta(QString::number(producto), QVT_Id) || !(p.EsUnitario() || p.EsInsumo()))
        return {};
    return devuelta ? QStringLiteral("Este producto no se puede devolver en fracciones, gracias")
                    : QStringLiteral("Este producto no se puede vender en fracciones, gracias");
}

// The archive and delete steps of a cancellation on their own. It moves no stock, points, cash or
// deposits, leaves the archived ExAct as the sale recorded it, and opens no transaction, so the
// caller must have one open and see to the rest. The cancelling user is passed in and not taken
// from the session.
void ArchivarYBorrarVenta(Connection& cnn, int nota, int usuarioCancelacion, const QString& motivo) {
    const Params n{{QStringLiteral("nota"), nota}};
    const QString columnas = QString::fromLatin1(kColumnasKardex);
    exec(cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_KardexCanceladas (%1) SELECT %1 FROM Tbl_App_Kardex WHERE Saldo = "
             ":nota")
             .arg(columnas),
         n);
    const QString cabecera = QString::fromLatin1(kColumnasSaldos);
    exec(cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_SaldosCanceladas (%1, FechaCancelacion, UsuarioCancelacion, Motivo) "
             "SELECT %1, :fecha, :usuario, :motivo FROM Tbl_App_Saldos WHERE Id = :nota")
             .arg(cabecera),
         {{QStringLiteral("fecha"), platform::Clock::now()},
          {QStringLiteral("usuario"), usuarioCancelacion},
          {QStringLiteral("motivo"), motivo},
          {QStringLiteral("nota"), nota}});
    // Last, because both copies above select from the rows it deletes.
    borrarVenta(cnn, n);
}

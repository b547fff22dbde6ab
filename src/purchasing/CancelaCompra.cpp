/*
 * Cancels a purchase in two passes: Cancelar looks the header up without a lock and asks the user,
 * then escribir has escribirUnaVez do the whole job from a fresh, locking read. The order inside
 * that job matters: locks and refusals come first, then stock is taken back line by line, then
 * lines and header are copied to the archive tables. The originals are deleted last, since the
 * copies select from them. Cancelar turns the outcome or a DbError into a message and a bool.
 */
#include "purchasing/CancelaCompra.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "products/Existencias.h"
#include "products/Producto.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

#include <QSqlRecord>

using namespace platform::db;

namespace {

// Named on both sides, so the archive does not depend on the tables' column order.
constexpr const char* kColumnasLinea =
    "Codigo, Nombre, Precio, Cantidad, Subtotal, Total, Fecha, Tipo, Saldo, Usuario, Corte, ExAct, "
    "CostoFactura";
// The header keeps its Id in the archive, so the Saldo of the archived lines still leads to it.
// FechaCancelacion and UsuarioCancelacion are not listed because the INSERT supplies them itself.
constexpr const char* kColumnasEncabezado =
    "Id, Total, Fecha, Tipo, Proveedor, Documento, TipoPago, Almacen, Usuario, Flete, OtrosGastos, "
    "Descuento, IVA, IVATot, Subtotal, IEPS, Serie, UUID";

} // namespace

// Calling an empty std::function throws, so an unset hook is skipped. A hook that throws leaves
// escribirUnaVez at that mark, before the steps after it.
void TCancelaCompra::marcar(const char* marca) {
    if (AlMarcar)
        AlMarcar(QString::fromLatin1(marca));
}

bool TCancelaCompra::Cancelar(int compra) {
    auto& dlg = platform::ui::dialogs();
    const Params id{{QStringLiteral("id"), compra}};
    try {
        // This read only spares the user a pointless question and locks nothing while the question
        // is on screen. escribirUnaVez decides again, because the purchase can vanish or be paid
        // before the answer.
        const auto encabezado = first(
            ctx_.cnn,
            QStringLiteral("SELECT Almacen FROM Tbl_App_SaldosCompras WHERE Id = :id AND Tipo = 'Compra'"),
            id);
        if (!encabezado) {
            dlg.message(QStringLiteral("La compra No. %1 ya no existe, gracias!").arg(compra));
            return false;
        }
        if (!dlg.ask(QStringLiteral("De verdad quieres cencelar la compra No. %1").arg(compra)))
            return false;
        switch (escribir(compra)) {
        case Resultado::Cancelada:
            return true;
        case Resultado::NoExiste:
            dlg.message(QStringLiteral("La compra No. %1 ya no existe, gracias!").arg(compra));
            return false;
        case Resultado::ConPagos:
            dlg.message(QStringLiteral("La compra No. %1 tiene pagos en su cuenta por pagar, cancela primero "
                                       "los pagos para poder cancelar la compra, gracias!")
                            .arg(compra));
            return false;
        }
        return false;
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("CancelaCompra"), e.message());
        dlg.message(
            QStringLiteral("No se pudo cancelar la compra, no se modificó ningún dato de ella. Error: ") +
                e.message(),
            platform::ui::Icon::Error);
        return false;
    }
}

TCancelaCompra::Resultado TCancelaCompra::escribir(int compra) {
    return enDocumentoCon(ctx_.cnn, [&] { return escribirUnaVez(compra); });
}

TCancelaCompra::Resultado TCancelaCompra::escribirUnaVez(int compra) {
    Connection& cnn = ctx_.cnn;
    const Params id{{QStringLiteral("id"), compra}};
    // One reading of the clock, so the stock rows and the archived header bear the same time.
    const QDateTime ahora = platform::Clock::now();

    // The header is taken before anything is decided, so two tills cancelling the same purchase
    // go one after the other and the second finds it gone.
    const auto encabezado =
        first(cnn,
              QStringLiteral("SELECT Almacen FROM Tbl_App_SaldosCompras WHERE Id = :id AND Tipo = 'Compra'") +
                  cnn.dialect().forUpdate(),
              id);
    if (!encabezado)
        return Resultado::NoExiste;
    // Payments already made would stay without their debt: they are cancelled first. The payable
    // is taken too, since a payment takes only it: one made meanwhile at another till is seen
    // here, and one started after waits and then finds the debt gone.
    const auto cuenta = first(
        cnn,
        QStringLiteral("SELECT Id, Cantidad, Saldo, Pagado FROM TblCtrl_CuentasxPagar WHERE Compra = :id") +
            cnn.dialect().forUpdate(),
        id);
    // Any one of three signs counts as a payment: the paid flag, a balance under the amount, or a
    // row in the payments ledger. Rounding to four decimals keeps floating-point dust out:
    // 499.99996 against 500 rounds to 500 and is no payment, 499.99 is. A purchase without a
    // payable skips the test.
    if (cuenta &&
        (cuenta->value(3).toBool() ||
         RedondeaDecimales(cuenta->value(2).toDouble(), 4) <
             RedondeaDecimales(cuenta->value(1).toDouble(), 4) ||
         scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM TblCtrl_KardexCuentasxPagar WHERE Cuenta = :c"),
                {{QStringLiteral("c"), cuenta->value(0)}})
                 .toInt() > 0))
        return Resultado::ConPagos;
    const int almacen = encabezado->value(0).toInt();
    const QList<QSqlRecord> lineas =
        rows(cnn,
             QStringLiteral("SELECT Codigo, Nombre, Cantidad FROM Tbl_App_KardexCompras WHERE Saldo = :id "
                            "ORDER BY Id"),
             id);
    // All product and warehouse pairs go to Bloquear in one call before the first stock change,
    // not one by one as the lines come up. A product on two lines is listed twice.
    std::vector<std::pair<int, int>> existencias;
    for (const QSqlRecord& l : lineas)
        existencias.emplace_back(l.value(0).toInt(), almacen);
    TExistencias::Bloquear(cnn, std::move(existencias));
    // A line of 12 units calls ModExistencia with -12, and the figure it returns is archived as
    // ExAct. When the product cannot be loaded no stock moves, but the row is still written, with
    // ExAct 0.
    for (const QSqlRecord& l : lineas) {
        marcar("Existencia");
        const int codigo = l.value(0).toInt();
        const double cantidad = l.value(2).toDouble();
        double existencia = 0;
        TProducto producto(ctx_);
        if (producto.SelProductoParaGuardarVenta(QString::number(codigo)))
            existencia = producto.ModExistencia(QVCompra, almacen, -cantidad, compra);
        exec(
            cnn,
            QStringLiteral("INSERT INTO Tbl_App_KardexComprasCanceladasInv (Codigo, Nombre, Cantidad, Fecha, "
                           "Tipo, Usuario, ExAct, Saldo, Corte) VALUES (:codigo, :nombre, :cantidad, "
                           ":fecha, :tipo, :usuario, :exact, :saldo, FALSE)"),
            {{QStringLiteral("codigo"), codigo},
             {QStringLiteral("nombre"), text(l.value(1))},
             {QStringLiteral("cantidad"), cantidad},
             {QStringLiteral("fecha"), ahora},
             {QStringLiteral("tipo"), QStringLiteral("Cancelación")},
             {QStringLiteral("usuario"), ctx_.ConfUsuario},
             {QStringLiteral("exact"), existencia},
             {QStringLiteral("saldo"), compra}});
    }

    marcar("Archivo");
    const QString lineasSql = QString::fromLatin1(kColumnasLinea);
    exec(cnn,
         QStringLiteral("INSERT INTO Tbl_App_KardexComprasCanceladas (") + lineasSql +
             QStringLiteral(") SELECT ") + lineasSql +
             QStringLiteral(" FROM Tbl_App_KardexCompras WHERE Saldo = :id"),
         id);
    const QString encabezadoSql = QString::fromLatin1(kColumnasEncabezado);
    exec(cnn,
         QStringLiteral("INSERT INTO Tbl_App_SaldosComprasCanceladas (") + encabezadoSql +
             QStringLiteral(", FechaCancelacion, UsuarioCancelacion) SELECT ") + encabezadoSql +
             QStringLiteral(", :fecha, :usuario FROM Tbl_App_SaldosCompras WHERE Id = :id"),
         {{QStringLiteral("id"), compra},
          {QStringLiteral("fecha"), ahora},
          {QStringLiteral("usuario"), ctx_.ConfUsuario}});

    // A DELETE that matches no rows is no error, so the payable and the cash movement are both
    // removed without asking how the purchase was paid.
    marcar("Borrado");
    exec(cnn, QStringLiteral("DELETE FROM Tbl_App_KardexCompras WHERE Saldo = :id"), id);
    exec(cnn, QStringLiteral("DELETE FROM Tbl_App_SaldosCompras WHERE Id = :id"), id);
    exec(cnn, QStringLiteral("DELETE FROM TblCtrl_CuentasxPagar WHERE Compra = :id"), id);
    exec(cnn, QStringLiteral("DELETE FROM Tbl_App_MovimientosFinanzas WHERE Compra = :id"), id);

    // The transaction is still open at this mark: it ends only after this method has returned to
    // enDocumentoCon.
    marcar("Commit");
    return Resultado::Cancelada;
}

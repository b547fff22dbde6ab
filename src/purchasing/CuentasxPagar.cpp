/*
 * Keeps the accounts owed to suppliers: lists them, adds up the debt, takes and cancels payments,
 * and gathers the data of the receipt and the statement. An account carries its balance in Saldo
 * and its state in Pagado. A payment lowers the balance and leaves a row in
 * TblCtrl_KardexCuentasxPagar; cancelling it adds that row's amount back and deletes the row. Both
 * run inside enDocumentoCon and lock what they are about to change before computing from it.
 * Expected refusals come back as text in Rechazo, not as exceptions.
 */
#include "purchasing/CuentasxPagar.h"

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "purchasing/ConsultaReporte.h"
#include "shell/Redondeo.h"

#include <QSqlRecord>

using namespace platform::db;
using platform::report::ReportData;

namespace {

// Balances and payments are compared and stored at four decimals, so 1.23456 counts as 1.2346.
// Both sides of a comparison must pass through here, or binary residue could decide it.
double dinero(double v) {
    return RedondeaDecimales(v, 4);
}

// Only the text is filled in; Pago keeps its default, so callers should look at Rechazo first.
TResultadoPago rechazo(const QString& texto) {
    TResultadoPago r;
    r.Rechazo = texto;
    return r;
}

} // namespace

// The two queries differ only in the supplier filter. Their column lists must stay the same and in
// the same order, because one loop reads both by position. The parameter is added only when the
// text contains :proveedor.
QList<TCuentaxPagar> TCuentasxPagar::Abiertas(std::optional<int> proveedor) {
    const QString sql =
        proveedor ? QStringLiteral(
                        "SELECT A.Id, A.Proveedor, A.Cantidad, A.Documento, A.Fecha, A.FechaVencimiento, "
                        "A.Saldo, A.Compra, B.Nombre FROM TblCtrl_CuentasxPagar A LEFT JOIN "
                        "Tbl_App_Proveedores B ON A.Proveedor = B.Id WHERE A.Proveedor = :proveedor "
                        "AND A.Pagado = FALSE ORDER BY A.FechaVencimiento, A.Id")
                  : QStringLiteral(
                        "SELECT A.Id, A.Proveedor, A.Cantidad, A.Documento, A.Fecha, A.FechaVencimiento, "
                        "A.Saldo, A.Compra, B.Nombre FROM TblCtrl_CuentasxPagar A LEFT JOIN "
                        "Tbl_App_Proveedores B ON A.Proveedor = B.Id WHERE A.Pagado = FALSE ORDER BY "
                        "A.FechaVencimiento, A.Id");
    Params p;
    if (proveedor)
        p.insert(QStringLiteral("proveedor"), *proveedor);
    QList<TCuentaxPagar> r;
    for (const QSqlRecord& f : rows(cnn_, sql, p)) {
        TCuentaxPagar c;
        c.Id = f.value(0).toInt();
        c.Proveedor = f.value(1).toInt();
        c.Cantidad = f.value(2).toDouble();
        c.Documento = f.value(3).toInt();
        c.Fecha = f.value(4).toDateTime();
        c.FechaVencimiento = f.value(5).toDateTime();
        c.Saldo = f.value(6).toDouble();
        c.Compra = f.value(7).toInt();
        c.NomProveedor = text(f.value(8));
        r.append(c);
    }
    return r;
}

// Without a supplier the sum covers the whole table and soloAbiertas plays no part. Accounts
// settled by pagar add nothing to it, since they are left with a balance of 0. COALESCE turns the
// null sum of no rows into 0.
double TCuentasxPagar::Adeudo(std::optional<int> proveedor, bool soloAbiertas) {
    if (!proveedor)
        return scalar(cnn_, QStringLiteral("SELECT COALESCE(SUM(Saldo), 0) FROM TblCtrl_CuentasxPagar"))
            .toDouble();
    const Params p{{QStringLiteral("proveedor"), *proveedor}};
    return (soloAbiertas
                ? scalar(cnn_,
                         QStringLiteral("SELECT COALESCE(SUM(Saldo), 0) FROM TblCtrl_CuentasxPagar WHERE "
                                        "Proveedor = :proveedor AND Pagado = FALSE"),
                         p)
                : scalar(cnn_,
                         QStringLiteral("SELECT COALESCE(SUM(Saldo), 0) FROM TblCtrl_CuentasxPagar WHERE "
                                        "Proveedor = :proveedor"),
                         p))
        .toDouble();
}

// Refuses an amount that rounds to nothing, such as 0.00004, before any transaction is opened. No
// amount at all means paying the whole balance, which is known only once pagar has read it.
TResultadoPago TCuentasxPagar::Pagar(int cuenta, std::optional<double> cantidad, const QDateTime& fecha) {
    if (cantidad && !(dinero(*cantidad) > 0))
        return rechazo(QStringLiteral("La cantidad debe de ser mayor a cero, gracias."));
    return enDocumentoCon(cnn_, [&] { return pagar(cuenta, cantidad, fecha); });
}

// Must run inside the transaction Pagar opens, because the row lock lasts only as long as that.
// The order is lock, read, check, lower the balance, close the account if nothing is left, and
// record the payment. The refusals return before anything has been changed.
TResultadoPago TCuentasxPagar::pagar(int cuenta, std::optional<double> cantidad, const QDateTime& fecha) {
    // Held until the payment is stored: its new balance is worked out from this one.
    first(cnn_,
          QStringLiteral("SELECT Id FROM TblCtrl_CuentasxPagar WHERE Id = :id") + cnn_.dialect().forUpdate(),
          {{QStringLiteral("id"), cuenta}});
    // Read after the lock, so the balance is the one left by a payment that finished while this
    // one waited. This query only adds the supplier's name; the lock itself is asked for on the
    // account alone.
    const auto c =
        first(cnn_,
              QStringLiteral("SELECT A.Saldo, A.Pagado, A.Proveedor, B.Nombre FROM TblCtrl_CuentasxPagar A "
                             "LEFT JOIN Tbl_App_Proveedores B ON A.Proveedor = B.Id WHERE A.Id = :id"),
              {{QStringLiteral("id"), cuenta}});
    if (!c)
        return rechazo(QStringLiteral("El documento ya no existe, por favor verifícalo."));
    if (c->value(1).toBool())
        return rechazo(QStringLiteral("El documento ya está pagado, gracias."));
    const double saldo = dinero(c->value(0).toDouble());
    const double monto = cantidad ? dinero(*cantidad) : saldo;
    // Both amounts are already at four decimals: against a balance of 100, a payment of 100.00004
    // becomes 100 and is accepted, while 100.0001 is refused.
    if (monto > saldo)
        return rechazo(QStringLiteral("La cantidad es mayor al saldo del documento, gracias"));
    // Pagar's check can't see the case without an amount, where the balance itself may be zero.
    // This one also stops an amount that survives at four decimals but is zero once rounded as
    // money.
    if (!(RedondeaMoneda(monto) > 0))
        return rechazo(QStringLiteral("La cantidad debe de ser mayor a cero, gracias."));
    // The balance is the condition of the update: another workstation's payment in between leaves
    // this one refused instead of paying more than is owed. The new balance is worked out here, to
    // the decimals the payment has, never the residue of a subtraction.
    if (execCount(cnn_,
                  QStringLiteral("UPDATE TblCtrl_CuentasxPagar SET Saldo = :nuevo WHERE Id = :id AND "
                                 "Pagado = FALSE AND Saldo >= :monto"),
                  {{QStringLiteral("nuevo"), dinero(c->value(0).toDouble() - monto)},
                   {QStringLiteral("monto"), monto},
                   {QStringLiteral("id"), cuenta}}) != 1) {
        // The purchase may have been cancelled at another till while this payment waited for it.
        if (!first(cnn_, QStringLiteral("SELECT Id FROM TblCtrl_CuentasxPagar WHERE Id = :id"),
                   {{QStringLiteral("id"), cuenta}}))
            return rechazo(QStringLiteral("El documento ya no existe, por favor verifícalo."));
        // The account is still there, so the update failed on its other conditions: it was paid
        // meanwhile or its balance no longer covers the amount.
        return rechazo(QStringLiteral("La cantidad es mayor al saldo del documento, gracias"));
    }
    // The limit is half of the last decimal kept. Paying 100 of 250.50 leaves 150.50 and the
    // account stays open; paying the other 150.50 leaves 0 and marks it as paid.
    exec(cnn_,
         QStringLiteral(
             "UPDATE TblCtrl_CuentasxPagar SET Saldo = 0, Pagado = TRUE WHERE Id = :id AND Saldo < 0.00005"),
         {{QStringLiteral("id"), cuenta}});
    TResultadoPago r;
    // The amount stored is the rounded one taken from the balance, which is what CancelarPago
    // gives back. The supplier's name is copied into the payment, so later changes to the supplier
    // don't alter it.
    r.Pago = static_cast<int>(insertReturningId(
        cnn_,
        QStringLiteral(
            "INSERT INTO TblCtrl_KardexCuentasxPagar (Cuenta, Cantidad, Fecha, Proveedor, ProveedorNom) "
            "VALUES (:cuenta, :cantidad, :fecha, :proveedor, :nombre) RETURNING Id"),
        {{QStringLiteral("cuenta"), cuenta},
         {QStringLiteral("cantidad"), monto},
         {QStringLiteral("fecha"), fecha},
         {QStringLiteral("proveedor"), c->value(2)},
         {QStringLiteral("nombre"), text(c->value(3))}}));
    return r;
}

// Locks the payment first and its account second. A second cancellation of the same payment that
// waited on the lock finds no row and is refused, so the amount isn't given back twice.
TResultadoPago TCuentasxPagar::CancelarPago(int pago) {
    return enDocumentoCon(cnn_, [&] {
        const auto p =
            first(cnn_,
                  QStringLiteral("SELECT Cuenta, Cantidad FROM TblCtrl_KardexCuentasxPagar WHERE Id = :id") +
                      cnn_.dialect().forUpdate(),
                  {{QStringLiteral("id"), pago}});
        if (!p)
            return rechazo(QStringLiteral("El pago ya no existe."));
        // What is owed again, worked out here and held to the range of any amount.
        if (const auto c =
                first(cnn_,
                      QStringLiteral("SELECT COALESCE(Saldo, 0) FROM TblCtrl_CuentasxPagar WHERE Id = :id") +
                          cnn_.dialect().forUpdate(),
                      {{QStringLiteral("id"), p->value(0)}})) {
            // With 150.50 still owed and a payment of 100, the balance goes back to 250.50, kept
            // to four decimals. A sum out of range is refused before anything is written, so
            // payment and balance stay as they were.
            const TMontoAGuardar saldo =
                MontoAGuardar(c->value(0).toDouble() + p->value(1).toDouble(),
                              QStringLiteral("El saldo del documento No. %1").arg(p->value(0).toInt()),
                              TRangoMonto::NoNegativo, 4);
            if (!saldo.Valido())
                return rechazo(saldo.Mensaje);
            // Pagado is cleared whatever it was, so an account that this payment had closed is
            // listed as open again.
            exec(cnn_,
                 QStringLiteral(
                     "UPDATE TblCtrl_CuentasxPagar SET Pagado = FALSE, Saldo = :saldo WHERE Id = :id"),
                 {{QStringLiteral("saldo"), saldo.Valor}, {QStringLiteral("id"), p->value(0)}});
        }
        // Also reached when the account no longer exists: there is no balance to restore, and only
        // the payment's row goes.
        exec(cnn_, QStringLiteral("DELETE FROM TblCtrl_KardexCuentasxPagar WHERE Id = :id"),
             {{QStringLiteral("id"), pago}});
        TResultadoPago r;
        r.Pago = pago;
        return r;
    });
}

// Newest first by Id. The name is the copy stored with the payment, not the supplier's current one
// as in Abiertas. The columns are selected in the order in which TPagoCuentaxPagar is filled.
QList<TPagoCuentaxPagar> TCuentasxPagar::Pagos() {
    QList<TPagoCuentaxPagar> r;
    for (const QSqlRecord& f :
         rows(cnn_, QStringLiteral("SELECT Id, Cuenta, Cantidad, Fecha, Proveedor, ProveedorNom FROM "
                                   "TblCtrl_KardexCuentasxPagar ORDER BY Id DESC")))
        r.append({f.value(0).toInt(), f.value(1).toInt(), f.value(2).toDouble(), f.value(3).toDateTime(),
                  f.value(4).toInt(), text(f.value(5))});
    return r;
}

// The balances of the document and of the supplier are read when the receipt is made, not kept
// from the day of the payment. If 100 was paid on 250.50 and another 50 later, the first receipt
// printed again shows 100.50. If the account is gone, its document and balance come out null and
// the payment still prints.
ReportData TCuentasxPagar::DatosComprobante(int pago) {
    ReportData d;
    d.setDataset(
        QStringLiteral("DSComprobante"),
        ConsultaReporte(
            cnn_,
            QStringLiteral(
                "SELECT (SELECT Documento FROM TblCtrl_CuentasxPagar WHERE Id = A.Cuenta) AS factura, A.Id "
                "AS "
                "conse, A.Cantidad AS TotalPago, B.Nombre AS Proveedor, (SELECT Saldo FROM "
                "TblCtrl_CuentasxPagar WHERE Id = A.Cuenta) AS saldonota, (SELECT SUM(Saldo) FROM "
                "TblCtrl_CuentasxPagar WHERE Proveedor = B.Id) AS saldoproveedor, A.Fecha AS Fecha FROM "
                "TblCtrl_KardexCuentasxPagar A LEFT JOIN Tbl_App_Proveedores B ON A.Proveedor = B.Id WHERE "
                "A.Id = :id"),
            {{QStringLiteral("id"), pago}}));
    d.setDataset(QStringLiteral("Fdatos"),
                 ConsultaReporte(cnn_, QStringLiteral("SELECT * FROM View_App_Datos")));
    return d;
}

// Ordered by supplier and then by due date, so each supplier's accounts arrive together, which a
// report that groups by supplier depends on. Paid accounts are left out.
ReportData TCuentasxPagar::DatosEstadoDeCuenta() {
    ReportData d;
    d.setDataset(QStringLiteral("DSEstadoCuentaxpagar"),
                 ConsultaReporte(
                     cnn_, QStringLiteral("SELECT A.*, B.Nombre AS nomproveedor FROM TblCtrl_CuentasxPagar A "
                                          "LEFT JOIN Tbl_App_Proveedores B ON A.Proveedor = B.Id WHERE "
                                          "A.Pagado = FALSE ORDER BY A.Proveedor, A.FechaVencimiento")));
    d.setDataset(QStringLiteral("Fdatos"),
                 ConsultaReporte(cnn_, QStringLiteral("SELECT * FROM View_App_Datos")));
    return d;
}

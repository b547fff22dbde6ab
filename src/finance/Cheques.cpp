/*
 * Checks, stores, reads, lists and colours the cheques kept in Tbl_App_Cheques. Guardar refuses
 * whatever Validar refuses, then inserts or updates depending on the Id, and Cheque reads one row
 * back as the same struct. Filas runs Consulta, whose join puts the account's balance beside each
 * cheque, and that balance is the value Color compares with the amount.
 */
#include "finance/Cheques.h"

#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

#include <cmath>
#include <stdexcept>

using namespace platform::db;

std::optional<QString> TCheques::Validar(TContexto& ctx, const TCheque& c) {
    Connection& cnn = ctx.cnn;
    // The amount is judged after rounding, so a tiny positive figure that rounds to zero is
    // refused too. The isfinite test is needed because NaN compares false with both bounds and
    // would otherwise get through.
    if (c.NoCheque.trimmed().isEmpty() || !std::isfinite(c.Cantidad) || RedondeaMoneda(c.Cantidad) <= 0 ||
        RedondeaMoneda(c.Cantidad) > MonedaMaxima || c.Proveedor.trimmed().isEmpty())
        return QStringLiteral("Faltan datos importantes! Gracias!");
    // An account of 0 or less is refused without a query; for the others, a null Id from the
    // lookup means there is no such account.
    if (c.Cuenta <= 0 ||
        isNull(scalar(cnn, QStringLiteral("SELECT Id FROM Tbl_App_CuentasBancos WHERE Id = :id"),
                      {{QStringLiteral("id"), c.Cuenta}})))
        return QStringLiteral("Elige la cuenta del cheque, gracias");
    if (!c.FechaEmision.isValid() || !c.FechaVencimiento.isValid())
        return QStringLiteral("Faltan datos importantes! Gracias!");
    return std::nullopt;
}

qint64 TCheques::Guardar(TContexto& ctx, const TCheque& c) {
    Connection& cnn = ctx.cnn;
    if (const auto error = Validar(ctx, c))
        throw std::runtime_error(error->toStdString());
    // The stored amount keeps up to four decimals, so 10.12344 is written as 10.1234.
    Params v{{QStringLiteral("numero"), c.NoCheque},
             {QStringLiteral("cuenta"), c.Cuenta},
             {QStringLiteral("cantidad"), RedondeaDecimales(c.Cantidad, 4)},
             {QStringLiteral("proveedor"), c.Proveedor},
             {QStringLiteral("emision"), c.FechaEmision},
             {QStringLiteral("vencimiento"), c.FechaVencimiento}};
    // The database assigns the new Id, and RETURNING brings it back for the caller.
    if (c.Id == 0)
        return insertReturningId(
            cnn,
            QStringLiteral(
                "INSERT INTO Tbl_App_Cheques (NoCheque, Cuenta, Cantidad, Proveedor, FechaEmision, "
                "FechaVencimiento, Status) VALUES (:numero, :cuenta, :cantidad, :proveedor, :emision, "
                ":vencimiento, 'Activo') RETURNING Id"),
            v);
    // Bound only now, because the INSERT above has no :id placeholder.
    v.insert(QStringLiteral("id"), c.Id);
    // An edit also puts Status back to 'Activo', whatever it was before.
    execCount(cnn,
              QStringLiteral(
                  "UPDATE Tbl_App_Cheques SET NoCheque = :numero, Cuenta = :cuenta, Cantidad = :cantidad, "
                  "Proveedor = :proveedor, FechaEmision = :emision, FechaVencimiento = :vencimiento, "
                  "Status = 'Activo' WHERE Id = :id"),
              v);
    return c.Id;
}

void TCheques::Borrar(TContexto& ctx, qint64 id) {
    Connection& cnn = ctx.cnn;
    execCount(cnn, QStringLiteral("DELETE FROM Tbl_App_Cheques WHERE Id = :id"),
              {{QStringLiteral("id"), id}});
}

std::optional<TCheque> TCheques::Cheque(TContexto& ctx, qint64 id) {
    Connection& cnn = ctx.cnn;
    const auto r =
        first(cnn,
              QStringLiteral("SELECT NoCheque, Cuenta, Cantidad, Proveedor, FechaEmision, FechaVencimiento "
                             "FROM Tbl_App_Cheques WHERE Id = :id"),
              {{QStringLiteral("id"), id}});
    if (!r)
        return std::nullopt;
    // The values are read by position, so this order must follow the SELECT list.
    return TCheque{id,
                   text(r->value(0)),
                   r->value(1).toInt(),
                   r->value(2).toDouble(),
                   text(r->value(3)),
                   r->value(4).toDateTime(),
                   r->value(5).toDateTime()};
}

// The LEFT JOIN keeps a cheque whose account has been deleted; its NomCuenta and SaldoCuenta are
// then null, and Color counts that balance as 0.
QString TCheques::Consulta() {
    return QStringLiteral(
        "SELECT a.Id, a.NoCheque, a.Cuenta, a.Cantidad, a.Proveedor, a.FechaEmision, a.FechaVencimiento, "
        "a.Status, (b.Cuenta || ' ' || b.Banco) AS NomCuenta, b.Saldo AS SaldoCuenta FROM Tbl_App_Cheques a "
        "LEFT JOIN Tbl_App_CuentasBancos b ON a.Cuenta = b.Id ORDER BY a.Id");
}

QColor TCheques::Color(const QDateTime& vencimiento, const QVariant& saldoCuenta, double cantidad,
                       const QDateTime& ahora) {
    // With `ahora` on the 10th at 12:00 the limit is the 5th at 12:00: a cheque due at 11:59 that
    // day gets no colour, one due at 12:00 does.
    if (!vencimiento.isValid() || vencimiento < ahora.addSecs(-120 * 3600))
        return {};
    const double saldo = isNull(saldoCuenta) ? 0 : saldoCuenta.toDouble();
    // The comparison is strict, so a balance of 500 covers a cheque of 500 and gives green.
    return saldo < cantidad ? QColor(255, 119, 122) : QColor(155, 198, 26);
}

QList<QSqlRecord> TCheques::Filas(TContexto& ctx) {
    return rows(ctx.cnn, Consulta());
}

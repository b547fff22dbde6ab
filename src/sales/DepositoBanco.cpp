/*
 * Keeps the bank accounts' balances in step with their movements. Both operations change the
 * movement rows, then the balances, and finish by copying the balances into the history. No
 * transaction is opened here, so a caller that needs all of it or nothing must provide one.
 */
#include "sales/DepositoBanco.h"

#include "platform/db/Sql.h"

using namespace platform::db;

namespace {

void historialBancos(Connection& cnn, const QDateTime& fecha) {
    // Copies every account, not just the one touched, and must run after the balances have
    // changed.
    execCount(
        cnn,
        QStringLiteral("INSERT INTO Tbl_Hist_Bancos (Cuenta, Saldo, Fecha) SELECT Id, Saldo, :fecha FROM "
                       "Tbl_App_CuentasBancos"),
        {{QStringLiteral("fecha"), fecha}});
}

} // namespace

void DepositarEnBanco(Connection& cnn, int cuenta, double cantidad, const QString& concepto,
                      const QDateTime& fecha, const QVariant& recibo) {
    // Without a receipt a NULL integer is stored, which the equality in RevertirDepositosRecibo
    // never matches.
    execCount(
        cnn,
        QStringLiteral("INSERT INTO Tbl_App_Bancos (Cuenta, Tipo, Cantidad, Concepto, Fecha, ReciboCredito) "
                       "VALUES (:cuenta, 2, :cantidad, :concepto, :fecha, :recibo)"),
        {{QStringLiteral("cuenta"), cuenta},
         {QStringLiteral("cantidad"), cantidad},
         {QStringLiteral("concepto"), concepto},
         {QStringLiteral("fecha"), fecha},
         {QStringLiteral("recibo"), recibo.isValid() ? recibo : QVariant(QMetaType::fromType<int>())}});
    execCount(cnn,
              QStringLiteral("UPDATE Tbl_App_CuentasBancos SET Saldo = Saldo + :cantidad WHERE Id = :cuenta"),
              {{QStringLiteral("cantidad"), cantidad}, {QStringLiteral("cuenta"), cuenta}});
    historialBancos(cnn, fecha);
}

int RevertirDepositosRecibo(Connection& cnn, int recibo, const QDateTime& fecha) {
    const Params r{{QStringLiteral("recibo"), recibo}};
    // Read before the delete, as these rows alone hold the amounts to take back: deposits of 100
    // and 50 lower their accounts by those sums and return 2.
    const QList<QSqlRecord> depositos = rows(
        cnn, QStringLiteral("SELECT Cuenta, Cantidad FROM Tbl_App_Bancos WHERE ReciboCredito = :recibo"), r);
    if (depositos.isEmpty())
        return 0;
    for (const QSqlRecord& d : depositos)
        execCount(
            cnn,
            QStringLiteral("UPDATE Tbl_App_CuentasBancos SET Saldo = Saldo - :cantidad WHERE Id = :cuenta"),
            {{QStringLiteral("cantidad"), d.value(1).toDouble()}, {QStringLiteral("cuenta"), d.value(0)}});
    execCount(cnn, QStringLiteral("DELETE FROM Tbl_App_Bancos WHERE ReciboCredito = :recibo"), r);
    historialBancos(cnn, fecha);
    return static_cast<int>(depositos.size());
}

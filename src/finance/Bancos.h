#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/report/ReportData.h"

#include <QDate>
#include <QDateTime>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <optional>

class TContexto;

// The rows of a statement as a report's dataset.
platform::report::Dataset DatosReporte(platform::db::Connection& cnn, const QString& sql,
                                       const platform::db::Params& p = {});

// Bank accounts and their movements. An account's balance changes only together with a movement
// row, and every change is followed by the snapshot of all balances.

// Appends one row per account to Tbl_Hist_Bancos with its current balance, all stamped `fecha`.
void RegistrarHistorialBancos(platform::db::Connection& cnn, const QDateTime& fecha);

// Money paid into a bank account: the deposit row, the account's new balance and the snapshot of
// every account's balance, on the caller's transaction. `recibo` is the credit payment receipt
// that made it and `venta` the sale (both null when none), so undoing either finds its deposit.
void DepositarEnBanco(platform::db::Connection& cnn, int cuenta, double cantidad, const QString& concepto,
                      const QDateTime& fecha, const QVariant& recibo = {}, const QVariant& venta = {});

// Takes back the deposits of a credit payment receipt: lowers each account by what was paid in,
// removes the rows and snapshots the balances. How many deposits there were.
int RevertirDepositosRecibo(platform::db::Connection& cnn, int recibo, const QDateTime& fecha);
// The same for the deposits of a sale.
int RevertirDepositosVenta(platform::db::Connection& cnn, int nota, const QDateTime& fecha);

// A movement as the movement dialog gives it: the amount is the absolute value typed.
struct TMovimientoBanco {
    qint64 Id = 0; // 0: a new movement
    int Cuenta = 0;
    bool Deposito = false; // "Depósito" (Tipo 2); otherwise "Retiro" (Tipo 1)
    double Cantidad = 0;
    QString Concepto;
    QDateTime Fecha;
};

// An account as the lists of accounts offer it.
struct TCuentaBanco {
    int Id = 0;
    QString Cuenta, Banco;
};

// The movements window's filter; an empty optional filters nothing.
struct TFiltroBancos {
    std::optional<qint64> Id;
    std::optional<QDate> Del, Al; // both, or no date condition
    std::optional<int> Cuenta;
    std::optional<double> De, A; // both, or no amount condition
    QString Concepto;
    int Tipo = 0; // 0 every movement, 1 withdrawals, 2 deposits
};

class TBancos {
public:
    // Why a movement cannot be saved, or nothing when it can.
    static std::optional<QString> Validar(TContexto& ctx, const TMovimientoBanco& m);
    // Validates, then in one transaction: a changed movement gives its old amount back to its old
    // account, the row is written and the new amount applied to its account, then the snapshot.
    // Gives the movement's Id; throws std::runtime_error with the refusal's text, or DbError.
    static qint64 GuardarMovimiento(TContexto& ctx, const TMovimientoBanco& m);
    // Takes the movement's amount back from its account (if it still exists), deletes it and
    // snapshots the balances, in one transaction.
    static void BorrarMovimiento(TContexto& ctx, qint64 id);
    // Reads a stored movement, or nothing.
    static std::optional<TMovimientoBanco> Movimiento(TContexto& ctx, qint64 id);

    // The list's statement: tipo, id, Cuenta, cantidad, concepto, fecha, cuentaid; without ordering.
    static QString Consulta(const TFiltroBancos& f);
    static platform::db::Params Parametros(const TFiltroBancos& f);
    // The ordering of a list column (id, fecha, Cuenta, cantidad, concepto); empty for others.
    static QString Orden(const QString& columna, bool descendente);

    // The list as the window shows it, filtered and in `orden`.
    static QList<QSqlRecord> Filas(TContexto& ctx, const TFiltroBancos& f, const QString& orden);
    // What "MovCuentas" prints: the list as the window shows it, filtered and in `orden`.
    static platform::report::ReportData DatosMovCuentas(TContexto& ctx, const TFiltroBancos& f,
                                                        const QString& orden);

    // Stores a row of the accounts grid (lower-case names); a new one takes its Id from counter 12.
    static qint64 GuardarCuenta(TContexto& ctx, const QVariantMap& fila);
    // Deletes the account; its movements stay and no snapshot is taken.
    static bool BorrarCuenta(TContexto& ctx, qint64 id);
    static double SaldoTotal(TContexto& ctx);
    // Every account, by bank and number, or by number when `porNumero`.
    static QList<TCuentaBanco> Cuentas(platform::db::Connection& cnn, bool porNumero = false);
    static QList<TCuentaBanco> Cuentas(TContexto& ctx, bool porNumero = false);
    // The accounts catalogue's statement: Id, Cuenta, Banco, Saldo, RFC.
    static QString ConsultaCuentas();
    static QList<QSqlRecord> FilasCuentas(TContexto& ctx);
};

#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TContexto;

// One account line of a day's summary movements; the owner may change its account.
struct TCuentaPoliza {
    int Id = 0;          // entry number × 10 + its line (1 or 2)
    QString Descripcion; // what it posts, for the owner
    QString Cuenta;      // the account as written after "M  "
};

// The sales of a date range as a fixed-width accounting journal: a "P" header per day, an "M"
// line per credit customer of the day and the day's summary movements on the accounts of
// Tbl_App_CuentasPoliza (built-in accounts for the lines the owner never changed).
class TPolizaContable {
public:
    explicit TPolizaContable(TContexto& ctx) : ctx_(ctx) {}

    // Every summary line with its built-in account.
    static const QList<TCuentaPoliza>& CuentasPorOmision();
    // Every summary line with the account it posts to now.
    QList<TCuentaPoliza> Cuentas();
    // Stores the accounts in one transaction; a line given its built-in account again keeps
    // nothing of its own.
    void GuardarCuentas(const QList<TCuentaPoliza>& cuentas);

    // The journal's lines for the sales from `desde` to `hasta` (whole days); none for a range
    // without sales. `avance` hears (rows done, rows in all).
    QStringList Generar(const QDate& desde, const QDate& hasta,
                        const std::function<void(int, int)>& avance = {});
    // The file's bytes: Windows-1252, every line ended by CR LF.
    static QByteArray Archivo(const QStringList& lineas);

private:
    TContexto& ctx_;
};

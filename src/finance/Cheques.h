#pragma once

#include "platform/db/Connection.h"

#include <QColor>
#include <QDateTime>
#include <QSqlRecord>
#include <QString>
#include <optional>

class TContexto;

// A post-dated cheque; the register moves no balance.
struct TCheque {
    qint64 Id = 0; // 0: a new cheque
    QString NoCheque;
    int Cuenta = 0;
    double Cantidad = 0;
    QString Proveedor;
    QDateTime FechaEmision, FechaVencimiento;
};

class TCheques {
public:
    // "Faltan datos importantes! Gracias!" for a missing number, amount or payee; an account that
    // does not exist is refused too. Nothing, when it can be saved.
    static std::optional<QString> Validar(TContexto& ctx, const TCheque& c);
    // Validates and stores it with Status "Activo"; throws std::runtime_error with the refusal.
    static qint64 Guardar(TContexto& ctx, const TCheque& c);
    static void Borrar(TContexto& ctx, qint64 id);
    static std::optional<TCheque> Cheque(TContexto& ctx, qint64 id);
    // Every cheque with NomCuenta and SaldoCuenta, its account's current balance.
    static QString Consulta();
    static QList<QSqlRecord> Filas(TContexto& ctx);
    // Coverage colour of a cheque as of `ahora`: one due within the last 120 hours or later is
    // red when the balance (none counts 0) is below its amount and green otherwise; an older one
    // has none (invalid colour).
    static QColor Color(const QDateTime& vencimiento, const QVariant& saldoCuenta, double cantidad,
                        const QDateTime& ahora);
};

#pragma once

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QString>
#include <optional>

class TContexto;

// Appends one row per liability to Tbl_Hist_Pasivos with its current balance, all stamped `fecha`.
void RegistrarHistorialPasivos(platform::db::Connection& cnn, const QDateTime& fecha);

// A liability as its editor gives it.
struct TPasivo {
    qint64 Id = 0; // 0: a new liability
    QString Nombre;
    double Cantidad = 0;
    QDateTime Fecha;
};

// A liability movement: the amount is the absolute value typed.
struct TMovimientoPasivo {
    qint64 Id = 0; // 0: a new movement
    qint64 Pasivo = 0;
    bool Pago = true; // "Pago" lowers the balance; otherwise "Aumento" raises it
    double Cantidad = 0;
    QDateTime Fecha;
};

// A fixed asset.
struct TActivo {
    qint64 Id = 0;
    QString Nombre;
    double Precio = 0, PrecioReVenta = 0;
    int TiempoVida = 0; // months
    QDateTime Fecha;
};

// Liabilities with their movements and balance history, and the fixed assets. Every write runs
// in one transaction; the refusals throw std::runtime_error with the text the user sees.
class TPasivos {
public:
    // A new liability takes its Id from counter 15 and starts with its amount as balance; a change
    // leaves the balance alone. Then the snapshot.
    static qint64 Guardar(TContexto& ctx, const TPasivo& p);
    // Its movements stay.
    static void Borrar(TContexto& ctx, qint64 id);

    static std::optional<QString> ValidarMovimiento(TContexto& ctx, const TMovimientoPasivo& m);
    // Validates first; a change undoes the stored movement on its liability before the new one
    // is applied.
    static qint64 GuardarMovimiento(TContexto& ctx, const TMovimientoPasivo& m);
    static void BorrarMovimiento(TContexto& ctx, qint64 id);
    static std::optional<TMovimientoPasivo> Movimiento(TContexto& ctx, qint64 id);

    // Refuses a missing name or a life of less than one month.
    static std::optional<QString> ValidarActivo(const TActivo& a);
    static qint64 GuardarActivo(TContexto& ctx, const TActivo& a);
    static void BorrarActivo(TContexto& ctx, qint64 id);
    // A stored asset, or nothing.
    static std::optional<TActivo> Activo(TContexto& ctx, qint64 id);

    // The lists' rows: liabilities newest first (Id, Nombre, Cantidad, Fecha, Saldo), their
    // movements newest first (Id, Pasivo as the name, Cantidad, Fecha, Tipo, Saldo, IdPasivo) and
    // the assets by Id (Id, Nombre, Precio, TiempoVida, PrecioReVenta, Fecha).
    static QList<QSqlRecord> FilasPasivos(TContexto& ctx);
    static QList<QSqlRecord> FilasMovimientos(TContexto& ctx);
    static QList<QSqlRecord> FilasActivos(TContexto& ctx);
    // A stored liability, or nothing.
    static std::optional<TPasivo> Pasivo(TContexto& ctx, qint64 id);
    // Every liability's Id and name, by name.
    static QList<std::pair<qint64, QString>> Nombres(TContexto& ctx);

private:
    static QString ConsultaPasivos();
    static QString ConsultaMovimientos();
    static QString ConsultaActivos();
};

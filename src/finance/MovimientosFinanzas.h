#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/report/ReportData.h"
#include "shell/ListaIds.h"

#include <QDate>
#include <QDateTime>
#include <QSqlRecord>
#include <QString>
#include <QVariantMap>
#include <optional>

class TContexto;

// An expense or other income as the movement editor gives it: amounts are the absolute values
// typed; the sign comes from `Retiro`.
struct TMovimientoFinanzas {
    qint64 Id = 0; // 0: a new movement
    QString Titulo;
    int Categoria = 0;
    bool Retiro = true; // "Retiro" (Tipo 1, stored negative); otherwise "Depósito" (Tipo 2)
    double SubTotal = 0, IVA = 0, Total = 0;
    QString Descripcion;
    QDateTime Fecha;
    int CuentaBanco = 0; // a new movement booked on this bank account; 0 for none
};

// The expenses window's filter; an empty optional filters nothing.
struct TFiltroFinanzas {
    std::optional<qint64> Id;
    QString Titulo;
    std::optional<QDate> Del, Al;
    // Only these categories, when set: an empty list shows nothing.
    std::optional<QList<int>> Categorias;
    std::optional<double> De, A;
    QString Descripcion;
    int Tipo = 0; // 0 all, 1 expenses, 2 incomes
};

class TMovimientosFinanzas {
public:
    static std::optional<QString> Validar(TContexto& ctx, const TMovimientoFinanzas& m);
    // Validates, then in one transaction writes the movement and, for a new one booked on an
    // account, the bank movement, the balance and its snapshot. A change keeps the bank movement
    // booked when it was added. Gives the Id; throws std::runtime_error with the refusal's text.
    static qint64 Guardar(TContexto& ctx, const TMovimientoFinanzas& m);
    // Deletes the movement; no bank movement is touched.
    static void Borrar(TContexto& ctx, qint64 id);
    static std::optional<TMovimientoFinanzas> Movimiento(TContexto& ctx, qint64 id);

    // id, titulo, fecha, cateid, categoria, cantidad, descripcion, tipo, subtotal, iva; no ordering.
    static QString Consulta(const TFiltroFinanzas& f);
    static platform::db::Params Parametros(const TFiltroFinanzas& f);
    static QString Orden(const QString& columna, bool descendente);

    // The list as the window shows it, filtered and in `orden`.
    static QList<QSqlRecord> Filas(TContexto& ctx, const TFiltroFinanzas& f, const QString& orden);

    // The voucher's row: every column of the movement plus Catnom and Tiporet.
    static QString ConsultaComprobante();

    // What "Egresos" prints: the list as the window shows it, filtered and in `orden` (one of
    // Orden's answers or the newest first).
    static platform::report::ReportData DatosEgresos(TContexto& ctx, const TFiltroFinanzas& f,
                                                     const QString& orden);
    // What the voucher "MovimientoFinanzas" prints: the movement and the shop's data. An Id that
    // does not exist gives the datasets with their fields and no rows, for the designer.
    static platform::report::ReportData DatosComprobante(TContexto& ctx, qint64 id);

    // The categories grid's rows: Id, Categoria, by name.
    static QList<QSqlRecord> FilasCategorias(TContexto& ctx);
    // Categories, by name.
    static TListaIds Categorias(platform::db::Connection& cnn);
    static TListaIds Categorias(TContexto& ctx);
    // Stores a row of the categories grid; a new one takes its Id from counter 9.
    static qint64 GuardarCategoria(TContexto& ctx, const QVariantMap& fila);
    // Movements that use it keep its Id.
    static bool BorrarCategoria(TContexto& ctx, qint64 id);

private:
    static QString ConsultaCategorias();
};

#pragma once

#include "platform/db/Connection.h"
#include "platform/report/Report.h"

#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

class TContexto;

// The template of the order sheet, in the system folder's "Reportes".
inline const QString kPlantillaOrdenProduccion = QStringLiteral("OrdenDeProduccion");

// One product of a production order.
struct TLineaOrdenProduccion {
    qint64 Producto = 0;
    QString NomProducto;
    double Cantidad = 1; // to make
    double Conforme = 0;
    double Inconforme = 0;
    double Entregados = 0; // what the release adds to the main stock
};

// A production order as the window edits it: header and products live here until it is saved.
struct TOrdenProduccion {
    qint64 Id = 0; // 0 until the first save gives it its number
    QDateTime FechaInicio;
    QDateTime FechaFinal;
    QDateTime FechaRecibido;
    QString Lote;
    QString QuienFabrico;
    QString NoCajaFabrico;
    QString QuienLibero;
    QString NoCajaLibero;
    QString QuienRecibio;
    QString EspecificacionesResguardo;
    QString DatosExtras;
    bool Liberado = false;
    QList<TLineaOrdenProduccion> Lineas;
};

// A material an order needs: the sum over its products of quantity to make × quantity per unit.
struct TMaterialNecesario {
    QVariant Material; // null for a product without materials
    QString NomMaterial;
    double TotalNecesitado = 0;
};

// Production orders (Tbl_App_SaldosOrdenesDeProduccion with its rows in
// Tbl_App_KardexOrdenesDeProduccion). Failures raise platform::db::DbError with nothing of the
// call kept.
class TOrdenesProduccion {
public:
    // The number a new order would get now (the counter is taken only when it is saved).
    static qint64 NumeroSiguiente(TContexto& ctx);
    // Writes header and products in one transaction and gives the order's number: a new order
    // takes it from the counter there; a stored one keeps its number and its released mark.
    static qint64 Guardar(TContexto& ctx, TOrdenProduccion& orden);
    // The stored order, or nothing when it is gone.
    static std::optional<TOrdenProduccion> Cargar(TContexto& ctx, qint64 Id);
    // Deletes the order and its products in one transaction; stock already released stays.
    static void Borrar(TContexto& ctx, qint64 Id);
    // Releases the stored order once: marks it released (only when it was not, so two tills
    // cannot both release it) and adds each product's delivered quantity to its main stock, in
    // one transaction. False, with nothing written, when it was released already or is gone.
    static bool Liberar(TContexto& ctx, qint64 Id);

    // What the order's products need, one row per material.
    static QList<TMaterialNecesario> Materiales(platform::db::Connection& cnn, qint64 Id);
    // The picker's list, newest first, and the products of order `orden`.
    static QList<QSqlRecord> FilasOrdenes(TContexto& ctx);
    static QList<QSqlRecord> FilasLineas(TContexto& ctx, const QVariant& orden);
    // The order sheet's datasets: DSSaldosOrdenes, DsProductosOrdenes and DSMateriales.
    static platform::report::ReportData DatosHoja(TContexto& ctx, qint64 Id);

private:
    static QString ConsultaOrdenes();
    static QString ConsultaLineas(); // :orden
};

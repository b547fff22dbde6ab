#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QDate>
#include <QList>
#include <optional>

// Reports about chosen products over a period: their sales, every stock movement, their sales per
// salesperson, and the history of their prices and costs.
enum class TReportePorProducto { SoloVentas, Movimientos, VentasVendedor, Cambios };

struct TFiltroPorProducto {
    QDate Desde, Hasta;
    std::optional<QList<qint64>> Productos; // none: every product
};

// The report's one dataset (FDVentasProducto, DSMovimientos, DSVenVendedor or DSCAmbiosPrecio) and
// the variables Fecha1 and Fecha2.
void DatosPorProducto(TContexto& ctx, TReportePorProducto reporte, const TFiltroPorProducto& f,
                      platform::report::ReportData& datos);

struct TProductoReporte {
    qint64 Id = 0;
    QString Nombre;
};
// The products a typed code names: its Id when it is a whole number, else none, or its barcode or
// supplier code, taken literally; by Id.
QList<TProductoReporte> BuscarProductosReporte(TContexto& ctx, const QString& codigo);

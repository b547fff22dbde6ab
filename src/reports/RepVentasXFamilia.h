#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QDate>
#include <optional>

// The profit report: quantity, amount and profit per product sold in a period, by family (with
// or before IVA), by the product's supplier or by the line's salesperson. Lines sold at no price
// do not count.
enum class TGananciasPor { Familia, FamiliaAntesIVA, Proveedor, Vendedor };

struct TFiltroGanancias {
    QDate Desde, Hasta;
    std::optional<int> Usuario; // none: every user
    bool IgnorarCredito = false;
    TGananciasPor Por = TGananciasPor::Familia;
};

// FDVentasFamilia, or FDVentasProveedor and DSResumenProveedores, or DSGanXVendedor.
void DatosGanancias(TContexto& ctx, const TFiltroGanancias& f, platform::report::ReportData& datos);

// The sale lines C per product (code and the first `largoNombre` characters of the name) with its
// family D: `importes` (the amount columns), codigo, CodigoBarras, CodigodeProveedor, producto and
// familia, ordered by family and product. `condiciones` follow the period and the 'Venta' type.
QString ConsultaVentasPorProducto(const QString& importes, const QString& condiciones, int largoNombre);
// vendidos, total and ganancia with taxes: the line's stored amount less its cost.
extern const QString kImportesGananciaConImpuestos;

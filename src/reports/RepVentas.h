#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QDate>
#include <optional>

// The sales report's data: the general report's nine datasets, and the two IVA breakdowns.
struct TFiltroVentas {
    QDate Desde, Hasta;
    std::optional<int> Usuario; // none: every user
    std::optional<int> Almacen; // none: every warehouse; 0 the main one (general report only)
    bool ExcluirFamilia = false;
    bool ExcluirTop = false;
    bool ExcluirMercadotecnia = false;
    bool ExcluirPromedioProductos = true;
};

// FDVVentasDia, FDVentas, FDTop20, FDPromedioCliente, FDPromedioClientes, FDMercadotecnia,
// FDMercadotecniaxcantidad and FDPRomedioProds.
void DatosVentasGeneral(TContexto& ctx, const TFiltroVentas& f, platform::report::ReportData& datos);
// DSDesglose: net amount and IVA per day and IVA rate.
void DatosDesgloseIVA(TContexto& ctx, const TFiltroVentas& f, platform::report::ReportData& datos);
// DSIVAPorP: quantity, net amount, IVA, IEPS and amount per product.
void DatosIVAPorProducto(TContexto& ctx, const TFiltroVentas& f, platform::report::ReportData& datos);

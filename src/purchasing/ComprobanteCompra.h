#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QString>

class TContexto;

// The purchase receipt's template, in the system folder's "Reportes".
inline const QString kPlantillaComprobanteCompra = QStringLiteral("ComprobanteCompra");

// The receipt's data of a stored purchase: dataset FDCompra, one row per line with its header,
// supplier, warehouse, user and the product's current prices and codes.
platform::report::ReportData DatosComprobanteCompra(TContexto& ctx, int compra);
// The receipt's data of the newest purchase, which the receipt's designer previews (no rows with
// no purchase stored).
platform::report::ReportData DatosUltimoComprobanteCompra(TContexto& ctx);

// Shows the receipt of a stored purchase in the preview. Template errors reach the caller as
// platform::report::ReportError.
void ImprimirComprobanteCompra(TContexto& ctx, int compra);

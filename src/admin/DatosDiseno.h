#pragma once

#include "platform/report/ReportData.h"

#include <QString>

class TContexto;

// What a document's template is designed with from the settings window: the datasets and
// variables its printing hands over, under the same names, filled from the first document of
// its kind in the database so fields can be placed against real rows. With no document of the
// kind yet the datasets keep their fields and have no rows. `base` is the template's base name
// ("Nota", "NotaCredito", "Cotizacion", "NotaPagoCredito", "RetiroEfectivo", "CorteDeCaja",
// "Apartado", "Remision", "Traspaso", "ValeCambio").
platform::report::ReportData DatosDiseno(TContexto& ctx, const QString& base);

#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QDate>

// The note and invoice detail: what became of the period's sale notes.
struct TFiltroDetalleNotas {
    QDate Desde, Hasta;
    // Datasets of the general mode the user left out; they keep their columns and hold no row.
    bool ExcluirNotas = false;              // DsNotasTodas
    bool ExcluirFacturasCanceladas = false; // DsFacturasCanceladas
    bool ExcluirSinFactura = false;         // DSSFactura (and DSDetalleKardex)
    bool ExcluirConFactura = false;         // DSCFactura
    bool ExcluirCanceladas = false;         // DSCanceladas
    bool ExcluirDevoluciones = false;       // DSDevoluciones
    bool ExcluirDescuentos = false;         // DSDescuentos
};

// One row per note or invoice: the seven datasets of the general template.
void DatosDetalleNotasGeneral(TContexto& ctx, const TFiltroDetalleNotas& f,
                              platform::report::ReportData& datos);
// One row per sale line: DSSFacturaDetalle, DsCFacturaDetalle, DSCanceladasDetalle and
// DSDevoluciones; the exclusions do not apply.
void DatosDetalleNotasDetallado(TContexto& ctx, const TFiltroDetalleNotas& f,
                                platform::report::ReportData& datos);

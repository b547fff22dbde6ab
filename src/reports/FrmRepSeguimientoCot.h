#pragma once

#include "reports/FrmReporteSinPeriodo.h"
#include "reports/RepClientesCotizaciones.h"

class QCheckBox;
class QListWidget;

// "Reporte de Seguimiento a Cotizaciones": the quotes of the statuses and salespeople chosen, each
// with its follow-up comments.
class TFrmRepSeguimientoCot : public TFrmReporteSinPeriodo {
    Q_OBJECT
public:
    explicit TFrmRepSeguimientoCot(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    QCheckBox *ChkActivas, *ChkPostergadas, *ChkAceptadas, *ChkCanceladas;
    TListaMarcada* Vendedores;
    QListWidget* LstVendedores;
    QCheckBox* ChkTodos; // "Seleccionar Todos": while ticked, no salesperson filter at all

    TFiltroSeguimientoCot Filtro() const;

protected:
    bool Preparar(platform::report::Report& reporte) override;
};

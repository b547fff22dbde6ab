#pragma once

#include "reports/FrmReporte.h"
#include "reports/RepVentasGananciasCobranza.h"

class QCheckBox;
class QListWidget;
class TListaMarcada;

// "Reporte de Ventas y Ganancias Respecto a Cobranza": the ticked salespeople's sales that turned
// into money in the period, with the profit of each.
class TFrmRepVentasGananciasCobranza : public TFrmReporte {
    Q_OBJECT
public:
    explicit TFrmRepVentasGananciasCobranza(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    TListaMarcada* Vendedores;
    QListWidget* LstVendedores;
    QCheckBox* CheckBox1; // "Seleccionar Todos"

    TFiltroVentasCobranza Filtro() const;

protected:
    bool Preparar(platform::report::Report& reporte) override;
};

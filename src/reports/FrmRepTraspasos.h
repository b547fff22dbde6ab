#pragma once

#include "reports/FrmReporte.h"
#include "reports/RepMovimientosAlmacen.h"

class QCheckBox;
class QListWidget;
class QRadioButton;
class QTabWidget;
class TListaMarcada;

// "Reporte de Traspasos": the period's transfer lines between branches, or between warehouses
// to the destinations ticked.
class TFrmRepTraspasos : public TFrmReporte {
    Q_OBJECT
public:
    explicit TFrmRepTraspasos(TContexto& ctx);
    static TDescripcionReporte Descripcion();

    QRadioButton *RbSucursales, *RbAlmacenes;
    QTabWidget* Paginas;
    QWidget* xdestino; // "Por Almacén Destino": enabled while "Entre Almacenes" is chosen
    TListaMarcada* Almacenes;
    QListWidget* LstAlmacenes; // "Principal", then every warehouse by name
    QCheckBox* CheckBox2;      // "Seleccionar Todos"

    // The destinations ticked, by name as the transfer lines keep them.
    QStringList Destinos() const;

protected:
    bool Preparar(platform::report::Report& reporte) override;
};

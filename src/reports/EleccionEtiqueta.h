#pragma once

#include "reports/Etiquetas.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QWidget;

// What a label prints, chosen the same way in the label window and the quick labels: the code
// ("Código a Imprimir") and the price level with or without taxes ("Precio a Imprimir").
struct TEleccionEtiqueta {
    explicit TEleccionEtiqueta(QWidget* padre);

    QRadioButton *RBCodigoInterno, *RBCodigoDeBarras, *RBCodigoProveedor;
    QRadioButton *RBPrecio1, *RBPrecio2, *RBPrecio3, *RbPrecio4, *RbPrecio5, *ChkPrecio;
    QCheckBox* ChkIva;
    QGroupBox *GrupoCodigo, *GrupoPrecio;

    TOpcionesEtiquetas Opciones(double iva) const;
};

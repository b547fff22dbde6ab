#pragma once

#include "shell/FrmModulo.h"

class QLabel;
class QScrollArea;

// "Fotografía del Producto": a product's picture at full size, in its own tab.
class TFrmFotografia : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmFotografia(TContexto& principal);

    // Loads the picture named by `nombre` (the product's Id, its barcode or a generic line's
    // code) from the shared pictures folder; false, with the label shown, when there is none.
    bool Cargar(const QString& nombre);

    QLabel* Img = nullptr;
    QLabel* LblSinImagen = nullptr;
};

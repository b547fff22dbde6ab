#pragma once

#include "shell/FrmCatalogo.h"

class QCheckBox;

// "Configuración Mercadotecnia": the marketing media a sale may be asked for.
class TFrmMercadotecnia : public TFrmCatalogo {
    Q_OBJECT
public:
    explicit TFrmMercadotecnia(TContexto& principal);
    void AcBorrarExecute() override;
    void TSForzarVentasClick(bool forzar);

    QCheckBox* TSForzarVentas;
};

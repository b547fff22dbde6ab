#pragma once

#include "shell/FrmCatalogo.h"

// "Configuración Sucursales": the branches that transfers and the sales screen's branch picker
// offer.
class TFrmSucursales : public TFrmCatalogo {
    Q_OBJECT
public:
    // Reads the branches (throws DbError) and opens as an MDI child with its tab.
    explicit TFrmSucursales(TContexto& principal);
    void AcBorrarExecute() override;
};

#pragma once

#include "shell/FrmCatalogo.h"

// "Catálogo de Plazos": the instalment plans with their months, interest and down payment.
class TFrmPlazos : public TFrmCatalogo {
    Q_OBJECT
public:
    explicit TFrmPlazos(TContexto& principal);
    void AcBorrarExecute() override;
};

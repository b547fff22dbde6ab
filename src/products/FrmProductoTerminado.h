#pragma once

#include "shell/FrmModulo.h"

class QPushButton;

// The finished-product window: only its "Buscar" button, which does nothing yet; finished
// products go into stock through the production orders' release.
class TFrmProductoTerminado : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmProductoTerminado(TContexto& principal);

    QPushButton* BtnBuscar;
};

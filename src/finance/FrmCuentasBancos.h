#pragma once

#include "shell/FrmCatalogo.h"

#include <QPointer>

class QLabel;

// "Catálogo de Cuentas": the bank accounts edited in place, with the total of their balances.
class TFrmCuentasBancos : public TFrmCatalogo {
    Q_OBJECT
public:
    explicit TFrmCuentasBancos(TContexto& principal);

    void AcActualizarExecute();
    void AcBorrarExecute() override;
    void FormActivate() override;

    QAction* AcActualizar;
    QLabel* LblTotal;

private:
    void total();
};

extern QPointer<TFrmCuentasBancos> FrmCuentasBancos;

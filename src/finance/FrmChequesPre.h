#pragma once

#include "shell/FrmModulo.h"

#include <QPointer>

class QAction;
class TModeloFinanzas;
class TRejillaFinanzas;

// "Control de Cheques Prefechados": the post-dated cheques, each coloured by whether its account's
// balance covers it while it is due or recently due.
class TFrmChequesPre : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmChequesPre(TContexto& principal);

    void Leer();
    void AcAgregarExecute();
    void AcModificarExecute();
    void AcBorrarExecute();

    QAction *AcAgregar, *AcModificar, *AcBorrar;
    TRejillaFinanzas* DBGrid1;
    QWidget* PanelLateral;

private:
    TModeloFinanzas* QCheques;
};

extern QPointer<TFrmChequesPre> FrmChequesPre;

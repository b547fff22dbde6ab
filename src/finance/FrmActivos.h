/*
 * Declares the window that lists fixed assets: Leer fills QActivos, the model behind DBGrid1, and
 * the add, modify and delete handlers rely on it to refresh the grid.
 */
#pragma once

#include "shell/FrmModulo.h"

#include <QPointer>

class QAction;
class TModeloFinanzas;
class TRejillaFinanzas;

// "Catálogo de Activos": the fixed assets and their editor.
class TFrmActivos : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmActivos(TContexto& principal);

    void Leer();
    void AcAgregarExecute();
    void AcModificarExecute();
    void AcBorrarExecute();

    QAction *AcAgregar, *AcModificar, *AcBorrar;
    TRejillaFinanzas* DBGrid1;
    QWidget* PanelLateral;

private:
    TModeloFinanzas* QActivos;
};

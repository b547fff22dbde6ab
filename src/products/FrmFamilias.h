#pragma once

#include "shell/FrmCatalogo.h"

#include <QPointer>

// The catalogue of product families. One at a time: the main window's FamiliasOpen is true
// while it exists.
class TFrmFamilias : public TFrmCatalogo {
    Q_OBJECT
public:
    // Reads the families (throws DbError) and opens as an MDI child with its tab.
    explicit TFrmFamilias(TContexto& principal);
    ~TFrmFamilias() override;

    void AcBorrarExecute() override;

    // The grid's context menu.
    QAction* AgregarFamilia;
    QAction* BorrarFamilia;
};

extern QPointer<TFrmFamilias> FrmFamilias;

#pragma once

#include "shell/FrmCatalogo.h"

#include <QPointer>

class QLabel;

// The warehouses catalogue.
class TFrmAlmacenes : public TFrmCatalogo {
    Q_OBJECT
public:
    // Reads the warehouses (throws DbError) and opens maximised as an MDI child with its tab.
    explicit TFrmAlmacenes(TContexto& principal);

    // A row without a name is never deleted.
    void AcBorrarExecute() override;

    QLabel* LblAvisoPermisos;
};

extern QPointer<TFrmAlmacenes> FrmAlmacenes;

#pragma once

#include "shell/FrmCatalogo.h"

#include <QPointer>

class QLineEdit;

// "Catálogo de Proveedores": the suppliers edited in place, with a search by name.
class TFrmProveedores : public TFrmCatalogo {
    Q_OBJECT
public:
    // Reads the suppliers (throws DbError) and opens as an MDI child with its tab.
    explicit TFrmProveedores(TContexto& principal);

    void AcBuscarExecute();
    // Refused while the supplier has products or payables not yet paid.
    void AcBorrarExecute() override;

    QLineEdit* TxtNombre;
    QAction* AcBuscar;
    QAction *AgregarProveedor1, *BorrarProveedor1;
};

extern QPointer<TFrmProveedores> FrmProveedores;

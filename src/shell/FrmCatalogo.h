#pragma once

#include "shell/FrmModulo.h"
#include "shell/RejillaCatalogo.h"

class QAction;

// A module window that edits one catalogue in a grid under a toolbar with "Agregar" and
// "Borrar".
class TFrmCatalogo : public TFrmModulo {
    Q_OBJECT
public:
    // Appends an empty row and gives the grid the focus.
    void AcAgregarExecute();
    virtual void AcBorrarExecute() = 0;

    QAction* AcAgregar;
    QAction* AcBorrar;
    TRejillaCatalogo* DBGrid1;

protected:
    TFrmCatalogo(TContexto& principal, const QList<TColumnaCatalogo>& columnas,
                 TRejillaCatalogo::Guardar guardar);
    // Reads the statement (throws DbError) and opens the window with its tab.
    // The same with the rows the core reads.
    void Abrir(const std::function<QList<QSqlRecord>()>& leer, bool maximizada);
};

#pragma once

#include "products/ExistenciasAlmacenes.h"

#include <QDialog>
#include <QPointer>

class QPushButton;
class TContexto;
class TModeloExistenciasAlmacenes;
class TRejillaEdicion;

// One product's stock in each further warehouse, corrected in a grid; each correction is logged
// as a stock adjustment. Made once with the main window and shown modally; only the warehouses
// that already hold a row for the product are listed (stock movements make the rows), so no row
// can be added. Esc closes it.
class TFrmExistenciasAlmacenes : public QDialog {
    Q_OBJECT
public:
    TFrmExistenciasAlmacenes(TContexto& principal, QWidget* parent);

    // Reads the product's rows again, lets the stock be typed only when `editable`, and shows the
    // window modally.
    int Abrir(qint64 producto, bool editable);
    // What Abrir does before showing: the rows read again (a failure is shown and leaves the grid
    // empty) and the grid made writable or not.
    void Cargar(qint64 producto, bool editable);

    // Stores the current row; a failure leaves it in edit and is only logged.
    void BtnGuardarClick();

    QPushButton* BtnGuardar;
    TRejillaEdicion* DBGrid1;

    // Closing stores the row still in edit; one that cannot be stored keeps the window open.
    void done(int r) override;

private:
    TExistenciasAlmacenes existencias_;
    TModeloExistenciasAlmacenes* modelo_;
};

extern QPointer<TFrmExistenciasAlmacenes> FrmExistenciasAlmacenes;

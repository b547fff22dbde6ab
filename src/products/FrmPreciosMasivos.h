#pragma once

#include "products/PreciosMasivos.h"
#include "shell/FrmModulo.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;

// "Cambio Masivo de Precios": raises or lowers price levels 1 to 5 of every product of the ticked
// families by a percentage, a fixed amount or both, except for the products listed as exceptions.
class TFrmPreciosMasivos : public TFrmModulo {
    Q_OBJECT
public:
    // Reads the families and shows the window maximised with its tab; throws DbError when they
    // cannot be read.
    explicit TFrmPreciosMasivos(TContexto& principal);

    // Adds the product of the typed code to the exceptions.
    void BtnAgregarClick();
    // Takes the current exception out of the list.
    void BtnEliminarClick();
    // Asks, applies the change and clears the screen (asking again).
    void BtnAceptarClick();
    // Clears the families, the boxes and the exceptions after a confirmation.
    void BtnCancelarClick();

    // The change as the screen holds it.
    TCambioPrecios Cambio() const;

    QListWidget* LstFamilias;
    QLineEdit* TxtPorcentaje;
    QRadioButton* AumentarPo;
    QRadioButton* DisminuirPo;
    QLineEdit* TxtCantidad;
    QRadioButton* AumentarCa;
    QRadioButton* DisminuirCa;
    std::array<QCheckBox*, 5> Chk{};
    QLineEdit* TxtCodigo;
    QPushButton* BtnAgregar;
    QTableWidget* Grid;
    // The side panel of the exceptions, opened while the grid has the focus and by its "||||".
    QWidget* PanelEliminar;
    QToolButton* LblPanel;
    QPushButton* BtnEliminar;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    // Draws the exceptions with the entry row at the end.
    void pintarExcepciones();
    void iniciarRejilla();

    TPreciosMasivos precios_;
    // The family Id of each entry of the list.
    QList<qint64> indicefamilias_;
    TListaIds excepciones_;
    // The entry row shows its number at first and after a deletion, not after an addition.
    bool numeroEnEntrada_ = true;
};

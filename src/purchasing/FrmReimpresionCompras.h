#pragma once

#include "purchasing/HistorialCompras.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TContexto;
class TModeloFilas;

// "Reimpresión Compras": the purchase history with its filters and the lines of the chosen
// purchase; reprints its receipt or, opened for labels, hands its lines to the label list.
// Made once and reused, so the filter last used stays in force.
class TFrmReimpresionCompras : public QDialog {
    Q_OBJECT
public:
    TFrmReimpresionCompras(TContexto& principal, QWidget* parent);

    // Reopens the purchase list with the filter in force.
    void Listar();
    void ListarLineas();
    void BitBtn3Click(); // "&Reimprimir"
    void BitBtn1Click(); // "&Cargar"
    void CmbDiasChange();
    void CmbProveedorChange();
    void Edit1Enter();
    void Edit1Change();

    // The label window when it opened the history; cleared whenever the window closes.
    TReceptorEtiquetas* Padre = nullptr;
    TFiltroHistorialCompras Filtro;

    QComboBox* CmbProveedor;
    QLineEdit* Edit1;
    QComboBox* CmbDias;
    TModeloFilas *Compras, *Lineas;
    QTableView *DBGrid1, *DBGrid2;
    QPushButton *BitBtn3, *BitBtn1;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    int compraElegida() const;
    void llenarProveedores();
    TContexto& principal_;
};

extern QPointer<TFrmReimpresionCompras> FrmReimpresionCompras;
// Made on first use and then reused: at start-up the connections are not open yet.
TFrmReimpresionCompras* ReimpresionCompras(TContexto& principal, QWidget* parent);

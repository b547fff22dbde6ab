#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TBusquedaRefacciones;
class TContexto;
class TFrmBuscaProductos;

// The product picker's page that finds auto parts by the vehicles they fit: by make, model,
// engine, year, family and description, or by free words; choosing a row chooses its product
// as the picker's own list would.
class TPaginaAutopartes : public QWidget {
    Q_OBJECT
public:
    TPaginaAutopartes(TContexto& principal, TFrmBuscaProductos& picker);

    // The filter search.
    void BuscarProductos();
    // Enter in the multi-word box.
    void BusquedaGeneral();
    void Equivalencias();
    // Double-click on the parts list.
    void Elegir();

    QComboBox* CmbMarcas;
    QComboBox* CmbModelos;
    QComboBox* CmbMotores;
    QComboBox* TxtAno;
    QComboBox* CmbFamilias;
    QComboBox* TxtDescripcion;
    QLineEdit* TxtBusquedaGeneral;
    QTableView* prodsgrid;
    QPushButton* BtnEquivalencias;
    TBusquedaRefacciones* QPartes;

protected:
    void showEvent(QShowEvent* ev) override;
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    void cargarListas();
    void cambioMarca();
    void cambioModelo();
    // Runs a search; a failing statement reaches the user as the default error message.
    void conAviso(const std::function<void()>& busqueda);

    TContexto& principal;
    TFrmBuscaProductos& picker_;
    bool cargadas_ = false;
    qint64 ultimaMarca_ = 0; // the make whose models were last listed
};

#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class TContexto;

// Turns stock of one product into stock of another. Made once with the main window and shown
// modally by its action; what the boxes hold stays between uses. Esc closes it.
class TFrmTraspasoProductos : public QDialog {
    Q_OBJECT
public:
    TFrmTraspasoProductos(TContexto& principal, QWidget* parent);
    ~TFrmTraspasoProductos() override;

    // The product picker's caller code for this window; its Opcion is 1 (origin) or 2 (destination).
    static constexpr int kVentanaPicker = 15;

    QLineEdit* Edit7; // origin code
    QLineEdit* Edit1; // origin quantity
    QLineEdit* Edit2; // destination code
    QLineEdit* Edit3; // destination quantity
    QLabel* LblOrigen;
    QLabel* LblDestino;
    QPushButton* BtnBuscarOrigen;
    QPushButton* BtnBuscarDestino;
    QPushButton* BtnGuardar;
    QPushButton* BtnCancelar;

    // Enter in each box.
    void Edit7Enter();
    void Edit1Enter();
    void Edit2Enter();
    void Edit3Enter();
    // Opens the product picker for the origin (1) or the destination (2).
    void BuscarProducto(int opcion);
    void BtnGuardarClick();
    void BtnCancelarClick();
    // The products looked up on each side; 0 for none.
    int ProductoOrigen() const { return origen_.producto; }
    int ProductoDestino() const { return destino_.producto; }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;
    void showEvent(QShowEvent* ev) override;

private:
    struct Lado {
        QLineEdit* codigo = nullptr;
        QLineEdit* cantidad = nullptr;
        QPushButton* buscar = nullptr;
        QLabel* nombre = nullptr;
        int producto = 0;
        bool esOrigen = true;
    };
    void crearControles();
    void buscarCodigo(Lado& l);
    // Enter in a quantity box: the side is checked, then closed to changes.
    void cerrarLado(Lado& l, QWidget* siguiente);
    // Tells what a side lacks, reopens it and puts the focus where it is missing; false then.
    bool validarLado(Lado& l);
    void habilitar(Lado& l, bool si);
    void limpiar();

    TContexto& principal_;
    Lado origen_;
    Lado destino_;
};

extern QPointer<TFrmTraspasoProductos> FrmTraspasoProductos;

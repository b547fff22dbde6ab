#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class TContexto;
class TRejillaPagina;

// The product editor's "Componentes" page: what a composite product is made of. Every change
// writes the composite's new cost with it.
class TPaginaComponentes : public QWidget {
    Q_OBJECT
public:
    explicit TPaginaComponentes(TContexto& ctx, QWidget* parent = nullptr);

    // Lists the components of the editor's product (0: none).
    void MostrarProducto(qint64 id);
    qint64 Producto() const { return producto_; }
    // The product search's answer: the chosen product's code is put and looked up.
    void ComponenteElegido(qint64 id);

    // The buttons' handlers.
    void BtnAgregarCompClick();
    void BtnBorrarCompClick();

    QLineEdit* txtcodigocomp;
    QLineEdit* txtcantcomp;
    QLabel* LblNombreComp;
    QLabel* LblUnidadComp;
    QPushButton* BtnBuscarComp;
    QPushButton* BtnAgregarComp;
    QPushButton* BtnBorrarComp;
    TRejillaPagina* DBGridComponentes;

signals:
    // The product search is asked for (caller code 6); it answers through ComponenteElegido.
    void buscarComponente();
    // The composite's cost was written anew.
    void costoCambiado(qint64 producto, double costo);

protected:
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    // Looks the typed code up; false, with the user kept in the box, when no product has it.
    bool buscarCodigo(bool alSalir);
    void limpiar();
    void recargar();

    TContexto& ctx_;
    qint64 producto_ = 0;
    qint64 componente_ = 0;    // the product last found, 0 when the last look-up failed
    QString codigoEncontrado_; // the code it was found by
};

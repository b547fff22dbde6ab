#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class TContexto;
class TRejillaPagina;

// The product editor's "Sub Productos" page: the families whose items a sale of the product
// takes, with how many of each.
class TPaginaSubProductos : public QWidget {
    Q_OBJECT
public:
    explicit TPaginaSubProductos(TContexto& ctx, QWidget* parent = nullptr);

    // Lists the sub-product families of the editor's product (0: none).
    void MostrarProducto(qint64 id);
    qint64 Producto() const { return producto_; }

    // The buttons' handlers.
    void BtnAgregarSubClick();
    void BtnBorrarSubClick();

    QComboBox* CmbFamiliassub;
    QLineEdit* TxtCantidadMinima;
    QLineEdit* TxtCantidadMaxima;
    QPushButton* BtnAgregarSub;
    QPushButton* BtnBorrarSub;
    TRejillaPagina* DBGridSubProductos;

protected:
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    void cargarFamilias();
    void recargar();

    TContexto& ctx_;
    qint64 producto_ = 0;
};

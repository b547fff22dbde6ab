/*
 * Declares the window that edits the customer categories, and the shared pointer through which
 * other windows reuse a single instance of it.
 */
#pragma once

#include <QDialog>
#include <QPointer>

class QPushButton;
class TContexto;
class TRejillaCatalogo;

// "Categorías Clientes": the customer categories, edited in a grid.
class TFrmCategoriasClientes : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCategoriasClientes(TContexto& principal, QWidget* parent = nullptr);

    TRejillaCatalogo* DBGrid1;
    QPushButton *BtnAgregar, *BtnBorrar;

    void Agregar();
    void Borrar();

protected:
    void showEvent(QShowEvent* ev) override;

private:
    TContexto& principal;
    // True once the grid has been filled; a failed read leaves it false.
    bool abierta_ = false;
};

// Being a QPointer, it turns null by itself when the window is destroyed, so users test it before
// creating another.
extern QPointer<TFrmCategoriasClientes> FrmCategoriasClientes;

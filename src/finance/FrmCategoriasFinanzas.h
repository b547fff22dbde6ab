#pragma once

#include <QDialog>
#include <QPointer>

class QPushButton;
class TContexto;
class TRejillaCatalogo;

// "Categorias Finanzas": the finance categories edited in place; Enter saves the row.
class TFrmCategoriasFinanzas : public QDialog {
    Q_OBJECT
public:
    TFrmCategoriasFinanzas(TContexto& principal, QWidget* parent);

    void Leer();
    void BtnAgregarClick();
    void BtnBorrarClick();

    TRejillaCatalogo* DBGrid1;
    QPushButton *BtnAgregar, *BtnBorrar;

protected:
    void showEvent(QShowEvent* ev) override;

private:
    TContexto& principal_;
};

extern QPointer<TFrmCategoriasFinanzas> FrmCategoriasFinanzas;

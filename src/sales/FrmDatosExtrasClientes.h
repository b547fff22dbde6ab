#pragma once

#include <QDialog>
#include <QPointer>

class QPushButton;
class QTableWidget;
class TContexto;

// "Datos Extras de Clientes": free lines of description and information kept per customer.
// Modal; Esc closes it. The catalogue reuses the one made at start-up; the customer search makes
// one for each showing.
class TFrmDatosExtrasClientes : public QDialog {
    Q_OBJECT
public:
    TFrmDatosExtrasClientes(TContexto& principal, QWidget* parent);

    // Loads the customer's lines; the caption names the customer.
    void Cargar(int cliente, const QString& nombre);
    // Loads and shows the window modally.
    void Mostrar(int cliente, const QString& nombre);

    // "Agregar Dato": a new empty line, ready to type.
    void BtnAgregarClick();
    // The post button: stores the current line under this customer. Errors are only logged.
    void BtnGuardarClick();
    // "Borrar Dato": deletes the current line after the question.
    void BtnBorrarClick();

    int Cliente = 0;
    QTableWidget* Grid = nullptr;
    QPushButton* BtnAgregar = nullptr;
    QPushButton* BtnGuardar = nullptr;
    QPushButton* BtnBorrar = nullptr;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    TContexto& principal_;
};

extern QPointer<TFrmDatosExtrasClientes> FrmDatosExtrasClientes;

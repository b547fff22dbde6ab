#pragma once

#include <QDialog>
#include <QPointer>

class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class TContexto;

// "Agregar Saldos": an opening balance the current customer of the catalogue owes.
class TFrmAgregarSaldos : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAgregarSaldos(TContexto& principal, QWidget* parent = nullptr);

    qint64 Cliente = 0;
    QLineEdit *txtdocumento, *txtcantidad;
    QDateTimeEdit *cmbfecha, *cmbfechaven;
    QPushButton* BtnGuardar;

    // "Guardar": false when refused or failed (the dialog stays open with what was typed).
    bool Guardar();

private:
    TContexto& principal;
};

extern QPointer<TFrmAgregarSaldos> FrmAgregarSaldos;

#pragma once

#include <QDialog>

class QPushButton;
class TContexto;
class TRejillaCatalogo;

// "Correos para correo masivo": the sender accounts and the test addresses. Created once and
// reused; the list is read again each time it is shown. Passwords are never shown.
class TFrmCorreosCorreoMasivo : public QDialog {
    Q_OBJECT
public:
    TFrmCorreosCorreoMasivo(TContexto& principal, QWidget* parent = nullptr);

    void Leer();
    void AgregarCorreo();
    void BorrarCorreo();

    TRejillaCatalogo* DBGrid1;
    QPushButton *BtnAgregarCorreo, *BtnBorrarCorreo;

protected:
    void showEvent(QShowEvent* ev) override;

private:
    TContexto& principal_;
};

extern TFrmCorreosCorreoMasivo* FrmCorreosCorreoMasivo;

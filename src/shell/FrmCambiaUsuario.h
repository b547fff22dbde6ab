#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TFrmPrincipal;

// Change of cashier: another user of the company in use takes over without leaving the
// program. The window cannot be left without a successful change.
class TFrmCambiaUsuario : public QDialog {
    Q_OBJECT
public:
    TFrmCambiaUsuario(TFrmPrincipal& principal, QWidget* parent = nullptr);

    // "Cambiar Usuario": true when the change was made (the window then closes).
    bool CambiarUsuario();

    QComboBox* LstUsuario;
    QLineEdit* Edit1;
    QPushButton* BtnCambiarUsuario;
    QPushButton* BtnCancelar;
    bool LogCor = false;

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* ev) override;
    void closeEvent(QCloseEvent* ev) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void FormActivate();
    TFrmPrincipal& principal_;
};

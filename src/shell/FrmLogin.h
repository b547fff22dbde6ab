#pragma once

#include <QDialog>

class QLineEdit;
class QLabel;
class QPushButton;
class TFrmPrincipal;

// The login window: user name and password checked against the company's users.
class TFrmLogin : public QDialog {
    Q_OBJECT
public:
    TFrmLogin(TFrmPrincipal& principal, QWidget* parent = nullptr);

    // "Entrar": true when the user was let in (the window then closes accepted).
    bool Entrar();

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QLabel* Label3;

protected:
    void showEvent(QShowEvent* ev) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    TFrmPrincipal& principal_;
};

#pragma once

#include <QDialog>
#include <QPointer>

class QPushButton;
class TFrmPrincipal;
class TRejillaCatalogo;

// The reasons a stock adjustment can carry, edited in a grid. Made once with the main window and
// shown modally; it reads the reasons again every time it is shown. Esc closes it.
class TFrmMotivosMermas : public QDialog {
    Q_OBJECT
public:
    TFrmMotivosMermas(TFrmPrincipal& principal, QWidget* parent);

    void FormActivate();
    void BtnAgregarClick();
    void BtnBorrarClick();

    QPushButton* BtnAgregar;
    QPushButton* BtnBorrar;
    TRejillaCatalogo* DBGrid1;

protected:
    void showEvent(QShowEvent* ev) override;

private:
    TFrmPrincipal& principal_;
};

extern QPointer<TFrmMotivosMermas> FrmMotivosMermas;

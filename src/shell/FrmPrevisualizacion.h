#pragma once

#include <QDialog>

class TContexto;
class TFraReportePers;

// The shared preview window, shown modally by every printing site that previews.
class TFrmPrevisualizacion : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPrevisualizacion(TContexto& ctx, QWidget* parent = nullptr);
    // The global pointer forgets a window that is gone, so the next main window makes its own.
    ~TFrmPrevisualizacion() override;

    TFraReportePers* FraReportePers1;

protected:
    void keyPressEvent(QKeyEvent* ev) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* ev) override;

private:
    int giroPendiente_ = 0; // wheel turn not yet amounting to a notch
};

extern TFrmPrevisualizacion* FrmPrevisualizacion;

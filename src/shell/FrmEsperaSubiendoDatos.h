#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The progress window of the catalogue transfer: the caller sets the caption, shows it without
// blocking, writes each step in LblStatus and moves the gauge.
class TFrmEsperaSubiendoDatos : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEsperaSubiendoDatos(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* LblStatus;
    QProgressBar* Pb;
};

extern TFrmEsperaSubiendoDatos* FrmEsperaSubiendoDatos;

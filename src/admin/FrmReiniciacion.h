#pragma once

#include <QDialog>
#include <QMap>

class QCheckBox;
class QProgressBar;
class QPushButton;
class TContexto;

// "Reiniciación de Datos": the boxes of the groups to keep, and the reset of the others after a
// backup of the open company. Created once and reused: the boxes keep their states.
class TFrmReiniciacion : public QDialog {
    Q_OBJECT
public:
    TFrmReiniciacion(TContexto& principal, QWidget* parent = nullptr);

    void BitBtn1Click();
    void SeleccionarTodos(bool marcar);
    // The group's box, by its number in the reset's list.
    QCheckBox* Caja(int grupo) const { return cajas_.value(grupo); }

    QCheckBox* CbTodos;
    QPushButton* BitBtn1;
    QProgressBar* ProgressBar1;

protected:
    void showEvent(QShowEvent* ev) override;

private:
    void cajaCambiada(int grupo, bool marcada);

    TContexto& principal_;
    QMap<int, QCheckBox*> cajas_;
};

extern TFrmReiniciacion* FrmReiniciacion;

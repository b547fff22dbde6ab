/*
 * Declares the dialog that adds or changes one fixed asset and calls back its opener after a save.
 */
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class TContexto;

// "Movimientos Activos": adds or changes a fixed asset.
class TFrmModActivos : public QDialog {
    Q_OBJECT
public:
    TFrmModActivos(TContexto& principal, QWidget* parent);

    void Nuevo();
    bool Modificar(qint64 id);
    bool BitBtn1Click();

    int TipoMod = 1; // 1 add, 2 modify
    // Runs after a successful save, before the dialog closes; may be empty.
    std::function<void()> Padre;
    QLineEdit *txtnombre, *txtcosto, *txttiempo, *txtprecio;
    QDateTimeEdit* CmbFecha;
    QPushButton *BitBtn1, *BitBtn2;

private:
    TContexto& principal_;
    // The asset being changed; 0 while adding.
    qint64 id_ = 0;
};

extern QPointer<TFrmModActivos> FrmModActivos;

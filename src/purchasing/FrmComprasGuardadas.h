#pragma once

#include "purchasing/ComprasGuardadas.h"

#include <QDialog>
#include <QList>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QWidget;
class TContexto;
class TFrmCompras;

// "Compras Guardadas": saves the purchase window's capture under a name, or loads one back.
class TFrmComprasGuardadas : public QDialog {
    Q_OBJECT
public:
    TFrmComprasGuardadas(TContexto& principal, TFrmCompras* padre);

    // Shows the save panel (true) or the open panel, with the list read again.
    void Preparar(bool guardar);
    void BtnGuardarClick();
    void BtnAbrirClick();

    TFrmCompras* Padre;
    QWidget *PnGuardar, *PnAbrir;
    QLineEdit* TxtNombre;
    QPushButton *BtnGuardar, *BtnAbrir;
    QTableWidget* Grid;
    QProgressBar* Pb;

private:
    void leerLista();
    TContexto& principal_;
    QList<TComprasGuardadas::Resumen> lista_;
};

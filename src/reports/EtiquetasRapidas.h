#pragma once

#include "reports/EleccionEtiqueta.h"

#include <QDialog>
#include <QPointer>

class QPushButton;
class TContexto;

// "Etiquetas Rápidas": one product's label printed straight from the product editor, as many
// copies as the product has in stock (at least one). Made once and hidden when closed, so the
// choices stay as the user left them.
class TFrmEtiquetasRapidas : public QDialog, public TEleccionEtiqueta {
    Q_OBJECT
public:
    TFrmEtiquetasRapidas(TContexto& principal, QWidget* parent);

    qint64 Producto = 0;
    int Cantidad = 0; // copies

    QPushButton* BtnImprimir;

    // "Imprimir": writes the label, asks for the printer and prints the copies, then closes.
    void BtnImprimirClick();
    TOpcionesEtiquetas Opciones() const;
    const QString& Corrida() const { return corrida_; }

private:
    TContexto& principal_;
    QString corrida_;
};

extern QPointer<TFrmEtiquetasRapidas> FrmEtiquetasRapidas;

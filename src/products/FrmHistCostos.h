#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

class QTableView;
class TContexto;
class TModeloFilas;

// "Historial de Costos": the costs at which purchases brought the editor's product in, newest
// first. Made once at start-up and reused; every showing reads the list again for the product
// `ProductoDePadre` gives then.
class TFrmHistCostos : public QDialog {
    Q_OBJECT
public:
    explicit TFrmHistCostos(TContexto& principal, QWidget* parent = nullptr);

    // Shows it modally, centred on `Padre` (on its own parent without one).
    int Mostrar();

    QPointer<QWidget> Padre;
    // The Id of the product the opener shows at the moment; without it the list is empty.
    std::function<qint64()> ProductoDePadre;

    QTableView* DBGrid7;
    TModeloFilas* QHistCostos;

    void FormActivate();

protected:
    void showEvent(QShowEvent* ev) override;

private:
    TContexto& principal;
};

extern QPointer<TFrmHistCostos> FrmHistCostos;

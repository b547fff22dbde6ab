#pragma once

#include "shell/FrmModulo.h"

#include <QPointer>

class QPushButton;
class QTableView;
class TModeloFilas;

// "Historial Traspasos": the transfers to other branches and the cancellation of those made here.
class TFrmHistTraspasos : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmHistTraspasos(TContexto& principal);

    void Listar(); // "Actualizar"
    void ListarRenglones();
    void BtnCancelarClick(); // "Cancelar Traspaso"

    TModeloFilas* Traspasos;
    TModeloFilas* Renglones;
    QTableView* DBGrid1;
    QTableView* DBGrid2;
    QPushButton* BtnActualizar;
    QPushButton* BtnCancelar;

private:
    int actual() const;
};

extern QPointer<TFrmHistTraspasos> FrmHistTraspasos;

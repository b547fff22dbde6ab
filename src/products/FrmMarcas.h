#pragma once

#include "products/Marcas.h"
#include "shell/FrmModulo.h"

class QPushButton;
class TRejillaCatalogo;

// The vehicle catalogue in three linked grids: the makes, the models of the current make and the
// engines of the current model, each edited in place.
class TFrmMarcas : public TFrmModulo {
    Q_OBJECT
public:
    // Reads the makes and the first make's models (throws DbError) and opens maximised.
    explicit TFrmMarcas(TContexto& principal);

    void FormActivate() override;
    // "Borrar …" and the Delete key of each grid.
    void Borrar(TNivelVehiculo nivel);

    TRejillaCatalogo* DBGridMarcas;
    TRejillaCatalogo* DBGridModelos;
    TRejillaCatalogo* DBGridMotores;
    QPushButton* BtnAgregarMarca;
    QPushButton* BtnBorrarMarca;
    QPushButton* BtnAgregarModelo;
    QPushButton* BtnBorrarModelo;
    QPushButton* BtnAgregarMotor;
    QPushButton* BtnBorrarMotor;

protected:
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    TRejillaCatalogo* rejilla(TNivelVehiculo nivel) const;
    // The stored Id of the grid's current row; 0 for none or one not stored yet.
    static qint64 idActual(const TRejillaCatalogo* g);
    // Reopens the rows below when the row above them is another one than they show.
    void seguirMarca();
    void seguirModelo();
    // Reads the makes again in name order, keeping the current one; false (nothing read) while
    // a row is being typed.
    bool refrescarMarcas();

    qint64 marcaMostrada_ = -1;
    bool marcaNueva_ = false; // a new make was just stored
    qint64 modeloMostrado_ = -1;
};

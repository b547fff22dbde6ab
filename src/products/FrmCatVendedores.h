#pragma once

#include "shell/FichaRegistros.h"
#include "shell/FrmModulo.h"

#include <QMap>
#include <QPointer>

class QAction;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class TModeloFilas;

// "Catálogo de Vendedores/Repartidores": the list of salespeople and the card of the current one.
class TFrmCatVendedores : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmCatVendedores(TContexto& principal);

    void AcAgregarExecute();
    void AcModificarExecute();
    // Stores the card; false when it failed (the card stays in editing).
    bool AcAceptarExecute();
    void AcCancelarExecute();
    void AcBorrarExecute();
    void AcBuscarExecute();
    void Mover(int fila);
    // Moves to the salesperson `id`; false when the list holds none.
    bool Localizar(qint64 id);
    qint64 IdActual() const;
    bool Editando() const { return ficha_.Editando(); }

    int TabActual = 0;
    QTabWidget* PageControl1;
    QTableView* DBGrid1;
    TModeloFilas* QVendedores;
    QLabel* ImgEstado; // adding, modifying or viewing
    QAction *AcInicio, *AcAnterior, *AcSiguiente, *AcFinal, *AcAgregar, *AcModificar, *AcBorrar, *AcBuscar,
        *AcAceptar, *AcCancelar;
    // The card's boxes by column of Tbl_App_Vendedores.
    QMap<QString, QLineEdit*> Cajas;

protected:
    void TeclaEsc() override;

private:
    void leer(qint64 irA);
    void mostrarFicha();
    void editar(bool si, const QString& estado);

    TFichaRegistros ficha_;
    bool nuevo_ = false;
};

extern QPointer<TFrmCatVendedores> FrmCatVendedores;

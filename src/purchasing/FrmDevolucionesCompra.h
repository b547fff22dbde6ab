#pragma once

#include "purchasing/DevolucionesCompra.h"
#include "shell/FrmModulo.h"

#include <QList>
#include <QPointer>

class QAction;
class QLineEdit;
class QTableWidget;

// "Devoluciones a Compras": quantities of the lines of one purchase sent back to the supplier.
class TFrmDevolucionesCompra : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmDevolucionesCompra(TContexto& principal);

    void AcAgregarExecute();
    void acRemoverProductoExecute();
    void AcCancelarExecute();
    void AcAceptarExecute();
    // Rows listed for return (the entry row is not one).
    QList<TRenglonDevolucion> Renglones() const;

    QTableWidget *DBGrid1, *DBGrid2, *grid;
    QLineEdit* Edit1;
    QAction *AcAgregar, *acRemoverProducto, *AcCancelar, *AcAceptar;

private:
    void leerCompras();
    void compraElegida();
    void lineaElegida();
    void FormatGrid();
    void mostrarLineas(int compra);

    TDevolucionCompra devolucion_;
    QList<TCompraDevolvible> compras_;
    QList<TLineaCompraGuardada> lineas_;
    int RecordActual = -1;
    bool regresando_ = false;
};

extern QPointer<TFrmDevolucionesCompra> FrmDevolucionesCompra;

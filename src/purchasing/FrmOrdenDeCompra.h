#pragma once

#include "purchasing/OrdenesCompra.h"
#include "shell/FrmModulo.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TFrmCompras;

// "Órdenes de Compra": builds an order for a supplier, saves and prints it. Its lines live in this
// window only, so two windows never share or empty each other's work.
class TFrmOrdenDeCompra : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmOrdenDeCompra(TContexto& principal);

    void FormActivate() override;
    bool ProcesarCodigo();
    void AcAgregarExecute();
    void AcBorrarProdExecute();
    void AcCancelarExecute();
    void AcImportarTodosProductosExecute();
    void AcImportarSugeridoExecute();
    void AcAceptarExecute();
    void AcHistorialExecute();
    void AcModificarComprobanteExecute();
    // Replaces the work lines and the header with a saved order's.
    void CargarOrden(const TOrdenCompra& orden);

    const TOrdenCompra& Orden() const { return orden_; }

    QComboBox* CmbProveedor;
    QDateTimeEdit *fechapedido, *fechaentrega;
    QLineEdit *txtterminosentrega, *txtterminospago, *txtcostosextras, *txtlugardeentrega;
    QLineEdit *Edit3, *Edit6, *Edit5;
    QLabel *Label8, *Label12, *Label14;
    QRadioButton *RbUnidades, *RbPaquetes;
    QTableWidget* grid;
    QProgressBar* pb;
    QAction *AcAgregar, *AcBuscar, *AcAceptar, *AcCancelar, *AcBorrarProd, *AcHistorial,
        *AcImportarTodosProductos, *AcImportarSugerido, *AcModificarComprobante;

protected:
    // Esc does not close the order window: its lines would be lost.
    void TeclaEsc() override {}

private:
    void importar(bool sugerido);
    void mostrar();
    void limpiarEntrada();
    void celdaEditada(int fila, int col);
    std::optional<int> proveedor() const;

    TOrdenesCompra ordenes_;
    TOrdenCompra orden_;
    std::optional<TProductoOrden> hallado_;
    bool llenando_ = false;
};

// "Historial Órdenes de Compra": saved orders, reprinted, deleted or loaded into an order or a
// purchase.
class TFrmHistorialOrdenesCompra : public QDialog {
    Q_OBJECT
public:
    TFrmHistorialOrdenesCompra(TContexto& principal, QWidget* parent = nullptr);

    // 1: opened from the order window, 2: from the purchase window.
    void Preparar(int ventana);
    void BitBtn1Click(); // "Reimprimir"
    void BitBtn2Click(); // "Cargar"
    void BitBtn3Click(); // "Borrar"

    QPointer<TFrmOrdenDeCompra> Padre;
    QPointer<TFrmCompras> Padre2;
    int Ventana = 1;
    QTableWidget *Ordenes, *Detalle;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3;

protected:
    void showEvent(QShowEvent* ev) override;

private:
    void leer();
    void detalle();
    int elegida() const;

    TContexto& principal_;
    QList<TResumenOrden> lista_;
};

// Prints an order in the shared preview.
void ImprimirOrdenDeCompra(TContexto& ctx, int id);

extern QPointer<TFrmOrdenDeCompra> FrmOrdenDeCompra;
extern QPointer<TFrmHistorialOrdenesCompra> FrmHistorialOrdenesCompra;

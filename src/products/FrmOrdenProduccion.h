#pragma once

#include "products/OrdenesProduccion.h"
#include "shell/FrmModulo.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QWidget;
class TModeloFilas;
class TModeloLineasOrden;

// A production order: its header, the products to make with what came out conforming,
// non-conforming and delivered, the release of the delivered products into stock and the
// order sheet. The order is edited in memory and written whole by "Guardar".
class TFrmOrdenProduccion : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmOrdenProduccion(TContexto& principal);
    ~TFrmOrdenProduccion() override;

    // Caller code of the product picker that adds a product.
    static constexpr int kVentanaOrdenProduccion = 11;

    void AcAgregarExecute();
    void AcBuscarExecute();
    void AcGuardarExecute();
    void AcCancelarExecute();
    void AcLiberarExecute();
    void AcAgregarProductoExecute();
    void AcBorrarProductoExecute();
    void AcImprimirExecute();
    void AcModificarComprobanteExecute();
    // The picker's "Abrir": shows the stored order in editing mode.
    void AbrirOrden(qint64 Id);
    // The product picker's choice (code 11): a product to make, 1 of it.
    void AgregarProducto(qint64 producto, const QString& nombre);

    bool Nuevo = false;
    bool Editando() const { return editando_; }
    const TOrdenProduccion& Orden() const { return orden_; }

    QLineEdit* TxtNoOrden;
    QLineEdit* TxtLote;
    QLineEdit* TxtQuienFabrico;
    QLineEdit* TxtNoCajaFabrico;
    QLineEdit* TxtQuienLibero;
    QLineEdit* TxtNoCajaLibero;
    QLineEdit* TxtEspecificaciones;
    QLineEdit* TxtQuienRecibio;
    QPlainTextEdit* TxtDatosExtras;
    QDateTimeEdit* DTFechaInicio;
    QDateTimeEdit* DTFechaFinal;
    QDateTimeEdit* DTFechaRecibido;
    QTableView* DBGrid1;
    QWidget* PnlProductos;
    QAction* AcAgregar;
    QAction* AcBuscar;
    QAction* AcGuardar;
    QAction* AcCancelar;
    QAction* AcLiberar;
    QAction* AcAgregarProducto;
    QAction* AcBorrarProducto;
    QAction* AcImprimir;
    QAction* AcModificarComprobante;

private:
    void modoEdicion(bool editando);
    void mostrarOrden();
    void leerCajas();
    void confirmarCelda();
    void actualizarPanel();

    TOrdenProduccion orden_;
    TModeloLineasOrden* lineas_;
    QWidget* encabezado_;
    bool editando_ = false;
};

// The stored orders, newest first, with the chosen one's products; opens one in the window that
// showed it, or deletes it.
class TFrmBuscaOrdenesProd : public QDialog {
    Q_OBJECT
public:
    TFrmBuscaOrdenesProd(TContexto& principal, QWidget* parent);

    // Shows the list modally for `ventana`.
    int Mostrar(TFrmOrdenProduccion* ventana);
    void Abrir();
    void BorrarOrden();
    qint64 OrdenActual() const;

    QTableView* DBGrid1;
    QTableView* DBGrid2;
    QPushButton* BtnAbrir;
    QPushButton* BtnBorrar;
    TModeloFilas* QOrdenes;
    TModeloFilas* QLineas;

protected:
    void showEvent(QShowEvent* ev) override;

private:
    void cargarLineas();
    // Reads the orders again, the newest current.
    void recargar();

    TContexto& principal;
    QPointer<TFrmOrdenProduccion> ventana_;
};

extern QPointer<TFrmBuscaOrdenesProd> FrmBuscaOrdenesProd;

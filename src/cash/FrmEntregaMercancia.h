#pragma once

#include "cash/EntregaMercancia.h"
#include "shell/FrmModulo.h"

#include <QList>
#include <functional>

class QAbstractTableModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class QToolButton;
class QWidget;
class TModeloFilas;

// "Entrega de Mercancía": the sale notes with goods left pending, the goods of one of them chosen
// to hand over now, and the voucher that records and prints their delivery.
class TFrmEntregaMercancia : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmEntregaMercancia(TContexto& principal);
    ~TFrmEntregaMercancia() override;

    void BtnBuscarClick();
    void BtnSeleccionarClienteClick();
    void BtnReiniciarClick();
    // Loads the pending and delivered goods of the list's row `fila`.
    void SeleccionarNota(int fila);
    void BtnAgregarClick();
    void BorrarLineaClick();
    void BtnAceptarClick();
    void BtnCancelarClick();
    void AcHistorialExecute();
    void AcModificarComprobanteExecute();

    void FormActivate() override;

    // The note of each row of the list, in its order.
    QList<int> IndiceNotas() const;

    TEntregaMercancia Entregas;
    TEntregaEnCurso Entrega;
    // The customer whose notes the list shows when listed by customer; 0 = none chosen.
    int ClienteId = 0;

    QLineEdit *TxtNota, *TxtCantidad;
    QPushButton *BtnBuscar, *BtnSeleccionarCliente, *BtnReiniciar, *BtnAgregar, *BtnAceptar, *BtnCancelar,
        *BtnHistorial, *BtnModificarComprobante;
    QLabel* LblCliente;
    QListWidget* LstNotas;
    QTableView *GridPendientes, *GridEntregar, *GridEntregados;
    // The side tool of the goods to deliver and its one button.
    QWidget* SvTools;
    QToolButton* BtnBorrarLinea;
    TModeloFilas* QEntregados;

protected:
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    void crearControles();
    void listar(const TListaIds& notas);
    // Both grids shown again from the delivery being prepared; the current rows stay.
    void refrescar(int filaPendiente, int filaEntregar);
    void limpiar();
    void copiarCantidad();
    void elegirCantidad();
    void mostrarHerramientas();
    QAbstractTableModel *modeloPendientes_, *modeloEntregar_;
};

// Runs a step of the delivery windows; a failure of the database or of a template is told to the
// user and the window stays as it was.
void AvisarFallaEntrega(const std::function<void()>& paso);

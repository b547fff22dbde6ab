#pragma once

#include "cash/OrdenesDeTrabajo.h"
#include "sales/BuscaOrdenVentas.h"

#include <QPointer>
#include <array>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class TContexto;
class TFrmOrdenesDeTrabajo;
class TModeloFilas;

// "Buscar Orden de Trabajo": finds work orders by number, customer, period, creation or due
// date, status or the text of their data fields, and hands the chosen one to whoever opened it.
// Made once at start-up and shown modally; its caller fields keep their last values between uses.
// It remembers its size and column widths per user.
class TFrmBuscarOrdenDeTrabajo : public TBuscaOrdenVentas {
    Q_OBJECT
public:
    explicit TFrmBuscarOrdenDeTrabajo(TContexto& principal, QWidget* parent = nullptr);
    ~TFrmBuscarOrdenDeTrabajo() override;

    // The grid's columns: Id, customer, dates, status, total, then the twenty data fields.
    static constexpr int kColumnas = 6 + kDatosOrden;
    // The widths remembered per user: every column but the last data field.
    static constexpr int kColumnasGuardadas = kColumnas - 1;

    // Caller code: 1 the work-order window (`Padre`) opens the order chosen; 2 the sales screen
    // (`Padre2`) assigns its lines to it; 3 the sales screen charges it.
    int ventana = 1;
    QPointer<TFrmOrdenesDeTrabajo> Padre;
    QPointer<TFrmVentas> Padre2;
    // The one-time set-up of the first activation has run.
    bool PrimeraVez = false;

    void BuscarDesdeVentas(TFrmVentas& ventas, int ventana) override;
    // Shows the search modally for the caller set in the fields.
    int Mostrar();

    // Lists the orders of the chosen period, newest first.
    void ListarPorPeriodo();
    // Chooses the grid's current order for the caller; nothing with an empty list.
    void Elegir();
    void BtnImprimirClick();

    QLineEdit *TxtNumero, *TxtCliente;
    QComboBox *CmbMostrar, *CmbStatus;
    QDateEdit *DtpDe, *DtpA;
    QPushButton *BtnFechaCreacion, *BtnFechaVencimiento, *BtnImprimir;
    QTableView* DBGrid1;
    TModeloFilas* QOrdenes;
    std::array<QLabel*, kDatosOrden> LblDato;
    std::array<QLineEdit*, kDatosOrden> TxtDato;
    // The field filters search once typing has paused.
    QTimer* Timer1;

    // Closing keeps the user's layout.
    void done(int r) override;
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    void crearControles();
    // Every activation: the boxes emptied and the period listed; the first one also reads the
    // statuses and field captions.
    void activar();
    void primeraActivacion();
    // The user's remembered size and widths, or the design ones.
    void aplicarDiseno();
    void guardarDiseno();
    void buscar(const TFiltroOrdenes& filtro);
    void limpiarCampos();
    bool hayCampos() const;
    void campoEditado();
    void buscarCampos();
    void cajaEditada(QLineEdit* caja);
    void buscarFechas(TBusquedaOrdenes tipo);
    void elegir(int fila);

    TContexto& principal;
    TOrdenesDeTrabajo ordenes_;
    // What the list shows now, for its print.
    TFiltroOrdenes ultimoFiltro_;
    // The user whose layout is applied; -1 before any.
    int usuarioDiseno_ = -1;
    // What each column measures when it is hidden (Qt measures a hidden column as 0).
    std::array<int, kColumnas> anchos_{};
};

extern QPointer<TFrmBuscarOrdenDeTrabajo> FrmBuscarOrdenDeTrabajo;

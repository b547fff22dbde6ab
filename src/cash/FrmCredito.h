#pragma once

#include "cash/Credito.h"
#include "shell/FrmModulo.h"

#include <QPointer>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QProgressDialog;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolBar;
class TModeloFilas;

// "Control de Crédito": the credit notes of one customer or of all, what is owed and overdue,
// payments by amount, by selected notes or in full, statements, discounts and the receipt list.
class TFrmCredito : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmCredito(TContexto& principal);
    ~TFrmCredito() override;

    // Loads the rows of filter `Tipo` (1 to 4) for the shown customer or for all.
    void AbrirCredito(int Tipo);
    // Shows customer `id` (as typed or chosen in the search) and loads its open notes; false
    // when there is no such customer.
    bool MostrarCliente(const QString& id);
    // Prompt-payment discount `Id` of the catalogue on the current row's note.
    void Descuento(int Id);
    // Statement of the shown customer: 1 without detail, 2 detailed.
    void EstadoDeCuenta(int Tipo);

    void AcAbonarExecute();
    void AcPagarNotasSeleccionadasExecute();
    void AcCargarArchivoDeTextoExecute();
    // Pays the lines of a text file as the import does (the file already read).
    void CargarLineas(const QStringList& lineas);
    void AcBuscarClienteExecute();
    void AcHistorialPagosExecute();
    void AcHistorialExecute();
    void AcDescuentoExecute();
    void AcSeguimientoExecute();
    void TSTodosClick();

    void FormActivate() override;

    // The customer shown; none while no customer is chosen.
    std::optional<TClienteCredito> QClientes;
    int TipoMuestreo = 1;
    bool DesdeArchivoDeTexto = false;

    QLineEdit *txtnocliente, *TxtCantidad, *TxtInfoExtra, *TxtNoOperacion, *TxtReferencia,
        *TxtCuentaOrdenante, *TxtNombreBancoOrdenante, *TxtRFCEmisorCuentaOrdenante;
    QLabel *lblnombre, *lbldireccion, *lbltotal, *LblSeleccionadas, *LBlTotalSeleccionadas;
    QCheckBox *TSTodos, *TSNotasSeleccionadas, *TSAfectarBancos;
    QPushButton *Button2, *Button3, *Button4, *Button5, *BtnAbonar, *BtnPagarNotas;
    QFrame* Shape1;
    QProgressDialog* PrgCarga;  // the text import's progress, lines done of the file's
    QProgressBar* ProgressBar1; // its bar
    QTableView* DBGrid1;
    TModeloFilas* QCredito;
    QGroupBox *GrpCantidad, *GrpNota, *GrpTipoPago;
    QRadioButton *RbEfectivo, *RbDebito, *RbCredito, *RbCheque, *RbTransferencia;
    QDateTimeEdit* Fecha;
    QComboBox* CmbCuentas;
    QToolBar *SVTools, *SvProdTools;
    QAction *AcBuscarCliente, *AcEstadoDeCuenta, *AcEstadoDeCuentaDetallado, *AcModEstadoDeCuenta,
        *AcModEstadoDetallado, *AcHistorialPagos, *AcHistorial, *AcDescuento, *AcSeguimiento,
        *AcCargarArchivoDeTexto;

private:
    void crearControles();
    void marcar(QPushButton* boton);
    void totalSeleccion();
    void panelNota();
    QList<int> filasElegidas() const;
    int idActual(const QString& campo) const;
    TDatosPagoCredito datosPago(double cantidad) const;
    // Checks shared by both ways of paying; false (and told) when the payment cannot start.
    bool puedePagar();
    void despuesDelPago(int recibo, bool limpiarInfo);
    void disenar(const QString& plantilla);
    int cliente() const;

    TCredito credito_;
};

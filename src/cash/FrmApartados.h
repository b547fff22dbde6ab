#pragma once

#include "cash/Apartados.h"
#include "shell/FrmModulo.h"

#include <QPointer>
#include <optional>

class QAction;
class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class TFrmHistorialPagosApar;
class TPanelDeslizante;
class TModeloFilas;

// "Apartados": the shop's layaways, their further payments, settlement, cancellation, line
// removal, reprint and payment history.
class TFrmApartados : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmApartados(TContexto& principal);
    ~TFrmApartados() override;

    // Reloads the list with the current filter, keeping the chosen layaway when it is still listed.
    void AbrirApartados();
    // The layaway of the list's current row, 0 when none.
    int ApartadoActual() const;

    void AcAbonarExecute();
    void AcPagarTotalmenteExecute();
    void AcCancelarApartadoExecute();
    void AcElliminarProductoExecute();
    void AcReimprimirApartadoExecute();
    void AcHistorialPagosExecute();
    // Enter in the wallet box: takes a card code of the configured shape.
    void LeerTarjetaMonedero();

    void FormActivate() override;

    TApartados Apartados;
    TModeloFilas *QApartados, *QRenglones;
    // The customer of the current layaway, none when there is none.
    std::optional<TClienteApartado> QClientes;
    // The wallet read for the current layaway.
    std::optional<TMonederoLeido> Monedero;

    QLineEdit *TxtApartado, *TxtCliente, *TxtVendedor, *TxtAbonar, *TxtMonedero;
    QCheckBox* TSMostrarPagados;
    QTableView *DBGrid1, *DBGrid2;
    QRadioButton *RbEfectivo, *RbDebito, *RbCredito, *RbTransferencia, *RbMonedero;
    QAction *AcAbonar, *AcPagarTotalmente, *AcCancelarApartado, *AcElliminarProducto, *AcReimprimirApartado,
        *AcHistorialPagos;
    QPushButton *BtnAbonar, *BtnPagarTotalmente;
    // The "||||" bars: the layaway's actions beside its list, the line's beside the lines, and
    // the payment history at the right edge.
    TPanelDeslizante *SvApartado, *SvRenglon, *SvHistorial;
    QPointer<TFrmHistorialPagosApar> FrmHistorialPagosApar;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    // The two lists' share of their row, by the width each takes whole.
    void repartirListas();
    QHBoxLayout* listas_ = nullptr;
    void crearControles();
    void filtrar(QLineEdit* caja);
    void seleccionar();
    void medioCambiado();
    TMedioAbono medio() const;
    // Prints through the layaway templates, telling a template or printer failure.
    void imprimir(platform::report::ReportData datos, int cliente, bool numeroEnPrevia);
    void reiniciarCobro();
    int clienteActual() const { return QClientes ? QClientes->Id : 0; }
    TFiltroApartados filtro_ = TFiltroApartados::Ninguno;
    QString textoFiltro_;
};

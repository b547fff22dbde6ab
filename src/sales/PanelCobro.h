#pragma once

#include "cards/PagoTarjetas.h"
#include "sales/Cobro.h"
#include "sales/FrmCalculadora.h"
#include "sales/MetodoPago.h"

#include <QGroupBox>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAbstractItemView;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
enum class TModulo : int;
class TContexto;
class TServicioPagoTarjetas;
class TTarjetasCobro;
namespace Ui {
class PanelCobro;
}

// What the payment box reads from the sales screen and asks of it. The screen fills these once
// when it creates the box; an unset hook is skipped (an unset reader reads 0 or empty).
struct TPantallaCobro {
    // The ticket.
    std::function<double()> Total;
    std::function<QList<TLineaCobro>()> Lineas;
    // The refusal of a product line that has no price at the level it is sold at, if any.
    std::function<std::optional<QString>()> ProductoSinPrecio;
    std::function<double()> IVAConf;
    // The sale's customer Id, 0 for the general public.
    std::function<int()> Cliente;
    // The electronic wallet identified for the sale; empty when none (its label is hidden).
    std::function<QString()> IdentificadorMonedero;
    // Whether the logged-in user holds a module.
    std::function<bool(TModulo)> Activado;
    // The sale log.
    std::function<void(const QString&)> GuardarLog;
    // Disables (false) or re-enables (true) the rest of the screen; disabling also closes the
    // product tools and the in-grid editor.
    std::function<void(bool)> HabilitarPantalla;
    std::function<void()> EnfocarCodigo;
    std::function<void()> EnfocarCliente;
    // The main window's touch number pad.
    std::function<void(bool)> MostrarTeclado;
    // The checks of credit being switched on or off, with what is still owed (negative) or the
    // change; false refuses it (the switch goes off again).
    std::function<bool(bool encendido, double cambio)> chkcreditoClick;
    // The sale save, handed the charge once. False when it stopped with its own message: the box
    // comes back with its payments.
    std::function<bool(const TCobro&)> GuardaVenta;
    // The day's merchandise value, stored after every sale; its errors are ignored.
    std::function<void()> SaveMercancias;
    // A terminal charge was approved (its voucher and transaction number) or reversed (both empty).
    std::function<void(const QString& MensajeEVO, const QString& DatosEVO)> AlAprobarEVO;
};

// The charge and payment box of the sales screen (GroupBox1): the payments of the sale in nine
// media, what is still owed or the change, the credit, bank, invoice and print choices, and the
// hand-over to the sale save. It is a child of the screen and shown over it while charging.
class TPanelCobro : public QGroupBox {
    Q_OBJECT
public:
    TPanelCobro(TContexto& ctx, TPantallaCobro pantalla, QWidget* parent);
    ~TPanelCobro() override;

    // "Aceptar": checks the ticket and opens the box.
    void AcCobrarExecute();
    // "Cobrar": the last checks and the hand-over to the sale save.
    void AcCobrar2Execute();
    // Sizes the box to the screen and places it: centred, or at the top with the touch pad on.
    void Colocar();
    // The large caption and figure sized for a box `ancho` pixels wide.
    void ajustarCifras(int ancho);
    static constexpr int kPuntosCifras = 26, kPuntosCifrasMinimo = 14;
    // "Cancelar": closes the box without charging, unless a card payment went through.
    void AcCancelar2Execute();
    // Adds one payment of `Tipo` from the amount box and recomputes the box (QVNil only recomputes).
    void AgregarPago(TMetodoPago Tipo);
    void BtnEliminarPagoClick();
    // The cash-limit check: hides BtnAceptar while the user's accumulated cash is above the limit.
    void ChecaEfectivo();
    // Opens the payment calculator with the amount box's text.
    void BtnCalc1Click();
    // A card payment approved by the card terminal or the card web service: its item carries the
    // reference, the card's last digits go to TxtCuenta and the box can no longer be cancelled.
    void AgregarPagoTarjeta(TMetodoPago medio, double importe, const QString& referencia,
                            const QString& digitos);
    // Enables the controls the user's rights govern (media buttons, no-ticket, partial delivery,
    // salesperson); run by the screen's activation.
    void AplicarPermisos();
    // The F-keys of the box that toggle its switches (F4 to F8); false for any other key.
    bool TeclaFuncion(int tecla);
    // Empties the box for the next sale (the screen's reset).
    void Reiniciar();
    // The charge the box holds: its payments and choices, with the ticket's total.
    TCobro Cobro() const;
    // Writes the payments to the sale log, one line each.
    void logPagos() const;

    bool PuedeCancelar = true;
    bool EnProceso = false;

    // "Aceptar" lives on the screen (the screen places BtnAceptar in its own layout), but the
    // cash limit shows and hides it, so the box makes it and removes it with itself.
    QAction* AcCobrar;
    QAction* AcCobrar2;
    QAction* AcCancelar2;
    QPushButton* BtnAceptar;

    QPushButton* BtnEfectivo;
    QPushButton* BtnTDebito;
    QPushButton* BtnTCredito;
    QPushButton* BtnCheque;
    QPushButton* BtnTransferencia;
    QPushButton* Button35;
    QPushButton* BtnNoAplica;
    QPushButton* BtnDolares;
    QPushButton* BtnMonedero;
    QLineEdit* TxtCantidadCobro;
    QPushButton* BtnCalc1;
    QTreeWidget* LstPagos;
    QPushButton* BtnEliminarPago;
    // The caption of Label9: "Por Pagar:" while money is owed, "Cambio:" once it is covered.
    QLabel* LblCambio;
    QLabel* Label9;
    QLabel* Label28;
    QLabel* Label27;
    QPushButton* BtnCobrar;
    QPushButton* BtnCancelar2;
    // The sales screen's layaway (F10), shown here with its key as the box's other keys are.
    QPushButton* BtnApartado;
    QCheckBox* chkcredito;
    QComboBox* CmbPlazos;
    QCheckBox* ChkBancos;
    QComboBox* CmbCuentas;
    QLabel* Lblcuenta;
    QLineEdit* TxtCuenta;
    QLineEdit* TxtInfoExtra;
    QComboBox* CmbMedios;
    QComboBox* LstVendedores;
    // The salesperson search "(F3)"; the sales screen answers its clicks.
    QPushButton* BtnBuscar;
    QCheckBox* ChkParcialidades;
    QCheckBox* ChkSinNota;
    QCheckBox* Chk2daopcion;
    QCheckBox* ChkFactura;
    QCheckBox* Chk2daRem;
    QCheckBox* ChkAgregar;

    TFrmCalculadora* calculadora() const { return calculadora_; }

    // The last terminal request and answer, and the hidden trace of the terminal's exchanges.
    QString TmpTramasEVO;
    QStringList TrazaEVO;
    // Test seam: adjusts the card web service before each use (its certificates, its pauses).
    std::function<void(TServicioPagoTarjetas&)> PreparaServicio;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void crearControles();
    void llenarListas();
    QPushButton* botonDe(TMetodoPago medio) const;
    // A medium pressed by button or key: logs what was typed and pressed, adds, logs the list.
    void pulsarMedio(TMetodoPago medio, const QString& presione);
    void agregarItem(TMetodoPago medio, double cantidad, const QString& texto,
                     const QString& referencia = {});
    bool agregarMonedero(double importe, const QString& texto, bool tecleado);
    // Card payments through a card service; the services themselves are not part of the box.
    void Recalcular();
    // The payment list shows cobro_.pagos; the selected entry's position, or -1.
    void mostrarPagos();
    int pagoElegido() const;
    void mostrarCambio();
    // Label9 and its caption for `cambio`, which may be what the typed amount would leave.
    void mostrarCambio(double cambio);
    // While an amount is typed, the change it would give once paid in cash.
    void cambioTecleado();
    // The choices follow their controls as they change, so the charge never reads them back.
    void seguirOpciones();
    void alCambiarPlazo(int indice);
    void elegirVendedorDelCliente();
    void regresarACaja(const QString& mensaje);
    void log(const QString& texto) const;
    bool creditoEncendido() const;
    double aPagar() const;
    double aPagarSinPlan() const;
    double tipoCambio() const;
    // Whether a dollar rate was set: only then are dollar amounts shown.
    bool hayTipoCambio() const;
    int clienteActual() const;
    QString conf(const QString& nombre) const;
    void ToggleSwitch2Click(bool encendido);
    void ToggleSwitch6Click(bool encendido);
    void ChkSinNotaClick(bool encendido);
    void alCambiarCredito(bool encendido);
    bool teclaCantidad(QKeyEvent* k, QObject* caja);

    std::unique_ptr<Ui::PanelCobro> ui_;
    // The card charges work on the box's payments and controls.
    friend class TTarjetasCobro;
    std::unique_ptr<TTarjetasCobro> tarjetas_;
    TContexto& ctx_;
    TPantallaCobro pantalla_;
    // The charge being taken: what the list, the change and the switches show.
    TCobro cobro_;
    QPointer<TFrmCalculadora> calculadora_;
    // The media buttons by medium, so a key finds the button whose state it follows.
    std::array<QPushButton*, static_cast<size_t>(TMetodoPago::QVNil)> botones_{};
    // Set by the cash-limit check: "Aceptar" is hidden and opens nothing.
    bool limiteExcedido_ = false;
    QPointer<QPushButton> aceptar_;
};

// The wallet load line: the in-grid editor goes over the price cell (column 3) of the current
// row, wherever the panels beside the grid put it, holding the line's price before taxes
// (column 7), focused with its text selected.
void AbonoMonedero(QAbstractItemView* grid, QLineEdit* Edit4, QString& Modificando);

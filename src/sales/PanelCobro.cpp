/*
 * Runs the charge box of the sales screen: it checks the ticket, collects payments, shows the
 * change or the debt, and hands the charge to the screen to be saved. cobro_ holds the state:
 * signals copy the switches and lists into it, and the payment list is redrawn from it, so a row
 * and a payment share their index. Adding or removing a payment ends in Recalcular, which sets
 * cobro_.cambio, negative while money is owed. The box reaches the screen through the callbacks of
 * pantalla_, tested before use because they may be unset. AcCobrarExecute opens the box and
 * AcCobrar2Execute charges.
 */
#include "sales/PanelCobro.h"
#include "ui_PanelCobro.h"

#include "sales/CodigoVenta.h"
#include "sales/EdicionTicket.h"

#include "cards/AprobacionTarjeta.h"
#include "cards/CancelarEVO.h"
#include "cards/PagarEVO.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PendingEvents.h"
#include "products/Vendedores.h"
#include "sales/FrmCalculadora.h"
#include "sales/TarjetasCobro.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/FrmEspera.h"
#include "shell/ListasVentana.h"
#include "shell/Modulos.h"
#include "shell/Redondeo.h"
#include "shell/Sistema.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

using M = TMetodoPago;

// Columns of LstPagos: the caption, then the amount as money, the amount as typed and the card
// service's reference; each row shows the payment of cobro_.pagos at its position.
enum ColumnaPago { kColMedio = 0, kColCantidad = 1, kColTexto = 2, kColReferencia = 3 };

// How each medium is pressed: its button, its key in the amount box and the log line of each.
struct TeclaMedio {
    M medio;
    // Must be upper case and unlike the others: teclaCantidad raises the typed letter to upper
    // case and takes the first row that matches.
    QChar letra;
    const char* presioneBoton;
    const char* presioneTecla;
    // Kept under Qt::UserRole in the payment's row of LstPagos; mostrarPagos puts 2 there instead
    // when EsCobroConTarjeta holds.
    int icono;
};
const TeclaMedio kMedios[] = {
    {M::QVEfectivo, u'E', "Presione Efectivo", "Presione Efectivo", 0},
    {M::QVTarjetaDebito, u'T', "Presione TD", "Presione Debito", 2},
    {M::QVTarjetaCredito, u'C', "Presione TC", "Presione T.C.", 3},
    {M::QVCheque, u'H', "Presione Cheque", "Presione Cheque", 4},
    {M::QVTransferencia, u'X', "Presione Transferencia", "Presione Transferencia", 5},
    {M::QVNoIdentificado, u'N', "Presione Por definir", "Presione NoIdentificado", 6},
    {M::QVNoAplica, u'A', "Presione NA", "Presione NA", 7},
    {M::QVDolares, u'D', "Presione Dolares", "Presione Dolares", 1},
    {M::QVMonedero, u'M', "Presione Monedero", "Presione Monedero", 8},
};

// Gives a pointer into the static table, so it may be kept and captured freely. `QVNil` has no row
// and gets null.
const TeclaMedio* medioDe(M medio) {
    for (const TeclaMedio& t : kMedios)
        if (t.medio == medio)
            return &t;
    return nullptr;
}

bool esTarjeta(M medio) {
    return medio == M::QVTarjetaDebito || medio == M::QVTarjetaCredito;
}

void mensaje(const QString& texto) {
    platform::ui::dialogs().message(texto);
}

void colorCambio(QLabel* l, bool debe) {
    // Dark on the box's light background: red while money is owed, green once it is covered.
    l->setStyleSheet(debe ? QStringLiteral("color: red;") : QStringLiteral("color: darkgreen;"));
}

} // namespace

TPanelCobro::TPanelCobro(TContexto& ctx, TPantallaCobro pantalla, QWidget* parent)
    : QGroupBox(parent), ctx_(ctx), pantalla_(std::move(pantalla)) {
    // Built before the controls exist, so its constructor must not use them.
    tarjetas_ = std::make_unique<TTarjetasCobro>(*this);
    setObjectName(QStringLiteral("GroupBox1"));
    crearControles();
    // The lists are filled after their signals are connected, so the selections made while filling
    // reach cobro_ too. Those slots also recalculate and write the labels, which therefore have to
    // exist by now.
    llenarListas();
    hide();
}

// Both widgets may have a parent outside the box (the window and the box's own parent), so Qt
// would not delete them together with it.
TPanelCobro::~TPanelCobro() {
    delete calculadora_;
    delete aceptar_;
}

void TPanelCobro::crearControles() {
    ui_ = std::make_unique<Ui::PanelCobro>();
    ui_->setupUi(this);
    AcCobrar = ui_->AcCobrar;
    AcCobrar2 = ui_->AcCobrar2;
    AcCancelar2 = ui_->AcCancelar2;
    connect(AcCobrar, &QAction::triggered, this, &TPanelCobro::AcCobrarExecute);
    connect(AcCobrar2, &QAction::triggered, this, &TPanelCobro::AcCobrar2Execute);
    connect(AcCancelar2, &QAction::triggered, this, &TPanelCobro::AcCancelar2Execute);

    // The accept button sits on the sales screen's code row, outside the box.
    BtnAceptar = new QPushButton(QStringLiteral("Aceptar"), parentWidget() ? parentWidget() : this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    aceptar_ = BtnAceptar;
    BtnAceptar->setToolTip(AcCobrar->toolTip());
    connect(BtnAceptar, &QPushButton::clicked, AcCobrar, &QAction::trigger);

    BtnEfectivo = ui_->BtnEfectivo;
    BtnTDebito = ui_->BtnTDebito;
    BtnTCredito = ui_->BtnTCredito;
    BtnCheque = ui_->BtnCheque;
    BtnTransferencia = ui_->BtnTransferencia;
    Button35 = ui_->Button35;
    BtnNoAplica = ui_->BtnNoAplica;
    BtnDolares = ui_->BtnDolares;
    BtnMonedero = ui_->BtnMonedero;
    const std::pair<QPushButton*, TMetodoPago> medios[] = {{BtnEfectivo, M::QVEfectivo},
                                                           {BtnTDebito, M::QVTarjetaDebito},
                                                           {BtnTCredito, M::QVTarjetaCredito},
                                                           {BtnCheque, M::QVCheque},
                                                           {BtnTransferencia, M::QVTransferencia},
                                                           {Button35, M::QVNoIdentificado},
                                                           {BtnNoAplica, M::QVNoAplica},
                                                           {BtnDolares, M::QVDolares},
                                                           {BtnMonedero, M::QVMonedero}};
    // The enumerator's value is the index into botones_, as botonDe expects. Each medium listed
    // above also needs a row in kMedios, because its entry is used below without a null test.
    for (const auto& [b, medio] : medios) {
        botones_[static_cast<size_t>(medio)] = b;
        const TeclaMedio* t = medioDe(medio);
        // The key that presses it in the amount box shows on the button, not only in its hint.
        b->setText(b->text() + QStringLiteral(" (") + t->letra + u')');
        connect(b, &QPushButton::clicked, this,
                [this, medio, t] { pulsarMedio(medio, QString::fromUtf8(t->presioneBoton)); });
    }

    TxtCantidadCobro = ui_->TxtCantidadCobro;
    SoloCantidad(TxtCantidadCobro);
    BtnCalc1 = ui_->BtnCalc1;
    connect(BtnCalc1, &QPushButton::clicked, this, &TPanelCobro::BtnCalc1Click);

    LstPagos = ui_->LstPagos;
    LstPagos->setColumnWidth(kColMedio, 180);
    LstPagos->setColumnWidth(kColCantidad, 140);
    // The typed text and the card reference travel in the row without being shown.
    LstPagos->setColumnHidden(kColTexto, true);
    LstPagos->setColumnHidden(kColReferencia, true);
    LstPagos->headerItem()->setTextAlignment(kColCantidad, Qt::AlignRight | Qt::AlignVCenter);
    // The medium takes what the amount leaves, so "Cantidad" is never cut by a narrow list.
    LstPagos->header()->setSectionResizeMode(kColMedio, QHeaderView::Stretch);
    LstPagos->header()->setStretchLastSection(false);
    LstPagos->installEventFilter(this);
    BtnEliminarPago = ui_->BtnEliminarPago;
    connect(BtnEliminarPago, &QPushButton::clicked, this, &TPanelCobro::BtnEliminarPagoClick);

    Label9 = ui_->Label9;
    Label28 = ui_->Label28;
    Label27 = ui_->Label27;
    LblCambio = ui_->LblCambio;
    BtnCobrar = ui_->BtnCobrar;
    connect(BtnCobrar, &QPushButton::clicked, AcCobrar2, &QAction::trigger);
    // The button copies the action's state, so the rest of the code switches only AcCobrar2, and
    // both Enter and the button follow it.
    connect(AcCobrar2, &QAction::enabledChanged, BtnCobrar, &QWidget::setEnabled);
    BtnCancelar2 = ui_->BtnCancelar2;
    connect(BtnCancelar2, &QPushButton::clicked, AcCancelar2, &QAction::trigger);
    BtnApartado = ui_->BtnApartado;

    chkcredito = ui_->chkcredito;
    CmbPlazos = ui_->CmbPlazos;
    ChkBancos = ui_->ChkBancos;
    CmbCuentas = ui_->CmbCuentas;
    Lblcuenta = ui_->Lblcuenta;
    TxtCuenta = ui_->TxtCuenta;
    TxtInfoExtra = ui_->TxtInfoExtra;
    CmbMedios = ui_->CmbMedios;
    LstVendedores = ui_->LstVendedores;
    BtnBuscar = ui_->BtnBuscar;
    ChkParcialidades = ui_->ChkParcialidades;
    ChkSinNota = ui_->ChkSinNota;
    Chk2daopcion = ui_->Chk2daopcion;
    ChkFactura = ui_->ChkFactura;
    Chk2daRem = ui_->Chk2daRem;
    ChkAgregar = ui_->ChkAgregar;

    for (QWidget* w : {static_cast<QWidget*>(TxtCantidadCobro), static_cast<QWidget*>(TxtCuenta),
                       static_cast<QWidget*>(TxtInfoExtra)})
        w->installEventFilter(this);

    // These connections must be made first, because Qt calls slots in the order they were
    // connected. alCambiarCredito and alCambiarPlazo read cobro_.credito and cobro_.plazo;
    // connected earlier, they would calculate with the values from before the click.
    seguirOpciones();
    connect(chkcredito, &QCheckBox::toggled, this, &TPanelCobro::alCambiarCredito);
    connect(CmbPlazos, &QComboBox::currentIndexChanged, this, &TPanelCobro::alCambiarPlazo);
    connect(ChkBancos, &QCheckBox::toggled, this, &TPanelCobro::ToggleSwitch2Click);
    connect(ChkFactura, &QCheckBox::toggled, this, &TPanelCobro::ToggleSwitch6Click);
    connect(ChkSinNota, &QCheckBox::toggled, this, &TPanelCobro::ChkSinNotaClick);
}

void TPanelCobro::seguirOpciones() {
    // Ties a check box to one bool of TCobro, given as a pointer to member. It runs for changes
    // made in code as well, so setChecked() is enough to update the charge.
    const auto seguir = [this](QCheckBox* c, bool TCobro::*campo) {
        connect(c, &QCheckBox::toggled, this, [this, campo](bool b) { cobro_.*campo = b; });
    };
    seguir(chkcredito, &TCobro::credito);
    seguir(ChkBancos, &TCobro::bancos);
    seguir(ChkParcialidades, &TCobro::parcialidades);
    seguir(ChkSinNota, &TCobro::sinNota);
    seguir(Chk2daopcion, &TCobro::segundaOpcion);
    seguir(ChkFactura, &TCobro::factura);
    seguir(Chk2daRem, &TCobro::segundaRemision);
    seguir(ChkAgregar, &TCobro::apartado);
    // Index 0 is the single payment, so a plazo of 0 means no plan, and aPagar then ignores the
    // plan's total.
    connect(CmbPlazos, &QComboBox::currentIndexChanged, this,
            [this](int i) { cobro_.plazo = i > 0 ? static_cast<int>(IdCombo(CmbPlazos)) : 0; });
    connect(CmbCuentas, &QComboBox::currentIndexChanged, this,
            [this] { cobro_.cuenta = static_cast<int>(IdCombo(CmbCuentas)); });
    connect(CmbMedios, &QComboBox::currentIndexChanged, this,
            [this](int i) { cobro_.mercadotecnia = i >= 0 ? CmbMedios->itemText(i) : QString(); });
    connect(LstVendedores, &QComboBox::currentIndexChanged, this,
            [this] { cobro_.vendedor = static_cast<int>(IdCombo(LstVendedores)); });
    // Control characters that a paste or a reader may bring are dropped from the stored value; the
    // box still shows what was typed.
    connect(TxtCuenta, &QLineEdit::textChanged, this,
            [this](const QString& t) { cobro_.digitosCuenta = platform::withoutControlCharacters(t); });
    connect(TxtCantidadCobro, &QLineEdit::textChanged, this, &TPanelCobro::cambioTecleado);
    connect(TxtInfoExtra, &QLineEdit::textChanged, this,
            [this](const QString& t) { cobro_.infoExtra = platform::withoutControlCharacters(t); });
}

void TPanelCobro::llenarListas() {
    LlenaCombo(CmbPlazos, ListaPlazos(ctx_), QStringLiteral("Un Solo Pago"));
    CmbPlazos->setCurrentIndex(0);
    CmbPlazos->setEnabled(false);
    LlenaCombo(CmbMedios, ListaMercadotecnia(ctx_));
    CmbMedios->setCurrentIndex(-1);
    LlenaCombo(LstVendedores, TVendedores::Lista(ctx_));
    LstVendedores->setCurrentIndex(-1);
    LlenaCombo(CmbCuentas, ListaCuentasBancos(ctx_));
    CmbCuentas->setCurrentIndex(-1);
}

void TPanelCobro::alCambiarPlazo(int indice) {
    if (indice > 0) {
        // The plan is worked out on the ticket's plain total. Using aPagar() would start from the
        // interest of the plan chosen before.
        if (const auto plan = PlanCredito(ctx_, cobro_.plazo, aPagarSinPlan())) {
            cobro_.totalconintereses = plan->totalconintereses;
            // The down payment is only proposed in the amount box, rounded to whole pesos (150.40
            // gives "150"); it counts as paid once a medium is pressed.
            TxtCantidadCobro->setText(QString::number(plan->enganche, 'f', 0));
            BtnAceptar->setEnabled(true);
        }
    }
    Recalcular();
}

// Works through the list: selecting there sends the signal that sets cobro_.vendedor, so it has to
// run before the charge is copied for the save. A seller found for the customer replaces the one
// chosen by hand; without one the choice stays.
void TPanelCobro::elegirVendedorDelCliente() {
    const int cliente = clienteActual();
    if (cliente <= 0)
        return;
    const int vendedor = VendedorDelCliente(ctx_, cliente);
    if (vendedor > 0)
        SeleccionaIdCombo(LstVendedores, vendedor);
}

// ---- helpers -------------------------------------------------------------------------------

void TPanelCobro::log(const QString& texto) const {
    if (pantalla_.GuardarLog)
        pantalla_.GuardarLog(texto);
}

void TPanelCobro::logPagos() const {
    for (const TPagoCobro& p : cobro_.pagos)
        log(p.caption());
}

bool TPanelCobro::creditoEncendido() const {
    return cobro_.credito;
}

double TPanelCobro::aPagarSinPlan() const {
    return pantalla_.Total ? pantalla_.Total() : 0;
}

// Interest counts only with credit on and a term chosen. For a ticket of 1000.00 whose plan adds
// up to 1100.00, the amount due is 1100.00, and 1000.00 again when credit is switched off.
double TPanelCobro::aPagar() const {
    if (creditoEncendido() && cobro_.plazo > 0)
        return cobro_.totalconintereses;
    return aPagarSinPlan();
}

double TPanelCobro::tipoCambio() const {
    return ctx_.ConfTipoCambio;
}

bool TPanelCobro::hayTipoCambio() const {
    // 1.00 is what a new installation holds: no rate was set, and no dollars are counted then.
    return tipoCambio() > 0 && tipoCambio() != 1;
}

int TPanelCobro::clienteActual() const {
    return pantalla_.Cliente ? pantalla_.Cliente() : 0;
}

QString TPanelCobro::conf(const QString& nombre) const {
    return ctx_.Configuracion ? ctx_.Configuracion->LeerConf(nombre, QVLocal) : QString();
}

// `QVNil` has no button and gets null; the other media are found by their enumerator's value.
QPushButton* TPanelCobro::botonDe(TMetodoPago medio) const {
    return medio == M::QVNil ? nullptr : botones_[static_cast<size_t>(medio)];
}

// Returns a copy with the ticket's total as it is now. Total leaves out a plan's interest, which
// stays in totalconintereses.
TCobro TPanelCobro::Cobro() const {
    TCobro c = cobro_;
    c.Total = aPagarSinPlan();
    return c;
}

// The list is rebuilt whole and in order, which keeps row n equal to payment n, as pagoElegido and
// the deletion need. Rebuilding drops the selection.
void TPanelCobro::mostrarPagos() {
    LstPagos->clear();
    for (const TPagoCobro& p : cobro_.pagos) {
        auto* it = new QTreeWidgetItem(LstPagos);
        it->setText(kColMedio, p.caption());
        it->setText(kColCantidad, TextoMoneda(p.cantidad));
        it->setTextAlignment(kColCantidad, Qt::AlignRight | Qt::AlignVCenter);
        it->setText(kColTexto, p.texto);
        it->setText(kColReferencia, p.referencia);
        const TeclaMedio* t = medioDe(p.medio);
        it->setData(kColMedio, Qt::UserRole, TTarjetasCobro::EsCobroConTarjeta(p) ? 2 : (t ? t->icono : -1));
    }
    if (LstPagos->topLevelItemCount() > 0)
        LstPagos->scrollToItem(LstPagos->topLevelItem(LstPagos->topLevelItemCount() - 1));
}

// Gives -1 when no row is selected; otherwise the row number is also the index into cobro_.pagos.
int TPanelCobro::pagoElegido() const {
    const auto seleccion = LstPagos->selectedItems();
    return seleccion.isEmpty() ? -1 : LstPagos->indexOfTopLevelItem(seleccion.first());
}

// ---- opening and closing -------------------------------------------------------------------

void TPanelCobro::AcCobrarExecute() {
    log(QStringLiteral("Presione Aceptar"));
    logPagos();
    PuedeCancelar = true;
    // Over the cash limit "Aceptar" is hidden, and neither it nor the empty-code Enter charges.
    if (limiteExcedido_)
        return;
    // From here to RevisarTicket each refusal returns before the screen is disabled or the box
    // shown, so the cashier can go on with the ticket. An unset callback gives no lines and ends
    // the opening quietly.
    const QList<TLineaCobro> lineas = pantalla_.Lineas ? pantalla_.Lineas() : QList<TLineaCobro>{};
    const double total = pantalla_.Total ? pantalla_.Total() : 0;
    const auto activado = [this](TModulo m) { return pantalla_.Activado && pantalla_.Activado(m); };
    if (lineas.isEmpty())
        return;
    // A price a restore could not read is kept empty: such a line is never charged at $0.00, with
    // or without the right to charge sales at zero.
    if (const std::optional<QString> sinPrecio =
            pantalla_.ProductoSinPrecio ? pantalla_.ProductoSinPrecio() : std::nullopt) {
        mensaje(*sinPrecio);
        if (pantalla_.EnfocarCodigo)
            pantalla_.EnfocarCodigo();
        return;
    }
    // Rounded first, so a total of 0.004 counts as the $0.00 it is shown as.
    if (RedondeaMoneda(total) == 0 && !activado(ModCobrarVentasEnCero)) {
        mensaje(
            QStringLiteral("El total de la venta es $0.00 y no tienes el permiso \"Cobrar ventas en cero\", "
                           "gracias!"));
        if (pantalla_.EnfocarCodigo)
            pantalla_.EnfocarCodigo();
        return;
    }
    // A return goes through the cancellations window: the counter charges nothing below zero.
    if (const QString motivo = MotivoTotalVenta(total); !motivo.isEmpty()) {
        mensaje(motivo);
        if (pantalla_.EnfocarCodigo)
            pantalla_.EnfocarCodigo();
        return;
    }
    const auto rechazo =
        RevisarTicket(ctx_, lineas, pantalla_.IVAConf ? pantalla_.IVAConf() : 0, ctx_.ConfVenGraSubProds == 1,
                      activado(ModVenderAbajoDelCosto), activado(ModVenderAbajoDelPrecio1));
    if (rechazo) {
        mensaje(*rechazo);
        if (pantalla_.EnfocarCodigo)
            pantalla_.EnfocarCodigo();
        return;
    }

    // Decided at each opening, because it depends on the wallet identified for this sale and not
    // on a right.
    BtnMonedero->setEnabled(pantalla_.IdentificadorMonedero && !pantalla_.IdentificadorMonedero().isEmpty());
    // The screen stays disabled while the box is open, so the ticket cannot change under the
    // payments; cancelling, or going on to the save, enables it again.
    if (pantalla_.HabilitarPantalla)
        pantalla_.HabilitarPantalla(false);

    // The credit-off state is applied even when the switch is already off: a cancel leaves the
    // plan list enabled.
    if (chkcredito->isChecked())
        chkcredito->setChecked(false);
    else
        alCambiarCredito(false);
    ChkParcialidades->setChecked(false);
    // What an earlier, uncancelled opening left in the list still counts.
    Recalcular();
    Label27->setText(QStringLiteral("T.C.: ") + TextoMoneda(tipoCambio()));
    Label27->setVisible(hayTipoCambio());
    // Sized once its figures are written, so the first opening fits them as later ones do.
    Colocar();
    show();
    raise();
    if (ctx_.ConfCantidadPagada == 1 && RedondeaMoneda(cobro_.cambio) < 0)
        AcCobrar2->setEnabled(false);
    // Enabled before the focus is asked for: a disabled widget does not take it.
    TxtCantidadCobro->setEnabled(true);
    TxtCantidadCobro->setFocus();
}

void TPanelCobro::Colocar() {
    QWidget* p = parentWidget();
    if (!p)
        return;
    // The font is settled before the size is taken, since adjustSize() depends on it.
    ajustarCifras(p->width());
    adjustSize();
    resize(std::min(width(), p->width()), std::min(height(), p->height()));
    const int x = std::max(0, (p->width() - width()) / 2);
    // Centred and raised by 25 pixels: a box 400 high in a parent of 700 gets 300 / 2 - 25 = 125.
    // With ConfTeclado at 1, when the on-screen keyboard is also asked for, it goes to the top
    // edge.
    const int y = ctx_.ConfTeclado == 1 ? 0 : std::max(0, (p->height() - height()) / 2 - 25);
    move(x, y);
}

void TPanelCobro::ajustarCifras(int ancho) {
    // The large caption and figure keep room for their longest texts, so that "Por Pagar:" after
    // "Cambio:", or a larger amount, is never cut; where the box has less room than that (beside
    // the touch pad at 1024 pixels) they are drawn smaller rather than cut.
    const auto poner = [this](int puntos) {
        for (QLabel* l : {LblCambio, Label9}) {
            QFont f = l->font();
            f.setPointSize(puntos);
            l->setFont(f);
        }
        LblCambio->setMinimumWidth(LblCambio->fontMetrics().horizontalAdvance(QStringLiteral("Por Pagar:")));
        Label9->setMinimumWidth(Label9->fontMetrics().horizontalAdvance(QStringLiteral("$99,999.99")));
    };
    // Starts from the full size each time, so the figures grow back when the parent has become
    // wider.
    int puntos = kPuntosCifras;
    poner(puntos);
    // Goes down 2 points at a time until the box fits or the minimum is reached. It may still be
    // too wide then, and Colocar cuts it to the parent's width.
    while (sizeHint().width() > ancho && puntos > kPuntosCifrasMinimo)
        poner(puntos -= 2);
}

void TPanelCobro::AcCancelar2Execute() {
    log(QStringLiteral("Presione Cancelar Cobro"));
    logPagos();
    // A charge the service left pending may have gone through meanwhile.
    if (conf(QStringLiteral("PagoTarjetasActivo")) == QLatin1String("1") &&
        tarjetas_->revisarPendiente() == TTarjetasCobro::TPendiente::Retenido)
        return;
    // AgregarPagoTarjeta clears this flag: emptying the list below would lose a payment already
    // made on the card.
    if (!PuedeCancelar) {
        mensaje(QStringLiteral("Ya no puedes cancelar la venta, ya que tiene un pago con tarjeta!"));
        return;
    }
    if (pantalla_.MostrarTeclado)
        pantalla_.MostrarTeclado(false);
    hide();
    cobro_.pagos.clear();
    mostrarPagos();
    // With the payments gone the whole ticket is owed: 250.00 becomes -250.00 and shows as "Por
    // Pagar:" $250.00.
    cobro_.cambio = -aPagarSinPlan();
    mostrarCambio();
    if (pantalla_.HabilitarPantalla)
        pantalla_.HabilitarPantalla(true);
    ChkBancos->setChecked(false);
    CmbCuentas->setEnabled(false);
    TxtCantidadCobro->setEnabled(true);
    CmbPlazos->setEnabled(true);
    AcCobrar2->setEnabled(true);
    ChkBancos->setEnabled(true);
    if (pantalla_.EnfocarCodigo)
        pantalla_.EnfocarCodigo();
}

void TPanelCobro::Reiniciar() {
    cobro_.pagos.clear();
    mostrarPagos();
    TmpTramasEVO.clear();
    TxtCantidadCobro->clear();
    TxtCuenta->clear();
    TxtCuenta->hide();
    Lblcuenta->hide();
    TxtInfoExtra->clear();
    // Each box that changes runs its slots, which clear its field in cobro_. Switching ChkSinNota
    // off also enables again the three boxes it had blocked.
    for (QCheckBox* c : {chkcredito, ChkParcialidades, ChkSinNota, ChkFactura, Chk2daopcion, ChkBancos})
        c->setChecked(false);
    CmbMedios->setCurrentIndex(-1);
    CmbCuentas->setCurrentIndex(-1);
    // With ConfBloVendedor at 1 the seller stays chosen from one sale to the next.
    if (ctx_.ConfBloVendedor != 1)
        LstVendedores->setCurrentIndex(-1);
    CmbPlazos->setCurrentIndex(0);
    // The figures are cleared only now, because switching credit off and resetting the term both
    // go through Recalcular, which writes them again.
    Label9->clear();
    Label28->clear();
    LblCambio->setText(QStringLiteral("Cambio:"));
    cobro_.cambio = 0;
    cobro_.totalconintereses = 0;
    PuedeCancelar = true;
}

// Gives each control the right that guards it; an unset Activado counts as no right at all. Cash
// and dollars share one right, as do both cards, and cheque with transfer. The wallet button is
// left to AcCobrarExecute.
void TPanelCobro::AplicarPermisos() {
    const auto activado = [this](TModulo m) { return pantalla_.Activado && pantalla_.Activado(m); };
    AcCobrar->setEnabled(activado(ModCobrar));
    BtnAceptar->setEnabled(AcCobrar->isEnabled());
    BtnEfectivo->setEnabled(activado(ModPagoEnEfectivoYDolares));
    BtnDolares->setEnabled(BtnEfectivo->isEnabled());
    BtnTDebito->setEnabled(activado(ModPagoConTarjeta));
    BtnTCredito->setEnabled(BtnTDebito->isEnabled());
    BtnCheque->setEnabled(activado(ModPagoConChequeYTransferencia));
    BtnTransferencia->setEnabled(BtnCheque->isEnabled());
    Button35->setEnabled(activado(ModPagosPorDefinir));
    ChkSinNota->setEnabled(activado(ModVentaSinNota));
    LstVendedores->setEnabled(activado(ModElegirVendedor));
    BtnBuscar->setEnabled(LstVendedores->isEnabled());
    ChkParcialidades->setEnabled(activado(ModVentasConEntregaPendiente));
}

// Returns true for F3 to F8 even when the control is disabled, so the key counts as handled and
// does nothing; false leaves the key to the caller.
bool TPanelCobro::TeclaFuncion(int tecla) {
    QCheckBox* c = nullptr;
    switch (tecla) {
    case Qt::Key_F3:
        if (BtnBuscar->isEnabled())
            BtnBuscar->click();
        return true;
    case Qt::Key_F4:
        c = ChkParcialidades;
        break;
    case Qt::Key_F5:
        c = chkcredito;
        break;
    case Qt::Key_F6:
        c = Chk2daopcion;
        break;
    case Qt::Key_F7:
        c = ChkSinNota;
        break;
    case Qt::Key_F8:
        c = ChkFactura;
        break;
    default:
        return false;
    }
    // toggle() sends the same signal as a click, so the checks of customer and credit run for the
    // keyboard too.
    if (c->isEnabled())
        c->toggle();
    return true;
}

// ---- payments ------------------------------------------------------------------------------

void TPanelCobro::pulsarMedio(TMetodoPago medio, const QString& presione) {
    // Logged before AgregarPago, which empties the amount box.
    log(QStringLiteral("Capture ") + TxtCantidadCobro->text());
    log(presione);
    AgregarPago(medio);
    logPagos();
}

// Adds and redraws but does not recalculate: callers must run Recalcular afterwards, or the change
// would leave this payment out.
void TPanelCobro::agregarItem(TMetodoPago medio, double cantidad, const QString& texto,
                              const QString& referencia) {
    cobro_.pagos.append(TPagoCobro(medio, cantidad, referencia, texto));
    mostrarPagos();
}

// Takes the amount from the box, or the amount still owed when nothing was typed, and adds it
// under the given medium. `QVNil` adds nothing: it empties the box and recalculates, as the
// deletion of a payment needs.
void TPanelCobro::AgregarPago(TMetodoPago Tipo) {
    const QString a = TxtCantidadCobro->text();
    TxtCantidadCobro->clear();
    // An empty box and a plain "0" both mean "pay what is owed". Another form such as "0.00"
    // counts as typed and goes through the check below.
    const bool tecleado = !a.isEmpty() && a != QLatin1String("0");
    const std::optional<double> leido = LeeCifraCaja(a, {}, TTipoCifra::Moneda).Cantidad;
    if (tecleado && Tipo != M::QVNil) {
        if (const auto rechazo = RevisarCantidadTecleada(a, Tipo, cobro_.pagos, tipoCambio())) {
            mensaje(*rechazo);
            // The refused text was already cleared, so it is put back and selected for the cashier
            // to type over.
            TxtCantidadCobro->setText(a);
            TxtCantidadCobro->setFocus();
            TxtCantidadCobro->selectAll();
            return;
        }
    }
    const double importe = leido.value_or(0);
    // With 200.00 due and 150.00 paid, cambio is -50.00: debe is true and resto is 50.00, the
    // amount a medium pressed with an empty box will add.
    const bool debe = RedondeaMoneda(cobro_.cambio) < 0;
    const double resto = std::abs(cobro_.cambio);
    // This setting turns off paying the rest with an empty box: the cashier has to type what was
    // received.
    if (ctx_.ConfCantidadPagada == 1 && Tipo != M::QVNil && !tecleado) {
        mensaje(QStringLiteral("Por favor captura la cantidad pagada, gracias!"));
        return;
    }
    // PagoTarjetasActivo is looked at before EVO. With neither at "1" a card falls through to the
    // last branch and is noted like any other medium, with no service involved.
    if (esTarjeta(Tipo) && conf(QStringLiteral("PagoTarjetasActivo")) == QLatin1String("1")) {
        tarjetas_->PagoTarjetaServicio(Tipo, a);
    } else if (esTarjeta(Tipo) && conf(QStringLiteral("EVO")) == QLatin1String("1")) {
        tarjetas_->PagoTarjetaEVO(Tipo, a);
    } else if (Tipo == M::QVDolares) {
        if (tecleado) {
            agregarItem(Tipo, importe, a);
        } else if (debe && tipoCambio() != 0) {
            // The payment is kept in dollars, so the debt in pesos is converted first; a rate of 0
            // adds nothing.
            const double dolares = DolaresParaAdeudo(resto, tipoCambio());
            agregarItem(Tipo, dolares, FormatoMoneda(dolares));
        }
    } else if (Tipo == M::QVMonedero) {
        // A refusal added no payment, so the stored change still holds and nothing needs
        // recalculating.
        if (!agregarMonedero(importe, a, tecleado))
            return;
    } else if (Tipo != M::QVNil) {
        if (tecleado)
            agregarItem(Tipo, importe, a);
        else if (debe)
            agregarItem(Tipo, resto, QString::number(resto, 'g', 15));
    }
    Recalcular();
}

// Pays from the electronic wallet, within both the sale and the wallet's balance. False means
// refused, with the cashier told; true may also mean that there was nothing to add.
bool TPanelCobro::agregarMonedero(double importe, const QString& texto, bool tecleado) {
    const double saldo =
        SaldoMonedero(ctx_, pantalla_.IdentificadorMonedero ? pantalla_.IdentificadorMonedero() : QString());
    const double total = pantalla_.Total ? pantalla_.Total() : 0;
    const double cantidad = tecleado ? importe : std::abs(cobro_.cambio);
    // A typed amount is held against what is owed: with 80.00 pending, 100.00 is refused. Without
    // one the amount is the debt itself, and the limit is the whole total.
    const double tope = tecleado ? std::abs(cobro_.cambio) : total;
    // Nothing typed and nothing owed: no payment is added and it is not a refusal, so AgregarPago
    // goes on to recalculate.
    if (!tecleado && RedondeaMoneda(cobro_.cambio) >= 0)
        return true;
    QString rechazo;
    // Compared as they are shown, to the centavo.
    if (RedondeaMoneda(cantidad) > RedondeaMoneda(tope))
        rechazo = QStringLiteral(
            "La cantidad pagada con monedero electrónico, no puede exceder el total de la venta, "
            "gracias!");
    else if (RedondeaMoneda(cantidad) > saldo)
        rechazo = QStringLiteral("La cantidad ingresada supera el saldo del monedero electrónico!");
    if (!rechazo.isEmpty()) {
        mensaje(rechazo);
        TxtCantidadCobro->setFocus();
        return false;
    }
    agregarItem(M::QVMonedero, cantidad, tecleado ? texto : QString::number(cantidad, 'g', 15));
    return true;
}

// Adds a card payment with its reference. The digits go into the box, whose signal stores them in
// cobro_.digitosCuenta. From here on cancelling is blocked, until AcCobrarExecute or Reiniciar
// allows it again.
void TPanelCobro::AgregarPagoTarjeta(TMetodoPago medio, double importe, const QString& referencia,
                                     const QString& digitos) {
    agregarItem(medio, importe, FormatoMoneda(importe), referencia);
    TxtCuenta->setText(digitos);
    PuedeCancelar = false;
    Recalcular();
}

void TPanelCobro::mostrarCambio() {
    mostrarCambio(cobro_.cambio);
}

// Only draws the figure given and leaves cobro_.cambio alone, which lets cambioTecleado show a
// change that is not yet real. The sign is judged after rounding, so -0.004 shows as "Cambio:" and
// not as a debt.
void TPanelCobro::mostrarCambio(double cambio) {
    // The caption says the money is owed: the figure goes without a sign.
    const double mostrado = std::abs(cambio);
    LblCambio->setText(RedondeaMoneda(cambio) < 0 ? QStringLiteral("Por Pagar:") : QStringLiteral("Cambio:"));
    Label9->setText(TextoMoneda(mostrado));
    colorCambio(Label9, RedondeaMoneda(cambio) < 0);
    colorCambio(LblCambio, RedondeaMoneda(cambio) < 0);
    // hayTipoCambio also protects the division, as it demands a rate above 0. At a rate of 17.00,
    // 340.00 shows as 20.00 dollars.
    Label28->setText(hayTipoCambio() ? TextoMoneda(mostrado / tipoCambio()) + QStringLiteral(" Dólares")
                                     : QString());
    Label28->setVisible(hayTipoCambio());
}

void TPanelCobro::cambioTecleado() {
    // With 180.00 due, no payments and 200 typed, the label shows a change of 20.00 while
    // cobro_.cambio stays at -180.00. An empty, unreadable or zero amount, or a hidden box, shows
    // the stored change instead.
    const std::optional<double> tecleado =
        LeeCifraCaja(TxtCantidadCobro->text(), {}, TTipoCifra::Moneda).Cantidad;
    if (!tecleado || *tecleado <= 0 || !isVisible()) {
        mostrarCambio();
        return;
    }
    // Enter pays the typed amount in cash and charges at once: the cashier reads the change first.
    mostrarCambio(RedondeaMoneda(SumaPagos(cobro_.pagos, tipoCambio()) + *tecleado - aPagar()));
}

void TPanelCobro::Recalcular() {
    bool banco = false;
    // SumaPagos also sets `banco`, which decides at the end whether the account digits are asked
    // for.
    const double pagado = SumaPagos(cobro_.pagos, tipoCambio(), &banco);
    // Rounded so that leftovers of floating point never look like a debt or a change.
    cobro_.cambio = RedondeaMoneda(pagado - aPagar());
    mostrarCambio();
    // Covered: charging is allowed. Still owed: it is blocked only when ConfCantidadPagada is 1;
    // otherwise the action is left as it was, since AcCobrar2Execute can add the rest as cash.
    if (RedondeaMoneda(cobro_.cambio) >= 0)
        AcCobrar2->setEnabled(true);
    else if (ctx_.ConfCantidadPagada == 1)
        AcCobrar2->setEnabled(false);
    // Comes last because credit allows charging with money still owed, whatever was decided above.
    if (creditoEncendido())
        AcCobrar2->setEnabled(true);
    TxtCuenta->setVisible(banco);
    Lblcuenta->setVisible(banco);
}

void TPanelCobro::BtnEliminarPagoClick() {
    log(QStringLiteral("Presione Eliminar"));
    const int elegido = pagoElegido();
    if (elegido < 0)
        return;
    // With either card service on, a card payment cannot be taken out of the list: removing the
    // row would not undo the charge on the card.
    const bool servicio = conf(QStringLiteral("PagoTarjetasActivo")) == QLatin1String("1") ||
                          conf(QStringLiteral("EVO")) == QLatin1String("1");
    if (servicio && esTarjeta(cobro_.pagos.at(elegido).medio)) {
        mensaje(QStringLiteral("No puedes eliminar un pago con tarjeta, gracias!"));
        return;
    }
    cobro_.pagos.removeAt(elegido);
    mostrarPagos();
    // Adds no payment; it empties the amount box and recalculates without the one removed.
    AgregarPago(M::QVNil);
    TxtCantidadCobro->setFocus();
}

// ---- charging ------------------------------------------------------------------------------

void TPanelCobro::regresarACaja(const QString& texto) {
    // Brings the box back after a refusal. EnProceso must be released here, because the caller
    // returns at once and later presses would be ignored.
    mensaje(texto);
    show();
    EnProceso = false;
    TxtCantidadCobro->setFocus();
}

void TPanelCobro::AcCobrar2Execute() {
    log(QStringLiteral("Presione Cobrar"));
    logPagos();
    // The events processed below can deliver a second click or Enter. The flag, held until the
    // save has ended, keeps it from charging the same sale twice.
    if (EnProceso)
        return;
    EnProceso = true;
    hide();
    platform::ui::processPendingEvents();

    TEstadoCobro estado;
    estado.cambio = cobro_.cambio;
    estado.cliente = clienteActual();
    estado.credito = creditoEncendido();
    estado.medioElegido = !cobro_.mercadotecnia.isEmpty();
    estado.vendedorElegido = cobro_.vendedor != 0;
    estado.bancos = cobro_.bancos;
    estado.cuentaElegida = cobro_.cuenta != 0;
    // The two callbacks let the check itself switch on credit or the bank option. The first
    // answers with the state after the switch, because alCambiarCredito may turn credit off again
    // when the screen refuses it.
    const auto rechazo = RevisarCobro(
        ctx_, estado,
        [this] {
            chkcredito->setChecked(true);
            return creditoEncendido();
        },
        [this] { ChkBancos->setChecked(true); });
    if (rechazo) {
        regresarACaja(rechazo->mensaje);
        if (rechazo->enfocarCliente && pantalla_.EnfocarCliente)
            pantalla_.EnfocarCliente();
        return;
    }

    // Credit is read again, not taken from `estado`, since the check may have switched it on.
    // Without credit the rest is paid in cash: with 180.00 due, a typed 200 gives 20.00 of change,
    // and an empty box pays 180.00.
    if (RedondeaMoneda(cobro_.cambio) < 0 && !creditoEncendido()) {
        log(QStringLiteral("Capture ") + TxtCantidadCobro->text());
        log(QStringLiteral("Se agrego como efectivo automático"));
        AgregarPago(M::QVEfectivo);
        logPagos();
    }
    // Tested again because the cash just added may fall short (100 typed for 180.00), or have been
    // refused and not added at all.
    if (const auto falta = FaltaPorPagar(cobro_.cambio, creditoEncendido())) {
        regresarACaja(*falta);
        return;
    }
    if (pantalla_.HabilitarPantalla)
        pantalla_.HabilitarPantalla(true);
    // Has to come before Cobro() makes its copy, or the save would get the seller chosen earlier.
    elegirVendedorDelCliente();
    // An unset GuardaVenta counts as a failed save, so the payments are kept.
    const bool guardada = pantalla_.GuardaVenta && pantalla_.GuardaVenta(Cobro());
    if (guardada) {
        if (pantalla_.EnfocarCodigo)
            pantalla_.EnfocarCodigo();
    } else {
        // The save stopped with its own message: the sale and its payments are still here.
        if (pantalla_.HabilitarPantalla)
            pantalla_.HabilitarPantalla(false);
        show();
        tarjetas_->ofrecerReverso();
        TxtCantidadCobro->setFocus();
    }
    // Runs after a save that failed as well as one that worked; its result decides whether the
    // next "Aceptar" is allowed.
    ChecaEfectivo();
    // The sale is already settled by now, so a standard exception here is logged and not passed
    // on. That also lets the line after it release EnProceso.
    try {
        if (pantalla_.SaveMercancias)
            pantalla_.SaveMercancias();
    } catch (const std::exception& e) {
        platform::logWarning(QStringLiteral("SaveMercancias"), QString::fromUtf8(e.what()));
    }
    EnProceso = false;
}

// A limit of 0 turns the check off. When the accumulated cash cannot be had, the earlier state
// stays as it was.
void TPanelCobro::ChecaEfectivo() {
    if (ctx_.ConfLimiteEfectivo == 0)
        return;
    const auto acumulado = EfectivoAcumulado(ctx_, ctx_.ConfUsuario);
    if (!acumulado)
        return;
    // Only going over the limit blocks: with a limit of 5000, 5000.00 passes and 5000.01 does not.
    // A later call that finds less cash shows the button again.
    limiteExcedido_ = RedondeaMoneda(*acumulado) > ctx_.ConfLimiteEfectivo;
    if (limiteExcedido_)
        mensaje(QStringLiteral("Por favor realiza un retiro de efectivo para poder continuar. Gracias!"));
    BtnAceptar->setVisible(!limiteExcedido_);
}

void TPanelCobro::BtnCalc1Click() {
    log(QStringLiteral("Presione Calculadora"));
    // Made on first use and kept; it belongs to the window, so the destructor deletes it.
    if (!calculadora_)
        calculadora_ = new TFrmCalculadora(window());
    const QString texto = TxtCantidadCobro->text();
    TxtCantidadCobro->clear();
    // The callback holds a guarded pointer, so a result that arrives after the box is gone is
    // dropped. The text was read before the clearing above and starts the calculator off.
    calculadora_->Iniciar(texto, [caja = QPointer<TPanelCobro>(this)](double total) {
        if (!caja)
            return;
        caja->TxtCantidadCobro->setText(QString::number(total, 'g', 15));
        caja->TxtCantidadCobro->setFocus();
    });
    calculadora_->show();
    calculadora_->raise();
    calculadora_->activateWindow();
}

// ---- switches ------------------------------------------------------------------------------

void TPanelCobro::alCambiarCredito(bool encendido) {
    // The screen can refuse credit only when it is being switched on. Unchecking the box then
    // calls this method again with false, and that inner call does the rest, so this one just
    // returns.
    if (pantalla_.chkcreditoClick && !pantalla_.chkcreditoClick(encendido, cobro_.cambio) && encendido) {
        chkcredito->setChecked(false);
        return;
    }
    CmbPlazos->setEnabled(encendido);
    if (encendido) {
        // Credit and the bank option exclude each other; unchecking the box also clears
        // cobro_.bancos through its signal.
        ChkBancos->setChecked(false);
        ChkBancos->setEnabled(false);
        CmbCuentas->setEnabled(false);
    } else {
        ChkBancos->setEnabled(true);
        CmbCuentas->setEnabled(cobro_.bancos);
    }
    Recalcular();
}

void TPanelCobro::ToggleSwitch2Click(bool encendido) {
    if (!encendido) {
        CmbCuentas->setEnabled(false);
        return;
    }
    if (clienteActual() == 0) {
        mensaje(QStringLiteral("Por favor selecciona un cliente, Gracias!"));
        // Unchecking calls this slot again with false, which disables the account list.
        ChkBancos->setChecked(false);
        if (pantalla_.EnfocarCliente)
            pantalla_.EnfocarCliente();
        return;
    }
    CmbCuentas->setEnabled(true);
    // RevisarCobro may switch this on while the box is hidden; the list is opened only when the
    // cashier can see it.
    if (isVisible()) {
        CmbCuentas->setFocus();
        CmbCuentas->showPopup();
    }
}

void TPanelCobro::ToggleSwitch6Click(bool encendido) {
    if (encendido && clienteActual() == 0) {
        mensaje(QStringLiteral("Por favor selecciona un cliente"));
        ChkFactura->setChecked(false);
    }
}

void TPanelCobro::ChkSinNotaClick(bool encendido) {
    // A sale without a note rules out credit, invoice and the second option. Each is unchecked
    // before it is disabled, so none stays on out of reach; switching off enables them but does
    // not restore their marks.
    for (QCheckBox* c : {chkcredito, ChkFactura, Chk2daopcion}) {
        if (encendido)
            c->setChecked(false);
        c->setEnabled(!encendido);
    }
}

// ---- keys ----------------------------------------------------------------------------------

bool TPanelCobro::teclaCantidad(QKeyEvent* k, QObject* caja) {
    // Handles keys for the amount box and, down to the default case, for the account digits as
    // well. True swallows the key; false lets the box receive it.
    switch (k->key()) {
    case Qt::Key_Escape:
        AcCancelar2Execute();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Must come before the test of AcCobrar2: switching credit on recalculates, and that can
        // enable the action.
        if (RedondeaMoneda(cobro_.cambio) < 0 && ctx_.ConfCreditoAutomatico == 1)
            chkcredito->setChecked(true);
        if (AcCobrar2->isEnabled())
            AcCobrar2Execute();
        return true;
    case Qt::Key_Plus:
    // A sign opens the calculator with the text typed so far, so neither "+" nor "-" is ever typed
    // into the amount.
    case Qt::Key_Minus:
        BtnCalc1Click();
        return true;
    default:
        break;
    }
    if (caja != TxtCantidadCobro)
        return false;
    const QString t = k->text();
    // Backspace, Tab and the arrows carry no printable text and go on to the box.
    if (t.isEmpty() || !t[0].isPrint())
        return false;
    const QChar c = t[0].toUpper();
    for (const TeclaMedio& m : kMedios)
        if (m.letra == c) {
            // "e" and "E" both press cash. The letter is swallowed even when its button is
            // disabled, so it never lands in the amount.
            if (botonDe(m.medio)->isEnabled())
                pulsarMedio(m.medio, QString::fromUtf8(m.presioneTecla));
            return true;
        }
    const bool punto = c == QLatin1Char('.') && !TxtCantidadCobro->text().contains(QLatin1Char('.'));
    // Lets through digits and a first decimal point; any other printable character is swallowed.
    return !(c.isDigit() || punto);
}

bool TPanelCobro::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == LstPagos && ev->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(ev)->key();
        if (tecla == Qt::Key_Delete || tecla == Qt::Key_Backspace) {
            BtnEliminarPagoClick();
            return true;
        }
        // Other keys, such as the arrows, stay with the list.
        return false;
    }
    if (obj == TxtCantidadCobro || obj == TxtCuenta || obj == TxtInfoExtra) {
        auto* w = static_cast<QWidget*>(obj);
        if (ev->type() == QEvent::FocusIn) {
            ColorEnfoque(w);
            if (ctx_.ConfTeclado == 1 && pantalla_.MostrarTeclado)
                pantalla_.MostrarTeclado(true);
        } else if (ev->type() == QEvent::FocusOut) {
            ColorSinEnfoque(w);
        } else if (ev->type() == QEvent::KeyPress && obj != TxtInfoExtra) {
            return teclaCantidad(static_cast<QKeyEvent*>(ev), obj);
        }
    }
    return QGroupBox::eventFilter(obj, ev);
}

// ---- wallet load line ----------------------------------------------------------------------

void AbonoMonedero(QAbstractItemView* grid, QLineEdit* Edit4, QString& Modificando) {
    // Lays the editor over the price cell of the current row. Columns 3 and 7 match ColPrecio and
    // ColPrecioBruto of TModeloTicket: it covers the price with taxes but edits the one before
    // taxes.
    Modificando = QStringLiteral("Precio");
    const QModelIndex actual = grid->currentIndex();
    const QModelIndex precio = grid->model()->index(actual.row(), 3);
    const QRect celda = grid->visualRect(precio);
    // mapTo needs the editor's parent to be an ancestor of the grid's viewport.
    const QPoint origen = grid->viewport()->mapTo(Edit4->parentWidget(), celda.topLeft());
    Edit4->setGeometry(QRect(origen, celda.size()));
    QFont f = Edit4->font();
    f.setPointSize(grid->font().pointSize());
    Edit4->setFont(f);
    Edit4->setText(grid->model()->index(actual.row(), 7).data().toString());
    Edit4->show();
    Edit4->raise();
    Edit4->setFocus();
    Edit4->selectAll();
}

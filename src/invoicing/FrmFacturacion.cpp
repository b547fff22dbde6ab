/*
 * Runs the invoicing window, where sale notes are gathered into an invoice and customer payments
 * into payment receipts. FormActivate refills the lists of the visible tab, notas() fills the
 * found notes, and AgregarANotas moves the ticked ones to LstNotas. AcGenerarFacturaExecute then
 * checks settings and customer and starts the issuing routine for the active mode; in 4.0 mode
 * Solicitud() gathers the controls, EmiteFactura issues and TerminaEmision mails, prints and
 * reissues payment receipts. QClientes and QClientesPagos hold the loaded customers and must agree
 * with their number boxes before issuing. Facturando keeps activation from reloading lists during
 * an issue, and Cargando keeps the window from closing while they load.
 */
#include "invoicing/FrmFacturacion.h"

#include "invoicing/CancelacionFactura.h"
#include "invoicing/CatalogosFactura.h"
#include "invoicing/ComprobantePagos.h"
#include "invoicing/ConfigFactura.h"
#include "invoicing/ConfiguracionId.h"
#include "invoicing/CorreoFactura.h"
#include "invoicing/FacElectronica.h"
#include "invoicing/FrmCancelacionFactura.h"
#include "invoicing/FrmComplementoINE.h"
#include "invoicing/FrmFacturacionAutomatica.h"
#include "invoicing/FrmTimbrado.h"
#include "invoicing/ReimpresionFactura.h"
#include "invoicing/TextosCfdi.h"
#include "invoicing/Timbrado.h"
#include "invoicing/TimbradoPagos.h"
#include "platform/core/Clock.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Dialogs.h"
#include "shell/CajasCifras.h"
#include "shell/Controles.h"
#include "shell/Impresion.h"
#include "shell/ListasVentana.h"
#include "shell/Login.h"
#include "shell/Redondeo.h"
#include "shell/Sistema.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

// The one open invoicing window. QPointer turns null by itself when the window is destroyed, which
// is how AbrirFacturacion knows whether to reuse it or build another.
QPointer<TFrmFacturacion> FrmFacturacion;

namespace {

// What issuing needs from the invoicing settings, as a message naming each missing piece and
// where it is set; empty when nothing is missing.
QString FaltaParaFacturar(TContexto& ctx) {
    // Read afresh at every call, so a setting just corrected counts on the next try without
    // reopening the window.
    const TConfigFactura c = LeeConfigFactura(ctx);
    // Without the 4.0 mode the invoice kind chooses: 3 the provider's remote generation, 5 the 3.2
    // invoice sealed here.
    const bool remota = !c.Facturacion40 && ctx.ConfTipoFactura == 3;
    // The 4.0 switch wins over the kind: with it on, both flags are false even if ConfTipoFactura
    // is 3 or 5, and the local certificate branch below applies.
    const bool fel32 = !c.Facturacion40 && ctx.ConfTipoFactura == 5;
    const QString donde =
        remota
            ? QStringLiteral("Configuraciones, \"Configuración de Facturación\", \"CFDi Conexión Remota FEL "
                             "(Sólo versión 3.2)\"")
            : QStringLiteral("Configuraciones, \"Configuración de Facturación\", \"CFDi Timbrado FEL\", "
                             "\"Configuración...\"");
    // With no mode active there is nothing to check piece by piece, so the message is about
    // switching invoicing on instead of listing missing data.
    if (!c.Facturacion40 && !remota && !fel32)
        return QStringLiteral("La facturación está desactivada: actívala con \"Facturación 4.0\" en ") +
               donde + QStringLiteral(", gracias!");
    // Gathered rather than returned one at a time, so a single message names every gap of the
    // active mode.
    QStringList faltan;
    // A path counts only if it names an existing regular file: a blank path, a folder or a file
    // since moved is reported as missing.
    const auto archivo = [](const QString& ruta) {
        return !ruta.trimmed().isEmpty() && QFileInfo(ruta).isFile();
    };
    // Remote generation needs only the account and the service address. No certificate or key is
    // asked for, because those checks belong to the modes in the other branch.
    if (remota) {
        if (c.RFC.trimmed().isEmpty() || c.Cuenta.trimmed().isEmpty() || c.Password.isEmpty())
            faltan << QStringLiteral("el RFC, la cuenta y el password de la conexión remota");
        if (c.DireccionFEL.trimmed().isEmpty())
            faltan << QStringLiteral("la dirección del servicio del proveedor");
    } else {
        // Sealing happens here for both 4.0 and 3.2, so the certificate, its key and the key's
        // password are needed whichever service does the stamping.
        if (!archivo(c.Certificado))
            faltan << QStringLiteral("el certificado (.cer) del emisor");
        if (!archivo(c.Llave))
            faltan << QStringLiteral("la llave privada (.key)");
        if (c.ClaveLlave.isEmpty())
            faltan << QStringLiteral("la clave de la llave privada");
        // The 3.2 invoice is stamped by the provider's 3.2 service, never by the cloud.
        const bool nube = c.Nube && !fel32;
        // The conditional splits the whole test: the cloud needs just a token, otherwise both
        // account and password. For example, 4.0 with Nube on and a blank token reports only the
        // token, while kind 5 with Nube on still asks for account and password.
        if (nube ? c.Token.trimmed().isEmpty() : c.Cuenta.trimmed().isEmpty() || c.Password.isEmpty())
            faltan << (nube ? QStringLiteral("el token de la nube del proveedor de timbrado")
                            : QStringLiteral("el usuario y el password del proveedor de timbrado"));
    }
    if (faltan.isEmpty())
        return {};
    return QStringLiteral("Para timbrar falta ") + faltan.join(QStringLiteral(", ")) +
           QStringLiteral(". Se captura en ") + donde + QStringLiteral(", gracias!");
}

// The locale is fixed to Mexican Spanish so month names don't depend on the system's language.
QString fechaCorta(const QDateTime& v) {
    return QLocale(QLocale::Spanish, QLocale::Mexico).toString(v, QStringLiteral("dd-MMM-yy HH:mm"));
}

// The notes an entry of each list stands for, in the list's order.
std::vector<int> notasDe(const QListWidget* l) {
    std::vector<int> r;
    for (int i = 0; i < l->count(); ++i)
        r.push_back(static_cast<int>(IdElemento(l->item(i))));
    return r;
}

// Counts back from the present moment, not from midnight: 1 means the same time yesterday. Zero or
// less gives a null QDateTime, meaning no start date, which is also what callers get when a period
// combo yields no number of days.
QDateTime haceDias(int dias) {
    return dias > 0 ? platform::Clock::now().addDays(-dias) : QDateTime();
}

} // namespace

// Builds the window in a fixed order: the pages first, since they create the controls, then the
// signal connections, then the starting values. The lists stay empty until FormActivate runs.
TFrmFacturacion::TFrmFacturacion(TContexto& p) : TFrmModulo(p) {
    setWindowTitle(QStringLiteral("Facturación"));
    auto* raiz = new QVBoxLayout(this);
    PageControl1 = Nombrado<QTabWidget>("PageControl1", this);
    PageControl1->setTabPosition(QTabWidget::West);
    raiz->addWidget(PageControl1);
    auto* notas = new TPaginaNotasFactura;
    // Copies the page's control pointers into this window's own base part, so the methods here can
    // name each control directly. It has to come before crearNotas, which connects them; the
    // widgets themselves still belong to the page.
    static_cast<TControlesNotasFactura&>(*this) = *notas;
    auto* pagos = new TPaginaPagosFactura;
    static_cast<TControlesPagosFactura&>(*this) = *pagos;
    // The pages are taller than a 768-line screen: they scroll rather than run off its foot.
    const auto desplazable = [](QWidget* pagina) {
        auto* area = new QScrollArea;
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidget(pagina);
        return area;
    };
    // Tab positions matter: FormActivate picks what to reload by index, with 0 for notes, 1 for
    // payments and 3 for Carta Porte. Inserting or moving a tab means changing that switch.
    PageControl1->addTab(desplazable(notas), QStringLiteral("      Notas      "));
    PageControl1->addTab(desplazable(pagos), QStringLiteral("      Pagos      "));
    PageControl1->addTab(new QWidget, QStringLiteral("      Egreso      "));
    auto* cartaPorte = new QWidget;
    PageControl1->addTab(desplazable(cartaPorte), QStringLiteral("    Carta Porte    "));
    crearNotas();
    crearPagos();

    const QDate hoy = platform::Clock::today();
    Sano->setValue(hoy.year());
    // Months run 1 to 12 and the combo from 0, so March (3) selects index 2. This relies on the
    // list starting with the twelve months in order.
    CmbMeses->setCurrentIndex(hoy.month() - 1);
    for (QDateEdit* d : {FechaNotasDe, FechaNotasA, FechaFac, FechaFacturasDe, FechaFacturasA})
        d->setDate(hoy);
    LlenaCombo(CmbUsuarios, TLogin::UsuariosPorNombre(principal), QStringLiteral("Todos"));
    CmbUsuarios->setCurrentIndex(0);
    // Setting the text from code doesn't emit editingFinished, so loading the stored rates doesn't
    // write them back.
    TxtRetencionIVA->setText(LeeConfiguracionId(principal, 211));
    TxtRetencionISR->setText(LeeConfiguracionId(principal, 212));
    mostrarOpciones();
    // Connected only after the tabs are added, because adding the first one already changes the
    // current tab and would reload lists in a half-built window.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { FormActivate(); });
    crearHerramientas();
    crearCancelacionYLotes();
    crearCartaPorte(cartaPorte);
}

TFrmFacturacion::~TFrmFacturacion() = default;

// Gives every note found, ticked or not, unlike NotasAFacturar, which gives those chosen for the
// invoice.
std::vector<int> TFrmFacturacion::NotasListadas() const {
    return notasDe(ChkNotas);
}

std::vector<int> TFrmFacturacion::NotasAFacturar() const {
    return notasDe(LstNotas);
}

// The folio comes from the item's data, not its text, since the text also carries the series, the
// date and the cancellation.
QStringList TFrmFacturacion::FoliosFacturas() const {
    QStringList r;
    for (int i = 0; i < LstFacturas->count(); ++i)
        r << LstFacturas->item(i)->data(kFolio).toString();
    return r;
}

QStringList TFrmFacturacion::FoliosPagos() const {
    QStringList r;
    for (int i = 0; i < LstFacturasPagos->topLevelItemCount(); ++i)
        r << LstFacturasPagos->topLevelItem(i)->data(0, kFolio).toString();
    return r;
}

// Connects the notes tab: buttons and the Enter key share the same handlers, and the option boxes
// keep each other consistent.
void TFrmFacturacion::crearNotas() {
    const auto boton = [this](QPushButton* b, auto handler) {
        connect(b, &QPushButton::clicked, this, handler);
    };
    boton(BtnBuscarNotas, [this] { AcBuscarClienteExecute(); });
    boton(BtnAgregarNota, [this] { AcAgregarNotaExecute(); });
    boton(BtnFiltrarNotas, [this] { AcFiltrarNotasExecute(); });
    boton(BtnReiniciarNotas, [this] { AcReiniciarNotasExecute(); });
    boton(BtnAgregarNotas, [this] { AgregarANotas(); });
    boton(BtnLimpiar, [this] { LstNotas->clear(); });
    // The window for this complement is opened only if it exists. What is typed there is collected
    // later by Solicitud and wiped after the issue.
    boton(BtnIne, [] {
        if (FrmComplementoINE)
            FrmComplementoINE->exec();
    });
    boton(Button1, [this] { AcGenerarFacturaExecute(); });
    boton(BtnFiltrarFacturas, [this] { AcFiltrarFacturasExecute(); });
    boton(BtnReiniciarFacturas, [this] { AcReiniciarFacturasExecute(); });
    connect(TxtNota, &QLineEdit::returnPressed, this, [this] { AcAgregarNotaExecute(); });
    connect(TxtCliente, &QLineEdit::returnPressed, this, [this] { AcBuscarClienteExecute(); });
    // Emptying the customer box brings back the last three months of notes. AgregarANotas blocks
    // this signal when it clears the box itself.
    connect(TxtCliente, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.trimmed().isEmpty())
            notasSinFactura(3);
    });
    // Enter always searches, even for the customer already loaded, while leaving the box searches
    // only if the number no longer matches the loaded one.
    connect(txtnocliente, &QLineEdit::returnPressed, this, [this] { BuscaCliente(); });
    alSalirDeCaja(txtnocliente, [this] { ClienteAlDia(); });
    connect(ChkTodo, &QCheckBox::toggled, this, [this](bool si) {
        for (int i = 0; i < ChkNotas->count(); ++i)
            ChkNotas->item(i)->setCheckState(si ? Qt::Checked : Qt::Unchecked);
    });
    // A global invoice excludes both retentions and is the only kind that uses periodicity, month
    // and year, so one tick switches both groups. LimpiaOpciones also lands here when it unticks
    // the box.
    connect(ChkGlobal, &QCheckBox::toggled, this, [this](bool global) {
        for (QCheckBox* c : {ChkRetencion, ChkRetencionISR}) {
            if (global)
                c->setChecked(false);
            c->setEnabled(!global);
        }
        for (QWidget* w : std::initializer_list<QWidget*>{CmbPeriodicidad, CmbMeses, Sano})
            w->setEnabled(global);
        // Must be saved before UsoGlobal moves the combo to S01, or there would be nothing to go
        // back to when the box is unticked.
        if (global)
            usoAntesDeGlobal_ = CmbUsoCFDI->currentIndex();
        // The customer goes first: on unticking, UsoGlobal looks at the loaded customer to pick
        // the use, so the general public has to be gone by then.
        ClienteGlobal(global);
        UsoGlobal(global);
    });
    // The rates are stored as typed, bound, as soon as the box is left.
    for (auto [caja, id] : {std::pair{TxtRetencionIVA, 211}, std::pair{TxtRetencionISR, 212}})
        connect(caja, &QLineEdit::editingFinished, this, [this, caja, id] {
            // What is no rate is not kept: the invoice refuses it, naming the box.
            if (!LeeCifraCaja(caja->text(), {}, TTipoCifra::Porcentaje, true).Mensaje.isEmpty())
                return;
            // Leaving the box without a change also ends the edit, so comparing first avoids a
            // needless write to the settings.
            if (LeeConfiguracionId(principal, id) != caja->text())
                GuardaConfiguracionId(principal, id, caja->text());
        });
    // The activated signal comes only from a choice by the user. Code that resets the combo to its
    // first entry therefore has to list the invoices itself, as FormActivate does.
    connect(CmbDias, &QComboBox::activated, this,
            [this] { ListaFacturas(DiasPeriodo(CmbDias).value_or(0)); });
    // The value -1 tells ListaFacturas to search by the folio typed in this box rather than by a
    // number of days.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { ListaFacturas(-1); });
}

// Connects the payments tab with the same customer pattern as the notes tab: Enter searches,
// leaving the box only brings the customer up to date.
void TFrmFacturacion::crearPagos() {
    connect(CmbMostarPAgos, &QComboBox::activated, this, [this] { LlenaPagos(); });
    connect(CmbMostrarPagosConFactura, &QComboBox::activated, this, [this] { LlenaPagosConFactura(); });
    connect(LstPagos, &QTreeWidget::itemClicked, this, [this] { LstPagosClick(); });
    connect(TxtNoclientePagos, &QLineEdit::returnPressed, this, [this] { BuscaClientePagos(); });
    alSalirDeCaja(TxtNoclientePagos, [this] { ClientePagosAlDia(); });
    connect(BtnGenerarPagos, &QPushButton::clicked, this, [this] { AcGenerarFacturaPagosExecute(); });
}

// Shows only the options the configured mode can use. It is run by the constructor, so what is
// visible reflects the mode at the time the window was built.
void TFrmFacturacion::mostrarOpciones() {
    // Position 1 of this setting is the 4.0 switch and position 2, read in AgregarANotas, is the
    // customer lock. A missing Configuracion counts as off.
    const bool cfdi40 =
        principal.Configuracion && principal.Configuracion->ConfFacturacion33.Dat(1) == QLatin1String("1");
    const bool fel = cfdi40 || principal.ConfTipoFactura == 5;
    const bool remota = !cfdi40 && principal.ConfTipoFactura == 3;
    for (QWidget* w :
         std::initializer_list<QWidget*>{ChkParcialidades, ChkRetencion, TxtRetencionIVA, ChkRetencionISR,
                                         TxtRetencionISR, ChkNoDesglosar, ChkGlobal})
        w->setVisible(fel || remota);
    BtnIne->setVisible(fel);
    // A hidden box takes its caption with it.
    const auto conEtiqueta = [](QWidget* campo, bool visible) {
        campo->setVisible(visible);
        for (QFormLayout* f : campo->parentWidget()->findChildren<QFormLayout*>())
            if (QWidget* etiqueta = f->labelForField(campo))
                etiqueta->setVisible(visible);
    };
    // The CFDi use and the invoice date are exclusive: 4.0 shows the use and hides the date, the
    // other modes do the opposite.
    conEtiqueta(CmbUsoCFDI, cfdi40);
    conEtiqueta(FechaFac, !cfdi40);
}

// Refuses to close while FormActivate is filling lists, since destroying the controls under it
// would leave it working on deleted widgets.
void TFrmFacturacion::closeEvent(QCloseEvent* ev) {
    if (Cargando) {
        ev->ignore();
        return;
    }
    TFrmModulo::closeEvent(ev);
}

// Refreshes the window for the current tab. It runs on opening, on changing tab and after each
// issue, so it must stay harmless when repeated.
void TFrmFacturacion::FormActivate() {
    if (BtnCancelarFactura)
        BtnCancelarFactura->setEnabled(principal.Activado(ModCancelarFacturas));
    // Dialogs and stamping windows that open during an issue can activate this window again; the
    // lists must not be rebuilt while they do. A note waiting in NotaDesdeVentas stays there for
    // the next activation.
    if (Facturando)
        return;
    // Without an account of the shop's own there is no mail: no account is built in.
    ConfCuenta = principal.ConfCuenta;
    // CuentaCorreo reads these copies, not the context, so changed mail settings take effect here
    // at the next activation.
    ConfCuentacopia = principal.ConfCuentacopia;
    ConfSMTPServer = principal.ConfSMTPServer;
    ConfSMPTUser = principal.ConfSMPTUser;
    ConfSMTPPass = principal.ConfSMTPPass;
    ConfSMTPPuerto = principal.ConfSMTPPuerto;
    // The catch below absorbs standard exceptions so that the flag is lowered at the end; left up,
    // it would make the window impossible to close.
    Cargando = true;
    try {
        switch (PageControl1->currentIndex()) {
        case 0:
            // Activation lists one month of notes, while the reset and search handlers go back
            // three.
            notasSinFactura(1);
            // Index 0 and the one-day listing belong together: setting the combo from code lists
            // nothing, so the list is asked for explicitly. AcReiniciarFacturasExecute repeats the
            // pair.
            CmbDias->setCurrentIndex(0);
            ListaFacturas(1);
            break;
        case 1:
            LlenaPagos();
            LlenaPagosConFactura();
            break;
        case 3:
            LlenaNotasCartaPorte();
            break;
        default:
            break;
        }
        // The Carta Porte button follows the same permission as the invoice button, so it copies
        // its state.
        Button1->setEnabled(principal.Activado(ModGenerarYReimprimirFacturas));
        BtnGenerarCartaPorte->setEnabled(Button1->isEnabled());
        // The counter's own note, by number: another till may have saved a newer one meanwhile.
        if (const int nota = std::exchange(NotaDesdeVentas, 0); nota > 0) {
            // The number was already swapped for 0 before this call, so an error here or a second
            // activation doesn't add the same note again. It runs after the lists are filled,
            // because it first looks for the note among them.
            TomaNotaDeVenta(nota);
            activateWindow();
        }
    } catch (const std::exception& e) {
        platform::ui::dialogs().message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
    }
    Cargando = false;
}

// Turns a typed number into a customer. Text that isn't a whole number gives no customer, just
// like one that isn't found, so callers handle a single failure case.
std::optional<TClienteFactura> TFrmFacturacion::cliente(const QString& numero) {
    const std::optional<int> leido = LeeEnteroCaja(numero);
    const bool ok = leido.has_value();
    const qint64 id = leido.value_or(0);
    if (!ok)
        return std::nullopt;
    return LeeClienteFactura(principal, id);
}

// Shared by the notes and payments tabs, each with its own box, row and labels. The row and the
// labels change together, so the name on screen is that of the customer to be invoiced.
bool TFrmFacturacion::cargaCliente(QLineEdit* caja, std::optional<TClienteFactura>& fila, QLabel* nombre,
                                   QLabel* direccion) {
    const auto c = cliente(caja->text());
    if (!c) {
        // The customer loaded before is not the one the box names any more.
        fila.reset();
        nombre->clear();
        direccion->clear();
        platform::ui::dialogs().message(QStringLiteral("El cliente no fue encontrado, gracias"));
        return false;
    }
    fila = c;
    nombre->setText(c->Nombre);
    direccion->setText(c->Direccion);
    return true;
}

// Loads the customer and proposes its stored use. On failure the use combo is left as it was.
void TFrmFacturacion::BuscaCliente() {
    if (!cargaCliente(txtnocliente, QClientes, lblnombre, lbldireccion))
        return;
    // A global invoice's use is S01 whoever its customer is.
    if (ChkGlobal->isChecked())
        return;
    // A stored use that is not on the list leaves the one chosen.
    if (const int i = CmbUsoCFDI->findData(UsoCFDIDeCliente(QClientes->UsoCFDi)); i >= 0)
        CmbUsoCFDI->setCurrentIndex(i);
}

// Fixes the use to S01 while the invoice is global, and on the way back restores a sensible one.
void TFrmFacturacion::UsoGlobal(bool global) {
    CmbUsoCFDI->setEnabled(!global);
    if (global) {
        if (const int i = CmbUsoCFDI->findData(QStringLiteral("S01")); i >= 0)
            CmbUsoCFDI->setCurrentIndex(i);
        return;
    }
    // Back to an ordinary invoice: the use its loaded customer has stored, else the one chosen
    // before the tick (none, when none was: the invoice then asks for it).
    int uso = usoAntesDeGlobal_;
    // Id 0 is the general public, which has no use of its own to propose. With customer 15 loaded
    // and its use on the list, that use wins over the index saved before the tick.
    if (QClientes && QClientes->Id != 0)
        if (const int i = CmbUsoCFDI->findData(UsoCFDIDeCliente(QClientes->UsoCFDi)); i >= 0)
            uso = i;
    CmbUsoCFDI->setCurrentIndex(uso);
}

// Puts customer 0, the general public, in the box for a global invoice and takes it out again
// afterwards.
void TFrmFacturacion::ClienteGlobal(bool global) {
    const QString publico = QStringLiteral("0");
    if (global) {
        txtnocliente->setText(publico);
        // Called directly because setting the text from code triggers neither the Enter handler
        // nor the one for leaving the box.
        BuscaCliente();
    } else if (txtnocliente->text().trimmed() == publico) {
        // Only the 0 put there for the global invoice is removed: a customer number typed
        // meanwhile stays, together with its loaded row.
        txtnocliente->clear();
        // With the box now empty this resets the row and labels without searching or showing a
        // message.
        ClienteAlDia();
    }
}

void TFrmFacturacion::BuscaClientePagos() {
    cargaCliente(TxtNoclientePagos, QClientesPagos, LblNombrePagos, LblDireccionpagos);
}

// Makes the loaded row agree with the number in the box, searching only when they differ. True
// means they agree, and an empty box agrees with no customer, so callers that need one must still
// test the row.
bool TFrmFacturacion::clienteAlDia(QLineEdit* caja, std::optional<TClienteFactura>& fila, QLabel* nombre,
                                   QLabel* direccion, const std::function<void()>& buscar) {
    const QString numero = caja->text().trimmed();
    if (numero.isEmpty()) {
        fila.reset();
        nombre->clear();
        direccion->clear();
        return true;
    }
    // With 15 loaded and 15 in the box nothing is read. Change it to 16 and the search runs, and
    // the result is true only if 16 was really loaded.
    const auto nombrado = [&] { return fila && QString::number(fila->Id) == numero; };
    if (nombrado())
        return true;
    buscar();
    return nombrado();
}

bool TFrmFacturacion::ClienteAlDia() {
    return clienteAlDia(txtnocliente, QClientes, lblnombre, lbldireccion, [this] { BuscaCliente(); });
}

bool TFrmFacturacion::ClientePagosAlDia() {
    return clienteAlDia(TxtNoclientePagos, QClientesPagos, LblNombrePagos, LblDireccionpagos,
                        [this] { BuscaClientePagos(); });
}

void TFrmFacturacion::alSalirDeCaja(QLineEdit* caja, const std::function<void()>& alDia) {
    // Enter finishes the edit too, with the focus still in the box.
    connect(caja, &QLineEdit::editingFinished, this, [caja, alDia] {
        // While the box keeps the focus the edit ended by Enter, and the returnPressed handler
        // already searches; without this test a wrong number could show its message twice.
        if (!caja->hasFocus())
            alDia();
    });
}

// Fills a list with the notes that match the filter. The query runs before the list is cleared, so
// if it throws, the previous rows are still there.
void TFrmFacturacion::notas(const TFiltroNotas& filtro, QListWidget* lista, QProgressBar* avance) {
    const std::vector<TNotaSinFactura> halladas = NotasSinFactura(principal, filtro);
    lista->clear();
    avance->show();
    for (const TNotaSinFactura& n : halladas) {
        // Customer 0 is shown as the general public. Cash note 125 without a customer reads "Nota:
        // 125 - Contado Público en General Importe: " followed by the total.
        const QString texto = QStringLiteral("Nota: ") + QString::number(n.Id) + QStringLiteral(" - ") +
                              (n.Credito ? QStringLiteral("Credito") : QStringLiteral("Contado")) +
                              (n.Cliente != 0 ? QStringLiteral(" Cliente No. ") + QString::number(n.Cliente)
                                              : QStringLiteral(" Público en General")) +
                              QStringLiteral(" Importe: ") + FormatoMoneda(n.Total);
        auto* item = new QListWidgetItem(texto, lista);
        // The number is kept as data so that notasDe and AgregarANotas don't have to take it out
        // of the text.
        item->setData(Qt::UserRole, n.Id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    avance->hide();
}

void TFrmFacturacion::LLenaNotas() {
    notasSinFactura(3);
}

// Sets only the start date. Qt shortens to the end of the month where needed, so 31 May minus
// three months is the last day of February.
void TFrmFacturacion::notasSinFactura(int meses) {
    TFiltroNotas f;
    f.Desde = platform::Clock::now().addMonths(-meses);
    notas(f);
}

// The note number takes precedence over the customer, and with both boxes empty it lists three
// months. No date is set when searching by either one.
void TFrmFacturacion::AcBuscarClienteExecute() {
    bool ok = false;
    if (!TxtNota->text().trimmed().isEmpty()) {
        const int nota = LeeEnteroCaja(TxtNota->text()).value_or(0);
        ok = LeeEnteroCaja(TxtNota->text()).has_value();
        if (!ok) {
            platform::ui::dialogs().message(
                QStringLiteral("'%1' no es un valor entero válido").arg(TxtNota->text()),
                platform::ui::Icon::Error);
            return;
        }
        TFiltroNotas f;
        // Any date range on screen is ignored here: a note typed by number is searched for by that
        // number alone.
        f.Nota = nota;
        notas(f);
        if (ChkNotas->count() == 0)
            platform::ui::dialogs().message(
                QStringLiteral("La nota no existe o ya se encuentra facturada, por lo tanto no se puede "
                               "facturar. Gracias!"));
    } else if (!TxtCliente->text().trimmed().isEmpty()) {
        const qint64 cliente = LeeEnteroCaja(TxtCliente->text()).value_or(0);
        ok = LeeEnteroCaja(TxtCliente->text()).has_value();
        if (!ok) {
            platform::ui::dialogs().message(
                QStringLiteral("'%1' no es un valor entero válido").arg(TxtCliente->text()),
                platform::ui::Icon::Error);
            return;
        }
        TFiltroNotas f;
        f.Cliente = cliente;
        notas(f);
    } else {
        notasSinFactura(3);
    }
}

void TFrmFacturacion::AcReiniciarNotasExecute() {
    notasSinFactura(3);
}

void TFrmFacturacion::AcFiltrarNotasExecute() {
    TFiltroNotas f;
    f.Desde = QDateTime(FechaNotasDe->date(), QTime(0, 0, 0));
    // The end of the day is used so that notes sold on the last date are included.
    f.Hasta = QDateTime(FechaNotasA->date(), QTime(23, 59, 59));
    f.Usuario = IdCombo(CmbUsuarios);
    // Credit is filtered only when exactly one box is ticked: just credit gives true, just cash
    // gives false. Both or neither leave the filter unset, so both kinds are listed.
    if (chkcontado->isChecked() != chkcredito->isChecked())
        f.Credito = chkcredito->isChecked();
    f.MetodoPago = CmbMetodosPAgo->currentData().toString();
    notas(f);
}

// Finds the typed note and adds it in one step, using the search, the tick and AgregarANotas in
// turn.
void TFrmFacturacion::AcAgregarNotaExecute() {
    if (TxtNota->text().trimmed().isEmpty()) {
        platform::ui::dialogs().message(
            QStringLiteral("Por favor teclea la nota que deseas agregar, gracias!"));
        return;
    }
    bool ok = false;
    const int nota = LeeEnteroCaja(TxtNota->text()).value_or(0);
    ok = LeeEnteroCaja(TxtNota->text()).has_value();
    if (ok)
        TxtNota->setText(QString::number(nota));
    // The note box isn't empty here, so the search takes its note branch, and it is also what
    // reports a number that can't be read.
    AcBuscarClienteExecute();
    if (ok && ChkNotas->count() > 0) {
        // The list was just filtered by a single note number, so the first row is that note. An
        // empty list means the search has already told the user.
        ChkNotas->item(0)->setCheckState(Qt::Checked);
        AgregarANotas();
    }
}

// Adds the note the sales counter passed on, without the user having to look for it.
void TFrmFacturacion::TomaNotaDeVenta(int nota) {
    // Ticks that note and unticks the rest, because AgregarANotas takes every ticked row and would
    // otherwise add others along with it.
    const auto marcar = [this, nota] {
        bool hay = false;
        for (int i = 0; i < ChkNotas->count(); ++i) {
            const bool esta = IdElemento(ChkNotas->item(i)) == nota;
            ChkNotas->item(i)->setCheckState(esta ? Qt::Checked : Qt::Unchecked);
            hay = hay || esta;
        }
        return hay;
    };
    if (!marcar()) {
        // The note may be older than the listed period, so it is searched for by number. If it
        // still doesn't appear, nothing is added.
        TFiltroNotas f;
        f.Nota = nota;
        notas(f);
        if (!marcar())
            return;
    }
    AgregarANotas();
}

// Adds the ticked notes to the invoice and takes the terms and customer from them. With several
// ticked, each one overwrites the last, so the final note with a customer decides who is invoiced.
void TFrmFacturacion::AgregarANotas() {
    const bool bloquear =
        principal.Configuracion && principal.Configuracion->ConfFacturacion33.Dat(2) == QLatin1String("1");
    for (int i = 0; i < ChkNotas->count(); ++i) {
        QListWidgetItem* item = ChkNotas->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        const int nota = static_cast<int>(IdElemento(item));
        // Read again on each turn because the loop itself adds to that list, so a note repeated
        // among the ticked rows is also caught.
        const std::vector<int> elegidas = NotasAFacturar();
        if (std::find(elegidas.begin(), elegidas.end(), nota) != elegidas.end()) {
            platform::ui::dialogs().message(
                QStringLiteral("Ya existe la nota en el listado de notas a factura, gracias!"));
            continue;
        }
        auto* elegida = new QListWidgetItem(item->text(), LstNotas);
        elegida->setData(Qt::UserRole, nota);
        item->setCheckState(Qt::Unchecked);
        const auto fila = LeeNotaVenta(principal, nota);
        if (!fila)
            continue;
        // Entry 1 of the combo is credit and 0 is cash; Solicitud relies on the same positions.
        CmbCondiciones->setCurrentIndex(fila->Credito ? 1 : 0);
        ChkParcialidades->setChecked(fila->Credito);
        // A global invoice is made out to the general public, whoever bought on the note.
        if (fila->Cliente != 0 && !ChkGlobal->isChecked()) {
            txtnocliente->setText(QString::number(fila->Cliente));
            BuscaCliente();
            // With the lock set, the customer taken from the note can't be changed by hand. The
            // box is enabled again after an issue or by a later note that brings no customer.
            txtnocliente->setEnabled(!bloquear);
        } else {
            txtnocliente->setEnabled(true);
        }
    }
    // Clearing this box normally reloads three months of notes, which would replace the list the
    // user is working on.
    TxtCliente->blockSignals(true);
    TxtCliente->clear();
    TxtCliente->blockSignals(false);
    TxtNota->clear();
    // Without the block, unticking this box would untick every row of the list through its own
    // handler.
    ChkTodo->blockSignals(true);
    ChkTodo->setChecked(false);
    ChkTodo->blockSignals(false);
}

// The argument is a number of days or a code: -1 searches by the typed folio, -2 uses the two date
// boxes, and 0 or more goes back that many days, with 0 setting no start date.
void TFrmFacturacion::ListaFacturas(int dias) {
    TFiltroFacturas f;
    if (dias == -1)
        f.Folio = Edit1->text().trimmed();
    else if (dias == -2)
        f.Rango = std::pair{FechaFacturasDe->date(), FechaFacturasA->date()};
    else
        f.Desde = haceDias(dias);
    const std::vector<TFacturaListada> facturas = FacturasConNotas(principal, f);
    LstFacturas->clear();
    for (const TFacturaListada& fa : facturas) {
        QStringList notas;
        for (int n : fa.Notas)
            notas << QString::number(n);
        const QString fecha =
            QLocale(QLocale::Spanish, QLocale::Mexico).toString(fa.Fecha, QStringLiteral("dd/MMM/yyyy"));
        const QString cancelacion = fa.Cancelada ? QStringLiteral(" ***CANCELADA Usuario: ") +
                                                       fa.UsuarioCancelacion + QStringLiteral(" Fecha: ") +
                                                       fa.FechaCancelacion + QStringLiteral("***")
                                                 : QString();
        QString texto = QStringLiteral("Factura: ") + fa.Serie.value_or(QString()) + fa.Factura + u' ' +
                        fecha + cancelacion + QStringLiteral(" que contiene las notas: ") +
                        notas.join(QStringLiteral(", "));
        // Keeps an invoice with very many notes from producing an enormous row: a text of 7000
        // characters becomes its first 6000 plus three dots.
        if (texto.size() > 6000)
            texto = texto.left(6000) + QStringLiteral("...");
        auto* item = new QListWidgetItem(texto, LstFacturas);
        // Folio, cancellation and series travel as data because the visible text may be cut.
        item->setData(kFolio, fa.Factura);
        item->setData(kCancelada, fa.Cancelada);
        // The series is stored only when there is one, so an invoice without a series can be told
        // from one whose series is blank.
        if (fa.Serie)
            item->setData(kSerie, *fa.Serie);
    }
}

void TFrmFacturacion::LlenaNotasConFactura() {
    ListaFacturas(DiasPeriodo(CmbDias).value_or(0));
}

void TFrmFacturacion::AcReiniciarFacturasExecute() {
    CmbDias->setCurrentIndex(0);
    ListaFacturas(1);
}

void TFrmFacturacion::AcFiltrarFacturasExecute() {
    ListaFacturas(-2);
}

// The first column must remain the plain payment number: LstPagosClick and TimbradoFelPagos read
// it back from the text.
void TFrmFacturacion::LlenaPagos() {
    LstPagos->clear();
    for (const TPagoSinFactura& pg :
         PagosSinFactura(principal, haceDias(DiasPeriodo(CmbMostarPAgos).value_or(0))))
        new QTreeWidgetItem(LstPagos, {QString::number(pg.Id), pg.Cliente,
                                       QStringLiteral("$") + TextoImporte(pg.Cantidad), fechaCorta(pg.Fecha),
                                       pg.InfoExtra});
}

void TFrmFacturacion::LlenaPagosConFactura() {
    LstFacturasPagos->clear();
    for (const TFacturaPago& f :
         FacturasDePagos(principal, haceDias(DiasPeriodo(CmbMostrarPagosConFactura).value_or(0)))) {
        // A cancelled receipt has a mark added to its first column and gains two more, date and
        // user. That is why the folio is also stored as data, free of the mark.
        QStringList columnas{f.Factura + (f.Cancelada ? QStringLiteral(" ***CANCELADA") : QString()),
                             f.Cliente, fechaCorta(f.Fecha)};
        if (f.Cancelada)
            columnas << fechaCorta(f.FechaCancelacion) << f.UsuarioCancelacion;
        auto* item = new QTreeWidgetItem(LstFacturasPagos, columnas);
        item->setData(0, kFolio, f.Factura);
        item->setData(0, kCancelada, f.Cancelada);
    }
}

// Proposes the customer who made the payment. If the payment has none, the number already in the
// box is kept and searched for instead.
void TFrmFacturacion::LstPagosClick() {
    QTreeWidgetItem* item = LstPagos->currentItem();
    if (!item)
        return;
    if (const qint64 c = ClienteDePago(principal, LeeEnteroCaja(item->text(0)).value_or(0)); c > 0)
        TxtNoclientePagos->setText(QString::number(c));
    BuscaClientePagos();
}

// Takes a snapshot of the controls, so issuing works on fixed values even if the window changes
// meanwhile.
TSolicitudFactura TFrmFacturacion::Solicitud() const {
    TSolicitudFactura s;
    s.Notas = NotasAFacturar();
    // No loaded customer becomes 0, the general public. AcGenerarFacturaExecute lets that through
    // only for a global invoice.
    s.Cliente = QClientes ? static_cast<int>(QClientes->Id) : 0;
    s.Opciones.Global = ChkGlobal->isChecked();
    s.Opciones.Desglosar = ChkDesglosar->isChecked();
    s.Opciones.NoDesglosar = ChkNoDesglosar->isChecked();
    s.Opciones.NoIEPS = ChkNoIEPS->isChecked();
    s.Opciones.Retencion = ChkRetencion->isChecked();
    s.Opciones.RetencionISR = ChkRetencionISR->isChecked();
    // An unreadable rate becomes 0 here without a message; EmiteFactura checks the boxes of the
    // ticked retentions before anything is issued.
    s.Opciones.TasaRetencionIVA =
        LeeCifraCaja(TxtRetencionIVA->text(), {}, TTipoCifra::Porcentaje).Cantidad.value_or(0);
    s.Opciones.TasaRetencionISR =
        LeeCifraCaja(TxtRetencionISR->text(), {}, TTipoCifra::Porcentaje).Cantidad.value_or(0);
    s.Parcialidades = ChkParcialidades->isChecked();
    s.Credito = CmbCondiciones->currentIndex() == 1;
    s.UsoCFDI = CmbUsoCFDI->currentData().toString();
    s.Periodicidad = CmbPeriodicidad->currentData().toString();
    s.Meses = CmbMeses->currentData().toString();
    s.Ano = QString::number(Sano->value());
    if (FrmComplementoINE)
        s.INE = FrmComplementoINE->Datos();
    s.Comentarios = TxtComentarios->text();
    return s;
}

// Checks in order the settings, the customer and the use of the CFDi, and stops at the first
// problem with the notes untouched. Only then does it issue and reset the window for the next
// invoice.
void TFrmFacturacion::AcGenerarFacturaExecute() {
    Previsualizar = false;
    auto& d = platform::ui::dialogs();
    // Said before anything is cleared: the notes and the customer stay for the next try.
    if (const QString falta = FaltaParaFacturar(principal); !falta.isEmpty()) {
        d.message(falta);
        return;
    }
    // Covers a number typed but not yet searched for, so the invoice can't go to the customer
    // loaded earlier. A number that isn't found has already shown its message.
    if (!ClienteAlDia())
        return;
    // An empty box passes the previous check, so a missing customer is caught here. A global
    // invoice may go without one.
    if (!QClientes && !ChkGlobal->isChecked()) {
        d.message(QStringLiteral("Por favor selecciona un cliente! Gracias!"));
        return;
    }
    const bool cfdi40 =
        principal.Configuracion && principal.Configuracion->ConfFacturacion33.Dat(1) == QLatin1String("1");
    if (cfdi40 && CmbUsoCFDI->currentData().toString().isEmpty() && !ChkGlobal->isChecked()) {
        d.message(QStringLiteral("Por favor selecciona el uso del CFDi, gracias!"));
        return;
    }
    // Issuing opens windows that process events, so the button stays disabled to keep a second
    // click from starting another invoice.
    Button1->setEnabled(false);
    // The modes are tested in the same order as in FaltaParaFacturar, so what was checked is what
    // runs.
    if (cfdi40)
        TimbradoFel3_3();
    else if (principal.ConfTipoFactura == 3)
        FacElectronica();
    else if (principal.ConfTipoFactura == 5)
        TimbradoFel();
    LstNotas->clear();
    // By now the issue has ended and Facturando is down, so this really reloads the lists,
    // including the notes still without an invoice.
    FormActivate();
    txtnocliente->clear();
    txtnocliente->setEnabled(true);
    lbldireccion->clear();
    lblnombre->clear();
    QClientes.reset();
    if (FrmComplementoINE)
        FrmComplementoINE->Limpiar();
    // Set again here because FormActivate skips its own permission step if loading a list fails,
    // which would leave the button disabled.
    Button1->setEnabled(principal.Activado(ModGenerarYReimprimirFacturas));
}

// The payments counterpart of AcGenerarFacturaExecute: customer up to date, customer present, then
// the receipt, then a clean form.
void TFrmFacturacion::AcGenerarFacturaPagosExecute() {
    Previsualizar = false;
    if (!ClientePagosAlDia())
        return;
    if (!QClientesPagos) {
        platform::ui::dialogs().message(QStringLiteral("Por favor selecciona un cliente! Gracias!"));
        return;
    }
    BtnGenerarPagos->setEnabled(false);
    TimbradoFelPagos();
    FormActivate();
    TxtNoclientePagos->clear();
    LblNombrePagos->clear();
    LblDireccionpagos->clear();
    QClientesPagos.reset();
    BtnGenerarPagos->setEnabled(true);
}

void TFrmFacturacion::TimbradoFelPagos() {
    // The activation handler leaves the lists alone while the receipt's windows come and go.
    struct Guardia {
        TFrmFacturacion& v;
        // A destructor lowers the flag on every way out, including an exception; left up, the
        // lists would stop refreshing.
        ~Guardia() { v.Facturando = false; }
    } guardia{*this};
    Facturando = true;
    // With no payment selected the number passed on is 0.
    const QTreeWidgetItem* item = LstPagos->currentItem();
    // Kept in a local variable because the call receives its address and needs it alive until it
    // returns.
    const TCuentaCorreo cuenta = CuentaCorreo();
    ::TimbradoFelPagos(principal, item ? LeeEnteroCaja(item->text(0)).value_or(0) : 0, TxtComentarios->text(),
                       FrmTimbrado, &cuenta);
}

// Prepares the issuing object with the stamping window, which may be null. Its ArchivoCA is then
// left at the object's own default.
TEmisionFactura TFrmFacturacion::Emision(std::shared_ptr<const TVersionFactura> version) {
    TEmisionFactura emision(principal, FrmTimbrado.data(), std::move(version));
    if (FrmTimbrado)
        emision.ArchivoCA = FrmTimbrado->ArchivoCA;
    return emision;
}

void TFrmFacturacion::TimbradoFel3_3() {
    // The options survive a failed attempt, so they needn't be entered again, and a batch keeps
    // them for its next invoice.
    if (EmiteFactura(Solicitud()) && !DesdeFacAutomatica)
        LimpiaOpciones();
}

// Ends an issue however it finishes: the lists may refresh again and the stamping window doesn't
// stay on screen after an error.
TFrmFacturacion::TFacturando::~TFacturando() {
    v_.Facturando = false;
    if (FrmTimbrado)
        FrmTimbrado->hide();
}

// Issues one invoice and sees it through to mail and printing. False means a bad rate or an
// exception; true means the attempt ran to its end, with the outcome in r.Fin and already reported
// by TerminaEmision.
bool TFrmFacturacion::EmiteFactura(const TSolicitudFactura& solicitud,
                                   std::shared_ptr<const TVersionFactura> version) {
    auto& d = platform::ui::dialogs();
    // A rate that is no percentage would be read as no retention at all.
    std::vector<TCajaCifra> tasas;
    // Only the rates of ticked retentions are checked, so an unused box with nothing valid in it
    // doesn't stop the invoice.
    if (ChkRetencion->isChecked())
        tasas.push_back({TxtRetencionIVA, QStringLiteral("Retención de IVA"), TTipoCifra::Porcentaje});
    if (ChkRetencionISR->isChecked())
        tasas.push_back({TxtRetencionISR, QStringLiteral("Retención de ISR"), TTipoCifra::Porcentaje});
    if (!CajasCifrasValidas(tasas))
        return false;
    // Raised after the rate check, which can return early, and held until the method returns, so
    // even an exception from TerminaEmision lowers the flag.
    const TFacturando facturando(*this);
    TEmisionFactura emision = Emision(std::move(version));
    TResultadoEmision r;
    try {
        r = emision.Emitir(solicitud);
    } catch (const std::exception& e) {
        d.message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
        return false;
    }
    // Without a loaded customer an empty one is passed, so the mail step receives no customer
    // addresses.
    TerminaEmision(emision, r, QClientes.value_or(TClienteFactura{}));
    txtnocliente->clear();
    lblnombre->clear();
    lbldireccion->clear();
    return true;
}

// Unticking ChkGlobal also runs its handler, which enables the retentions again and takes customer
// 0 out of the box.
void TFrmFacturacion::LimpiaOpciones() {
    for (QCheckBox* c : {ChkParcialidades, ChkRetencion, ChkRetencionISR, ChkNoDesglosar, ChkGlobal})
        c->setChecked(false);
    TxtComentarios->clear();
}

void TFrmFacturacion::limpiarOpciones() {
    txtnocliente->clear();
    lblnombre->clear();
    lbldireccion->clear();
    if (!DesdeFacAutomatica)
        LimpiaOpciones();
}

// Takes the outcome to its end: retries an incomplete save, reports, then mails, prints and
// reissues receipts, in that order and only for an issued invoice.
void TFrmFacturacion::TerminaEmision(TEmisionFactura& emision, TResultadoEmision& r,
                                     const TClienteFactura& cliente) {
    auto& d = platform::ui::dialogs();
    if (FrmTimbrado)
        FrmTimbrado->hide();
    // Repeats until Completar succeeds or the user declines. On declining, Fin is still
    // Incompleta, so the return further down skips mail, printing and receipts.
    while (r.Fin == TFinEmision::Incompleta) {
        if (!d.ask(r.Mensaje + QStringLiteral("\n¿Deseas reintentar guardarla?")))
            break;
        if (emision.Completar(r))
            break;
    }
    // An incomplete invoice isn't reported here because its message was already part of the retry
    // question.
    if (r.Fin == TFinEmision::SinEmitir)
        d.message(r.Mensaje, platform::ui::Icon::Error);
    if (r.Fin != TFinEmision::Emitida)
        return;
    if (!r.Aviso.isEmpty())
        d.message(r.Aviso, platform::ui::Icon::Warning);
    // The mail is sent inside the condition, so the order of the tests matters: automatic mail
    // must be on and there must be no notice. Failure comes back as the text "False"; any other
    // result shows no message.
    if (principal.ConfCorreoAut == QLatin1String("1") && r.Aviso.isEmpty() &&
        EnviarCorreoFactura(r.ArchivoXml, r.ArchivoPdf, r.Carpeta, cliente.Correo, cliente.Correo2,
                            ConfCuentacopia, r.Folio.Referencia()) == QLatin1String("False"))
        d.message(r.AvisoCorreo.isEmpty() ? QString::fromUtf8(kCorreoFallido) : r.AvisoCorreo,
                  platform::ui::Icon::Error);
    // Lowered before the preview, so the window can refresh its lists if it is activated while the
    // preview is open.
    Facturando = false;
    try {
        // By now the invoice exists, so a printing error is only reported and the receipts below
        // are still issued.
        imprimir(r);
    } catch (const std::exception& e) {
        d.message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
    }
    // Payments its notes received under an invoice since cancelled: their receipts are issued
    // again, related to this one, in the order they were paid.
    const TCuentaCorreo cuenta = CuentaCorreo();
    // Stops at the first receipt that isn't stamped: going on would issue later payments ahead of
    // an earlier one.
    for (const int pago : PagosSinRelacionar(principal, r.UUID))
        if (!::TimbradoFelPagos(principal, pago, {}, FrmTimbrado, &cuenta, true).Timbrado)
            break;
}

void TFrmFacturacion::imprimir(const TResultadoEmision& r) {
    // When set, this replacement takes over completely, including the decision on whether there is
    // anything to print.
    if (ImprimirFactura) {
        ImprimirFactura(r);
        return;
    }
    if (r.ArchivoPdf.isEmpty() || !r.Aviso.isEmpty())
        return;
    platform::report::ReportData datos = DatosFactura(
        principal, r.Folio.Serie, QString::number(r.Folio.Folio), Previsualizar ? QString() : r.ArchivoQR);
    if (r.Factura.Solicitud.Opciones.Global)
        datos.setVariable(QStringLiteral("Global"), QStringLiteral("Factura Global"));
    // A single invoice opens in the preview, while a batch goes on to print without one.
    if (!DesdeFacAutomatica) {
        TImpresion(principal).Previsualizar(r.Plantilla, datos);
        return;
    }
    // A batch prints each invoice straight away; the printer is asked for once, at the first.
    if (ContadorImpresiones < 1) {
        ImpresoraLote = platform::ui::dialogs().choosePrinter(
            QStringLiteral("Imprimir"), platform::report::reportOutput().printerNames(), QString());
        // The dash records that no printer was chosen. In a batch of three, an empty answer at the
        // first invoice means the other two neither ask again nor print.
        if (ImpresoraLote.isEmpty())
            ImpresoraLote = QStringLiteral("-");
    }
    // Counted before the dash is tested, so a declined printer also counts as asked.
    ++ContadorImpresiones;
    if (ImpresoraLote == QLatin1String("-"))
        return;
    TImpresion(principal).ImprimirEn(r.Plantilla, ImpresoraLote, datos);
}

// Hands the files and addresses to the free function of the same name, adding the account this
// window holds. The result is text, and TerminaEmision treats "False" as failure.
QString TFrmFacturacion::EnviarCorreoFactura(const QString& ArchivoXml, const QString& ArchivoPdf,
                                             const QString& RutaArchivos, const QString& Correo,
                                             const QString& Correo2, const QString& CopiaCorreo,
                                             const QString& Folio) {
    return ::EnviarCorreoFactura(principal, CuentaCorreo(),
                                 {ArchivoXml, ArchivoPdf, RutaArchivos, Correo, Correo2, CopiaCorreo, Folio},
                                 ArchivoCA, FrmTimbrado);
}

TCuentaCorreo TFrmFacturacion::CuentaCorreo() const {
    // The values are matched by position, so this order has to follow the fields of TCuentaCorreo.
    return {ConfCuenta, ConfCuentacopia, ConfSMTPServer, ConfSMPTUser, ConfSMTPPass, ConfSMTPPuerto};
}

// Opens the window or brings the existing one forward, optionally with a note from the sales
// counter. Passing 0 means no note.
TFrmFacturacion* AbrirFacturacion(TContexto& principal, int nota) {
    if (FrmFacturacion) {
        // Stored before the window is raised, because FormActivate is what picks it up. Should
        // raising it activate the window too, the note is still taken just once.
        FrmFacturacion->NotaDesdeVentas = nota;
        FrmFacturacion->AlFrente();
        FrmFacturacion->FormActivate();
        return FrmFacturacion;
    }
    auto* v = new TFrmFacturacion(principal);
    // The global pointer is set before the window is shown, so code that runs during showing
    // already finds it.
    FrmFacturacion = v;
    v->NotaDesdeVentas = nota;
    v->Mostrar();
    v->FormActivate();
    return v;
}

/*
 * Saves, prints, opens and deletes quotes for the sales window that shows the dialog.
 * MostrarCotizaciones must be the way in: it sets Padre, whose ticket is the source of what is
 * saved or printed and the target of an opened quote. Saving goes from GuardarCotizacionClick,
 * which opens the panel, to Guardar, which stores the ticket and goes on to imprimir. Guardada and
 * numeroGuardado_ carry the result between those two. The list holds each quote's id in its items,
 * and it is read again after a save or a deletion.
 */
#include "cash/FrmCotizaciones.h"

#include "cash/Cotizaciones.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/report/ReportData.h"
#include "platform/ui/Dialogs.h"
#include "products/Vendedores.h"
#include "sales/FrmBuscaClientes.h"
#include "sales/FrmVentas.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/ListasVentana.h"
#include "shell/Modulos.h"
#include "shell/Redondeo.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using platform::db::DbError;
using platform::ui::dialogs;
using platform::ui::Icon;

// A QPointer becomes null by itself when the dialog is destroyed, so testing it is enough before
// use.
QPointer<TFrmCotizaciones> FrmCotizaciones;

namespace {

const QString kSinProductos =
    QStringLiteral("No hay productos seleccionados en la pantalla de ventas, gracias");
const QString kSinSeleccion = QStringLiteral("Por favor selecciona una cotización de la lista, gracias");
const QString kCotizacionSinCliente = QStringLiteral("Sin Cliente");

// Leaves the failure in the log as well as on the screen, since the message is gone once closed.
void frmCotError(const QString& mensaje) {
    platform::logWarning(QStringLiteral("Cotizaciones"), mensaje);
    dialogs().message(mensaje, Icon::Error);
}

} // namespace

TFrmCotizaciones::TFrmCotizaciones(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmCotizaciones"));
    setWindowTitle(QStringLiteral("Cotizaciones"));
    setMinimumSize(760, 460);

    BtnImprimir = BotonSinDefecto("BtnImprimir", QStringLiteral("Imprimir Cotización Actual"), this);
    BtnGuardarCotizacion =
        BotonSinDefecto("BtnGuardarCotizacion", QStringLiteral("Guardar Cotización"), this);
    PnlGuardar = Nombrado<QWidget>("PnlGuardar", this);
    TxtNombre = Nombrado<QLineEdit>("TxtNombre", PnlGuardar);
    lblcliente = EtiquetaDato("lblcliente", kCotizacionSinCliente, PnlGuardar);
    CmbVendedor = Nombrado<QComboBox>("CmbVendedor", PnlGuardar);
    BtnBuscar = BotonSinDefecto("BtnBuscar", QStringLiteral("Buscar"), PnlGuardar);
    BtnBuscar->setToolTip(QStringLiteral("(F4)"));
    BtnCancelar = BotonSinDefecto("BtnCancelar", QStringLiteral("Cancelar"), PnlGuardar);
    BtnGuardar = BotonSinDefecto("BtnGuardar", QStringLiteral("Guardar"), PnlGuardar);
    auto* panel = new QGridLayout(PnlGuardar);
    panel->addWidget(new QLabel(QStringLiteral("Nombre de Cotización:"), PnlGuardar), 0, 0, 1, 3);
    panel->addWidget(TxtNombre, 1, 0, 1, 3);
    panel->addWidget(new QLabel(QStringLiteral("Cliente"), PnlGuardar), 2, 0);
    panel->addWidget(lblcliente, 2, 1);
    panel->addWidget(BtnBuscar, 2, 2);
    panel->addWidget(new QLabel(QStringLiteral("Vendedor"), PnlGuardar), 3, 0);
    panel->addWidget(CmbVendedor, 3, 1, 1, 2);
    auto* botonesPanel = new QHBoxLayout;
    botonesPanel->addStretch();
    botonesPanel->addWidget(BtnCancelar);
    botonesPanel->addWidget(BtnGuardar);
    panel->addLayout(botonesPanel, 4, 0, 1, 3);
    panel->setColumnStretch(1, 1);
    // The panel stays hidden until GuardarCotizacionClick finds something to save.
    PnlGuardar->hide();

    CmbMostrar = Nombrado<QComboBox>("CmbMostrar", this);
    LlenaPeriodos(CmbMostrar, false);
    LstCotizaciones = Nombrado<QListWidget>("LstCotizaciones", this);
    BtnAbrir = BotonSinDefecto("BtnAbrir", QStringLiteral("Abrir Cotización"), this);
    BtnBorrar = BotonSinDefecto("BtnBorrar", QStringLiteral("Borrar Cotización"), this);
    BitBtn8 = BotonSinDefecto("BitBtn8", QStringLiteral("Seguimiento de Cotizaciones"), this);
    // The window's own way out, beside Esc: the title bar is not there on every desktop.
    BtnCerrar = BotonSinDefecto("BtnCerrar", QStringLiteral("Cerrar"), this);

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(BtnImprimir);
    izquierda->addWidget(BtnGuardarCotizacion);
    izquierda->addWidget(PnlGuardar);
    izquierda->addStretch();
    auto* mostrar = new QHBoxLayout;
    mostrar->addWidget(new QLabel(QStringLiteral("Mostrar:"), this));
    mostrar->addWidget(CmbMostrar, 1);
    auto* botonesLista = new QHBoxLayout;
    botonesLista->addWidget(BtnAbrir);
    botonesLista->addWidget(BtnBorrar);
    botonesLista->addStretch();
    botonesLista->addWidget(BitBtn8);
    botonesLista->addWidget(BtnCerrar);
    auto* derecha = new QVBoxLayout;
    derecha->addLayout(mostrar);
    derecha->addWidget(new QLabel(QStringLiteral("Cotizaciones Anteriores"), this));
    derecha->addWidget(LstCotizaciones, 1);
    derecha->addLayout(botonesLista);
    auto* todo = new QHBoxLayout(this);
    todo->addLayout(izquierda, 2);
    todo->addLayout(derecha, 3);
    ColorearEnfoques(this);

    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmCotizaciones::ImprimirCotizacion);
    connect(BtnGuardarCotizacion, &QPushButton::clicked, this, &TFrmCotizaciones::GuardarCotizacionClick);
    connect(BtnBuscar, &QPushButton::clicked, this, &TFrmCotizaciones::BuscarCliente);
    connect(BtnCancelar, &QPushButton::clicked, PnlGuardar, &QWidget::hide);
    connect(BtnGuardar, &QPushButton::clicked, this, &TFrmCotizaciones::Guardar);
    // Enter in the name saves, as the button does.
    connect(TxtNombre, &QLineEdit::returnPressed, this, &TFrmCotizaciones::Guardar);
    // The activated signal comes only from a choice by the user. FormActivate's setCurrentIndex
    // does not raise it, so the list is not read twice on showing.
    connect(CmbMostrar, &QComboBox::activated, this, &TFrmCotizaciones::Listar);
    connect(LstCotizaciones, &QListWidget::itemDoubleClicked, this, &TFrmCotizaciones::AbrirCotizacion);
    connect(BtnAbrir, &QPushButton::clicked, this, &TFrmCotizaciones::AbrirCotizacion);
    connect(BtnBorrar, &QPushButton::clicked, this, &TFrmCotizaciones::BorrarCotizacion);
    connect(BitBtn8, &QPushButton::clicked, this, &TFrmCotizaciones::SeguimientoClick);
    connect(BtnCerrar, &QPushButton::clicked, this, &QDialog::reject);
    // A shortcut, so F4 searches also while the salesperson list (which opens on F4) has the focus.
    auto* buscar = new QAction(this);
    buscar->setShortcut(Qt::Key_F4);
    buscar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(buscar, &QAction::triggered, this, [this] {
        // Outside the save panel there is no customer to choose, so F4 does nothing while it is
        // hidden.
        if (PnlGuardar->isVisible())
            BuscarCliente();
    });
    addAction(buscar);
    // These three send their keys through eventFilter: Delete and Enter on the list, the left
    // arrow on the two buttons.
    for (QWidget* w : {static_cast<QWidget*>(LstCotizaciones), static_cast<QWidget*>(BtnImprimir),
                       static_cast<QWidget*>(BitBtn8)})
        w->installEventFilter(this);

    EnlaceCotizaciones = this;
}

TFrmCotizaciones::~TFrmCotizaciones() {
    // Cleared only if it still points here, so destroying an older dialog does not drop the link
    // to a newer one.
    if (EnlaceCotizaciones == this)
        EnlaceCotizaciones = nullptr;
}

// Padre and the customer are set before exec(), because the handlers that run inside it depend on
// them. A ticket without a chosen customer gives Cliente 0 and the "Sin Cliente" label. The call
// returns when the dialog closes.
void TFrmCotizaciones::MostrarCotizaciones(TFrmVentas& ventas) {
    Padre = &ventas;
    const TClienteTicket& c = ventas.Ticket.Cliente;
    Cliente = c.Elegido ? c.Id : 0;
    lblcliente->setText(c.Elegido ? c.Nombre : kCotizacionSinCliente);
    exec();
}

void TFrmCotizaciones::AbrirSeguimiento() {
    // The function may not have been set, and calling an empty one would throw.
    if (AbreVentana)
        AbreVentana();
}

// A row outside the list has no item and gives 0.
int TFrmCotizaciones::IndiceCotizaciones(int fila) const {
    const QListWidgetItem* item = LstCotizaciones->item(fila);
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

// Gives 0 when nothing is selected, which AbrirCotizacion treats as no quote.
int TFrmCotizaciones::seleccionada() const {
    const QList<QListWidgetItem*> elegidas = LstCotizaciones->selectedItems();
    return elegidas.isEmpty() ? 0 : elegidas.first()->data(Qt::UserRole).toInt();
}

void TFrmCotizaciones::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
}

// Puts the dialog back to its starting state on each show. The period is reset before Listar,
// which reads it from the box.
void TFrmCotizaciones::FormActivate() {
    BitBtn8->setEnabled(principal_.Activado(ModSeguimientoACotizaciones));
    PnlGuardar->hide();
    CmbMostrar->setCurrentIndex(0);
    Listar();
    LstCotizaciones->setFocus();
}

void TFrmCotizaciones::Listar() {
    const std::optional<int> dias = DiasPeriodo(CmbMostrar);
    // Emptied before the query, so a failed read leaves an empty list instead of rows from another
    // period.
    LstCotizaciones->clear();
    try {
        for (const TCotizacionListada& c : TCotizacion(principal_).Lista(dias)) {
            auto* item = new QListWidgetItem(c.Texto(), LstCotizaciones);
            // The id travels with the item, so opening and deleting do not depend on the row's
            // position or text.
            item->setData(Qt::UserRole, c.Id);
        }
    } catch (const DbError& e) {
        frmCotError(e.message());
    }
}

void TFrmCotizaciones::GuardarCotizacionClick() {
    // A total that rounds to zero or less counts as having no products.
    if (!Padre || RedondeaMoneda(Padre->Ticket.Total) <= 0) {
        dialogs().message(kSinProductos);
        return;
    }
    PnlGuardar->show();
    TxtNombre->clear();
    const TClienteTicket& c = Padre->Ticket.Cliente;
    if (!c.Elegido) {
        lblcliente->setText(kCotizacionSinCliente);
        Cliente = 0;
    } else {
        // Suggests the customer's name plus the date, hour and minute. Quotes for the same
        // customer made in different minutes thus get different names and do not run into the
        // replace question in Guardar.
        TxtNombre->setText(c.Nombre + platform::Clock::now().toString(QStringLiteral("_dd_MM_yyyy_HH_mm")));
    }
    try {
        LlenaCombo(CmbVendedor, TVendedores::Lista(principal_));
    } catch (const DbError& e) {
        frmCotError(e.message());
    }
    // Starts with no salesperson, so one must be picked on purpose; imprimir sends an empty name
    // for index -1.
    CmbVendedor->setCurrentIndex(-1);
    TxtNombre->setFocus();
}

void TFrmCotizaciones::BuscarCliente() {
    if (!FrmBuscaClientes)
        return;
    // The callback stays in the search window and may outlive this dialog. The guarded pointer
    // lets it return false instead of touching a destroyed object.
    QPointer<TFrmCotizaciones> yo(this);
    FrmBuscaClientes->AlElegir = [yo](const TEleccionCliente& e) {
        if (!yo)
            return false;
        // The choice changes only this dialog's customer, for the quote; the ticket in the sales
        // window keeps its own.
        yo->Cliente = e.Cliente.value(QStringLiteral("Id")).toInt();
        yo->lblcliente->setText(platform::db::text(e.Cliente.value(QStringLiteral("Nombre"))));
        return true;
    };
    FrmBuscaClientes->Mostrar();
    // Back to the name, which the search's closing may have left to another window.
    activateWindow();
    TxtNombre->setFocus();
}

// Checks the name and the ticket, asks before replacing a quote of the same name, stores it and
// prints it. Each refusal or database failure returns with the panel still open, so what was typed
// is not lost.
void TFrmCotizaciones::Guardar() {
    if (!Padre)
        return;
    const QString nombre = TxtNombre->text().trimmed();
    if (nombre.isEmpty()) {
        dialogs().message(QStringLiteral("Por favor introduce un nombre, gracias"));
        return;
    }
    // An empty text means the ticket can be quoted; otherwise the text is the reason shown to the
    // user.
    if (const QString motivo = TCotizacion::MotivoNoCotizable(Padre->Ticket); !motivo.isEmpty()) {
        dialogs().message(motivo);
        return;
    }
    TCotizacion cotizacion(principal_);
    try {
        const bool reemplazar = cotizacion.Existe(nombre);
        if (reemplazar && !dialogs().ask(QStringLiteral("Ya existe la cotización, deseas reemplazarla?")))
            return;
        TDatosCotizacion d;
        d.Nombre = nombre;
        d.Cliente = Cliente;
        d.Vendedor = static_cast<int>(IdCombo(CmbVendedor));
        d.Ticket = Padre->Ticket;
        // The number is kept because imprimir needs it for the printout and for its message if
        // printing fails.
        numeroGuardado_ = cotizacion.Guardar(d, reemplazar);
    } catch (const DbError& e) {
        frmCotError(e.message());
        return;
    }
    PnlGuardar->hide();
    Listar();
    // Must be set before imprimir, which reads it to use the new number and to treat a print
    // failure as a warning. The result is not needed here: with the flag set, those failures do
    // not make it return false.
    Guardada = true;
    imprimir();
    dialogs().message(QStringLiteral("La cotización ha sido guardada, gracias"));
}

// imprimir uses Padre without testing it, so the test has to be made here, as Guardar does for its
// own call.
void TFrmCotizaciones::ImprimirCotizacion() {
    if (!Padre || RedondeaMoneda(Padre->Ticket.Total) <= 0) {
        dialogs().message(kSinProductos);
        return;
    }
    imprimir();
}

bool TFrmCotizaciones::imprimir() {
    TFrmVentas& v = *Padre;
    TImpresionCotizacion d;
    d.Ticket = v.Ticket;
    // A quote just saved prints with its new number, any other with the sales window's current
    // one.
    d.Saldo = Guardada ? numeroGuardado_ : v.CurrCot;
    // The date of an opened quote is kept while the flag is set; otherwise an empty date is
    // passed.
    d.Fecha = v.FechaDesdeCot ? v.CurrCotFecha : QDateTime();
    d.Cliente = Cliente;
    d.Vendedor = CmbVendedor->currentIndex() >= 0 ? CmbVendedor->currentText() : QString();
    // The flag is copied and cleared before printing, so whatever happens below, a later print is
    // not taken for one that follows a save.
    const bool guardada = Guardada;
    Guardada = false;
    QString falla;
    try {
        TCotizacion(principal_).Imprimir(d);
    } catch (const DbError& e) {
        falla = e.message();
    } catch (const platform::report::ReportError& e) {
        falla = e.message();
    }
    if (!falla.isEmpty()) {
        // An unsaved quote stays on the screen to be printed again; a saved one is kept anyway.
        if (!guardada) {
            frmCotError(falla);
            return false;
        }
        platform::logWarning(QStringLiteral("Cotizaciones"), falla);
        dialogs().message(QStringLiteral("La cotización No. %1 quedó guardada, pero no se pudo imprimir: ")
                                  .arg(numeroGuardado_) +
                              falla,
                          Icon::Warning);
    }
    // Reached after a good print, or after a save whose print failed. In both cases the quote is
    // finished: the sales window is told so and the dialog closes.
    v.FechaDesdeCot = false;
    v.Documentos().CotizacionImpresa();
    accept();
    return true;
}

void TFrmCotizaciones::AbrirCotizacion() {
    const int id = seleccionada();
    if (id == 0) {
        dialogs().message(kSinSeleccion);
        return;
    }
    if (!Padre)
        return;
    // Both conditions must hold to go on: a ticket whose total is 0 but which is not empty is
    // still refused, so loading does not mix with or replace pending products.
    if (RedondeaMoneda(Padre->Ticket.Total) != 0 || !Padre->Ticket.Vacio()) {
        dialogs().message(
            QStringLiteral("Hay productos pendientes en la pantalla de ventas, por favor retiralos "
                           "antes de abrir una cotización, gracias"));
        return;
    }
    std::optional<TCotizacionAbierta> c;
    try {
        // The ticket's own IVAConf is passed so the quote is opened with the tax setting of the
        // sale that receives it.
        c = TCotizacion(principal_).Abrir(id, Padre->Ticket.IVAConf);
    } catch (const DbError& e) {
        frmCotError(e.message());
        return;
    }
    if (!c) {
        // Deleted at another till since the list was read.
        dialogs().message(kSinSeleccion);
        Listar();
        return;
    }
    // The ticket is loaded before the dialog closes, and the focus then goes to the code box so
    // that selling can go on at once.
    Padre->Documentos().CargarCotizacion(c->Id, c->Fecha, c->Lineas, c->Cliente);
    accept();
    Padre->TxtCodigo->setFocus();
}

void TFrmCotizaciones::BorrarCotizacion() {
    const QList<QListWidgetItem*> elegidas = LstCotizaciones->selectedItems();
    if (elegidas.isEmpty()) {
        dialogs().message(kSinSeleccion);
        Listar();
        return;
    }
    // The item is used for both the question's text and the id. It must not be used after the
    // Listar below, which clears the list and deletes it.
    const QListWidgetItem* item = elegidas.first();
    if (!dialogs().ask(QStringLiteral("Estas seguro(a) de querer borrar la cotización: ") + item->text() +
                       QStringLiteral("?")))
        return;
    try {
        TCotizacion(principal_).Borrar(item->data(Qt::UserRole).toInt());
    } catch (const DbError& e) {
        frmCotError(e.message());
    }
    // Runs after a failure too, so the list shows what is really stored.
    Listar();
}

void TFrmCotizaciones::SeguimientoClick() {
    // Closes this dialog first, so it is no longer on the screen when the follow-up window opens.
    accept();
    AbrirSeguimiento();
}

// Returning true consumes the key. For the list that keeps Enter from also reaching the dialog's
// own key handling; keys not dealt with here return false and go on to the widget.
bool TFrmCotizaciones::eventFilter(QObject* obj, QEvent* ev) {
    if (ev->type() != QEvent::KeyPress)
        return QDialog::eventFilter(obj, ev);
    const int tecla = static_cast<QKeyEvent*>(ev)->key();
    if (obj == LstCotizaciones) {
        if (tecla == Qt::Key_Delete) {
            BorrarCotizacion();
            return true;
        }
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            AbrirCotizacion();
            return true;
        }
    } else if (tecla == Qt::Key_Left) {
        LstCotizaciones->setFocus();
        return true;
    }
    return false;
}

/*
 * Runs the documents that can be made from the sales screen's ticket, such as layaways, delivery
 * notes, branch transfers and work orders, and loads stored ones back onto it. crearDocumentos
 * must come first, because permisosDocumentos and teclaDocumento use the actions it creates.
 * Saving usually works on a copy of the ticket, prints once the document is stored and then resets
 * the screen; loading goes through cargarLineas and afterwards notes on the screen which document
 * the ticket came from. The screen's EnProceso flag keeps layaways and delivery notes from
 * starting while another process is open.
 */
#include "sales/DocumentosVentas.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlowLayout.h"
#include "sales/Apartado.h"
#include "sales/BuscaOrdenVentas.h"
#include "sales/Clientes.h"
#include "sales/CodigoVenta.h"
#include "sales/FrmSelSucursal.h"
#include "sales/FrmVencimiento.h"
#include "sales/FrmVentas.h"
#include "sales/ImpresionNota.h"
#include "sales/OrdenTrabajo.h"
#include "sales/PanelCobro.h"
#include "sales/RecargaVenta.h"
#include "sales/Remision.h"
#include "sales/Traspaso.h"
#include "shell/ListasVentana.h"
#include "shell/Modulos.h"
#include "shell/Redondeo.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

using platform::db::DbError;
using platform::ui::dialogs;

namespace {

const QString kTitulo = QStringLiteral("QUVO Punto de Venta");

// A document stored but not printed: the cashier is told, the document stays.
void avisarImpresion(const QString& documento, int numero, const std::exception& e) {
    // Callers reach this only after the save has succeeded, so they go on to clear the ticket;
    // keeping it would invite storing the same document twice.
    platform::logWarning(QStringLiteral("Impresion"), QString::fromUtf8(e.what()));
    dialogs().message(
        QStringLiteral("%1 No. %2 quedó guardado, pero no se pudo imprimir: ").arg(documento).arg(numero) +
            QString::fromUtf8(e.what()),
        platform::ui::Icon::Warning);
}

// Asks for a whole number of at least 1 until one is typed; an empty or cancelled answer
// counts as 0 and asks again, unless `salir` is the answer.
std::optional<int> pedirNumero(const QString& prompt, const QString& inicial, bool cancelarSale) {
    for (;;) {
        const auto r = dialogs().input(kTitulo, prompt, inicial);
        // Accepting the prompt with its initial text untouched counts as leaving, just like
        // cancelling. With `cancelarSale` false neither ends the loop, and only a number of at
        // least 1 does.
        if (cancelarSale && (!r || *r == inicial))
            return std::nullopt;
        const int n = r ? LeeEnteroCaja(*r).value_or(0) : 0;
        if (n >= 1)
            return n;
    }
}

} // namespace

// Null until the quotes module sets it; the actions check it when they run and permisosDocumentos
// when it enables them.
TEnlaceCotizaciones* EnlaceCotizaciones = nullptr;

TDocumentosVentas::TDocumentosVentas(TFrmVentas& ventas) : v_(ventas) {}

void TDocumentosVentas::crearDocumentos(QToolBar* herramientas) {
    // The screen owns each action, and the key is only its tooltip: no shortcut is registered,
    // since teclaDocumento decides what a key means at each moment.
    const auto accion = [this](const char* nombre, const QString& caption, const QString& tecla,
                               void (TDocumentosVentas::*ejecutar)()) {
        auto* a = new QAction(caption, &v_);
        a->setObjectName(QString::fromLatin1(nombre));
        a->setToolTip(tecla);
        connect(a, &QAction::triggered, this, [this, ejecutar] { (this->*ejecutar)(); });
        v_.addAction(a);
        return a;
    };
    AcApartado = accion("AcApartado", QStringLiteral("Apartado"), QStringLiteral("(F10)"),
                        &TDocumentosVentas::AcApartadoExecute);
    AcRemision = accion("AcRemision", QStringLiteral("Remisión"), QStringLiteral("(F9)"),
                        &TDocumentosVentas::AcRemisionExecute);
    AcTraspaso = accion("AcTraspaso", QStringLiteral("Traspaso Sucursales"), QStringLiteral("(F7)"),
                        &TDocumentosVentas::AcTraspasoExecute);
    // Both open the work-order search: assigning the ticket's lines (2) or charging an order (3).
    AcAsignarOrdenDeTrabajo = new QAction(QStringLiteral("Asignar Orden de Trabajo"), &v_);
    AcAsignarOrdenDeTrabajo->setObjectName(QStringLiteral("AcAsignarOrdenDeTrabajo"));
    AcAsignarOrdenDeTrabajo->setToolTip(QStringLiteral("(F10)"));
    // The number tells the search what to do with the chosen order; buscarOrdenDeTrabajo also uses
    // it to refuse 2 on an empty ticket.
    connect(AcAsignarOrdenDeTrabajo, &QAction::triggered, this, [this] { buscarOrdenDeTrabajo(2); });
    AcAbrirOrdenDeTrabajo = new QAction(QStringLiteral("Abrir Orden de Trabajo"), &v_);
    AcAbrirOrdenDeTrabajo->setObjectName(QStringLiteral("AcAbrirOrdenDeTrabajo"));
    AcAbrirOrdenDeTrabajo->setToolTip(QStringLiteral("(F9)"));
    connect(AcAbrirOrdenDeTrabajo, &QAction::triggered, this, [this] { buscarOrdenDeTrabajo(3); });
    herramientas->addActions({AcApartado, AcRemision, AcTraspaso});
    // The payment box has to exist by now for its layaway button to be wired.
    if (TPanelCobro* caja = v_.caja) {
        connect(caja->BtnApartado, &QPushButton::clicked, AcApartado, &QAction::trigger);
        connect(AcApartado, &QAction::enabledChanged, caja->BtnApartado, &QWidget::setEnabled);
        // enabledChanged fires only on a change, so the present state has to be copied once by
        // hand.
        caja->BtnApartado->setEnabled(AcApartado->isEnabled());
    }

    const auto enlace = [this](const char* nombre, const QString& caption, const QString& tecla,
                               const QString& principalAccion) {
        auto* a = new QAction(caption, &v_);
        a->setObjectName(QString::fromLatin1(nombre));
        if (!tecla.isEmpty())
            a->setToolTip(tecla);
        connect(a, &QAction::triggered, this, [this, principalAccion] {
            // The main window's action is looked up at each click, not stored, so AccionPrincipal
            // may be set after this runs. If it gives no action, the click does nothing.
            if (QAction* destino = v_.AccionPrincipal ? v_.AccionPrincipal(principalAccion) : nullptr)
                destino->trigger();
        });
        // This list is used twice: for the buttons below, in the order of creation, and in
        // permisosDocumentos to find each link's main-window action.
        enlaces_.emplace_back(a, principalAccion);
        return a;
    };
    AcVentas_Cancelaciones = enlace("AcVentas_Cancelaciones",
                                    QStringLiteral("Cancelaciones (Notas/Remisiones/Retiros de Efectivo)"),
                                    {}, QStringLiteral("AcCancelacionventas"));
    AcVentas_Corte =
        enlace("AcVentas_Corte", QStringLiteral("Corte de Caja"), {}, QStringLiteral("AcCorteCaja"));
    AcVentas_RetirodeEfectivo = enlace("AcVentas_RetirodeEfectivo", QStringLiteral("Retiro de Efectivo"), {},
                                       QStringLiteral("AcRetiroEfectivo"));
    AcVentas_Reimprimir =
        enlace("AcVentas_Reimprimir", QStringLiteral("Reimprimir (Notas/Remisiones/Retiros)"), {},
               QStringLiteral("AcReimpresionVentas"));
    AcVentas_Cotizacion =
        enlace("AcVentas_Cotizacion", QStringLiteral("Cotización"), QStringLiteral("(F5)"), {});
    AcVentas_SeguimientoCotizaciones =
        enlace("AcVentas_SeguimientoCotizaciones", QStringLiteral("Seguimiento a Cotizaciones"), {}, {});
    // The quote windows are opened through the quotes module, not through a main-window action.
    AcVentas_Cotizacion->disconnect(this);
    connect(AcVentas_Cotizacion, &QAction::triggered, this, [this] {
        if (EnlaceCotizaciones)
            EnlaceCotizaciones->MostrarCotizaciones(v_);
    });
    AcVentas_SeguimientoCotizaciones->disconnect(this);
    connect(AcVentas_SeguimientoCotizaciones, &QAction::triggered, this, [] {
        if (EnlaceCotizaciones)
            EnlaceCotizaciones->AbrirSeguimiento();
    });
    AcVentas_Descuentos =
        enlace("AcVentas_Descuentos", QStringLiteral("Descuentos"), QStringLiteral("(F11)"), {});
    // The discount picker belongs to this screen: it runs here, not through the main window.
    AcVentas_Descuentos->disconnect(this);
    connect(AcVentas_Descuentos, &QAction::triggered, this, [this] { v_.AcDescuentosExecute(); });
    AcRecargasyServicios =
        enlace("AcRecargasyServicios", QStringLiteral("Recargas y Servicios"), QStringLiteral("(F1)"), {});
    // The top-up window belongs to the top-ups module, which decides what this user sees.
    AcRecargasyServicios->disconnect(this);
    connect(AcRecargasyServicios, &QAction::triggered, this, [this] {
        if (EnlaceRecargas)
            EnlaceRecargas->AcRecargasyServicios(v_);
    });
    // The links wrap onto as many rows as the window's width asks: in a tool bar the last ones hid
    // behind its overflow button, and in fixed rows they held the window wider than the area the
    // touch pad leaves.
    auto* otros = new QWidget(&v_);
    otros->setObjectName(QStringLiteral("SVTools"));
    auto* filas = new platform::ui::FlowLayout(otros);
    for (const auto& [a, destino] : enlaces_) {
        auto* b = new QToolButton(otros);
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // A click on a link leaves the keyboard focus where it was, so the next scan still goes to
        // the same field.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        filas->addWidget(b);
    }
}

void TDocumentosVentas::permisosDocumentos() {
    const auto tiene = [this](TModulo m) { return v_.modulos_.contains(m); };
    AcApartado->setEnabled(tiene(ModApartados));
    AcRemision->setEnabled(tiene(ModRemisiones));
    AcTraspaso->setEnabled(tiene(ModTraspasoSucursales));
    // Work orders need the right and also the search hook; without the hook both actions stay
    // disabled whatever the user's rights are.
    AcAsignarOrdenDeTrabajo->setEnabled(BuscaOrdenVentas && tiene(ModAsignarOrdenDeTrabajo));
    AcAbrirOrdenDeTrabajo->setEnabled(BuscaOrdenVentas && tiene(ModAbrirOrdenDeTrabajo));
    const std::pair<QAction*, TModulo> derechos[] = {
        {AcVentas_Cancelaciones, ModCancelaciones},
        {AcVentas_Corte, ModCorteDeCaja},
        {AcVentas_RetirodeEfectivo, ModRetiroDeEfectivo},
        {AcVentas_Reimprimir, ModReimpresion},
        {AcVentas_Cotizacion, ModCotizaciones},
        {AcVentas_SeguimientoCotizaciones, ModSeguimientoACotizaciones},
        {AcVentas_Descuentos, ModDescuentos},
        {AcRecargasyServicios, ModRecargasYServicios},
    };
    for (const auto& [a, modulo] : derechos) {
        QString destino;
        // Finds the main-window name recorded for this action; it stays empty for links that are
        // not served by the main window.
        for (const auto& [enlace, nombre] : enlaces_)
            if (enlace == a)
                destino = nombre;
        const bool propia = a == AcVentas_Descuentos;
        const bool cotizacion = a == AcVentas_Cotizacion || a == AcVentas_SeguimientoCotizaciones;
        // A link is enabled only when there is a right and something to run. The cash count, for
        // example, stays disabled for a user with the right while the main window offers no
        // AcCorteCaja. Quotes depend on their module instead, and discounts need only the right.
        const bool conectada = cotizacion
                                   ? EnlaceCotizaciones != nullptr
                                   : v_.AccionPrincipal && !destino.isEmpty() && v_.AccionPrincipal(destino);
        a->setEnabled(tiene(modulo) && (propia || conectada));
    }
    // Without the right the action still runs: it shows the top-ups advert.
    AcRecargasyServicios->setEnabled(EnlaceRecargas != nullptr);
}

bool TDocumentosVentas::teclaDocumento(int tecla) {
    QAction* a = nullptr;
    // The same key changes meaning with the payment box: F9 stores a delivery note while it is
    // open and opens a work order otherwise. The other keys are not taken while it is open.
    if (v_.PagoVisible()) {
        if (tecla == Qt::Key_F10)
            a = AcApartado;
        else if (tecla == Qt::Key_F9)
            a = AcRemision;
    } else {
        switch (tecla) {
        case Qt::Key_F7:
            a = AcTraspaso;
            break;
        case Qt::Key_F9:
            a = AcAbrirOrdenDeTrabajo;
            break;
        case Qt::Key_F10:
            // The layaway says what it needs when there is no work order to assign.
            a = AcAsignarOrdenDeTrabajo->isEnabled() ? AcAsignarOrdenDeTrabajo : AcApartado;
            break;
        case Qt::Key_F5:
            a = AcVentas_Cotizacion;
            break;
        case Qt::Key_F11:
            a = AcVentas_Descuentos;
            break;
        case Qt::Key_F1:
            a = AcRecargasyServicios;
            break;
        default:
            break;
        }
    }
    // A disabled action does nothing and leaves the key to the screen.
    if (!a || !a->isEnabled())
        return false;
    // The result tells the screen whether the key was used, not whether the document was stored.
    a->trigger();
    return true;
}

int TDocumentosVentas::almacenDocumento() const {
    // 0 stands for no warehouse chosen; the combo box counts only while its check box is on.
    return v_.ChkAlmacen->isChecked() ? static_cast<int>(IdCombo(v_.CmbAlmacen)) : 0;
}

void TDocumentosVentas::terminarDocumento() {
    // The screen is enabled again before the focus is set, because a disabled field cannot take
    // it.
    v_.caja->hide();
    v_.MostrarTeclado(false);
    v_.HabilitarPantalla(true);
    v_.ReiniciarVentas();
    v_.TxtCodigo->setFocus();
}

void TDocumentosVentas::cargarLineas(const std::vector<TLineaCargada>& lineas,
                                     const std::optional<TClienteTicket>& cliente) {
    // The ticket is replaced, not extended. Lines are removed from the front until none is left,
    // and their products come along with the new ones.
    while (!v_.Ticket.Vacio())
        v_.Ticket.Quitar(0);
    for (const TLineaCargada& l : lineas)
        v_.Ticket.Agregar(l.Linea, l.Producto);
    // Without a customer in the document, the ticket keeps the one it had.
    if (cliente) {
        v_.Ticket.Cliente = *cliente;
        v_.muestraCliente();
    }
    // Totals are worked out once, after both the lines and the customer are in place.
    v_.ActualizaSuma(0, 0);
    v_.ticketCambiado();
}

// ---- Layaway ------------------------------------------------------------------------------------

void TDocumentosVentas::AcApartadoExecute() {
    v_.GuardarLog(QStringLiteral("Presione Apartado"));
    if (v_.EnProceso)
        return;
    // The dialogs below run their own event loop, so the flag and the disabled action keep a
    // second F10 from starting another layaway meanwhile.
    v_.EnProceso = true;
    AcApartado->setEnabled(false);
    // The amount typed in the payment box already shows as paid: F10 takes it as cash, as Enter
    // does for a sale, rather than leave the cashier to guess it was not a payment yet.
    if (v_.PagoVisible() && !v_.caja->Cobro().apartado && v_.caja->Cobro().pagos.isEmpty() &&
        !v_.caja->TxtCantidadCobro->text().trimmed().isEmpty())
        v_.caja->AgregarPago(TMetodoPago::QVEfectivo);
    // Taken after the typed amount has become a payment, so that the checks and the saved data
    // include it.
    const TCobro cobro = v_.caja->Cobro();
    const QList<TPagoCobro>& pagos = cobro.pagos;
    // In this mode the ticket's lines go to an existing layaway, and any captured payment stops
    // the operation before an Id is asked for.
    if (cobro.apartado) {
        if (pagos.isEmpty())
            AgregarApartado();
        else
            dialogs().message(QStringLiteral("En agregados a apartados, no puedes capturar cantidades de "
                                             "pago, para hacer abonos, favor de "
                                             "dirigirse al módulo de apartados, gracias!"));
    } else if (!v_.Ticket.Cliente.Elegido || pagos.isEmpty()) {
        // Says which of the two is missing.
        if (pagos.isEmpty() && !v_.Ticket.Cliente.Elegido)
            dialogs().message(
                QStringLiteral("Por favor introduce la cantidad en efectivo o tarjeta a depositar y "
                               "selecciona el cliente. Gracias!"));
        else if (pagos.isEmpty())
            dialogs().message(QStringLiteral("Por favor introduce la cantidad en efectivo o tarjeta a "
                                             "depositar en el apartado. Gracias!"));
        else
            dialogs().message(QStringLiteral("Por favor selecciona el cliente del apartado (F2). Gracias!"));
    } else {
        // Cleared so that a cancellation from an earlier layaway cannot stop this one. Unless
        // ConfVenApa is "1", no date is asked and the layaway is stored without one.
        FechaVenCancelar = false;
        std::optional<QDate> vence;
        if (v_.principal.ConfVenApa == QLatin1String("1")) {
            TFrmVencimiento fecha(FechaVenTemp, FechaVenCancelar, &v_);
            fecha.exec();
            vence = FechaVenTemp;
        }
        if (!FechaVenCancelar) {
            TDatosApartado d;
            d.Cobro = cobro;
            // A copy takes the seller and the warehouse, so a save that fails leaves the screen's
            // ticket as it was, ready for another try.
            d.Ticket = v_.Ticket;
            d.Ticket.Vendedor = d.Cobro.vendedor;
            d.Ticket.Almacen = almacenDocumento();
            d.InfoDescuento = v_.Label8->isVisible() ? v_.Label8->text() : QString();
            d.FechaVencimiento = vence;
            TApartado apartado(v_.principal);
            if (const auto g = apartado.Guardar(d)) {
                // Printing has its own try because the layaway is already stored: a printer
                // failure shows a warning and the screen is still reset.
                try {
                    apartado.ImprimeApartado(g->Id);
                } catch (const std::exception& e) {
                    avisarImpresion(QStringLiteral("El apartado"), g->Id, e);
                }
                terminarDocumento();
            }
        }
    }
    // Goes back to what the user's right allows rather than simply to enabled.
    AcApartado->setEnabled(v_.principal.Activado(ModApartados));
    v_.EnProceso = false;
}

void TDocumentosVentas::AgregarApartado() {
    // "Id Apartado" is only a hint inside the field; leaving it as it is means giving up.
    const auto id = pedirNumero(QStringLiteral("Por favor captura el Id del apartado"),
                                QStringLiteral("Id Apartado"), true);
    if (!id)
        return;
    TApartado apartado(v_.principal);
    const auto c = apartado.Leer(*id);
    if (!c) {
        dialogs().message(QStringLiteral("El apartado no existe, por favor verifícalo. Gracias!"));
        return;
    }
    // A Factura other than 0 marks a layaway already charged. This is checked before the ticket's
    // customer is changed.
    if (c->Factura != 0) {
        dialogs().message(
            QStringLiteral("El apartado ya esta cobrado, por lo tanto ya no se le pueden agregar mas "
                           "artículos. Gracias!"));
        return;
    }
    if (const auto cliente = TClientes(v_.principal).Leer(c->Cliente)) {
        // The layaway's customer takes the place of the ticket's before the question, so the
        // screen already shows whom the products go to.
        v_.Ticket.Cliente = ClienteDeTicket(*cliente);
        v_.muestraCliente();
    }
    if (!dialogs().ask(QStringLiteral("Estas seguro de querer agregar los productos al apartado No: %1 del "
                                      "cliente: %2?")
                           .arg(*id)
                           .arg(c->NombreCliente)))
        return;
    TTicket t = v_.Ticket;
    t.Vendedor = v_.caja->Cobro().vendedor;
    t.Almacen = almacenDocumento();
    if (!apartado.Agregar(*id, t))
        return;
    try {
        apartado.ImprimeApartado(*id);
    } catch (const std::exception& e) {
        avisarImpresion(QStringLiteral("El apartado"), *id, e);
    }
    terminarDocumento();
    // Otherwise the next layaway would also be taken as an addition to an existing one.
    v_.caja->ChkAgregar->setChecked(false);
}

// ---- Delivery notes -----------------------------------------------------------------------------

void TDocumentosVentas::AcRemisionExecute() {
    v_.GuardarLog(QStringLiteral("Presione Remision"));
    v_.caja->logPagos();
    if (v_.EnProceso)
        return;
    AcRemision->setEnabled(false);
    // EnProceso is not set yet on this way out, so only the action has to be restored; the later
    // exits must restore both.
    if (!v_.caja->PuedeCancelar) {
        dialogs().message(QStringLiteral(
            "Ya no se puede generar una remisión, por que hay un pago con tarjeta realizado!"));
        AcRemision->setEnabled(true);
        return;
    }
    v_.EnProceso = true;
    // A number above 0 was put there by CargarRemision: saving then replaces that note, and
    // Reemplaza carries its number to the save.
    const bool reemplaza = v_.Remision > 0;
    if (!dialogs().ask(reemplaza ? QStringLiteral("Estas seguro de querer reemplazar la nota de remisión?")
                                 : QStringLiteral("Estas seguro de querer guardar la nota de remisión?"))) {
        v_.EnProceso = false;
        AcRemision->setEnabled(true);
        return;
    }
    if (v_.Ticket.Vacio()) {
        dialogs().message(QStringLiteral("No hay productos capturados"));
    } else {
        TDatosRemision d;
        d.Ticket = v_.Ticket;
        const TCobro cobro = v_.caja->Cobro();
        d.Ticket.Vendedor = cobro.vendedor;
        d.Reemplaza = v_.Remision;
        d.InfoExtra = cobro.infoExtra;
        bool seguir = true;
        // Only a new note with ConfIdRem set gets its number from outside. A number left by
        // CargarRemision is used once and cleared, so the following note asks again; otherwise the
        // cashier must type one, as this prompt cannot be cancelled.
        if (!reemplaza && v_.principal.ConfIdRem != 0) {
            if (TmpValorRem != 0) {
                d.Numero = TmpValorRem;
                TmpValorRem = 0;
            } else {
                const auto n =
                    pedirNumero(QStringLiteral("Por favor captura el Id de la remisión"), {}, false);
                seguir = n.has_value();
                d.Numero = n.value_or(0);
            }
        }
        if (seguir) {
            // With no number returned nothing is printed or reset, and the ticket stays on the
            // screen for another attempt.
            if (const auto numero = TRemision(v_.principal).Guardar(d)) {
                try {
                    TImpresionNota(v_.principal).ImprimeRemision(*numero, cobro.segundaRemision);
                } catch (const std::exception& e) {
                    avisarImpresion(QStringLiteral("La remisión"), *numero, e);
                }
                terminarDocumento();
            }
        }
    }
    v_.EnProceso = false;
    AcRemision->setEnabled(true);
}

void TDocumentosVentas::CargarRemision(int RemNo) {
    std::optional<TRemisionCargada> r;
    try {
        // The whole note is read before the ticket is touched, so a database error leaves the
        // current sale as it was.
        r = TRemision(v_.principal).Cargar(RemNo, v_.Ticket.IVAConf);
    } catch (const DbError& e) {
        AvisarErrorDocumento(QStringLiteral("DbError"), e.message());
        return;
    }
    if (!r) {
        // A number with no stored note can become a new one. With ConfRemAut 1 and products worth
        // more than 0 on the ticket, asking for 15 starts a delivery note that, when ConfIdRem is
        // set, is saved as number 15 without prompting.
        if (RedondeaMoneda(v_.Ticket.Total) > 0 && v_.principal.ConfRemAut == 1) {
            TmpValorRem = RemNo;
            AcRemisionExecute();
        } else {
            dialogs().message(QStringLiteral("No existe la remisión, por favor revisa tu ticket."));
        }
        return;
    }
    cargarLineas(r->Lineas, r->Cliente);
    if (r->Vendedor != 0) {
        const int i = v_.LstVendedores->findData(r->Vendedor);
        // findData gives -1 for a seller who is not in the list; the selection then stays as it
        // is.
        if (i >= 0)
            v_.LstVendedores->setCurrentIndex(i);
    }
    v_.caja->TxtInfoExtra->setText(r->InfoExtra);
    // From here on the ticket stands for this note, and AcRemisionExecute will replace it instead
    // of adding one.
    v_.Remision = RemNo;
    // When the stored discount text is a wallet card's code, it is processed as if it had just
    // been scanned. This comes last, with the note's lines and customer already on the ticket.
    if (EsTarjetaMonedero(r->InfoDescuento, ConfMonederoDe(v_.principal))) {
        v_.TxtCodigo->clear();
        v_.ProcesarCodigo(r->InfoDescuento, 1);
    }
}

// ---- Branch transfer ----------------------------------------------------------------------------

void TDocumentosVentas::AcTraspasoExecute() {
    AcTraspaso->setEnabled(false);
    // An empty ticket skips everything without a message and only gets the action back.
    if (!v_.Ticket.Vacio()) {
        SucursalSeleccionada = false;
        TFrmSelSucursal selector(v_.principal, &v_);
        // Leaving the branch selector without a choice stores nothing and keeps the ticket.
        if (const auto destino = selector.Elegir()) {
            Sucursal = destino->Id;
            SucursalSelNombre = destino->Sucursal;
            SucursalSeleccionada = true;
            TTicket t = v_.Ticket;
            t.Almacen = almacenDocumento();
            TTraspaso traspaso(v_.principal);
            if (const auto id = traspaso.Guardar(t, *destino)) {
                try {
                    traspaso.ImprimeTraspaso(*id, SucursalSelNombre);
                } catch (const std::exception& e) {
                    avisarImpresion(QStringLiteral("El traspaso"), *id, e);
                }
                // The payment box takes no part in a transfer, so the ticket is reset directly
                // instead of through terminarDocumento.
                v_.ReiniciarVentas();
                v_.TxtCodigo->setFocus();
            }
        }
    }
    AcTraspaso->setEnabled(v_.principal.Activado(ModTraspasoSucursales));
}

// ---- Work orders --------------------------------------------------------------------------------

void TDocumentosVentas::buscarOrdenDeTrabajo(int ventana) {
    // Only a ticket with lines has something to assign.
    if (!BuscaOrdenVentas || (ventana == 2 && v_.Ticket.Vacio()))
        return;
    BuscaOrdenVentas->BuscarDesdeVentas(v_, ventana);
    v_.TxtCodigo->setFocus();
}

void TDocumentosVentas::AsignarOrdenDeTrabajo(int Orden) {
    if (v_.Ticket.Vacio())
        return;
    TTicket t = v_.Ticket;
    t.Almacen = almacenDocumento();
    // The ticket is cleared only when the order has taken its lines; after a refusal they remain
    // on the screen.
    if (TOrdenTrabajo(v_.principal).Asignar(Orden, t))
        v_.ReiniciarVentas();
}

void TDocumentosVentas::CargarOrdenDeTrasbajo(int Orden) {
    TOrdenCargada o;
    try {
        // As with delivery notes, the order is read completely before cargarLineas empties the
        // ticket.
        o = TOrdenTrabajo(v_.principal).Cargar(Orden, v_.Ticket.IVAConf);
    } catch (const DbError& e) {
        AvisarErrorDocumento(QStringLiteral("DbError"), e.message());
        return;
    }
    cargarLineas(o.Lineas, o.Cliente);
    // Ties the ticket to the order it was loaded from, once its lines are in place.
    v_.OrdenId = Orden;
}

// ---- Quotes -------------------------------------------------------------------------------------

void TDocumentosVentas::CargarCotizacion(int Cot, const QDateTime& Fecha,
                                         const std::vector<TLineaCargada>& lineas,
                                         const std::optional<TClienteTicket>& cliente) {
    // Unlike the other loads, nothing is read here: the caller brings the lines already priced.
    // The quote's number and date are noted after the ticket has been filled.
    cargarLineas(lineas, cliente);
    v_.CurrCot = Cot;
    v_.CurrCotFecha = Fecha;
    v_.FechaDesdeCot = true;
}

// The sales screen's counter documents (layaway, delivery note, branch transfer, work orders)
// and its links to other modules' windows. The documents' rules live in their own classes; this
// only gathers what the screen shows and hands it over.
#include "sales/FrmVentas.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "sales/Apartado.h"
#include "sales/Clientes.h"
#include "sales/CodigoVenta.h"
#include "sales/FrmSelSucursal.h"
#include "sales/FrmVencimiento.h"
#include "sales/ImpresionNota.h"
#include "sales/OrdenTrabajo.h"
#include "sales/PanelCobro.h"
#include "sales/Remision.h"
#include "sales/Traspaso.h"
#include "shell/ListasVentana.h"
#include "shell/Modulos.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

using platform::db::DbError;
using platform::ui::dialogs;

namespace {

const QString kTitulo = QStringLiteral("QUVO Punto de Venta");

// A document stored but not printed: the cashier is told, the document stays.
void avisarImpresion(const QString& documento, int numero, const std::exception& e) {
    // The log entry is written before the message opens, so the failure is recorded even while the
    // dialog waits for the cashier.
    platform::logWarning(QStringLiteral("Impresion"), QString::fromUtf8(e.what()));
    // The error text is appended after both `arg` calls, so a percent sign followed by a digit
    // inside it can't be taken for a placeholder.
    dialogs().message(
        QStringLiteral("%1 No. %2 quedó guardado, pero no se pudo imprimir: ").arg(documento).arg(numero) +
            QString::fromUtf8(e.what()),
        platform::ui::Icon::Warning);
}

// Asks for a whole number of at least 1 until one is typed; an empty or cancelled answer
// counts as 0 and asks again, unless `salir` is the answer.
std::optional<int> pedirNumero(const QString& prompt, const QString& inicial, bool cancelarSale) {
    // Each refused answer opens the prompt again. With `cancelarSale` false the only way out is a
    // valid number, so those callers can't be left by cancelling.
    for (;;) {
        const auto r = dialogs().input(kTitulo, prompt, inicial);
        // With `cancelarSale`, accepting the prompt with its initial text untouched counts as
        // leaving, the same as cancelling.
        if (cancelarSale && (!r || *r == inicial))
            return std::nullopt;
        bool ok = false;
        // `toInt` clears `ok` for text that isn't a whole number or doesn't fit an int, and a
        // cancelled prompt leaves it false. So " 12 " gives 12, while "0", "-3" and "abc" ask
        // again.
        const int n = r ? r->trimmed().toInt(&ok) : 0;
        if (ok && n >= 1)
            return n;
    }
}

} // namespace

// Builds two groups of actions: the documents, which run a method of this window, and the links,
// which trigger an action of the main window. It has to run before `permisosDocumentos`, which
// uses these action pointers without checking them.
void TFrmVentas::crearDocumentos(QToolBar* herramientas) {
    // The key goes only into the tooltip and no shortcut is set here; `teclaDocumento` is what
    // turns a key into one of these actions, because the same key means different things with the
    // payment box open.
    const auto accion = [this](const char* nombre, const QString& caption, const QString& tecla,
                               void (TFrmVentas::*ejecutar)()) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(nombre));
        a->setToolTip(tecla);
        connect(a, &QAction::triggered, this, [this, ejecutar] { (this->*ejecutar)(); });
        addAction(a);
        return a;
    };
    AcApartado = accion("AcApartado", QStringLiteral("Apartado"), QStringLiteral("(F10)"),
                        &TFrmVentas::AcApartadoExecute);
    AcRemision = accion("AcRemision", QStringLiteral("Remisión"), QStringLiteral("(F9)"),
                        &TFrmVentas::AcRemisionExecute);
    AcTraspaso = accion("AcTraspaso", QStringLiteral("Traspaso Sucursales"), QStringLiteral("(F7)"),
                        &TFrmVentas::AcTraspasoExecute);
    // The work-order search is not built yet: both stay disabled until it is.
    AcAsignarOrdenDeTrabajo = new QAction(QStringLiteral("Asignar Orden de Trabajo"), this);
    AcAsignarOrdenDeTrabajo->setObjectName(QStringLiteral("AcAsignarOrdenDeTrabajo"));
    AcAsignarOrdenDeTrabajo->setToolTip(QStringLiteral("(F10)"));
    AcAbrirOrdenDeTrabajo = new QAction(QStringLiteral("Abrir Orden de Trabajo"), this);
    AcAbrirOrdenDeTrabajo->setObjectName(QStringLiteral("AcAbrirOrdenDeTrabajo"));
    AcAbrirOrdenDeTrabajo->setToolTip(QStringLiteral("(F9)"));
    // Only the three working documents get a button; the two work-order actions are left out of
    // the toolbar.
    herramientas->addActions({AcApartado, AcRemision, AcTraspaso});

    const auto enlace = [this](const char* nombre, const QString& caption, const QString& tecla,
                               const QString& principalAccion) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(nombre));
        if (!tecla.isEmpty())
            a->setToolTip(tecla);
        // The target is looked up by name at each trigger, not when the link is built, because
        // `AccionPrincipal` may be set later. With no function set, or null returned for the name,
        // the trigger does nothing.
        connect(a, &QAction::triggered, this, [this, principalAccion] {
            if (QAction* destino = AccionPrincipal ? AccionPrincipal(principalAccion) : nullptr)
                destino->trigger();
        });
        // The pair is kept so that the toolbar below can list the links and `permisosDocumentos`
        // can find the target name of each one.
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
        enlace("AcVentas_SeguimientoCotizaciones", QStringLiteral("Seguimiento a Cotizaciones"), {},
               QStringLiteral("AcSegCot"));
    AcVentas_Descuentos =
        enlace("AcVentas_Descuentos", QStringLiteral("Descuentos"), QStringLiteral("(F11)"), {});
    AcRecargasyServicios =
        enlace("AcRecargasyServicios", QStringLiteral("Recargas y Servicios"), QStringLiteral("(F1)"), {});
    auto* otros = new QToolBar(this);
    otros->setObjectName(QStringLiteral("SVTools"));
    otros->setToolButtonStyle(Qt::ToolButtonTextOnly);
    otros->setFocusPolicy(Qt::NoFocus);
    // The buttons follow the order of the `enlace` calls above, so moving a call moves its button.
    for (const auto& [a, destino] : enlaces_)
        otros->addAction(a);
    herramientas->addSeparator();
    herramientas->addWidget(otros);
}

// Sets the enabled state from the user's modules. That state also governs the keyboard, since
// `teclaDocumento` ignores disabled actions.
void TFrmVentas::permisosDocumentos() {
    const auto tiene = [this](int m) { return modulos_.contains(m); };
    AcApartado->setEnabled(tiene(ModApartados));
    AcRemision->setEnabled(tiene(ModRemisiones));
    AcTraspaso->setEnabled(tiene(ModTraspasoSucursales));
    AcAsignarOrdenDeTrabajo->setEnabled(false);
    AcAbrirOrdenDeTrabajo->setEnabled(false);
    const std::pair<QAction*, int> derechos[] = {
        {AcVentas_Cancelaciones, ModCancelaciones},
        {AcVentas_Corte, ModCorteDeCaja},
        {AcVentas_RetirodeEfectivo, ModRetiroDeEfectivo},
        {AcVentas_Reimprimir, ModReimpresion},
        {AcVentas_Cotizacion, ModCotizaciones},
        {AcVentas_SeguimientoCotizaciones, ModSeguimientoACotizaciones},
        {AcVentas_Descuentos, ModDescuentos},
        {AcRecargasyServicios, ModRecargasYServicios},
    };
    // A link needs three things to be enabled: a target name, a main window action that answers to
    // it, and the user's right to the module. A link created with an empty name is therefore
    // disabled here whatever the rights.
    for (const auto& [a, modulo] : derechos) {
        QString destino;
        for (const auto& [enlace, nombre] : enlaces_)
            if (enlace == a)
                destino = nombre;
        a->setEnabled(AccionPrincipal && !destino.isEmpty() && AccionPrincipal(destino) && tiene(modulo));
    }
}

// Returns true when the key was used. The payment box decides the meaning: F10 is the layaway
// while it is open and the work-order assignment while it is closed, and F9 changes in the same
// way.
bool TFrmVentas::teclaDocumento(int tecla) {
    QAction* a = nullptr;
    if (PagoVisible()) {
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
            a = AcAsignarOrdenDeTrabajo;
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
    // `trigger` runs the whole operation, dialogs included, before it returns.
    a->trigger();
    return true;
}

// The warehouse combo counts only while its box is ticked; otherwise the document gets 0, the main
// stock, whatever the combo shows.
int TFrmVentas::almacenDocumento() const {
    return ChkAlmacen->isChecked() ? static_cast<int>(IdCombo(CmbAlmacen)) : 0;
}

// Common ending of a stored layaway or delivery note. The screen is enabled again before the focus
// is set, because a disabled control can't take it.
void TFrmVentas::terminarDocumento() {
    caja->hide();
    HabilitarPantalla(true);
    ReiniciarVentas();
    TxtCodigo->setFocus();
}

// Replaces the ticket's lines with those of a stored document; nothing already captured is merged.
void TFrmVentas::cargarLineas(const std::vector<TLineaCargada>& lineas,
                              const std::optional<TClienteTicket>& cliente) {
    // Removing a line moves the rest up, so taking index 0 until the ticket is empty removes them
    // all.
    while (!Ticket.Vacio())
        Ticket.Quitar(0);
    for (const TLineaCargada& l : lineas)
        Ticket.Agregar(l.Linea, l.Producto);
    // A document without a customer leaves the ticket's current one in place.
    if (cliente) {
        Ticket.Cliente = *cliente;
        muestraCliente();
    }
    ActualizaSuma(0, 0);
    ticketCambiado();
}

// ---- Layaway ------------------------------------------------------------------------------------

void TFrmVentas::AcApartadoExecute() {
    GuardarLog(QStringLiteral("Presione Apartado"));
    // The dialogs below keep processing events, so a second press could arrive halfway through.
    // `AcRemisionExecute` tests the same flag, which keeps a layaway and a delivery note from
    // overlapping.
    if (EnProceso)
        return;
    EnProceso = true;
    AcApartado->setEnabled(false);
    const TCobro cobro = caja->Cobro();
    const QList<TPagoCobro>& pagos = cobro.pagos;
    // The charge says whether the lines go to an existing layaway or open a new one. Adding takes
    // no payments, while a new one needs a chosen customer and at least one payment.
    if (cobro.apartado) {
        if (pagos.isEmpty())
            AgregarApartado();
        else
            dialogs().message(QStringLiteral("En agregados a apartados, no puedes capturar cantidades de "
                                             "pago, para hacer abonos, favor de "
                                             "dirigirse al módulo de apartados, gracias!"));
    } else if (!Ticket.Cliente.Elegido || pagos.isEmpty()) {
        dialogs().message(
            QStringLiteral("Por favor introduce la cantidad en efectivo o tarjeta a depositar y "
                           "selecciona el cliente. Gracias!"));
    } else {
        FechaVenCancelar = false;
        // Stays empty unless the configuration asks for a due date, and the layaway is then saved
        // without one.
        std::optional<QDate> vence;
        if (principal.ConfVenApa == QLatin1String("1")) {
            TFrmVencimiento fecha(FechaVenTemp, FechaVenCancelar, this);
            fecha.exec();
            vence = FechaVenTemp;
        }
        // Cancelling the date skips the save and leaves the ticket and the payment box as they
        // were.
        if (!FechaVenCancelar) {
            TDatosApartado d;
            d.Cobro = cobro;
            d.Ticket = Ticket;
            // Salesperson and warehouse are set on the copy, so a failed save leaves the screen's
            // ticket unchanged.
            d.Ticket.Vendedor = d.Cobro.vendedor;
            d.Ticket.Almacen = almacenDocumento();
            d.InfoDescuento = Label8->isVisible() ? Label8->text() : QString();
            d.FechaVencimiento = vence;
            TApartado apartado(principal);
            // Only a stored layaway clears the screen. A printing error is caught here, so the
            // sale still ends and the cashier isn't led to save the same layaway twice.
            if (const auto g = apartado.Guardar(d)) {
                try {
                    apartado.ImprimeApartado(g->Id);
                } catch (const std::exception& e) {
                    avisarImpresion(QStringLiteral("El apartado"), g->Id, e);
                }
                terminarDocumento();
            }
        }
    }
    // The action comes back according to the user's right, not simply enabled.
    AcApartado->setEnabled(principal.Activado(ModApartados));
    EnProceso = false;
}

// Adds the ticket's lines to a layaway that exists and is still uncharged. Each refusal returns
// before `terminarDocumento`, so the captured lines stay on the screen.
void TFrmVentas::AgregarApartado() {
    const auto id = pedirNumero(QStringLiteral("Por favor captura el Id del apartado"),
                                QStringLiteral("Id Apartado"), true);
    if (!id)
        return;
    TApartado apartado(principal);
    const auto c = apartado.Leer(*id);
    if (!c) {
        dialogs().message(QStringLiteral("El apartado no existe, por favor verifícalo. Gracias!"));
        return;
    }
    // A nonzero `Factura` marks a layaway that has already been charged.
    if (c->Factura != 0) {
        dialogs().message(
            QStringLiteral("El apartado ya esta cobrado, por lo tanto ya no se le pueden agregar mas "
                           "artículos. Gracias!"));
        return;
    }
    if (const auto cliente = TClientes(principal).Leer(c->Cliente)) {
        Ticket.Cliente = ClienteDeTicket(*cliente);
        muestraCliente();
    }
    if (!dialogs().ask(QStringLiteral("Estas seguro de querer agregar los productos al apartado No: %1 del "
                                      "cliente: %2?")
                           .arg(*id)
                           .arg(c->NombreCliente)))
        return;
    TTicket t = Ticket;
    t.Vendedor = caja->Cobro().vendedor;
    t.Almacen = almacenDocumento();
    if (!apartado.Agregar(*id, t))
        return;
    try {
        apartado.ImprimeApartado(*id);
    } catch (const std::exception& e) {
        avisarImpresion(QStringLiteral("El apartado"), *id, e);
    }
    terminarDocumento();
    // Reached only after a successful save; after a refusal the box stays ticked for another try.
    caja->ChkAgregar->setChecked(false);
}

// ---- Delivery notes -----------------------------------------------------------------------------

void TFrmVentas::AcRemisionExecute() {
    GuardarLog(QStringLiteral("Presione Remision"));
    // Both log calls come before the guard, so ignored presses are recorded too.
    caja->logPagos();
    if (EnProceso)
        return;
    // Every exit below has to enable the action again, including the two early returns.
    AcRemision->setEnabled(false);
    if (!caja->PuedeCancelar) {
        dialogs().message(QStringLiteral(
            "Ya no se puede generar una remisión, por que hay un pago con tarjeta realizado!"));
        AcRemision->setEnabled(true);
        return;
    }
    EnProceso = true;
    // `Remision` holds the number left by `CargarRemision`; above 0, the save replaces that note
    // instead of creating one.
    const bool reemplaza = Remision > 0;
    if (!dialogs().ask(reemplaza ? QStringLiteral("Estas seguro de querer reemplazar la nota de remisión?")
                                 : QStringLiteral("Estas seguro de querer guardar la nota de remisión?"))) {
        EnProceso = false;
        AcRemision->setEnabled(true);
        return;
    }
    if (Ticket.Vacio()) {
        dialogs().message(QStringLiteral("No hay productos capturados"));
    } else {
        TDatosRemision d;
        d.Ticket = Ticket;
        const TCobro cobro = caja->Cobro();
        d.Ticket.Vendedor = cobro.vendedor;
        d.Reemplaza = Remision;
        d.InfoExtra = cobro.infoExtra;
        bool seguir = true;
        // A number is chosen here only for a new note and when the configuration asks for it. A
        // number waiting in `TmpValorRem` is used once and cleared: if `CargarRemision(57)` found
        // no note, 57 is taken without asking.
        if (!reemplaza && principal.ConfIdRem != 0) {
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
            if (const auto numero = TRemision(principal).Guardar(d)) {
                try {
                    TImpresionNota(principal).ImprimeRemision(*numero, cobro.segundaRemision);
                } catch (const std::exception& e) {
                    avisarImpresion(QStringLiteral("La remisión"), *numero, e);
                }
                terminarDocumento();
            }
        }
    }
    EnProceso = false;
    AcRemision->setEnabled(true);
}

void TFrmVentas::CargarRemision(int RemNo) {
    std::optional<TRemisionCargada> r;
    try {
        // A database error returns before the ticket is touched, so the current sale survives a
        // failed load.
        r = TRemision(principal).Cargar(RemNo, Ticket.IVAConf);
    } catch (const DbError& e) {
        AvisarErrorDocumento(QStringLiteral("DbError"), e.message());
        return;
    }
    if (!r) {
        // With an amount on the ticket and `ConfRemAut` at 1, an unknown number becomes the number
        // of a new note for the current sale instead of an error.
        if (Ticket.Total > 0 && principal.ConfRemAut == 1) {
            TmpValorRem = RemNo;
            AcRemisionExecute();
        } else {
            dialogs().message(QStringLiteral("No existe la remisión, por favor revisa tu ticket."));
        }
        return;
    }
    cargarLineas(r->Lineas, r->Cliente);
    if (r->Vendedor != 0) {
        const int i = LstVendedores->findData(r->Vendedor);
        // `findData` gives -1 for a salesperson who isn't in the list, and the current selection
        // then stays.
        if (i >= 0)
            LstVendedores->setCurrentIndex(i);
    }
    caja->TxtInfoExtra->setText(r->InfoExtra);
    // From here on, saving a delivery note replaces this one.
    Remision = RemNo;
    // When the stored discount text is a wallet card, it is processed like a typed code with
    // quantity 1. This comes after the lines and customer are loaded, so it acts on the restored
    // ticket.
    if (EsTarjetaMonedero(r->InfoDescuento, ConfMonederoDe(principal))) {
        TxtCodigo->clear();
        ProcesarCodigo(r->InfoDescuento, 1);
    }
}

// ---- Branch transfer ----------------------------------------------------------------------------

void TFrmVentas::AcTraspasoExecute() {
    // `EnProceso` isn't used here; the disabled action alone stops a second transfer while the
    // branch picker is open.
    AcTraspaso->setEnabled(false);
    if (!Ticket.Vacio()) {
        // Stays false unless a branch is picked, so an earlier choice doesn't count as this one.
        SucursalSeleccionada = false;
        TFrmSelSucursal selector(principal, this);
        if (const auto destino = selector.Elegir()) {
            Sucursal = destino->Id;
            SucursalSelNombre = destino->Sucursal;
            SucursalSeleccionada = true;
            TTicket t = Ticket;
            t.Almacen = almacenDocumento();
            TTraspaso traspaso(principal);
            // The ticket is cleared only once the transfer is stored; a cancelled picker or a
            // failed save keeps it.
            if (const auto id = traspaso.Guardar(t, *destino)) {
                try {
                    traspaso.ImprimeTraspaso(*id, SucursalSelNombre);
                } catch (const std::exception& e) {
                    avisarImpresion(QStringLiteral("El traspaso"), *id, e);
                }
                ReiniciarVentas();
                TxtCodigo->setFocus();
            }
        }
    }
    AcTraspaso->setEnabled(principal.Activado(ModTraspasoSucursales));
}

// ---- Work orders --------------------------------------------------------------------------------

void TFrmVentas::AsignarOrdenDeTrabajo(int Orden) {
    if (Ticket.Vacio())
        return;
    TTicket t = Ticket;
    t.Almacen = almacenDocumento();
    // The ticket is emptied only when the order accepted the lines.
    if (TOrdenTrabajo(principal).Asignar(Orden, t))
        ReiniciarVentas();
}

void TFrmVentas::CargarOrdenDeTrasbajo(int Orden) {
    TOrdenCargada o;
    try {
        o = TOrdenTrabajo(principal).Cargar(Orden, Ticket.IVAConf);
    } catch (const DbError& e) {
        AvisarErrorDocumento(QStringLiteral("DbError"), e.message());
        return;
    }
    cargarLineas(o.Lineas, o.Cliente);
    // Set after the lines are loaded; a database error returns earlier and keeps both the ticket
    // and the previous `OrdenId`.
    OrdenId = Orden;
}

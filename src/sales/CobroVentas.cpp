/*
 * Connects the sales window with its payment box. The box reaches the ticket through callbacks set
 * in crearCobro, and a charge comes back through GuardaVenta, which gathers the window's state,
 * hands it to TGuardaVenta with the actions that may follow, and answers whether the sale was
 * stored. A customer choice runs from the search window through ClienteElegido to aplicarCliente,
 * which applies discount, price level and wallet. The state these steps share lives in the sales
 * window behind `v_`, and crearCobro must run first because the other methods use `v_.caja`.
 */
#include "sales/CobroVentas.h"

#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "products/FrmBuscaVendedores.h"
#include "sales/Clientes.h"
#include "sales/Cobro.h"
#include "sales/FrmBuscaClientes.h"
#include "sales/FrmCapturaDatosExtras.h"
#include "sales/FrmVentas.h"
#include "sales/GuardaVenta.h"
#include "sales/ImpresionNota.h"
#include "sales/PanelCobro.h"
#include "shell/Contexto.h"
#include "shell/Mercancias.h"
#include "shell/Modulos.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlRecord>

using platform::db::DbError;
using platform::ui::dialogs;

TCobroVentas::TCobroVentas(TFrmVentas& ventas) : v_(ventas) {}

// The callbacks read the window when they are called, not now, so the box sees later changes of
// total or customer. They hold `this`, which therefore has to outlive their use by the panel.
void TCobroVentas::crearCobro() {
    TPantallaCobro h;
    h.Total = [this] { return v_.Ticket.Total; };
    h.Lineas = [this] {
        QList<TLineaCobro> l;
        for (const TLineaTicket& linea : v_.Ticket.Lineas())
            l.push_back({linea.Clave, linea.Cantidad, linea.PrecioBruto});
        return l;
    };
    h.ProductoSinPrecio = [this] {
        // Priced at the level the screen sells at now.
        v_.Edicion().NivelPrecio = v_.CmbPrecio->currentIndex();
        return v_.Edicion().ProductoSinPrecio();
    };
    h.IVAConf = [this] { return v_.Ticket.IVAConf; };
    h.Cliente = [this] { return v_.Ticket.Cliente.Id; };
    h.IdentificadorMonedero = [this] { return v_.Ticket.IdentificadorMonedero; };
    h.Activado = [this](TModulo m) { return v_.principal.Activado(m); };
    h.GuardarLog = [this](const QString& m) { v_.GuardarLog(m); };
    h.HabilitarPantalla = [this](bool b) { v_.HabilitarPantalla(b); };
    h.EnfocarCodigo = [this] { v_.TxtCodigo->setFocus(); };
    h.MostrarTeclado = [this](bool b) { v_.MostrarTeclado(b); };
    // A sale charged from the box is saved with the type "Efectivo" whatever its payments are; the
    // real media travel in `c`.
    h.GuardaVenta = [this](const TCobro& c) { return GuardaVenta(QStringLiteral("Efectivo"), c); };
    h.chkcreditoClick = [this](bool encendido, double cambio) { return chkcreditoClick(encendido, cambio); };
    h.SaveMercancias = [this] { ::SaveMercancias(v_.principal); };
    // The approval arrives before the save, so it waits in the window until GuardaVenta copies it
    // into the sale.
    h.AlAprobarEVO = [this](const QString& mensaje, const QString& datos) {
        v_.MensajeEVO = mensaje;
        v_.DatosEVO = datos;
    };
    // The callbacks are moved into the panel, so all of them must be set before this line. The
    // window is the panel's Qt parent and deletes it.
    v_.caja = new TPanelCobro(v_.principal, std::move(h), &v_);
    // It lies over the ticket: the lines must not show through it.
    v_.caja->setAutoFillBackground(true);
    // From here on these members of the window point to the panel and its own controls; before
    // this call they must not be used for the box.
    v_.GroupBox1 = v_.caja;
    v_.BtnAceptar = v_.caja->BtnAceptar;
    v_.AcCobrar = v_.caja->AcCobrar;
    v_.LstVendedores = v_.caja->LstVendedores;
    v_.caja->Chk2daopcion->setVisible(v_.principal.Conf2daopcion == 1);
}

void TCobroVentas::alGuardar(const TVentaGuardada& g) {
    v_.LblUlttotal->setText(g.LblUlttotal);
    v_.LblUltPagado->setText(g.LblUltPagado);
    // A credit sale leaves its balance owed, not change to hand back.
    v_.LblUltCambio->setText(QStringLiteral("Cambio: ") +
                             TextoMoneda(v_.caja->Cobro().credito ? 0 : g.Cambio));
    // Back to 0 so that the next GuardaVenta does not copy the same Remision into another sale.
    if (g.LimpiarRemision)
        v_.Remision = 0;
    if (g.ApagarParcialidades)
        v_.caja->ChkParcialidades->setChecked(false);
    if (g.ApagarBancos) {
        v_.caja->ChkBancos->setChecked(false);
        v_.caja->CmbCuentas->setEnabled(false);
    }
}

// Salesperson and warehouse go into the ticket first, because the ticket is then copied whole into
// `v`; set after that copy, they would miss the save.
bool TCobroVentas::GuardaVenta(const QString& Tipo, const TCobro& c) {
    v_.Ticket.Vendedor = c.vendedor;
    v_.Ticket.Almacen = v_.ChkAlmacen->isChecked() ? static_cast<int>(IdCombo(v_.CmbAlmacen)) : 0;
    TDatosVenta v;
    v.Tipo = Tipo;
    v.Ticket = v_.Ticket;
    v.Cobro = c;
    v.Iva = v_.CmbImpuestos->currentData().toDouble();
    // Months are looked up only for credit on a plan, since plazo 0 is the single payment. If the
    // plan has no row, MesesPlazo keeps its default.
    if (c.credito && c.plazo > 0)
        if (const auto meses = MesesPlazo(v_.principal, c.plazo))
            v.MesesPlazo = *meses;
    v.Remision = v_.Remision;
    v.OrdenId = v_.OrdenId;
    v.ExistenRecargas = v_.ExistenRecargas;
    v.DatosEVO = v_.DatosEVO;
    v.MensajeEVO = v_.MensajeEVO;
    v.DatosExtrasSiempre = v_.DatosExtrasSiempre;

    TAccionesVenta a;
    a.AlGuardar = [this](const TVentaGuardada& g) { alGuardar(g); };
    a.AbrirCajon = [this] { TImpresionNota(v_.principal).ImprimeCajon(); };
    a.CapturaDatosExtras = [this](const TVentaGuardada& g) {
        TFrmCapturaDatosExtras captura(v_.principal, &v_);
        captura.Capturar(g);
    };
    // The two choices are copied into the action, so it depends neither on the reference `c` nor
    // on check boxes that a reset may have changed.
    a.ImprimirTicket = [this, credito = c.credito, segunda = c.segundaOpcion](const TVentaGuardada& g) {
        v_.MostrarTeclado(false);
        TOpcionesNota op;
        op.Credito = credito;
        op.SegundaImpresora = segunda;
        op.MensajeRPM = g.TextoRecarga;
        TImpresionNota(v_.principal).ImprimeNota(g.Nota, op);
    };
    // With invoicing there for this user, an invoice-marked sale goes there instead of its ticket.
    if (v_.principal.FacturarNota.Disponible && v_.principal.FacturarNota.Disponible())
        a.AbrirFacturacion = [this](const TVentaGuardada& g) {
            v_.MostrarTeclado(false);
            v_.principal.FacturarNota.Abrir(g.Nota);
        };
    // The second option is unticked here as well, so it holds for one sale only.
    a.ReiniciarVentas = [this] {
        v_.ReiniciarVentas();
        v_.TxtCodigo->setFocus();
        v_.caja->Chk2daopcion->setChecked(false);
    };
    TGuardaVenta guarda(v_.principal, std::move(a));
    // The last chance to adjust the saver before it runs. The actions were already moved into it,
    // so changing `a` here would have no effect.
    if (v_.PreparaGuardado)
        v_.PreparaGuardado(guarda);
    // Up for as long as the save runs, so code it calls back meanwhile can tell that a sale is in
    // progress.
    v_.EnProceso = true;
    // A save that gives no result counts as not stored, and that answer goes back to the payment
    // box.
    const bool guardada = guarda.GuardaVenta(v).has_value();
    v_.EnProceso = false;
    return guardada;
}

// Answers whether the switch may stay as it was put: turning credit off is accepted without
// checks. The refusal is shown here, so a caller has only to undo the switch, as ClienteElegido
// does.
bool TCobroVentas::chkcreditoClick(bool encendido, double cambio) {
    if (!encendido)
        return true;
    const auto rechazo = RevisarCredito(v_.principal, v_.principal.Activado(ModVentaACredito),
                                        v_.Ticket.Cliente, v_.Ticket.Total, cambio);
    if (rechazo)
        dialogs().message(*rechazo, platform::ui::Icon::Information);
    return !rechazo;
}

void TCobroVentas::BtnBuscarClick() {
    if (!FrmBuscaVendedores)
        return;
    // The first salesperson of the list with the chosen name.
    FrmBuscaVendedores->AlElegir = [yo = QPointer<TFrmVentas>(&v_)](const QSqlRecord& v) {
        // The search window is shared and keeps this callback, so the sales window may be gone
        // when it runs; the QPointer is null then.
        if (!yo)
            return;
        const int i = yo->LstVendedores->findText(platform::db::text(v.value(QStringLiteral("Nombre"))),
                                                  Qt::MatchExactly);
        // findText gives -1 for a name that is not in the list, and the current salesperson then
        // stays.
        if (i >= 0)
            yo->LstVendedores->setCurrentIndex(i);
    };
    FrmBuscaVendedores->Mostrar();
    v_.caja->TxtCantidadCobro->setFocus();
}

void TCobroVentas::AcSeleccionarClienteExecute() {
    v_.GuardarLog(QStringLiteral("Presione Buscar cliente"));
    v_.caja->logPagos();
    if (!FrmBuscaClientes)
        return;
    v_.Edit4->hide();
    FrmBuscaClientes->AlElegir = [this, yo = QPointer<TFrmVentas>(&v_)](const TEleccionCliente& e) {
        // With the sales window gone there is no ticket to give the customer to, so `this` is not
        // touched and the answer is false.
        if (!yo)
            return false;
        ClienteElegido(e.Cliente);
        return true;
    };
    // A choice applies the customer at once; closing without one applies the current customer again.
    if (FrmBuscaClientes->Mostrar() != QDialog::Accepted && v_.Ticket.Cliente.Elegido)
        aplicarCliente();
}

// The ticket takes the new customer first, because the credit check and aplicarCliente both read
// it from there and would otherwise judge the previous one.
void TCobroVentas::ClienteElegido(const QSqlRecord& c) {
    v_.Ticket.Cliente = ClienteDeTicket(c);
    v_.muestraCliente();
    v_.caja->TxtCuenta->setText(platform::db::text(c.value(QStringLiteral("CuentaPago"))));
    if (v_.PagoVisible())
        v_.caja->TxtCantidadCobro->setFocus();
    else
        v_.TxtCodigo->setFocus();
    // A credit already switched on is checked again for the new customer.
    if (v_.caja->Cobro().credito && !chkcreditoClick(true, v_.caja->Cobro().cambio))
        v_.caja->chkcredito->setChecked(false);
    aplicarCliente();
}

// Reads the row again by the ticket's Id, so it also works when the search was closed and no row
// was handed over. A customer without a row changes nothing, and database errors are shown here
// instead of reaching the caller.
void TCobroVentas::aplicarCliente() {
    try {
        const auto c = TClientes(v_.principal).Leer(v_.Ticket.Cliente.Id);
        if (!c)
            return;
        const int descuento = c->value(QStringLiteral("Descuento")).toInt();
        if (descuento != 0)
            v_.Descuento(descuento);
        // Levels count from 1 and the list from 0, so level 3 selects index 2. A level of 0 or
        // beyond the list leaves the current choice.
        const int nivel = c->value(QStringLiteral("Precio")).toInt();
        if (nivel > 0 && nivel <= v_.CmbPrecio->count())
            v_.CmbPrecio->setCurrentIndex(nivel - 1);
        // Emptied before the card is looked at, so that a customer without one does not keep the
        // wallet of the customer before.
        v_.Ticket.IdentificadorMonedero.clear();
        v_.Ticket.SaldoMonedero = 0;
        v_.muestraMonedero();
        const QString monedero = platform::db::text(c->value(QStringLiteral("Monedero"))).trimmed();
        // The card goes through the code processing as if scanned, which shows its balance.
        if (!monedero.isEmpty() && v_.principal.MonAct == 1) {
            v_.captura_->selmon = false;
            v_.ProcesarCodigo(monedero, 1);
        }
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

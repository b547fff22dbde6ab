/*
 * Connects the cash windows to the main window: it declares their actions, creates the windows
 * that are shared, and fills in the callbacks through which other parts open them. The actions
 * either build a module window and return it or run a dialog to its end. Several depend on the
 * sales screen, reached through the shared FrmVentas pointer, which is looked up when the action
 * runs because the screen may open and close in between. RegistrarCaja must run before the
 * withdrawal action or the shared callbacks can do anything.
 */
#include "cash/RegistrarCaja.h"

#include "cards/CancelarEVO.h"
#include "cash/FrmApartados.h"
#include "cash/FrmBuscarOrdenDeTrabajo.h"
#include "cash/FrmCambios.h"
#include "cash/FrmCancelaciones.h"
#include "cash/FrmCancelacionesCredito.h"
#include "cash/FrmCorteDeCaja.h"
#include "cash/FrmCotizaciones.h"
#include "cash/FrmCredito.h"
#include "cash/FrmEntregaMercancia.h"
#include "cash/FrmOrdenesDeTrabajo.h"
#include "cash/FrmReimpresion.h"
#include "cash/FrmRetiros.h"
#include "cash/FrmSeguimientoCot.h"
#include "sales/FrmHistorialClientes.h"
#include "sales/FrmVentas.h"
#include "sales/RegistrarVentas.h"
#include "shell/FrmPrincipal.h"

namespace {

// What the main window shows of this part: menu places, search numbers, rights and shortcuts.
QList<TDeclaracionAccion> AccionesCaja() {
    // An entry with .ventana returns a new module window, while one with .ejecutar does its work
    // itself and returns nothing. The entries without .panel and .lugar state no menu place and
    // leave those fields at their defaults.
    return {{.nombre = QStringLiteral("AcEntregaMercancia"),
             .caption = QStringLiteral("Entrega de Mercancía"),
             .categoria = QStringLiteral("Ventas"),
             .imagen = 1,
             .panel = QStringLiteral("CPVentas"),
             .lugar = 2,
             .funcion = 2,
             .modulos = {ModEntregaDeMercancia},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return new TFrmEntregaMercancia(p); }},
            {.nombre = QStringLiteral("AcOrdenesDeTrabajo"),
             .caption = QStringLiteral("Órdenes de Trabajo"),
             .categoria = QStringLiteral("Ventas"),
             .imagen = 2,
             .panel = QStringLiteral("CPVentas"),
             .lugar = 3,
             .funcion = 3,
             .modulos = {ModOrdenesDeTrabajo},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return new TFrmOrdenesDeTrabajo(p); }},
            {.nombre = QStringLiteral("Cambios"),
             .caption = QStringLiteral("Cambios de Mercancía"),
             .categoria = QStringLiteral("Ventas"),
             .imagen = 3,
             .panel = QStringLiteral("CPVentas"),
             .lugar = 4,
             .funcion = 4,
             .modulos = {ModCambiosDeMercancia},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return new TFrmCambios(p); }},
            {.nombre = QStringLiteral("AcCorteCaja"),
             .caption = QStringLiteral("Corte de Caja"),
             .categoria = QStringLiteral("Ventas"),
             .imagen = 4,
             .panel = QStringLiteral("CPVentas"),
             .lugar = 5,
             .funcion = 5,
             .modulos = {ModCorteDeCaja},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* {
                 // Needs more than a constructor call: Mostrar(false) has to run on the window
                 // before it is handed over.
                 auto* corte = new TFrmCorteDeCaja(p);
                 corte->Mostrar(false);
                 return corte;
             }},
            {.nombre = QStringLiteral("AcControlDeCredito"),
             .caption = QStringLiteral("Control de Crédito"),
             .categoria = QStringLiteral("Ventas"),
             .imagen = 5,
             .panel = QStringLiteral("CPVentas"),
             .lugar = 8,
             .funcion = 8,
             .modulos = {ModControlDeCredito},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return new TFrmCredito(p); }},
            {.nombre = QStringLiteral("AcApartados"),
             .caption = QStringLiteral("Apartados"),
             .categoria = QStringLiteral("Ventas"),
             .imagen = 6,
             .panel = QStringLiteral("CPVentas"),
             .lugar = 9,
             .funcion = 9,
             .modulos = {ModApartados},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return new TFrmApartados(p); }},
            {.nombre = QStringLiteral("AcRetiroEfectivo"),
             .caption = QStringLiteral("Retiro de Efectivo"),
             .categoria = QStringLiteral("Ventas"),
             .imagen = 10,
             .modulos = {ModRetiroDeEfectivo},
             .ejecutar =
                 [](TFrmPrincipal&) {
                     // The dialog is shared and created in RegistrarCaja, so the pointer is tested
                     // before use and the action does nothing without it.
                     if (FrmRetiros)
                         FrmRetiros->exec();
                 }},
            {.nombre = QStringLiteral("AcReimpresionVentas"),
             .caption = QStringLiteral("Reimpresión"),
             .categoria = QStringLiteral("Ventas"),
             .imagen = 11,
             .modulos = {ModReimpresion},
             // Reprints work beside the counter, whose code box takes the focus back.
             .ejecutar =
                 [](TFrmPrincipal& p) {
                     // Opens the sales screen first, because the reprint window receives the
                     // FrmVentas pointer when it is built.
                     if (!FrmVentas)
                         AcVentasExecute(p);
                     TFrmReimpresion ventana(p, FrmVentas, &p);
                     ventana.exec();
                 }},
            {.nombre = QStringLiteral("AcCancelacionventas"),
             .caption = QStringLiteral("Cancelaciones"),
             .categoria = QStringLiteral("Ventas"),
             .imagen = 12,
             .modulos = {ModCancelaciones},
             // Cancelling works beside the counter: the sales screen is opened first when none is.
             .ejecutar =
                 [](TFrmPrincipal& p) {
                     if (!FrmVentas)
                         AcVentasExecute(p);
                     // The cancellation window keeps working with the address of reverso, so
                     // reverso is declared first: locals are destroyed in reverse order, and it
                     // outlives the window.
                     TCancelarEVO reverso(p);
                     TFrmCancelaciones ventana(p, &p, &reverso);
                     ventana.exec();
                 }},
            {.nombre = QStringLiteral("AcCancelacionPagos"),
             .caption = QStringLiteral("Cancelaciones"),
             .categoria = QStringLiteral("Ventas"),
             .imagen = 13,
             .modulos = {ModCancelacionesDePagos, ModControlDeCredito},
             // The receipt list works over a credit window of its own, opened behind it.
             .ejecutar = [](TFrmPrincipal& p) {
                 // The new credit window is not kept in a variable here; it has to exist before
                 // the receipt list is built and opened.
                 new TFrmCredito(p);
                 TFrmCancelacionesCredito lista(p, &p);
                 lista.Abrir();
                 lista.exec();
             }}};
}

} // namespace

// Called with the main window, which the lambdas below capture by reference and which must
// therefore outlive their use. The shared windows are created before the callbacks and pointers
// that refer to them are set.
void RegistrarCaja(TFrmPrincipal& p) {
    for (const TDeclaracionAccion& d : AccionesCaja())
        p.Declarar(d);
    FrmRetiros = new TFrmRetiros(p, &p);
    // Captures nothing and reads FrmVentas at each withdrawal, so it reaches whichever sales
    // screen is open then and skips the cash check when there is none.
    FrmRetiros->AlRetirar = [] {
        if (FrmVentas)
            FrmVentas->ChecaEfectivo();
    };
    // A sale note the global search found: the sales screen, and the reprint window on that note.
    p.AccionesBuscar.MostrarNota = [](TFrmPrincipal& principal, qint64 nota) {
        if (!FrmVentas)
            AcVentasExecute(principal);
        TFrmReimpresion ventana(principal, FrmVentas, &principal);
        // The note is loaded before exec, so the dialog already shows it when it appears.
        ventana.MostrarNota(int(nota));
        ventana.exec();
    };
    // The customer history reprints a note as the reprint window does, beside a sales screen
    // opened for the purpose when none is, and closed again afterwards.
    ReimprimeNotaHistorial = [&p](int nota) {
        // Remembered before anything is opened, as afterwards FrmVentas no longer tells whether
        // the user already had a sales screen. Only a screen opened here is closed at the end.
        const bool abierta = FrmVentas;
        if (!abierta)
            AcVentasExecute(p);
        // A guarded pointer, which becomes null if the sales screen is destroyed during the
        // reprint; the test before Cerrar relies on that.
        QPointer<TFrmVentas> ventas = FrmVentas.data();
        {
            // The inner block destroys the reprint window before the sales screen it was given is
            // closed.
            TFrmReimpresion ventana(p, ventas, &p);
            // Drives the window as a user would, without showing it through exec: the number must
            // be in the box before the search runs, and the search must come before the last
            // button.
            ventana.Edit1->setText(QString::number(nota));
            ventana.BtnBuscarClick();
            ventana.BitBtn3Click();
        }
        if (!abierta && ventas)
            ventas->Cerrar();
    };
    // The callback holds a reference to the main window, so it is emptied when that window is
    // destroyed; a later call would otherwise use a dead object.
    QObject::connect(&p, &QObject::destroyed, [] { ReimprimeNotaHistorial = {}; });
    // The quotes window opens from the sales screen; the follow-up from it and from the screen.
    FrmCotizaciones = new TFrmCotizaciones(p, &p);
    // The quotes window gets only this callback, so it can ask for the follow-up window without
    // building it. The function registered next makes a new one at each call.
    FrmCotizaciones->AbreVentana = [&p] { p.AbreVentana(); };
    p.RegistrarAbreVentana([&p]() -> TFrmModulo* { return new TFrmSeguimientoCot(p); });
    // The work-order search serves the work-order window and the sales screen alike.
    FrmBuscarOrdenDeTrabajo = new TFrmBuscarOrdenDeTrabajo(p, &p);
    // Must follow the creation above, since it copies the pointer as it is now. Both names then
    // lead to one and the same window, and whatever is set on it through one is seen through the
    // other.
    BuscaOrdenVentas = FrmBuscarOrdenDeTrabajo.data();
}

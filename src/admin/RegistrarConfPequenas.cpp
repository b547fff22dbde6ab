/*
 * Declares the actions for terms, mass mail, data reset, branches and the other small settings,
 * and creates the shared dialogs some of them open. An action with `ventana` returns a new module
 * window to its caller, while one with `ejecutar` runs a dialog through a global pointer and
 * returns nothing. Those pointers are read when the action runs, not when it is declared, so
 * RegistrarConfPequenas must finish before any such action is triggered.
 */
#include "admin/FrmCamposOrdenDeTrabajo.h"
#include "admin/FrmCorreoMasivo.h"
#include "admin/FrmCorreosCorreoMasivo.h"
#include "admin/FrmMercadotecnia.h"
#include "admin/FrmMonederoElectronico.h"
#include "admin/FrmMultiEmpresa.h"
#include "admin/FrmPlazos.h"
#include "admin/FrmReiniciacion.h"
#include "admin/FrmSucursales.h"
#include "admin/FrmTipoDeCambio.h"
#include "shell/FrmEsperaSubiendoDatos.h"
#include "shell/FrmPrincipal.h"

// The small settings, companies, data reset and mass mail: dialogs made once at start-up, the
// rest a new window on every run of their action.
namespace {

// What the main window shows of this part: menu places, search numbers, rights and shortcuts.
QList<TDeclaracionAccion> AccionesConfPequenas() {
    // The initialisers must keep the member order of TDeclaracionAccion. Each entry fills either
    // `ventana` or `ejecutar`, not both. `panel` and `lugar` go together as the menu place, so a
    // new entry needs a `lugar` not yet taken in its panel; RegistrarAdmin.cpp also fills places
    // in CPHerramientas (4 and 7) and CPConfiguraciones (1). The same care applies to `funcion`,
    // which is different in every entry of both lists that sets it.
    return {{.nombre = QStringLiteral("Plazos"),
             .caption = QStringLiteral("Catálogo de Plazos"),
             .categoria = QStringLiteral("Ventas"),
             .imagen = 7,
             .panel = QStringLiteral("CPVentas"),
             .lugar = 10,
             .funcion = 10,
             .modulos = {ModCatalogoDePlazos, ModControlDeCredito},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return new TFrmPlazos(p); }},
            {.nombre = QStringLiteral("AcCorreoMasivo"),
             .caption = QStringLiteral("Correo Masivo"),
             .categoria = QStringLiteral("Herramientas"),
             .imagen = 92,
             .panel = QStringLiteral("CPHerramientas"),
             .lugar = 1,
             .funcion = 63,
             .modulos = {ModCorreoMasivo},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return new TFrmCorreoMasivo(p); }},
            {.nombre = QStringLiteral("AcReinicializar"),
             .caption = QStringLiteral("Reinicializar Datos"),
             .categoria = QStringLiteral("Herramientas"),
             .imagen = 97,
             .panel = QStringLiteral("CPHerramientas"),
             .lugar = 6,
             .funcion = 68,
             .modulos = {ModReinicializarDatos},
             .ejecutar = [](TFrmPrincipal&) { FrmReiniciacion->exec(); }},
            {.nombre = QStringLiteral("AcSucursales"),
             .caption = QStringLiteral("Configuración Sucursales"),
             .categoria = QStringLiteral("Configuraciones"),
             .imagen = 105,
             .panel = QStringLiteral("CPConfiguraciones"),
             .lugar = 4,
             .funcion = 73,
             .modulos = {ModConfiguracionSucursales},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return new TFrmSucursales(p); }},
            {.nombre = QStringLiteral("AcMultiempresa"),
             .caption = QStringLiteral("Configuración Multiempresa"),
             .categoria = QStringLiteral("Configuraciones"),
             .imagen = 106,
             .panel = QStringLiteral("CPConfiguraciones"),
             .lugar = 5,
             .funcion = 74,
             .modulos = {ModConfiguracionMultiempresa},
             .soloPrincipal = true,
             .ejecutar =
                 [](TFrmPrincipal&) {
                     // The same dialog object serves every run, so Leer is called each time. It
                     // has to come first: exec returns only when the dialog closes, too late for
                     // anything it should have shown.
                     FrmMultiEmpresa->Leer();
                     FrmMultiEmpresa->exec();
                 }},
            {.nombre = QStringLiteral("AcMonedero"),
             .caption = QStringLiteral("Configuración Monedero Electrónico"),
             .categoria = QStringLiteral("Configuraciones"),
             .imagen = 107,
             .panel = QStringLiteral("CPConfiguraciones"),
             .lugar = 6,
             .funcion = 75,
             .modulos = {ModConfiguracionMonederoElectronico},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return new TFrmMonederoElectronico(p); }},
            {.nombre = QStringLiteral("AcMercadotecnia"),
             .caption = QStringLiteral("Configuración Mercadotecnia"),
             .categoria = QStringLiteral("Configuraciones"),
             .imagen = 108,
             .panel = QStringLiteral("CPConfiguraciones"),
             .lugar = 7,
             .funcion = 76,
             .modulos = {ModConfiguracionMercadotecnia},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return new TFrmMercadotecnia(p); }},
            {.nombre = QStringLiteral("AcTipoDeCambio"),
             .caption = QStringLiteral("Configuración Tipo de Cambio"),
             .categoria = QStringLiteral("Configuraciones"),
             .imagen = 109,
             .panel = QStringLiteral("CPConfiguraciones"),
             .lugar = 8,
             .funcion = 77,
             .modulos = {ModConfiguracionTipoDeCambio},
             .ejecutar = [](TFrmPrincipal&) { FrmTipoDeCambio->exec(); }},
            {.nombre = QStringLiteral("AcCamposOrdenes"),
             .caption = QStringLiteral("Configuración Campos Órdenes de Trabajo"),
             .categoria = QStringLiteral("Configuraciones"),
             .imagen = 110,
             .panel = QStringLiteral("CPConfiguraciones"),
             .lugar = 9,
             .funcion = 78,
             .modulos = {ModConfiguracionCamposOrdenesDeTrabajo},
             .ejecutar = [](TFrmPrincipal&) { FrmCamposOrdenDeTrabajo->exec(); }}};
}

} // namespace

// Meant to run once: a second call would declare every action again and point the globals at new
// dialogs, leaving the earlier ones without a pointer here.
void RegistrarConfPequenas(TFrmPrincipal& p) {
    for (const TDeclaracionAccion& d : AccionesConfPequenas())
        p.Declarar(d);
    // The dialogs can be created after the loop because the lambdas capture no pointer; they look
    // the global up when they run. Moving a dialog's creation out of this function means making
    // sure it still happens before its action can be used.
    FrmTipoDeCambio = new TFrmTipoDeCambio(p, &p);
    FrmCamposOrdenDeTrabajo = new TFrmCamposOrdenDeTrabajo(p, &p);
    FrmMultiEmpresa = new TFrmMultiEmpresa(p, &p);
    FrmReiniciacion = new TFrmReiniciacion(p, &p);
    // No action in the list above opens this dialog; it is created here so that the global is set
    // for whoever uses it.
    FrmCorreosCorreoMasivo = new TFrmCorreosCorreoMasivo(p, &p);
    // Also without an action of its own, and unlike the dialogs above it receives the main window
    // only as a pointer.
    FrmEsperaSubiendoDatos = new TFrmEsperaSubiendoDatos(&p);
}

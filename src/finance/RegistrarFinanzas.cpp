#include "finance/RegistrarFinanzas.h"

#include "finance/FrmActivos.h"
#include "finance/FrmAddBancos.h"
#include "finance/FrmCategoriasFinanzas.h"
#include "finance/FrmChequesPre.h"
#include "finance/FrmCuentasBancos.h"
#include "finance/FrmEgresos.h"
#include "finance/FrmFinanzas.h"
#include "finance/FrmModActivos.h"
#include "finance/FrmModMovimientos.h"
#include "finance/FrmModPasivos.h"
#include "finance/FrmMovCheques.h"
#include "finance/FrmMovCuentas.h"
#include "finance/FrmMovPasivos.h"
#include "finance/SaldosAlCerrar.h"
#include "shell/FrmPrincipal.h"

namespace {

// Liabilities and the finance summary are one window.
TFrmModulo* AbrirFinanzas(TFrmPrincipal& p) {
    return FrmFinanzas = new TFrmFinanzas(p);
}

// What the main window shows of this part: menu places, search numbers, rights and shortcuts.
QList<TDeclaracionAccion> AccionesFinanzas() {
    return {
        {.nombre = QStringLiteral("AcEgresos"),
         .caption = QStringLiteral("Egresos y Otros Ingresos"),
         .categoria = QStringLiteral("Finanzas"),
         .imagen = 31,
         .panel = QStringLiteral("CPFinanzas"),
         .lugar = 1,
         .funcion = 20,
         .modulos = {ModFinanzas, ModEgresosYOtrosIngresos},
         // Its "Categorías" is the main window's action, with the rights over the categories.
         .ventana = [](TFrmPrincipal& p) -> TFrmModulo* {
             return FrmEgresos = new TFrmEgresos(p, p.Accion(QStringLiteral("AcCategoriasfinanzas")));
         }},
        {.nombre = QStringLiteral("AcMovimientosCuentas"),
         .caption = QStringLiteral("Movimientos en Cuentas"),
         .categoria = QStringLiteral("Finanzas"),
         .imagen = 32,
         .panel = QStringLiteral("CPFinanzas"),
         .lugar = 2,
         .funcion = 21,
         .modulos = {ModFinanzas, ModMovimientosEnCuentas},
         .ventana = [](TFrmPrincipal& p) -> TFrmModulo* {
             return FrmMovCuentas = new TFrmMovCuentas(p, p.Accion(QStringLiteral("AcCuentas")));
         }},
        {.nombre = QStringLiteral("AcChequesPre"),
         .caption = QStringLiteral("Control de Cheques Prefechados"),
         .categoria = QStringLiteral("Finanzas"),
         .imagen = 33,
         .panel = QStringLiteral("CPFinanzas"),
         .lugar = 3,
         .funcion = 22,
         .modulos = {ModFinanzas, ModControlDeChequesPrefechados},
         .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return FrmChequesPre = new TFrmChequesPre(p); }},
        {.nombre = QStringLiteral("AcCuentas"),
         .caption = QStringLiteral("Catálogo de Cuentas"),
         .categoria = QStringLiteral("Finanzas"),
         .imagen = 34,
         .panel = QStringLiteral("CPFinanzas"),
         .lugar = 4,
         .funcion = 23,
         .modulos = {ModFinanzas, ModCatalogoDeCuentas},
         .ventana = [](TFrmPrincipal& p) -> TFrmModulo* {
             return FrmCuentasBancos = new TFrmCuentasBancos(p);
         }},
        {.nombre = QStringLiteral("AcCatalogoActivos"),
         .caption = QStringLiteral("Catálogo de Activos"),
         .categoria = QStringLiteral("Finanzas"),
         .imagen = 35,
         .panel = QStringLiteral("CPFinanzas"),
         .lugar = 5,
         .modulos = {ModFinanzas, ModCatalogoDeActivos},
         .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return new TFrmActivos(p); }},
        {.nombre = QStringLiteral("AcPasivos"),
         .caption = QStringLiteral("Control de Pasivos"),
         .categoria = QStringLiteral("Finanzas"),
         .imagen = 36,
         .panel = QStringLiteral("CPFinanzas"),
         .lugar = 6,
         .funcion = 24,
         .modulos = {ModFinanzas, ModControlDePasivos},
         .ventana = AbrirFinanzas},
        {.nombre = QStringLiteral("AcFinanzas"),
         .caption = QStringLiteral("Finanzas"),
         .categoria = QStringLiteral("Finanzas"),
         .imagen = 37,
         .ventana = AbrirFinanzas},
        {.nombre = QStringLiteral("AcCategoriasfinanzas"),
         .caption = QStringLiteral("Categorías"),
         .categoria = QStringLiteral("Finanzas"),
         .imagen = 39,
         .modulos = {ModFinanzas, ModCategorias},
         .ejecutar = [](TFrmPrincipal&) {
             if (FrmEgresos)
                 FrmEgresos->CerrarHerramientas();
             if (FrmCategoriasFinanzas)
                 FrmCategoriasFinanzas->exec();
         }}};
}

} // namespace

void RegistrarFinanzas(TFrmPrincipal& p) {
    for (const TDeclaracionAccion& d : AccionesFinanzas())
        p.Declarar(d);
    // The editors read their lists when shown, so they are made before anyone logs in.
    FrmModMovimientos = new TFrmModMovimientos(p, &p);
    FrmCategoriasFinanzas = new TFrmCategoriasFinanzas(p, &p);
    FrmAddBancos = new TFrmAddBancos(p, &p);
    FrmModActivos = new TFrmModActivos(p, &p);
    FrmModPasivos = new TFrmModPasivos(p, &p);
    FrmMovPasivos = new TFrmMovPasivos(p, &p);
    FrmMovCheques = new TFrmMovCheques(p, &p);

    p.TareasAlCerrar.push_back({QStringLiteral("SaldosAlCerrar"),
                                [](TContexto& ctx, TAvanceInicio&) { GuardarSaldosAlCerrar(ctx); }});
}

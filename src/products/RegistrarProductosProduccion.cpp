/*
 * Adds the vehicle catalogue, the materials and the production windows to the main window and
 * makes the two dialogs they share. The declarations come from one list and are handed to Declarar
 * in order; the dialogs are made after that. An action's lambda runs later and picks up the dialog
 * pointer at that moment, so the order here does no harm.
 */
#include "products/RegistrarProductosProduccion.h"

#include "products/FrmMarcas.h"
#include "products/FrmMateriales.h"
#include "products/FrmOrdenProduccion.h"
#include "products/FrmProductoTerminado.h"
#include "shell/FrmPrincipal.h"

namespace {

// What the main window shows of this part: menu places, search numbers, rights and shortcuts.
QList<TDeclaracionAccion> AccionesProductosProduccion() {
    // Where an entry lists rights, ModProduccion comes first and the window's own right second;
    // keep the pair when adding a production window. Fields not named keep their defaults, as
    // `panel`, `lugar` and `funcion` do for AcProdTerminado. The fields must stay in the order of
    // the struct's declaration.
    return {{.nombre = QStringLiteral("AcMarcasModelosMotores"),
             .caption = QStringLiteral("Marcas, Modelos y Motores"),
             .categoria = QStringLiteral("Inventarios"),
             .imagen = 28,
             .alInicio = true,
             .panel = QStringLiteral("CPInventarios"),
             .lugar = 9,
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return new TFrmMarcas(p); }},
            {.nombre = QStringLiteral("AcOrdenProduccion"),
             .caption = QStringLiteral("Órdenes de Producción"),
             .categoria = QStringLiteral("Produccion"),
             .imagen = 41,
             .panel = QStringLiteral("CPProduccion"),
             .lugar = 1,
             .funcion = 26,
             .modulos = {ModProduccion, ModOrdenesDeProduccion},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return new TFrmOrdenProduccion(p); }},
            {.nombre = QStringLiteral("AcAsignacionMateriales"),
             .caption = QStringLiteral("Asignación de Materiales"),
             .categoria = QStringLiteral("Produccion"),
             .imagen = 42,
             .panel = QStringLiteral("CPProduccion"),
             .lugar = 2,
             .funcion = 27,
             .modulos = {ModProduccion, ModAsignacionDeMateriales},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return new TFrmAsignacionMateriales(p); }},
            {.nombre = QStringLiteral("AcMateriales"),
             .caption = QStringLiteral("Catálogo de Materiales"),
             .categoria = QStringLiteral("Produccion"),
             .imagen = 43,
             .panel = QStringLiteral("CPProduccion"),
             .lugar = 3,
             .funcion = 28,
             .modulos = {ModProduccion, ModCatalogoDeMateriales},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* {
                 auto* v = new TFrmCatMateriales(p);
                 // The categories action is the last entry of this list, yet it can be found here
                 // because the lookup waits until the window is made. Its name must match the
                 // declared one exactly.
                 v->AgregarAccionPanel(p.Accion(QStringLiteral("AcCatCategoriasMateriales")));
                 return v;
             }},
            {.nombre = QStringLiteral("AcProdTerminado"),
             .caption = QStringLiteral("Producto Terminado"),
             .categoria = QStringLiteral("Produccion"),
             .imagen = 44,
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return new TFrmProductoTerminado(p); }},
            {.nombre = QStringLiteral("AcCatCategoriasMateriales"),
             .caption = QStringLiteral("Categorías Materiales"),
             .categoria = QStringLiteral("Produccion"),
             .imagen = 45,
             .modulos = {ModProduccion, ModCategoriasMateriales},
             .ejecutar = [](TFrmPrincipal&) {
                 // The one dialog made at registration is shown modally each time; with a null
                 // pointer nothing happens.
                 if (FrmCategMateriales)
                     FrmCategMateriales->exec();
             }}};
}

} // namespace

void RegistrarProductosProduccion(TFrmPrincipal& p) {
    for (const TDeclaracionAccion& d : AccionesProductosProduccion())
        p.Declarar(d);
    // Both get the main window as their second argument, like the long-lived dialogs of the
    // product part.
    FrmBuscaOrdenesProd = new TFrmBuscaOrdenesProd(p, &p);
    FrmCategMateriales = new TFrmCategMateriales(p, &p);
}

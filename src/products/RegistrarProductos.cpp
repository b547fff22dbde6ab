/*
 * Puts the product and catalogue actions on the main window and makes the dialogs their windows
 * share. A list of declarations is fed to Declarar: an entry with `ventana` hands back a new
 * window, one with `ejecutar` runs a dialog or a function instead. Action names tie the parts
 * together, since editors, notices and the global search reach a window through the name it was
 * declared under. Pointers such as FrmFamilias give other code the window or dialog in use, and
 * the long-lived dialogs exist only after RegistrarProductos has run. That function also leaves
 * callbacks on the main window, for its start-up tasks, its search and its notices.
 */
#include "products/RegistrarProductos.h"

#include "platform/ui/Dialogs.h"
#include "products/AutorizarAvisos.h"
#include "products/AvisosInventarios.h"
#include "products/ClavesSAT.h"
#include "products/FrmAlmacenes.h"
#include "products/FrmBuscaProductos.h"
#include "products/FrmBuscaVendedores.h"
#include "products/FrmCatVendedores.h"
#include "products/FrmCodigosDeBarraExtras.h"
#include "products/FrmExistenciasAlmacenes.h"
#include "products/FrmFamilias.h"
#include "products/FrmHistCostos.h"
#include "products/FrmHistTraspasos.h"
#include "products/FrmHistorialInvFisicos.h"
#include "products/FrmInventarioFisico.h"
#include "products/FrmMotivosMermas.h"
#include "products/FrmOfertas.h"
#include "products/FrmPreciosMasivos.h"
#include "products/FrmProductos.h"
#include "products/FrmQuickPRod.h"
#include "products/FrmSeleccionClaveSAT.h"
#include "products/FrmSeleccionUnidad.h"
#include "products/FrmTraspasoAlmacenes.h"
#include "products/FrmTraspasoProductos.h"
#include "products/IntercambioCatalogoAcciones.h"
#include "products/Producto.h"
#include "products/RegistrarProductosProduccion.h"
#include "shell/FrmPrincipal.h"

#include <QAction>
#include <QLineEdit>

namespace {

// What the main window shows of this part: menu places, search numbers, rights and shortcuts.
QList<TDeclaracionAccion> AccionesProductos() {
    // Designated initialisers must follow the order in which TDeclaracionAccion declares its
    // members, so a new field goes into its place there and not at the end. A member left out
    // keeps its default, as `panel`, `lugar` and `funcion` do for AcAjustes. `nombre` is more than
    // a label: Accion, Permitida and AbrirRegistrada are called with it, so renaming AcProductos
    // here means changing the strings in VerProductos and AcProductosExecute too.
    return {{.nombre = QStringLiteral("Action1"),
             .caption = QStringLiteral("Catálogo de Vendedores/Repartidores"),
             .categoria = QStringLiteral("Ventas"),
             .imagen = 9,
             .panel = QStringLiteral("CPVentas"),
             .lugar = 12,
             .funcion = 12,
             .modulos = {ModCatalogoDeVendedoresRepartidores},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return new TFrmCatVendedores(p); }},
            {.nombre = QStringLiteral("AcProductos"),
             .caption = QStringLiteral("Catálogo de Productos"),
             .categoria = QStringLiteral("Inventarios"),
             .imagen = 22,
             .panel = QStringLiteral("CPInventarios"),
             .lugar = 1,
             .funcion = 13,
             .modulos = {ModCatalogoDeProductos},
             // Every run opens one more editor; FrmProductos is the newest.
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* {
                 auto* editor = new TFrmProductos(p);
                 // The editor starts other modules by action name through this callback and needs
                 // no knowledge of their windows. A name for which Accion gives null is ignored.
                 // The main window is captured by reference, so it must outlive the editor.
                 editor->EjecutarModulo = [&p](const QString& accion) {
                     if (QAction* a = p.Accion(accion))
                         a->trigger();
                 };
                 // Its launchers of other modules work only for a user with those modules' rights.
                 for (QAction* propia : {editor->AcFamiliasyCategorias, editor->AcTraspasosProds})
                     if (QAction* a = p.Accion(propia->objectName())) {
                         // The state is copied once by hand because enabledChanged reports only
                         // later changes; without this line a launcher would stay enabled for a
                         // user whose main action was already disabled when the editor opened. The
                         // pairing relies on the editor's action having the same objectName as the
                         // declared one.
                         propia->setEnabled(a->isEnabled());
                         // With the editor's own action as receiver, Qt drops the connection when
                         // that action is destroyed, so a closed editor leaves nothing behind on
                         // the main action.
                         QObject::connect(a, &QAction::enabledChanged, propia, &QAction::setEnabled);
                     }
                 FrmProductos = editor;
                 return editor;
             }},
            {.nombre = QStringLiteral("AcAjustes"),
             .caption = QStringLiteral("Ajustes"),
             .categoria = QStringLiteral("Inventarios"),
             .imagen = 23,
             .modulos = {ModAjustes},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return new TFrmQuickPRod(p); }},
            {.nombre = QStringLiteral("AcInventarioFisico"),
             .caption = QStringLiteral("Inventario Físico"),
             .categoria = QStringLiteral("Inventarios"),
             .imagen = 24,
             .panel = QStringLiteral("CPInventarios"),
             .lugar = 4,
             .funcion = 16,
             .modulos = {ModInventarioFisico},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* {
                 auto* v = new TFrmInventarioFisico(p);
                 // AcCatMermas is declared further down this list. The lookup can still find it
                 // because it happens when the window is made, not while the list is being built.
                 v->AgregarAccionPanel(p.Accion(QStringLiteral("AcCatMermas")));
                 // The assignment is also the return value, so the shared pointer and the caller
                 // get the same window.
                 return FrmInventarioFisico = v;
             }},
            {.nombre = QStringLiteral("AcTraspasoAlmacenes"),
             .caption = QStringLiteral("Traspasos entre Almacenes"),
             .categoria = QStringLiteral("Inventarios"),
             .imagen = 25,
             .panel = QStringLiteral("CPInventarios"),
             .lugar = 5,
             .funcion = 17,
             .modulos = {ModTraspasosEntreAlmacenes},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* {
                 // Each call replaces the pointer, so code that goes through FrmTraspasoAlmacenes
                 // reaches the window made last.
                 return FrmTraspasoAlmacenes = new TFrmTraspasoAlmacenes(p);
             }},
            {.nombre = QStringLiteral("AcHistTraspasos"),
             .caption = QStringLiteral("Historial Traspasos"),
             .categoria = QStringLiteral("Inventarios"),
             .imagen = 26,
             .panel = QStringLiteral("CPVentas"),
             .lugar = 6,
             .funcion = 6,
             .modulos = {ModHistorialTraspasos},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* {
                 return FrmHistTraspasos = new TFrmHistTraspasos(p);
             }},
            {.nombre = QStringLiteral("AcFamiliasyCategorias"),
             .caption = QStringLiteral("Catálogo de Familias"),
             .categoria = QStringLiteral("Inventarios"),
             .imagen = 27,
             .panel = QStringLiteral("CPInventarios"),
             .lugar = 7,
             .funcion = 85,
             .modulos = {ModCatalogoDeFamilias},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return FrmFamilias = new TFrmFamilias(p); },
             .abierta = &TContexto::FamiliasOpen},
            {.nombre = QStringLiteral("AcTraspasosProds"),
             .caption = QStringLiteral("Traspaso entre Productos"),
             .categoria = QStringLiteral("Inventarios"),
             .imagen = 29,
             .modulos = {ModTraspasoEntreProductos},
             .ejecutar =
                 [](TFrmPrincipal&) {
                     // The dialog is made in RegistrarProductos, after the actions are declared; a
                     // null pointer makes the action do nothing. exec() is modal and returns only
                     // when the dialog closes, and the next run shows the same object again.
                     if (FrmTraspasoProductos)
                         FrmTraspasoProductos->exec();
                 }},
            {.nombre = QStringLiteral("AcCatMermas"),
             .caption = QStringLiteral("Catálogo de Motivos Mermas"),
             .categoria = QStringLiteral("Inventarios"),
             .imagen = 30,
             .modulos = {ModCatalogoDeMotivosMermas},
             .ejecutar =
                 [](TFrmPrincipal&) {
                     // The same action is placed on the physical inventory's panel, so this dialog
                     // can be opened from there as well as from the main window.
                     if (FrmMotivosMermas)
                         FrmMotivosMermas->exec();
                 }},
            {.nombre = QStringLiteral("AcOfertas"),
             .caption = QStringLiteral("Ofertas"),
             .categoria = QStringLiteral("Herramientas"),
             .imagen = 93,
             .panel = QStringLiteral("CPHerramientas"),
             .lugar = 2,
             .funcion = 64,
             .modulos = {ModOfertas},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return FrmOfertas = new TFrmOfertas(p); }},
            {.nombre = QStringLiteral("PreciosMasivos"),
             .caption = QStringLiteral("Cambio Masivo de Precios"),
             .categoria = QStringLiteral("Herramientas"),
             .imagen = 94,
             .panel = QStringLiteral("CPHerramientas"),
             .lugar = 3,
             .funcion = 65,
             .modulos = {ModCambioMasivoDePrecios},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return new TFrmPreciosMasivos(p); }},
            {.nombre = QStringLiteral("AcExportarProds"),
             .caption = QStringLiteral("Exportar Catálogo"),
             .categoria = QStringLiteral("Herramientas"),
             .imagen = 99,
             .modulos = {ModExportarCatalogo, ModCatalogoEnLinea},
             .ejecutar = [](TFrmPrincipal& p) { AcExportarProdsExecute(p, &p); }},
            {.nombre = QStringLiteral("AcActualizarProds"),
             .caption = QStringLiteral("Actualizar Catálogo"),
             .categoria = QStringLiteral("Herramientas"),
             .imagen = 100,
             .modulos = {ModActualizarCatalogo, ModCatalogoEnLinea},
             .ejecutar = [](TFrmPrincipal& p) { AcActualizarProdsExecute(p, &p); }},
            {.nombre = QStringLiteral("AcAlmacenes"),
             .caption = QStringLiteral("Configuración Almacenes"),
             .categoria = QStringLiteral("Configuraciones"),
             .imagen = 112,
             .panel = QStringLiteral("CPConfiguraciones"),
             .lugar = 11,
             .funcion = 80,
             .modulos = {ModConfiguracionAlmacenes},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return FrmAlmacenes = new TFrmAlmacenes(p); }}};
}

} // namespace

void RegistrarProductos(TFrmPrincipal& p) {
    // Actions are declared before any dialog is made, in list order. The lambdas read the dialog
    // pointers when they run, so they see the objects created below.
    for (const TDeclaracionAccion& d : AccionesProductos())
        p.Declarar(d);
    FrmBuscaProductos = new TFrmBuscaProductos(p, &p);
    // The product editor's companions: hidden when closed and reused by every editor.
    FrmSeleccionUnidad = new TFrmSeleccionUnidad(p, &p);
    FrmCodigosDeBarraExtras = new TFrmCodigosDeBarraExtras(p, &p);
    FrmHistCostos = new TFrmHistCostos(p, &p);
    FrmSeleccionClaveSAT = new TFrmSeleccionClaveSAT(p, &p);
    // After the picker: the transfer registers itself as one of its callers.
    FrmTraspasoProductos = new TFrmTraspasoProductos(p, &p);
    // The other dialogs that live as long as the main window.
    FrmMotivosMermas = new TFrmMotivosMermas(p, &p);
    FrmBuscaVendedores = new TFrmBuscaVendedores(p, &p);
    FrmExistenciasAlmacenes = new TFrmExistenciasAlmacenes(p, &p);
    FrmHistorialInvFisicos = new TFrmHistorialInvFisicos(p, &p);
    // Production has its own list and its own shared dialogs, and its actions are declared after
    // the ones above.
    RegistrarProductosProduccion(p);
    // The global search shows a found product as a notice's product list does: the editor
    // listing it alone.
    p.AccionesBuscar.MostrarProducto = [](TFrmPrincipal& principal, qint64 id) {
        // VerProductos is read when a product is found, not now, so it may be assigned further
        // down. The id becomes a list of one: 57 is passed on as the text "57", and the rights
        // check there applies to the search too.
        principal.AccionesAvisos.VerProductos(principal, QString::number(id));
    };
    // Tasks are appended, so the day's notices stand before the key catalogue check in the queue.
    // The progress argument is not used by either.
    p.TareasInicio.push_back({QStringLiteral("AvisosInicioDelDia"),
                              [](TContexto& ctx, TAvanceInicio&) { AvisosInicioDelDia(ctx); }});
    // A shop that invoices is told once a start while the authority's key catalogue is not loaded.
    p.TareasInicio.push_back({QStringLiteral("CatalogoClavesSAT"), [](TContexto& ctx, TAvanceInicio&) {
                                  // The order of the two conditions matters: with ConfTipoFactura
                                  // at 0 the && stops there and the key catalogue is not consulted
                                  // at all.
                                  if (ctx.ConfTipoFactura != 0 && TClavesSAT(ctx).SoloClaveGenerica())
                                      platform::ui::dialogs().message(TClavesSAT::AvisoSinCatalogo(),
                                                                      platform::ui::Icon::Warning);
                              }});
    // The notices call these through members of the main window, so the code that shows a notice
    // needs no header of the product part.
    p.AccionesAvisos.AutorizarTraspaso = AutorizarTraspaso;
    p.AccionesAvisos.AutorizarCompra = AutorizarCompra;
    // Takes the ids as one text and leaves their interpretation to the editor's filter box.
    // Without the rights it ends silently, before any window is opened.
    p.AccionesAvisos.VerProductos = [](TFrmPrincipal& principal, const QString& ids) {
        // The notice reaches every user it was sent to; the editor only those with its rights.
        if (!principal.Permitida(QStringLiteral("AcProductos")))
            return;
        // The registered name is used instead of a new TFrmProductos, so the launcher wiring in
        // the declaration's factory is not bypassed. A null result ends the call.
        TFrmModulo* editor = principal.AbrirRegistrada(QStringLiteral("AcProductos"));
        if (!editor)
            return;
        // The box is found by its object name, so renaming TxtFiltroConjunto in the editor would
        // leave the window open but unfiltered, with no error. setText replaces an earlier filter
        // and emits textChanged but not textEdited; a filter listening only to the latter would
        // not react.
        if (auto* filtro = editor->findChild<QLineEdit*>(QStringLiteral("TxtFiltroConjunto")))
            filtro->setText(ids);
    };
}

// Goes by the declared name, so it has an effect only after RegistrarProductos has declared the
// action.
void AcProductosExecute(TFrmPrincipal& p) {
    p.AbrirRegistrada(QStringLiteral("AcProductos"));
}

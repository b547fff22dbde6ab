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

void RegistrarCatalogos(TFrmPrincipal& p) {
    p.RegistrarVentana(
        QStringLiteral("AcFamiliasyCategorias"),
        [&p]() -> TFrmModulo* { return FrmFamilias = new TFrmFamilias(p); }, &TContexto::FamiliasOpen);
    p.RegistrarVentana(QStringLiteral("AcAlmacenes"),
                       [&p]() -> TFrmModulo* { return FrmAlmacenes = new TFrmAlmacenes(p); });
    FrmMotivosMermas = new TFrmMotivosMermas(p, &p);
    p.Conectar(QStringLiteral("AcCatMermas"), [] {
        if (FrmMotivosMermas)
            FrmMotivosMermas->exec();
    });
    p.RegistrarVentana(QStringLiteral("AcOfertas"),
                       [&p]() -> TFrmModulo* { return FrmOfertas = new TFrmOfertas(p); });
    p.RegistrarVentana(QStringLiteral("Action1"), [&p]() -> TFrmModulo* { return new TFrmCatVendedores(p); });
    FrmBuscaVendedores = new TFrmBuscaVendedores(p, &p);
}

void RegistrarAjustes(TFrmPrincipal& p) {
    FrmExistenciasAlmacenes = new TFrmExistenciasAlmacenes(p, &p);
    p.RegistrarVentana(QStringLiteral("AcAjustes"), [&p]() -> TFrmModulo* { return new TFrmQuickPRod(p); });
    p.RegistrarVentana(QStringLiteral("PreciosMasivos"),
                       [&p]() -> TFrmModulo* { return new TFrmPreciosMasivos(p); });
}

void RegistrarInventarios(TFrmPrincipal& p) {
    p.RegistrarVentana(QStringLiteral("AcInventarioFisico"), [&p]() -> TFrmModulo* {
        auto* v = new TFrmInventarioFisico(p);
        v->AgregarAccionPanel(p.Accion(QStringLiteral("AcCatMermas")));
        return FrmInventarioFisico = v;
    });
    FrmHistorialInvFisicos = new TFrmHistorialInvFisicos(p, &p);
}

void RegistrarTraspasos(TFrmPrincipal& p) {
    p.RegistrarVentana(QStringLiteral("AcTraspasoAlmacenes"),
                       [&p]() -> TFrmModulo* { return FrmTraspasoAlmacenes = new TFrmTraspasoAlmacenes(p); });
    p.RegistrarVentana(QStringLiteral("AcHistTraspasos"),
                       [&p]() -> TFrmModulo* { return FrmHistTraspasos = new TFrmHistTraspasos(p); });
}

// What the main window shows of this part: menu places, search numbers, rights and shortcuts.
QList<TDeclaracionAccion> AccionesProductos() {
    return {{.nombre = QStringLiteral("Action1"),
             .caption = QStringLiteral("Catálogo de Vendedores/Repartidores"),
             .categoria = QStringLiteral("Ventas"),
             .imagen = 9,
             .panel = QStringLiteral("CPVentas"),
             .lugar = 12,
             .funcion = 12,
             .modulos = {ModCatalogoDeVendedoresRepartidores}},
            {.nombre = QStringLiteral("AcProductos"),
             .caption = QStringLiteral("Catálogo de Productos"),
             .categoria = QStringLiteral("Inventarios"),
             .imagen = 22,
             .panel = QStringLiteral("CPInventarios"),
             .lugar = 1,
             .funcion = 13,
             .modulos = {ModCatalogoDeProductos}},
            {.nombre = QStringLiteral("AcAjustes"),
             .caption = QStringLiteral("Ajustes"),
             .categoria = QStringLiteral("Inventarios"),
             .imagen = 23,
             .modulos = {ModAjustes}},
            {.nombre = QStringLiteral("AcInventarioFisico"),
             .caption = QStringLiteral("Inventario Físico"),
             .categoria = QStringLiteral("Inventarios"),
             .imagen = 24,
             .panel = QStringLiteral("CPInventarios"),
             .lugar = 4,
             .funcion = 16,
             .modulos = {ModInventarioFisico}},
            {.nombre = QStringLiteral("AcTraspasoAlmacenes"),
             .caption = QStringLiteral("Traspasos entre Almacenes"),
             .categoria = QStringLiteral("Inventarios"),
             .imagen = 25,
             .panel = QStringLiteral("CPInventarios"),
             .lugar = 5,
             .funcion = 17,
             .modulos = {ModTraspasosEntreAlmacenes}},
            {.nombre = QStringLiteral("AcHistTraspasos"),
             .caption = QStringLiteral("Historial Traspasos"),
             .categoria = QStringLiteral("Inventarios"),
             .imagen = 26,
             .panel = QStringLiteral("CPVentas"),
             .lugar = 6,
             .funcion = 6,
             .modulos = {ModHistorialTraspasos}},
            {.nombre = QStringLiteral("AcFamiliasyCategorias"),
             .caption = QStringLiteral("Catálogo de Familias"),
             .categoria = QStringLiteral("Inventarios"),
             .imagen = 27,
             .panel = QStringLiteral("CPInventarios"),
             .lugar = 7,
             .funcion = 85,
             .modulos = {ModCatalogoDeFamilias}},
            {.nombre = QStringLiteral("AcTraspasosProds"),
             .caption = QStringLiteral("Traspaso entre Productos"),
             .categoria = QStringLiteral("Inventarios"),
             .imagen = 29,
             .modulos = {ModTraspasoEntreProductos}},
            {.nombre = QStringLiteral("AcCatMermas"),
             .caption = QStringLiteral("Catálogo de Motivos Mermas"),
             .categoria = QStringLiteral("Inventarios"),
             .imagen = 30,
             .modulos = {ModCatalogoDeMotivosMermas}},
            {.nombre = QStringLiteral("AcOfertas"),
             .caption = QStringLiteral("Ofertas"),
             .categoria = QStringLiteral("Herramientas"),
             .imagen = 93,
             .panel = QStringLiteral("CPHerramientas"),
             .lugar = 2,
             .funcion = 64,
             .modulos = {ModOfertas}},
            {.nombre = QStringLiteral("PreciosMasivos"),
             .caption = QStringLiteral("Cambio Masivo de Precios"),
             .categoria = QStringLiteral("Herramientas"),
             .imagen = 94,
             .panel = QStringLiteral("CPHerramientas"),
             .lugar = 3,
             .funcion = 65,
             .modulos = {ModCambioMasivoDePrecios}},
            {.nombre = QStringLiteral("AcExportarProds"),
             .caption = QStringLiteral("Exportar Catálogo"),
             .categoria = QStringLiteral("Herramientas"),
             .imagen = 99,
             .modulos = {ModExportarCatalogo, ModCatalogoEnLinea}},
            {.nombre = QStringLiteral("AcActualizarProds"),
             .caption = QStringLiteral("Actualizar Catálogo"),
             .categoria = QStringLiteral("Herramientas"),
             .imagen = 100,
             .modulos = {ModActualizarCatalogo, ModCatalogoEnLinea}},
            {.nombre = QStringLiteral("AcAlmacenes"),
             .caption = QStringLiteral("Configuración Almacenes"),
             .categoria = QStringLiteral("Configuraciones"),
             .imagen = 112,
             .panel = QStringLiteral("CPConfiguraciones"),
             .lugar = 11,
             .funcion = 80,
             .modulos = {ModConfiguracionAlmacenes}}};
}

} // namespace

void RegistrarProductos(TFrmPrincipal& p) {
    for (const TDeclaracionAccion& d : AccionesProductos())
        p.Declarar(d);
    // Every run opens one more editor; FrmProductos is the newest.
    p.RegistrarVentana(QStringLiteral("AcProductos"), [&p]() -> TFrmModulo* {
        auto* editor = new TFrmProductos(p);
        editor->EjecutarModulo = [&p](const QString& accion) {
            if (QAction* a = p.Accion(accion))
                a->trigger();
        };
        FrmProductos = editor;
        return editor;
    });
    FrmBuscaProductos = new TFrmBuscaProductos(p, &p);
    // The product editor's companions: hidden when closed and reused by every editor.
    FrmSeleccionUnidad = new TFrmSeleccionUnidad(p, &p);
    FrmCodigosDeBarraExtras = new TFrmCodigosDeBarraExtras(p, &p);
    FrmHistCostos = new TFrmHistCostos(p, &p);
    FrmSeleccionClaveSAT = new TFrmSeleccionClaveSAT(p, &p);
    // After the picker: the transfer registers itself as one of its callers.
    FrmTraspasoProductos = new TFrmTraspasoProductos(p, &p);
    p.Conectar(QStringLiteral("AcTraspasosProds"), [] {
        if (FrmTraspasoProductos)
            FrmTraspasoProductos->exec();
    });
    RegistrarCatalogos(p);
    RegistrarAjustes(p);
    RegistrarInventarios(p);
    RegistrarTraspasos(p);
    RegistrarProductosProduccion(p);
    p.Conectar(QStringLiteral("AcExportarProds"), [&p] { AcExportarProdsExecute(p, &p); });
    p.Conectar(QStringLiteral("AcActualizarProds"), [&p] { AcActualizarProdsExecute(p, &p); });
    // The global search shows a found product as a notice's product list does: the editor
    // listing it alone.
    p.AccionesBuscar.MostrarProducto = [](TFrmPrincipal& principal, qint64 id) {
        principal.AccionesAvisos.VerProductos(principal, QString::number(id));
    };
    p.TareasInicio.push_back({QStringLiteral("AvisosInicioDelDia"),
                              [](TContexto& ctx, TAvanceInicio&) { AvisosInicioDelDia(ctx); }});
    // A shop that invoices is told once a start while the authority's key catalogue is not loaded.
    p.TareasInicio.push_back({QStringLiteral("CatalogoClavesSAT"), [](TContexto& ctx, TAvanceInicio&) {
                                  if (ctx.ConfTipoFactura != 0 && TClavesSAT(ctx).SoloClaveGenerica())
                                      platform::ui::dialogs().message(TClavesSAT::AvisoSinCatalogo(),
                                                                      platform::ui::Icon::Warning);
                              }});
    p.AccionesAvisos.AutorizarTraspaso = AutorizarTraspaso;
    p.AccionesAvisos.AutorizarCompra = AutorizarCompra;
    p.AccionesAvisos.VerProductos = [](TFrmPrincipal& principal, const QString& ids) {
        TFrmModulo* editor = principal.AbrirRegistrada(QStringLiteral("AcProductos"));
        if (!editor)
            return;
        if (auto* filtro = editor->findChild<QLineEdit*>(QStringLiteral("TxtFiltroConjunto")))
            filtro->setText(ids);
    };
}

void AcProductosExecute(TFrmPrincipal& p) {
    p.AbrirRegistrada(QStringLiteral("AcProductos"));
}

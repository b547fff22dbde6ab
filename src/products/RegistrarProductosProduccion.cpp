#include "products/RegistrarProductosProduccion.h"

#include "products/FrmMarcas.h"
#include "products/FrmMateriales.h"
#include "products/FrmOrdenProduccion.h"
#include "products/FrmProductoTerminado.h"
#include "shell/FrmPrincipal.h"

namespace {

// What the main window shows of this part: menu places, search numbers, rights and shortcuts.
QList<TDeclaracionAccion> AccionesProductosProduccion() {
    return {{.nombre = QStringLiteral("AcMarcasModelosMotores"),
             .caption = QStringLiteral("Marcas, Modelos y Motores"),
             .categoria = QStringLiteral("Inventarios"),
             .imagen = 28,
             .alInicio = true,
             .panel = QStringLiteral("CPInventarios"),
             .lugar = 9},
            {.nombre = QStringLiteral("AcOrdenProduccion"),
             .caption = QStringLiteral("Órdenes de Producción"),
             .categoria = QStringLiteral("Produccion"),
             .imagen = 41,
             .panel = QStringLiteral("CPProduccion"),
             .lugar = 1,
             .funcion = 26,
             .modulos = {ModProduccion, ModOrdenesDeProduccion}},
            {.nombre = QStringLiteral("AcAsignacionMateriales"),
             .caption = QStringLiteral("Asignación de Materiales"),
             .categoria = QStringLiteral("Produccion"),
             .imagen = 42,
             .panel = QStringLiteral("CPProduccion"),
             .lugar = 2,
             .funcion = 27,
             .modulos = {ModProduccion, ModAsignacionDeMateriales}},
            {.nombre = QStringLiteral("AcMateriales"),
             .caption = QStringLiteral("Catálogo de Materiales"),
             .categoria = QStringLiteral("Produccion"),
             .imagen = 43,
             .panel = QStringLiteral("CPProduccion"),
             .lugar = 3,
             .funcion = 28,
             .modulos = {ModProduccion, ModCatalogoDeMateriales}},
            {.nombre = QStringLiteral("AcProdTerminado"),
             .caption = QStringLiteral("Producto Terminado"),
             .categoria = QStringLiteral("Produccion"),
             .imagen = 44},
            {.nombre = QStringLiteral("AcCatCategoriasMateriales"),
             .caption = QStringLiteral("Categorías Materiales"),
             .categoria = QStringLiteral("Produccion"),
             .imagen = 45,
             .modulos = {ModProduccion, ModCategoriasMateriales}}};
}

} // namespace

void RegistrarProductosProduccion(TFrmPrincipal& p) {
    for (const TDeclaracionAccion& d : AccionesProductosProduccion())
        p.Declarar(d);
    p.RegistrarVentana(QStringLiteral("AcMarcasModelosMotores"),
                       [&p]() -> TFrmModulo* { return new TFrmMarcas(p); });
    p.RegistrarVentana(QStringLiteral("AcOrdenProduccion"),
                       [&p]() -> TFrmModulo* { return new TFrmOrdenProduccion(p); });
    p.RegistrarVentana(QStringLiteral("AcProdTerminado"),
                       [&p]() -> TFrmModulo* { return new TFrmProductoTerminado(p); });
    FrmBuscaOrdenesProd = new TFrmBuscaOrdenesProd(p, &p);
    FrmCategMateriales = new TFrmCategMateriales(p, &p);
    p.Conectar(QStringLiteral("AcCatCategoriasMateriales"), [] {
        if (FrmCategMateriales)
            FrmCategMateriales->exec();
    });
    p.RegistrarVentana(QStringLiteral("AcMateriales"), [&p]() -> TFrmModulo* {
        auto* v = new TFrmCatMateriales(p);
        v->AgregarAccionPanel(p.Accion(QStringLiteral("AcCatCategoriasMateriales")));
        return v;
    });
    p.RegistrarVentana(QStringLiteral("AcAsignacionMateriales"),
                       [&p]() -> TFrmModulo* { return new TFrmAsignacionMateriales(p); });
}

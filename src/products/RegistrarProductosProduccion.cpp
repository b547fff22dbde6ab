#include "products/RegistrarProductosProduccion.h"

#include "products/FrmMarcas.h"
#include "products/FrmMateriales.h"
#include "products/FrmOrdenProduccion.h"
#include "products/FrmProductoTerminado.h"
#include "shell/FrmPrincipal.h"

void RegistrarProductosProduccion(TFrmPrincipal& p) {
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

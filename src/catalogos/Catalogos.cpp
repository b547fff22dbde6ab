#include "catalogos/Catalogos.h"

#include "catalogos/FrmAlmacenes.h"
#include "catalogos/FrmFamilias.h"
#include "catalogos/FrmMotivosMermas.h"
#include "shell/FrmPrincipal.h"

#include <QAction>

void RegistrarCatalogos(TFrmPrincipal& p) {
    const struct {
        const char* accion;
        void (*ejecutar)(TFrmPrincipal&);
    } tabla[] = {
        {"AcFamiliasyCategorias", AcFamiliasyCategoriasExecute},
        {"AcAlmacenes", AcAlmacenesExecute},
        {"AcCatMermas", AcCatMermasExecute},
    };
    for (const auto& fila : tabla)
        if (QAction* a = p.Accion(QString::fromLatin1(fila.accion)))
            QObject::connect(a, &QAction::triggered, &p, [&p, ejecutar = fila.ejecutar] { ejecutar(p); });
    FrmMotivosMermas = new TFrmMotivosMermas(p, &p);
}

void AcFamiliasyCategoriasExecute(TFrmPrincipal& p) {
    if (p.FamiliasOpen && FrmFamilias) {
        FrmFamilias->AlFrente();
        return;
    }
    if (TFrmModulo* v = p.AperturaMdi([&p] { return new TFrmFamilias(p); })) {
        FrmFamilias = static_cast<TFrmFamilias*>(v);
        p.FamiliasOpen = true;
    }
}

void AcAlmacenesExecute(TFrmPrincipal& p) {
    if (TFrmModulo* v = p.AperturaMdi([&p] { return new TFrmAlmacenes(p); }))
        FrmAlmacenes = static_cast<TFrmAlmacenes*>(v);
}

void AcCatMermasExecute(TFrmPrincipal&) {
    if (FrmMotivosMermas)
        FrmMotivosMermas->exec();
}

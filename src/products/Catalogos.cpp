/*
 * Hooks the catalogue windows and the reasons dialog up to the main window's actions; the two
 * registered windows are built in their lambdas, the dialog right here.
 */
#include "products/Catalogos.h"

#include "products/FrmAlmacenes.h"
#include "products/FrmFamilias.h"
#include "products/FrmMotivosMermas.h"
#include "shell/FrmPrincipal.h"

void RegistrarCatalogos(TFrmPrincipal& p) {
    p.RegistrarVentana(
        QStringLiteral("AcFamiliasyCategorias"),
        [&p]() -> TFrmModulo* { return FrmFamilias = new TFrmFamilias(p); }, &TContexto::FamiliasOpen);
    p.RegistrarVentana(QStringLiteral("AcAlmacenes"),
                       [&p]() -> TFrmModulo* { return FrmAlmacenes = new TFrmAlmacenes(p); });
    FrmMotivosMermas = new TFrmMotivosMermas(p, &p);
    p.Conectar(QStringLiteral("AcCatMermas"), [] {
        // The shared pointer is tested on every run, so the action does nothing while there is no
        // dialog.
        if (FrmMotivosMermas)
            FrmMotivosMermas->exec();
    });
}

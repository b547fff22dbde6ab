#include "admin/RegistrarAdmin.h"

#include "admin/FrmConfiguracion.h"
#include "admin/FrmExportaVentas.h"
#include "admin/FrmImportar.h"
#include "admin/FrmWeb.h"
#include "shell/FrmPrincipal.h"

void RegistrarConfPequenas(TFrmPrincipal& p); // RegistrarConfPequenas.cpp

void RegistrarAdmin(TFrmPrincipal& p) {
    p.RegistrarVentana(
        QStringLiteral("AcConfigGeneral"),
        [&p]() -> TFrmModulo* { return new TFrmConfiguracion(p, [&p] { p.AplicarPermisos(); }); },
        &TContexto::ConfOpen);
    RegistrarConfPequenas(p);
    p.RegistrarVentana(QStringLiteral("AcImportarDatosExcel"),
                       [&p]() -> TFrmModulo* { return new TFrmImportar(p); });
    p.RegistrarVentana(QStringLiteral("AcExportarVentas"),
                       [&p]() -> TFrmModulo* { return new TFrmExportaVentas(p); });
    for (const char* portal : {"AcSoporteEnLinea", "AcQUVOWeb"})
        p.RegistrarVentana(QString::fromLatin1(portal), [&p]() -> TFrmModulo* { return new TFrmWeb(p); });
}

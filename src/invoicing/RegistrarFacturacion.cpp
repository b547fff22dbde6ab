#include "invoicing/RegistrarFacturacion.h"

#include "invoicing/FrmComplementoINE.h"
#include "invoicing/FrmConfigFactura.h"
#include "invoicing/FrmFacturacion.h"
#include "invoicing/FrmTimbrado.h"
#include "shell/FrmPrincipal.h"

void RegistrarFacturacion(TFrmPrincipal& p) {
    FrmTimbrado = new TFrmTimbrado(p, &p);
    FrmConfigFactura = new TFrmConfigFactura(p, &p);
    FrmComplementoINE = new TFrmComplementoINE(&p);
    p.Conectar(QStringLiteral("AcFacturacion"),
               [&p] { p.AperturaMdi([&p]() -> TFrmModulo* { return AbrirFacturacion(p); }); });
    p.Conectar(QStringLiteral("AcConfFacturacion"), [] {
        if (FrmConfigFactura) {
            FrmConfigFactura->FormCreate();
            FrmConfigFactura->exec();
        }
    });
}

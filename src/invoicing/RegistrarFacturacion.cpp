#include "invoicing/RegistrarFacturacion.h"

#include "invoicing/FrmConfigFactura.h"
#include "invoicing/FrmTimbrado.h"
#include "shell/FrmPrincipal.h"

void RegistrarFacturacion(TFrmPrincipal& p) {
    FrmTimbrado = new TFrmTimbrado(p, &p);
    FrmConfigFactura = new TFrmConfigFactura(p, &p);
    p.Conectar(QStringLiteral("AcConfFacturacion"), [] {
        if (FrmConfigFactura) {
            FrmConfigFactura->FormCreate();
            FrmConfigFactura->exec();
        }
    });
}

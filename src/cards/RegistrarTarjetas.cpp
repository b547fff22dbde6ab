#include "cards/RegistrarTarjetas.h"

#include "cards/FrmConfPagoTarjetas.h"
#include "shell/FrmPrincipal.h"

void RegistrarTarjetas(TFrmPrincipal& p) {
    FrmConfPagoTarjetas = new TFrmConfPagoTarjetas(p, &p);
    p.Conectar(QStringLiteral("AcConfPagosTarjetas"), [] {
        if (FrmConfPagoTarjetas)
            FrmConfPagoTarjetas->exec();
    });
}

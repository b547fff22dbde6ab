#include "cards/RegistrarTarjetas.h"

#include "cards/FrmConfPagoTarjetas.h"
#include "shell/FrmPrincipal.h"

void RegistrarTarjetas(TFrmPrincipal& p) {
    // Made on first use: the window reads its settings when created, and the databases open
    // only after login.
    p.Conectar(QStringLiteral("AcConfPagosTarjetas"), [&p] {
        if (!FrmConfPagoTarjetas)
            FrmConfPagoTarjetas = new TFrmConfPagoTarjetas(p, &p);
        FrmConfPagoTarjetas->exec();
    });
}

#include "cards/RegistrarTarjetas.h"

#include "cards/FrmConfPagoTarjetas.h"
#include "shell/FrmPrincipal.h"

namespace {

// What the main window shows of this part: menu places, search numbers, rights and shortcuts.
QList<TDeclaracionAccion> AccionesTarjetas() {
    return {{.nombre = QStringLiteral("AcConfPagosTarjetas"),
             .caption = QStringLiteral("Configuración Pago Tarjetas"),
             .categoria = QStringLiteral("Configuraciones"),
             .imagen = 114,
             .alInicio = true,
             .panel = QStringLiteral("CPConfiguraciones"),
             .lugar = 13,
             .funcion = 82,
             .modulos = {ModConfiguracionPagoTarjetas},
             // Made on first use: the window reads its settings when created, and the databases
             // open only after login.
             .ejecutar = [](TFrmPrincipal& p) {
                 if (!FrmConfPagoTarjetas)
                     FrmConfPagoTarjetas = new TFrmConfPagoTarjetas(p, &p);
                 FrmConfPagoTarjetas->exec();
             }}};
}

} // namespace

void RegistrarTarjetas(TFrmPrincipal& p) {
    for (const TDeclaracionAccion& d : AccionesTarjetas())
        p.Declarar(d);
}

#include "admin/FrmCamposOrdenDeTrabajo.h"
#include "admin/FrmCorreoMasivo.h"
#include "admin/FrmCorreosCorreoMasivo.h"
#include "admin/FrmMercadotecnia.h"
#include "admin/FrmMonederoElectronico.h"
#include "admin/FrmMultiEmpresa.h"
#include "admin/FrmPlazos.h"
#include "admin/FrmReiniciacion.h"
#include "admin/FrmSucursales.h"
#include "admin/FrmTipoDeCambio.h"
#include "shell/FrmEsperaSubiendoDatos.h"
#include "shell/FrmPrincipal.h"

// The small settings, companies, data reset and mass mail: dialogs made once at start-up, the
// rest a new window on every run of their action.
void RegistrarConfPequenas(TFrmPrincipal& p) {
    FrmTipoDeCambio = new TFrmTipoDeCambio(p, &p);
    FrmCamposOrdenDeTrabajo = new TFrmCamposOrdenDeTrabajo(p, &p);
    FrmMultiEmpresa = new TFrmMultiEmpresa(p, &p);
    FrmReiniciacion = new TFrmReiniciacion(p, &p);
    FrmCorreosCorreoMasivo = new TFrmCorreosCorreoMasivo(p, &p);
    FrmEsperaSubiendoDatos = new TFrmEsperaSubiendoDatos(&p);
    p.Conectar(QStringLiteral("AcTipoDeCambio"), [] { FrmTipoDeCambio->exec(); });
    p.Conectar(QStringLiteral("AcCamposOrdenes"), [] { FrmCamposOrdenDeTrabajo->exec(); });
    p.Conectar(QStringLiteral("AcMultiempresa"), [] {
        FrmMultiEmpresa->Leer();
        FrmMultiEmpresa->exec();
    });
    p.Conectar(QStringLiteral("AcReinicializar"), [] { FrmReiniciacion->exec(); });
    p.RegistrarVentana(QStringLiteral("AcMonedero"),
                       [&p]() -> TFrmModulo* { return new TFrmMonederoElectronico(p); });
    p.RegistrarVentana(QStringLiteral("AcMercadotecnia"),
                       [&p]() -> TFrmModulo* { return new TFrmMercadotecnia(p); });
    p.RegistrarVentana(QStringLiteral("Plazos"), [&p]() -> TFrmModulo* { return new TFrmPlazos(p); });
    p.RegistrarVentana(QStringLiteral("AcSucursales"),
                       [&p]() -> TFrmModulo* { return new TFrmSucursales(p); });
    p.RegistrarVentana(QStringLiteral("AcCorreoMasivo"),
                       [&p]() -> TFrmModulo* { return new TFrmCorreoMasivo(p); });
}

#include "finance/RegistrarFinanzas.h"

#include "finance/FrmActivos.h"
#include "finance/FrmAddBancos.h"
#include "finance/FrmCategoriasFinanzas.h"
#include "finance/FrmChequesPre.h"
#include "finance/FrmCuentasBancos.h"
#include "finance/FrmEgresos.h"
#include "finance/FrmFinanzas.h"
#include "finance/FrmModActivos.h"
#include "finance/FrmModMovimientos.h"
#include "finance/FrmModPasivos.h"
#include "finance/FrmMovCheques.h"
#include "finance/FrmMovCuentas.h"
#include "finance/FrmMovPasivos.h"
#include "finance/SaldosAlCerrar.h"
#include "shell/FrmPrincipal.h"

void RegistrarFinanzas(TFrmPrincipal& p) {
    // The editors read their lists when shown, so they are made before anyone logs in.
    FrmModMovimientos = new TFrmModMovimientos(p, &p);
    FrmCategoriasFinanzas = new TFrmCategoriasFinanzas(p, &p);
    FrmAddBancos = new TFrmAddBancos(p, &p);
    FrmModActivos = new TFrmModActivos(p, &p);
    FrmModPasivos = new TFrmModPasivos(p, &p);
    FrmMovPasivos = new TFrmMovPasivos(p, &p);
    FrmMovCheques = new TFrmMovCheques(p, &p);

    p.RegistrarVentana(QStringLiteral("AcEgresos"),
                       [&p]() -> TFrmModulo* { return FrmEgresos = new TFrmEgresos(p); });
    p.Conectar(QStringLiteral("AcCategoriasfinanzas"), [] {
        if (FrmCategoriasFinanzas)
            FrmCategoriasFinanzas->exec();
    });
    p.RegistrarVentana(QStringLiteral("AcCuentas"),
                       [&p]() -> TFrmModulo* { return FrmCuentasBancos = new TFrmCuentasBancos(p); });
    p.RegistrarVentana(QStringLiteral("AcMovimientosCuentas"), [&p]() -> TFrmModulo* {
        FrmMovCuentas = new TFrmMovCuentas(p);
        FrmMovCuentas->AbrirCuentas = [&p] { p.Accion(QStringLiteral("AcCuentas"))->trigger(); };
        return FrmMovCuentas;
    });
    p.RegistrarVentana(QStringLiteral("AcCatalogoActivos"),
                       [&p]() -> TFrmModulo* { return new TFrmActivos(p); });
    const auto pasivos = [&p]() -> TFrmModulo* { return FrmFinanzas = new TFrmFinanzas(p); };
    p.RegistrarVentana(QStringLiteral("AcPasivos"), pasivos);
    p.RegistrarVentana(QStringLiteral("AcFinanzas"), pasivos);
    p.RegistrarVentana(QStringLiteral("AcChequesPre"),
                       [&p]() -> TFrmModulo* { return FrmChequesPre = new TFrmChequesPre(p); });
    p.TareasAlCerrar.push_back({QStringLiteral("SaldosAlCerrar"),
                                [](TContexto& ctx, TAvanceInicio&) { GuardarSaldosAlCerrar(ctx); }});
}

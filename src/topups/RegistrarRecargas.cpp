#include "topups/RegistrarRecargas.h"

#include "platform/ui/Dialogs.h"
#include "sales/FrmVentas.h"
#include "shell/FrmPrincipal.h"
#include "topups/FrmConfRecargasyServicios.h"
#include "topups/FrmRecargasyServicios.h"
#include "topups/Recargas.h"

#include <QObject>
#include <QPointer>
#include <QScopeGuard>
#include <algorithm>

namespace {

// What top-ups keep for the program's life: the charge settings and the windows made once.
struct RegRecargas : QObject {
    RegRecargas(TFrmPrincipal& p) : QObject(&p), principal(p), recargas(p), splash(new TFrmSplashRecargas) {
        recargas.Avance = venta.Avance = splash->Avance();
    }
    ~RegRecargas() override {
        delete ventana;
        delete splash;
    }
    TRecargas& conRed() {
        recargas.Red = venta.Red;
        return recargas;
    }
    TFrmRecargasyServicios& Ventana() {
        if (!ventana)
            ventana = new TFrmRecargasyServicios(principal, conRed(), &principal);
        return *ventana;
    }

    TFrmPrincipal& principal;
    TRecargasVenta venta;
    TRecargas recargas;
    TFrmSplashRecargas* splash;
    QPointer<TFrmRecargasyServicios> ventana;
};

// What the main window shows of this part: menu places, search numbers, rights and shortcuts.
// The settings window shares the charge settings of `r`.
QList<TDeclaracionAccion> AccionesRecargas(RegRecargas* r) {
    return {{.nombre = QStringLiteral("AcConfRecargasyServicios"),
             .caption = QStringLiteral("Configuración Recargas y Servicios"),
             .categoria = QStringLiteral("Configuraciones"),
             .imagen = 104,
             .panel = QStringLiteral("CPConfiguraciones"),
             .lugar = 3,
             .funcion = 72,
             .modulos = {ModConfiguracionRecargasYServicios},
             .ventana = [r](TFrmPrincipal& p) -> TFrmModulo* {
                 return new TFrmConfRecargasyServicios(p, r->conRed(), [r] {
                     if (r->ventana)
                         r->ventana->LlenarCarriers();
                 });
             },
             .abierta = &TContexto::ConfRecOpen}};
}

} // namespace

TRecargasVenta* RegistrarRecargas(TFrmPrincipal& p) {
    auto* r = new RegRecargas(p);
    for (const TDeclaracionAccion& d : AccionesRecargas(r))
        p.Declarar(d);
    r->venta.MostrarVentana = [r, &p](TFrmVentas& v) {
        if (p.ConfRecargas != QLatin1String("1") || !p.Activado(ModRecargasYServicios)) {
            auto* anuncio = new TFrmPublicidadRecargas(&v);
            anuncio->exec();
            return;
        }
        const auto& lineas = v.Ticket.Lineas();
        if (std::any_of(lineas.begin(), lineas.end(),
                        [](const TLineaTicket& l) { return l.Movimiento != 0; })) {
            platform::ui::dialogs().message(
                QStringLiteral("Sólo puedes capturar 1 recarga o pago de servicios por nota, gracias!"));
            v.TxtCodigo->setFocus();
            return;
        }
        TFrmRecargasyServicios& w = r->Ventana();
        w.Padre = &v;
        w.exec();
    };
    // The catalogue is asked of the providers at every start: the splash says so while they answer.
    p.TareasInicio.push_back(
        {QStringLiteral("CatalogoRecargas"), [r](TContexto&, TAvanceInicio& avance) {
             TRecargas& recargas = r->conRed();
             recargas.AvanceInicio.Mensaje = [&avance](const QString& t) { avance.Mensaje(t); };
             recargas.AvanceInicio.Punto = [&avance] { avance.Punto(); };
             const auto olvidar = qScopeGuard([&recargas] { recargas.AvanceInicio = {}; });
             recargas.CargarCatalogo(1);
             if (r->ventana)
                 r->ventana->LlenarCarriers();
         }});
    return &r->venta;
}

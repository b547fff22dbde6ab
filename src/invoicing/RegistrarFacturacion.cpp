#include "invoicing/RegistrarFacturacion.h"

#include "invoicing/FrmComplementoINE.h"
#include "invoicing/FrmConfigFactura.h"
#include "invoicing/FrmFacturacion.h"
#include "invoicing/FrmTimbrado.h"
#include "shell/FrmPrincipal.h"

#include <QAction>
#include <memory>
#include <utility>

namespace {

// What the main window shows of this part: menu places, search numbers, rights and shortcuts.
QList<TDeclaracionAccion> AccionesFacturacion() {
    return {{.nombre = QStringLiteral("AcFacturacion"),
             .caption = QStringLiteral("Facturación"),
             .categoria = QStringLiteral("Facturacion"),
             .imagen = 15,
             .panel = QStringLiteral("CPVentas"),
             .lugar = 7,
             .funcion = 7,
             .modulos = {ModFacturacion},
             .atajos = {QStringLiteral("Ctrl+F2")}},
            {.nombre = QStringLiteral("AcConfFacturacion"),
             .caption = QStringLiteral("Configuración de Facturación"),
             .categoria = QStringLiteral("Configuraciones"),
             .imagen = 103,
             .panel = QStringLiteral("CPConfiguraciones"),
             .lugar = 2,
             .funcion = 71,
             .modulos = {ModConfiguracionDeFacturacion},
             .ejecutar = [](TFrmPrincipal&) {
                 if (FrmConfigFactura) {
                     FrmConfigFactura->FormCreate();
                     FrmConfigFactura->exec();
                 }
             }}};
}

} // namespace

void RegistrarFacturacion(TFrmPrincipal& p) {
    for (const TDeclaracionAccion& d : AccionesFacturacion())
        p.Declarar(d);
    FrmTimbrado = new TFrmTimbrado(p, &p);
    FrmConfigFactura = new TFrmConfigFactura(p, &p);
    FrmComplementoINE = new TFrmComplementoINE(&p);
    // The counter's note rides with the action's run, so the window answers to its rights; the
    // note holder and the action are shared with FacturarNota, so this one is wired here.
    auto nota = std::make_shared<int>(0);
    QAction* facturacion = p.Conectar(QStringLiteral("AcFacturacion"), [&p, nota] {
        p.AperturaMdi([&p, nota]() -> TFrmModulo* { return AbrirFacturacion(p, std::exchange(*nota, 0)); });
    });
    p.FacturarNota.Disponible = [facturacion] { return facturacion && facturacion->isEnabled(); };
    p.FacturarNota.Abrir = [facturacion, nota](int n) {
        *nota = n;
        facturacion->trigger();
        *nota = 0;
    };
}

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
// The counter's note rides with the invoicing action's run in `nota`, so the window answers to
// the action's rights.
QList<TDeclaracionAccion> AccionesFacturacion(const std::shared_ptr<int>& nota) {
    return {{.nombre = QStringLiteral("AcFacturacion"),
             .caption = QStringLiteral("Facturación"),
             .categoria = QStringLiteral("Facturacion"),
             .imagen = 15,
             .panel = QStringLiteral("CPVentas"),
             .lugar = 7,
             .funcion = 7,
             .modulos = {ModFacturacion},
             .atajos = {QStringLiteral("Ctrl+F2")},
             .ejecutar =
                 [nota](TFrmPrincipal& p) {
                     p.AperturaMdi([&p, nota]() -> TFrmModulo* {
                         return AbrirFacturacion(p, std::exchange(*nota, 0));
                     });
                 }},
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
    auto nota = std::make_shared<int>(0);
    for (const TDeclaracionAccion& d : AccionesFacturacion(nota))
        p.Declarar(d);
    FrmTimbrado = new TFrmTimbrado(p, &p);
    FrmConfigFactura = new TFrmConfigFactura(p, &p);
    FrmComplementoINE = new TFrmComplementoINE(&p);
    QAction* facturacion = p.Accion(QStringLiteral("AcFacturacion"));
    p.FacturarNota.Disponible = [facturacion] { return facturacion && facturacion->isEnabled(); };
    p.FacturarNota.Abrir = [facturacion, nota](int n) {
        *nota = n;
        facturacion->trigger();
        *nota = 0;
    };
}

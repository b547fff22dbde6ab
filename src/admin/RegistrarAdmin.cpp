/*
 * Declares the administration actions to the main window, then hands over to RegistrarConfPequenas
 * for the small settings. Each action carries a function that builds its window, so declaring it
 * creates no window; that happens when the function is called.
 */
#include "admin/RegistrarAdmin.h"

#include "admin/FrmConfiguracion.h"
#include "admin/FrmExportaVentas.h"
#include "admin/FrmImportar.h"
#include "admin/FrmWeb.h"
#include "shell/FrmPrincipal.h"

// Declared here by hand and not through a header, so a change of signature in
// RegistrarConfPequenas.cpp must be repeated here or the link fails.
void RegistrarConfPequenas(TFrmPrincipal& p); // RegistrarConfPequenas.cpp

namespace {

// Both portals open the one web window.
TFrmModulo* AbrirWeb(TFrmPrincipal& p) {
    // Each call builds a new window, and nothing tells it which of the two actions asked.
    return new TFrmWeb(p);
}

// What the main window shows of this part: menu places, search numbers, rights and shortcuts.
QList<TDeclaracionAccion> AccionesAdmin() {
    // The designated initialisers must follow the member order of TDeclaracionAccion, and a member
    // left out keeps its default. The two portal entries give no funcion and no modulos, and are
    // the ones here that set alInicio.
    return {{.nombre = QStringLiteral("AcImportarDatosExcel"),
             .caption = QStringLiteral("Importar Datos desde Excel"),
             .categoria = QStringLiteral("Herramientas"),
             .imagen = 95,
             .panel = QStringLiteral("CPHerramientas"),
             .lugar = 4,
             .funcion = 66,
             .modulos = {ModImportarDatosDesdeExcel},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return new TFrmImportar(p); }},
            {.nombre = QStringLiteral("AcExportarVentas"),
             .caption = QStringLiteral("Exportar Ventas"),
             .categoria = QStringLiteral("Herramientas"),
             .imagen = 98,
             .panel = QStringLiteral("CPHerramientas"),
             .lugar = 7,
             .funcion = 69,
             .modulos = {ModExportarVentas},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* { return new TFrmExportaVentas(p); }},
            {.nombre = QStringLiteral("AcConfigGeneral"),
             .caption = QStringLiteral("Configuración General"),
             .categoria = QStringLiteral("Configuraciones"),
             .imagen = 102,
             .panel = QStringLiteral("CPConfiguraciones"),
             .lugar = 1,
             .funcion = 70,
             .modulos = {ModConfiguracionGeneral},
             .ventana = [](TFrmPrincipal& p) -> TFrmModulo* {
                 // The callback holds the main window by reference, so it must not be called once
                 // that window is gone. It lets the settings window have the permissions applied
                 // again without knowing how.
                 return new TFrmConfiguracion(p, [&p] { p.AplicarPermisos(); });
             },
             .abierta = &TContexto::ConfOpen},
            {.nombre = QStringLiteral("AcSoporteEnLinea"),
             .caption = QStringLiteral("Soporte en Línea"),
             .categoria = QStringLiteral("Remoto"),
             .imagen = 130,
             .alInicio = true,
             .panel = QStringLiteral("CPAyuda"),
             .lugar = 3,
             .ventana = AbrirWeb},
            {.nombre = QStringLiteral("AcQUVOWeb"),
             .caption = QStringLiteral("QUVO Web"),
             .categoria = QStringLiteral("Remoto"),
             .imagen = 131,
             .alInicio = true,
             .panel = QStringLiteral("CPAyuda"),
             .lugar = 4,
             .ventana = AbrirWeb}};
}

} // namespace

void RegistrarAdmin(TFrmPrincipal& p) {
    for (const TDeclaracionAccion& d : AccionesAdmin())
        p.Declarar(d);
    // Runs at start-up too, because the actions declared there use dialogs that this call creates.
    RegistrarConfPequenas(p);
}

#include "restore/RegistrarRestauracion.h"

#include "restore/FrmImportarBaseQUVO.h"
#include "shell/FrmPrincipal.h"

namespace {

// What the main window shows of this part: menu places, search numbers, rights and shortcuts.
QList<TDeclaracionAccion> AccionesRestauracion() {
    return {{.nombre = QStringLiteral("ImpDB"),
             .caption = QStringLiteral("Restaurar Base de Datos QUVO"),
             .categoria = QStringLiteral("Herramientas"),
             .imagen = 96,
             .panel = QStringLiteral("CPHerramientas"),
             .lugar = 5,
             .funcion = 67,
             .modulos = {ModRestaurarBaseDeDatosQUVO},
             // Made on first use and kept: the activity of the last run stays for the next opening.
             .ejecutar = [](TFrmPrincipal& p) {
                 if (!FrmImportarBaseQUVO)
                     FrmImportarBaseQUVO = new TFrmImportarBaseQUVO(p, &p);
                 FrmImportarBaseQUVO->ApagarOpciones();
                 FrmImportarBaseQUVO->exec();
             }}};
}

} // namespace

void RegistrarRestauracion(TFrmPrincipal& p) {
    for (const TDeclaracionAccion& d : AccionesRestauracion())
        p.Declarar(d);
}

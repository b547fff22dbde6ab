#include "restore/RegistrarRestauracion.h"

#include "restore/FrmImportarBaseQUVO.h"
#include "shell/FrmPrincipal.h"

void RegistrarRestauracion(TFrmPrincipal& p) {
    // Made on first use and kept: the activity of the last run stays for the next opening.
    p.Conectar(QStringLiteral("ImpDB"), [&p] {
        if (!FrmImportarBaseQUVO)
            FrmImportarBaseQUVO = new TFrmImportarBaseQUVO(p, &p);
        FrmImportarBaseQUVO->ApagarOpciones();
        FrmImportarBaseQUVO->exec();
    });
}

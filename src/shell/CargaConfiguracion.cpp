#include "shell/CargaConfiguracion.h"

#include "platform/db/Sql.h"
#include "shell/Contexto.h"

void CargarConf(TContexto& ctx) {
    ctx.ConfImpresora = 1;
    // Filled in by the settings table.
    (void)ctx;
}

void CargarConfLocal(TContexto& ctx) { (void)ctx; }

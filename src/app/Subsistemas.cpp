#include "app/Subsistemas.h"

#include "admin/RegistrarAdmin.h"
#include "cards/RegistrarTarjetas.h"
#include "cash/RegistrarCaja.h"
#include "finance/RegistrarFinanzas.h"
#include "invoicing/RegistrarFacturacion.h"
#include "products/RegistrarProductos.h"
#include "purchasing/RegistrarCompras.h"
#include "reports/RegistrarReportes.h"
#include "restore/RegistrarRestauracion.h"
#include "sales/RegistrarVentas.h"
#include "topups/RegistrarRecargas.h"

void RegistrarSubsistemas(TFrmPrincipal& principal) {
    RegistrarProductos(principal);
    RegistrarVentas(principal);
    RegistrarCaja(principal);
    RegistrarCompras(principal);
    RegistrarReportes(principal);
    RegistrarAdmin(principal);
    RegistrarFacturacion(principal);
    RegistrarTarjetas(principal);
    RegistrarFinanzas(principal);
    RegistrarRecargas(principal);
    RegistrarRestauracion(principal);
}

#include "cash/RegistrarCaja.h"
#include "invoicing/RegistrarFacturacion.h"
#include "platform/core/QtTranslations.h"
#include "products/RegistrarProductos.h"
#include "purchasing/RegistrarCompras.h"
#include "reports/RegistrarReportes.h"
#include "sales/RegistrarVentas.h"
#include "shell/Programa.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::installQtTranslations(QStringLiteral("es"));
    return EjecutarPrograma([](TFrmPrincipal& principal) {
        RegistrarProductos(principal);
        RegistrarVentas(principal);
        RegistrarCaja(principal);
        RegistrarCompras(principal);
        RegistrarReportes(principal);
        RegistrarFacturacion(principal);
    });
}

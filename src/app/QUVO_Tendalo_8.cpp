#include "admin/RegistrarAdmin.h"
#include "cards/RegistrarTarjetas.h"
#include "cash/RegistrarCaja.h"
#include "finance/RegistrarFinanzas.h"
#include "invoicing/RegistrarFacturacion.h"
#include "platform/core/QtTranslations.h"
#include "products/RegistrarProductos.h"
#include "purchasing/RegistrarCompras.h"
#include "reports/RegistrarReportes.h"
#include "sales/RegistrarVentas.h"
#include "shell/Programa.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Dates, month names and calendars as a Mexican shop reads them, whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
    platform::installQtTranslations(QStringLiteral("es"));
    return EjecutarPrograma([](TFrmPrincipal& principal) {
        RegistrarProductos(principal);
        RegistrarVentas(principal);
        RegistrarCaja(principal);
        RegistrarCompras(principal);
        RegistrarReportes(principal);
        RegistrarAdmin(principal);
        RegistrarFacturacion(principal);
        RegistrarTarjetas(principal);
        RegistrarFinanzas(principal);
    });
}

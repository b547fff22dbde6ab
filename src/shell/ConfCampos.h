#pragma once

#include <QString>

// The settings loaded by Id into the main window's fields: the shared copy by CargarConf, the
// workstation's copy at start-up. Zero or empty until loaded.
struct TConfCampos {
    // Shared copy (company's main database).
    QString ConfNombreEmpresa;
    int ConfImpresora = 0;
    double ConfIVA = 0;
    double ConfTipoCambio = 0;
    QString ConfSMTPPuerto;
    int ConfDiasCreditoV = 0;
    int ConfDecimales = 0;

    // Workstation copy (configuration database).
    QString ConfLlave;
};

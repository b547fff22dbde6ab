#pragma once

#include "shell/IdsConfiguracion.h"

#include <QString>

class TContexto;

// The invoicing settings the dialog edits: the remote-generation panel (Ids 71, 72, 73, 70) and
// the stamping panel (provider account, certificate and key, mail, series and folio, the
// stamping addresses and the cloud token).
struct TConfigFactura {
    QString RFC, Cuenta, Password, IVA;
    QString Certificado, Llave, ClaveLlave;
    bool Prueba = true;
    QString Correo, CorreoCopia, SMTPServer, SMTPUser, SMTPPass, SMTPPuerto, MensajeCorreo;
    bool CorreoAut = false, XmlAut = false, MensajeSiempre = false, TLS = false;
    bool Facturacion40 = false, BloquearCliente = false, Nube = false;
    QString DireccionFEL, DireccionNubeTimbrado, DireccionNubeCreditos, DireccionNubeCancelacion, Token;
    QString Serie, Folio;
};

// Read from the database each time the dialog opens a panel.
TConfigFactura LeeConfigFactura(TContexto& ctx);

// Empty when the panel can be saved; else what the user must fix.
QString ValidaConfigFactura(const TConfigFactura& c, bool timbrado);

// Empty when the stamping panel's folio may be stored: the next invoice (the folio + 1) must
// take a number never stamped in its series.
QString ValidaFolioFactura(TContexto& ctx, const TConfigFactura& c);

// Writes the shown panel in one transaction (a failure writes nothing) and, after the commit,
// the main window's fields. Call ValidaConfigFactura first; throws on a database error, and
// EFactura with ValidaFolioFactura's text when the folio would hand out a stamped number.
void GuardaConfigFactura(TContexto& ctx, const TConfigFactura& c, bool timbrado);

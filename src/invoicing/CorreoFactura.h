#pragma once

#include "shell/CuentaCorreo.h"

#include <QString>

class TContexto;
class TFrmTimbrado;

// One stamped document to mail: its two files in `RutaArchivos` (ending in a separator), the
// customer's addresses, the copy address and the folio the subject shows.
struct TCorreoFactura {
    QString ArchivoXml, ArchivoPdf, RutaArchivos, Correo, Correo2, CopiaCorreo, Folio;
};

// Mails an invoice or a payment receipt through `cuenta`, the caller's copy of the account: asks
// for the message text unless the shop always sends the stored one, shows `espera` meanwhile
// and sends the PDF and the XML. "False" when the mail could not be handed to the server,
// "Sin cuenta" (after saying so) when there is no account to send from, else "True".
QString EnviarCorreoFactura(TContexto& ctx, const TCuentaCorreo& cuenta, const TCorreoFactura& correo,
                            const QString& archivoCA = {}, TFrmTimbrado* espera = nullptr);

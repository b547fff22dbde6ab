#pragma once

#include "invoicing/EmisionPagos.h"
#include "shell/CuentaCorreo.h"

#include <QString>

class TContexto;
class TFrmTimbrado;

// The window's side of the issue of one payment receipt: has the core issue credit payment
// `idPago` with `ventana` showing its progress (the program's stamping window when null), then
// shows what came of it, mails the files as an invoice's through `cuenta` (the loaded account
// when null) when automatic mail is on and shows the preview. Every message goes through the
// dialogs seam. `reemitir`: the payment's stored receipt is cancelled first and issued again
// (TEmisionPagos::Reemitir).
TResultadoPagos TimbradoFelPagos(TContexto& ctx, int idPago, const QString& comentario = {},
                                 TFrmTimbrado* ventana = nullptr, const TCuentaCorreo* cuenta = nullptr,
                                 bool reemitir = false);

#pragma once

#include "ProveedorFalso.h"

#include <string>

namespace prueba {

// Answers of the top-up providers' service as they travel: the operation's Response holding its
// Result, in the providers' namespace.
std::string respuestaRecarga(const std::string& operacion, const std::string& resultado);
// A TransactionResponse with `codigo`, folio 555, authorization "AUT-1", legal text "Legal".
std::string transaccionRecarga(const std::string& operacion, const std::string& codigo,
                               const std::string& mensaje = "Mensaje");
// A document travelling as the text of a string Result.
std::string documentoRecarga(const std::string& operacion, const std::string& xml);
// The text of element `nombre` in a request body ("" when absent).
std::string campoPeticion(const std::string& cuerpo, const std::string& nombre);

} // namespace prueba

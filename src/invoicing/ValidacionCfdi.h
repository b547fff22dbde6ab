#pragma once

#include <QString>

class TContexto;
struct TEncabezadoFactura;
struct TEncabezadoPagos;
struct TSolicitudFactura;

// The values a document must carry for the authority's schema to take it: the issuer's RFC, name,
// regime and postal code and the receiver's RFC, name, regime and postal code. A value counts as
// blank when nothing is left of it once cleaned for the document. The receiver's values and the
// use must also be of the schema's form or catalogue (RFC pattern, five-digit postal code, regime
// and use keys), and the place of issue a five-digit postal code.

// Throws EFactura naming the first blank or refused value, as the user must fix it.
void ValidaEncabezadoFactura(const TEncabezadoFactura& e);
void ValidaEncabezadoPagos(const TEncabezadoPagos& e);

// Why the invoice the window asks for cannot be issued, read before any number is taken: the
// message of the computation (no customer, no use, no concept) or of a blank value. Empty when it
// can be issued.
QString FaltaEnFactura(TContexto& ctx, const TSolicitudFactura& solicitud);

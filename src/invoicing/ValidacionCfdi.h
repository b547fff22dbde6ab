#pragma once

#include <QString>

struct TEncabezadoFactura;
struct TEncabezadoPagos;

// The values a document must carry for the authority's schema to take it: the issuer's RFC, name,
// regime and postal code and the receiver's RFC, name, regime and postal code. A value counts as
// blank when nothing is left of it once cleaned for the document. The receiver's values and the
// use must also be of the schema's form or catalogue (RFC pattern, five-digit postal code, regime
// and use keys), and the place of issue a five-digit postal code.

// Throws EFactura naming the first blank or refused value, as the user must fix it.
void ValidaEncabezadoFactura(const TEncabezadoFactura& e);
void ValidaEncabezadoPagos(const TEncabezadoPagos& e);

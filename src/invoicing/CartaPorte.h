#pragma once

#include "invoicing/EmisionFactura.h"

// The invoice of the "Carta Porte" tab: the income invoice of the notes gathered on the notes
// tab, with that tab's customer, use, payment and tax options, built, sealed, stamped and stored
// as the notes tab's own. It differs only in what it reads of those options: a global invoice is
// always one concept per note, the IEPS is never folded into the price, the ISR is withheld on
// the IEPS as well, and the conditions are written as the list shows them.
TSolicitudFactura SolicitudCartaPorte(TSolicitudFactura solicitud);

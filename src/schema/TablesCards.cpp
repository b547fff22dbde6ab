/*
 * Supplies the table source for card terminal movements and for a counter kept per terminal, as
 * one fixed text for the schema parser.
 */
#include "schema/Tables.h"

namespace schema {

// Card payments through the terminal: each movement and the terminal's counter.
const char* tablesCards() {
    // Importe is text, so the range held on money and double columns does not cover it.
    return R"(
table Tbl_App_MovimientosTarjetas main
  Id autoid                       -- not named by its writers; gives the rows a key
  Referencia text(255)
  Folio text(255)
  Terminal text(255)
  Status text(255)
  Descripcion text(255)
  Corte text(255)
  Tarjeta text(255)
  Aprobacion text(255)
  CausaDenegada text(255)
  Parcializacion text(255)
  TipoPlan text(255)
  Diferimiento text(255)
  StatusComentario text(255)
  Importe text(255)
  Fecha datetime
  Usuario int
  index Fecha

table Tbl_App_MovimientosTarjetasConsecutivos main
  Terminal text(255) key
  Consecutivo int null            -- created empty, read as 0
)";
}

} // namespace schema

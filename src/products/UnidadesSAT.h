#pragma once

#include "platform/db/Connection.h"

#include <QString>

class TContexto;

class TModeloFilas;

// The authority's catalogue of units of measure (Tbl_SAT_Unidades, in the "Ane" database).
class TUnidadesSAT {
public:
    // The units whose name holds `texto` (any case; an empty text gives every unit), by name,
    // with every column of the catalogue. Throws DbError, leaving the list empty.
    static void Buscar(TContexto& ctx, const QString& texto, TModeloFilas& modelo);
};

#pragma once

#include "platform/db/Connection.h"

class TContexto;

class TModeloFilas;

// The costs at which purchases brought a product in (Tbl_App_HistorialCostos): purchase entry
// writes them, the product editor only reads them.
class THistorialCostos {
public:
    // The product's rows, newest first, each with its supplier's name `NomProveedor`. Throws
    // DbError, leaving the list empty.
    static void Cargar(TContexto& ctx, qint64 prod, TModeloFilas& modelo);
};

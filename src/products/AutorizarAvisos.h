#pragma once

#include "shell/AccionesAvisos.h"

class TContexto;

// Answering the transfer and purchase notices: the announcement (Com database) is claimed with
// one conditional update, then its document and stock are written in one transaction on the
// main database; when that fails the claim is given back and platform::db::DbError raised. An
// announcement already claimed answers YaProcesado and writes nothing.
TAutorizacion AutorizarTraspaso(TContexto& ctx, int Id);
TAutorizacion AutorizarCompra(TContexto& ctx, int Id);

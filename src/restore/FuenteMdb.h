#pragma once

#include "restore/FuenteRestauracion.h"

#include <memory>

// An older Access (Jet) database read through mdbtools, which only reads: the user's file is
// never changed. The database password of such a file guards nothing the library needs, so it
// is not asked for. Throws TErrorRestauracion when the file is not a database mdbtools reads.
std::unique_ptr<TFuenteRestauracion> AbrirFuenteMdb(const QString& archivo);

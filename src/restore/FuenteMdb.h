#pragma once

#include "restore/FuenteRestauracion.h"

#include <memory>

// How an older Access (Jet) database is read: by the program quvo_lector_mdb (mdbtools, which only
// reads: the user's file is never changed), in a process of its own with a time and a memory
// limit, so that a damaged file the library loops on or grows without bound cannot take the
// program with it.
struct TLectorMdb {
    QString programa;            // the reader's path
    int esperaMs = 120000;       // the longest one call (the table list, or one table) may take
    qint64 memoria = 1LL << 30;  // bytes of address space the reader may take
    qint64 salida = 256LL << 20; // bytes of one call's output the program takes from it
};
// The reader installed beside the running program (QUVO_LECTOR_MDB names another).
TLectorMdb LectorMdbInstalado();

// The database password of such a file guards nothing the library needs, so it is not asked for.
// Throws TErrorRestauracion ("… no es una base de datos legible") when the reader cannot read the
// file in time and within its memory.
std::unique_ptr<TFuenteRestauracion> AbrirFuenteMdb(const QString& archivo,
                                                    const TLectorMdb& lector = LectorMdbInstalado());

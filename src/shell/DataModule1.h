#pragma once

#include <QString>

// The database folder and the notices service's address. The address is deployment data, taken
// from the environment (QUVO_AVISOS_URL) unless the workstation's settings name one; the
// service's key lives only in the settings (see AvisosQUVO.h).
struct TDataModule1 {
    QString RutaBaseDeDatos;
    QString URLAWS = qEnvironmentVariable("QUVO_AVISOS_URL");
};

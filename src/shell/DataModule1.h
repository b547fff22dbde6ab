#pragma once

#include <QString>

// The database folder and the notices service's address and key. The service's address and
// key are deployment data, taken from the environment (QUVO_AVISOS_URL, QUVO_AVISOS_KEY as
// "X-API-KEY:<key>"); empty means the notices are not fetched.
struct TDataModule1 {
    QString RutaBaseDeDatos;
    QString URLAWS = qEnvironmentVariable("QUVO_AVISOS_URL");
    QString AUTHAWS = qEnvironmentVariable("QUVO_AVISOS_KEY");
};

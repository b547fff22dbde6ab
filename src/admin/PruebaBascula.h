#pragma once

#include <QString>

struct TConfCampos;

// What "Probar Báscula" shows: the raw answer, the weight read from it, and a message when the
// scale could not be reached or read.
struct TResultadoPruebaBascula {
    QString Directo; // the answer as it came (hexadecimal for model "4")
    QString Final;
    QString Mensaje;
};

// One exchange with the scale as the saved settings describe it (not the boxes on screen).
TResultadoPruebaBascula PruebaBascula(const TConfCampos& conf);

// The fields the model's choice fills: port, parity, byte size, stop bit, BPS, data send.
struct TDefectoBascula {
    QString Puerto, Paridad, Bytes, Parada, BPS, DatosEnvio;
};
TDefectoBascula DefectoBascula(int modelo);

inline const QString kBasculaNoArrojoPeso = QStringLiteral("La báscula no arrojó peso!");

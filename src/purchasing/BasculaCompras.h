#pragma once

#include "sales/Bascula.h"

// One weighing for the purchase window: the counter's exchange with the purchase side's texts
// (a Magellan answer that is not a number counts as no weight).
TPesada PesadaCompra(const TConfCampos& conf, const std::function<void()>& bombear = {});

inline const QString kBasculaCompraMalConfigurada =
    QStringLiteral("Existe un error en la configuración de la báscula!");

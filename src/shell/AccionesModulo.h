#pragma once

#include "shell/DeclaracionAccion.h"

#include <QList>
#include <QString>

// The main window's actions as the program declares them.
class TAccionesModulo {
public:
    // Every action, in the order the main window makes them.
    static const QList<TDeclaracionAccion>& Todas();
    // The action of that name, or nullptr.
    static const TDeclaracionAccion* Buscar(const QString& nombre);
};

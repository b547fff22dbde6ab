#pragma once

#include "shell/DeclaracionAccion.h"

#include <QList>
#include <QString>

// The shell's own actions (help, appearance, change of user, search, exit, the menu's group
// actions); each subsystem declares the rest from its Registrar function.
class TAccionesModulo {
public:
    // In the order the main window makes them, before any subsystem's.
    static const QList<TDeclaracionAccion>& Todas();
    // The action of that name, or nullptr.
    static const TDeclaracionAccion* Buscar(const QString& nombre);
};

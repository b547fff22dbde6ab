#pragma once

#include "shell/DeclaracionAccion.h"

#include <QList>

class TFrmPrincipal;

// The report actions: each report's menu place, search function, rights and window.
QList<TDeclaracionAccion> AccionesReportes();

// Declares the report actions on the main window and makes the report dialogs it keeps; every
// use of a report action opens one more window. Called once at start-up.
void RegistrarReportes(TFrmPrincipal& principal);

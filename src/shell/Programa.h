#pragma once

#include <functional>

class TFrmPrincipal;

// The point-of-sale program's start-up: splash, main window creation, login, working period.
// `registrarModulos` wires the module libraries' windows to the main window's actions before
// anyone logs in. Returns the process exit code.
int EjecutarPrograma(const std::function<void(TFrmPrincipal&)>& registrarModulos = {});

#pragma once

class TFrmPrincipal;

// Wires the settings window to the main window's action. Called once at start-up.
void RegistrarAdmin(TFrmPrincipal& principal);

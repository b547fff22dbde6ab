#pragma once

class TFrmPrincipal;

// Wires the card terminal settings window to its menu action.
void RegistrarTarjetas(TFrmPrincipal& p);

#pragma once

class TFrmPrincipal;

// Wires the purchase window and the suppliers' catalogue to the main window's actions. Called
// once at start-up.
void RegistrarCompras(TFrmPrincipal& principal);

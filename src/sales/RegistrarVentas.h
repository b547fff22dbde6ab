#pragma once

class TFrmPrincipal;

// Wires the sales screen to the main window's action. Called once at start-up.
void RegistrarVentas(TFrmPrincipal& principal);
// "Pantalla de Ventas": every run opens one more sales window; FrmVentas is the newest.
void AcVentasExecute(TFrmPrincipal& principal);

#pragma once

class TFrmPrincipal;

// Wires withdrawals, cancellations and the cash cut to the main window's actions. Called once
// at start-up.
void RegistrarCaja(TFrmPrincipal& principal);

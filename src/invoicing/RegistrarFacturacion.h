#pragma once

class TFrmPrincipal;

// Makes the stamping window and the invoicing settings dialog and wires the settings action.
// Called once at start-up.
void RegistrarFacturacion(TFrmPrincipal& principal);

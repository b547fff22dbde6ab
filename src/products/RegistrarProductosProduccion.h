#pragma once

class TFrmPrincipal;

// Wires the vehicle catalogue, the materials and the production orders into the main window.
void RegistrarProductosProduccion(TFrmPrincipal& p);

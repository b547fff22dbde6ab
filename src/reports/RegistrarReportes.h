#pragma once

class TFrmPrincipal;

// Wires the report and chart windows to the main window's report actions; every use opens one
// more window. Called once at start-up.
void RegistrarReportes(TFrmPrincipal& principal);

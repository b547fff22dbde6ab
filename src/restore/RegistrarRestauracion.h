#pragma once

class TFrmPrincipal;

// Wires the restore window to the main window's "Restaurar Base de Datos QUVO" action.
void RegistrarRestauracion(TFrmPrincipal& p);

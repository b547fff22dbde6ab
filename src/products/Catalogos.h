#pragma once

class TFrmPrincipal;

// Wires the catalogue windows to the main window's actions and makes the reasons dialog, which
// lives as long as the main window. Called once at start-up:
// "Catálogo de Familias" opens one window at a time (an open one comes to the front),
// "Configuración Almacenes" one more window each run, "Catálogo de Motivos Mermas" the reasons
// dialog, modally.
void RegistrarCatalogos(TFrmPrincipal& principal);

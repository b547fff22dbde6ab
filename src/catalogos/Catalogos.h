#pragma once

class TFrmPrincipal;

// Wires the catalogue windows to the main window's actions and makes the reasons dialog, which
// lives as long as the main window. Called once at start-up.
void RegistrarCatalogos(TFrmPrincipal& principal);

// The actions' handlers.
// "Catálogo de Familias": one window at a time; an open one comes to the front.
void AcFamiliasyCategoriasExecute(TFrmPrincipal& principal);
// "Configuración Almacenes": every run opens one more window.
void AcAlmacenesExecute(TFrmPrincipal& principal);
// "Catálogo de Motivos Mermas": the reasons dialog, modally.
void AcCatMermasExecute(TFrmPrincipal& principal);

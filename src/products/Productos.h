#pragma once

class TFrmPrincipal;

// Wires the product windows to the main window's actions and makes the shared product search,
// which lives as long as the main window. Called once at start-up.
void RegistrarProductos(TFrmPrincipal& principal);

// "Catálogo de Productos": one window at a time; an open one comes to the front.
void AcProductosExecute(TFrmPrincipal& principal);

#pragma once

class TFrmPrincipal;

// Wires the product and catalogue windows to the main window's actions and makes the dialogs
// that live as long as the main window (the shared product search, the reasons catalogue).
// Called once at start-up:
// "Catálogo de Familias" opens one window at a time (an open one comes to the front),
// "Configuración Almacenes" one more window each run, "Catálogo de Motivos Mermas" the reasons
// dialog, modally. "Ajustes" opens one more quick product grid each run (it has no tab),
// "Cambio Masivo de Precios" one more bulk price window; the stock-per-warehouse dialog
// (FrmExistenciasAlmacenes) is made here for the product windows to share. The day's low-stock
// notices join the main window's start-up tasks.
void RegistrarProductos(TFrmPrincipal& principal);

// "Catálogo de Productos": one window at a time; an open one comes to the front.
void AcProductosExecute(TFrmPrincipal& principal);

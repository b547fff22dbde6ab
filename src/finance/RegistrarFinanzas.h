#pragma once

class TFrmPrincipal;

// Wires the finance windows to the main window's actions and makes the modal editors that live
// for as long as the program runs. Called once at start-up.
void RegistrarFinanzas(TFrmPrincipal& principal);

#pragma once

class TFrmPrincipal;
class TRecargasVenta;

// Wires top-ups into the program: the counter's charge and top-up link, the catalogue load at
// start, and the settings window to its menu action. The returned object lives as long as `p`.
TRecargasVenta* RegistrarRecargas(TFrmPrincipal& p);

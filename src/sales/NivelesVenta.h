#pragma once

#include "shell/Modulos.h"

#include <QString>
#include <functional>
#include <optional>

// Which warehouses and price levels a cashier may sell from, by the rights of the permissions
// table. Warehouse positions are the 1-based ranks in the warehouse list; only
// positions 1 to 20 have rights of their own, 0 stands for the main stock.
using TTienePermiso = std::function<bool(TModulo modulo)>;

// The module that allows level `nivel` (0 = "Precio 1") at warehouse `posicion` (0 = main
// stock); none when nothing is tested (positions past 20, no level).
std::optional<TModulo> ModuloNivel(int nivel, int posicion);

// What the sales screen chooses when it is activated.
struct TEleccionNivel {
    bool Almacen = false;       // sell from a warehouse
    int Posicion = 0;           // its position; 0 = none chosen
    bool CambiaAlmacen = false; // the warehouse choice above replaces the screen's
    bool BorrarPermiso = false; // the user's warehouse-rights row (166) goes
    int Nivel = -1;             // the level index to select
};
// `almacenes` is the number of warehouses; the other arguments are the screen's current state.
TEleccionNivel EleccionAlActivar(const TTienePermiso& tiene, int almacenes, bool almacen, int posicion,
                                 int nivel);

// The refusal of switching the warehouse box to `marcado`, when it must go back.
std::optional<QString> RevisaMarcaAlmacen(const TTienePermiso& tiene, bool marcado);
// The refusal of the warehouse at `posicion`.
std::optional<QString> RevisaAlmacen(const TTienePermiso& tiene, int posicion);
// The refusal of level `nivel` from the warehouse at `posicion` (0 = main stock).
std::optional<QString> RevisaNivel(const TTienePermiso& tiene, int nivel, int posicion);

#pragma once

// The groups of data a restore brings over. Each is one function in its own file
// (GrupoGeneral.cpp, GrupoUsuarios.cpp, ...) giving its tables for a kind of source, in run
// order; an empty list means the group copies nothing from that kind (CopiaTabla.h says how
// a table is specified). The run order, weights and group lines live in Restauracion.cpp.

#include "restore/CopiaTabla.h"

#include <vector>

enum class TGrupo {
    General, // always runs
    Usuarios,
    HistorialVentas,
    Clientes,
    Productos,
    Compras,
    Finanzas,
    Produccion,
    HistorialFinanzas,
};

std::vector<TTablaCopia> TablasGeneral(TTipoFuente tipo);
std::vector<TTablaCopia> TablasUsuarios(TTipoFuente tipo);
std::vector<TTablaCopia> TablasHistorialVentas(TTipoFuente tipo);
std::vector<TTablaCopia> TablasClientes(TTipoFuente tipo);
std::vector<TTablaCopia> TablasProductos(TTipoFuente tipo);
std::vector<TTablaCopia> TablasCompras(TTipoFuente tipo);
std::vector<TTablaCopia> TablasFinanzas(TTipoFuente tipo);
std::vector<TTablaCopia> TablasProduccion(TTipoFuente tipo);
std::vector<TTablaCopia> TablasHistorialFinanzas(TTipoFuente tipo);

#pragma once

#include "shell/ListaIds.h"

class TContexto;

// The users a notice can go to, by name, in the order of their login names.
TListaIds UsuariosParaAvisos(TContexto& ctx);

#pragma once

#include "shell/ListaIds.h"

// The users a notice can go to, by name, in the order of their login names.
TListaIds UsuariosParaAvisos(platform::db::Connection& cnn);

#include "restore/GruposRestauracion.h"

// Not brought over yet: the group copies nothing from any kind of source.
std::vector<TTablaCopia> TablasFinanzas(TTipoFuente /*tipo*/) {
    return {};
}

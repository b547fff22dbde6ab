#include "sales/NivelesVenta.h"

#include "shell/Modulos.h"

#include <algorithm>

namespace {
constexpr int kPosiciones = 20;
// The module of "Precio n" at position 1 is the block's start + 1; module 223 is not used.
constexpr int kInicioNivel[] = {201, 223, 244, 265, 286};
constexpr int kNivelPrincipal[] = {222, 244, 265, 286, 307};
} // namespace

int ModuloNivel(int nivel, int posicion) {
    if (nivel < 0 || nivel > 4 || posicion < 0 || posicion > kPosiciones)
        return 0;
    return posicion == 0 ? kNivelPrincipal[nivel] : kInicioNivel[nivel] + posicion;
}

TEleccionNivel EleccionAlActivar(const TTienePermiso& tiene, int almacenes, bool almacen, int posicion,
                                 int nivel) {
    TEleccionNivel e;
    e.Almacen = almacen;
    e.Posicion = posicion;
    e.Nivel = nivel;
    bool porAlmacen = tiene(ModAplicarPermisosPorAlmacen);
    if (porAlmacen && !tiene(ModVenderDePrincipal)) {
        bool hallado = false;
        for (int i = 1; i <= std::min(almacenes, kPosiciones) && !hallado; ++i)
            if (tiene(ModAplicarPermisosPorAlmacen + i)) {
                e.Almacen = true;
                e.Posicion = i;
                e.CambiaAlmacen = hallado = true;
            }
        // No warehouse allowed and no main stock: the rights by warehouse stop applying.
        if (!hallado) {
            e.BorrarPermiso = true;
            porAlmacen = false;
        }
    }
    if (!porAlmacen) {
        e.Almacen = false;
        e.Posicion = 0;
        e.CambiaAlmacen = true;
    }
    const bool conPosicion = !e.Almacen || (e.Posicion >= 1 && e.Posicion <= kPosiciones);
    if (conPosicion)
        for (int n = 0; n < 5; ++n)
            if (tiene(ModuloNivel(n, e.Almacen ? e.Posicion : 0))) {
                e.Nivel = n;
                break;
            }
    // A level the cashier or a customer chose survives activation.
    if (nivel > 0)
        e.Nivel = nivel;
    return e;
}

std::optional<QString> RevisaMarcaAlmacen(const TTienePermiso& tiene, bool marcado) {
    if (!tiene(ModAplicarPermisosPorAlmacen))
        return std::nullopt;
    if (marcado) {
        for (int i = 1; i <= kPosiciones; ++i)
            if (tiene(ModAplicarPermisosPorAlmacen + i))
                return std::nullopt;
        return QStringLiteral("No tienes permitido vender en un almacen, gracias!");
    }
    if (!tiene(ModVenderDePrincipal))
        return QStringLiteral("No tienes permitido vender desde almacen principal");
    return std::nullopt;
}

std::optional<QString> RevisaAlmacen(const TTienePermiso& tiene, int posicion) {
    if (posicion >= 1 && posicion <= kPosiciones && !tiene(ModAplicarPermisosPorAlmacen + posicion))
        return QStringLiteral("No tienes permitido vender de este almacen");
    return std::nullopt;
}

std::optional<QString> RevisaNivel(const TTienePermiso& tiene, int nivel, int posicion) {
    const int modulo = ModuloNivel(nivel, posicion);
    if (modulo == 0 || tiene(modulo))
        return std::nullopt;
    return QStringLiteral(
        "No tienes permisos para vender desde este almacén con este precio, por favor verifica "
        "los permisos de los usuarios, ya que en esta versión actualizada, se agregaron nuevas "
        "funciones. Gracias!");
}

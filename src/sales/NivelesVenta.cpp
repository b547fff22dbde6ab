/*
 * Decides from a cashier's rights which stock and which price level may be sold from. ModuloNivel
 * turns a level and a position into the right that guards them; EleccionAlActivar uses it to pick
 * a starting choice, and RevisaNivel to refuse a later one. Nothing is stored or changed here: the
 * caller applies the choice returned, and an empty refusal means the change may stand.
 */
#include "sales/NivelesVenta.h"

#include "shell/Modulos.h"

#include <algorithm>

namespace {
constexpr int kPosiciones = 20;
// Each per-warehouse right comes in a block of consecutive Ids, from position 1 to 20.
constexpr TModulo kNivelEn1erAlmacen[] = {ModPrecio1En1erAlmacen, ModPrecio2En1erAlmacen,
                                          ModPrecio3En1erAlmacen, ModPrecio4En1erAlmacen,
                                          ModPrecio5En1erAlmacen};
constexpr TModulo kNivelPrincipal[] = {ModPrecio1EnPrincipal, ModPrecio2EnPrincipal, ModPrecio3EnPrincipal,
                                       ModPrecio4EnPrincipal, ModPrecio5EnPrincipal};

// Position 3 is the first Id plus 2. This holds only while the Ids of a block stay consecutive,
// and the caller must keep the position within 1 to 20.
TModulo EnPosicion(TModulo primero, int posicion) {
    return TModulo(static_cast<int>(primero) + posicion - 1);
}
} // namespace

std::optional<TModulo> ModuloNivel(int nivel, int posicion) {
    if (nivel < 0 || nivel > 4 || posicion < 0 || posicion > kPosiciones)
        return std::nullopt;
    return posicion == 0 ? kNivelPrincipal[nivel] : EnPosicion(kNivelEn1erAlmacen[nivel], posicion);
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
        // The lowest allowed position wins: with 3 warehouses and rights to the second and third,
        // it picks 2. Positions past 20 have no right to test.
        for (int i = 1; i <= std::min(almacenes, kPosiciones) && !hallado; ++i)
            if (tiene(EnPosicion(ModVenderDe1erAlmacen, i))) {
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
    // Reached when rights by warehouse are off, or were just dropped above: the choice goes back
    // to the main stock.
    if (!porAlmacen) {
        e.Almacen = false;
        e.Posicion = 0;
        e.CambiaAlmacen = true;
    }
    // A warehouse without a position must not get this far, since position 0 would test the main
    // stock's rights; the level then stays as it came.
    const bool conPosicion = !e.Almacen || (e.Posicion >= 1 && e.Posicion <= kPosiciones);
    if (conPosicion)
        for (int n = 0; n < 5; ++n)
            if (const auto m = ModuloNivel(n, e.Almacen ? e.Posicion : 0); m && tiene(*m)) {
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
            if (tiene(EnPosicion(ModVenderDe1erAlmacen, i)))
                return std::nullopt;
        return QStringLiteral("No tienes permitido vender en un almacen, gracias!");
    }
    if (!tiene(ModVenderDePrincipal))
        return QStringLiteral("No tienes permitido vender desde almacen principal");
    return std::nullopt;
}

std::optional<QString> RevisaAlmacen(const TTienePermiso& tiene, int posicion) {
    // A position outside 1 to 20 has no right to fail and is let through.
    if (posicion >= 1 && posicion <= kPosiciones && !tiene(EnPosicion(ModVenderDe1erAlmacen, posicion)))
        return QStringLiteral("No tienes permitido vender de este almacen");
    return std::nullopt;
}

std::optional<QString> RevisaNivel(const TTienePermiso& tiene, int nivel, int posicion) {
    const std::optional<TModulo> modulo = ModuloNivel(nivel, posicion);
    if (!modulo || tiene(*modulo))
        return std::nullopt;
    return QStringLiteral(
        "No tienes permisos para vender desde este almacén con este precio, por favor verifica "
        "los permisos de los usuarios, ya que en esta versión actualizada, se agregaron nuevas "
        "funciones. Gracias!");
}

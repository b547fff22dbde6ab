#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <string_view>

// The columns of Tbl_App_Productos that products read and write, in one list. TProducto keeps what
// it loaded by the enumerator; TCatalogoProductos writes a product as a row of values: the Id, then
// the columns it writes in this list's order. Both take a column's place from here, at compile time.
namespace columnasProducto {

enum Columna : int {
    C_Id,
    C_Nombre,
    C_Descripcion,
    C_Costo,
    C_Precio1,
    C_Precio10 = C_Precio1 + 9,
    C_Proveedor,
    C_Existencia,
    C_CodigoDeBarras,
    C_Familia,
    C_Minimo,
    C_Maximo,
    C_Fraccional,
    C_Categoria,
    C_TipoProducto,
    C_Unidad,
    C_TiempoResurtido,
    C_Grabable,
    C_CodigoProveedor,
    C_ComisionTipo,
    C_ComisionCant,
    C_Sellado,
    C_Pesado,
    C_Monedero,
    C_MonederoTipo,
    C_UnidadesPaquete,
    C_Caducidad,
    C_DatosExtras,
    C_PorcentajeGananciaP1,
    C_PorcentajeGananciaP10 = C_PorcentajeGananciaP1 + 9,
    C_IEPS,
    C_PrecioManual,
    C_Inactivo,
    C_ISH,
    C_Marca,
    C_MayoreoP2,
    C_MayoreoP10 = C_MayoreoP2 + 8,
    C_MayoreoP2Cantidad,
    C_MayoreoP10Cantidad = C_MayoreoP2Cantidad + 8,
    C_BasculaCompras,
    C_Dolares,
    C_UnidadSAT,
    C_ClaveSAT,
    C_TasaCero,
    C_CodigoParte,
    C_Equivalencia,
    C_Bodega,
    C_Pasillo,
    C_Nivel,
    C_Color,
    C_CodigoOriginal,
    C_BloquearDescuentos,
    C_TipoIEPS,
    C_Total
};

// What a column is to each side.
enum Uso : unsigned {
    Escrita = 1,  // the catalogue's save writes it
    PorNombre = 2 // a lookup's list of field names may ask for it
};

struct Propiedades {
    int columna; // its enumerator: the list is checked against the enum below
    std::string_view nombre;
    unsigned uso;
};

inline constexpr unsigned kAmbas = Escrita | PorNombre;

inline constexpr std::array<Propiedades, C_Total> kColumnas{{
    {C_Id, "Id", kAmbas},
    {C_Nombre, "Nombre", kAmbas},
    {C_Descripcion, "Descripcion", kAmbas},
    {C_Costo, "Costo", kAmbas},
    {C_Precio1, "Precio1", kAmbas},
    {C_Precio1 + 1, "Precio2", kAmbas},
    {C_Precio1 + 2, "Precio3", kAmbas},
    {C_Precio1 + 3, "Precio4", kAmbas},
    {C_Precio1 + 4, "Precio5", kAmbas},
    {C_Precio1 + 5, "Precio6", PorNombre},
    {C_Precio1 + 6, "Precio7", PorNombre},
    {C_Precio1 + 7, "Precio8", PorNombre},
    {C_Precio1 + 8, "Precio9", PorNombre},
    {C_Precio10, "Precio10", PorNombre},
    {C_Proveedor, "Proveedor", kAmbas},
    {C_Existencia, "Existencia", kAmbas},
    {C_CodigoDeBarras, "CodigoDeBarras", kAmbas},
    {C_Familia, "Familia", kAmbas},
    {C_Minimo, "Minimo", kAmbas},
    {C_Maximo, "Maximo", kAmbas},
    {C_Fraccional, "Fraccional", kAmbas},
    {C_Categoria, "Categoria", PorNombre},
    {C_TipoProducto, "TipoProducto", kAmbas},
    {C_Unidad, "Unidad", PorNombre},
    {C_TiempoResurtido, "TiempoResurtido", kAmbas},
    {C_Grabable, "Grabable", kAmbas},
    {C_CodigoProveedor, "CodigoProveedor", kAmbas},
    {C_ComisionTipo, "ComisionTipo", kAmbas},
    {C_ComisionCant, "ComisionCant", kAmbas},
    {C_Sellado, "Sellado", kAmbas},
    {C_Pesado, "Pesado", kAmbas},
    {C_Monedero, "Monedero", kAmbas},
    {C_MonederoTipo, "MonederoTipo", kAmbas},
    {C_UnidadesPaquete, "UnidadesPaquete", kAmbas},
    {C_Caducidad, "Caducidad", kAmbas},
    {C_DatosExtras, "DatosExtras", kAmbas},
    {C_PorcentajeGananciaP1, "PorcentajeGananciaP1", kAmbas},
    {C_PorcentajeGananciaP1 + 1, "PorcentajeGananciaP2", kAmbas},
    {C_PorcentajeGananciaP1 + 2, "PorcentajeGananciaP3", kAmbas},
    {C_PorcentajeGananciaP1 + 3, "PorcentajeGananciaP4", kAmbas},
    {C_PorcentajeGananciaP1 + 4, "PorcentajeGananciaP5", kAmbas},
    {C_PorcentajeGananciaP1 + 5, "PorcentajeGananciaP6", PorNombre},
    {C_PorcentajeGananciaP1 + 6, "PorcentajeGananciaP7", PorNombre},
    {C_PorcentajeGananciaP1 + 7, "PorcentajeGananciaP8", PorNombre},
    {C_PorcentajeGananciaP1 + 8, "PorcentajeGananciaP9", PorNombre},
    {C_PorcentajeGananciaP10, "PorcentajeGananciaP10", PorNombre},
    {C_IEPS, "IEPS", kAmbas},
    {C_PrecioManual, "PrecioManual", kAmbas},
    {C_Inactivo, "Inactivo", kAmbas},
    {C_ISH, "ISH", kAmbas},
    {C_Marca, "Marca", Escrita},
    {C_MayoreoP2, "MayoreoP2", kAmbas},
    {C_MayoreoP2 + 1, "MayoreoP3", kAmbas},
    {C_MayoreoP2 + 2, "MayoreoP4", kAmbas},
    {C_MayoreoP2 + 3, "MayoreoP5", kAmbas},
    {C_MayoreoP2 + 4, "MayoreoP6", PorNombre},
    {C_MayoreoP2 + 5, "MayoreoP7", PorNombre},
    {C_MayoreoP2 + 6, "MayoreoP8", PorNombre},
    {C_MayoreoP2 + 7, "MayoreoP9", PorNombre},
    {C_MayoreoP10, "MayoreoP10", PorNombre},
    {C_MayoreoP2Cantidad, "MayoreoP2Cantidad", kAmbas},
    {C_MayoreoP2Cantidad + 1, "MayoreoP3Cantidad", kAmbas},
    {C_MayoreoP2Cantidad + 2, "MayoreoP4Cantidad", kAmbas},
    {C_MayoreoP2Cantidad + 3, "MayoreoP5Cantidad", kAmbas},
    {C_MayoreoP2Cantidad + 4, "MayoreoP6Cantidad", PorNombre},
    {C_MayoreoP2Cantidad + 5, "MayoreoP7Cantidad", PorNombre},
    {C_MayoreoP2Cantidad + 6, "MayoreoP8Cantidad", PorNombre},
    {C_MayoreoP2Cantidad + 7, "MayoreoP9Cantidad", PorNombre},
    {C_MayoreoP10Cantidad, "MayoreoP10Cantidad", PorNombre},
    {C_BasculaCompras, "BasculaCompras", kAmbas},
    {C_Dolares, "Dolares", kAmbas},
    // Every lookup loads these SAT and discount columns by itself, so a list of names never does.
    {C_UnidadSAT, "UnidadSAT", Escrita},
    {C_ClaveSAT, "ClaveSAT", Escrita},
    {C_TasaCero, "TasaCero", kAmbas},
    {C_CodigoParte, "CodigoParte", Escrita},
    {C_Equivalencia, "Equivalencia", Escrita},
    {C_Bodega, "Bodega", Escrita},
    {C_Pasillo, "Pasillo", Escrita},
    {C_Nivel, "Nivel", Escrita},
    {C_Color, "Color", Escrita},
    {C_CodigoOriginal, "CodigoOriginal", Escrita},
    {C_BloquearDescuentos, "BloquearDescuentos", Escrita},
    {C_TipoIEPS, "TipoIEPS", Escrita},
}};

constexpr bool enOrden() {
    for (size_t i = 0; i < kColumnas.size(); ++i)
        if (kColumnas[i].columna != int(i) || kColumnas[i].nombre.empty())
            return false;
    return true;
}
static_assert(enOrden(), "every column once, in the order of its enumerator");

inline QString Nombre(Columna c) {
    const std::string_view n = kColumnas[size_t(c)].nombre;
    return QString::fromLatin1(n.data(), qsizetype(n.size()));
}
constexpr bool Escribe(Columna c) {
    return (kColumnas[size_t(c)].uso & Escrita) != 0;
}
constexpr bool SePideEnLista(Columna c) {
    return (kColumnas[size_t(c)].uso & PorNombre) != 0;
}

// Each column's place in a row of values (the Id at 0); -1 for one the save does not write.
inline constexpr std::array<int, C_Total> kLugares = [] {
    std::array<int, C_Total> l{};
    int siguiente = 0;
    for (size_t i = 0; i < l.size(); ++i)
        l[i] = (kColumnas[i].uso & Escrita) ? siguiente++ : -1;
    return l;
}();
static_assert(kLugares[C_Id] == 0, "a row of values starts with the Id");

constexpr int Lugar(Columna c) {
    return kLugares[size_t(c)];
}

// The length of a row of values: the Id and every column the save writes.
inline constexpr int kLargoFila = [] {
    int n = 0;
    for (const Propiedades& p : kColumnas)
        n += (p.uso & Escrita) ? 1 : 0;
    return n;
}();

} // namespace columnasProducto

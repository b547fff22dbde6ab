/*
 * Describes how the product catalogue is restored, with one list of tables for a version 6 source
 * and another for the sibling edition. Version 6 columns are mostly copied under the same names,
 * with constants for those not taken from the file. The sibling's products are renumbered, so
 * every column that refers to one goes through a shared map from the source's key to the new
 * number. Families and suppliers come first in both lists, ahead of the products that refer to
 * them. Only specifications are built here; the lambdas run later, row by row.
 */
#include "restore/GrupoComun.h"
#include "restore/GruposRestauracion.h"

namespace {

// Split from the tail below so that the constants for MayoreoP6 to MayoreoP10 can be placed right
// after MayoreoP5.
const char* const kProductosColumnasV6 =
    "Id, Nombre, Descripcion, Costo, Precio1, Precio2, Precio3, Precio4, Precio5, Proveedor, Existencia, "
    "CodigoDeBarras, Familia, Minimo, Maximo, Fraccional, Categoria, TipoProducto, Unidad, TiempoResurtido, "
    "Grabable, CodigoProveedor, ComisionTipo, ComisionCant, Sellado, Pesado, Monedero, MonederoTipo, "
    "UnidadesPaquete, Caducidad, DatosExtras, PorcentajeGananciaP1, PorcentajeGananciaP2, "
    "PorcentajeGananciaP3, "
    "PorcentajeGananciaP4, PorcentajeGananciaP5, PorcentajeGananciaP6, PorcentajeGananciaP7, "
    "PorcentajeGananciaP8, PorcentajeGananciaP9, PorcentajeGananciaP10, IEPS, PrecioManual, Inactivo, ISH, "
    "Marca, "
    "MayoreoP2, MayoreoP3, MayoreoP4, MayoreoP5";
const char* const kProductosColumnasV6Cola =
    "MayoreoP2Cantidad, MayoreoP3Cantidad, MayoreoP4Cantidad, MayoreoP5Cantidad, BasculaCompras, Dolares, "
    "UnidadSAT, ClaveSAT, TasaCero";
// Shared by the two copies that fill TblCat_Semejantes, so both write the same vehicle columns.
const char* const kProductosSemejantes = "Marca, Modelo, Ano, AnoDesplegado, Motor";

// Appends by moving; `b` is the function's own copy, so emptying its elements does not affect the
// caller.
void productosAgregar(std::vector<TColumnaCopia>& a, std::vector<TColumnaCopia> b) {
    for (TColumnaCopia& c : b)
        a.push_back(std::move(c));
}

// Sets the flags to false on every restored row instead of taking them from the source.
// `exSincronizado` adds the second flag, which the products get and the families and suppliers do
// not.
void productosSinSincronizar(TTablaCopia& t, bool exSincronizado) {
    t.columnas.push_back(Constante(QStringLiteral("Sincronizado"), false));
    if (exSincronizado)
        t.columnas.push_back(Constante(QStringLiteral("ExSincronizado"), false));
}

// Families and suppliers: never marked as sent to the cloud copy, numbered by counter `fila`.
TTablaCopia productosCatalogo(TTablaCopia t, int fila) {
    productosSinSincronizar(t, false);
    // The counter is tied to the table's own name, so `t.tabla` must already be filled in by the
    // caller.
    t.contador = ContadorLibreFila(fila, {t.tabla});
    return t;
}

std::vector<TTablaCopia> productosVersion6() {
    const TTablaCopia familias = productosCatalogo(
        TablaIgual("Tbl_App_Familias", "--------familias", "Importación de catálogo de familias",
                   "Id, Nombre, Porcentaje, PorcentajeMonedero, MostrarVenGra"),
        1);

    const TTablaCopia proveedores = productosCatalogo(
        TablaIgual(
            "Tbl_App_Proveedores", "--------Proveedores", "Importación de catálogo de proveedores",
            "Id, Nombre, Telefono, Correo, Direccion, Ciudad, Estado, Contacto_Nombre, Contacto_Telefono, "
            "Contacto_Celular, Dias_Credito"),
        2);

    TTablaCopia productos = TablaIgual("Tbl_App_Productos", "--------Productos",
                                       "Importación de catálogo de productos", kProductosColumnasV6);
    // The source list stops at MayoreoP5, so the five higher levels are written as false for every
    // product.
    for (const char* c : {"MayoreoP6", "MayoreoP7", "MayoreoP8", "MayoreoP9", "MayoreoP10"})
        productos.columnas.push_back(Constante(QString::fromLatin1(c), false));
    productosAgregar(productos.columnas, ColumnasLista(kProductosColumnasV6Cola));
    productosSinSincronizar(productos, true);
    // Products are numbered by a named counter column, whereas the catalogues around them use
    // numbered counter rows.
    productos.contador =
        ContadorLibreColumna(QStringLiteral("Productos"), {QStringLiteral("Tbl_App_Productos")});

    TTablaCopia componentes = TablaIgual("Tbl_App_Componentes", "--------Componentes",
                                         "Importación de componentes", "Id, Producto, Componente, Cantidad");
    componentes.contador = ContadorLibreFila(33, {QStringLiteral("Tbl_App_Componentes")});
    TTablaCopia subproductos =
        TablaIgual("Tbl_App_SubProductos", "--------subproductos", "Importación de subproductos",
                   "Id, Producto, FamiliaSubProductos, CantidadMinima, CantidadMaxima");
    subproductos.contador = ContadorLibreFila(32, {QStringLiteral("Tbl_App_SubProductos")});
    TTablaCopia codigos = TablaIgual("Tbl_App_CodigosDeBarras", "--------Códigos de Barra Extras",
                                     "Importación de códigos de barra extras", "Id, Producto, Codigo");
    codigos.contador = ContadorLibreFila(31, {QStringLiteral("Tbl_App_CodigosDeBarras")});
    TTablaCopia almacenes = TablaIgual("Tbl_App_Almacenes", "--------Almacenes",
                                       "Importación de códigos de almacenes", "Id, Almacen");
    almacenes.contador = ContadorLibreFila(8, {QStringLiteral("Tbl_App_Almacenes")});

    // The three tables built in place, cost history, price history and stock, copy no Id and so
    // are given no counter. The others had theirs set above, before being copied into this list.
    return {familias,
            proveedores,
            productos,
            componentes,
            subproductos,
            codigos,
            TablaIgual("Tbl_App_HistorialCostos", "--------Historial Costos",
                       "Importación de historial de costos", "Producto, Fecha, Costo, Compra, Proveedor"),
            TablaIgual("Tbl_Hist_PreciosyCostos", "--------Historial Precios y Costos",
                       "Importación de historial de precios y costos",
                       "Producto, Fecha, Tipo, Valor, Usuario, Modulo"),
            almacenes,
            TablaIgual("Tbl_App_Existencias", "--------Existencias", "Importación de existencias almacenes",
                       "Producto, Almacen, Existencia")};
}

// The product's number, from the map every sibling group shares.
TColumnaCopia productosNumero(const QString& destino, const QString& origen) {
    // `origen` is captured by value because the lambda outlives this call. It names the source
    // column holding the product's old key, which is Id in the products table and Producto in
    // tables that refer to it.
    return Calculada(destino, [origen](TCorridaRestauracion& corrida, const TFilaFuente& fila) -> QVariant {
        const auto p = ProductoHermana(corrida, fila.Valor(origen));
        // A key the map does not know yields a null of integer type, so the row carries no product
        // number rather than a wrong one.
        return p ? QVariant(p->numero) : QVariant(QMetaType::fromType<qint64>());
    });
}

// In these lists "Nombre=Parte" fills the target's Nombre from the source's Parte, and a name
// alone stands for both sides. Mind the direction: some names exist on both sides with different
// contents.
std::vector<TColumnaCopia> productosColumnasHermana() {
    std::vector<TColumnaCopia> c;
    c.push_back(Calculada(QStringLiteral("Id"), [](TCorridaRestauracion& corrida, const TFilaFuente& fila) {
        // The new number replaces the source's Id, and the other tables must reach it through the
        // same map to stay linked to the product.
        return QVariant(NumeroProductoHermana(corrida, fila));
    }));
    productosAgregar(
        c, ColumnasLista("Nombre=Parte, Descripcion=Medidas, Costo=Costo1, Precio1, Precio2, Precio3, "
                         "Precio4, Precio5, Proveedor, Existencia, CodigoDeBarras, Familia, Minimo, "
                         "Maximo"));
    c.push_back(Constante(QStringLiteral("TipoProducto"), 1));
    c.push_back(Col(QStringLiteral("Unidad")));
    c.push_back(Constante(QStringLiteral("Grabable"), true));
    productosAgregar(
        c, ColumnasLista("CodigoProveedor=CodigoParte, PorcentajeGananciaP1=Precio1Porcentaje, "
                         "PorcentajeGananciaP2=Precio2Porcentaje, PorcentajeGananciaP3=Precio3Porcentaje, "
                         "PorcentajeGananciaP4=Precio4Porcentaje, PorcentajeGananciaP5=Precio5Porcentaje, "
                         "Inactivo=Bloqueado"));
    // The brand's name; a product without a brand, or with one the file lacks, keeps none.
    c.push_back(
        Calculada(QStringLiteral("Marca"), [](TCorridaRestauracion& corrida, const TFilaFuente& fila) {
            // The product row holds only the brand's Id, so the name is looked up in the brands
            // table of the source.
            const auto m = BuscarFuente(corrida, QStringLiteral("TblCat_MarcasProductos"),
                                        QStringLiteral("Id"), fila.Valor(QStringLiteral("MarcaProducto")));
            return m ? m->Valor(QStringLiteral("Marca")) : QVariant(QMetaType::fromType<QString>());
        }));
    // Prices in pesos only when the currency says exactly so.
    c.push_back(Calculada(QStringLiteral("Dolares"), [](TCorridaRestauracion&, const TFilaFuente& fila) {
        // The comparison is exact: "Pesos" gives false, while "pesos", an empty text or another
        // currency gives true.
        return QVariant(fila.Texto(QStringLiteral("Moneda")) != QLatin1String("Pesos"));
    }));
    // The source's Id is not lost: it is kept in CodigoParte. The source's own CodigoParte goes to
    // Medidas here and to CodigoProveedor above, while its Medidas went to Descripcion.
    productosAgregar(
        c, ColumnasLista("UnidadSAT, ClaveSAT, CodigoParte=Id, Medidas=CodigoParte, Equivalencia, "
                         "Bodega=Bodega_Linea, Pasillo=Bodega_Anaquel, Nivel=Bodega_Nivel, Color=Marcado, "
                         "CodigoOriginal"));
    return c;
}

// The sibling's list adds the vehicle catalogues of brands, models and engines, and ends with the
// equivalences, which need the product numbers.
std::vector<TTablaCopia> productosPelmora() {
    const TTablaCopia familias = productosCatalogo(TablaHermana("Tbl_App_Familias", "TblCat_Familias",
                                                                "Importación de catálogo de familias",
                                                                "Id, Nombre=Familia, Porcentaje"),
                                                   1);

    const TTablaCopia proveedores = productosCatalogo(
        TablaHermana(
            "Tbl_App_Proveedores", "TblCat_Proveedores", "Importación de catálogo de proveedores",
            "Id, Nombre, Telefono=Telefono1, Correo=Email, Direccion=DireccionComercial, Contacto_Nombre, "
            "Contacto_Telefono=Telefono2, Contacto_Celular, Dias_Credito=DiasCredito"),
        2);

    // The file is never changed: the products are numbered in memory (GrupoComun.h).
    TTablaCopia productos =
        TablaHermana("Tbl_App_Productos", kProductosHermana, "Importación de catálogo de productos", "");
    // Replaces the empty list given to TablaHermana, so it must stay ahead of
    // productosSinSincronizar, which appends to it.
    productos.columnas = productosColumnasHermana();
    productosSinSincronizar(productos, true);
    productos.contador = ContadorColumna(QStringLiteral("Productos"));
    // Overrides how the counter gets its value, since the new numbers come from the map in memory
    // and not from the source rows.
    productos.contador.valor = [](TCorridaRestauracion& corrida, const TFilaFuente&) {
        // MAX over an empty table returns one row holding null, which is why null is handled
        // below.
        const QVariant mayor =
            platform::db::scalar(corrida.cnn, QStringLiteral("SELECT MAX(Id) FROM Tbl_App_Productos"));
        // Takes the next number above both the map and the target table. With 120 as the last in
        // the map and 95 in the table it gives 121; with 300 in the table it gives 301; with an
        // empty table the second candidate is 1. The qint64 cast gives std::max two arguments of
        // one type.
        return std::max(UltimoProductoHermana(corrida) + 1,
                        platform::db::isNull(mayor) ? qint64(1) : mayor.toLongLong() + 1);
    };
    // Declares the brands table that the Marca column looks up for each product.
    productos.tablasConsultadas = {QStringLiteral("TblCat_MarcasProductos")};

    // These three catalogues bear the same name in the source and in the target, hence the
    // repeated argument. Their Ids are copied unchanged, so the Marca and Modelo references among
    // them still match.
    TTablaCopia marcas =
        TablaHermana("TblCat_Marcas", "TblCat_Marcas", "Importación de Marcas Pelmora", "Id, Marca");
    marcas.contador = ContadorLibreFila(35, {QStringLiteral("TblCat_Marcas")});
    TTablaCopia modelos = TablaHermana("TblCat_Modelos", "TblCat_Modelos", "Importación de Modelos Pelmora",
                                       "Id, Marca, Modelo");
    modelos.contador = ContadorLibreFila(36, {QStringLiteral("TblCat_Modelos")});
    TTablaCopia motores = TablaHermana("TblCat_Motores", "TblCat_Motores", "Importación de Motores Pelmora",
                                       "Id, Marca, Modelo, Motor");
    motores.contador = ContadorLibreFila(37, {QStringLiteral("TblCat_Motores")});

    // Every product's own vehicle first, then the equivalences the file lists apart.
    TTablaCopia propios = TablaHermana("TblCat_Semejantes", kProductosHermana,
                                       "Importación de Semejantes desde productos Pelmora", "");
    // Here the source row is the product itself, so its own Id is what gets translated.
    propios.columnas.push_back(productosNumero(QStringLiteral("Producto"), QStringLiteral("Id")));
    productosAgregar(propios.columnas, ColumnasLista(kProductosSemejantes));
    TTablaCopia semejantes =
        TablaHermana("TblCat_Semejantes", "TblCat_Semejantes", "Importación de Semejantes Pelmora", "");
    // Both copies write TblCat_Semejantes. Clearing it again here would drop the rows `propios`
    // has just put in, so this table must also stay after that one in the list.
    semejantes.borrar = false;
    // In this source table the product is a reference held in Producto, unlike the previous copy,
    // which starts from Id.
    semejantes.columnas.push_back(productosNumero(QStringLiteral("Producto"), QStringLiteral("Producto")));
    productosAgregar(semejantes.columnas, ColumnasLista(kProductosSemejantes));

    return {familias, proveedores, productos, marcas, modelos, motores, propios, semejantes};
}

} // namespace

std::vector<TTablaCopia> TablasProductos(TTipoFuente tipo) {
    // There is no default label, so a compiler that checks enum switches can point out a kind
    // added later without a case here.
    switch (tipo) {
    case TTipoFuente::Version6:
        return productosVersion6();
    case TTipoFuente::Pelmora:
        return productosPelmora();
    case TTipoFuente::Version7:
        break;
    }
    // Reached for version 7, whose empty list means the group copies nothing.
    return {};
}

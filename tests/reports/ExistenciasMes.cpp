/*
 * Writes the fixed rows that stock, transfer, count, expiry, adjustment and quotation reports can
 * be tested against. The data centres on November 2026, with several rows placed just outside the
 * month so that a wrong date limit changes a total. Each helper fills one group of tables through
 * the connection it is given, and the two public functions run them in order, products first.
 * Products 1 to 3, warehouse 1 and customers 1 to 4 are not created by these helpers and have to
 * be in the database beforehand.
 */
#include "ExistenciasMes.h"

#include "ComprasMes.h"
#include "support/Filas.h"

#include <cmath>
#include <limits>

namespace prueba {

namespace {

// The time defaults to midnight, so a bare date means the first instant of that day; the end of a
// day has to be spelled out as 23:59:59.
QDateTime existenciasEn(int ano, int mes, int dia, int h = 0, int m = 0, int s = 0) {
    return QDateTime(QDate(ano, mes, dia), QTime(h, m, s));
}

// A null pointer becomes an invalid QVariant, stored as NULL, which is not the same as an empty
// text.
QVariant existenciasOpcional(const char* texto) {
    return texto ? QVariant(QString::fromUtf8(texto)) : QVariant();
}

// NaN stands for "no value" and is stored as NULL. The check needs isnan because NaN never
// compares equal, not even to itself.
QVariant existenciasNumero(double v) {
    return std::isnan(v) ? QVariant() : QVariant(v);
}

// Marks products without a cost, which differs from a cost of zero.
constexpr double kExistenciasSinCosto = std::numeric_limits<double>::quiet_NaN();

// One row of the product table below. The rows are filled by position, so reordering the fields
// would shift values silently wherever the types allow it. costo may be NaN, and barras and parte
// may be null.
struct ProductoExistencias {
    int id;
    const char* nombre;
    int familia, proveedor, tipo;
    bool grabable;
    double ieps, precio1, costo, existencia, minimo, maximo;
    const char *barras, *parte;
    bool inactivo;
};

// Brings the catalogue to a known state, whether or not a product already exists.
void existenciasProductos(platform::db::Connection& cnn) {
    // The stocks cover the cases around the limits: Refresco has 28 against a minimum of 30,
    // Aceite exactly its minimum of 5, Pan has none, Galletas and Entrega are negative. Galletas
    // has family and supplier 0, Canasta has neither barcode nor part code, and Jalapeño is the
    // inactive one.
    const ProductoExistencias productos[] = {
        {1, "Refresco", 1, 1, 1, true, 0, 10, 5, 28, 30, 50, "7501000000011", "P-300", false},
        {2, "Pan", 2, 2, 1, false, 0, 5, 2.5, 0, 5, 10, "7501000000028", "P-100", false},
        {3, "Galletas", 0, 0, 1, true, 8, 20, 10, -2, 0, 0, "1", nullptr, false},
        {4, "Aceite", 1, 1, 1, true, 8, 100, 58, 5, 5, 10, "7501000000042", "P-200", false},
        {5, "Levadura", 2, 2, 4, false, 0, 8, 4, 3, 5, 20, "7501000000059", nullptr, false},
        {6, "Canasta", 1, 1, 3, false, 8, 50, kExistenciasSinCosto, 0, 1, 5, nullptr, nullptr, false},
        {7, "Entrega", 2, 2, 5, true, 0, 30, kExistenciasSinCosto, -1, 0, 5, "7501000000073", "P-050", false},
        {8, "Jalapeño", 1, 2, 2, true, 0, 12.5, kExistenciasSinCosto, 4, 10, 20, "7501000000080", nullptr,
         true},
    };
    for (const ProductoExistencias& p : productos) {
        const QVariantMap campos{{QStringLiteral("Nombre"), QString::fromUtf8(p.nombre)},
                                 {QStringLiteral("Familia"), p.familia},
                                 {QStringLiteral("Proveedor"), p.proveedor},
                                 {QStringLiteral("TipoProducto"), p.tipo},
                                 {QStringLiteral("Grabable"), p.grabable},
                                 {QStringLiteral("IEPS"), p.ieps},
                                 {QStringLiteral("Precio1"), p.precio1},
                                 {QStringLiteral("Costo"), existenciasNumero(p.costo)},
                                 {QStringLiteral("Existencia"), p.existencia},
                                 {QStringLiteral("Minimo"), p.minimo},
                                 {QStringLiteral("Maximo"), p.maximo},
                                 {QStringLiteral("CodigoDeBarras"), existenciasOpcional(p.barras)},
                                 {QStringLiteral("CodigoParte"), existenciasOpcional(p.parte)},
                                 {QStringLiteral("Inactivo"), p.inactivo}};
        // The first three products are already there and must be updated, as inserting them would
        // repeat their Ids; the others are new.
        if (p.id <= 3) {
            QStringList asignaciones;
            platform::db::Params params{{QStringLiteral("id"), p.id}};
            for (auto it = campos.cbegin(); it != campos.cend(); ++it) {
                // Each column is paired with a parameter named after it in lower case, as in
                // "Precio1 = :precio1". The map has no Id column, so none of them collides with
                // the :id used in the WHERE.
                asignaciones << it.key() + QStringLiteral(" = :") + it.key().toLower();
                params.insert(it.key().toLower(), it.value());
            }
            platform::db::exec(cnn,
                               QStringLiteral("UPDATE Tbl_App_Productos SET ") + asignaciones.join(u',') +
                                   QStringLiteral(" WHERE Id = :id"),
                               params);
        } else {
            insertarProducto(cnn, p.id, campos);
        }
    }
    // Gives Refresco a second price below its first, 9 against 10.
    platform::db::exec(cnn, QStringLiteral("UPDATE Tbl_App_Productos SET Precio2 = 9 WHERE Id = 1"));
}

void existenciasAlmacenes(platform::db::Connection& cnn) {
    // The apostrophe and the accent in the name exercise quoting and encoding wherever the name is
    // used in a query or a report.
    insertar(cnn, QStringLiteral("Tbl_App_Almacenes"),
             {{QStringLiteral("Id"), 2}, {QStringLiteral("Almacen"), QStringLiteral("Almacén D'Angelo")}});
    // Holds a positive, a zero and a negative stock in warehouse 1, and Pan with 3 in warehouse 2.
    // These are independent of the product's own stock: Refresco has 7 here but 28 in the
    // catalogue.
    for (const auto& [almacen, producto, existencia] :
         {std::tuple{1, 1, 7.0}, std::tuple{1, 2, 0.0}, std::tuple{1, 4, -1.0}, std::tuple{2, 2, 3.0}})
        insertar(cnn, QStringLiteral("Tbl_App_Existencias"),
                 {{QStringLiteral("Almacen"), almacen},
                  {QStringLiteral("Producto"), producto},
                  {QStringLiteral("Existencia"), existencia},
                  {QStringLiteral("Sincronizado"), false}});
}

// Writes transfers to a branch and transfers between warehouses, each as a header row and its
// detail rows.
void existenciasTraspasos(platform::db::Connection& cnn) {
    insertar(cnn, QStringLiteral("Tbl_App_Sucursales"),
             {{QStringLiteral("Id"), 1}, {QStringLiteral("Sucursal"), QStringLiteral("Sucursal Centro")}});
    // Transfer 2 falls on the last second of November and transfer 3 on the first instant of
    // December, so they lie on either side of the month's end.
    const struct {
        int id;
        QDateTime fecha;
        QList<std::pair<int, double>> lineas;
    } traspasos[] = {{1, existenciasEn(2026, 11, 10, 10), {{1, 4}, {2, 2}}},
                     {2, existenciasEn(2026, 11, 30, 23, 59, 59), {{4, 1}}},
                     {3, existenciasEn(2026, 12, 1), {{1, 1}}}};
    // Indexed by product Id; 0 and 3 are blank because no line uses them. A line with a product
    // above 4 would read past the array.
    const char* nombres[] = {"", "Refresco", "Pan", "", "Aceite"};
    for (const auto& t : traspasos) {
        insertar(cnn, QStringLiteral("Tbl_App_SaldosTraspasos"),
                 {{QStringLiteral("Id"), t.id},
                  {QStringLiteral("Fecha"), t.fecha},
                  {QStringLiteral("Tipo"), QStringLiteral("Traspaso")},
                  {QStringLiteral("Cliente"), 1}});
        // Lines repeat the date of their header and point to it through Saldo.
        for (const auto& [codigo, cantidad] : t.lineas)
            insertar(cnn, QStringLiteral("Tbl_App_KardexTraspasos"),
                     {{QStringLiteral("Codigo"), codigo},
                      {QStringLiteral("Nombre"), QString::fromUtf8(nombres[codigo])},
                      {QStringLiteral("Cantidad"), cantidad},
                      {QStringLiteral("Fecha"), t.fecha},
                      {QStringLiteral("Tipo"), QStringLiteral("Traspaso")},
                      {QStringLiteral("Saldo"), t.id}});
    }

    // Warehouses are recorded by name, not by Id. The third row uses the name with the apostrophe,
    // again at the last second of November, and the fourth is already December.
    const struct {
        int saldo, usuario;
        const char *origen, *destino, *producto;
        int codigo;
        double cantidad;
        QDateTime fecha;
    } almacenes[] = {
        {1, 2, "Principal", "Bodega", "Refresco", 1, 5, existenciasEn(2026, 11, 5, 9)},
        {2, 1, "Bodega", "Principal", "Pan", 2, 2, existenciasEn(2026, 11, 6, 12)},
        {3, 1, "Principal", "Almacén D'Angelo", "Aceite", 4, 1, existenciasEn(2026, 11, 30, 23, 59, 59)},
        {4, 1, "Bodega", "Principal", "Refresco", 1, 1, existenciasEn(2026, 12, 1)},
    };
    for (const auto& a : almacenes) {
        insertar(cnn, QStringLiteral("Tbl_App_SaldosTraspasosAlmacenes"),
                 {{QStringLiteral("Id"), a.saldo},
                  {QStringLiteral("AlmacenOrigenNom"), QString::fromUtf8(a.origen)},
                  {QStringLiteral("AlmacenDestinoNom"), QString::fromUtf8(a.destino)},
                  {QStringLiteral("Fecha"), a.fecha},
                  {QStringLiteral("Usuario"), a.usuario}});
        insertar(cnn, QStringLiteral("Tbl_App_KardexTraspasosAlmacenes"),
                 {{QStringLiteral("Saldo"), a.saldo},
                  {QStringLiteral("AlmacenOrigen"), QString::fromUtf8(a.origen)},
                  {QStringLiteral("AlmacenDestino"), QString::fromUtf8(a.destino)},
                  {QStringLiteral("Codigo"), a.codigo},
                  {QStringLiteral("Producto"), QString::fromUtf8(a.producto)},
                  {QStringLiteral("Cantidad"), a.cantidad},
                  {QStringLiteral("Fecha"), a.fecha},
                  {QStringLiteral("Usuario"), a.usuario}});
    }
}

// Writes physical counts, expiry dates and stock adjustments, the three kinds of movement without
// a customer.
void existenciasMovimientos(platform::db::Connection& cnn) {
    // Total is the difference times the cost: the November count gives -2 × 5 = -10, 1 × 2.5 = 2.5
    // and -1 × 4 = -4, or -11.5 in all. Product 99 is not in the catalogue above, so its row has
    // just the name and cost saved with the count. The second count belongs to December.
    const struct {
        int saldo, codigo;
        const char* nombre;
        double diferencia, costo;
        QDateTime fecha;
    } conteos[] = {{1, 1, "Refresco", -2, 5, existenciasEn(2026, 11, 20, 10)},
                   {1, 2, "Pan", 1, 2.5, existenciasEn(2026, 11, 20, 10)},
                   {1, 99, "Borrado", -1, 4, existenciasEn(2026, 11, 20, 10)},
                   {2, 1, "Refresco", -3, 5, existenciasEn(2026, 12, 1)}};
    for (const auto& c : conteos)
        insertar(cnn, QStringLiteral("Tbl_App_KardexInventarioFisico"),
                 {{QStringLiteral("Saldo"), c.saldo},
                  {QStringLiteral("Codigo"), c.codigo},
                  {QStringLiteral("Nombre"), QString::fromUtf8(c.nombre)},
                  {QStringLiteral("Diferencia"), c.diferencia},
                  {QStringLiteral("Costo"), c.costo},
                  {QStringLiteral("Total"), c.diferencia * c.costo},
                  {QStringLiteral("Fecha"), c.fecha}});

    // Two lots expire within November, one of them on its last day; L-00 ends the day before the
    // month starts and L-04 the day after it ends.
    for (const auto& [producto, lote, caducidad] : {std::tuple{1, "L-00", existenciasEn(2026, 10, 31)},
                                                    std::tuple{1, "L-01", existenciasEn(2026, 11, 15)},
                                                    std::tuple{2, "L-02", existenciasEn(2026, 11, 30)},
                                                    std::tuple{4, "L-04", existenciasEn(2026, 12, 1)}})
        insertar(cnn, QStringLiteral("Tbl_App_Caducidades"),
                 {{QStringLiteral("Producto"), producto},
                  {QStringLiteral("Lote"), QString::fromLatin1(lote)},
                  {QStringLiteral("Caducidad"), caducidad}});

    // Aceite nets 5 - 2 = 3 units in November, worth 5 × 10 - 2 × 12 = 26. Pan nets zero, under
    // two different names for the same code, so grouping by name gives another result than
    // grouping by code. The 100 units of December would stand out in any total they slipped into.
    const struct {
        int codigo;
        const char* nombre;
        double cantidad, costo;
        QDateTime fecha;
    } ajustes[] = {{4, "Aceite", 5, 10, existenciasEn(2026, 11, 10, 9)},
                   {4, "Aceite", -2, 12, existenciasEn(2026, 11, 12, 9)},
                   {2, "Pan", 1, 2.5, existenciasEn(2026, 11, 11, 9)},
                   {2, "Pan blanco", -1, 2.5, existenciasEn(2026, 11, 13, 9)},
                   {4, "Aceite", 100, 10, existenciasEn(2026, 12, 1)}};
    for (const auto& a : ajustes)
        insertar(cnn, QStringLiteral("Tbl_App_KardexAjustes"),
                 {{QStringLiteral("Codigo"), a.codigo},
                  {QStringLiteral("Nombre"), QString::fromUtf8(a.nombre)},
                  {QStringLiteral("Cantidad"), a.cantidad},
                  {QStringLiteral("Costo"), a.costo},
                  {QStringLiteral("Fecha"), a.fecha},
                  {QStringLiteral("Tipo"), QStringLiteral("Módulo de Ajustes")},
                  {QStringLiteral("Usuario"), 1},
                  {QStringLiteral("Corte"), false}});
}

// Adds customer categories, two customers, and quotations with their follow-up comments.
void existenciasClientes(platform::db::Connection& cnn) {
    // No customer added here belongs to category 3, while the second one uses category 1, which
    // must exist already.
    for (const auto& [id, nombre] : {std::pair{2, "Menudeo"}, std::pair{3, "Gobierno"}})
        insertar(cnn, QStringLiteral("Tbl_App_CategoriasClientes"),
                 {{QStringLiteral("Id"), id}, {QStringLiteral("Nombre"), QString::fromLatin1(nombre)}});
    insertarCliente(cnn, 5,
                    {{QStringLiteral("Nombre"), QStringLiteral("Elena Vega")},
                     {QStringLiteral("Categoria"), 2},
                     {QStringLiteral("Direccion"), QStringLiteral("Av. Juárez 10")},
                     {QStringLiteral("Correo"), QStringLiteral("elena@correo.mx")}});
    // Address and mail are left unset, in contrast to the customer above.
    insertarCliente(
        cnn, 6, {{QStringLiteral("Nombre"), QStringLiteral("Abel Ríos")}, {QStringLiteral("Categoria"), 1}});

    // One quotation for each of four states. The seller is a QVariant so that the third can have
    // none and be stored as NULL.
    const struct {
        int id;
        const char *nombre, *tipo;
        QVariant vendedor;
        int cliente;
        double total;
        QDateTime fecha;
    } cotizaciones[] = {{1, "Cot. Fiesta", "Activa", 1, 1, 500, existenciasEn(2026, 11, 3, 10)},
                        {2, "Cot. Oficina", "Postergada", 2, 2, 300, existenciasEn(2026, 11, 4, 10)},
                        {3, "Cot. Escuela", "Cancelada", QVariant(), 4, 150, existenciasEn(2026, 11, 5, 10)},
                        {4, "Cot. Boda", "Aceptada", 1, 3, 900, existenciasEn(2026, 11, 6, 10)}};
    for (const auto& c : cotizaciones)
        insertar(cnn, QStringLiteral("Tbl_App_SaldosCotizaciones"),
                 {{QStringLiteral("Id"), c.id},
                  {QStringLiteral("Nombre"), QString::fromLatin1(c.nombre)},
                  {QStringLiteral("Tipo"), QString::fromLatin1(c.tipo)},
                  {QStringLiteral("Vendedor"), c.vendedor},
                  {QStringLiteral("Cliente"), c.cliente},
                  {QStringLiteral("Total"), c.total},
                  {QStringLiteral("Fecha"), c.fecha}});
    // Quotation 1 has three comments by two users, 2 has none, and 3 and 4 have one each, so a
    // join that drops quotations without comments or repeats their totals shows up.
    const struct {
        int id, cotizacion, usuario;
        const char* comentario;
        QDateTime fecha;
    } comentarios[] = {{1, 1, 1, "Llamar el lunes", existenciasEn(2026, 11, 4, 9)},
                       {2, 1, 2, "Pide descuento", existenciasEn(2026, 11, 5, 9)},
                       {3, 1, 1, "Enviada por correo", existenciasEn(2026, 11, 6, 9)},
                       {4, 3, 2, "Ya compró en otro lado", existenciasEn(2026, 11, 7, 9)},
                       {5, 4, 1, "Anticipo recibido", existenciasEn(2026, 11, 8, 9)}};
    // Comments are read as UTF-8 because one has an accent; the quotation names above are plain
    // ASCII, for which Latin-1 gives the same text.
    for (const auto& c : comentarios)
        insertar(cnn, QStringLiteral("Tbl_App_ComentariosCot"),
                 {{QStringLiteral("Id"), c.id},
                  {QStringLiteral("Cotizacion"), c.cotizacion},
                  {QStringLiteral("Usuario"), c.usuario},
                  {QStringLiteral("Comentario"), QString::fromUtf8(c.comentario)},
                  {QStringLiteral("Fecha"), c.fecha}});
}

} // namespace

// Products go first, since the later rows refer to products such as 4 that are inserted there.
// Running it twice on one database would repeat fixed Ids.
void escribirExistencias(platform::db::Connection& cnn) {
    existenciasProductos(cnn);
    existenciasAlmacenes(cnn);
    existenciasTraspasos(cnn);
    existenciasMovimientos(cnn);
    existenciasClientes(cnn);
}

// Purchases are written first, so the stock, cost and prices that existenciasProductos sets for
// products 1 to 3 are the ones that remain.
void escribirExistenciasMes(platform::db::Connection& cnn) {
    escribirComprasMes(cnn);
    escribirExistencias(cnn);
}

} // namespace prueba

/*
 * Seeds the data for the purchase, product, profit and customer reports around the month that
 * escribirMes writes. Catalogue rows and one later sale go in first, and then UPDATE statements
 * attach sellers, customers and stock figures to stored notes and lines. Purchases, one stock
 * adjustment and a price history follow. The stock figures are typed by hand and form one running
 * count across sales, purchases and the adjustment, so changing a quantity means correcting each
 * later figure of that product.
 */
#include "ComprasMes.h"

#include "VentasMes.h"
#include "support/Filas.h"

namespace prueba {

namespace {

// Takes seconds as well, so that a row can fall on the last second of a month or the first of the
// next.
QDateTime comprasEn(int ano, int mes, int dia, int h, int m, int s) {
    return QDateTime(QDate(ano, mes, dia), QTime(h, m, s));
}

// The stock figure is the one left after the line and is stored as given, never computed from the
// quantity.
struct LineaCompraMes {
    int codigo;
    const char* nombre;
    double cantidad;
    double precio;
    double existencia;
};

struct CompraMes {
    int id;
    QDateTime fecha;
    int proveedor;
    int usuario;
    QList<LineaCompraMes> lineas;
};

// Writes the lines while adding up their total, then the header with that total. Purchase 1 gives
// 1 x 10 + 2 x 3 = 16. There is no tax, so Total and Subtotal are equal, and a purchase without
// lines would get a header of 0.
void escribirCompra(platform::db::Connection& cnn, const CompraMes& c) {
    double total = 0;
    for (const LineaCompraMes& l : c.lineas) {
        total += l.cantidad * l.precio;
        // Saldo holds the purchase's id and ties the line to its header. Date and user are copied
        // from the purchase, so lines and header fall in the same period.
        insertar(cnn, QStringLiteral("Tbl_App_KardexCompras"),
                 {{QStringLiteral("Codigo"), l.codigo},
                  {QStringLiteral("Nombre"), QString::fromUtf8(l.nombre)},
                  {QStringLiteral("Precio"), l.precio},
                  {QStringLiteral("Cantidad"), l.cantidad},
                  {QStringLiteral("Subtotal"), l.cantidad * l.precio},
                  {QStringLiteral("Fecha"), c.fecha},
                  {QStringLiteral("Tipo"), QStringLiteral("Compra")},
                  {QStringLiteral("Saldo"), c.id},
                  {QStringLiteral("Usuario"), c.usuario},
                  {QStringLiteral("Corte"), false},
                  {QStringLiteral("ExAct"), l.existencia}});
    }
    // The document number is built from the id, so purchase 3 becomes F-3.
    insertar(cnn, QStringLiteral("Tbl_App_SaldosCompras"),
             {{QStringLiteral("Id"), c.id},
              {QStringLiteral("Total"), total},
              {QStringLiteral("Subtotal"), total},
              {QStringLiteral("Fecha"), c.fecha},
              {QStringLiteral("Tipo"), QStringLiteral("Compra")},
              {QStringLiteral("Proveedor"), c.proveedor},
              {QStringLiteral("Documento"), QStringLiteral("F-%1").arg(c.id)},
              {QStringLiteral("TipoPago"), QStringLiteral("Contado")},
              {QStringLiteral("Almacen"), 0},
              {QStringLiteral("Usuario"), c.usuario}});
}

void comprasSql(platform::db::Connection& cnn, const QString& sql, const platform::db::Params& p = {}) {
    platform::db::exec(cnn, sql, p);
}

} // namespace

// Expects a database where escribirMes and the ids used here have not been written yet, since it
// inserts fixed ids without looking for existing rows.
void escribirComprasMes(platform::db::Connection& cnn) {
    escribirMes(cnn);
    // Note 8 falls in the next year. It has to be written before the loop that gives it a
    // customer.
    escribirVenta(cnn, {8, comprasEn(2027, 1, 5, 10, 0, 0), 1, 0, {{1, 1}}, VentaMes::Efectivo, {}, false});

    for (const auto& [id, nombre] : {std::pair{1, "Distribuidora Norte"}, std::pair{2, "Abarrotes Sur"}})
        insertar(cnn, QStringLiteral("Tbl_App_Proveedores"),
                 {{QStringLiteral("Id"), id}, {QStringLiteral("Nombre"), QString::fromUtf8(nombre)}});
    // The third barcode equals the first product's Id, so a search for "1" can match product 1 by
    // Id and product 3 by barcode. Supplier 0 on product 3 has no supplier row.
    const struct {
        int id, proveedor;
        const char *barras, *codigoProveedor;
        double costo;
    } productos[] = {{1, 1, "7501000000011", "REF-01", 5.0},
                     {2, 2, "7501000000028", "PAN-02", 2.5},
                     {3, 0, "1", "GAL-03", 10.0}};
    for (const auto& p : productos)
        comprasSql(
            cnn,
            QStringLiteral("UPDATE Tbl_App_Productos SET Proveedor = :proveedor, CodigoDeBarras = :barras, "
                           "CodigoProveedor = :codigo, Costo = :costo WHERE Id = :id"),
            {{QStringLiteral("proveedor"), p.proveedor},
             {QStringLiteral("barras"), QString::fromLatin1(p.barras)},
             {QStringLiteral("codigo"), QString::fromLatin1(p.codigoProveedor)},
             {QStringLiteral("costo"), p.costo},
             {QStringLiteral("id"), p.id}});

    for (const auto& [id, nombre] : {std::pair{1, "Carlos Méndez"}, std::pair{2, "Diana Ruiz"}})
        insertar(cnn, QStringLiteral("Tbl_App_Vendedores"),
                 {{QStringLiteral("Id"), id}, {QStringLiteral("Nombre"), QString::fromUtf8(nombre)}});
    // Matching by note alone gives all lines stored so far the same seller. The gift line on note
    // 3 is inserted later and therefore carries its own seller. Note 4 is left out on purpose of
    // this list.
    for (const auto& [nota, vendedor] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 1}})
        comprasSql(cnn, QStringLiteral("UPDATE Tbl_App_Kardex SET Vendedor = :v WHERE Saldo = :n"),
                   {{QStringLiteral("v"), vendedor}, {QStringLiteral("n"), nota}});

    insertar(cnn, QStringLiteral("Tbl_App_CategoriasClientes"),
             {{QStringLiteral("Id"), 1}, {QStringLiteral("Nombre"), QStringLiteral("Mayoristas")}});
    insertarCliente(cnn, 1,
                    {{QStringLiteral("Nombre"), QStringLiteral("Ana López")},
                     {QStringLiteral("Categoria"), 1},
                     {QStringLiteral("RFC"), QStringLiteral("LOAA800101AB1")},
                     {QStringLiteral("Telefono"), QStringLiteral("555-0101")}});
    insertarCliente(cnn, 2, {{QStringLiteral("Nombre"), QStringLiteral("Bruno Díaz")}});
    insertarCliente(
        cnn, 3,
        {{QStringLiteral("Nombre"), QStringLiteral("Carmen Ruiz")}, {QStringLiteral("Categoria"), 1}});
    insertarCliente(cnn, 4, {{QStringLiteral("Nombre"), QStringLiteral("Daniel Soto")}});
    // Customer 3 appears in no pair and so has no purchases, while customer 4 has just note 5,
    // dated before November.
    for (const auto& [nota, cliente] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 1}, std::pair{5, 4},
                                        std::pair{6, 2}, std::pair{8, 1}})
        comprasSql(cnn, QStringLiteral("UPDATE Tbl_App_Saldos SET Cliente = :c WHERE Id = :n"),
                   {{QStringLiteral("c"), cliente}, {QStringLiteral("n"), nota}});
    // NULL rather than 0 matters to the queries: an equality join drops this note, and an outer
    // join keeps it with an empty customer.
    comprasSql(cnn, QStringLiteral("UPDATE Tbl_App_Saldos SET Cliente = NULL WHERE Id = 4"));

    // The gift: one Pan at no price on note 3.
    insertar(cnn, QStringLiteral("Tbl_App_Kardex"),
             {{QStringLiteral("Codigo"), 2},
              {QStringLiteral("Nombre"), QStringLiteral("Pan")},
              {QStringLiteral("Cantidad"), 1.0},
              {QStringLiteral("Precio"), 0.0},
              {QStringLiteral("PrecioSIVA"), 0.0},
              {QStringLiteral("Subtotal"), 0.0},
              {QStringLiteral("Iva"), 0.0},
              {QStringLiteral("Costo"), 2.5},
              {QStringLiteral("Fecha"), comprasEn(2026, 11, 2, 9, 15, 0)},
              {QStringLiteral("Tipo"), QStringLiteral("Venta")},
              {QStringLiteral("Saldo"), 3},
              {QStringLiteral("Usuario"), 1},
              {QStringLiteral("Almacen"), 1},
              {QStringLiteral("Vendedor"), 1},
              {QStringLiteral("Corte"), false},
              {QStringLiteral("Sincronizado"), false}});

    // Stock after each sale line of November.
    for (const auto& [nota, codigo, existencia] :
         {std::tuple{1, 1, 18.0}, std::tuple{3, 1, 15.0}, std::tuple{2, 2, 9.0}, std::tuple{3, 2, 8.0},
          std::tuple{4, 2, 6.0}, std::tuple{2, 3, 4.0}})
        comprasSql(
            cnn, QStringLiteral("UPDATE Tbl_App_Kardex SET ExAct = :e WHERE Saldo = :n AND Codigo = :c"),
            {{QStringLiteral("e"), existencia}, {QStringLiteral("n"), nota}, {QStringLiteral("c"), codigo}});

    // Stock continues from the sales: product 1 goes from 15 to 16 and 25, and after the
    // adjustment to 28 its December purchase leaves 29. Product 1 is bought as 1 at 10 and 9 at 20
    // in November, so the weighted cost is 190 / 10 = 19 while the plain mean of the prices is 15.
    // Supplier 99 and product 77 have no catalogue row, which shows what a report does with
    // missing names. Purchases 4 and 5 lie just outside November.
    const CompraMes compras[] = {
        {1, comprasEn(2026, 11, 3, 10, 0, 0), 1, 1, {{1, "Refresco", 1, 10, 16}, {2, "Pan", 2, 3, 10}}},
        {2, comprasEn(2026, 11, 3, 16, 0, 0), 2, 2, {{1, "Refresco", 9, 20, 25}}},
        {3,
         comprasEn(2026, 11, 30, 23, 59, 59),
         99,
         1,
         {{3, "Galletas", 5, 12, 9}, {77, "Borrado", 1, 4, 1}}},
        {4, comprasEn(2026, 10, 31, 12, 0, 0), 1, 1, {{2, "Pan", 10, 3, 10}}},
        {5, comprasEn(2026, 12, 1, 0, 0, 0), 2, 1, {{1, "Refresco", 1, 10, 29}}},
    };
    for (const CompraMes& c : compras)
        escribirCompra(cnn, c);

    // The adjustment takes product 1 from the 25 left by purchase 2 to 28, and lives in a table
    // apart from sales and purchases, so a stock movement report has to merge the three by date.
    insertar(cnn, QStringLiteral("Tbl_App_KardexAjustes"),
             {{QStringLiteral("Codigo"), 1},
              {QStringLiteral("Nombre"), QStringLiteral("Refresco")},
              {QStringLiteral("Cantidad"), 3.0},
              {QStringLiteral("Fecha"), comprasEn(2026, 11, 15, 12, 0, 0)},
              {QStringLiteral("Tipo"), QStringLiteral("Módulo de Ajustes")},
              {QStringLiteral("Usuario"), 2},
              {QStringLiteral("ExAct"), 28.0},
              {QStringLiteral("Corte"), false}});

    // Two changes of product 1 share the same instant and differ by type, so product and date do
    // not identify a row. The change of 20/10 falls before the period.
    const struct {
        int producto;
        QDateTime fecha;
        const char* tipo;
        double valor;
        int usuario;
        const char* modulo;
    } cambios[] = {{1, comprasEn(2026, 11, 5, 9, 0, 0), "Costo", 5.5, 1, "Compras"},
                   {1, comprasEn(2026, 11, 5, 9, 0, 0), "Precio 1", 11.0, 1, "Catálogo de Productos"},
                   {1, comprasEn(2026, 10, 20, 9, 0, 0), "Costo", 4.0, 1, "Compras"},
                   {2, comprasEn(2026, 11, 10, 17, 30, 0), "Precio 1", 5.5, 2, "Ajustes"}};
    // This is history alone: the product keeps its cost of 5.0 although a change to 5.5 is
    // recorded.
    for (const auto& c : cambios)
        insertar(cnn, QStringLiteral("Tbl_Hist_PreciosyCostos"),
                 {{QStringLiteral("Producto"), c.producto},
                  {QStringLiteral("Fecha"), c.fecha},
                  {QStringLiteral("Tipo"), QString::fromUtf8(c.tipo)},
                  {QStringLiteral("Valor"), c.valor},
                  {QStringLiteral("Usuario"), c.usuario},
                  {QStringLiteral("Modulo"), QString::fromUtf8(c.modulo)}});
}

} // namespace prueba

/*
 * Builds a small set of sales with known amounts and inserts them as rows. One product table feeds
 * both the catalogue and the amounts, so names and prices agree between them. escribirMes writes
 * the catalogue and then passes each entry of ventasDelMes to escribirVenta, which tests can also
 * call for extra sales. Nothing is kept between calls: ventasDelMes builds its list anew each
 * time.
 */
#include "VentasMes.h"

#include "support/Filas.h"

namespace prueba {

namespace {

// `precioSIVA` is the price before taxes, `iva` and `ieps` are percentages of it, and `familia` 0
// means no family.
struct ProductoMes {
    int id;
    const char* nombre;
    int familia;
    double precioSIVA;
    double iva;
    double ieps;
};

// Changing a price or rate here moves the totals of each sale that uses the product, so the table
// in the header has to follow.
const ProductoMes kProductos[] = {
    {1, "Refresco", 1, 10.0, 16.0, 0.0}, {2, "Pan", 2, 5.0, 0.0, 0.0}, {3, "Galletas", 0, 20.0, 16.0, 8.0}};

const ProductoMes& producto(int id) {
    for (const ProductoMes& p : kProductos)
        if (p.id == id)
            return p;
    // An unknown id yields product 1, and escribirVenta stores `p.id`, so a line with code 9 would
    // be saved as Refresco.
    return kProductos[0];
}

QDateTime en(int ano, int mes, int dia, int h, int m, int s) {
    return QDateTime(QDate(ano, mes, dia), QTime(h, m, s));
}

// Rounds to two decimals, halves away from zero: 1.608 becomes 1.61.
double centavos(double v) {
    return std::round(v * 100.0) / 100.0;
}

} // namespace

QList<VentaMes> ventasDelMes() {
    // Sales 1 and 4 sit on the first and last second of November, and 5 and 6 one second outside
    // it, so a period limit that is off by a second changes a report's result.
    return {
        {1, en(2026, 11, 1, 0, 0, 0), 1, 0, {{1, 2}}, VentaMes::Efectivo, QStringLiteral("Radio")},
        {2, en(2026, 11, 1, 13, 30, 0), 2, 0, {{2, 1}, {3, 1}}, VentaMes::Tarjeta, {}},
        {3, en(2026, 11, 2, 9, 15, 0), 1, 1, {{1, 3}}, VentaMes::Efectivo, QStringLiteral("Radio")},
        {4, en(2026, 11, 30, 23, 59, 59), 2, 1, {{2, 4}}, VentaMes::Cheque, QStringLiteral("Facebook"), true},
        {5, en(2026, 10, 31, 23, 59, 59), 1, 0, {{1, 1}}, VentaMes::Efectivo, {}},
        {6, en(2026, 12, 1, 0, 0, 0), 1, 0, {{2, 1}}, VentaMes::Efectivo, {}},
    };
}

// The lines are written first because the header row needs the sums gathered in the loop; `Saldo`
// in each line holds the sale's id and ties the two together.
void escribirVenta(platform::db::Connection& cnn, const VentaMes& v) {
    double total = 0, subtotal = 0, iva = 0, ieps = 0;
    for (const LineaMes& l : v.lineas) {
        const ProductoMes& p = producto(l.codigo);
        const double base = p.precioSIVA * l.cantidad;
        // Both taxes are taken on the base, not one on top of the other. One Galletas: base 20.00,
        // IEPS 1.60, IVA 3.20, importe 24.80; with a Pan at 5.00, note 2 totals 29.80.
        const double lineaIeps = centavos(base * p.ieps / 100.0);
        const double lineaIva = centavos(base * p.iva / 100.0);
        const double importe = base + lineaIeps + lineaIva;
        subtotal += base;
        iva += lineaIva;
        ieps += lineaIeps;
        total += importe;
        // `Precio` is the unit price with taxes, 23.20 / 2 = 11.60 for note 1, so `cantidad` must
        // not be 0.
        insertar(cnn, QStringLiteral("Tbl_App_Kardex"),
                 {{QStringLiteral("Codigo"), p.id},
                  {QStringLiteral("Nombre"), QString::fromUtf8(p.nombre)},
                  {QStringLiteral("Cantidad"), l.cantidad},
                  {QStringLiteral("Precio"), importe / l.cantidad},
                  {QStringLiteral("PrecioSIVA"), p.precioSIVA},
                  {QStringLiteral("PrecioEspecial"), 0.0},
                  {QStringLiteral("Subtotal"), importe},
                  {QStringLiteral("SubTotalIVA"), base},
                  {QStringLiteral("Iva"), p.iva},
                  {QStringLiteral("TotalIVA"), lineaIva},
                  {QStringLiteral("IEPS"), p.ieps},
                  {QStringLiteral("TotalIEPS"), lineaIeps},
                  {QStringLiteral("ISH"), 0.0},
                  {QStringLiteral("TotalISH"), 0.0},
                  {QStringLiteral("Fecha"), v.fecha},
                  {QStringLiteral("Tipo"), QStringLiteral("Venta")},
                  {QStringLiteral("Saldo"), v.id},
                  {QStringLiteral("Costo"), p.precioSIVA / 2},
                  {QStringLiteral("Usuario"), v.usuario},
                  {QStringLiteral("Almacen"), v.almacen},
                  {QStringLiteral("Vendedor"), 0},
                  {QStringLiteral("Corte"), false},
                  {QStringLiteral("Sincronizado"), false}});
    }
    // The whole total goes to the one column that matches `pago` and the other payment columns get
    // 0, even on credit: note 4 has 20.00 in `Cheque`. An empty `mercadotecnia` is stored as null.
    insertar(cnn, QStringLiteral("Tbl_App_Saldos"),
             {{QStringLiteral("Id"), v.id},
              {QStringLiteral("Fecha"), v.fecha},
              {QStringLiteral("Tipo"), QStringLiteral("Venta")},
              {QStringLiteral("Total"), total},
              {QStringLiteral("SubTotal"), subtotal},
              {QStringLiteral("TotalIVA"), iva},
              {QStringLiteral("TotalIEPS"), ieps},
              {QStringLiteral("TotalISH"), 0.0},
              {QStringLiteral("Descuento"), 0.0},
              {QStringLiteral("Efectivo"), v.pago == VentaMes::Efectivo ? total : 0.0},
              {QStringLiteral("Cambio"), 0.0},
              {QStringLiteral("EfectivoPagado"), v.pago == VentaMes::Efectivo ? total : 0.0},
              {QStringLiteral("Tarjeta"), v.pago == VentaMes::Tarjeta ? total : 0.0},
              {QStringLiteral("Cheque"), v.pago == VentaMes::Cheque ? total : 0.0},
              {QStringLiteral("Dolares"), 0.0},
              {QStringLiteral("Monedero"), 0.0},
              {QStringLiteral("Mercadotecnia"), v.mercadotecnia.isEmpty() ? QVariant() : v.mercadotecnia},
              {QStringLiteral("Usuario"), v.usuario},
              {QStringLiteral("Almacen"), v.almacen},
              {QStringLiteral("Cliente"), 0},
              {QStringLiteral("Vendedor"), 0},
              {QStringLiteral("Credito"), v.credito},
              {QStringLiteral("Factura"), QStringLiteral("0")},
              {QStringLiteral("Corte"), false},
              {QStringLiteral("Sincronizado"), false}});
}

void escribirMes(platform::db::Connection& cnn) {
    insertar(cnn, QStringLiteral("Tbl_App_Familias"),
             {{QStringLiteral("Id"), 1}, {QStringLiteral("Nombre"), QStringLiteral("Bebidas")}});
    insertar(cnn, QStringLiteral("Tbl_App_Familias"),
             {{QStringLiteral("Id"), 2}, {QStringLiteral("Nombre"), QStringLiteral("Panadería")}});
    // Galletas carries family 0, which matches neither of the two families written above.
    for (const ProductoMes& p : kProductos)
        insertarProducto(cnn, p.id,
                         {{QStringLiteral("Nombre"), QString::fromUtf8(p.nombre)},
                          {QStringLiteral("Familia"), p.familia}});
    // Only user 2 is added here; sales 1, 3, 5 and 6 refer to user 1, which this function does not
    // write.
    insertar(cnn, QStringLiteral("Tbl_App_Usuarios"),
             {{QStringLiteral("Id"), 2},
              {QStringLiteral("Nombre"), QStringLiteral("Beatriz")},
              {QStringLiteral("Usuario"), QStringLiteral("bea")},
              {QStringLiteral("Password"), QStringLiteral("x")},
              {QStringLiteral("Activo"), true}});
    insertar(cnn, QStringLiteral("Tbl_App_Almacenes"),
             {{QStringLiteral("Id"), 1}, {QStringLiteral("Almacen"), QStringLiteral("Bodega")}});
    // These sales take ids 1 to 6, so an extra one needs another id to keep its lines apart from
    // theirs.
    for (const VentaMes& v : ventasDelMes())
        escribirVenta(cnn, v);
}

} // namespace prueba

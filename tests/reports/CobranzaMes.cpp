/*
 * Seeds the data for the collection tests by layering on top of the month that escribirMes writes.
 * It first adds three credit sales and the catalogue rows, then rewrites seller, customer,
 * supplier and commission on notes and lines that are already stored, and finally inserts credit
 * and quote rows. The order matters because the middle part is made of UPDATE statements, which
 * change nothing, and raise no error, when their row has not been written yet. PruebaCobranza runs
 * the whole sequence before each test on the connection of its own context.
 */
#include "CobranzaMes.h"

#include "VentasMes.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "support/Filas.h"

namespace prueba {

namespace {

// The year is fixed at 2026, and the hour defaults to noon, well away from the midnight edges of a
// period.
QDateTime cobranzaEn(int mes, int dia, int hora = 12) {
    return QDateTime(QDate(2026, mes, dia), QTime(hora, 0));
}

struct NotaCobranza {
    int nota, vendedor, cliente;
};
// Notes 10 to 12 are written below and the others come from escribirMes. Seller 0 on note 3
// matches no salesperson row.
const NotaCobranza kNotasCobranza[] = {{1, 1, 7}, {2, 2, 8},  {3, 0, 9},  {4, 2, 7}, {5, 1, 7},
                                       {6, 2, 8}, {10, 2, 7}, {11, 1, 9}, {12, 2, 8}};

// One row is found again by note and product code together, so a note that held the same product
// twice would get the same values on both lines.
struct LineaCobranza {
    int nota, codigo, vendedor;
    double comision;
    int proveedor;
};
// The lines of note 2 have different sellers, 2 and 1, so a total by line seller differs from one
// by note seller. Supplier 0 on note 4 has no supplier row.
const LineaCobranza kLineasCobranza[] = {
    {1, 1, 1, 1.00, 1}, {2, 2, 2, 0.25, 2}, {2, 3, 1, 1.24, 2},  {3, 1, 0, 0.70, 1},  {4, 2, 2, 1.00, 0},
    {5, 1, 1, 0.40, 1}, {6, 2, 2, 0.20, 2}, {10, 1, 2, 1.50, 1}, {11, 3, 1, 2.00, 1}, {12, 2, 2, 0.50, 2}};

struct CreditoCobranza {
    int id, nota, cliente;
    double cantidad;
    QDateTime liquidacion; // invalid: unpaid
};

} // namespace

void escribirCobranzaMes(platform::db::Connection& cnn) {
    escribirMes(cnn);
    // The closing true marks a sale on credit. Their credit rows further down add up to the
    // totals: 3 x 11.60 = 34.80 on note 10, 24.80 on note 11 and 2 x 5.00 = 10.00 on note 12.
    const QList<VentaMes> credito = {
        {10, cobranzaEn(10, 15), 1, 0, {{1, 3}}, VentaMes::Efectivo, {}, true},
        {11, cobranzaEn(11, 5, 10), 1, 0, {{3, 1}}, VentaMes::Efectivo, {}, true},
        {12, cobranzaEn(11, 3), 1, 0, {{2, 2}}, VentaMes::Efectivo, {}, true},
    };
    // These must be stored before the UPDATE loops below, which look for notes 10, 11 and 12.
    for (const VentaMes& v : credito)
        escribirVenta(cnn, v);

    for (const auto& [id, nombre] : {std::pair{1, "Carlos"}, {2, "Ana"}, {3, "Beto"}})
        insertar(cnn, QStringLiteral("Tbl_App_Vendedores"),
                 {{QStringLiteral("Id"), id}, {QStringLiteral("Nombre"), QString::fromUtf8(nombre)}});
    for (const auto& [id, nombre] : {std::pair{1, "Mayoreo"}, {2, "Menudeo"}})
        insertar(cnn, QStringLiteral("Tbl_App_CategoriasClientes"),
                 {{QStringLiteral("Id"), id}, {QStringLiteral("Nombre"), QString::fromUtf8(nombre)}});
    insertarCliente(
        cnn, 7,
        {{QStringLiteral("Nombre"), QStringLiteral("Ferretería Sol")}, {QStringLiteral("Categoria"), 1}});
    insertarCliente(
        cnn, 8,
        {{QStringLiteral("Nombre"), QStringLiteral("Abarrotes Luna")}, {QStringLiteral("Categoria"), 2}});
    // No category is given here, so a report that groups by category meets a customer without one.
    insertarCliente(cnn, 9, {{QStringLiteral("Nombre"), QStringLiteral("Cocina Rosa")}});
    for (const auto& [id, nombre] :
         {std::pair{1, "Refrescos del Norte"}, {2, "Panificadora Sur"}, {3, "Dulces Centro"}})
        insertar(cnn, QStringLiteral("Tbl_App_Proveedores"),
                 {{QStringLiteral("Id"), id}, {QStringLiteral("Nombre"), QString::fromUtf8(nombre)}});

    // Product 4 has to exist before the price loop, which sets its cost and a price of zero.
    insertarProducto(cnn, 4,
                     {{QStringLiteral("Nombre"), QStringLiteral("Chicle")}, {QStringLiteral("Familia"), 0}});
    struct PrecioCobranza {
        int id;
        double precio1, costo;
        int proveedor;
    };
    // Price less cost gives 5.00, 2.00, 4.00 and -1.50, so the set includes a negative margin and
    // a zero price.
    for (const PrecioCobranza& p :
         {PrecioCobranza{1, 10.0, 5.0, 1}, {2, 5.0, 3.0, 2}, {3, 20.0, 16.0, 2}, {4, 0.0, 1.5, 0}})
        platform::db::exec(
            cnn,
            QStringLiteral("UPDATE Tbl_App_Productos SET Precio1 = :p, Costo = :c, Proveedor = "
                           ":prov WHERE Id = :id"),
            {{QStringLiteral("p"), p.precio1},
             {QStringLiteral("c"), p.costo},
             {QStringLiteral("prov"), p.proveedor},
             {QStringLiteral("id"), p.id}});
    platform::db::exec(
        cnn, QStringLiteral("UPDATE Tbl_App_Productos SET Marca = 'Burbuja', CodigoProveedor = 'RN-01' "
                            "WHERE Id = 1"));

    for (const NotaCobranza& n : kNotasCobranza)
        platform::db::exec(
            cnn, QStringLiteral("UPDATE Tbl_App_Saldos SET Vendedor = :v, Cliente = :c WHERE Id = :id"),
            {{QStringLiteral("v"), n.vendedor},
             {QStringLiteral("c"), n.cliente},
             {QStringLiteral("id"), n.nota}});
    // The WHERE uses note and code, so every pair in the table needs its line already stored.
    for (const LineaCobranza& l : kLineasCobranza)
        platform::db::exec(
            cnn,
            QStringLiteral("UPDATE Tbl_App_Kardex SET Vendedor = :v, Comision = :com, Proveedor = "
                           ":prov WHERE Saldo = :nota AND Codigo = :codigo"),
            {{QStringLiteral("v"), l.vendedor},
             {QStringLiteral("com"), l.comision},
             {QStringLiteral("prov"), l.proveedor},
             {QStringLiteral("nota"), l.nota},
             {QStringLiteral("codigo"), l.codigo}});
    // Every line carries its note's total, as the sale save writes it.
    platform::db::exec(
        cnn, QStringLiteral("UPDATE Tbl_App_Kardex SET Total = (SELECT S.Total FROM Tbl_App_Saldos S "
                            "WHERE S.Id = Tbl_App_Kardex.Saldo)"));
    // Only the unit price changes. Subtotal and Total keep what was stored before, so this line's
    // price times quantity (3 x 11 = 33) is not meant to match them.
    platform::db::exec(cnn, QStringLiteral("UPDATE Tbl_App_Kardex SET Precio = 11 WHERE Saldo = 3"));

    // Settlement dates fall on both sides of the month's end: row 6 is paid on 25/11 and row 7, of
    // the same note, on 02/12. Rows 3 and 4 are paid in November for a sale of October.
    const CreditoCobranza creditos[] = {
        {1, 4, 7, 10.0, cobranzaEn(11, 30)},  {2, 4, 7, 10.0, {}},
        {3, 10, 7, 17.4, cobranzaEn(11, 5)},  {4, 10, 7, 17.4, cobranzaEn(11, 10)},
        {5, 11, 9, 24.8, cobranzaEn(11, 20)}, {6, 12, 8, 5.0, cobranzaEn(11, 25)},
        {7, 12, 8, 5.0, cobranzaEn(12, 2)},
    };
    // Fecha is 01/10 on all rows, so the settlement date is what places a payment in a period.
    for (const CreditoCobranza& c : creditos) {
        // A valid date means paid in full: row 1 gets balance 0 and its date, while row 2 keeps
        // its whole 10.00 as balance and a NULL date.
        const bool pagado = c.liquidacion.isValid();
        insertar(cnn, QStringLiteral("Tbl_App_Credito"),
                 {{QStringLiteral("Id"), c.id},
                  {QStringLiteral("Documento"), c.nota},
                  {QStringLiteral("Cliente"), c.cliente},
                  {QStringLiteral("Cantidad"), c.cantidad},
                  {QStringLiteral("Saldo"), pagado ? 0.0 : c.cantidad},
                  {QStringLiteral("Pagado"), pagado},
                  {QStringLiteral("Fecha"), cobranzaEn(10, 1)},
                  {QStringLiteral("FechaLiquidacion"), pagado ? QVariant(c.liquidacion) : QVariant()}});
    }

    struct CotizadoCobranza {
        int codigo;
        const char* nombre;
        double cantidad, precio, costo;
        int proveedor;
        QDateTime fecha;
    };
    // Subtotal is worked out on insert, 10 x 11.6 = 116 for the first. The last one is dated in
    // October, outside the period.
    for (const CotizadoCobranza& q : {CotizadoCobranza{1, "Refresco", 10, 11.6, 5, 1, cobranzaEn(11, 12)},
                                      {3, "Galletas", 2, 24.8, 10, 2, cobranzaEn(11, 30)},
                                      {2, "Pan", 3, 5, 2.5, 2, cobranzaEn(10, 20)}})
        insertar(cnn, QStringLiteral("Tbl_App_KardexCotizaciones"),
                 {{QStringLiteral("Saldo"), 1},
                  {QStringLiteral("Codigo"), q.codigo},
                  {QStringLiteral("Nombre"), QString::fromUtf8(q.nombre)},
                  {QStringLiteral("Cantidad"), q.cantidad},
                  {QStringLiteral("Precio"), q.precio},
                  {QStringLiteral("Subtotal"), q.cantidad * q.precio},
                  {QStringLiteral("Costo"), q.costo},
                  {QStringLiteral("Proveedor"), q.proveedor},
                  {QStringLiteral("Fecha"), q.fecha},
                  {QStringLiteral("Tipo"), QStringLiteral("Venta")}});
}

// The base runs first because ctx must be ready before its connection is used.
void PruebaCobranza::SetUp() {
    PruebaBase::SetUp();
    escribirCobranzaMes(ctx->cnn);
}

} // namespace prueba

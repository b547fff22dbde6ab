/*
 * Reads charged lines from Tbl_App_Kardex, computes them again with the taxes they were charged,
 * and writes the result back. LineasCobradas and LineaCobrada share one SELECT and one reader;
 * PartidaCobrada only computes, and nothing is stored until GuardarPartidaCobrada is called with
 * its result.
 */
#include "sales/PartidaCobrada.h"

#include "platform/db/Sql.h"
#include "sales/Ticket.h"
#include "shell/Redondeo.h"

#include <QSqlRecord>

using namespace platform::db;

namespace {

// leer takes these columns by position, so both must change together. The LEFT JOIN keeps lines
// whose product is no longer in the catalogue, with TipoIEPS as 0.
const QString kLinea = QStringLiteral(
    "SELECT K.Id, K.Cantidad, K.PrecioSIVA, K.Precio, K.Iva, K.IEPS, K.ISH, COALESCE(P.TipoIEPS, 0), "
    "K.Subtotal FROM Tbl_App_Kardex K LEFT JOIN Tbl_App_Productos P ON P.Id = K.Codigo ");

// A stored PrecioSIVA of 0 beside a Precio of 116 gives ConPrecio false; 0 beside 0 is a real free
// line and gives true.
TLineaCobrada leer(const QSqlRecord& r) {
    TLineaCobrada l;
    l.Id = r.value(0);
    l.Cantidad = r.value(1).toDouble();
    l.Precio = r.value(3).toDouble();
    l.Iva = r.value(4).toDouble();
    l.IEPS = r.value(5).toDouble();
    l.ISH = r.value(6).toDouble();
    l.PrecioSIVA = r.value(2).toDouble();
    // Lines kept before they stored their price before taxes hold none, or 0 beside a price.
    l.ConPrecio = !isNull(r.value(2)) && (l.PrecioSIVA != 0 || l.Precio == 0);
    l.TipoIEPS = r.value(7).toInt();
    l.Importe = r.value(8).toDouble();
    return l;
}

} // namespace

bool TLineaCobrada::PorImporte() const {
    // Both sides are rounded as money, so that binary noise does not count as a difference. With
    // Precio 10 and Cantidad 2, an Importe of 20 gives false and one of 18 gives true.
    return RedondeaMoneda(Importe) != RedondeaMoneda(Precio * RedondeaDigitos(Cantidad, 3));
}

std::vector<TLineaCobrada> LineasCobradas(Connection& cnn, const QVariant& nota) {
    std::vector<TLineaCobrada> v;
    for (const QSqlRecord& r : rows(cnn, kLinea + QStringLiteral("WHERE K.Saldo = :nota ORDER BY K.Id"),
                                    {{QStringLiteral("nota"), nota}}))
        v.push_back(leer(r));
    return v;
}

std::optional<TLineaCobrada> LineaCobrada(Connection& cnn, const QVariant& id) {
    const auto r = first(cnn, kLinea + QStringLiteral("WHERE K.Id = :id"), {{QStringLiteral("id"), id}});
    return r ? std::optional<TLineaCobrada>(leer(*r)) : std::nullopt;
}

TPartida PartidaCobrada(TContexto& ctx, const TLineaCobrada& l, double Cantidad, double DescuentoPorcentaje,
                        std::optional<double> Importe) {
    TProducto p(ctx);
    // The line's own rates are set before p is used for the price or the line, so the result does
    // not follow later changes to the product's taxes.
    p.ImpuestosCobrados(l.Iva, l.IEPS, l.TipoIEPS, l.ISH);
    // Without it, the price before taxes is taken out of the price with them, as the counter would.
    const double precio = l.ConPrecio ? l.PrecioSIVA : RedondeaMoneda(p.PrecioBruto(l.Precio, l.Iva));
    return PartidaMostrador(p, Cantidad, precio, l.Iva, DescuentoPorcentaje, Importe);
}

void GuardarPartidaCobrada(Connection& cnn, const QVariant& id, const TPartida& p) {
    // Field and column names cross here: p.Total goes to Subtotal, while p.Subtotal goes to
    // SubTotalIVA. The rate columns Iva, IEPS and ISH are not touched, so the line can be read and
    // computed again with the same rates. Sincronizado goes back to FALSE with every write.
    execCount(
        cnn,
        QStringLiteral("UPDATE Tbl_App_Kardex SET Sincronizado = FALSE, Cantidad = :cantidad, PrecioSIVA = "
                       ":psiva, SubTotalIVA = :base, TotalIVA = :iva, TotalIEPS = :ieps, TotalISH = :ish, "
                       "Precio = :precio, Subtotal = :importe WHERE Id = :id"),
        {{QStringLiteral("cantidad"), p.Cantidad},
         {QStringLiteral("psiva"), p.PrecioBruto},
         {QStringLiteral("base"), p.Subtotal},
         {QStringLiteral("iva"), p.IVACantidad},
         {QStringLiteral("ieps"), p.IEPSCantidad},
         {QStringLiteral("ish"), p.ISHCantidad},
         {QStringLiteral("precio"), p.PrecioNeto},
         {QStringLiteral("importe"), p.Total},
         {QStringLiteral("id"), id}});
}

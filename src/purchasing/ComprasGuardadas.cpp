/*
 * Stores an unfinished purchase as one header row plus one detail row per line, and builds a
 * TCompra from them again. Detail rows point to their header through Saldo. Amounts are written as
 * text and read back with LeeMoneda, so a change of format on the saving side must stay readable
 * on the loading side. Cargar reads its columns by position, so its SELECT lists and its indexes
 * must change together. Buscar finds the Id that can be handed to Guardar as the capture to
 * replace.
 */
#include "purchasing/ComprasGuardadas.h"

#include "platform/core/Clock.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "shell/Redondeo.h"

#include <QSqlRecord>

using namespace platform::db;

namespace {

// Text that LeeMoneda can't turn into a number counts as 0, so one bad cell doesn't stop a load.
// Where a missing value must stay apart from 0, Cargar calls LeeMoneda itself.
double leer(const QVariant& v) {
    return LeeMoneda(text(v)).value_or(0);
}

} // namespace

// Fecha here is the moment of saving, not the purchase's own date, and the Id settles the order of
// captures saved at the same moment. The LEFT JOIN keeps captures whose supplier isn't found, such
// as those saved with supplier 0.
QList<TComprasGuardadas::Resumen> TComprasGuardadas::Lista(TContexto& ctx) {
    platform::db::Connection& cnn = ctx.cnn;
    QList<Resumen> r;
    QSqlQuery q =
        exec(cnn, QStringLiteral("SELECT G.Id, G.Nombre, P.Nombre, G.Fecha FROM Tbl_App_ComprasGuardadas G "
                                 "LEFT JOIN Tbl_App_Proveedores P ON P.Id = G.Proveedor ORDER BY G.Fecha "
                                 "DESC, G.Id DESC"));
    while (q.next())
        r.append({q.value(0).toInt(), text(q.value(1)), text(q.value(2)), q.value(3).toDateTime()});
    return r;
}

// If several captures share the name, the one with the lowest Id is given. Guardar doesn't look
// the name up itself: without a capture to replace, it simply adds another one.
std::optional<int> TComprasGuardadas::Buscar(TContexto& ctx, const QString& nombre) {
    platform::db::Connection& cnn = ctx.cnn;
    const auto f =
        first(cnn,
              QStringLiteral("SELECT Id FROM Tbl_App_ComprasGuardadas WHERE Nombre = :nombre ORDER BY Id "
                             "LIMIT 1"),
              {{QStringLiteral("nombre"), nombre}});
    if (!f)
        return std::nullopt;
    return f->value(0).toInt();
}

// Replacing means deleting the old rows and inserting new ones, so the capture changes its Id and
// the one held before stops being valid. Callers must go on with the returned Id.
int TComprasGuardadas::Guardar(TContexto& ctx, const QString& nombre, const TCompra& c,
                               std::optional<int> reemplazar) {
    platform::db::Connection& cnn = ctx.cnn;
    return enDocumentoCon(cnn, [&] {
        // The lines go before their header, so none is left pointing to a deleted one. If the
        // capture is already gone, both deletes match nothing and the save goes on as a new one.
        if (reemplazar) {
            exec(cnn, QStringLiteral("DELETE FROM Tbl_App_ComprasGuardadasDetalle WHERE Saldo = :id"),
                 {{QStringLiteral("id"), *reemplazar}});
            exec(cnn, QStringLiteral("DELETE FROM Tbl_App_ComprasGuardadas WHERE Id = :id"),
                 {{QStringLiteral("id"), *reemplazar}});
        }
        const int dec = c.Decimales();
        // The IVA column also carries CostosConImpuestos: 0 stands for costs without taxes. In the
        // same way Almacen 0 stands for the main stock, and a purchase without a category stores a
        // null integer. Serie, UUID, PreciosAutomaticos and the computed totals have no column
        // here, so they come back with their defaults.
        const int id = static_cast<int>(insertReturningId(
            cnn,
            QStringLiteral(
                "INSERT INTO Tbl_App_ComprasGuardadas (Nombre, Fecha, Flete, OtrosGastos, Descuento, IVA, "
                "Proveedor, Documento, Credito, FechaCompra, Almacen, CategoriaEgresos, PreciosConImpuestos, "
                "Utilizar4decimales) VALUES (:nombre, :fecha, :flete, :otros, :descuento, :iva, :proveedor, "
                ":documento, :credito, :fechacompra, :almacen, :categoria, :precios, :decimales) RETURNING "
                "Id"),
            {{QStringLiteral("nombre"), nombre},
             {QStringLiteral("fecha"), platform::Clock::now()},
             {QStringLiteral("flete"), TextoNumeroCompra(c.Flete)},
             {QStringLiteral("otros"), TextoNumeroCompra(c.OtrosGastos)},
             {QStringLiteral("descuento"), TextoNumeroCompra(c.DescuentoPorcentaje)},
             {QStringLiteral("iva"),
              c.CostosConImpuestos ? TextoNumeroCompra(c.IVAConf) : QStringLiteral("0")},
             {QStringLiteral("proveedor"), c.Proveedor},
             {QStringLiteral("documento"), c.Documento},
             {QStringLiteral("credito"), c.Credito},
             {QStringLiteral("fechacompra"), c.Fecha},
             {QStringLiteral("almacen"), c.EnAlmacen ? c.Almacen : 0},
             {QStringLiteral("categoria"),
              c.Categoria ? QVariant(*c.Categoria) : QVariant(QMetaType(QMetaType::Int))},
             {QStringLiteral("precios"), c.PreciosConImpuestos},
             {QStringLiteral("decimales"), c.Decimales4}}));
        // A value that hasn't been computed is stored as a null text, not as a zero amount, so
        // that the load can leave it unset. Computed ones are cut to the purchase's decimals: with
        // 4, 1234.5 is stored as "$1,234.5000".
        auto dinero = [dec](std::optional<double> v) { return v ? TextoMonedaCompra(*v, dec) : QString(); };
        // Lines are inserted in the order of the vector and read back by ascending Id, which is
        // what keeps their order. Subtotal, the codes and the product data aren't stored.
        for (const TLineaCompra& l : c.Lineas)
            exec(
                cnn,
                QStringLiteral(
                    "INSERT INTO Tbl_App_ComprasGuardadasDetalle (Saldo, Codigo, Producto, Cantidad, "
                    "CostoFactura, TotalFactura, CostoReal, Precio1, Precio1Sugerido, Precio2, Precio3, "
                    "Precio4, Precio5) VALUES (:saldo, :codigo, :producto, :cantidad, :costo, :total, :real, "
                    ":p1, :sugerido, :p2, :p3, :p4, :p5)"),
                {{QStringLiteral("saldo"), id},
                 {QStringLiteral("codigo"), QString::number(l.Codigo)},
                 {QStringLiteral("producto"), l.Producto},
                 {QStringLiteral("cantidad"), TextoNumeroCompra(l.Cantidad)},
                 // Every digit of the typed cost, so a capture computes the same when it comes back.
                 {QStringLiteral("costo"), TextoNumeroCompra(l.CostoFactura)},
                 {QStringLiteral("total"), dinero(l.TotalFactura)},
                 {QStringLiteral("real"), dinero(l.CostoReal)},
                 {QStringLiteral("p1"), TextoNumeroCompra(l.Precios[0])},
                 {QStringLiteral("sugerido"), dinero(l.Precio1Sugerido)},
                 {QStringLiteral("p2"), TextoNumeroCompra(l.Precios[1])},
                 {QStringLiteral("p3"), TextoNumeroCompra(l.Precios[2])},
                 {QStringLiteral("p4"), TextoNumeroCompra(l.Precios[3])},
                 {QStringLiteral("p5"), TextoNumeroCompra(l.Precios[4])}});
        return id;
    });
}

// Reads the header first, then the lines, and only then lets the callback complete them. Nothing
// is recalculated here: Subtotal and the purchase's totals stay at 0 until CalcTot runs.
TComprasGuardadas::Cargada TComprasGuardadas::Cargar(TContexto& ctx, int Id,
                                                     const std::function<void(TLineaCompra&)>& datos) {
    platform::db::Connection& cnn = ctx.cnn;
    Cargada r;
    const auto h =
        first(cnn,
              QStringLiteral("SELECT Flete, OtrosGastos, Descuento, IVA, Proveedor, Documento, Credito, "
                             "FechaCompra, Almacen, CategoriaEgresos, PreciosConImpuestos, "
                             "Utilizar4decimales FROM Tbl_App_ComprasGuardadas WHERE Id = :id"),
              {{QStringLiteral("id"), Id}});
    // An Id can stop existing between listing and loading, for example when Guardar has replaced
    // that capture.
    if (!h)
        throw DbError(QStringLiteral("La compra guardada %1 ya no existe").arg(Id));
    TCompra& c = r.Compra;
    c.Flete = leer(h->value(0));
    c.OtrosGastos = leer(h->value(1));
    c.DescuentoPorcentaje = leer(h->value(2));
    // The stored rate is given apart in r.IVA; IVAConf of the purchase keeps its default, so the
    // caller has to apply the rate.
    r.IVA = leer(h->value(3));
    c.CostosConImpuestos = r.IVA > 0;
    c.Proveedor = h->value(4).toInt();
    c.Documento = text(h->value(5));
    c.Credito = h->value(6).toBool();
    c.Fecha = h->value(7).toDateTime();
    c.Almacen = h->value(8).toInt();
    c.EnAlmacen = c.Almacen != 0;
    // Without this check a null category would load as category 0 instead of as none chosen.
    if (!isNull(h->value(9)))
        c.Categoria = h->value(9).toInt();
    c.PreciosConImpuestos = h->value(10).toBool();
    c.Decimales4 = h->value(11).toBool();

    QSqlQuery q =
        exec(cnn,
             QStringLiteral("SELECT Codigo, Producto, Cantidad, CostoFactura, TotalFactura, CostoReal, "
                            "Precio1, Precio1Sugerido, Precio2, Precio3, Precio4, Precio5 FROM "
                            "Tbl_App_ComprasGuardadasDetalle WHERE Saldo = :saldo ORDER BY Id"),
             {{QStringLiteral("saldo"), Id}});
    while (q.next()) {
        TLineaCompra l;
        l.Codigo = text(q.value(0)).toInt();
        l.Producto = text(q.value(1));
        l.Cantidad = leer(q.value(2));
        l.CostoFactura = leer(q.value(3));
        l.TotalFactura = leer(q.value(4));
        // Set only when there is a readable amount, so a line saved before its costs were computed
        // comes back without a real cost. The suggested price below follows the same rule.
        if (const auto v = LeeMoneda(text(q.value(5))))
            l.CostoReal = *v;
        l.Precios[0] = leer(q.value(6));
        if (const auto v = LeeMoneda(text(q.value(7))))
            l.Precio1Sugerido = *v;
        // The suggested price sits at column 7, between price 1 and price 2, hence the offset: k =
        // 1 reads column 8 into Precios[1], and k = 4 reads column 11 into Precios[4].
        for (int k = 1; k < 5; ++k)
            l.Precios[static_cast<size_t>(k)] = leer(q.value(7 + k));
        c.Lineas.push_back(l);
    }
    // Releases the result before the callback runs, so a callback that queries the same connection
    // doesn't find this one still open.
    q.finish();
    // Calling an empty std::function would throw, so a caller may pass none; the lines then keep
    // the default product data and no codes.
    if (datos)
        for (TLineaCompra& l : c.Lineas)
            datos(l);
    return r;
}

/*
 * Turns an accepted announcement in one database into a document, its movement lines and the stock
 * change in another. Each public function claims the announcement, reads it and its lines, then
 * hands them to a writer that works in a single transaction on the main connection. The claim has
 * to come first, since it is what stops two stations from writing the same document. A DbError
 * raised after it runs the give-back update and then reaches the caller.
 */
#include "products/AutorizarAvisos.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "products/Producto.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"

#include <vector>

using namespace platform::db;

namespace {

struct TLineaAnuncio {
    int Producto = 0;
    double Cantidad = 0;
};

// Columns are read by position, so `sql` must select the product first and the quantity second,
// with `:id` as its one parameter. No detail rows give an empty vector, and the writers then store
// a document without lines.
std::vector<TLineaAnuncio> lineasAnuncio(Connection& com, const QString& sql, int id) {
    std::vector<TLineaAnuncio> lineas;
    for (const QSqlRecord& r : rows(com, sql, {{QStringLiteral("id"), id}}))
        lineas.push_back({r.value(0).toInt(), r.value(1).toDouble()});
    return lineas;
}

// Warehouse Ids below 1 stand for the main stock.
int almacenDe(const QVariant& v) {
    // A text that is not a whole number also becomes 0: "3" gives 3, while "-1" and "abc" give 0.
    return std::max(0, text(v).trimmed().toInt());
}

// The two databases share no transaction: a document that could not be written gives its
// announcement back, so it can be authorised again.
void devolverAnuncio(Connection& com, const QString& sql, int id) {
    try {
        execCount(com, sql, {{QStringLiteral("id"), id}});
    } catch (const DbError& e) {
        // Logged and not thrown: the callers run this inside their own catch and then rethrow the
        // first error, which an exception from here would replace.
        platform::logWarning(QStringLiteral("AutorizarAvisos"), e.message());
    }
}

void escribirTraspaso(TContexto& ctx, const QSqlRecord& anuncio, const std::vector<TLineaAnuncio>& lineas) {
    const bool saleMercancia = text(anuncio.value(QStringLiteral("Tipo"))) == QLatin1String("S");
    const int almOrigen = almacenDe(anuncio.value(QStringLiteral("AlmOrigen")));
    const int almDestino = almacenDe(anuncio.value(QStringLiteral("AlmDestino")));
    // Taken once, so the document and its lines carry the same time however long the writing
    // takes.
    const QDateTime ahora = platform::Clock::now();

    enDocumento(ctx.cnn, [&] {
        // The movement lines carry this number in Saldo, which ties them to their document.
        const qint64 documento = SiguienteConsecutivo(ctx.cnn, 26);
        // The warehouses are stored as the announcement gives them, while the stock below moves in
        // the clamped ones: with "-1" the document keeps -1 and warehouse 0 changes.
        exec(ctx.cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_SaldosTraspasos (Id, Total, Fecha, Tipo, Efectivo, Cambio, Tarjeta, "
                 "Cheque, Factura, Credito, Cliente, SucursalOrigen, SucursalDestino, AlmacenOrigen, "
                 "AlmacenDestino) VALUES (:id, 0, :fecha, 'Venta', 0, 0, 0, 0, '0', FALSE, 0, :sucOrigen, "
                 ":sucDestino, :almOrigen, :almDestino)"),
             {{QStringLiteral("id"), documento},
              {QStringLiteral("fecha"), ahora},
              {QStringLiteral("sucOrigen"), text(anuncio.value(QStringLiteral("SucOrigen")))},
              {QStringLiteral("sucDestino"), text(anuncio.value(QStringLiteral("SucDestino")))},
              {QStringLiteral("almOrigen"), text(anuncio.value(QStringLiteral("AlmOrigen")))},
              {QStringLiteral("almDestino"), text(anuncio.value(QStringLiteral("AlmDestino")))}});
        for (const TLineaAnuncio& l : lineas) {
            TProducto producto(ctx);
            // Selected before anything else is asked of `producto`, because the stock change, the
            // name and the cost below are those of the selected product.
            producto.SelProductoParaGuardarVenta(QString::number(l.Producto));
            // Goods requested by the other branch leave this one; any other transfer arrives here.
            const double existencia =
                saleMercancia
                    ? producto.ModExistencia(QVVenta, almOrigen, -l.Cantidad, static_cast<int>(documento))
                    : producto.ModExistencia(QVVenta, almDestino, l.Cantidad, static_cast<int>(documento));
            // The recorded sign is the opposite of the stock change: 3 units leaving change the
            // stock by -3 and are recorded as 3, while 3 units arriving change it by 3 and are
            // recorded as -3. ExAct keeps what ModExistencia returned, so the stock has to change
            // before the line is inserted.
            exec(
                ctx.cnn,
                QStringLiteral(
                    "INSERT INTO Tbl_App_KardexTraspasos (Codigo, Nombre, Vendedor, Precio, Subtotal, "
                    "Total, Cantidad, Fecha, Tipo, Saldo, Costo, Proveedor, Usuario, ExAct) VALUES (:codigo, "
                    ":nombre, 0, 0, 0, 0, :cantidad, :fecha, 'Venta', :saldo, :costo, 0, :usuario, :exact)"),
                {{QStringLiteral("codigo"), l.Producto},
                 {QStringLiteral("nombre"), producto.Nombre()},
                 {QStringLiteral("cantidad"), saleMercancia ? l.Cantidad : -l.Cantidad},
                 {QStringLiteral("fecha"), ahora},
                 {QStringLiteral("saldo"), documento},
                 {QStringLiteral("costo"), producto.Costo()},
                 {QStringLiteral("usuario"), ctx.ConfUsuario},
                 {QStringLiteral("exact"), existencia}});
        }
    });
}

// Works like escribirTraspaso, but goods only come in: 12 units change the stock by 12 and are
// recorded as 12, where an arriving transfer records -12. The document keeps the clamped
// warehouse, the same one whose stock changes.
void escribirCompra(TContexto& ctx, const QSqlRecord& anuncio, const std::vector<TLineaAnuncio>& lineas) {
    const int almacen = almacenDe(anuncio.value(QStringLiteral("AlmDestino")));
    const QDateTime ahora = platform::Clock::now();

    enDocumento(ctx.cnn, [&] {
        const qint64 documento = SiguienteConsecutivo(ctx.cnn, 19);
        exec(ctx.cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_SaldosCompras (Id, Total, Fecha, Tipo, Proveedor, Documento, Almacen, "
                 "Usuario, TipoPago) VALUES (:id, 0, :fecha, 'Compra', 0, '0', :almacen, :usuario, "
                 "'Contado')"),
             {{QStringLiteral("id"), documento},
              {QStringLiteral("fecha"), ahora},
              {QStringLiteral("almacen"), almacen},
              {QStringLiteral("usuario"), ctx.ConfUsuario}});
        for (const TLineaAnuncio& l : lineas) {
            TProducto producto(ctx);
            producto.SelProductoParaGuardarVenta(QString::number(l.Producto));
            const double existencia =
                producto.ModExistencia(QVVenta, almacen, l.Cantidad, static_cast<int>(documento));
            exec(ctx.cnn,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_KardexCompras (Codigo, Nombre, Precio, Subtotal, Total, Cantidad, "
                     "Fecha, Tipo, Saldo, Usuario, ExAct) VALUES (:codigo, :nombre, 0, 0, 0, :cantidad, "
                     ":fecha, 'Compra', :saldo, :usuario, :exact)"),
                 {{QStringLiteral("codigo"), l.Producto},
                  {QStringLiteral("nombre"), producto.Nombre()},
                  {QStringLiteral("cantidad"), l.Cantidad},
                  {QStringLiteral("fecha"), ahora},
                  {QStringLiteral("saldo"), documento},
                  {QStringLiteral("usuario"), ctx.ConfUsuario},
                  {QStringLiteral("exact"), existencia}});
        }
    });
}

} // namespace

TAutorizacion AutorizarTraspaso(TContexto& ctx, int Id) {
    const Params id{{QStringLiteral("id"), Id}};
    // With two stations on Id 7, the first update changes one row; the second finds Aceptado
    // already TRUE and changes none. An Id that has no row also answers YaProcesado.
    if (execCount(ctx.CnnCom,
                  QStringLiteral(
                      "UPDATE Tbl_App_Traspasos SET Aceptado = TRUE WHERE Id = :id AND Aceptado = FALSE"),
                  id) != 1)
        return TAutorizacion::YaProcesado;
    try {
        const auto anuncio =
            first(ctx.CnnCom,
                  QStringLiteral("SELECT Id, SucOrigen, SucDestino, AlmOrigen, AlmDestino, Tipo "
                                 "FROM Tbl_App_Traspasos WHERE Id = :id"),
                  id);
        // Thrown inside the try, so an announcement that vanished after the claim takes the same
        // way out as a failed write.
        if (!anuncio)
            throw DbError(QStringLiteral("El traspaso %1 ya no existe").arg(Id));
        // The lines are read as an argument, so that reading is over before the writer opens its
        // transaction on the main database.
        escribirTraspaso(
            ctx, *anuncio,
            lineasAnuncio(ctx.CnnCom,
                          QStringLiteral("SELECT Producto, Cantidad FROM Tbl_App_TraspasosDetalle "
                                         "WHERE Traspaso = :id ORDER BY Id"),
                          Id));
    } catch (const DbError&) {
        devolverAnuncio(ctx.CnnCom,
                        QStringLiteral("UPDATE Tbl_App_Traspasos SET Aceptado = FALSE WHERE Id = :id"), Id);
        throw;
    }
    return TAutorizacion::Autorizado;
}

TAutorizacion AutorizarCompra(TContexto& ctx, int Id) {
    const Params id{{QStringLiteral("id"), Id}};
    // The same claim, give-back and rethrow as in AutorizarTraspaso, on the purchase tables; a
    // change to the order of steps in one concerns the other too.
    if (execCount(
            ctx.CnnCom,
            QStringLiteral("UPDATE Tbl_App_Compras SET Aceptado = TRUE WHERE Id = :id AND Aceptado = FALSE"),
            id) != 1)
        return TAutorizacion::YaProcesado;
    try {
        const auto anuncio = first(
            ctx.CnnCom,
            QStringLiteral("SELECT Id, SucDestino, AlmDestino FROM Tbl_App_Compras WHERE Id = :id"), id);
        if (!anuncio)
            throw DbError(QStringLiteral("La compra %1 ya no existe").arg(Id));
        escribirCompra(
            ctx, *anuncio,
            lineasAnuncio(ctx.CnnCom,
                          QStringLiteral("SELECT Producto, Cantidad FROM Tbl_App_ComprasDetalle WHERE "
                                         "Compra = :id ORDER BY Id"),
                          Id));
    } catch (const DbError&) {
        devolverAnuncio(ctx.CnnCom,
                        QStringLiteral("UPDATE Tbl_App_Compras SET Aceptado = FALSE WHERE Id = :id"), Id);
        throw;
    }
    return TAutorizacion::Autorizado;
}

/*
 * Keeps the families linked to a product as sub-products, each with a minimum and a maximum
 * quantity. Adding a link takes its Id from a counter, and both adding and changing one leave
 * Sincronizado at FALSE. Deletion is left to the shared registro routine.
 */
#include "products/SubProductos.h"

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "products/Registro.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"

using namespace platform::db;

QList<TSubProducto> TSubProductos::Lista(TContexto& ctx, qint64 producto) {
    Connection& cnn = ctx.cnn;
    QList<TSubProducto> lista;
    for (const QVariantList& r :
         rowValues(cnn,
                   QStringLiteral(
                       "SELECT A.Id, B.Id AS idsub, B.Nombre AS nombrefam, A.CantidadMinima, "
                       "A.CantidadMaxima FROM Tbl_App_SubProductos A LEFT JOIN Tbl_App_Familias B "
                       "ON A.FamiliaSubProductos = B.Id WHERE A.Producto = :producto ORDER BY A.Id DESC"),
                   {{QStringLiteral("producto"), producto}}))
        lista.push_back(
            {r.value(0).toLongLong(), r.value(1).toLongLong(), text(r.value(2)), r.value(3), r.value(4)});
    return lista;
}

qint64 TSubProductos::Agregar(TContexto& ctx, qint64 producto, qint64 familia, int minima, int maxima) {
    Connection& cnn = ctx.cnn;
    // The number is taken and used inside the same enDocumentoCon call; keep both steps together,
    // as the insert depends on that Id.
    return enDocumentoCon(cnn, [&] {
        const qint64 id = SiguienteConsecutivo(cnn, 32);
        exec(cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_SubProductos (Id, Producto, FamiliaSubProductos, CantidadMinima, "
                 "CantidadMaxima, Sincronizado) VALUES (:id, :producto, :familia, :minima, :maxima, FALSE)"),
             {{QStringLiteral("id"), id},
              {QStringLiteral("producto"), producto},
              {QStringLiteral("familia"), familia},
              {QStringLiteral("minima"), minima},
              {QStringLiteral("maxima"), maxima}});
        return id;
    });
}

// Both limits are overwritten on each call, so a caller changing one must pass the other as it
// stands. False means that no row has this Id.
bool TSubProductos::Cambiar(TContexto& ctx, qint64 id, const QVariant& minima, const QVariant& maxima) {
    Connection& cnn = ctx.cnn;
    return execCount(
               cnn,
               QStringLiteral("UPDATE Tbl_App_SubProductos SET CantidadMinima = :minima, CantidadMaxima = "
                              ":maxima, Sincronizado = FALSE WHERE Id = :id"),
               {{QStringLiteral("id"), id},
                {QStringLiteral("minima"), minima},
                {QStringLiteral("maxima"), maxima}}) == 1;
}

void TSubProductos::Borrar(TContexto& ctx, qint64 id) {
    Connection& cnn = ctx.cnn;
    // The callback answers false whatever the row, so no condition particular to sub-products is
    // examined here.
    registro::BorrarSiLibre(cnn, QStringLiteral("Tbl_App_SubProductos"), QStringLiteral("SubProductos"), id,
                            [] { return false; });
}

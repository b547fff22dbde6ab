/*
 * Lists the stock rows of one product and lets one of them be corrected by hand. A row read by
 * Leer carries the Id and the figure that Guardar later needs as its `id` and `anterior`. Guardar
 * works inside one document transaction: it locks the row, measures the correction against the
 * stored figure, writes the new stock and adds a line to Tbl_App_KardexAjustes, so stock and log
 * stand or fall together.
 */
#include "products/ExistenciasAlmacenes.h"

#include "platform/core/Clock.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

using namespace platform::db;

QList<TExistenciaAlmacen> TExistenciasAlmacenes::Leer(qint64 producto) {
    QList<TExistenciaAlmacen> lista;
    // The warehouse's name comes from a subselect, not an inner join, so a stock row whose
    // warehouse is not in Tbl_App_Almacenes is still listed, with a null name passed through
    // text().
    for (const QVariantList& f : rowValues(
             ctx_.cnn,
             QStringLiteral("SELECT A.Id, A.Producto, A.Almacen, A.Existencia, (SELECT Z.Almacen FROM "
                            "Tbl_App_Almacenes Z WHERE Z.Id = A.Almacen) AS NomAlmacen FROM "
                            "Tbl_App_Existencias A WHERE A.Producto = :producto ORDER BY A.Almacen, A.Id"),
             {{QStringLiteral("producto"), producto}}))
        lista << TExistenciaAlmacen{f.value(0).toLongLong(), f.value(1).toLongLong(), f.value(2).toInt(),
                                    f.value(3).toDouble(), text(f.value(4))};
    return lista;
}

bool TExistenciasAlmacenes::Guardar(qint64 id, double nueva, double anterior) {
    // Both figures are cut to four decimals before they are compared, so 5.00001 over a shown 5
    // counts as no change and opens no transaction.
    nueva = RedondeaDigitos(nueva, 4);
    if (nueva == RedondeaDigitos(anterior, 4))
        return false;
    return enDocumentoCon(ctx_.cnn, [&] {
        // Marking the row first locks it, so the figure read is the one this write replaces. The
        // mark is taken back when the row already holds the figure.
        Transaction marca(ctx_.cnn);
        const auto fila =
            first(ctx_.cnn,
                  QStringLiteral("UPDATE Tbl_App_Existencias SET Sincronizado = FALSE WHERE Id = :id "
                                 "RETURNING Producto, Existencia"),
                  {{QStringLiteral("id"), id}});
        if (!fila)
            throw DbError(QStringLiteral("La existencia que se modificaba ya no existe"));
        // Measured from the stored figure: the row showed 10, a sale of 3 left 7 and the user
        // types 12, so the log gets +5 and the stock becomes 12.
        const double cantidad = RedondeaDigitos(nueva - fila->value(1).toDouble(), 4);
        if (cantidad == 0)
            return false;
        marca.commit();
        const QVariant producto = fila->value(0);
        exec(ctx_.cnn,
             QStringLiteral("UPDATE Tbl_App_Existencias SET Existencia = :existencia WHERE Id = :id"),
             {{QStringLiteral("existencia"), nueva}, {QStringLiteral("id"), id}});
        const auto articulo = firstValues(
            ctx_.cnn, QStringLiteral("SELECT Nombre, Existencia FROM Tbl_App_Productos WHERE Id = :id"),
            {{QStringLiteral("id"), producto}});
        // Runs after the update, so the sum already includes the new figure. The main stock lives
        // on the product's own row and is added apart to give ExAct.
        const double almacenes =
            scalar(
                ctx_.cnn,
                QStringLiteral("SELECT SUM(Existencia) FROM Tbl_App_Existencias WHERE Producto = :producto"),
                {{QStringLiteral("producto"), producto}})
                .toDouble();
        const double principal = articulo ? articulo->value(1).toDouble() : 0;
        // Cost and subtotal stay empty: this correction has no cost of its own.
        exec(ctx_.cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_KardexAjustes (Codigo, Nombre, Cantidad, Fecha, Tipo, Usuario, "
                 "ExAct, Corte) VALUES (:codigo, :nombre, :cantidad, :fecha, :tipo, :usuario, :exact, "
                 "FALSE)"),
             {{QStringLiteral("codigo"), producto},
              {QStringLiteral("nombre"),
               articulo ? articulo->value(0) : QVariant(QMetaType::fromType<QString>())},
              {QStringLiteral("cantidad"), cantidad},
              {QStringLiteral("fecha"), platform::Clock::now()},
              {QStringLiteral("tipo"), QStringLiteral("Módulo de Ajustes")},
              {QStringLiteral("usuario"), ctx_.ConfUsuario},
              {QStringLiteral("exact"), RedondeaDigitos(almacenes + principal, 4)}});
        return true;
    });
}

/*
 * Stores, lists and deletes the additional barcodes of products. Guardar works in a fixed order
 * within one transaction: take the counter row, check the code, check the product, then insert or
 * update. A refused code leaves as TCodigoRechazado and a vanished product or row as DbError, both
 * thrown inside the transaction so that it is not kept.
 */
#include "products/CodigosBarrasExtra.h"

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "products/CatalogoProductos.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"

using namespace platform::db;

namespace {

constexpr int kConsecutivoCodigos = 31;

} // namespace

TCodigosBarrasExtra::TCodigosBarrasExtra(TContexto& ctx) : ctx_(ctx) {}

QString TCodigosBarrasExtra::Consulta() {
    return QStringLiteral(
        "SELECT Id, Producto, Codigo FROM Tbl_App_CodigosDeBarras WHERE Producto = :codigo ORDER BY Id");
}

qint64 TCodigosBarrasExtra::Guardar(qint64 Id, qint64 prod, const QString& codigo) {
    const QString limpio = codigo.trimmed();
    // A blank code is refused before any transaction is opened.
    if (limpio.isEmpty())
        throw TCodigoRechazado(QStringLiteral("Por favor captura el código de barras, Gracias!"));
    return enDocumentoCon(ctx_.cnn, [&] {
        // The number drawn for a new row goes into this copy, so Id keeps saying whether the
        // caller asked for an insert or an update.
        qint64 id = Id;
        // Checked inside the transaction: on SQLite it holds the write lock; on the server the extra
        // codes' counter row is taken first, so two workstations storing codes check one after the
        // other and the same code is not stored twice.
        exec(ctx_.cnn,
             "SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = :id" + ctx_.cnn.dialect().forUpdate(),
             {{QStringLiteral("id"), kConsecutivoCodigos}});
        const QString rechazo = TCatalogoProductos(ctx_).RechazoCodigoExtra(limpio, Id);
        if (!rechazo.isEmpty())
            throw TCodigoRechazado(rechazo);
        // A product deleted in the meantime is reported here, before a counter number is drawn or
        // a row written.
        if (!first(ctx_.cnn, QStringLiteral("SELECT Id FROM Tbl_App_Productos WHERE Id = :prod"),
                   {{QStringLiteral("prod"), prod}}))
            throw DbError(QStringLiteral("El producto %1 ya no existe").arg(prod));
        Params p{{QStringLiteral("producto"), prod}, {QStringLiteral("codigo"), limpio}};
        if (id == 0) {
            id = SiguienteConsecutivo(ctx_.cnn, kConsecutivoCodigos);
            p.insert(QStringLiteral("id"), id);
            execCount(
                ctx_.cnn,
                QStringLiteral("INSERT INTO Tbl_App_CodigosDeBarras (Id, Producto, Codigo, Sincronizado) "
                               "VALUES (:id, :producto, :codigo, FALSE)"),
                p);
        } else {
            p.insert(QStringLiteral("id"), id);
            // No row updated means it was deleted after the caller read it; without the throw, the
            // caller would get back the Id of a row that does not exist.
            if (execCount(ctx_.cnn,
                          QStringLiteral("UPDATE Tbl_App_CodigosDeBarras SET Producto = :producto, Codigo = "
                                         ":codigo, Sincronizado = FALSE WHERE Id = :id"),
                          p) != 1)
                throw DbError(QStringLiteral("El código de barras ya no existe"));
        }
        return id;
    });
}

void TCodigosBarrasExtra::Borrar(qint64 Id) {
    enDocumento(ctx_.cnn, [&] {
        // The cloud entry is made only when a row was really removed, and in the same transaction,
        // so neither is kept without the other.
        if (execCount(ctx_.cnn, QStringLiteral("DELETE FROM Tbl_App_CodigosDeBarras WHERE Id = :id"),
                      {{QStringLiteral("id"), Id}}) > 0)
            RegistrarAccionWeb(ctx_.cnn, QStringLiteral("CodigosDeBarras"), QStringLiteral("B"), Id);
    });
}

QList<QSqlRecord> TCodigosBarrasExtra::Filas(TContexto& ctx, const QVariant& codigo) {
    return platform::db::rows(ctx.cnn, Consulta(), {{QStringLiteral("codigo"), codigo}});
}

/*
 * Reads and writes the warehouse catalogue through static methods that keep no state between
 * calls. Saving runs as one document on the connection and returns the Id it used; deleting hands
 * the stock check to a helper that decides whether the row may go. The list and grid queries only
 * read.
 */
#include "products/Almacenes.h"

#include "platform/db/Reintentos.h"
#include "products/Registro.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"

using namespace platform::db;

namespace {
const int kConsecutivoAlmacenes = 8;
}

qint64 TAlmacenes::Guardar(TContexto& ctx, qint64 IdDado, const QString& Almacen) {
    Connection& cnn = ctx.cnn;
    return enDocumentoCon(cnn, [&] {
        qint64 Id = IdDado;
        if (Id == 0) {
            Id = SiguienteConsecutivo(cnn, kConsecutivoAlmacenes);
            exec(cnn, QStringLiteral("INSERT INTO Tbl_App_Almacenes (Id, Almacen) VALUES (:id, :almacen)"),
                 {{QStringLiteral("id"), Id}, {QStringLiteral("almacen"), Almacen}});
        } else {
            // An UPDATE that matches no row is not an SQL error, so this goes through Actualizar
            // instead of plain exec: a warehouse deleted meanwhile has to end in DbError.
            registro::Actualizar(
                cnn, QStringLiteral("UPDATE Tbl_App_Almacenes SET Almacen = :almacen WHERE Id = :id"),
                {{QStringLiteral("id"), Id}, {QStringLiteral("almacen"), Almacen}});
        }
        return Id;
    });
}

bool TAlmacenes::ConExistencias(TContexto& ctx, qint64 Id) {
    Connection& cnn = ctx.cnn;
    // Only positive rows are added: 5 of one product and -5 of another give 5, not 0, so the
    // warehouse counts as stocked. SUM over no rows is NULL, which here means no stock.
    const QVariant total = scalar(cnn,
                                  QStringLiteral("SELECT SUM(Existencia) AS Total FROM Tbl_App_Existencias "
                                                 "WHERE Existencia > 0 AND Almacen = :almacen"),
                                  {{QStringLiteral("almacen"), Id}});
    return !isNull(total) && total.toDouble() > 0;
}

bool TAlmacenes::Borrar(TContexto& ctx, qint64 Id) {
    Connection& cnn = ctx.cnn;
    return registro::BorrarSiLibre(cnn, QStringLiteral("Tbl_App_Almacenes"), QStringLiteral("Almacenes"), Id,
                                   [&ctx, Id] { return ConExistencias(ctx, Id); });
}

TListaIds TAlmacenes::Lista(Connection& cnn) {
    return LeeListaIds(cnn, QStringLiteral("SELECT Id, Almacen FROM Tbl_App_Almacenes ORDER BY Almacen"));
}

TListaIds TAlmacenes::Lista(TContexto& ctx) {
    return Lista(ctx.cnn);
}

QString TAlmacenes::Consulta() {
    return QStringLiteral("SELECT * FROM Tbl_App_Almacenes");
}

QList<QSqlRecord> TAlmacenes::Filas(TContexto& ctx) {
    return platform::db::rows(ctx.cnn, Consulta());
}

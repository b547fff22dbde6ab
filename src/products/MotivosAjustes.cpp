#include "products/MotivosAjustes.h"

#include "platform/db/Reintentos.h"
#include "products/Registro.h"
#include "shell/Contexto.h"

using namespace platform::db;

qint64 TMotivosAjustes::Guardar(TContexto& ctx, qint64 Id, const QString& Motivo) {
    Connection& cnn = ctx.cnn;
    // In a transaction of its own: a row whose answer was lost with the session is not committed,
    // so it is written again on the new one.
    return enDocumentoCon(cnn, [&] {
        if (Id == 0)
            return insertReturningId(
                cnn,
                QStringLiteral("INSERT INTO Tbl_App_MotivosAjustes (Motivo) VALUES (:motivo) RETURNING Id"),
                {{QStringLiteral("motivo"), Motivo}});
        registro::Actualizar(
            cnn, QStringLiteral("UPDATE Tbl_App_MotivosAjustes SET Motivo = :motivo WHERE Id = :id"),
            {{QStringLiteral("id"), Id}, {QStringLiteral("motivo"), Motivo}});
        return Id;
    });
}

void TMotivosAjustes::Borrar(TContexto& ctx, qint64 Id) {
    Connection& cnn = ctx.cnn;
    exec(cnn, QStringLiteral("DELETE FROM Tbl_App_MotivosAjustes WHERE Id = :id"),
         {{QStringLiteral("id"), Id}});
}

QString TMotivosAjustes::Consulta() {
    return QStringLiteral("SELECT * FROM Tbl_App_MotivosAjustes");
}

QList<QSqlRecord> TMotivosAjustes::Filas(TContexto& ctx) {
    return platform::db::rows(ctx.cnn, Consulta());
}

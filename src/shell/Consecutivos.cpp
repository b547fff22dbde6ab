#include "shell/Consecutivos.h"

#include "platform/db/Sql.h"

using namespace platform::db;

qint64 SiguienteConsecutivo(Connection& cnn, int Id) {
    return nextCounter(cnn, QStringLiteral("Tbl_App_Consecutivos2"), QStringLiteral("Consecutivo"),
                       QStringLiteral("Id"), Id);
}

void RegistrarAccionWeb(Connection& cnn, const QString& Tabla, const QString& Accion,
                        const QVariant& Registro, const QString& Status) {
    execCount(cnn,
              QStringLiteral("INSERT INTO Tbl_Web_Acciones (Tabla, Accion, Status, Registro) "
                             "VALUES (:tabla, :accion, :status, :registro)"),
              {{QStringLiteral("tabla"), Tabla},
               {QStringLiteral("accion"), Accion},
               {QStringLiteral("status"), Status},
               {QStringLiteral("registro"), Registro}});
}

#include "shell/FilasCatalogo.h"

#include "platform/db/Sql.h"
#include "shell/Contexto.h"

QList<QSqlRecord> FilasCatalogo(TContexto& ctx, const QString& consulta) {
    return platform::db::rows(ctx.cnn, consulta);
}

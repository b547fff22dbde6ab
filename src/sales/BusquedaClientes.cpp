#include "sales/BusquedaClientes.h"

#include "shell/Contexto.h"

#include "platform/db/Dialect.h"

using platform::db::likePattern;

TSentenciaClientes SentenciaBusquedaClientes(const TFiltroClientes& f, const platform::db::Dialect& d) {
    const QString like = u' ' + d.ilike() + u' ';
    const auto patron = [](const QString& t) { return likePattern(t, true); };
    const QString orden = QStringLiteral(" ORDER BY Nombre, Id");
    const QString todos = QStringLiteral("SELECT * FROM Tbl_App_Clientes");
    if (!f.Nombre.isEmpty())
        return {todos + QStringLiteral(" WHERE Nombre") + like +
                    QStringLiteral(":nombre ESCAPE '\\' OR RazonSocial") + like +
                    QStringLiteral(":razon ESCAPE '\\'") + orden,
                {{QStringLiteral("nombre"), patron(f.Nombre)}, {QStringLiteral("razon"), patron(f.Nombre)}}};
    if (!f.RFC.isEmpty())
        return {todos + QStringLiteral(" WHERE RFC") + like + QStringLiteral(":rfc ESCAPE '\\'") + orden,
                {{QStringLiteral("rfc"), patron(f.RFC)}}};
    if (!f.Calle.isEmpty() || !f.Numero.isEmpty()) {
        QString sql =
            todos + QStringLiteral(" WHERE Direccion") + like + QStringLiteral(":calle ESCAPE '\\'");
        platform::db::Params p{{QStringLiteral("calle"), patron(f.Calle)}};
        if (!f.Numero.isEmpty()) {
            sql += QStringLiteral(" AND Numeroext") + like + QStringLiteral(":numero ESCAPE '\\'");
            p.insert(QStringLiteral("numero"), patron(f.Numero));
        }
        return {sql + orden, p};
    }
    if (!f.Correo.isEmpty())
        return {todos + QStringLiteral(" WHERE Correo") + like + QStringLiteral(":correo ESCAPE '\\'") +
                    orden,
                {{QStringLiteral("correo"), patron(f.Correo)}}};
    if (!f.Id.isEmpty()) {
        bool ok = false;
        const qint64 id = f.Id.trimmed().toLongLong(&ok);
        return {todos + QStringLiteral(" WHERE Id = :id") + orden, {{QStringLiteral("id"), ok ? id : -1}}};
    }
    if (!f.Extras.isEmpty())
        // Each customer once, however many of its extra data match.
        return {
            todos +
                QStringLiteral(" WHERE Id IN (SELECT Cliente FROM Tbl_App_ClientesDatosExtras WHERE Dato") +
                like + QStringLiteral(":dato ESCAPE '\\')") + orden,
            {{QStringLiteral("dato"), patron(f.Extras)}}};
    return {todos + orden, {}};
}

QList<QSqlRecord> BuscarClientes(TContexto& ctx, const TFiltroClientes& f) {
    const TSentenciaClientes s = SentenciaBusquedaClientes(f, ctx.cnn.dialect());
    return platform::db::rows(ctx.cnn, s.sql, s.params);
}

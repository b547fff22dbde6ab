/*
 * Builds the customer search as one SQL statement with bound parameters and runs it. The boxes are
 * tested in a fixed order and the first filled one returns its statement, so later boxes are
 * ignored: with a name and an RFC typed, only the name is searched. Building is kept apart from
 * running and needs just the filter and a dialect.
 */
#include "sales/BusquedaClientes.h"

#include "shell/Contexto.h"

#include "platform/db/Dialect.h"

using platform::db::likePattern;

TSentenciaClientes SentenciaBusquedaClientes(const TFiltroClientes& f, const platform::db::Dialect& d) {
    // Every box ignores case and accents: "maria" finds "María".
    const auto como = [&d](const QString& columna, const QString& param) -> QString {
        // The leading blank separates the condition from the WHERE, OR or AND that callers put in
        // front.
        return u' ' + d.likeIgnoringAccents(columna, param);
    };
    const auto patron = [](const QString& t) { return likePattern(t, true); };
    // Customers who share a name are ordered by Id, so their order does not change between
    // searches.
    const QString orden = QStringLiteral(" ORDER BY Nombre, Id");
    const QString todos = QStringLiteral("SELECT * FROM Tbl_App_Clientes");
    if (!f.Nombre.isEmpty())
        return {todos + QStringLiteral(" WHERE") + como(QStringLiteral("Nombre"), QStringLiteral("nombre")) +
                    QStringLiteral(" OR") + como(QStringLiteral("RazonSocial"), QStringLiteral("razon")) +
                    orden,
                {{QStringLiteral("nombre"), patron(f.Nombre)}, {QStringLiteral("razon"), patron(f.Nombre)}}};
    if (!f.RFC.isEmpty())
        return {todos + QStringLiteral(" WHERE") + como(QStringLiteral("RFC"), QStringLiteral("rfc")) + orden,
                {{QStringLiteral("rfc"), patron(f.RFC)}}};
    // Street and number are one search. With just a number typed the street condition stays, its
    // pattern made from an empty text, and the number narrows it.
    if (!f.Calle.isEmpty() || !f.Numero.isEmpty()) {
        QString sql =
            todos + QStringLiteral(" WHERE") + como(QStringLiteral("Direccion"), QStringLiteral("calle"));
        platform::db::Params p{{QStringLiteral("calle"), patron(f.Calle)}};
        if (!f.Numero.isEmpty()) {
            sql += QStringLiteral(" AND") + como(QStringLiteral("Numeroext"), QStringLiteral("numero"));
            p.insert(QStringLiteral("numero"), patron(f.Numero));
        }
        return {sql + orden, p};
    }
    if (!f.Correo.isEmpty())
        return {todos + QStringLiteral(" WHERE") + como(QStringLiteral("Correo"), QStringLiteral("correo")) +
                    orden,
                {{QStringLiteral("correo"), patron(f.Correo)}}};
    if (!f.Id.isEmpty()) {
        bool ok = false;
        // Blanks around the number are accepted, but "12a" does not convert and is searched as -1.
        const qint64 id = f.Id.trimmed().toLongLong(&ok);
        return {todos + QStringLiteral(" WHERE Id = :id") + orden, {{QStringLiteral("id"), ok ? id : -1}}};
    }
    if (!f.Extras.isEmpty())
        // Each customer once, however many of its extra data match.
        return {todos +
                    QStringLiteral(" WHERE Id IN (SELECT Cliente FROM Tbl_App_ClientesDatosExtras WHERE") +
                    como(QStringLiteral("Dato"), QStringLiteral("dato")) + u')' + orden,
                {{QStringLiteral("dato"), patron(f.Extras)}}};
    // With all boxes empty the whole customer table is returned.
    return {todos + orden, {}};
}

QList<QSqlRecord> BuscarClientes(TContexto& ctx, const TFiltroClientes& f) {
    // The dialect comes from the connection that will run the statement, so the LIKE syntax fits
    // its database.
    const TSentenciaClientes s = SentenciaBusquedaClientes(f, ctx.cnn.dialect());
    return platform::db::rows(ctx.cnn, s.sql, s.params);
}

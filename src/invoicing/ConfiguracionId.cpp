/*
 * Reads and writes settings of Tbl_App_Configuracion, each a text value under a numeric Id.
 * Readers get an empty text for a missing row, so callers cannot tell it from a stored empty value
 * and must choose their defaults accordingly.
 */
#include "invoicing/ConfiguracionId.h"

#include "platform/db/Sql.h"
#include "shell/Contexto.h"

#include <QHash>

using platform::db::exec;
using platform::db::text;

QString LeeConfiguracionId(TContexto& ctx, int id) {
    return text(platform::db::scalar(ctx.cnn,
                                     QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = :id"),
                                     {{QStringLiteral("id"), id}}));
}

// The result has one entry per requested Id, repeats included, so callers can index it by
// position.
QStringList LeeConfiguracionIds(TContexto& ctx, const QList<int>& ids) {
    QStringList r;
    if (ids.isEmpty())
        return r;
    QVariantList lista;
    for (int id : ids)
        lista << id;
    platform::db::Params p;
    const QString marcas = platform::db::inList(lista, p);
    QHash<int, QString> valores;
    // Rows arrive in no set order, hence the hash. If an Id has several rows, the first one read
    // wins.
    for (const QVariantList& f : platform::db::rowValues(
             ctx.cnn, "SELECT Id, Valor FROM Tbl_App_Configuracion WHERE Id IN " + marcas, p))
        if (!valores.contains(f.at(0).toInt()))
            valores.insert(f.at(0).toInt(), text(f.at(1)));
    for (int id : ids)
        r << valores.value(id);
    return r;
}

// Updates first and inserts only when no row was touched, so a setting is created on its first
// save. No transaction is opened here: GuardaConfigFactura calls it inside its own.
void GuardaConfiguracionId(TContexto& ctx, int id, const QString& v) {
    const platform::db::Params p{{QStringLiteral("id"), id}, {QStringLiteral("valor"), v}};
    if (platform::db::execCount(
            ctx.cnn, QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = :valor WHERE Id = :id"), p) ==
        0)
        exec(ctx.cnn, QStringLiteral("INSERT INTO Tbl_App_Configuracion (Id, Valor) VALUES (:id, :valor)"),
             p);
}

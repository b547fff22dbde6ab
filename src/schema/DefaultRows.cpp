#include "schema/DefaultRows.h"
#include "platform/db/Sql.h"
#include "schema/Schema.h"

namespace schema {

using namespace platform::db;
using platform::db::ColumnType;

void insertDefaultRows(Connection& cnn, Database db) {
    // Every insert here tolerates an existing row, so completing an older file adds only what
    // is missing and never overwrites a shop's values.
    insertDefaultSettings(cnn, db);
    insertDefaultSystemRows(cnn, db);
    insertDefaultProductsRows(cnn, db);
    insertDefaultSalesRows(cnn, db);
    if (db == Database::Main || db == Database::Config) {
        // Row 12: the schema version the updater compares against.
        exec(cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (12, :nombre, :valor) "
                 "ON CONFLICT (Id) DO NOTHING"),
             {{QStringLiteral("nombre"), QStringLiteral("Versión")}, {QStringLiteral("valor"), version()}});
    }
    // Rows inserted with explicit Ids into AutoNumber columns: move the generators past them.
    for (const Table& t : tablesOf(db)) {
        for (const Column& c : t.columns) {
            if (c.type != ColumnType::AutoId)
                continue;
            const QString resync = cnn.dialect().resyncAutoId(t.name, c.name);
            if (!resync.isEmpty())
                exec(cnn, resync);
        }
    }
}

} // namespace schema

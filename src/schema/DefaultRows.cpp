#include "platform/db/Sql.h"
#include "schema/Schema.h"

namespace schema {

using namespace platform::db;

void insertDefaultRows(Connection& cnn, Database db) {
    if (db == Database::Main || db == Database::Config) {
        // Row 12: the schema version the updater compares against.
        exec(cnn,
             QStringLiteral("INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (12, :nombre, :valor) "
                            "ON CONFLICT (Id) DO NOTHING"),
             {{QStringLiteral("nombre"), QStringLiteral("Versión")}, {QStringLiteral("valor"), version()}});
        const QString resync = cnn.dialect().resyncAutoId(QStringLiteral("Tbl_App_Configuracion"), QStringLiteral("Id"));
        if (!resync.isEmpty())
            exec(cnn, resync);
    }
}

} // namespace schema

#include "platform/db/Sql.h"
#include "schema/DefaultRows.h"

namespace schema {

using namespace platform::db;

namespace {

bool vacia(Connection& cnn, const QString& tabla) {
    return scalar(cnn, "SELECT COUNT(*) FROM " + tabla).toLongLong() == 0;
}

} // namespace

void insertDefaultSalesRows(Connection& cnn, Database db) {
    if (db != Database::Main)
        return;

    // Customer 0 is the general public: sales without a customer and global invoices point at it.
    exec(cnn,
         QStringLiteral("INSERT INTO Tbl_App_Clientes (Id, Nombre, RazonSocial, RFC) "
                        "VALUES (:id, :nombre, :razon, :rfc) ON CONFLICT (Id) DO NOTHING"),
         {{QStringLiteral("id"), 0},
          {QStringLiteral("nombre"), QStringLiteral("PUBLICO EN GENERAL")},
          {QStringLiteral("razon"), QStringLiteral("PUBLICO EN GENERAL")},
          {QStringLiteral("rfc"), QStringLiteral("XAXX010101000")}});

    // The work-order statuses cannot be edited in the program, so a new installation brings
    // them: the first is given to new orders and "Terminada" lets an order be charged. A
    // catalogue that already has rows is the shop's and stays as it is.
    if (vacia(cnn, QStringLiteral("Tbl_App_OrdenesDeTrabajo_Status"))) {
        const QStringList estados = {QStringLiteral("Pendiente"), QStringLiteral("En Proceso"),
                                     QStringLiteral("Terminada")};
        for (int i = 0; i < estados.size(); ++i)
            exec(cnn,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_OrdenesDeTrabajo_Status (Id, Nombre) VALUES (:id, :nombre)"),
                 {{QStringLiteral("id"), i + 1}, {QStringLiteral("nombre"), estados.at(i)}});
    }

    // The work-order field captions live in the first row, which the settings window edits.
    if (vacia(cnn, QStringLiteral("Tbl_App_OrdenesDeTrabajo_Campos")))
        exec(cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_OrdenesDeTrabajo_Campos (Id, CamposAMostrar) VALUES (:id, :campos)"),
             {{QStringLiteral("id"), 1}, {QStringLiteral("campos"), 0}});
}

} // namespace schema

#include "platform/db/Sql.h"
#include "schema/DefaultRows.h"

namespace schema {

using namespace platform::db;

namespace {

struct UnidadInicial {
    int id;
    const char* nombre;
    const char* abreviatura;
    const char* claveSat;
};

// The units older databases were delivered with, numbered as products and imports refer to
// them (unit 1 is the piece), each with its SAT unit key.
constexpr UnidadInicial unidades[] = {
    {1, "Pieza", "Pza", "H87"},      {2, "Kilogramo", "Kg", "KGM"},  {3, "Litro", "Lt", "LTR"},
    {4, "Metro", "Mt", "MTR"},       {5, "Pie", "Pie", "FOT"},       {6, "Pulgada", "Pulg", "INH"},
    {7, "Libra", "Lb", "LBR"},       {8, "Yarda", "Yd", "YRD"},      {9, "Gramo", "Gr", "GRM"},
    {10, "Centímetro", "Cm", "CMT"}, {11, "Mililitro", "Ml", "MLT"}, {12, "Caja", "Caja", "XBX"},
    {13, "Unidad", "Unidad", "XUN"}, {14, "Tonelada", "Ton", "A75"},
};

} // namespace

void insertDefaultProductsRows(Connection& cnn, Database db) {
    if (db != Database::Main)
        return;
    // A unit the shop renamed keeps its name; a missing one comes back.
    for (const UnidadInicial& u : unidades) {
        exec(cnn,
             QStringLiteral("INSERT INTO Tbl_App_Unidades (Id, Unidad, Abreviatura, ClaveSAT) "
                            "VALUES (:id, :unidad, :abreviatura, :clave) ON CONFLICT (Id) DO NOTHING"),
             {{QStringLiteral("id"), u.id},
              {QStringLiteral("unidad"), QString::fromUtf8(u.nombre)},
              {QStringLiteral("abreviatura"), QString::fromUtf8(u.abreviatura)},
              {QStringLiteral("clave"), QString::fromUtf8(u.claveSat)}});
    }
    // Tax rates only into an empty list, so a rate the shop removed stays removed.
    if (scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Impuestos")).toLongLong() == 0) {
        const struct {
            const char* nombre;
            double porcentaje;
        } impuestos[] = {{"Iva 16%", 16}, {"Iva 8%", 8}};
        for (const auto& i : impuestos)
            exec(cnn,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_Impuestos (Nombre, Porcentaje) VALUES (:nombre, :porcentaje)"),
                 {{QStringLiteral("nombre"), QString::fromUtf8(i.nombre)},
                  {QStringLiteral("porcentaje"), i.porcentaje}});
    }
}

} // namespace schema

/*
 * Restores production from a version-6 source and checks that rows which point at each other still
 * do so afterwards. Categories, materials and orders keep their source Ids, since other rows refer
 * to them, while order lines get new Ids and keep the Id of their order. The counters and the
 * table's own numbering must then continue past the restored Ids.
 */
#include "RestauracionPrueba.h"
#include "platform/db/Sql.h"

using namespace prueba;

class GrupoProduccion : public RestauracionPrueba {};

TEST_P(GrupoProduccion, AVersion6SourceReplacesMaterialsAndOrdersKeepingTheirLinks) {
    // This line names order 70, which the source lacks, so it shows whether the old lines were
    // removed.
    sql(QStringLiteral("INSERT INTO Tbl_App_KardexOrdenesDeProduccion (Saldo, Producto) VALUES (70, 9)"));
    fuente->configuracion({{12, "6.5"}});
    fuente->vacias(static_cast<int>(TGrupo::General), static_cast<int>(TTipoFuente::Version6));
    fuente->vacias(static_cast<int>(TGrupo::Produccion), static_cast<int>(TTipoFuente::Version6));
    fuente->filas(QStringLiteral("Tbl_App_CategoriasMateriales"), {"Id", "Categoria"},
                  {{6, "Hilos"}, {1, "Telas"}, {2, "Botones"}});
    fuente->filas(QStringLiteral("Tbl_App_Materiales"), {"Id", "Nombre", "Categoria", "Costo"},
                  {{3, "Algodón", 1, 12.5}});
    fuente->filas(QStringLiteral("Tbl_App_MaterialesProductos"), {"Id", "Producto", "Material", "Cantidad"},
                  {{40, 7, 3, 2}});
    // One start date is written as text and the other as a date-time; both must read back as
    // proper date-times.
    fuente->filas(
        QStringLiteral("Tbl_App_SaldosOrdenesDeProduccion"), {"Id", "FechaInicio", "Lote", "Liberado"},
        {{8, "2024-02-01 08:00:00", "L8", 1}, {5, QDateTime(QDate(2024, 1, 3), QTime(7, 0)), "L5", 0}});
    fuente->filas(QStringLiteral("Tbl_App_KardexOrdenesDeProduccion"),
                  {"Id", "Saldo", "Producto", "Cantidad"}, {{90, 8, 7, 3}, {91, 5, 7, 1}});

    EXPECT_EQ(restaurar(TTipoFuente::Version6, {TGrupo::Produccion}), TFinRestauracion::Terminada);

    EXPECT_EQ(columna(QStringLiteral("SELECT Id FROM Tbl_App_CategoriasMateriales ORDER BY Id")),
              QStringList({"1", "2", "6"}));
    // The highest Ids are category 6, material 3 and order 8, so the next numbers are 7, 4 and 9.
    EXPECT_EQ(consecutivo(10), 7);
    EXPECT_EQ(consecutivo(13), 4);
    EXPECT_EQ(consecutivoColumna(QStringLiteral("OrdenesProduccion")), 9);
    EXPECT_EQ(columna(QStringLiteral("SELECT Material FROM Tbl_App_MaterialesProductos")), QStringList{"3"});
    EXPECT_EQ(columna(QStringLiteral("SELECT Saldo FROM Tbl_App_KardexOrdenesDeProduccion ORDER BY Id")),
              QStringList({"8", "5"}));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexOrdenesDeProduccion WHERE Id IN (90, 91)"))
            .toInt(),
        0);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT Liberado FROM Tbl_App_SaldosOrdenesDeProduccion WHERE Id = 8")).toBool(),
        true);
    EXPECT_EQ(valor(QStringLiteral("SELECT FechaInicio FROM Tbl_App_SaldosOrdenesDeProduccion WHERE Id = 8"))
                  .toDateTime(),
              QDateTime(QDate(2024, 2, 1), QTime(8, 0)));
    EXPECT_EQ(valor(QStringLiteral("SELECT FechaInicio FROM Tbl_App_SaldosOrdenesDeProduccion WHERE Id = 5"))
                  .toDateTime(),
              QDateTime(QDate(2024, 1, 3), QTime(7, 0)));
    // A new category after the restore takes the number after the restored ones.
    sql(QStringLiteral("INSERT INTO Tbl_App_CategoriasMateriales (Categoria) VALUES ('Nueva')"));
    // Any number above 6 will do, as it cannot meet a restored Id.
    EXPECT_GT(valor(QStringLiteral("SELECT Id FROM Tbl_App_CategoriasMateriales WHERE Categoria = 'Nueva'"))
                  .toInt(),
              6);
}

QUVO_MOTORES(GrupoProduccion);

/*
 * Runs the restore once for each of two kinds of source and checks the general tables, which are
 * copied without being asked for. A case gives the setting Ids expected to change, whether the
 * small catalogues are replaced, and the groups requested. Both passes work on the same target, so
 * each one first puts the checked rows back to known values, then writes a new source, restores,
 * compares and clears the run's objects.
 */
#include "RestauracionPrueba.h"
#include "platform/core/Clock.h"
#include "platform/db/Sql.h"

using namespace prueba;

class GrupoGeneral : public RestauracionPrueba {};

// Settings 1 to 30 of the target and of the source: which ones take the source's value depends
// on the kind of source; the other general tables are replaced only from a version-6 source, and
// a sibling-edition run leaves production alone whatever its toggle says.
TEST_P(GrupoGeneral, CopiesTheSettingsOfItsKindAndReplacesTheSmallCatalogues) {
    struct Caso {
        TTipoFuente tipo;
        QList<int> copiados;
        bool catalogos;
        QList<TGrupo> grupos;
    };
    const Caso casos[] = {
        {TTipoFuente::Version6,
         {2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 18, 24, 25, 26, 27, 28, 29, 30},
         true,
         {}},
        {TTipoFuente::Pelmora, {2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17}, false, {TGrupo::Produccion}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.tipo));
        sql(QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = 'actual' WHERE Id <= 30"));
        sql(QStringLiteral("DELETE FROM Tbl_App_Sucursales"));
        sql(QStringLiteral("INSERT INTO Tbl_App_Sucursales (Sucursal) VALUES ('Actual')"));
        sql(QStringLiteral("DELETE FROM Tbl_App_SaldosOrdenesDeProduccion"));
        sql(QStringLiteral("INSERT INTO Tbl_App_SaldosOrdenesDeProduccion (Id, Lote) VALUES (3, 'Actual')"));
        // A run's backup is named after its start time; using the kind of source as the seconds
        // keeps the two names apart.
        platform::Clock::set(QDateTime(QDate(2026, 3, 2), QTime(10, 0, static_cast<int>(c.tipo))));
        // The old object must go before the new one is built. Assignment alone would construct the
        // new one first, while the old one still held the same file and connection name.
        fuente.reset();
        fuente = std::make_unique<FuentePrueba>(instalacion->raiz() + QStringLiteral("Anterior.db"));
        QList<QVariantList> ajustes;
        for (int id = 1; id <= 30; ++id)
            ajustes << QVariantList{id, QStringLiteral("origen %1").arg(id)};
        // The later row of a repeated setting is the one that stays.
        ajustes << QVariantList{4, "origen 4 otra vez"};
        fuente->configuracion(ajustes);
        // The version-6 tables are made in both cases, so in the sibling case the catalogues stay
        // because of the kind of source and not because the source lacks them.
        fuente->vacias(static_cast<int>(TGrupo::General), static_cast<int>(TTipoFuente::Version6));
        fuente->filas(QStringLiteral("Tbl_App_Sucursales"), {"Id", "Sucursal", "NomCarpeta"},
                      {{9, "Norte", "N"}, {2, "Centro", "C"}});
        fuente->filas(QStringLiteral("Tbl_App_CorreosCorreoMasivo"),
                      {"Id", "Correo", "Prueba", "Puerto", "Relays"}, {{1, "a@b.mx", -1, 587, "3"}});

        EXPECT_EQ(restaurar(c.tipo, c.grupos), TFinRestauracion::Terminada);

        for (int id = 1; id <= 30; ++id) {
            const QVariant v = valor(QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = :id"),
                                     {{QStringLiteral("id"), id}});
            if (!v.isValid())
                continue; // a setting the target lacks stays lacking
            // Setting 10 is in neither list and must still read 'actual'; 24 is taken only from
            // version 6; 4 was given twice and must hold the second value.
            const QString esperado = !c.copiados.contains(id) ? QStringLiteral("actual")
                                     : id == 4                ? QStringLiteral("origen 4 otra vez")
                                                              : QStringLiteral("origen %1").arg(id);
            EXPECT_EQ(v.toString(), esperado) << "setting " << id;
        }
        const TActividad* ajustesRow = avance.actividad(QStringLiteral("Importación de configuraciones"));
        ASSERT_TRUE(ajustesRow);
        // Thirty settings and the repeated one make 31 rows; the settings that are not copied are
        // counted too.
        EXPECT_EQ(ajustesRow->status, QStringLiteral("31 de 31"));
        EXPECT_EQ(ajustesRow->comentarios, QStringLiteral("Terminado con 0 errores."));
        // The version-6 case did not ask for production and the sibling case did, yet the row must
        // survive both.
        EXPECT_EQ(columna(QStringLiteral("SELECT Lote FROM Tbl_App_SaldosOrdenesDeProduccion")),
                  QStringList{"Actual"});
        if (c.catalogos) {
            // In the source's Id order, under the target's own Ids.
            EXPECT_EQ(columna(QStringLiteral("SELECT Sucursal FROM Tbl_App_Sucursales ORDER BY Id")),
                      QStringList({"Centro", "Norte"}));
            EXPECT_NE(
                valor(QStringLiteral("SELECT Id FROM Tbl_App_Sucursales WHERE Sucursal = 'Norte'")).toInt(),
                9);
            // The source wrote -1 for true here, and the text 3 for the number in Relays.
            EXPECT_EQ(valor(QStringLiteral("SELECT Prueba FROM Tbl_App_CorreosCorreoMasivo")).toBool(), true);
            EXPECT_EQ(valor(QStringLiteral("SELECT Puerto FROM Tbl_App_CorreosCorreoMasivo")).toString(),
                      QStringLiteral("587"));
            EXPECT_EQ(valor(QStringLiteral("SELECT Relays FROM Tbl_App_CorreosCorreoMasivo")).toInt(), 3);
            EXPECT_EQ(avance.actividades.size(), 8);
        } else {
            EXPECT_EQ(columna(QStringLiteral("SELECT Sucursal FROM Tbl_App_Sucursales")),
                      QStringList{"Actual"});
            EXPECT_EQ(avance.actividades.size(), 1);
        }
        // The activity counts above hold for a single run, so the next pass starts with an empty
        // recorder.
        corrida.reset();
        abierta.reset();
        avance = AvanceGrabado();
    }
}

QUVO_MOTORES(GrupoGeneral);

// The updater completes the authority's catalogues of an older installation's annex database.
#include "ContextoGrabado.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

#include <gtest/gtest.h>

using namespace platform::db;
using namespace actualizador;

namespace {

// Damages the catalogue tables of an annex database, runs the updater over it twice and checks the
// same results after each run. The damage mixes deleted catalogue rows, a renamed one and rows
// that belong to the shop, so filling gaps and keeping the shop's data are tested together. The
// small helpers all work on the annex connection, while the version setting lives in the main
// database.
class CatalogosSatActualizador : public prueba::PruebaBase {
protected:
    void ane(const QString& s) { exec(ctx->CnnAne, s); }
    QString texto(const QString& s) { return text(scalar(ctx->CnnAne, s)); }
    qint64 contar(const QString& tabla) {
        return scalar(ctx->CnnAne, "SELECT COUNT(*) FROM " + tabla).toLongLong();
    }
};

// An installation that held a few of the authority's rows, and some of the shop's own: the update
// adds only what is missing, keeps the shop's rows and values, and a second run adds nothing.
TEST_P(CatalogosSatActualizador, AddsTheMissingRowsAndKeepsTheShops) {
    ane(QStringLiteral("DELETE FROM Tbl_SAT_Unidades WHERE ClaveUnidad IN ('ZZ', 'ZP', 'XBX')"));
    // The key stays and only the name changes, so the update must recognise the row by its key and
    // leave the name alone.
    ane(QStringLiteral("UPDATE Tbl_SAT_Unidades SET Nombre = 'Pieza suelta' WHERE ClaveUnidad = 'H87'"));
    // A high Id of the shop's own, which the units added later must not reuse.
    ane(QStringLiteral(
        "INSERT INTO Tbl_SAT_Unidades (Id, ClaveUnidad, Nombre) VALUES (90000, 'Q01', 'Bulto')"));
    ane(QStringLiteral("DELETE FROM Tbl_SAT_Estados WHERE c_Estado IN ('CMX', 'YT')"));
    ane(QStringLiteral("INSERT INTO Tbl_SAT_Estados (c_Estado, c_Pais, NombreEstado) VALUES ('DIF', 'MEX', "
                       "'Distrito Federal')"));
    // The whole state is emptied and one municipality put back under its catalogue key with
    // another description. It fills a catalogue place, so the expected total gets no extra row.
    ane(QStringLiteral("DELETE FROM Tbl_SAT_Municipios WHERE c_Estado = 'JAL'"));
    ane(QStringLiteral(
        "INSERT INTO Tbl_SAT_Municipios (ClaveUnica, c_Estado, Descripcion) VALUES ('14039', 'JAL', "
        "'Guadalajara (centro)')"));
    // Of the localities of one name in a state only one was there.
    const QVariantList doble =
        firstValues(ctx->CnnAne,
                    QStringLiteral("SELECT c_Estado, c_Descripcion FROM Tbl_SAT_Localidades GROUP BY "
                                   "c_Estado, c_Descripcion HAVING COUNT(*) > 1 ORDER BY c_Estado, "
                                   "c_Descripcion"))
            .value();
    const Params lugar{{QStringLiteral("e"), doble.at(0)}, {QStringLiteral("d"), doble.at(1)}};
    const QString cuantas =
        QStringLiteral("SELECT COUNT(*) FROM Tbl_SAT_Localidades WHERE c_Estado = :e AND c_Descripcion = :d");
    // Counted before the deletion. If the catalogue has 2 localities of that name, one is left
    // below and the update must add 1, so checking only whether the name exists would not be
    // enough.
    const int delCatalogo = scalar(ctx->CnnAne, cuantas, lugar).toInt();
    ASSERT_GT(delCatalogo, 1);
    exec(ctx->CnnAne,
         QStringLiteral("DELETE FROM Tbl_SAT_Localidades WHERE c_Estado = :e AND c_Descripcion = :d"), lugar);
    exec(ctx->CnnAne,
         QStringLiteral("INSERT INTO Tbl_SAT_Localidades (c_Estado, c_Descripcion) VALUES (:e, :d)"), lugar);
    ane(QStringLiteral(
        "INSERT INTO Tbl_SAT_Localidades (c_Estado, c_Descripcion) VALUES ('JAL', 'La Tienda')"));
    // Set once, outside the loop, so the second run starts from whatever the first one left.
    exec(ctx->cnn, QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = '8.0' WHERE Id = 12"));

    for (int corrida = 0; corrida < 2; ++corrida) {
        // A new context for each run, so the log and the failure flag of the first cannot colour
        // the second.
        prueba::ContextoGrabado g(ctx->cnn, ctx->CnnCom, QStringLiteral("8.0"));
        // The constructor takes only the main and the common connection; the annex one must be set
        // before the run.
        g.ctx.cnnAne = &ctx->CnnAne;
        LlamarActualizaciones(g.ctx);
        EXPECT_FALSE(g.ctx.fallo) << g.bitacora.join(u'\n').toStdString();

        // The catalogue's own rows plus Q01. The three deleted units are back, and the renamed H87
        // still counts once.
        EXPECT_EQ(contar(QStringLiteral("Tbl_SAT_Unidades")), 2418 + 1) << corrida;
        EXPECT_EQ(contar(QStringLiteral("Tbl_SAT_Estados")), 95 + 1) << corrida;
        // No extra row here: 14039 was matched by its key and not added a second time.
        EXPECT_EQ(contar(QStringLiteral("Tbl_SAT_Municipios")), 2478) << corrida;
        EXPECT_EQ(contar(QStringLiteral("Tbl_SAT_Localidades")), 664 + 1) << corrida;
        // The localities sharing a name are back to their full number, and the second run does not
        // add them again.
        EXPECT_EQ(scalar(ctx->CnnAne, cuantas, lugar).toInt(), delCatalogo) << corrida;
        EXPECT_EQ(texto(QStringLiteral("SELECT Nombre FROM Tbl_SAT_Unidades WHERE ClaveUnidad = 'H87'")),
                  QStringLiteral("Pieza suelta"));
        EXPECT_EQ(texto(QStringLiteral("SELECT Nombre FROM Tbl_SAT_Unidades WHERE Id = 90000")),
                  QStringLiteral("Bulto"));
        // A deleted row returns with the catalogue's name, unlike H87, which was present and kept
        // the shop's.
        EXPECT_EQ(texto(QStringLiteral("SELECT Nombre FROM Tbl_SAT_Unidades WHERE ClaveUnidad = 'ZZ'")),
                  QStringLiteral("Mutuamente definido"));
        // Numbers of their own, past the shop's.
        EXPECT_GT(
            scalar(ctx->CnnAne, QStringLiteral("SELECT Id FROM Tbl_SAT_Unidades WHERE ClaveUnidad = 'ZP'"))
                .toLongLong(),
            90000);
        EXPECT_EQ(texto(QStringLiteral("SELECT NombreEstado FROM Tbl_SAT_Estados WHERE c_Estado = 'DIF'")),
                  QStringLiteral("Distrito Federal"));
        EXPECT_EQ(texto(QStringLiteral("SELECT NombreEstado FROM Tbl_SAT_Estados WHERE c_Estado = 'CMX'")),
                  QStringLiteral("Ciudad de México"));
        EXPECT_EQ(
            texto(QStringLiteral("SELECT Descripcion FROM Tbl_SAT_Municipios WHERE ClaveUnica = '14039'")),
            QStringLiteral("Guadalajara (centro)"));
        // Deleted with the rest of JAL and not put back by the test, so it can only come from the
        // update.
        EXPECT_EQ(
            texto(QStringLiteral("SELECT Descripcion FROM Tbl_SAT_Municipios WHERE ClaveUnica = '14120'")),
            QStringLiteral("Zapopan"));
    }
}

QUVO_MOTORES(CatalogosSatActualizador);

} // namespace

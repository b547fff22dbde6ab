// First rows and saved queries of the sales tables.
#include "platform/db/Sql.h"
#include "schema/Schema.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// Gives the tests a way to count rows and a way to write a sale in the two tables that the views
// join, all on the main connection.
class FilasVentas : public prueba::PruebaBase {
protected:
    qint64 contar(const QString& sql, const Params& p = {}) { return scalar(ctx->cnn, sql, p).toLongLong(); }
    // A note is one row in Tbl_App_Saldos plus one line in Tbl_App_Kardex whose Saldo is the
    // note's Id; without that link the cost of the note could not be found. The figures agree: 2
    // pieces at 58 make the total of 116, and 2 at a cost of 30 make 60.
    void nota(int id, const QDateTime& fecha) {
        exec(ctx->cnn,
             QStringLiteral("INSERT INTO Tbl_App_Saldos (Id, Total, Fecha, Tipo, Cliente, Usuario, Factura) "
                            "VALUES (:id, 116, :fecha, 'Venta', 0, 1, '0')"),
             {{QStringLiteral("id"), id}, {QStringLiteral("fecha"), fecha}});
        exec(ctx->cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_Kardex (Codigo, Nombre, Cantidad, Precio, Costo, Saldo, Tipo, Fecha, "
                 "Usuario, ExAct) VALUES (7, 'Tornillo', 2, 58, 30, :id, 'Venta', :fecha, 1, 8)"),
             {{QStringLiteral("id"), id}, {QStringLiteral("fecha"), fecha}});
    }
};

TEST_P(FilasVentas, GeneralPublicAndWorkOrderCataloguesOnceOnly) {
    const auto c =
        first(ctx->cnn, QStringLiteral("SELECT Nombre, RazonSocial, RFC FROM Tbl_App_Clientes WHERE Id = 0"));
    // Stops here when the row is missing, since the lines below read through `c`.
    ASSERT_TRUE(c);
    EXPECT_EQ(c->value(0).toString(), QStringLiteral("PUBLICO EN GENERAL"));
    EXPECT_EQ(c->value(1).toString(), QStringLiteral("PUBLICO EN GENERAL"));
    EXPECT_EQ(c->value(2).toString(), QStringLiteral("XAXX010101000"));
    // Descending order puts the highest Id first, and `scalar` takes the first value, so this is
    // the last status seeded.
    EXPECT_EQ(scalar(ctx->cnn,
                     QStringLiteral("SELECT Nombre FROM Tbl_App_OrdenesDeTrabajo_Status ORDER BY Id DESC"))
                  .toString(),
              QStringLiteral("Terminada"));
    // One seeded row is changed and another deleted before creating again, as a user might have
    // done. The second creation must respect both.
    exec(ctx->cnn, QStringLiteral("UPDATE Tbl_App_Clientes SET Nombre = 'MOSTRADOR' WHERE Id = 0"));
    exec(ctx->cnn, QStringLiteral("DELETE FROM Tbl_App_OrdenesDeTrabajo_Status WHERE Id = 2"));
    schema::createDatabase(ctx->cnn, schema::Database::Main);
    EXPECT_EQ(scalar(ctx->cnn, QStringLiteral("SELECT Nombre FROM Tbl_App_Clientes WHERE Id = 0")).toString(),
              QStringLiteral("MOSTRADOR"));
    // Two are left of the three seeded: the deleted status does not come back.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_OrdenesDeTrabajo_Status")), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_OrdenesDeTrabajo_Campos")), 1);
    // New statuses continue after the seeded ones.
    EXPECT_GT(
        insertReturningId(ctx->cnn, QStringLiteral("INSERT INTO Tbl_App_OrdenesDeTrabajo_Status (Nombre) "
                                                   "VALUES ('Entregada') RETURNING Id")),
        3);
}

TEST_P(FilasVentas, ArchivesTakeWholeRowsAndTheNotesViewTellsThemApart) {
    const QDateTime f(QDate(2024, 3, 5), QTime(9, 30));
    nota(10, f);
    nota(11, f);
    // `SELECT *` copies by position, so the archive needs the same columns in the same order as
    // its source. A column added to only one of the two breaks this statement.
    exec(ctx->cnn, QStringLiteral(
                       "INSERT INTO Tbl_App_KardexCanceladas SELECT * FROM Tbl_App_Kardex WHERE Saldo = 11"));
    // The archive ends with three columns more than its source: date, user and reason. An INSERT
    // ignores the aliases, so it is the order that puts each value in its place.
    exec(ctx->cnn,
         QStringLiteral("INSERT INTO Tbl_App_SaldosCanceladas SELECT *, :f AS FechaCancelacion, 3 AS "
                        "UsuarioCancelacion, 'error' AS Motivo FROM Tbl_App_Saldos WHERE Id = 11"),
         {{QStringLiteral("f"), QDateTime(QDate(2024, 3, 6), QTime(18, 5))}});
    // Here the two extra columns are the date and the Id of the original line, given a second
    // time.
    exec(ctx->cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_KardexDevoluciones SELECT *, :f, Id FROM Tbl_App_Kardex WHERE Saldo = 10"),
         {{QStringLiteral("f"), f}});
    // With no WHERE it takes notes 10 and 11 alike. The same copy follows once more, so the
    // archive must accept a repeated Id and ends with 4 rows.
    exec(ctx->cnn,
         QStringLiteral("INSERT INTO Tbl_App_SaldosFacturasCanceladas SELECT *, :f, 1 FROM Tbl_App_Saldos"),
         {{QStringLiteral("f"), f}});
    exec(ctx->cnn,
         QStringLiteral("INSERT INTO Tbl_App_SaldosFacturasCanceladas SELECT *, :f, 1 FROM Tbl_App_Saldos"),
         {{QStringLiteral("f"), f}});
    // The originals go only after the copies are made; deleted earlier, there would be nothing to
    // archive. From here note 11 exists only in the archives.
    exec(ctx->cnn, QStringLiteral("DELETE FROM Tbl_App_Kardex WHERE Saldo = 11"));
    exec(ctx->cnn, QStringLiteral("DELETE FROM Tbl_App_Saldos WHERE Id = 11"));

    QSqlQuery q =
        exec(ctx->cnn,
             QStringLiteral(
                 "SELECT Id, fechacancelacion, NomCliente, Motivo FROM View_App_NotasTodas ORDER BY Id"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 10);
    // A live note has no cancellation date, and the view fills the column with this far-off one.
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("21/12/3000"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("PUBLICO EN GENERAL"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 11);
    // The cancelled note shows the date bound above, as day, month, year, hour and minute in text.
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("06/03/2024 18:05"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("error"));
    EXPECT_FALSE(q.next());
    // One live line for note 10 and one archived for note 11. The copy in
    // Tbl_App_KardexDevoluciones adds none.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM View_App_KardexTodas")), 2);
    // 1 live note plus the 4 rows of the doubled copy.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM View_App_FacturasTodas")), 5);
    // Quantity 2 by cost 30; the sale price of 58 plays no part.
    EXPECT_DOUBLE_EQ(
        scalar(ctx->cnn, QStringLiteral("SELECT CostoNota FROM View_App_SaldosConCosto WHERE Id = 10"))
            .toDouble(),
        60);
    // A sale counts as stock going out, so its quantity of 2 reads -2. The cancelled line of note
    // 11 is left out, or the sum would be -4.
    EXPECT_DOUBLE_EQ(
        scalar(ctx->cnn,
               QStringLiteral("SELECT SUM(CantidadMov) FROM View_App_KardexProducto WHERE CodProd = 7"))
            .toDouble(),
        -2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM View_App_Datos")), 1);
}

TEST_P(FilasVentas, CreditReceiptArchiveTakesTheWholeRow) {
    exec(ctx->cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_SaldosCredito (Id, Cantidad, Cliente, Factura) VALUES (4, 50, 0, 'A1')"));
    // The same receipt is archived twice, so a unique Id in the archive would make the second pass
    // fail.
    for (int i = 0; i < 2; ++i)
        exec(ctx->cnn,
             QStringLiteral("INSERT INTO Tbl_App_SaldosCreditoFacturasCanceladas SELECT *, :f, 2 FROM "
                            "Tbl_App_SaldosCredito WHERE Factura = 'A1'"),
             {{QStringLiteral("f"), QDateTime::currentDateTime()}});
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCreditoFacturasCanceladas WHERE Id = 4")),
        2);
    exec(ctx->cnn,
         QStringLiteral("INSERT INTO Tbl_App_KardexCompras (Codigo, Nombre, Saldo) VALUES (1, 'x', 9)"));
    exec(ctx->cnn, QStringLiteral("INSERT INTO Tbl_App_KardexComprasCanceladas SELECT * FROM "
                                  "Tbl_App_KardexCompras WHERE Saldo = 9"));
    exec(ctx->cnn, QStringLiteral("INSERT INTO Tbl_App_KardexApartados (Codigo, Saldo) VALUES (1, 9)"));
    exec(ctx->cnn, QStringLiteral("INSERT INTO Tbl_App_KardexApartadosCancelados SELECT * FROM "
                                  "Tbl_App_KardexApartados WHERE Saldo = 9"));
    exec(ctx->cnn, QStringLiteral("INSERT INTO Tbl_App_SaldosRemisiones (Id, Activa) VALUES (9, TRUE)"));
    // The date and the user follow the copied columns by position. The original is not deleted,
    // which matters for the count below.
    exec(ctx->cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_SaldosRemisionesCanceladas SELECT *, :f, 1 FROM Tbl_App_SaldosRemisiones"),
         {{QStringLiteral("f"), QDateTime::currentDateTime()}});
    exec(ctx->cnn, QStringLiteral("INSERT INTO Tbl_App_KardexRemisiones (Codigo, Saldo) VALUES (1, 9)"));
    exec(ctx->cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_KardexRemisionesCanceladas SELECT * FROM Tbl_App_KardexRemisiones"));
    // One live and one archived, because the view lists both and does not merge rows with the same
    // Id.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM View_App_RemisionesTodas")), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM View_App_KardexRemisionesTodas")), 2);
}

QUVO_MOTORES(FilasVentas);

} // namespace

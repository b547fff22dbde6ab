/*
 * Exercises the daily stock valuation and the audit trail against a real database, with the clock
 * fixed by hand. SaveMercancias is expected to store one total per family in Tbl_Hist_Mercancias
 * on the first call of a day and to record that moment in Tbl_App_Consecutivos.FechaActual, which
 * makes later calls that day do nothing. The fixture seeds the stock and reads both tables back,
 * so each test moves the clock, calls and compares.
 */
#include "shell/Mercancias.h"
#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

const QDateTime kLunes9(QDate(2026, 3, 9), QTime(9, 0));

class Mercancias : public prueba::PruebaBase {
protected:
    void SetUp() override {
        PruebaBase::SetUp();
        // A fatal failure or skip in the base SetUp only returns from that function, so it has to
        // be checked here before the database is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        platform::Clock::set(kLunes9);
        sql(QStringLiteral(
            "INSERT INTO Tbl_App_Familias (Id, Nombre) VALUES (1, 'Abarrotes'), (2, 'Limpieza')"));
        // Cost times stock gives the expected totals: 10 x 3 = 30 for family 1 and 4 x 5 = 20 for
        // family 2.
        sql(QStringLiteral(
            "INSERT INTO Tbl_App_Productos (Id, Nombre, Familia, Costo, Existencia, TipoProducto, "
            "TasaCero) VALUES (1, 'Arroz', 1, 10, 3, 1, FALSE), (2, 'Cloro', 2, 4, 5, 1, FALSE)"));
    }
    void TearDown() override {
        // The clock is not part of the fixture, so a fixed time left in place would reach the
        // tests that follow.
        platform::Clock::set({});
        PruebaBase::TearDown();
    }
    // Each stored snapshot as "family=total@date time", in order.
    QStringList historial() {
        QStringList r;
        for (const QSqlRecord& f : rows(ctx->cnn, QStringLiteral("SELECT Familia, Total, Fecha FROM "
                                                                 "Tbl_Hist_Mercancias ORDER BY Id"))) {
            // The date may arrive as a QDateTime or as ISO text; both end up in one format, so the
            // same expected strings serve either way.
            const QDateTime fecha = f.value(2).typeId() == QMetaType::QDateTime
                                        ? f.value(2).toDateTime()
                                        : QDateTime::fromString(f.value(2).toString(), Qt::ISODateWithMs);
            r << QStringLiteral("%1=%2@%3")
                     .arg(f.value(0).toInt())
                     .arg(f.value(1).toDouble())
                     .arg(fecha.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        }
        return r;
    }
    QDateTime fechaActual(Connection& cnn) {
        const QVariant v = scalar(cnn, QStringLiteral("SELECT FechaActual FROM Tbl_App_Consecutivos"));
        if (v.isNull())
            return {};
        return v.typeId() == QMetaType::QDateTime ? v.toDateTime()
                                                  : QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    }
};

TEST_P(Mercancias, OneSnapshotADayTakenByTheFirstOperation) {
    ASSERT_TRUE(valor(QStringLiteral("SELECT FechaActual FROM Tbl_App_Consecutivos")).isNull());
    // The empty date of a new installation is an old one.
    SaveMercancias(*ctx);
    const QStringList lunes{QStringLiteral("1=30@2026-03-09 09:00"), QStringLiteral("2=20@2026-03-09 09:00")};
    EXPECT_EQ(historial(), lunes);
    EXPECT_EQ(fechaActual(ctx->cnn), kLunes9);

    // Family 1 is now worth 10, so a second snapshot on Monday would show up as an extra "1=10"
    // row.
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET Existencia = 1 WHERE Id = 1"));
    for (const QTime hora : {QTime(9, 30), QTime(23, 59, 59)}) {
        platform::Clock::set(QDateTime(kLunes9.date(), hora));
        SaveMercancias(*ctx);
    }
    EXPECT_EQ(historial(), lunes);
    EXPECT_EQ(fechaActual(ctx->cnn), kLunes9);

    // Only about 15 hours after Monday's snapshot: the calendar day decides, not 24 hours elapsed.
    const QDateTime martes(QDate(2026, 3, 10), QTime(0, 0, 1));
    platform::Clock::set(martes);
    SaveMercancias(*ctx);
    SaveMercancias(*ctx);
    const QStringList martesFilas{QStringLiteral("1=10@2026-03-10 00:00"),
                                  QStringLiteral("2=20@2026-03-10 00:00")};
    EXPECT_EQ(historial(), lunes + martesFilas);
    EXPECT_EQ(fechaActual(ctx->cnn), martes);
}

TEST_P(Mercancias, TwoWorkstationsOnANewDayStoreOneSnapshot) {
    SaveMercancias(*ctx);
    const auto otra = instalacion->abrir();
    platform::Clock::set(kLunes9.addDays(1));
    SaveMercancias(*otra);
    SaveMercancias(*ctx);
    // The strict comparison leaves out Monday's rows, stamped exactly 09:00. Two families give 2;
    // a snapshot from each workstation would give 4.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_Hist_Mercancias WHERE Fecha > :lunes"),
                    {{QStringLiteral("lunes"), kLunes9}})
                  .toInt(),
              2);
    EXPECT_EQ(fechaActual(otra->cnn), kLunes9.addDays(1));
}

TEST_P(Mercancias, AFailedSnapshotLeavesTheDayUnclaimed) {
    // Renaming the table makes the insert fail yet lets it be restored below, where a retry on the
    // same day must still succeed.
    sql(QStringLiteral("ALTER TABLE Tbl_Hist_Mercancias RENAME TO Tbl_Hist_Mercancias_Fuera"));
    EXPECT_THROW(SaveMercancias(*ctx), DbError);
    EXPECT_FALSE(fechaActual(ctx->cnn).isValid());

    sql(QStringLiteral("ALTER TABLE Tbl_Hist_Mercancias_Fuera RENAME TO Tbl_Hist_Mercancias"));
    SaveMercancias(*ctx);
    EXPECT_EQ(historial().size(), 2);
    EXPECT_EQ(fechaActual(ctx->cnn), kLunes9);
}

TEST_P(Mercancias, TheAuditTrailKeepsNameAndTextAsTyped) {
    // The apostrophes and the "--" would break or cut short a statement built by pasting the text
    // in.
    ctx->NombreUsuario = QStringLiteral("Pedro O'Neill");
    platform::Clock::set(QDateTime(kLunes9.date(), QTime(9, 5, 42)));
    RastreoDeMovimiento(*ctx, QStringLiteral("Actualización de 'catálogo'; --"));
    const auto fila = first(ctx->cnn, QStringLiteral("SELECT Usuario, Fecha, Movimiento FROM "
                                                     "tbl_app_RastreoDeMovimientos"));
    ASSERT_TRUE(fila);
    EXPECT_EQ(fila->value(0).toString(), QStringLiteral("Pedro O'Neill"));
    // The 42 seconds are dropped: the trail keeps the time as text down to the minute.
    EXPECT_EQ(fila->value(1).toString(), QStringLiteral("2026-03-09 09:05"));
    EXPECT_EQ(fila->value(2).toString(), QStringLiteral("Actualización de 'catálogo'; --"));
}

QUVO_MOTORES(Mercancias);

} // namespace

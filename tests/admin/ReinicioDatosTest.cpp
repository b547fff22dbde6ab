// The data reset: which groups go, the backup of the open company, one transaction, counters and
// automatic Ids back at 1.
#include "admin/ReinicioDatos.h"
#include "admin/ConfPequenas.h"
#include "platform/db/Sql.h"
#include "schema/Schema.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"
#include "support/ProxyCorte.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace platform::db;

namespace {

// Which groups go for a choice of kept boxes: dependents never outlive their parent.
TEST(ReinicioGrupos, DependentsGoWithTheirParent) {
    // The eight numbers in these rows are the boxes ticked as kept; seVan holds what must still go
    // among the five groups that depend on another. The lists are compared with their order, so
    // GruposABorrar has to give these groups in ascending order.
    struct Caso {
        QSet<int> conservar;
        QList<int> seVan; // among 5, 9, 10, 12, 27
    } casos[] = {
        {{25, 9, 27, 12, 7, 10, 14, 5}, {}},
        {{9, 27, 12, 7, 10, 14, 5}, {9, 12, 27}}, // products go: components, stock, sub-products too
        {{25, 9, 27, 12, 10, 14, 5}, {10}},       // customers go: credit too
        {{25, 9, 27, 12, 7, 10, 5}, {5}},         // sales go: invoices too
        {{25, 7, 14}, {5, 9, 10, 12, 27}},
    };
    for (const Caso& c : casos) {
        QList<int> seVan;
        // The filter is needed because GruposABorrar also returns groups that no row talks about.
        // In the second row 9, 12 and 27 are in the kept set, yet they come out here because their
        // parent 25 is missing from it.
        for (int g : ReinicioDatos::GruposABorrar(c.conservar))
            if (QList<int>{5, 9, 10, 12, 27}.contains(g))
                seVan << g;
        EXPECT_EQ(seVan, c.seVan) << QList<int>(c.conservar.begin(), c.conservar.end()).size();
    }
    EXPECT_EQ(ReinicioDatos::Dependientes(25), (QList<int>{9, 12, 27}));
}

// A table the list names that the schema does not know would end every reset with an error.
TEST(ReinicioGrupos, EveryTableNamedIsInTheSchema) {
    // Pins the number of groups, so adding or removing one means changing this figure as well.
    // ASSERT ends the test before the loop when it differs.
    ASSERT_EQ(ReinicioDatos::Grupos().size(), 39);
    for (const ReinicioDatos::TGrupoDatos& g : ReinicioDatos::Grupos())
        for (const QString& t : g.Tablas)
            EXPECT_NE(schema::findTable(t), nullptr) << t.toStdString();
}

// Fixture for both engines, with GetParam() telling which one runs. SetUp seeds a company whose
// values all differ from what a reset leaves, so that a row or counter the reset skipped shows up
// in the checks.
class Reinicio : public prueba::PruebaBase {
protected:
    void SetUp() override {
        PruebaBase::SetUp();
        // Without a context there is no company to write to, so the seeding is skipped.
        if (!ctx)
            return;
        sql(QStringLiteral("INSERT INTO Tbl_App_Clientes (Id, Nombre) VALUES (1, 'Rosa')"));
        // Credit 1 belongs to customer 1 and points at document 7, which is the Saldos row added
        // below. Removing one group but not the other therefore leaves a link that the reset has
        // to deal with.
        sql(QStringLiteral("INSERT INTO Tbl_App_Credito (Id, Cliente, Documento) VALUES (1, 1, 7)"));
        sql(QStringLiteral(
            "INSERT INTO Tbl_App_DescuentosCredito (Credito, Documento, Cantidad) VALUES (1, 7, 5)"));
        sql(QStringLiteral("INSERT INTO Tbl_App_Saldos (Id) VALUES (7)"));
        sql(QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, Existencia) VALUES (1, 'Arroz', 5)"));
        // Inserted without an Id, so the table's automatic numbering has already handed one out.
        // That is what gives meaning to the later check that the next Id is 1 again.
        sql(QStringLiteral("INSERT INTO Tbl_App_KardexRetiros (Cantidad) VALUES (10)"));
        sql(QStringLiteral("INSERT INTO Tbl_App_Monedero (CodigoMonedero, Cantidad) VALUES ('M1', 50)"));
        sql(QStringLiteral(
            "INSERT INTO Tbl_App_Usuarios (Id, Nombre, Usuario, Password) VALUES (2, 'Rosa', 'rosa', 'x')"));
        // User 1 gets another login, so finding 'admin' after a reset proves that the row was put
        // back and not merely left alone.
        sql(QStringLiteral("UPDATE Tbl_App_Usuarios SET Usuario = 'jefe' WHERE Id = 1"));
        // The three counters add up to 12 here; after a full reset each is 1 and the sum is 3.
        sql(QStringLiteral("UPDATE Tbl_App_Consecutivos SET Notas = 8, Productos = 2, Clientes = 2"));
        // Counters 18 and 26 are moved to 9, so a 1 from SiguienteConsecutivo can only come from
        // the reset.
        sql(QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = 9 WHERE Id IN (18, 26)"));
    }
    void TearDown() override {
        // On PostgreSQL the backup is a database of its own on the server and would outlive the
        // test, making a later run with the same fixed moment fail on the name. An empty location
        // means that no backup was recorded.
        if (ctx && GetParam() == Engine::PostgreSQL && !respaldo.location.isEmpty()) {
            Connection admin(QStringLiteral("admin"));
            // A database cannot be dropped over a connection to itself, hence the separate one to
            // "postgres". FORCE ends sessions still open on the copy.
            admin.open(Target::postgres(QStringLiteral("postgres")));
            exec(admin, "DROP DATABASE IF EXISTS " + respaldo.location + " WITH (FORCE)");
        }
        PruebaBase::TearDown();
    }
    int cuenta(const char* tabla) {
        // A table name cannot be a bound parameter, so it is joined into the text; callers pass
        // literals from the tests.
        return valor(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabla)).toInt();
    }
    // The backup's name is derived from this moment, down to the 250 milliseconds, so the tests
    // can work out the name beforehand.
    const QDateTime momento{QDate(2026, 3, 9), QTime(10, 15, 30, 250)};
    // The last backup made. A test that creates one has to store it here, because TearDown drops
    // only this one.
    Target respaldo;
};

TEST_P(Reinicio, NothingKeptLeavesSettingsAndUserOneAndCountersAtOne) {
    // An empty set keeps no box, so every group that can be reset goes.
    respaldo = ReinicioDatos::Reiniciar(*ctx, {}, momento);

    EXPECT_EQ(cuenta("Tbl_App_Productos"), 0);
    EXPECT_EQ(cuenta("Tbl_App_Credito"), 0);
    EXPECT_EQ(cuenta("Tbl_App_DescuentosCredito"), 0);
    EXPECT_EQ(cuenta("Tbl_App_Saldos"), 0);
    EXPECT_EQ(cuenta("Tbl_App_Monedero"), 0);
    // Row 0 is left out of the count, because a customer with that Id may remain after the reset.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Clientes WHERE Id <> 0")).toInt(), 0);
    EXPECT_GT(cuenta("Tbl_App_Configuracion"), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT Usuario FROM Tbl_App_Usuarios")).toString(),
              QStringLiteral("admin"));
    // Exactly one user is left, which also makes the query above, without a WHERE, unambiguous.
    EXPECT_EQ(cuenta("Tbl_App_Usuarios"), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT Notas + Productos + Clientes FROM Tbl_App_Consecutivos")).toInt(),
              3);
    // Numbering restarts at 1: counters and the tables' own automatic Ids.
    EXPECT_EQ(SiguienteConsecutivo(ctx->cnn, 26), 1);
    EXPECT_EQ(SiguienteConsecutivo(ctx->cnn, 18), 1);
    // Deleting rows does not by itself restart automatic numbering; since the seeded row used an
    // Id, getting 1 here shows that the numbering was restarted too.
    EXPECT_EQ(
        insertReturningId(
            ctx->cnn, QStringLiteral("INSERT INTO Tbl_App_KardexRetiros (Cantidad) VALUES (1) RETURNING Id")),
        1);

    // The backup is of the open company, as it was before.
    Connection copia(QStringLiteral("copia"));
    copia.open(respaldo);
    EXPECT_EQ(scalar(copia, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos")).toInt(), 1);
    EXPECT_EQ(text(scalar(copia, QStringLiteral("SELECT Usuario FROM Tbl_App_Usuarios WHERE Id = 2"))),
              QStringLiteral("rosa"));
    // On SQLite the copy is a file in the same folder as the company's own; the 09 in its name is
    // the day of momento.
    if (GetParam() == Engine::SQLite) {
        EXPECT_TRUE(respaldo.location.startsWith(QFileInfo(ctx->cnn.target().location).path() +
                                                 QStringLiteral("/QUVO_Tendalo_09_")))
            << respaldo.location.toStdString();
    }
    // Both endings come from momento: 10:15:30.250 becomes _10_15_30_250 on SQLite, while
    // PostgreSQL runs date and time together as 20260309, 101530 and 250.
    EXPECT_TRUE(respaldo.location.endsWith(GetParam() == Engine::SQLite
                                               ? QStringLiteral("_10_15_30_250.res")
                                               : QStringLiteral("_res_20260309101530250")));
}

TEST_P(Reinicio, KeepingCustomersButNotSalesDetachesTheirCredit) {
    QSet<int> conservar;
    for (const ReinicioDatos::TGrupoDatos& g : ReinicioDatos::Grupos())
        conservar << g.Numero;
    // Every box stays ticked except 14. Group 5 goes with it although it is in the set, as the
    // group test above shows.
    conservar.remove(14);
    respaldo = ReinicioDatos::Reiniciar(*ctx, conservar, momento);

    EXPECT_EQ(cuenta("Tbl_App_Saldos"), 0);
    // The credit itself survives with its customer, but its Documento goes from 7 to 0, since
    // document 7 no longer exists.
    EXPECT_EQ(valor(QStringLiteral("SELECT Documento FROM Tbl_App_Credito WHERE Id = 1")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM Tbl_App_Clientes WHERE Id = 1")).toString(),
              QStringLiteral("Rosa"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 1")).toInt(), 5);
}

// A statement that fails undoes the whole reset; the backup taken before it stays.
TEST_P(Reinicio, AFailureUndoesEverythingAndKeepsTheBackup) {
    // Makes a statement of the reset fail on a missing table, after the backup has been taken.
    sql(QStringLiteral("DROP TABLE Tbl_App_KardexRetiros"));
    EXPECT_THROW(respaldo = ReinicioDatos::Reiniciar(*ctx, {}, momento), DbError);
    // The throw left respaldo unassigned, so the target is worked out again from the same moment.
    // TearDown needs it to drop the copy.
    respaldo = ReinicioDatos::DestinoRespaldo(*ctx, momento);

    EXPECT_EQ(cuenta("Tbl_App_Productos"), 1);
    EXPECT_EQ(cuenta("Tbl_App_Usuarios"), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT Notas FROM Tbl_App_Consecutivos")).toInt(), 8);
    // The seeded wallet took Id 1. Getting 2 shows that the restart of the automatic Ids was
    // undone with the rest; had it stayed, the numbering would not go on from there.
    EXPECT_EQ(insertReturningId(
                  ctx->cnn,
                  QStringLiteral("INSERT INTO Tbl_App_Monedero (CodigoMonedero) VALUES ('M2') RETURNING Id")),
              2);
    Connection copia(QStringLiteral("copia"));
    EXPECT_NO_THROW(copia.open(respaldo));
}

TEST_P(Reinicio, ABackupThatCannotBeMadeDeletesNothing) {
    // Same context and moment as the calls below, so the name blocked here is exactly the one they
    // will try to use.
    const Target destino = ReinicioDatos::DestinoRespaldo(*ctx, momento);
    if (GetParam() == Engine::SQLite) {
        // A folder where the backup file should go.
        ASSERT_TRUE(QDir().mkpath(destino.location + QStringLiteral("/x")));
    } else {
        // A database of that name already there.
        Connection admin(QStringLiteral("admin"));
        admin.open(Target::postgres(QStringLiteral("postgres")));
        exec(admin, "CREATE DATABASE " + destino.location);
        respaldo = destino; // dropped at the end
    }
    // Both resets derive the same destination and report its failure with the same exception type,
    // so one obstacle serves for the two.
    EXPECT_THROW(ReinicioDatos::Reiniciar(*ctx, {}, momento), ReinicioDatos::TRespaldoFallido);
    EXPECT_THROW(ConfPequenas::ResetearMonederos(*ctx, momento), ReinicioDatos::TRespaldoFallido);
    EXPECT_EQ(cuenta("Tbl_App_Productos"), 1);
    EXPECT_EQ(cuenta("Tbl_App_Monedero"), 1);
}

// The server goes away while the backup is taken: the user reads that the connection was lost,
// that nothing was stored nor deleted, and to run it again; the backup program's text is not shown.
TEST_P(Reinicio, ABackupCutByALostServerSaysSoAndDeletesNothing) {
    const auto fallo = [&](const std::function<void()>& correr) {
        // The database is out of reach while this object lives, which is just the length of the
        // try block. Another type of exception is not caught here and fails the test.
        prueba::BaseFuera fuera(ctx->cnn);
        try {
            correr();
            ADD_FAILURE() << "no error";
        } catch (const ReinicioDatos::TRespaldoFallido& e) {
            EXPECT_TRUE(e.ConexionPerdida) << e.what();
            EXPECT_EQ(e.Mensaje(),
                      QStringLiteral("Se perdió la conexión con la base de datos mientras se hacía "
                                     "el respaldo; no se guardó ni se borró nada. Revisa la red y "
                                     "el servidor, y vuelve a ejecutar el proceso."));
        }
    };
    fallo([&] { ReinicioDatos::Reiniciar(*ctx, {}, momento); });
    fallo([&] { ConfPequenas::ResetearMonederos(*ctx, momento); });
    // The session was lost in the calls above, so the connection is opened again before the rows
    // can be counted.
    ctx->cnn.reopen();
    EXPECT_EQ(cuenta("Tbl_App_Productos"), 1);
    EXPECT_EQ(cuenta("Tbl_App_Monedero"), 1);
}

// Another workstation stays connected to the company: the reset backs it up all the same and goes
// on.
TEST_P(Reinicio, OtherWorkstationsConnectedDoNotStopTheBackup) {
    // Held until the test ends, so this second session is open during the whole backup and reset.
    // The count below makes sure it really reads the company.
    const std::unique_ptr<TContexto> otra = instalacion->abrir();
    EXPECT_EQ(scalar(otra->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos")).toInt(), 1);
    respaldo = ReinicioDatos::Reiniciar(*ctx, {}, momento);
    EXPECT_EQ(cuenta("Tbl_App_Productos"), 0);
    Connection copia(QStringLiteral("copia"));
    copia.open(respaldo);
    EXPECT_EQ(scalar(copia, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos")).toInt(), 1);
    // Read through the other session, which sees the table empty only if the reset was committed.
    EXPECT_EQ(scalar(otra->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos")).toInt(), 0);
}

TEST_P(Reinicio, TheWalletResetBacksUpTheOpenCompanyThenEmptiesEveryWallet) {
    respaldo = ConfPequenas::ResetearMonederos(*ctx, momento);
    EXPECT_EQ(cuenta("Tbl_App_Monedero"), 0);
    EXPECT_EQ(cuenta("Tbl_App_Productos"), 1);
    Connection copia(QStringLiteral("copia"));
    copia.open(respaldo);
    EXPECT_EQ(scalar(copia, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Monedero")).toInt(), 1);
}

// The server dropped the session (or the file was closed) while the window was open: each reset
// backs the company up, reconnects and empties what it empties, its progress shown once.
TEST_P(Reinicio, EachResetReconnectsAfterALostSession) {
    QList<int> avance;
    const struct {
        const char* nombre;
        std::function<Target(const QDateTime&)> reiniciar;
        const char* tabla; // what it empties
    } casos[] = {
        {"wallets", [&](const QDateTime& m) { return ConfPequenas::ResetearMonederos(*ctx, m); },
         "Tbl_App_Monedero"},
        {"data",
         [&](const QDateTime& m) {
             return ReinicioDatos::Reiniciar(*ctx, {}, m, [&](int grupo) { avance << grupo; });
         },
         "Tbl_App_Productos"},
    };
    // Each case runs one second later than the one before, 10:15:31 and then 10:15:32, so the two
    // backups get different names.
    int segundos = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // respaldo is about to be overwritten and TearDown knows only the last value, so the first
        // case's copy is dropped here.
        if (GetParam() == Engine::PostgreSQL && !respaldo.location.isEmpty()) {
            Connection admin(QStringLiteral("admin"));
            admin.open(Target::postgres(QStringLiteral("postgres")));
            exec(admin, "DROP DATABASE IF EXISTS " + respaldo.location + " WITH (FORCE)");
        }
        // Repeated for each case, because the reset before it left the connection working again.
        prueba::perderSesion(ctx->cnn);
        ASSERT_NO_THROW(respaldo = c.reiniciar(momento.addSecs(++segundos)));
        EXPECT_EQ(cuenta(c.tabla), 0);
        Connection copia(QStringLiteral("copia"));
        copia.open(respaldo);
        EXPECT_EQ(scalar(copia, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(c.tabla)).toInt(), 1);
    }
    ASSERT_FALSE(avance.isEmpty());
    QList<int> enOrden = avance;
    std::sort(enOrden.begin(), enOrden.end());
    enOrden.erase(std::unique(enOrden.begin(), enOrden.end()), enOrden.end());
    // The sorted copy without repeats equals the original only when the groups came in strictly
    // ascending order. If a retry reported them again, as in 1, 2, 1, 2, 3, the copy would be 1,
    // 2, 3 and differ.
    EXPECT_EQ(avance, enOrden);
}

QUVO_MOTORES(Reinicio);

} // namespace

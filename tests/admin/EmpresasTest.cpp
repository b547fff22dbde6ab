// Companies made from the principal company's databases, and the list the login offers.
#include "admin/Empresas.h"
#include "admin/ReinicioDatos.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/Login.h"
#include "support/Instalacion.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// The tests check which names a company may have, then make companies by copying the principal's
// databases and follow what the copies hold. Logging in to a company switches the connections in
// the shared context, so the same query reads another company after AbrirBasesEmpresa. Refused
// names and failed copies are checked by comparing the list of companies before and after.
// Databases made on the way are removed when each test ends, because their fixed names would
// otherwise be taken for the next one.
TEST(EmpresasNombre, OnlyLettersAndDigits) {
    for (const char* bueno : {"Sucursal2", "Norte", "A1"})
        EXPECT_TRUE(Empresas::NombreValido(QString::fromUtf8(bueno))) << bueno;
    // The last name has only letters and digits but is 32 characters long, so length is limited
    // too. "Niño" shows that only unaccented letters count.
    for (const char* malo : {"", "Dos Palabras", "a'b", "../x", "a;b", "Niño", "a_b", "x.db",
                             "abcdefghijklmnopqrstuvwxyz012345"})
        EXPECT_FALSE(Empresas::NombreValido(QString::fromUtf8(malo))) << malo;
}

// Seeds the principal company with a little of everything a copy may keep or reset, and removes
// the copies afterwards.
class Empresa : public prueba::PruebaBase {
protected:
    void SetUp() override {
        PruebaBase::SetUp();
        if (!ctx)
            return;
        // Stock is 5 here so that the 0 expected in a copy can only come from the copying.
        sql(QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, Existencia) VALUES (1, 'Arroz', 5)"));
        sql(QStringLiteral("INSERT INTO Tbl_App_Clientes (Id, Nombre) VALUES (1, 'Rosa')"));
        sql(QStringLiteral("INSERT INTO Tbl_App_Saldos (Id) VALUES (7)"));
        sql(QStringLiteral(
            "INSERT INTO Tbl_App_Usuarios (Id, Nombre, Usuario, Password) VALUES (2, 'Rosa', 'rosa', 'x')"));
        sql(QStringLiteral("UPDATE Tbl_App_Consecutivos SET Notas = 8, Productos = 2"));
        // These notices go into the second database, behind CnnCom, and not into the one the other
        // rows use.
        for (int tipo : {800, 1})
            exec(ctx->CnnCom,
                 QStringLiteral("INSERT INTO Tbl_App_Avisos (Tipo, Status) VALUES (:t, 'Leido')"),
                 {{QStringLiteral("t"), tipo}});
    }
    // The copies are deleted before the base tears down the installation that borrarBase needs.
    // Each company has three databases, and both names are tried after every test, whether or not
    // it used them.
    void TearDown() override {
        if (instalacion)
            for (const char* n : {"Norte", "Vieja"})
                for (const char* base : {"QUVO_Tendalo_", "QUVO_Com_Tendalo_", "QUVO_Ane_Tendalo_"})
                    instalacion->borrarBase(QLatin1String(base) + QLatin1String(n));
        PruebaBase::TearDown();
    }
    // Pairs each name with its database, so one comparison covers both columns and the order.
    QStringList empresas() {
        QStringList r;
        for (const TEmpresa& e : Empresas::Lista(*ctx))
            r << e.Empresa + u'/' + e.BaseDeDatos;
        return r;
    }
    // Takes the connection as a parameter because the tests also count rows in a backup, outside
    // the context.
    int en(Connection& c, const QString& sql) { return scalar(c, sql).toInt(); }
};

// The reset's backup is then of that company, whose data the reset deletes.
TEST_P(Empresa, CopyingBothKeepsDocumentsAndCataloguesWithStockAtZeroAndItsResetBacksItUp) {
    ASSERT_EQ(Empresas::CrearEmpresa(*ctx, QStringLiteral("Norte"), true, true).estado,
              Empresas::TCreacion::Creada);
    // The principal is entry 0, so the new company is entry 1.
    const TEmpresa norte = Empresas::Lista(*ctx).at(1);
    // From here ctx->cnn is Norte's database, so the counts below are the copy's.
    TLogin::AbrirBasesEmpresa(*ctx, &norte);
    EXPECT_EQ(en(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos")), 1);
    EXPECT_EQ(en(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Clientes WHERE Id = 1")), 1);
    EXPECT_EQ(en(ctx->cnn, QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 1")), 0);
    EXPECT_EQ(en(ctx->cnn, QStringLiteral("SELECT Notas FROM Tbl_App_Consecutivos")), 8);

    const QDateTime momento(QDate(2026, 3, 9), QTime(10, 15, 30, 250));
    const Target respaldo = ReinicioDatos::Reiniciar(*ctx, {}, momento);
    // SQLite gives a path that keeps the capitals, PostgreSQL a lower-case database name; each
    // must contain Norte and not just the principal's name.
    EXPECT_TRUE(respaldo.location.contains(GetParam() == Engine::SQLite
                                               ? QStringLiteral("/QUVO_Tendalo_Norte_")
                                               : QStringLiteral("quvo_tendalo_norte_res_")))
        << respaldo.location.toStdString();
    {
        // The inner block ends this connection before the backup is dropped further down. The
        // backup still has the balance that the reset has deleted.
        Connection copia(QStringLiteral("copia"));
        copia.open(respaldo);
        EXPECT_EQ(en(copia, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos")), 1);
    }
    EXPECT_EQ(en(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos")), 0);
    // A null company goes back to the principal, whose balance must still be there: the reset
    // touched only Norte.
    TLogin::AbrirBasesEmpresa(*ctx, nullptr);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos")).toInt(), 1);
    // On PostgreSQL the backup is a database of its own with a name TearDown does not list, so it
    // is dropped here. FORCE ends any session still open on it.
    if (GetParam() == Engine::PostgreSQL) {
        Connection admin(QStringLiteral("admin"));
        admin.open(Target::postgres(QStringLiteral("postgres")));
        exec(admin, "DROP DATABASE IF EXISTS " + respaldo.location + " WITH (FORCE)");
    }
}

// A name refused, or taken by an entry or by databases a deleted company left, writes nothing.
TEST_P(Empresa, RefusedNamesWriteNothing) {
    // Only the entry is written, without databases, so what is left behind later is exactly what
    // the test puts there.
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_Empresas (Empresa, BaseDeDatos) VALUES ('Vieja', 'QUVO_Tendalo_Vieja.db')"));
    const int vieja = Empresas::Lista(*ctx).at(1).Id;
    ASSERT_TRUE(Empresas::BorrarEmpresa(*ctx, vieja));
    // What a deleted company leaves behind: one of its databases is enough to refuse the name.
    if (GetParam() == Engine::SQLite) {
        // An empty file is enough, since the name is refused because a database exists and not
        // because of its contents.
        QFile f(instalacion->raiz() + QStringLiteral("Compartido/QUVO_Ane_Tendalo_Vieja.db"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    } else {
        Connection admin(QStringLiteral("admin"));
        admin.open(Target::postgres(QStringLiteral("postgres")));
        // PostgreSQL folds unquoted names to lower case, so the leftover is created in that form,
        // with the installation's prefix.
        exec(admin, "CREATE DATABASE " + instalacion->prefijo() + QStringLiteral("quvo_ane_tendalo_vieja"));
    }
    // Entry 1 is the principal: it can be neither deleted nor given options.
    EXPECT_FALSE(Empresas::BorrarEmpresa(*ctx, 1));
    EXPECT_FALSE(Empresas::GuardarOpciones(*ctx, 1, true, true));

    using E = Empresas::TCreacion;
    // "principal" differs from the stored name only in case and still counts as taken. "Vieja" no
    // longer has an entry, so only the leftover database can refuse it.
    const struct {
        const char* nombre;
        E estado;
    } casos[] = {{"", E::NombreVacio},
                 {"x'); DELETE FROM Tbl_App_Empresas; --", E::NombreInvalido},
                 {"principal", E::YaExiste},
                 {"Vieja", E::YaExiste}};
    for (const auto& c : casos)
        EXPECT_EQ(Empresas::CrearEmpresa(*ctx, QString::fromUtf8(c.nombre), false, false).estado, c.estado)
            << c.nombre;
    EXPECT_EQ(empresas(), QStringList{QStringLiteral("Principal/QUVO_Tendalo.db")});
}

// A database that cannot be copied leaves neither an entry nor the copies made before it.
TEST_P(Empresa, ACopyFailureLeavesNothing) {
    // The connection is closed first because a database in use may not be deletable. Without this
    // database the copying cannot finish.
    ctx->CnnCom.close();
    instalacion->borrarBase(QStringLiteral("QUVO_Com_Tendalo"));
    const auto r = Empresas::CrearEmpresa(*ctx, QStringLiteral("Norte"), false, false);
    EXPECT_EQ(r.estado, Empresas::TCreacion::FalloCopia);
    EXPECT_EQ(empresas(), QStringList{QStringLiteral("Principal/QUVO_Tendalo.db")});
    Connection c(QStringLiteral("norte"));
    // Opening has to fail, which shows that the main database copied for Norte was removed again.
    EXPECT_THROW(c.open(ctx->destinoBase(QStringLiteral("QUVO_Tendalo_Norte.db"))), DbError);
}

TEST_P(Empresa, OptionsAndBranchesAreStored) {
    sql(QStringLiteral(
        "INSERT INTO Tbl_App_Empresas (Empresa, BaseDeDatos) VALUES ('Norte', 'QUVO_Tendalo_Norte.db')"));
    const int norte = Empresas::Lista(*ctx).at(1).Id;
    EXPECT_TRUE(Empresas::GuardarOpciones(*ctx, norte, true, false));
    EXPECT_TRUE(Empresas::Lista(*ctx).at(1).Sincronizar);

    // Id 0 adds a branch and the returned id renames it, so there is still one branch after two
    // saves.
    const int id = Empresas::GuardarSucursal(*ctx, 0, QStringLiteral("Centro"));
    Empresas::GuardarSucursal(*ctx, id, QStringLiteral("Centro Histórico"));
    ASSERT_EQ(Empresas::Sucursales(ctx->cnn).size(), 1);
    EXPECT_EQ(Empresas::Sucursales(ctx->cnn).at(0).Sucursal, QStringLiteral("Centro Histórico"));
    Empresas::BorrarSucursal(*ctx, id);
    EXPECT_TRUE(Empresas::Sucursales(ctx->cnn).isEmpty());
}

// Runs the fixture's tests on each engine; the name test at the top is a plain TEST and runs once.
QUVO_MOTORES(Empresa);

} // namespace

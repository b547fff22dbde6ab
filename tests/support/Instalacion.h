#pragma once

#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class TContexto;

namespace prueba {

// The engines the database tests run on: SQLite and PostgreSQL. The PostgreSQL cases run when
// QUVO_TEST_PG=1 (scripts/test starts a server and sets it) and are skipped with a message
// otherwise.
std::vector<platform::db::Engine> motores();
bool motorDisponible(platform::db::Engine motor);
std::string nombreMotor(const ::testing::TestParamInfo<platform::db::Engine>& info);

// A fresh installation in a temporary folder: ini, the four databases with the full schema and
// first rows; on PostgreSQL the company databases get a prefix of their own and are dropped
// at the end. It is a copy of one the test executable built once (Instalacion.cpp says where).
class InstalacionPrueba {
public:
    explicit InstalacionPrueba(platform::db::Engine motor);
    ~InstalacionPrueba();

    QString raiz() const { return raiz_; }
    QString prefijo() const { return prefijo_; }
    platform::db::Engine motor() const { return motor_; }
    // Removes one company database ("QUVO_Com_Tendalo"…): its file, or the server's database.
    void borrarBase(const QString& base) const;
    // Copies one company database to another name: the file, or on the server a copy of its files.
    void copiarBase(const QString& de, const QString& a) const;
    // This test's session on the server's "postgres" database, opened at its first use.
    platform::db::Connection& admin() const;
    // A context pointed at this installation (paths and prefix set, nothing opened).
    void preparar(TContexto& ctx) const;
    // A context with its connections open and its settings loaded, as after the main
    // window's creation.
    std::unique_ptr<TContexto> abrir() const;

private:
    QTemporaryDir dir_;
    QString raiz_;
    QString prefijo_;
    QString carpetaPlantilla_;
    int setTomado_ = -1; // the ready server set this test took, if it took one
    platform::db::Engine motor_;
    // One session for every copy and drop of a test: each new one costs the server a backend.
    mutable std::unique_ptr<platform::db::Connection> admin_;
};

// The keeper of ready server databases (Instalacion.cpp): the test executable runs it instead of
// its tests when QUVO_RESERVA_PG names a template.
int mantenerReservaPostgres();

// Tests parameterised by engine. A case whose engine is not available is skipped here, before
// any SetUp of the fixture or of its subclasses runs.
class PruebaPorMotor : public ::testing::TestWithParam<platform::db::Engine> {
protected:
    PruebaPorMotor();
};

// Loses `cnn`'s session as a server restart does: on the server its backend is ended from
// another session; a SQLite file has no server, so its connection is closed.
void perderSesion(platform::db::Connection& cnn);

// Empties a database to lay another build's down on it: a SQLite file is written anew, a server
// database loses its schema and all it held.
void vaciarBase(platform::db::Connection& cnn);

// Base fixture of database tests: one installation per test, parameterised by engine.
class PruebaBase : public PruebaPorMotor {
protected:
    void SetUp() override;
    void TearDown() override;
    QVariant valor(const QString& sql, const platform::db::Params& params = {});
    void sql(const QString& sql, const platform::db::Params& params = {});
    // On the server, waits until some session of this database waits on a row another holds, so a
    // test lets the holder go only once the other is really blocked. SQLite's sessions wait on the
    // file lock instead, which nothing reports: there it returns at once.
    void esperarSesionBloqueada();
    std::unique_ptr<InstalacionPrueba> instalacion;
    std::unique_ptr<TContexto> ctx;
};

} // namespace prueba

#define QUVO_MOTORES(Suite)                                                                                  \
    INSTANTIATE_TEST_SUITE_P(Motores, Suite, ::testing::ValuesIn(::prueba::motores()), ::prueba::nombreMotor)

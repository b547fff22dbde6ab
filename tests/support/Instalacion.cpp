#include "support/Instalacion.h"

#include "schema/Schema.h"
#include "shell/Arranque.h"
#include "shell/Contexto.h"
#include "shell/Instalacion.h"

#include "platform/db/Sql.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace prueba {

using platform::db::Engine;

std::vector<Engine> motores() {
    return {Engine::SQLite, Engine::PostgreSQL};
}

bool motorDisponible(Engine motor) {
    return motor == Engine::SQLite || qEnvironmentVariable("QUVO_TEST_PG") == QLatin1String("1");
}

std::string nombreMotor(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

namespace {

// Building the schema statement by statement on the server is slow; each test copies template
// databases built once per schema and test binary (the binary's time stamp stands for the
// first rows' code).
QString plantillaPostgres() {
    static QString prefijo;
    if (!prefijo.isEmpty())
        return prefijo;
    QByteArray huella;
    for (auto db : {schema::Database::Main, schema::Database::Com, schema::Database::Ane})
        huella +=
            schema::createStatements(db, platform::db::Dialect::of(Engine::PostgreSQL)).join(u';').toUtf8();
    huella += QFileInfo(QCoreApplication::applicationFilePath())
                  .lastModified()
                  .toString(Qt::ISODateWithMs)
                  .toUtf8();
    const QString p =
        QStringLiteral("tpl_") +
        QString::fromLatin1(QCryptographicHash::hash(huella, QCryptographicHash::Md5).toHex().left(12)) +
        u'_';
    platform::db::Connection admin(QStringLiteral("admin"));
    admin.open(platform::db::Target::postgres(QStringLiteral("postgres")));
    // One process builds the templates; the others wait for it.
    platform::db::exec(admin, QStringLiteral("SELECT pg_advisory_lock(7351)"));
    try {
        if (!platform::db::first(admin, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = :n"),
                                 {{QStringLiteral("n"), QString(p + QStringLiteral("listo"))}})) {
            QTemporaryDir dir;
            TOpcionesInstalacion op;
            op.raiz = dir.path() + u'/';
            op.postgres = true;
            op.prefijoPostgres = p;
            CrearInstalacion(op);
            platform::db::exec(admin, "CREATE DATABASE " + p + "listo");
        }
    } catch (...) {
        platform::db::exec(admin, QStringLiteral("SELECT pg_advisory_unlock(7351)"));
        throw;
    }
    platform::db::exec(admin, QStringLiteral("SELECT pg_advisory_unlock(7351)"));
    prefijo = p;
    return prefijo;
}

} // namespace

InstalacionPrueba::InstalacionPrueba(Engine motor) : motor_(motor) {
    raiz_ = dir_.path() + QStringLiteral("/QUVO_Tendalo_8/");
    if (motor == Engine::PostgreSQL) {
        static QAtomicInteger<int> n;
        prefijo_ = QStringLiteral("t%1_%2_").arg(QCoreApplication::applicationPid()).arg(++n);
    }
    TOpcionesInstalacion op;
    op.raiz = raiz_;
    op.postgres = motor == Engine::PostgreSQL;
    op.prefijoPostgres = prefijo_;
    if (op.postgres)
        op.plantillaPostgres = plantillaPostgres();
    CrearInstalacion(op);
}

InstalacionPrueba::~InstalacionPrueba() {
    if (motor_ == Engine::PostgreSQL) {
        try {
            BorrarBasesPostgres(prefijo_);
        } catch (...) {
            // the throwaway cluster is removed at the end anyway
        }
    }
}

void InstalacionPrueba::borrarBase(const QString& base) const {
    if (motor_ == Engine::SQLite) {
        QFile::remove(raiz_ + QStringLiteral("Compartido/") + base + QStringLiteral(".db"));
        return;
    }
    platform::db::Connection admin(QStringLiteral("admin"));
    admin.open(platform::db::Target::postgres(QStringLiteral("postgres")));
    platform::db::exec(admin, "DROP DATABASE IF EXISTS " + prefijo_ + base.toLower() + " WITH (FORCE)");
}

void InstalacionPrueba::preparar(TContexto& ctx) const {
    ctx.RutaInstalacion = raiz_;
    ctx.RutaSistema = raiz_;
    ctx.PrefijoPostgres = prefijo_;
}

std::unique_ptr<TContexto> InstalacionPrueba::abrir() const {
    auto ctx = std::make_unique<TContexto>();
    preparar(*ctx);
    AbrirConexiones(*ctx);
    CargarContexto(*ctx);
    return ctx;
}

namespace {

void saltarSinMotor(Engine motor) {
    if (!motorDisponible(motor))
        GTEST_SKIP() << "PostgreSQL no disponible: QUVO_TEST_PG no está puesto (usa scripts/test)";
}

} // namespace

// A skip in the constructor keeps the test and every SetUp from running.
PruebaPorMotor::PruebaPorMotor() {
    saltarSinMotor(GetParam());
}

void PruebaBase::SetUp() {
    instalacion = std::make_unique<InstalacionPrueba>(GetParam());
    ctx = instalacion->abrir();
}

void PruebaBase::TearDown() {
    ctx.reset();
    instalacion.reset();
}

QVariant PruebaBase::valor(const QString& texto, const platform::db::Params& params) {
    return platform::db::scalar(ctx->cnn, texto, params);
}

void PruebaBase::sql(const QString& texto, const platform::db::Params& params) {
    platform::db::exec(ctx->cnn, texto, params);
}

} // namespace prueba

#pragma once

#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "shell/Arranque.h"
#include "shell/Contexto.h"
#include "shell/Instalacion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

// A new installation for one benchmark run: SQLite files in a temporary folder, or databases on
// the PostgreSQL server of the libpq environment, named by `nombre` and this process, and dropped
// afterwards.
struct TiendaBench {
    QTemporaryDir dir;
    std::unique_ptr<TContexto> ctx;
    QString prefijo;

    TiendaBench(bool postgres, const QString& nombre) {
        TOpcionesInstalacion op;
        op.raiz = dir.path() + QStringLiteral("/QUVO_Tendalo_8/");
        op.postgres = postgres;
        if (postgres)
            op.prefijoPostgres = prefijo =
                nombre + QString::number(QCoreApplication::applicationPid()) + u'_';
        CrearInstalacion(op);
        ctx = std::make_unique<TContexto>();
        ctx->RutaInstalacion = ctx->RutaSistema = op.raiz;
        ctx->PrefijoPostgres = prefijo;
        AbrirConexiones(*ctx);
        CargarContexto(*ctx);
    }
    ~TiendaBench() {
        ctx.reset();
        if (!prefijo.isEmpty())
            BorrarBasesPostgres(prefijo);
    }
    TiendaBench(const TiendaBench&) = delete;
    TiendaBench& operator=(const TiendaBench&) = delete;
};

// The floor under any durable write on `cnn`: one row updated in its own transaction by a statement
// kept prepared. Taken beside each repetition of a benchmark, outside its timing, so both share the
// machine's moment; reported as the median `piso_ms`.
class PisoBench {
public:
    explicit PisoBench(platform::db::Connection& cnn) : cnn_(cnn) {
        platform::db::exec(cnn_,
                           QStringLiteral("CREATE TABLE IF NOT EXISTS bench_piso (Id INTEGER PRIMARY KEY, "
                                          "N INTEGER)"));
        platform::db::exec(cnn_, QStringLiteral("DELETE FROM bench_piso"));
        platform::db::exec(cnn_, QStringLiteral("INSERT INTO bench_piso (Id, N) VALUES (1, 0)"));
    }
    void medir(benchmark::State& state) {
        state.PauseTiming();
        QElapsedTimer reloj;
        reloj.start();
        platform::db::Transaction t(cnn_);
        platform::db::execCount(cnn_, QStringLiteral("UPDATE bench_piso SET N = N + 1 WHERE Id = :id"),
                                {{QStringLiteral("id"), 1}});
        t.commit();
        ms_.push_back(double(reloj.nsecsElapsed()) / 1e6);
        state.ResumeTiming();
    }
    void informar(benchmark::State& state) {
        if (ms_.empty())
            return;
        std::nth_element(ms_.begin(), ms_.begin() + ms_.size() / 2, ms_.end());
        state.counters["piso_ms"] = ms_[ms_.size() / 2];
    }

private:
    platform::db::Connection& cnn_;
    std::vector<double> ms_;
};

// Runs the registered benchmarks with a screen to draw on (offscreen unless one is set): reports
// and documents are drawn to pages.
inline int CorreConPantalla(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // As the program starts.
    platform::Clock::keepSystemZoneLoaded();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

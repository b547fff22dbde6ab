// What a database test pays before its first statement: a copy of the test process's template
// installation (files on SQLite; a ready set of server databases, or CREATE DATABASE … TEMPLATE,
// on PostgreSQL) and the context opened on it, then the teardown. 200 per engine, after one warm-up
// that builds the template; on PostgreSQL a quarter of a second passes between two, as a test's own
// work would, and the set-ups that found a ready set are told from those that copied their own.
// PostgreSQL runs when QUVO_TEST_PG=1. Not part of the tests.
#include "shell/Contexto.h"
#include "support/Instalacion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

using platform::db::Engine;

double percentil(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p / 100.0 * double(v.size())))];
}

void BM_PreparacionPrueba(benchmark::State& state, Engine motor) {
    if (!prueba::motorDisponible(motor)) {
        state.SkipWithError("PostgreSQL no disponible (QUVO_TEST_PG=1)");
        return;
    }
    { prueba::InstalacionPrueba calentar(motor); }
    std::vector<double> preparar, copiar, cerrar, propias;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto instalacion = std::make_unique<prueba::InstalacionPrueba>(motor);
        const double copia = double(t.nsecsElapsed()) / 1e6;
        auto ctx = instalacion->abrir();
        const double listo = double(t.nsecsElapsed()) / 1e6;
        // A ready server set keeps its keeper's name (r…); a copy of its own is named t<pid>_….
        if (motor == Engine::PostgreSQL && instalacion->prefijo().startsWith(u't')) {
            propias.push_back(listo);
        } else {
            copiar.push_back(copia);
            preparar.push_back(listo);
        }
        t.restart();
        ctx.reset();
        instalacion.reset();
        cerrar.push_back(double(t.nsecsElapsed()) / 1e6);
        if (motor == Engine::PostgreSQL) {
            state.PauseTiming();
            QThread::msleep(250);
            state.ResumeTiming();
        }
    }
    if (preparar.empty())
        preparar.push_back(0);
    if (copiar.empty())
        copiar.push_back(0);
    state.counters["preparar_ms"] = percentil(preparar, 50);
    state.counters["preparar_p99_ms"] = percentil(preparar, 99);
    state.counters["cerrar_ms"] = percentil(cerrar, 50);
    std::printf(
        "%s: preparar mediana %.1f ms (de ella la copia %.1f ms), p99 %.1f ms; cerrar mediana %.1f ms\n",
        motor == Engine::SQLite ? "SQLite" : "PostgreSQL", percentil(preparar, 50), percentil(copiar, 50),
        percentil(preparar, 99), percentil(cerrar, 50));
    if (!propias.empty())
        std::printf("PostgreSQL: %zu de %zu sin juego listo: preparar mediana %.1f ms, p99 %.1f ms\n",
                    propias.size(), propias.size() + preparar.size(), percentil(propias, 50),
                    percentil(propias, 99));
}

BENCHMARK_CAPTURE(BM_PreparacionPrueba, SQLite, Engine::SQLite)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PreparacionPrueba, PostgreSQL, Engine::PostgreSQL)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The ready server databases are kept by this same program, started again as their keeper.
    if (qEnvironmentVariableIsSet("QUVO_RESERVA_PG"))
        return prueba::mantenerReservaPostgres();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

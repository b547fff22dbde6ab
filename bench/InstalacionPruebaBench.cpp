// What a database test pays before its first statement: a copy of the test process's template
// installation (files on SQLite; a ready set of server databases, or CREATE DATABASE … TEMPLATE,
// on PostgreSQL) and the context opened on it, then the teardown. 200 in a row per engine, after one
// warm-up that builds the template. PostgreSQL runs when QUVO_TEST_PG=1. Not part of the tests.
#include "shell/Contexto.h"
#include "support/Instalacion.h"

#include <QApplication>
#include <QElapsedTimer>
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
    std::vector<double> preparar, copiar, cerrar;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto instalacion = std::make_unique<prueba::InstalacionPrueba>(motor);
        copiar.push_back(double(t.nsecsElapsed()) / 1e6);
        auto ctx = instalacion->abrir();
        preparar.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        ctx.reset();
        instalacion.reset();
        cerrar.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    state.counters["preparar_ms"] = percentil(preparar, 50);
    state.counters["preparar_p99_ms"] = percentil(preparar, 99);
    state.counters["cerrar_ms"] = percentil(cerrar, 50);
    std::printf(
        "%s: preparar mediana %.1f ms (de ella la copia %.1f ms), p99 %.1f ms; cerrar mediana %.1f ms\n",
        motor == Engine::SQLite ? "SQLite" : "PostgreSQL", percentil(preparar, 50), percentil(copiar, 50),
        percentil(preparar, 99), percentil(cerrar, 50));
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

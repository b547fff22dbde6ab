// Four tills saving three-line sales while a fifth saves purchases of the same three products,
// each till a process of its own, on the PostgreSQL server of the libpq environment (when
// QUVO_TEST_PG=1): documents per second over the run, the 99th percentile of one document's time
// by kind, and the documents that failed (the goal is none).

#include "TiendaBench.h"

#include "platform/db/Sql.h"

#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kCajasVenta = 4;

// Takes its own copy to sort, so the caller's times keep their order. The index is size * p / 100
// in whole numbers: 2000 sales at p = 99 give index 1980, with 19 slower ones after it. The cap at
// size - 1 keeps p = 100 inside the vector.
double percentil(std::vector<double> v, size_t p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * p / 100)];
}

void BM_CajasConCompras(benchmark::State& state) {
    if (qEnvironmentVariable("QUVO_TEST_PG") != QLatin1String("1")) {
        state.SkipWithError("PostgreSQL no disponible: pon QUVO_TEST_PG=1 y el entorno de libpq");
        return;
    }
    const int ventas = static_cast<int>(state.range(0));
    const int compras = static_cast<int>(state.range(1));
    TiendaBench tienda(true, QStringLiteral("bench_cajas"));
    for (int p = 1; p <= 3; ++p)
        platform::db::exec(
            tienda.ctx->cnn,
            QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, TipoProducto, Grabable, Inactivo, "
                           "TasaCero, Existencia, "
                           "Precio1, Costo) VALUES (:id, :nombre, 1, FALSE, FALSE, FALSE, 1000000, 10, 10)"),
            {{QStringLiteral("id"), p}, {QStringLiteral("nombre"), QStringLiteral("Producto %1").arg(p)}});
    platform::db::exec(tienda.ctx->cnn,
                       QStringLiteral("INSERT INTO Tbl_App_Proveedores (Id, Nombre, Dias_Credito) VALUES (1, "
                                      ":nombre, 0)"),
                       {{QStringLiteral("nombre"), QStringLiteral("Abarrotes")}});

    std::vector<double> msVenta, msCompra;
    int fallas = 0;
    double segundos = 0;
    // The times and failures add up over iterations but segundos is overwritten, so the rate
    // printed at the end relies on the single iteration registered below.
    for (auto _ : state) {
        std::vector<std::unique_ptr<QProcess>> cajas;
        // Tills 0 to 3 sell and the last index, 4, buys; each receives its number counted from 1.
        for (int c = 0; c <= kCajasVenta; ++c) {
            const bool compra = c == kCajasVenta;
            auto p = std::make_unique<QProcess>();
            p->setProgram(QStringLiteral(QUVO_DOCUMENTO_PROCESO));
            p->setArguments({tienda.ctx->RutaInstalacion, tienda.prefijo, QString::number(c + 1),
                             compra ? QStringLiteral("compra") : QStringLiteral("venta"),
                             QString::number(compra ? compras : ventas)});
            cajas.push_back(std::move(p));
        }
        // The processes are prepared before the clock starts, but their launch and whatever they
        // do before the first document fall inside the measured time.
        QElapsedTimer reloj;
        reloj.start();
        // start() does not wait for the program to end, so the five tills overlap.
        for (const auto& p : cajas)
            p->start();
        for (size_t c = 0; c < cajas.size(); ++c) {
            QProcess& p = *cajas[c];
            // No time limit. Waiting in order costs nothing, as the run lasts as long as its
            // slowest till. One that could not start returns at once with no output.
            p.waitForFinished(-1);
            int guardados = 0;
            for (const QByteArray& b : p.readAllStandardOutput().split('\n')) {
                const QString linea = QString::fromUtf8(b);
                // The third field is divided by 1000 to get milliseconds: "ok 7 12500" adds 12.5.
                if (linea.startsWith(QLatin1String("ok "))) {
                    ++guardados;
                    (c == kCajasVenta ? msCompra : msVenta)
                        .push_back(linea.section(u' ', 2, 2).toDouble() / 1000);
                } else if (linea.startsWith(QLatin1String("aviso "))) {
                    std::printf("  %s\n", b.constData());
                }
            }
            // Counted from what was asked, not from reported errors, so a till that dies midway is
            // charged with all it left undone: 497 "ok" lines out of 500 add 3.
            fallas += (c == kCajasVenta ? compras : ventas) - guardados;
        }
        segundos = double(reloj.nsecsElapsed()) / 1e9;
    }
    // Only saved documents enter the rate.
    const double documentos = double(msVenta.size() + msCompra.size());
    state.counters["docs_por_s"] = documentos / segundos;
    state.counters["p99_venta_ms"] = percentil(msVenta, 99);
    state.counters["p99_compra_ms"] = percentil(msCompra, 99);
    state.counters["fallas"] = fallas;
    std::printf(
        "PostgreSQL, %d cajas con %d ventas y una con %d compras: %.0f documentos en %.1f s (%.1f/s); "
        "venta mediana %.1f ms p99 %.1f ms; compra mediana %.1f ms p99 %.1f ms; fallas %d\n",
        kCajasVenta, ventas, compras, documentos, segundos, documentos / segundos, percentil(msVenta, 50),
        percentil(msVenta, 99), percentil(msCompra, 50), percentil(msCompra, 99), fallas);
}
// 4 x 500 sales and 300 purchases, 2300 documents in all. Real time, because the work happens in
// other processes and this one mostly waits.
BENCHMARK(BM_CajasConCompras)->Args({500, 300})->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    return CorreConPantalla(argc, argv);
}

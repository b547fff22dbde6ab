// The cash cut of a day with 20,000 sales (100,000 lines), withdrawals, cancellations and credit
// payments, after a history of 200,000 cut notes (1,000,000 lines), by day and by shift, on SQLite and on the
// PostgreSQL server of the libpq environment (when QUVO_TEST_PG=1). On the server the vacuum has visited
// the lines as they came when their table asks it to, all but the last hour's. The goal is 50 ms or less
// on both engines; not part of the tests.
#include "CpuServidorBench.h"
#include "DialogosBench.h"
#include "TiendaBench.h"
#include "VolcadoBench.h"
#include "cash/CorteDeCaja.h"
#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "shell/Arranque.h"
#include "shell/Contexto.h"
#include "shell/Instalacion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

using platform::db::exec;

// The day's sales; the days around it have a tenth.
constexpr int kVentas = 20000;
// Of them, sold in the day's last hour.
constexpr int kUltimaHora = 1000;
// Notes already cut before the day, five lines each.
constexpr int kHistoria = 200000;
constexpr int kRenglones = 5;
constexpr int kCajeros = 3;
const QDate kDia(2026, 12, 10);

struct Tienda : TiendaBench {
    explicit Tienda(bool postgres) : TiendaBench(postgres, QStringLiteral("benchcorte")) {
        ctx->ConfUsuario = 1;
        llenar();
    }
    // Rows made by the engine from a series 0 … n−1 (`i`): the history and the days are far too
    // many for one statement each. Only constants are spliced; the dates are bound.
    void serie(const QString& insercion, const QString& seleccion, int n, const platform::db::Params& p) {
        platform::db::Connection& cnn = ctx->cnn;
        if (cnn.engine() == platform::db::Engine::PostgreSQL)
            exec(cnn,
                 insercion + " SELECT " + seleccion + " FROM generate_series(0, " + QString::number(n - 1) +
                     ") AS S(i)",
                 p);
        else
            exec(cnn,
                 "WITH RECURSIVE S(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM S WHERE i < " +
                     QString::number(n - 1) + ") " + insercion + " SELECT " + seleccion + " FROM S",
                 p);
    }
    // The bound time `base` plus `segundos` seconds (an expression of i), on each engine.
    QString hora(const char* base, const QString& segundos) const {
        if (ctx->cnn.engine() == platform::db::Engine::PostgreSQL)
            return QStringLiteral("CAST(:%1 AS TIMESTAMP) + (%2) * INTERVAL '1 second'")
                .arg(QLatin1String(base), segundos);
        return QStringLiteral("strftime('%Y-%m-%dT%H:%M:%S', :%1, '+' || (%2) || ' seconds')")
            .arg(QLatin1String(base), segundos);
    }
    // On the server, until its vacuum has visited the days' lines, when their table asks it to visit
    // them as they come (polled: the vacuum runs on its own), as during a shop's day.
    void esperarVacuum() {
        platform::db::Connection& cnn = ctx->cnn;
        if (cnn.engine() != platform::db::Engine::PostgreSQL ||
            platform::db::rowValues(cnn,
                                    QStringLiteral("SELECT 1 FROM pg_class WHERE relname = 'tbl_app_kardex' "
                                                   "AND array_to_string(reloptions, ',') LIKE "
                                                   "'%autovacuum_vacuum_insert_threshold%'"))
                .empty())
            return;
        QElapsedTimer reloj;
        reloj.start();
        while (reloj.elapsed() < 300000) {
            const auto r = platform::db::rowValues(
                cnn, QStringLiteral("SELECT n_ins_since_vacuum FROM pg_stat_user_tables WHERE relname = "
                                    "'tbl_app_kardex'"));
            if (!r.empty() && r.front().value(0).toLongLong() < 10000)
                return;
            QThread::msleep(500);
        }
        std::fprintf(stderr, "el vacuum no visitó los renglones del día\n");
    }
    // A history of cut notes, then the day with a day before and after so the date filters have work.
    void llenar() {
        platform::db::Connection& cnn = ctx->cnn;
        platform::db::Transaction t(cnn);
        const QString saldos = QStringLiteral(
            "INSERT INTO Tbl_App_Saldos (Id, Total, Fecha, Tipo, EfectivoPagado, Tarjeta, Cheque, Monedero, "
            "Usuario, Corte, Apartado, Sincronizado)");
        const QString kardex = QStringLiteral(
            "INSERT INTO Tbl_App_Kardex (Codigo, Nombre, Cantidad, Precio, PrecioSIVA, Subtotal, Total, Iva, "
            "TotalIVA, IEPS, TotalIEPS, Saldo, Fecha, Usuario, Corte, Sincronizado)");
        const QString iva = QStringLiteral("CASE WHEN i % 2 = 1 THEN 16.0 ELSE 0.0 END, "
                                           "CASE WHEN i % 2 = 1 THEN 3.2 ELSE 0.0 END");
        const platform::db::Params historia{{QStringLiteral("h"), QDateTime(QDate(2024, 1, 1), QTime(8, 0))}};
        serie(saldos,
              "i + 1, 116, " + hora("h", QStringLiteral("i * 120")) + ", 'Venta', 116, 0, 0, 0, i % " +
                  QString::number(kCajeros) + " + 1, TRUE, FALSE, FALSE",
              kHistoria, historia);
        serie(kardex,
              "i % 5 + 1, 'Producto', 1, 23.2, 20, 23.2, 116, " + iva + ", 0, 0, i / 5 + 1, " +
                  hora("h", QStringLiteral("i / 5 * 120")) + ", (i / 5) % " + QString::number(kCajeros) +
                  " + 1, TRUE, FALSE",
              kHistoria * kRenglones, historia);
        t.commit();
        // The history is old enough for the server's vacuum to have visited it.
        if (cnn.engine() == platform::db::Engine::PostgreSQL)
            exec(cnn, QStringLiteral("VACUUM ANALYZE"));
        // A stretch of sales from `desde`, two seconds apart, the notes numbered after `nota`.
        const auto vender = [&](const QDateTime& desde, int ventas, int& nota) {
            const platform::db::Params dia{{QStringLiteral("d"), desde}, {QStringLiteral("n"), nota}};
            const platform::db::Params hora1{{QStringLiteral("d"), desde}};
            const QString usuario = "i % " + QString::number(kCajeros) + " + 1";
            serie(saldos,
                  ":n + i + 1, 116, " + hora("d", QStringLiteral("i * 2")) +
                      ", 'Venta', CASE WHEN i % 4 = 0 THEN 0 ELSE 116 END, CASE WHEN i % 4 = 0 THEN 116 "
                      "ELSE 0 END, 0, 0, " +
                      usuario + ", FALSE, FALSE, FALSE",
                  ventas, dia);
            serie(kardex,
                  "i % 5 + 1, 'Producto', 1, 23.2, 20, 23.2, 116, " + iva + ", 0, 0, :n + i / 5 + 1, " +
                      hora("d", QStringLiteral("i / 5 * 2")) + ", (i / 5) % " + QString::number(kCajeros) +
                      " + 1, FALSE, FALSE",
                  ventas * kRenglones, dia);
            serie(QStringLiteral("INSERT INTO Tbl_App_KardexRetiros (Fecha, Cantidad, Responsable, Motivo, "
                                 "Usuario, Corte)"),
                  hora("d", QStringLiteral("i * 80")) + ", 500, 'Encargado', 1, " + usuario + ", FALSE",
                  ventas / 40, hora1);
            serie(QStringLiteral("INSERT INTO Tbl_App_KardexCredito (Credito, Cantidad, Fecha, Cliente, "
                                 "Efectivo, Tarjeta, Cheque, Usuario, Corte)"),
                  "1, 100, " + hora("d", QStringLiteral("i * 40")) + ", 1, 100, 0, 0, " + usuario + ", FALSE",
                  ventas / 20, hora1);
            serie(QStringLiteral("INSERT INTO Tbl_App_SaldosCanceladas (Id, Total, Fecha, FechaCancelacion, "
                                 "Tipo, Usuario, Corte)"),
                  "1000000 + :n + i, 116, " + hora("d", QStringLiteral("i * 200")) + ", " +
                      hora("c", QStringLiteral("i * 200")) + ", 'Venta', " + usuario + ", FALSE",
                  ventas / 100,
                  {{QStringLiteral("d"), desde}, {QStringLiteral("c"), desde}, {QStringLiteral("n"), nota}});
            nota += ventas;
        };
        int nota = kHistoria;
        {
            platform::db::Transaction dias(cnn);
            for (int d = -1; d <= 1; ++d)
                vender(QDateTime(kDia.addDays(d), QTime(7, 0)), d == 0 ? kVentas - kUltimaHora : kVentas / 10,
                       nota);
            dias.commit();
        }
        esperarVacuum();
        // The last hour's sales, which no vacuum has visited yet at closing time.
        platform::db::Transaction ultimaHora(cnn);
        vender(QDateTime(kDia, QTime(20, 0)), kUltimaHora, nota);
        ultimaHora.commit();
        exec(cnn, QStringLiteral("ANALYZE"));
    }
};
// The cut's figures, counted rows, accumulated cash and report data, for comparing two builds.
void volcar(const TResultadoCorte& r, const QString& nombre) {
    VolcadoBench v(nombre);
    if (!v.activo())
        return;
    const TFigurasCorte& g = r.Figuras;
    const std::pair<const char*, double> figuras[] = {
        {"Total", g.Total},
        {"Efectivo", g.Efectivo},
        {"Tarjeta", g.Tarjeta},
        {"Cheque", g.Cheque},
        {"Monedero", g.Monedero},
        {"Retirado", g.Retirado},
        {"PagosCreditoEfectivo", g.PagosCreditoEfectivo},
        {"PagosCreditoTarjeta", g.PagosCreditoTarjeta},
        {"PagosCreditoCheque", g.PagosCreditoCheque},
        {"PagosApartadoEfectivo", g.PagosApartadoEfectivo},
        {"PagosApartadoTarjeta", g.PagosApartadoTarjeta},
        {"PagosApartadoCheque", g.PagosApartadoCheque},
        {"PagosApartadoTransferencia", g.PagosApartadoTransferencia},
        {"TotalCreditos", g.TotalCreditos},
        {"TotalApartados", g.TotalApartados},
        {"EsperadoEfectivo", g.EsperadoEfectivo},
        {"EsperadoTarjetas", g.EsperadoTarjetas},
        {"EsperadoCheques", g.EsperadoCheques},
        {"DifEfectivo", g.DifEfectivo},
        {"DifTarjetas", g.DifTarjetas},
        {"DifCheques", g.DifCheques},
    };
    for (const auto& [nombreFigura, valor] : figuras)
        v.valor(QLatin1String(nombreFigura), valor);
    // The Ids counted from the first: the server's numbering may start elsewhere in another run.
    for (const auto& [tabla, ids] : r.Contadas) {
        qint64 suma = 0;
        for (qint64 id : ids)
            suma += id - ids.front();
        v.linea(QStringLiteral("Contadas %1: %2 filas desde %3, suma %4")
                    .arg(tabla)
                    .arg(ids.size())
                    .arg(ids.empty() ? 0 : ids.front())
                    .arg(suma));
    }
    for (const auto& [usuario, cantidad] : r.Acumulado)
        v.valor(QStringLiteral("Acumulado %1").arg(usuario), cantidad);
    v.datos(r.Datos, {QStringLiteral("difefectivo"), QStringLiteral("diftarjetas"),
                      QStringLiteral("difcheques"), QStringLiteral("totalefectivo"),
                      QStringLiteral("totaltarjetas"), QStringLiteral("totalcheques")});
}

// One store per engine for every case and repetition: filling it takes far longer than a cut.
std::unique_ptr<Tienda> gTiendas[2];

void BM_Corte(benchmark::State& state, bool postgres, bool turno) {
    if (postgres && qEnvironmentVariable("QUVO_TEST_PG") != QLatin1String("1")) {
        state.SkipWithError("PostgreSQL no disponible: pon QUVO_TEST_PG=1 y el entorno de libpq");
        return;
    }
    static DialogosBench dialogos;
    platform::ui::setDialogs(&dialogos);
    auto& tienda = gTiendas[postgres ? 1 : 0];
    if (!tienda)
        tienda = std::make_unique<Tienda>(postgres);
    TCorteDeCaja corte(*tienda->ctx);
    TParametrosCorte p;
    p.Usuario = 1;
    p.Dia = kDia;
    p.PorTurno = turno;
    PisoBench piso(tienda->ctx->cnn);
    // The server's backend CPU per cut (the CPU column is this process's), floors included.
    const QString cpu = archivoCpuDelServidor(tienda->ctx->cnn);
    const qint64 servidor = leerCpuDelServidor(cpu);
    for (auto _ : state) {
        piso.medir(state);
        const TResultadoCorte r = corte.Calcular(p);
        benchmark::DoNotOptimize(r.Figuras.EsperadoEfectivo);
    }
    piso.informar(state);
    if (servidor > 0)
        state.counters["cpu_servidor_ms"] =
            benchmark::Counter(static_cast<double>(leerCpuDelServidor(cpu) - servidor) / 1e6,
                               benchmark::Counter::kAvgIterations);
    volcar(corte.Calcular(p), QStringLiteral("corte-%1-%2")
                                  .arg(QLatin1String(postgres ? "postgresql" : "sqlite"),
                                       QLatin1String(turno ? "turno" : "dia")));
}
BENCHMARK_CAPTURE(BM_Corte, SQLite_dia, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Corte, SQLite_turno, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Corte, PostgreSQL_dia, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Corte, PostgreSQL_turno, true, true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // As the program starts.
    platform::Clock::keepSystemZoneLoaded();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& t : gTiendas)
        t.reset();
    return 0;
}

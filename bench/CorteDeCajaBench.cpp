// The cash cut of a day with 2,000 sales (10,000 lines), withdrawals, cancellations and credit
// payments, by day and by shift, on SQLite and on the PostgreSQL server of the libpq environment
// (when QUVO_TEST_PG=1). The goal is under 200 ms on SQLite; not part of the tests.
#include "DialogosBench.h"
#include "TiendaBench.h"
#include "cash/CorteDeCaja.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "shell/Arranque.h"
#include "shell/Contexto.h"
#include "shell/Instalacion.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using platform::db::exec;

constexpr int kVentas = 2000;
constexpr int kRenglones = 5;
constexpr int kCajeros = 3;
const QDate kDia(2026, 12, 10);

struct Tienda : TiendaBench {
    explicit Tienda(bool postgres) : TiendaBench(postgres, QStringLiteral("benchcorte")) {
        ctx->ConfUsuario = 1;
        llenarDia();
    }

    // The day, with a day before and after of the same size so the date filters have work to do.
    void llenarDia() {
        platform::db::Connection& cnn = ctx->cnn;
        platform::db::Transaction t(cnn);
        int nota = 0;
        for (int d = -1; d <= 1; ++d) {
            const QDate dia = kDia.addDays(d);
            for (int v = 0; v < kVentas; ++v) {
                const QDateTime f(dia, QTime(8, 0).addSecs(v * 20));
                const int usuario = v % kCajeros + 1;
                ++nota;
                exec(cnn,
                     QStringLiteral(
                         "INSERT INTO Tbl_App_Saldos (Id, Total, Fecha, Tipo, EfectivoPagado, Tarjeta, "
                         "Cheque, Monedero, Usuario, Corte, Apartado, Sincronizado) VALUES (:id, 116, :f, "
                         "'Venta', :ef, :tar, 0, 0, :u, FALSE, FALSE, FALSE)"),
                     {{QStringLiteral("id"), nota},
                      {QStringLiteral("f"), f},
                      {QStringLiteral("ef"), v % 4 ? 116.0 : 0.0},
                      {QStringLiteral("tar"), v % 4 ? 0.0 : 116.0},
                      {QStringLiteral("u"), usuario}});
                for (int r = 0; r < kRenglones; ++r)
                    exec(cnn,
                         QStringLiteral(
                             "INSERT INTO Tbl_App_Kardex (Codigo, Nombre, Cantidad, Precio, PrecioSIVA, "
                             "Subtotal, Total, Iva, TotalIVA, IEPS, TotalIEPS, Saldo, Fecha, Usuario, "
                             "Corte, Sincronizado) VALUES (:c, 'Producto', 1, 23.2, 20, 23.2, 116, :iva, "
                             ":totaliva, 0, 0, :n, :f, :u, FALSE, FALSE)"),
                         {{QStringLiteral("c"), r + 1},
                          {QStringLiteral("iva"), r % 2 ? 16.0 : 0.0},
                          {QStringLiteral("totaliva"), r % 2 ? 3.2 : 0.0},
                          {QStringLiteral("n"), nota},
                          {QStringLiteral("f"), f},
                          {QStringLiteral("u"), usuario}});
                if (v % 40 == 0)
                    exec(cnn,
                         QStringLiteral(
                             "INSERT INTO Tbl_App_KardexRetiros (Fecha, Cantidad, Responsable, Motivo, "
                             "Usuario, Corte) VALUES (:f, 500, 'Encargado', 1, :u, FALSE)"),
                         {{QStringLiteral("f"), f}, {QStringLiteral("u"), usuario}});
                if (v % 20 == 0)
                    exec(cnn,
                         QStringLiteral(
                             "INSERT INTO Tbl_App_KardexCredito (Credito, Cantidad, Fecha, Cliente, "
                             "Efectivo, Tarjeta, Cheque, Usuario, Corte) VALUES (1, 100, :f, 1, 100, 0, "
                             "0, :u, FALSE)"),
                         {{QStringLiteral("f"), f}, {QStringLiteral("u"), usuario}});
                if (v % 100 == 0)
                    exec(cnn,
                         QStringLiteral(
                             "INSERT INTO Tbl_App_SaldosCanceladas (Id, Total, Fecha, FechaCancelacion, "
                             "Tipo, Usuario, Corte) VALUES (:id, 116, :f, :f, 'Venta', :u, FALSE)"),
                         {{QStringLiteral("id"), 100000 + nota},
                          {QStringLiteral("f"), f},
                          {QStringLiteral("u"), usuario}});
            }
        }
        t.commit();
    }
};

void BM_Corte(benchmark::State& state, bool postgres, bool turno) {
    if (postgres && qEnvironmentVariable("QUVO_TEST_PG") != QLatin1String("1")) {
        state.SkipWithError("PostgreSQL no disponible: pon QUVO_TEST_PG=1 y el entorno de libpq");
        return;
    }
    DialogosBench dialogos;
    platform::ui::setDialogs(&dialogos);
    Tienda tienda(postgres);
    TCorteDeCaja corte(*tienda.ctx);
    TParametrosCorte p;
    p.Usuario = 1;
    p.Dia = kDia;
    p.PorTurno = turno;
    for (auto _ : state) {
        const TResultadoCorte r = corte.Calcular(p);
        benchmark::DoNotOptimize(r.Figuras.EsperadoEfectivo);
    }
}
BENCHMARK_CAPTURE(BM_Corte, SQLite_dia, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Corte, SQLite_turno, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Corte, PostgreSQL_dia, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Corte, PostgreSQL_turno, true, true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

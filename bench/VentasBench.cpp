// Saving 1,000 ten-line cash sales, each in its own transaction, on SQLite and on the PostgreSQL
// server of the libpq environment (when QUVO_TEST_PG=1). Prints the median and the 99th
// percentile per sale; not part of the tests.
#include "DialogosBench.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "sales/GuardaVenta.h"
#include "shell/Arranque.h"
#include "shell/Contexto.h"
#include "shell/Instalacion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kProductos = 1000;
constexpr int kRenglones = 10;

struct Tienda {
    QTemporaryDir dir;
    std::unique_ptr<TContexto> ctx;
    QString prefijo;

    explicit Tienda(bool postgres) {
        TOpcionesInstalacion op;
        op.raiz = dir.path() + QStringLiteral("/QUVO_Tendalo_8/");
        op.postgres = postgres;
        if (postgres)
            op.prefijoPostgres = prefijo = QStringLiteral("bench%1_").arg(QCoreApplication::applicationPid());
        CrearInstalacion(op);
        ctx = std::make_unique<TContexto>();
        ctx->RutaInstalacion = ctx->RutaSistema = op.raiz;
        ctx->PrefijoPostgres = prefijo;
        AbrirConexiones(*ctx);
        CargarContexto(*ctx);
        ctx->ConfUsuario = 1;
        ctx->ConfLimiteEfectivo = 1000000;

        platform::db::Transaction t(ctx->cnn);
        for (int id = 1; id <= kProductos; ++id)
            platform::db::exec(
                ctx->cnn,
                QStringLiteral(
                    "INSERT INTO Tbl_App_Productos (Id, Nombre, Precio1, Costo, TipoProducto, Grabable, "
                    "Existencia, Inactivo, TasaCero, UnidadSAT) VALUES (:id, :nombre, 10, 7, 1, TRUE, "
                    "1000000000, FALSE, FALSE, 'H87')"),
                {{QStringLiteral("id"), id},
                 {QStringLiteral("nombre"), QStringLiteral("Producto %1").arg(id)}});
        t.commit();
    }
    ~Tienda() {
        ctx.reset();
        if (!prefijo.isEmpty())
            BorrarBasesPostgres(prefijo);
    }
};

void BM_GuardaVenta(benchmark::State& state, bool postgres) {
    if (postgres && qEnvironmentVariable("QUVO_TEST_PG") != QLatin1String("1")) {
        state.SkipWithError("PostgreSQL no disponible: pon QUVO_TEST_PG=1 y el entorno de libpq");
        return;
    }
    DialogosBench dialogos;
    platform::ui::setDialogs(&dialogos);
    Tienda tienda(postgres);
    TGuardaVenta guarda(*tienda.ctx);
    std::vector<double> ms;
    int siguiente = 0;
    for (auto _ : state) {
        TDatosVenta v;
        for (int k = 0; k < kRenglones; ++k) {
            const QString id = QString::number(++siguiente % kProductos + 1);
            TLineaTicket l;
            l.Clave = id;
            l.Nombre = QStringLiteral("Producto ") + id;
            l.Cantidad = 2;
            l.PrecioBruto = 10;
            v.Ticket.Agregar(l);
        }
        v.Ticket.IVAConf = 16;
        v.Ticket.Total = v.Cobro.totalconintereses = kRenglones * 23.2;
        v.Cobro.pagos = {{TMetodoPago::QVEfectivo, 300}};
        v.Cobro.cambio = 300 - v.Ticket.Total;
        QElapsedTimer reloj;
        reloj.start();
        const bool ok = guarda.GuardaVenta(v).has_value();
        ms.push_back(double(reloj.nsecsElapsed()) / 1e6);
        if (!ok) {
            state.SkipWithError(dialogos.ultimo.toStdString().c_str());
            break;
        }
    }
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    const double mediana = ms[ms.size() / 2];
    const double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["mediana_ms"] = mediana;
    state.counters["p99_ms"] = p99;
    std::printf("%s: %zu ventas de %d renglones, mediana %.2f ms, p99 %.2f ms por venta\n",
                postgres ? "PostgreSQL" : "SQLite", ms.size(), kRenglones, mediana, p99);
}
BENCHMARK_CAPTURE(BM_GuardaVenta, SQLite, false)->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GuardaVenta, PostgreSQL, true)->Iterations(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

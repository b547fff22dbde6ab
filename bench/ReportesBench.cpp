// The general sales report over a year of 500,000 sale lines (125,000 four-line notes), from the
// statements to the prepared pages of the factory template, on SQLite and on the PostgreSQL
// server of the libpq environment (when QUVO_TEST_PG=1). Goal: under 1 s on both engines. Prints its
// figures; not part of the tests.
#include "CpuServidorBench.h"
#include "TiendaBench.h"
#include "VolcadoBench.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/report/Report.h"
#include "reports/RepVentas.h"
#include "shell/Arranque.h"
#include "shell/Contexto.h"
#include "shell/Instalacion.h"

#include <QFile>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Sizes of the generated year: 125,000 notes of 4 lines give the 500,000 rows of Tbl_App_Kardex.
constexpr int kNotas = 125000;
// Tied to the literals in llenar(): a note's Total of 46.4, SubTotal of 40 and TotalIVA of 6.4 are
// four lines of 11.6, 10 and 1.6. With another count here, those three amounts must change too or
// notes and lines stop agreeing.
constexpr int kRenglones = 4;
constexpr int kProductos = 2000;

struct Ano : TiendaBench {
    // The base class is built first, so ctx and its connection already exist when llenar() uses
    // them.
    explicit Ano(bool postgres) : TiendaBench(postgres, QStringLiteral("benchrep")) { llenar(); }

    void llenar() {
        // One transaction spans all 627,000 inserts; without it each row would be committed on its
        // own and the fill would take far longer.
        platform::db::Transaction t(ctx->cnn);
        QSqlQuery p(ctx->cnn.database());
        p.prepare(
            QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, Familia, TipoProducto, Grabable, "
                           "Inactivo, TasaCero) VALUES (:id, :nombre, :familia, 1, TRUE, FALSE, FALSE)"));
        for (int id = 1; id <= kProductos; ++id) {
            p.bindValue(QStringLiteral(":id"), id);
            p.bindValue(QStringLiteral(":nombre"), QStringLiteral("Producto %1").arg(id));
            // Families run from 0 to 19, with 100 products in each.
            p.bindValue(QStringLiteral(":familia"), id % 20);
            p.exec();
        }
        QSqlQuery s(ctx->cnn.database());
        s.prepare(QStringLiteral(
            "INSERT INTO Tbl_App_Saldos (Id, Fecha, Tipo, Total, SubTotal, TotalIVA, TotalIEPS, TotalISH, "
            "EfectivoPagado, Tarjeta, Cheque, Dolares, Monedero, Mercadotecnia, Usuario, Almacen, Factura, "
            "Sincronizado) VALUES (:id, :fecha, 'Venta', 46.4, 40, 6.4, 0, 0, 46.4, 0, 0, 0, 0, :medio, "
            ":usuario, "
            ":almacen, '0', FALSE)"));
        QSqlQuery k(ctx->cnn.database());
        k.prepare(
            QStringLiteral("INSERT INTO Tbl_App_Kardex (Codigo, Nombre, Cantidad, Precio, PrecioSIVA, "
                           "Subtotal, Iva, TotalIVA, TotalIEPS, Fecha, Tipo, Saldo, Usuario, Almacen, "
                           "Sincronizado) VALUES (:codigo, :nombre, 1, 11.6, 10, 11.6, 16, 1.6, 0, :fecha, "
                           "'Venta', :saldo, :usuario, :almacen, FALSE)"));
        const QDateTime inicio(QDate(2026, 1, 1), QTime(8, 0));
        // Integer division gives 252 seconds between notes. The last one falls 31,500,000 seconds
        // after the start, on 31 December at 22:00, so every note stays inside the year the filter
        // asks for. Rounding up to 253 would push the last notes into the next year.
        const qint64 paso = 365LL * 24 * 3600 / kNotas;
        for (int n = 1; n <= kNotas; ++n) {
            const QDateTime fecha = inicio.addSecs(paso * n);
            s.bindValue(QStringLiteral(":id"), n);
            s.bindValue(QStringLiteral(":fecha"), fecha);
            // Every third note has a null Mercadotecnia, so the report also meets sales without a
            // medium. Those notes all belong to user 1, since both values come from n % 3.
            s.bindValue(QStringLiteral(":medio"), n % 3 ? QVariant(QStringLiteral("Radio")) : QVariant());
            s.bindValue(QStringLiteral(":usuario"), 1 + n % 3);
            s.bindValue(QStringLiteral(":almacen"), n % 2);
            s.exec();
            for (int r = 0; r < kRenglones; ++r) {
                // Spreads the lines over the catalogue while keeping codes within 1 to 2000. Note
                // 1 gets products 8, 21, 34 and 47; the step of 13 keeps the four codes of a note
                // distinct.
                const int codigo = 1 + (n * 7 + r * 13) % kProductos;
                k.bindValue(QStringLiteral(":codigo"), codigo);
                k.bindValue(QStringLiteral(":nombre"), QStringLiteral("Producto %1").arg(codigo));
                k.bindValue(QStringLiteral(":fecha"), fecha);
                k.bindValue(QStringLiteral(":saldo"), n);
                k.bindValue(QStringLiteral(":usuario"), 1 + n % 3);
                k.bindValue(QStringLiteral(":almacen"), n % 2);
                k.exec();
            }
        }
        // The commit has to come before the maintenance statement below, because PostgreSQL
        // refuses VACUUM inside a transaction block.
        t.commit();
        // A year's lines have long been vacuumed when its report is asked for: the server reads
        // an index alone only where vacuum has marked the pages all visible.
        platform::db::exec(ctx->cnn, ctx->cnn.engine() == platform::db::Engine::PostgreSQL
                                         ? QStringLiteral("VACUUM ANALYZE")
                                         : QStringLiteral("ANALYZE"));
    }
};

void BM_ReporteVentasGeneral(benchmark::State& state, bool postgres) {
    if (postgres && qEnvironmentVariable("QUVO_TEST_PG") != QLatin1String("1")) {
        state.SkipWithError("PostgreSQL no disponible: pon QUVO_TEST_PG=1 y el entorno de libpq");
        return;
    }
    // Built outside the timed loop, so filling the tables is not part of the measured time.
    Ano ano(postgres);
    TFiltroVentas f;
    f.Desde = QDate(2026, 1, 1);
    f.Hasta = QDate(2026, 12, 31);
    f.ExcluirPromedioProductos = false;
    int paginas = 0;
    // Read after the fill and again after the loop, so the difference leaves out the inserts. A
    // reading that is not above zero drops the counter from the results.
    const qint64 servidor = cpuDelServidor(ano.ctx->cnn);
    PisoBench piso(ano.ctx->cnn);
    for (auto _ : state) {
        piso.medir(state);
        // Each pass starts from a new report, so loading the template, running the queries and
        // preparing the pages are all timed.
        platform::report::Report r(ano.ctx->RutaSistema + QStringLiteral("Reportes/Ventas.xml"));
        DatosVentasGeneral(*ano.ctx, f, r.data());
        paginas = r.prepare().pageCount();
    }
    state.counters["paginas"] = paginas;
    piso.informar(state);
    if (servidor > 0)
        state.counters["cpu_servidor_ms"] =
            benchmark::Counter(static_cast<double>(cpuDelServidor(ano.ctx->cnn) - servidor) / 1e6,
                               benchmark::Counter::kAvgIterations);
    // The datasets and every text of the prepared pages, for comparing two builds.
    VolcadoBench v(QStringLiteral("reporte-ventas-") +
                   (postgres ? QStringLiteral("postgresql") : QStringLiteral("sqlite")));
    // Runs the report once more, after the loop and after the server counter is taken, so the dump
    // alters no figure. The fixed preparation date keeps any text that depends on it equal from
    // one run to the next.
    if (v.activo()) {
        platform::report::Report r(ano.ctx->RutaSistema + QStringLiteral("Reportes/Ventas.xml"));
        DatosVentasGeneral(*ano.ctx, f, r.data());
        v.datos(r.data());
        const platform::report::PreparedReport hojas = r.prepare(QDateTime(QDate(2027, 1, 2), QTime(9, 0)));
        v.valor(QStringLiteral("paginas"), hojas.pageCount());
        for (const QString& t : hojas.texts())
            v.linea(t);
    }
}
// The fixed count of 3 also spares the library's trial runs to choose a count, each of which would
// fill the year again.
BENCHMARK_CAPTURE(BM_ReporteVentasGeneral, SQLite, false)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReporteVentasGeneral, PostgreSQL, true)->Iterations(3)->Unit(benchmark::kMillisecond);

// A data band of N rows that prints the band's total on each row: preparing it grows with the rows,
// not with their square (20,000 rows: well under a second).
void BM_TotalEnCadaFila(benchmark::State& state) {
    // SUM covers the whole band, so even the first row needs the total of all rows: with 5,000
    // rows of 1.5, each one shows 7500. Adding it up anew per row would take 400 million additions
    // at 20,000 rows.
    const QByteArray plantilla = R"(<report name="Lista">
      <page size="A4" margin="10"/>
      <band kind="data" dataset="Lineas" height="5"><text x="0" y="0" width="190" height="5">[Lineas."Nombre"] [SUM(Lineas."Total")|money]</text></band>
    </report>)";
    platform::report::ReportData data;
    platform::report::Dataset d({QStringLiteral("Nombre"), QStringLiteral("Total")});
    for (int i = 0; i < state.range(0); ++i)
        d.addRow({QStringLiteral("Producto %1").arg(i), 1.5});
    data.setDataset(QStringLiteral("Lineas"), d);
    // Parsed once before the loop, which leaves only prepareReport in the timing.
    const platform::report::ReportTemplate t = platform::report::ReportTemplate::parse(plantilla);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::report::prepareReport(t, data).pageCount());
    state.SetComplexityN(state.range(0));
}
// Complexity() fits a growth curve to the sizes given through SetComplexityN, so it needs both.
// Going from 5,000 to 20,000 rows, linear work takes about 4 times as long and quadratic work
// about 16.
BENCHMARK(BM_TotalEnCadaFila)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

int main(int argc, char** argv) {
    return CorreConPantalla(argc, argv);
}

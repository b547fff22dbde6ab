// How the products and customers imports grow with their sheets: 500, 5,000 and 50,000 rows, with
// and without a column of the sheet's own Ids, on SQLite and PostgreSQL. Each size prints its
// growth over the size before ("crecimiento", for ten times the rows; the goal is at most 12) and,
// with the Id column, its time over the same sheet without it ("con_id_sobre_sin_id", at most 1.2);
// at 50,000 rows the goal is under 10 s. The sheet is built in memory: the workbook reader has its
// own benchmark. Not part of the tests.
#include "TiendaBench.h"
#include "admin/ImportaClientes.h"
#include "admin/ImportaProductos.h"
#include "platform/core/Clock.h"

#include <QElapsedTimer>
#include <QHash>
#include <benchmark/benchmark.h>

namespace {

enum Catalogo { Productos, Clientes };

THojaXls hojaBench(Catalogo catalogo, int filas, bool conId) {
    THojaXls h;
    h.Columnas = catalogo == Productos
                     ? QStringList{QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Codigo"),
                                   QStringLiteral("Precio"), QStringLiteral("Familia")}
                     : QStringList{QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("RFC"),
                                   QStringLiteral("Telefono"), QStringLiteral("Categoria")};
    h.Filas.reserve(filas);
    for (int i = 1; i <= filas; ++i) {
        // Sheet Ids leave gaps, as a shop's older catalogue does.
        const QVariant id = conId ? QVariant(double(2 * i + 10)) : QVariant();
        if (catalogo == Productos)
            h.Filas << QVariantList{id, QStringLiteral("Producto %1").arg(i),
                                    QStringLiteral("75%1").arg(i, 8, 10, QLatin1Char('0')),
                                    double(10 + i % 90), QStringLiteral("Familia %1").arg(i % 50)};
        else
            h.Filas << QVariantList{id, QStringLiteral("Cliente %1").arg(i),
                                    QStringLiteral("XAXX%1").arg(i, 9, 10, QLatin1Char('0')),
                                    QStringLiteral("55%1").arg(i, 8, 10, QLatin1Char('0')),
                                    QStringLiteral("Categoría %1").arg(i % 10)};
    }
    return h;
}

TMapeoImportacion mapeoBench(Catalogo catalogo, bool conId) {
    TMapeoImportacion m = catalogo == Productos ? TMapeoImportacion{{QStringLiteral("TxtProducto"), 1},
                                                                    {QStringLiteral("txtcodigobarras"), 2},
                                                                    {QStringLiteral("txtprecio"), 3},
                                                                    {QStringLiteral("txtfamilia"), 4}}
                                                : TMapeoImportacion{{QStringLiteral("TxtCNombre"), 1},
                                                                    {QStringLiteral("TxtCRFC"), 2},
                                                                    {QStringLiteral("TxtCTelefono"), 3},
                                                                    {QStringLiteral("TxtCCategoria"), 4}};
    if (conId)
        m.insert(catalogo == Productos ? QStringLiteral("TxtId") : QStringLiteral("TxtCId"), 0);
    return m;
}

// Seconds of each finished run, by engine, catalogue, Id column and rows.
QHash<QString, double>& tiempos() {
    static QHash<QString, double> t;
    return t;
}

QString claveBench(bool postgres, int catalogo, bool conId, int filas) {
    return QStringLiteral("%1-%2-%3-%4").arg(postgres).arg(catalogo).arg(conId).arg(filas);
}

void BM_ImportaCrecimiento(benchmark::State& state) {
    const bool postgres = state.range(0) != 0;
    const auto catalogo = static_cast<Catalogo>(state.range(1));
    const bool conId = state.range(2) != 0;
    const int filas = int(state.range(3));
    state.SetLabel(QStringLiteral("%1 %2 %3")
                       .arg(postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"),
                            catalogo == Productos ? QStringLiteral("productos") : QStringLiteral("clientes"),
                            conId ? QStringLiteral("con Id") : QStringLiteral("sin Id"))
                       .toStdString());
    TiendaBench tienda(postgres, QStringLiteral("benchcrecimiento"));
    const THojaXls hoja = hojaBench(catalogo, filas, conId);
    const TMapeoImportacion mapeo = mapeoBench(catalogo, conId);
    double segundos = 0;
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        const TResultadoImportaExcel r =
            catalogo == Productos
                ? TImportaProductos(*tienda.ctx).Importar(hoja, mapeo, TModoImportacion::BorrarTodo)
                : TImportaClientes(*tienda.ctx).Importar(hoja, mapeo, TModoImportacion::BorrarTodo);
        segundos = double(reloj.nsecsElapsed()) / 1e9;
        if (!r.Completo || r.Agregados != filas)
            state.SkipWithError(r.Mensaje.toStdString().c_str());
    }
    tiempos().insert(claveBench(postgres, catalogo, conId, filas), segundos);
    if (const double antes = tiempos().value(claveBench(postgres, catalogo, conId, filas / 10)); antes > 0)
        state.counters["crecimiento"] = segundos / antes;
    if (conId)
        if (const double sinId = tiempos().value(claveBench(postgres, catalogo, false, filas)); sinId > 0)
            state.counters["con_id_sobre_sin_id"] = segundos / sinId;
}

void argumentos(benchmark::internal::Benchmark* b) {
    b->ArgNames({"postgres", "catalogo", "con_id", "filas"});
    for (int postgres : {0, 1})
        for (int catalogo : {Productos, Clientes})
            for (int conId : {0, 1})
                for (int filas : {500, 5000, 50000})
                    b->Args({postgres, catalogo, conId, filas});
}
BENCHMARK(BM_ImportaCrecimiento)->Apply(argumentos)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    platform::Clock::keepSystemZoneLoaded();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

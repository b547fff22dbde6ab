// Lookup by barcode, Id and supplier code plus the line computation and the stock movement over a
// SQLite catalogue of 200,000 products; the product picker's searches and the editor's duplicate
// checks over 20,000 and 200,000 products, on SQLite and (when QUVO_TEST_PG=1) on the PostgreSQL
// server of the libpq environment. Prints its figures; not part of the tests.
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "products/BusquedaProductos.h"
#include "products/CatalogoProductos.h"
#include "products/Producto.h"
#include "shell/Arranque.h"
#include "shell/Contexto.h"
#include "shell/Instalacion.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <random>

namespace {

constexpr int kProductos = 200000;

QString barras(int id) {
    return QStringLiteral("750%1").arg(id, 10, 10, QLatin1Char('0'));
}
QString proveedor(int id) {
    return QStringLiteral("PRV-%1").arg(id);
}

struct Catalogo {
    QTemporaryDir dir;
    std::unique_ptr<TContexto> ctx;
    QString prefijo;

    Catalogo(bool postgres, int productos) {
        TOpcionesInstalacion op;
        op.raiz = dir.path() + QStringLiteral("/QUVO_Tendalo_8/");
        op.postgres = postgres;
        if (postgres)
            op.prefijoPostgres = prefijo =
                QStringLiteral("bench%1_%2_").arg(QCoreApplication::applicationPid()).arg(productos);
        CrearInstalacion(op);
        ctx = std::make_unique<TContexto>();
        ctx->RutaInstalacion = op.raiz;
        ctx->RutaSistema = op.raiz;
        ctx->PrefijoPostgres = prefijo;
        AbrirConexiones(*ctx);
        CargarContexto(*ctx);

        platform::db::exec(
            ctx->CnnAne,
            QStringLiteral("INSERT INTO Tbl_SAT_ClavesProductosYServicios (ClaveProdServ, Descripcion, "
                           "Estimulo) VALUES ('90000001', 'Banco', FALSE) ON CONFLICT DO NOTHING"));
        platform::db::Transaction t(ctx->cnn);
        QSqlQuery q(ctx->cnn.database());
        q.prepare(QStringLiteral(
            "INSERT INTO Tbl_App_Productos (Id, Nombre, Precio1, Precio2, Costo, CodigoDeBarras, "
            "CodigoProveedor, "
            "TipoProducto, Grabable, IEPS, Existencia, Minimo, ClaveSAT, Inactivo, TasaCero) VALUES (:id, "
            ":nombre, "
            ":p1, :p2, :costo, :barras, :proveedor, 1, TRUE, :ieps, 1000000, 5, '90000001', FALSE, FALSE)"));
        for (int id = 1; id <= productos; ++id) {
            q.bindValue(QStringLiteral(":id"), id);
            q.bindValue(QStringLiteral(":nombre"), QStringLiteral("Producto de prueba %1").arg(id));
            q.bindValue(QStringLiteral(":p1"), 10.0 + id % 500);
            q.bindValue(QStringLiteral(":p2"), 9.0 + id % 500);
            q.bindValue(QStringLiteral(":costo"), 7.0 + id % 500);
            q.bindValue(QStringLiteral(":barras"), barras(id));
            q.bindValue(QStringLiteral(":proveedor"), proveedor(id));
            q.bindValue(QStringLiteral(":ieps"), id % 7 == 0 ? 8.0 : 0.0);
            if (!q.exec())
                throw std::runtime_error("carga del catálogo");
        }
        q.finish();
        t.commit();
        // As autovacuum leaves a shop's catalogue: PostgreSQL's text indexes keep the rows of a big load
        // in a pending list that every search reads through until a vacuum merges it.
        platform::db::exec(ctx->cnn, postgres ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
    }
    ~Catalogo() {
        ctx.reset();
        if (!prefijo.isEmpty())
            BorrarBasesPostgres(prefijo);
    }
};

// Dropped before the application ends, so the server's databases go with them.
std::map<std::pair<bool, int>, std::unique_ptr<Catalogo>> gCatalogos;

Catalogo* catalogo(bool postgres, int productos) {
    auto& c = gCatalogos[{postgres, productos}];
    if (!c)
        c = std::make_unique<Catalogo>(postgres, productos);
    return c.get();
}

Catalogo& catalogo() {
    return *catalogo(false, kProductos);
}

// The catalogue of a search benchmark: engine (0 SQLite, 1 PostgreSQL) and size from its arguments.
Catalogo* catalogoDe(benchmark::State& state, int argMotor, int argProductos) {
    const bool postgres = state.range(argMotor) == 1;
    if (postgres && qEnvironmentVariable("QUVO_TEST_PG") != QLatin1String("1")) {
        state.SkipWithError("PostgreSQL no disponible: pon QUVO_TEST_PG=1 y el entorno de libpq");
        return nullptr;
    }
    return catalogo(postgres, static_cast<int>(state.range(argProductos)));
}

int siguienteId() {
    static std::mt19937 gen(42);
    static std::uniform_int_distribution<int> dist(1, kProductos);
    return dist(gen);
}

void BM_CodigoDeBarrasYPartida(benchmark::State& state) {
    TContexto& ctx = *catalogo().ctx;
    for (auto _ : state) {
        TProducto p(ctx);
        if (!p.SelProductoParaVenta(barras(siguienteId()), QVT_BusquedaCodDeBarrasPrioritario))
            state.SkipWithError("no encontrado");
        benchmark::DoNotOptimize(p.CalcularPartida(2, p.Precio1(), 16, 5));
    }
}
BENCHMARK(BM_CodigoDeBarrasYPartida)->Unit(benchmark::kMicrosecond);

void BM_IdYPartida(benchmark::State& state) {
    TContexto& ctx = *catalogo().ctx;
    for (auto _ : state) {
        TProducto p(ctx);
        if (!p.SelProducto(QString::number(siguienteId()), QVT_Id, QVP_AgregarProductoVenta))
            state.SkipWithError("no encontrado");
        benchmark::DoNotOptimize(p.CalcularPartida(2, QVPrecio_1, 16, 5));
    }
}
BENCHMARK(BM_IdYPartida)->Unit(benchmark::kMicrosecond);

// The sales screen's default key: Id, barcode or supplier code in one statement.
void BM_IdPrioritarioYPartida(benchmark::State& state) {
    TContexto& ctx = *catalogo().ctx;
    for (auto _ : state) {
        TProducto p(ctx);
        if (!p.SelProductoParaVenta(QString::number(siguienteId()), QVT_BusquedaIdPrioritario))
            state.SkipWithError("no encontrado");
        benchmark::DoNotOptimize(p.CalcularPartida(2, p.Precio1(), 16, 0));
    }
}
BENCHMARK(BM_IdPrioritarioYPartida)->Unit(benchmark::kMicrosecond);

void BM_CodigoProveedorYPartida(benchmark::State& state) {
    TContexto& ctx = *catalogo().ctx;
    for (auto _ : state) {
        TProducto p(ctx);
        if (!p.SelProductoParaVenta(proveedor(siguienteId()), QVT_CodigoDeProveedor))
            state.SkipWithError("no encontrado");
        benchmark::DoNotOptimize(p.CalcularPartida(2, p.Precio1(), 16, 0));
    }
}
BENCHMARK(BM_CodigoProveedorYPartida)->Unit(benchmark::kMicrosecond);

// One movement committed on its own (a durable commit each).
void BM_ModExistencia(benchmark::State& state) {
    TContexto& ctx = *catalogo().ctx;
    const int almacen = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TProducto p(ctx);
        p.SelProductoParaGuardarVenta(QString::number(siguienteId()));
        benchmark::DoNotOptimize(p.ModExistencia(QVVenta, almacen, -1, 1));
    }
}
BENCHMARK(BM_ModExistencia)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

// Movements inside a document's transaction, as a sale of 20 lines saves them.
void BM_ModExistenciaEnDocumento(benchmark::State& state) {
    TContexto& ctx = *catalogo().ctx;
    for (auto _ : state) {
        platform::db::Transaction documento(ctx.cnn);
        for (int linea = 0; linea < 20; ++linea) {
            TProducto p(ctx);
            p.SelProductoParaGuardarVenta(QString::number(siguienteId()));
            benchmark::DoNotOptimize(p.ModExistencia(QVVenta, 0, -1, 1));
        }
        documento.commit();
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_ModExistenciaEnDocumento)->Unit(benchmark::kMicrosecond);

// The product picker's name search after the typing pause: the first page of rows, as the list
// shows them, or the end of a search that finds nothing. Arguments: the text (0 a word most names hold, 1 a
// name few hold, 2 a name no product holds, 3 two letters, 4 one letter most names hold, 5 one letter and 6
// two letters no name holds), the engine and the catalogue's size.
void BM_BusquedaPorNombre(benchmark::State& state) {
    Catalogo* cat = catalogoDe(state, 1, 2);
    if (!cat)
        return;
    const QString textos[] = {QStringLiteral("prueba"),   QStringLiteral("prueba 19999"),
                              QStringLiteral("tornillo"), QStringLiteral("o9"),
                              QStringLiteral("9"),        QStringLiteral("x"),
                              QStringLiteral("zx")};
    TCriterioBusqueda c;
    c.Nombre = textos[state.range(0)];
    c.SoloActivos = true;
    TBusquedaProductos modelo(*cat->ctx);
    modelo.setIVA(16);
    // Until the list shows its first rows or the search ends: the windows after an empty one
    // count too, as the user waits for them.
    for (auto _ : state) {
        modelo.BuscarPorNombre(c);
        while (modelo.rowCount() == 0 && modelo.canFetchMore({}))
            modelo.fetchMore({});
        benchmark::DoNotOptimize(modelo.valor(0, QStringLiteral("Precio1CIVA")));
    }
    state.counters["filas"] = modelo.rowCount();
}
BENCHMARK(BM_BusquedaPorNombre)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}, {20000, kProductos}})
    ->Unit(benchmark::kMillisecond);

// The code search of the picker, typed and Enter. Arguments: the code (0 a whole barcode, 1 a whole
// supplier code, 2 two letters no code holds), engine and size.
void BM_BusquedaPorCodigo(benchmark::State& state) {
    Catalogo* cat = catalogoDe(state, 1, 2);
    if (!cat)
        return;
    const int productos = static_cast<int>(state.range(2));
    TBusquedaProductos modelo(*cat->ctx);
    for (auto _ : state) {
        const int id = siguienteId() % productos + 1;
        const QString codigo = state.range(0) == 0   ? barras(id)
                               : state.range(0) == 1 ? proveedor(id)
                                                     : QStringLiteral("zz");
        modelo.BuscarPorCodigo(codigo, true, true);
        benchmark::DoNotOptimize(modelo.rowCount());
    }
}
BENCHMARK(BM_BusquedaPorCodigo)
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {20000, kProductos}})
    ->Unit(benchmark::kMillisecond);

// The product editor's duplicate checks before a save: its barcode and its supplier code.
void BM_CodigoRepetido(benchmark::State& state) {
    Catalogo* cat = catalogoDe(state, 0, 1);
    if (!cat)
        return;
    const int productos = static_cast<int>(state.range(1));
    TCatalogoProductos catalogo(*cat->ctx);
    for (auto _ : state) {
        const int id = siguienteId() % productos + 1;
        benchmark::DoNotOptimize(catalogo.CodigoRepetido(barras(id), id, true));
        benchmark::DoNotOptimize(catalogo.CodigoRepetido(proveedor(id), id, false));
    }
}
BENCHMARK(BM_CodigoRepetido)->ArgsProduct({{0, 1}, {20000, kProductos}})->Unit(benchmark::kMillisecond);

// The product editor's save of a changed price: both duplicate checks, then the row written with
// its price history, in one transaction. Arguments: engine and size.
void BM_GuardarProducto(benchmark::State& state) {
    Catalogo* cat = catalogoDe(state, 0, 1);
    if (!cat)
        return;
    const int productos = static_cast<int>(state.range(1));
    TCatalogoProductos catalogo(*cat->ctx);
    const QStringList& columnas = TCatalogoProductos::Columnas();
    for (auto _ : state) {
        state.PauseTiming();
        const int id = siguienteId() % productos + 1;
        const auto r = platform::db::first(cat->ctx->cnn,
                                           "SELECT " + columnas.join(QStringLiteral(", ")) +
                                               " FROM Tbl_App_Productos WHERE Id = :id",
                                           {{QStringLiteral("id"), id}});
        TFilaProducto fila;
        for (const QString& c : columnas)
            fila.insert(c, r->value(c));
        fila.insert(QStringLiteral("Id"), id);
        TValoresAnteriores antes;
        antes.Existencia = fila.value(QStringLiteral("Existencia")).toDouble();
        for (int n = 0; n < 5; ++n)
            antes.Precio[n] = fila.value(QStringLiteral("Precio%1").arg(n + 1)).toDouble();
        antes.Costo = fila.value(QStringLiteral("Costo")).toDouble();
        fila.insert(QStringLiteral("Precio1"), antes.Precio[0] + 1);
        state.ResumeTiming();
        if (catalogo.CodigoRepetido(barras(id), id, true) ||
            catalogo.CodigoRepetido(proveedor(id), id, false))
            state.SkipWithError("código repetido");
        catalogo.Guardar(fila, antes, false);
    }
}
BENCHMARK(BM_GuardarProducto)->ArgsProduct({{0, 1}, {20000, kProductos}})->Unit(benchmark::kMillisecond);

// A new product written on its own, with its text indexes and the short pieces its name and codes
// bring. Arguments: engine and size; the products added stay, past the catalogue's Ids.
void BM_AltaProducto(benchmark::State& state) {
    Catalogo* cat = catalogoDe(state, 0, 1);
    if (!cat)
        return;
    static int siguiente = 1000000;
    for (auto _ : state) {
        const int id = ++siguiente;
        platform::db::execCount(
            cat->ctx->cnn,
            QStringLiteral(
                "INSERT INTO Tbl_App_Productos (Id, Nombre, CodigoDeBarras, CodigoProveedor, Precio1, "
                "TipoProducto, Grabable, ClaveSAT, Inactivo) VALUES (:id, :nombre, :barras, :proveedor, "
                "10, 1, TRUE, '90000001', FALSE)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("nombre"), QStringLiteral("Producto nuevo %1").arg(id)},
             {QStringLiteral("barras"), barras(id)},
             {QStringLiteral("proveedor"), proveedor(id)}});
    }
}
BENCHMARK(BM_AltaProducto)->ArgsProduct({{0, 1}, {kProductos}})->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gCatalogos.clear();
    return 0;
}

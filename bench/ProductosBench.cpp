// Lookup by barcode, Id and supplier code plus the line computation and the stock movement over a
// SQLite catalogue of 200,000 products; the product picker's searches and the editor's duplicate
// checks over 20,000, 50,000 and 200,000 products, on SQLite and (when QUVO_TEST_PG=1) on the
// PostgreSQL server of the libpq environment, with the server's CPU per search when it runs on this
// machine, and each size's CPU per search over the size before it. The name searches run in a
// catalogue of plain names and in one where three names in ten carry accents. Prints its figures;
// not part of the tests. With QUVO_VOLCADO=<file> it first writes the picker's results for a set of
// texts and codes to that file, so two builds' results can be diffed.
#include "CpuServidorBench.h"
#include "InstruccionesBench.h"
#include "MemoriaBench.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "products/BusquedaProductos.h"
#include "products/CatalogoProductos.h"
#include "products/Producto.h"
#include "schema/Schema.h"
#include "shell/Arranque.h"
#include "shell/Contexto.h"
#include "shell/Instalacion.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <tuple>

namespace {

constexpr int kProductos = 200000;

QString barras(int id) {
    return QStringLiteral("750%1").arg(id, 10, 10, QLatin1Char('0'));
}
QString proveedor(int id) {
    return QStringLiteral("PRV-%1").arg(id);
}
// The extra barcode of every tenth product.
QString barrasExtra(int id) {
    return QStringLiteral("780%1").arg(id, 10, 10, QLatin1Char('0'));
}
// Codes no product holds, ending as the product `id`'s do: another maker's barcode, a supplier code
// of another range.
QString barrasAjenas(int id) {
    return QStringLiteral("759%1").arg(id, 10, 10, QLatin1Char('0'));
}
QString proveedorAjeno(int id) {
    return QStringLiteral("PRV-9%1").arg(id, 6, 10, QLatin1Char('0'));
}
// Names past the catalogue's Ids: accents and signs, every fourth one inactive, the last without a name.
const char* const kNombresExtra[] = {"Chile JALAPEÑO en lata", "jalapeño rojo",
                                     "Jalapeno sin tilde",     "ÑAME blanco",
                                     "Jabón de prueba 50 g",   "Descuento 50% jabón",
                                     "Dulce_de_leche",         "año nuevo 100%_más",
                                     "Piña de prueba 19999",   nullptr};

// A catalogue's name for product `id`: "Producto de prueba <id>", or in a catalogue `conAcentos` three
// names in ten carrying accents, in runs that sort before the plain ones (20,000 each at 200,000).
QString nombreProducto(int id, bool conAcentos) {
    if (conAcentos) {
        switch (id % 10) {
        case 1:
            return QStringLiteral("Café molido %1").arg(id);
        case 4:
            return QStringLiteral("Jabón de prueba %1").arg(id);
        case 7:
            return QStringLiteral("Piña en almíbar %1").arg(id);
        default:
            break;
        }
    }
    return QStringLiteral("Producto de prueba %1").arg(id);
}

struct Catalogo {
    QTemporaryDir dir;
    std::unique_ptr<TContexto> ctx;
    QString prefijo;

    Catalogo(bool postgres, int productos, bool conAcentos = false) {
        TOpcionesInstalacion op;
        op.raiz = dir.path() + QStringLiteral("/QUVO_Tendalo_8/");
        op.postgres = postgres;
        if (postgres)
            op.prefijoPostgres = prefijo = QStringLiteral("bench%1_%2%3_")
                                               .arg(QCoreApplication::applicationPid())
                                               .arg(productos)
                                               .arg(conAcentos ? "a" : "");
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
            q.bindValue(QStringLiteral(":nombre"), nombreProducto(id, conAcentos));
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
        int extra = productos;
        for (const char* nombre : kNombresExtra) {
            ++extra;
            platform::db::exec(
                ctx->cnn,
                QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, Precio1, TipoProducto, Grabable, "
                               "ClaveSAT, Inactivo, TasaCero) VALUES (:id, :nombre, 10, 1, TRUE, '90000001', "
                               ":inactivo, FALSE)"),
                {{QStringLiteral("id"), extra},
                 {QStringLiteral("nombre"), nombre ? QVariant(QString::fromUtf8(nombre)) : QVariant()},
                 {QStringLiteral("inactivo"), extra % 4 == 0}});
        }
        QSqlQuery e(ctx->cnn.database());
        e.prepare(QStringLiteral("INSERT INTO Tbl_App_CodigosDeBarras (Id, Producto, Codigo, Sincronizado) "
                                 "VALUES (:id, :producto, :codigo, FALSE)"));
        for (int id = 10; id <= productos; id += 10) {
            e.bindValue(QStringLiteral(":id"), id / 10);
            e.bindValue(QStringLiteral(":producto"), id);
            e.bindValue(QStringLiteral(":codigo"), barrasExtra(id));
            if (!e.exec())
                throw std::runtime_error("carga de los códigos extra");
        }
        e.finish();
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
std::map<std::tuple<bool, int, bool>, std::unique_ptr<Catalogo>> gCatalogos;

Catalogo* catalogo(bool postgres, int productos, bool conAcentos = false) {
    auto& c = gCatalogos[{postgres, productos, conAcentos}];
    if (!c)
        c = std::make_unique<Catalogo>(postgres, productos, conAcentos);
    return c.get();
}

Catalogo& catalogo() {
    return *catalogo(false, kProductos);
}

// The catalogue of a search benchmark: engine (0 SQLite, 1 PostgreSQL) and size from its arguments.
Catalogo* catalogoDe(benchmark::State& state, int argMotor, int argProductos, bool conAcentos = false) {
    const bool postgres = state.range(argMotor) == 1;
    if (postgres && qEnvironmentVariable("QUVO_TEST_PG") != QLatin1String("1")) {
        state.SkipWithError("PostgreSQL no disponible: pon QUVO_TEST_PG=1 y el entorno de libpq");
        return nullptr;
    }
    return catalogo(postgres, static_cast<int>(state.range(argProductos)), conAcentos);
}

// The CPU time the server spends on a connection's statements while this lives.
class CpuServidor {
public:
    CpuServidor(benchmark::State& state, Catalogo& cat)
        : state_(state), archivo_(archivoCpuDelServidor(cat.ctx->cnn)),
          inicio_(leerCpuDelServidor(archivo_)) {}
    ~CpuServidor() {
        const qint64 fin = leerCpuDelServidor(archivo_);
        if (inicio_ > 0 && fin >= inicio_)
            state_.counters["cpu_servidor_ms"] = benchmark::Counter(static_cast<double>(fin - inicio_) / 1e6,
                                                                    benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state_;
    QString archivo_;
    qint64 inicio_ = 0;
};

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
// two letters no name holds, 7 two letters every name holds, 8 two letters some names hold, 9 two words every
// name holds), the engine and the catalogue's size.
const QString kTextosNombre[] = {QStringLiteral("prueba"),   QStringLiteral("prueba 19999"),
                                 QStringLiteral("tornillo"), QStringLiteral("o9"),
                                 QStringLiteral("9"),        QStringLiteral("x"),
                                 QStringLiteral("zx"),       QStringLiteral("de"),
                                 QStringLiteral("99"),       QStringLiteral("producto de")};

// Each size's CPU per search (client and server) beside the size before it, as the counter
// `crecimiento`.
void anotaCrecimiento(benchmark::State& state, const std::string& serie, double cpu) {
    static std::map<std::pair<std::string, int64_t>, double> porTamano;
    const auto esta = porTamano.insert_or_assign({serie, state.range(2)}, cpu).first;
    if (esta != porTamano.begin())
        if (const auto antes = std::prev(esta); antes->first.first == serie && antes->second > 0)
            state.counters["crecimiento"] = cpu / antes->second;
}

// The CPU of the client's thread, in nanoseconds.
qint64 cpuCliente() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The first page of a name search, as the list shows it: the windows after an empty one count too,
// as the user waits for them. The client's and the server's CPU per search as `cpu_total_ms`.
void buscaPrimeraPagina(benchmark::State& state, Catalogo& cat, const QString& texto,
                        const std::string& serie) {
    TCriterioBusqueda c;
    c.Nombre = texto;
    c.SoloActivos = true;
    TBusquedaProductos modelo(*cat.ctx);
    modelo.setIVA(16);
    const QString archivo = archivoCpuDelServidor(cat.ctx->cnn);
    const qint64 servidor = leerCpuDelServidor(archivo), cliente = cpuCliente();
    {
        InstruccionesBench instrucciones(state, serie + '/' + std::to_string(state.range(2)));
        for (auto _ : state) {
            modelo.BuscarPorNombre(c);
            while (modelo.rowCount() == 0 && modelo.canFetchMore({}))
                modelo.fetchMore({});
            benchmark::DoNotOptimize(modelo.valor(0, QStringLiteral("Precio1CIVA")));
        }
    }
    const qint64 finServidor = leerCpuDelServidor(archivo);
    const double ms =
        static_cast<double>(cpuCliente() - cliente +
                            (servidor > 0 && finServidor >= servidor ? finServidor - servidor : 0)) /
        1e6 / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["cpu_total_ms"] = ms;
    if (servidor > 0)
        state.counters["cpu_servidor_ms"] =
            static_cast<double>(finServidor - servidor) / 1e6 / static_cast<double>(state.iterations());
    state.counters["filas"] = modelo.rowCount();
    anotaCrecimiento(state, serie, ms);
    anotaMemoria(state);
}

// The picker's name search in a catalogue where three names in ten carry accents, which sort before
// the plain ones ("producto", held by the plain names alone, sorts after all of them). Arguments: the
// text (kTextosAcentos), the engine and the catalogue's size.
const QString kTextosAcentos[] = {QStringLiteral("prueba"),
                                  QStringLiteral("PRUEBA"),
                                  QStringLiteral("jabon"),
                                  QStringLiteral("Jabón"),
                                  QStringLiteral("café molido"),
                                  QStringLiteral("cafe molido"),
                                  QStringLiteral("de"),
                                  QStringLiteral("ñ"),
                                  QStringLiteral("o9"),
                                  QStringLiteral("x"),
                                  QStringLiteral("zx"),
                                  QStringLiteral("ca"),
                                  QStringLiteral("tornillo"),
                                  QStringLiteral("almibar 19"),
                                  QStringLiteral("Producto de prueba 199999"),
                                  QStringLiteral("piña en almíbar 7"),
                                  QStringLiteral("producto"),
                                  QStringLiteral("producto de")};

void BM_BusquedaConAcentos(benchmark::State& state) {
    Catalogo* cat = catalogoDe(state, 1, 2, true);
    if (!cat)
        return;
    const QString& texto = kTextosAcentos[state.range(0)];
    state.SetLabel(texto.toStdString());
    buscaPrimeraPagina(state, *cat, texto,
                       "acentos/" + texto.toStdString() + (state.range(1) == 1 ? "/PostgreSQL" : "/SQLite"));
}
BENCHMARK(BM_BusquedaConAcentos)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(kTextosAcentos) - 1, 1),
                   {0, 1},
                   {20000, kProductos}})
    ->Unit(benchmark::kMillisecond);

// One read of every row of the products table on the main connection, as a report or an export of
// the catalogue reads it: its time, and the memory the process keeps after it (the connection's
// page cache among it). Arguments: the engine and the catalogue's size.
void BM_LecturaCompletaProductos(benchmark::State& state) {
    Catalogo* cat = catalogoDe(state, 0, 1, true);
    if (!cat)
        return;
    qint64 filas = 0;
    const double antes = memoriaMiB("VmRSS:");
    for (auto _ : state) {
        QSqlQuery q = platform::db::exec(cat->ctx->cnn, QStringLiteral("SELECT * FROM Tbl_App_Productos"));
        filas = 0;
        while (q.next())
            ++filas;
        q.finish();
    }
    state.counters["filas"] = static_cast<double>(filas);
    // What the reads left in the process, the main connection's page cache the most of it.
    state.counters["rss_crece_mb"] = memoriaMiB("VmRSS:") - antes;
    anotaMemoria(state);
}
BENCHMARK(BM_LecturaCompletaProductos)->ArgsProduct({{0, 1}, {kProductos}})->Unit(benchmark::kMillisecond);

void BM_BusquedaPorNombre(benchmark::State& state) {
    Catalogo* cat = catalogoDe(state, 1, 2);
    if (!cat)
        return;
    const QString& texto = kTextosNombre[state.range(0)];
    buscaPrimeraPagina(state, *cat, texto,
                       "llanos/" + texto.toStdString() + (state.range(1) == 1 ? "/PostgreSQL" : "/SQLite"));
}
BENCHMARK(BM_BusquedaPorNombre)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(kTextosNombre) - 1, 1),
                   {0, 1},
                   {20000, 50000, kProductos}})
    ->Unit(benchmark::kMillisecond);

// The code search of the picker, typed and Enter, barcode first. Arguments: the code (0 a whole barcode,
// 1 a whole supplier code, 2 two letters no code holds, 3 a whole barcode and 4 a whole supplier code no
// product holds, 5 an extra barcode), engine and size.
QString codigoDe(int caso, int id) {
    switch (caso) {
    case 0:
        return barras(id);
    case 1:
        return proveedor(id);
    case 3:
        return barrasAjenas(id);
    case 4:
        return proveedorAjeno(id);
    case 5:
        return barrasExtra(id / 10 * 10 + 10);
    default:
        return QStringLiteral("zz");
    }
}

void BM_BusquedaPorCodigo(benchmark::State& state) {
    Catalogo* cat = catalogoDe(state, 1, 2);
    if (!cat)
        return;
    const int productos = static_cast<int>(state.range(2));
    TBusquedaProductos modelo(*cat->ctx);
    CpuServidor servidor(state, *cat);
    for (auto _ : state) {
        const int id = siguienteId() % (productos - 10) + 1;
        modelo.BuscarPorCodigo(codigoDe(static_cast<int>(state.range(0)), id), true, true);
        benchmark::DoNotOptimize(modelo.rowCount());
    }
}
BENCHMARK(BM_BusquedaPorCodigo)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}, {20000, kProductos}})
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
    CpuServidor servidor(state, *cat);
    InstruccionesBench instrucciones(state,
                                     std::string("alta/") + (state.range(0) == 1 ? "PostgreSQL" : "SQLite"));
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

// One product renamed on its own, its text indexes and first holders following: each time to a name
// no product held. Arguments: engine and size.
void BM_RenombrarProducto(benchmark::State& state) {
    Catalogo* cat = catalogoDe(state, 0, 1);
    if (!cat)
        return;
    const int productos = static_cast<int>(state.range(1));
    int vez = 0;
    CpuServidor servidor(state, *cat);
    InstruccionesBench instrucciones(state, std::string("renombrar/") +
                                                (state.range(0) == 1 ? "PostgreSQL" : "SQLite"));
    for (auto _ : state) {
        const int id = siguienteId() % productos + 1;
        platform::db::execCount(
            cat->ctx->cnn, QStringLiteral("UPDATE Tbl_App_Productos SET Nombre = :nombre WHERE Id = :id"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("nombre"), QStringLiteral("Artículo renombrado %1").arg(++vez)}});
    }
}
BENCHMARK(BM_RenombrarProducto)->ArgsProduct({{0, 1}, {kProductos}})->Unit(benchmark::kMicrosecond);

// The updater's fill of the names' first holders for a products table an older build left without
// them, in a transaction rolled back after each. Arguments: engine and size.
void BM_LlenarPrimeros(benchmark::State& state) {
    Catalogo* cat = catalogoDe(state, 0, 1, true);
    if (!cat)
        return;
    const schema::Table& productos = *schema::findTable(QStringLiteral("Tbl_App_Productos"));
    const QString piezas = schema::firstHoldersTable(productos.name);
    CpuServidor servidor(state, *cat);
    InstruccionesBench instrucciones(state, std::string("primeros/") +
                                                (state.range(0) == 1 ? "PostgreSQL" : "SQLite"));
    for (auto _ : state) {
        state.PauseTiming();
        platform::db::Transaction t(cat->ctx->cnn);
        platform::db::exec(cat->ctx->cnn, "DELETE FROM " + piezas);
        state.ResumeTiming();
        if (!schema::fillFirstHolders(cat->ctx->cnn, productos))
            state.SkipWithError("no se llenaron");
        state.PauseTiming();
        t.rollback();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LlenarPrimeros)->ArgsProduct({{0, 1}, {kProductos}})->Unit(benchmark::kMillisecond);

// Every row the picker lists for each text and code, page by page, on each engine and size.
void volcar(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("no se pudo escribir el volcado");
    auto lista = [&](TBusquedaProductos& m) {
        QStringList paginas, ids;
        paginas << QString::number(m.rowCount());
        int antes = m.rowCount();
        while (m.canFetchMore({})) {
            m.fetchMore({});
            paginas << QString::number(m.rowCount() - antes);
            antes = m.rowCount();
        }
        for (int r = 0; r < m.rowCount(); ++r)
            ids << m.valor(r, QStringLiteral("Id")).toString();
        return QStringLiteral("%1 filas; páginas %2; %3\n")
            .arg(m.rowCount())
            .arg(paginas.join(u','), ids.join(u','));
    };
    QStringList nombres;
    for (const QString& t : kTextosNombre)
        nombres << t;
    nombres << QString() << QStringLiteral("jalapeño") << QStringLiteral("JALAPEÑO") << QStringLiteral("ñ")
            << QStringLiteral("Ñame") << QStringLiteral("jabon") << QStringLiteral("Jabón")
            << QStringLiteral("prueba 1") << QStringLiteral("de prueba 12") << QStringLiteral("%")
            << QStringLiteral("_") << QStringLiteral("19999") << QStringLiteral("cto de prueba 1999")
            << QStringLiteral("Producto de prueba 123456") << QStringLiteral("de prueba 50 g")
            << QStringLiteral("e 1999");
    for (const bool postgres : {false, true}) {
        if (postgres && qEnvironmentVariable("QUVO_TEST_PG") != QLatin1String("1"))
            continue;
        for (const int productos : {50000, kProductos}) {
            Catalogo* cat = catalogo(postgres, productos);
            const QString encabezado =
                QStringLiteral("%1 %2 ").arg(postgres ? "PostgreSQL" : "SQLite").arg(productos);
            for (const QString& texto : nombres)
                for (const bool activos : {true, false}) {
                    TBusquedaProductos m(*cat->ctx);
                    TCriterioBusqueda c;
                    c.Nombre = texto;
                    c.SoloActivos = activos;
                    m.BuscarPorNombre(c);
                    f.write((encabezado + QStringLiteral("nombre '%1' activos %2: ").arg(texto).arg(activos) +
                             lista(m))
                                .toUtf8());
                }
            const QString codigos[] = {barras(123),
                                       proveedor(123),
                                       barrasAjenas(123),
                                       proveedorAjeno(123),
                                       barrasExtra(120),
                                       QStringLiteral("zz"),
                                       QStringLiteral("12"),
                                       QStringLiteral("750"),
                                       QStringLiteral("123456"),
                                       QStringLiteral("PRV-1"),
                                       QStringLiteral("prv-4567"),
                                       QStringLiteral("4567")};
            for (const QString& codigo : codigos)
                for (const bool barrasPrimero : {true, false}) {
                    TBusquedaProductos m(*cat->ctx);
                    const bool hallado = m.BuscarPorCodigo(codigo, barrasPrimero, true);
                    f.write((encabezado +
                             QStringLiteral("código '%1' barras primero %2: %3 ")
                                 .arg(codigo)
                                 .arg(barrasPrimero)
                                 .arg(hallado) +
                             lista(m))
                                .toUtf8());
                }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("QUVO_VOLCADO"))
        volcar(qEnvironmentVariable("QUVO_VOLCADO"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gCatalogos.clear();
    return 0;
}

// Lookup by barcode, Id and supplier code plus the line computation, the stock movement and the
// product picker's searches, over a SQLite catalogue of 200,000 products. Prints its figures; not
// part of the tests.
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "products/BusquedaProductos.h"
#include "products/Producto.h"
#include "shell/Arranque.h"
#include "shell/Contexto.h"
#include "shell/Instalacion.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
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

    Catalogo() {
        TOpcionesInstalacion op;
        op.raiz = dir.path() + QStringLiteral("/QUVO_Tendalo_8/");
        CrearInstalacion(op);
        ctx = std::make_unique<TContexto>();
        ctx->RutaInstalacion = op.raiz;
        ctx->RutaSistema = op.raiz;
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
        for (int id = 1; id <= kProductos; ++id) {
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
        t.commit();
        platform::db::exec(ctx->cnn, QStringLiteral("ANALYZE"));
    }
};

Catalogo& catalogo() {
    static Catalogo c;
    return c;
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
// shows them. Arguments: 0 a word most names hold, 1 a name few hold, 2 a name no product holds.
void BM_BusquedaPorNombre(benchmark::State& state) {
    TContexto& ctx = *catalogo().ctx;
    const QString textos[] = {QStringLiteral("prueba"), QStringLiteral("prueba 19999"),
                              QStringLiteral("tornillo")};
    TCriterioBusqueda c;
    c.Nombre = textos[state.range(0)];
    c.SoloActivos = true;
    TBusquedaProductos modelo(ctx);
    modelo.setIVA(16);
    for (auto _ : state) {
        modelo.BuscarPorNombre(c);
        benchmark::DoNotOptimize(modelo.valor(0, QStringLiteral("Precio1CIVA")));
    }
    state.counters["filas"] = modelo.rowCount();
}
BENCHMARK(BM_BusquedaPorNombre)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The code search of the picker: a whole barcode typed and Enter.
void BM_BusquedaPorCodigo(benchmark::State& state) {
    TContexto& ctx = *catalogo().ctx;
    TBusquedaProductos modelo(ctx);
    for (auto _ : state) {
        modelo.BuscarPorCodigo(barras(siguienteId()), true, true);
        benchmark::DoNotOptimize(modelo.rowCount());
    }
}
BENCHMARK(BM_BusquedaPorCodigo)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    catalogo();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

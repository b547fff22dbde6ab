// The products import of a 50,000-row workbook (read and written in one run) on SQLite and
// PostgreSQL: adding them all, then updating them all by barcode, with the same prices and with
// every price and cost changed (two history rows each). The goal is under 10 s; not part of the
// tests.
#include "CpuServidorBench.h"
#include "InstruccionesBench.h"
#include "TiendaBench.h"
#include "admin/ImportaProductos.h"
#include "platform/core/Clock.h"
#include "platform/db/Sql.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTextStream>
#include <QtGlobal>
#include <benchmark/benchmark.h>

namespace {

// BENCH_FILAS sets another size for a quicker look.
const int kProductos = qEnvironmentVariableIntValue("BENCH_FILAS") > 0
                           ? qEnvironmentVariableIntValue("BENCH_FILAS")
                           : 50000;

// Writes the workbook with python3-xlwt: name, barcode, price, cost, family, supplier, stock;
// `aumento` is added to every price and cost.
QString libroBench(const QString& carpeta, int aumento = 0) {
    const QString ruta = carpeta + QStringLiteral("/catalogo%1.xls").arg(aumento);
    const QString script =
        QStringLiteral(
            "import xlwt\n"
            "l = xlwt.Workbook(encoding='utf-8')\n"
            "h = l.add_sheet('Productos')\n"
            "for c, t in enumerate(['Nombre', 'Codigo', 'Precio', 'Costo', 'Familia', 'Proveedor', "
            "'Existencia']):\n"
            "    h.write(0, c, t)\n"
            "for i in range(1, %1 + 1):\n"
            "    for c, v in enumerate(['Producto %d' % i, '75%08d' % i, 10 + i % 90 + %3, 5 + i % 40 + %3,\n"
            "                           'Familia %d' % (i % 50), 'Proveedor %d' % (i % 20), i % 7]):\n"
            "        h.write(i, c, v)\n"
            "l.save('%2')\n")
            .arg(kProductos)
            .arg(ruta)
            .arg(aumento);
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script});
    p.waitForFinished(-1);
    return ruta;
}

// With BENCH_VOLCADO set, what a run leaves (products, history, adjustments, catalogues, counters,
// dates aside) is written to that path with the run's arguments, to compare two builds' results.
void volcar(TContexto& ctx, const QString& nombre, const TResultadoImportaExcel& resultado) {
    const QString carpeta = qEnvironmentVariable("BENCH_VOLCADO");
    if (carpeta.isEmpty())
        return;
    QFile f(carpeta + u'/' + nombre + QStringLiteral(".txt"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&f);
    out << "import " << resultado.Completo << ' ' << resultado.Agregados << ' ' << resultado.Mensaje << '\n';
    for (const char* sql :
         {"SELECT * FROM Tbl_App_Productos ORDER BY Id",
          "SELECT Producto, Tipo, Valor, Usuario, Modulo FROM Tbl_Hist_PreciosyCostos ORDER BY Id",
          "SELECT Codigo, Nombre, Cantidad, Tipo, Usuario, Costo, Subtotal, ExAct, Corte FROM "
          "Tbl_App_KardexAjustes ORDER BY Id",
          "SELECT * FROM Tbl_App_Familias ORDER BY Id", "SELECT * FROM Tbl_App_Proveedores ORDER BY Id",
          "SELECT * FROM Tbl_App_Consecutivos", "SELECT * FROM Tbl_App_Consecutivos2 ORDER BY Id"}) {
        out << sql << '\n';
        for (const QVariantList& r : platform::db::rowValues(ctx.cnn, QString::fromLatin1(sql))) {
            QStringList v;
            for (const QVariant& x : r)
                v << (platform::db::isNull(x) ? QStringLiteral("NULL") : x.toString());
            out << v.join(u'|') << '\n';
        }
    }
    // The search tables: the short-text pieces whole; on SQLite the text index's every entry
    // (term, row, column, place) by count and digest, and its own check against the products.
    out << "Tbl_App_Productos_Cortos\n";
    for (const QVariantList& r : platform::db::rowValues(
             ctx.cnn, QStringLiteral("SELECT Texto, Columna FROM Tbl_App_Productos_Cortos ORDER BY 1, 2")))
        out << r.at(0).toString() << '|' << r.at(1).toString() << '\n';
    if (ctx.cnn.engine() == platform::db::Engine::SQLite) {
        platform::db::exec(ctx.cnn,
                           QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS temp.vocabulario USING "
                                          "fts5vocab(main, Tbl_App_Productos_Texto, 'instance')"));
        QCryptographicHash h(QCryptographicHash::Sha256);
        qint64 n = 0;
        QSqlQuery q = platform::db::exec(
            ctx.cnn,
            QStringLiteral("SELECT term, doc, col, offset FROM temp.vocabulario ORDER BY 1, 2, 3, 4"));
        while (q.next()) {
            ++n;
            for (int i = 0; i < 4; ++i)
                h.addData(QByteArray(q.value(i).toString().toUtf8() + '|'));
        }
        out << "text index entries " << n << ' ' << h.result().toHex() << '\n';
        platform::db::exec(ctx.cnn,
                           QStringLiteral("INSERT INTO Tbl_App_Productos_Texto (Tbl_App_Productos_Texto) "
                                          "VALUES ('integrity-check')"));
        for (const char* busca : {"\"ucto 4999\"", "\"75000012\"", "\"oveedor\""})
            out << busca << ' '
                << platform::db::rowValues(
                       ctx.cnn,
                       QStringLiteral(
                           "SELECT rowid FROM Tbl_App_Productos_Texto WHERE Tbl_App_Productos_Texto "
                           "MATCH :texto ORDER BY rowid"),
                       {{QStringLiteral("texto"), QString::fromLatin1(busca)}})
                       .size()
                << '\n';
    }
}

void BM_ImportarProductos(benchmark::State& state) {
    const bool postgres = state.range(0) != 0;
    const TModoImportacion modo = static_cast<TModoImportacion>(state.range(1));
    state.SetLabel(postgres ? "PostgreSQL" : "SQLite");
    TiendaBench tienda(postgres, QStringLiteral("benchimportacion"));
    const QString libro = libroBench(tienda.dir.path(), int(state.range(2)));
    const TMapeoImportacion mapeo{{QStringLiteral("TxtProducto"), 0},  {QStringLiteral("txtcodigobarras"), 1},
                                  {QStringLiteral("txtprecio"), 2},    {QStringLiteral("TxtCosto"), 3},
                                  {QStringLiteral("txtfamilia"), 4},   {QStringLiteral("txtproveedor"), 5},
                                  {QStringLiteral("txtexistencia"), 6}};
    if (modo == TModoImportacion::Actualizar)
        TImportaProductos(*tienda.ctx)
            .Importar(TLectorXls(libroBench(tienda.dir.path())).Hoja(0), mapeo,
                      TModoImportacion::AgregarTodo);
    // The server's CPU is left out of the CPU column.
    const QString cpu = archivoCpuDelServidor(tienda.ctx->cnn);
    const qint64 cpuAntes = leerCpuDelServidor(cpu);
    TResultadoImportaExcel r;
    PisoBench piso(tienda.ctx->cnn);
    {
        InstruccionesBench instrucciones(
            state, QStringLiteral("importación/%1/%2/%3")
                       .arg(postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"))
                       .arg(state.range(1))
                       .arg(state.range(2))
                       .toStdString());
        for (auto _ : state) {
            piso.medir(state);
            const THojaXls hoja = TLectorXls(libro).Hoja(0);
            r = TImportaProductos(*tienda.ctx).Importar(hoja, mapeo, modo);
            if (!r.Completo)
                state.SkipWithError(r.Mensaje.toStdString().c_str());
        }
    }
    piso.informar(state);
    if (cpuAntes > 0)
        state.counters["cpu_servidor_s"] = double(leerCpuDelServidor(cpu) - cpuAntes) / 1e9;
    volcar(*tienda.ctx,
           QStringLiteral("%1-%2-%3")
               .arg(postgres ? QStringLiteral("postgres") : QStringLiteral("sqlite"))
               .arg(state.range(1))
               .arg(state.range(2)),
           r);
}
BENCHMARK(BM_ImportarProductos)
    ->ArgNames({"postgres", "modo", "aumento"})
    ->Args({0, static_cast<int>(TModoImportacion::BorrarTodo), 0})
    ->Args({1, static_cast<int>(TModoImportacion::BorrarTodo), 0})
    ->Args({0, static_cast<int>(TModoImportacion::Actualizar), 0})
    ->Args({1, static_cast<int>(TModoImportacion::Actualizar), 0})
    ->Args({0, static_cast<int>(TModoImportacion::Actualizar), 1})
    ->Args({1, static_cast<int>(TModoImportacion::Actualizar), 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // As the program starts.
    platform::Clock::keepSystemZoneLoaded();
    // The workbook reader the build laid out, unless the environment names another.
    if (qEnvironmentVariableIsEmpty("QUVO_LECTOR_XLS"))
        qputenv("QUVO_LECTOR_XLS", QUVO_LECTOR_XLS_COMPILADO);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

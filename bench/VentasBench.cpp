// Saving 1,000 ten-line cash sales, each in its own transaction, on SQLite and on the PostgreSQL
// server of the libpq environment (when QUVO_TEST_PG=1; start it with fsync on), from a catalogue of
// 1,000, 50,000 and 200,000 products (the sales' products spread over all of it), over an empty sale
// history and over 1,000,000 stored lines. Each sale is paired with a bare commit (one row updated)
// on the same file or server, so the ratio holds on a busy machine or a slow disk. Prints the
// median and the 99th percentile per sale and the ratio; on SQLite also the time SQLite itself
// spends running the sale's statements and its COMMIT, the floor under any save of the same
// rows, the bare commit's own 99th percentile, and how big the write-ahead log ended (its bound is
// kept by the commits themselves), and then the pages a sale and a bare commit write to that log, by
// table and index. On both, the median CPU time the till spends on a sale. On PostgreSQL a
// ten-line sale costs 14 round trips on its connection and one on the catalogue's. With QUVO_VOLCADO
// set, the rows the sales wrote go to a file there, to compare two builds. Not part of the tests.
#include "CpuServidorBench.h"
#include "DialogosBench.h"
#include "MemoriaBench.h"
#include "VolcadoBench.h"
#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "platform/db/SqliteLibrary.h"
#include "platform/db/Transaction.h"
#include "sales/GuardaVenta.h"
#include "shell/Arranque.h"
#include "shell/Contexto.h"
#include "shell/Instalacion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <sys/resource.h>
#include <utility>

namespace {

constexpr int kRenglones = 10;

struct Tienda {
    QTemporaryDir dir;
    std::unique_ptr<TContexto> ctx;
    QString prefijo;

    Tienda(bool postgres, int productos, int historial) {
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
        // The catalogue and the past sales, each written by one statement per engine.
        const QString serie = postgres ? QStringLiteral("SELECT n FROM generate_series(1, :filas) AS g(n)")
                                       : QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT "
                                                        "n + 1 FROM g WHERE n < :filas) SELECT n FROM g");
        platform::db::exec(
            ctx->cnn,
            "INSERT INTO Tbl_App_Productos (Id, Nombre, Precio1, Costo, TipoProducto, Grabable, "
            "Existencia, Inactivo, TasaCero, UnidadSAT) SELECT n, 'Producto ' || n, 10, 7, 1, "
            "TRUE, 1000000000, FALSE, FALSE, 'H87' FROM (" +
                serie + ") s",
            {{QStringLiteral("filas"), productos}});
        platform::db::exec(ctx->cnn,
                           QStringLiteral("CREATE TABLE bench_commit (Id INTEGER PRIMARY KEY, N INTEGER)"));
        platform::db::exec(ctx->cnn, QStringLiteral("INSERT INTO bench_commit (Id, N) VALUES (1, 0)"));
        if (historial > 0) {
            platform::db::exec(
                ctx->cnn,
                "INSERT INTO Tbl_App_Kardex (Codigo, Nombre, Cantidad, Precio, Subtotal, Total, Fecha, Tipo, "
                "Saldo, Costo, Usuario, Corte, Almacen, Unidad, Sincronizado) SELECT n % :productos + 1, "
                "'Producto', 2, "
                "11.6, 23.2, 232, '2025-01-01 10:00:00', 'Venta', 1000000 + n / 10, 7, 1, TRUE, 0, 'Pieza', "
                "TRUE "
                "FROM (" +
                    serie + ") s",
                {{QStringLiteral("filas"), historial}, {QStringLiteral("productos"), productos}});
        }
        t.commit();
        // As autovacuum leaves a shop's catalogue after a big load.
        platform::db::exec(ctx->cnn, postgres ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
    }
    // One row updated in its own transaction by a statement kept prepared, as the sale's are: the
    // floor under any durable save.
    void commitDesnudo() {
        platform::db::Transaction t(ctx->cnn);
        platform::db::execCount(ctx->cnn, QStringLiteral("UPDATE bench_commit SET N = N + 1 WHERE Id = :id"),
                                {{QStringLiteral("id"), 1}});
        t.commit();
    }
    ~Tienda() {
        ctx.reset();
        if (!prefijo.isEmpty())
            BorrarBasesPostgres(prefijo);
    }
};

// Time SQLite spends in each statement, from its first step to its end, summed apart for COMMIT.
struct TiempoSqlite {
    QElapsedTimer reloj;
    qint64 inicio = 0, sentencias = 0, commit = 0;

    void instalar(TContexto& ctx) {
        reloj.start();
        const QVariant h = ctx.cnn.database().driver()->handle();
        sqlite3_trace_v2(*static_cast<sqlite3* const*>(h.constData()),
                         SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &TiempoSqlite::aviso, this);
    }
    static int aviso(unsigned tipo, void* yo, void* stmt, void*) {
        auto* t = static_cast<TiempoSqlite*>(yo);
        const qint64 ahora = t->reloj.nsecsElapsed();
        if (tipo == SQLITE_TRACE_STMT) {
            t->inicio = ahora;
        } else if (qstrncmp(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)), "COMMIT", 6) == 0) {
            t->commit += ahora - t->inicio;
        } else {
            t->sentencias += ahora - t->inicio;
        }
        return 0;
    }
};

// CPU time of this thread, user and system, in ms: the till's own cost of a sale, which holds on a
// loaded machine where the wait does not.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// This thread's user and system time so far, in ms; the kernel splits them by sampling, so only
// their sums over many sales tell where the time went.
std::pair<double, double> usuarioYSistemaMs() {
    rusage r{};
    getrusage(RUSAGE_THREAD, &r);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return {ms(r.ru_utime), ms(r.ru_stime)};
}

double percentil(std::vector<double> v, int p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * p / 100)];
}

// The rows the sales wrote, each table in Id order, with the moments left out (two runs differ in
// them): two builds' rows over the same sales compare with diff.
void volcarVentas(Tienda& tienda, const QString& nombre, int historial) {
    VolcadoBench v(nombre);
    if (!v.activo())
        return;
    const struct {
        const char* tabla;
        const char* donde;
    } tablas[] = {{"Tbl_App_Saldos", "TRUE"},
                  {"Tbl_App_Kardex", "Id > :historial"},
                  {"Tbl_App_Productos", "TRUE"},
                  {"Tbl_App_Existencias", "TRUE"},
                  {"Tbl_Tmp_EfectivoAcumulado", "TRUE"},
                  {"Tbl_App_Consecutivos", "TRUE"}};
    for (const auto& t : tablas) {
        const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY 1")
                                .arg(QLatin1String(t.tabla), QLatin1String(t.donde));
        const platform::db::Params params =
            QString::fromLatin1(t.donde).contains(u':')
                ? platform::db::Params{{QStringLiteral("historial"), historial}}
                : platform::db::Params{};
        v.linea(QStringLiteral("[") + QLatin1String(t.tabla) + u']');
        for (const QSqlRecord& r : platform::db::rows(tienda.ctx->cnn, sql, params)) {
            QStringList fila;
            for (int c = 0; c < r.count(); ++c)
                fila << r.fieldName(c).toLower() + u'=' +
                            (r.fieldName(c).startsWith(QLatin1String("fecha"), Qt::CaseInsensitive)
                                 ? QStringLiteral("(momento)")
                                 : VolcadoBench::texto(r.value(c)));
            v.linea(fila.join(u'|'));
        }
    }
}

// The pages each commit wrote to the write-ahead log, by table or index, over `ventas` sales
// written with the log's checkpoints held back: a sale's cost below SQLite's statements is its
// pages. Reads the log's frame headers (page number, and the database size on a commit's last).
void paginasPorVenta(Tienda& tienda, sqlite3* db, const std::function<void()>& venta, int ventas) {
    // The connection's own checkpoints go with its hook; the bench ends after this.
    sqlite3_wal_hook(db, nullptr, nullptr);
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK) {
        std::printf("  el registro no se vació: %s\n", sqlite3_errmsg(db));
        return;
    }
    for (int k = 0; k < ventas; ++k)
        venta();
    QFile wal(tienda.ctx->cnn.target().location + QStringLiteral("-wal"));
    if (!wal.open(QIODevice::ReadOnly))
        return;
    const QByteArray b = wal.readAll();
    const auto be32 = [&b](qsizetype at) {
        return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 |
               quint32(quint8(b[at + 2])) << 8 | quint32(quint8(b[at + 3]));
    };
    if (b.size() < 32)
        return;
    const quint32 pagina = be32(8);
    std::map<quint32, QString> nombres;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT pageno, name FROM dbstat", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            nombres[quint32(sqlite3_column_int64(st, 0))] =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    std::map<QString, int> porNombre;
    int frames = 0, commits = 0;
    for (qsizetype at = 32; at + 24 + qsizetype(pagina) <= b.size(); at += 24 + pagina) {
        ++frames;
        const auto n = nombres.find(be32(at));
        ++porNombre[n == nombres.end() ? QStringLiteral("(otra)") : n->second];
        if (be32(at + 4) != 0)
            ++commits;
    }
    std::printf("  páginas al registro por commit (%d commits, páginas de %u bytes): %.1f\n", commits, pagina,
                double(frames) / std::max(commits, 1));
    for (const auto& [nombre, n] : porNombre)
        std::printf("    %-40s %.2f\n", nombre.toUtf8().constData(), double(n) / std::max(commits, 1));
}

// The bench's `siguiente` ten-line cash sale: a prime stride reaches every product, far apart in
// the catalogue.
TDatosVenta ventaDeBench(int& siguiente, int productos) {
    TDatosVenta v;
    for (int k = 0; k < kRenglones; ++k) {
        const QString id = QString::number(qint64(++siguiente) * 7919 % productos + 1);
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
    return v;
}

// One statement as a sale ran it on SQLite: its text and the values bound to its parameters, by
// the parameter's index.
struct SentenciaGrabada {
    QByteArray sql;
    std::vector<std::pair<int, QVariant>> valores;
};
using VentaGrabada = std::vector<SentenciaGrabada>;

// The values bound to `stmt`, read back by walking its text beside SQLite's expansion of it (each
// parameter there replaced by its value as a literal). False when the two do not line up.
bool valoresLigados(sqlite3_stmt* stmt, SentenciaGrabada& s) {
    const QByteArray t = sqlite3_sql(stmt);
    char* x = sqlite3_expanded_sql(stmt);
    if (!x)
        return false;
    const QByteArray e(x);
    sqlite3_free(x);
    const auto ident = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    qsizetype i = 0, j = 0;
    int anonimos = 0;
    while (i < t.size()) {
        const char c = t[i];
        if (c == '\'' || c == '"') {
            // A literal or quoted name of the text, copied as it is by the expansion.
            qsizetype fin = i + 1;
            while (fin < t.size() && !(t[fin] == c && (fin + 1 >= t.size() || t[fin + 1] != c)))
                fin += t[fin] == c ? 2 : 1;
            const qsizetype n = fin + 1 - i;
            if (e.mid(j, n) != t.mid(i, n))
                return false;
            i += n;
            j += n;
            continue;
        }
        const bool parametro =
            c == '?' || ((c == ':' || c == '@' || c == '$') && i + 1 < t.size() && ident(t[i + 1]) &&
                         !std::isdigit(static_cast<unsigned char>(t[i + 1])));
        if (!parametro) {
            if (j >= e.size() || e[j] != c)
                return false;
            ++i;
            ++j;
            continue;
        }
        qsizetype fin = i + 1;
        while (fin < t.size() && ident(t[fin]))
            ++fin;
        const QByteArray nombre = t.mid(i, fin - i);
        i = fin;
        const int indice =
            nombre == "?" ? ++anonimos : sqlite3_bind_parameter_index(stmt, nombre.constData());
        if (nombre.size() > 1 && nombre[0] == '?')
            anonimos = indice;
        QVariant v;
        if (e.mid(j, 4) == "NULL") {
            j += 4;
        } else if (e[j] == '\'') {
            QByteArray texto;
            ++j;
            while (j < e.size() && !(e[j] == '\'' && (j + 1 >= e.size() || e[j + 1] != '\''))) {
                texto += e[j];
                j += e[j] == '\'' ? 2 : 1;
            }
            ++j;
            v = QString::fromUtf8(texto);
        } else if (e.mid(j, 2) == "x'") {
            const qsizetype cierre = e.indexOf('\'', j + 2);
            v = QByteArray::fromHex(e.mid(j + 2, cierre - j - 2));
            j = cierre + 1;
        } else {
            qsizetype k = j;
            bool real = false;
            while (k < e.size() && (std::isdigit(static_cast<unsigned char>(e[k])) || e[k] == '-' ||
                                    e[k] == '+' || e[k] == '.' || e[k] == 'e' || e[k] == 'E')) {
                real = real || e[k] == '.' || e[k] == 'e' || e[k] == 'E';
                ++k;
            }
            if (k == j)
                return false;
            const QByteArray numero = e.mid(j, k - j);
            v = real ? QVariant(numero.toDouble()) : QVariant(numero.toLongLong());
            j = k;
        }
        s.valores.emplace_back(indice, v);
    }
    return j == e.size();
}

// Records every statement a connection runs (not those of triggers, which their statement runs
// again on replay), with its bound values.
struct GrabadoraSqlite {
    VentaGrabada* destino = nullptr;
    bool fallo = false;

    void instalar(sqlite3* db) { sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &GrabadoraSqlite::aviso, this); }
    static int aviso(unsigned, void* yo, void* stmt, void* texto) {
        auto* g = static_cast<GrabadoraSqlite*>(yo);
        if (!g->destino || qstrncmp(static_cast<const char*>(texto), "--", 2) == 0)
            return 0;
        SentenciaGrabada s;
        s.sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
        if (!valoresLigados(static_cast<sqlite3_stmt*>(stmt), s))
            g->fallo = true;
        g->destino->push_back(std::move(s));
        return 0;
    }
};

sqlite3* manejador(TContexto& ctx) {
    const QVariant h = ctx.cnn.database().driver()->handle();
    return *static_cast<sqlite3* const*>(h.constData());
}

// Runs recorded sales through the sqlite3 C API alone, each statement prepared once and kept: what
// any program would pay to have SQLite run the same statements with the same values. Every row is
// read, column by column, as a caller reads them.
class ReproductorSqlite {
public:
    explicit ReproductorSqlite(sqlite3* db) : db_(db) {}
    ~ReproductorSqlite() {
        for (auto& [sql, stmt] : preparadas_)
            sqlite3_finalize(stmt);
    }
    ReproductorSqlite(const ReproductorSqlite&) = delete;
    ReproductorSqlite& operator=(const ReproductorSqlite&) = delete;

    // Prepares what is not yet, outside any timing.
    bool preparar(const VentaGrabada& venta) {
        for (const SentenciaGrabada& s : venta)
            if (!preparadas_.count(s.sql)) {
                sqlite3_stmt* stmt = nullptr;
                if (sqlite3_prepare_v3(db_, s.sql.constData(), int(s.sql.size()), SQLITE_PREPARE_PERSISTENT,
                                       &stmt, nullptr) != SQLITE_OK)
                    return false;
                preparadas_[s.sql] = stmt;
            }
        return true;
    }
    // False, with SQLite's message in `error`, when a statement fails.
    bool reproducir(const VentaGrabada& venta, QString& error) {
        for (const SentenciaGrabada& s : venta) {
            sqlite3_stmt* stmt = preparadas_.at(s.sql);
            for (const auto& [indice, v] : s.valores) {
                switch (v.typeId()) {
                case QMetaType::UnknownType:
                    sqlite3_bind_null(stmt, indice);
                    break;
                case QMetaType::LongLong:
                    sqlite3_bind_int64(stmt, indice, v.toLongLong());
                    break;
                case QMetaType::Double:
                    sqlite3_bind_double(stmt, indice, v.toDouble());
                    break;
                case QMetaType::QByteArray: {
                    const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
                    sqlite3_bind_blob(stmt, indice, b.constData(), int(b.size()), SQLITE_STATIC);
                    break;
                }
                default: {
                    const QString& t = *static_cast<const QString*>(v.constData());
                    sqlite3_bind_text16(stmt, indice, t.utf16(), int(t.size() * 2), SQLITE_STATIC);
                }
                }
            }
            int rc;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
                for (int c = 0, n = sqlite3_column_count(stmt); c < n; ++c)
                    benchmark::DoNotOptimize(sqlite3_column_type(stmt, c) == SQLITE_TEXT
                                                 ? static_cast<const void*>(sqlite3_column_text16(stmt, c))
                                                 : static_cast<const void*>(sqlite3_column_value(stmt, c)));
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            if (rc != SQLITE_DONE) {
                error =
                    QString::fromUtf8(s.sql) + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db_));
                return false;
            }
        }
        return true;
    }

private:
    sqlite3* db_;
    std::map<QByteArray, sqlite3_stmt*> preparadas_;
};

// The SQLite sale beside the same statements run through the C API: a first store saves the sales
// with every statement and bound value recorded; then, sale by sale, a second store saves them
// through the program while a third, built alike, has SQLite run the recorded statements directly.
// The program's own CPU per sale is what it spends beyond the replay's.
void BM_VentaContraSqlite(benchmark::State& state) {
    const int productos = static_cast<int>(state.range(0));
    const int historial = static_cast<int>(state.range(1));
    if (!platform::db::driverHandleUsable()) {
        state.SkipWithError("el controlador de Qt no usa el SQLite de este programa");
        return;
    }
    DialogosBench dialogos;
    platform::ui::setDialogs(&dialogos);
    Tienda grabada(false, productos, historial), programa(false, productos, historial),
        replica(false, productos, historial);
    int siguiente = 0;
    const auto armar = [&siguiente, productos] { return ventaDeBench(siguiente, productos); };
    const int ventas = int(state.max_iterations);
    std::vector<TDatosVenta> datos;
    std::vector<VentaGrabada> grabadas(static_cast<size_t>(ventas));
    GrabadoraSqlite grabadora;
    grabadora.instalar(manejador(*grabada.ctx));
    TGuardaVenta guardaGrabada(*grabada.ctx);
    for (int k = 0; k < ventas; ++k) {
        datos.push_back(armar());
        grabadora.destino = &grabadas[static_cast<size_t>(k)];
        if (!guardaGrabada.GuardaVenta(datos.back()).has_value() || grabadora.fallo) {
            state.SkipWithError("no se pudo grabar la venta");
            return;
        }
    }
    grabadora.destino = nullptr;
    ReproductorSqlite reproductor(manejador(*replica.ctx));
    for (const VentaGrabada& v : grabadas)
        if (!reproductor.preparar(v)) {
            state.SkipWithError(sqlite3_errmsg(manejador(*replica.ctx)));
            return;
        }
    TGuardaVenta guarda(*programa.ctx);
    std::vector<double> cpuPrograma, cpuReplica, msPrograma, msReplica, desnudo;
    size_t k = 0;
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        programa.commitDesnudo();
        desnudo.push_back(double(reloj.nsecsElapsed()) / 1e6);
        reloj.restart();
        double cpu = cpuMs();
        const bool ok = guarda.GuardaVenta(datos[k]).has_value();
        cpuPrograma.push_back(cpuMs() - cpu);
        msPrograma.push_back(double(reloj.nsecsElapsed()) / 1e6);
        QString error = ok ? QString() : dialogos.ultimo;
        reloj.restart();
        cpu = cpuMs();
        const bool replicada = ok && reproductor.reproducir(grabadas[k], error);
        cpuReplica.push_back(cpuMs() - cpu);
        msReplica.push_back(double(reloj.nsecsElapsed()) / 1e6);
        if (!replicada) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        ++k;
    }
    if (cpuPrograma.empty())
        return;
    size_t sentencias = 0;
    for (const VentaGrabada& v : grabadas)
        sentencias += v.size();
    const double cpuP = percentil(cpuPrograma, 50), cpuR = percentil(cpuReplica, 50);
    state.counters["cpu_programa_ms"] = cpuP;
    state.counters["cpu_replica_ms"] = cpuR;
    state.counters["cpu_sobre_replica_ms"] = cpuP - cpuR;
    state.counters["mediana_programa_ms"] = percentil(msPrograma, 50);
    state.counters["mediana_replica_ms"] = percentil(msReplica, 50);
    state.counters["commit_ms"] = percentil(desnudo, 50);
    state.counters["sentencias"] = double(sentencias) / double(grabadas.size());
    std::printf("SQLite, %d productos, %d renglones antes: CPU por venta %.3f ms del programa, %.3f ms de "
                "las mismas %.1f sentencias por la API de SQLite: %.3f ms encima\n",
                productos, historial, cpuP, cpuR, double(sentencias) / double(grabadas.size()), cpuP - cpuR);
    // With BENCH_SENTENCIAS set, one sale's statements and values, to see what the replay runs.
    if (qEnvironmentVariableIsSet("BENCH_SENTENCIAS"))
        for (const SentenciaGrabada& s : grabadas.front()) {
            QStringList valores;
            for (const auto& [indice, v] : s.valores)
                valores << QStringLiteral("%1=%2").arg(indice).arg(VolcadoBench::texto(v));
            std::printf("  %s [%s]\n", s.sql.constData(), valores.join(u' ').toUtf8().constData());
        }
}
BENCHMARK(BM_VentaContraSqlite)
    ->ArgNames({"productos", "historial"})
    ->ArgsProduct({{1000, 200000}, {0, 1000000}})
    ->Iterations(1000)
    ->Unit(benchmark::kMillisecond);

void BM_GuardaVenta(benchmark::State& state, bool postgres) {
    const int productos = static_cast<int>(state.range(0));
    const int historial = static_cast<int>(state.range(1));
    if (postgres && qEnvironmentVariable("QUVO_TEST_PG") != QLatin1String("1")) {
        state.SkipWithError("PostgreSQL no disponible: pon QUVO_TEST_PG=1 y el entorno de libpq");
        return;
    }
    DialogosBench dialogos;
    platform::ui::setDialogs(&dialogos);
    Tienda tienda(postgres, productos, historial);
    TGuardaVenta guarda(*tienda.ctx);
    TiempoSqlite sqlite;
    if (!postgres && platform::db::driverHandleUsable())
        sqlite.instalar(*tienda.ctx);
    std::vector<double> ms, cpu, desnudo, sentencias, commit;
    int siguiente = 0;
    double usuario = 0, sistema = 0;
    // The server's share, which a catalogue read through would make grow with it.
    const QString cpuServidor = archivoCpuDelServidor(tienda.ctx->cnn);
    const qint64 servidorAntes = leerCpuDelServidor(cpuServidor);
    const auto armar = [&siguiente, productos] { return ventaDeBench(siguiente, productos); };
    for (auto _ : state) {
        const TDatosVenta v = armar();
        QElapsedTimer reloj;
        reloj.start();
        tienda.commitDesnudo();
        desnudo.push_back(double(reloj.nsecsElapsed()) / 1e6);
        sqlite.sentencias = sqlite.commit = 0;
        reloj.restart();
        const double cpuAntes = cpuMs();
        const auto [usuarioAntes, sistemaAntes] = usuarioYSistemaMs();
        const bool ok = guarda.GuardaVenta(v).has_value();
        ms.push_back(double(reloj.nsecsElapsed()) / 1e6);
        cpu.push_back(cpuMs() - cpuAntes);
        const auto [usuarioDespues, sistemaDespues] = usuarioYSistemaMs();
        usuario += usuarioDespues - usuarioAntes;
        sistema += sistemaDespues - sistemaAntes;
        sentencias.push_back(double(sqlite.sentencias) / 1e6);
        commit.push_back(double(sqlite.commit) / 1e6);
        if (!ok) {
            state.SkipWithError(dialogos.ultimo.toStdString().c_str());
            break;
        }
    }
    if (ms.empty())
        return;
    if (servidorAntes > 0)
        state.counters["cpu_servidor_ms"] =
            double(leerCpuDelServidor(cpuServidor) - servidorAntes) / 1e6 / double(ms.size());
    const double mediana = percentil(ms, 50), p99 = percentil(ms, 99);
    const double base = percentil(desnudo, 50), baseP99 = percentil(desnudo, 99);
    state.counters["mediana_ms"] = mediana;
    state.counters["p99_ms"] = p99;
    state.counters["commit_ms"] = base;
    state.counters["commit_p99_ms"] = baseP99;
    state.counters["veces_commit"] = mediana / base;
    state.counters["cpu_ms"] = percentil(cpu, 50);
    state.counters["usuario_ms"] = usuario / double(ms.size());
    state.counters["sistema_ms"] = sistema / double(ms.size());
    anotaMemoria(state);
    std::printf(
        "%s, %d productos, %d renglones guardados antes: %zu ventas de %d renglones, mediana %.2f ms, p99 "
        "%.2f ms; "
        "commit desnudo %.2f ms (p99 %.2f ms); la venta cuesta %.1f commits; CPU de la venta %.2f ms\n",
        postgres ? "PostgreSQL" : "SQLite", productos, historial, ms.size(), kRenglones, mediana, p99, base,
        baseP99, mediana / base, percentil(cpu, 50));
    std::printf("  CPU media por venta: %.2f ms del programa y %.2f ms del sistema\n",
                usuario / double(ms.size()), sistema / double(ms.size()));
    if (!postgres) {
        const QString archivo = tienda.ctx->cnn.target().location + QStringLiteral("-wal");
        std::printf("  registro de escritura anticipada al final: %.1f MB\n",
                    double(QFileInfo(archivo).size()) / (1024 * 1024));
    }
    if (!postgres && platform::db::driverHandleUsable())
        std::printf("  de ella, SQLite: sentencias %.2f ms y COMMIT %.2f ms, juntos %.1f commits desnudos; "
                    "p99 sentencias %.2f ms, COMMIT %.2f ms\n",
                    percentil(sentencias, 50), percentil(commit, 50),
                    (percentil(sentencias, 50) + percentil(commit, 50)) / base, percentil(sentencias, 99),
                    percentil(commit, 99));
    volcarVentas(
        tienda,
        QStringLiteral("ventas_%1_%2_%3").arg(postgres ? "pg" : "sqlite").arg(productos).arg(historial),
        historial);
    if (!postgres && platform::db::driverHandleUsable()) {
        const QVariant h = tienda.ctx->cnn.database().driver()->handle();
        sqlite3* db = *static_cast<sqlite3* const*>(h.constData());
        std::printf("  venta:\n");
        paginasPorVenta(
            tienda, db, [&] { guarda.GuardaVenta(armar()); }, 50);
        std::printf("  commit desnudo:\n");
        paginasPorVenta(
            tienda, db, [&] { tienda.commitDesnudo(); }, 50);
    }
}
BENCHMARK_CAPTURE(BM_GuardaVenta, SQLite, false)
    ->ArgsProduct({{1000, 50000, 200000}, {0, 1000000}})
    ->Iterations(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GuardaVenta, PostgreSQL, true)
    ->ArgsProduct({{1000, 50000, 200000}, {0, 1000000}})
    ->Iterations(1000)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // As the program starts.
    platform::Clock::keepSystemZoneLoaded();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

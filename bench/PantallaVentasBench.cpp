// One scan on the sales screen over a SQLite catalogue of 200,000 products: a barcode, an Id, a
// weight label, and a repeated product merged into its line of a 100-line ticket. The screen is
// an offscreen window driven through ProcesarCodigo. Prints its figures; not part of the tests.
#include "DialogosBench.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "sales/FrmVentas.h"
#include "sales/RegistrarVentas.h"
#include "shell/FrmPrincipal.h"
#include "shell/Instalacion.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace {

constexpr int kProductos = 200000;

QString barras(int id) {
    return QStringLiteral("750%1").arg(id, 10, 10, QLatin1Char('0'));
}

struct Mostrador {
    QTemporaryDir dir;
    DialogosBench dialogos;
    std::unique_ptr<TFrmPrincipal> p;

    Mostrador() {
        platform::ui::setDialogs(&dialogos);
        TOpcionesInstalacion op;
        op.raiz = dir.path() + QStringLiteral("/QUVO_Tendalo_8/");
        CrearInstalacion(op);
        p = std::make_unique<TFrmPrincipal>();
        p->RutaInstalacion = op.raiz;
        p->RutaSistema = op.raiz;
        if (!p->FormCreate(nullptr))
            throw std::runtime_error("arranque");
        RegistrarVentas(*p);
        p->EstablecerUsuario(1, QStringLiteral("ADMIN"));
        p->ConfIVA = 16;
        p->ConfInventarios = 1;
        p->PLUAct = 1;
        p->PLULong = 13;
        p->PLUIdLong = 2;
        p->PLUIdId = 20;
        p->PLUPLUPos = 3;
        p->PLUPLULong = 5;
        p->PLUPesoPos = 8;
        p->PLUPesoEnt = 2;
        p->PLUPesoLong = 5;

        platform::db::Transaction t(p->cnn);
        QSqlQuery q(p->cnn.database());
        q.prepare(QStringLiteral(
            "INSERT INTO Tbl_App_Productos (Id, Nombre, Precio1, Costo, CodigoDeBarras, CodigoProveedor, "
            "TipoProducto, Grabable, IEPS, Existencia, Inactivo, TasaCero) VALUES (:id, :nombre, :p1, "
            ":costo, "
            ":barras, :proveedor, 2, TRUE, :ieps, 1000000, FALSE, FALSE)"));
        for (int id = 1; id <= kProductos; ++id) {
            q.bindValue(QStringLiteral(":id"), id);
            q.bindValue(QStringLiteral(":nombre"), QStringLiteral("Producto de prueba %1").arg(id));
            q.bindValue(QStringLiteral(":p1"), 10.0 + id % 500);
            q.bindValue(QStringLiteral(":costo"), 7.0 + id % 500);
            q.bindValue(QStringLiteral(":barras"), barras(id));
            q.bindValue(QStringLiteral(":proveedor"), QStringLiteral("PRV-%1").arg(id));
            q.bindValue(QStringLiteral(":ieps"), id % 7 == 0 ? 8.0 : 0.0);
            if (!q.exec())
                throw std::runtime_error("carga del catálogo");
        }
        t.commit();
        platform::db::exec(p->cnn, QStringLiteral("ANALYZE"));
        p->show();
    }

    // A fresh sales window with `lineas` lines of distinct products already on the ticket.
    TFrmVentas* ventana(int lineas) {
        if (FrmVentas) {
            FrmVentas->EnProceso = false;
            delete FrmVentas.data();
        }
        AcVentasExecute(*p);
        TFrmVentas* v = FrmVentas;
        for (int i = 1; i <= lineas; ++i)
            v->ProcesarCodigo(QString::number(i * 1000), 1);
        return v;
    }
};

// Made inside main and freed before the application, as every window must be.
std::unique_ptr<Mostrador> elMostrador;

Mostrador& mostrador() {
    if (!elMostrador)
        elMostrador = std::make_unique<Mostrador>();
    return *elMostrador;
}

// Refusals shown during the run: a scan that was refused measured nothing.
void contarMensajes(benchmark::State& state, int antes) {
    state.counters["rechazos"] = mostrador().dialogos.mensajes - antes;
}

int siguienteId() {
    static std::mt19937 gen(42);
    static std::uniform_int_distribution<int> dist(1, kProductos);
    return dist(gen);
}

// Keeps the ticket from growing without end: a long ticket would measure another thing.
void vaciarCada(TFrmVentas* v, int lineas) {
    if (v->RowCount() > lineas + 2)
        v->ReiniciarVentas();
}

void BM_EscaneoCodigoDeBarras(benchmark::State& state) {
    TFrmVentas* v = mostrador().ventana(0);
    const int antes = mostrador().dialogos.mensajes;
    for (auto _ : state) {
        v->ProcesarCodigo(barras(siguienteId()), 1);
        state.PauseTiming();
        vaciarCada(v, 20);
        state.ResumeTiming();
    }
    contarMensajes(state, antes);
}
BENCHMARK(BM_EscaneoCodigoDeBarras)->Unit(benchmark::kMillisecond);

void BM_EscaneoId(benchmark::State& state) {
    TFrmVentas* v = mostrador().ventana(0);
    const int antes = mostrador().dialogos.mensajes;
    for (auto _ : state) {
        v->ProcesarCodigo(QString::number(siguienteId()), 1);
        state.PauseTiming();
        vaciarCada(v, 20);
        state.ResumeTiming();
    }
    contarMensajes(state, antes);
}
BENCHMARK(BM_EscaneoId)->Unit(benchmark::kMillisecond);

// The scan as the cashier sees it: the events it leaves (the grid's layout, the line brought into
// sight) run and the grid is painted.
void BM_EscaneoYRepintado(benchmark::State& state) {
    TFrmVentas* v = mostrador().ventana(0);
    const int antes = mostrador().dialogos.mensajes;
    for (auto _ : state) {
        v->ProcesarCodigo(barras(siguienteId()), 1);
        QCoreApplication::processEvents();
        v->grid->viewport()->repaint();
        state.PauseTiming();
        vaciarCada(v, 20);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    contarMensajes(state, antes);
}
BENCHMARK(BM_EscaneoYRepintado)->Unit(benchmark::kMillisecond);

// "20" + five-digit product + weight 01.500.
void BM_EscaneoEtiquetaDePeso(benchmark::State& state) {
    TFrmVentas* v = mostrador().ventana(0);
    const int antes = mostrador().dialogos.mensajes;
    for (auto _ : state) {
        const QString etiqueta =
            QStringLiteral("20") +
            QStringLiteral("%1").arg(siguienteId() % 99999 + 1, 5, 10, QLatin1Char('0')) +
            QStringLiteral("015005");
        v->ProcesarCodigo(etiqueta, 1);
        state.PauseTiming();
        vaciarCada(v, 20);
        state.ResumeTiming();
    }
    contarMensajes(state, antes);
}
BENCHMARK(BM_EscaneoEtiquetaDePeso)->Unit(benchmark::kMillisecond);

// The repeated product adds to its line and the whole ticket is recomputed.
void BM_EscaneoSumadoEnTicketDe100(benchmark::State& state) {
    mostrador().p->ConfSumarProductos = QStringLiteral("1");
    TFrmVentas* v = mostrador().ventana(100);
    const int antes = mostrador().dialogos.mensajes;
    for (auto _ : state)
        v->ProcesarCodigo(barras(50 * 1000), 1);
    contarMensajes(state, antes);
    mostrador().p->ConfSumarProductos = QStringLiteral("0");
    if (v->RowCount() != 102)
        state.SkipWithError("la línea no se sumó");
}
BENCHMARK(BM_EscaneoSumadoEnTicketDe100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    mostrador();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    elMostrador.reset();
    return 0;
}

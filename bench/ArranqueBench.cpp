// The program's start to its login window: from starting the process to the X server mapping the
// window titled "Acceso Morbix", on a demo installation (SQLite, the sample shop) of its own, and to
// the first window it maps (the splash). Each start is killed once its login is up; two starts warm
// the caches first. Needs an X server without a window manager: run it under `xvfb-run -a`.
// The program is the one built beside this benchmark unless QUVO_ARRANQUE_PROGRAMA names another
// (an older build to compare with); the installation is made by the quvo_crear_instalacion beside
// the program, so each build starts on the databases it knows, and is given one SAT product key
// besides the generic one, as a shop that loaded the catalogue has: without it every start stops on
// the notice that the catalogue is missing. Besides the time, it prints the processor time each
// start took (until it was killed, a moment after its login is up), which a busy machine inflates
// less. Not part of the tests.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <sys/resource.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

const QByteArray kTituloAcceso = QByteArrayLiteral("Acceso Morbix");
constexpr int kEsperaMaximaMs = 60000;
constexpr int kArranquesDeCalentamiento = 2;

double mediana(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QByteArray titulo(xcb_connection_t* x, xcb_window_t ventana) {
    const xcb_get_property_cookie_t c =
        xcb_get_property(x, 0, ventana, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(xcb_get_property_reply(x, c, nullptr),
                                                                      &std::free);
    if (!r)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(r.get())),
                      xcb_get_property_value_length(r.get()));
}

struct Arranque {
    double primeraVentanaMs = -1;
    double accesoMs = -1;
    double procesadorMs = 0;
};

// Processor time, user and system, of the children this process has waited for.
double procesadorDeHijosMs() {
    rusage r{};
    getrusage(RUSAGE_CHILDREN, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 +
           double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

// Watches every window mapped on the screen's root: a program's top-level windows, without a window
// manager to put frames around them.
class Observador {
public:
    Observador() : x_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(x_))
            return;
        raiz_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
        const uint32_t mascara = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(x_, raiz_, XCB_CW_EVENT_MASK, &mascara);
        xcb_flush(x_);
    }
    ~Observador() { xcb_disconnect(x_); }
    Observador(const Observador&) = delete;
    Observador& operator=(const Observador&) = delete;

    bool conectado() const { return !xcb_connection_has_error(x_); }

    void descartarPendientes() {
        while (xcb_generic_event_t* e = xcb_poll_for_event(x_))
            std::free(e);
    }

    // Waits for the login window; false when it did not come or the program ended first.
    bool esperarAcceso(const QElapsedTimer& desde, QProcess& programa, Arranque& a) {
        while (desde.elapsed() < kEsperaMaximaMs) {
            if (programa.state() == QProcess::NotRunning)
                return false;
            pollfd pf{xcb_get_file_descriptor(x_), POLLIN, 0};
            while (xcb_generic_event_t* e = xcb_poll_for_event(x_)) {
                const bool mapa = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
                const xcb_window_t ventana = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
                std::free(e);
                if (!mapa)
                    continue;
                const double ms = double(desde.nsecsElapsed()) / 1e6;
                if (a.primeraVentanaMs < 0)
                    a.primeraVentanaMs = ms;
                if (titulo(x_, ventana) == kTituloAcceso) {
                    a.accesoMs = ms;
                    return true;
                }
            }
            if (xcb_connection_has_error(x_))
                return false;
            poll(&pf, 1, 50);
            // Lets QProcess notice a program that ended.
            programa.waitForFinished(0);
        }
        return false;
    }

private:
    xcb_connection_t* x_;
    xcb_window_t raiz_ = 0;
};

// A key of the SAT catalogue other than the generic one, in the installation's "Ane" database.
QString cargarUnaClaveSAT(const QString& raiz) {
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ane"));
        db.setDatabaseName(raiz + QStringLiteral("/Compartido/QUVO_Ane_Tendalo.db"));
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("INSERT INTO Tbl_SAT_ClavesProductosYServicios (ClaveProdServ, "
                                     "Descripcion) VALUES (:clave, :descripcion)"));
            q.bindValue(QStringLiteral(":clave"), QStringLiteral("50131700"));
            q.bindValue(QStringLiteral(":descripcion"), QStringLiteral("Productos lácteos y huevos"));
            if (!q.exec())
                error = q.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ane"));
    return error;
}

QString programaMedido() {
    const QString otro = qEnvironmentVariable("QUVO_ARRANQUE_PROGRAMA");
    return otro.isEmpty() ? QStringLiteral(QUVO_PROGRAMA) : otro;
}

bool arrancar(Observador& obs, const QProcessEnvironment& env, Arranque& a) {
    QProcess programa;
    programa.setProcessEnvironment(env);
    programa.setStandardOutputFile(QProcess::nullDevice());
    programa.setStandardErrorFile(QProcess::nullDevice());
    obs.descartarPendientes();
    const double antes = procesadorDeHijosMs();
    QElapsedTimer t;
    t.start();
    programa.start(programaMedido(), {});
    const bool visto = obs.esperarAcceso(t, programa, a);
    programa.kill();
    programa.waitForFinished(10000);
    a.procesadorMs = procesadorDeHijosMs() - antes;
    return visto;
}

void BM_ArranqueHastaAcceso(benchmark::State& state) {
    Observador obs;
    if (!obs.conectado()) {
        state.SkipWithError("sin servidor X: córralo con xvfb-run -a");
        return;
    }
    const QString programa = programaMedido();
    if (!QFileInfo::exists(programa)) {
        state.SkipWithError(qPrintable(QStringLiteral("no existe ") + programa));
        return;
    }
    QTemporaryDir raiz;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUVO_HOME"), raiz.path() + u'/');
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    {
        QProcess crear;
        crear.setProcessEnvironment(env);
        crear.setProcessChannelMode(QProcess::MergedChannels);
        crear.start(QFileInfo(programa).dir().filePath(QStringLiteral("quvo_crear_instalacion")),
                    {QStringLiteral("--demo")});
        if (!crear.waitForFinished(120000) || crear.exitCode() != 0) {
            state.SkipWithError(qPrintable(QStringLiteral("no se creó la instalación de demostración: ") +
                                           QString::fromLocal8Bit(crear.readAll())));
            return;
        }
    }
    if (const QString error = cargarUnaClaveSAT(raiz.path()); !error.isEmpty()) {
        state.SkipWithError(qPrintable(QStringLiteral("no se cargó la clave SAT: ") + error));
        return;
    }
    for (int i = 0; i < kArranquesDeCalentamiento; ++i) {
        Arranque a;
        if (!arrancar(obs, env, a)) {
            state.SkipWithError("el programa no mostró su ventana de acceso");
            return;
        }
    }
    std::vector<double> primera, acceso, procesador;
    for (auto _ : state) {
        Arranque a;
        if (!arrancar(obs, env, a)) {
            state.SkipWithError("el programa no mostró su ventana de acceso");
            return;
        }
        primera.push_back(a.primeraVentanaMs);
        acceso.push_back(a.accesoMs);
        procesador.push_back(a.procesadorMs);
        state.SetIterationTime(a.accesoMs / 1e3);
    }
    state.counters["primera_ventana_ms"] = mediana(primera);
    state.counters["acceso_ms"] = mediana(acceso);
    state.counters["procesador_ms"] = mediana(procesador);
    std::printf("%s: hasta la primera ventana mediana %.1f ms; hasta la ventana de acceso mediana %.1f ms; "
                "procesador mediana %.1f ms (%zu arranques)\n",
                qPrintable(programa), mediana(primera), mediana(acceso), mediana(procesador), acceso.size());
}

BENCHMARK(BM_ArranqueHastaAcceso)->Iterations(16)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The installation's database is written through Qt's SQL driver, which needs the application.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

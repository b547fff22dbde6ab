// The workbook reader's memory on a 65,535 x 60 sheet (3.9 million cells, every row full): the
// reader program's peak resident memory per cell, and the program's that takes the sheet (its peak
// while it reads and what it keeps). QUVO_LECTOR_XLS names another build's reader, to compare;
// BENCH_FILAS and BENCH_COLUMNAS set another size. Not part of the tests.
#include "admin/LectorXls.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int tamanoBench(const char* variable, int porOmision) {
    const int n = qEnvironmentVariableIntValue(variable);
    return n > 0 ? n : porOmision;
}

const int kFilas = tamanoBench("BENCH_FILAS", 65535);
const int kColumnas = tamanoBench("BENCH_COLUMNAS", 60);

// Texts, numbers and texts by turns, with python3-xlwt, once for the whole run.
const QString& libroBench() {
    static QTemporaryDir dir;
    static const QString ruta = [] {
        const QString r = dir.filePath(QStringLiteral("enorme.xls"));
        const QString script = QStringLiteral("import sys, xlwt\n"
                                              "filas, columnas = %1, %2\n"
                                              "l = xlwt.Workbook(encoding='utf-8')\n"
                                              "h = l.add_sheet('Hoja')\n"
                                              "for c in range(columnas):\n"
                                              "    h.write(0, c, 'Col%d' % c)\n"
                                              "for r in range(1, filas):\n"
                                              "    f = h.row(r)\n"
                                              "    for c in range(columnas):\n"
                                              "        f.write(c, 'T%d-%d' % (r, c) if c % 3 == 0 else r * "
                                              "1.5 + c if c % 3 == 1 else 'Texto %d' % c)\n"
                                              "    if r % 1000 == 0:\n"
                                              "        h.flush_row_data()\n"
                                              "l.save('%3')\n")
                                   .arg(kFilas)
                                   .arg(kColumnas)
                                   .arg(r);
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script});
        p.waitForFinished(-1);
        return r;
    }();
    return ruta;
}

QString lectorBench() {
    const QString otro = qEnvironmentVariable("QUVO_LECTOR_XLS");
    return otro.isEmpty() ? QStringLiteral(QUVO_LECTOR_XLS_COMPILADO) : otro;
}

double celdasBench() {
    return static_cast<double>(kFilas) * kColumnas;
}

// The reader program alone, under no limit: its peak resident memory (the kernel's count for
// the child) over the sheet's cells.
void BM_LectorXlsMemoriaPorCelda(benchmark::State& state) {
    const QByteArray programa = QFile::encodeName(lectorBench());
    const QByteArray ruta = QFile::encodeName(libroBench());
    long picoKb = 0;
    int estado = -1;
    for (auto _ : state) {
        const pid_t hijo = fork();
        if (hijo == 0) {
            if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr))
                _exit(127);
            execl(programa.constData(), programa.constData(), "leer", ruta.constData(), "0",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        rusage uso{};
        wait4(hijo, &estado, 0, &uso);
        picoKb = uso.ru_maxrss;
    }
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        state.SkipWithError("the reader did not read the sheet");
    state.counters["celdas"] = celdasBench();
    state.counters["pico_MB"] = static_cast<double>(picoKb) / 1024;
    state.counters["bytes_por_celda"] = static_cast<double>(picoKb) * 1024 / celdasBench();
}
BENCHMARK(BM_LectorXlsMemoriaPorCelda)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A line of /proc/self/status, in kB.
long estadoKb(const char* campo) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray linea; !(linea = f.readLine()).isEmpty();)
        if (linea.startsWith(campo))
            return linea.mid(static_cast<qsizetype>(strlen(campo))).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The program's side: what it takes while the reader's output comes and is unpacked, and what it
// keeps of the sheet the imports then walk.
void BM_LectorXlsProgramaPorCelda(benchmark::State& state) {
    const QString ruta = libroBench();
    TProgramaXls programa = LectorXlsInstalado();
    programa.programa = lectorBench();
    programa.memoria = 8LL << 30; // a former reader past 1 GiB still measures the program's side
    long antes = 0, pico = 0, despues = 0;
    for (auto _ : state) {
        antes = estadoKb("VmRSS:");
        QFile hwm(QStringLiteral("/proc/self/clear_refs"));
        if (hwm.open(QIODevice::WriteOnly))
            hwm.write("5"); // the peak starts again from here
        hwm.close();
        const THojaXls h = TLectorXls(ruta, programa).Hoja(0);
        pico = estadoKb("VmHWM:");
        despues = estadoKb("VmRSS:");
        benchmark::DoNotOptimize(h.Filas.size());
    }
    state.counters["pico_bytes_por_celda"] = static_cast<double>(pico - antes) * 1024 / celdasBench();
    state.counters["guardados_bytes_por_celda"] = static_cast<double>(despues - antes) * 1024 / celdasBench();
}
BENCHMARK(BM_LectorXlsProgramaPorCelda)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#pragma once

#include <QFile>

#include <benchmark/benchmark.h>

// A figure of the process's own status (VmRSS:, VmHWM:), in MiB; 0 where the system keeps none.
inline double memoriaMiB(const char* campo) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith(campo))
            return linea.mid(static_cast<qsizetype>(qstrlen(campo)))
                       .trimmed()
                       .split(' ')
                       .value(0)
                       .toDouble() /
                   1024;
    return 0;
}

// The process's resident memory after the case and its peak so far, beside the case's times: the
// catalogues and connections a run keeps open count in both, as they would in a till.
inline void anotaMemoria(benchmark::State& state) {
    state.counters["rss_mb"] = memoriaMiB("VmRSS:");
    state.counters["pico_mb"] = memoriaMiB("VmHWM:");
}

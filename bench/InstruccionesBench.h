#pragma once

#include <benchmark/benchmark.h>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define QUVO_CALLGRIND 1
#endif

// The instructions of what a benchmark measures, its set-up left out: under callgrind (run by
// bench/instrucciones, which starts it without instrumentation) they are counted while this lives
// and written out under `nombre` with the iterations run, which bench/instrucciones divides by.
// Instructions count the same however busy the machine is, where times do not. Without valgrind
// this costs nothing.
class InstruccionesBench {
public:
    InstruccionesBench(benchmark::State& state, std::string nombre)
        : state_(state), nombre_(std::move(nombre)) {
#ifdef QUVO_CALLGRIND
        if (RUNNING_ON_VALGRIND) {
            CALLGRIND_START_INSTRUMENTATION;
            CALLGRIND_ZERO_STATS;
        }
#endif
    }
    ~InstruccionesBench() {
#ifdef QUVO_CALLGRIND
        if (RUNNING_ON_VALGRIND) {
            const std::string marca = "quvo " + nombre_ + ' ' + std::to_string(state_.iterations());
            CALLGRIND_DUMP_STATS_AT(marca.c_str());
            CALLGRIND_STOP_INSTRUMENTATION;
        }
#endif
    }
    InstruccionesBench(const InstruccionesBench&) = delete;
    InstruccionesBench& operator=(const InstruccionesBench&) = delete;

private:
    benchmark::State& state_;
    std::string nombre_;
};

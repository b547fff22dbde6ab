#pragma once

#include "shell/Arranque.h"
#include "shell/Contexto.h"
#include "shell/Instalacion.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

// A new installation for one benchmark run: SQLite files in a temporary folder, or databases on
// the PostgreSQL server of the libpq environment, named by `nombre` and this process, and dropped
// afterwards.
struct TiendaBench {
    QTemporaryDir dir;
    std::unique_ptr<TContexto> ctx;
    QString prefijo;

    TiendaBench(bool postgres, const QString& nombre) {
        TOpcionesInstalacion op;
        op.raiz = dir.path() + QStringLiteral("/QUVO_Tendalo_8/");
        op.postgres = postgres;
        if (postgres)
            op.prefijoPostgres = prefijo =
                nombre + QString::number(QCoreApplication::applicationPid()) + u'_';
        CrearInstalacion(op);
        ctx = std::make_unique<TContexto>();
        ctx->RutaInstalacion = ctx->RutaSistema = op.raiz;
        ctx->PrefijoPostgres = prefijo;
        AbrirConexiones(*ctx);
        CargarContexto(*ctx);
    }
    ~TiendaBench() {
        ctx.reset();
        if (!prefijo.isEmpty())
            BorrarBasesPostgres(prefijo);
    }
    TiendaBench(const TiendaBench&) = delete;
    TiendaBench& operator=(const TiendaBench&) = delete;
};

// Runs the registered benchmarks with a screen to draw on (offscreen unless one is set): reports
// and documents are drawn to pages.
inline int CorreConPantalla(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

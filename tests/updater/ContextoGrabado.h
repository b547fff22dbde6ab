#pragma once

#include "updater/Pasos.h"

#include <QStringList>

namespace prueba {

// An update context on a set of open databases that records what the run would show.
struct ContextoGrabado {
    actualizador::ContextoActualizacion ctx;
    QStringList bitacora;
    int avances = 0;

    ContextoGrabado(platform::db::Connection& cnn, platform::db::Connection& cnnCom, const QString& version) {
        ctx.cnn = &cnn;
        ctx.cnnCom = &cnnCom;
        ctx.versionSistema = version;
        ctx.addLog = [this](const QString& m) { bitacora << m; };
        ctx.avanzar = [this] { ++avances; };
    }
};

} // namespace prueba

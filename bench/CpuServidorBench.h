#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"

#include <QFile>

// Where the server's backend of `cnn` keeps its CPU time, when the server runs on this machine;
// empty on SQLite.
inline QString archivoCpuDelServidor(platform::db::Connection& cnn) {
    if (cnn.engine() != platform::db::Engine::PostgreSQL)
        return {};
    return QStringLiteral("/proc/%1/schedstat")
        .arg(platform::db::scalar(cnn, QStringLiteral("SELECT pg_backend_pid()")).toInt());
}

// The CPU time in that file, in nanoseconds (0 when there is none): the client's CPU column leaves
// it out.
inline qint64 leerCpuDelServidor(const QString& archivo) {
    QFile f(archivo);
    if (archivo.isEmpty() || !f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().split(' ').value(0).toLongLong();
}

inline qint64 cpuDelServidor(platform::db::Connection& cnn) {
    return leerCpuDelServidor(archivoCpuDelServidor(cnn));
}

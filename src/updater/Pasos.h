#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <functional>

namespace actualizador {

// Kind of a change note on the welcome page, in the order the grid shows them.
enum class TTipoDescripcion { QVD_Mejora, QVD_Correcion, QVD_ActualizacionSAT, QVD_InicioVersion };

// Adds one change note (the window's DescAdd).
using DescAdd = std::function<void(const QString& resumen, const QString& mensaje, const QString& infoAct,
                                   TTipoDescripcion tipo)>;

// What the update steps need of the run for one database set.
struct ContextoActualizacion {
    platform::db::Connection* cnn =
        nullptr; // the company's main database, or the workstation's configuration
    platform::db::Connection* cnnCom = nullptr; // its Com database
    bool estacionCliente = false;               // cnn is a client workstation's configuration database
    QString versionSistema;                     // the version the database carries ("6.0" when forced)
    QString raizInstalacion;                    // the installation root
    QString carpetaEmpresa;                     // the company's folder below the root (empty: the principal)
    QString tmpSql;                             // the statement being run, for the log
    std::function<void(const QString&)> addLog;
    std::function<void()> avanzar; // the progress bar, once per step
    bool fallo = false;            // a statement failed: the version must not be stamped
};

// Compares dotted version numbers ("8.10" > "8.9", "10.2" > "8.1"); <0, 0 or >0.
int CompararVersiones(const QString& a, const QString& b);

// Runs every update step on one database set, each once; leaves ctx.fallo set when any failed.
void LlamarActualizaciones(ContextoActualizacion& ctx);

// The change notes of every version newer than `versionSistema`.
void MostrarDescripcionesDe(const QString& versionSistema, const DescAdd& descAdd);

} // namespace actualizador

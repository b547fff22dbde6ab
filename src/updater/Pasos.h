#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"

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
    platform::db::Connection* cnnAne = nullptr; // the installation's Ane database (the SAT catalogues)
    bool estacionCliente = false;               // cnn is a client workstation's configuration database
    QString versionSistema;                     // the version the database carries ("6.0" when forced)
    QString raizInstalacion;                    // the installation root
    QString carpetaEmpresa;                     // the company's folder below the root (empty: the principal)
    QString tmpSql;                             // the statement being run, for the log
    std::function<void(const QString&)> addLog;
    std::function<void()> avanzar;              // the progress bar, once per step
    bool fallo = false;                         // a statement failed: the version must not be stamped
    std::function<void(const QString&)> estado; // the status line, when the window shows one
};

// Compares dotted version numbers ("8.10" > "8.9", "10.2" > "8.1"); <0, 0 or >0.
int CompararVersiones(const QString& a, const QString& b);

// Runs every update step on one database set, each once; leaves ctx.fallo set when any failed.
void LlamarActualizaciones(ContextoActualizacion& ctx);

// The change notes of every version newer than `versionSistema`.
void MostrarDescripcionesDe(const QString& versionSistema, const DescAdd& descAdd);

// Whether a step of version `version` has work on a database of ctx.versionSistema.
bool VersionAnterior(const ContextoActualizacion& ctx, const QString& version);

// One guarded group of a step: `trabajo` runs in a transaction of its own on `cnn`; when it
// fails the group is rolled back, " - Error en el proceso " + proceso + "; " + texto is logged,
// ctx.fallo is set and false returned, and the step goes on with its next group.
bool PasoGuardado(ContextoActualizacion& ctx, platform::db::Connection& cnn, int proceso,
                  const QString& texto, const std::function<void()>& trabajo);

// Runs one statement of a step, keeping its text in ctx.tmpSql for the log.
void EjecutarPaso(ContextoActualizacion& ctx, platform::db::Connection& cnn, const QString& sql,
                  const platform::db::Params& params = {});

// Gives module `id` its caption and parent, adding the row when missing (upsert by Id).
void GuardarModulo(ContextoActualizacion& ctx, platform::db::Connection& cnn, int id, const QString& nombre,
                   int padre);
// Adds setting row `id` of Tbl_App_Configuracion with its first value, unless the row is there:
// a shop's value is never overwritten.
void AgregarConfiguracion(ContextoActualizacion& ctx, platform::db::Connection& cnn, int id,
                          const QString& nombre, const QString& valor);
// Grants `modulo` to `usuario` unless the user already holds it.
void ConcederModulo(ContextoActualizacion& ctx, platform::db::Connection& cnn, int usuario, int modulo);

// The steps, each run once per database set and each advancing the progress once.
void Act_8_1(ContextoActualizacion& ctx);
// What a new step starts from; never called.
void Act_MACHOTE(ContextoActualizacion& ctx);
// Change notes of version 8.1.
void ActDesc_8_1(const QString& versionSistema, const DescAdd& descAdd);

// After the versioned steps: the main (or configuration), Com and Ane databases brought up to
// today's schema, the authority's catalogue rows the Ane database lacks added, and the factory
// templates the installation lacks copied in.
void CompletarInstalacion(ContextoActualizacion& ctx);

} // namespace actualizador

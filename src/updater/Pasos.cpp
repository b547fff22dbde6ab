/*
 * Brings one database set up to date in two stages: the versioned step, guarded by the version the
 * database carries, then a completion pass that runs whatever that version is. The work shares one
 * ContextoActualizacion, which carries the connections, the callbacks, the text of the last
 * statement and the failure flag. EjecutarPaso stores a statement before running it, and
 * PasoGuardado turns an exception into a rollback, a log line and ctx.fallo, so a failed group
 * does not stop the ones after it. The change notes use the same version comparison but touch no
 * database.
 */
#include "updater/Pasos.h"

#include "platform/core/Log.h"
#include "platform/db/Transaction.h"
#include "schema/SatCatalogues.h"
#include "schema/Schema.h"
#include "shell/CreditosFacturados.h"
#include "shell/Instalacion.h"
#include "updater/ActualizarEsquema.h"

#include <QStringList>
#include <stdexcept>

using namespace platform::db;

namespace actualizador {

namespace {

// The three callbacks are optional. Calling an empty std::function throws std::bad_function_call,
// which inside a group would count as a failed statement, so each helper tests its callback first.
void log(ContextoActualizacion& ctx, const QString& mensaje) {
    if (ctx.addLog)
        ctx.addLog(mensaje);
}

void estado(ContextoActualizacion& ctx, const QString& texto) {
    if (ctx.estado)
        ctx.estado(texto);
}

void avanzar(ContextoActualizacion& ctx) {
    if (ctx.avanzar)
        ctx.avanzar();
}

} // namespace

int CompararVersiones(const QString& a, const QString& b) {
    return schema::compareVersions(a, b);
}

bool VersionAnterior(const ContextoActualizacion& ctx, const QString& version) {
    return CompararVersiones(ctx.versionSistema, version) < 0;
}

void EjecutarPaso(ContextoActualizacion& ctx, Connection& cnn, const QString& sql, const Params& params) {
    // Stored before the call, because exec reports a failure by throwing and the handler in
    // PasoGuardado needs the text of the statement that failed.
    ctx.tmpSql = sql;
    exec(cnn, sql, params);
}

bool PasoGuardado(ContextoActualizacion& ctx, Connection& cnn, int proceso, const QString& texto,
                  const std::function<void()>& trabajo) {
    try {
        // The transaction lives inside the try block, so unwinding destroys it, uncommitted,
        // before the handler logs anything. A plain return from trabajo counts as success and
        // commits.
        Transaction tx(cnn);
        trabajo();
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        platform::logWarning(QStringLiteral("Actualizador"),
                             ctx.tmpSql + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        // Only the prefix goes through arg(); texto is appended afterwards, so a percent sign in
        // it cannot be taken for a placeholder.
        log(ctx, QStringLiteral(" - Error en el proceso %1; ").arg(proceso) + texto);
        ctx.fallo = true;
        return false;
    }
}

void GuardarModulo(ContextoActualizacion& ctx, Connection& cnn, int id, const QString& nombre, int padre) {
    const Params p{
        {QStringLiteral("id"), id}, {QStringLiteral("nombre"), nombre}, {QStringLiteral("padre"), padre}};
    ctx.tmpSql = QStringLiteral("UPDATE Tbl_App_Modulos SET Nombre = :nombre, Padre = :padre WHERE Id = :id");
    // The update goes first and its row count tells whether the module exists; 0 leads to the
    // insert. The text is stored by hand because this call needs execCount instead of
    // EjecutarPaso.
    if (execCount(cnn, ctx.tmpSql, p) > 0)
        return;
    EjecutarPaso(
        ctx, cnn,
        QStringLiteral("INSERT INTO Tbl_App_Modulos (Id, Nombre, Padre) VALUES (:id, :nombre, :padre)"), p);
    // The row took its number by hand: the next new module must not take it again.
    if (const QString resync =
            cnn.dialect().resyncAutoId(QStringLiteral("Tbl_App_Modulos"), QStringLiteral("Id"));
        !resync.isEmpty())
        EjecutarPaso(ctx, cnn, resync);
}

void AgregarConfiguracion(ContextoActualizacion& ctx, Connection& cnn, int id, const QString& nombre,
                          const QString& valor) {
    // A conflict on Id leaves the existing name and value as they are. The resync below is tried
    // in both cases, and skipped when the dialect returns no statement for it.
    EjecutarPaso(
        ctx, cnn,
        QStringLiteral("INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (:id, :nombre, :valor) "
                       "ON CONFLICT (Id) DO NOTHING"),
        {{QStringLiteral("id"), id}, {QStringLiteral("nombre"), nombre}, {QStringLiteral("valor"), valor}});
    if (const QString resync =
            cnn.dialect().resyncAutoId(QStringLiteral("Tbl_App_Configuracion"), QStringLiteral("Id"));
        !resync.isEmpty())
        EjecutarPaso(ctx, cnn, resync);
}

void ConcederModulo(ContextoActualizacion& ctx, Connection& cnn, int usuario, int modulo) {
    // The test and the insert are one statement, keyed on user and module, so running a step twice
    // leaves a single row; a permission already held keeps its Opcion.
    EjecutarPaso(
        ctx, cnn,
        QStringLiteral("INSERT INTO Tbl_App_Permisos (Usuario, Modulo, Opcion) SELECT :usuario, :modulo, 0 "
                       "WHERE NOT EXISTS (SELECT 1 FROM Tbl_App_Permisos WHERE Usuario = :usuario AND "
                       "Modulo = :modulo)"),
        {{QStringLiteral("usuario"), usuario}, {QStringLiteral("modulo"), modulo}});
}

void Act_8_1(ContextoActualizacion& ctx) {
    if (VersionAnterior(ctx, QStringLiteral("8.1")) && ctx.cnn) {
        log(ctx, QStringLiteral("Agregando registros nuevos"));
        // The new modules are written by number, so nothing is counted or padded here.
        log(ctx, QStringLiteral("Registros nuevos agregados"));
        log(ctx, QStringLiteral("Actualizando nuevos agregados"));
        PasoGuardado(ctx, *ctx.cnn, 7, QStringLiteral("No se pudo agregar valores a la tabla de modulos"),
                     [&] {
                         // Module 414 is written before 415, which names it as parent, and each is
                         // granted to user 1. The four calls share one transaction, so neither
                         // module stays without the other.
                         GuardarModulo(ctx, *ctx.cnn, 414, QStringLiteral("Reportes IA"), 0);
                         ConcederModulo(ctx, *ctx.cnn, 1, 414);
                         GuardarModulo(ctx, *ctx.cnn, 415, QStringLiteral("Reporte de Diagnóstico"), 414);
                         ConcederModulo(ctx, *ctx.cnn, 1, 415);
                     });
        log(ctx, QStringLiteral("Actualizando Tablas"));
        const auto crear = [&] {
            // Thrown inside the group so that an absent Com database is logged and marks the run
            // as failed, just as a failing statement does.
            if (!ctx.cnnCom)
                throw std::runtime_error("no Com database");
            estado(ctx, QStringLiteral("Creando Tabla Tbl_IA_Diagnostico..."));
            const schema::Table* t = schema::findTable(QStringLiteral("Tbl_IA_Diagnostico"));
            for (const QString& sql : schema::tableStatements(*t, ctx.cnnCom->dialect()))
                EjecutarPaso(ctx, *ctx.cnnCom, sql);
        };
        // Without a Com connection the group runs on the main one merely to have a transaction to
        // open; crear throws before executing anything.
        if (ctx.cnnCom)
            PasoGuardado(ctx, *ctx.cnnCom, 6, QStringLiteral("No se pudo crear la tabla de diagnostico IA"),
                         crear);
        else
            PasoGuardado(ctx, *ctx.cnn, 6, QStringLiteral("No se pudo crear la tabla de diagnostico IA"),
                         crear);
        log(ctx, QStringLiteral("Finalización de actualización de Tablas"));
    }
    avanzar(ctx);
}

void Act_MACHOTE(ContextoActualizacion& ctx) {
    // A new step copies this one: its version in the guard, its rows written by Id (GuardarModulo,
    // ConcederModulo), its tables from the schema, each group inside PasoGuardado with its log
    // lines ("Agregando registros nuevos", "Actualizando nuevos agregados", "Actualizando Tablas").
    if (VersionAnterior(ctx, QStringLiteral("0.0"))) {
    }
    avanzar(ctx);
}

void ActDesc_8_1(const QString& versionSistema, const DescAdd& descAdd) {
    if (CompararVersiones(versionSistema, QStringLiteral("8.1")) >= 0)
        return;
    using enum TTipoDescripcion;
    const QString linea(112, u'-');
    // The heading row of the version comes before its notes: a rule of 112 dashes as the message,
    // and the version with its date as infoAct.
    descAdd({}, linea, QStringLiteral("8.1 11/Diciembre/2025"), QVD_InicioVersion);
    descAdd(QStringLiteral("Reportes"),
            QStringLiteral("Se agregó el reporte Diagnostico IA en la sección de reportes IA."), {},
            QVD_Mejora);
    descAdd(QStringLiteral("Facturación"),
            QStringLiteral("Se agregó la funcionalidad de cancelación de facturas ante el SAT."), {},
            QVD_Mejora);
    descAdd(
        QStringLiteral("Acerca de"),
        QStringLiteral("Se corrigió el detalle en donde no se mostraba la llave instalada en el sistema."),
        {}, QVD_Correcion);
    descAdd(QStringLiteral("Facturación"),
            QStringLiteral(
                "Se corrigió el detalle en donde fallaba la factura cuando la descripción de un producto "
                "tenía datos raros."),
            {}, QVD_Correcion);
}

void MostrarDescripcionesDe(const QString& versionSistema, const DescAdd& descAdd) {
    ActDesc_8_1(versionSistema, descAdd);
}

void CompletarInstalacion(ContextoActualizacion& ctx) {
    struct Base {
        Connection* cnn;
        schema::Database esquema;
    };
    // A workstation's database is compared with the Config schema instead of Main. Entries with a
    // null connection are skipped in the loop.
    const Base bases[] = {{ctx.cnn, ctx.estacionCliente ? schema::Database::Config : schema::Database::Main},
                          {ctx.cnnCom, schema::Database::Com},
                          {ctx.cnnAne, schema::Database::Ane}};
    log(ctx, QStringLiteral("Actualizando estructura de la base de datos"));
    for (const Base& b : bases) {
        if (!b.cnn)
            continue;
        // One try block per database: a failure in the main one is logged and flagged, and Com and
        // Ane still get their turn.
        try {
            // What the statements fill for the rows already there is told first: the structure's
            // own changes are told as they are made.
            for (const QString& d : FaltaDelEsquema(*b.cnn, b.esquema).datos)
                log(ctx, QStringLiteral("Completando ") + d);
            ActualizarEsquema(*b.cnn, b.esquema, [&](const QString& c) {
                estado(ctx, c + QStringLiteral("..."));
                log(ctx, c);
            });
        } catch (const std::exception& e) {
            platform::logWarning(QStringLiteral("Actualizador"), QString::fromUtf8(e.what()));
            log(ctx,
                QStringLiteral(" - Error en el proceso 6; No se pudo actualizar la estructura de la base de "
                               "datos: ") +
                    QString::fromUtf8(e.what()));
            ctx.fallo = true;
        }
    }
    // Credits invoiced before the invoiced amount was kept take it from their invoices, once the
    // structure has its column.
    if (ctx.cnn && !ctx.estacionCliente)
        PasoGuardado(ctx, *ctx.cnn, 6, QStringLiteral("No se pudo completar lo facturado de los créditos"),
                     [&] {
                         // Checked inside the group so that a failing query is caught as well;
                         // returning early commits an empty transaction.
                         if (!FaltaCantidadFacturada(*ctx.cnn))
                             return;
                         log(ctx, QStringLiteral("Completando lo facturado de los créditos"));
                         CompletaCantidadFacturada(*ctx.cnn);
                     });
    if (ctx.cnnAne) {
        log(ctx, QStringLiteral("Actualizando catálogos del SAT"));
        PasoGuardado(ctx, *ctx.cnnAne, 5, QStringLiteral("No se pudieron agregar los catálogos del SAT"),
                     [&] { schema::loadSatCatalogues(*ctx.cnnAne); });
    }
    if (ctx.raizInstalacion.isEmpty())
        return;
    QString raiz = ctx.raizInstalacion;
    if (!raiz.endsWith(u'/'))
        raiz += u'/';
    // With root /srv/app and company E1 this gives /srv/app/E1/; with no company folder both
    // arguments below are /srv/app/.
    const QString sistema = ctx.carpetaEmpresa.isEmpty() ? raiz : raiz + ctx.carpetaEmpresa + u'/';
    log(ctx, QStringLiteral("Agregando archivos nuevos"));
    try {
        for (const QString& p : InstalarPlantillasDeFabrica(raiz, sistema))
            log(ctx, QStringLiteral("Instalando plantilla ") + p);
    } catch (const std::exception& e) {
        log(ctx, QStringLiteral(" - Error en el proceso 4; No se pudieron copiar las plantillas: ") +
                     QString::fromUtf8(e.what()));
        ctx.fallo = true;
    }
}

void LlamarActualizaciones(ContextoActualizacion& ctx) {
    Act_8_1(ctx);
    // Runs even when a group of the step above failed, since groups report through ctx.fallo
    // rather than by throwing.
    CompletarInstalacion(ctx);
}

} // namespace actualizador

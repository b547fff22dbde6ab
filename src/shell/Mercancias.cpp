/*
 * Stores one snapshot a day of the merchandise totals and records users' movements, both through
 * ctx.cnn. FechaActual in Tbl_App_Consecutivos holds the day last claimed, and the call that moves
 * it to today is the one that copies the view into the history table.
 */
#include "shell/Mercancias.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"

using namespace platform::db;

void SaveMercancias(TContexto& ctx) {
    Connection& cnn = ctx.cnn;
    // One reading serves the claim, the comparison and the history rows, so midnight cannot fall
    // between them.
    const QDateTime ahora = platform::Clock::now();
    const QString dia = cnn.dialect().dateOf(QStringLiteral("FechaActual"));
    // The claim and the insert belong together: a claim kept without its rows would leave the day
    // with no snapshot, as later calls would find today's date.
    enDocumento(cnn, [&] {
        // The conditional update is the claim: a second workstation waits on the row and then finds
        // today's date, so it changes nothing and stores nothing. An empty date is an old one.
        const int reclamado = execCount(
            cnn,
            QStringLiteral("UPDATE Tbl_App_Consecutivos SET FechaActual = :ahora WHERE FechaActual IS NULL "
                           "OR ") +
                dia + QStringLiteral(" IS NULL OR ") + dia + QStringLiteral(" <> :hoy"),
            {{QStringLiteral("ahora"), ahora}, {QStringLiteral("hoy"), ahora.date()}});
        if (reclamado == 0)
            return;
        exec(cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_Hist_Mercancias (Familia, Total, Fecha) SELECT Familia, Total, :ahora "
                 "FROM View_App_Mercancias"),
             {{QStringLiteral("ahora"), ahora}});
    });
}

// A database error is logged and shown but goes no further, so the caller's finished operation is
// not reported as failed.
void SaveMercanciasTrasOperacion(TContexto& ctx) {
    try {
        SaveMercancias(ctx);
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("SaveMercancias"), e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

// Unlike the snapshot wrapper, this lets a DbError reach the caller.
void RastreoDeMovimiento(TContexto& ctx, const QString& Movimiento) {
    exec(ctx.cnn,
         QStringLiteral(
             "INSERT INTO tbl_app_RastreoDeMovimientos (Usuario, Fecha, Movimiento) VALUES (:usuario, "
             ":fecha, :movimiento)"),
         {{QStringLiteral("usuario"), ctx.NombreUsuario},
          {QStringLiteral("fecha"), platform::Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
          {QStringLiteral("movimiento"), Movimiento}});
}

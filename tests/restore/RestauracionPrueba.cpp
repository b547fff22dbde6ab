/*
 * Drives a restore without its window: SetUp places an older database in the fresh installation's
 * folder, restaurar opens it and runs the chosen groups, and the query helpers read the result
 * back.
 */
#include "RestauracionPrueba.h"

#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"

namespace prueba {

// Points into `actividades`, so it is good only until that list changes; the first of equal
// captions wins.
const TActividad* AvanceGrabado::actividad(const QString& proceso) const {
    for (const TActividad& a : actividades)
        if (a.proceso == proceso)
            return &a;
    return nullptr;
}

void RestauracionPrueba::SetUp() {
    PruebaBase::SetUp();
    fuente = std::make_unique<FuentePrueba>(instalacion->raiz() + QStringLiteral("Anterior.db"));
}

void RestauracionPrueba::TearDown() {
    // The run holds references to the opened source, so it goes before it.
    corrida.reset();
    abierta.reset();
    fuente.reset();
    platform::Clock::set(QDateTime());
    PruebaBase::TearDown();
}

TFinRestauracion RestauracionPrueba::restaurar(TTipoFuente tipo, const QList<TGrupo>& grupos) {
    abierta = AbrirFuente(fuente->archivo());
    TOpcionesRestauracion o;
    o.tipo = tipo;
    o.grupos = grupos;
    o.carpetaBitacora = instalacion->raiz();
    // `avance` is not cleared here; a test that runs twice resets it itself.
    corrida = std::make_unique<TRestauracion>(*ctx, *abierta, o, avance);
    return corrida->Ejecutar();
}

QStringList RestauracionPrueba::columna(const QString& sql, const platform::db::Params& params) {
    QStringList r;
    for (const QVariantList& f : platform::db::rowValues(ctx->cnn, sql, params))
        r << platform::db::text(f.value(0));
    return r;
}

qint64 RestauracionPrueba::consecutivo(int id) {
    return valor(QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = :id"),
                 {{QStringLiteral("id"), id}})
        .toLongLong();
}

// A column name cannot be bound as a parameter, so `c` is joined into the SQL.
qint64 RestauracionPrueba::consecutivoColumna(const QString& c) {
    return valor("SELECT " + c + " FROM Tbl_app_Consecutivos").toLongLong();
}

} // namespace prueba

#include "shell/IntentosLogin.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "shell/Contexto.h"

#include <algorithm>
#include <limits>

using namespace platform::db;

namespace {

QString clave(const QString& usuario) {
    return usuario.trimmed().toLower();
}

// The row of the names that are no user: a typed name is trimmed, so none can reach it.
const QString kDesconocidos = QStringLiteral(" desconocidos");

} // namespace

qint64 TIntentosLogin::Retraso(int fallos) {
    if (fallos < kFallosLibres)
        return 0;
    const int duplicaciones = std::min(fallos - kFallosLibres, 10);
    return std::min(kPrimeraEspera << duplicaciones, kEsperaMaxima);
}

qint64 TIntentosLogin::Espera(const QDateTime& ahora) const {
    if (fallos_ < kFallosLibres || !ultimo_.isValid())
        return 0;
    const QDateTime hasta = ultimo_.addSecs(Retraso(fallos_));
    // Rounded up: "1 segundo" is shown until the very end of the delay.
    const qint64 ms = ahora.msecsTo(hasta);
    return ms <= 0 ? 0 : (ms + 999) / 1000;
}

void TIntentosLogin::Fallo(const QDateTime& ahora) {
    ++fallos_;
    ultimo_ = ahora;
}

void TIntentosLogin::Exito() {
    fallos_ = 0;
    ultimo_ = QDateTime();
}

QString TIntentosLogin::TextoEspera(qint64 segundos) {
    if (segundos < 60)
        return segundos == 1 ? QStringLiteral("1 segundo") : QStringLiteral("%1 segundos").arg(segundos);
    const qint64 minutos = (segundos + 59) / 60;
    return minutos == 1 ? QStringLiteral("1 minuto") : QStringLiteral("%1 minutos").arg(minutos);
}

TIntentosLogin TIntentosLogin::Leer(TContexto& ctx, const QString& usuario) {
    return Leer(ctx.cnn2, usuario);
}

void TIntentosLogin::Guardar(TContexto& ctx, const QString& usuario) const {
    Guardar(ctx.cnn2, usuario);
}

TIntentosLogin TIntentosLogin::LeerDesconocidos(TContexto& ctx) {
    return leer(ctx.cnn2, kDesconocidos);
}

void TIntentosLogin::GuardarDesconocidos(TContexto& ctx) const {
    guardar(ctx.cnn2, kDesconocidos);
}

TIntentosLogin TIntentosLogin::Leer(Connection& cfg, const QString& usuario) {
    return leer(cfg, clave(usuario));
}

void TIntentosLogin::Guardar(Connection& cfg, const QString& usuario) const {
    guardar(cfg, clave(usuario));
}

TIntentosLogin TIntentosLogin::leer(Connection& cfg, const QString& clave) {
    TIntentosLogin r;
    try {
        const auto fila = firstValues(cfg,
                                      QStringLiteral("SELECT Fallos, UltimoFallo FROM Tbl_App_IntentosLogin "
                                                     "WHERE Usuario = :usuario"),
                                      {{QStringLiteral("usuario"), clave}});
        if (fila) {
            r.fallos_ = std::max(0, fila->value(0).toInt());
            r.ultimo_ = fila->value(1).toDateTime();
        }
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("Login"), e.message());
    }
    return r;
}

void TIntentosLogin::guardar(Connection& cfg, const QString& clave) const {
    const Params p{{QStringLiteral("usuario"), clave}};
    try {
        Transaction tx(cfg);
        exec(cfg, QStringLiteral("DELETE FROM Tbl_App_IntentosLogin WHERE Usuario = :usuario"), p);
        if (fallos_ > 0)
            exec(cfg,
                 QStringLiteral("INSERT INTO Tbl_App_IntentosLogin (Usuario, Fallos, UltimoFallo) "
                                "VALUES (:usuario, :fallos, :ultimo)"),
                 {{QStringLiteral("usuario"), clave},
                  {QStringLiteral("fallos"), fallos_},
                  {QStringLiteral("ultimo"), ultimo_}});
        // Each count of failures has its own delay: one cut per delay, the last (the longest)
        // for every count above it.
        const QDateTime ahora = platform::Clock::now();
        for (int fallos = kFallosLibres - 1; fallos <= kFallosLibres + 5; ++fallos)
            exec(
                cfg,
                QStringLiteral("DELETE FROM Tbl_App_IntentosLogin WHERE Usuario <> :usuario AND "
                               "(UltimoFallo IS NULL OR UltimoFallo <= :corte) AND Fallos >= :desde "
                               "AND Fallos <= :hasta"),
                {{QStringLiteral("usuario"), clave},
                 {QStringLiteral("corte"), ahora.addSecs(-Retraso(fallos) - kEsperaMaxima)},
                 {QStringLiteral("desde"), fallos < kFallosLibres ? std::numeric_limits<int>::min() : fallos},
                 {QStringLiteral("hasta"),
                  fallos > kFallosLibres + 4 ? std::numeric_limits<int>::max() : fallos}});
        tx.commit();
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("Login"), e.message());
    }
}

#include "shell/IntentosLogin.h"

#include <algorithm>

qint64 TIntentosLogin::Espera(const QDateTime& ahora) const {
    if (!hasta_.isValid())
        return 0;
    // Rounded up: "1 segundo" is shown until the very end of the delay.
    const qint64 ms = ahora.msecsTo(hasta_);
    return ms <= 0 ? 0 : (ms + 999) / 1000;
}

void TIntentosLogin::Fallo(const QDateTime& ahora) {
    ++fallos_;
    if (fallos_ < kFallosLibres)
        return;
    const int duplicaciones = std::min(fallos_ - kFallosLibres, 10);
    const qint64 espera = std::min(kPrimeraEspera << duplicaciones, kEsperaMaxima);
    hasta_ = ahora.addSecs(espera);
}

void TIntentosLogin::Exito() {
    fallos_ = 0;
    hasta_ = QDateTime();
}

QString TIntentosLogin::TextoEspera(qint64 segundos) {
    if (segundos < 60)
        return segundos == 1 ? QStringLiteral("1 segundo") : QStringLiteral("%1 segundos").arg(segundos);
    const qint64 minutos = (segundos + 59) / 60;
    return minutos == 1 ? QStringLiteral("1 minuto") : QStringLiteral("%1 minutos").arg(minutos);
}

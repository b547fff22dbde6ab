/*
 * Makes one trial exchange with the scale and sorts its outcome into either an error text or the
 * raw and final readings. The default port settings beside it are a plain lookup by model number
 * and use nothing from the trial.
 */
#include "admin/PruebaBascula.h"

#include "sales/Bascula.h"
#include "shell/ConfCampos.h"

TResultadoPruebaBascula PruebaBascula(const TConfCampos& conf) {
    TResultadoPruebaBascula r;
    const TPesada p = ProtocoloBascula(conf);
    // Without a model the result goes back with all three texts empty, message included.
    if (p.SinModelo)
        return r;
    if (!p.Leida) {
        r.Mensaje = p.Mensaje == kBasculaSinPeso ? kBasculaNoArrojoPeso : p.Mensaje;
        return r;
    }
    const QString modelo = conf.ConfBasModelo.trimmed();
    // Bytes that may not be printable are shown as hex pairs: 0x02 0x1F becomes "021F".
    r.Directo = modelo == ModeloBascula::BPP150 ? QString::fromLatin1(p.Respuesta.toHex().toUpper())
                                                : QString::fromLatin1(p.Respuesta);
    r.Final = TextoPesoBascula(modelo, p.Respuesta);
    return r;
}

TDefectoBascula DefectoBascula(int modelo) {
    const QString com = QStringLiteral("Com1"), n = QStringLiteral("N"), uno = QStringLiteral("1");
    switch (modelo) {
    case 1:
        return {com, n, QStringLiteral("7"), uno, QStringLiteral("9600"), QStringLiteral("W")};
    case 3:
        return {com, n, QStringLiteral("8"), uno, QStringLiteral("2400"), QStringLiteral("P")};
    default:
        return {com, n, QStringLiteral("8"), uno, QStringLiteral("9600"), QStringLiteral("P")};
    }
}

#include "cards/PagarEVO.h"

#include "cards/ConexionEVO.h"
#include "platform/ui/Dialogs.h"
#include "shell/Redondeo.h"
#include "shell/Sistema.h"

#include <stdexcept>

TAjustesEVO LeeAjustesEVO(TSistema& conf) {
    TAjustesEVO a;
    a.host = conf.LeerConf(QStringLiteral("EVOSocketIP"), QVLocal).trimmed();
    a.puerto = conf.LeerConf(QStringLiteral("EVOSocketPort"), QVLocal).trimmed();
    bool ok = false;
    const int t = conf.LeerConf(QStringLiteral("EVOPOSTimeOut"), QVLocal).trimmed().toInt(&ok);
    if (ok && t > 0)
        a.timeoutSeg = t;
    return a;
}

quint16 PuertoEVO(const QString& texto) {
    bool ok = false;
    const uint n = texto.trimmed().toUInt(&ok);
    if (!ok || n == 0 || n > 65535)
        throw std::invalid_argument("'" + texto.toStdString() + "' no es un valor entero válido");
    return static_cast<quint16>(n);
}

QString TramaVentaEVO(double cantidad) {
    return TramaEVO(QStringLiteral("T060S000"), {{QStringLiteral("trn_cur_id1"), QStringLiteral("484")},
                                                 {QStringLiteral("trn_amount"), FormatoMoneda(cantidad)}});
}

TResultadoEVO TPagoEVO::PagarEVO(double Cantidad) {
    const QString trama = TramaVentaEVO(Cantidad);
    const quint16 puerto = PuertoEVO(ajustes_.puerto);
    const int plazo = ajustes_.timeoutSeg * 1000;
    const auto traza = [this](const QString& t) {
        if (Traza)
            Traza(t);
    };
    TConexionEVO c(traza);
    c.Silencio = Silencio;
    if (!c.Conectar(ajustes_.host, puerto, plazo))
        return {};
    if (!c.Enviar(trama)) {
        c.Cerrar();
        return {};
    }
    traza(QStringLiteral("Leyendo..."));
    const QString respuesta = c.Leer(plazo);
    TmpTramasEVO = trama + QStringLiteral(" --- ") + respuesta;
    if (respuesta.isEmpty()) {
        traza(QStringLiteral("Timeout alcanzado sin respuesta"));
        c.Cerrar();
        return {};
    }
    if (Log) {
        Log(trama);
        Log(respuesta);
    }
    if (!c.Enviar(TramaEVO(QStringLiteral("CONFIRM")))) {
        c.Cerrar();
        return {};
    }
    const QString confirmacion = c.Leer(plazo);
    if (confirmacion.isEmpty()) {
        traza(QStringLiteral("Timeout alcanzado sin respuesta"));
        c.Cerrar();
        return {};
    }
    if (Log)
        Log(confirmacion);
    if (!LeerRespuestaEVO(confirmacion).Aprobado()) {
        c.Cerrar();
        platform::ui::dialogs().message(
            QStringLiteral("Error al tratar de confirmar la transacción, no se aplico el cobro"));
        return {};
    }
    c.Cerrar();
    traza(QStringLiteral("Recibido: ") + respuesta);
    return LeerRespuestaEVO(respuesta);
}

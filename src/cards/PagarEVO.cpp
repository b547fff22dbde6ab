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
    Falla.clear();
    const QString trama = TramaVentaEVO(Cantidad);
    const quint16 puerto = PuertoEVO(ajustes_.puerto);
    const int plazo = ajustes_.timeoutSeg * 1000;
    const auto traza = [this](const QString& t) {
        if (Traza)
            Traza(t);
    };
    const auto falla = [this](const QString& que) {
        Falla = que + QStringLiteral(", no se aplicó el cobro.");
        return TResultadoEVO();
    };
    TConexionEVO c(traza);
    c.Silencio = Silencio;
    if (!c.Conectar(ajustes_.host, puerto, plazo))
        return falla(QStringLiteral("No se pudo conectar con la terminal de cobro"));
    if (!c.Enviar(trama)) {
        c.Cerrar();
        return falla(QStringLiteral("No se pudo enviar el cobro a la terminal"));
    }
    traza(QStringLiteral("Leyendo..."));
    const QString respuesta = c.Leer(plazo);
    TmpTramasEVO = trama + QStringLiteral(" --- ") + respuesta;
    if (respuesta.isEmpty()) {
        const bool colgo = !c.Conectado();
        traza(QStringLiteral("Timeout alcanzado sin respuesta"));
        c.Cerrar();
        return falla(colgo ? QStringLiteral("La terminal de cobro cortó la comunicación sin responder")
                           : QStringLiteral("La terminal de cobro no respondió dentro del tiempo de espera"));
    }
    if (Log) {
        Log(trama);
        Log(respuesta);
    }
    const TResultadoEVO venta = LeerRespuestaEVO(respuesta);
    const QString codigo = venta.Campo(QStringLiteral("trn_internal_respcode"));
    // What cannot be read is not confirmed: the terminal is left to drop it.
    if (codigo.isEmpty()) {
        c.Cerrar();
        return falla(QStringLiteral("La terminal de cobro dio una respuesta que no se entiende"));
    }
    if (!c.Enviar(TramaEVO(QStringLiteral("CONFIRM")))) {
        c.Cerrar();
        return falla(QStringLiteral("No se pudo enviar la confirmación del cobro a la terminal"));
    }
    const QString confirmacion = c.Leer(plazo);
    if (confirmacion.isEmpty()) {
        const bool colgo = !c.Conectado();
        traza(QStringLiteral("Timeout alcanzado sin respuesta"));
        c.Cerrar();
        return falla(
            colgo ? QStringLiteral("La terminal de cobro cortó la comunicación sin confirmar el cobro")
                  : QStringLiteral("La terminal de cobro no confirmó el cobro dentro del tiempo de espera"));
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
    if (!venta.Aprobado() && venta.Campo(QStringLiteral("trn_msg_host")).isEmpty())
        falla(QStringLiteral("La terminal de cobro rechazó el cobro sin dar el motivo (código %1)")
                  .arg(codigo));
    return venta;
}

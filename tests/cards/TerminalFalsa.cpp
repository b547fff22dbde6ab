#include "TerminalFalsa.h"

#include "cards/ConexionEVO.h"

#include <QTcpSocket>
#include <QTimer>

namespace prueba {

TerminalFalsa::TerminalFalsa() {
    servidor_.listen(QHostAddress::LocalHost, 0);
    connect(&servidor_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = servidor_.nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, this, [this, s] { leer(s); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QObject::destroyed, this, [this, s] { pendiente_.remove(s); });
        }
    });
}

void TerminalFalsa::leer(QTcpSocket* s) {
    QByteArray& datos = pendiente_[s];
    datos += s->readAll();
    for (int n = LongitudAnunciada(datos); n > 0 && datos.size() >= n; n = LongitudAnunciada(datos)) {
        const QString trama = QString::fromLatin1(datos.left(n));
        datos.remove(0, n);
        recibidos << trama;
        const QString forma = trama.section(QLatin1Char('|'), 1, 1).section(QLatin1Char('='), 1);
        if (!respuestas.contains(forma))
            continue;
        const RespuestaTerminal r = respuestas.value(forma);
        int espera = 0;
        for (int i = 0; i < r.trozos.size(); ++i) {
            espera += r.pausasMs.value(i);
            QTimer::singleShot(espera, s, [s, t = r.trozos[i]] {
                s->write(t);
                s->flush();
            });
        }
        if (r.colgar)
            QTimer::singleShot(espera, s, [s] { s->disconnectFromHost(); });
    }
}

QByteArray respuestaEVO(const QList<QPair<QString, QString>>& campos, bool longitud) {
    QStringList pares;
    for (const auto& [k, v] : campos)
        pares << k + QLatin1Char('=') + v;
    const QByteArray cuerpo = "|Respuesta=" + pares.join(QLatin1Char('&')).toLatin1();
    return longitud ? QByteArray::number(cuerpo.size() + 4).rightJustified(4, '0') + cuerpo : cuerpo;
}

QByteArray confirmacionEVO(const QString& codigo) {
    return respuestaEVO({{QStringLiteral("trn_internal_respcode"), codigo}});
}

} // namespace prueba

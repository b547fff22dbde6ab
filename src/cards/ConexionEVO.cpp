#include "cards/ConexionEVO.h"

#include "platform/core/Ansi.h"

#include <QEventLoop>
#include <QTimer>

int LongitudAnunciada(const QByteArray& datos) {
    if (datos.size() < 4)
        return -1;
    for (int i = 0; i < 4; ++i)
        if (datos[i] < '0' || datos[i] > '9')
            return -1;
    const int n = datos.left(4).toInt();
    return n > 4 ? n : -1;
}

TConexionEVO::TConexionEVO(std::function<void(const QString&)> traza) : traza_(std::move(traza)) {}

void TConexionEVO::traza(const QString& texto) const {
    if (traza_)
        traza_(texto);
}

bool TConexionEVO::Conectar(const QString& host, quint16 puerto, int plazoMs) {
    resto_.clear();
    socket_.abort();
    QEventLoop loop;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&socket_, &QTcpSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(&socket_, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(&limite, &QTimer::timeout, &loop, &QEventLoop::quit);
    socket_.connectToHost(host, puerto);
    if (socket_.state() != QAbstractSocket::UnconnectedState && !Conectado()) {
        limite.start(plazoMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (Conectado()) {
        traza(QStringLiteral("Conectado al servidor."));
        return true;
    }
    const QString error = socket_.error() == QAbstractSocket::UnknownSocketError
                              ? QStringLiteral("Tiempo de espera agotado")
                              : socket_.errorString();
    socket_.abort();
    traza(QStringLiteral("Error al conectar: ") + error);
    traza(QStringLiteral("No conectado al servidor."));
    return false;
}

bool TConexionEVO::Enviar(const QString& trama, const QString& mostrar) {
    const QByteArray bytes = platform::toAnsi(trama);
    if (!Conectado() || socket_.write(bytes) != bytes.size()) {
        traza(QStringLiteral("Error al enviar: ") + socket_.errorString());
        return false;
    }
    socket_.flush();
    traza(QStringLiteral("Enviado: ") + (mostrar.isEmpty() ? trama : mostrar));
    return true;
}

QString TConexionEVO::Leer(int plazoMs) {
    QByteArray datos = resto_;
    resto_.clear();
    const auto completa = [&datos] {
        const int n = LongitudAnunciada(datos);
        return n > 0 && datos.size() >= n;
    };
    datos += socket_.readAll();
    if (!completa() && Conectado()) {
        QEventLoop loop;
        QTimer limite, silencio;
        limite.setSingleShot(true);
        silencio.setSingleShot(true);
        QObject::connect(&limite, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&silencio, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&socket_, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
        QObject::connect(&socket_, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
        const auto llegada = [&] {
            // Without a length the answer is taken as whole once the peer falls silent; with
            // one, only once it is all here (or the time is up).
            if (completa())
                loop.quit();
            else if (datos.size() >= 4 && LongitudAnunciada(datos) < 0)
                silencio.start(Silencio);
        };
        QObject::connect(&socket_, &QTcpSocket::readyRead, &loop, [&] {
            datos += socket_.readAll();
            llegada();
        });
        limite.start(plazoMs);
        if (!datos.isEmpty())
            llegada();
        if (!completa())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        datos += socket_.readAll();
    }
    const int n = LongitudAnunciada(datos);
    if (n > 0 && datos.size() > n) {
        resto_ = datos.mid(n);
        datos.truncate(n);
    }
    return platform::fromAnsi(datos);
}

void TConexionEVO::Cerrar() {
    socket_.disconnectFromHost();
    if (socket_.state() != QAbstractSocket::UnconnectedState)
        socket_.abort();
}

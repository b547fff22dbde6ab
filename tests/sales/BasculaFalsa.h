#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <thread>

namespace prueba {

// A serial scale on a pseudo-terminal pair: the program opens `dispositivo()`; the scale waits
// for a request of `largoSolicitud` bytes and answers with `partes`, `pausaMs` apart (a slow or
// split answer); with no parts it stays silent.
class BasculaFalsa {
public:
    BasculaFalsa();
    ~BasculaFalsa();

    QString dispositivo() const { return dispositivo_; }
    // Arms one exchange.
    void responder(const QList<QByteArray>& partes, int largoSolicitud = 1, int pausaMs = 0);
    // Bytes already waiting for the program before it opens the port (line noise).
    void ruido(const QByteArray& bytes);
    // Waits for the armed exchange to end and gives the request the scale received.
    QByteArray solicitud();

private:
    int maestro_ = -1, esclavo_ = -1;
    QString dispositivo_;
    std::thread hilo_;
    QByteArray recibido_;
};

} // namespace prueba

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <thread>

namespace prueba {

// A serial scale on a pseudo-terminal pair: the program opens `dispositivo()`; the scale waits
// for a request of `largoSolicitud` bytes and answers with `partes`, each once the program has
// read the one before (a split answer); with no parts it stays silent.
class BasculaFalsa {
public:
    BasculaFalsa();
    ~BasculaFalsa();

    QString dispositivo() const { return dispositivo_; }
    // Arms one exchange: the scale waits for the request however late it comes, and answers the
    // moment it arrives, with no pause of its own between the parts, so a loaded machine cannot
    // make the answer miss the program's wait.
    void responder(const QList<QByteArray>& partes, int largoSolicitud = 1);
    // Bytes already waiting for the program before it opens the port (line noise).
    void ruido(const QByteArray& bytes);
    // Ends the armed exchange and gives the request the scale received. The program has asked by
    // the time its call returns, so what it sent is already waiting here.
    QByteArray solicitud();

private:
    void terminar();
    // Waits until the program has read what was sent; false when the exchange ended first.
    bool esperarLeido();

    int maestro_ = -1, esclavo_ = -1;
    int fin_[2] = {-1, -1}; // a byte on it ends the armed exchange
    QString dispositivo_;
    std::thread hilo_;
    QByteArray recibido_;
};

} // namespace prueba

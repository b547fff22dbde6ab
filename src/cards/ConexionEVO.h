#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpSocket>
#include <functional>

// One connection to the card terminal's service. Every wait runs the event loop with a
// deadline, so windows keep repainting while the customer uses the pinpad; the windows that
// start an exchange disable themselves against a second one meanwhile.
class TConexionEVO {
public:
    // `traza` receives the exchange's steps ("Conectado al servidor.", "Enviado: …").
    explicit TConexionEVO(std::function<void(const QString&)> traza = {});

    // Traces "Conectado al servidor." or "Error al conectar: …" and, when not connected,
    // "No conectado al servidor.".
    bool Conectar(const QString& host, quint16 puerto, int plazoMs);
    // Sends the message in the ANSI code page; `mostrar` is what the trace shows of it.
    bool Enviar(const QString& trama, const QString& mostrar = {});
    // One answer, within `plazoMs`. An answer that opens with four digits is read up to that
    // length, however many segments it comes in; any other ends when the peer closes or falls
    // silent for `Silencio` ms. Empty when nothing came in time.
    QString Leer(int plazoMs);
    void Cerrar();

    bool Conectado() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    int Silencio = 300;

private:
    void traza(const QString& texto) const;
    std::function<void(const QString&)> traza_;
    QTcpSocket socket_;
    QByteArray resto_; // what came after a complete answer
};

// The length an answer announces, or -1 when it opens with no four digits (or has fewer than
// four characters yet).
int LongitudAnunciada(const QByteArray& datos);

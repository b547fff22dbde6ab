#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

namespace prueba {

// How the fake terminal answers one form: the answer's pieces, each written after its pause
// (timers, so the client's event loop delivers them), and whether it hangs up afterwards.
struct RespuestaTerminal {
    RespuestaTerminal(QList<QByteArray> t = {}, QList<int> p = {}, bool c = false)
        : trozos(std::move(t)), pausasMs(std::move(p)), colgar(c) {}
    QList<QByteArray> trozos;
    QList<int> pausasMs; // before each piece; missing pauses are 0
    bool colgar = false;
};

// A card terminal's service on loopback: it reads whole frames by their length, keeps each
// one it received and answers by form name; a form without an answer gets silence.
class TerminalFalsa : public QObject {
    Q_OBJECT
public:
    TerminalFalsa();
    quint16 puerto() const { return servidor_.serverPort(); }
    QMap<QString, RespuestaTerminal> respuestas;
    QStringList recibidos;

private:
    void leer(QTcpSocket* s);
    // Before the server: its sockets, freed with it, still reach this map as they go.
    QMap<QTcpSocket*, QByteArray> pendiente_;
    QTcpServer servidor_;
};

// "|Respuesta=" and the pairs joined by "&"; with `longitud`, led by the four-digit length.
QByteArray respuestaEVO(const QList<QPair<QString, QString>>& campos, bool longitud = true);
// An approval (code -1) or a refusal of the confirmation.
QByteArray confirmacionEVO(const QString& codigo = QStringLiteral("-1"));

} // namespace prueba

#pragma once

#include "platform/net/HttpClient.h"

#include <QString>
#include <QStringList>
#include <functional>

class TContexto;
class TModeloFilas;
namespace platform::db {
class Connection;
}

// The result of a payment at the card web service.
struct TResultadoPagoTarjeta {
    QString Referencia, Status, Descripcion, Tarjeta;
    double Importe = 0;
    QString TextoImporte; // the amount as the service wrote it
    // Still unanswered ("901") when the polls ran out: the customer may yet complete it.
    bool Pendiente = false;
    // An approval that is not the charge asked (another reference, another or no amount): what
    // the cashier is told. It pays nothing.
    QString Discrepancia;
    bool Aprobado() const { return Status == QLatin1String("2") && Discrepancia.isEmpty(); }
};

// The station's access to the card web service (named station settings).
struct TAjustesPagoTarjetas {
    QString direccion;  // DireccionPagoTarjetas: the service's https base address
    QString terminal;   // TerminalPagoTarjeta
    QString contrasena; // PassPagoTarjeta: only ever part of the digests
    platform::net::HttpSettings red;
};
TAjustesPagoTarjetas LeeAjustesPagoTarjetas(TContexto& ctx);

// Reads the card payments the service answered, newest first, into `movimientos` (every column).
// Throws DbError, leaving the list empty.
void CargaMovimientosTarjetas(TContexto& ctx, TModeloFilas& movimientos);

// Lower-case hex SHA-1 (ANSI bytes) of the values joined without separators and the password.
QString CadenaEncriptada(const QStringList& valores, const QString& contrasena);
// "<company>-<terminal>-<number>": 0-T01-15.
QString ReferenciaPago(int idEmpresa, const QString& terminal, int consecutivo);

// Card payments through the web service: a new payment, then its result polled until the
// customer is done. Requests go over HTTPS with the server's certificate verified.
class TServicioPagoTarjetas {
public:
    TServicioPagoTarjetas(TContexto& ctx, TAjustesPagoTarjetas ajustes);

    // The terminal's request counter (Tbl_App_MovimientosTarjetasConsecutivos), its row made
    // on first use.
    int Consecutivo(const QString& terminal);
    void GuardarConsecutivo(const QString& terminal, int consecutivo);

    // Sends a new payment; the request's Id (also kept in IdSolicitud). Throws NetError.
    QString EnviarPago(const QString& tipoplan, const QString& terminal, const QString& importe,
                       const QString& referencia);
    // Polls for the result up to `intentos` times. An answered result is recorded in
    // Tbl_App_MovimientosTarjetas and a refusal shown; one still pending is kept as the
    // station's pending request. Throws NetError.
    TResultadoPagoTarjeta ResultadoPago(const QString& IdSolicitud, int intentos = 40);

    // The whole card payment: reference, request, counter, wait, result. An approval counts only
    // for the reference sent and the amount asked. Throws NetError.
    TResultadoPagoTarjeta Cobrar(const QString& importe);

    // The request that was still pending when its polls ran out; empty when none. It is asked
    // again before any new charge or cancellation of the payment box.
    QString Pendiente() const;
    void OlvidarPendiente();
    // Asks the pending request once; its approval is held to the reference and amount it asked.
    // Throws NetError.
    TResultadoPagoTarjeta ResultadoPendiente();

    // An approval that was not the charge asked stands at the bank until the cashier voids it:
    // it is kept at the station ("referencia … por …") and no charge should go out while it is.
    QString Retenida() const;
    void OlvidarRetenida();

    TAjustesPagoTarjetas& Ajustes() { return ajustes_; }

    QString IdSolicitud = QStringLiteral("0");
    // The pauses between requests; an event-loop wait by default, so windows repaint.
    std::function<void(int ms)> Esperar;
    // The wait window's status line.
    std::function<void(const QString&)> Estado;

private:
    QString enviar(const QString& ruta, const QList<QPair<QString, QString>>& campos);
    void registrar(const QStringList& campos);
    void retener(const TResultadoPagoTarjeta& r);
    void estado(const QString& texto) const;
    TContexto& ctx_;
    TAjustesPagoTarjetas ajustes_;
};

// Waits `ms` with the event loop running; no user input is taken meanwhile.
void EsperaEventos(int ms);

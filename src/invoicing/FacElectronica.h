#pragma once

#include "invoicing/AvanceTimbrado.h"
#include "invoicing/ConexionRemota.h"
#include "invoicing/EmiteFactura.h"
#include "invoicing/Factura32.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class TContexto;

// The account at the provider's remote generation (settings 71, 72 and 73) and its endpoint.
struct TAjustesRemota {
    Credenciales Cuenta;
    QString Direccion;
    platform::net::HttpSettings Red;
};
TAjustesRemota LeeAjustesRemota(TContexto& ctx);
// The service's endpoint on the provider's host named by the stamping address (a host, or any
// address on it); an address ending in ".asmx" is taken as it is.
QString DireccionConexionRemota(const QString& direccionFEL);

// The records the service builds the invoice from: the request's notes with their amounts, the
// customer and the company's data. The rates, payment method and account are those of the last
// note with a line.
ComprobanteRemota ComprobanteDeFactura(const TFactura32& f, const TEmisor32& emisor);
// The concepts an invoice generated remotely stores: those it sent (a global invoice: the one it
// states).
std::vector<TConcepto32> ConceptosGuardadosRemota(const std::vector<ConceptoR>& enviados);

// How one remote generation ended.
struct TResultadoRemota : TResultadoEmision {
    // The service refused the invoice: the window's options are cleared for the next one.
    bool Rechazada = false;
};

// Issues a CFDI 3.2 invoice through the provider's remote generation ("CFDi Conexión Remota
// FEL"): the records go out, the stamped document comes back and is stored (its XML file and
// CFDI record at once, the other records and the notes in one transaction), then its QR picture
// and PDF. Nothing here shows a window; the caller mails (EnviarCorreos) and prints.
class TFacElectronica {
public:
    explicit TFacElectronica(TContexto& ctx, TAvanceTimbrado* avance = nullptr);

    // Certificates the service is checked against, when not the system's.
    QString ArchivoCA;

    // `fechaFactura` is the date the notes keep as their invoice's (with the time it is stored).
    TResultadoRemota Generar(const TSolicitudFactura& solicitud, const QDate& fechaFactura);
    // Stores the records of an invoice left Incompleta, then its QR picture and PDF; true when they
    // are now stored.
    bool Completar(TResultadoEmision& r);
    // Asks the service to mail the invoice to each address given; what the user is told of each.
    QStringList EnviarCorreos(const QString& uuid, const QStringList& correos);
    // Asks the service to mail stored invoice `uuid` again, to `correo`; what the user is told
    // (a connection that fails has a text of its own).
    QString Reenviar(const QString& uuid, const QString& correo);

private:
    TAjustesRemota ajustes();
    TContexto& ctx_;
    TAvanceTimbrado& avance_;
    std::optional<TFactura32> factura_; // the invoice of the last generation, for Completar
    QString textoQR_;
};

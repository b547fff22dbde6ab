#pragma once

#include "platform/net/HttpClient.h"
#include "platform/net/Soap.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// The certification provider's two SOAP stamping services: `IWSTFD` (CFDI 3.2) and `IWSCFDI33`
// (CFDI 4.0). Only the operations the program calls are here.

struct TTimbre33 {
    QString Estado, FechaTimbrado, NumeroCertificadoSAT, SelloCFD, SelloSAT, UUID;
};

// RespuestaTFD and RespuestaTFD33: every field empty when the answer omits it, so an answer
// without OperacionExitosa counts as a refusal.
struct TRespuestaTFD {
    QString CodigoConfirmacion, CodigoRespuesta, MensajeError, MensajeErrorDetallado, PDFResultado,
        XMLResultado;
    int CreditosRestantes = 0;
    bool OperacionExitosa = false;
    std::optional<TTimbre33> Timbre;
};

struct TDetallesPaqueteCreditos {
    bool EnUso = false, Vigente = false;
    std::optional<QDateTime> FechaActivacion, FechaVencimiento;
    QString Paquete;
    int Timbres = 0, TimbresRestantes = 0, TimbresUsados = 0;
};

struct TRespuestaCreditos {
    QString MensajeError;
    bool OperacionExitosa = false;
    std::vector<TDetallesPaqueteCreditos> Paquetes; // in the service's order
};

enum class TServicioFEL { WSTFD, WSCFDI33 };

// One service at one endpoint. Transport failures throw platform::net::HttpError, faults
// SoapFault, other HTTP statuses SoapHttpError; an answer without its result throws NetError.
class TServicioTimbrado {
public:
    TServicioTimbrado(TServicioFEL servicio, QString endpoint, platform::net::HttpSettings red = {});

    TRespuestaTFD TimbrarCFDI(const QString& usuario, const QString& password, const QString& cadenaXML,
                              const QString& referencia) const;
    TRespuestaTFD ConsultarTimbrePorReferencia(const QString& usuario, const QString& password,
                                               const QString& referencia) const;
    // IWSCFDI33 only.
    TRespuestaTFD ConsultarTimbrePorSello(const QString& usuario, const QString& password,
                                          const QString& sello) const;
    TRespuestaCreditos ConsultarCreditos(const QString& usuario, const QString& password) const;

    // The request of an operation as it goes on the wire, and its SOAPAction.
    static QByteArray Sobre(const QString& operacion, const QList<QPair<QString, QString>>& parametros);
    QString AccionSoap(const QString& operacion) const;

    TServicioFEL Servicio() const { return servicio_; }

    // The endpoint path on the provider's host.
    static QString Ruta(TServicioFEL servicio);

private:
    platform::net::XmlElement llamar(const QString& operacion,
                                     const QList<QPair<QString, QString>>& parametros) const;
    TRespuestaTFD respuestaTFD(const QString& operacion,
                               const QList<QPair<QString, QString>>& parametros) const;

    TServicioFEL servicio_;
    QString endpoint_;
    platform::net::HttpClient http_;
};

// The answers read from the body element of a call (the operation's response element).
TRespuestaTFD LeeRespuestaTFD(const platform::net::XmlElement& respuesta, const QString& operacion);
TRespuestaCreditos LeeRespuestaCreditos(const platform::net::XmlElement& respuesta);

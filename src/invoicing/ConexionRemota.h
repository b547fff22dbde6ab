#pragma once

#include "platform/net/HttpClient.h"
#include "platform/net/Soap.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The provider's remote generation service "ConexionRemota": it builds, seals and stamps a CFDI
// 3.2 from the invoice's records and mails it. Only the two operations the program calls are
// here, with the records they carry; the service's other operations and the complements the
// program never fills are left out, and so never reach the wire.
//
// An optional field is written only when set (std::optional); a set empty text is written as an
// empty element. Decimals travel as their decimal text.

struct Credenciales {
    std::optional<QString> Usuario, Cuenta, Password;
};

struct ReceptorR {
    std::optional<QString> NombreCliente, Contacto, emailContacto, TelefonoContacto, RFC, Nombre, calle,
        noExterior, noInterior, colonia, localidad, referencia, municipio, estado, pais, codigoPostal;
};

enum class TipoCalculoPartida { PARTIDA, IEPS_GASOLINA, IEPS_TABACO };

struct DetallesConcepto {
    TipoCalculoPartida TipoCalculo = TipoCalculoPartida::PARTIDA;
    QString Descuento = QStringLiteral("0");
};

// Its six values travel as attributes of the item element.
struct ConceptoR {
    QString cantidad = QStringLiteral("0");
    std::optional<QString> unidad, noIdentificacion, descripcion;
    QString valorUnitario = QStringLiteral("0"), importe = QStringLiteral("0");
    std::optional<DetallesConcepto> DetalleConcepto;
};

struct TrasladoR {
    std::optional<QString> Impuesto;
    QString Tasa = QStringLiteral("0"), Importe = QStringLiteral("0");
    std::optional<QString> NombreImpuesto;
};

struct RetencionR {
    std::optional<QString> Impuesto;
    QString Importe = QStringLiteral("0");
    std::optional<QString> NombreImpuesto;
};

struct ImpuestosR {
    QString totalImpuestosRetenidos = QStringLiteral("0"), totalImpuestosTrasladados = QStringLiteral("0");
    std::optional<std::vector<RetencionR>> Retenciones;
    std::optional<std::vector<TrasladoR>> Traslados;
};

struct TrasladoLocalR {
    std::optional<QString> ImpLocTrasladado;
    QString TasadeTraslado = QStringLiteral("0"), Importe = QStringLiteral("0");
    std::optional<QString> NombreImpuesto;
};

struct ImpuestosLocalesR {
    QString TotaldeRetenciones = QStringLiteral("0"), TotaldeTraslados = QStringLiteral("0");
    std::optional<std::vector<TrasladoLocalR>> TrasladosLocales;
};

struct RegimenFiscalR {
    std::optional<QString> Regimen;
};

struct ComprobanteRemota {
    std::optional<QString> formaDePago, condicionesDePago;
    QString subTotal = QStringLiteral("0");
    std::optional<QString> descuento; // nillable: nil when not set
    std::optional<QString> Moneda;
    QString total = QStringLiteral("0");
    std::optional<QString> metodoDePago, LugarExpedicion, NumCtaPago;
    std::optional<QString> FechaFolioFiscalOrig, MontoFolioFiscalOrig; // nillable
    std::optional<ReceptorR> Receptor;
    std::optional<std::vector<ConceptoR>> Conceptos;
    std::optional<ImpuestosR> Impuestos;
    std::optional<std::vector<RegimenFiscalR>> RegimenesFiscales;
    std::optional<ImpuestosLocalesR> ComplementoImpuestosLocales;
    std::optional<QString> ClaveCFDI;
    QString PorcentajeDescuento = QStringLiteral("0");
    std::optional<QString> FechaTipoCambio; // dateTime text; nillable
    std::optional<QString> ImporteConLetra;
};

// The answer of both operations; an answer without OperacionExitosa reads as false.
struct RespuestaOperacion {
    bool OperacionExitosa = false;
    QString ErrorGeneral, ErrorDetallado, XML, CBB, PDF;
};

// The service at one endpoint, over HTTPS with the server's certificate verified. A transport
// failure throws platform::net::HttpError, a fault SoapFault, another HTTP status SoapHttpError,
// an answer without its result NetError.
class ConexionRemotaSoap {
public:
    explicit ConexionRemotaSoap(QString endpoint, platform::net::HttpSettings red = {});

    RespuestaOperacion GenerarCFDIv32(const Credenciales& credenciales,
                                      const ComprobanteRemota& comprobante) const;
    RespuestaOperacion EnviarCFDI(const Credenciales& credenciales, const QString& uuid,
                                  const QString& email) const;

    // The requests as they go on the wire, and the SOAPAction of an operation.
    static QByteArray SobreGenerarCFDIv32(const Credenciales& credenciales,
                                          const ComprobanteRemota& comprobante);
    static QByteArray SobreEnviarCFDI(const Credenciales& credenciales, const QString& uuid,
                                      const QString& email);
    static QString AccionSoap(const QString& operacion);

    // The endpoint's path on the provider's host.
    static QString Ruta();

private:
    RespuestaOperacion llamar(const QString& operacion, const QByteArray& sobre) const;
    QString endpoint_;
    platform::net::HttpClient http_;
};

// The answer read from the body element of a call.
RespuestaOperacion LeeRespuestaOperacion(const platform::net::XmlElement& respuesta,
                                         const QString& operacion);

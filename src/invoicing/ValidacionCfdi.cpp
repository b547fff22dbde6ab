#include "invoicing/ValidacionCfdi.h"

#include "invoicing/CadenaOriginal.h"
#include "invoicing/CatalogosFactura.h"
#include "invoicing/Comprobante40.h"
#include "invoicing/ComprobantePagos.h"
#include "invoicing/EmisionCfdi.h"
#include "sales/Clientes.h"

#include <QRegularExpression>
#include <utility>

namespace {

constexpr const char* kEmisorRfc = "Por favor captura el RFC de la empresa en sus datos fiscales, gracias!";
constexpr const char* kEmisorNombre =
    "Por favor captura la razón social de la empresa en sus datos fiscales, gracias!";
constexpr const char* kEmisorRegimen =
    "Por favor captura el régimen fiscal de la empresa en sus datos fiscales, gracias!";
constexpr const char* kEmisorCP =
    "Por favor captura el código postal de la empresa (lugar de expedición), gracias!";
constexpr const char* kReceptorRfc = "Por favor captura el RFC del cliente, gracias!";
constexpr const char* kReceptorNombre = "Por favor captura la razón social del cliente, gracias!";
constexpr const char* kReceptorRegimen = "Por favor captura el régimen fiscal del cliente, gracias!";
constexpr const char* kReceptorCP =
    "Por favor captura el código postal del domicilio fiscal del cliente, gracias!";

// What the authority's schema takes of the receiver, checked on the value as the document writes
// it: a refusal of the provider would cost the folio and leave the user without a reason.
bool rfcValido(const QString& rfc) {
    static const QRegularExpression patron(QStringLiteral(
        "^[A-Z&\u00d1]{3,4}[0-9]{2}(0[1-9]|1[012])(0[1-9]|[12][0-9]|3[01])[A-Z0-9]{2}[0-9A]$"));
    return patron.match(rfc).hasMatch();
}

bool codigoPostalValido(const QString& cp) {
    static const QRegularExpression patron(QStringLiteral("^[0-9]{5}$"));
    return patron.match(cp).hasMatch();
}

bool regimenValido(const QString& clave) {
    for (const QString& r : ListaRegimenFiscal())
        if (r.section(u' ', 0, 0) == clave)
            return true;
    return false;
}

bool usoValido(const QString& clave) {
    for (const TOpcionClave& u : UsosCFDIFactura())
        if (u.Clave == clave)
            return true;
    return false;
}

QString rechazo(const char* texto, const QString& valor) {
    return QString::fromUtf8(texto).arg(valor);
}

template <class Encabezado> void validaReceptor(const Encabezado& e) {
    // A global invoice's receiver lives where the company issues.
    const QString lugar = LimpiaCampo(e.LugarExpedicion);
    if (!codigoPostalValido(lugar))
        throw EFactura(rechazo("El código postal de la empresa (lugar de expedición) no es válido (\"%1\"): "
                               "deben ser 5 dígitos. Por favor corrígelo en sus datos fiscales, gracias!",
                               lugar));
    const QString rfc = LimpiaCampo(e.ReceptorRfc);
    if (!rfcValido(rfc))
        throw EFactura(
            rechazo("El RFC del cliente no es válido (\"%1\"): deben ser 12 o 13 letras y números en "
                    "mayúsculas, sin espacios ni guiones. Por favor corrígelo en el catálogo de "
                    "clientes, gracias!",
                    rfc));
    const QString cp = LimpiaCampo(e.DomicilioFiscalReceptor);
    if (!codigoPostalValido(cp))
        throw EFactura(
            rechazo("El código postal del domicilio fiscal del cliente no es válido (\"%1\"): "
                    "deben ser 5 dígitos. Por favor corrígelo en el catálogo de clientes, gracias!",
                    cp));
    const QString regimen = LimpiaCampo(e.RegimenFiscalReceptor);
    if (!regimenValido(regimen))
        throw EFactura(rechazo("El régimen fiscal del cliente no está en el catálogo del SAT (\"%1\"), por "
                               "favor corrígelo en el catálogo de clientes, gracias!",
                               regimen));
    const QString uso = LimpiaCampo(e.UsoCFDI);
    if (!usoValido(uso))
        throw EFactura(rechazo(
            "El uso del CFDi no está en el catálogo del SAT (\"%1\"), por favor elige otro, gracias!", uso));
}

// An invoice and a payment receipt name their parties alike.
template <class Encabezado> void validaPartes(const Encabezado& e) {
    const std::pair<const QString*, const char*> requeridos[] = {
        {&e.EmisorRfc, kEmisorRfc},
        {&e.EmisorNombre, kEmisorNombre},
        {&e.EmisorRegimenFiscal, kEmisorRegimen},
        {&e.LugarExpedicion, kEmisorCP},
        {&e.ReceptorRfc, kReceptorRfc},
        {&e.ReceptorNombre, kReceptorNombre},
        {&e.RegimenFiscalReceptor, kReceptorRegimen},
        {&e.DomicilioFiscalReceptor, kReceptorCP},
    };
    for (const auto& [valor, mensaje] : requeridos)
        if (LimpiaCampo(*valor).isEmpty())
            throw EFactura(QString::fromUtf8(mensaje));
    validaReceptor(e);
}

} // namespace

void ValidaEncabezadoFactura(const TEncabezadoFactura& e) {
    validaPartes(e);
}

void ValidaEncabezadoPagos(const TEncabezadoPagos& e) {
    validaPartes(e);
}

#include "invoicing/ValidacionCfdi.h"

#include "invoicing/CadenaOriginal.h"
#include "invoicing/ComprobantePagos.h"
#include "invoicing/EmisionCfdi.h"
#include "invoicing/EmisionFactura.h"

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
}

} // namespace

void ValidaEncabezadoFactura(const TEncabezadoFactura& e) {
    validaPartes(e);
}

void ValidaEncabezadoPagos(const TEncabezadoPagos& e) {
    validaPartes(e);
}

QString FaltaEnFactura(TContexto& ctx, const TSolicitudFactura& solicitud) {
    try {
        const TFacturaConstruida f = ConstruyeFactura(ctx, solicitud, QString(), 0, false);
        ValidaEncabezadoFactura(f.Comprobante->Encabezado());
    } catch (const std::exception& e) {
        return MensajeDe(e);
    }
    return {};
}

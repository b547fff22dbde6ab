/*
 * Builds the SOAP answers of a top-up provider for tests and reads fields back out of request
 * bodies. transaccionRecarga and documentoRecarga prepare a result and hand it to
 * respuestaRecarga, which adds the operation's elements and passes them to sobreSoap.
 */
#include "ProveedorRecargas.h"

namespace prueba {

// resultado goes in as it stands, so it must already be well-formed XML content.
std::string respuestaRecarga(const std::string& operacion, const std::string& resultado) {
    return sobreSoap("<" + operacion + R"(Response xmlns="http://tempuri.org/"><)" + operacion + "Result>" +
                     resultado + "</" + operacion + "Result></" + operacion + "Response>");
}

std::string transaccionRecarga(const std::string& operacion, const std::string& codigo,
                               const std::string& mensaje) {
    return respuestaRecarga(operacion, "<ResponseCode>" + codigo + "</ResponseCode><ResponseMessage>" +
                                           mensaje +
                                           "</ResponseMessage><TransactionId>555</TransactionId>"
                                           "<TransactionDate>2026-03-01T10:20:30</TransactionDate>"
                                           "<ProviderAuthorization>AUT-1</ProviderAuthorization>"
                                           "<LegalInformation>Legal</LegalInformation>"
                                           "<AditionalInfo1>Info 1</AditionalInfo1>");
}

// Here the result is a whole document carried as text, so it is escaped rather than nested as
// elements.
std::string documentoRecarga(const std::string& operacion, const std::string& xml) {
    return respuestaRecarga(operacion, XmlEscapado(QByteArray::fromStdString(xml)));
}

// Matches the first bare tag, without prefix or attributes: "<A>12</A>" and "A" give "12". An
// absent field and an empty one both return "".
std::string campoPeticion(const std::string& cuerpo, const std::string& nombre) {
    const std::string abre = "<" + nombre + ">", cierra = "</" + nombre + ">";
    const auto i = cuerpo.find(abre);
    if (i == std::string::npos)
        return {};
    const auto f = cuerpo.find(cierra, i);
    return cuerpo.substr(i + abre.size(), f - i - abre.size());
}

} // namespace prueba

#include "shell/Redondeo.h"

#include "platform/core/Decimal.h"

#include <cstdlib>

namespace {

double valorDe(const QString& texto) {
    return std::strtod(texto.toLatin1().constData(), nullptr);
}

} // namespace

QString FormatoMoneda(double valor) {
    return platform::roundedDecimalText(valor, 2, platform::Ties::AwayFromZero);
}

double RedondeaMoneda(double valor) {
    return valorDe(FormatoMoneda(valor));
}

double RedondeaDigitos(double valor, int digitos) {
    return valorDe(platform::roundedDecimalText(valor, digitos, platform::Ties::ToEven));
}

double RedondeaDecimales(double valor, int digitos) {
    return valorDe(platform::roundedDecimalText(valor, digitos, platform::Ties::AwayFromZero));
}

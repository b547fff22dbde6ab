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

QString TextoMoneda(double valor) {
    QString t = FormatoMoneda(valor);
    const bool negativo = t.startsWith(u'-');
    if (negativo)
        t.remove(0, 1);
    const qsizetype punto = t.indexOf(u'.');
    for (qsizetype i = punto - 3; i > 0; i -= 3)
        t.insert(i, u',');
    if (negativo && t != QLatin1String("0.00"))
        return QStringLiteral("-$") + t;
    return u'$' + t;
}

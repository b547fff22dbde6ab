#include "invoicing/TextosCfdi.h"

#include "platform/core/Decimal.h"

namespace {

QString redondeado(double valor, int decimales) {
    QString s = platform::roundedDecimalText(valor, decimales, platform::Ties::AwayFromZero);
    // A value that rounds to zero keeps no sign: "-0.00" is not a valid amount.
    bool cero = true;
    for (QChar c : s)
        if (c != u'-' && c != u'0' && c != u'.')
            cero = false;
    if (cero && s.startsWith(u'-'))
        s.remove(0, 1);
    return s;
}

} // namespace

QString TextoImporte(double valor) {
    return redondeado(valor, 2);
}

QString TextoTasa(double valor) {
    return redondeado(valor, 6);
}

QString TextoNumero(double valor) {
    // The decimal text already holds only 15 significant digits; 14 decimals cut nothing that
    // is left, then the trailing zeros go.
    QString s = redondeado(valor, 14);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s;
}

double r2(double valor) {
    return redondeado(valor, 2).toDouble();
}
double r3(double valor) {
    return redondeado(valor, 3).toDouble();
}
double r6(double valor) {
    return redondeado(valor, 6).toDouble();
}

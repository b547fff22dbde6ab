#include "shell/Redondeo.h"

#include <QByteArray>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

enum class Empates { LejosDeCero, AlPar };

// The value as an exact decimal: sign, digits and the position of the decimal point.
struct Decimal {
    bool negativo = false;
    std::string digitos; // no leading zeros beyond what the point needs
    int punto = 0;       // digits before the decimal point
};

Decimal aDecimal(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15e", v); // d.ddddddddddddddde±x: 16 digits, keep 15 significant
    Decimal d;
    const char* p = buf;
    if (*p == '-') {
        d.negativo = true;
        ++p;
    }
    std::string mant;
    while (*p && *p != 'e') {
        if (*p != '.')
            mant.push_back(*p);
        ++p;
    }
    const int exp = std::atoi(p + 1);
    // Round the 16-digit mantissa to 15 significant digits, halves up, as the old formatting did.
    std::string m15 = mant.substr(0, 15);
    int expo = exp;
    if (mant.size() > 15 && mant[15] >= '5') {
        int i = 14;
        while (i >= 0 && m15[i] == '9') {
            m15[i] = '0';
            --i;
        }
        if (i < 0) {
            m15.insert(m15.begin(), '1');
            m15.pop_back();
            ++expo;
        } else {
            ++m15[i];
        }
    }
    d.digitos = m15;
    d.punto = expo + 1;
    return d;
}

// Rounds the decimal to `dec` decimals; returns its text "-123.45".
std::string redondear(double v, int dec, Empates empates) {
    if (!std::isfinite(v))
        return "0";
    Decimal d = aDecimal(v);
    // Pad so that the point and the rounding position both fall inside the digit string.
    while (d.punto <= 0) {
        d.digitos.insert(d.digitos.begin(), '0');
        ++d.punto;
    }
    while (static_cast<int>(d.digitos.size()) < d.punto + std::max(dec, 0) + 1)
        d.digitos.push_back('0');
    const int corte = d.punto + dec; // digits kept
    std::string kept = corte > 0 ? d.digitos.substr(0, static_cast<size_t>(corte)) : std::string();
    const std::string resto = corte >= 0 ? d.digitos.substr(static_cast<size_t>(std::max(corte, 0))) : d.digitos;
    bool subir = false;
    if (!resto.empty()) {
        const char primero = resto[0];
        const bool masQueMitad = primero > '5' || (primero == '5' && resto.find_first_not_of('0', 1) != std::string::npos);
        const bool mitad = primero == '5' && !masQueMitad;
        if (masQueMitad)
            subir = true;
        else if (mitad)
            subir = empates == Empates::LejosDeCero || (!kept.empty() && (kept.back() - '0') % 2 == 1);
    }
    if (kept.empty())
        kept = "0";
    if (subir) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9') {
            kept[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[static_cast<size_t>(i)];
    }
    // Back to text with `dec` decimals (or zeros appended for negative `dec`).
    std::string out;
    if (dec > 0) {
        while (static_cast<int>(kept.size()) <= dec)
            kept.insert(kept.begin(), '0');
        out = kept.substr(0, kept.size() - static_cast<size_t>(dec)) + "." + kept.substr(kept.size() - static_cast<size_t>(dec));
    } else {
        out = kept + std::string(static_cast<size_t>(-dec), '0');
    }
    const size_t nz = out.find_first_not_of('0');
    if (nz == std::string::npos || out[nz] == '.')
        out = out.substr(nz == std::string::npos ? out.size() - 1 : nz - 1);
    else
        out = out.substr(nz);
    const bool esCero = out.find_first_not_of("0.") == std::string::npos;
    if (d.negativo && !esCero)
        out.insert(out.begin(), '-');
    return out;
}

} // namespace

QString FormatoMoneda(double valor) { return QString::fromStdString(redondear(valor, 2, Empates::LejosDeCero)); }

double RedondeaMoneda(double valor) { return std::strtod(redondear(valor, 2, Empates::LejosDeCero).c_str(), nullptr); }

double RedondeaDigitos(double valor, int digitos) {
    return std::strtod(redondear(valor, digitos, Empates::AlPar).c_str(), nullptr);
}

double RedondeaDecimales(double valor, int digitos) {
    return std::strtod(redondear(valor, digitos, Empates::LejosDeCero).c_str(), nullptr);
}

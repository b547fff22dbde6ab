#include "platform/core/Decimal.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace platform {

namespace {

// The value as an exact decimal: sign, digits and the position of the decimal point.
struct Decimal {
    bool negative = false;
    std::string digits; // no leading zeros beyond what the point needs
    int point = 0;      // digits before the decimal point
};

Decimal toDecimal(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15e", v); // d.ddddddddddddddde±x: 16 digits, keep 15 significant
    Decimal d;
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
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
    int exponent = exp;
    if (mant.size() > 15 && mant[15] >= '5') {
        int i = 14;
        while (i >= 0 && m15[i] == '9') {
            m15[i] = '0';
            --i;
        }
        if (i < 0) {
            m15.insert(m15.begin(), '1');
            m15.pop_back();
            ++exponent;
        } else {
            ++m15[i];
        }
    }
    d.digits = m15;
    d.point = exponent + 1;
    return d;
}

} // namespace

QString roundedDecimalText(double v, int dec, Ties ties) {
    if (!std::isfinite(v))
        return QStringLiteral("0");
    Decimal d = toDecimal(v);
    // Pad so that the point and the rounding position both fall inside the digit string: 5 to
    // thousands must see the 5 as a hundredth of its unit, not as a half.
    while (d.point <= 0 || d.point + dec < 0) {
        d.digits.insert(d.digits.begin(), '0');
        ++d.point;
    }
    while (static_cast<int>(d.digits.size()) < d.point + std::max(dec, 0) + 1)
        d.digits.push_back('0');
    const int cut = d.point + dec; // digits kept
    std::string kept = cut > 0 ? d.digits.substr(0, static_cast<size_t>(cut)) : std::string();
    const std::string rest = cut >= 0 ? d.digits.substr(static_cast<size_t>(std::max(cut, 0))) : d.digits;
    bool roundUp = false;
    if (!rest.empty()) {
        const char first = rest[0];
        const bool moreThanHalf =
            first > '5' || (first == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
        const bool half = first == '5' && !moreThanHalf;
        if (moreThanHalf)
            roundUp = true;
        else if (half)
            roundUp = ties == Ties::AwayFromZero || (!kept.empty() && (kept.back() - '0') % 2 == 1);
    }
    if (kept.empty())
        kept = "0";
    if (roundUp) {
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
        out = kept.substr(0, kept.size() - static_cast<size_t>(dec)) + "." +
              kept.substr(kept.size() - static_cast<size_t>(dec));
    } else {
        out = kept + std::string(static_cast<size_t>(-dec), '0');
    }
    const size_t nz = out.find_first_not_of('0');
    if (nz == std::string::npos || out[nz] == '.')
        out = out.substr(nz == std::string::npos ? out.size() - 1 : nz - 1);
    else
        out = out.substr(nz);
    const bool isZero = out.find_first_not_of("0.") == std::string::npos;
    if (d.negative && !isZero)
        out.insert(out.begin(), '-');
    return QString::fromStdString(out);
}

namespace {

__extension__ typedef unsigned __int128 U128;

constexpr std::uint64_t kPotencias[] = {1ULL,
                                        10ULL,
                                        100ULL,
                                        1000ULL,
                                        10000ULL,
                                        100000ULL,
                                        1000000ULL,
                                        10000000ULL,
                                        100000000ULL,
                                        1000000000ULL,
                                        10000000000ULL,
                                        100000000000ULL,
                                        1000000000000ULL,
                                        10000000000000ULL,
                                        100000000000000ULL,
                                        1000000000000000ULL,
                                        10000000000000000ULL};

// The same steps as the text, on integers: the 16 digits printf gives (nearest, ties to even),
// cut to 15 with halves up, then cut to `dec` decimals. Nothing when the value falls outside
// what 128 bits and a double's exact integers hold.
std::optional<double> roundedOnIntegers(double v, int dec, Ties ties) {
    if (dec < 0 || dec > 4)
        return std::nullopt;
    const double a = std::fabs(v);
    // Past this the scaled amount would not be an exact double (and non-finite values land here).
    if (!(a < 1e15 / double(kPotencias[dec])))
        return std::nullopt;
    // The 15 digits raise a value by less than one part in 1e14: under 0.4 units of the last kept
    // decimal it rounds to zero whatever they are.
    if (a < 0.4 / double(kPotencias[dec]))
        return 0.0;
    int exp2 = 0;
    const double fraccion = std::frexp(a, &exp2);
    const auto mantisa = static_cast<U128>(std::ldexp(fraccion, 53));
    const int corrimiento = 53 - exp2; // a = mantisa / 2^corrimiento, 3 <= corrimiento < 75
    int e10 = static_cast<int>(std::floor(std::log10(a)));
    std::uint64_t m16 = 0;
    for (int intento = 0;; ++intento) {
        const int p = 15 - e10;
        if (p < 0 || p > 22 || intento > 2)
            return std::nullopt;
        U128 n = mantisa;
        for (int i = 0; i < p; ++i)
            n *= 10;
        const U128 entero = n >> corrimiento;
        if (entero >= kPotencias[16]) {
            ++e10;
            continue;
        }
        if (entero < kPotencias[15]) {
            --e10;
            continue;
        }
        const U128 uno = static_cast<U128>(1) << corrimiento;
        const U128 resto = n & (uno - 1);
        const U128 mitad = uno >> 1;
        m16 = static_cast<std::uint64_t>(entero);
        if (resto > mitad || (resto == mitad && (m16 & 1) != 0))
            ++m16;
        break;
    }
    const std::uint64_t m15 = m16 / 10 + (m16 % 10 >= 5 ? 1 : 0);
    // m15 * 10^(e10 - 14) is the value of 15 digits; scaled to `dec` decimals it is cut by 10^t.
    const int t = 14 - e10 - dec;
    std::uint64_t centesimos = 0;
    if (t <= 0) {
        centesimos = m15 * kPotencias[-t];
    } else if (t <= 15) {
        const std::uint64_t divisor = kPotencias[t];
        centesimos = m15 / divisor;
        const std::uint64_t resto = m15 % divisor;
        const std::uint64_t mitad = divisor / 2;
        if (resto > mitad || (resto == mitad && (ties == Ties::AwayFromZero || (centesimos & 1) != 0)))
            ++centesimos;
    }
    if (centesimos == 0)
        return 0.0;
    // Both exact, so the quotient is the nearest double to the decimal, as reading its text gives.
    const double r = double(centesimos) / double(kPotencias[dec]);
    return v < 0 ? -r : r;
}

} // namespace

double roundedDecimal(double v, int digits, Ties ties) {
    if (const std::optional<double> r = roundedOnIntegers(v, digits, ties))
        return *r;
    return std::strtod(roundedDecimalText(v, digits, ties).toLatin1().constData(), nullptr);
}

} // namespace platform

#include "platform/core/Decimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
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

} // namespace platform

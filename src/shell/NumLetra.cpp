#include "shell/NumLetra.h"

#include "platform/core/Decimal.h"
#include "platform/core/Log.h"

#include <cmath>

namespace {

const char* const kError = "ERROR EN ARGUMENTOS";

// Index 0 stands for digit 1.
const char* const kUnidades[] = {"UN ",   "DOS ",   "TRES ", "CUATRO ", "CINCO ",
                                 "SEIS ", "SIETE ", "OCHO ", "NUEVE "};
const char* const kDieces[] = {"ONCE ",      "DOCE ",       "TRECE ",     "CATORCE ",   "QUINCE ",
                               "DIECISEIS ", "DIECISIETE ", "DIECIOCHO ", "DIECINUEVE "};
const char* const kDecenas[] = {"DIEZ ",    "VEINTE ",  "TREINTA ", "CUARENTA ", "CINCUENTA ",
                                "SESENTA ", "SETENTA ", "OCHENTA ", "NOVENTA "};
const char* const kCentenas[] = {"CIEN ",          "DOSCIENTOS ",  "TRESCIENTOS ",
                                 "CUATROCIENTOS ", "QUINIENTOS ",  "SEISCIENTOS ",
                                 "SETECIENTOS ",   "OCHOCIENTOS ", "NOVECIENTOS "};
const char* const kCentenasF[] = {"CIEN ",          "DOSCIENTAS ",  "TRESCIENTAS ",
                                  "CUATROCIENTAS ", "QUINIENTAS ",  "SEISCIENTAS ",
                                  "SETECIENTAS ",   "OCHOCIENTAS ", "NOVECIENTAS "};

// The amount at four decimals as whole-part digits; empty when it is out of range.
QString parteEntera(double mNum) {
    if (!std::isfinite(mNum))
        return {};
    const QString t = platform::roundedDecimalText(mNum, 4, platform::Ties::ToEven);
    if (t.startsWith(QLatin1Char('-')))
        return {};
    const int punto = static_cast<int>(t.indexOf(QLatin1Char('.')));
    const QString entero = punto < 0 ? t : t.left(punto);
    const QString fraccion = punto < 0 ? QString() : t.mid(punto + 1);
    if (entero.size() > 12)
        return {};
    // 999,999,999,999.99 is the largest amount spelt.
    if (entero == QLatin1String("999999999999") && fraccion > QLatin1String("9900"))
        return {};
    return entero.rightJustified(12, QLatin1Char('0'));
}

} // namespace

QString NumLetra(double mNum, int iIdioma, int iModo) {
    const QString s = parteEntera(mNum);
    if (s.isEmpty() || iIdioma < 1 || iIdioma > 2 || iModo < 1 || iModo > 2) {
        platform::logWarning(QStringLiteral("NumLetra"),
                             QStringLiteral("%1 %2 %3").arg(mNum, 0, 'f', 4).arg(iIdioma).arg(iModo));
        return QString::fromLatin1(kError);
    }
    const bool femenino = iModo == 2;
    // d(p): the digit at position p, 1-based from the left.
    auto d = [&s](int p) { return s.at(p - 1).unicode() - u'0'; };
    auto grupo = [&s](int p) { return s.mid(p - 3, 3); }; // the three digits ending at p
    QString r;
    bool empezado = false;
    for (int p = 1; p <= 12; ++p) {
        if (!empezado && d(p) == 0)
            continue;
        empezado = true;
        switch (p % 3) {
        case 1: { // hundreds
            const int c = d(p);
            if (c == 0)
                break;
            if (c == 1 && s.mid(p, 2) != QLatin1String("00"))
                r += QLatin1String("CIENTO ");
            else
                r += QLatin1String((femenino && p >= 7 ? kCentenasF : kCentenas)[c - 1]);
            break;
        }
        case 2: { // tens
            const int t = d(p), u = d(p + 1);
            if (t == 0)
                break;
            if (u == 0)
                r += QLatin1String(kDecenas[t - 1]);
            else if (t == 1)
                r += QLatin1String(kDieces[u - 1]);
            else if (t == 2)
                r += QLatin1String("VEINTI");
            else
                r += QLatin1String(kDecenas[t - 1]) + QLatin1String("Y ");
            break;
        }
        default: { // units, and the scale word of their group
            const int u = d(p);
            const bool deMiles = p == 3 || p == 9;
            // One thousand is "MIL", not "UN MIL".
            const bool milSolo = deMiles && grupo(p) == QLatin1String("001");
            if (u != 0 && d(p - 1) != 1 && !milSolo) {
                if (u == 1 && (p == 3 || p == 6))
                    r += QLatin1String("UN ");
                else if (u == 1 && femenino && p >= 9)
                    r += QLatin1String("UNA ");
                else
                    r += QLatin1String(kUnidades[u - 1]);
            }
            if (deMiles && grupo(p) != QLatin1String("000"))
                r += QLatin1String("MIL ");
            else if (p == 6)
                r += s.left(6) == QLatin1String("000001") ? QLatin1String("MILLON ")
                                                          : QLatin1String("MILLONES ");
            break;
        }
        }
    }
    if (r.isEmpty())
        r = QStringLiteral("CERO ");
    return r.trimmed();
}

QString ImporteConLetra(double importe) {
    QString t = platform::roundedDecimalText(importe, 2, platform::Ties::AwayFromZero);
    t.remove(QLatin1Char('-'));
    return NumLetra(t.toDouble(), 1, 1) + QStringLiteral(" PESOS ") + t.right(2) +
           QStringLiteral("/100 M.N.");
}

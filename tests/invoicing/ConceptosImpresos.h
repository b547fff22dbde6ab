#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TContexto;
struct TResultadoEmision;

namespace prueba {

// A concept row of a printed invoice as its text reads: the quantity, the texts between it and the
// amounts (unit, key and description on the 4.0 form; unit and description on the 3.2 one, a
// description's wrapped lines joined), the discount when the row shows one, the unit value and
// the amount, in centavos.
struct RenglonImpreso {
    double cantidad = 0;
    QString texto;
    std::optional<qint64> descuento;
    qint64 unitario = 0, importe = 0;
};
std::vector<RenglonImpreso> LeeRenglonesImpresos(const QString& texto);

// Where the printed rows are not the concepts of the document `xml`, row by row, in its order:
// quantity, unit, key, description, unit value, amount and discount. One text per difference, each
// "impreso: ..."; empty when the paper shows what the document declares.
QStringList RevisaRenglonesImpresos(const QString& texto, const QByteArray& xml);

// The issued invoice reprinted on the template it was issued with, read back and checked as above.
QStringList RevisaReimpresion(TContexto& ctx, const TResultadoEmision& r);

} // namespace prueba

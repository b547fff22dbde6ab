#pragma once

#include <QString>
#include <QVariant>

// The taxes of one product as the editor's boxes hold them.
struct TImpuestosProducto {
    double IVA = 0; // rate in percent, applied only when Gravable
    bool Gravable = false;
    QString IEPS; // box text: a rate in percent, or an amount per unit with Cuota
    bool Cuota = false;
    QString ISH; // box text: a rate in percent
};

// The arithmetic that keeps a product's prices before taxes, prices with taxes, margins and cost
// consistent. Amounts are money-rounded ("0.00", halves away from zero) where the editor rounds.
class TPreciosProducto {
public:
    enum class Redondeo { PorPartes, SoloTotal };

    explicit TPreciosProducto(const TImpuestosProducto& impuestos);

    // A tax box counts only when it is not empty and not the text "0".
    static bool Cuenta(const QString& caja);
    // A box's amount, read as every money text is (LeeMoneda); `ok` false and 0 when the text
    // is not one.
    static double Numero(const QString& texto, bool* ok = nullptr);

    // Amount with taxes: IEPS (rate on the amount, or the amount per unit), ISH on the amount,
    // IVA on the amount plus both.
    double ConImpuestos(double importe, Redondeo modo) const;
    // Amount before taxes from one with taxes: IVA off, then IEPS and ISH off (an amount per unit
    // is taken off after the division by the ISH rate).
    double SinImpuestos(double conImpuestos) const;
    // Margin in percent of a price over the cost before taxes; 0 when the cost with taxes is 0 or
    // less. Throws std::domain_error when the cost before taxes is 0 under a cost above 0.
    static double Margen(double precio, double costoSinImpuestos, double costoConImpuestos);
    // Price of a margin box over the cost before taxes; an empty or "0" box gives the cost itself.
    static double PrecioDeMargen(const QString& margen, double costoSinImpuestos);
    // Price of a margin in percent over the cost before taxes, when the cost changes.
    static double PrecioDeCosto(double costoSinImpuestos, double margen);
    // A stored amount as its box shows it: two decimals at least, up to the four money keeps;
    // empty for a null.
    static QString TextoImporte(const QVariant& importe);

private:
    double ieps_ = 0;
    double ish_ = 0;
    double iva_ = 0;
    bool cuota_ = false;
};

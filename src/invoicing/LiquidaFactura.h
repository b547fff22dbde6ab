#pragma once

#include "invoicing/Factura.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <cmath>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

// The centavo passes of an invoice's calculation: each concept's taxes rounded on their own may
// leave the invoice a few cents off what its notes charged, and these move them onto the taxes
// that have room for them within the rounding the authority admits.

// Of one concept, each IVA base that carries quota amounts as it was before it was rounded to
// the cent, so that it can follow a quota amount the centavo pass moves.
struct TBasesIVA {
    std::array<double, TC> exacta{};  // by the IVA's place
    std::array<quint32, TC> siguen{}; // by the IVA's place: the places whose base is that one
    std::vector<int> portadora;       // by a quota's place: the IVA's place that carries it, or -1
    std::vector<qint64> cuota;        // by a quota's place: its amount as made, in millionths
    bool alguna = false;              // whether any base carries a quota
    int portadoraDe(int lugar) const {
        return lugar < static_cast<int>(portadora.size()) ? portadora[static_cast<size_t>(lugar)] : -1;
    }
    void lleva(int lugar, double importe, int iva, double base, quint32 lugares) {
        alguna = true;
        if (lugar >= static_cast<int>(portadora.size())) {
            portadora.resize(static_cast<size_t>(lugar) + 1, -1);
            cuota.resize(static_cast<size_t>(lugar) + 1, 0);
        }
        portadora[static_cast<size_t>(lugar)] = iva;
        cuota[static_cast<size_t>(lugar)] = std::llround(importe * 1e6);
        exacta[static_cast<size_t>(iva)] = base;
        siguen[static_cast<size_t>(iva)] = lugares;
    }
};

// By the concept's place in the invoice, only the concepts whose IVA base carries a quota: most
// carry none, and an invoice may hold tens of thousands of concepts.
using TBasesPorConcepto = std::unordered_map<size_t, TBasesIVA>;

// The mark of place `l` among a base's followers.
inline quint32 MarcaLugar(int l) {
    return quint32{1} << l;
}

// An amount in cents, rounded half away from zero; a text of six decimals in millionths.
qint64 CentavosImpuesto(double v);
qint64 MicrasImpuesto(const QString& texto);

// The cents the authority admits as a tax on `base` at `tasa`, both ends included; none below
// zero, which no amount may be, however small the base.
std::pair<qint64, qint64> ImportesAdmitidos(double base, double tasa);

// Moves `falta` cents (what the notes charged less what the invoice does, either way) onto the
// IVA of the concepts, then the IEPS at a rate, then the IEPS quotas, while a pass moves one; in a
// summary invoice what none of them could take moves to the notes' amounts.
void LiquidaCentavos(TCalculoFactura& c, const TBasesPorConcepto& bases, qint64 falta);

#pragma once

#include <QString>
#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <vector>

// One sale line as the invoice reads it, with its product's SAT data.
struct TLineaFactura {
    int Codigo = 0;
    QString Nombre;
    double Precio = 0;     // unit price with taxes
    double PrecioSIVA = 0; // unit price without taxes; below zero on a discount line
    double Cantidad = 0;
    double Iva = 0; // percent
    double TotalIVA = 0;
    double IEPS = 0; // percent, or the amount per unit when TipoIEPS is not zero
    double TotalIEPS = 0;
    double ISH = 0; // percent
    double TotalISH = 0;
    double Base = 0;    // what the line charged before its taxes, as stored; 0 when unknown
    double Importe = 0; // what the line charged with its taxes, as stored
    QString UnidadSAT, ClaveSAT, CodigoDeBarras;
    int TipoIEPS = 0;
    double CuotaProducto = 0; // the product's own quota per unit (TipoIEPS not zero); a line's IEPS
                              // may be less, where a discount took it down
    bool TasaCero = false;
    bool Grabable = false;         // the product bears IVA, even where a line's IVA rounded to nothing
    double Descuento = 0;          // the line's own discount, percent
    bool UnidadEnCatalogo = false; // UnidadSAT found among the SAT units
    QString UnidadSimbolo, UnidadNombre;
    QString Unidad; // the unit as the sale line shows it
};

// One sale note of the invoice: its header figures and its lines.
struct TNotaFactura {
    int Id = 0;
    double Total = 0, SubTotal = 0, Iva = 0, TotalIVA = 0, TotalIEPS = 0;
    QString MetodoPago, Cuenta, InfoDescuento;
    bool Credito = false;
    std::vector<TLineaFactura> Lineas;
};

// The invoicing window's tax options.
struct TOpcionesFactura {
    bool Global = false;      // "Factura Global"
    bool Desglosar = false;   // "Desglosar Productos": a global invoice line by line
    bool NoDesglosar = false; // "No Desglosar IVA"
    bool NoIEPS = false;      // "No Desglosar IEPS"
    bool Retencion = false;   // IVA withheld at TasaRetencionIVA percent
    bool RetencionISR = false;
    double TasaRetencionIVA = 0, TasaRetencionISR = 0;
    bool ISRConIEPS = false; // the ISR withheld on the IEPS too, as on the IVA's base
};

// The options an invoice is made with: a withholding is taken on the amount before IVA, and the
// IVA withheld is a share of the IVA transferred, so asking for one on concepts line by line breaks
// the IVA out whatever "No Desglosar IVA" says.
TOpcionesFactura OpcionesAplicadas(TOpcionesFactura op);

// An exempt transfer ("Exento") has a base only: its TasaOCuota and Importe stay empty.
struct TImpuestoConcepto {
    QString Base, Impuesto, TipoFactor, TasaOCuota, Importe;
};

// Places of a concept's tax entries, in the order they are written: the transfers from T1 to
// TE and then the quotas from TC on, the withholdings R1 and R2 apart.
enum TLugarImpuesto {
    T1 = 0,  // IVA: the line's rate or zero; the 16 % rate in a summary concept
    T2 = 1,  // IVA 8 %, summary concepts
    T3 = 2,  // IVA zero rate, summary concepts
    T4 = 3,  // IEPS: the line's; 0.265 in a summary concept; T5 to T15 the other fixed rates
    TE = 15, // IVA exempt, summary concepts
    R1 = 16, // IVA withheld
    R2 = 17, // ISR withheld
    TC = 18, // IEPS quotas of a summary concept, one place per value from TC on, as many as it holds
};

// A concept's tax entries by place. A concept fills one to three of its places: only those are
// kept, so an invoice of tens of thousands of concepts stays a few megabytes instead of hundreds.
// A summary concept holds one quota place per distinct value its note charged, whatever their
// number.
class TLugaresImpuesto {
public:
    TLugaresImpuesto() { indice_.fill(-1); }
    // The entry at `lugar`, or an empty one.
    const std::optional<TImpuestoConcepto>& operator[](int lugar) const {
        static const std::optional<TImpuestoConcepto> vacio;
        const int i = indice(lugar);
        return i < 0 ? vacio : entradas_[static_cast<size_t>(i)];
    }
    // The entry at `lugar` to change, or null when the place is empty.
    TImpuestoConcepto* en(int lugar) {
        const int i = indice(lugar);
        return i < 0 ? nullptr : &*entradas_[static_cast<size_t>(i)];
    }
    // Fills `lugar`, replacing what it held.
    void pon(int lugar, TImpuestoConcepto entrada) {
        if (const int i = indice(lugar); i >= 0) {
            entradas_[static_cast<size_t>(i)] = std::move(entrada);
            return;
        }
        const int i = static_cast<int>(entradas_.size());
        if (lugar < TC)
            indice_[static_cast<size_t>(lugar)] = static_cast<qint16>(i);
        else
            cuotas_.emplace_back(lugar, i);
        entradas_.emplace_back(std::move(entrada));
    }
    bool ConTraslados() const {
        return !cuotas_.empty() ||
               std::any_of(indice_.begin(), indice_.begin() + R1, [](qint16 i) { return i >= 0; });
    }
    // The filled transfer places in the order they are written.
    std::vector<int> Traslados() const {
        std::vector<int> v;
        for (int l = T1; l < R1; ++l)
            if (indice_[static_cast<size_t>(l)] >= 0)
                v.push_back(l);
        std::vector<std::pair<int, int>> cuotas = cuotas_;
        std::sort(cuotas.begin(), cuotas.end());
        for (const auto& c : cuotas)
            v.push_back(c.first);
        return v;
    }

private:
    int indice(int lugar) const {
        if (lugar < 0)
            return -1;
        if (lugar < TC)
            return indice_[static_cast<size_t>(lugar)];
        for (const auto& [l, i] : cuotas_)
            if (l == lugar)
                return i;
        return -1;
    }
    std::vector<std::optional<TImpuestoConcepto>> entradas_; // in the order they were filled
    std::array<qint16, TC> indice_;                          // by fixed place: its entry, or -1
    std::vector<std::pair<int, int>> cuotas_;                // the quota places filled, and their entries
};

struct TConceptoFactura {
    QString Cantidad, ClaveUnidad, Unidad, ClaveProdServ, NoIdentificacion, Descripcion, ValorUnitario,
        Importe, Descuento;
    TLugaresImpuesto Lugares;
    // Taxed at a price that carries its taxes ("No Desglosar IVA"): object of tax, not broken out.
    bool SinDesglose = false;
    // The catalogue's key: 02 with tax entries, 03 taxed but not broken out, else 01.
    QString ObjetoImp() const;
    bool TieneImpuestos() const;
    bool TieneTraslados() const;
    bool TieneRetenciones() const;
};

struct TFilaRetencion {
    QString Impuesto, Importe;
};
// One row per tax, factor and rate of the concepts' transfers; an exempt row has no rate or amount.
struct TFilaTraslado {
    QString Impuesto, TipoFactor, TasaOCuota, Importe, Base;
};

struct TResumenImpuestos {
    std::vector<TFilaRetencion> Retenciones;
    std::vector<TFilaTraslado> Traslados;
    // TotalImpuestosTrasladados stays empty when every transfer row is exempt.
    QString TotalImpuestosRetenidos, TotalImpuestosTrasladados, SubTotal, Descuento, Total;
    // Figures the stored records take.
    double S = 0;          // subtotal
    double SumaIVA = 0;    // IVA of the concepts
    double TotalIEPS = 0;  // IEPS of the concepts
    double IEPSLineas = 0; // IEPS of the sale lines
    double IVARetenido = 0, ISRRetenido = 0;
    double D = 0; // invoice discount: the sum of the concepts' discounts
    double TotalISH = 0, PorcentajeISH = 0;
};

// Concepts, taxes and totals of an invoice.
struct TCalculoFactura {
    std::vector<TConceptoFactura> Conceptos;
    TResumenImpuestos Resumen;
    int N = 0;             // sale lines, every one counted
    int PrimeraNota = -1;  // index of the first note that has a line
    bool Detallada = true; // one concept per sale line
};

// The invoice cannot be made; Mensaje is the user's text.
class EFactura : public std::runtime_error {
public:
    explicit EFactura(const QString& mensaje) : std::runtime_error(mensaje.toStdString()), Mensaje(mensaje) {}
    QString Mensaje;
};

// Turns the notes into concepts, tax entries and totals. Throws EFactura when no concept comes
// out of them.
TCalculoFactura CalculaFactura(const std::vector<TNotaFactura>& notas, const TOpcionesFactura& op);

#pragma once

#include <QString>
#include <string>
#include <vector>

// Random sale tickets for the invoice oracle: every tax the counter computes, discounts and
// returns, weighed quantities, half-cent prices, payments of a centavo and names the XML must
// escape or drop. A case
// is made from the run's seed and its own number alone, so any one of them can be replayed.
namespace prueba {

// A product of the oracle's catalogue with the tax settings the counter computes it with.
struct ProductoOraculo {
    int Id;
    const char* Nombre;
    bool Grabable, TasaCero;
    double IEPS; // percent, or the amount per unit when Cuota
    bool Cuota;
    double ISH; // percent
    const char* ClaveSAT;
    const char* UnidadSAT;
    bool Pesable;
};
const std::vector<ProductoOraculo>& CatalogoOraculo();

// Weighed products charged a quota per litre that only the quota draws sell, so that the general
// draws stay as they were.
const std::vector<ProductoOraculo>& CuotasOraculo();

// Product keys the catalogue uses: one with the border-zone stimulus, one without.
constexpr const char* kClaveConEstimulo = "50181900";
constexpr const char* kClaveSinEstimulo = "50202306";

struct ClienteOraculo {
    int Id;
    const char* RFC;
    const char* RazonSocial;
    const char* CP;
    const char* Regimen;
};
const std::vector<ClienteOraculo>& ClientesOraculo();

struct RenglonOraculo {
    QString Clave; // the product Id, "00" generic with IVA or "0" generic without
    QString Nombre;
    double Cantidad = 1, Precio = 0; // price before taxes; below zero on a discount line
    double Descuento = 0;            // the line's own discount, percent
    int Impuestos = 0;               // taxes the counter computes on it (IVA, IEPS, ISH)
};

enum class ModoOraculo { Cliente, GlobalPorNota, GlobalDesglosada };

struct CasoOraculo {
    unsigned Semilla = 0;
    int Numero = 0;
    ModoOraculo Modo = ModoOraculo::Cliente;
    double IVAConf = 16;
    int Cliente = 0; // 0 for a global invoice
    bool Parcialidades = false;
    double RetencionIVA = 0, RetencionISR = 0; // percent; 0 = none
    bool NoDesglosar = false;                  // "No Desglosar IVA": concepts at their price with taxes
    std::vector<std::vector<RenglonOraculo>> Notas;
    // Each note its own invoice, so that one payment pays several invoices.
    bool FacturaPorNota = false;
    // Amounts in pesos paid first, one payment each.
    std::vector<double> Abonos;
    // The share of the open balance each payment pays; the last one pays what is left.
    std::vector<double> Pagos;
    // The receipt (1 the first) cancelled after the payments, its payment undone and paid again
    // with a receipt of its own; 0 none.
    int ReciboCancelado = 0;
    // Goods of the first note given back at the counter once it is invoiced, before its payments:
    // the credit goes down, the invoice stays as it was.
    bool DevolucionTrasFactura = false;
    // The receipt (1 the first) cancelled with "Cancelar Pago", its payment kept and invoiced
    // again; 0 none.
    int ReciboReemplazado = 0;
    // A prompt-payment discount on each note's credit once it is invoiced, before its payments:
    // percent, 0 none, kDescuentoCentavo one that takes a centavo off the note.
    std::vector<double> DescuentosTrasFactura;
    // Goods of the first note given back at the counter before it is invoiced.
    bool DevolucionAntesDeFactura = false;
    // How far ahead of the invoicing till's clock the returning till's runs, in seconds (behind
    // when below zero); 0 the same instant.
    int DesfaseDevolucion = 0;
    // A prompt-payment discount on each note's credit before it is invoiced: percent, 0 none.
    std::vector<double> DescuentosAntesDeFactura;
    // The credits' invoiced amounts dropped once invoiced, as on credits invoiced before they were
    // kept, and worked out again as the update does.
    bool SinCantidadFacturada = false;
    // The invoice in 3.2 instead of 4.0.
    bool Version32 = false;
    // The invoice cancelled and issued again: kCanceladaAlEmitir once issued, the discounts after
    // it coming between the two invoices; kCanceladaTrasPagar after the first payment, whose
    // receipt is cancelled with its payment kept and issued again against the new invoice.
    int Cancelacion = 0;
};
constexpr int kCanceladaAlEmitir = 1, kCanceladaTrasPagar = 2;
constexpr double kDescuentoCentavo = -1;

// Tickets of weighed litres charged a quota each, most lines discounted deep, three cash notes
// now and then, every fourth case notes of nine to thirty lines (as many quota values), in each
// income mode in turn (case number modulo three): the quota's amounts the invoice writes with six
// decimals, and the cents it closes on them.
CasoOraculo GeneraCasoCuotas(unsigned semilla, int numero);

// Credit stories of goods with IEPS at a rate, lodging and quotas per litre beside plain ones: a
// customer's invoice in parts, in 4.0 or 3.2, withholdings now and then, discounts on the credits
// before and after the invoice, goods given back in part before and after it, the invoice
// cancelled and issued again before or after a first payment.
CasoOraculo GeneraCasoCredito(unsigned semilla, int numero);

// QUVO_ORACULO_SEMILLA when set, else the fixed seed.
unsigned SemillaOraculo();
CasoOraculo GeneraCaso(unsigned semilla, int numero);
// The case as a failure prints it, with how to run it alone.
std::string DescribeCaso(const CasoOraculo& c);

} // namespace prueba

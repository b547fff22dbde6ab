#pragma once

#include "shell/Redondeo.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>
#include <vector>

// What the totals need of a line's product, read when the line is added.
struct TProductoCompra {
    bool Gravable = false;
    double IEPS = 0;
    bool CuotaIEPS = false; // IEPS is an amount per unit, not a rate
    double ISH = 0;
    // The line IVA rate: the purchase's rate, or 16 for a SAT key without the stimulus.
    std::optional<double> TasaIVA;
    double Existencia = 0; // main stock
    double Costo = 0;      // cost of record before this purchase
    double PorcentajeGananciaP1 = 0;
    double PorcentajeFamilia = 0;
    int TipoProducto = 1;
    bool Caducidad = false;
    bool EsInsumo() const { return TipoProducto == 4; }
};

// One line of a purchase. Numbers throughout; the grid shows texts made from them.
struct TLineaCompra {
    int Codigo = 0; // product Id
    QString Producto;
    double Cantidad = 0;
    double CostoFactura = 0; // unit invoice cost
    double TotalFactura = 0;
    // What the line costs the purchase, to its decimals: the invoice total after the discount, with
    // the taxes the purchase adds up and the line's share of the freight and the other costs.
    double Subtotal = 0;
    // Real unit cost and suggested price 1, once the totals were computed.
    std::optional<double> CostoReal;
    std::optional<double> Precio1Sugerido;
    // New price levels 1 to 5 as the grid shows them (with taxes when the purchase shows them so).
    std::array<double, 5> Precios{};
    QString CodigoDeBarras;
    QString CodigoProveedor;
    TProductoCompra Datos;

    // Painted red: price 1 below its suggestion.
    bool BajoSugerido() const { return Precios[0] < Precio1Sugerido.value_or(0); }
};

// The settings CalcTot reads from the main window.
struct TConfCompra {
    bool Ponderacion = false;     // ConfPonderacion = 1: weighted average with the stock held
    bool ComprasOverride = false; // ConfComprasOverride = "1": IVA on every line's cost
};

// The purchase being captured: header, lines and totals. The window shows it and the save reads
// it; nothing is read back from the grid's texts.
class TCompra {
public:
    // ---- Header.
    int Proveedor = 0; // 0: none chosen
    QString Documento; // "Folio"
    QString Serie, UUID;
    QDateTime Fecha;
    bool Credito = false;
    double Flete = 0, OtrosGastos = 0;
    double DescuentoPorcentaje = 0;
    // Destination: the main stock, or a warehouse (0 while none is chosen).
    bool EnAlmacen = false;
    int Almacen = 0;
    std::optional<int> Categoria; // "Categoría Egresos"
    double IVAConf = 0;
    bool CostosConImpuestos = true;
    bool PreciosConImpuestos = true;
    bool PreciosAutomaticos = false;
    // "4 Decimales": money of this purchase in 4 decimals instead of 2.
    bool Decimales4 = false;
    int Decimales() const { return Decimales4 ? 4 : 2; }

    std::vector<TLineaCompra> Lineas;

    // ---- Totals, as CalcTot leaves them.
    double Total = 0; // subtotal after the discount
    double Iva = 0;
    double IEPS = 0;
    double Descuento = 0; // discount in money
    double TotalFactura() const { return Total + Iva + IEPS; }

    // Recomputes the line totals, the purchase's amounts, each line's real cost and suggested
    // price (and price 1 with automatic prices).
    void CalcTot(const TConfCompra& conf);
    // Empties the lines and the totals; the header stays.
    void Vaciar();
    // The line IVA rate of a product.
    double TasaIVA(const TProductoCompra& d) const { return d.TasaIVA.value_or(IVAConf); }
    // What CalcTot multiplies a unit cost after discount by for its taxes: IEPS on the cost, then
    // IVA on the cost and the IEPS, as the counter charges them.
    double FactorCosto(const TProductoCompra& d, bool comprasOverride) const;
    // A price before taxes as the grid shows it: what the counter charges for one unit when the
    // purchase shows prices with taxes, else the price itself.
    double PrecioMostrado(const TProductoCompra& d, double precio) const;
    // The price before taxes of a price the grid shows.
    double PrecioSinImpuestos(const TProductoCompra& d, double mostrado) const;
};

// Money of a purchase as the window shows it: "$1,234.5000" with 4 decimals.
QString TextoMonedaCompra(double valor, int decimales);
// A number as the grid shows it ("12", "1.25").
QString TextoNumeroCompra(double valor);

// A unit cost is kept as typed, as far as a double holds it; the purchase rounds its money to two or
// four decimals.
inline constexpr int DecimalesCostoCompra = 15;

// The quantity of a purchase line as typed: more than zero, three decimals at most and not above
// MonedaMaxima, or the message that says what to correct.
TMonedaCaja LeeCantidadCompra(const QString& texto);
// The message for a line whose total would pass MonedaMaxima; empty when it fits.
QString TotalLineaExcedido(double cantidad, double costo);

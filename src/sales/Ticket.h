#pragma once

#include "products/Producto.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

// One line of the counter's ticket. Amounts are numbers; codes stay text so leading zeros and
// the special codes survive.
struct TLineaTicket {
    // The product Id as text, or the special codes: "0" generic without IVA, "00" generic with
    // IVA, "000" wallet deposit, "-1" top-up.
    QString Clave;
    QString CodigoDeBarras;
    QString Nombre;
    double Cantidad = 0;
    // Unit price before taxes: the price of record, kept with every digit.
    double PrecioBruto = 0;
    // The line's own discount in percent.
    double Descuento = 0;
    // Stock when the line was added; none on special lines.
    std::optional<double> Existencia;
    int Almacen = 0;    // 0 = main stock
    int Movimiento = 0; // the top-up movement of a top-up line
    // The offer evaluation that consumed the line; empty when none.
    QString Oferta;
    // The line computed at its price, quantity and discount.
    TPartida Partida;
    // The money asked for a line sold by amount: its total while the quantity is the one that
    // money bought, since the scale's three decimals cannot always reach it.
    std::optional<double> Importe;

    // Whether the line holds a product of the catalogue (and not a special code).
    bool EsProducto() const;
    // The product Id; 0 on special lines.
    int Producto() const;
    // "Id/barcode" for products ("Id" when it has no barcode), "0" for special lines: what the
    // grid shows.
    QString TextoCodigo() const;
};

// A counter line computed by the product: its total is the unit price shown with taxes times the
// quantity, to the cent, and its taxes are taken out of that total, so that what the cashier
// multiplies is what is charged, printed and stored, and subtotal plus taxes is the total. A line
// sold by amount totals `Importe` instead while the quantity is within half a scale step of it, and
// so does a line of one piece within the centavo its price's rounding leaves.
TPartida PartidaMostrador(TProducto& producto, double Cantidad, double PrecioBruto, double IVAPorcentaje,
                          double DescuentoPorcentaje, std::optional<double> Importe = std::nullopt);

// The sale's customer as the ticket needs it.
struct TClienteTicket {
    int Id = 0;
    // A customer was chosen (by card or search), even the general public's Id 0.
    bool Elegido = false;
    QString Nombre, Domicilio, ColoniaTelefono;
    // "Semanal", "Quincenal", anything else monthly.
    QString TipoPagoPlazos;
    // Price level 1 to 5 the customer buys at; 0 = none.
    int Precio = 0;
    // Cost-plus pricing: the cost raised by this percent.
    bool DescuentoCosto = false;
    double DescuentoCostoPorcentaje = 0;
};

// The counter's ticket: its lines and totals, customer, salesperson, warehouse and wallet. The
// sales screen shows it and hands it to the charge and the save; nothing reads it back from the
// screen.
class TTicket {
public:
    const std::vector<TLineaTicket>& Lineas() const { return lineas_; }
    int Cuenta() const { return static_cast<int>(lineas_.size()); }
    bool Vacio() const { return lineas_.empty(); }
    const TLineaTicket& Linea(int i) const { return lineas_.at(static_cast<size_t>(i)); }
    // A line to change in place; Recalcular afterwards.
    TLineaTicket& Linea(int i) { return lineas_.at(static_cast<size_t>(i)); }

    // Appends a computed line and adds it to the totals; `producto` computes it again later.
    int Agregar(TLineaTicket linea, std::shared_ptr<TProducto> producto = {});
    // The line of a product already on the ticket (the last one), or nothing.
    std::optional<int> LineaDeProducto(int producto) const;
    // The quantity of a product over all its lines.
    double CantidadDe(int producto) const;
    // Computes every line again at its own price, except a product's lines which take
    // `NuevoPrecio` when `IdProdCambia` is not 0, and sums the totals again.
    void Recalcular(int IdProdCambia = 0, double NuevoPrecio = 0);
    // Computes line `i` again after its quantity or price changed and sums the totals again; the
    // other lines keep what they were computed to, as Recalcular would compute them.
    void RecalcularLinea(int i);
    // The number of items: the sum of the quantities.
    double CantidadArticulos() const;
    // Empties the ticket for the next sale; the screen's settings (IVA, warehouse) stay.
    void Vaciar();
    // Takes line `i` off the ticket; Recalcular afterwards.
    void Quitar(int i);
    // The product line `i` was computed with; null when none was kept.
    const TProducto* ProductoDe(int i) const { return productos_.at(static_cast<size_t>(i)).get(); }

    // ---- Totals as the screen shows them.
    double Total = 0;
    double SubTotal = 0, IVA = 0, IEPS = 0, ISH = 0;
    // The discount given on the lines, in money.
    double DescuentoCant = 0;
    // The chosen discount entry's percent, when one was applied.
    std::optional<double> DescuentoElegido;
    // The general discount the next lines take, in percent.
    double DescuentoGeneral = 0;
    double DescuentoPProducto = 0;

    // The IVA rate lines are computed at.
    double IVAConf = 0;
    TClienteTicket Cliente;
    // The salesperson's Id; 0 = none chosen.
    int Vendedor = 0;
    // The warehouse the sale takes stock from; 0 = main stock.
    int Almacen = 0;
    // The electronic wallet tied to the sale; empty when none.
    QString IdentificadorMonedero;
    double SaldoMonedero = 0;
    bool HayMonedero() const { return !IdentificadorMonedero.isEmpty(); }

private:
    void sumar(const TPartida& p);
    void sumarTodo();

    std::vector<TLineaTicket> lineas_;
    // The product each line was computed with, so a new computation reads no table.
    std::vector<std::shared_ptr<TProducto>> productos_;
};

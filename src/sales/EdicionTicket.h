#pragma once

#include "sales/Ticket.h"

#include <QString>
#include <memory>
#include <optional>

class TContexto;

// The name of an offer's discount line.
inline const QString kLineaDescuento = QStringLiteral("Descuento -->");
// The discount entry that means "no discount".
constexpr int kSinDescuento = 99999;

// The unit price a product's lines take at level `nivel` (0 = "Precio 1") with `total` units of
// it on the ticket: a higher level's wholesale price once its threshold is reached (only levels
// above the chosen one), none for a customer with a fixed level. A dollar price comes back in
// pesos. Nothing when no level is chosen. Scan, editors, removal and refresh all price this way.
std::optional<double> PrecioMayoreo(const TProducto& p, int nivel, double total,
                                    const TClienteTicket& cliente, double tipoCambio);
// The level (0 for Precio1) whose price PrecioMayoreo gives; nothing when no level is chosen.
std::optional<int> NivelMayoreo(const TProducto& p, int nivel, double total, const TClienteTicket& cliente);
// Whether any wholesale switch of levels 2 to 5 is on.
bool TieneMayoreo(const TProducto& p);

// Appends a line that holds no product of the catalogue ("0" generic, "00" generic with IVA,
// "000" wallet deposit) at unit price `precio` before taxes; returns its index.
int AgregarLineaEspecial(TContexto& ctx, TTicket& ticket, const QString& clave, const QString& nombre,
                         double cantidad, double precio);

// Why `cantidad` cannot be a counter line's quantity, in the quantity box's words: below zero (a
// return goes through "Cancelaciones"), nothing once rounded to the line's three decimals, or past
// the cap. Empty when it can. Every path that puts a quantity on a line asks it: the boxes,
// "n*code", a weight label, the scale, a text file, a merge and the line's editor.
QString MotivoCantidadVenta(double cantidad);
// Why a sale of `total` cannot be charged: a total below zero, or past the money cap; empty when
// it can.
QString MotivoTotalVenta(double total);

// A stock refusal: the message and whether it was a component that fell short.
struct TFaltaExistencia {
    QString Mensaje;
    bool Insumo = false;
};
// Whether `total` units of the product can be sold from warehouse `almacen` (0 = main stock):
// a composite by its components, a service always, anything else by its stock.
std::optional<TFaltaExistencia> RevisaExistencia(TContexto& ctx, TProducto& p, double total, int almacen);

// The rules that change lines already on the ticket: one unit more or less, a typed quantity or
// price, removal, the price refresh, offers and discounts. Each leaves the ticket recomputed.
class TEdicionTicket {
public:
    TEdicionTicket(TContexto& ctx, TTicket& ticket);

    // The screen's choices when the edit runs: level 0 to 4 (-1 none) and warehouse (0 main).
    int NivelPrecio = 0;
    int Almacen = 0;
    // The number the next offer evaluation gives the lines it consumes; never reset with the
    // ticket, so markers of different evaluations never meet.
    int ContadorOfertas = 0;

    static bool EsDescuento(const TLineaTicket& l) { return l.Nombre == kLineaDescuento; }
    static bool EsRecarga(const TLineaTicket& l) {
        return l.Movimiento != 0 || l.Clave == QLatin1String("-1");
    }
    // Top-ups, wallet deposits and offer discounts keep their quantity.
    static bool CantidadFija(const TLineaTicket& l);
    // Top-ups and offer discounts keep their price.
    static bool PrecioFijo(const TLineaTicket& l) { return EsRecarga(l) || EsDescuento(l); }

    // What refuses the charge of a product line sold at $0.00 because its product has no price at
    // the level it is sold at (a price a restore could not read is kept empty), naming the
    // product; nothing when every such line has its price.
    std::optional<QString> ProductoSinPrecio();

    // One unit more; a stock refusal changes nothing.
    std::optional<TFaltaExistencia> Aumentar(int i);
    // One unit less; a quantity of 1 or less stays, and prices follow all the same.
    void Disminuir(int i);
    // The quantity typed in the editor; a refusal (stock, or MotivoCantidadVenta) changes nothing.
    std::optional<TFaltaExistencia> CambiarCantidad(int i, double cantidad);
    // The price typed in the editor. With `antesDeImpuestos` it is the price of record as typed;
    // otherwise it bears IVA (taxable products and "00" lines) and IEPS and ISH, taken off here.
    void CambiarPrecio(int i, double precio, bool antesDeImpuestos);
    // Removes line `i`; an offer it was counted for loses its discount line and its other lines
    // are free again; the product's remaining lines are repriced.
    void Remover(int i);
    // Prices every product line again from the catalogue at the chosen level.
    void ActualizarPrecios();
    // Appends the negative line that offsets a courtesy wallet deposit of `monto`.
    int AgregarCortesia(double monto);

    // Evaluates the offers in force that list `producto`, just added on a new line. An offer takes
    // off at most what its lines charge; the answer tells the cashier of each offer cut so (empty
    // when none was).
    QString Ofertas(int producto);
    // Frees the lines the current evaluation marked.
    void ReseteaOfertas();
    // Applies discount entry `Id` (kSinDescuento = none) to line `linea` only, or to every line.
    // Answers whether the per-line choice stays on (a product that blocks discounts keeps it).
    bool Descuento(int Id, bool soloLinea, int linea);

private:
    // The active product of a line, read again so a price changed meanwhile counts.
    std::shared_ptr<TProducto> leeProducto(int producto);
    // Prices every line of `producto` for `total` units when the product sells wholesale.
    void aplicaMayoreo(const TProducto& p, double total);

    TContexto& ctx_;
    TTicket& ticket_;
};

#include "sales/Ticket.h"

#include "shell/Numeros.h"
#include "shell/Redondeo.h"

#include <cmath>

bool TLineaTicket::EsProducto() const {
    return Clave != QLatin1String("-1") && !EsCodigoGenerico(Clave) && IsStrANumber(Clave);
}

int TLineaTicket::Producto() const {
    if (!EsProducto())
        return 0;
    bool ok = false;
    const int id = Clave.toInt(&ok);
    return ok ? id : 0;
}

QString TLineaTicket::TextoCodigo() const {
    if (!EsProducto())
        return QStringLiteral("0");
    return CodigoDeBarras.isEmpty() ? Clave : Clave + u'/' + CodigoDeBarras;
}

TPartida PartidaMostrador(TProducto& producto, double Cantidad, double PrecioBruto, double IVAPorcentaje,
                          double DescuentoPorcentaje, std::optional<double> Importe) {
    TPartida r = producto.CalcularPartida(Cantidad, PrecioBruto, IVAPorcentaje, DescuentoPorcentaje);
    // A line whose discount left only its quota charges the quota on its units and the IVA on
    // that, as its invoice declares them: its unit IVA, rounded, times the units would miss it.
    if (r.PrecioBruto == 0 && r.IEPSCantidad != 0 && producto.TipoIEPS() != 0)
        return r;
    const double exacto = r.PrecioNeto * r.Cantidad;
    // Half a thousandth of the unit price is all the quantity's rounding can move the total;
    // a line whose quantity, price or discount changed since no longer charges the amount.
    // One piece priced from an amount (an offer's discount) misses it only by the rounding of its
    // unit price and of that price's taxes to the centavo.
    const bool porImporte =
        Importe && (std::fabs(exacto - *Importe) <= std::fabs(r.PrecioNeto) * 0.0005 + 0.005 ||
                    (r.Cantidad == 1 && std::fabs(exacto - *Importe) < 0.015));
    const double total = RedondeaMoneda(porImporte ? *Importe : exacto);
    if (RedondeaMoneda(r.Total) == total)
        return r;
    // The unit price was rounded before it was multiplied: the base is found again from the total.
    const double iva = r.IVACantidad != 0 ? r.IVAPorcentaje / 100 : 0;
    const bool iepsFijo = producto.TipoIEPS() != 0;
    const double ieps = r.IEPSCantidad != 0 && !iepsFijo ? r.IEPSPorcentaje / 100 : 0;
    const double ish = r.ISHCantidad != 0 ? r.ISHPorcentaje / 100 : 0;
    const double fijo = iepsFijo ? r.IEPSCantidad : 0;
    // A line whose discount left only its quota has no base for the cent to land in.
    r.Subtotal = r.PrecioBruto == 0 ? 0 : RedondeaMoneda((total / (1 + iva) - fijo) / (1 + ieps + ish));
    if (r.IEPSCantidad != 0)
        r.IEPSCantidad = iepsFijo ? RedondeaMoneda(fijo) : RedondeaMoneda(r.Subtotal * ieps);
    if (r.ISHCantidad != 0)
        r.ISHCantidad = RedondeaMoneda(r.Subtotal * ish);
    // The cent the rounding leaves goes to the last tax the line bears.
    const double resto = RedondeaMoneda(total - r.Subtotal - r.IEPSCantidad - r.ISHCantidad);
    if (r.IVACantidad != 0)
        r.IVACantidad = resto;
    else if (r.IEPSCantidad != 0)
        r.IEPSCantidad = RedondeaMoneda(r.IEPSCantidad + resto);
    else if (r.ISHCantidad != 0)
        r.ISHCantidad = RedondeaMoneda(r.ISHCantidad + resto);
    else
        r.Subtotal = total;
    r.Total = total;
    return r;
}

int TTicket::Agregar(TLineaTicket linea, std::shared_ptr<TProducto> producto) {
    sumar(linea.Partida);
    lineas_.push_back(std::move(linea));
    productos_.push_back(std::move(producto));
    return Cuenta() - 1;
}

std::optional<int> TTicket::LineaDeProducto(int producto) const {
    std::optional<int> fila;
    for (int i = 0; i < Cuenta(); ++i)
        if (lineas_[static_cast<size_t>(i)].Producto() == producto && producto != 0)
            fila = i;
    return fila;
}

double TTicket::CantidadDe(int producto) const {
    double suma = 0;
    for (const TLineaTicket& l : lineas_)
        if (producto != 0 && l.Producto() == producto)
            suma += l.Cantidad;
    return suma;
}

void TTicket::sumar(const TPartida& p) {
    SubTotal += p.Subtotal;
    IVA += RedondeaMoneda(p.IVACantidad);
    IEPS += RedondeaMoneda(p.IEPSCantidad);
    ISH += RedondeaMoneda(p.ISHCantidad);
    DescuentoCant += p.DescuentoCantidad;
    Total = RedondeaMoneda(IVA) + SubTotal + RedondeaMoneda(IEPS) + RedondeaMoneda(ISH);
}

void TTicket::sumarTodo() {
    Total = DescuentoCant = SubTotal = IVA = IEPS = ISH = 0;
    for (const TLineaTicket& l : lineas_)
        sumar(l.Partida);
}

void TTicket::Recalcular(int IdProdCambia, double NuevoPrecio) {
    for (size_t i = 0; i < lineas_.size(); ++i) {
        TLineaTicket& l = lineas_[i];
        // Only a product's lines take the new price: 0 is the generic line's code, not a product.
        if (IdProdCambia != 0 && l.Producto() == IdProdCambia)
            l.PrecioBruto = NuevoPrecio;
        if (productos_[i])
            l.Partida =
                PartidaMostrador(*productos_[i], l.Cantidad, l.PrecioBruto, IVAConf, l.Descuento, l.Importe);
    }
    sumarTodo();
}

void TTicket::RecalcularLinea(int i) {
    TLineaTicket& l = lineas_.at(static_cast<size_t>(i));
    if (const auto& producto = productos_[static_cast<size_t>(i)])
        l.Partida = PartidaMostrador(*producto, l.Cantidad, l.PrecioBruto, IVAConf, l.Descuento, l.Importe);
    sumarTodo();
}

double TTicket::CantidadArticulos() const {
    double suma = 0;
    for (const TLineaTicket& l : lineas_)
        suma += l.Cantidad;
    return suma;
}

void TTicket::Vaciar() {
    lineas_.clear();
    productos_.clear();
    Total = SubTotal = IVA = IEPS = ISH = DescuentoCant = DescuentoPProducto = DescuentoGeneral = 0;
    DescuentoElegido.reset();
    Cliente = {};
    Vendedor = 0;
    IdentificadorMonedero.clear();
    SaldoMonedero = 0;
}

void TTicket::Quitar(int i) {
    lineas_.erase(lineas_.begin() + i);
    productos_.erase(productos_.begin() + i);
}

/*
 * Edits the lines of a sales ticket: quantities, prices, removals, offers and discounts. The free
 * functions work out wholesale prices, test stock, validate amounts and append special lines; the
 * class methods apply them to the shared ticket_. A typical edit checks the line index, reloads
 * the product, tests stock, reprices the product's lines by their combined quantity and ends with
 * ticket_.Recalcular(), which has to run after the line fields change. Lines are tied to an offer
 * by the text of ContadorOfertas stored in their Oferta field, and that mark is what later removal
 * or reset looks for.
 */
#include "sales/EdicionTicket.h"

#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"
#include "shell/TopeDocumento.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace platform::db;

// Picks the zero-based price level for `total` units, or nothing when `nivel` is outside 0 to 4.
// The loop runs upwards and overwrites its result, so the highest tier reached wins: from level 0,
// with tier 2 starting at 10 units and tier 3 at 50, a total of 60 gives level 2 and a total of 20
// gives level 1. Tiers at or below the starting level are ignored, so quantity cannot lower the
// level.
std::optional<int> NivelMayoreo(const TProducto& p, int nivel, double total, const TClienteTicket& cliente) {
    if (nivel < 0 || nivel > 4)
        return std::nullopt;
    int vendido = nivel;
    // A customer with an assigned price stays on the level passed in, whatever the quantity.
    const bool nivelFijo = cliente.Id != 0 && cliente.Precio > 0;
    if (!nivelFijo)
        for (int k = 2; k <= 5; ++k)
            if (nivel < k - 1 && p.Mayoreo(k) && p.MayoreoCantidad(k) <= total)
                vendido = k - 1;
    return vendido;
}

// Turns the level into a price in the ticket's currency: a product priced in dollars is multiplied
// by `tipoCambio`. An empty result means the level was out of range, and callers then leave the
// line's price alone.
std::optional<double> PrecioMayoreo(const TProducto& p, int nivel, double total,
                                    const TClienteTicket& cliente, double tipoCambio) {
    const std::optional<int> vendido = NivelMayoreo(p, nivel, total, cliente);
    if (!vendido)
        return std::nullopt;
    double precio = p.Precio(static_cast<TPrecios>(*vendido));
    if (p.Dolares())
        precio *= tipoCambio;
    return precio;
}

bool TieneMayoreo(const TProducto& p) {
    for (int k = 2; k <= 5; ++k)
        if (p.Mayoreo(k))
            return true;
    return false;
}

// Returns nothing when stock covers `total`, otherwise the message to show. `total` has to be the
// product's whole quantity on the ticket, not that of a single line, or several lines could each
// pass while together exceeding the stock.
std::optional<TFaltaExistencia> RevisaExistencia(TContexto& ctx, TProducto& p, double total, int almacen) {
    // A compound product is judged by its components and its own stock is not read. Selling 3
    // units with a component at 0.5 per unit needs 1.5 of that component; the first one that falls
    // short ends the check.
    if (p.EsCompuesto()) {
        QSqlQuery q =
            exec(ctx.cnn,
                 QStringLiteral("SELECT Componente, Cantidad FROM Tbl_App_Componentes WHERE Producto = :p "
                                "ORDER BY Id"),
                 {{QStringLiteral("p"), p.Id()}});
        while (q.next()) {
            TProducto componente(ctx);
            componente.SelProducto(QString::number(q.value(0).toInt()), QVT_Id, QVP_AgregarProductoVenta);
            if (componente.Existencia(almacen) < q.value(1).toDouble() * total)
                return TFaltaExistencia{QStringLiteral("No hay existencias suficientes del insumo: ") +
                                            componente.Nombre(),
                                        true};
        }
        return std::nullopt;
    }
    // Services carry no stock, and selling down to exactly zero is accepted.
    if (p.EsServicio() || p.Existencia(almacen) - total >= 0)
        return std::nullopt;
    return TFaltaExistencia{almacen != 0
                                ? QStringLiteral("No hay suficientes productos en existencia en el "
                                                 "almacen seleccionado, gracias!")
                                : QStringLiteral("No hay suficientes productos en existencia, gracias!"),
                            false};
}

// Appends a line that is not an ordinary catalogue sale, such as a discount with a negative price,
// and returns its row. `clave` doubles as the product id to load. Ticket totals are not refreshed
// here, so the caller recalculates once it has finished adjusting the line.
int AgregarLineaEspecial(TContexto& ctx, TTicket& ticket, const QString& clave, const QString& nombre,
                         double cantidad, double precio) {
    auto p = std::make_shared<TProducto>(ctx);
    p->SelProducto(clave, QVT_Id, QVP_AgregarProductoVenta);
    TLineaTicket l;
    l.Clave = clave;
    l.Nombre = nombre;
    l.Cantidad = cantidad;
    l.PrecioBruto = precio;
    l.Existencia = 0;
    // The amounts are computed while `p` still holds the product; the return statement moves it
    // into the ticket.
    l.Partida = PartidaMostrador(*p, cantidad, precio, ticket.IVAConf, 0);
    return ticket.Agregar(std::move(l), std::move(p));
}

// An empty string means the quantity is acceptable; otherwise the text explains the refusal.
QString MotivoCantidadVenta(double cantidad) {
    const auto rechazo = [](const QString& motivo) {
        return QStringLiteral("La cantidad de \"Cantidad\" %1, gracias!").arg(motivo);
    };
    // This comes before the rounding so that NaN, infinities and huge values never reach it.
    if (!std::isfinite(cantidad) || std::abs(cantidad) > MonedaMaxima)
        return rechazo(QStringLiteral("no puede pasar de ") + TextoMoneda(MonedaMaxima).mid(1));
    // The sign and zero tests use the rounded value: 0.0004 becomes 0 and is refused as zero,
    // although it was typed as a positive number.
    const double redondeada = RedondeaDigitos(cantidad, 3);
    if (redondeada < 0)
        return rechazo(
            QStringLiteral("no puede ser negativa: una devolución se hace en la ventana de Cancelaciones"));
    if (redondeada == 0)
        return rechazo(QStringLiteral("debe ser mayor a cero (se venden a lo más tres decimales)"));
    return {};
}

// An empty result accepts the total. Rounding before the sign test keeps a tiny negative residue,
// such as -0.001, from being taken for a refund.
QString MotivoTotalVenta(double total) {
    if (RedondeaMoneda(total) < 0)
        return QStringLiteral("El total de la venta no puede ser negativo: una devolución se hace en la "
                              "ventana de Cancelaciones, gracias!");
    return MotivoTopeDocumento(total, QStringLiteral("de la venta"));
}

TEdicionTicket::TEdicionTicket(TContexto& ctx, TTicket& ticket) : ctx_(ctx), ticket_(ticket) {}

// Lines whose quantity stays as it was added; Aumentar, Disminuir and CambiarCantidad ignore
// requests on them.
bool TEdicionTicket::CantidadFija(const TLineaTicket& l) {
    return EsRecarga(l) || EsDescuento(l) || l.Clave == QLatin1String("000") ||
           l.Clave == QLatin1String("000s");
}

// Loads a fresh product for a line. Null covers a line without a product, a product that cannot be
// selected for sale and an inactive one, so callers must test the result before using it.
std::shared_ptr<TProducto> TEdicionTicket::leeProducto(int producto) {
    if (producto == 0)
        return nullptr;
    auto p = std::make_shared<TProducto>(ctx_);
    if (!p->SelProductoParaVenta(QString::number(producto), QVT_Id) || p->Inactivo())
        return nullptr;
    return p;
}

// Gives the lines of the product one shared price, based on their combined quantity. The total is
// a parameter because CambiarCantidad calls this before storing the new quantity. A product
// without wholesale tiers is left untouched, so a price set by hand survives a quantity change.
// The caller recalculates.
void TEdicionTicket::aplicaMayoreo(const TProducto& p, double total) {
    if (!TieneMayoreo(p))
        return;
    const std::optional<double> precio =
        PrecioMayoreo(p, NivelPrecio, total, ticket_.Cliente, ctx_.ConfTipoCambio);
    if (!precio)
        return;
    for (int i = 0; i < ticket_.Cuenta(); ++i)
        if (ticket_.Linea(i).Producto() == p.Id())
            ticket_.Linea(i).PrecioBruto = *precio;
}

// Looks for a line charged at zero because its price column is NULL, and returns a message for the
// first one found. A stored price of 0 is a deliberate price and passes; that is why the database
// is asked again, since the line's amount cannot tell the two apart.
std::optional<QString> TEdicionTicket::ProductoSinPrecio() {
    // A customer bought at cost plus a percent pays no level's price.
    const bool costoMas = ticket_.Cliente.Id != 0 && ticket_.Cliente.DescuentoCosto;
    for (int i = 0; i < ticket_.Cuenta(); ++i) {
        const TLineaTicket& l = ticket_.Linea(i);
        if (!l.EsProducto() || PrecioFijo(l) || RedondeaMoneda(l.PrecioBruto) != 0)
            continue;
        const auto p = leeProducto(l.Producto());
        if (!p || (costoMas && !p->BloquearDescuentos()))
            continue;
        // The level is worked out as it is for charging, so the column checked is the one the
        // price came from: level 0 reads Precio1 and level 4 reads Precio5.
        const std::optional<int> nivel =
            NivelMayoreo(*p, NivelPrecio, ticket_.CantidadDe(p->Id()), ticket_.Cliente);
        if (!nivel)
            continue;
        // The level's column is named from the level's number, never from what anyone typed.
        const QString columna = QStringLiteral("Precio") + QString::number(*nivel + 1);
        if (isNull(scalar(ctx_.cnn, "SELECT " + columna + " FROM Tbl_App_Productos WHERE Id = :id",
                          {{QStringLiteral("id"), p->Id()}})))
            return QStringLiteral(
                       "El producto \"%1\" no tiene precio de venta en el %2: captúralo en su ficha "
                       "antes de cobrarlo, gracias!")
                .arg(p->Nombre(), columna);
    }
    return std::nullopt;
}

// Goes through CambiarCantidad so that one more unit meets the same limits, stock test and
// repricing as a typed quantity. Nothing is returned both on success and when the line cannot be
// changed.
std::optional<TFaltaExistencia> TEdicionTicket::Aumentar(int i) {
    if (i < 0 || i >= ticket_.Cuenta() || CantidadFija(ticket_.Linea(i)))
        return std::nullopt;
    return CambiarCantidad(i, RedondeaDecimales(ticket_.Linea(i).Cantidad + 1, 3));
}

// Takes one unit off without a stock test, since the need for goods only falls. A quantity of 1 or
// less stays as it is, so this does not remove lines; 1.5 becomes 0.5.
void TEdicionTicket::Disminuir(int i) {
    if (i < 0 || i >= ticket_.Cuenta() || CantidadFija(ticket_.Linea(i)))
        return;
    TLineaTicket& l = ticket_.Linea(i);
    if (l.Cantidad > 1)
        l.Cantidad = RedondeaDecimales(l.Cantidad - 1, 3);
    // Runs after the quantity is stored, because CantidadDe reads the lines. Dropping below a
    // tier's minimum brings back the price of a lower tier.
    if (const auto p = leeProducto(l.Producto()))
        aplicaMayoreo(*p, ticket_.CantidadDe(p->Id()));
    ticket_.Recalcular();
}

// Sets a line's quantity, or returns the reason for refusing it with the ticket unchanged.
std::optional<TFaltaExistencia> TEdicionTicket::CambiarCantidad(int i, double cantidad) {
    if (i < 0 || i >= ticket_.Cuenta() || CantidadFija(ticket_.Linea(i)))
        return std::nullopt;
    if (const QString motivo = MotivoCantidadVenta(cantidad); !motivo.isEmpty())
        return TFaltaExistencia{motivo, false};
    cantidad = RedondeaDecimales(cantidad, 3);
    TLineaTicket& l = ticket_.Linea(i);
    // A generic line has no stock of its own to test, nor catalogue prices.
    if (const auto p = leeProducto(l.Producto())) {
        // Replaces this line's old share with the new one: with lines of 2 and 3 units, changing
        // the 2 to 5 gives 5 + 5 - 2 = 8 units to test and price.
        const double total = cantidad + ticket_.CantidadDe(p->Id()) - l.Cantidad;
        // The stock is tested before any price changes, so a refusal leaves the lines as they were.
        if (ctx_.ConfInventarios == 0)
            if (auto falta = RevisaExistencia(ctx_, *p, total, Almacen))
                return falta;
        aplicaMayoreo(*p, total);
    }
    l.Cantidad = cantidad;
    ticket_.Recalcular();
    return std::nullopt;
}

// Stores the price before taxes. With `antesDeImpuestos` false the typed price includes them and
// they are taken out first.
void TEdicionTicket::CambiarPrecio(int i, double precio, bool antesDeImpuestos) {
    if (i < 0 || i >= ticket_.Cuenta() || PrecioFijo(ticket_.Linea(i)))
        return;
    TLineaTicket& l = ticket_.Linea(i);
    if (!antesDeImpuestos) {
        const std::shared_ptr<TProducto> p = leeProducto(l.Producto());
        // IVA comes off first because it is charged on top of the other taxes, whose rates are
        // added together. With IVA 16 and IEPS 8, a typed 125.28 becomes 108 and then 100. The
        // "00" line bears IVA even when no product loads for it.
        if ((p && p->Gravable()) || l.Clave == QLatin1String("00"))
            precio /= ticket_.IVAConf / 100 + 1;
        double tasa = 0;
        if (p && p->IEPS() > 0)
            tasa += p->IEPS() / 100;
        if (p && p->ISH() > 0)
            tasa += p->ISH() / 100;
        precio /= 1 + tasa;
    }
    l.PrecioBruto = precio;
    ticket_.Recalcular();
}

// Removes a line and undoes the offer it took part in, since the remaining lines may no longer
// earn the discount.
void TEdicionTicket::Remover(int i) {
    if (i < 0 || i >= ticket_.Cuenta())
        return;
    // Both values are copied before Quitar, after which index `i` no longer refers to this line.
    const int producto = ticket_.Linea(i).Producto();
    const QString oferta = ticket_.Linea(i).Oferta;
    ticket_.Quitar(i);
    // Walks backwards because Quitar shifts the later rows down. The offer's discount lines go,
    // and its product lines lose their mark, which lets another run of Ofertas count them again.
    if (!oferta.isEmpty())
        for (int k = ticket_.Cuenta() - 1; k >= 0; --k) {
            TLineaTicket& l = ticket_.Linea(k);
            if (l.Oferta != oferta)
                continue;
            if (EsDescuento(l))
                ticket_.Quitar(k);
            else
                l.Oferta.clear();
        }
    if (const auto p = leeProducto(producto))
        aplicaMayoreo(*p, ticket_.CantidadDe(producto));
    ticket_.Recalcular();
}

// Reprices the product lines from the current level, customer and exchange rate. Unlike
// aplicaMayoreo it includes products without wholesale tiers, so prices set by hand are replaced
// too.
void TEdicionTicket::ActualizarPrecios() {
    for (int i = 0; i < ticket_.Cuenta(); ++i) {
        const TLineaTicket& l = ticket_.Linea(i);
        if (EsDescuento(l) || EsRecarga(l) || !l.EsProducto())
            continue;
        const auto p = leeProducto(l.Producto());
        if (!p)
            continue;
        const std::optional<double> precio =
            PrecioMayoreo(*p, NivelPrecio, ticket_.CantidadDe(p->Id()), ticket_.Cliente, ctx_.ConfTipoCambio);
        if (precio)
            ticket_.Linea(i).PrecioBruto = *precio;
    }
    ticket_.Recalcular();
}

// A credit is a single unit at a negative price; `monto` is passed as a positive amount. Returns
// the new line's row.
int TEdicionTicket::AgregarCortesia(double monto) {
    const int fila = AgregarLineaEspecial(ctx_, ticket_, QStringLiteral("0"),
                                          QStringLiteral("Cortesía Abono Monedero Electrónico"), 1, -monto);
    ticket_.Recalcular();
    return fila;
}

// Releases the lines claimed by the offer being tried. It must run before ContadorOfertas
// advances; offers already applied carry earlier numbers and keep their lines.
void TEdicionTicket::ReseteaOfertas() {
    const QString marca = QString::number(ContadorOfertas);
    for (int i = 0; i < ticket_.Cuenta(); ++i)
        if (ticket_.Linea(i).Oferta == marca)
            ticket_.Linea(i).Oferta.clear();
}

// Tries the offers in force that include `producto`, in priority order. Each one claims matching
// unmarked lines, so a line already used by one offer does not count for the next. The returned
// text holds a notice for each discount that had to be cut down, and is empty when there was none.
QString TEdicionTicket::Ofertas(int producto) {
    // Both ends of an offer are stored at midnight: it is in force up to the first instant of its
    // final day.
    const QDateTime ahora = platform::Clock::now();
    QSqlQuery ofertas =
        exec(ctx_.cnn,
             QStringLiteral("SELECT A.Id, A.Descuento, A.Cantidad FROM Tbl_App_SaldosOfertas A JOIN "
                            "Tbl_App_KardexOfertas B ON A.Id = B.Saldo WHERE A.FechaInicio <= :desde AND "
                            "A.FechaFinal >= :hasta AND B.Producto = :producto ORDER BY A.Prioridad, A.Id"),
             {{QStringLiteral("desde"), ahora},
              {QStringLiteral("hasta"), ahora},
              {QStringLiteral("producto"), producto}});
    struct Oferta {
        int Id;
        double Descuento, Cantidad;
    };
    std::vector<Oferta> lista;
    QStringList avisos;
    // An offer stored before its boxes were checked may hold a discount or quantity out of range:
    // such an offer never adds to a ticket.
    const auto enRango = [](double v, bool cero) {
        return std::isfinite(v) && (cero ? v >= 0 : v > 0) && v <= MonedaMaxima;
    };
    while (ofertas.next()) {
        const Oferta o{ofertas.value(0).toInt(), ofertas.value(1).toDouble(), ofertas.value(2).toDouble()};
        if (enRango(o.Descuento, false) && enRango(o.Cantidad, true))
            lista.push_back(o);
    }

    // One product of the offer: `Juego` is the quantity that makes a set and `Contado` what the
    // ticket holds of it.
    struct Renglon {
        int Producto;
        double Juego, Contado = 0;
    };
    for (const Oferta& o : lista) {
        std::vector<Renglon> renglones;
        QSqlQuery q =
            exec(ctx_.cnn,
                 QStringLiteral(
                     "SELECT Producto, Cantidad FROM Tbl_App_KardexOfertas WHERE Saldo = :saldo ORDER BY Id"),
                 {{QStringLiteral("saldo"), o.Id}});
        bool valida = true;
        while (q.next()) {
            renglones.push_back({q.value(0).toInt(), q.value(1).toDouble()});
            valida = valida && enRango(renglones.back().Juego, false);
        }
        // One row out of range discards the whole offer, before any line has been marked.
        if (renglones.empty() || !valida)
            continue;
        const QString marca = QString::number(ContadorOfertas);
        // What the offer's lines charge: the most the offer may take off.
        double cobrado = 0;
        for (int i = 0; i < ticket_.Cuenta(); ++i)
            for (Renglon& r : renglones) {
                TLineaTicket& l = ticket_.Linea(i);
                // The test against 0 keeps lines without a product from matching. Marking the line
                // also stops a second row for the same product from counting it twice.
                if (l.Producto() == r.Producto && r.Producto != 0 && l.Oferta.isEmpty()) {
                    r.Contado += l.Cantidad;
                    // Relies on line totals being current, which is why the ticket is recalculated
                    // after each applied offer.
                    cobrado += l.Partida.Total;
                    l.Oferta = marca;
                }
            }
        cobrado = std::max(RedondeaMoneda(cobrado), 0.0);
        // Appends the discount of `cantidad` × `precio` (before IVA when `conIVA`), or, when that
        // would take off more than the lines charge, one line of exactly what they charge.
        const auto descuento = [&](double cantidad, double precio, bool conIVA) {
            const double factor = conIVA ? ticket_.IVAConf / 100 + 1 : 1;
            // `precio` arrives negative, so `monto` is the positive amount taken off. Three sets
            // at -20 make 60; if the lines charge 45, the discount becomes one unit at -45.
            double monto = RedondeaMoneda(-precio * factor * cantidad);
            if (monto > cobrado) {
                avisos << QStringLiteral("La oferta %1 descontaba %2, más de lo que cobran sus productos: "
                                         "se descuenta %3.")
                              .arg(o.Id)
                              .arg(TextoMoneda(monto), TextoMoneda(cobrado));
                cantidad = 1;
                precio = -cobrado / factor;
                monto = cobrado;
            }
            const int fila =
                AgregarLineaEspecial(ctx_, ticket_, conIVA ? QStringLiteral("00") : QStringLiteral("0"),
                                     kLineaDescuento, cantidad, precio);
            TLineaTicket& linea = ticket_.Linea(fila);
            // The discount line carries the offer's mark so that Remover can find it along with
            // the products.
            linea.Oferta = marca;
            // Its price before IVA, rounded and taxed again, may land a centavo beside the amount:
            // the line takes off the amount itself, IVA included.
            if (conIVA && cantidad == 1) {
                linea.Importe = -monto;
                ticket_.RecalcularLinea(fila);
            }
        };
        // An offer without a quantity works by sets. For a single product in sets of 3, 7 units
        // give floor(7 / 3) = 2 discounts and the seventh unit earns nothing.
        if (o.Cantidad <= 0) {
            for (const Renglon& r : renglones)
                if (r.Contado < r.Juego) {
                    ReseteaOfertas();
                    return avisos.join(u'\n');
                }
            const Renglon& ultimo = renglones.back();
            const double juegos = ultimo.Juego > 0 ? std::floor(ultimo.Contado / ultimo.Juego) : 1;
            descuento(juegos, -o.Descuento, false);
        } else {
            double suma = 0;
            for (const Renglon& r : renglones)
                suma += r.Contado;
            // Here the products may be mixed freely, but their sum must match: an offer for 3
            // accepts 2 of one and 1 of another, and not 4. The tolerance absorbs floating-point
            // error in fractional quantities.
            if (std::abs(suma - o.Cantidad) > 1e-9) {
                ReseteaOfertas();
                continue;
            }
            // The amount bears IVA when the offer's first product is taxable.
            const auto primero = leeProducto(renglones.front().Producto);
            // The offer's amount already includes IVA, so it is divided out here and restored by
            // the helper: at 16 percent, 116 is passed as 100 and still takes off 116.
            if (primero && primero->Gravable())
                descuento(1, -o.Descuento / (ticket_.IVAConf / 100 + 1), true);
            else
                descuento(1, -o.Descuento, false);
        }
        ticket_.Recalcular();
        // Advances once the offer is applied, so the next one gets its own mark. An offer that did
        // not match leaves the number free for reuse.
        ++ContadorOfertas;
    }
    return avisos.join(u'\n');
}

// Applies the stored discount `Id`, or clears discounts for kSinDescuento, on one line or the
// whole ticket. True means a single-line discount was refused, because the row is invalid or its
// product blocks discounts; an unknown `Id` on an eligible line returns false.
bool TEdicionTicket::Descuento(int Id, bool soloLinea, int linea) {
    const bool lineaValida = linea >= 0 && linea < ticket_.Cuenta();
    if (Id == kSinDescuento) {
        if (soloLinea) {
            if (lineaValida)
                ticket_.Linea(linea).Descuento = 0;
        } else {
            for (int i = 0; i < ticket_.Cuenta(); ++i)
                ticket_.Linea(i).Descuento = 0;
            ticket_.DescuentoGeneral = 0;
        }
        ticket_.Recalcular();
        return false;
    }
    const auto bloquea = [this](int i) {
        const TProducto* p = ticket_.ProductoDe(i);
        return ticket_.Linea(i).EsProducto() && p && p->BloquearDescuentos();
    };
    const auto entrada =
        first(ctx_.cnn, QStringLiteral("SELECT Descuento FROM Tbl_App_Descuentos WHERE Id = :id"),
              {{QStringLiteral("id"), Id}});
    if (soloLinea) {
        if (!lineaValida || bloquea(linea))
            return true;
        if (entrada) {
            // The chosen percentage is recorded even when the line is a recharge, whose own
            // discount stays unchanged.
            ticket_.DescuentoElegido = entrada->value(0).toDouble();
            if (!EsRecarga(ticket_.Linea(linea)))
                ticket_.Linea(linea).Descuento = entrada->value(0).toDouble();
        }
        ticket_.Recalcular();
        return false;
    }
    // An unknown discount leaves the whole ticket as it was.
    if (!entrada)
        return false;
    const double porcentaje = entrada->value(0).toDouble();
    ticket_.DescuentoElegido = porcentaje;
    ticket_.DescuentoGeneral = porcentaje;
    // Blocked products are skipped silently here, unlike in the single-line case, so one of them
    // does not stop the discount on the rest. Discount lines are skipped so that a reduction is
    // not itself reduced.
    for (int i = 0; i < ticket_.Cuenta(); ++i) {
        TLineaTicket& l = ticket_.Linea(i);
        if (!EsRecarga(l) && !EsDescuento(l) && !bloquea(i))
            l.Descuento = porcentaje;
    }
    ticket_.Recalcular();
    return false;
}

/*
 * Turns one typed or scanned code into a change of the ticket and a result that tells the screen
 * what to show, clear and focus. procesar first takes off a quantity prefix and a weight label,
 * then tries wallet card, note number, customer card, wallet top-up and generic product, and
 * leaves the rest to producto. A refused code leaves the ticket's lines as they were. Flags such
 * as EAN, CodBusqueda and ErrorEnBascula live in the object and carry information between steps or
 * from one code to the next, so where they are set and cleared matters.
 */
#include "sales/CapturaVenta.h"

#include "platform/core/Text.h"
#include "platform/db/Sql.h"
#include "sales/Clientes.h"
#include "sales/CodigoVenta.h"
#include "sales/EdicionTicket.h"
#include "shell/Contexto.h"
#include "shell/Modulos.h"
#include "shell/Numeros.h"
#include "shell/Redondeo.h"

#include <QSqlRecord>
#include <cmath>

using namespace platform::db;

namespace {

const QString kNoEsNumero = QStringLiteral("'%1' no es un valor numérico válido");

// Sets these four fields and leaves the others alone, so a LimpiarCodigo set earlier survives
// unless the caller takes it back, as totalRehusado does.
void rehusar(TResultadoCodigo& r, const QString& mensaje, TFocoCodigo foco, bool seleccionar = true) {
    r.accion = TResultadoCodigo::Accion::Nada;
    r.Mensaje = mensaje;
    r.Foco = foco;
    r.SeleccionarTexto = seleccionar;
}

// Unlike rehusar, it marks the message as an error and leaves the focus as it was.
void errorConversion(TResultadoCodigo& r, const QString& texto) {
    r.accion = TResultadoCodigo::Accion::Nada;
    r.Mensaje = kNoEsNumero.arg(texto);
    r.MensajeError = true;
}

// The code box is emptied and the quantity box goes back to its default.
void limpiarCodigo(TResultadoCodigo& r) {
    r.LimpiarCodigo = true;
    r.ReiniciarCantidad = true;
    r.Foco = TFocoCodigo::Codigo;
}

// Stops without a message and sends the cashier to the quantity box. The code is not cleared, so
// it can be entered again with CantidadConfirmada set.
void pedirCantidad(TResultadoCodigo& r) {
    r.accion = TResultadoCodigo::Accion::Nada;
    r.Foco = TFocoCodigo::Cantidad;
    r.SeleccionarTexto = true;
}

} // namespace

TCapturaVenta::TCapturaVenta(TContexto& ctx, TTicket& ticket) : ctx_(ctx), ticket_(ticket) {}

bool TCapturaVenta::activado(TModulo modulo) const {
    return ctx_.Activado(modulo);
}

TResultadoCodigo TCapturaVenta::ProcesarCodigo(const TEntradaCodigo& entrada) {
    return procesar(entrada);
}

// Takes the entry by value because a quantity prefix changes CantidadConfirmada for the steps that
// follow.
TResultadoCodigo TCapturaVenta::procesar(TEntradaCodigo e) {
    TResultadoCodigo r;
    QString codigo = platform::withoutControlCharacters(e.Codigo).trimmed();
    // Answers true when the generic product is blocked, with the refusal already in `r`; the
    // caller then just returns.
    const auto genericoNegado = [&] {
        if (!activado(ModBloquearProductoGenerico))
            return false;
        rehusar(r, QStringLiteral("No tienes el permiso de utilizar el código del producto genérico!"),
                TFocoCodigo::Codigo);
        return true;
    };
    // Tested ahead of the price and warehouse checks, so a blocked generic code gets this reason
    // first.
    if ((codigo == QLatin1String("0") || codigo == QLatin1String("00")) && genericoNegado())
        return r;
    double qty = RedondeaDigitos(e.Cantidad, 3);
    // An empty code is no error: the result goes back without a message.
    if (codigo.isEmpty())
        return r;
    if (e.NivelPrecio < 0) {
        rehusar(r, QStringLiteral("Por favor selecciona un precio, gracias!"), TFocoCodigo::Precio);
        return r;
    }
    if (e.Almacen < 0) {
        rehusar(r, QStringLiteral("Por favor selecciona un almacen! Gracias!"), TFocoCodigo::Almacen);
        return r;
    }
    // "2*7501" sells 2 of code 7501. The prefix replaces the quantity box and counts as confirmed,
    // so the steps below do not ask for a quantity again.
    if (const auto partes = SeparaCantidad(codigo)) {
        const std::optional<double> n = LeeNumero(partes->cantidad);
        if (!n) {
            errorConversion(r, partes->cantidad);
            return r;
        }
        // The quantity before "*" is typed like the quantity box's, and held to the same check.
        const TMonedaCaja caja =
            LeeCifraCaja(partes->cantidad, QStringLiteral("Cantidad"), TTipoCifra::Existencia);
        if (!caja.Cantidad) {
            rehusar(r, caja.Mensaje, TFocoCodigo::Codigo);
            return r;
        }
        qty = RedondeaDigitos(*n, 3);
        codigo = partes->codigo;
        e.CantidadConfirmada = true;
    }
    // Cleared for each code, because producto resets it in just one of its branches and a label
    // read earlier would otherwise still count.
    EAN = false;

    // Weight labels: the single layout of the settings, then the stored ones.
    const auto tomaEtiqueta = [&](const TEtiquetaPeso& etiqueta) {
        const std::optional<double> peso = LeeNumero(etiqueta.peso);
        if (!peso) {
            errorConversion(r, etiqueta.peso);
            return false;
        }
        // A label without weight is refused here, with its own reason, before its product is
        // looked up.
        if (*peso <= 0) {
            rehusar(r,
                    QStringLiteral(
                        "La etiqueta \"%1\" no trae peso, por favor vuelve a pesar el producto, gracias!")
                        .arg(codigo),
                    TFocoCodigo::Codigo);
            return false;
        }
        qty = RedondeaDigitos(*peso, 3);
        // From here on the label's product code stands for what was scanned, and its weight has
        // replaced any quantity typed.
        codigo = etiqueta.codigo;
        EAN = true;
        return true;
    };
    // The stored layouts are read only when the settings' own layout does not match and ConfEAN13
    // is "1".
    if (const auto etiqueta = EtiquetaPLU(codigo, ConfPLUDe(ctx_))) {
        if (!tomaEtiqueta(*etiqueta))
            return r;
    } else if (ctx_.ConfEAN13 == QLatin1String("1")) {
        QSqlQuery q = exec(ctx_.cnn, QStringLiteral("SELECT Longitud, IdentificadorLong, Identificador, "
                                                    "PesoPosicion, PesoEnteros, PesoLongitud, PLUPosicion, "
                                                    "PLULongitud FROM Tbl_App_EAN13 ORDER BY Id"));
        while (q.next()) {
            const TFormatoEAN13 f{q.value(0).toInt(), q.value(1).toInt(), text(q.value(2)),
                                  q.value(3).toInt(), q.value(4).toInt(), q.value(5).toInt(),
                                  q.value(6).toInt(), q.value(7).toInt()};
            if (const auto etiqueta = EtiquetaEAN13(codigo, f))
                if (!tomaEtiqueta(*etiqueta))
                    return r;
        }
    }

    // monedero and tarjetaCliente answer true once the code is theirs, even when it ends in a
    // refusal, so that it is not searched as a product afterwards.
    if (monedero(codigo, e, r))
        return r;
    if (const auto nota = CodigoEntreMarcas(codigo, QStringLiteral("RR"))) {
        bool ok = false;
        // `ok` starts false, so text that is no number and a number too large for an int both end
        // in the conversion error.
        const int numero = IsStrANumber(*nota) ? nota->toInt(&ok) : 0;
        if (!ok) {
            errorConversion(r, *nota);
            return r;
        }
        r.accion = TResultadoCodigo::Accion::Remision;
        r.Remision = numero;
        return r;
    }
    if (tarjetaCliente(codigo, e, r))
        return r;
    if (codigo == QLatin1String("000") || codigo == QLatin1String("000s")) {
        abonoMonedero(codigo, r);
        return r;
    }
    if (codigo == QLatin1String("0") || codigo == QLatin1String("00") || codigo == QLatin1String("00s")) {
        // The right refuses every generic code, also "00s" and one behind a quantity ("3*0").
        if (genericoNegado())
            return r;
        lineaGenerica(codigo, e, qty, r);
        return r;
    }
    producto(codigo, e, qty, r);
    return r;
}

bool TCapturaVenta::monedero(const QString& codigo, const TEntradaCodigo& e, TResultadoCodigo& r) {
    if (!EsTarjetaMonedero(codigo, ConfMonederoDe(ctx_)))
        return false;
    const Params p{{QStringLiteral("codigo"), codigo}};
    const auto fila = first(
        ctx_.cnn, QStringLiteral("SELECT Cantidad FROM Tbl_App_Monedero WHERE CodigoMonedero = :codigo"), p);
    // A card seen for the first time is registered with a balance of 0, so an unknown wallet is
    // accepted and not refused.
    if (!fila)
        exec(ctx_.cnn,
             QStringLiteral("INSERT INTO Tbl_App_Monedero (CodigoMonedero, Cantidad) VALUES (:codigo, 0)"),
             p);
    ticket_.IdentificadorMonedero = codigo;
    ticket_.SaldoMonedero = fila ? fila->value(0).toDouble() : 0;
    r.accion = TResultadoCodigo::Accion::Monedero;
    // While PagoVisible is set, the result leaves the code box, the quantity and the focus alone.
    if (!e.PagoVisible)
        limpiarCodigo(r);
    return true;
}

bool TCapturaVenta::tarjetaCliente(const QString& codigo, const TEntradaCodigo& e, TResultadoCodigo& r) {
    const auto id = CodigoEntreMarcas(codigo, QStringLiteral("CC"));
    if (!id)
        return false;
    std::optional<QSqlRecord> c;
    bool numero = false;
    const int cliente = IsStrANumber(*id) ? id->toInt(&numero) : 0;
    if (numero)
        c = first(ctx_.cnn, QStringLiteral("SELECT * FROM Tbl_App_Clientes WHERE Id = :cliente"),
                  {{QStringLiteral("cliente"), cliente}});
    // Reached both when the text between the marks is no number and when no customer has that Id;
    // the ticket has not been touched yet.
    if (!c) {
        rehusar(r, QStringLiteral("No se encontró al cliente, lo siento! Intenta de nuevo"),
                TFocoCodigo::Codigo);
        return true;
    }
    const auto campo = [&c](const char* nombre) { return c->value(QString::fromLatin1(nombre)); };
    // Reported to the caller; the ticket's general discount is not changed here.
    r.DescuentoCliente = campo("Descuento").toInt();
    // A new customer brings their own wallet or none: the previous one is not charged for them.
    ticket_.IdentificadorMonedero.clear();
    ticket_.SaldoMonedero = 0;
    const QString monederoCliente = text(campo("Monedero")).trimmed();
    if (!monederoCliente.isEmpty() && !selmon) {
        selmon = true;
        // monedero writes its outcome into a spare result, so that the action in `r` stays that of
        // a customer. A stored number that is no wallet card leaves the ticket without a wallet.
        TResultadoCodigo sinUso;
        monedero(monederoCliente, e, sinUso);
    }
    ticket_.Cliente = ClienteDeTicket(*c);
    r.accion = TResultadoCodigo::Accion::Cliente;
    r.LimpiarCodigo = true;
    r.Foco = TFocoCodigo::Codigo;
    return true;
}

int TCapturaVenta::agregarEspecial(const QString& clave, const QString& nombre, double cantidad) {
    return AgregarLineaEspecial(ctx_, ticket_, clave, nombre, cantidad, 0);
}

void TCapturaVenta::abonoMonedero(const QString& codigo, TResultadoCodigo& r) {
    const bool sinCosto = codigo == QLatin1String("000s");
    if (sinCosto && !activado(ModSaldoSinCostoEnMonedero)) {
        r.Mensaje = QStringLiteral("No tienes el permiso para dar saldo sin costo, gracias!");
        r.LimpiarCodigo = r.ReiniciarCantidad = true;
        return;
    }
    if (!ticket_.HayMonedero()) {
        r.Mensaje = QStringLiteral("No hay ningún monedero seleccionado!");
        limpiarCodigo(r);
        return;
    }
    // Written on every top-up, because both codes add a line with the key "000" and the line's key
    // does not tell them apart.
    Monederoscosto = sinCosto;
    r.accion = TResultadoCodigo::Accion::Linea;
    // The quantity is fixed at 1 whatever was typed: "3*000" also adds one. EditarAbono then asks
    // the screen to edit the line.
    r.Linea = agregarEspecial(QStringLiteral("000"), QStringLiteral("Abono Monedero Electrónico"), 1);
    r.Foco = TFocoCodigo::Lineas;
    r.LimpiarCodigo = r.ReiniciarCantidad = true;
    r.EditarAbono = true;
}

void TCapturaVenta::lineaGenerica(const QString& codigo, const TEntradaCodigo& e, double qty,
                                  TResultadoCodigo& r) {
    // With ConfCategorias at 1 the quantity must be confirmed first; a prefix such as "3*0"
    // already counts as that.
    if (ctx_.ConfCategorias == 1 && !e.CantidadConfirmada) {
        pedirCantidad(r);
        return;
    }
    if (cantidadRehusada(qty, r))
        return;
    const bool sinIVA = codigo == QLatin1String("0");
    if (!sinIVA)
        genericosiva = e.Codigo.trimmed() == QLatin1String("00s");
    r.accion = TResultadoCodigo::Accion::Linea;
    // "00" and "00s" both become a line with the key "00"; just "0" makes the line without IVA.
    r.Linea = agregarEspecial(sinIVA ? QStringLiteral("0") : QStringLiteral("00"),
                              sinIVA ? QStringLiteral("Producto Genérico sin IVA")
                                     : QStringLiteral("Producto Genérico con IVA"),
                              qty);
    r.Foco = TFocoCodigo::Lineas;
    r.LimpiarCodigo = r.ReiniciarCantidad = true;
    r.EditarGenerico = true;
}

// Answers true when the quantity is refused, the reason being in `r`; an empty text from
// MotivoCantidadVenta means it is accepted.
bool TCapturaVenta::cantidadRehusada(double cantidad, TResultadoCodigo& r) {
    const QString motivo = MotivoCantidadVenta(cantidad);
    if (motivo.isEmpty())
        return false;
    rehusar(r, motivo, TFocoCodigo::Cantidad);
    return true;
}

bool TCapturaVenta::totalRehusado(double total, TResultadoCodigo& r) {
    const QString motivo = MotivoTotalVenta(total);
    if (motivo.isEmpty())
        return false;
    rehusar(r, motivo, TFocoCodigo::Cantidad);
    // Both callers have run limpiarCodigo by then; taking the clearing back leaves the code in its
    // box for another try with a smaller quantity.
    r.LimpiarCodigo = false;
    return true;
}

bool TCapturaVenta::hayExistencia(TProducto& p, double total, int almacen, TResultadoCodigo& r) {
    const std::optional<TFaltaExistencia> falta = RevisaExistencia(ctx_, p, total, almacen);
    if (!falta)
        return true;
    rehusar(r, falta->Mensaje, TFocoCodigo::Codigo, false);
    // Selling by price is switched off when the product itself is short, but not when the shortage
    // is marked as an Insumo.
    r.ApagarPorPrecio = !falta->Insumo;
    r.ReiniciarCantidad = true;
    return false;
}

// Runs the product's checks from cheap to costly and adds or merges the line at the end. `r` is
// filled along the way, and the ticket changes only after quantity, stock and price mode have
// passed.
void TCapturaVenta::producto(const QString& codigo, TEntradaCodigo e, double qty, TResultadoCodigo& r) {
    TTipoSeleccion clave = QVT_BusquedaIdPrioritario;
    if (CodBusqueda) {
        // Good for one code: the choice of the product search is looked up by Id, and the next
        // code goes back to the normal lookup.
        CodBusqueda = false;
        clave = QVT_Id;
    } else if (EAN && ctx_.ConfUtilizaCeros == 1) {
        EAN = false;
        clave = QVT_BusquedaCodDeBarrasPrioritario;
    } else if (ctx_.ConfBarrasPrioritario == 1) {
        clave = QVT_BusquedaCodDeBarrasPrioritario;
    }
    // Shared ownership, because the ticket keeps the product together with its line once Agregar
    // has taken it.
    auto prod = std::make_shared<TProducto>(ctx_);
    TProducto& p = *prod;
    if (!p.SelProductoParaVenta(codigo, clave, QVP_AgregarProductoVenta)) {
        rehusar(r, QStringLiteral("El producto no existe!, Gracias!"), TFocoCodigo::Codigo);
        r.FotoPorDefecto = true;
        return;
    }
    if (p.Inactivo()) {
        rehusar(r, QStringLiteral("El producto esta inactivo!, Gracias!"), TFocoCodigo::Codigo);
        return;
    }
    if (p.EsInsumo()) {
        rehusar(r, QStringLiteral("El producto es un insumo y por lo tanto no puede venderse!, Gracias!"),
                TFocoCodigo::Codigo);
        return;
    }
    const int nivel = e.NivelPrecio;
    const double descuentoGeneral = ticket_.DescuentoGeneral;
    std::optional<double> importe;
    // Here the quantity typed is money. An amount of 50 at a net price of 20 becomes 2.5 units,
    // and the 50 is kept in `importe` so that the line can be charged the amount typed.
    if (e.PorPrecio) {
        const double neto = p.PrecioNeto(static_cast<TPrecios>(nivel), descuentoGeneral, ticket_.IVAConf);
        // Without a price the amount typed cannot become a quantity.
        if (neto <= 0) {
            rehusar(r, QStringLiteral("Este producto no tiene precio, no se puede vender por precio"),
                    TFocoCodigo::Codigo);
            r.ApagarPorPrecio = true;
            return;
        }
        importe = qty;
        qty = RedondeaDigitos(qty / neto, 3);
    }
    // Before the product's own rules, so a quantity below zero or of nothing gets its own reason.
    if (cantidadRehusada(qty, r))
        return;
    // Also applies to a quantity worked out from an amount, so 2.5 units of a product sold whole
    // are refused.
    if ((p.EsUnitario() || p.EsInsumo()) && qty != std::floor(qty)) {
        rehusar(r, QStringLiteral("Este producto no se puede vender en fracciones, gracias"),
                TFocoCodigo::Codigo);
        return;
    }
    // TiempoResurtido serves as the minimum quantity. It is compared with this entry alone: with a
    // minimum of 6, entering 5 is refused even when the ticket already holds some.
    if (p.TiempoResurtido() > qty) {
        rehusar(r,
                QStringLiteral("Este producto cuenta con mínimo de compra, por favor introducir mínimo: ") +
                    QString::number(p.TiempoResurtido()),
                TFocoCodigo::Cantidad);
        return;
    }
    if (ctx_.ConfImagenBusqueda == 1)
        r.Foto = std::make_pair(QString::number(p.Id()), p.CodigoDeBarras());

    // Weighed products take their quantity from the scale, or from the cashier when ConfBasAct is
    // not "1". Imported lines, sales by price and the try after a failed weighing go to the other
    // branch.
    if (p.Pesado() && !ProdPorImportacion && !e.PorPrecio && !ErrorEnBascula) {
        if (ctx_.ConfBasAct != QLatin1String("1")) {
            if (!e.CantidadConfirmada) {
                pedirCantidad(r);
                return;
            }
        } else {
            const std::optional<double> peso = LeerBascula ? LeerBascula() : std::nullopt;
            // Remembered for the next try: the cashier types the quantity, the flag skips the
            // scale, and the other branch clears it once the quantity is taken.
            ErrorEnBascula = !peso;
            if (!peso) {
                pedirCantidad(r);
                return;
            }
            qty = *peso;
            // The weight has replaced the quantity checked above, so it has to pass the same check
            // again.
            if (cantidadRehusada(qty, r))
                return;
        }
    } else {
        // Covers a single code, so the next one can use the scale unless the caller sets the flag
        // again.
        ProdPorImportacion = false;
        if (ctx_.ConfCategorias == 1 && !CodArchivoTexto && !e.CantidadConfirmada && !EAN) {
            pedirCantidad(r);
            return;
        }
        ErrorEnBascula = false;
    }

    const int almacen = e.Almacen;
    const std::optional<int> existente = ticket_.LineaDeProducto(p.Id());
    // What the ticket already holds counts too: with 4 on it and 2 more entered, the limit, the
    // stock and the wholesale price are judged on 6.
    const double total = qty + ticket_.CantidadDe(p.Id());
    if (cantidadRehusada(total, r))
        return;
    // Stock is checked only while ConfInventarios is 0.
    if (ctx_.ConfInventarios == 0 && !hayExistencia(p, total, almacen, r))
        return;
    if (e.PorPrecio) {
        // Selling by price lasts for one product, so it is switched off whether or not this one is
        // accepted.
        r.ApagarPorPrecio = true;
        if (!(p.EsFraccional() || p.EsCompuesto())) {
            r.Mensaje =
                QStringLiteral("Este producto no se puede vender por precio, ya que no es fraccional");
            return;
        }
    }

    const TClienteTicket& cliente = ticket_.Cliente;
    // Asked with the total on the ticket, so this entry can be the one that reaches a wholesale
    // price. A product without a price enters at 0.
    double precio = PrecioMayoreo(p, nivel, total, cliente, ctx_.ConfTipoCambio).value_or(0);
    // The product's other lines follow its wholesale price, as they do when a line is edited.
    const bool mayoreo = TieneMayoreo(p) && !(cliente.Id != 0 && cliente.Precio > 0);

    r.accion = TResultadoCodigo::Accion::Linea;
    limpiarCodigo(r);
    if (ctx_.ConfSumarProductos == QLatin1String("1") && existente) {
        // The merged line has to be recalculated before the new total is known, so the whole
        // ticket is copied to undo it if the total is refused.
        const TTicket antes = ticket_;
        TLineaTicket& l = ticket_.Linea(*existente);
        l.Cantidad = RedondeaDecimales(l.Cantidad + qty, 3);
        l.PrecioBruto = precio;
        // An amount typed for the earlier quantity no longer fits the sum, so the merged line is
        // charged by quantity and price.
        l.Importe.reset();
        ticket_.RecalcularLinea(*existente);
        if (totalRehusado(ticket_.Total, r)) {
            ticket_ = antes;
            return;
        }
        r.Linea = *existente;
        r.Fusionada = true;
        return;
    }

    TLineaTicket l;
    l.Clave = QString::number(p.Id());
    l.CodigoDeBarras = p.CodigoDeBarras();
    l.Nombre = p.Nombre();
    l.Cantidad = RedondeaDecimales(qty, 3);
    l.Existencia = p.Existencia(almacen);
    l.Almacen = almacen;
    // A product with locked discounts ignores the general one, and the cost-based price below as
    // well.
    const double descuento = p.BloquearDescuentos() ? 0 : descuentoGeneral;
    double netoLista = 0;
    const bool costoMas = !p.BloquearDescuentos() && cliente.Id != 0 && cliente.DescuentoCosto;
    if (costoMas) {
        // Worked out before `precio` is overwritten, as it is the list price that the reduction is
        // measured against.
        netoLista = p.CalcularPartida(l.Cantidad, precio, ticket_.IVAConf, descuentoGeneral).PrecioNeto;
        // The cost already bears 16 % IVA for a taxable product, whatever rate the screen uses.
        const double factor = cliente.DescuentoCostoPorcentaje / 100 + 1;
        // With a cost of 116 and a percentage of 10, a taxable product gets 1.1 times 100, that is
        // 110 before IVA; an untaxed one gets 127.60.
        precio = p.Gravable() ? factor * (p.Costo() / 1.16) : factor * p.Costo();
    }
    l.PrecioBruto = precio;
    l.Descuento = descuento;
    l.Importe = importe;
    l.Partida = PartidaMostrador(p, l.Cantidad, precio, ticket_.IVAConf, descuento, importe);
    // The line is not on the ticket yet, so a refusal needs no undoing, unlike the merge above.
    if (totalRehusado(ticket_.Total + l.Partida.Total, r))
        return;
    const double rebaja = costoMas ? netoLista - l.Partida.PrecioNeto : 0;
    // Read while this method still owns the product; Agregar takes it over below.
    const int id = p.Id();
    const bool precioManual = p.PrecioManual();
    r.Linea = ticket_.Agregar(std::move(l), std::move(prod));
    // Only a cost-based price below the list price counts as a discount; a higher one leaves
    // DescuentoCant alone.
    if (rebaja > 0)
        ticket_.DescuentoCant += rebaja;
    if (mayoreo)
        ticket_.Recalcular(id, precio);
    if (ctx_.ConfVenGraAct == 1) {
        // When a product has several rows the one with the lowest Id decides; without a row, or
        // with a null family, the result names none.
        const QVariant familia =
            scalar(ctx_.cnn,
                   QStringLiteral("SELECT FamiliaSubProductos FROM Tbl_App_SubProductos WHERE Producto = :p "
                                  "ORDER BY Id"),
                   {{QStringLiteral("p"), id}});
        if (!isNull(familia))
            r.FamiliaSubProductos = familia.toInt();
    }
    // Comes last because limpiarCodigo had sent the focus to the code box, and a product priced by
    // hand must go to its line.
    if (precioManual) {
        r.Foco = TFocoCodigo::Lineas;
        r.EditarPrecio = true;
    }
}

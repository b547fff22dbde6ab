/*
 * Checks and sums for charging a sale, as functions that keep no state between calls: what they
 * need comes in as arguments, settings or rows they read, and none of them writes to the database.
 * A check gives back its refusal, or nothing when the sale may go on, and stops at the first
 * refusal it finds. RevisarTicket holds the ticket's lines against the product tables, while
 * RevisarCobro, FaltaPorPagar and RevisarCredito judge what is still owed. Those three share one
 * sign rule: a negative `cambio` is money owed, a positive one is change to give.
 */
#include "sales/Cobro.h"

#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

#include <QDateTime>
#include <QSqlRecord>
#include <cmath>

using platform::db::Params;

namespace {

// The whole text must read as a number above zero, so "0", "00", "000" and "-1" give false and
// both ticket checks pass over those lines.
bool esIdProducto(const QString& codigo) {
    bool ok = false;
    const qlonglong id = codigo.toLongLong(&ok);
    return ok && id > 0;
}

// Running totals of one family over the ticket: `cuenta` is the quantity sold from it, `minimo`
// and `maximo` what the ticket's products together ask of it.
struct FamiliaCobro {
    int id = 0;
    double cuenta = 0, minimo = 0, maximo = 0;
};

// Works in two passes, because a line further down may supply what an earlier one asks for: first
// every line is added up, then the bounds are compared. For example, 2 of a product that takes 1
// to 3 of a family give minimo 2 and maximo 6, so 1 piece of that family is refused as missing and
// 7 as too many.
std::optional<QString> revisarSubProductos(TContexto& ctx, const QList<TLineaCobro>& lineas) {
    std::vector<FamiliaCobro> familias;
    // The order by name also decides which family is reported when several are out of bounds.
    auto q = platform::db::exec(ctx.cnn, QStringLiteral("SELECT Id FROM Tbl_App_Familias ORDER BY Nombre"));
    while (q.next())
        familias.push_back({q.value(0).toInt()});
    for (const TLineaCobro& l : lineas) {
        if (!esIdProducto(l.codigo))
            continue;
        const Params id{{QStringLiteral("id"), l.codigo.toLongLong()}};
        const auto prod = platform::db::first(
            ctx.cnn,
            QStringLiteral("SELECT Familia FROM Tbl_App_Productos WHERE Inactivo = FALSE AND Id = :id"), id);
        // A product that is inactive or gone neither counts for its family nor asks for
        // sub-products.
        if (!prod)
            continue;
        const int familia = prod->value(0).toInt();
        for (FamiliaCobro& f : familias)
            if (f.id == familia) {
                f.cuenta += l.cantidad;
                break;
            }
        auto subs = platform::db::exec(
            ctx.cnn,
            QStringLiteral(
                "SELECT FamiliaSubProductos, CantidadMinima, CantidadMaxima FROM Tbl_App_SubProductos "
                "WHERE Producto = :id"),
            id);
        // A product can ask for several families, and several products for the same one. Each
        // row's bounds are multiplied by the line's quantity and added up.
        while (subs.next())
            for (FamiliaCobro& f : familias)
                if (f.id == subs.value(0).toInt()) {
                    f.minimo += l.cantidad * subs.value(1).toDouble();
                    f.maximo += l.cantidad * subs.value(2).toDouble();
                }
    }
    for (const FamiliaCobro& f : familias) {
        // A family no line asks for still has both bounds at 0 and is passed over, whatever was
        // sold from it. Both ends of the range are allowed.
        if (f.minimo == 0 || f.maximo == 0 || (f.minimo <= f.cuenta && f.cuenta <= f.maximo))
            continue;
        const QString nombre = platform::db::text(platform::db::scalar(
            ctx.cnn, QStringLiteral("SELECT Nombre FROM Tbl_App_Familias WHERE Id = :id"),
            {{QStringLiteral("id"), f.id}}));
        // The count is already known to be outside the range, so one that reaches the minimum must
        // be above the maximum.
        if (f.cuenta >= f.minimo)
            return QStringLiteral(
                       "Hay más subproductos de la familia: \"%1\" de los permitidos para los productos "
                       "marcados, por favor revisa tu venta, gracias!")
                .arg(nombre);
        return QStringLiteral(
                   "Hacen falta subproductos de la familia: \"%1\" para los productos marcados, por "
                   "favor revisa tu venta, gracias!")
            .arg(nombre);
    }
    return std::nullopt;
}

// Line prices come without taxes, so each one is rebuilt with them before it is held against Costo
// and Precio1. A right the user has switches off its own comparison only.
std::optional<QString> revisarPrecios(TContexto& ctx, const QList<TLineaCobro>& lineas, double IVAConf,
                                      bool puedeBajoCosto, bool puedeBajoPrecio1) {
    for (const TLineaCobro& l : lineas) {
        if (!esIdProducto(l.codigo))
            continue;
        const auto prod = platform::db::first(
            ctx.cnn,
            QStringLiteral("SELECT Nombre, Costo, Precio1, IEPS, Grabable FROM Tbl_App_Productos "
                           "WHERE Inactivo = FALSE AND Id = :id"),
            {{QStringLiteral("id"), l.codigo.toLongLong()}});
        if (!prod)
            continue;
        double precio = l.precioSinImpuestos * (1 + prod->value(3).toDouble() / 100);
        // IVA is charged on the price that already holds the IEPS, and only for products marked
        // Grabable: 100 with IEPS 8 and IVA 16 becomes 108 and then 125.28.
        if (prod->value(4).toBool())
            precio *= 1 + IVAConf / 100;
        // Rounded before comparing, so that binary noise from the multiplications does not make a
        // price equal to the floor look lower than it.
        precio = RedondeaMoneda(precio);
        const QString nombre = platform::db::text(prod->value(0));
        // A price equal to the floor passes. The cost goes first, so a price below both floors is
        // reported as below the cost when the user lacks both rights.
        if (!puedeBajoCosto && prod->value(1).toDouble() > precio)
            return QStringLiteral("No puedes poner un precio menor al costo, gracias. Producto: ") + nombre;
        if (!puedeBajoPrecio1 && prod->value(2).toDouble() > precio)
            return QStringLiteral("No puedes poner un precio menor al Precio1, gracias. Producto: ") + nombre;
    }
    return std::nullopt;
}

} // namespace

TListaIds ListaPlazos(TContexto& ctx) {
    return LeeListaIds(ctx.cnn, QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Plazos ORDER BY Nombre"));
}

TListaIds ListaMercadotecnia(TContexto& ctx) {
    return LeeListaIds(ctx.cnn,
                       QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Mercadotecnia ORDER BY Nombre"));
}

TListaIds ListaCuentasBancos(TContexto& ctx) {
    TListaIds lista;
    auto q = platform::db::exec(
        ctx.cnn, QStringLiteral("SELECT Id, Banco, Cuenta FROM Tbl_App_CuentasBancos ORDER BY Banco"));
    while (q.next())
        lista.append({q.value(0).toLongLong(), platform::db::text(q.value(1)) + QStringLiteral(" - ") +
                                                   platform::db::text(q.value(2))});
    return lista;
}

// A customer without a row and one with a null Vendedor both give 0.
int VendedorDelCliente(TContexto& ctx, int cliente) {
    const auto fila = platform::db::first(
        ctx.cnn, QStringLiteral("SELECT Vendedor FROM Tbl_App_Clientes WHERE Id = :cliente"),
        {{QStringLiteral("cliente"), cliente}});
    return fila ? fila->value(0).toInt() : 0;
}

// A plan without a row gives nothing, while one whose Meses is null or 0 gives 0, so the caller
// can tell a missing plan from an empty one.
std::optional<int> MesesPlazo(TContexto& ctx, int plazo) {
    const auto fila =
        platform::db::first(ctx.cnn, QStringLiteral("SELECT Meses FROM Tbl_App_Plazos WHERE Id = :plazo"),
                            {{QStringLiteral("plazo"), plazo}});
    if (!fila)
        return std::nullopt;
    return fila->value(0).toInt();
}

// Only dollars are converted: 10 dollars at 18.50 plus 50 pesos in cash give 235. The sum is not
// rounded here, so round it before comparing.
double SumaPagos(const QList<TPagoCobro>& pagos, double tipoCambio, bool* hayBanco) {
    double suma = 0;
    bool banco = false;
    for (const TPagoCobro& p : pagos) {
        const TMetodoPago medio = p.medio;
        const double cantidad = p.cantidad;
        suma += medio == TMetodoPago::QVDolares ? cantidad * tipoCambio : cantidad;
        banco = banco || medio == TMetodoPago::QVTarjetaDebito || medio == TMetodoPago::QVTarjetaCredito ||
                medio == TMetodoPago::QVCheque || medio == TMetodoPago::QVTransferencia;
    }
    // Written even when the list is empty, so the caller's variable need not be set beforehand.
    if (hayBanco)
        *hayBanco = banco;
    return suma;
}

// The text is checked on its own first and then together with what is already paid. `pagos` must
// not yet hold the typed payment, or it would be counted twice.
std::optional<QString> RevisarCantidadTecleada(const QString& texto, TMetodoPago medio,
                                               const QList<TPagoCobro>& pagos, double tipoCambio) {
    const std::optional<double> cantidad = LeeMoneda(texto);
    // Not a positive number: a payment of nothing.
    if (!cantidad || *cantidad <= 0)
        return QStringLiteral(
                   "La cantidad \"%1\" no es un importe válido, por favor captura una cantidad mayor a cero, "
                   "gracias!")
            .arg(texto);
    // Decimals and the bound as every money box holds them.
    if (const TMonedaCaja caja = LeeMonedaCaja(texto, QStringLiteral("Cantidad a Cobrar")); !caja.Cantidad)
        return caja.Mensaje;
    // The new amount goes through SumaPagos as a list of one, so dollars are converted by the same
    // rule as the payments already listed: 100 dollars at 18 add 1800. A sum equal to MonedaMaxima
    // is accepted.
    if (RedondeaMoneda(SumaPagos(pagos, tipoCambio) + SumaPagos({TPagoCobro(medio, *cantidad)}, tipoCambio)) >
        MonedaMaxima)
        return QStringLiteral("Con esta cantidad lo pagado excede el máximo permitido de %1, por favor "
                              "revisa los pagos, "
                              "gracias!")
            .arg(TextoMoneda(MonedaMaxima));
    return std::nullopt;
}

// The cut is made on whole cents: 100 pesos at 18 are 5.555... dollars, 555 cents after the cut,
// so 5.55. That is worth 99.90 pesos, and the last 0.10 stays owed.
double DolaresParaAdeudo(double adeudo, double tipoCambio) {
    if (tipoCambio == 0)
        return 0;
    // The small margin keeps an exact quotient such as 7.50 from dropping a cent to binary noise.
    return std::floor(adeudo / tipoCambio * 100 + 1e-7) / 100;
}

std::optional<double> EfectivoAcumulado(TContexto& ctx, int usuario) {
    const QVariant v = platform::db::scalar(
        ctx.cnn,
        QStringLiteral("SELECT CantidadAcumulada FROM Tbl_Tmp_EfectivoAcumulado WHERE Usuario = :usuario"),
        {{QStringLiteral("usuario"), usuario}});
    // An invalid value means there is no figure for this user, which is kept apart from a stored
    // 0.
    if (!v.isValid())
        return std::nullopt;
    return v.toDouble();
}

double SaldoMonedero(TContexto& ctx, const QString& codigo) {
    // As it is shown: a balance kept from before may hold fractions of a centavo.
    return RedondeaMoneda(
        platform::db::scalar(
            ctx.cnn, QStringLiteral("SELECT Cantidad FROM Tbl_App_Monedero WHERE CodigoMonedero = :codigo"),
            {{QStringLiteral("codigo"), codigo}})
            .toDouble());
}

std::optional<QString> RevisarTicket(TContexto& ctx, const QList<TLineaCobro>& lineas, double IVAConf,
                                     bool subProductos, bool puedeBajoCosto, bool puedeBajoPrecio1) {
    if (subProductos)
        if (auto r = revisarSubProductos(ctx, lineas))
            return r;
    // With both rights no price could be refused, so the product query for each line is spared.
    if (puedeBajoCosto && puedeBajoPrecio1)
        return std::nullopt;
    return revisarPrecios(ctx, lineas, IVAConf, puedeBajoCosto, puedeBajoPrecio1);
}

// `e` is a copy: switches turned on along the way are noted in it for the later checks, and the
// caller's own state stays as it was. The order matters, because automatic credit must be settled
// before the bank check, which credit sales skip.
std::optional<TRechazoCobro> RevisarCobro(const TConfCampos& conf, TEstadoCobro e,
                                          const std::function<bool()>& encenderCredito,
                                          const std::function<void()>& encenderBancos) {
    if (RedondeaMoneda(e.cambio) < 0 && conf.ConfCreditoAutomatico == 1) {
        if (e.cliente == 0)
            return TRechazoCobro{QStringLiteral("Debes de seleccionar primero al cliente! Gracias!")};
        // Credit may stay off here, and the checks go on all the same; refusing a sale that is
        // owed without credit is the work of FaltaPorPagar.
        e.credito = encenderCredito();
    }
    if (conf.ConfForzarMerca == 1 && !e.medioElegido)
        return TRechazoCobro{QStringLiteral(
            "Por favor selecciona el medio por el cual el cliente se entero de nuestra empresa!")};
    if (conf.ConfSiempreVendedor == 1 && !e.vendedorElegido)
        return TRechazoCobro{QStringLiteral("Por favor selecciona el vendedor, gracias!")};
    if (conf.ConfSiempreBancos == 1 && !e.credito) {
        // The second value asks the caller to move the focus to the customer.
        if (e.cliente == 0)
            return TRechazoCobro{QStringLiteral("Por favor selecciona un cliente, Gracias!"), true};
        // The callback switches the deposit on for the user, and the copy is updated too, so that
        // the account is demanded right below in this same run.
        encenderBancos();
        e.bancos = true;
    }
    if (e.bancos && !e.cuentaElegida)
        return TRechazoCobro{QStringLiteral("Por favor selecciona la cuenta de banco")};
    // Credit needs a debt: an exact payment (cambio 0) is refused here just like an overpaid one.
    if (e.credito && RedondeaMoneda(e.cambio) >= 0)
        return TRechazoCobro{QStringLiteral(
            "No hay saldo pendiente para enviar a crédito, por favor checa lo capturado, gracias!")};
    return std::nullopt;
}

std::optional<QString> FaltaPorPagar(double cambio, bool credito) {
    // A typed amount that does not cover the sale would otherwise be saved with money owed and
    // no credit document behind it.
    if (RedondeaMoneda(cambio) >= 0 || credito)
        return std::nullopt;
    // `cambio` is negative at this point, so its sign is turned: -25.5 is reported as 25.5 still
    // to pay.
    return QStringLiteral(
               "Aún faltan %1 por pagar. Captura el resto del pago o envía la venta a crédito, gracias!")
        .arg(TextoMoneda(-cambio));
}

// The order decides which message is seen. The limit is checked before the credit flag, so a
// customer with no credit and a limit of 0 who would owe something is told about the limit.
std::optional<QString> RevisarCredito(TContexto& ctx, bool permiso, const TClienteTicket& cliente,
                                      double total, double cambio) {
    if (!permiso)
        return QStringLiteral("NO tienes el permiso de vender a crédito, gracias!");
    if (!cliente.Elegido)
        return QStringLiteral("Por favor, selecciona un cliente! Gracias!");
    const Params id{{QStringLiteral("cliente"), cliente.Id}};
    const auto deuda = platform::db::first(
        ctx.cnn,
        QStringLiteral("SELECT SUM(Saldo) FROM Tbl_App_Credito WHERE Saldo > 0 AND Cliente = :cliente"), id);
    // SUM over no rows gives a null, which reads as 0: no open debt.
    const double adeudo = deuda ? deuda->value(0).toDouble() : 0;
    const auto fila = platform::db::first(
        ctx.cnn, QStringLiteral("SELECT Credito, LimiteCredito FROM Tbl_App_Clientes WHERE Id = :cliente"),
        id);
    const bool conCredito = fila && fila->value(0).toBool();
    // A missing customer row counts as limit 0 and no credit. Example for the sum below: 300
    // already owed, total 1000 and 400 paid (cambio -600) give 900, which a limit of 900 still
    // allows.
    const double limite = fila ? fila->value(1).toDouble() : 0;
    // What this sale leaves owed (cambio is negative while money is owed) joins the open debt.
    if (RedondeaMoneda(adeudo + total - (total + cambio)) > limite)
        return QStringLiteral("Con el total de esta nota, el cliente excede su límite de crédito, Gracias!");
    if (!conCredito)
        return QStringLiteral("El cliente seleccionado, no cuenta con crédito! Gracias!");
    // A setting of 0 turns the overdue check off.
    if (ctx.ConfDiasCreditoV != 0) {
        // The unpaid document with the earliest due date is enough: if that one is within the
        // allowed days, the later ones are too.
        const auto vencida = platform::db::first(
            ctx.cnn,
            QStringLiteral(
                "SELECT FechaVencimiento FROM Tbl_App_Credito WHERE Cliente = :cliente AND Pagado = "
                ":pagado ORDER BY FechaVencimiento LIMIT 1"),
            {{QStringLiteral("cliente"), cliente.Id}, {QStringLiteral("pagado"), false}});
        if (vencida && !vencida->value(0).isNull()) {
            const QVariant valor = vencida->value(0);
            // The due date may arrive as a date-time or as ISO text, and both are read.
            const QDateTime vence = valor.typeId() == QMetaType::QDateTime
                                        ? valor.toDateTime()
                                        : QDateTime::fromString(valor.toString(), Qt::ISODateWithMs);
            const QDateTime ahora = platform::Clock::now();
            // Counts whole days of 86400 seconds: a note due 3 days and 23 hours ago counts as 3,
            // so a setting of 3 lets it pass. One not yet due counts as 0.
            const qint64 dias = vence > ahora ? 0 : vence.secsTo(ahora) / 86400;
            if (dias > ctx.ConfDiasCreditoV)
                return QStringLiteral("El cliente tiene una nota vencida mas de lo permitido, no es posible "
                                      "venderle a crédito, "
                                      "Gracias!");
        }
    }
    if (RedondeaMoneda(cambio) > 0)
        return QStringLiteral(
            "Por favor asegurate de que has seleccionado un cliente y que hay saldo a deber, gracias!");
    return std::nullopt;
}

// Intereses and Enganche are percentages, and the down payment is taken from the total with its
// interest. For 1055 with 10 and 20, the total becomes 1160.5 and the down payment 232.1, rounded
// to 232.
std::optional<TPlanCredito> PlanCredito(TContexto& ctx, int plazo, double total) {
    const auto fila = platform::db::first(
        ctx.cnn, QStringLiteral("SELECT Intereses, Enganche FROM Tbl_App_Plazos WHERE Id = :plazo"),
        {{QStringLiteral("plazo"), plazo}});
    if (!fila)
        return std::nullopt;
    TPlanCredito p;
    p.totalconintereses = total + fila->value(0).toDouble() / 100 * total;
    p.enganche = RedondeaDigitos(fila->value(1).toDouble() / 100 * p.totalconintereses, 0);
    return p;
}

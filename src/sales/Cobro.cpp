#include "sales/Cobro.h"

#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

#include <cmath>

using platform::db::Params;

namespace {

bool esIdProducto(const QString& codigo) {
    bool ok = false;
    const qlonglong id = codigo.toLongLong(&ok);
    return ok && id > 0;
}

struct FamiliaCobro {
    int id = 0;
    double cuenta = 0, minimo = 0, maximo = 0;
};

std::optional<QString> revisarSubProductos(TContexto& ctx, const QList<TLineaCobro>& lineas) {
    std::vector<FamiliaCobro> familias;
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
        while (subs.next())
            for (FamiliaCobro& f : familias)
                if (f.id == subs.value(0).toInt()) {
                    f.minimo += l.cantidad * subs.value(1).toDouble();
                    f.maximo += l.cantidad * subs.value(2).toDouble();
                }
    }
    for (const FamiliaCobro& f : familias) {
        if (f.minimo == 0 || f.maximo == 0 || (f.minimo <= f.cuenta && f.cuenta <= f.maximo))
            continue;
        const QString nombre = platform::db::text(platform::db::scalar(
            ctx.cnn, QStringLiteral("SELECT Nombre FROM Tbl_App_Familias WHERE Id = :id"),
            {{QStringLiteral("id"), f.id}}));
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
        if (prod->value(4).toBool())
            precio *= 1 + IVAConf / 100;
        precio = RedondeaMoneda(precio);
        const QString nombre = platform::db::text(prod->value(0));
        if (!puedeBajoCosto && prod->value(1).toDouble() > precio)
            return QStringLiteral("No puedes poner un precio menor al costo, gracias. Producto: ") + nombre;
        if (!puedeBajoPrecio1 && prod->value(2).toDouble() > precio)
            return QStringLiteral("No puedes poner un precio menor al Precio1, gracias. Producto: ") + nombre;
    }
    return std::nullopt;
}

} // namespace

double SumaPagos(const QList<TPagoCobro>& pagos, double tipoCambio, bool* hayBanco) {
    double suma = 0;
    bool banco = false;
    for (const TPagoCobro& p : pagos) {
        const auto medio = MetodoDeCaption(p.caption);
        const double cantidad = p.cantidad.toDouble();
        suma += medio == TMetodoPago::QVDolares ? cantidad * tipoCambio : cantidad;
        banco = banco || medio == TMetodoPago::QVTarjetaDebito || medio == TMetodoPago::QVTarjetaCredito ||
                medio == TMetodoPago::QVCheque || medio == TMetodoPago::QVTransferencia;
    }
    if (hayBanco)
        *hayBanco = banco;
    return suma;
}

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
    if (!v.isValid())
        return std::nullopt;
    return v.toDouble();
}

double SaldoMonedero(TContexto& ctx, const QString& codigo) {
    return platform::db::scalar(
               ctx.cnn,
               QStringLiteral("SELECT Cantidad FROM Tbl_App_Monedero WHERE CodigoMonedero = :codigo"),
               {{QStringLiteral("codigo"), codigo}})
        .toDouble();
}

std::optional<QString> RevisarTicket(TContexto& ctx, const QList<TLineaCobro>& lineas, double IVAConf,
                                     bool subProductos, bool puedeBajoCosto, bool puedeBajoPrecio1) {
    if (subProductos)
        if (auto r = revisarSubProductos(ctx, lineas))
            return r;
    if (puedeBajoCosto && puedeBajoPrecio1)
        return std::nullopt;
    return revisarPrecios(ctx, lineas, IVAConf, puedeBajoCosto, puedeBajoPrecio1);
}

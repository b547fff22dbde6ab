#include "sales/LineasVenta.h"

#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "products/Producto.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

#include <QHash>
#include <stdexcept>

using namespace platform::db;

namespace {

const QString kAbono = QStringLiteral("Abono");

// The product row the line step reads directly, with its family's wallet percentage.
struct FilaProducto {
    QString Nombre, UnidadSAT;
    bool DatosExtras = false;
    double Monedero = 0, ComisionCant = 0, Costo = 0, Precio1 = 0, Existencia = 0, MonederoFam = 0;
    int MonederoTipo = 0, ComisionTipo = 0, TipoProducto = 0, Proveedor = 0;
};

FilaProducto leerProducto(Connection& cnn, int id) {
    FilaProducto f;
    const auto r = first(
        cnn,
        QStringLiteral(
            "SELECT A.Nombre, A.UnidadSAT, A.DatosExtras, A.Monedero, A.ComisionCant, A.Costo, A.Precio1, "
            "A.Existencia, (SELECT Z.PorcentajeMonedero FROM Tbl_App_Familias Z WHERE Z.Id = A.Familia), "
            "A.MonederoTipo, A.ComisionTipo, A.TipoProducto, A.Proveedor FROM Tbl_App_Productos A "
            "WHERE A.Inactivo = FALSE AND A.Id = :id"),
        {{QStringLiteral("id"), id}});
    if (!r)
        return f; // generic codes and products gone since: every field empty
    f.Nombre = text(r->value(0));
    f.UnidadSAT = text(r->value(1));
    f.DatosExtras = r->value(2).toBool();
    f.Monedero = r->value(3).toDouble();
    f.ComisionCant = r->value(4).toDouble();
    f.Costo = r->value(5).toDouble();
    f.Precio1 = r->value(6).toDouble();
    f.Existencia = r->value(7).toDouble();
    f.MonederoFam = r->value(8).toDouble();
    f.MonederoTipo = r->value(9).toInt();
    f.ComisionTipo = r->value(10).toInt();
    f.TipoProducto = r->value(11).toInt();
    f.Proveedor = r->value(12).toInt();
    return f;
}

double costoCompuesto(Connection& cnn, int producto) {
    return scalar(
               cnn,
               QStringLiteral("SELECT COALESCE(SUM(C.Cantidad * P.Costo), 0) FROM Tbl_App_Componentes C "
                              "JOIN Tbl_App_Productos P ON P.Id = C.Componente WHERE C.Producto = :producto"),
               {{QStringLiteral("producto"), producto}})
        .toDouble();
}

// The SAT unit's symbol, else its name; "Unidad" for a product without a SAT unit key.
class UnidadesSat {
public:
    explicit UnidadesSat(Connection& ane) : ane_(ane) {}
    QString texto(const QString& claveProducto) {
        const QString clave = claveProducto.trimmed();
        if (clave.isEmpty())
            return QStringLiteral("Unidad");
        const auto it = cache_.constFind(clave);
        if (it != cache_.constEnd())
            return *it;
        QString t;
        if (const auto r = first(
                ane_, QStringLiteral("SELECT Simbolo, Nombre FROM Tbl_SAT_Unidades WHERE ClaveUnidad = :c"),
                {{QStringLiteral("c"), clave}}))
            t = !text(r->value(0)).trimmed().isEmpty() ? text(r->value(0)) : text(r->value(1));
        cache_.insert(clave, t);
        return t;
    }

private:
    Connection& ane_;
    QHash<QString, QString> cache_;
};

int codigoEntero(const QString& codigo) {
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

double NumeroVenta(const QString& texto) {
    QString t = texto.trimmed();
    t.remove(u'$');
    t.remove(u',');
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' no es un número válido").arg(texto).toStdString());
    return v;
}

double ComisionRenglon(double precio, double cantidad, double comisionCant, int comisionTipo,
                       double sobrecomision) {
    if (comisionCant <= 0)
        return precio * sobrecomision / 100 * cantidad;
    if (comisionTipo == 1)
        return precio * (comisionCant + sobrecomision) / 100 * cantidad;
    return (comisionCant + comisionCant * sobrecomision / 100) * cantidad;
}

double AbonoMonederoRenglon(double monedero, int monederoTipo, double monederoFamilia, double precio,
                            double cantidad) {
    if (monedero > 0)
        return monederoTipo == 1 ? monedero / 100 * precio * cantidad : monedero * cantidad;
    return monederoFamilia / 100 * precio * cantidad;
}

TMovimientoMonedero MoverMonedero(TContexto& ctx, const QString& codigo, double cantidad, int nota,
                                  double cantidadProducto, const QString& producto, const QString& tipo,
                                  double precioProducto, const char* marcaSaldo,
                                  const std::function<void(const char*)>& marcar) {
    const auto fila = first(ctx.cnn,
                            QStringLiteral("SELECT Id FROM Tbl_App_Monedero WHERE CodigoMonedero = :codigo "
                                           "ORDER BY Id LIMIT 1"),
                            {{QStringLiteral("codigo"), codigo}});
    if (!fila)
        throw std::runtime_error(QStringLiteral("No existe el monedero %1").arg(codigo).toStdString());
    TMovimientoMonedero m;
    m.Id = fila->value(0).toLongLong();
    marcar(marcaSaldo);
    // One statement adds to the stored balance, so another station's movement is never lost.
    m.Saldo =
        scalar(ctx.cnn,
               QStringLiteral("UPDATE Tbl_App_Monedero SET Cantidad = COALESCE(Cantidad, 0) + :cantidad "
                              "WHERE Id = :id RETURNING Cantidad"),
               {{QStringLiteral("cantidad"), cantidad}, {QStringLiteral("id"), m.Id}})
            .toDouble();
    marcar("4219");
    exec(ctx.cnn,
         QStringLiteral(
             "INSERT INTO Tbl_App_KardexMonedero (CodigoMonedero, Nota, Familia, CantidadProducto, "
             "Producto, CantidadAbonada, Tipo, Saldo, PrecioProducto) VALUES (:codigo, :nota, 'NA', "
             ":cantidadProducto, :producto, :cantidad, :tipo, :saldo, :precio)"),
         {{QStringLiteral("codigo"), codigo},
          {QStringLiteral("nota"), nota},
          {QStringLiteral("cantidadProducto"), cantidadProducto},
          {QStringLiteral("producto"), producto},
          {QStringLiteral("cantidad"), cantidad},
          {QStringLiteral("tipo"), tipo},
          {QStringLiteral("saldo"), m.Saldo},
          {QStringLiteral("precio"), precioProducto}});
    return m;
}

void GuardarRenglonesVenta(TContexto& ctx, const std::vector<TRenglonVenta>& renglones, TVentaEnCurso& v,
                           const std::function<void(const char*)>& marcar) {
    UnidadesSat unidades(ctx.CnnAne);
    const bool sinMovimiento = (ctx.ConfDescontarPendiente == QLatin1String("1") && v.Parcialidades) ||
                               (ctx.ConfDescontarOrden == QLatin1String("1") && v.OrdenId != 0);
    for (const TRenglonVenta& r : renglones) {
        const double cantidad = NumeroVenta(r.Cantidad);
        const double precioSIVA = NumeroVenta(r.PrecioSIVA);
        const double descuento = NumeroVenta(r.Descuento);
        const int codigo = codigoEntero(r.Codigo);
        const bool deposito = r.Codigo == QLatin1String("000");
        const bool recarga = !r.Movimiento.isEmpty();

        const FilaProducto f = leerProducto(ctx.cnn, codigo);
        if (f.DatosExtras) {
            ++v.TmpPDEContador;
            v.TmpPDECantidad << r.Cantidad;
            v.TmpPDEProducto << f.Nombre;
            v.DatosExtras = true;
        }

        // The wallet's share of the payment is spread over the lines as extra discount.
        TProducto producto(ctx);
        producto.SelProducto(r.Codigo, QVT_Id, QVP_AgregarProductoVenta);
        const TPartida p =
            producto.CalcularPartida(cantidad, precioSIVA, v.IVAConf, v.PorcentajeMonedero * 100 + descuento);
        v.SubTotal += p.Subtotal;
        v.TotalIVA += p.IVACantidad;
        v.TotalIEPS += p.IEPSCantidad;
        v.TotalISH += p.ISHCantidad;

        double costo = f.Costo;
        if (recarga)
            costo = p.PrecioNeto;
        else if (f.TipoProducto == 3)
            costo = costoCompuesto(ctx.cnn, codigo);

        // Wallet: a deposit line pays in its price; other lines earn only while the wallet is
        // tied to the sale and pays none of it.
        double monedero = 0;
        qint64 monederoId = 0;
        const bool gana = !deposito && v.MonederoVisible && v.PorcentajeMonedero == 0;
        if (deposito || gana) {
            monedero = deposito ? precioSIVA
                                : AbonoMonederoRenglon(f.Monedero, f.MonederoTipo, f.MonederoFam,
                                                       p.PrecioNeto, cantidad);
            const TMovimientoMonedero m =
                MoverMonedero(ctx, v.IdentificadorMonedero, monedero, v.Nota, cantidad, r.Nombre, kAbono,
                              p.PrecioNeto, "4205", marcar);
            monederoId = m.Id;
        }

        QVariant exAct;
        const bool generico = EsCodigoGenerico(r.Codigo);
        if (sinMovimiento && !generico) {
            exAct = f.Existencia +
                    scalar(ctx.cnn,
                           QStringLiteral("SELECT COALESCE(SUM(Existencia), 0) FROM Tbl_App_Existencias "
                                          "WHERE Producto = :producto"),
                           {{QStringLiteral("producto"), codigo}})
                        .toDouble();
        } else if (!sinMovimiento && !generico) {
            TProducto existencia(ctx);
            existencia.SelProductoParaGuardarVenta(r.Codigo, QVT_Id, QVP_GuardarVenta);
            // A line sold at a negative price gives its goods back.
            exAct =
                existencia.ModExistencia(QVVenta, v.Almacen, p.PrecioNeto < 0 ? cantidad : -cantidad, v.Nota);
        }

        marcar("4346");
        exec(
            ctx.cnn,
            QStringLiteral(
                "INSERT INTO Tbl_App_Kardex (Codigo, Nombre, Cantidad, PendientesEntrega, SubTotalIVA, Iva, "
                "TotalIVA, IEPS, TotalIEPS, ISH, TotalISH, PrecioEspecial, PrecioEspecialSIVA, PrecioSIVA, "
                "Precio, Subtotal, Total, Fecha, Tipo, Saldo, Costo, Proveedor, Vendedor, Comision, Usuario, "
                "Corte, Almacen, Unidad, Monedero, MonederoId, ExAct, Movimiento, Descuento, Sincronizado) "
                "VALUES (:codigo, :nombre, :cantidad, :pendientes, :subtotaliva, :iva, :totaliva, :ieps, "
                ":totalieps, :ish, :totalish, :precioespecial, :precioespecialsiva, :preciosiva, :precio, "
                ":subtotal, :total, :fecha, 'Venta', :saldo, :costo, :proveedor, :vendedor, :comision, "
                ":usuario, FALSE, :almacen, :unidad, :monedero, :monederoid, :exact, :movimiento, "
                ":descuento, FALSE)"),
            {{QStringLiteral("codigo"), codigo},
             {QStringLiteral("nombre"), r.Nombre},
             {QStringLiteral("cantidad"), cantidad},
             {QStringLiteral("pendientes"), v.Parcialidades ? cantidad : 0.0},
             {QStringLiteral("subtotaliva"), p.Subtotal},
             {QStringLiteral("iva"), p.IVAPorcentaje},
             {QStringLiteral("totaliva"), p.IVACantidad},
             {QStringLiteral("ieps"), p.IEPSPorcentaje},
             {QStringLiteral("totalieps"), p.IEPSCantidad},
             {QStringLiteral("ish"), p.ISHPorcentaje},
             {QStringLiteral("totalish"), p.ISHCantidad},
             {QStringLiteral("precioespecial"), f.Precio1 + p.IVACantidad + p.IEPSCantidad + p.ISHCantidad},
             {QStringLiteral("precioespecialsiva"), f.Precio1},
             {QStringLiteral("preciosiva"), p.PrecioBruto},
             {QStringLiteral("precio"), p.PrecioNeto},
             {QStringLiteral("subtotal"), p.Total},
             {QStringLiteral("total"), v.TotalCabecera},
             {QStringLiteral("fecha"), platform::Clock::now()},
             {QStringLiteral("saldo"), v.Nota},
             {QStringLiteral("costo"), costo},
             {QStringLiteral("proveedor"), f.Proveedor},
             {QStringLiteral("vendedor"), v.Vendedor},
             {QStringLiteral("comision"),
              ComisionRenglon(p.PrecioNeto, cantidad, f.ComisionCant, f.ComisionTipo, v.Sobrecomision)},
             {QStringLiteral("usuario"), ctx.ConfUsuario},
             {QStringLiteral("almacen"), v.Almacen},
             {QStringLiteral("unidad"), unidades.texto(f.UnidadSAT)},
             {QStringLiteral("monedero"), monedero},
             {QStringLiteral("monederoid"), monederoId},
             // Generic codes hold no stock: their lines keep no stock figure.
             {QStringLiteral("exact"), exAct.isValid() ? exAct : QVariant(QMetaType::fromType<double>())},
             {QStringLiteral("movimiento"), recarga ? codigoEntero(r.Movimiento) : 0},
             {QStringLiteral("descuento"), descuento}});
    }
}

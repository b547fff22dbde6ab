#include "sales/LineasVenta.h"

#include "platform/core/Clock.h"
#include "platform/db/MultiRow.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlBound.h"
#include "products/LoteExistencias.h"
#include "products/Producto.h"
#include "sales/CodigoVenta.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

#include <QHash>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace platform::db;

double CostoCompuesto(Connection& cnn, int producto) {
    return scalar(
               cnn,
               QStringLiteral("SELECT COALESCE(SUM(C.Cantidad * P.Costo), 0) FROM Tbl_App_Componentes C "
                              "JOIN Tbl_App_Productos P ON P.Id = C.Componente WHERE C.Producto = :producto"),
               {{QStringLiteral("producto"), producto}})
        .toDouble();
}

std::map<int, double> ExistenciaTomadaPorOrden(TContexto& ctx, int orden) {
    std::map<int, double> tomada;
    // Concepts older than the record took their stock by the setting of their day, which is
    // the best guess left: today's.
    const bool porAjuste = ctx.ConfDescontarOrden == QLatin1String("1");
    for (const QVariantList& f :
         rowValues(ctx.cnn,
                   QStringLiteral("SELECT Codigo, Cantidad, ExistenciaMovida FROM "
                                  "Tbl_App_OrdenesDeTrabajo_Conceptos WHERE Saldo = :orden"),
                   {{QStringLiteral("orden"), orden}})) {
        bool numero = false;
        const QString clave = text(f.at(0)).trimmed();
        const int codigo = clave.toInt(&numero);
        if (!numero || codigo <= 0 || EsCodigoGenerico(clave))
            continue;
        if (isNull(f.at(2)) ? porAjuste : f.at(2).toBool())
            tomada[codigo] += f.at(1).toDouble();
    }
    return tomada;
}

bool LineaEsperaEntrega(const TContexto& ctx, const QVariant& existenciaMovida) {
    return isNull(existenciaMovida) ? ctx.ConfDescontarPendiente == QLatin1String("1")
                                    : !existenciaMovida.toBool();
}

double ExistenciaTomadaPorLinea(const TContexto& ctx, const QVariant& existenciaMovida, double cantidad,
                                double pendientes) {
    if (!LineaEsperaEntrega(ctx, existenciaMovida) || !(pendientes > 0))
        return cantidad;
    return std::max(0.0, cantidad - pendientes);
}

namespace {

const QString kAbono = QStringLiteral("Abono");
// Where a sale line's stock figure goes among its values.
constexpr qsizetype kExAct = 28;

// A value read from the database once per key for the whole save.
template <typename K, typename V> class LecturaUnica {
public:
    explicit LecturaUnica(std::function<V(const K&)> leer) : leer_(std::move(leer)) {}
    V operator()(const K& clave) {
        const auto it = cache_.constFind(clave);
        if (it != cache_.constEnd())
            return *it;
        return *cache_.insert(clave, leer_(clave));
    }

private:
    std::function<V(const K&)> leer_;
    QHash<K, V> cache_;
};

// The family's share of the price that goes to the wallet.
double monederoFamilia(Connection& cnn, int familia) {
    return scalar(cnn, QStringLiteral("SELECT PorcentajeMonedero FROM Tbl_App_Familias WHERE Id = :id"),
                  {{QStringLiteral("id"), familia}})
        .toDouble();
}

} // namespace

QString UnidadSat(Connection& ane, const QString& clave) {
    // The SAT's catalogue changes only with an update of the program: read once per session.
    const QString llave = QStringLiteral("UnidadSat\x1f") + clave;
    if (const auto it = ane.memo().constFind(llave); it != ane.memo().constEnd())
        return it->toString();
    const auto r = firstValues(
        ane, QStringLiteral("SELECT Simbolo, Nombre FROM Tbl_SAT_Unidades WHERE ClaveUnidad = :c"),
        {{QStringLiteral("c"), clave}});
    const QString unidad = !r                                       ? QString()
                           : !text(r->value(0)).trimmed().isEmpty() ? text(r->value(0))
                                                                    : text(r->value(1));
    ane.memo().insert(llave, unidad);
    return unidad;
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
    // The wallet moves by the centavo, as its movements and its balance are shown.
    cantidad = RedondeaMoneda(cantidad);
    // One statement adds to the stored balance, so another station's movement is never lost.
    m.Saldo =
        scalar(ctx.cnn,
               QStringLiteral("UPDATE Tbl_App_Monedero SET Cantidad = COALESCE(Cantidad, 0) + :cantidad "
                              "WHERE Id = :id RETURNING Cantidad"),
               {{QStringLiteral("cantidad"), cantidad}, {QStringLiteral("id"), m.Id}})
            .toDouble();
    // The sum is stored to the centavo too: a balance kept from before with fractions of one, or
    // the binary residue of the addition, is put right on the row this transaction already holds.
    if (const double saldo = RedondeaMoneda(m.Saldo); saldo != m.Saldo) {
        execCount(ctx.cnn, QStringLiteral("UPDATE Tbl_App_Monedero SET Cantidad = :saldo WHERE Id = :id"),
                  {{QStringLiteral("saldo"), saldo}, {QStringLiteral("id"), m.Id}});
        m.Saldo = saldo;
    }
    marcar("4219");
    execCount(ctx.cnn,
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

void GuardarRenglonesVenta(TContexto& ctx, const std::vector<TLineaTicket>& lineas, TVentaEnCurso& v,
                           const std::function<void(const char*)>& marcar) {
    LecturaUnica<QString, QString> unidades([&ctx](const QString& c) { return UnidadSat(ctx.CnnAne, c); });
    LecturaUnica<int, double> familias([&ctx](const int& f) { return monederoFamilia(ctx.cnn, f); });
    // Every product of the ticket is read at once, with all the line step uses of it, however
    // many lines it has.
    std::vector<int> ids;
    for (const TLineaTicket& r : lineas)
        if (r.Producto() != 0)
            ids.push_back(r.Producto());
    std::map<int, std::unique_ptr<TProducto>> productos = TProducto::CargarParaGuardarVenta(ctx, ids);
    // One moment for the whole ticket, so a sale across midnight keeps its lines on one day.
    const QDateTime fecha = v.Fecha.isValid() ? v.Fecha : platform::Clock::now();
    // Goods left pending wait for their delivery to leave the stock when the shop says so; each
    // line records what it did, so the delivery follows the sale and not a later setting.
    const bool esperaEntrega = ctx.ConfDescontarPendiente == QLatin1String("1") && v.Parcialidades;
    // What the work order's concepts took from stock already, per product.
    std::map<int, double> tomadaEnOrden =
        v.OrdenId != 0 ? ExistenciaTomadaPorOrden(ctx, v.OrdenId) : std::map<int, double>{};
    // The lines' stock moves and rows go to the database together after the loop: a ticket costs
    // a few round trips whatever its length. Each row keeps the index of its stock move.
    TLoteExistencias lote(ctx);
    bool movidaAparte = false; // a line's stock moved outside the batch, after the products were read
    std::vector<QVariantList> renglones;
    std::vector<std::optional<size_t>> movidas;
    renglones.reserve(lineas.size());
    for (const TLineaTicket& r : lineas) {
        bool esNumero = false;
        // The line's code of record: the product Id, 0 for generic codes, -1 for a top-up.
        const int codigoKardex = r.Clave.trimmed().toInt(&esNumero);
        const double cantidad = r.Cantidad;
        const double precioSIVA = r.PrecioBruto;
        const double descuento = r.Descuento;
        const int codigo = r.Producto();
        const bool deposito = r.Clave == QLatin1String("000");
        const bool recarga = r.Movimiento != 0;
        const bool generico = EsCodigoGenerico(r.Clave);

        TProducto* producto = nullptr;
        std::unique_ptr<TProducto> especial;
        if (codigo != 0) {
            producto = productos.at(codigo).get();
        } else {
            // Generic, wallet and top-up lines are priced as the screen priced them.
            especial = std::make_unique<TProducto>(ctx);
            especial->SelProducto(r.Clave, QVT_Id, QVP_AgregarProductoVenta);
            producto = especial.get();
        }
        // An inactive or vanished product keeps none of its catalogue data on the line.
        const bool conFicha =
            codigo != 0 && producto->Cargado(TProducto::C_Inactivo) && !producto->Inactivo();

        if (conFicha && producto->DatosExtras()) {
            ++v.TmpPDEContador;
            v.TmpPDECantidad << TextoDecimal(cantidad);
            v.TmpPDEProducto << producto->Nombre();
            v.DatosExtras = true;
        }

        // The wallet's share of the payment is spread over the lines as extra discount.
        const TPartida p = PartidaMostrador(*producto, cantidad, precioSIVA, v.IVAConf,
                                            v.PorcentajeMonedero * 100 + descuento, r.Importe);
        v.SubTotal += p.Subtotal;
        v.TotalIVA += p.IVACantidad;
        v.TotalIEPS += p.IEPSCantidad;
        v.TotalISH += p.ISHCantidad;

        double costo = conFicha ? producto->Costo() : 0;
        if (recarga)
            costo = p.PrecioNeto;
        else if (conFicha && producto->EsCompuesto())
            costo = CostoCompuesto(ctx.cnn, codigo);

        // Wallet: a deposit line pays in its price; other lines earn only while the wallet is
        // tied to the sale and pays none of it.
        double monedero = 0;
        qint64 monederoId = 0;
        const bool gana = !deposito && v.MonederoVisible && v.PorcentajeMonedero == 0;
        if (deposito || gana) {
            monedero = RedondeaMoneda(
                deposito   ? precioSIVA
                : conFicha ? AbonoMonederoRenglon(producto->Monedero(), producto->MonederoTipo(),
                                                  familias(producto->Familia()), p.PrecioNeto, cantidad)
                           : 0);
            const TMovimientoMonedero m =
                MoverMonedero(ctx, v.IdentificadorMonedero, monedero, v.Nota, cantidad, r.Nombre, kAbono,
                              p.PrecioNeto, "4205", marcar);
            monederoId = m.Id;
        }

        double yaTomada = 0;
        if (const auto t = tomadaEnOrden.find(codigo); t != tomadaEnOrden.end() && !generico) {
            yaTomada = std::min(cantidad, t->second);
            t->second -= yaTomada;
        }
        const double porMover = esperaEntrega ? 0 : cantidad - yaTomada;
        const bool sinMovimiento = esperaEntrega || porMover == 0;
        QVariant exAct;
        std::optional<size_t> movida;
        if (sinMovimiento && !generico) {
            exAct = (conFicha ? producto->Existencia(0) : 0.0) +
                    scalar(ctx.cnn,
                           QStringLiteral("SELECT COALESCE(SUM(Existencia), 0) FROM Tbl_App_Existencias "
                                          "WHERE Producto = :producto"),
                           {{QStringLiteral("producto"), codigo}})
                        .toDouble();
        } else if (!sinMovimiento && !generico) {
            // A line sold at a negative price gives its goods back.
            const double mueve = p.PrecioNeto < 0 ? porMover : -porMover;
            if (especial) {
                exAct = producto->ModExistencia(QVVenta, v.Almacen, mueve, v.Nota);
                movidaAparte = true;
            } else {
                movida = lote.Agregar(*producto, QVVenta, v.Almacen, mueve, v.Nota);
            }
        }
        const double precio1 = conFicha ? producto->Precio1() : 0;
        marcar("4346");
        movidas.push_back(movida);
        // In the order of the row's placeholders below.
        renglones.push_back(QVariantList{
            esNumero ? codigoKardex : 0, r.Nombre, cantidad, v.Parcialidades ? cantidad : 0.0, p.Subtotal,
            p.IVAPorcentaje, p.IVACantidad, p.IEPSPorcentaje, p.IEPSCantidad, p.ISHPorcentaje, p.ISHCantidad,
            precio1 + p.IVACantidad + p.IEPSCantidad + p.ISHCantidad, precio1, p.PrecioBruto, p.PrecioNeto,
            p.Total, v.TotalCabecera, fecha, v.Nota, costo, conFicha ? producto->Proveedor() : 0, v.Vendedor,
            conFicha ? ComisionRenglon(p.PrecioNeto, cantidad, producto->ComisionCant(),
                                       producto->ComisionTipo(), v.Sobrecomision)
                     : ComisionRenglon(p.PrecioNeto, cantidad, 0, 0, v.Sobrecomision),
            ctx.ConfUsuario, v.Almacen,
            // "Unidad" for a line without a SAT unit key.
            conFicha && !producto->UnidadSAT().isEmpty() ? unidades(producto->UnidadSAT())
                                                         : QStringLiteral("Unidad"),
            monedero, monederoId,
            // Generic codes hold no stock: their lines keep no stock figure.
            exAct.isValid() ? exAct : QVariant(QMetaType::fromType<double>()), r.Movimiento, descuento,
            generico ? QVariant(QMetaType::fromType<bool>()) : QVariant(!esperaEntrega)});
    }
    // The products were read after their stock rows were taken: the batch need not read their main
    // figures again, unless a move outside it may have changed one.
    if (!movidaAparte)
        for (const auto& [id, producto] : productos)
            if (producto->Cargado(TProducto::C_Existencia))
                lote.PrincipalLeida(id, producto->Existencia(0));
    lote.Aplicar();
    for (size_t k = 0; k < renglones.size(); ++k)
        if (movidas[k])
            renglones[k][kExAct] = lote.Total(*movidas[k]);
    execRowValues(
        ctx.cnn,
        QStringLiteral(
            "INSERT INTO Tbl_App_Kardex (Codigo, Nombre, Cantidad, PendientesEntrega, SubTotalIVA, Iva, "
            "TotalIVA, IEPS, TotalIEPS, ISH, TotalISH, PrecioEspecial, PrecioEspecialSIVA, PrecioSIVA, "
            "Precio, Subtotal, Total, Fecha, Tipo, Saldo, Costo, Proveedor, Vendedor, Comision, Usuario, "
            "Corte, Almacen, Unidad, Monedero, MonederoId, ExAct, Movimiento, Descuento, Sincronizado, "
            "ExistenciaMovida) VALUES"),
        QStringLiteral("(:codigo, :nombre, :cantidad, :pendientes, :subtotaliva, :iva, :totaliva, :ieps, "
                       ":totalieps, :ish, :totalish, :precioespecial, :precioespecialsiva, :preciosiva, "
                       ":precio, :subtotal, :total, :fecha, 'Venta', :saldo, :costo, :proveedor, :vendedor, "
                       ":comision, :usuario, FALSE, :almacen, :unidad, :monedero, :monederoid, :exact, "
                       ":movimiento, :descuento, FALSE, :existenciamovida)"),
        QString(), renglones);
}

QString ImporteSinImpuestos(const QString& alias) {
    return QStringLiteral("COALESCE(%1SubTotalIVA, %1Cantidad * %1PrecioSIVA)").arg(alias);
}

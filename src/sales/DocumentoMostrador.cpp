/*
 * Gives the counter documents their common steps: computing a ticket line for storage, turning a
 * stored line back into a ticket line, checking the money cap and running the save with its error
 * messages. Both line directions price through PartidaMostrador. Storing goes from
 * RenglonDocumento to ParametrosPartida, whose result is bound to the line tables' SQL.
 */
#include "sales/DocumentoMostrador.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "sales/LineasVenta.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"
#include "shell/TopeDocumento.h"

using namespace platform::db;

TRenglonDocumento RenglonDocumento(TContexto& ctx, const TLineaTicket& l, double ivaConf) {
    TRenglonDocumento r;
    r.Producto = std::make_unique<TProducto>(ctx);
    r.Id = l.Producto();
    if (r.Id != 0) {
        r.Producto->SelProductoParaGuardarVenta(QString::number(r.Id), QVT_Id, QVP_GuardarVenta);
        // ConFicha stays false for generic codes and for products that are missing or inactive;
        // these get no cost or catalogue unit, but their amounts are still computed.
        r.ConFicha = r.Producto->Cargado(TProducto::C_Inactivo) && !r.Producto->Inactivo();
    } else {
        r.Producto->SelProducto(l.Clave, QVT_Id, QVP_AgregarProductoVenta);
    }
    r.Partida = PartidaMostrador(*r.Producto, l.Cantidad, l.PrecioBruto, ivaConf, l.Descuento, l.Importe);
    if (r.ConFicha) {
        // A compound product's cost comes from CostoCompuesto instead of the product's own cost
        // field.
        r.Costo = r.Producto->EsCompuesto() ? CostoCompuesto(ctx.cnn, r.Id) : r.Producto->Costo();
        r.Unidad = text(scalar(ctx.cnn,
                               QStringLiteral("SELECT U.Abreviatura FROM Tbl_App_Productos P JOIN "
                                              "Tbl_App_Unidades U ON U.Id = P.Unidad WHERE P.Id = :id"),
                               {{QStringLiteral("id"), r.Id}}));
    }
    // Covers generic codes as well as products whose join finds no unit.
    if (r.Unidad.isEmpty())
        r.Unidad = QStringLiteral("Pza");
    return r;
}

Params ParametrosPartida(const TPartida& p, double precio1) {
    // Mind the crossed names: "subtotal" takes Total and "subtotaliva" takes Subtotal. For
    // "especial", a first price of 100 on a line with 16 of IVA and no other tax gives 116.
    return {{QStringLiteral("iva"), p.IVAPorcentaje},
            {QStringLiteral("ieps"), p.IEPSPorcentaje},
            {QStringLiteral("ish"), p.ISHPorcentaje},
            {QStringLiteral("totaliva"), p.IVACantidad},
            {QStringLiteral("totalieps"), p.IEPSCantidad},
            {QStringLiteral("totalish"), p.ISHCantidad},
            {QStringLiteral("preciosiva"), p.PrecioBruto},
            {QStringLiteral("precio"), p.PrecioNeto},
            {QStringLiteral("subtotal"), p.Total},
            {QStringLiteral("subtotaliva"), p.Subtotal},
            {QStringLiteral("especial"), precio1 + p.IVACantidad + p.IEPSCantidad + p.ISHCantidad}};
}

void AvisarErrorDocumento(const QString& clase, const QString& mensaje) {
    platform::ui::dialogs().message(
        QStringLiteral("Error ocurrido en el proceso, por favor, reinicia la ventana de ventas, recaptura la "
                       "venta y si el problema persiste, envía a soporte técnico QUVO una impresión de "
                       "pantalla sobre este error, Gracias!"),
        platform::ui::Icon::Error);
    platform::ui::dialogs().message(
        clase + QStringLiteral(" Error generado en el proceso de venta. Mensaje: ") + mensaje,
        platform::ui::Icon::Error);
}

bool TotalDocumentoAdmitido(double total, const QString& documento) {
    // An empty reason means the total is admitted; otherwise the reason is itself the text shown.
    const QString motivo = MotivoTopeDocumento(total, documento);
    if (!motivo.isEmpty())
        platform::ui::dialogs().message(motivo, platform::ui::Icon::Warning);
    return motivo.isEmpty();
}

bool GuardarDocumento(const QString& nombre, const std::function<void()>& guardar) {
    try {
        // The transaction must live inside `guardar`: here failures are only caught, logged and
        // shown. DbError has its own handler because its text comes from message().
        guardar();
        return true;
    } catch (const DbError& e) {
        platform::logWarning(nombre, e.message());
        AvisarErrorDocumento(QStringLiteral("DbError"), e.message());
    } catch (const std::exception& e) {
        platform::logWarning(nombre, QString::fromUtf8(e.what()));
        AvisarErrorDocumento(QStringLiteral("Error"), QString::fromUtf8(e.what()));
    }
    return false;
}

TLineaCargada LineaCargada(TContexto& ctx, const QString& clave, const QString& nombre, double cantidad,
                           double precioSIVA, double ivaConf) {
    TLineaCargada c;
    TLineaTicket& l = c.Linea;
    l.Clave = clave.trimmed();
    l.Nombre = nombre;
    l.Cantidad = cantidad;
    l.PrecioBruto = precioSIVA;
    c.Producto = std::make_shared<TProducto>(ctx);
    // Barcode and stock are filled only when the product is found; if not, the line still comes
    // back with its stored name, quantity and price.
    if (l.EsProducto()) {
        if (c.Producto->SelProductoParaVenta(l.Clave, QVT_Id)) {
            l.CodigoDeBarras = c.Producto->CodigoDeBarras();
            l.Existencia = c.Producto->Existencia(0);
        }
    } else {
        c.Producto->SelProducto(l.Clave, QVT_Id, QVP_AgregarProductoVenta);
    }
    // The closing 0 is the line discount, so the stored price is not reduced again.
    l.Partida = PartidaMostrador(*c.Producto, l.Cantidad, l.PrecioBruto, ivaConf, 0);
    return c;
}

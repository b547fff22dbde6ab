#include "purchasing/OrdenesCompra.h"

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "purchasing/ConsultaReporte.h"
#include "shell/Consecutivos.h"
#include "shell/Redondeo.h"
#include "shell/TopeDocumento.h"

#include <QSqlRecord>

using namespace platform::db;
using platform::report::ReportData;

namespace {

constexpr int kConsecutivoOrdenes = 16;

const QString kCamposProducto = QStringLiteral(
    "SELECT P.Id, P.CodigoDeBarras, P.CodigoProveedor, P.Nombre, F.Nombre, P.Costo, P.Existencia, P.Maximo, "
    "P.UnidadesPaquete, P.TipoProducto FROM Tbl_App_Productos P LEFT JOIN Tbl_App_Familias F ON F.Id = "
    "P.Familia ");

TProductoOrden productoDe(const QSqlRecord& f) {
    TProductoOrden p;
    TLineaOrden& l = p.Linea;
    l.CodigoInterno = f.value(0).toInt();
    l.CodigoDeBarras = text(f.value(1));
    l.CodigoDeProveedor = text(f.value(2));
    l.Nombre = text(f.value(3));
    l.FamiliaNom = text(f.value(4));
    l.Costo = f.value(5).toDouble();
    l.Existencia = f.value(6).toDouble();
    l.Maximo = f.value(7).toDouble();
    p.UnidadesPaquete = f.value(8).toDouble();
    p.Compuesto = f.value(9).toInt() == 3;
    return p;
}

} // namespace

double TOrdenCompra::Total() const {
    double t = 0;
    for (const TLineaOrden& l : Lineas)
        t += l.Importe();
    return t;
}

double TOrdenCompra::NumeroProductos() const {
    double n = 0;
    for (const TLineaOrden& l : Lineas)
        n += l.Cantidad;
    return n;
}

std::optional<TProductoOrden> TOrdenesCompra::Buscar(const QString& codigo) {
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return std::nullopt;
    bool esId = false;
    const int id = c.toInt(&esId);
    auto f = first(cnn_,
                   kCamposProducto + QStringLiteral("WHERE P.Id = :id OR P.CodigoDeBarras = :codigo OR "
                                                    "P.CodigoProveedor = :codigo ORDER BY P.Id LIMIT 1"),
                   {{QStringLiteral("id"), esId ? id : 0}, {QStringLiteral("codigo"), c}});
    if (!f)
        f = first(cnn_,
                  kCamposProducto +
                      QStringLiteral("WHERE P.Id = (SELECT MIN(Producto) FROM Tbl_App_CodigosDeBarras "
                                     "WHERE Codigo = :codigo)"),
                  {{QStringLiteral("codigo"), c}});
    if (!f)
        return std::nullopt;
    return productoDe(*f);
}

QList<TLineaOrden> TOrdenesCompra::ProductosProveedor(int proveedor, bool sugerido) {
    const QString sql =
        kCamposProducto +
        (sugerido ? QStringLiteral("WHERE P.Proveedor = :proveedor AND P.TipoProducto NOT IN (3, 5) AND "
                                   "P.Existencia <= P.Minimo AND P.Maximo > 0 ORDER BY P.Id")
                  : QStringLiteral(
                        "WHERE P.Proveedor = :proveedor AND P.TipoProducto NOT IN (3, 5) ORDER BY P.Id"));
    QList<TLineaOrden> r;
    for (const QSqlRecord& f : rows(cnn_, sql, {{QStringLiteral("proveedor"), proveedor}})) {
        TLineaOrden l = productoDe(f).Linea;
        l.Cantidad = l.Maximo.value_or(0) - l.Existencia.value_or(0);
        r.append(l);
    }
    return r;
}

int TOrdenesCompra::Guardar(const TOrdenCompra& o, const QDateTime& ahora) {
    if (const QString motivo =
            MotivoTopeDocumento(o.Total() + o.CostosExtras, QStringLiteral("de la orden de compra"));
        !motivo.isEmpty()) {
        platform::ui::dialogs().message(motivo, platform::ui::Icon::Warning);
        return 0;
    }
    return enDocumentoCon(cnn_, [&] {
        const int id = static_cast<int>(SiguienteConsecutivo(cnn_, kConsecutivoOrdenes));
        exec(cnn_,
             QStringLiteral(
                 "INSERT INTO Tbl_App_Saldos_OrdenesDeCompra (Id, Total, Fecha, Tipo, Cliente, Credito, "
                 "FechaPedido, FechaEntrega, TerminosEntrega, TerminosPago, LugarEntrega, CostosExtras) "
                 "VALUES (:id, :total, :fecha, :tipo, :cliente, FALSE, :pedido, :entrega, :terminosentrega, "
                 ":terminospago, :lugar, :extras)"),
             {{QStringLiteral("id"), id},
              {QStringLiteral("total"), RedondeaDecimales(o.Total(), 4)},
              {QStringLiteral("fecha"), ahora},
              {QStringLiteral("tipo"), o.NombreProveedor},
              {QStringLiteral("cliente"), o.Proveedor},
              {QStringLiteral("pedido"), o.FechaPedido},
              {QStringLiteral("entrega"), o.FechaEntrega},
              {QStringLiteral("terminosentrega"), o.TerminosEntrega},
              {QStringLiteral("terminospago"), o.TerminosPago},
              {QStringLiteral("lugar"), o.LugarEntrega},
              {QStringLiteral("extras"), o.CostosExtras}});
        for (const TLineaOrden& l : o.Lineas)
            exec(cnn_,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_Kardex_OrdenesDeCompra (Cantidad, CodigoInterno, CodigoDeBarras, "
                     "CodigoDeProveedor, Nombre, Costo, Saldo) VALUES (:cantidad, :codigo, :barras, "
                     ":proveedor, :nombre, :costo, :saldo)"),
                 {{QStringLiteral("cantidad"), l.Cantidad},
                  {QStringLiteral("codigo"), l.CodigoInterno},
                  {QStringLiteral("barras"), l.CodigoDeBarras},
                  {QStringLiteral("proveedor"), l.CodigoDeProveedor},
                  {QStringLiteral("nombre"), l.Nombre},
                  {QStringLiteral("costo"), RedondeaDecimales(l.Costo, 4)},
                  {QStringLiteral("saldo"), id}});
        return id;
    });
}

TOrdenCompra TOrdenesCompra::Cargar(int id) {
    TOrdenCompra o;
    const Params p{{QStringLiteral("id"), id}};
    if (const auto h = first(cnn_,
                             QStringLiteral("SELECT Id, Cliente, Tipo, Fecha, FechaPedido, FechaEntrega, "
                                            "TerminosEntrega, TerminosPago, LugarEntrega, CostosExtras FROM "
                                            "Tbl_App_Saldos_OrdenesDeCompra WHERE Id = :id"),
                             p)) {
        o.Id = h->value(0).toInt();
        o.Proveedor = h->value(1).toInt();
        o.NombreProveedor = text(h->value(2));
        o.Fecha = h->value(3).toDateTime();
        o.FechaPedido = h->value(4).toDateTime();
        o.FechaEntrega = h->value(5).toDateTime();
        o.TerminosEntrega = text(h->value(6));
        o.TerminosPago = text(h->value(7));
        o.LugarEntrega = text(h->value(8));
        o.CostosExtras = h->value(9).toDouble();
    }
    for (const QSqlRecord& f :
         rows(cnn_,
              QStringLiteral(
                  "SELECT K.Cantidad, K.CodigoInterno, K.CodigoDeBarras, K.CodigoDeProveedor, K.Nombre, "
                  "K.Costo, F.Nombre FROM Tbl_App_Kardex_OrdenesDeCompra K LEFT JOIN Tbl_App_Productos P "
                  "ON P.Id = K.CodigoInterno LEFT JOIN Tbl_App_Familias F ON F.Id = P.Familia WHERE "
                  "K.Saldo = :id ORDER BY K.Id"),
              p)) {
        TLineaOrden l;
        l.Cantidad = f.value(0).toDouble();
        l.CodigoInterno = f.value(1).toInt();
        l.CodigoDeBarras = text(f.value(2));
        l.CodigoDeProveedor = text(f.value(3));
        l.Nombre = text(f.value(4));
        l.Costo = f.value(5).toDouble();
        l.FamiliaNom = text(f.value(6));
        o.Lineas.append(l);
    }
    return o;
}

void TOrdenesCompra::Borrar(int id) {
    enDocumento(cnn_, [&] {
        const Params p{{QStringLiteral("id"), id}};
        exec(cnn_, QStringLiteral("DELETE FROM Tbl_App_Saldos_OrdenesDeCompra WHERE Id = :id"), p);
        exec(cnn_, QStringLiteral("DELETE FROM Tbl_App_Kardex_OrdenesDeCompra WHERE Saldo = :id"), p);
    });
}

QList<TResumenOrden> TOrdenesCompra::Lista() {
    QList<TResumenOrden> r;
    for (const QSqlRecord& f :
         rows(cnn_, QStringLiteral("SELECT O.Id, O.Fecha, COALESCE(P.Nombre, O.Tipo) FROM "
                                   "Tbl_App_Saldos_OrdenesDeCompra O LEFT JOIN "
                                   "Tbl_App_Proveedores P ON P.Id = O.Cliente ORDER BY O.Id DESC")))
        r.append({f.value(0).toInt(), f.value(1).toDateTime(), text(f.value(2))});
    return r;
}

ReportData TOrdenesCompra::DatosOrden(int id) {
    const Params p{{QStringLiteral("id"), id}};
    ReportData d;
    d.setDataset(
        QStringLiteral("DSSaldos"),
        ConsultaReporte(
            cnn_,
            QStringLiteral("SELECT O.*, COALESCE(O.Total, 0) + COALESCE(O.CostosExtras, 0) AS "
                           "TotalConCargos, P.Nombre, P.Telefono, P.Correo, P.Direccion, P.Ciudad, P.Estado, "
                           "P.Contacto_Nombre, P.Contacto_Telefono, P.Contacto_Celular, P.Dias_Credito "
                           "FROM Tbl_App_Saldos_OrdenesDeCompra O LEFT JOIN Tbl_App_Proveedores P ON "
                           "P.Id = O.Cliente WHERE O.Id = :id"),
            p));
    d.setDataset(
        QStringLiteral("DSKardex"),
        ConsultaReporte(
            cnn_,
            QStringLiteral("SELECT K.*, K.Cantidad * K.Costo AS Importe, F.Nombre AS FamiliaNom, "
                           "P.Descripcion AS InfoExtra FROM "
                           "Tbl_App_Kardex_OrdenesDeCompra K LEFT JOIN Tbl_App_Productos P ON P.Id = "
                           "K.CodigoInterno LEFT JOIN Tbl_App_Familias F ON F.Id = P.Familia WHERE "
                           "K.Saldo = :id ORDER BY K.Id"),
            p));
    d.setDataset(QStringLiteral("Fdatos"),
                 ConsultaReporte(cnn_, QStringLiteral("SELECT * FROM View_App_Datos")));
    return d;
}

QList<TLineaCompra> TOrdenesCompra::LineasCompra(const TOrdenCompra& orden, double confIva,
                                                 bool preciosConImpuestos) {
    QList<TLineaCompra> r;
    for (const TLineaOrden& l : orden.Lineas) {
        if (!(l.Cantidad > 0))
            continue;
        const auto f =
            first(cnn_,
                  QStringLiteral("SELECT Id, Nombre, Grabable, IEPS, Precio1, Precio2, Precio3, Precio4, "
                                 "Precio5 FROM Tbl_App_Productos WHERE Id = :id"),
                  {{QStringLiteral("id"), l.CodigoInterno}});
        if (!f)
            continue;
        const double q = f->value(2).toBool() ? confIva / 100 : 0;
        const double ieps = f->value(3).toDouble();
        const double ri = ieps > 0 ? ieps / 100 : 0;
        const double u = RedondeaDecimales(l.Costo / (1 + q) / (1 + ri), 4);
        TLineaCompra c;
        c.Codigo = f->value(0).toInt();
        c.Producto = text(f->value(1));
        c.Cantidad = l.Cantidad;
        c.CostoFactura = u;
        c.TotalFactura = RedondeaMoneda(l.Cantidad * u);
        for (int k = 0; k < 5; ++k) {
            const double precio = f->value(4 + k).toDouble();
            c.Precios[static_cast<size_t>(k)] = preciosConImpuestos ? precio * (1 + ri) * (1 + q) : precio;
        }
        c.Datos.Gravable = f->value(2).toBool();
        c.Datos.IEPS = ieps;
        r.append(c);
    }
    return r;
}

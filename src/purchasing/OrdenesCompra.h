#pragma once

#include "platform/report/ReportData.h"
#include "purchasing/Compra.h"
#include "shell/Contexto.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// One line of a purchase order: a quantity in units at an expected unit cost with taxes.
struct TLineaOrden {
    double Cantidad = 0;
    int CodigoInterno = 0;
    QString CodigoDeBarras, CodigoDeProveedor, Nombre, FamiliaNom;
    double Costo = 0;
    // The product's stock and maximum when the line was added (none for a loaded order).
    std::optional<double> Existencia, Maximo;
    double Importe() const { return Cantidad * Costo; }
};

// A purchase order being built or read back. Its work lines belong to the window that builds it.
struct TOrdenCompra {
    int Id = 0;
    int Proveedor = 0; // 0: none chosen
    QString NombreProveedor;
    QDateTime Fecha, FechaPedido, FechaEntrega;
    QString TerminosEntrega, TerminosPago, LugarEntrega;
    double CostosExtras = 0;
    QList<TLineaOrden> Lineas;
    double Total() const;
    double NumeroProductos() const;
};

// A product the order's code entry found.
struct TProductoOrden {
    TLineaOrden Linea; // quantity 0, the product's codes, name, family, cost, stock and maximum
    double UnidadesPaquete = 0;
    bool Compuesto = false;
};

// A saved order in the history.
struct TResumenOrden {
    int Id = 0;
    QDateTime Fecha;
    QString Proveedor;
};

class TOrdenesCompra {
public:
    explicit TOrdenesCompra(TContexto& ctx) : cnn_(ctx.cnn) {}

    // Any product, active or not, by Id, barcode or supplier code, then by its extra barcodes.
    std::optional<TProductoOrden> Buscar(const QString& codigo);
    // The supplier's products that are neither composite nor services as order lines of
    // `Maximo` − `Existencia`; with `sugerido` only those at or below their minimum with a maximum.
    QList<TLineaOrden> ProductosProveedor(int proveedor, bool sugerido);

    // Stores the header (number from its counter) and the lines in one transaction; gives the Id,
    // or 0 with the user told when the lines and the extra costs together pass the money cap.
    int Guardar(const TOrdenCompra& orden, const QDateTime& ahora);
    TOrdenCompra Cargar(int id);
    void Borrar(int id);
    QList<TResumenOrden> Lista();
    // DSSaldos, DSKardex and Fdatos of the printed order.
    platform::report::ReportData DatosOrden(int id);

    // The order's lines as purchase lines: quantities above 0 of products that still exist, the
    // unit cost without IVA and IEPS, prices shown with taxes when the purchase shows them so.
    QList<TLineaCompra> LineasCompra(const TOrdenCompra& orden, double confIva, bool preciosConImpuestos);

private:
    platform::db::Connection& cnn_;
};

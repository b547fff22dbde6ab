#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class TContexto;

// A component row of a composite product, as its page lists it.
struct TComponente {
    qint64 Id = 0;       // the row's key
    qint64 idcomp = 0;   // the product consumed
    QString nombreprod;  // its name
    double Cantidad = 0; // units of it per unit of the composite
};

// A product a typed component code names.
struct TProductoComponente {
    qint64 Id = 0;
    QString Nombre;
    QString nombreunidad;
};

// What a change of components left: the composite and the cost now stored for it.
struct TCostoCompuesto {
    qint64 Producto = 0;
    double Costo = 0;
};

// The components of composite products (Tbl_App_Componentes). Every change recomputes the
// composite's cost from its components and writes it in the same transaction, so the cost
// never disagrees with the rows it comes from. Failures raise platform::db::DbError with
// nothing of the call kept.
class TComponentesProducto {
public:
    explicit TComponentesProducto(TContexto& ctx);

    // The product's components, the newest first.
    QList<TComponente> Lista(qint64 producto);
    // The product whose Id or barcode is `codigo` (an Id match first).
    std::optional<TProductoComponente> Buscar(const QString& codigo);
    // The sum of quantity x cost over the product's components.
    double Costo(qint64 producto);

    // Adds `cantidad` of `componente` to `producto` under the next number of counter 33.
    TCostoCompuesto Agregar(qint64 producto, qint64 componente, double cantidad);
    // Deletes the row `id` and queues the deletion for the cloud copy; nothing when it was gone.
    std::optional<TCostoCompuesto> Borrar(qint64 id);
    // Changes the quantity of the row `id`; nothing when it was gone.
    std::optional<TCostoCompuesto> CambiarCantidad(qint64 id, double cantidad);

private:
    TCostoCompuesto recalcular(qint64 producto);
    // Runs `cambio` on the row `id` and writes its composite's new cost, in one transaction;
    // nothing when the row is gone.
    std::optional<TCostoCompuesto> cambiarFila(qint64 id, const std::function<void()>& cambio);

    TContexto& ctx_;
};

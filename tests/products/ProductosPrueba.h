#pragma once

#include "platform/db/Sql.h"
#include "products/Producto.h"
#include "shell/Contexto.h"
#include "support/Filas.h"
#include "support/Instalacion.h"

#include <QVariantMap>

namespace prueba {

// A fresh installation with helpers to put products, components and SAT keys in it.
class ProductosPrueba : public PruebaBase {
protected:
    // A product row with Id `id`; `campos` overrides the unit, taxable, active defaults.
    void alta(int id, const QVariantMap& campos = {}) { insertarProducto(ctx->cnn, id, campos); }
    // A product row put in and loaded for selling (the profile the line computation needs).
    TProducto cargar(int id, const QVariantMap& campos);
    void componente(int compuesto, int componente, double cantidad);
    void codigoExtra(int producto, const QString& codigo);
    void claveSat(const QString& clave, bool estimulo);
    double existenciaPrincipal(int producto);
    // The warehouse row, or nothing when the product has none there.
    std::optional<double> existenciaAlmacen(int producto, int almacen);
};

} // namespace prueba

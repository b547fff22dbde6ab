#pragma once

#include "CatalogosPrueba.h"

#include <QVariantMap>

namespace prueba {

// The main window with the product windows wired, active and its menu closed, with helpers for
// the stock and price corrections: products, warehouses, their stock, and the rows the
// corrections log.
class AjustesPrueba : public CatalogosPrueba {
protected:
    // A product "Producto <id>"; `campos` add or override columns.
    void producto(int id, const QVariantMap& campos = {});
    void familia(int id, const QString& nombre);
    void almacen(int id, const QString& nombre);
    void existencia(int producto, int almacen, double cantidad);
    QVariant columna(int producto, const QString& col);
    int filas(const QString& tabla);
    // The adjustment rows, oldest first.
    QList<QSqlRecord> ajustes();
    // The price history as "Producto/Tipo/Valor/Modulo", oldest first.
    QStringList historial();
    // Makes every statement of `evento` ("INSERT", "UPDATE OF Precio3") on `tabla` fail.
    void fallar(const QString& evento, const QString& tabla);
    // The module window in front of the MDI area.
    template <typename T> T* enFrente() const;
};

} // namespace prueba

#include <QMdiArea>
#include <QMdiSubWindow>

template <typename T> T* prueba::AjustesPrueba::enFrente() const {
    QMdiSubWindow* sw = p->mdiArea()->activeSubWindow();
    return sw ? qobject_cast<T*>(sw->widget()) : nullptr;
}

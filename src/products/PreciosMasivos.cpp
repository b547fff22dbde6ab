#include "products/PreciosMasivos.h"

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "products/CatalogoProductos.h"
#include "shell/Contexto.h"
#include "shell/Numeros.h"
#include "shell/Redondeo.h"

#include <stdexcept>

using namespace platform::db;

namespace {

// A box's figure, already known to be valid.
double cifraMasiva(const QString& texto) {
    return LeeMoneda(texto.trimmed()).value_or(0);
}

// "name IN (:name0, :name1…)" with every value bound.
QString listaMasiva(const QString& columna, const QString& nombre, const QList<qint64>& valores, Params& p) {
    QStringList marcas;
    for (qsizetype i = 0; i < valores.size(); ++i) {
        const QString n = nombre + QString::number(i);
        marcas << ':' + n;
        p.insert(n, valores.at(i));
    }
    return columna + " IN (" + marcas.join(QStringLiteral(", ")) + ')';
}

} // namespace

QString TPreciosMasivos::Rechazo(const TCambioPrecios& c) {
    const bool porPorcentaje = !c.Porcentaje.trimmed().isEmpty();
    const bool porCantidad = !c.Cantidad.trimmed().isEmpty();
    if (!porPorcentaje && !porCantidad)
        return {};
    if (c.Familias.isEmpty())
        return QStringLiteral("Por favor selecciona al menos una familia, gracias!");
    if (c.Niveles.isEmpty())
        return QStringLiteral("Por favor selecciona al menos un precio, gracias!");
    for (int n : c.Niveles)
        if (n < 1 || n > 5)
            return QStringLiteral("Solo se pueden cambiar los precios 1 a 5, gracias!");
    if (porPorcentaje) {
        const TMonedaCaja p =
            LeeMonedaCaja(c.Porcentaje, QStringLiteral("Porcentaje"), TMinimoMoneda::Cero, 4);
        if (!p.Cantidad)
            return p.Mensaje;
        // More than all of a price would leave it below zero.
        if (c.DisminuirPorcentaje && *p.Cantidad > 100)
            return QStringLiteral("No se puede disminuir más del 100% de un precio, gracias!");
    }
    if (porCantidad) {
        const TMonedaCaja p = LeeMonedaCaja(c.Cantidad, QStringLiteral("Cantidad"), TMinimoMoneda::Cero);
        if (!p.Cantidad)
            return p.Mensaje;
    }
    return {};
}

void TPreciosMasivos::Aplicar(const TCambioPrecios& c) {
    const QString rechazo = Rechazo(c);
    if (!rechazo.isEmpty())
        throw std::invalid_argument(rechazo.toStdString());
    const bool porPorcentaje = !c.Porcentaje.trimmed().isEmpty();
    const bool porCantidad = !c.Cantidad.trimmed().isEmpty();
    if (!porPorcentaje && !porCantidad)
        return;
    Params donde;
    QString condicion = listaMasiva(QStringLiteral("Familia"), QStringLiteral("familia"), c.Familias, donde);
    if (!c.Excepciones.isEmpty())
        condicion += " AND NOT " +
                     listaMasiva(QStringLiteral("Id"), QStringLiteral("excepcion"), c.Excepciones, donde);

    // One statement per level and way, as a person would apply them one after the other; the
    // transaction makes them one change.
    enDocumento(ctx_.cnn, [&] {
        const auto aplicar = [&](const QString& expresion, const QString& parametro, double valor) {
            for (int n : c.Niveles) {
                // The column comes from the level's number, checked to be 1 to 5.
                const QString precio = QStringLiteral("Precio%1").arg(n);
                Params p = donde;
                p.insert(parametro, valor);
                exec(ctx_.cnn,
                     "UPDATE Tbl_App_Productos SET " + precio + " = " + expresion.arg(precio) +
                         ", Sincronizado = FALSE WHERE " + condicion,
                     p);
            }
        };
        if (porPorcentaje)
            aplicar(c.DisminuirPorcentaje ? QStringLiteral("%1 - (%1 * :factor)")
                                          : QStringLiteral("%1 + (%1 * :factor)"),
                    QStringLiteral("factor"), cifraMasiva(c.Porcentaje) / 100);
        if (porCantidad)
            aplicar(c.DisminuirCantidad ? QStringLiteral("%1 - :cantidad") : QStringLiteral("%1 + :cantidad"),
                    QStringLiteral("cantidad"), cifraMasiva(c.Cantidad));
    });
}

std::optional<TElementoId> TPreciosMasivos::Producto(const QString& codigo) {
    if (codigo.trimmed().isEmpty())
        return std::nullopt; // would match every product without a barcode
    const auto fila = firstValues(
        ctx_.cnn,
        QStringLiteral(
            "SELECT Id, Nombre FROM Tbl_App_Productos WHERE Id = :numero OR CodigoDeBarras = :numero2 "
            "ORDER BY Id"),
        {{QStringLiteral("numero"), IsStrANumber(codigo) ? IdCandidato(codigo) : 0},
         {QStringLiteral("numero2"), codigo}});
    if (!fila)
        return std::nullopt;
    return TElementoId{fila->value(0).toLongLong(), text(fila->value(1))};
}

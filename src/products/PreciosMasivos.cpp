#include "products/PreciosMasivos.h"

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "products/CatalogoProductos.h"
#include "shell/Contexto.h"
#include "shell/Numeros.h"
#include "shell/Redondeo.h"

#include <QSqlRecord>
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

QString TPreciosMasivos::Aplicar(const TCambioPrecios& c) {
    const QString rechazo = Rechazo(c);
    if (!rechazo.isEmpty())
        throw std::invalid_argument(rechazo.toStdString());
    const bool porPorcentaje = !c.Porcentaje.trimmed().isEmpty();
    const bool porCantidad = !c.Cantidad.trimmed().isEmpty();
    if (!porPorcentaje && !porCantidad)
        return {};
    Params donde;
    QString condicion = listaMasiva(QStringLiteral("Familia"), QStringLiteral("familia"), c.Familias, donde);
    if (!c.Excepciones.isEmpty())
        condicion += " AND NOT " +
                     listaMasiva(QStringLiteral("Id"), QStringLiteral("excepcion"), c.Excepciones, donde);

    const double factor = porPorcentaje ? cifraMasiva(c.Porcentaje) / 100 : 0;
    const double cantidad = porCantidad ? cifraMasiva(c.Cantidad) : 0;
    // Each new price is worked out here, as a person would apply the percentage and then the
    // amount, and held to the range a price takes before anything is written: one price out of it
    // refuses the whole change, naming its product.
    const auto nuevoPrecio = [&](double precio) {
        if (porPorcentaje)
            precio = c.DisminuirPorcentaje ? precio - precio * factor : precio + precio * factor;
        if (porCantidad)
            precio = c.DisminuirCantidad ? precio - cantidad : precio + cantidad;
        return precio;
    };
    QStringList columnas;
    for (int n : c.Niveles) // the column comes from the level's number, checked to be 1 to 5
        columnas << QStringLiteral("Precio%1").arg(n);
    return enDocumentoCon(ctx_.cnn, [&]() -> QString {
        const QList<QSqlRecord> productos = rows(ctx_.cnn,
                                                 "SELECT Id, Nombre, " + columnas.join(QStringLiteral(", ")) +
                                                     " FROM Tbl_App_Productos WHERE " + condicion +
                                                     " ORDER BY Id" + ctx_.cnn.dialect().forUpdate(),
                                                 donde);
        QList<Params> cambios;
        cambios.reserve(productos.size());
        for (const QSqlRecord& r : productos) {
            Params p{{QStringLiteral("id"), r.value(0)}};
            for (qsizetype i = 0; i < c.Niveles.size(); ++i) {
                const QVariant actual = r.value(int(i) + 2);
                if (actual.isNull())
                    continue; // a level never priced stays unpriced, as an update over it leaves it
                const double nuevo = nuevoPrecio(actual.toDouble());
                // An unpriced level (0) has nothing to take off: a decrease leaves it as it is,
                // where a set price it would take below zero refuses the change.
                if (RedondeaDecimales(actual.toDouble(), 4) == 0 && RedondeaDecimales(nuevo, 4) < 0)
                    continue;
                const TMontoAGuardar m = MontoAGuardar(
                    nuevo,
                    QStringLiteral("El Precio %1 de \"%2\"").arg(c.Niveles.at(i)).arg(text(r.value(1))),
                    TRangoMonto::NoNegativo, 4);
                if (!m.Valido())
                    return m.Mensaje;
                p.insert(QStringLiteral("precio%1").arg(c.Niveles.at(i)), m.Valor);
            }
            if (p.size() > 1) // a product none of whose levels changes is not marked for the cloud
                cambios << p;
        }
        for (qsizetype k = 0; k < cambios.size(); ++k) {
            QStringList puestos;
            for (int n : c.Niveles)
                if (cambios.at(k).contains(QStringLiteral("precio%1").arg(n)))
                    puestos << QStringLiteral("Precio%1 = :precio%1").arg(n);
            puestos << QStringLiteral("Sincronizado = FALSE");
            exec(ctx_.cnn,
                 "UPDATE Tbl_App_Productos SET " + puestos.join(QStringLiteral(", ")) + " WHERE Id = :id",
                 cambios.at(k));
        }
        return QString();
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

/*
 * Takes a quantity off one product's main stock and puts a freely chosen one on another's, leaving
 * an adjustment row for each side. Buscar and Cantidad turn typed text into the product and
 * quantity of a side. Rechazo judges both sides without touching the database, and Traspasar runs
 * it again before opening its transaction. Inside it, escribir locks both stocks, reads both
 * products, and only then moves and records the origin followed by the destination. A refusal
 * found that late travels as an exception, so the transaction is abandoned and the caller still
 * gets a text.
 */
#include "products/TraspasoProductos.h"

#include "platform/core/Clock.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "products/CatalogoProductos.h"
#include "products/Existencias.h"
#include "products/Producto.h"
#include "shell/Contexto.h"
#include "shell/Numeros.h"
#include "shell/Redondeo.h"

#include <array>
#include <cmath>

using namespace platform::db;

namespace {

const QString kTipoTraspasoProds = QStringLiteral("Traspasos entre productos");

// A side found unusable inside the transaction: it leaves it, and the transfer is refused.
struct TRechazoTraspasoProds {
    QString texto;
};

} // namespace

std::optional<TLadoTraspaso> TTraspasoProductos::Buscar(const QString& codigo) const {
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return std::nullopt;
    // Codes match as typed, without letter case; a % or _ in a code is no wildcard.
    const QString como = ctx_.cnn.dialect().ilike();
    // The ORDER BY settles which match wins: for a typed 15, product 15 goes ahead of a product 3
    // whose barcode is 15, and among code matches the lowest Id is taken. Text that is no number
    // looks for Id 0, leaving the two codes to decide.
    const auto fila =
        firstValues(ctx_.cnn,
                    "SELECT Id, Nombre FROM Tbl_App_Productos WHERE Id = :numero OR CodigoDeBarras " + como +
                        " :numero3 ESCAPE '\\' OR CodigoProveedor " + como +
                        " :codigoprov ESCAPE '\\' ORDER BY CASE WHEN Id = :numero THEN 0 ELSE 1 END, Id",
                    {{QStringLiteral("numero"), IsStrANumber(c) ? IdCandidato(c) : 0},
                     {QStringLiteral("numero3"), likePattern(c, false)},
                     {QStringLiteral("codigoprov"), likePattern(c, false)}});
    if (!fila)
        return std::nullopt;
    return TLadoTraspaso{fila->value(0).toInt(), text(fila->value(1))};
}

std::optional<double> TTraspasoProductos::Cantidad(const QString& texto) {
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    // Rounded before the comparison with zero, so 0.0004 becomes 0 and is refused while 0.0006
    // becomes 0.001 and passes.
    const double cantidad = RedondeaDigitos(v, 3);
    if (cantidad <= 0)
        return std::nullopt;
    return cantidad;
}

QString TTraspasoProductos::RechazoLado(const TLado& lado, bool esOrigen) {
    if (lado.Producto <= 0)
        return esOrigen ? QStringLiteral("Por favor selecciona el producto origen, gracias!")
                        : QStringLiteral("Por favor selecciona el producto destino, gracias!");
    // Written as a negation so that a NaN, which compares false with everything, is refused too.
    if (!(lado.Cantidad > 0))
        return esOrigen ? QStringLiteral(
                              "La cantidad del producto origen debe ser un número mayor a cero, gracias!")
                        : QStringLiteral(
                              "La cantidad del producto destino debe ser un número mayor a cero, gracias!");
    return {};
}

// Gives one reason at a time, the origin's before the destination's; the products are compared
// only once both sides are complete.
QString TTraspasoProductos::Rechazo(const TLado& origen, const TLado& destino) {
    QString r = RechazoLado(origen, true);
    if (r.isEmpty())
        r = RechazoLado(destino, false);
    // The same product on both sides would only make stock out of nothing.
    if (r.isEmpty() && origen.Producto == destino.Producto)
        r = QStringLiteral("El producto origen y el producto destino deben ser diferentes, gracias!");
    return r;
}

TTraspasoProductos::TResultado TTraspasoProductos::Traspasar(const TLado& origen, const TLado& destino) {
    TResultado r;
    r.Rechazo = Rechazo(origen, destino);
    if (!r.Hecho())
        return r;
    try {
        // The block may run more than once; r gets its two stock figures at the very end of
        // escribir, so those of an abandoned attempt are overwritten.
        enDocumento(ctx_.cnn, [&] { escribir(origen, destino, r); });
    } catch (const TRechazoTraspasoProds& e) {
        return {e.texto, 0, 0};
    }
    return r;
}

void TTraspasoProductos::escribir(const TLado& origen, const TLado& destino, TResultado& r) {
    // Warehouse 0 is the main stock. Both rows are asked for in one call, ahead of any reading.
    TExistencias::Bloquear(ctx_.cnn, {{origen.Producto, 0}, {destino.Producto, 0}});
    // Both products are read, under their locks, before either stock moves.
    std::array<TProducto, 2> productos{TProducto(ctx_), TProducto(ctx_)};
    const std::array<const TLado*, 2> lados{&origen, &destino};
    for (size_t i = 0; i < 2; ++i) {
        TProducto& p = productos[i];
        if (!p.SelProductoParaGuardarVenta(QString::number(lados[i]->Producto)) || p.Id() == 0)
            throw TRechazoTraspasoProds{QStringLiteral("No existe el producto")};
        // A service keeps no stock: its row would tell of a movement that never happened.
        if (!(p.EsUnitario() || p.EsFraccional() || p.EsInsumo() || p.EsCompuesto()))
            throw TRechazoTraspasoProds{
                QStringLiteral("El producto: %1 no maneja existencias, gracias!").arg(p.Nombre())};
    }
    // Read once, so the two rows carry the same moment.
    const QDateTime ahora = platform::Clock::now();
    // Index 0 is the origin and 1 the destination in all these arrays. Two boxes turned into 24
    // pieces give {-2, 24}, and the rows store the quantities with these signs.
    const std::array<double, 2> cantidades{-origen.Cantidad, destino.Cantidad};
    std::array<double, 2> despues{};
    for (size_t i = 0; i < 2; ++i) {
        TProducto& p = productos[i];
        if (AlMarcar)
            AlMarcar(QStringLiteral("Existencia"));
        // The returned stock, taken after this side's movement, goes into the row's ExAct and back
        // to the caller.
        despues[i] = p.ModExistencia(QVVenta, 0, cantidades[i], 0);
        if (AlMarcar)
            AlMarcar(QStringLiteral("Renglon"));
        execCount(ctx_.cnn,
                  QStringLiteral(
                      "INSERT INTO Tbl_App_KardexAjustes (Codigo, Nombre, Cantidad, Fecha, Tipo, Usuario, "
                      "ExAct, Corte) VALUES (:codigo, :nombre, :cantidad, :fecha, :tipo, :usuario, "
                      ":exact, FALSE)"),
                  {{QStringLiteral("codigo"), p.Id()},
                   {QStringLiteral("nombre"), p.Nombre()},
                   {QStringLiteral("cantidad"), cantidades[i]},
                   {QStringLiteral("fecha"), ahora},
                   {QStringLiteral("tipo"), kTipoTraspasoProds},
                   {QStringLiteral("usuario"), ctx_.ConfUsuario},
                   {QStringLiteral("exact"), despues[i]}});
    }
    r.ExOrigen = despues[0];
    r.ExDestino = despues[1];
}

#include "purchasing/DevolucionesCompra.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "products/Existencias.h"
#include "products/Producto.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

#include <QHash>
#include <QSqlRecord>

using namespace platform::db;

namespace {

const QString kExcede =
    QStringLiteral("La cantidad excede lo capturado en la compra, por favor verifícalo, Gracias!");

// A check that failed once the transaction was open: nothing is written.
struct Rechazada {
    QString texto;
};

bool cero(double v) {
    return RedondeaDecimales(v, 4) == 0;
}

} // namespace

TDevolucionCompra::TDevolucionCompra(TContexto& ctx) : ctx_(ctx) {}

QList<TCompraDevolvible> TDevolucionCompra::Compras() {
    QList<TCompraDevolvible> r;
    for (const QSqlRecord& f :
         rows(ctx_.cnn, QStringLiteral("SELECT Id, Fecha, Total FROM Tbl_App_SaldosCompras WHERE Tipo = "
                                       "'Compra' ORDER BY Id DESC")))
        r.append({f.value(0).toInt(), f.value(1).toDateTime(), f.value(2).toDouble()});
    return r;
}

QList<TLineaCompraGuardada> TDevolucionCompra::Lineas(int compra) {
    QList<TLineaCompraGuardada> r;
    for (const QSqlRecord& f :
         rows(ctx_.cnn,
              QStringLiteral("SELECT Id, Codigo, Nombre, Cantidad, Precio FROM Tbl_App_KardexCompras "
                             "WHERE Saldo = :saldo ORDER BY Id"),
              {{QStringLiteral("saldo"), compra}}))
        r.append({f.value(0).toInt(), f.value(1).toInt(), text(f.value(2)), f.value(3).toDouble(),
                  f.value(4).toDouble()});
    return r;
}

std::optional<QString> TDevolucionCompra::Rechazo(const TLineaCompraGuardada& linea, double cantidad,
                                                  double listado) {
    if (!(cantidad > 0))
        return QStringLiteral("La cantidad debe de ser mayor a cero, gracias.");
    if (RedondeaDecimales(cantidad + listado, 4) > RedondeaDecimales(linea.Cantidad, 4))
        return kExcede;
    return std::nullopt;
}

bool TDevolucionCompra::Devolver(const QList<TRenglonDevolucion>& renglones) {
    if (renglones.isEmpty())
        return false;
    if (!platform::ui::dialogs().ask(
            QStringLiteral("Estas seguro de querer devolver los productos seleccionados?")))
        return false;
    Connection& cnn = ctx_.cnn;
    try {
        // Written again whole when another till's document meets it on the same rows.
        enDocumento(cnn, [&] { devolverUnaVez(renglones); });
    } catch (const Rechazada& r) {
        platform::ui::dialogs().message(r.texto, platform::ui::Icon::Warning);
        return false;
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("DevolucionCompra"), e.message());
        platform::ui::dialogs().message(
            textoNoGuardado(
                QStringLiteral("No se pudo hacer la devolución, no se guardó ningún dato de ella. Error: "),
                e),
            platform::ui::Icon::Error);
        return false;
    }
    platform::ui::dialogs().message(QStringLiteral("Devolución realizada!"));
    return true;
}

void TDevolucionCompra::devolverUnaVez(const QList<TRenglonDevolucion>& renglones) {
    const int compra = renglones.first().Compra;
    Connection& cnn = ctx_.cnn;
    {
        // The header is taken first, so two returns of one purchase check its lines one after the other.
        const auto h =
            first(cnn,
                  QStringLiteral("SELECT TipoPago, Almacen FROM Tbl_App_SaldosCompras WHERE Id = :id") +
                      cnn.dialect().forUpdate(),
                  {{QStringLiteral("id"), compra}});
        if (!h)
            throw Rechazada{QStringLiteral("La compra ya no existe.")};
        const bool credito = text(h->value(0)) == QStringLiteral("Crédito");
        const int almacen = h->value(1).toInt();

        // Every check before the first write, against the lines as stored now.
        QHash<int, double> porLinea;
        QHash<int, TLineaCompraGuardada> lineas;
        for (const TLineaCompraGuardada& l : Lineas(compra))
            lineas.insert(l.Id, l);
        double devuelto = 0;
        for (const TRenglonDevolucion& r : renglones) {
            if (r.Compra != compra || !lineas.contains(r.Linea))
                throw Rechazada{kExcede};
            if (const auto no = Rechazo(lineas.value(r.Linea), r.Cantidad, porLinea.value(r.Linea)))
                throw Rechazada{*no};
            porLinea[r.Linea] += r.Cantidad;
            devuelto += lineas.value(r.Linea).Precio * r.Cantidad;
        }
        devuelto = RedondeaDecimales(devuelto, 4);

        std::optional<QSqlRecord> cuenta;
        if (credito) {
            cuenta = first(
                cnn,
                QStringLiteral("SELECT Id, Pagado, Saldo FROM TblCtrl_CuentasxPagar WHERE Compra = :compra"),
                {{QStringLiteral("compra"), compra}});
            if (cuenta && cuenta->value(1).toBool())
                throw Rechazada{QStringLiteral(
                    "La cuenta por pagar de esta compra ya está pagada, no se puede hacer la devolución.")};
            if (cuenta && RedondeaDecimales(devuelto - cuenta->value(2).toDouble(), 4) > 0)
                throw Rechazada{QStringLiteral("La devolución excede el saldo de la cuenta por pagar de esta "
                                               "compra, por favor verifícalo, Gracias!")};
        }

        std::vector<std::pair<int, int>> existencias;
        for (const TRenglonDevolucion& r : renglones)
            existencias.emplace_back(r.Codigo, almacen);
        TExistencias::Bloquear(cnn, std::move(existencias));
        const QDateTime ahora = platform::Clock::now();
        for (const TRenglonDevolucion& r : renglones) {
            const Params linea{{QStringLiteral("id"), r.Linea}, {QStringLiteral("cantidad"), r.Cantidad}};
            // What is left of the line and its subtotal keep four decimals, as the stock and the
            // money columns do: a line returned whole is left at 0, never at a binary residue.
            exec(cnn,
                 QStringLiteral("UPDATE Tbl_App_KardexCompras SET Cantidad = ROUND(CAST(Cantidad - :cantidad "
                                "AS NUMERIC), 4) WHERE Id = :id"),
                 linea);
            exec(cnn,
                 QStringLiteral("UPDATE Tbl_App_KardexCompras SET Subtotal = ROUND(CAST(Cantidad * Precio AS "
                                "NUMERIC), 4) WHERE Id = :id"),
                 {{QStringLiteral("id"), r.Linea}});
            double existencia = 0;
            TProducto producto(ctx_);
            if (producto.SelProductoParaGuardarVenta(QString::number(r.Codigo)))
                existencia = producto.ModExistencia(QVVenta, almacen, -r.Cantidad, compra);
            exec(cnn,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_KardexComprasCanceladasInv (Codigo, Nombre, Cantidad, Fecha, "
                     "Tipo, Usuario, ExAct, Saldo, Corte) VALUES (:codigo, :nombre, :cantidad, "
                     ":fecha, 'Cancelación', :usuario, :exact, :saldo, FALSE)"),
                 {{QStringLiteral("codigo"), r.Codigo},
                  {QStringLiteral("nombre"), lineas.value(r.Linea).Nombre},
                  {QStringLiteral("cantidad"), r.Cantidad},
                  {QStringLiteral("fecha"), ahora},
                  {QStringLiteral("usuario"), ctx_.ConfUsuario},
                  {QStringLiteral("exact"), existencia},
                  {QStringLiteral("saldo"), compra}});
        }

        const Params saldo{{QStringLiteral("saldo"), compra}};
        const double total = RedondeaDecimales(
            scalar(cnn,
                   QStringLiteral(
                       "SELECT COALESCE(SUM(Subtotal), 0) FROM Tbl_App_KardexCompras WHERE Saldo = :saldo"),
                   saldo)
                .toDouble(),
            4);
        exec(cnn, QStringLiteral("UPDATE Tbl_App_KardexCompras SET Total = :total WHERE Saldo = :saldo"),
             {{QStringLiteral("total"), total}, {QStringLiteral("saldo"), compra}});
        exec(cnn, QStringLiteral("UPDATE Tbl_App_SaldosCompras SET Total = :total WHERE Id = :saldo"),
             {{QStringLiteral("total"), total}, {QStringLiteral("saldo"), compra}});
        if (cuenta) {
            double resto = RedondeaDecimales(cuenta->value(2).toDouble() - devuelto, 4);
            if (cero(resto))
                resto = 0;
            exec(cnn,
                 QStringLiteral(
                     "UPDATE TblCtrl_CuentasxPagar SET Cantidad = :cantidad, Saldo = :saldo, Pagado = "
                     ":pagado WHERE Id = :id"),
                 {{QStringLiteral("cantidad"), total},
                  {QStringLiteral("saldo"), resto},
                  {QStringLiteral("pagado"), resto == 0},
                  {QStringLiteral("id"), cuenta->value(0)}});
        }
    }
}

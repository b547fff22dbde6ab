/*
 * Lists layaways and their payments, takes deposits, settles, cancels, removes lines, cancels
 * payments and gathers the data of the receipts. The five actions that write run inside
 * enDocumentoCon; a Rechazo or an exception ends them, the user is told, and the caller gets
 * nullopt or false. They share the header row in Tbl_App_SaldosApartados: Cambio is what was paid
 * minus the total, and Factura holds the number of the settling sale, above zero while the layaway
 * is settled. ConfExistenciaApartados decides when stock moves: at 1 on settlement, at 0 it was
 * taken at creation, and the cancelling actions follow the same setting.
 */
#include "cash/Apartados.h"

#include "cash/Cancelaciones.h"
#include "cash/ImportesNota.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "products/Producto.h"
#include "sales/Apartado.h"
#include "sales/ImpresionNota.h"
#include "sales/LineasVenta.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/Impresion.h"
#include "shell/ModeloFilas.h"
#include "shell/Redondeo.h"

#include <QSqlRecord>
#include <cmath>
#include <stdexcept>

using namespace platform::db;
using platform::report::Dataset;
using platform::report::ReportData;
using platform::ui::Icon;

namespace {

const char* const kAbonoMayor = "Un Abono no puede ser mayor o igual a lo restante, gracias!";
const char* const kMonederoInsuficiente =
    "La cantidad abonada es mayor a la existente en el monedero, gracias!";
const char* const kApartadoCobrado = "No puedes cancelar productos de apartados cobrados. Gracias!";
// The %1 takes the layaway's Factura, which is the number of the sale that settled it.
const char* const kYaLiquidado = "Este apartado ya fue liquidado con la nota %1. Gracias!";
const char* const kCancelarLiquidado =
    "No puedes cancelar un apartado liquidado; cancela primero el pago que lo liquidó. Gracias!";
const char* const kQuedaSobrepagado =
    "No puedes eliminar el producto: lo abonado quedaría mayor al total del apartado. Gracias!";
const char* const kPagoLiquidado =
    "El apartado está liquidado; cancela primero el pago que lo liquidó. Gracias!";
const char* const kPagoCancelado = "Este pago ya está cancelado. Gracias!";
const char* const kAbonoCero = "La cantidad a abonar debe ser mayor a 0. Gracias!";
const char* const kNoExiste = "El apartado ya no existe. Gracias!";

// One receipt row per payment: the constants fill fields a payment has no value for, and the
// templates print none of them on a row marked `EsAbono`; its taxes print as none, the balance shown
// is the one the payment left, and what was paid before it is what the layaway holds paid less this
// payment and the ones after it.
constexpr const char* kReciboPago = R"(
SELECT P.Apartado AS Id, 0 AS Codigo, 'Abono Apartado' AS Nombre, P.Total AS Precio, P.Total AS Subtotal,
 P.Total AS Total, P.Total AS Costo, 1.0000001 AS Cantidad, P.Fecha AS Fecha, P.Tipo AS Tipo,
 P.Apartado AS Saldo, 0.0 AS TotalIVA, 0.0 AS SubTotalIVA, 1.00000001 AS PrecioSIVA,
 1.0000001 AS PrecioEspecial, P.Efectivo AS efectivo, P.Cambio AS cambio, P.Tarjeta AS tarjeta,
 COALESCE(P.Cheque, 0) + COALESCE(P.Transferencia, 0) AS cheque, P.Monedero AS PagoMonedero,
 (SELECT V.Nombre FROM Tbl_App_Vendedores V WHERE V.Id = A.Vendedor) AS vendedor,
 '0.00' AS InfoDesc, '' AS CodProveedor, '' AS CodBarras,
 (SELECT U.Nombre FROM Tbl_App_Usuarios U WHERE U.Id = P.Usuario) AS NomUsuario,
 1.00000001 AS Dolares, 1.00000001 AS SaldoAnt, P.Total AS Abonado, -COALESCE(P.Cambio, 0) AS SaldoActual,
 1.00000001 AS Descuento,
 1.000000001 AS TC, 'R' || P.Apartado AS Barcode,
 CASE WHEN A.FechaVencimiento > :cero THEN A.FechaVencimiento END AS FechaVen, 'hola' AS NomFamilia,
 'hola' AS DescripcionProd, 'hola' AS Unidad, 0.0 AS ISH, 0.0 AS TotalISH, 0.0 AS IEPS, 0.0 AS TotalIEPS,
 0.0001 AS DescuentoProd, 0.0001 AS PrecioEspecialSIVA, A.InfoExtra AS InformacionExtra,
 P.Cliente AS ClientePago, 1 AS EsAbono,
 COALESCE(A.Abonado, 0) - (SELECT COALESCE(SUM(Q.Total), 0) FROM Tbl_App_SaldosPagosApartados Q
  WHERE Q.Apartado = P.Apartado AND Q.Id >= P.Id AND COALESCE(Q.Cancelado, FALSE) = FALSE) AS AbonadoAntes
FROM Tbl_App_SaldosPagosApartados P
LEFT JOIN Tbl_App_SaldosApartados A ON A.Id = P.Apartado
WHERE P.Id = :pago
)";

void avisar(const QString& texto, Icon icono = Icon::Information) {
    platform::ui::dialogs().message(texto, icono);
}

// A failure inside an action: logged, told, nothing of it kept.
void fallo(const QString& que, const std::exception& e) {
    // For a DbError the text comes from its own message() instead of what(); the same detail goes
    // to the log and to the user.
    QString detalle = QString::fromUtf8(e.what());
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        detalle = db->message();
    platform::logWarning(QStringLiteral("Apartados"), que + QStringLiteral(": ") + detalle);
    avisar(que + QStringLiteral(", no se guardó ningún cambio: ") + detalle, Icon::Error);
}

// Names the payment column that receives the amount. The result is spliced into the INSERT text,
// where a column name cannot be bound as a parameter, so it must stay one of these fixed names.
// Debit and credit cards share Tarjeta.
QString columnaMedio(TMedioAbono m) {
    switch (m) {
    case TMedioAbono::Debito:
    case TMedioAbono::Credito:
        return QStringLiteral("Tarjeta");
    case TMedioAbono::Transferencia:
        return QStringLiteral("Transferencia");
    case TMedioAbono::Monedero:
        return QStringLiteral("Monedero");
    // Cash leaves the switch and takes the return below, which also serves as the answer for a
    // value outside the enumeration.
    case TMedioAbono::Efectivo:
        break;
    }
    return QStringLiteral("Efectivo");
}

// Gives the text stored as MetodoPago in the settling sale. It tells debit from credit, which
// columnaMedio does not, while transfers and wallets share one entry.
QString metodoPago(TMedioAbono m) {
    switch (m) {
    case TMedioAbono::Debito:
        return QStringLiteral("28-Tarjeta de Débito");
    case TMedioAbono::Credito:
        return QStringLiteral("04-Tarjeta de Crédito");
    case TMedioAbono::Transferencia:
    case TMedioAbono::Monedero:
        return QStringLiteral("99-Otros");
    case TMedioAbono::Efectivo:
        break;
    }
    return QStringLiteral("01-Efectivo");
}

// Thrown to end an action with its refusal message, before anything is kept.
struct Rechazo {
    // The type does not derive from std::exception, so a refusal goes to its own handler: it is
    // shown with avisar and never reaches fallo, which would log it as an error.
    QString texto;
};

} // namespace

// Announces the step about to run to AlMarcar, when one is set. The calls sit inside the actions,
// ahead of the writes they name, so an exception thrown by the hook ends the action just as a
// failing write would.
void TApartados::marcar(const char* paso) const {
    if (AlMarcar)
        AlMarcar(QString::fromLatin1(paso));
}

// Returns the SQL and adds to `params` the values it refers to, so both must go to the database
// together. The inner SELECT gives the client's and seller's names an alias, which lets the outer
// conditions filter on them.
QString TApartados::consultaLista(TFiltroApartados filtro, const QString& texto, bool pagados,
                                  Params& params) const {
    // Restante turns the signed balance into what is still owed: a Cambio of -150 shows 150, and a
    // Cambio of 20 shows 0. The closing "1 = 1" lets every filter below be added with a plain AND.
    QString sql = QStringLiteral(
        "SELECT * FROM (SELECT A.Id, A.Fecha, A.Total, A.Abonado, A.Cambio, CASE WHEN A.Cambio < 0 THEN "
        "-A.Cambio ELSE 0 END AS Restante, A.Factura, A.Cliente, "
        "A.Vendedor, "
        "A.Almacen, (SELECT C.Nombre FROM Tbl_App_Clientes C WHERE C.Id = A.Cliente) AS nomCliente, "
        "(SELECT V.Nombre FROM Tbl_App_Vendedores V WHERE V.Id = A.Vendedor) AS NomVendedor "
        "FROM Tbl_App_SaldosApartados A) L WHERE 1 = 1");
    // Names are typed without their accents as often as with them.
    const Dialect& d = ctx_.cnn.dialect();
    switch (filtro) {
    case TFiltroApartados::Apartado:
        sql += QStringLiteral(" AND L.Id = :id");
        // Text that is not a number becomes 0 here, so it searches for Id 0 instead of raising an
        // error.
        params[QStringLiteral("id")] = texto.toInt();
        break;
    case TFiltroApartados::Cliente:
        sql += " AND " + d.likeIgnoringAccents(QStringLiteral("L.nomCliente"), QStringLiteral("texto"));
        params[QStringLiteral("texto")] = likePattern(texto, true);
        break;
    case TFiltroApartados::Vendedor:
        sql += " AND " + d.likeIgnoringAccents(QStringLiteral("L.NomVendedor"), QStringLiteral("texto"));
        params[QStringLiteral("texto")] = likePattern(texto, true);
        break;
    case TFiltroApartados::Ninguno:
        break;
    }
    // Without `pagados` the list keeps the layaways whose balance is not zero; with it no
    // condition is added, so settled and open ones come together.
    if (!pagados)
        sql += QStringLiteral(" AND L.Cambio <> 0");
    return sql + QStringLiteral(" ORDER BY L.Id");
}

// Works like consultaLista, for payments. There is no condition for the seller here:
// TFiltroApartados::Vendedor lists the same rows as Ninguno. Cancelled payments are listed too,
// with their Cancelado column to tell them apart.
QString TApartados::consultaPagos(TFiltroApartados filtro, const QString& texto, Params& params) const {
    QString sql = QStringLiteral(
        "SELECT * FROM (SELECT P.Id, P.Apartado, P.Total, P.Fecha, P.Nota, P.Cancelado, P.Cliente, "
        "(SELECT C.Nombre FROM Tbl_App_Clientes C WHERE C.Id = P.Cliente) AS NomCliente "
        "FROM Tbl_App_SaldosPagosApartados P) L WHERE 1 = 1");
    if (filtro == TFiltroApartados::Apartado) {
        sql += QStringLiteral(" AND L.Apartado = :id");
        params[QStringLiteral("id")] = texto.toInt();
    } else if (filtro == TFiltroApartados::Cliente) {
        sql += " AND " + ctx_.cnn.dialect().likeIgnoringAccents(QStringLiteral("L.NomCliente"),
                                                                QStringLiteral("texto"));
        params[QStringLiteral("texto")] = likePattern(texto, true);
    }
    // The Id settles the order between payments with the same date, the newest number first.
    return sql + QStringLiteral(" ORDER BY L.Fecha DESC, L.Id DESC");
}

QList<QSqlRecord> TApartados::Lista(TFiltroApartados filtro, const QString& texto, bool pagados) const {
    Params p;
    // The query is built in a statement of its own because consultaLista fills `p`, which must be
    // complete before rows() receives it.
    const QString sql = consultaLista(filtro, texto, pagados, p);
    return rows(ctx_.cnn, sql, p);
}

QList<QSqlRecord> TApartados::ListaPagos(TFiltroApartados filtro, const QString& texto) const {
    Params p;
    const QString sql = consultaPagos(filtro, texto, p);
    return rows(ctx_.cnn, sql, p);
}

// In Tbl_App_KardexApartados the column Saldo holds the number of the layaway a line belongs to,
// not an amount; the other methods rely on the same link.
void TApartados::CargarRenglones(TModeloFilas& modelo, int apartado) const {
    modelo.Cargar(ctx_.cnn,
                  QStringLiteral("SELECT Id, Codigo, Nombre, Cantidad, Precio FROM Tbl_App_KardexApartados "
                                 "WHERE Saldo = :id ORDER BY Id"),
                  {{QStringLiteral("id"), apartado}});
}

// The values are read by position, so the order of the SELECT must match the fields of
// TClienteApartado. A client that is not found gives nullopt.
std::optional<TClienteApartado> TApartados::Cliente(const QVariant& cliente) const {
    const auto c = firstValues(
        ctx_.cnn, QStringLiteral("SELECT Id, Nombre, Monedero FROM Tbl_App_Clientes WHERE Id = :id"),
        {{QStringLiteral("id"), cliente}});
    if (!c)
        return std::nullopt;
    return TClienteApartado{c->value(0).toInt(), text(c->value(1)), text(c->value(2))};
}

// If a code has several rows, the one with the lowest Id is read. The returned balance is a
// snapshot, which is why the paying methods call this again before they withdraw.
std::optional<TMonederoLeido> TApartados::LeerMonedero(const QString& codigo) const {
    const auto r = first(ctx_.cnn,
                         QStringLiteral("SELECT CodigoMonedero, Cantidad FROM Tbl_App_Monedero WHERE "
                                        "CodigoMonedero = :codigo ORDER BY Id LIMIT 1"),
                         {{QStringLiteral("codigo"), codigo}});
    if (!r)
        return std::nullopt;
    return TMonederoLeido{text(r->value(0)), r->value(1).toDouble()};
}

// Takes a partial payment and returns its number, or nullopt once the refusal or failure has been
// shown. The work is done by abonar; this wrapper rounds the amount and turns exceptions into
// messages.
std::optional<qint64> TApartados::Abonar(int apartado, double cantidad, TMedioAbono medio,
                                         const std::optional<TMonederoLeido>& monedero) {
    // Rounding comes before the checks, so the figure compared with the balance is the same one
    // that is stored: an amount that rounds to zero is refused as zero.
    cantidad = RedondeaMoneda(cantidad);
    try {
        return enDocumentoCon(ctx_.cnn, [&] { return abonar(apartado, cantidad, medio, monedero); });
    } catch (const Rechazo& r) {
        avisar(r.texto);
    } catch (const std::exception& e) {
        fallo(QStringLiteral("No se pudo abonar al apartado %1").arg(apartado), e);
    }
    return std::nullopt;
}

// Checks the amount against the balance, withdraws from the wallet if that is the medium, updates
// the header and then records the payment. Leaving by an exception skips the commit at the end.
qint64 TApartados::abonar(int apartado, double cantidad, TMedioAbono medio,
                          const std::optional<TMonederoLeido>& monedero) {
    Transaction tx(ctx_.cnn);
    const Params id{{QStringLiteral("id"), apartado}};
    // The header is read with the dialect's forUpdate clause because the new sums are worked out
    // here from the values read. A payment taken by another station between the read and the
    // UPDATE would otherwise be overwritten.
    const auto a =
        first(ctx_.cnn,
              QStringLiteral("SELECT Cambio, Cliente, Abonado FROM Tbl_App_SaldosApartados WHERE Id = :id") +
                  ctx_.cnn.dialect().forUpdate(),
              id);
    if (!a)
        throw Rechazo{QString::fromUtf8(kNoExiste)};
    // Cambio is what was paid minus the total: owed money is its negative.
    const double restante = -a->value(0).toDouble();
    // The amount must stay below the balance, since paying all of it has to go through
    // pagarTotalmente, which creates the sale. With a Cambio of -300 the balance is 300: 299.99 is
    // accepted and 300 is refused. On a settled layaway the balance is 0, so any amount from 0 up
    // gets this message.
    if (cantidad >= restante)
        throw Rechazo{QString::fromUtf8(kAbonoMayor)};
    // This comes after the balance check, so a zero or negative amount gets its own message while
    // something is still owed.
    if (cantidad <= 0)
        throw Rechazo{QString::fromUtf8(kAbonoCero)};
    if (medio == TMedioAbono::Monedero) {
        // The balance is read again here: the one shown may be stale.
        const auto m = monedero ? LeerMonedero(monedero->Codigo) : std::nullopt;
        // A missing wallet is refused here as well as a short one. The INSERT further down reads
        // monedero->Codigo for this medium and depends on that.
        if (!m || cantidad > m->Saldo)
            throw Rechazo{QString::fromUtf8(kMonederoInsuficiente)};
        // The negative amount is the withdrawal; CancelarPago later gives it back with a positive
        // one. The lambda passes the steps of MoverMonedero on to marcar.
        MoverMonedero(ctx_, m->Codigo, -cantidad, apartado, 0, QStringLiteral("Abono Apartado"),
                      QStringLiteral("Retiro"), 0, "Monedero", [this](const char* p) { marcar(p); });
    }
    marcar("Cabecera");
    // The running sums are worked out here and stored to the centavo, as the payment is.
    const QString delApartado = QStringLiteral(" del apartado No. %1").arg(apartado);
    // The balance moves towards zero: -300 plus a deposit of 100 gives -200. It stays negative
    // while money is owed, hence the signed range, which the paid amount below does not ask for.
    const double cambio = MontoValido(a->value(0).toDouble() + cantidad,
                                      QStringLiteral("El cambio") + delApartado, TRangoMonto::ConSigno);
    execCount(
        ctx_.cnn,
        QStringLiteral("UPDATE Tbl_App_SaldosApartados SET Abonado = :abonado, Cambio = :cambio, Cancelado "
                       "= FALSE WHERE Id = :id"),
        {{QStringLiteral("abonado"),
          MontoValido(a->value(2).toDouble() + cantidad, QStringLiteral("Lo abonado") + delApartado)},
         {QStringLiteral("cambio"), cambio},
         {QStringLiteral("id"), apartado}});
    marcar("Pago");
    // Counter 25 also numbers the payments of pagarTotalmente, so deposits and settling payments
    // share one sequence in the same table.
    const qint64 pago = SiguienteConsecutivo(ctx_.cnn, 25);
    // The amount is bound once and stored twice, in Total and in the medium's column. Cambio keeps
    // the balance left after this payment, which the receipt prints with its sign turned as
    // SaldoActual. Nota is not set, and CancelarPago relies on that to tell a deposit from a
    // settling payment. Without a wallet, CodigoMonedero gets a null of string type.
    execCount(
        ctx_.cnn,
        QStringLiteral("INSERT INTO Tbl_App_SaldosPagosApartados (Id, Tipo, Total, Fecha, Apartado, "
                       "Cliente, %1, CodigoMonedero, Usuario, Cambio, Cancelado, Credito, Corte) VALUES "
                       "(:id, 'Abono', :total, :fecha, :apartado, :cliente, :total, :codigo, :usuario, "
                       ":cambio, FALSE, FALSE, FALSE)")
            .arg(columnaMedio(medio)),
        {{QStringLiteral("id"), pago},
         {QStringLiteral("total"), cantidad},
         {QStringLiteral("fecha"), platform::Clock::now()},
         {QStringLiteral("apartado"), apartado},
         {QStringLiteral("cliente"), a->value(1)},
         {QStringLiteral("codigo"), medio == TMedioAbono::Monedero
                                        ? QVariant(monedero->Codigo)
                                        : QVariant(QMetaType::fromType<QString>())},
         {QStringLiteral("usuario"), ctx_.ConfUsuario},
         {QStringLiteral("cambio"), cambio}});
    marcar("Commit");
    tx.commit();
    return pago;
}

// Settles a layaway and returns the numbers of the new sale and of its payment, or nullopt once
// the refusal or failure has been shown. No amount is passed in: pagarTotalmente takes it from the
// header.
std::optional<TLiquidacion> TApartados::PagarTotalmente(int apartado, TMedioAbono medio,
                                                        const std::optional<TMonederoLeido>& monedero) {
    try {
        return enDocumentoCon(ctx_.cnn, [&] { return pagarTotalmente(apartado, medio, monedero); });
    } catch (const Rechazo& r) {
        avisar(r.texto);
    } catch (const std::exception& e) {
        fallo(QStringLiteral("No se pudo liquidar el apartado %1").arg(apartado), e);
    }
    return std::nullopt;
}

// Turns the layaway into a sale: creates the note, records the payment of the balance, marks the
// header as settled and copies the lines. The note's number comes first because the payment, the
// header and the lines all store it.
TLiquidacion TApartados::pagarTotalmente(int apartado, TMedioAbono medio,
                                         const std::optional<TMonederoLeido>& monedero) {
    Transaction tx(ctx_.cnn);
    const Params id{{QStringLiteral("id"), apartado}};
    // The lock clause matters here too: two settlements that both read Factura as 0 would create
    // two sales for one layaway.
    const auto a = first(ctx_.cnn,
                         QStringLiteral("SELECT Total, Cambio, Factura, Cliente, Vendedor, Almacen FROM "
                                        "Tbl_App_SaldosApartados WHERE Id = :id") +
                             ctx_.cnn.dialect().forUpdate(),
                         id);
    if (!a)
        throw Rechazo{QString::fromUtf8(kNoExiste)};
    // A Factura above zero means that a settling sale exists. CancelarPago sets it back to 0,
    // after which the layaway can be settled again.
    if (a->value(2).toInt() > 0)
        throw Rechazo{QString::fromUtf8(kYaLiquidado).arg(a->value(2).toInt())};
    const double total = a->value(0).toDouble();
    // A Cambio of -150 leaves 150 to pay. A balance of zero or above gives 0, and the layaway is
    // still settled, with a payment of 0.
    const double restante = RedondeaMoneda(std::max(0.0, -a->value(1).toDouble()));
    const QDateTime ahora = platform::Clock::now();
    if (medio == TMedioAbono::Monedero) {
        const auto m = monedero ? LeerMonedero(monedero->Codigo) : std::nullopt;
        // A balance equal to the wallet's is accepted. The refusal of a missing wallet also covers
        // the reading of monedero->Codigo in the payment below.
        if (!m || restante > m->Saldo)
            throw Rechazo{QString::fromUtf8(kMonederoInsuficiente)};
        MoverMonedero(ctx_, m->Codigo, -restante, apartado, 0, QStringLiteral("Liquidación Apartado"),
                      QStringLiteral("Retiro"), 0, "Monedero", [this](const char* p) { marcar(p); });
    }
    TLiquidacion l;
    marcar("Venta");
    l.Nota = static_cast<int>(
        nextCounter(ctx_.cnn, QStringLiteral("Tbl_App_Consecutivos"), QStringLiteral("Notas")));
    // The sale carries the layaway's whole total, not just what is paid now: with a total of 500
    // and 350 already paid, the sale is for 500 and the payment below for 150. The medium of this
    // last payment is kept in MetodoPago, and Apartado = TRUE marks where the sale came from.
    execCount(
        ctx_.cnn,
        QStringLiteral(
            "INSERT INTO Tbl_App_Saldos (Id, Total, Efectivo, Fecha, Tipo, Descuento, "
            "EfectivoPagado, Dolares, TipoDeCambio, Cambio, Tarjeta, Cheque, Factura, Credito, "
            "Apartado, Cliente, Vendedor, Usuario, Corte, MetodoPago, Sincronizado) VALUES (:id, :total, "
            ":total, :fecha, 'Venta', 0, 0, 0, 0, 0, 0, 0, '0', FALSE, TRUE, :cliente, :vendedor, :usuario, "
            "FALSE, :metodo, FALSE)"),
        {{QStringLiteral("id"), l.Nota},
         {QStringLiteral("total"), total},
         {QStringLiteral("fecha"), ahora},
         {QStringLiteral("cliente"), a->value(3)},
         {QStringLiteral("vendedor"), a->value(4)},
         {QStringLiteral("usuario"), ctx_.ConfUsuario},
         {QStringLiteral("metodo"), metodoPago(medio)}});
    // The new note is registered with "N" when the setting is "1"; CancelarPago registers the same
    // table with "B" when it removes the note.
    if (ctx_.ConfNubeVentas == QLatin1String("1"))
        RegistrarAccionWeb(ctx_.cnn, QStringLiteral("Tbl_App_Saldos"), QStringLiteral("N"), l.Nota);
    marcar("Pago");
    l.Pago = SiguienteConsecutivo(ctx_.cnn, 25);
    // Cheques and transfers keep the sale's own column; a wallet pays outside the drawer.
    const QString columna =
        medio == TMedioAbono::Transferencia ? QStringLiteral("Cheque") : columnaMedio(medio);
    // Total holds the balance paid now. Nota ties this payment to the sale, and a value above zero
    // there is what makes CancelarPago undo the sale as well.
    execCount(ctx_.cnn,
              QStringLiteral("INSERT INTO Tbl_App_SaldosPagosApartados (Id, Total, Fecha, Apartado, Cliente, "
                             "%1, CodigoMonedero, Usuario, Nota, Cancelado, Credito, Corte) VALUES (:id, "
                             ":total, :fecha, :apartado, :cliente, :total, :codigo, :usuario, :nota, FALSE, "
                             "FALSE, FALSE)")
                  .arg(columna),
              {{QStringLiteral("id"), l.Pago},
               {QStringLiteral("total"), restante},
               {QStringLiteral("fecha"), ahora},
               {QStringLiteral("apartado"), apartado},
               {QStringLiteral("cliente"), a->value(3)},
               {QStringLiteral("codigo"), medio == TMedioAbono::Monedero
                                              ? QVariant(monedero->Codigo)
                                              : QVariant(QMetaType::fromType<QString>())},
               {QStringLiteral("usuario"), ctx_.ConfUsuario},
               {QStringLiteral("nota"), l.Nota}});
    marcar("Cabecera");
    // Setting Abonado to Total and Cambio to 0 closes the account without depending on a sum.
    // Factura is what blocks the cancelling of the layaway, the removal of lines and a second
    // settlement.
    execCount(
        ctx_.cnn,
        QStringLiteral("UPDATE Tbl_App_SaldosApartados SET Abonado = Total, Cambio = 0, Factura = :nota "
                       "WHERE Id = :id"),
        {{QStringLiteral("nota"), l.Nota}, {QStringLiteral("id"), apartado}});
    marcar("Renglones");
    // The lines are copied, not moved: Saldo changes from the layaway's number to the note's, and
    // the date, type and user are those of the sale. The originals stay, because moverExistencias
    // reads them right after and CancelarPago may need them to give the stock back.
    execCount(ctx_.cnn,
              QStringLiteral(
                  "INSERT INTO Tbl_App_Kardex (Codigo, Nombre, Cantidad, Precio, PrecioSIVA, Iva, "
                  "TotalIVA, Subtotal, Total, Costo, Proveedor, PrecioEspecial, Vendedor, Comision, "
                  "Unidad, IEPS, TotalIEPS, ISH, TotalISH, SubTotalIVA, Fecha, Tipo, Saldo, Usuario, "
                  "Corte, Sincronizado) SELECT Codigo, Nombre, Cantidad, Precio, PrecioSIVA, Iva, TotalIVA, "
                  "Subtotal, Total, Costo, Proveedor, PrecioEspecial, Vendedor, Comision, Unidad, "
                  "IEPS, TotalIEPS, ISH, TotalISH, SubTotalIVA, :fecha, 'Venta', :nota, :usuario, "
                  "FALSE, FALSE FROM Tbl_App_KardexApartados WHERE Saldo = :id ORDER BY Id"),
              {{QStringLiteral("fecha"), ahora},
               {QStringLiteral("nota"), l.Nota},
               {QStringLiteral("usuario"), ctx_.ConfUsuario},
               {QStringLiteral("id"), apartado}});
    // The note carries its lines' sums, as a sale's does, so every report row adds up.
    RecalculaImportesNota(ctx_.cnn, l.Nota);
    // The stock leaves now only when the layaway did not take it at creation.
    if (ctx_.ConfExistenciaApartados == 1)
        moverExistencias(apartado, a->value(5).toInt(), -1, true);
    marcar("Commit");
    tx.commit();
    return l;
}

// Moves the stock of the layaway's lines, or of a single line when `renglon` is above zero. A
// `signo` of -1 takes goods out and +1 returns them: a line of 3 units with +1 moves 3 back. The
// quantities come from Tbl_App_KardexApartados, so callers must run this before they delete the
// lines.
void TApartados::moverExistencias(int apartado, int almacen, double signo, bool logCompuestos, int renglon) {
    const auto lineas =
        renglon > 0
            ? rows(ctx_.cnn,
                   QStringLiteral("SELECT Codigo, Cantidad FROM Tbl_App_KardexApartados WHERE Id = :renglon"),
                   {{QStringLiteral("renglon"), renglon}})
            : rows(ctx_.cnn,
                   QStringLiteral(
                       "SELECT Codigo, Cantidad FROM Tbl_App_KardexApartados WHERE Saldo = :id ORDER BY Id"),
                   {{QStringLiteral("id"), apartado}});
    for (const QSqlRecord& l : lineas) {
        const int codigo = l.value(0).toInt();
        const double cantidad = l.value(1).toDouble();
        TProducto p(ctx_);
        // Products that no longer exist (and generic codes) move nothing.
        if (codigo <= 0 || !p.SelProductoParaGuardarVenta(QString::number(codigo)) || p.Id() == 0)
            continue;
        marcar("Existencia");
        // The value returned by ModExistencia is what the log row stores as ExAct, so the movement
        // has to come before the INSERT.
        const double exAct = p.ModExistencia(QVVenta, almacen, signo * cantidad, apartado);
        // Without `logCompuestos` a compound product gets no log row of its own here, although its
        // movement has already been made above.
        if (!logCompuestos && p.EsCompuesto())
            continue;
        // Cantidad is logged as it stands in the line, without the sign applied to the stock, and
        // Saldo keeps the layaway's number.
        execCount(
            ctx_.cnn,
            QStringLiteral("INSERT INTO Tbl_App_KardexApartadosCanceladosInv (Codigo, Nombre, Cantidad, "
                           "Fecha, Tipo, Usuario, ExAct, Saldo) VALUES (:codigo, :nombre, :cantidad, :fecha, "
                           "'Cancelación', :usuario, :exact, :saldo)"),
            {{QStringLiteral("codigo"), codigo},
             {QStringLiteral("nombre"), p.Nombre()},
             {QStringLiteral("cantidad"), cantidad},
             {QStringLiteral("fecha"), platform::Clock::now()},
             {QStringLiteral("usuario"), ctx_.ConfUsuario},
             {QStringLiteral("exact"), exAct},
             {QStringLiteral("saldo"), apartado}});
    }
}

// Cancels an open layaway: returns its stock, archives its lines and deletes the lines and the
// header. Its payments are left in Tbl_App_SaldosPagosApartados, so CancelarPago has to work for a
// layaway whose header is gone.
bool TApartados::Cancelar(int apartado) {
    try {
        return enDocumentoCon(ctx_.cnn, [&] {
            const Params id{{QStringLiteral("id"), apartado}};
            const auto a =
                first(ctx_.cnn,
                      QStringLiteral("SELECT Factura, Almacen FROM Tbl_App_SaldosApartados WHERE Id = :id") +
                          ctx_.cnn.dialect().forUpdate(),
                      id);
            if (!a)
                throw Rechazo{QString::fromUtf8(kNoExiste)};
            // Its goods were sold through the settling sale: their stock must not come back.
            if (a->value(0).toInt() > 0)
                throw Rechazo{QString::fromUtf8(kCancelarLiquidado)};
            // At 0 the goods left the stock at creation and must return. At 1 they would leave
            // only on settlement, and a settled layaway was refused above, so returning them would
            // add stock that was never taken. The lines must still exist at this point.
            if (ctx_.ConfExistenciaApartados == 0)
                moverExistencias(apartado, a->value(1).toInt(), +1, false);
            marcar("Archivo");
            // The copy has to precede the DELETE of the lines, which are its source. The column
            // list appears twice and is matched by position, so a column added to one half must go
            // to the same place in the other.
            exec(ctx_.cnn,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_KardexApartadosCancelados (Codigo, Nombre, Precio, Cantidad, "
                     "Subtotal, Total, Fecha, Tipo, Saldo, Costo, PrecioEspecial, Vendedor, Proveedor, Iva, "
                     "PrecioSIVA, TotalIVA, SubTotalIVA, IEPS, TotalIEPS, ISH, TotalISH, Usuario, Corte, "
                     "Comision, Unidad, ExAct) SELECT Codigo, Nombre, Precio, Cantidad, Subtotal, Total, "
                     "Fecha, Tipo, Saldo, Costo, PrecioEspecial, Vendedor, Proveedor, Iva, PrecioSIVA, "
                     "TotalIVA, SubTotalIVA, IEPS, TotalIEPS, ISH, TotalISH, Usuario, Corte, Comision, "
                     "Unidad, ExAct FROM Tbl_App_KardexApartados WHERE Saldo = :id ORDER BY Id"),
                 id);
            exec(ctx_.cnn, QStringLiteral("DELETE FROM Tbl_App_KardexApartados WHERE Saldo = :id"), id);
            exec(ctx_.cnn, QStringLiteral("DELETE FROM Tbl_App_SaldosApartados WHERE Id = :id"), id);
            marcar("Commit");
            return true;
        });
    } catch (const Rechazo& r) {
        avisar(r.texto);
    } catch (const std::exception& e) {
        fallo(QStringLiteral("No se pudo cancelar el apartado %1").arg(apartado), e);
    }
    return false;
}

// Removes one line from an open layaway and works out its total again from the lines that remain.
// It is refused if the customer has already paid more than that new total.
bool TApartados::EliminarRenglon(int apartado, int renglon) {
    try {
        return enDocumentoCon(ctx_.cnn, [&] {
            const Params id{{QStringLiteral("id"), apartado}};
            const auto a =
                first(ctx_.cnn,
                      QStringLiteral("SELECT Factura, Almacen, Abonado FROM Tbl_App_SaldosApartados WHERE "
                                     "Id = :id") +
                          ctx_.cnn.dialect().forUpdate(),
                      id);
            if (!a)
                throw Rechazo{QString::fromUtf8(kNoExiste)};
            if (a->value(0).toInt() > 0)
                throw Rechazo{QString::fromUtf8(kApartadoCobrado)};
            // Asking for both the line and the layaway refuses a line of another layaway. The
            // DELETE further down goes by the line's Id alone and depends on this check.
            const auto l =
                first(ctx_.cnn,
                      QStringLiteral("SELECT Codigo, Cantidad, Subtotal FROM Tbl_App_KardexApartados WHERE "
                                     "Id = :renglon AND Saldo = :id"),
                      {{QStringLiteral("renglon"), renglon}, {QStringLiteral("id"), apartado}});
            if (!l)
                throw Rechazo{QString::fromUtf8(kNoExiste)};
            const double abonado = a->value(2).toDouble();
            // With lines of 200, 100 and 50, removing the 100 leaves 250: 300 already paid is
            // refused below, while exactly 250 is accepted. For the last line COALESCE turns the
            // empty sum into 0, so it can go only if nothing has been paid, and the header stays
            // with a total of 0.
            const double resto = RedondeaMoneda(
                scalar(ctx_.cnn,
                       QStringLiteral(
                           "SELECT COALESCE(SUM(Subtotal), 0) FROM Tbl_App_KardexApartados WHERE Saldo = "
                           ":id AND Id <> :renglon"),
                       {{QStringLiteral("renglon"), renglon}, {QStringLiteral("id"), apartado}})
                    .toDouble());
            // Nothing would give the excess back to the customer.
            if (abonado > resto + 0.000001)
                throw Rechazo{QString::fromUtf8(kQuedaSobrepagado)};
            // Only the removed line's stock returns, and only if it was taken at creation. This
            // runs before the DELETE because moverExistencias reads the quantity from the line
            // itself.
            if (ctx_.ConfExistenciaApartados == 0)
                moverExistencias(apartado, a->value(1).toInt(), +1, true, renglon);
            marcar("Renglon");
            execCount(ctx_.cnn, QStringLiteral("DELETE FROM Tbl_App_KardexApartados WHERE Id = :renglon"),
                      {{QStringLiteral("renglon"), renglon}});
            // The balance follows the new total: with 100 paid and 250 left in lines, Cambio
            // becomes -150.
            execCount(ctx_.cnn,
                      QStringLiteral(
                          "UPDATE Tbl_App_SaldosApartados SET Total = :total, Cambio = COALESCE(Abonado, 0) "
                          "- :total, Efectivo = Abonado WHERE Id = :id"),
                      {{QStringLiteral("total"), resto}, {QStringLiteral("id"), apartado}});
            // Total in a line holds the total of the whole layaway, and the line's own amount is
            // in Subtotal. That is why removing one line rewrites Total in all the others.
            execCount(ctx_.cnn,
                      QStringLiteral("UPDATE Tbl_App_KardexApartados SET Total = :total WHERE Saldo = :id"),
                      {{QStringLiteral("total"), resto}, {QStringLiteral("id"), apartado}});
            marcar("Commit");
            return true;
        });
    } catch (const Rechazo& r) {
        avisar(r.texto);
    } catch (const std::exception& e) {
        fallo(QStringLiteral("No se pudo eliminar el producto del apartado %1").arg(apartado), e);
    }
    return false;
}

// Cancels a deposit or a settling payment. For a settling one it also removes the sale and reopens
// the layaway; in both cases the amount goes back to the balance, and to the wallet if it came
// from there.
bool TApartados::CancelarPago(qint64 pago) {
    try {
        return enDocumentoCon(ctx_.cnn, [&] {
            // The payment is read first because it names the layaway, whose header is then locked
            // in turn.
            const auto p =
                first(ctx_.cnn,
                      QStringLiteral("SELECT Apartado, Total, Nota, Cancelado, Monedero, CodigoMonedero FROM "
                                     "Tbl_App_SaldosPagosApartados WHERE Id = :pago") +
                          ctx_.cnn.dialect().forUpdate(),
                      {{QStringLiteral("pago"), pago}});
            if (!p)
                throw Rechazo{QString::fromUtf8(kNoExiste)};
            // A second cancellation would subtract the amount from the header again and refund the
            // wallet twice.
            if (p->value(3).toBool())
                throw Rechazo{QString::fromUtf8(kPagoCancelado)};
            const int apartado = p->value(0).toInt();
            // Above zero this is the settling sale's number; a deposit has none and reads as 0.
            const int nota = p->value(2).toInt();
            const Params id{{QStringLiteral("id"), apartado}};
            // The header may be missing, since Cancelar deletes it and keeps the payments. The
            // steps below that need it test `a`, while the payment itself is still cancelled.
            const auto a =
                first(ctx_.cnn,
                      QStringLiteral("SELECT Factura, Almacen, Cambio, Abonado FROM Tbl_App_SaldosApartados "
                                     "WHERE Id = :id") +
                          ctx_.cnn.dialect().forUpdate(),
                      id);
            // An earlier payment of a settled layaway would leave its sale charged for more than was paid.
            if (a && a->value(0).toInt() > 0 && nota <= 0)
                throw Rechazo{QString::fromUtf8(kPagoLiquidado)};
            if (nota > 0) {
                // At 1 the settlement took the goods out, so undoing it returns them. At 0 they
                // have been out since creation and stay out, because the layaway is open again.
                if (a && ctx_.ConfExistenciaApartados == 1)
                    moverExistencias(apartado, a->value(1).toInt(), +1, true);
                marcar("Venta");
                ArchivarYBorrarVenta(ctx_.cnn, nota, ctx_.ConfUsuario,
                                     QStringLiteral("Cancelación de pago de apartado"));
                if (ctx_.ConfNubeVentas == QLatin1String("1"))
                    RegistrarAccionWeb(ctx_.cnn, QStringLiteral("Tbl_App_Saldos"), QStringLiteral("B"), nota);
                // With Factura back at 0 the layaway counts as open: it can be settled, cancelled
                // or lose lines again, and its earlier deposits can be cancelled.
                execCount(ctx_.cnn,
                          QStringLiteral("UPDATE Tbl_App_SaldosApartados SET Factura = 0 WHERE Id = :id"),
                          id);
            }
            marcar("Cabecera");
            // Worked out here and stored to the centavo, never the residue of a subtraction.
            if (a) {
                const double total = p->value(1).toDouble();
                const QString delApartado = QStringLiteral(" del apartado No. %1").arg(apartado);
                // Taking the payment away moves both sums back. After a settlement of a 500
                // layaway whose last payment was 150, Cambio goes from 0 to -150 and Abonado from
                // 500 to 350.
                execCount(ctx_.cnn,
                          QStringLiteral("UPDATE Tbl_App_SaldosApartados SET Cambio = :cambio, Abonado = "
                                         ":abonado WHERE Id = :id"),
                          {{QStringLiteral("cambio"),
                            MontoValido(a->value(2).toDouble() - total,
                                        QStringLiteral("El cambio") + delApartado, TRangoMonto::ConSigno)},
                           {QStringLiteral("abonado"),
                            MontoValido(a->value(3).toDouble() - total,
                                        QStringLiteral("Lo abonado") + delApartado, TRangoMonto::ConSigno)},
                           {QStringLiteral("id"), apartado}});
            }
            // The Monedero column holds an amount when the payment was made from a wallet, and a
            // null reads as 0. The refund goes to the code stored with the payment, and it is made
            // even if the layaway is gone.
            const double monedero = p->value(4).toDouble();
            if (monedero > 0)
                MoverMonedero(ctx_, text(p->value(5)), monedero, apartado, 0,
                              QStringLiteral("Cancelación Abono Apartado"), QStringLiteral("Abono"), 0,
                              "Monedero", [this](const char* m) { marcar(m); });
            marcar("Pago");
            // The row is kept and only marked. The check at the start of this method reads the
            // mark, and the receipt query leaves marked payments out of its sum.
            execCount(
                ctx_.cnn,
                QStringLiteral("UPDATE Tbl_App_SaldosPagosApartados SET Cancelado = TRUE WHERE Id = :pago"),
                {{QStringLiteral("pago"), pago}});
            marcar("Commit");
            return true;
        });
    } catch (const Rechazo& r) {
        avisar(r.texto);
    } catch (const std::exception& e) {
        fallo(QStringLiteral("No se pudo cancelar el pago %1").arg(pago), e);
    }
    return false;
}

// Gathers the receipt of one payment. What was paid before it is worked out backwards from the
// header: with payments of 100, 50 and 30 and 180 paid in all, the receipt of the 50 shows 180 -
// (50 + 30) = 100. Cancelled payments are left out of that sum because the header no longer
// includes them.
ReportData TApartados::DatosPago(qint64 pago) const {
    ReportData d;
    // A layaway without a due date keeps the zero date; its receipt shows none.
    QSqlQuery q = exec(ctx_.cnn, QString::fromUtf8(kReciboPago),
                       {{QStringLiteral("pago"), pago},
                        {QStringLiteral("cero"), QDateTime(QDate(1899, 12, 30), QTime(0, 0))}});
    const Dataset filas = Dataset::fromQuery(q);
    TImpresionNota(ctx_).comunes(d, filas, filas.value(0, QStringLiteral("ClientePago")));
    return d;
}

ReportData TApartados::DatosApartado(int apartado) const {
    return TApartado(ctx_).DatosRecibo(apartado);
}

// Returns the client as "15 - NOMBRE" and as the bare name. The name is put in by the last arg(),
// so a "%1" inside it is not replaced.
std::pair<QString, QString> TApartados::TextosCliente(int cliente) const {
    const QString nombre =
        text(scalar(ctx_.cnn, QStringLiteral("SELECT Nombre FROM Tbl_App_Clientes WHERE Id = :id"),
                    {{QStringLiteral("id"), cliente}}));
    return {QStringLiteral("%1 - %2").arg(cliente).arg(nombre), nombre};
}

// The data is taken by value, so the name set below does not change the caller's copy.
void TApartados::ImprimirApartado(ReportData datos, const QString& clienteDirecto,
                                  const QString& clientePrevia) const {
    const TAjustesImpresion a = AjustesImpresion(ctx_, TDocumentoImpresion::Apartado);
    // With no printing set up for layaways this returns without a message, and the caller is not
    // told.
    if (!HayImpresion(a))
        return;
    // Mode 1 prints the text for direct printing; any other mode uses the one for the preview.
    datos.setVariable(QStringLiteral("nombrecliente"), a.Modo == 1 ? clienteDirecto : clientePrevia);
    TImpresion(ctx_).Imprimir(QStringLiteral("Apartado"), a, datos);
}

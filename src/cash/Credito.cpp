/*
 * Keeps customers' credit notes: it lists them, takes payments on them, undoes receipts, applies
 * discounts afterwards and gathers the data for receipts, statements and payment histories. A
 * payment locks the notes it will touch, is checked against what they owe, and is then written as
 * one receipt row in Tbl_App_SaldosCredito plus one row per note in Tbl_App_KardexCredito, whose
 * column Saldo holds the receipt number. Undoing a receipt reads those rows back to restore each
 * balance, so they must exist until that is done. Amounts are reckoned in whole cents and turned
 * into pesos when stored or shown.
 */
#include "cash/Credito.h"

#include "cash/ImportesNota.h"
#include "finance/Bancos.h"
#include "platform/core/Clock.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Transaction.h"
#include "sales/PartidaCobrada.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/Impresion.h"
#include "shell/NumLetra.h"
#include "shell/Redondeo.h"
#include "shell/TopeDocumento.h"

#include <QSqlRecord>
#include <QStringList>
#include <algorithm>

using namespace platform::db;
using platform::report::Dataset;
using platform::report::ReportData;

namespace {

// Balances are compared and spread in whole cents, so no float leftover leaves a note open or
// takes one below zero.
qint64 centavos(double v) {
    // The product can land just under the whole number: 19.99 * 100 is 1998.9999999999998 as a
    // double. Rounding gives 1999, where a plain cast to integer would lose a cent.
    return qRound64(RedondeaMoneda(v) * 100);
}
// The way back from centavos, for storing and showing: 12345 becomes 123.45. Sums and comparisons
// are done before this step, while the amounts are still integers.
double pesos(qint64 c) {
    return static_cast<double>(c) / 100.0;
}

// Takes the balance in cents. Payments and cancelled receipts both take their status text from
// here, so a note left half paid reads the same whichever way it got there.
QString parcial(qint64 saldo) {
    return QStringLiteral("Nota Parcialmente Pagada, Adeudo: ") + TextoMoneda(pesos(saldo));
}

// Accepts a date column delivered either as a date-time value or as ISO text. Text that does not
// parse gives an invalid QDateTime rather than an error.
QDateTime comoFecha(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    return QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
}

Dataset consultaCredito(Connection& cnn, const QString& sql, const Params& p = {}) {
    QSqlQuery q = exec(cnn, sql, p);
    return Dataset::fromQuery(q);
}

// The invoice UUID of sale note `S`: the one the invoice wrote on the note, else the stamped
// invoice of the same series and number.
const QString kUUIDNota = QStringLiteral(
    "COALESCE(NULLIF(S.UUIDFactura, ''), (SELECT W.UUID FROM Tbl_App_CFDIs W WHERE W.Folio = "
    "S.Factura AND COALESCE(W.Serie, '') = COALESCE(S.SerieFactura, '') ORDER BY W.Id LIMIT 1))");

// These literals are plain char arrays with accented letters, so the places that throw them go
// through QString::fromUtf8.
const char* const kRechazoCero = "La cantidad de pago debe ser mayor a cero, gracias";
const char* const kRechazoPagada = "La nota ya fue pagada desde otra caja, por favor actualiza la lista";
const char* const kRechazoFutura = "La fecha de pago no puede ser una fecha futura, gracias!";
const char* const kRechazoLimite =
    "La cantidad de pago es mayor al adeudo del cliente, por favor corrige la cantidad, gracias";

} // namespace

// The two digits are the payment form codes of the Mexican tax authority's catalogue. The whole
// text, code included, is stored on the receipt and on each of its kardex rows, so a change of
// wording affects only payments recorded afterwards.
QString TextoFormaPago(TFormaPagoCredito forma) {
    switch (forma) {
    case TFormaPagoCredito::Efectivo:
        return QStringLiteral("01-Efectivo");
    case TFormaPagoCredito::TarjetaDebito:
        return QStringLiteral("28-Tarjeta de débito");
    case TFormaPagoCredito::TarjetaCredito:
        return QStringLiteral("04-Tarjeta de crédito");
    case TFormaPagoCredito::Cheque:
        return QStringLiteral("02-Cheque nominativo");
    case TFormaPagoCredito::Transferencia:
        return QStringLiteral("03-Transferencia electrónica de fondos");
    }
    // Reached only by a value outside the enumeration; the answer is then a null string.
    return {};
}

// Reads customer number, date and amount, separated by tabs; further fields are ignored. With the
// format dd/MM/yyyy, the fields 15, 03/02/2024 and 250.00 give customer 15, 3 February 2024 and
// 250 pesos. One bad field voids the whole line, so the caller never gets a half-filled payment.
std::optional<TLineaPagoTexto> LeeLineaPagoTexto(const QString& linea, const QString& formatoFecha) {
    const QStringList campos = linea.split(QLatin1Char('\t'));
    // Must come before the fields are indexed: a line with fewer than two tabs has no third field
    // to read.
    if (campos.size() < 3)
        return std::nullopt;
    TLineaPagoTexto l;
    l.Cliente = campos[0].trimmed();
    l.Fecha = QDate::fromString(campos[1].trimmed(), formatoFecha);
    const std::optional<double> cantidad = LeeMoneda(campos[2].trimmed());
    // The customer stays as text for the messages, so the conversion serves only to learn whether
    // it is a number. The amount is tested in cents, which also turns away one that rounds to
    // 0.00.
    bool numero = false;
    l.Cliente.toLongLong(&numero);
    if (!numero || !l.Fecha.isValid() || !cantidad || centavos(*cantidad) <= 0)
        return std::nullopt;
    l.Cantidad = *cantidad;
    return l;
}

// A note as abonar read and locked it, with Saldo in cents. The members stand in the order of the
// SELECT columns, because abonar fills them by position.
struct TCredito::Nota {
    int Id = 0;
    int Documento = 0;
    int Cliente = 0;
    qint64 Saldo = 0;
};

// Builds the text and adds to params just the names that text uses, so both must go to the
// database together. Customer 0 leaves out the customer condition and lists everybody's notes.
// Each kind of list appends a condition on Pagado, so the WHERE is never left hanging.
QString TCredito::ConsultaNotas(int cliente, int tipo, Params& params, const QDateTime& ahora) {
    QString sql = QStringLiteral(
        "SELECT A.*, (SELECT Z.Factura FROM Tbl_App_Saldos Z WHERE Z.Id = A.Documento) AS Factura, "
        "(SELECT Y.InfoExtra FROM Tbl_App_Saldos Y WHERE Y.Id = A.Documento) AS InformacionEx, "
        "(SELECT X.Nombre FROM Tbl_App_Clientes X WHERE X.Id = A.Cliente) AS NomCliente "
        "FROM Tbl_App_Credito A WHERE ");
    if (cliente != 0) {
        sql += QStringLiteral("A.Cliente = :cliente AND ");
        params.insert(QStringLiteral("cliente"), cliente);
    }
    switch (tipo) {
    case Vencidos:
        // Overdue is strictly before `ahora` and up to date is from `ahora` on, so a note due at
        // that very instant is still up to date and no unpaid note with a due date appears in both
        // lists.
        sql += QStringLiteral("A.Pagado = FALSE AND A.FechaVencimiento < :ahora");
        params.insert(QStringLiteral("ahora"), ahora);
        break;
    case AlCorriente:
        sql += QStringLiteral("A.Pagado = FALSE AND A.FechaVencimiento >= :ahora");
        params.insert(QStringLiteral("ahora"), ahora);
        break;
    case Pagados:
        sql += QStringLiteral("A.Pagado = TRUE");
        break;
    default:
        // Any other value of tipo lists the unpaid notes whatever their due date.
        sql += QStringLiteral("A.Pagado = FALSE");
    }
    return sql + QStringLiteral(" ORDER BY A.FechaVencimiento, A.Id");
}

QList<QSqlRecord> TCredito::Notas(int cliente, int tipo, const QDateTime& ahora) const {
    Params p;
    const QString sql = ConsultaNotas(cliente, tipo, p, ahora);
    return rows(ctx_.cnn, sql, p);
}

// Answers nothing when the number belongs to no customer, so the caller can tell that apart from a
// customer whose name is blank.
std::optional<TClienteCredito> TCredito::Cliente(qint64 id) const {
    const auto r = firstValues(
        ctx_.cnn, QStringLiteral("SELECT Id, Nombre, Direccion FROM Tbl_App_Clientes WHERE Id = :id"),
        {{QStringLiteral("id"), id}});
    if (!r)
        return std::nullopt;
    return TClienteCredito{r->value(0).toInt(), text(r->value(1)), text(r->value(2))};
}

// Each entry pairs the account's Id with a label made of bank, hyphen and account number.
TListaIds TCredito::CuentasBancos() const {
    TListaIds r;
    for (const TCuentaBanco& c : TBancos::Cuentas(ctx_.cnn))
        r.append({c.Id, c.Banco + QLatin1Char('-') + c.Cuenta});
    return r;
}

double TCredito::Adeudo(int cliente) const {
    if (cliente == 0)
        return scalar(ctx_.cnn, QStringLiteral("SELECT SUM(Saldo) FROM Tbl_App_Credito WHERE Saldo > 0"))
            .toDouble();
    return scalar(ctx_.cnn,
                  QStringLiteral(
                      "SELECT SUM(Saldo) FROM Tbl_App_Credito WHERE Saldo > 0 AND Cliente = :cliente"),
                  {{QStringLiteral("cliente"), cliente}})
        .toDouble();
}

// Splits a customer's debt by due date: before `ahora` it is overdue, from `ahora` on it is not.
// Unlike the other overload, this one filters by customer even when the number is 0.
double TCredito::Adeudo(int cliente, bool vencido, const QDateTime& ahora) const {
    const Params p{{QStringLiteral("cliente"), cliente}, {QStringLiteral("fecha"), ahora}};
    return scalar(ctx_.cnn,
                  vencido ? QStringLiteral("SELECT SUM(Saldo) FROM Tbl_App_Credito WHERE Saldo > 0 AND "
                                           "FechaVencimiento < :fecha AND Cliente = :cliente")
                          : QStringLiteral("SELECT SUM(Saldo) FROM Tbl_App_Credito WHERE Saldo > 0 AND "
                                           "FechaVencimiento >= :fecha AND Cliente = :cliente"),
                  p)
        .toDouble();
}

// Adds in cents, so many small balances do not gather float error. An id without a note adds 0,
// and an id given twice is added twice.
double TCredito::SaldoNotas(const QList<int>& ids) const {
    qint64 suma = 0;
    for (int id : ids)
        suma += centavos(scalar(ctx_.cnn, QStringLiteral("SELECT Saldo FROM Tbl_App_Credito WHERE Id = :id"),
                                {{QStringLiteral("id"), id}})
                             .toDouble());
    return pesos(suma);
}

// Reading the notes and writing the payment happen inside one enDocumentoCon call, so the balances
// checked are the ones changed. abonar takes `cliente` by value: if the work is run again, it
// starts from the caller's arguments and not from a customer picked up in the earlier run.
int TCredito::Abonar(const TDatosPagoCredito& d, int cliente, const QList<int>& notas) {
    return enDocumentoCon(ctx_.cnn, [&] { return abonar(d, cliente, notas); });
}

// The notes are read locked: another till's payment on them waits for this one, then reads what
// it left.
int TCredito::abonar(const TDatosPagoCredito& d, int cliente, const QList<int>& notas) {
    QList<Nota> porPagar;
    const auto leer = [&](const QSqlRecord& r) {
        // Positional: Id, Documento, Cliente, Saldo, as both SELECTs below list them. The balance
        // becomes cents here and stays so through aplicar.
        porPagar.append(
            {r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt(), centavos(r.value(3).toDouble())});
    };
    // Paid notes are left out: a payment never takes a balance below zero.
    if (notas.isEmpty()) {
        // Without chosen notes the payment goes to the customer's open notes, earliest due date
        // first, with Id settling ties. aplicar spends the money in this order, so the ORDER BY
        // decides which notes get settled.
        for (const QSqlRecord& r :
             rows(ctx_.cnn,
                  QStringLiteral(
                      "SELECT Id, Documento, Cliente, Saldo FROM Tbl_App_Credito WHERE Saldo > 0 AND "
                      "Pagado = FALSE AND Cliente = :cliente ORDER BY FechaVencimiento, Id") +
                      ctx_.cnn.dialect().forUpdate(),
                  {{QStringLiteral("cliente"), cliente}}))
            leer(r);
    } else {
        // Sorting makes two payments over overlapping selections take their locks in the same
        // order, so neither holds a note the other needs while waiting for it. unique drops only
        // neighbouring repeats, so it needs the sort. A repeated note would count its balance
        // twice in the limit. The money therefore runs through chosen notes by Id, not by due
        // date.
        QList<int> ids = notas;
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        for (int id : ids) {
            const auto r =
                first(ctx_.cnn,
                      QStringLiteral("SELECT Id, Documento, Cliente, Saldo FROM Tbl_App_Credito WHERE "
                                     "Id = :id AND Saldo > 0 AND Pagado = FALSE") +
                          ctx_.cnn.dialect().forUpdate(),
                      {{QStringLiteral("id"), id}});
            // A chosen note that is missing or already paid is skipped without a message. If the
            // others owe less than the payment, aplicar refuses it.
            if (r)
                leer(*r);
        }
        // With chosen notes the receipt belongs to the customer of the first one, and the argument
        // is replaced. That is why pagarNota can pass 0.
        if (!porPagar.isEmpty())
            cliente = porPagar.first().Cliente;
    }
    // An empty list needs no check here: its limit is 0, so aplicar refuses any positive amount.
    return aplicar(d, cliente, porPagar);
}

// Settles one note in full. The amount in `d` is not used; pagarNota replaces it with the balance
// it reads under lock.
int TCredito::PagarNota(const TDatosPagoCredito& d, int credito) {
    return enDocumentoCon(ctx_.cnn, [&] { return pagarNota(d, credito); });
}

// The note's row is locked before its balance is read, so the amount taken from it is still what
// is owed when Abonar reads the note again.
int TCredito::pagarNota(const TDatosPagoCredito& d, int credito) {
    const auto r = first(ctx_.cnn,
                         QStringLiteral("SELECT Saldo, Pagado FROM Tbl_App_Credito WHERE Id = :id") +
                             ctx_.cnn.dialect().forUpdate(),
                         {{QStringLiteral("id"), credito}});
    // The list on screen may be older than another till's payment of this note.
    if (r && (r->value(1).toBool() || centavos(r->value(0).toDouble()) <= 0))
        throw TRechazoCredito(QString::fromUtf8(kRechazoPagada));
    // Works on a copy, since `d` belongs to the caller. A note that does not exist leaves the
    // amount at 0, which aplicar refuses.
    TDatosPagoCredito total = d;
    total.Cantidad = r ? r->value(0).toDouble() : 0;
    // Ties the payment to the update of the sale note below: if that update fails, the receipt
    // must not remain on its own.
    Transaction tx(ctx_.cnn);
    // Customer 0 is only a placeholder, as abonar takes the customer from the note itself.
    const int recibo = Abonar(total, 0, {credito});
    // The sale note learns how it was paid in the end, for its invoice.
    QString metodo = TextoFormaPago(d.Forma);
    // The sale note spells these two forms with capitals, unlike the receipt and the kardex, which
    // keep the text of TextoFormaPago. The other three forms read the same in both places.
    if (d.Forma == TFormaPagoCredito::TarjetaDebito)
        metodo = QStringLiteral("28-Tarjeta de Débito");
    else if (d.Forma == TFormaPagoCredito::Cheque)
        metodo = QStringLiteral("02-Cheque Nominativo");
    // The subquery goes from the credit to the sale it came from. Cash stores an empty account
    // even if the caller filled one in.
    execCount(
        ctx_.cnn,
        QStringLiteral("UPDATE Tbl_App_Saldos SET MetodoPago = :metodo, Cuenta = :cuenta WHERE Id = "
                       "(SELECT Documento FROM Tbl_App_Credito WHERE Id = :id)"),
        {{QStringLiteral("metodo"), metodo},
         {QStringLiteral("cuenta"), d.Forma == TFormaPagoCredito::Efectivo ? QString() : d.CuentaOrdenante},
         {QStringLiteral("id"), credito}});
    tx.commit();
    return recibo;
}

// Checks the payment, writes the receipt and spreads the amount over the notes in the order given.
// Paying 250 on balances of 100, 120 and 80 puts 100, 120 and 30 on them: two notes are settled
// and the third still owes 50. The caller must hold the notes locked and pass only open ones.
int TCredito::aplicar(const TDatosPagoCredito& d, int cliente, const QList<Nota>& notas) {
    // No payment passes the largest amount, whatever the customer owes; above it the cents would not fit.
    if (const QString tope = MotivoTopeDocumento(d.Cantidad, QStringLiteral("del pago")); !tope.isEmpty())
        throw TRechazoCredito(tope);
    // From here the amount is in cents, and the loop below counts it down to zero. Values are
    // bound from it, so the receipt must be written before the loop starts.
    qint64 restante = centavos(d.Cantidad);
    if (restante <= 0)
        throw TRechazoCredito(QString::fromUtf8(kRechazoCero));
    // A payment dated at this very moment passes; only a later one is refused.
    if (d.Fecha > platform::Clock::now())
        throw TRechazoCredito(QString::fromUtf8(kRechazoFutura));
    // What all the notes owe together. Paying exactly that much is allowed.
    qint64 limite = 0;
    for (const Nota& n : notas)
        limite += n.Saldo;
    // This check guarantees that the loop finds a place for every cent, so the receipt's amount
    // equals the sum of its kardex rows. CancelarRecibo counts on that when it gives the money
    // back.
    if (limite < restante)
        throw TRechazoCredito(QString::fromUtf8(kRechazoLimite));

    // The receipt, the kardex rows, the new balances and the bank deposit form one unit. An
    // exception on the way leaves before tx.commit().
    Connection& cnn = ctx_.cnn;
    Transaction tx(cnn);
    QString cuentaBeneficiaria, rfcBeneficiaria;
    // Account 0 means no bank is involved: the beneficiary fields stay empty and no deposit is
    // made at the end.
    if (d.CuentaBanco != 0) {
        const auto c =
            first(cnn, QStringLiteral("SELECT Cuenta, RFC FROM Tbl_App_CuentasBancos WHERE Id = :id"),
                  {{QStringLiteral("id"), d.CuentaBanco}});
        // Refused before a receipt number is asked for or any row is written.
        if (!c)
            throw TRechazoCredito(QStringLiteral("Por favor selecciona la cuenta de banco"));
        cuentaBeneficiaria = text(c->value(0));
        rfcBeneficiaria = text(c->value(1));
    }
    const QString forma = TextoFormaPago(d.Forma);
    // Counter 21 numbers the receipts. The number is needed now because the kardex rows and the
    // bank deposit both point to it.
    const int recibo = static_cast<int>(SiguienteConsecutivo(cnn, 21));
    // The amount stored is the one rounded to cents, not d.Cantidad as typed. Corte starts as
    // FALSE; ImpedimentoCancelar reads it later to tell whether a cut has closed the receipt.
    execCount(
        cnn,
        QStringLiteral("INSERT INTO Tbl_App_SaldosCredito (Id, Fecha, Cantidad, Cliente, Usuario, Corte, "
                       "InfoExtra, FormaDePago, CuentaOrdenante, RFCEmisorCuentaOrdenante, "
                       "NombreBancoOrdenante, NoOperacion, Referencia, CuentaBeneficiaria, "
                       "RFCBancoCuentaBeneficiaria) VALUES (:id, :fecha, :cantidad, :cliente, :usuario, "
                       "FALSE, :info, :forma, :ordenante, :rfcordenante, :banco, :operacion, :referencia, "
                       ":beneficiaria, :rfcbeneficiaria)"),
        {{QStringLiteral("id"), recibo},
         {QStringLiteral("fecha"), d.Fecha},
         {QStringLiteral("cantidad"), pesos(restante)},
         {QStringLiteral("cliente"), cliente},
         {QStringLiteral("usuario"), ctx_.ConfUsuario},
         {QStringLiteral("info"), d.InfoExtra},
         {QStringLiteral("forma"), forma},
         {QStringLiteral("ordenante"), d.CuentaOrdenante},
         {QStringLiteral("rfcordenante"), d.RFCEmisorCuentaOrdenante},
         {QStringLiteral("banco"), d.NombreBancoOrdenante},
         {QStringLiteral("operacion"), d.NoOperacion},
         {QStringLiteral("referencia"), d.Referencia},
         {QStringLiteral("beneficiaria"), cuentaBeneficiaria},
         {QStringLiteral("rfcbeneficiaria"), rfcBeneficiaria}});

    const bool efectivo = d.Forma == TFormaPagoCredito::Efectivo;
    const bool tarjeta =
        d.Forma == TFormaPagoCredito::TarjetaDebito || d.Forma == TFormaPagoCredito::TarjetaCredito;
    // Cheques and transfers share the Cheque column of the kardex, and only these two forms keep
    // their reference there.
    const bool conReferencia =
        d.Forma == TFormaPagoCredito::Cheque || d.Forma == TFormaPagoCredito::Transferencia;
    // A null of type double. On each kardex row one of Efectivo, Tarjeta and Cheque carries the
    // amount and the other two are NULL, which keeps "not paid this way" apart from a payment of
    // 0.
    const QVariant vacio(QMetaType::fromType<double>());
    // The last note that received money; the bank movement names it in its description.
    int ultima = 0;
    for (const Nota& n : notas) {
        // Notes after the money runs out are left alone: no kardex row, no change of status.
        if (restante <= 0)
            break;
        // The smaller of what is left and what the note owes, so neither can go below zero. With
        // 3000 cents left and a balance of 8000, 3000 are applied and 5000 remain.
        const qint64 aplicado = std::min(restante, n.Saldo);
        const qint64 queda = n.Saldo - aplicado;
        const QString status = queda == 0 ? QStringLiteral("Nota Pagada") : parcial(queda);
        const QVariant monto = pesos(aplicado);
        // The column Saldo takes the receipt number, not a balance; the balances before and after
        // go to SaldoAnterior and SaldoActual. Cantidad is what this note got, and cancelling the
        // receipt adds back exactly that figure.
        execCount(cnn,
                  QStringLiteral(
                      "INSERT INTO Tbl_App_KardexCredito (Credito, Cantidad, Fecha, Saldo, Documento, "
                      "Status, Cliente, TipoPago, Efectivo, Tarjeta, Cheque, Referencia, Usuario, Corte, "
                      "SaldoAnterior, SaldoActual) VALUES (:credito, :cantidad, :fecha, :recibo, "
                      ":documento, :status, :cliente, :tipo, :efectivo, :tarjeta, :cheque, :referencia, "
                      ":usuario, FALSE, :anterior, :actual)"),
                  {{QStringLiteral("credito"), n.Id},
                   {QStringLiteral("cantidad"), monto},
                   {QStringLiteral("fecha"), d.Fecha},
                   {QStringLiteral("recibo"), recibo},
                   {QStringLiteral("documento"), n.Documento},
                   {QStringLiteral("status"), status},
                   {QStringLiteral("cliente"), n.Cliente},
                   {QStringLiteral("tipo"), forma},
                   {QStringLiteral("efectivo"), efectivo ? monto : vacio},
                   {QStringLiteral("tarjeta"), tarjeta ? monto : vacio},
                   {QStringLiteral("cheque"), conReferencia ? monto : vacio},
                   {QStringLiteral("referencia"), conReferencia ? d.Referencia : QString()},
                   {QStringLiteral("usuario"), ctx_.ConfUsuario},
                   {QStringLiteral("anterior"), pesos(n.Saldo)},
                   {QStringLiteral("actual"), pesos(queda)}});
        // The balance read is the condition: a note another till paid meanwhile changes no row, and
        // the payment is written again over what that till left.
        Params cambio{{QStringLiteral("status"), status},
                      {QStringLiteral("id"), n.Id},
                      {QStringLiteral("desde"), pesos(n.Saldo) - 0.005},
                      {QStringLiteral("hasta"), pesos(n.Saldo) + 0.005}};
        // The two UPDATE statements differ in one name: settling a note binds its settlement date,
        // a part payment binds the new balance. Only the name used by the chosen statement is
        // added.
        cambio.insert(queda == 0 ? QStringLiteral("fecha") : QStringLiteral("saldo"),
                      queda == 0 ? QVariant(d.Fecha) : QVariant(pesos(queda)));
        // The balance is matched within half a cent on either side, as an exact comparison could
        // fail on a stored float. For 120.00 the row must hold more than 119.995 and less than
        // 120.005.
        const int cambiadas =
            queda == 0
                ? execCount(cnn,
                            QStringLiteral("UPDATE Tbl_App_Credito SET Saldo = 0, Pagado = TRUE, Status = "
                                           ":status, FechaLiquidacion = :fecha WHERE Id = :id AND Pagado = "
                                           "FALSE AND Saldo > :desde AND Saldo < :hasta"),
                            cambio)
                : execCount(
                      cnn,
                      QStringLiteral("UPDATE Tbl_App_Credito SET Saldo = :saldo, Status = :status WHERE "
                                     "Id = :id AND Pagado = FALSE AND Saldo > :desde AND Saldo < :hasta"),
                      cambio);
        // Raised as a database error and not as a refusal, because the cashier did nothing wrong.
        // What was written for the earlier notes must go too, so this leaves before the commit.
        if (cambiadas != 1)
            throw DbError(QStringLiteral("El saldo de la nota %1 cambió durante el pago").arg(n.Id), false,
                          true);
        restante -= aplicado;
        ultima = n.Id;
    }

    // The deposit comes last and carries the receipt number, the same key CancelarRecibo hands to
    // RevertirDepositosRecibo.
    if (d.CuentaBanco != 0) {
        const QString nombre =
            text(scalar(cnn, QStringLiteral("SELECT Nombre FROM Tbl_App_Clientes WHERE Id = :id"),
                        {{QStringLiteral("id"), cliente}}));
        // A deposit the account's balance cannot take refuses the whole payment with the bank's
        // own message; a database fault stays what it is.
        try {
            // The bank movement is dated at the moment it is recorded, while the receipt and its
            // kardex rows carry d.Fecha, which may be an earlier day.
            DepositarEnBanco(cnn, d.CuentaBanco, d.Cantidad,
                             QStringLiteral("Abono a Crédito No. %1 Cliente: ").arg(ultima) + nombre,
                             platform::Clock::now(), recibo);
        } catch (const DbError&) {
            // This handler has to stand before the wider one, so that a DbError goes on unchanged
            // whatever it derives from. Turned into a refusal, it would no longer look like a
            // database fault to the callers.
            throw;
        } catch (const std::runtime_error& e) {
            throw TRechazoCredito(QString::fromStdString(e.what()));
        }
    }
    tx.commit();
    return recibo;
}

// Pays the lines one by one, each committed separately, so payments made before a stop remain and
// their numbers are in Recibos. An unknown customer or a refused payment adds a message and the
// import goes on. A malformed line or a database error adds a message and ends it. All lines share
// the payment form and bank data of `base`.
TResultadoImportacion TCredito::ImportarPagos(const QStringList& lineas, const TDatosPagoCredito& base,
                                              const QString& formatoFecha,
                                              const std::function<void(int hechas)>& avance) {
    TResultadoImportacion r;
    const QString malFormado = QStringLiteral(
        "Hubo en error al momento de la carga, por favor verifica la estructura de tu archivo de texto, "
        "gracias!");
    // One line, paid in its own transaction; false stops the import.
    const auto pagar = [&](const QString& texto) {
        // A blank line, such as the last one of a text file, is passed over without a message and
        // still counts as progress.
        if (texto.trimmed().isEmpty())
            return true;
        const std::optional<TLineaPagoTexto> l = LeeLineaPagoTexto(texto, formatoFecha);
        if (!l) {
            r.Mensajes << malFormado;
            return false;
        }
        const int cliente = l->Cliente.toInt();
        // Without this lookup an unknown customer would have no notes, and the payment would be
        // refused as larger than the debt, which would mislead the user.
        if (!first(ctx_.cnn, QStringLiteral("SELECT Id FROM Tbl_App_Clientes WHERE Id = :id"),
                   {{QStringLiteral("id"), cliente}})) {
            r.Mensajes << QStringLiteral("No se encontró el cliente No. %1, gracias!").arg(l->Cliente);
            return true;
        }
        TDatosPagoCredito d = base;
        d.Cantidad = l->Cantidad;
        // Midnight at the start of the day, so a line dated today is not later than the clock and
        // passes the future-date check in aplicar.
        d.Fecha = l->Fecha.startOfDay();
        try {
            // No notes are chosen, so the amount is spread over the customer's open notes from the
            // earliest due date.
            r.Recibos << Abonar(d, cliente);
        } catch (const TRechazoCredito& e) {
            // A refusal concerns this customer alone, so the next line is still tried.
            r.Mensajes << e.Mensaje;
        } catch (const DbError&) {
            r.Mensajes << malFormado;
            return false;
        }
        return true;
    };
    int hechas = 0;
    for (const QString& texto : lineas) {
        if (!pagar(texto)) {
            // Tells the caller that the remaining lines were not tried. The line that caused the
            // stop is not reported as progress.
            r.Detenida = true;
            break;
        }
        if (avance)
            avance(++hechas);
    }
    return r;
}

// Answers the reason a receipt cannot be undone, or nothing when it can. It only reads and takes
// no lock, so a screen may ask beforehand, but CancelarRecibo has to ask again under its own lock.
std::optional<QString> TCredito::ImpedimentoCancelar(int recibo) const {
    const auto r =
        first(ctx_.cnn,
              QStringLiteral("SELECT Fecha, Usuario, Corte, Factura FROM Tbl_App_SaldosCredito WHERE "
                             "Id = :id"),
              {{QStringLiteral("id"), recibo}});
    if (!r)
        return QStringLiteral("El pago No. %1 ya no existe").arg(recibo);
    // Both an empty value and "0" mean that the payment has no stamped receipt.
    const QString factura = text(r->value(3)).trimmed();
    if (!factura.isEmpty() && factura != QLatin1String("0"))
        return QStringLiteral(
                   "El pago tiene el comprobante de pago %1 timbrado; cancela primero el comprobante, "
                   "gracias!")
            .arg(factura);
    // Closed by a shift cut (its flags), or counted in a processed day cut of its cashier or of
    // everyone.
    const bool cerrado =
        r->value(2).toBool() ||
        scalar(
            ctx_.cnn,
            QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexCredito WHERE Saldo = :id AND Corte = TRUE"),
            {{QStringLiteral("id"), recibo}})
                .toInt() > 0 ||
        scalar(
            ctx_.cnn,
            QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CorteDeCaja WHERE Dia = :dia AND Procesado = TRUE "
                           "AND (Usuario = :usuario OR Usuario = 0)"),
            {{QStringLiteral("dia"), comoFecha(r->value(0)).date().toString(Qt::ISODate)},
             {QStringLiteral("usuario"), r->value(1)}})
                .toInt() > 0;
    if (cerrado)
        return QStringLiteral(
            "El pago ya está incluido en un corte de caja cerrado, no es posible cancelarlo, "
            "gracias!");
    return std::nullopt;
}

// Undoes a payment by giving each note back what its kardex row took, reversing the bank deposits
// and deleting the rows. The kardex rows are the only record here of how the amount was shared
// out, so they are read first and deleted near the end.
void TCredito::CancelarRecibo(int recibo) {
    Connection& cnn = ctx_.cnn;
    enDocumento(cnn, [&] {
        // Held until the commit: a second undo of the receipt waits and then finds it gone.
        first(cnn,
              QStringLiteral("SELECT Id FROM Tbl_App_SaldosCredito WHERE Id = :id") +
                  cnn.dialect().forUpdate(),
              {{QStringLiteral("id"), recibo}});
        // Asked after the lock, so the answer takes in whatever an earlier holder of the row did.
        // It also covers a receipt that was not found, which is why the result of the locking read
        // is not looked at.
        if (const auto motivo = ImpedimentoCancelar(recibo))
            throw TRechazoCredito(*motivo);
        const Params p{{QStringLiteral("id"), recibo}};
        for (const QSqlRecord& m : rows(
                 cnn, QStringLiteral("SELECT Credito, Cantidad FROM Tbl_App_KardexCredito WHERE Saldo = :id"),
                 p)) {
            const auto n =
                first(cnn,
                      QStringLiteral("SELECT Cantidad, Saldo FROM Tbl_App_Credito WHERE Id = :id") +
                          cnn.dialect().forUpdate(),
                      {{QStringLiteral("id"), m.value(0)}});
            // A note that no longer exists has no balance to restore. Its kardex row is still
            // deleted below with the rest.
            if (!n)
                continue;
            // The balance is read now, not taken from SaldoAnterior, because other payments may
            // have followed this one. A note of 80 that owes 20 and gets 30 back owes 50, whatever
            // it owed when the receipt was made.
            const qint64 saldo = centavos(n->value(1).toDouble()) + centavos(m.value(1).toDouble());
            // When the restored balance equals the whole charge, no payment is left on the note.
            // Both sides are compared in cents, so equality is exact.
            const QString status =
                saldo == centavos(n->value(0).toDouble()) ? QStringLiteral("Sin Pago") : parcial(saldo);
            // The note is reopened even if a later payment had settled it, since it owes money
            // again. Its settlement date goes with that.
            execCount(
                cnn,
                QStringLiteral("UPDATE Tbl_App_Credito SET Saldo = :saldo, Pagado = FALSE, Status = :status, "
                               "FechaLiquidacion = NULL WHERE Id = :id"),
                {{QStringLiteral("saldo"), pesos(saldo)},
                 {QStringLiteral("status"), status},
                 {QStringLiteral("id"), m.value(0)}});
        }
        RevertirDepositosRecibo(cnn, recibo, platform::Clock::now());
        // The rows that refer to the receipt go before the receipt itself.
        execCount(cnn, QStringLiteral("DELETE FROM Tbl_App_KardexCredito WHERE Saldo = :id"), p);
        execCount(cnn, QStringLiteral("DELETE FROM Tbl_App_SaldosCredito WHERE Id = :id"), p);
    });
}

// Charges a credit note's sale again at a percentage less, then lowers the credit by the drop.
// With 10 % on a sale of 200 the lines add up to 180. If the whole drop falls on the credit, a
// balance of 150 becomes 130 and a balance of 15 is settled. The lines, totals, credit and
// discount record change together.
void TCredito::Descuento(int credito, int descuento) {
    Connection& cnn = ctx_.cnn;
    enDocumento(cnn, [&] {
        const auto nota =
            first(cnn,
                  QStringLiteral("SELECT Documento, Cantidad, Saldo FROM Tbl_App_Credito WHERE Id = :id") +
                      cnn.dialect().forUpdate(),
                  {{QStringLiteral("id"), credito}});
        // A credit that does not exist is left without a message; nothing has been written yet.
        if (!nota)
            return;
        const QVariant documento = nota->value(0);
        // A discount id that is not found gives a null value, read as 0 %, and so stops at the
        // check below.
        const double pct =
            scalar(cnn, QStringLiteral("SELECT Descuento FROM Tbl_App_Descuentos WHERE Id = :id"),
                   {{QStringLiteral("id"), descuento}})
                .toDouble();
        // "Ninguno" (or any 0 %) leaves the note as it was charged.
        if (!(RedondeaDigitos(pct, 6) > 0))
            return;
        // Only the text of the sum is prepared here. It must run after the lines have been
        // rewritten, or it would answer the old total.
        const Params s{{QStringLiteral("saldo"), documento}};
        const QString sumaLineas =
            QStringLiteral("SELECT COALESCE(SUM(Subtotal), 0) FROM Tbl_App_Kardex WHERE Saldo = :saldo");
        // What the note charged, as its credit took it: the drop is measured from there.
        const qint64 antes = centavos(
            scalar(cnn, QStringLiteral("SELECT COALESCE(Total, 0) FROM Tbl_App_Saldos WHERE Id = :saldo"), s)
                .toDouble());
        // Each line is charged again by the counter at its price less the discount, with the taxes
        // it was charged; a line sold by amount keeps that amount less the discount.
        for (const TLineaCobrada& l : LineasCobradas(cnn, documento)) {
            // For a line sold by amount, 50 at 10 % becomes 45. For the others no amount is given,
            // and PartidaCobrada works it out from quantity and discount.
            const std::optional<double> importe =
                l.PorImporte() ? std::optional<double>(RedondeaMoneda(l.Importe * (1 - pct / 100)))
                               : std::nullopt;
            // The quantity goes in unchanged: a discount lowers what was charged, not what was
            // delivered.
            GuardarPartidaCobrada(cnn, l.Id, PartidaCobrada(ctx_, l, l.Cantidad, pct, importe));
        }
        // The total is the sum of the stored lines, not the old total less the percentage, because
        // each line is rounded separately. Three amounts of 0.33 at 10 % become 0.30 each, 0.90 in
        // all, while 0.99 less 10 % would give 0.89.
        const double total = RedondeaMoneda(scalar(cnn, sumaLineas, s).toDouble());
        execCount(cnn, QStringLiteral("UPDATE Tbl_App_Saldos SET Total = :total WHERE Id = :saldo"),
                  {{QStringLiteral("total"), total}, {QStringLiteral("saldo"), documento}});
        // The lines carry the note's total as well, so it is updated on both tables to keep them
        // equal.
        execCount(cnn, QStringLiteral("UPDATE Tbl_App_Kardex SET Total = :total WHERE Saldo = :saldo"),
                  {{QStringLiteral("total"), total}, {QStringLiteral("saldo"), documento}});
        RecalculaImportesNota(cnn, documento);
        // The drop is passed in cents, and the answer is the part to take off the credit. When
        // that is zero or less, the lines and totals stay discounted, but the credit is untouched
        // and no discount is recorded.
        const qint64 baja = BajaCreditoNota(cnn, documento, antes, antes - centavos(total));
        if (baja <= 0)
            return;
        // Balance and charge go down by the same figure, so what the customer has already paid,
        // the difference between them, does not change. CancelarRecibo compares the two to
        // recognise a note without payments, which would fail if only one moved.
        const qint64 saldo = centavos(nota->value(2).toDouble()) - baja;
        const qint64 cantidad = centavos(nota->value(1).toDouble()) - baja;
        // A discount larger than what is still owed settles the note instead of owing the customer.
        if (saldo <= 0)
            execCount(
                cnn,
                QStringLiteral("UPDATE Tbl_App_Credito SET Cantidad = :cantidad, Saldo = 0, Pagado = TRUE, "
                               "Status = 'Nota Pagada', FechaLiquidacion = :fecha WHERE Id = :id"),
                {{QStringLiteral("cantidad"), pesos(cantidad)},
                 {QStringLiteral("fecha"), platform::Clock::now()},
                 {QStringLiteral("id"), credito}});
        else
            execCount(cnn,
                      QStringLiteral(
                          "UPDATE Tbl_App_Credito SET Cantidad = :cantidad, Saldo = :saldo WHERE Id = :id"),
                      {{QStringLiteral("cantidad"), pesos(cantidad)},
                       {QStringLiteral("saldo"), pesos(saldo)},
                       {QStringLiteral("id"), credito}});
        // Recorded as a return is, with its note and what it took, in the server's order: on an
        // invoiced note that part stays open on the invoice for its credit note.
        exec(cnn,
             QStringLiteral(
                 "INSERT INTO Tbl_App_DescuentosCredito (Credito, Documento, Cantidad, Porcentaje, "
                 "Fecha, Usuario) VALUES (:credito, :documento, :cantidad, :pct, :fecha, :usuario)"),
             {{QStringLiteral("credito"), credito},
              {QStringLiteral("documento"), documento},
              {QStringLiteral("cantidad"), pesos(baja)},
              {QStringLiteral("pct"), pct},
              {QStringLiteral("fecha"), platform::Clock::now()},
              {QStringLiteral("usuario"), ctx_.ConfUsuario}});
    });
}

// Adds the customer's whole debt, the part not yet due and the overdue part, each as a one-row
// dataset. The clock is read once: with two readings, a note falling due in between could be
// counted in both parts or in neither.
void TCredito::adeudos(ReportData& d, int cliente) const {
    const QDateTime ahora = platform::Clock::now();
    d.setDataset(QStringLiteral("FDAdeudo"), Dataset({QStringLiteral("total")}, {{Adeudo(cliente)}}));
    d.setDataset(QStringLiteral("FDAdeudoCorriente"),
                 Dataset({QStringLiteral("total")}, {{Adeudo(cliente, false, ahora)}}));
    d.setDataset(QStringLiteral("FDAdeudoVencido"),
                 Dataset({QStringLiteral("total")}, {{Adeudo(cliente, true, ahora)}}));
}

// Gathers what the receipt template reads. The receipt row is loaded first, because the customer
// and the amount used by the later datasets come from it.
ReportData TCredito::DatosRecibo(int recibo) const {
    Connection& cnn = ctx_.cnn;
    ReportData d;
    const Params r{{QStringLiteral("recibo"), recibo}};
    const Dataset pago =
        consultaCredito(cnn, QStringLiteral("SELECT * FROM Tbl_App_SaldosCredito WHERE Id = :recibo"), r);
    d.setDataset(QStringLiteral("FdSaldosCredito"), pago);
    const int cliente = pago.value(0, QStringLiteral("Cliente")).toInt();
    const double cantidad = pago.value(0, QStringLiteral("Cantidad")).toDouble();
    // The paid notes with their invoice, as the receipt lists them.
    d.setDataset(
        QStringLiteral("FDDatosNotas"),
        consultaCredito(
            cnn,
            QStringLiteral("SELECT K.Id, K.Usuario AS Codigo, K.Documento AS Cantidad, K.Cantidad AS "
                           "Precio, 0 AS Costo, K.Fecha, K.Saldo, K.Status AS Nombre, S.Factura, "
                           "S.FechaFactura, ") +
                kUUIDNota +
                QStringLiteral(" AS UUID, (SELECT V.Nombre FROM Tbl_App_Usuarios V WHERE V.Id = "
                               "K.Usuario) AS NomUsuario FROM Tbl_App_KardexCredito K LEFT JOIN "
                               "Tbl_App_Saldos S ON S.Id = K.Documento WHERE K.Saldo = :recibo "
                               "ORDER BY K.Id"),
            r));
    // A receipt may cover several sales, and this dataset holds just one: the sale with the lowest
    // number.
    d.setDataset(
        QStringLiteral("FdInfoNotas"),
        consultaCredito(cnn,
                        QStringLiteral("SELECT * FROM Tbl_App_Saldos WHERE Id = (SELECT MIN(Documento) FROM "
                                       "Tbl_App_KardexCredito WHERE Saldo = :recibo)"),
                        r));
    // One text with the amount in figures followed by the amount in words in brackets.
    d.setDataset(
        QStringLiteral("FDCantidadConLetra"),
        Dataset({QStringLiteral("conletra")}, {{QString(TextoMoneda(cantidad) + QLatin1Char('(') +
                                                        ImporteConLetra(cantidad) + QLatin1Char(')'))}}));
    const Params c{{QStringLiteral("cliente"), cliente}};
    const Dataset datosCliente =
        consultaCredito(cnn, QStringLiteral("SELECT * FROM Tbl_App_Clientes WHERE Id = :cliente"), c);
    // The same customer row is offered under two names, so a template may read either. A change to
    // the query reaches both.
    d.setDataset(QStringLiteral("FDCliente"), datosCliente);
    d.setDataset(QStringLiteral("FDClientesCredito"), datosCliente);
    d.setDataset(QStringLiteral("FDDatosEmpresa"),
                 consultaCredito(cnn, QStringLiteral("SELECT * FROM View_App_Datos")));
    // The debt is read at the time of printing, so a reprint shows what the customer owes now, not
    // what was owed when the payment was made.
    adeudos(d, cliente);
    return d;
}

void TCredito::ImprimirRecibo(int recibo) const {
    TImpresion(ctx_).Imprimir(QStringLiteral("NotaPagoCredito"), TDocumentoImpresion::Credito,
                              DatosRecibo(recibo));
}

// Gathers a customer's unpaid notes in two shapes, one with the products sold and one without.
// Paid notes appear in neither.
ReportData TCredito::DatosEstadoDeCuenta(int cliente) const {
    Connection& cnn = ctx_.cnn;
    ReportData d;
    const Params c{{QStringLiteral("cliente"), cliente}};
    d.setDataset(
        QStringLiteral("FDClientesCredito"),
        consultaCredito(cnn, QStringLiteral("SELECT * FROM Tbl_App_Clientes WHERE Id = :cliente"), c));
    adeudos(d, cliente);
    // There is one row per product line, with the note's own figures repeated on each. A note
    // owing 100 with three lines shows 100 three times, so adding up Saldo here overstates the
    // debt; the totals come from adeudos. The left joins keep notes that have no lines.
    d.setDataset(QStringLiteral("FDEstadoDeCuenta"),
                 consultaCredito(
                     cnn,
                     QStringLiteral(
                         "SELECT A.Id, A.Cliente, A.Cantidad, A.Documento, A.Fecha, A.Pagado, "
                         "A.FechaVencimiento, A.Saldo, A.Status, K.Cantidad AS cant, K.Codigo AS productoid, "
                         "K.Nombre AS prodnom, P.Nombre AS nombre, S.InfoExtra AS Infoex, S.Factura, ") +
                         kUUIDNota +
                         QStringLiteral(
                             " AS UUID FROM Tbl_App_Credito A LEFT JOIN Tbl_App_Saldos S ON S.Id = "
                             "A.Documento LEFT JOIN Tbl_App_Kardex K ON K.Saldo = A.Documento LEFT JOIN "
                             "Tbl_App_Productos P ON P.Id = K.Codigo WHERE A.Pagado = FALSE AND A.Cliente = "
                             ":cliente ORDER BY A.Fecha, A.Id, K.Id"),
                     c));
    // One row per note, for a statement without the lines.
    d.setDataset(
        QStringLiteral("FDNotasEstado"),
        consultaCredito(
            cnn,
            QStringLiteral("SELECT A.Id, A.Cantidad, A.Documento, A.Fecha, A.FechaVencimiento, A.Saldo, "
                           "A.Status, S.Factura, ") +
                kUUIDNota +
                QStringLiteral(" AS UUID FROM Tbl_App_Credito A LEFT JOIN Tbl_App_Saldos S ON S.Id = "
                               "A.Documento WHERE A.Pagado = FALSE AND A.Cliente = :cliente ORDER BY "
                               "A.Fecha, A.Id"),
            c));
    return d;
}

// Both days are included. The range runs from the start of `de` to just before the start of the
// day after `a`, so 1 to 31 March still takes in a payment made on the 31st at 23:59.
ReportData TCredito::DatosHistorialPagos(int cliente, const QDate& de, const QDate& a) const {
    const Params p{{QStringLiteral("fecha1"), de.startOfDay()},
                   {QStringLiteral("fecha2"), a.addDays(1).startOfDay()},
                   {QStringLiteral("cliente"), cliente}};
    ReportData d;
    // One row per note paid, with the receipt's total repeated on each: a receipt of 250 over
    // three notes gives three rows that all say 250.
    d.setDataset(QStringLiteral("FDHistorialPagos"),
                 consultaCredito(
                     ctx_.cnn,
                     QStringLiteral(
                         "SELECT A.Cliente AS clienteid, (SELECT Z.Nombre FROM Tbl_App_Clientes Z WHERE "
                         "Z.Id = A.Cliente) AS nomcliente, A.Id AS PagoId, A.Fecha AS FechaPago, A.Cantidad "
                         "AS TotalPago, B.Documento AS Nota, B.Cantidad AS Cantidadabono, B.Status, "
                         "B.TipoPago, B.Referencia, A.InfoExtra, (SELECT Y.Factura FROM Tbl_App_Saldos Y "
                         "WHERE Y.Id = B.Documento) AS Factura FROM Tbl_App_SaldosCredito A LEFT JOIN "
                         "Tbl_App_KardexCredito B ON A.Id = B.Saldo WHERE A.Fecha >= :fecha1 AND A.Fecha < "
                         ":fecha2 AND A.Cliente = :cliente ORDER BY A.Id, B.Id"),
                     p));
    // Summed from the receipts alone, because adding TotalPago over the rows above would count a
    // receipt once for each note it paid. With no payments in the range the sum is NULL.
    d.setDataset(QStringLiteral("FDTotalPagos"),
                 consultaCredito(
                     ctx_.cnn,
                     QStringLiteral("SELECT SUM(Cantidad) AS total FROM Tbl_App_SaldosCredito WHERE Fecha >= "
                                    ":fecha1 AND Fecha < :fecha2 AND Cliente = :cliente"),
                     p));
    return d;
}

// Tells the story of one sale: first the sale itself, then the payments on its credit. Orden keeps
// the sale on top whatever the dates say, and Movimiento, the kardex Id, puts the payments in the
// order they were recorded. Both halves must list the same columns in the same order, as UNION ALL
// matches them by position.
QString TCredito::ConsultaSeguimiento() {
    return QStringLiteral(
        "SELECT A.Id AS Nota, A.Total, (A.Total - COALESCE(A.Cambio, 0)) AS Pago, "
        "A.EfectivoPagado AS Efectivo, A.Tarjeta, A.Cheque, A.Fecha, (SELECT Z.Nombre FROM "
        "Tbl_App_Usuarios Z WHERE Z.Id = A.Usuario) AS NomUsuario, 0 AS Orden, 0 AS "
        "Movimiento FROM Tbl_App_Saldos A WHERE A.Id = :id1 UNION ALL SELECT B.Documento AS "
        "Nota, (SELECT Y.Total FROM Tbl_App_Saldos Y WHERE Y.Id = B.Documento) AS Total, "
        "B.Cantidad AS Pago, B.Efectivo, B.Tarjeta, B.Cheque, B.Fecha, (SELECT X.Nombre FROM "
        "Tbl_App_Usuarios X WHERE X.Id = B.Usuario) AS NomUsuario, 1 AS Orden, B.Id AS "
        "Movimiento FROM Tbl_App_KardexCredito B WHERE B.Documento = :id2 ORDER BY Orden, "
        "Movimiento");
}

// Highest receipt number first. The left join keeps receipts whose customer no longer exists, with
// an empty name.
QList<QSqlRecord> TCredito::Recibos() const {
    return rows(
        ctx_.cnn,
        QStringLiteral("SELECT A.Id, A.Fecha, A.Cantidad, A.InfoExtra, B.Nombre, B.Id AS NoCliente FROM "
                       "Tbl_App_SaldosCredito A LEFT JOIN Tbl_App_Clientes B ON A.Cliente = B.Id "
                       "ORDER BY A.Id DESC"));
}

// Both names take the same sale number, one for each half of the union.
QList<QSqlRecord> TCredito::Seguimiento(int documento) const {
    return rows(ctx_.cnn, ConsultaSeguimiento(),
                {{QStringLiteral("id1"), documento}, {QStringLiteral("id2"), documento}});
}

/*
 * Keeps the liabilities with their running balance, the payments and increases that move it, and
 * the fixed assets. Each saved or deleted movement shifts the balance of its liability in the same
 * transaction, and a change first undoes the old amount and then applies the new one. After a
 * liability or a movement is written, a snapshot of the balances goes to the history table, so it
 * has to come last. Assets stand apart: they have no balance and no history, and each one is
 * written with a single statement.
 */
#include "finance/Pasivos.h"

#include "finance/SaldoFinanzas.h"
#include "platform/core/Clock.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

#include <cmath>
#include <stdexcept>

using namespace platform::db;

namespace {

const char* const kFaltanDatos = "Faltan datos importantes, gracias";

// Adds `cantidad`, with its sign, to the balance of one liability. Stored amounts are positive for
// payments, so passing the stored amount undoes a movement and passing its negative applies it.
void moverSaldoPasivo(Connection& cnn, const QVariant& pasivo, double cantidad) {
    MoverSaldoFinanzas(cnn, QStringLiteral("Tbl_App_Pasivos"), QStringLiteral("Nombre"),
                       QStringLiteral("El saldo del pasivo"), pasivo, cantidad);
}

// Accepts zero, so callers that need a real amount test for it separately. Both limits are
// compared after rounding to what would be stored, and isfinite stops NaN and infinity before they
// are rounded.
bool valida(double v) {
    return std::isfinite(v) && RedondeaMoneda(v) >= 0 && RedondeaMoneda(v) <= MonedaMaxima;
}

} // namespace

// Writes one row per liability, all with the same date, so the rows of one snapshot can be told by
// it. It copies the balances as they stand at that moment: call it after the change, inside the
// same transaction. With no liabilities it writes nothing.
void RegistrarHistorialPasivos(Connection& cnn, const QDateTime& fecha) {
    execCount(
        cnn,
        QStringLiteral("INSERT INTO Tbl_Hist_Pasivos (Pasivo, Saldo, Fecha) SELECT Id, Saldo, :fecha FROM "
                       "Tbl_App_Pasivos"),
        {{QStringLiteral("fecha"), fecha}});
}

qint64 TPasivos::Guardar(TContexto& ctx, const TPasivo& p) {
    // These checks need only the given values, so they run before the transaction is opened.
    Connection& cnn = ctx.cnn;
    // A liability of nothing is no liability.
    if (p.Nombre.trimmed().isEmpty() || !valida(p.Cantidad) || RedondeaMoneda(p.Cantidad) == 0 ||
        !p.Fecha.isValid())
        throw std::runtime_error(kFaltanDatos);
    const double cantidad = RedondeaMoneda(p.Cantidad);
    const Params valores{{QStringLiteral("nombre"), p.Nombre},
                         {QStringLiteral("cantidad"), cantidad},
                         {QStringLiteral("fecha"), p.Fecha}};
    return enDocumentoCon(cnn, [&] {
        Params v = valores;
        qint64 id = p.Id;
        if (id == 0) {
            id = SiguienteConsecutivo(cnn, 15);
            v.insert(QStringLiteral("id"), id);
            // A new liability owes its full amount: 1000 is stored as Cantidad 1000 and Saldo
            // 1000. From then on the movements move the balance, and the update below writes name,
            // amount and date but not Saldo.
            v.insert(QStringLiteral("saldo"), cantidad);
            execCount(cnn,
                      QStringLiteral(
                          "INSERT INTO Tbl_App_Pasivos (Id, Nombre, Cantidad, Fecha, Saldo) VALUES (:id, "
                          ":nombre, :cantidad, :fecha, :saldo)"),
                      v);
        } else {
            v.insert(QStringLiteral("id"), id);
            execCount(cnn,
                      QStringLiteral(
                          "UPDATE Tbl_App_Pasivos SET Nombre = :nombre, Cantidad = :cantidad, Fecha = :fecha "
                          "WHERE Id = :id"),
                      v);
        }
        RegistrarHistorialPasivos(cnn, platform::Clock::now());
        return id;
    });
}

void TPasivos::Borrar(TContexto& ctx, qint64 id) {
    Connection& cnn = ctx.cnn;
    enDocumento(cnn, [&] {
        execCount(cnn, QStringLiteral("DELETE FROM Tbl_App_Pasivos WHERE Id = :id"),
                  {{QStringLiteral("id"), id}});
        // Taken after the deletion, so the new snapshot no longer includes this liability. Its
        // movements stay in their own table.
        RegistrarHistorialPasivos(cnn, platform::Clock::now());
    });
}

// Reads the stored balance and, for a change, the stored movement, so it must run before
// GuardarMovimiento moves any balance. Only a payment is limited by what is owed; an increase
// needs just a liability, an amount above zero and a date.
std::optional<QString> TPasivos::ValidarMovimiento(TContexto& ctx, const TMovimientoPasivo& m) {
    Connection& cnn = ctx.cnn;
    if (m.Pasivo <= 0 || isNull(scalar(cnn, QStringLiteral("SELECT Id FROM Tbl_App_Pasivos WHERE Id = :id"),
                                       {{QStringLiteral("id"), m.Pasivo}})))
        return QStringLiteral("Elige el pasivo del movimiento, gracias");
    if (!valida(m.Cantidad) || RedondeaMoneda(m.Cantidad) == 0 || !m.Fecha.isValid())
        return QString::fromUtf8(kFaltanDatos);
    if (m.Pago) {
        // What is owed before this payment: a changed payment gives back what it took.
        double saldo =
            scalar(cnn, QStringLiteral("SELECT COALESCE(Saldo, 0) FROM Tbl_App_Pasivos WHERE Id = :id"),
                   {{QStringLiteral("id"), m.Pasivo}})
                .toDouble();
        // With a balance of 300 after a payment of 200, changing that payment allows up to 500. An
        // old increase is stored negative, so adding it takes it out of the limit. If the movement
        // belonged to another liability, its amount never touched this balance and is not added.
        if (m.Id != 0)
            if (const auto viejo = first(
                    cnn,
                    QStringLiteral("SELECT Pasivo, Cantidad FROM Tbl_App_MovimientosPasivos WHERE Id = :id"),
                    {{QStringLiteral("id"), m.Id}});
                viejo && viejo->value(0).toLongLong() == m.Pasivo)
                saldo += viejo->value(1).toDouble();
        // Both sides are rounded, so binary residue in the sum cannot refuse a payment that
        // settles the balance exactly.
        if (RedondeaMoneda(m.Cantidad) > RedondeaMoneda(saldo))
            return QStringLiteral(
                       "El pago es mayor al saldo del pasivo (%1), por favor corrige la cantidad, gracias")
                .arg(TextoMoneda(saldo));
    }
    return std::nullopt;
}

qint64 TPasivos::GuardarMovimiento(TContexto& ctx, const TMovimientoPasivo& m) {
    Connection& cnn = ctx.cnn;
    // A payment is stored positive and lowers the balance; an increase the other way round.
    // To the centavo, so the balance moves by what the movement shows.
    const double cantidad = RedondeaMoneda(m.Pago ? m.Cantidad : -m.Cantidad);
    const Params valores{
        {QStringLiteral("pasivo"), m.Pasivo},
        {QStringLiteral("cantidad"), cantidad},
        {QStringLiteral("fecha"), m.Fecha},
        {QStringLiteral("tipo"), m.Pago ? QStringLiteral("Pago") : QStringLiteral("Aumento")}};
    return enDocumentoCon(cnn, [&] {
        // Checked in the transaction: a lost session is opened again before the check reads.
        if (const auto error = ValidarMovimiento(ctx, m))
            throw std::runtime_error(error->toStdString());
        Params v = valores;
        qint64 id = m.Id;
        if (id == 0) {
            id = insertReturningId(
                cnn,
                QStringLiteral("INSERT INTO Tbl_App_MovimientosPasivos (Pasivo, Cantidad, Fecha, Tipo) "
                               "VALUES (:pasivo, :cantidad, :fecha, :tipo) RETURNING Id"),
                v);
        } else {
            // The old amount and liability are read from the table because the caller's movement
            // already holds the new values.
            const auto viejo = first(
                cnn, QStringLiteral("SELECT Pasivo, Cantidad FROM Tbl_App_MovimientosPasivos WHERE Id = :id"),
                {{QStringLiteral("id"), id}});
            if (!viejo)
                throw std::runtime_error("El movimiento ya no existe");
            // Undoes the old movement on the liability it was stored with, which may differ from
            // the new one. For a payment changed from 200 to 300 on a balance of 800, this brings
            // it back to 1000 and the call after the branches lowers it to 700.
            moverSaldoPasivo(cnn, viejo->value(0), viejo->value(1).toDouble());
            v.insert(QStringLiteral("id"), id);
            execCount(cnn,
                      QStringLiteral(
                          "UPDATE Tbl_App_MovimientosPasivos SET Pasivo = :pasivo, Cantidad = :cantidad, "
                          "Fecha = :fecha, Tipo = :tipo WHERE Id = :id"),
                      v);
        }
        // Shared by new and changed movements: a payment lowers the balance and an increase, being
        // negative, raises it.
        moverSaldoPasivo(cnn, m.Pasivo, -cantidad);
        RegistrarHistorialPasivos(cnn, platform::Clock::now());
        return id;
    });
}

void TPasivos::BorrarMovimiento(TContexto& ctx, qint64 id) {
    Connection& cnn = ctx.cnn;
    enDocumento(cnn, [&] {
        const auto m = first(
            cnn, QStringLiteral("SELECT Pasivo, Cantidad FROM Tbl_App_MovimientosPasivos WHERE Id = :id"),
            {{QStringLiteral("id"), id}});
        // A movement already gone is not an error: nothing is moved, and no snapshot is written.
        if (!m)
            return;
        // The row is read before it is deleted because its amount is needed here: a payment stored
        // as 200 returns 200 to the balance, and an increase stored as -50 takes 50 off.
        moverSaldoPasivo(cnn, m->value(0), m->value(1).toDouble());
        execCount(cnn, QStringLiteral("DELETE FROM Tbl_App_MovimientosPasivos WHERE Id = :id"),
                  {{QStringLiteral("id"), id}});
        RegistrarHistorialPasivos(cnn, platform::Clock::now());
    });
}

// Returns the movement as the editor gives it, with the amount positive and the direction in Pago.
// An unknown Id gives nothing.
std::optional<TMovimientoPasivo> TPasivos::Movimiento(TContexto& ctx, qint64 id) {
    Connection& cnn = ctx.cnn;
    const auto r =
        first(cnn,
              QStringLiteral("SELECT Pasivo, Cantidad, Fecha, Tipo FROM Tbl_App_MovimientosPasivos WHERE "
                             "Id = :id"),
              {{QStringLiteral("id"), id}});
    if (!r)
        return std::nullopt;
    TMovimientoPasivo m;
    m.Id = id;
    m.Pasivo = r->value(0).toLongLong();
    m.Cantidad = std::abs(r->value(1).toDouble());
    m.Fecha = r->value(2).toDateTime();
    // The direction comes from the text and not from the amount's sign. Anything other than
    // exactly "Pago" reads as an increase.
    m.Pago = text(r->value(3)) == u"Pago";
    return m;
}

// Uses only the given values, so it needs no context. Unlike a liability, an asset may have a
// price or resale price of zero.
std::optional<QString> TPasivos::ValidarActivo(const TActivo& a) {
    if (a.Nombre.trimmed().isEmpty() || !valida(a.Precio) || !valida(a.PrecioReVenta) || !a.Fecha.isValid())
        return QString::fromUtf8(kFaltanDatos);
    if (a.TiempoVida < 1)
        return QStringLiteral("El tiempo de vida debe ser de al menos un mes, gracias");
    return std::nullopt;
}

qint64 TPasivos::GuardarActivo(TContexto& ctx, const TActivo& a) {
    Connection& cnn = ctx.cnn;
    if (const auto error = ValidarActivo(a))
        throw std::runtime_error(error->toStdString());
    Params v{{QStringLiteral("nombre"), a.Nombre},
             {QStringLiteral("precio"), RedondeaDecimales(a.Precio, 4)},
             {QStringLiteral("reventa"), RedondeaDecimales(a.PrecioReVenta, 4)},
             {QStringLiteral("vida"), a.TiempoVida},
             {QStringLiteral("fecha"), a.Fecha}};
    // Either branch is a single statement, so no transaction is opened. An update of an Id that no
    // longer exists changes nothing and still returns that Id.
    if (a.Id == 0)
        return insertReturningId(
            cnn,
            QStringLiteral("INSERT INTO Tbl_App_Activos (Nombre, Precio, PrecioReVenta, "
                           "TiempoVida, Fecha) VALUES (:nombre, :precio, :reventa, :vida, "
                           ":fecha) RETURNING Id"),
            v);
    v.insert(QStringLiteral("id"), a.Id);
    execCount(cnn,
              QStringLiteral("UPDATE Tbl_App_Activos SET Nombre = :nombre, Precio = :precio, PrecioReVenta = "
                             ":reventa, TiempoVida = :vida, Fecha = :fecha WHERE Id = :id"),
              v);
    return a.Id;
}

void TPasivos::BorrarActivo(TContexto& ctx, qint64 id) {
    Connection& cnn = ctx.cnn;
    execCount(cnn, QStringLiteral("DELETE FROM Tbl_App_Activos WHERE Id = :id"),
              {{QStringLiteral("id"), id}});
}

QString TPasivos::ConsultaPasivos() {
    return QStringLiteral(
        "SELECT Id, Nombre, Cantidad, Fecha, Saldo FROM Tbl_App_Pasivos ORDER BY Fecha DESC");
}

// The alias Pasivo carries the liability's name and IdPasivo its Id, so code that needs the key
// must read IdPasivo. The subquery gives NULL when the liability was deleted, and the movement is
// still listed.
QString TPasivos::ConsultaMovimientos() {
    return QStringLiteral(
        "SELECT Id, (SELECT Nombre FROM Tbl_App_Pasivos P WHERE P.Id = M.Pasivo) AS Pasivo, "
        "Cantidad, Fecha, Tipo, Saldo, Pasivo AS IdPasivo FROM Tbl_App_MovimientosPasivos M "
        "ORDER BY Fecha DESC");
}

QString TPasivos::ConsultaActivos() {
    return QStringLiteral(
        "SELECT Id, Nombre, Precio, TiempoVida, PrecioReVenta, Fecha FROM Tbl_App_Activos ORDER BY Id");
}

// Gives the fields that Guardar writes; the balance is not among them. The braces fill the struct
// by position, so the values must follow the order of its fields.
std::optional<TPasivo> TPasivos::Pasivo(TContexto& ctx, qint64 id) {
    Connection& cnn = ctx.cnn;
    const auto r =
        first(cnn, QStringLiteral("SELECT Nombre, Cantidad, Fecha FROM Tbl_App_Pasivos WHERE Id = :id"),
              {{QStringLiteral("id"), id}});
    if (!r)
        return std::nullopt;
    return TPasivo{id, text(r->value(0)), r->value(1).toDouble(), r->value(2).toDateTime()};
}

std::optional<TActivo> TPasivos::Activo(TContexto& ctx, qint64 id) {
    Connection& cnn = ctx.cnn;
    const auto r = first(
        cnn,
        QStringLiteral(
            "SELECT Nombre, Precio, TiempoVida, PrecioReVenta, Fecha FROM Tbl_App_Activos WHERE Id = :id"),
        {{QStringLiteral("id"), id}});
    if (!r)
        return std::nullopt;
    TActivo a;
    a.Id = id;
    a.Nombre = text(r->value(0));
    a.Precio = r->value(1).toDouble();
    a.TiempoVida = r->value(2).toInt();
    a.PrecioReVenta = r->value(3).toDouble();
    a.Fecha = r->value(4).toDateTime();
    return a;
}

// Pairs each Id with its name, sorted by name. Two liabilities with the same name stay apart by
// their Id.
QList<std::pair<qint64, QString>> TPasivos::Nombres(TContexto& ctx) {
    Connection& cnn = ctx.cnn;
    QList<std::pair<qint64, QString>> r;
    for (const QSqlRecord& f :
         rows(cnn, QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Pasivos ORDER BY Nombre")))
        r.append({f.value(0).toLongLong(), text(f.value(1))});
    return r;
}

QList<QSqlRecord> TPasivos::FilasPasivos(TContexto& ctx) {
    return rows(ctx.cnn, ConsultaPasivos());
}

// Amounts keep their stored sign here, with payments positive and increases negative, whereas
// Movimiento gives the absolute value.
QList<QSqlRecord> TPasivos::FilasMovimientos(TContexto& ctx) {
    return rows(ctx.cnn, ConsultaMovimientos());
}

QList<QSqlRecord> TPasivos::FilasActivos(TContexto& ctx) {
    return rows(ctx.cnn, ConsultaActivos());
}

#include "finance/Bancos.h"

#include "finance/SaldoFinanzas.h"
#include "platform/core/Clock.h"
#include "platform/db/Reintentos.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

#include <QSqlQuery>
#include <cmath>
#include <stdexcept>

using namespace platform::db;

namespace {

// The one way every writer moves an account's balance.
void moverSaldo(Connection& cnn, const QVariant& cuenta, double cantidad) {
    MoverSaldoFinanzas(cnn, QStringLiteral("Tbl_App_CuentasBancos"),
                       QStringLiteral("Banco || ' - ' || Cuenta"), QStringLiteral("El saldo de la cuenta"),
                       cuenta, cantidad);
}

QVariant nulo(const QVariant& v) {
    return v.isValid() ? v : QVariant(QMetaType::fromType<int>());
}

int revertirDepositos(Connection& cnn, const QString& columna, int clave, const QDateTime& fecha) {
    const Params r{{QStringLiteral("clave"), clave}};
    // `columna` is one of two names fixed below, never user text.
    const QList<QSqlRecord> depositos = rows(
        cnn, QStringLiteral("SELECT Cuenta, Cantidad FROM Tbl_App_Bancos WHERE %1 = :clave").arg(columna), r);
    if (depositos.isEmpty())
        return 0;
    for (const QSqlRecord& d : depositos)
        moverSaldo(cnn, d.value(0), -d.value(1).toDouble());
    execCount(cnn, QStringLiteral("DELETE FROM Tbl_App_Bancos WHERE %1 = :clave").arg(columna), r);
    RegistrarHistorialBancos(cnn, fecha);
    return static_cast<int>(depositos.size());
}

} // namespace

platform::report::Dataset DatosReporte(Connection& cnn, const QString& sql, const Params& p) {
    QSqlQuery q = exec(cnn, sql, p);
    return platform::report::Dataset::fromQuery(q);
}

void RegistrarHistorialBancos(Connection& cnn, const QDateTime& fecha) {
    execCount(
        cnn,
        QStringLiteral("INSERT INTO Tbl_Hist_Bancos (Cuenta, Saldo, Fecha) SELECT Id, Saldo, :fecha FROM "
                       "Tbl_App_CuentasBancos"),
        {{QStringLiteral("fecha"), fecha}});
}

void DepositarEnBanco(Connection& cnn, int cuenta, double cantidad, const QString& concepto,
                      const QDateTime& fecha, const QVariant& recibo, const QVariant& venta) {
    cantidad = MontoValido(cantidad, QStringLiteral("El depósito \"%1\"").arg(concepto));
    // The balance first: one it would pass the cap refuses the deposit before its row is written.
    moverSaldo(cnn, cuenta, cantidad);
    execCount(
        cnn,
        QStringLiteral("INSERT INTO Tbl_App_Bancos (Cuenta, Tipo, Cantidad, Concepto, Fecha, ReciboCredito, "
                       "Venta) VALUES (:cuenta, 2, :cantidad, :concepto, :fecha, :recibo, :venta)"),
        {{QStringLiteral("cuenta"), cuenta},
         {QStringLiteral("cantidad"), cantidad},
         {QStringLiteral("concepto"), concepto},
         {QStringLiteral("fecha"), fecha},
         {QStringLiteral("recibo"), nulo(recibo)},
         {QStringLiteral("venta"), nulo(venta)}});
    RegistrarHistorialBancos(cnn, fecha);
}

int RevertirDepositosRecibo(Connection& cnn, int recibo, const QDateTime& fecha) {
    return revertirDepositos(cnn, QStringLiteral("ReciboCredito"), recibo, fecha);
}

int RevertirDepositosVenta(Connection& cnn, int nota, const QDateTime& fecha) {
    return revertirDepositos(cnn, QStringLiteral("Venta"), nota, fecha);
}

std::optional<QString> TBancos::Validar(TContexto& ctx, const TMovimientoBanco& m) {
    Connection& cnn = ctx.cnn;
    if (m.Cuenta <= 0 ||
        isNull(scalar(cnn, QStringLiteral("SELECT Id FROM Tbl_App_CuentasBancos WHERE Id = :id"),
                      {{QStringLiteral("id"), m.Cuenta}})))
        return QStringLiteral("Elige la cuenta del movimiento, gracias");
    if (!std::isfinite(m.Cantidad) || RedondeaMoneda(m.Cantidad) <= 0 ||
        RedondeaMoneda(m.Cantidad) > MonedaMaxima)
        return QStringLiteral("Escribe la cantidad del movimiento, gracias");
    if (!m.Fecha.isValid())
        return QStringLiteral("Elige la fecha del movimiento, gracias");
    return std::nullopt;
}

qint64 TBancos::GuardarMovimiento(TContexto& ctx, const TMovimientoBanco& m) {
    Connection& cnn = ctx.cnn;
    // Stored as it is told: to the centavo, so the balance adds what the movement shows.
    const double cantidad = RedondeaMoneda(m.Deposito ? m.Cantidad : -m.Cantidad);
    const Params valores{{QStringLiteral("cuenta"), m.Cuenta},
                         {QStringLiteral("tipo"), m.Deposito ? 2 : 1},
                         {QStringLiteral("cantidad"), cantidad},
                         {QStringLiteral("concepto"), m.Concepto},
                         {QStringLiteral("fecha"), m.Fecha}};
    return enDocumentoCon(cnn, [&] {
        // Checked in the transaction: a lost session is opened again before the check reads.
        if (const auto error = Validar(ctx, m))
            throw std::runtime_error(error->toStdString());
        qint64 id = m.Id;
        if (id == 0) {
            id = insertReturningId(
                cnn,
                QStringLiteral("INSERT INTO Tbl_App_Bancos (Cuenta, Tipo, Cantidad, Concepto, Fecha) "
                               "VALUES (:cuenta, :tipo, :cantidad, :concepto, :fecha) RETURNING Id"),
                valores);
        } else {
            const auto viejo =
                first(cnn, QStringLiteral("SELECT Cuenta, Cantidad FROM Tbl_App_Bancos WHERE Id = :id"),
                      {{QStringLiteral("id"), id}});
            if (!viejo)
                throw std::runtime_error("El movimiento ya no existe");
            moverSaldo(cnn, viejo->value(0), -viejo->value(1).toDouble());
            Params p = valores;
            p.insert(QStringLiteral("id"), id);
            execCount(cnn,
                      QStringLiteral(
                          "UPDATE Tbl_App_Bancos SET Cuenta = :cuenta, Tipo = :tipo, Cantidad = :cantidad, "
                          "Concepto = :concepto, Fecha = :fecha WHERE Id = :id"),
                      p);
        }
        moverSaldo(cnn, m.Cuenta, cantidad);
        RegistrarHistorialBancos(cnn, platform::Clock::now());
        return id;
    });
}

void TBancos::BorrarMovimiento(TContexto& ctx, qint64 id) {
    Connection& cnn = ctx.cnn;
    enDocumento(cnn, [&] {
        const auto m =
            first(cnn, QStringLiteral("SELECT Cuenta, Cantidad FROM Tbl_App_Bancos WHERE Id = :id"),
                  {{QStringLiteral("id"), id}});
        if (!m)
            return;
        moverSaldo(cnn, m->value(0), -m->value(1).toDouble());
        execCount(cnn, QStringLiteral("DELETE FROM Tbl_App_Bancos WHERE Id = :id"),
                  {{QStringLiteral("id"), id}});
        RegistrarHistorialBancos(cnn, platform::Clock::now());
    });
}

std::optional<TMovimientoBanco> TBancos::Movimiento(TContexto& ctx, qint64 id) {
    Connection& cnn = ctx.cnn;
    const auto r =
        first(cnn,
              QStringLiteral("SELECT Cuenta, Tipo, Cantidad, Concepto, Fecha FROM Tbl_App_Bancos WHERE "
                             "Id = :id"),
              {{QStringLiteral("id"), id}});
    if (!r)
        return std::nullopt;
    TMovimientoBanco m;
    m.Id = id;
    m.Cuenta = r->value(0).toInt();
    m.Deposito = r->value(1).toInt() != 1;
    m.Cantidad = std::abs(r->value(2).toDouble());
    m.Concepto = text(r->value(3));
    m.Fecha = r->value(4).toDateTime();
    return m;
}

QString TBancos::Consulta(const TFiltroBancos& f) {
    QString sql = QStringLiteral(
        "SELECT a.Tipo, a.Id, (b.Banco || ' - ' || b.Cuenta) AS Cuenta, a.Cantidad, a.Concepto, a.Fecha, "
        "a.Cuenta AS CuentaId FROM Tbl_App_Bancos a LEFT JOIN Tbl_App_CuentasBancos b ON a.Cuenta = b.Id "
        "WHERE 1 = 1");
    if (f.Id)
        sql += QStringLiteral(" AND a.Id = :id");
    if (f.Del && f.Al)
        sql += QStringLiteral(" AND a.Fecha BETWEEN :fecha1 AND :fecha2");
    if (f.Cuenta)
        sql += QStringLiteral(" AND b.Id = :cuenta");
    if (f.De && f.A)
        sql += QStringLiteral(" AND ABS(a.Cantidad) >= :de AND ABS(a.Cantidad) <= :a");
    if (!f.Concepto.isEmpty())
        sql += QStringLiteral(" AND LOWER(a.Concepto) LIKE LOWER(:concepto) ESCAPE '\\'");
    if (f.Tipo == 1 || f.Tipo == 2)
        sql += QStringLiteral(" AND a.Tipo = :tipo");
    return sql;
}

Params TBancos::Parametros(const TFiltroBancos& f) {
    Params p;
    if (f.Id)
        p.insert(QStringLiteral("id"), *f.Id);
    if (f.Del && f.Al) {
        p.insert(QStringLiteral("fecha1"), QDateTime(*f.Del, QTime(0, 0)));
        p.insert(QStringLiteral("fecha2"), QDateTime(*f.Al, QTime(23, 59, 59)));
    }
    if (f.Cuenta)
        p.insert(QStringLiteral("cuenta"), *f.Cuenta);
    if (f.De && f.A) {
        p.insert(QStringLiteral("de"), *f.De);
        p.insert(QStringLiteral("a"), *f.A);
    }
    if (!f.Concepto.isEmpty())
        p.insert(QStringLiteral("concepto"), likePattern(f.Concepto, true));
    if (f.Tipo == 1 || f.Tipo == 2)
        p.insert(QStringLiteral("tipo"), f.Tipo);
    return p;
}

platform::report::ReportData TBancos::DatosMovCuentas(TContexto& ctx, const TFiltroBancos& f,
                                                      const QString& orden) {
    Connection& cnn = ctx.cnn;
    platform::report::ReportData d;
    d.setDataset(QStringLiteral("DSMovimientosCuentas"),
                 DatosReporte(cnn, Consulta(f) + orden, Parametros(f)));
    return d;
}

QString TBancos::Orden(const QString& columna, bool descendente) {
    const QString c = columna.toLower();
    const QString dir = descendente ? QStringLiteral(" DESC") : QString();
    if (c == u"id")
        return QStringLiteral(" ORDER BY a.Id") + dir;
    if (c == u"fecha")
        return QStringLiteral(" ORDER BY a.Fecha") + dir;
    if (c == u"cuenta") // both keys turn, or the banks would stay ascending
        return QStringLiteral(" ORDER BY b.Banco") + dir + QStringLiteral(", b.Cuenta") + dir;
    if (c == u"cantidad")
        return QStringLiteral(" ORDER BY a.Cantidad") + dir;
    if (c == u"concepto")
        return QStringLiteral(" ORDER BY a.Concepto") + dir;
    return {};
}

qint64 TBancos::GuardarCuenta(TContexto& ctx, const QVariantMap& fila) {
    Connection& cnn = ctx.cnn;
    return enDocumentoCon(cnn, [&] {
        qint64 id = fila.value(QStringLiteral("id")).toLongLong();
        const Params p{{QStringLiteral("cuenta"), fila.value(QStringLiteral("cuenta")).toString()},
                       {QStringLiteral("banco"), fila.value(QStringLiteral("banco")).toString()},
                       {QStringLiteral("rfc"), fila.value(QStringLiteral("rfc")).toString()}};
        if (id == 0) {
            id = SiguienteConsecutivo(cnn, 12);
            Params n = p;
            n.insert(QStringLiteral("id"), id);
            execCount(cnn,
                      QStringLiteral(
                          "INSERT INTO Tbl_App_CuentasBancos (Id, Cuenta, Banco, RFC) VALUES (:id, :cuenta, "
                          ":banco, :rfc)"),
                      n);
        } else {
            Params n = p;
            n.insert(QStringLiteral("id"), id);
            execCount(cnn,
                      QStringLiteral(
                          "UPDATE Tbl_App_CuentasBancos SET Cuenta = :cuenta, Banco = :banco, RFC = :rfc "
                          "WHERE Id = :id"),
                      n);
        }
        return id;
    });
}

bool TBancos::BorrarCuenta(TContexto& ctx, qint64 id) {
    Connection& cnn = ctx.cnn;
    execCount(cnn, QStringLiteral("DELETE FROM Tbl_App_CuentasBancos WHERE Id = :id"),
              {{QStringLiteral("id"), id}});
    return true;
}

double TBancos::SaldoTotal(TContexto& ctx) {
    Connection& cnn = ctx.cnn;
    return scalar(cnn, QStringLiteral("SELECT SUM(Saldo) FROM Tbl_App_CuentasBancos")).toDouble();
}

QList<TCuentaBanco> TBancos::Cuentas(Connection& cnn, bool porNumero) {
    QList<TCuentaBanco> r;
    for (const QSqlRecord& c :
         rows(cnn, porNumero ? QStringLiteral("SELECT Id, Cuenta, Banco FROM Tbl_App_CuentasBancos ORDER BY "
                                              "Cuenta, Banco")
                             : QStringLiteral("SELECT Id, Cuenta, Banco FROM Tbl_App_CuentasBancos ORDER BY "
                                              "Banco, Cuenta")))
        r.append({c.value(0).toInt(), text(c.value(1)), text(c.value(2))});
    return r;
}

QString TBancos::ConsultaCuentas() {
    return QStringLiteral(
        "SELECT Id, Cuenta, Banco, Saldo, RFC FROM Tbl_App_CuentasBancos ORDER BY Banco, Cuenta");
}

QList<QSqlRecord> TBancos::Filas(TContexto& ctx, const TFiltroBancos& f, const QString& orden) {
    return rows(ctx.cnn, Consulta(f) + orden, Parametros(f));
}

QList<TCuentaBanco> TBancos::Cuentas(TContexto& ctx, bool porNumero) {
    return Cuentas(ctx.cnn, porNumero);
}

QList<QSqlRecord> TBancos::FilasCuentas(TContexto& ctx) {
    return rows(ctx.cnn, ConsultaCuentas());
}

/*
 * Stores, reads, filters and reports the finance movements and their categories. A movement
 * arrives with positive amounts and a withdrawal flag, is validated, and is written with the sign
 * that the flag gives; reading it for editing removes the sign again. The list and its printed
 * report share one pair of functions, where one writes the SQL for a filter and the other the
 * values for its placeholders, so both must test the same conditions. The ordering is a separate
 * piece of text added after the filter. Saving a movement or a category runs in a transaction,
 * while the deletions are single statements.
 */
#include "finance/MovimientosFinanzas.h"

#include "finance/Bancos.h"
#include "platform/core/Clock.h"
#include "platform/db/Reintentos.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"
#include "shell/TopeDocumento.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace platform::db;

// Gives the text of the first rule broken, or nothing when the movement may be stored. With a bank
// account it also asks the bank's own rules, so it needs the context and may read the database.
std::optional<QString> TMovimientosFinanzas::Validar(TContexto& ctx, const TMovimientoFinanzas& m) {
    if (m.Categoria <= 0)
        return QStringLiteral("Elige la categoría del movimiento, gracias");
    // isfinite comes first because NaN compares false with everything and would slip through the
    // test for negatives. The sign is tested after rounding, so a residue such as -0.001 counts as
    // zero.
    for (const double v : {m.SubTotal, m.IVA, m.Total})
        if (!std::isfinite(v) || RedondeaMoneda(v) < 0)
            return QStringLiteral("Escribe la cantidad del movimiento, gracias");
    // Its subtotal and IVA each within the cap may still sum past it.
    if (const QString tope =
            MotivoTopeDocumento(std::max(m.Total, m.SubTotal + m.IVA), QStringLiteral("del movimiento"));
        !tope.isEmpty())
        return tope;
    // A movement of nothing is a slip of the keyboard, not an expense.
    if (RedondeaMoneda(m.Total) == 0)
        return QStringLiteral("Escribe la cantidad del movimiento, gracias");
    if (!m.Fecha.isValid())
        return QStringLiteral("Elige la fecha del movimiento, gracias");
    // Only a new movement is booked on the bank, so a change skips the bank's rules even if an
    // account is set.
    if (m.Id == 0 && m.CuentaBanco != 0) {
        TMovimientoBanco b;
        b.Cuenta = m.CuentaBanco;
        b.Cantidad = m.Total;
        b.Fecha = m.Fecha;
        if (const auto error = TBancos::Validar(ctx, b))
            return error;
    }
    return std::nullopt;
}

qint64 TMovimientosFinanzas::Guardar(TContexto& ctx, const TMovimientoFinanzas& m) {
    Connection& cnn = ctx.cnn;
    // The sign is applied to the three amounts alike: a withdrawal of 100 plus 16 IVA is stored as
    // -100, -16 and -116 with Tipo 1, and a deposit keeps them positive with Tipo 2.
    const double signo = m.Retiro ? -1 : 1;
    // To the centavo, as every amount of money is stored.
    const double total = RedondeaMoneda(signo * m.Total);
    const Params valores{{QStringLiteral("titulo"), m.Titulo},
                         {QStringLiteral("categoria"), m.Categoria},
                         {QStringLiteral("cantidad"), total},
                         {QStringLiteral("tipo"), m.Retiro ? 1 : 2},
                         {QStringLiteral("descripcion"), m.Descripcion},
                         {QStringLiteral("fecha"), m.Fecha},
                         {QStringLiteral("iva"), RedondeaMoneda(signo * m.IVA)},
                         {QStringLiteral("subtotal"), RedondeaMoneda(signo * m.SubTotal)}};
    return enDocumentoCon(cnn, [&] {
        // Checked in the transaction: a lost session is opened again before the check reads.
        if (const auto error = Validar(ctx, m))
            throw std::runtime_error(error->toStdString());
        // A copy, because the update adds an "id" value that the insert has no placeholder for.
        Params p = valores;
        qint64 id = m.Id;
        if (id == 0) {
            id = insertReturningId(
                cnn,
                QStringLiteral(
                    "INSERT INTO Tbl_App_MovimientosFinanzas (Titulo, Categoria, Cantidad, Tipo, "
                    "Descripcion, "
                    "Fecha, IVA, SubTotal) VALUES (:titulo, :categoria, :cantidad, :tipo, :descripcion, "
                    ":fecha, :iva, :subtotal) RETURNING Id"),
                p);
            if (m.CuentaBanco != 0) {
                TMovimientoBanco b;
                b.Cuenta = m.CuentaBanco;
                // The bank movement takes the positive amount, and the direction goes in Deposito
                // instead of in the sign.
                b.Deposito = !m.Retiro;
                b.Cantidad = m.Total;
                // Title "Luz" and description "Marzo" give the concept "Luz-Marzo". The dash stays
                // even when the description is empty.
                b.Concepto = m.Titulo + u'-' + m.Descripcion;
                b.Fecha = m.Fecha;
                TBancos::GuardarMovimiento(ctx, b);
            }
        } else {
            p.insert(QStringLiteral("id"), id);
            // No row changed means the movement was deleted in the meantime. The exception tells
            // the user so, where a silent return would look like a successful save.
            if (execCount(
                    cnn,
                    QStringLiteral(
                        "UPDATE Tbl_App_MovimientosFinanzas SET Titulo = :titulo, Categoria = :categoria, "
                        "Cantidad = :cantidad, Tipo = :tipo, Descripcion = :descripcion, Fecha = :fecha, "
                        "IVA = :iva, SubTotal = :subtotal WHERE Id = :id"),
                    p) == 0)
                throw std::runtime_error("El movimiento ya no existe");
        }
        return id;
    });
}

void TMovimientosFinanzas::Borrar(TContexto& ctx, qint64 id) {
    Connection& cnn = ctx.cnn;
    // The count is ignored, so deleting an Id that is already gone is not an error.
    execCount(cnn, QStringLiteral("DELETE FROM Tbl_App_MovimientosFinanzas WHERE Id = :id"),
              {{QStringLiteral("id"), id}});
}

// Gives the movement in the form that Guardar takes, so it can be edited and saved back: a stored
// -116 comes out as 116 with Retiro set. CuentaBanco stays 0, as the query reads no account. An
// unknown Id gives nothing.
std::optional<TMovimientoFinanzas> TMovimientosFinanzas::Movimiento(TContexto& ctx, qint64 id) {
    Connection& cnn = ctx.cnn;
    const auto r =
        first(cnn,
              QStringLiteral("SELECT Titulo, Categoria, Tipo, SubTotal, IVA, Cantidad, Descripcion, Fecha "
                             "FROM Tbl_App_MovimientosFinanzas WHERE Id = :id"),
              {{QStringLiteral("id"), id}});
    if (!r)
        return std::nullopt;
    TMovimientoFinanzas m;
    m.Id = id;
    m.Titulo = text(r->value(0));
    m.Categoria = r->value(1).toInt();
    // Any Tipo other than 1, NULL included, reads as a deposit.
    m.Retiro = r->value(2).toInt() == 1;
    m.SubTotal = std::abs(r->value(3).toDouble());
    m.IVA = std::abs(r->value(4).toDouble());
    m.Total = std::abs(r->value(5).toDouble());
    m.Descripcion = text(r->value(6));
    m.Fecha = r->value(7).toDateTime();
    return m;
}

// Writes placeholders only and never the filter's values; Parametros supplies those under the same
// names. A condition changed here has to change there too, or a placeholder is left without its
// value.
QString TMovimientosFinanzas::Consulta(const TFiltroFinanzas& f) {
    // WHERE 1 = 1 lets each condition below start with AND, whichever of them are present. The
    // LEFT JOIN keeps movements whose category no longer exists, with an empty category name.
    QString sql = QStringLiteral(
        "SELECT a.Id, a.Titulo, a.Fecha, b.Id AS CateId, b.Categoria, a.Cantidad, a.Descripcion, a.Tipo, "
        "a.SubTotal, a.IVA FROM Tbl_App_MovimientosFinanzas a LEFT JOIN Tbl_App_CategoriasFinanzas b ON "
        "a.Categoria = b.Id WHERE 1 = 1");
    if (f.Id)
        sql += QStringLiteral(" AND a.Id = :id");
    // Both sides are lowered so that case does not matter, and ESCAPE makes the backslash the
    // character that turns a wildcard into plain text.
    if (!f.Titulo.isEmpty())
        sql += QStringLiteral(" AND LOWER(a.Titulo) LIKE LOWER(:titulo) ESCAPE '\\'");
    // The dates work as a pair: with only one of them set, no date condition is added. The amount
    // range below follows the same rule.
    if (f.Del && f.Al)
        sql += QStringLiteral(" AND a.Fecha BETWEEN :fecha1 AND :fecha2");
    if (f.Categorias) {
        // One bound parameter per ticked category; none ticked matches nothing.
        QStringList marcas;
        for (qsizetype i = 0; i < f.Categorias->size(); ++i)
            marcas << QStringLiteral(":cat%1").arg(i);
        // Categories 4 and 7 give "a.Categoria IN (:cat0, :cat1)". The empty list needs its own
        // false condition because "IN ()" is not valid standard SQL.
        sql += marcas.isEmpty() ? QStringLiteral(" AND 1 = 0")
                                : QStringLiteral(" AND a.Categoria IN (%1)").arg(marcas.join(u", "));
    }
    // Expenses are stored negative, so the range compares absolute values: from 100 to 200 finds
    // both a deposit of 150 and an expense stored as -150.
    if (f.De && f.A)
        sql += QStringLiteral(" AND ABS(a.Cantidad) >= :de AND ABS(a.Cantidad) <= :a");
    if (!f.Descripcion.isEmpty())
        sql += QStringLiteral(" AND LOWER(a.Descripcion) LIKE LOWER(:descripcion) ESCAPE '\\'");
    if (f.Tipo == 1 || f.Tipo == 2)
        sql += QStringLiteral(" AND a.Tipo = :tipo");
    return sql;
}

// Mirrors the conditions of Consulta one by one, so that each placeholder written there finds its
// value here.
Params TMovimientosFinanzas::Parametros(const TFiltroFinanzas& f) {
    Params p;
    if (f.Id)
        p.insert(QStringLiteral("id"), *f.Id);
    if (!f.Titulo.isEmpty())
        p.insert(QStringLiteral("titulo"), likePattern(f.Titulo, true));
    if (f.Del && f.Al) {
        // BETWEEN includes both ends, so the range runs from midnight of the first day to 23:59:59
        // of the last. The same date in both gives that whole day.
        p.insert(QStringLiteral("fecha1"), QDateTime(*f.Del, QTime(0, 0)));
        p.insert(QStringLiteral("fecha2"), QDateTime(*f.Al, QTime(23, 59, 59)));
    }
    if (f.Categorias)
        for (qsizetype i = 0; i < f.Categorias->size(); ++i)
            p.insert(QStringLiteral("cat%1").arg(i), f.Categorias->at(i));
    if (f.De && f.A) {
        p.insert(QStringLiteral("de"), *f.De);
        p.insert(QStringLiteral("a"), *f.A);
    }
    if (!f.Descripcion.isEmpty())
        p.insert(QStringLiteral("descripcion"), likePattern(f.Descripcion, true));
    if (f.Tipo == 1 || f.Tipo == 2)
        p.insert(QStringLiteral("tipo"), f.Tipo);
    return p;
}

// Translates a grid field into an ORDER BY. Column names cannot be bound as parameters, so only
// the names in this list reach the SQL: "Fecha" descending gives " ORDER BY a.Fecha DESC", and an
// unlisted field such as "iva" gives empty text and no ordering. The leading space matters, since
// callers append the result directly to Consulta.
QString TMovimientosFinanzas::Orden(const QString& columna, bool descendente) {
    static const QList<std::pair<QString, QString>> columnas{
        {QStringLiteral("id"), QStringLiteral("a.Id")},
        {QStringLiteral("titulo"), QStringLiteral("a.Titulo")},
        {QStringLiteral("fecha"), QStringLiteral("a.Fecha")},
        {QStringLiteral("categoria"), QStringLiteral("b.Categoria")},
        {QStringLiteral("cantidad"), QStringLiteral("a.Cantidad")},
        {QStringLiteral("descripcion"), QStringLiteral("a.Descripcion")}};
    for (const auto& [nombre, expr] : columnas)
        if (nombre == columna.toLower())
            return QStringLiteral(" ORDER BY ") + expr + (descendente ? QStringLiteral(" DESC") : QString());
    return {};
}

QString TMovimientosFinanzas::ConsultaComprobante() {
    return QStringLiteral(
        "SELECT a.*, b.Categoria AS Catnom, CASE WHEN a.Tipo = 1 THEN 'Retiro' ELSE 'Depósito' END AS "
        "Tiporet "
        "FROM Tbl_App_MovimientosFinanzas a LEFT JOIN Tbl_App_CategoriasFinanzas b ON a.Categoria = b.Id "
        "WHERE a.Id = :id");
}

// Uses the same query and values as Filas, so the print matches the screen when given the same
// filter and order. `orden` enters the SQL as plain text, so it must be an answer of Orden or a
// fixed string, never typed input.
platform::report::ReportData TMovimientosFinanzas::DatosEgresos(TContexto& ctx, const TFiltroFinanzas& f,
                                                                const QString& orden) {
    Connection& cnn = ctx.cnn;
    platform::report::ReportData d;
    d.setDataset(QStringLiteral("DSMovimientosEgresos"),
                 DatosReporte(cnn, Consulta(f) + orden, Parametros(f)));
    return d;
}

platform::report::ReportData TMovimientosFinanzas::DatosComprobante(TContexto& ctx, qint64 id) {
    Connection& cnn = ctx.cnn;
    platform::report::ReportData d;
    d.setDataset(QStringLiteral("DSMovimientos"),
                 DatosReporte(cnn, ConsultaComprobante(), {{QStringLiteral("id"), id}}));
    // A second dataset beside the movement, read without parameters and independent of the Id.
    d.setDataset(QStringLiteral("frxDBDataset2"),
                 DatosReporte(cnn, QStringLiteral("SELECT * FROM View_App_Datos")));
    return d;
}

QString TMovimientosFinanzas::ConsultaCategorias() {
    return QStringLiteral("SELECT Id, Categoria FROM Tbl_App_CategoriasFinanzas ORDER BY Categoria");
}

TListaIds TMovimientosFinanzas::Categorias(Connection& cnn) {
    return LeeListaIds(cnn, ConsultaCategorias());
}

TListaIds TMovimientosFinanzas::Categorias(TContexto& ctx) {
    return Categorias(ctx.cnn);
}

// The map's keys are case-sensitive and must be lower case. A row without "id" reads as 0 and is
// stored as a new category.
qint64 TMovimientosFinanzas::GuardarCategoria(TContexto& ctx, const QVariantMap& fila) {
    Connection& cnn = ctx.cnn;
    return enDocumentoCon(cnn, [&] {
        qint64 id = fila.value(QStringLiteral("id")).toLongLong();
        const QString categoria = fila.value(QStringLiteral("categoria")).toString();
        if (id == 0) {
            // The counter advances in the same transaction as the insert that uses its number.
            id = SiguienteConsecutivo(cnn, 9);
            execCount(cnn,
                      QStringLiteral(
                          "INSERT INTO Tbl_App_CategoriasFinanzas (Id, Categoria) VALUES (:id, :categoria)"),
                      {{QStringLiteral("id"), id}, {QStringLiteral("categoria"), categoria}});
        } else {
            // The count is not checked: an Id that no longer exists changes nothing, and the same
            // Id is returned.
            execCount(
                cnn,
                QStringLiteral("UPDATE Tbl_App_CategoriasFinanzas SET Categoria = :categoria WHERE Id = :id"),
                {{QStringLiteral("id"), id}, {QStringLiteral("categoria"), categoria}});
        }
        return id;
    });
}

bool TMovimientosFinanzas::BorrarCategoria(TContexto& ctx, qint64 id) {
    Connection& cnn = ctx.cnn;
    execCount(cnn, QStringLiteral("DELETE FROM Tbl_App_CategoriasFinanzas WHERE Id = :id"),
              {{QStringLiteral("id"), id}});
    // Always true when reached; a failure leaves as an exception from the statement above.
    return true;
}

QList<QSqlRecord> TMovimientosFinanzas::Filas(TContexto& ctx, const TFiltroFinanzas& f,
                                              const QString& orden) {
    return rows(ctx.cnn, Consulta(f) + orden, Parametros(f));
}

QList<QSqlRecord> TMovimientosFinanzas::FilasCategorias(TContexto& ctx) {
    return rows(ctx.cnn, ConsultaCategorias());
}

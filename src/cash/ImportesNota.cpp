/*
 * Keeps a note's stored amounts in step with its lines, and works out how much its credit falls
 * when the note is reduced. Both functions use the caller's connection.
 */
#include "cash/ImportesNota.h"

#include "platform/db/Sql.h"
#include "shell/Redondeo.h"

#include <QSqlRecord>
#include <algorithm>

using namespace platform::db;

void RecalculaImportesNota(Connection& cnn, const QVariant& nota) {
    const Params n{{QStringLiteral("nota"), nota}};
    // An aggregate without GROUP BY yields one row even for a note with no lines, and COALESCE
    // makes its sums 0.
    const auto sumas =
        first(cnn,
              QStringLiteral("SELECT COALESCE(SUM(SubTotalIVA), 0), COALESCE(SUM(TotalIVA), 0), "
                             "COALESCE(SUM(TotalIEPS), 0), COALESCE(SUM(TotalISH), 0) FROM "
                             "Tbl_App_Kardex WHERE Saldo = :nota"),
              n);
    exec(cnn,
         QStringLiteral("UPDATE Tbl_App_Saldos SET SubTotal = :subtotal, TotalIVA = :iva, TotalIEPS = :ieps, "
                        "TotalISH = :ish WHERE Id = :nota"),
         {{QStringLiteral("subtotal"), RedondeaMoneda(sumas->value(0).toDouble())},
          {QStringLiteral("iva"), RedondeaMoneda(sumas->value(1).toDouble())},
          {QStringLiteral("ieps"), RedondeaMoneda(sumas->value(2).toDouble())},
          {QStringLiteral("ish"), RedondeaMoneda(sumas->value(3).toDouble())},
          {QStringLiteral("nota"), nota}});
}

// Scales baja by credito / antes, all in centavos. With antes 10000, credito 11000 and baja 2500
// the result is 2750.
qint64 BajaCreditoNota(Connection& cnn, const QVariant& nota, qint64 antes, qint64 baja) {
    baja = std::max<qint64>(0, baja);
    const auto c =
        first(cnn,
              QStringLiteral(
                  "SELECT COALESCE(SUM(C.Cantidad), 0), COUNT(C.Id), COUNT(C.CantidadFacturada), (SELECT "
                  "COUNT(*) FROM Tbl_App_Saldos S WHERE S.UUIDFactura = (SELECT N.UUIDFactura FROM "
                  "Tbl_App_Saldos N WHERE N.Id = :saldo)) FROM Tbl_App_Credito C WHERE C.Documento = "
                  ":saldo"),
              {{QStringLiteral("saldo"), nota}});
    // Scaling needs exactly one credit row, with CantidadFacturada set, and an invoice held by
    // this note alone. A null UUIDFactura matches nothing, counts 0 and returns baja unscaled.
    if (!c || antes <= 0 || c->value(1).toInt() != 1 || c->value(2).toInt() != 1 || c->value(3).toInt() != 1)
        return baja;
    const qint64 credito = qRound64(RedondeaMoneda(c->value(0).toDouble()) * 100);
    if (credito <= 0 || credito == antes)
        return baja;
    // Rounded to the centavo, halves away from zero, on whole centavos.
    return (2 * baja * credito + antes) / (2 * antes);
}

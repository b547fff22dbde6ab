#include "shell/CreditosFacturados.h"

#include "platform/db/Sql.h"
#include "shell/Redondeo.h"

#include <QSqlRecord>

using namespace platform::db;

namespace {

// The invoiced credits that lack what their invoice took.
const QString kSinCantidadFacturada =
    QStringLiteral("FROM Tbl_App_Credito C JOIN Tbl_App_Saldos S ON S.Id = C.Documento WHERE "
                   "C.CantidadFacturada IS NULL AND COALESCE(S.Factura, '0') <> '0' AND S.FechaFactura IS "
                   "NOT NULL");

} // namespace

bool FaltaCantidadFacturada(Connection& cnn) {
    return first(cnn, "SELECT 1 " + kSinCantidadFacturada + " LIMIT 1").has_value();
}

void CompletaCantidadFacturada(Connection& cnn) {
    const QList<QSqlRecord> creditos = rows(
        cnn, QStringLiteral("SELECT C.Id, C.Documento, C.Cantidad, S.Factura, COALESCE(S.SerieFactura, ''), "
                            "COALESCE(S.UUIDFactura, ''), (SELECT COUNT(*) FROM Tbl_App_Credito X "
                            "WHERE X.Documento = C.Documento) ") +
                 kSinCantidadFacturada);
    for (const QSqlRecord& c : creditos) {
        const Params nota{{QStringLiteral("nota"), c.value(1)}};
        const QString uuid = text(c.value(5));
        // The notes of its invoice: by UUID, or by series and folio where the UUID was not kept.
        const int notas =
            uuid.isEmpty()
                ? scalar(cnn,
                         QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos WHERE Factura = :folio AND "
                                        "COALESCE(SerieFactura, '') = :serie"),
                         {{QStringLiteral("folio"), text(c.value(3))},
                          {QStringLiteral("serie"), text(c.value(4))}})
                      .toInt()
                : scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos WHERE UUIDFactura = :uuid"),
                         {{QStringLiteral("uuid"), uuid}})
                      .toInt();
        const int pagosAntes =
            scalar(cnn,
                   QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexCredito WHERE Documento = :nota AND "
                                  "Fecha < (SELECT FechaFactura FROM Tbl_App_Saldos WHERE Id = :nota)"),
                   nota)
                .toInt();
        QVariant facturada;
        if (notas == 1 && c.value(6).toInt() == 1 && pagosAntes == 0)
            facturada =
                scalar(cnn,
                       QStringLiteral("SELECT MAX(Total) FROM Tbl_App_SaldosCFDI WHERE Folio = :folio AND "
                                      "COALESCE(Serie, '') = :serie"),
                       {{QStringLiteral("folio"), text(c.value(3)).trimmed().toLongLong()},
                        {QStringLiteral("serie"), text(c.value(4))}});
        // Goods given back since the invoice lowered the credit, not the invoice. Discounts are
        // recorded only since the invoiced amount is kept: a credit without it has none to add.
        if (facturada.isNull() && c.value(6).toInt() == 1)
            facturada =
                c.value(2).toDouble() +
                scalar(cnn,
                       QStringLiteral("SELECT COALESCE(SUM(Subtotal), 0) FROM Tbl_App_KardexDevolucionesInv "
                                      "WHERE Saldo = :nota AND Fecha >= (SELECT FechaFactura FROM "
                                      "Tbl_App_Saldos WHERE Id = :nota)"),
                       nota)
                    .toDouble();
        if (facturada.isNull())
            facturada = c.value(2);
        exec(cnn, QStringLiteral("UPDATE Tbl_App_Credito SET CantidadFacturada = :facturada WHERE Id = :id"),
             {{QStringLiteral("facturada"), RedondeaMoneda(facturada.toDouble())},
              {QStringLiteral("id"), c.value(0)}});
    }
}

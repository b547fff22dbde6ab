#include "shell/CreditosFacturados.h"

#include "platform/db/Sql.h"
#include "shell/Redondeo.h"

#include <QSqlRecord>
#include <cstdlib>
#include <optional>

using namespace platform::db;

namespace {

// The invoiced credits that lack what their invoice took: those of a note on an invoice, and
// those of a note whose invoice was cancelled and none took it since (the same rows
// facturaDeNota finds an invoice for, so that nothing is left pending for good).
const QString kSinCantidadFacturada = QStringLiteral(
    "FROM Tbl_App_Credito C JOIN Tbl_App_Saldos S ON S.Id = C.Documento WHERE C.CantidadFacturada IS NULL "
    "AND ((COALESCE(NULLIF(TRIM(S.Factura), ''), '0') <> '0' AND S.FechaFactura IS NOT NULL) OR "
    "(COALESCE(NULLIF(TRIM(S.Factura), ''), '0') = '0' AND EXISTS (SELECT 1 FROM "
    "Tbl_App_SaldosFacturasCanceladas A WHERE A.Id = C.Documento AND COALESCE(A.Factura, '0') <> '0' AND "
    "A.FechaFactura IS NOT NULL)))");

// The invoice a note is on: its folio, series, UUID and date.
struct FacturaDeNota {
    QString Folio, Serie, Uuid;
    QVariant Fecha;
    bool Cancelada = false;
};

qint64 centavos(double v) {
    return qRound64(RedondeaMoneda(v) * 100);
}

// The note's invoice, or, when its invoice was cancelled and none took it since, the last one it
// was on as the cancellation archived it: its credit still owes in that invoice's terms.
std::optional<FacturaDeNota> facturaDeNota(Connection& cnn, const QSqlRecord& c) {
    const QString folio = text(c.value(3)).trimmed();
    if (!folio.isEmpty() && folio != QLatin1String("0"))
        return c.value(7).isNull()
                   ? std::nullopt
                   : std::optional<FacturaDeNota>({folio, text(c.value(4)), text(c.value(5)), c.value(7)});
    const auto archivada = first(
        cnn,
        QStringLiteral("SELECT Factura, COALESCE(SerieFactura, ''), COALESCE(UUIDFactura, ''), FechaFactura "
                       "FROM Tbl_App_SaldosFacturasCanceladas WHERE Id = :nota AND COALESCE(Factura, '0') "
                       "<> '0' AND FechaFactura IS NOT NULL ORDER BY FechaCancelacion DESC"),
        {{QStringLiteral("nota"), c.value(1)}});
    if (!archivada)
        return std::nullopt;
    return FacturaDeNota{text(archivada->value(0)).trimmed(), text(archivada->value(1)),
                         text(archivada->value(2)), archivada->value(3), true};
}

} // namespace

bool FaltaCantidadFacturada(Connection& cnn) {
    return first(cnn, "SELECT 1 " + kSinCantidadFacturada + " LIMIT 1").has_value();
}

void CompletaCantidadFacturada(Connection& cnn) {
    const QList<QSqlRecord> creditos = rows(
        cnn, QStringLiteral("SELECT C.Id, C.Documento, C.Cantidad, S.Factura, COALESCE(S.SerieFactura, ''), "
                            "COALESCE(S.UUIDFactura, ''), (SELECT COUNT(*) FROM Tbl_App_Credito X "
                            "WHERE X.Documento = C.Documento), S.FechaFactura, C.Saldo ") +
                 kSinCantidadFacturada);
    for (const QSqlRecord& c : creditos) {
        const auto f = facturaDeNota(cnn, c);
        if (!f)
            continue;
        const Params nota{{QStringLiteral("nota"), c.value(1)}, {QStringLiteral("fecha"), f->Fecha}};
        const Params clave{{QStringLiteral("folio"), f->Folio}, {QStringLiteral("serie"), f->Serie}};
        // The notes of its invoice: by UUID, or by series and folio where the UUID was not kept;
        // those of a cancelled one as its cancellation archived them.
        const QString notasDe = f->Cancelada ? QStringLiteral("SELECT COUNT(DISTINCT Id) FROM "
                                                              "Tbl_App_SaldosFacturasCanceladas WHERE ")
                                             : QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos WHERE ");
        const int notas =
            f->Uuid.isEmpty()
                ? scalar(cnn,
                         notasDe + QStringLiteral("Factura = :folio AND COALESCE(SerieFactura, '') = :serie"),
                         clave)
                      .toInt()
                : scalar(cnn, notasDe + QStringLiteral("UUIDFactura = :uuid"),
                         {{QStringLiteral("uuid"), f->Uuid}})
                      .toInt();
        const int pagosAntes =
            scalar(
                cnn,
                QStringLiteral(
                    "SELECT COUNT(*) FROM Tbl_App_KardexCredito WHERE Documento = :nota AND Fecha < :fecha"),
                nota)
                .toInt();
        const Params factura{{QStringLiteral("folio"), f->Folio.toLongLong()},
                             {QStringLiteral("serie"), f->Serie}};
        QVariant facturada;
        if (notas == 1 && c.value(6).toInt() == 1 && pagosAntes == 0) {
            const auto fila =
                first(cnn,
                      QStringLiteral("SELECT Total, COALESCE(IVARetenido, 0) + COALESCE(ISRRetenido, 0) "
                                     "FROM Tbl_App_SaldosCFDI WHERE Folio = :folio AND "
                                     "COALESCE(Serie, '') = :serie ORDER BY Total DESC"),
                      factura);
            if (fila) {
                facturada = fila->value(0);
                // A credit its invoice left at the charge, its withholdings on (as a 3.2 invoice
                // once did), drops to the invoice's total as the store now lowers it, while what
                // was paid leaves room for it; otherwise it owed the charge, and its receipts go
                // over the invoice in proportion.
                const qint64 cantidad = centavos(c.value(2).toDouble()),
                             saldo = centavos(c.value(8).toDouble());
                const qint64 total = centavos(facturada.toDouble()),
                             retenido = centavos(fila->value(1).toDouble());
                const qint64 exceso = cantidad - total;
                if (exceso > 0 && retenido > 0 && std::abs(exceso - retenido) <= 1 && saldo >= exceso)
                    exec(
                        cnn,
                        QStringLiteral(
                            "UPDATE Tbl_App_Credito SET Cantidad = :cantidad, Saldo = :saldo WHERE Id = :id"),
                        {{QStringLiteral("cantidad"), static_cast<double>(total) / 100},
                         {QStringLiteral("saldo"), static_cast<double>(saldo - exceso) / 100},
                         {QStringLiteral("id"), c.value(0)}});
                else if (exceso > 1)
                    facturada = QVariant();
            }
        }
        // Goods given back since the invoice lowered the credit, not the invoice. Discounts are
        // recorded only since the invoiced amount is kept: a credit without it has none to add.
        if (facturada.isNull() && c.value(6).toInt() == 1)
            facturada =
                c.value(2).toDouble() +
                scalar(cnn,
                       QStringLiteral("SELECT COALESCE(SUM(Subtotal), 0) FROM Tbl_App_KardexDevolucionesInv "
                                      "WHERE Saldo = :nota AND Fecha >= :fecha"),
                       nota)
                    .toDouble();
        if (facturada.isNull())
            facturada = c.value(2);
        exec(cnn, QStringLiteral("UPDATE Tbl_App_Credito SET CantidadFacturada = :facturada WHERE Id = :id"),
             {{QStringLiteral("facturada"), RedondeaMoneda(facturada.toDouble())},
              {QStringLiteral("id"), c.value(0)}});
    }
}

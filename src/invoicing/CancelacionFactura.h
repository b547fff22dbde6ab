#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class TContexto;

// What the cancellation service needs of one stamped document, read from its stored record.
struct TFacturaACancelar {
    QString Serie, Folio, UUID, RFCReceptor;
    QString Tipo = QStringLiteral("I"); // "I" income invoice, "P" payment receipt
    double Total = 0;                   // 0 for a payment receipt
};

// The stored stamp of invoice `serie`/`folio` (a payment receipt has no series and a folio like
// "16P"), keyed by both so a number repeated in another series is never taken. The receiver and
// the total come from the stamped document itself. nullopt when no record holds a UUID: such a
// document cannot be cancelled.
std::optional<TFacturaACancelar> LeeFacturaACancelar(TContexto& ctx, const QString& serie,
                                                     const QString& folio);

// The series of the notes still linked to invoice `folio`, sorted; empty when none is.
QStringList SeriesDeFactura(TContexto& ctx, const QString& folio);

// After the service confirmed the cancellation of payment receipt `folio`: its payments are
// copied to the archive and unlinked, so they can be receipted again. One transaction; gives the
// number of payments freed.
int ArchivaPagoCancelado(TContexto& ctx, const QString& folio);

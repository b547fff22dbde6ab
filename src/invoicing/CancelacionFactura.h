#pragma once

#include "invoicing/AvanceTimbrado.h"
#include "invoicing/NubeTimbrado.h"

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

// What came of one cancellation.
struct TCancelacion {
    QString Error;                   // nothing could be sent or read back: why
    TResultadoCancelacion Respuesta; // the service's answer when Error is empty
    QString ErrorArchivo;            // confirmed, but its records are not archived yet: why
    bool Cancelada() const {
        return Error.isEmpty() && Respuesta.Resultado == TResultadoCancelacion::Tipo::Cancelada;
    }
};

// Cancels stored document `f` at the authority with SAT's `motivo` ("02") and, for "01", the
// UUID that replaces it, signed with the issuer's key and certificate of the settings. `avance`
// sees each step and the exchange without its secrets. Once the authority confirms it, the
// document's records are archived (ArchivaCancelacion). `archivoCA`: certificates the service is
// checked against, when not the system's.
TCancelacion CancelaFactura(TContexto& ctx, const TFacturaACancelar& f, const QString& motivo,
                            const QString& relacionado, TAvanceTimbrado* avance,
                            const QString& archivoCA = {});

// The records of cancelled document `f` copied to the archive and freed, in one transaction:
// the notes of an invoice, the payments of a payment receipt. Throws platform::db::DbError.
void ArchivaCancelacion(TContexto& ctx, const TFacturaACancelar& f);

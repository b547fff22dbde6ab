#pragma once

#include <QString>

// What a stamped invoice says of itself and of its stamp.
struct TTimbreFiscal {
    QString Fecha, NoCertificado; // of the invoice
    QString Version, UUID, FechaTimbrado, RfcProvCertif, Leyenda, SelloCFD, NoCertificadoSAT, SelloSAT;
    // ||Version|UUID|FechaTimbrado|RfcProvCertif|[Leyenda|]SelloCFD|NoCertificadoSAT||; a 1.0
    // stamp (of a 3.2 invoice) has no provider RFC nor legend: ||1.0|UUID|FechaTimbrado|selloCFD|
    // noCertificadoSAT||.
    QString CadenaOriginal() const;
};

// Reads the stamped text, a 4.0 invoice with its stamp 1.1 or a 3.2 one with its stamp 1.0;
// throws EFactura when it holds no stamp.
TTimbreFiscal LeeTimbreFiscal(const QString& timbrado);
// The stamp's UUID of a stamped text; empty when it holds no stamp.
QString UUIDTimbrado(const QString& timbrado);

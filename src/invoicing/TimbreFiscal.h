#pragma once

#include <QString>

// What a stamped invoice says of itself and of its stamp.
struct TTimbreFiscal {
    QString Fecha, NoCertificado; // of the invoice
    QString Version, UUID, FechaTimbrado, RfcProvCertif, Leyenda, SelloCFD, NoCertificadoSAT, SelloSAT;
    // ||Version|UUID|FechaTimbrado|RfcProvCertif|[Leyenda|]SelloCFD|NoCertificadoSAT||
    QString CadenaOriginal() const;
};

// Reads the stamped text; throws EFactura when it holds no stamp.
TTimbreFiscal LeeTimbreFiscal(const QString& timbrado);
// The stamp's UUID of a stamped text; empty when it holds no stamp.
QString UUIDTimbrado(const QString& timbrado);

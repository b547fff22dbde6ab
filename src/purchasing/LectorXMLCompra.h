#pragma once

#include "platform/db/Connection.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Drops the control characters an XML parser refuses, keeping TAB, line feed and carriage return.
QString QuitarCaracteresDeControl(const QString& texto);
// What suppliers' systems leave in their files: byte-order marks, encoded line breaks inside
// values, runs of blanks and control characters.
QString LimpiarTextoXML(const QString& texto);

// One concept of a supplier's invoice, its numbers as the file writes them.
struct TConceptoXML {
    QString NoIdentificacion;
    QString Cantidad;
    QString ValorUnitario;
};

// The concepts of an invoice, or the parser's complaint when the file was refused.
struct TLecturaXML {
    QList<TConceptoXML> Conceptos;
    QString Error;
    explicit operator bool() const { return Error.isEmpty(); }
};

// Reads the concepts of a CFDI 3.3 or 4.0 file: cleaned, then parsed without loading DTDs,
// expanding entities or touching the network. A file declaring a DTD is refused, since an
// invoice never has one. A root other than the invoice gives no concepts.
TLecturaXML LeerConceptosXML(const QByteArray& contenido);

// How an invoice's `NoIdentificacion` names a product.
enum class TCodigoXML { Proveedor, Interno, Barras };

// The active product the code names, by that key alone.
std::optional<int> ProductoDeConcepto(platform::db::Connection& cnn, const QString& codigo, TCodigoXML como);

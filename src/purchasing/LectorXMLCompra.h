#pragma once

#include "platform/db/Connection.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Drops the control characters an XML parser refuses, keeping TAB, line feed and carriage return.
QString QuitarCaracteresDeControl(const QString& texto);
// What suppliers' systems leave in their files: byte-order marks, encoded line breaks inside
// values, runs of blanks and control characters. One pass, so a large file costs its length.
QString LimpiarTextoXML(const QString& texto);

// The largest file read: an invoice of thousands of concepts is far smaller.
inline constexpr qint64 kTamanoMaximoXML = 50LL * 1024 * 1024;
// The most a concept may count and cost, so that its line's amounts fit the money columns (15
// whole digits).
inline constexpr double kCantidadMaximaXML = 1e6;
inline constexpr double kValorUnitarioMaximoXML = 1e9;

// How far a reading went, `hechos` of `total`; false stops it.
using TAvanceXML = std::function<bool(qint64 hechos, qint64 total)>;

// One concept of a supplier's invoice, its numbers as the file writes them.
struct TConceptoXML {
    QString NoIdentificacion;
    QString Cantidad;
    QString ValorUnitario;
};

// The concepts of an invoice, or why the file was refused. A reading stopped by its caller is
// `Cancelada`, with nothing to tell.
struct TLecturaXML {
    QList<TConceptoXML> Conceptos;
    QString Error;
    bool Cancelada = false;
    explicit operator bool() const { return Error.isEmpty() && !Cancelada; }
};

// Reads the concepts of an income invoice, CFDI 4.0, 3.3 or 3.2 (whose attributes are written
// in lower case): cleaned, then parsed without loading DTDs, expanding entities or touching the
// network. Refused with a message: a file that is not XML or declares a DTD (an invoice never
// has one), a root that is not the invoice, a document of another type than income (a payment
// receipt, a credit note), and a concept with a negative quantity, with no or a negative unit
// value, or beyond the bounds above.
TLecturaXML LeerConceptosXML(const QByteArray& contenido, const TAvanceXML& avance = {});
// The same for a file, refused above kTamanoMaximoXML before it is read.
TLecturaXML LeerArchivoXML(const QString& archivo, const TAvanceXML& avance = {});

// How an invoice's `NoIdentificacion` names a product.
enum class TCodigoXML { Proveedor, Interno, Barras };

// The active product the code names, by that key alone.
std::optional<int> ProductoDeConcepto(platform::db::Connection& cnn, const QString& codigo, TCodigoXML como);

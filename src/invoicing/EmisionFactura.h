#pragma once

#include "invoicing/Comprobante40.h"
#include "invoicing/Factura.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

class TContexto;

// What the invoicing window hands over for one income invoice.
struct TSolicitudFactura {
    std::vector<int> Notas; // in the order of the window's list
    int Cliente = 0;        // not read for a global invoice
    TOpcionesFactura Opciones;
    bool Parcialidades = false;                              // "Pago en parcialidades"
    bool Credito = false;                                    // "Crédito" chosen as the condition
    QString UsoCFDI;                                         // the use's code, such as "G03"
    QString Periodicidad = QStringLiteral("04"), Meses, Ano; // a global invoice's codes and year
    TDatosINE INE;
    QString Comentarios;
    // The conditions as the window's list shows them ("Contado", "Crédito") rather than in
    // capitals, in the document and in its record.
    bool CondicionesComoLista = false;
};

// The request as text and back, kept with a document sent for stamping so that its records are
// stored from what built it when it is resolved later, whatever the window shows by then. An
// empty or unreadable text gives nothing.
QString SolicitudComoTexto(const TSolicitudFactura& s);
std::optional<TSolicitudFactura> SolicitudDeTexto(const QString& texto);

// The conditions of payment the invoice and its record carry.
QString CondicionesDePago(const TSolicitudFactura& s);

// A sealed income invoice, ready to be stamped.
struct TFacturaConstruida {
    TSolicitudFactura Solicitud;
    std::vector<TNotaFactura> Notas;
    std::optional<TComprobante40> Comprobante;
    QString CadenaOriginal;
    QString Sello;
    QByteArray Xml;
    QString MetodoPagoNota; // the payment text of the note that gave FormaPago
    QString ClienteRFC, ClienteRegimenFiscal;
    QString CodigoPostalEmpresa;
};

// The notes with their lines and their products' SAT data, in the order given.
std::vector<TNotaFactura> LeeNotasFactura(TContexto& ctx, const std::vector<int>& ids);

// The date an invoice built now carries: a minute back, as the provider never takes one from
// its future.
QDateTime FechaFactura();

// Builds and seals the invoice `serie`/`folio` from the stored notes, the company data, the
// customer and the issuer's certificate and key (settings 147, 148 and 149). Throws EFactura
// (no concept, no customer, an INE choice missing), ECertificadoException or ELlaveException.
// Without `sellar` the invoice is only computed (a preview): no certificate, seal or XML.
TFacturaConstruida ConstruyeFactura(TContexto& ctx, const TSolicitudFactura& solicitud, const QString& serie,
                                    qint64 folio, bool sellar = true);

// Why the invoice the window asks for cannot be issued, read before any number is taken: the
// message of the computation (no customer, no use, no concept) or of a blank value. Empty when it
// can be issued.
QString FaltaEnFactura(TContexto& ctx, const TSolicitudFactura& solicitud);

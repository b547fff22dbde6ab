#pragma once

#include "invoicing/EmiteFactura.h"
#include "invoicing/ListasFacturacion.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class TContexto;

// One customer of a batch: its un-invoiced notes of the range.
struct TClienteLote {
    qint64 Cliente = 0;
    QString Nombre;
    int Notas = 0;
    double Total = 0;
};

// The customers with un-invoiced notes between `de` and `a` (whole days): only `cliente` when
// given, else every customer above 0, by number.
std::vector<TClienteLote> ResumenClientes(TContexto& ctx, const QDate& de, const QDate& a,
                                          std::optional<qint64> cliente = std::nullopt);

// The customer's un-invoiced notes of the range, oldest first.
std::vector<int> NotasPorFacturar(TContexto& ctx, qint64 cliente, const QDate& de, const QDate& a);

// The invoice the notes now carry ("A41"); empty when any of them is still without invoice.
QString FacturaDeNotas(TContexto& ctx, const std::vector<int>& notas);

// One customer's request in a batch: the batch's options with the customer's notes and use of
// the CFDI (the batch's own when the customer's stored use is not on the list).
TSolicitudFactura SolicitudDeCliente(const TSolicitudFactura& lote, const TClienteFactura& cliente,
                                     const std::vector<int>& notas);

// What the caller does around each invoice of a batch.
struct TSeguimientoLote {
    // After each issue tried, before the next customer: retry, tell, mail, print.
    std::function<void(TEmisionFactura&, TResultadoEmision&, const TClienteFactura&)> Terminada;
    // After each customer, with the line the report shows for it.
    std::function<void(const QString&)> Avance;
};

// Issues one invoice per customer of the un-invoiced notes of the range, each alone: a customer
// that fails is reported and the batch goes on. `lote` holds the options every invoice takes;
// its INE data go with the first invoice tried only. One line per customer: its invoice or why
// it has none.
QStringList FacturaLote(TContexto& ctx, TEmisionFactura& emision, TSolicitudFactura lote,
                        const std::vector<TClienteLote>& clientes, const QDate& de, const QDate& a,
                        const TSeguimientoLote& seguimiento = {});

#pragma once

#include <QDate>
#include <QString>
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

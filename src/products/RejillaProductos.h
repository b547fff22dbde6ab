#pragma once

#include <QList>

class QTableView;

// How a grid of products reads: one line per product, the name taking the room the other
// columns leave, whole headers and codes, amounts with two decimals, figures to the right.
// `importes` are money columns; `cifras` are other figures (stock) aligned like them. The grid's
// model is set before. `codigos` (Id, barcode, supplier code) always show whole.
void FormatoRejillaProductos(QTableView* rejilla, int columnaNombre, const QList<int>& importes,
                             const QList<int>& cifras = {}, const QList<int>& codigos = {});

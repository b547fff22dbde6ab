#pragma once

#include <QFont>
#include <QList>

class QAbstractItemModel;
class QAbstractItemView;
class QHeaderView;
class QTableView;
class QTreeView;
class QWidget;

// A read-only grid that shows and chooses whole rows, one at a time.
QTableView* RejillaDeFilas(QWidget* padre, const char* nombre, QAbstractItemModel* modelo);

// The columns share the grid's width, again as its rows or its size change: each as wide as its
// title (in the weight the header draws it once a row is chosen) and its longest value, `estirada`
// (the last when it is -1) taking what is left. Where the width cannot hold every column whole,
// the stretched column (a name) gives way first, then the other columns of words, never below
// their titles, and only then does the list scroll sideways: money, dates, quantities and the
// columns `enteras` (codes) are never narrowed below their contents.
void RepartirAncho(QTableView* rejilla, int estirada, const QList<int>& enteras = {});
// The same for a list of rows with a header (a tree without branches).
void RepartirAncho(QTreeView* lista, int estirada, const QList<int>& enteras = {});

// The width `lista` (one whose columns RepartirAncho shares) takes to show every column whole, its
// frame, row numbers and scroll bar included: what two lists side by side share their row by.
int AnchoEntero(const QAbstractItemView* lista);

// Whether the columns of the list with `encabezado` share its width as RepartirAncho does (the
// counter's ticket, for one, keeps the widths its user leaves).
bool AnchoRepartido(const QHeaderView* encabezado);
// Whether a column holds words (a name, a family, a remark), which may show their start where the
// width is short; money, dates, quantities and codes do not. Judged by its first rows.
bool ColumnaDePalabras(const QAbstractItemModel* modelo, int columna);
// The font a header draws its titles in once a row is chosen: bold where it highlights the
// sections of the selection.
QFont FuenteDeTitulos(const QHeaderView* encabezado);

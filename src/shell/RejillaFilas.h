#pragma once

#include <QList>

class QAbstractItemModel;
class QTableView;
class QTreeView;
class QWidget;

// A read-only grid that shows and chooses whole rows, one at a time.
QTableView* RejillaDeFilas(QWidget* padre, const char* nombre, QAbstractItemModel* modelo);

// The columns share the grid's width, again as its rows or its size change: each as wide as its
// title and contents (a long text up to a fifth of the view), `estirada` (the last when it is -1)
// taking what is left, so that no title is cut and no list scrolls sideways while its columns fit.
// The columns `enteras` (codes) are never narrowed below their contents.
void RepartirAncho(QTableView* rejilla, int estirada, const QList<int>& enteras = {});
// The same for a list of rows with a header (a tree without branches).
void RepartirAncho(QTreeView* lista, int estirada, const QList<int>& enteras = {});

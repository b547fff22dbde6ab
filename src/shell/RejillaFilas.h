#pragma once

class QAbstractItemModel;
class QTableView;
class QWidget;

// A read-only grid that shows and chooses whole rows, one at a time.
QTableView* RejillaDeFilas(QWidget* padre, const char* nombre, QAbstractItemModel* modelo);

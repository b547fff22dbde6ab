#pragma once

#include <initializer_list>

class QAbstractItemModel;
class QTableView;
class QWidget;

// A read-only grid that shows and chooses whole rows, one at a time.
QTableView* RejillaDeFilas(QWidget* padre, const char* nombre, QAbstractItemModel* modelo);

// Gives the grid's columns their widths, each widened where its header would not show whole.
void AnchosDeColumnas(QTableView* rejilla, std::initializer_list<int> anchos);

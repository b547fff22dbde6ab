#pragma once

#include <QList>
#include <QStringList>

class QAction;
class QPushButton;
class QTableWidget;
class QWidget;

// A read-only grid of whole rows, one selected at a time, with the given column titles.
QTableWidget* RejillaDeFilas(QWidget* padre, const char* nombre, const QStringList& titulos);
// Puts `filas` (the texts of each row) into the grid and selects the first row.
void LlenarRejilla(QTableWidget* g, const QList<QStringList>& filas);
// A button that runs `a` and follows its enabled and visible state.
QPushButton* BotonDeAccion(QWidget* padre, QAction* a);

#pragma once

#include "support/Principal.h"

#include <QStringList>
#include <functional>

class QDialog;
class QTableView;

namespace prueba {

// The main window with the catalogue windows wired to its actions, active and its menu closed.
class CatalogosPrueba : public PrincipalPrueba {
protected:
    CatalogosPrueba();
    void SetUp() override;

    // What a column of a grid shows, sorted, next to `lista` of the same column's stored values.
    static QStringList columna(const QTableView* g, int col);
    // A click of the mouse on a cell.
    static void clic(QTableView* g, int fila, int col);
    // Types into a cell as a user does: F2 opens it, the old text is selected and replaced,
    // and Enter (when asked) commits the cell and stores the row.
    static void escribir(QTableView* g, int fila, int col, const QString& texto, bool enter = true);
    // Esc on the grid, as the user closes a catalogue, and the window freed.
    static void cerrarConEsc(QTableView* g);
    // Runs `accion`, which shows a dialog modally, with `dentro` driving the dialog while it is
    // shown; a dialog `dentro` left open is closed.
    void mostrarModal(const char* accion, const std::function<void(QDialog&)>& dentro);
};

} // namespace prueba

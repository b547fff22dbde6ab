#pragma once

#include <QList>
#include <QtGlobal>
#include <functional>

class QAction;
class QObject;
class QTableView;
class QToolBar;
class TModeloFilas;

// What the record cards (customers, salespeople) share: the current row of the card's list, the
// moves "Inicio", "Anterior", "Siguiente" and "Final", and the switch of the actions between
// viewing and editing. The window keeps its own card, rights and texts.
class TFichaRegistros {
public:
    // The list the card pages through, the grid that shows it and what shows the current row.
    void Enlazar(TModeloFilas* modelo, QTableView* rejilla, std::function<void()> mostrarFicha);
    // The four moves on the bar, each named after its action (AcInicio...).
    void CrearNavegacion(QObject* duenio, QToolBar* barra, QAction*& inicio, QAction*& anterior,
                         QAction*& siguiente, QAction*& fin);

    // The current row; -1 when none (an empty list or a new record).
    int Actual() const { return actual_; }
    void SinActual() { actual_ = -1; }
    // The Id of the current row, 0 when none.
    qint64 IdActual() const;
    bool Editando() const { return editando_; }

    // Makes row `fila` (within the list) current, marks it in the grid and shows it; nothing
    // while editing.
    void Mover(int fila);
    // Editing on or off: the grid and the actions of viewing go off while editing, Aceptar and
    // Cancelar are on only then.
    void Editar(bool si, const QList<QAction*>& deConsulta, QAction* aceptar, QAction* cancelar);

private:
    TModeloFilas* modelo_ = nullptr;
    QTableView* rejilla_ = nullptr;
    std::function<void()> mostrarFicha_;
    int actual_ = -1;
    bool editando_ = false;
};

#pragma once

#include "shell/ListaIds.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QListWidget;

// A catalogue the report narrows to the entries the user ticks (salespeople, suppliers): the
// caption, the check list with every entry ticked at opening, and "Seleccionar Todos", which
// ticks or unticks them all when clicked. Each entry keeps its Id in the item.
class TListaMarcada : public QWidget {
    Q_OBJECT
public:
    TListaMarcada(const QString& titulo, const char* nombreLista, const char* nombreTodos,
                  const TListaIds& elementos, QWidget* parent);

    QListWidget* Lista;
    QCheckBox* Todos;

    // The Ids of the ticked entries, in the list's order.
    QList<qint64> Marcados() const;
    void MarcarTodos(bool marcar);
};

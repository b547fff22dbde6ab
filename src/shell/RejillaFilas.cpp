#include "shell/RejillaFilas.h"

#include <QHeaderView>
#include <QTableView>

QTableView* RejillaDeFilas(QWidget* padre, const char* nombre, QAbstractItemModel* modelo) {
    auto* g = new QTableView(padre);
    g->setObjectName(QString::fromLatin1(nombre));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->setModel(modelo);
    return g;
}

#include "shell/RejillaFilas.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>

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

void AnchosDeColumnas(QTableView* rejilla, std::initializer_list<int> anchos) {
    const QHeaderView* h = rejilla->horizontalHeader();
    int c = 0;
    for (int ancho : anchos) {
        rejilla->setColumnWidth(c, std::max(ancho, h->sectionSizeHint(c)));
        ++c;
    }
}

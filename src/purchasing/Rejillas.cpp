/*
 * Shared helpers that build a read-only grid, fill it with texts, and tie a push button to an
 * action.
 */
#include "purchasing/Rejillas.h"

#include "shell/Controles.h"

#include <QAction>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

QTableWidget* RejillaDeFilas(QWidget* padre, const char* nombre, const QStringList& titulos) {
    auto* g = Nombrado<QTableWidget>(nombre, padre, 0, static_cast<int>(titulos.size()));
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

void LlenarRejilla(QTableWidget* g, const QList<QStringList>& filas) {
    g->setRowCount(static_cast<int>(filas.size()));
    for (int i = 0; i < filas.size(); ++i)
        for (int c = 0; c < filas.at(i).size(); ++c)
            g->setItem(i, c, new QTableWidgetItem(filas.at(i).at(c)));
    // An empty list leaves no row, so there is no cell to make current.
    if (!filas.isEmpty())
        g->setCurrentCell(0, 0);
}

QPushButton* BotonDeAccion(QWidget* padre, QAction* a) {
    auto* b = new QPushButton(a->text(), padre);
    // The first two letters of the action's name are dropped: "AcProveedores" gives
    // "BtnProveedores".
    b->setObjectName(QStringLiteral("Btn") + a->objectName().mid(2));
    // Keeps Enter in a dialog from pressing this button.
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, a, &QAction::trigger);
    // With `b` as context the connection ends when the button is destroyed.
    QObject::connect(a, &QAction::changed, b, [a, b] {
        b->setEnabled(a->isEnabled());
        b->setVisible(a->isVisible());
    });
    return b;
}

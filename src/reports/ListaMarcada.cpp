/*
 * Builds a captioned check list from Id and name entries and reports which Ids are ticked. The
 * list items themselves hold the tick state, so Marcados() reads it afresh on each call and no
 * second copy has to be kept in step.
 */
#include "reports/ListaMarcada.h"

#include "shell/Controles.h"
#include "shell/ListasVentana.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TListaMarcada::TListaMarcada(const QString& titulo, const char* nombreLista, const char* nombreTodos,
                             const TListaIds& elementos, QWidget* parent)
    : QWidget(parent) {
    auto* capas = new QVBoxLayout(this);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->addWidget(new QLabel(titulo, this));
    Lista = Nombrado<QListWidget>(nombreLista, this);
    LlenaLista(Lista, elementos);
    for (int i = 0; i < Lista->count(); ++i)
        Lista->item(i)->setFlags(Lista->item(i)->flags() | Qt::ItemIsUserCheckable);
    capas->addWidget(Lista);
    Todos = Nombrado<QCheckBox>(nombreTodos, this, QStringLiteral("Seleccionar Todos"));
    capas->addWidget(Todos);
    // The clicked signal comes from the user and not from setChecked(), so the opening state below
    // needs its own call to MarcarTodos(). Unticking a single entry does not change this box.
    connect(Todos, &QCheckBox::clicked, this, [this](bool marcado) { MarcarTodos(marcado); });
    Todos->setChecked(true);
    MarcarTodos(true);
}

// With nothing ticked the result is empty, and the caller decides whether that means none or no
// filter.
QList<qint64> TListaMarcada::Marcados() const {
    QList<qint64> ids;
    for (int i = 0; i < Lista->count(); ++i)
        if (Lista->item(i)->checkState() == Qt::Checked)
            ids << IdElemento(Lista->item(i));
    return ids;
}

void TListaMarcada::MarcarTodos(bool marcar) {
    for (int i = 0; i < Lista->count(); ++i)
        Lista->item(i)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
}

#include "shell/ListasVentana.h"

#include <QComboBox>
#include <QListWidget>

void LlenaCombo(QComboBox* combo, const TListaIds& lista, const QString& primero) {
    combo->clear();
    if (!primero.isEmpty())
        combo->addItem(primero, qint64{0});
    for (const TElementoId& e : lista)
        combo->addItem(e.Nombre, e.Id);
}

qint64 IdCombo(const QComboBox* combo, qint64 sinSeleccion) {
    const QVariant v = combo->currentData();
    return v.isValid() ? v.toLongLong() : sinSeleccion;
}

bool SeleccionaIdCombo(QComboBox* combo, qint64 id) {
    const int i = combo->findData(id);
    if (i < 0)
        return false;
    combo->setCurrentIndex(i);
    return true;
}

void LlenaLista(QListWidget* lista, const TListaIds& elementos) {
    lista->clear();
    for (const TElementoId& e : elementos) {
        auto* item = new QListWidgetItem(e.Nombre, lista);
        item->setData(Qt::UserRole, e.Id);
    }
}

qint64 IdElemento(const QListWidgetItem* item, qint64 sinSeleccion) {
    if (!item)
        return sinSeleccion;
    const QVariant v = item->data(Qt::UserRole);
    return v.isValid() ? v.toLongLong() : sinSeleccion;
}

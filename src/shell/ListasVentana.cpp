/*
 * Fills combos and list widgets with rows that carry their key as item data, and reads that key
 * back from the current row or from a given item. The period combo uses the same slot for a number
 * of days, where 0 stands for no limit.
 */
#include "shell/ListasVentana.h"

#include <QComboBox>
#include <QListWidget>

void LlenaCombo(QComboBox* combo, const TListaIds& lista, const QString& primero) {
    // A combo that is already connected emits currentIndexChanged while it is emptied and
    // refilled.
    combo->clear();
    if (!primero.isEmpty())
        combo->addItem(primero, qint64{0});
    for (const TElementoId& e : lista)
        combo->addItem(e.Nombre, e.Id);
}

qint64 IdCombo(const QComboBox* combo, qint64 sinSeleccion) {
    const QVariant v = combo->currentData();
    // A row stored with key 0 is still valid, so it gives 0 and not `sinSeleccion`.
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
        // The list passed as parent appends the item and owns it.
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

void LlenaPeriodos(QComboBox* combo, bool conUltimoDia) {
    static const std::pair<const char*, int> periodos[] = {
        {"Último Día", 1},        {"Último Mes", 31},       {"Últimos 2 Meses", 62},
        {"Últimos 4 Meses", 124}, {"Últimos 6 Meses", 186}, {"Últimos 12 Meses", 365},
        {"Últimos 2 años", 730},  {"Últimos 4 Años", 1460}, {"Todo", 0}};
    combo->clear();
    for (const auto& [titulo, dias] : periodos)
        if (conUltimoDia || dias != 1)
            combo->addItem(QString::fromUtf8(titulo), dias);
    combo->setCurrentIndex(0);
}

QComboBox* ComboPeriodos(QWidget* padre, const char* nombre, bool conUltimoDia) {
    auto* c = new QComboBox(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    LlenaPeriodos(c, conUltimoDia);
    return c;
}

std::optional<int> DiasPeriodo(const QComboBox* combo) {
    const int dias = combo->currentData().toInt();
    return dias > 0 ? std::optional<int>(dias) : std::nullopt;
}

#pragma once

#include "shell/ListaIds.h"

#include <optional>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QWidget;

// Lookup lists in combos and lists keep each row's key in the item itself (Qt::UserRole), so a
// window never holds a parallel vector of ids that a re-sort or a filter could put out of step.
// `primero`, when given, is a first row with key 0 ("Todos", "Ninguno"...).
void LlenaCombo(QComboBox* combo, const TListaIds& lista, const QString& primero = {});
// The key of the current row; `sinSeleccion` when there is none.
qint64 IdCombo(const QComboBox* combo, qint64 sinSeleccion = 0);
// Makes the row of that key current; false (and nothing changed) when no row has it.
bool SeleccionaIdCombo(QComboBox* combo, qint64 id);

void LlenaLista(QListWidget* lista, const TListaIds& elementos);
qint64 IdElemento(const QListWidgetItem* item, qint64 sinSeleccion = 0);

// The document lists' "Mostrar:" periods, from "Último Día" (or, without it, from "Último Mes") to
// "Todo"; each row keeps the days it reaches back.
void LlenaPeriodos(QComboBox* combo, bool conUltimoDia = true);
QComboBox* ComboPeriodos(QWidget* padre, const char* nombre, bool conUltimoDia = true);
// The days back of the chosen period; nothing for "Todo" or without a choice.
std::optional<int> DiasPeriodo(const QComboBox* combo);

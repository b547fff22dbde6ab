#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// Our own pictures, drawn in code: a rounded square in a colour of its own per index with the
// first letter of `texto`, `lado` pixels wide.
QPixmap DibujoGenerado(int indice, const QString& texto, int lado);
// The same picture as an icon, drawn the first time it is shown or asked for: the main window
// declares an action, each with its icon, for every module before the login, and drawing them all
// there held the login up.
QIcon IconoGenerado(int indice, const QString& texto, int lado);

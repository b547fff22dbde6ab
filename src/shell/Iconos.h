#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// Our own pictures, drawn in code: a rounded square in a colour of its own per index with the
// first letter of `texto`, `lado` pixels wide.
QPixmap DibujoGenerado(int indice, const QString& texto, int lado);
inline QIcon IconoGenerado(int indice, const QString& texto, int lado) {
    return QIcon(DibujoGenerado(indice, texto, lado));
}

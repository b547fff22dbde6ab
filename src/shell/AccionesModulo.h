#pragma once

#include <QList>
#include <QString>

// One of the main window's module actions as it is made: its component name (shortcut slots and
// the module windows find it by this name), caption, category, picture and whether it is enabled
// before any rights are applied.
struct TDefAccion {
    QString nombre;
    QString caption;
    QString categoria;
    int imagen = -1; // index of its picture in the main window's 32-pixel list
    bool alInicio = false;
};

class TAccionesModulo {
public:
    // Every action of the main window, in the order they are made.
    static const QList<TDefAccion>& Todas();
    // The action of that name, or nullptr.
    static const TDefAccion* Buscar(const QString& nombre);
};

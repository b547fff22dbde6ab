#pragma once

#include "shell/Modulos.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TContexto;
class TFrmModulo;
class TFrmPrincipal;

// Everything the program knows of one of the main window's actions, said once: the main
// window makes the action from it, the menu puts its button in its panel, the global search
// finds it by its function number and the rights enable it by its modules.
struct TDeclaracionAccion {
    // Component name: shortcut slots and module windows find the action by it.
    QString nombre{};
    QString caption{};
    // Only groups the actions; nothing shows it.
    QString categoria{};
    // Its picture in the main window's 32-pixel list.
    int imagen = -1;
    // Enabled before any rights are applied (still only once something wires it).
    bool alInicio = false;
    // The menu panel ("CPVentas"…) that shows its button, and the button's place there from 1;
    // an empty panel keeps it off the menu.
    QString panel{};
    int lugar = 0;
    // Its Id in the searchable functions table (Tbl_App_Funciones); 0: the search never runs it.
    int funcion = 0;
    // Rights: enabled when the user holds every one of these modules (tested in order) and, with
    // `soloPrincipal`, only in the principal company. Without modules the rights leave it alone.
    QList<TModulo> modulos{};
    bool soloPrincipal = false;
    // Keyboard shortcuts in portable text ("Ctrl+F1"), the first the main one; its tooltip.
    QStringList atajos{};
    QString ayuda{};
    // What it runs: an MDI window `ventana` makes (with `abierta`, one of the context's
    // single-instance flags, a window still open is brought forward instead), or `ejecutar`.
    // Both empty: the subsystem wires it itself.
    std::function<TFrmModulo*(TFrmPrincipal&)> ventana{};
    bool TContexto::*abierta = nullptr;
    std::function<void(TFrmPrincipal&)> ejecutar{};
};

#pragma once

#include "shell/DeclaracionAccion.h"
#include "shell/Modulos.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>

namespace platform::db {
class Connection;
}
class TContexto;

// One rule of the main window's actions: the action is enabled when the user holds every
// module of `modulos` (tested left to right, stopping at the first missing one) and, for
// `soloPrincipal`, only while the principal company is in use.
class TContexto;

struct TReglaPermiso {
    QString accion;
    QList<TModulo> modulos;
    bool soloPrincipal = false;
};

class TPermisos {
public:
    // The rules of the declarations that name modules.
    static QList<TReglaPermiso> ReglasDe(const QList<TDeclaracionAccion>& acciones);

    // Whether the user holds the module: one query, nothing cached.
    static bool Activado(platform::db::Connection& cnn, int usuario, TModulo modulo);
    // Every module the user holds, in one query.
    static QSet<TModulo> ModulosDelUsuario(platform::db::Connection& cnn, int usuario);
    // The same on the context's main database.
    static QSet<TModulo> ModulosDelUsuario(TContexto& ctx, int usuario);

    // Whether the rule holds for a user whose modules `activado` answers.
    static bool Cumple(const TReglaPermiso& regla, const std::function<bool(TModulo)>& activado,
                       bool multiempresa);
};

#include "shell/Permisos.h"

#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/Modulos.h"

using namespace platform::db;

QList<TReglaPermiso> TPermisos::ReglasDe(const QList<TDeclaracionAccion>& acciones) {
    QList<TReglaPermiso> reglas;
    for (const TDeclaracionAccion& d : acciones)
        if (!d.modulos.isEmpty())
            reglas.append({d.nombre, d.modulos, d.soloPrincipal});
    return reglas;
}

bool TPermisos::Activado(Connection& cnn, int usuario, TModulo modulo) {
    return first(
               cnn,
               QStringLiteral("SELECT 1 FROM tbl_app_permisos WHERE Usuario = :usuario AND Modulo = :modulo"),
               {{QStringLiteral("usuario"), usuario}, {QStringLiteral("modulo"), static_cast<int>(modulo)}})
        .has_value();
}

QSet<TModulo> TPermisos::ModulosDelUsuario(Connection& cnn, int usuario) {
    QSet<TModulo> modulos;
    QSqlQuery q =
        exec(cnn, QStringLiteral("SELECT DISTINCT Modulo FROM tbl_app_permisos WHERE Usuario = :usuario"),
             {{QStringLiteral("usuario"), usuario}});
    while (q.next())
        modulos.insert(TModulo(q.value(0).toInt()));
    return modulos;
}

QSet<TModulo> TPermisos::ModulosDelUsuario(TContexto& ctx, int usuario) {
    return ModulosDelUsuario(ctx.cnn, usuario);
}

bool TPermisos::Cumple(const TReglaPermiso& regla, const std::function<bool(TModulo)>& activado,
                       bool multiempresa) {
    for (TModulo m : regla.modulos)
        if (!activado(m))
            return false;
    return !(regla.soloPrincipal && multiempresa);
}

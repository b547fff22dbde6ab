#include "platform/crypto/PasswordHash.h"
#include "restore/GruposRestauracion.h"

namespace {

// The administrator (user 1) is never touched: the user was told so when choosing the group.
bool usuariosNoEsAdministrador(const TFilaFuente& f, const QString& columna) {
    const QVariant v = f.Valor(columna);
    return v.isNull() || v.toLongLong() != 1;
}

// Older programs kept passwords in plain text; none is stored that way here.
TColumnaCopia usuariosPassword() {
    return Calculada(QStringLiteral("Password"), [](TCorridaRestauracion&, const TFilaFuente& f) -> QVariant {
        const QVariant v = f.Valor(QStringLiteral("Password"));
        if (v.isNull())
            return v;
        const QString guardado = v.toString();
        return platform::isPasswordHash(guardado) ? guardado : platform::hashPassword(guardado);
    });
}

TTablaCopia usuariosTabla(const QString& fuente) {
    TTablaCopia t;
    t.tabla = QStringLiteral("Tbl_App_Usuarios");
    t.fuente = fuente;
    t.marcador = QStringLiteral("--------usuarios");
    t.proceso = QStringLiteral("Importación de usuarios");
    t.condicionBorrado = QStringLiteral("Id <> 1");
    t.filtro = [](const TFilaFuente& f) { return usuariosNoEsAdministrador(f, QStringLiteral("Id")); };
    t.contador = ContadorFila(7);
    return t;
}

} // namespace

std::vector<TTablaCopia> TablasUsuarios(TTipoFuente tipo) {
    if (tipo == TTipoFuente::Version7)
        return {};
    if (tipo == TTipoFuente::Pelmora) {
        TTablaCopia u = usuariosTabla(QStringLiteral("TblCat_Usuarios"));
        u.columnas = {Col(QStringLiteral("Id")),
                      Col(QStringLiteral("Nombre")),
                      Col(QStringLiteral("Usuario")),
                      usuariosPassword(),
                      Constante(QStringLiteral("Activo"), true),
                      Col(QStringLiteral("Fecha"))};
        // The sibling edition keeps no rights of its own: the target's stay as they are.
        return {u};
    }
    TTablaCopia u = usuariosTabla({});
    u.columnas = {Col(QStringLiteral("Id")),           Col(QStringLiteral("Nombre")),
                  Col(QStringLiteral("Usuario")),      usuariosPassword(),
                  Col(QStringLiteral("Activo")),       Col(QStringLiteral("Fecha")),
                  Col(QStringLiteral("Estilo")),       Col(QStringLiteral("FondoPantalla")),
                  Col(QStringLiteral("AnchoPAvisos")), Col(QStringLiteral("AutoEAvisos"))};

    TTablaCopia p;
    p.tabla = QStringLiteral("Tbl_App_Permisos");
    p.marcador = QStringLiteral("--------permisos");
    p.proceso = QStringLiteral("Importación de permisos");
    // The administrator's rights stay his own, as his user row does.
    p.condicionBorrado = QStringLiteral("Usuario <> 1");
    p.filtro = [](const TFilaFuente& f) { return usuariosNoEsAdministrador(f, QStringLiteral("Usuario")); };
    p.columnas = Columnas({QStringLiteral("Usuario"), QStringLiteral("Modulo")});
    return {u, p};
}

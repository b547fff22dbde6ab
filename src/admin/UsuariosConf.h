#pragma once

#include "shell/Modulos.h"

#include <QList>
#include <QSet>
#include <QString>

class TContexto;

namespace platform::db {
class Connection;
}

struct TFilaUsuario {
    int Id = 0;
    QString Nombre, Usuario;
    bool Activo = false;
};

struct TFilaModulo {
    int Id = 0;
    QString Nombre;
};

struct TFilaPerfil {
    int Id = 0;
    QString Nombre;
};

// The users of the company, the modules each may use and the rights profiles, all in the main
// database. Passwords are kept as salted hashes only; every change of a user or of its rights is
// queued for the cloud copy. User 1 is the owner: it cannot be deleted nor lose the settings
// module, so the rights stay reachable.
class TUsuariosConf {
public:
    explicit TUsuariosConf(TContexto& ctx);

    static constexpr int kUsuarioDueno = 1;

    QList<TFilaUsuario> Usuarios();
    enum class TResultadoUsuario { Guardado, PasswordVacio, UsuarioExiste };
    // Stores a user (Id 0: a new one, numbered from counter 7, dated now) and makes it active.
    // An empty `password` keeps the stored one of an existing user. Returns the user's Id, or 0
    // when nothing was stored: a user without any password, or a login name another user has in
    // other letter case (the login does not tell them apart). `resultado` says which.
    int GuardarUsuario(int id, const QString& nombre, const QString& usuario, const QString& password,
                       TResultadoUsuario* resultado = nullptr);
    // False for the owner, who is never deleted. Its rights rows are left in place.
    bool BorrarUsuario(int id);

    // The modules under `padre` (0: the top level), by name.
    QList<TFilaModulo> Modulos(int padre);
    QSet<TModulo> Derechos(int usuario);
    // Grants or takes one module; false when the owner would lose the settings module.
    bool FijarDerecho(int usuario, TModulo modulo, bool concedido);

    QList<TFilaPerfil> Perfiles();
    enum class TResultadoPerfil { Creado, NombreVacio, NombreExiste };
    // A new profile holding the user's rights, numbered from counter 34.
    TResultadoPerfil GuardarPerfil(int usuario, const QString& nombre, int* nuevoId = nullptr);
    // The user's rights become exactly the profile's (the owner keeps the settings module).
    void AplicarPerfil(int usuario, int perfil);
    void BorrarPerfil(int perfil);

private:
    void encolar(int usuario);
    platform::db::Connection& cnn_;
};

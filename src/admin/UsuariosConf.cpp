#include "admin/UsuariosConf.h"

#include "platform/core/Clock.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "shell/Consecutivos.h"
#include "shell/Contexto.h"
#include "shell/Modulos.h"
#include "shell/Permisos.h"

using namespace platform::db;

TUsuariosConf::TUsuariosConf(TContexto& ctx) : cnn_(ctx.cnn) {}

namespace {

const QString kTabla = QStringLiteral("Tbl_Usuarios");

} // namespace

void TUsuariosConf::encolar(int usuario) {
    RegistrarAccionWeb(cnn_, kTabla, QStringLiteral("N"), usuario, QStringLiteral("0"));
}

QList<TFilaUsuario> TUsuariosConf::Usuarios() {
    QList<TFilaUsuario> r;
    for (const QSqlRecord& f :
         rows(cnn_,
              QStringLiteral("SELECT Id, Nombre, Usuario, Activo FROM Tbl_App_Usuarios ORDER BY Nombre, Id")))
        r.append({f.value(0).toInt(), text(f.value(1)), text(f.value(2)), f.value(3).toBool()});
    return r;
}

int TUsuariosConf::GuardarUsuario(int id, const QString& nombre, const QString& usuario,
                                  const QString& password, TResultadoUsuario* resultado) {
    const auto rechazo = [resultado](TResultadoUsuario r) {
        if (resultado)
            *resultado = r;
        return 0;
    };
    if (password.isEmpty() && id == 0)
        return rechazo(TResultadoUsuario::PasswordVacio);
    // Hashing is slow: done before the transaction holds any lock.
    const QString hash = password.isEmpty() ? QString() : platform::hashPassword(password);
    int guardado = 0;
    const std::optional<TResultadoUsuario> fallo =
        enDocumentoCon(cnn_, [&]() -> std::optional<TResultadoUsuario> {
            if (hash.isEmpty() &&
                text(scalar(cnn_, QStringLiteral("SELECT Password FROM Tbl_App_Usuarios WHERE Id = :id"),
                            {{QStringLiteral("id"), id}}))
                    .isEmpty())
                return TResultadoUsuario::PasswordVacio;
            // Compared here rather than in SQL: LOWER folds only ASCII letters on SQLite.
            for (const QSqlRecord& f :
                 rows(cnn_, QStringLiteral("SELECT Usuario FROM Tbl_App_Usuarios WHERE Id <> :id"),
                      {{QStringLiteral("id"), id}}))
                if (text(f.value(0)).compare(usuario, Qt::CaseInsensitive) == 0)
                    return TResultadoUsuario::UsuarioExiste;
            guardado = id;
            if (guardado == 0) {
                guardado = static_cast<int>(SiguienteConsecutivo(cnn_, 7));
                execCount(cnn_,
                          QStringLiteral(
                              "INSERT INTO Tbl_App_Usuarios (Id, Nombre, Usuario, Password, Activo, Fecha) "
                              "VALUES (:id, :nombre, :usuario, :password, TRUE, :fecha)"),
                          {{QStringLiteral("id"), guardado},
                           {QStringLiteral("nombre"), nombre},
                           {QStringLiteral("usuario"), usuario},
                           {QStringLiteral("password"), hash},
                           {QStringLiteral("fecha"), platform::Clock::now()}});
            } else {
                execCount(
                    cnn_,
                    QStringLiteral(
                        "UPDATE Tbl_App_Usuarios SET Nombre = :nombre, Usuario = :usuario, Activo = TRUE "
                        "WHERE Id = :id"),
                    {{QStringLiteral("id"), guardado},
                     {QStringLiteral("nombre"), nombre},
                     {QStringLiteral("usuario"), usuario}});
                if (!hash.isEmpty())
                    execCount(
                        cnn_,
                        QStringLiteral("UPDATE Tbl_App_Usuarios SET Password = :password WHERE Id = :id"),
                        {{QStringLiteral("id"), guardado}, {QStringLiteral("password"), hash}});
            }
            encolar(guardado);
            return std::nullopt;
        });
    if (fallo)
        return rechazo(*fallo);
    if (resultado)
        *resultado = TResultadoUsuario::Guardado;
    return guardado;
}

bool TUsuariosConf::BorrarUsuario(int id) {
    if (id == kUsuarioDueno)
        return false;
    enDocumento(cnn_, [&] {
        const QString login =
            text(scalar(cnn_, QStringLiteral("SELECT Usuario FROM Tbl_App_Usuarios WHERE Id = :id"),
                        {{QStringLiteral("id"), id}}));
        RegistrarAccionWeb(cnn_, kTabla, QStringLiteral("B"), id, login);
        execCount(cnn_, QStringLiteral("DELETE FROM Tbl_App_Usuarios WHERE Id = :id"),
                  {{QStringLiteral("id"), id}});
    });
    return true;
}

QList<TFilaModulo> TUsuariosConf::Modulos(int padre) {
    QList<TFilaModulo> r;
    for (const QSqlRecord& f :
         rows(cnn_,
              QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Modulos WHERE Padre = :padre "
                             "ORDER BY Nombre, Id"),
              {{QStringLiteral("padre"), padre}}))
        r.append({f.value(0).toInt(), text(f.value(1))});
    return r;
}

QSet<TModulo> TUsuariosConf::Derechos(int usuario) {
    return TPermisos::ModulosDelUsuario(cnn_, usuario);
}

bool TUsuariosConf::FijarDerecho(int usuario, TModulo modulo, bool concedido) {
    if (!concedido && usuario == kUsuarioDueno && modulo == ModConfiguracionGeneral)
        return false;
    const Params p{{QStringLiteral("usuario"), usuario},
                   {QStringLiteral("modulo"), static_cast<int>(modulo)}};
    enDocumento(cnn_, [&] {
        // One row per right, however many times the box is clicked.
        execCount(
            cnn_,
            QStringLiteral("DELETE FROM Tbl_App_Permisos WHERE Usuario = :usuario AND Modulo = :modulo"), p);
        if (concedido)
            execCount(
                cnn_,
                QStringLiteral("INSERT INTO Tbl_App_Permisos (Usuario, Modulo) VALUES (:usuario, :modulo)"),
                p);
        encolar(usuario);
    });
    return true;
}

QList<TFilaPerfil> TUsuariosConf::Perfiles() {
    QList<TFilaPerfil> r;
    for (const QSqlRecord& f :
         rows(cnn_, QStringLiteral("SELECT Id, Nombre FROM Tbl_App_PerfilesUsuarios ORDER BY Nombre, Id")))
        r.append({f.value(0).toInt(), text(f.value(1))});
    return r;
}

TUsuariosConf::TResultadoPerfil TUsuariosConf::GuardarPerfil(int usuario, const QString& nombre,
                                                             int* nuevoId) {
    const QString n = nombre.trimmed();
    if (n.isEmpty())
        return TResultadoPerfil::NombreVacio;
    const int id = enDocumentoCon(cnn_, [&] {
        if (!isNull(scalar(
                cnn_,
                QStringLiteral("SELECT Id FROM Tbl_App_PerfilesUsuarios WHERE LOWER(Nombre) = LOWER(:n)"),
                {{QStringLiteral("n"), n}})))
            return 0;
        const int id = static_cast<int>(SiguienteConsecutivo(cnn_, 34));
        execCount(cnn_, QStringLiteral("INSERT INTO Tbl_App_PerfilesUsuarios (Id, Nombre) VALUES (:id, :n)"),
                  {{QStringLiteral("id"), id}, {QStringLiteral("n"), n}});
        execCount(cnn_,
                  QStringLiteral("INSERT INTO Tbl_App_PerfilesUsuariosDetalle (Perfil, Permiso) "
                                 "SELECT DISTINCT CAST(:id AS INTEGER), Modulo FROM Tbl_App_Permisos WHERE "
                                 "Usuario = :usuario"),
                  {{QStringLiteral("id"), id}, {QStringLiteral("usuario"), usuario}});
        return id;
    });
    if (id == 0)
        return TResultadoPerfil::NombreExiste;
    if (nuevoId)
        *nuevoId = id;
    return TResultadoPerfil::Creado;
}

void TUsuariosConf::AplicarPerfil(int usuario, int perfil) {
    const Params u{{QStringLiteral("usuario"), usuario}};
    enDocumento(cnn_, [&] {
        execCount(cnn_, QStringLiteral("DELETE FROM Tbl_App_Permisos WHERE Usuario = :usuario"), u);
        execCount(
            cnn_,
            QStringLiteral("INSERT INTO Tbl_App_Permisos (Usuario, Modulo) SELECT DISTINCT CAST(:usuario "
                           "AS INTEGER), Permiso "
                           "FROM Tbl_App_PerfilesUsuariosDetalle WHERE Perfil = :perfil"),
            {{QStringLiteral("usuario"), usuario}, {QStringLiteral("perfil"), perfil}});
        if (usuario == kUsuarioDueno && !TPermisos::Activado(cnn_, usuario, ModConfiguracionGeneral))
            execCount(
                cnn_,
                QStringLiteral("INSERT INTO Tbl_App_Permisos (Usuario, Modulo) VALUES (:usuario, :modulo)"),
                {{QStringLiteral("usuario"), usuario},
                 {QStringLiteral("modulo"), int(ModConfiguracionGeneral)}});
        encolar(usuario);
    });
}

void TUsuariosConf::BorrarPerfil(int perfil) {
    const Params p{{QStringLiteral("perfil"), perfil}};
    enDocumento(cnn_, [&] {
        execCount(cnn_, QStringLiteral("DELETE FROM Tbl_App_PerfilesUsuariosDetalle WHERE Perfil = :perfil"),
                  p);
        execCount(cnn_, QStringLiteral("DELETE FROM Tbl_App_PerfilesUsuarios WHERE Id = :perfil"), p);
    });
}

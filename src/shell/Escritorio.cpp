#include "shell/Escritorio.h"

#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"

using namespace platform::db;

QString TEscritorio::FondoPantalla(Connection& cnn, int usuario) {
    return text(scalar(cnn, QStringLiteral("SELECT FondoPantalla FROM tbl_app_usuarios WHERE Id = :usuario"),
                       {{QStringLiteral("usuario"), usuario}}));
}

void TEscritorio::GuardarFondoPantalla(Connection& cnn, int usuario, const QString& archivo) {
    exec(cnn, QStringLiteral("UPDATE Tbl_App_Usuarios SET FondoPantalla = :archivo WHERE Id = :usuario"),
         {{QStringLiteral("archivo"), archivo}, {QStringLiteral("usuario"), usuario}});
}

void TEscritorio::GuardarEstilo(Connection& cnn, int usuario, int estilo) {
    exec(cnn, QStringLiteral("UPDATE Tbl_App_Usuarios SET Estilo = :estilo WHERE Id = :usuario"),
         {{QStringLiteral("estilo"), QString::number(estilo)}, {QStringLiteral("usuario"), usuario}});
}

QString TEscritorio::Tema(TContexto& ctx, int usuario) {
    platform::db::Connection& cnn = ctx.cnn;
    return text(scalar(cnn,
                       QStringLiteral("SELECT Tema FROM Tbl_App_ConfApariencia WHERE Usuario = :usuario"),
                       {{QStringLiteral("usuario"), usuario}}));
}

void TEscritorio::GuardarTema(TContexto& ctx, int usuario, const QString& tema) {
    platform::db::Connection& cnn = ctx.cnn;
    enDocumento(cnn, [&] {
        AsegurarFilaApariencia(cnn, usuario);
        exec(cnn, QStringLiteral("UPDATE Tbl_App_ConfApariencia SET Tema = :tema WHERE Usuario = :usuario"),
             {{QStringLiteral("usuario"), usuario}, {QStringLiteral("tema"), tema}});
    });
}

void TEscritorio::AsegurarFilaApariencia(Connection& cnn, int usuario) {
    // A plain look-then-insert lets two sessions both insert; the key settles it instead.
    exec(cnn,
         QStringLiteral("INSERT INTO Tbl_App_ConfApariencia (Usuario) VALUES (:usuario) "
                        "ON CONFLICT (Usuario) DO NOTHING"),
         {{QStringLiteral("usuario"), usuario}});
}

QString TEscritorio::VersionDatos(TContexto& ctx) {
    platform::db::Connection& cnn = ctx.cnn;
    return text(scalar(cnn, QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = :Id"),
                       {{QStringLiteral("Id"), 12}}));
}

QString TEscritorio::FondoPantalla(TContexto& ctx, int usuario) {
    return FondoPantalla(ctx.cnn, usuario);
}

void TEscritorio::GuardarFondoPantalla(TContexto& ctx, int usuario, const QString& archivo) {
    GuardarFondoPantalla(ctx.cnn, usuario, archivo);
}

void TEscritorio::GuardarEstilo(TContexto& ctx, int usuario, int estilo) {
    GuardarEstilo(ctx.cnn, usuario, estilo);
}

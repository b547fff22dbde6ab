// Users, rights and profiles in the main database.
#include "admin/UsuariosConf.h"
#include "platform/crypto/PasswordHash.h"
#include "shell/Contexto.h"
#include "shell/Modulos.h"
#include "support/Instalacion.h"

#include <gtest/gtest.h>

namespace {

// The helpers read the tables directly, so the tests compare what was really stored with what
// TUsuariosConf answers.
class UsuariosConf : public prueba::PruebaBase {
protected:
    QString password(int id) {
        return valor(QStringLiteral("SELECT Password FROM Tbl_App_Usuarios WHERE Id = :id"),
                     {{QStringLiteral("id"), id}})
            .toString();
    }
    // Looks at a counter without advancing it. The value is the next number to hand out, not the
    // last one used.
    qint64 consecutivo(int id) {
        return valor(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = :id"),
                     {{QStringLiteral("id"), id}})
            .toLongLong();
    }
    // Each logged action becomes one text, Tabla/Accion/Status/Registro, in Id order, so last() is
    // the newest and whole lists can be compared at once.
    QStringList acciones() {
        QStringList r;
        for (const QSqlRecord& f : platform::db::rows(
                 ctx->cnn,
                 QStringLiteral("SELECT Tabla, Accion, Status, Registro FROM Tbl_Web_Acciones ORDER BY Id")))
            r << QStringLiteral("%1/%2/%3/%4")
                     .arg(f.value(0).toString(), f.value(1).toString(), f.value(2).toString(),
                          f.value(3).toString());
        return r;
    }
};

TEST_P(UsuariosConf, ElPasswordSeGuardaComoHashYNuncaEnClaro) {
    TUsuariosConf u(*ctx);
    // Read before saving: if the counter stands at 5, the new user must get Id 5 and the counter
    // must move to 6.
    const qint64 siguiente = consecutivo(7);
    const int id =
        u.GuardarUsuario(0, QStringLiteral("Rosa Méndez"), QStringLiteral("rosa"), QStringLiteral("s3creta"));
    EXPECT_EQ(id, siguiente);
    EXPECT_EQ(consecutivo(7), siguiente + 1);
    const QString hash = password(id);
    // Three separate facts: the stored text has the form of a hash, does not contain the password,
    // and still verifies against it. The last one rules out a hash made from something else.
    EXPECT_TRUE(platform::isPasswordHash(hash));
    EXPECT_FALSE(hash.contains(QStringLiteral("s3creta")));
    EXPECT_TRUE(platform::verifyPassword(QStringLiteral("s3creta"), hash));

    // Renaming without a password keeps it and makes the user active again.
    sql(QStringLiteral("UPDATE Tbl_App_Usuarios SET Activo = FALSE WHERE Id = :id"),
        {{QStringLiteral("id"), id}});
    // An Id other than 0 edits that user, and an empty password means no change. The hash is
    // compared as text below, so even hashing the same password again would be noticed.
    EXPECT_EQ(u.GuardarUsuario(id, QStringLiteral("Rosa M."), QStringLiteral("rosa"), QString()), id);
    EXPECT_EQ(password(id), hash);
    const QList<TFilaUsuario> usuarios = u.Usuarios();
    const auto it =
        std::find_if(usuarios.begin(), usuarios.end(), [id](const TFilaUsuario& f) { return f.Id == id; });
    ASSERT_NE(it, usuarios.end());
    EXPECT_EQ(it->Nombre, QStringLiteral("Rosa M."));
    EXPECT_TRUE(it->Activo);
    // Creating and renaming log the same thing, N with status 0 and the user's Id, hence the same
    // text twice.
    const QString n = QStringLiteral("Tbl_Usuarios/N/0/%1").arg(id);
    EXPECT_EQ(acciones(), (QStringList{n, n}));
}

// A user without a password, or with the login name of another in other letter case, is not
// stored: the login finds users whatever the case, and would let either one in.
TEST_P(UsuariosConf, SinPasswordOConElUsuarioDeOtroEnOtrasLetrasNoSeGuarda) {
    using R = TUsuariosConf::TResultadoUsuario;
    TUsuariosConf u(*ctx);
    // The accented first letter matters: a comparison that folds only ASCII letters would take
    // "ÁNGEL" and "ángel" for different logins.
    const int angel =
        u.GuardarUsuario(0, QStringLiteral("Ángel"), QStringLiteral("ángel"), QStringLiteral("s3creta"));
    ASSERT_GT(angel, 0);
    // Written straight to the table, because GuardarUsuario refuses to store a user without a
    // password.
    sql(QStringLiteral("INSERT INTO Tbl_App_Usuarios (Id, Nombre, Usuario, Password, Activo) "
                       "VALUES (900, 'Sin clave', 'sinclave', '', TRUE)"));
    const QString loginDueno =
        valor(QStringLiteral("SELECT Usuario FROM Tbl_App_Usuarios WHERE Id = 1")).toString();
    // An id of 0 asks for a new user, any other edits that one. The fourth row has an existing
    // user trying to take the owner's login, so the check has to cover edits too.
    const struct {
        int id;
        QString usuario;
        QString password;
        R resultado;
    } casos[] = {
        {0, QStringLiteral("nuevo"), QString(), R::PasswordVacio},
        {0, loginDueno.toUpper(), QStringLiteral("x"), R::UsuarioExiste},
        {0, QStringLiteral("ÁNGEL"), QStringLiteral("x"), R::UsuarioExiste},
        {angel, loginDueno, QString(), R::UsuarioExiste},
        // An old row without a password must be given one.
        {900, QStringLiteral("sinclave"), QString(), R::PasswordVacio},
    };
    // Taken before the refused saves, to show afterwards that they logged nothing, used up no
    // number and added no user.
    const QStringList antes = acciones();
    const qint64 siguiente = consecutivo(7);
    const int usuarios = valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Usuarios")).toInt();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.usuario.toStdString());
        // Starts at the one result that none of the cases expects, so a call that forgot to set it
        // would fail the comparison.
        R r = R::Guardado;
        // A refused save returns 0, which is not the Id of a stored user; the reason comes through
        // the last argument.
        EXPECT_EQ(u.GuardarUsuario(c.id, QStringLiteral("Otro"), c.usuario, c.password, &r), 0);
        EXPECT_EQ(r, c.resultado);
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Usuarios")).toInt(), usuarios);
    // The fourth case tried to give this user the owner's login, so the old one must still be
    // there.
    EXPECT_EQ(valor(QStringLiteral("SELECT Usuario FROM Tbl_App_Usuarios WHERE Id = :id"),
                    {{QStringLiteral("id"), angel}})
                  .toString(),
              QStringLiteral("ángel"));
    EXPECT_EQ(consecutivo(7), siguiente);
    EXPECT_EQ(acciones(), antes);

    // Keeping one's own name in other letters, or giving the old row a password, is fine.
    R r = R::PasswordVacio;
    // The search for a login already in use has to leave out the user's own row, or this change
    // from "ángel" to "Ángel" would be refused as taken.
    EXPECT_EQ(u.GuardarUsuario(angel, QStringLiteral("Ángel"), QStringLiteral("Ángel"), QString(), &r),
              angel);
    EXPECT_EQ(r, R::Guardado);
    // The same row that was refused with an empty password is accepted once one is given.
    EXPECT_EQ(u.GuardarUsuario(900, QStringLiteral("Sin clave"), QStringLiteral("sinclave"),
                               QStringLiteral("nueva"), &r),
              900);
    EXPECT_EQ(r, R::Guardado);
}

TEST_P(UsuariosConf, ElDuenoNoSeBorraNiPierdeLaConfiguracion) {
    TUsuariosConf u(*ctx);
    // User 1 is the owner: neither deleting the row nor taking away its settings right is
    // accepted, and both calls answer false. The lines below confirm that nothing changed in the
    // tables.
    EXPECT_FALSE(u.BorrarUsuario(1));
    EXPECT_FALSE(u.FijarDerecho(1, ModConfiguracionGeneral, false));
    EXPECT_TRUE(u.Derechos(1).contains(ModConfiguracionGeneral));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Usuarios WHERE Id = 1")).toInt(), 1);

    const int id = u.GuardarUsuario(0, QStringLiteral("Beto"), QStringLiteral("beto"), QStringLiteral("x"));
    EXPECT_TRUE(u.FijarDerecho(id, ModConfiguracionGeneral, true));
    // Granting a right twice succeeds both times but must leave a single row, as the count below
    // checks.
    EXPECT_TRUE(u.FijarDerecho(id, ModConfiguracionGeneral, true));
    EXPECT_EQ(u.Derechos(id), (QSet<TModulo>{ModConfiguracionGeneral}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Permisos WHERE Usuario = :u"),
                    {{QStringLiteral("u"), id}})
                  .toInt(),
              1)
        << "one row per right";
    EXPECT_TRUE(u.FijarDerecho(id, ModConfiguracionGeneral, false));
    EXPECT_TRUE(u.Derechos(id).isEmpty());
    EXPECT_TRUE(u.BorrarUsuario(id));
    // A deletion logs B and carries the login where a save carries 0, since the row can no longer
    // be looked up by its Id.
    EXPECT_EQ(acciones().last(), QStringLiteral("Tbl_Usuarios/B/beto/%1").arg(id));
}

TEST_P(UsuariosConf, UnPerfilDaExactamenteSusDerechos) {
    TUsuariosConf u(*ctx);
    const int modelo =
        u.GuardarUsuario(0, QStringLiteral("Cajera modelo"), QStringLiteral("modelo"), QStringLiteral("a"));
    const int nueva =
        u.GuardarUsuario(0, QStringLiteral("Cajera nueva"), QStringLiteral("nueva"), QStringLiteral("b"));
    // The model gets three rights and the new cashier a different one, so applying the profile has
    // to remove as well as add. If it only added, the new cashier would end up with four.
    for (TModulo m : {ModPantallaDeVentas, ModCobrar, ModCorteDeCaja})
        u.FijarDerecho(modelo, m, true);
    u.FijarDerecho(nueva, ModConfiguracionGeneral, true);

    const qint64 siguiente = consecutivo(34);
    int perfil = 0;
    EXPECT_EQ(u.GuardarPerfil(modelo, QStringLiteral("Cajeras"), &perfil),
              TUsuariosConf::TResultadoPerfil::Creado);
    EXPECT_EQ(perfil, siguiente);
    // Names are compared whatever the case, so "cajeras" clashes with "Cajeras".
    EXPECT_EQ(u.GuardarPerfil(modelo, QStringLiteral("cajeras"), nullptr),
              TUsuariosConf::TResultadoPerfil::NombreExiste);
    EXPECT_EQ(u.GuardarPerfil(modelo, QStringLiteral("  "), nullptr),
              TUsuariosConf::TResultadoPerfil::NombreVacio);
    // One profile only: neither the repeated name nor the blank one left a row behind.
    ASSERT_EQ(u.Perfiles().size(), 1);

    u.AplicarPerfil(nueva, perfil);
    EXPECT_EQ(u.Derechos(nueva), u.Derechos(modelo));
    // The owner keeps the settings whatever the profile says.
    u.AplicarPerfil(1, perfil);
    // The profile lacks the settings right, so the owner's set is the model's three plus that one.
    EXPECT_EQ(u.Derechos(1), u.Derechos(modelo) + QSet<TModulo>{ModConfiguracionGeneral});

    sql(QStringLiteral("INSERT INTO Tbl_App_PerfilesUsuarios (Id, Nombre) VALUES (900, 'Vacío')"));
    // Profile 900 has no detail rows, and applying it takes away every right, not leaving the old
    // ones in place.
    u.AplicarPerfil(nueva, 900);
    EXPECT_TRUE(u.Derechos(nueva).isEmpty());
    u.BorrarPerfil(perfil);
    EXPECT_EQ(u.Perfiles().size(), 1);
    // Deleting the profile must take its detail rows along. Profile 900 remains but has none, so
    // the expected count is 0.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_PerfilesUsuariosDetalle")).toInt(), 0);
}

QUVO_MOTORES(UsuariosConf);

} // namespace

/*
 * Checks that restoring users replaces all of the target's users except user 1 and turns the
 * source's plain passwords into hashes. The set-up adds users and rights, then records the row and
 * rights of user 1; after a run, administradorIntacto reads them again and compares. Both sources
 * bring a user 1 of their own, so overwriting the target's would show. Whether the other users'
 * rights are replaced depends on the kind of source.
 */
#include "RestauracionPrueba.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/db/Sql.h"

using namespace prueba;

class GrupoUsuarios : public RestauracionPrueba {
protected:
    void SetUp() override {
        RestauracionPrueba::SetUp();
        sql(QStringLiteral("INSERT INTO Tbl_App_Usuarios (Id, Nombre, Usuario, Password, Activo) VALUES "
                           "(2, 'Dos', 'dos', 'x', TRUE), (3, 'Tres', 'tres', 'x', TRUE)"));
        // User 4 is not in the target yet. Its right 5 must vanish when the source brings rights
        // and stay when it brings none.
        sql(QStringLiteral("INSERT INTO Tbl_App_Permisos (Usuario, Modulo) VALUES (2, 70), (4, 5)"));
        // Starting at 50 shows that the counter is set from the restored users, even downwards: to
        // 10 after user 9 and to 5 after user 4.
        sql(QStringLiteral("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 50 WHERE Id = 7"));
        // Read before any restore, as the reference for administradorIntacto.
        admin = platform::db::rowValues(
            ctx->cnn, QStringLiteral("SELECT Nombre, Usuario, Password FROM Tbl_App_Usuarios "
                                     "WHERE Id = 1"));
        permisosAdmin =
            columna(QStringLiteral("SELECT Modulo FROM Tbl_App_Permisos WHERE Usuario = 1 ORDER BY Modulo"));
    }
    // User 1 keeps its row and its rights whatever the source held for it.
    void administradorIntacto() {
        EXPECT_EQ(platform::db::rowValues(ctx->cnn, QStringLiteral("SELECT Nombre, Usuario, Password FROM "
                                                                   "Tbl_App_Usuarios WHERE Id = 1")),
                  admin);
        EXPECT_EQ(
            columna(QStringLiteral("SELECT Modulo FROM Tbl_App_Permisos WHERE Usuario = 1 ORDER BY Modulo")),
            permisosAdmin);
    }
    // Holds the password as stored, so hashing it again would count as a change too.
    QList<QVariantList> admin;
    QStringList permisosAdmin;
};

// Target users 1, 2, 3; source users 1, 4, 9 with plain passwords and rights for 1 and 4.
TEST_P(GrupoUsuarios, AVersion6SourceReplacesEveryUserButTheAdministratorWithHashedPasswords) {
    fuente->configuracion({{12, "6.5"}});
    fuente->vacias(static_cast<int>(TGrupo::General), static_cast<int>(TTipoFuente::Version6));
    // vacias was called for the general group only, so the users and rights tables are created
    // here together with their rows.
    fuente->tabla(
        QStringLiteral("Tbl_App_Usuarios"),
        {"Id", "Nombre", "Usuario", "Password", "Activo", "Fecha", "Estilo", "FondoPantalla", "AnchoPAvisos",
         "AutoEAvisos"},
        {{9, "Nueve", "nueve", "clave9", 0, QDateTime(QDate(2020, 5, 1), QTime(9, 30)), "Azul", "", 200, 1},
         {1, "Otro admin", "admin", "robada", -1, QVariant(), "", "", 0, 0},
         {4, "Cuatro", "cuatro", "clave4", -1, QVariant(), "", "", 0, 0}});
    fuente->tabla(QStringLiteral("Tbl_App_Permisos"), {"Id", "Usuario", "Modulo"},
                  {{1, 1, 999}, {2, 4, 70}, {3, 4, 71}});

    EXPECT_EQ(restaurar(TTipoFuente::Version6, {TGrupo::Usuarios}), TFinRestauracion::Terminada);

    EXPECT_EQ(columna(QStringLiteral("SELECT Id FROM Tbl_App_Usuarios ORDER BY Id")),
              QStringList({"1", "4", "9"}));
    administradorIntacto();
    EXPECT_EQ(consecutivo(7), 10);
    for (const auto& [id, clave] : {std::pair{4, "clave4"}, std::pair{9, "clave9"}}) {
        const QString guardada = valor(QStringLiteral("SELECT Password FROM Tbl_App_Usuarios WHERE Id = :id"),
                                       {{QStringLiteral("id"), id}})
                                     .toString();
        // The stored text cannot be compared with the plain password, so its format is checked
        // first and then the known password is verified against it.
        EXPECT_TRUE(platform::isPasswordHash(guardada)) << id;
        EXPECT_TRUE(platform::verifyPassword(QString::fromLatin1(clave), guardada)) << id;
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT Activo FROM Tbl_App_Usuarios WHERE Id = 9")).toBool(), false);
    EXPECT_EQ(valor(QStringLiteral("SELECT AnchoPAvisos FROM Tbl_App_Usuarios WHERE Id = 9")).toInt(), 200);
    EXPECT_EQ(valor(QStringLiteral("SELECT Fecha FROM Tbl_App_Usuarios WHERE Id = 9")).toDateTime(),
              QDateTime(QDate(2020, 5, 1), QTime(9, 30)));
    // A single 70 is left: the one of user 2 went with the old rights, and this one came from the
    // source for user 4.
    EXPECT_EQ(
        columna(QStringLiteral("SELECT Modulo FROM Tbl_App_Permisos WHERE Usuario <> 1 ORDER BY Modulo")),
        QStringList({"70", "71"}));
    // The source holds three rights, but the one of user 1 is left out of the count.
    EXPECT_EQ(avance.actividad(QStringLiteral("Importación de permisos"))->status, QStringLiteral("2 de 2"));
}

// The sibling edition keeps no rights: those of the target stay, and every user comes active.
TEST_P(GrupoUsuarios, ASiblingEditionSourceRestoresActiveUsersAndLeavesTheRights) {
    fuente->configuracion({});
    // There is no Activo column here, so the true value checked below has to come from the restore
    // itself.
    fuente->tabla(
        QStringLiteral("TblCat_Usuarios"), {"Id", "Nombre", "Usuario", "Password", "Fecha"},
        {{1, "Otro admin", "admin", "robada", QVariant()}, {4, "Cuatro", "cuatro", "clave4", QVariant()}});

    EXPECT_EQ(restaurar(TTipoFuente::Pelmora, {TGrupo::Usuarios}), TFinRestauracion::Terminada);

    EXPECT_EQ(columna(QStringLiteral("SELECT Id FROM Tbl_App_Usuarios ORDER BY Id")),
              QStringList({"1", "4"}));
    administradorIntacto();
    EXPECT_EQ(valor(QStringLiteral("SELECT Activo FROM Tbl_App_Usuarios WHERE Id = 4")).toBool(), true);
    EXPECT_TRUE(platform::verifyPassword(
        QStringLiteral("clave4"),
        valor(QStringLiteral("SELECT Password FROM Tbl_App_Usuarios WHERE Id = 4")).toString()));
    // Right 70 belongs to user 2, who is no longer among the users: the rights table is left
    // alone, even for users the restore removed.
    EXPECT_EQ(
        columna(QStringLiteral("SELECT Modulo FROM Tbl_App_Permisos WHERE Usuario <> 1 ORDER BY Modulo")),
        QStringList({"5", "70"}));
    EXPECT_EQ(consecutivo(7), 5);
}

QUVO_MOTORES(GrupoUsuarios);

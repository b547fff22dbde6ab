#include "shell/Usuario.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class Usuario : public prueba::PruebaBase {
protected:
    int filas(int usuario) {
        return scalar(ctx->cnn,
                      QStringLiteral("SELECT COUNT(*) FROM tbl_app_personalizacion WHERE Usuario = :u"),
                      {{QStringLiteral("u"), usuario}})
            .toInt();
    }
};

TEST_P(Usuario, SelUsuarioPorIdLoadsTheNameAndMakesTheOptions) {
    TUsuario u(ctx->cnn);
    EXPECT_EQ(u.UsuarioId(), 0);
    EXPECT_TRUE(u.SelUsuarioPorId(1));
    EXPECT_EQ(u.UsuarioId(), 1);
    EXPECT_EQ(u.UsuarioNombre(), QStringLiteral("Administrador"));
    for (int n = 1; n <= TUsuario::kOpciones; ++n) {
        EXPECT_EQ(u.Opcion(n)->Id, n);
        EXPECT_EQ(u.Opcion(n)->Usuario, 1);
    }
    EXPECT_EQ(u.Opcion(29), &u.ConfMenuPreferencias);
    EXPECT_EQ(u.Opcion(36), nullptr);

    TUsuario nadie(ctx->cnn);
    EXPECT_FALSE(nadie.SelUsuarioPorId(77));
    EXPECT_EQ(nadie.UsuarioId(), 0);
    EXPECT_TRUE(nadie.UsuarioNombre().isEmpty());
    EXPECT_EQ(nadie.ConfRepVentas.Usuario, 77);
    nadie.ConfRepVentas.GuardarValor1(QStringLiteral("Hoy"));
    EXPECT_EQ(filas(77), 1);
}

TEST_P(Usuario, ValuesAreReadOnceAndEmptyWithoutARow) {
    TUsuario u(ctx->cnn);
    u.SelUsuarioPorId(1);
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(u.ConfRepDiario.ObtenerValor(n), QString());
    // Written behind its back: the cached value stays until a new login.
    exec(ctx->cnn,
         QStringLiteral(
             "INSERT INTO tbl_app_personalizacion (Usuario, Opcion, Valor1) VALUES (1, 14, 'Hoy')"));
    EXPECT_EQ(u.ConfRepDiario.ObtenerValor1(), QString());
    TUsuario otra(ctx->cnn);
    otra.SelUsuarioPorId(1);
    EXPECT_EQ(otra.ConfRepDiario.ObtenerValor1(), QStringLiteral("Hoy"));
    EXPECT_EQ(otra.ConfRepDiario.ObtenerValor2(), QString()); // NULL reads as empty
}

TEST_P(Usuario, SavingAppendsOneRowThenEditsOnlyThatValue) {
    TUsuario u(ctx->cnn);
    u.SelUsuarioPorId(1);
    u.ConfPantallaVentasPreferencias.GuardarValor5(QStringLiteral("150"));
    u.ConfPantallaVentasPreferencias.GuardarValor6(QStringLiteral("O'Brien; DROP TABLE x"));
    EXPECT_EQ(filas(1), 1);
    const auto fila = first(ctx->cnn, QStringLiteral("SELECT Usuario, Opcion, Valor4, Valor5, Valor6 FROM "
                                                     "tbl_app_personalizacion WHERE Usuario = 1"));
    ASSERT_TRUE(fila);
    EXPECT_EQ(fila->value(1).toInt(), 30);
    EXPECT_TRUE(text(fila->value(2)).isEmpty());
    EXPECT_EQ(text(fila->value(3)), QStringLiteral("150"));
    EXPECT_EQ(text(fila->value(4)), QStringLiteral("O'Brien; DROP TABLE x"));
    EXPECT_EQ(u.ConfPantallaVentasPreferencias.ObtenerValor5(), QStringLiteral("150"));

    // Another user keeps a row of his own; a new login reads his values, not the first user's.
    TUsuario otro(ctx->cnn);
    otro.SelUsuarioPorId(2);
    otro.ConfPantallaVentasPreferencias.GuardarValor5(QStringLiteral("90"));
    EXPECT_EQ(filas(1), 1);
    EXPECT_EQ(filas(2), 1);
    TUsuario relevo(ctx->cnn);
    relevo.SelUsuarioPorId(2);
    EXPECT_EQ(relevo.ConfPantallaVentasPreferencias.ObtenerValor5(), QStringLiteral("90"));
}

TEST_P(Usuario, AStoredNilIsReadAgainEveryTime) {
    exec(ctx->cnn, QStringLiteral(
                       "INSERT INTO tbl_app_personalizacion (Usuario, Opcion, Valor1) VALUES (1, 1, 'nil')"));
    TUsuario u(ctx->cnn);
    u.SelUsuarioPorId(1);
    EXPECT_EQ(u.ConfRepVentas.ObtenerValor1(), QStringLiteral("nil"));
    exec(ctx->cnn,
         QStringLiteral("UPDATE tbl_app_personalizacion SET Valor1 = 'Mes Actual' WHERE Usuario = 1"));
    EXPECT_EQ(u.ConfRepVentas.ObtenerValor1(), QStringLiteral("Mes Actual"));
}

QUVO_MOTORES(Usuario);

} // namespace

// The desktop's own saves after the server dropped the session (or the file was closed): each
// reconnects and writes once.
#include "platform/db/Sql.h"
#include "shell/Atajos.h"
#include "shell/Contexto.h"
#include "shell/Escritorio.h"
#include "shell/Mercancias.h"
#include "shell/Usuario.h"
#include "support/Instalacion.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

class ReconexionShell : public prueba::PruebaBase {};

TEST_P(ReconexionShell, EachSaveReconnectsAndWritesOnce) {
    struct Guardado {
        const char* nombre;
        std::function<void()> guardar;
        QString cuenta; // the rows the save must add, counted
        int cambio;
    };
    // The product names family 1, so the family goes in first.
    sql(QStringLiteral("INSERT INTO Tbl_App_Familias (Id, Nombre) VALUES (1, 'Abarrotes')"));
    sql(QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, Familia, Costo, Existencia, TipoProducto, "
                       "TasaCero) VALUES (1, 'Arroz', 1, 10, 3, 1, FALSE)"));
    sql(QStringLiteral("UPDATE Tbl_App_Consecutivos SET FechaActual = NULL"));
    const int usuario = ctx->ConfUsuario;
    // Left open after AND: the theme and shortcut cases each add the column and value they expect,
    // so only this user's row with the new value counts.
    const QString apariencia =
        QStringLiteral("SELECT COUNT(*) FROM Tbl_App_ConfApariencia WHERE Usuario = %1 AND ").arg(usuario);
    // The lambdas capture by reference and run later in the loop, while ctx and usuario are still
    // in scope.
    const std::vector<Guardado> casos{
        {"stock value of the day", [&] { SaveMercancias(*ctx); },
         QStringLiteral("SELECT COUNT(*) FROM Tbl_Hist_Mercancias"), 1},
        {"theme", [&] { TEscritorio::GuardarTema(*ctx, usuario, QStringLiteral("Oscuro")); },
         apariencia + QStringLiteral("Tema = 'Oscuro'"), 1},
        {"shortcut", [&] { TAtajos::Guardar(*ctx, usuario, 1, QStringLiteral("AcVentas")); },
         apariencia + TAtajos::Columna(1) + QStringLiteral(" = 'AcVentas'"), 1},
        {"window setting",
         [&] { TUsuarioSettings(ctx->cnn, usuario, 77).GuardarValor1(QStringLiteral("640")); },
         QStringLiteral("SELECT COUNT(*) FROM tbl_app_personalizacion WHERE Opcion = 77 AND Valor1 = '640'"),
         1},
    };
    for (const Guardado& g : casos) {
        SCOPED_TRACE(g.nombre);
        // Counted before the session is dropped, so the save is the first call made after the drop
        // and has to restore the connection by itself.
        const int antes = valor(g.cuenta).toInt();
        prueba::perderSesion(ctx->cnn);
        EXPECT_NO_THROW(g.guardar());
        // The second count is compared with the first: 0 would mean the save was lost in the
        // reconnection, 2 that its row was inserted twice.
        EXPECT_EQ(valor(g.cuenta).toInt() - antes, g.cambio);
    }
}

QUVO_MOTORES(ReconexionShell);

} // namespace

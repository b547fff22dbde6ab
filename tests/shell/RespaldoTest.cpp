#include "shell/Respaldo.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class Respaldo : public prueba::PruebaBase {
protected:
    void TearDown() override {
        if (GetParam() == Engine::PostgreSQL && !hecho.location.isEmpty()) {
            Connection admin(QStringLiteral("admin"));
            admin.open(Target::postgres(QStringLiteral("postgres")));
            exec(admin, "DROP DATABASE IF EXISTS " + hecho.location + " WITH (FORCE)");
        }
        PruebaBase::TearDown();
    }
    Target hecho;
};

// The copy is taken while the program has the database open and has just written to it.
TEST_P(Respaldo, CopiesAnOpenDatabaseWithWhatWasJustWritten) {
    sql(QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = :v WHERE Id = 2"),
        {{QStringLiteral("v"), QStringLiteral("Abarrotes La Esquina")}});
    const QDateTime momento(QDate(2025, 12, 11), QTime(14, 30, 5));
    const Target origen = ctx->cnn.target();
    hecho = DestinoRespaldo(origen, momento);
    EXPECT_EQ(hecho,
              GetParam() == Engine::SQLite
                  ? Target::sqlite(instalacion->raiz() + QStringLiteral("Compartido/QUVO_Tendalo_Respaldo"
                                                                        "11122025143005.db"))
                  : Target::postgres(origen.location + QStringLiteral("_respaldo_11122025143005")));

    RespaldarBase(origen, hecho, {&ctx->cnn});

    // The program's own connection is open again on the original.
    EXPECT_TRUE(ctx->cnn.isOpen());
    EXPECT_EQ(ctx->cnn.target(), origen);
    EXPECT_EQ(valor(QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 2")).toString(),
              QStringLiteral("Abarrotes La Esquina"));
    Connection copia(QStringLiteral("copia"));
    copia.open(hecho);
    EXPECT_EQ(text(scalar(copia, QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 2"))),
              QStringLiteral("Abarrotes La Esquina"));
    EXPECT_EQ(scalar(copia, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Modulos")).toInt(),
              valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Modulos")).toInt());
}

// A server database name is an identifier: one that is not plain never reaches a statement.
TEST_P(Respaldo, AServerNameThatIsNotPlainIsRefused) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "names of server databases only";
    const Target origen = ctx->cnn.target();
    for (const QString& nombre : {QStringLiteral("x; DROP DATABASE postgres"), QStringLiteral("Mayusculas"),
                                  QStringLiteral("con\"comillas")}) {
        EXPECT_THROW(RespaldarBase(origen, Target::postgres(nombre), {&ctx->cnn}), DbError);
        EXPECT_TRUE(ctx->cnn.isOpen());
    }
}

QUVO_MOTORES(Respaldo);

} // namespace

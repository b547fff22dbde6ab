#include "platform/db/Sql.h"
#include "schema/Schema.h"
#include "shell/Arranque.h"
#include "shell/Contexto.h"
#include "shell/FrmPrincipal.h"
#include "support/Instalacion.h"
#include "support/ScriptedDialogs.h"
#include "updater/Pasos.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class VersionAlAbrir : public prueba::PruebaPorMotor {};

struct CasoApertura {
    const char* version;
    const char* mensaje; // empty: the program opens
};

// The point-of-sale program opens only a database of its own schema version; an older one is
// sent to the updater and a newer one refused, each said in a message before the program ends.
TEST_P(VersionAlAbrir, OnlyADatabaseOfThisVersionOpens) {
    const CasoApertura casos[] = {
        {"8.1", ""},
        {"8.0", "La base de datos es de una versión anterior (8.0) a la de este sistema (8.1). Ejecute el "
                "actualizador antes de abrir el sistema."},
        {"7.5.10",
         "La base de datos es de una versión anterior (7.5.10) a la de este sistema (8.1). Ejecute el "
         "actualizador antes de abrir el sistema."},
        {"8.10",
         "La base de datos es de una versión más reciente (8.10) que la de este sistema (8.1). Instale la "
         "versión más reciente del sistema antes de abrirla."},
        {"",
         "La base de datos es de una versión anterior (sin versión) a la de este sistema (8.1). Ejecute el "
         "actualizador antes de abrir el sistema."},
        // Texts that are no version are refused, not read as an older or equal one.
        {"8.1.abc", "La base de datos tiene una versión que no se reconoce (\"8.1.abc\"): una versión son "
                    "números separados por puntos, como 8.1. Por favor contacta a soporte."},
        {"v9.0", "La base de datos tiene una versión que no se reconoce (\"v9.0\"): una versión son números "
                 "separados por puntos, como 8.1. Por favor contacta a soporte."},
        {"99999999999", "La base de datos tiene una versión que no se reconoce (\"99999999999\"): una "
                        "versión son números separados por puntos, como 8.1. Por favor contacta a soporte."},
    };
    prueba::InstalacionPrueba inst(GetParam());
    for (const CasoApertura& c : casos) {
        {
            const auto ctx = inst.abrir();
            exec(ctx->cnn, QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = :v WHERE Id = 12"),
                 {{QStringLiteral("v"), QString::fromUtf8(c.version)}});
        }
        prueba::ScriptedDialogs dialogos;
        TFrmPrincipal p;
        inst.preparar(p);
        const bool abierta = p.FormCreate(nullptr);
        const QString esperado = QString::fromUtf8(c.mensaje);
        EXPECT_EQ(abierta, esperado.isEmpty()) << c.version;
        EXPECT_EQ(dialogos.messages(), esperado.isEmpty() ? QStringList() : QStringList{esperado})
            << c.version;
        // The main database was opened before it was refused: put back for the next case.
        ASSERT_TRUE(p.cnn.isOpen());
        exec(p.cnn, QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = '8.1' WHERE Id = 12"));
    }
}

// An installation an earlier build made at this same version, without a table and a column of
// today's schema: the program finds it at start and sends the user to the updater, whose
// structure pass adds them; then it opens.
TEST_P(VersionAlAbrir, ADatabaseLackingATableOrAColumnIsSentToTheUpdater) {
    prueba::InstalacionPrueba inst(GetParam());
    {
        const auto ctx = inst.abrir();
        exec(ctx->cnn, QStringLiteral("DROP TABLE Tbl_App_IntentosLogin"));
        exec(ctx->CnnCom, QStringLiteral("ALTER TABLE Tbl_IA_Diagnostico DROP COLUMN Contexto"));
        EXPECT_EQ(schema::missingTablesAndColumns(ctx->cnn, schema::Database::Main),
                  QStringList{QStringLiteral("Tbl_App_IntentosLogin")});
        EXPECT_EQ(schema::missingTablesAndColumns(ctx->CnnCom, schema::Database::Com),
                  QStringList{QStringLiteral("Tbl_IA_Diagnostico.Contexto")});
    }
    {
        prueba::ScriptedDialogs dialogos;
        TFrmPrincipal p;
        inst.preparar(p);
        EXPECT_FALSE(p.FormCreate(nullptr));
        EXPECT_EQ(dialogos.messages(),
                  QStringList{QStringLiteral(
                      "A la base de datos le faltan tablas o columnas de este sistema (8.1): "
                      "Tbl_App_IntentosLogin, Tbl_IA_Diagnostico.Contexto. Ejecute el actualizador antes de "
                      "abrir el sistema; agrega lo que falta sin borrar nada.")});
    }
    {
        TContexto ctx;
        inst.preparar(ctx);
        LeerIni(ctx);
        ctx.cnn.open(ctx.destinoBase(QStringLiteral("QUVO_Tendalo.db")));
        ctx.CnnCom.open(ctx.destinoBase(QStringLiteral("QUVO_Com_Tendalo.db")));
        actualizador::ContextoActualizacion c;
        c.cnn = &ctx.cnn;
        c.cnnCom = &ctx.CnnCom;
        c.versionSistema = QStringLiteral("8.1");
        actualizador::LlamarActualizaciones(c);
        EXPECT_FALSE(c.fallo);
    }
    prueba::ScriptedDialogs dialogos;
    TFrmPrincipal p;
    inst.preparar(p);
    EXPECT_TRUE(p.FormCreate(nullptr));
    EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.messages().join(u'\n').toStdString();
}

// A long list is cut to its first names and a count of the rest.
TEST(EsquemaIncompleto, TheMessageNamesTheFirstMissingOnes) {
    const struct {
        QStringList faltan;
        const char* lista;
    } casos[] = {
        {{QStringLiteral("Tbl_A")}, "Tbl_A"},
        {{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
          QStringLiteral("E"), QStringLiteral("F")},
         "A, B, C, D, E, F"},
        {{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
          QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("H")},
         "A, B, C, D, E, F y 2 más"},
    };
    for (const auto& c : casos)
        EXPECT_TRUE(MensajeEsquemaIncompleto(c.faltan).contains(
            QStringLiteral("(8.1): ") + QString::fromUtf8(c.lista) + QStringLiteral(". Ejecute")))
            << c.lista;
}

QUVO_MOTORES(VersionAlAbrir);

} // namespace

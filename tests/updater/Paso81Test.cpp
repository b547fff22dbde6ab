#include "ContextoGrabado.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"

#include <gtest/gtest.h>

using namespace platform::db;
using namespace actualizador;

namespace {

class Paso81 : public prueba::PruebaBase {
protected:
    // The installation as version 8.0 left it: no AI modules or rights, no diagnosis table.
    void comoVersion80() {
        sql(QStringLiteral("DELETE FROM Tbl_App_Permisos WHERE Modulo IN (414, 415)"));
        sql(QStringLiteral("DELETE FROM Tbl_App_Modulos WHERE Id IN (414, 415)"));
        sql(QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = '8.0' WHERE Id = 12"));
        exec(ctx->CnnCom, QStringLiteral("DROP TABLE Tbl_IA_Diagnostico"));
    }
    // What the step is about, as one comparable text.
    QString estadoModulos() {
        QStringList s;
        for (const QVariantList& r : rowValues(
                 ctx->cnn, QStringLiteral("SELECT Id, Nombre, Padre FROM Tbl_App_Modulos WHERE Id >= 414 "
                                          "ORDER BY Id")))
            s << r.at(0).toString() + '|' + r.at(1).toString() + '|' + r.at(2).toString();
        for (const QVariantList& r : rowValues(
                 ctx->cnn, QStringLiteral("SELECT Usuario, Modulo, COUNT(*) FROM Tbl_App_Permisos WHERE "
                                          "Modulo >= 414 GROUP BY Usuario, Modulo ORDER BY Usuario, Modulo")))
            s << r.at(0).toString() + '>' + r.at(1).toString() + 'x' + r.at(2).toString();
        s << QString::number(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Modulos")).toInt());
        return s.join(u' ');
    }
    bool hayDiagnostico() {
        try {
            scalar(ctx->CnnCom, QStringLiteral("SELECT COUNT(*) FROM Tbl_IA_Diagnostico"));
            return true;
        } catch (const DbError&) {
            return false;
        }
    }
};

const QString kModulos =
    QStringLiteral("414|Reportes IA|0 415|Reporte de Diagnóstico|414 1>414x1 1>415x1 415");

// A forced run repeats the step on the same database: with rows written by number and rights and
// tables created only when missing, the second pass changes nothing and writes no error line
// (the old step added rights twice and logged a failed CREATE TABLE).
TEST_P(Paso81, UpdatesAn80InstallationOnceAndASecondRunChangesNothing) {
    comoVersion80();
    prueba::ContextoGrabado g(ctx->cnn, ctx->CnnCom, QStringLiteral("8.0"));
    LlamarActualizaciones(g.ctx);
    EXPECT_FALSE(g.ctx.fallo) << g.bitacora.join(u'\n').toStdString();
    EXPECT_EQ(estadoModulos(), kModulos);
    ASSERT_TRUE(hayDiagnostico());
    exec(ctx->CnnCom,
         QStringLiteral("INSERT INTO Tbl_IA_Diagnostico (Mes, Resultado, Intento, Contexto) VALUES "
                        "(:mes, :r, 1, :c)"),
         {{QStringLiteral("mes"), QStringLiteral("2025-11")},
          {QStringLiteral("r"), QStringLiteral("bien")},
          {QStringLiteral("c"), QStringLiteral("{}")}});
    EXPECT_EQ(g.avances, 1);
    const QStringList esperadas = {
        QStringLiteral("Agregando registros nuevos"), QStringLiteral("Registros nuevos agregados"),
        QStringLiteral("Actualizando nuevos agregados"), QStringLiteral("Actualizando Tablas"),
        QStringLiteral("Finalización de actualización de Tablas")};
    EXPECT_EQ(g.bitacora.mid(0, 5), esperadas);

    prueba::ContextoGrabado otra(ctx->cnn, ctx->CnnCom, QStringLiteral("6.0"));
    LlamarActualizaciones(otra.ctx);
    EXPECT_FALSE(otra.ctx.fallo);
    EXPECT_EQ(estadoModulos(), kModulos);
    EXPECT_EQ(scalar(ctx->CnnCom, QStringLiteral("SELECT COUNT(*) FROM Tbl_IA_Diagnostico")).toInt(), 1);
    for (const QString& l : otra.bitacora)
        EXPECT_FALSE(l.contains(QStringLiteral("Error"))) << l.toStdString();
    EXPECT_EQ(otra.avances, 1);
}

// The modules are written by their numbers, whatever the catalogue holds: a catalogue with gaps
// or fewer rows gets rows 414 and 415 themselves, not placeholder rows counted up to 415 (which
// left the captions on whatever rows the numbering reached), and later modules come after them.
TEST_P(Paso81, WritesTheModulesByNumberInACatalogueWithGaps) {
    comoVersion80();
    sql(QStringLiteral("DELETE FROM Tbl_App_Modulos WHERE Id > 300"));
    prueba::ContextoGrabado g(ctx->cnn, ctx->CnnCom, QStringLiteral("8.0"));
    Act_8_1(g.ctx);
    ASSERT_FALSE(g.ctx.fallo);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Modulos WHERE Id > 300")).toInt(), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM Tbl_App_Modulos WHERE Id = 415")).toString(),
              QStringLiteral("Reporte de Diagnóstico"));
    const qint64 nuevo = insertReturningId(
        ctx->cnn, QStringLiteral("INSERT INTO Tbl_App_Modulos (Nombre, Padre) VALUES ('x', 0) "
                                 "RETURNING Id"));
    EXPECT_GT(nuevo, 415);
}

// The guard: databases at 8.1 or newer (compared as numbers) get nothing, but the progress moves.
TEST_P(Paso81, NewerDatabasesSkipTheStep) {
    comoVersion80();
    for (const char* v : {"8.1", "8.10", "10.2"}) {
        prueba::ContextoGrabado g(ctx->cnn, ctx->CnnCom, QString::fromLatin1(v));
        Act_8_1(g.ctx);
        EXPECT_TRUE(g.bitacora.isEmpty()) << v;
        EXPECT_EQ(g.avances, 1);
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Modulos WHERE Id IN (414, 415)")).toInt(),
              0);
}

// A group that fails is rolled back whole, logs its error line, and the run is told not to stamp.
TEST_P(Paso81, AFailingStatementIsLoggedAndMarksTheRun) {
    comoVersion80();
    sql(QStringLiteral("DROP TABLE Tbl_App_Permisos"));
    prueba::ContextoGrabado g(ctx->cnn, ctx->CnnCom, QStringLiteral("8.0"));
    Act_8_1(g.ctx);
    EXPECT_TRUE(g.ctx.fallo);
    EXPECT_TRUE(
        g.bitacora.contains(QStringLiteral(" - Error en el proceso 7; No se pudo agregar valores a la tabla "
                                           "de modulos")))
        << g.bitacora.join(u'\n').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Modulos WHERE Id IN (414, 415)")).toInt(),
              0);
    // The step goes on with its next group.
    EXPECT_TRUE(hayDiagnostico());
    EXPECT_EQ(g.bitacora.last(), QStringLiteral("Finalización de actualización de Tablas"));
    EXPECT_EQ(g.avances, 1);
}

// What steps write by number: a setting row is added once and never overwrites the shop's value,
// and the rows added later without a number come after it.
TEST_P(Paso81, SettingsAreAddedByNumberOnlyWhenMissing) {
    prueba::ContextoGrabado g(ctx->cnn, ctx->CnnCom, QStringLiteral("8.0"));
    const QString version =
        valor(QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 12")).toString();
    ASSERT_TRUE(PasoGuardado(g.ctx, ctx->cnn, 7, QStringLiteral("x"), [&] {
        AgregarConfiguracion(g.ctx, ctx->cnn, 12, QStringLiteral("Versión"), QStringLiteral("1.0"));
        AgregarConfiguracion(g.ctx, ctx->cnn, 900, QStringLiteral("Nueva"), QStringLiteral("uno"));
        AgregarConfiguracion(g.ctx, ctx->cnn, 900, QStringLiteral("Nueva"), QStringLiteral("dos"));
    }));
    EXPECT_EQ(valor(QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 12")).toString(),
              version);
    EXPECT_EQ(valor(QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 900")).toString(),
              QStringLiteral("uno"));
    EXPECT_GT(
        insertReturningId(ctx->cnn, QStringLiteral("INSERT INTO Tbl_App_Configuracion (Nombre, Valor) VALUES "
                                                   "('otra', '') RETURNING Id")),
        900);
    EXPECT_FALSE(g.ctx.fallo);
}

// A client workstation updates its configuration database (a file of its own) and the Com database.
TEST_P(Paso81, AClientWorkstationUpdatesItsConfigurationDatabase) {
    exec(ctx->cnn2, QStringLiteral("DELETE FROM Tbl_App_Modulos WHERE Id IN (414, 415)"));
    exec(ctx->cnn2, QStringLiteral("DELETE FROM Tbl_App_Permisos WHERE Modulo IN (414, 415)"));
    prueba::ContextoGrabado g(ctx->cnn2, ctx->CnnCom, QStringLiteral("8.0"));
    g.ctx.estacionCliente = true;
    LlamarActualizaciones(g.ctx);
    EXPECT_FALSE(g.ctx.fallo) << g.bitacora.join(u'\n').toStdString();
    EXPECT_EQ(text(scalar(ctx->cnn2, QStringLiteral("SELECT Nombre FROM Tbl_App_Modulos WHERE Id = 415"))),
              QStringLiteral("Reporte de Diagnóstico"));
    EXPECT_EQ(
        scalar(ctx->cnn2, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Permisos WHERE Usuario = 1 AND Modulo "
                                         "IN (414, 415)"))
            .toInt(),
        2);
}

QUVO_MOTORES(Paso81);

} // namespace

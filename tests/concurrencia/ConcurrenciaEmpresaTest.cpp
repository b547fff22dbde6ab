// Companies created by workstations in processes of their own: one killed midway, two making one
// name at once, while this workstation stays connected to the principal company.

#include "admin/Empresas.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"
#include "support/ProcesoPrueba.h"

#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

using namespace platform::db;

namespace {

using E = Empresas::TCreacion;

class ConcurrenciaEmpresa : public prueba::PruebaBase {
protected:
    void SetUp() override {
        PruebaBase::SetUp();
        if (HasFatalFailure())
            return;
        sql(QStringLiteral("INSERT INTO Tbl_App_Productos (Id, Nombre, Existencia) VALUES (1, 'Arroz', 5)"));
        sql(QStringLiteral("INSERT INTO Tbl_App_Saldos (Id) VALUES (7)"));
    }
    void TearDown() override {
        if (instalacion)
            borrarNorte();
        PruebaBase::TearDown();
    }
    void borrarNorte() {
        for (const char* base : {"QUVO_Tendalo_Norte", "QUVO_Com_Tendalo_Norte", "QUVO_Ane_Tendalo_Norte"})
            instalacion->borrarBase(QLatin1String(base));
    }

    prueba::ProcesoPrueba iniciar(const QString& marca = {}) {
        QStringList args{QStringLiteral("Norte")};
        if (!marca.isEmpty())
            args << marca;
        return {QUVO_EMPRESA_PROCESO, *instalacion, args};
    }
    static E estado(prueba::ProcesoPrueba& p) {
        return static_cast<E>(p.respuesta(QLatin1String("estado ")).toInt());
    }

    // A killed process's server sessions end once the server reads the closed socket: its claim
    // goes with them.
    void esperarSinSesionesAjenas() {
        if (GetParam() != Engine::PostgreSQL)
            return;
        const QDeadlineTimer limite(30000);
        while (
            valor(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND database = "
                                 "(SELECT oid FROM pg_database WHERE datname = current_database())"))
                    .toInt() > 0 &&
            !limite.hasExpired())
            QThread::yieldCurrentThread();
        EXPECT_FALSE(limite.hasExpired());
    }

    QStringList empresas() {
        QStringList r;
        for (const TEmpresa& e : Empresas::Lista(*ctx))
            r << e.Empresa + u'/' + e.BaseDeDatos;
        return r;
    }
    // The new company's main database is whole: its catalogue copied, its documents not.
    void norteCompleta() {
        Connection c(QStringLiteral("norte"));
        c.open(ctx->destinoBase(QStringLiteral("QUVO_Tendalo_Norte.db")));
        EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Productos WHERE Id = 1")).toInt(),
                  1);
        EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos")).toInt(), 0);
        Connection com(QStringLiteral("norteCom"));
        EXPECT_NO_THROW(com.open(ctx->destinoBase(QStringLiteral("QUVO_Com_Tendalo_Norte.db"))));
    }
};

// Killed after its entry went in, after the copies, after trimming them: the list never offers
// the half-made company, and the next creation of the name replaces what the dead one left.
TEST_P(ConcurrenciaEmpresa, ACreationKilledAtAnyStepIsReplacedByTheNextOne) {
    const QStringList principal{QStringLiteral("Principal/QUVO_Tendalo.db")};
    for (const char* marca : {"Entrada", "Copia", "Recorte"}) {
        SCOPED_TRACE(marca);
        prueba::ProcesoPrueba p = iniciar(QString::fromLatin1(marca));
        ASSERT_EQ(p.respuesta(QLatin1String("marca ")), QString::fromLatin1(marca));
        ASSERT_TRUE(p.matar());
        esperarSinSesionesAjenas();
        EXPECT_EQ(empresas(), principal);

        ASSERT_EQ(Empresas::CrearEmpresa(*ctx, QStringLiteral("Norte"), false, true).estado, E::Creada);
        EXPECT_EQ(empresas(), principal + QStringList{QStringLiteral("Norte/QUVO_Tendalo_Norte.db")});
        norteCompleta();
        ASSERT_TRUE(Empresas::BorrarEmpresa(*ctx, Empresas::Lista(*ctx).at(1).Id));
        borrarNorte();
    }
}

// Two workstations make one name at once: the second is told the first is at it and touches
// nothing; the first's company comes out whole and listed once.
TEST_P(ConcurrenciaEmpresa, TwoWorkstationsMakingOneNameMakeItOnce) {
    prueba::ProcesoPrueba primera = iniciar(QStringLiteral("Copia"));
    ASSERT_EQ(primera.respuesta(QLatin1String("marca ")), QStringLiteral("Copia"));
    prueba::ProcesoPrueba segunda = iniciar();
    EXPECT_EQ(estado(segunda), E::EnCreacion);
    EXPECT_EQ(Empresas::CrearEmpresa(*ctx, QStringLiteral("norte"), false, false).estado, E::EnCreacion);
    EXPECT_EQ(empresas(), QStringList{QStringLiteral("Principal/QUVO_Tendalo.db")});

    primera.enviar();
    EXPECT_EQ(estado(primera), E::Creada);
    EXPECT_EQ(empresas(), (QStringList{QStringLiteral("Principal/QUVO_Tendalo.db"),
                                       QStringLiteral("Norte/QUVO_Tendalo_Norte.db")}));
    norteCompleta();
    EXPECT_EQ(Empresas::CrearEmpresa(*ctx, QStringLiteral("Norte"), false, false).estado, E::YaExiste);
    primera.terminar();
    segunda.terminar();
}

QUVO_MOTORES(ConcurrenciaEmpresa);

} // namespace

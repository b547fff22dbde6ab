// Companies created by workstations in processes of their own: one killed midway, two making one
// name at once, while this workstation stays connected to the principal company.

#include "admin/Empresas.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"
#include "support/RutaDeCompilacion.h"

#include <QDeadlineTimer>
#include <QProcess>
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

    std::unique_ptr<QProcess> iniciar(const QString& marca = {}) {
        auto p = std::make_unique<QProcess>();
        QStringList args{instalacion->raiz(), instalacion->prefijo(), QStringLiteral("Norte")};
        if (!marca.isEmpty())
            args << marca;
        p->setProgram(prueba::rutaDeCompilacion(QUVO_EMPRESA_PROCESO));
        p->setArguments(args);
        p->start();
        EXPECT_TRUE(p->waitForStarted()) << p->errorString().toStdString();
        return p;
    }
    // The first line the process prints that starts with `inicio`, without it.
    static QString linea(QProcess& p, const char* inicio) {
        while (!p.canReadLine())
            if (!p.waitForReadyRead(120000))
                return QStringLiteral("(sin respuesta) ") + QString::fromUtf8(p.readAllStandardError());
        const QString l = QString::fromUtf8(p.readLine()).trimmed();
        return l.startsWith(QLatin1String(inicio)) ? l.mid(int(qstrlen(inicio))) : linea(p, inicio);
    }
    static E estado(QProcess& p) { return static_cast<E>(linea(p, "estado ").toInt()); }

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
        const auto p = iniciar(QString::fromLatin1(marca));
        ASSERT_EQ(linea(*p, "marca "), QString::fromLatin1(marca));
        p->kill();
        ASSERT_TRUE(p->waitForFinished(60000));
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
    const auto primera = iniciar(QStringLiteral("Copia"));
    ASSERT_EQ(linea(*primera, "marca "), QStringLiteral("Copia"));
    const auto segunda = iniciar();
    EXPECT_EQ(estado(*segunda), E::EnCreacion);
    EXPECT_EQ(Empresas::CrearEmpresa(*ctx, QStringLiteral("norte"), false, false).estado, E::EnCreacion);
    EXPECT_EQ(empresas(), QStringList{QStringLiteral("Principal/QUVO_Tendalo.db")});

    primera->write("\n");
    EXPECT_EQ(estado(*primera), E::Creada);
    EXPECT_EQ(empresas(), (QStringList{QStringLiteral("Principal/QUVO_Tendalo.db"),
                                       QStringLiteral("Norte/QUVO_Tendalo_Norte.db")}));
    norteCompleta();
    EXPECT_EQ(Empresas::CrearEmpresa(*ctx, QStringLiteral("Norte"), false, false).estado, E::YaExiste);
    for (const auto& p : {primera.get(), segunda.get()})
        EXPECT_TRUE(p->waitForFinished(60000));
}

QUVO_MOTORES(ConcurrenciaEmpresa);

} // namespace

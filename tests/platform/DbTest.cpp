#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/KeysetModel.h"
#include "platform/db/MultiRow.h"
#include "platform/db/Reintentos.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlBound.h"
#include "platform/db/SqliteCheckpoint.h"
#include "platform/db/SqliteLibrary.h"
#include "platform/db/StatementCache.h"
#include "platform/db/Storage.h"
#include "platform/db/Transaction.h"
#include "shell/Contexto.h"
#include "support/Instalacion.h"
#include "support/ProxyCorte.h"
#include "support/RutaDeCompilacion.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <utility>
#include <vector>

using namespace platform::db;

namespace {

class Db : public prueba::PruebaBase {
protected:
    void SetUp() override {
        PruebaBase::SetUp();
        exec(ctx->cnn, QStringLiteral("CREATE TABLE t_prueba (Id INTEGER PRIMARY KEY, Nombre VARCHAR(50))"));
        exec(ctx->cnn,
             QStringLiteral("CREATE TABLE t_contador (Id INTEGER PRIMARY KEY, Consecutivo INTEGER)"));
        exec(ctx->cnn, QStringLiteral("INSERT INTO t_contador (Id, Consecutivo) VALUES (1, 10), (2, NULL)"));
    }
    qint64 filas() { return scalar(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM t_prueba")).toLongLong(); }
};

TEST_P(Db, TransactionRollsBackUnlessCommitted) {
    {
        Transaction tx(ctx->cnn);
        exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (1, 'a')"));
    }
    EXPECT_EQ(filas(), 0);
    {
        Transaction tx(ctx->cnn);
        exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (1, 'a')"));
        tx.commit();
    }
    EXPECT_EQ(filas(), 1);
}

TEST_P(Db, DocumentIsWrittenAgainWholeAfterAConflictOnly) {
    int veces = 0;
    enDocumento(ctx->cnn, [&] {
        exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (1, 'a')"));
        if (++veces < 3)
            throw DbError(QStringLiteral("deadlock"), false, true);
    });
    EXPECT_EQ(veces, 3);
    EXPECT_EQ(filas(), 1); // the failed tries left nothing

    // An error in the data fails alike every time: one try, nothing kept.
    veces = 0;
    EXPECT_THROW(enDocumento(ctx->cnn,
                             [&] {
                                 ++veces;
                                 exec(ctx->cnn,
                                      QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (2, 'b')"));
                                 throw DbError(QStringLiteral("dato"));
                             }),
                 DbError);
    EXPECT_EQ(veces, 1);
    EXPECT_EQ(filas(), 1);

    // Conflicts that never clear are told once the tries run out.
    veces = 0;
    EXPECT_THROW(enDocumento(
                     ctx->cnn, [&] { ++veces, throw DbError(QStringLiteral("deadlock"), false, true); }, 4),
                 DbError);
    EXPECT_EQ(veces, 4);

    // Inside a caller's transaction only the outermost one may be tried again.
    Transaction tx(ctx->cnn);
    veces = 0;
    EXPECT_THROW(
        enDocumento(ctx->cnn, [&] { ++veces, throw DbError(QStringLiteral("deadlock"), false, true); }),
        DbError);
    EXPECT_EQ(veces, 1);
    EXPECT_EQ(enDocumentoCon(ctx->cnn, [] { return 7; }), 7);
}

// After a server restart the workstation goes on without restarting the program: a document
// opens its session again once and is written whole, once; a read on a lost session is run again
// on a new one; a write outside a document is not repeated (its answer may be what was lost) but
// leaves the session open for the next. A connection closed on purpose stays closed.
TEST_P(Db, ALostSessionIsOpenedAgainOnceForDocumentsAndReads) {
    Connection otra(QStringLiteral("otra"));
    otra.open(ctx->cnn.target());
    const auto guardadas = [&otra] {
        return scalar(otra, QStringLiteral("SELECT COUNT(*) FROM t_prueba")).toLongLong();
    };
    // Lost before the document starts, and in its middle: written whole, once.
    for (const bool enMedio : {false, true}) {
        SCOPED_TRACE(enMedio);
        exec(ctx->cnn, QStringLiteral("DELETE FROM t_prueba"));
        int veces = 0;
        if (!enMedio)
            prueba::perderSesion(ctx->cnn);
        enDocumento(ctx->cnn, [&] {
            ++veces;
            exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (1, 'a')"));
            if (enMedio && veces == 1)
                prueba::perderSesion(ctx->cnn);
            exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (2, 'b')"));
        });
        EXPECT_EQ(veces, enMedio ? 2 : 1);
        EXPECT_EQ(guardadas(), 2);
        EXPECT_TRUE(ctx->cnn.isOpen());
    }

    // A session lost again on the new try is told, not tried for ever.
    int veces = 0;
    EXPECT_THROW(
        enDocumento(ctx->cnn,
                    [&] {
                        ++veces;
                        exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (3, 'c')"));
                        prueba::perderSesion(ctx->cnn);
                        exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (4, 'd')"));
                    }),
        DbError);
    EXPECT_EQ(veces, 2);
    EXPECT_EQ(guardadas(), 2);

    if (GetParam() == Engine::PostgreSQL) {
        // The failed document left its session lost: the next read opens one.
        EXPECT_EQ(filas(), 2);
        prueba::perderSesion(ctx->cnn);
        EXPECT_EQ(filas(), 2);
        prueba::perderSesion(ctx->cnn);
        EXPECT_THROW(exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (3, 'c')")),
                     DbError);
        EXPECT_EQ(guardadas(), 2);
        exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (3, 'c')"));
        EXPECT_EQ(filas(), 3);

        // A server still starting refuses the new session: the read fails, and the next read,
        // once the server is back, opens one.
        Connection admin(QStringLiteral("admin"));
        admin.open(Target::postgres(QStringLiteral("postgres")));
        const QString base = ctx->cnn.target().location;
        exec(admin, "ALTER DATABASE " + base + " ALLOW_CONNECTIONS false");
        prueba::perderSesion(ctx->cnn);
        EXPECT_THROW(filas(), DbError);
        EXPECT_THROW(filas(), DbError);
        exec(admin, "ALTER DATABASE " + base + " ALLOW_CONNECTIONS true");
        EXPECT_EQ(filas(), 3);
        EXPECT_TRUE(ctx->cnn.isOpen());
    }
    // A connection closed on purpose stays closed.
    ctx->cnn.reopen();
    ctx->cnn.close();
    EXPECT_THROW(filas(), DbError);
    EXPECT_FALSE(ctx->cnn.isOpen());
}

// A COMMIT whose answer was lost on its way back: the document is looked for by its own key on a
// new session and told stored, never written again; one lost before the server ran it is written
// again once; with no server to ask, the user is told it may be stored and how to check. A server
// slow to commit is still committing when the writer hears the connection drop: the look waits
// for that COMMIT to end before it decides.
TEST_P(Db, ALostCommitAnswerIsLookedForBeforeAnythingIsSaid) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "a file's COMMIT has no answer to lose";
    using Corte = prueba::ProxyCorte::Corte;
    const struct {
        Corte corte;
        int lento;   // ms the server spends committing, on top of its own time
        int veces;   // times the document is written
        Falla falla; // Falla::Otra: told as stored
    } casos[] = {
        {Corte::Respuesta, 0, 1, Falla::Otra},      {Corte::Commit, 0, 2, Falla::Otra},
        {Corte::SinRegreso, 0, 1, Falla::Incierta}, {Corte::EnCamino, 20, 1, Falla::Otra},
        {Corte::EnCamino, 100, 1, Falla::Otra},     {Corte::EnCamino, 1000, 1, Falla::Otra},
        {Corte::Commit, 100, 2, Falla::Otra},
    };
    int id = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.corte) << " lento " << c.lento);
        auto proxy = std::make_unique<prueba::ProxyCorte>();
        proxy->desviar(ctx->cnn);
        std::unique_ptr<prueba::CommitLento> lento;
        if (c.lento > 0)
            lento = std::make_unique<prueba::CommitLento>(ctx->cnn, c.lento);
        const qint64 antes = filas();
        proxy->armar(c.corte, &ctx->cnn);
        int veces = 0;
        ++id;
        const auto escribir = [&] {
            ++veces;
            exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (:id, 'a')"),
                 {{QStringLiteral("id"), id}});
        };
        if (c.falla == Falla::Otra) {
            EXPECT_NO_THROW(enDocumento(ctx->cnn, escribir));
        } else {
            try {
                enDocumento(ctx->cnn, escribir);
                ADD_FAILURE() << "told as stored";
            } catch (const DbError& e) {
                EXPECT_EQ(e.falla(), c.falla);
                EXPECT_EQ(e.message(), textoDeFalla(Falla::Incierta));
                EXPECT_EQ(textoNoGuardado(QStringLiteral("No se guardó. "), e), e.message());
            }
        }
        EXPECT_EQ(proxy->cortes(), 1);
        proxy.reset(); // sessions go straight to the server again
        EXPECT_EQ(veces, c.veces);
        Connection otra(QStringLiteral("otra"));
        otra.open(Target::postgres(ctx->cnn.target().location));
        EXPECT_EQ(scalar(otra, QStringLiteral("SELECT COUNT(*) FROM t_prueba")).toLongLong(), antes + 1);
    }
}

// A document's key rides on the round trip that opens its transaction: a document costs the server
// its own statements, its BEGIN and its COMMIT, and nothing more.
TEST_P(Db, ADocumentsKeyCostsNoRoundTripOfItsOwn) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "a file has no round trips";
    prueba::ProxyCorte proxy;
    proxy.desviar(ctx->cnn);
    int id = 0;
    const auto documento = [&] {
        enDocumento(ctx->cnn, [&] {
            execCount(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (:id, 'a')"),
                      {{QStringLiteral("id"), ++id}});
        });
    };
    documento(); // prepares its statements
    const int antes = proxy.idas();
    documento();
    EXPECT_EQ(proxy.idas() - antes, 3);
    EXPECT_EQ(filas(), 2);
}

// The network goes silent while a statement is on its way (a cable pulled, no reset, no answer): the
// session ends once its data has waited past the limit for an acknowledgement, never a quarter of an
// hour, and the document's retry door takes it as a lost session: opened again, written once.
TEST_P(Db, AStatementCutOffOnItsWayIsALostSession) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "a file has no network";
    // The cut try's session stays on the server, idle in its transaction and holding the document's
    // key, until the server ends it at its limit: the next try waits for that.
    const prueba::LimitesServidor limites(ctx->cnn, 30000, 20000, 5000);
    prueba::ProxyCorte proxy;
    proxy.desviar(ctx->cnn);
    const QString largo = QStringLiteral("SELECT LENGTH(:texto)");
    // Its statement prepared before, so its first bytes after the cut carry the long value itself.
    EXPECT_EQ(scalar(ctx->cnn, largo, {{QStringLiteral("texto"), QStringLiteral("x")}}).toInt(), 1);
    // Longer than every buffer between the till and the server: still on its way when the network
    // falls silent.
    const QString texto(8 * 1024 * 1024, u'x');
    // The next try's is short: its own session's limit runs while a statement is on its way, and a
    // busy machine took longer than that to pass a long one through the proxy.
    const QString corto = QStringLiteral("xyz");
    int veces = 0;
    qint64 leido = 0;
    enDocumento(ctx->cnn, [&] {
        // The cut try's row stays with its session on the server, which never hears of the cut.
        execCount(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (:id, 'a')"),
                  {{QStringLiteral("id"), ++veces}});
        if (veces == 1)
            proxy.armar(prueba::ProxyCorte::Corte::Mudo, &ctx->cnn);
        leido = scalar(ctx->cnn, largo, {{QStringLiteral("texto"), veces == 1 ? texto : corto}}).toLongLong();
    });
    EXPECT_EQ(proxy.cortes(), 1);
    EXPECT_EQ(veces, 2);
    EXPECT_EQ(leido, corto.size());
    EXPECT_EQ(filas(), 1);
}

// A server that accepted and then never answers (frozen, stopped, its machine paused; its kernel
// still acknowledges what is sent, so neither keepalives nor the user timeout fire) is waited for no
// longer than the session's limit for an answer: in the middle of a document, whose retry door then
// writes it once on a new session, and at the start of a session, which is then told as lost.
TEST_P(Db, AServerThatNeverAnswersIsALostSession) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "a file has no server";
    using Corte = prueba::ProxyCorte::Corte;
    const prueba::LimitesServidor limites(ctx->cnn, 10000, 60000, 0, 1500);
    prueba::ProxyCorte proxy;
    proxy.desviar(ctx->cnn);
    int veces = 0;
    qint64 vistas = 0;
    enDocumento(ctx->cnn, [&] {
        execCount(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (:id, 'a')"),
                  {{QStringLiteral("id"), ++veces}});
        if (veces == 1)
            proxy.armar(Corte::Callado, &ctx->cnn);
        vistas = scalar(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM t_prueba")).toLongLong();
    });
    EXPECT_EQ(proxy.cortes(), 1);
    EXPECT_EQ(veces, 2);
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(filas(), 1);

    proxy.armar(Corte::CalladoAlAbrir);
    try {
        ctx->cnn.reopen();
        ADD_FAILURE() << "a session that never answered was opened";
    } catch (const DbError& e) {
        EXPECT_EQ(e.falla(), Falla::Perdida) << e.message().toStdString();
    }
    EXPECT_EQ(proxy.cortes(), 2);
    try {
        (void)scalar(ctx->cnn, QStringLiteral("SELECT 1"));
        ADD_FAILURE() << "read through a session that never answered";
    } catch (const DbError& e) {
        EXPECT_EQ(e.falla(), Falla::Perdida);
        EXPECT_EQ(e.message(), textoSinConexion(ctx->cnn.dialect()));
    }
    EXPECT_EQ(proxy.cortes(), 3);
}

// Every session of a server that froze closes at once, whatever it kept prepared there: closed on
// purpose, opened again, or ended with its connection as at the program's exit. Nothing waits for the
// server to release a statement it will never hear of.
TEST_P(Db, EverySessionOfAFrozenServerClosesWithoutWaitingForIt) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "a file has no server";
    const prueba::LimitesServidor limites(ctx->cnn, 10000, 60000, 0, 1500);
    prueba::ProxyCorte proxy;
    proxy.desviar(ctx->cnn);
    auto otra = std::make_unique<Connection>(QStringLiteral("otra"));
    Connection tercera(QStringLiteral("tercera"));
    for (Connection* c : {otra.get(), &tercera})
        c->open(ctx->cnn.target());
    for (Connection* c : {&ctx->cnn, otra.get(), &tercera})
        (void)scalar(*c, QStringLiteral("SELECT COUNT(*) FROM t_prueba"));
    proxy.armar(prueba::ProxyCorte::Corte::Congelado);
    ctx->cnn.close();
    otra.reset();
    tercera.reopen();
    EXPECT_EQ(scalar(tercera, QStringLiteral("SELECT COUNT(*) FROM t_prueba")).toLongLong(), 0);
}

// A document that meets a frozen server whose stopped sessions keep their rows is told as the lost
// connection it met, not as a database another program keeps busy: the rows its new session waits
// for are held by its own old one.
TEST_P(Db, AFrozenServerIsToldAsALostConnectionNotABusyDatabase) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "a file has no server";
    const prueba::LimitesServidor limites(ctx->cnn, 200, 60000, 0, 1500, 3000);
    prueba::ProxyCorte proxy;
    proxy.desviar(ctx->cnn);
    exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (1, 'a')"));
    int veces = 0;
    try {
        enDocumento(ctx->cnn, [&] {
            execCount(ctx->cnn, QStringLiteral("UPDATE t_prueba SET Nombre = 'b' WHERE Id = 1"));
            if (++veces == 1)
                proxy.armar(prueba::ProxyCorte::Corte::Detenido);
            (void)scalar(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM t_prueba"));
        });
        ADD_FAILURE() << "written while a stopped session held its row";
    } catch (const DbError& e) {
        EXPECT_EQ(e.falla(), Falla::Perdida) << e.message().toStdString();
        EXPECT_NE(e.message(), textoDeFalla(Falla::Bloqueo));
    }
    EXPECT_EQ(veces, 1);
}

// A copy of a database killed midway (the updater or the program ended while it backs up) leaves
// nothing under the copy's name, and nothing that lasts: the server's programs it ran end with it, and
// the next copy, under another name, removes what it left (its partial file or database, a file's
// journals, the server's dump), so the disk and the server are back where they were. Killed at each
// of its stages in turn.
TEST_P(Db, ACopyKilledMidwayLeavesNothingThatLasts) {
    const bool servidor = GetParam() == Engine::PostgreSQL;
    // Enough rows that the copy takes a while after it starts.
    exec(ctx->cnn, QStringLiteral("CREATE TABLE t_relleno (Id INTEGER PRIMARY KEY, Dato TEXT)"));
    exec(ctx->cnn,
         servidor
             ? QStringLiteral(
                   "INSERT INTO t_relleno SELECT x, md5(x::text) || repeat(md5(random()::text), 30) "
                   "FROM generate_series(1, 100000) x")
             : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE "
                              "x < 100000) INSERT INTO t_relleno SELECT x, hex(randomblob(500)) FROM c"));
    const Target origen = ctx->cnn.target();
    const QDir carpeta = QFileInfo(origen.location).dir();
    // The server's dump goes to a temporary folder of this test's.
    QTemporaryDir temporal;
    const QByteArray tmpAntes = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporal.path()));
    const auto restaurar = qScopeGuard([&] {
        if (tmpAntes.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpAntes);
    });
    // Programs the killed copy left running come to this process, which learns how they ended.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const auto soltar = qScopeGuard([] { ::prctl(PR_SET_CHILD_SUBREAPER, 0); });
    Connection admin(QStringLiteral("admin"));
    if (servidor)
        admin.open(Target::postgres(QStringLiteral("postgres")));
    // The databases of this test's copies, whole or partial.
    const auto copias = [&](const QString& cola) {
        return rowValues(
                   admin,
                   QStringLiteral("SELECT datname FROM pg_database WHERE datname <> :origen AND datname "
                                  "LIKE :prefijo AND datname LIKE :cola"),
                   {{QStringLiteral("origen"), origen.location},
                    {QStringLiteral("prefijo"), QString(origen.location.left(40) + u'%')},
                    {QStringLiteral("cola"), cola}})
            .size();
    };
    const auto archivos = [&] {
        const auto filtro = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        return carpeta.entryList(filtro) + QDir(temporal.path()).entryList(filtro);
    };
    const QStringList antes = archivos();
    // The programs named `programa` the copy runs now.
    const auto hijos = [](qint64 pid, const QString& programa) {
        QList<int> pids;
        for (const QString& hilo :
             QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile f(QStringLiteral("/proc/%1/task/%2/children").arg(pid).arg(hilo));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& h : f.readAll().split(' ')) {
                QFile nombre(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(h.trimmed())));
                if (!h.trimmed().isEmpty() && nombre.open(QIODevice::ReadOnly) &&
                    nombre.readAll().trimmed() == programa.toLatin1())
                    pids << h.trimmed().toInt();
            }
        }
        return pids;
    };
    const auto hay = [](const QDir& dir, const QString& patron) {
        return !dir.entryList({patron}, QDir::AllEntries | QDir::Hidden | QDir::System).isEmpty();
    };
    // The stages, each told by the program the copy runs or what it has written so far.
    struct Etapa {
        QString nombre;
        std::function<bool(qint64 pid)> llegada;
    };
    const auto corre = [&](const QString& programa) {
        return Etapa{programa, [&hijos, programa](qint64 pid) { return !hijos(pid, programa).isEmpty(); }};
    };
    const std::vector<Etapa> etapas =
        servidor ? std::vector<Etapa>{corre(QStringLiteral("pg_dump")), corre(QStringLiteral("pg_restore"))}
                 : std::vector<Etapa>{{QStringLiteral("VACUUM INTO"),
                                       [&](qint64) { return hay(carpeta, QStringLiteral(".*.parcial-*")); }},
                                      {QStringLiteral("integrity_check"), [&](qint64) {
                                           return hay(carpeta, QStringLiteral(".*.parcial-*-wal"));
                                       }}};
    int n = 0;
    for (const Etapa& etapa : etapas) {
        SCOPED_TRACE(etapa.nombre.toStdString());
        const QString cola = QStringLiteral("_copia%1").arg(++n);
        const Target destino = renamedTarget(origen, cola, cola);
        QProcess copia;
        copia.start(prueba::rutaDeCompilacion(QUVO_COPIA_PROCESO),
                    {servidor ? QStringLiteral("postgres") : QStringLiteral("sqlite"), origen.location,
                     destino.location});
        ASSERT_TRUE(copia.waitForStarted());
        QList<int> programas;
        while (copia.state() == QProcess::Running && !etapa.llegada(copia.processId()))
            QThread::yieldCurrentThread();
        programas = hijos(copia.processId(), etapa.nombre);
        copia.kill();
        ASSERT_TRUE(copia.waitForFinished());
        EXPECT_EQ(copia.exitStatus(), QProcess::CrashExit) << "the copy ended before it was killed";
        EXPECT_FALSE(copia.readAllStandardOutput().contains("ok"));
        EXPECT_FALSE(databaseExists(destino)) << "a killed copy left a database under the copy's name";
        for (const int pid : programas) {
            int estado = 0;
            ASSERT_EQ(::waitpid(pid, &estado, 0), pid);
            EXPECT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL)
                << "a program of the copy ran on after it was killed";
        }
    }
    // The next copies, under names of their own, clear what the killed ones left and nothing whole.
    const Target siguiente = renamedTarget(origen, QStringLiteral("_copia"), QStringLiteral("_copia"));
    const Target otra = renamedTarget(origen, QStringLiteral("_otra"), QStringLiteral("_otra"));
    copyDatabase(origen, siguiente);
    copyDatabase(origen, otra);
    for (const Target& hecha : {siguiente, otra}) {
        Connection leida(QStringLiteral("leida"));
        leida.open(hecha);
        EXPECT_EQ(scalar(leida, QStringLiteral("SELECT COUNT(*) FROM t_relleno")).toLongLong(), 100000);
        leida.close();
        dropDatabase(hecha);
    }
    EXPECT_EQ(archivos(), antes);
    if (servidor) {
        EXPECT_EQ(copias(QStringLiteral("%")), 0);
    }
}

// The program's start removes what a killed copy left beside its databases, and nothing a copy still
// running writes: its partial is held by a lock its process lets go only when it ends.
TEST_P(Db, TheStartRemovesOnlyTheStalePartialsOfKilledCopies) {
    const bool servidor = GetParam() == Engine::PostgreSQL;
    const QDir carpeta = QFileInfo(ctx->cnn.target().location).dir();
    const QString base = ctx->cnn.target().location.left(40);
    const QString muerta = servidor ? base + QStringLiteral("_a_parcial")
                                    : carpeta.filePath(QStringLiteral(".Copia.db.parcial-muerta"));
    const QString viva = servidor ? base + QStringLiteral("_b_parcial")
                                  : carpeta.filePath(QStringLiteral(".Copia.db.parcial-viva"));
    const auto existe = [&](const QString& n) {
        return databaseExists(servidor ? Target::postgres(n) : Target::sqlite(n));
    };
    // A live copy holds its partial's lock: a session of the server's, or a lock on its lock file.
    Connection admin(QStringLiteral("admin"));
    QFile candado(viva + QStringLiteral(".lock"));
    if (servidor) {
        admin.open(Target::postgres(QStringLiteral("postgres")));
        for (const QString& nombre : {muerta, viva}) {
            exec(admin, "CREATE DATABASE " + nombre);
            exec(admin, "COMMENT ON DATABASE " + nombre + " IS 'copia parcial de QUVO_Tendalo_8'");
        }
        ASSERT_TRUE(scalar(admin, QStringLiteral("SELECT pg_try_advisory_lock(8202, hashtext(:n))"),
                           {{QStringLiteral("n"), viva}})
                        .toBool());
    } else {
        for (const QString& nombre : {muerta, QString(muerta + QStringLiteral("-wal")), viva}) {
            QFile f(nombre);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(candado.open(QIODevice::WriteOnly));
        ASSERT_EQ(::flock(candado.handle(), LOCK_EX | LOCK_NB), 0);
    }
    removeStalePartials(ctx->cnn);
    EXPECT_FALSE(existe(muerta));
    EXPECT_FALSE(QFile::exists(muerta + QStringLiteral("-wal")));
    EXPECT_TRUE(existe(viva));
    if (servidor)
        exec(admin, "DROP DATABASE " + viva);
}

// Each document leaves its key, in its own transaction only; keys older than a few days go when a
// session writes its first document.
TEST_P(Db, DocumentKeysAreKeptWithTheirDocumentAndPruned) {
    const auto claves = [&] {
        return scalar(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_DocumentosGuardados"))
            .toLongLong();
    };
    const qint64 antes = claves();
    EXPECT_THROW(enDocumento(ctx->cnn, [] { throw DbError(QStringLiteral("dato")); }), DbError);
    EXPECT_EQ(claves(), antes);
    {
        Transaction tx(ctx->cnn);
        enDocumento(ctx->cnn, [] {});
    }
    EXPECT_EQ(claves(), antes);
    const QDateTime hoy = platform::Clock::now();
    platform::Clock::set(hoy.addDays(-4));
    enDocumento(ctx->cnn, [] {});
    enDocumento(ctx->cnn, [] {});
    platform::Clock::set(hoy.addDays(-2));
    enDocumento(ctx->cnn, [] {});
    EXPECT_EQ(claves(), antes + 3);
    platform::Clock::set(hoy);
    ctx->cnn.reopen();
    enDocumento(ctx->cnn, [] {});
    platform::Clock::set({});
    EXPECT_EQ(claves(), 2);
}

TEST_P(Db, NestedGuardRollsBackOnlyItsPart) {
    Transaction outer(ctx->cnn);
    exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (1, 'a')"));
    {
        Transaction inner(ctx->cnn);
        exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (2, 'b')"));
    }
    {
        Transaction inner(ctx->cnn);
        exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (3, 'c')"));
        inner.commit();
    }
    outer.commit();
    EXPECT_EQ(filas(), 2);
    EXPECT_FALSE(first(ctx->cnn, QStringLiteral("SELECT Id FROM t_prueba WHERE Id = 2")).has_value());
}

TEST_P(Db, FailedStatementThrowsAndLeavesNothing) {
    try {
        Transaction tx(ctx->cnn);
        exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (1, 'a')"));
        exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (1, 'duplicado')"));
        tx.commit();
        FAIL() << "duplicate key accepted";
    } catch (const DbError&) {
    }
    EXPECT_EQ(filas(), 0);
}

// Only a lost session or a lock is worth another try; the rest is told at once by its kind.
TEST_P(Db, StorageFailuresAreToldApartByTheEnginesOwnCode) {
    exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (1, 'a')"));
    const auto fallaDe = [&](const std::function<void()>& paso) {
        try {
            paso();
        } catch (const DbError& e) {
            return e.falla();
        }
        ADD_FAILURE() << "no error";
        return Falla::Otra;
    };
    const auto insertar = [&] {
        exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (2, 'b')"));
    };
    EXPECT_EQ(
        fallaDe([&] { exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (1, 'b')")); }),
        Falla::Restriccion);
    EXPECT_EQ(fallaDe([&] { exec(ctx->cnn, QStringLiteral("SELECT Nada FROM t_prueba")); }), Falla::Otra);
    if (GetParam() == Engine::SQLite) {
        // A database that may not grow stands for a full disk.
        const int paginas = scalar(ctx->cnn, QStringLiteral("PRAGMA page_count")).toInt();
        exec(ctx->cnn, QStringLiteral("PRAGMA max_page_count = %1").arg(paginas));
        EXPECT_EQ(fallaDe([&] {
                      exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (3, :n)"),
                           {{QStringLiteral("n"), QString(20000, u'x')}});
                  }),
                  Falla::DiscoLleno);
        exec(ctx->cnn, QStringLiteral("PRAGMA max_page_count = 1073741823"));
        exec(ctx->cnn, QStringLiteral("PRAGMA query_only = 1"));
        EXPECT_EQ(fallaDe(insertar), Falla::SoloLectura);
        exec(ctx->cnn, QStringLiteral("PRAGMA query_only = 0"));
    } else {
        exec(ctx->cnn, QStringLiteral("SET default_transaction_read_only = on"));
        EXPECT_EQ(fallaDe(insertar), Falla::SoloLectura);
        exec(ctx->cnn, QStringLiteral("SET default_transaction_read_only = off"));
    }
    insertar(); // the session is still good
    EXPECT_EQ(filas(), 2);
    EXPECT_FALSE(textoDeFalla(Falla::DiscoLleno).isEmpty());
    EXPECT_TRUE(textoDeFalla(Falla::Perdida).isEmpty());
}

TEST(Conexion, SqliteResultCodesByKind) {
    const struct {
        int codigo;
        Falla falla;
    } casos[] = {
        {5, Falla::Bloqueo},         {6, Falla::Bloqueo},
        {517, Falla::Bloqueo}, // busy, locked, busy snapshot
        {13, Falla::DiscoLleno},     {8, Falla::SoloLectura},
        {1032, Falla::SoloLectura},  {10, Falla::EntradaSalida},
        {778, Falla::EntradaSalida}, {14, Falla::EntradaSalida},
        {19, Falla::Restriccion},    {1555, Falla::Restriccion},
        {2067, Falla::Restriccion},  {1, Falla::Otra},
        {11, Falla::Otra},           {26, Falla::Otra},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fallaSqlite(c.codigo), c.falla) << c.codigo;
}

// A report reads all its statements from one snapshot, and it ends with the read.
TEST_P(Db, AReadSnapshotSeesOneMomentAndEndsWithTheRead) {
    exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (1, 'a')"));
    Connection otra(QStringLiteral("otra"));
    otra.open(ctx->cnn.target());
    {
        Transaction lectura(ctx->cnn, Transaction::Modo::Lectura);
        EXPECT_EQ(filas(), 1);
        exec(otra, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (2, 'b')"));
        EXPECT_EQ(filas(), 1);
        EXPECT_EQ(scalar(ctx->cnn, QStringLiteral("SELECT MAX(Id) FROM t_prueba")).toInt(), 1);
        lectura.commit();
    }
    EXPECT_EQ(filas(), 2);
    // A write inside it is a savepoint of the read, committed with it.
    {
        Transaction lectura(ctx->cnn, Transaction::Modo::Lectura);
        Transaction escritura(ctx->cnn);
        exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (3, 'c')"));
        escritura.commit();
        lectura.commit();
    }
    EXPECT_EQ(scalar(otra, QStringLiteral("SELECT COUNT(*) FROM t_prueba")).toInt(), 3);
}

TEST_P(Db, BoundValuesKeepQuotesAndPercent) {
    const QString raro = QStringLiteral("O'Brien 100% \"x\"; DROP TABLE t_prueba");
    exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (:id, :nombre)"),
         {{QStringLiteral("id"), 7}, {QStringLiteral("nombre"), raro}});
    EXPECT_EQ(scalar(ctx->cnn, QStringLiteral("SELECT Nombre FROM t_prueba WHERE Nombre = :n"),
                     {{QStringLiteral("n"), raro}})
                  .toString(),
              raro);
}

// Both engines take Spanish's accents and case away alike, on the column and on the bound text.
TEST_P(Db, AccentFoldingLikeMatchesTheSameRowsOnEitherEngine) {
    const Dialect& d = ctx->cnn.dialect();
    EXPECT_EQ(scalar(ctx->cnn, "SELECT " + d.foldAccents(QStringLiteral(":t")),
                     {{QStringLiteral("t"), QStringLiteral("ÁÉÍÓÚÜÑ áéíóúüñ José Müller")}})
                  .toString(),
              QStringLiteral("AEIOUUN aeiouun Jose Muller"));
    for (const auto& [id, nombre] :
         {std::pair{1, "María Pérez"}, std::pair{2, "MARIANA"}, std::pair{3, "Peña"}, std::pair{4, "Mar_ía"}})
        exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (:id, :nombre)"),
             {{QStringLiteral("id"), id}, {QStringLiteral("nombre"), QString::fromUtf8(nombre)}});
    const struct {
        const char* texto;
        std::vector<int> ids;
    } casos[] = {
        {"maria", {1, 2}}, {"MARÍA", {1, 2}}, {"pérez", {1}}, {"PENA", {3}}, {"r_i", {4}}, {"zz", {}},
    };
    for (const auto& c : casos) {
        std::vector<int> ids;
        QSqlQuery q =
            exec(ctx->cnn,
                 "SELECT Id FROM t_prueba WHERE " +
                     d.likeIgnoringAccents(QStringLiteral("Nombre"), QStringLiteral("p")) + " ORDER BY Id",
                 {{QStringLiteral("p"), likePattern(QString::fromUtf8(c.texto), true)}});
        while (q.next())
            ids.push_back(q.value(0).toInt());
        EXPECT_EQ(ids, c.ids) << c.texto;
    }
}

// A text's accented forms, each character as itself and as each accented letter that folds to it (in
// either case when asked for).
TEST(Dialecto, ATextHasItsAccentedForms) {
    EXPECT_EQ(Dialect::accentVariants(QStringLiteral("Nx"), true),
              (QStringList{QStringLiteral("Nx"), QStringLiteral("ñx"), QStringLiteral("Ñx")}));
    EXPECT_EQ(Dialect::accentVariants(QStringLiteral("u1"), false),
              (QStringList{QStringLiteral("u1"), QStringLiteral("ú1"), QStringLiteral("ü1")}));
}

// Rows past the largest block go in a few statements, every value bound as given (quotes, colons,
// NULLs) and the rows kept in order; the same helper updates rows from a list of values.
TEST_P(Db, ManyRowsGoInFewStatementsWithEveryValueBound) {
    std::vector<Params> filas;
    for (int i = 1; i <= 1300; ++i)
        filas.push_back(
            {{QStringLiteral("id"), i},
             {QStringLiteral("nombre"), i % 3 == 0 ? QVariant(QMetaType::fromType<QString>())
                                                   : QVariant(QStringLiteral("O'Brien :x %1").arg(i))}});
    {
        Transaction tx(ctx->cnn);
        EXPECT_EQ(execRows(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES"),
                           QStringLiteral("(:id, :nombre)"), QString(), filas),
                  1300);
        tx.commit();
    }
    const QList<QVariantList> leidas =
        rowValues(ctx->cnn, QStringLiteral("SELECT Id, Nombre FROM t_prueba ORDER BY Id"));
    ASSERT_EQ(leidas.size(), 1300);
    for (int i = 1; i <= 1300; ++i) {
        EXPECT_EQ(leidas[i - 1].value(0).toInt(), i);
        EXPECT_EQ(isNull(leidas[i - 1].value(1)), i % 3 == 0);
        if (i % 3 != 0) {
            EXPECT_EQ(leidas[i - 1].value(1).toString(), QStringLiteral("O'Brien :x %1").arg(i));
        }
    }

    // Three rows padded to four with a copy of the last: each row changes once.
    EXPECT_EQ(updateRows(ctx->cnn, QStringLiteral("UPDATE t_prueba SET Nombre = v.column2 FROM (VALUES"),
                         QStringLiteral("(CAST(:id AS INTEGER), CAST(:nombre AS VARCHAR(50)))"),
                         QStringLiteral(") AS v WHERE t_prueba.Id = v.column1"),
                         {{{QStringLiteral("id"), 2}, {QStringLiteral("nombre"), QStringLiteral("b")}},
                          {{QStringLiteral("id"), 3}, {QStringLiteral("nombre"), QStringLiteral("d")}},
                          {{QStringLiteral("id"), 1300}, {QStringLiteral("nombre"), QStringLiteral("c")}}}),
              3);
    EXPECT_EQ(rowValues(ctx->cnn, QStringLiteral(
                                      "SELECT Nombre FROM t_prueba WHERE Id IN (1, 2, 3, 1300) ORDER BY Id")),
              (QList<QVariantList>{{QStringLiteral("O'Brien :x 1")},
                                   {QStringLiteral("b")},
                                   {QStringLiteral("d")},
                                   {QStringLiteral("c")}}));

    // An IN list of any length: padded with its last value, it finds each row once.
    Params p;
    const QString lista = inList({5, 6, 7}, p);
    EXPECT_EQ(
        scalar(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM t_prueba WHERE Id IN ") + lista, p).toInt(), 3);
}

// A document's few rows take one statement of their own size; past 16 the rows go in powers of
// two and the rest in one block, so the texts kept prepared stay few whatever the count.
TEST_P(Db, ManyRowsTakeOneStatementUpToSixteenAndFewPastThem) {
    const struct {
        int filas;
        std::size_t sentencias;
    } casos[] = {{1, 1}, {3, 1}, {10, 1}, {16, 1}, {17, 2}, {40, 2}, {1300, 4}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.filas);
        exec(ctx->cnn, QStringLiteral("DELETE FROM t_prueba"));
        std::vector<Params> filas;
        for (int i = 1; i <= c.filas; ++i)
            filas.push_back({{QStringLiteral("id"), i}, {QStringLiteral("nombre"), QString::number(i)}});
        ctx->cnn.statements().clear();
        EXPECT_EQ(execRows(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES"),
                           QStringLiteral("(:id, :nombre)"), QString(), filas),
                  c.filas);
        EXPECT_EQ(ctx->cnn.statements().size(), c.sentencias);
        EXPECT_EQ(scalar(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM t_prueba WHERE Nombre = "
                                                  "CAST(Id AS VARCHAR(50))"))
                      .toInt(),
                  c.filas);
    }
}

// Rows given as their values bind them in the order the template names its placeholders, as
// rows given by name do; a row of another length is refused before anything runs.
TEST_P(Db, RowsGivenAsValuesBindInTheTemplatesOrder) {
    std::vector<QVariantList> valores;
    for (int i = 1; i <= 20; ++i)
        valores.push_back({i % 4 == 0 ? QVariant(QMetaType::fromType<QString>())
                                      : QVariant(QStringLiteral("O'Brien :id %1").arg(i)),
                           i});
    EXPECT_EQ(execRowValues(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Nombre, Id) VALUES"),
                            QStringLiteral("(:nombre, :id)"), QString(), valores),
              20);
    const QList<QVariantList> leidas =
        rowValues(ctx->cnn, QStringLiteral("SELECT Id, Nombre FROM t_prueba ORDER BY Id"));
    ASSERT_EQ(leidas.size(), 20);
    for (int i = 1; i <= 20; ++i) {
        EXPECT_EQ(leidas[i - 1].value(0).toInt(), i);
        EXPECT_EQ(isNull(leidas[i - 1].value(1)), i % 4 == 0) << i;
        if (i % 4 != 0) {
            EXPECT_EQ(leidas[i - 1].value(1).toString(), QStringLiteral("O'Brien :id %1").arg(i));
        }
    }
    EXPECT_THROW(execRowValues(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Nombre, Id) VALUES"),
                               QStringLiteral("(:nombre, :id)"), QString(), {{QStringLiteral("x")}}),
                 DbError);
    EXPECT_EQ(filas(), 20);
}

// A moment bound to a kept statement is stored as the driver stores it when binding it itself,
// whatever its zone; the same moment on many rows, or another right after it, stays itself.
TEST_P(Db, MomentsKeptPreparedAreStoredAsTheDriverStoresThem) {
    exec(ctx->cnn, QStringLiteral("CREATE TABLE t_momento (Id INTEGER PRIMARY KEY, Momento TIMESTAMP)"));
    const QDate dia(2026, 3, 1);
    const QDateTime casos[] = {
        QDateTime(dia, QTime(10, 30, 15, 250)),
        QDateTime(dia, QTime(10, 30, 15, 250)),
        QDateTime(dia, QTime(10, 30)),
        QDateTime(dia, QTime(23, 59, 59, 999), Qt::UTC),
        QDateTime(dia, QTime(23, 59, 59, 999), Qt::OffsetFromUTC, -6 * 3600),
        QDateTime(),
    };
    int id = 0;
    for (const QDateTime& m : casos) {
        SCOPED_TRACE(m.toString(Qt::ISODateWithMs).toStdString());
        const QString alta = QStringLiteral("INSERT INTO t_momento (Id, Momento) VALUES (:id, :m)");
        exec(ctx->cnn, alta, {{QStringLiteral("id"), ++id}, {QStringLiteral("m"), m}});
        execCount(ctx->cnn, alta, {{QStringLiteral("id"), ++id}, {QStringLiteral("m"), m}});
        const QList<QVariantList> leidos =
            rowValues(ctx->cnn, QStringLiteral("SELECT Momento FROM t_momento WHERE Id >= :id ORDER BY Id"),
                      {{QStringLiteral("id"), id - 1}});
        ASSERT_EQ(leidos.size(), 2);
        EXPECT_EQ(isNull(leidos[0].value(0)), !m.isValid());
        EXPECT_EQ(isNull(leidos[1].value(0)), !m.isValid());
        EXPECT_EQ(leidos[1].value(0), leidos[0].value(0));
    }
}

// Many rows store each value as a one-row statement stores it through the driver: texts (quotes,
// backslashes, accents, empty, NULL), numbers at their edges, moments in any zone (on the server, in
// a zone with summer time, the hour that repeats and the one that is skipped), days, hours, flags.
TEST_P(Db, ManyRowsStoreWhatOneRowStores) {
    exec(ctx->cnn,
         QStringLiteral("CREATE TABLE t_valores (Id INTEGER PRIMARY KEY, Texto VARCHAR(50), Momento "
                        "TIMESTAMP, MomentoZona TIMESTAMP WITH TIME ZONE, Dia DATE, Hora TIME, "
                        "Real DOUBLE PRECISION, Dinero NUMERIC(19,4), Entero BIGINT, Logico BOOLEAN)"));
    if (GetParam() == Engine::PostgreSQL)
        exec(ctx->cnn, QStringLiteral("SET TIME ZONE 'America/New_York'"));
    const QDateTime local(QDate(2026, 3, 1), QTime(10, 30, 15, 250));
    const QDateTime repetida1(QDate(2026, 11, 1), QTime(5, 30), Qt::UTC), repetida2 = repetida1.addSecs(3600);
    const QDateTime saltada(QDate(2026, 3, 8), QTime(7, 30), Qt::UTC);
    const QDateTime desfase(QDate(2026, 12, 31), QTime(23, 59, 59, 999), Qt::OffsetFromUTC, -6 * 3600);
    const QVariant nulo;
    const QList<QVariantList> casos = {
        {QStringLiteral("O'Brien \\ 100% :x ñandú"), local, local, QDate(2026, 3, 1), QTime(10, 30, 15, 250),
         23.2, 0.1 + 0.2, qlonglong(1234567890123), true},
        {QStringLiteral(""), repetida1, repetida1, QDate(1999, 12, 31), QTime(0, 0), 1e20, 1e-7, -5, false},
        {QString(), repetida2, repetida2, QVariant(QMetaType::fromType<QDate>()), QTime(23, 59, 59, 999),
         -0.5, 12345.6789, qlonglong(-9007199254740993), nulo},
        {QStringLiteral("x"), QDateTime(), nulo, QDate(), QTime(), float(1.1f), 1.005, 0, nulo},
        {QStringLiteral("tab\tsalto\n"), saltada, desfase, QDate(2024, 2, 29), QTime(12, 0, 0, 1), 1e-300,
         -0.00005, uint(7), QVariant(QMetaType::fromType<bool>())},
    };
    const QString columnas =
        QStringLiteral("Texto, Momento, MomentoZona, Dia, Hora, Real, Dinero, Entero, Logico");
    const QString plantilla = QStringLiteral(
        "(:id, :texto, :momento, :momentozona, :dia, :hora, :real, :dinero, :entero, :logico)");
    const QStringList nombres = {QStringLiteral("id"),      QStringLiteral("texto"),
                                 QStringLiteral("momento"), QStringLiteral("momentozona"),
                                 QStringLiteral("dia"),     QStringLiteral("hora"),
                                 QStringLiteral("real"),    QStringLiteral("dinero"),
                                 QStringLiteral("entero"),  QStringLiteral("logico")};
    std::vector<QVariantList> filas;
    for (int k = 0; k < casos.size(); ++k) {
        Params uno{{QStringLiteral("id"), k}};
        for (int c = 0; c < casos[k].size(); ++c)
            uno.insert(nombres[c + 1], casos[k][c]);
        exec(ctx->cnn,
             QStringLiteral("INSERT INTO t_valores (Id, ") + columnas + QStringLiteral(") VALUES ") +
                 plantilla,
             uno);
        filas.push_back(QVariantList{100 + k} + casos[k]);
    }
    EXPECT_EQ(
        execRowValues(ctx->cnn,
                      QStringLiteral("INSERT INTO t_valores (Id, ") + columnas + QStringLiteral(") VALUES"),
                      plantilla, QString(), filas),
        int(casos.size()));
    // On the server, the moments again through an update from a list of values, which casts each one.
    if (GetParam() == Engine::PostgreSQL) {
        EXPECT_EQ(updateRowValues(ctx->cnn,
                                  QStringLiteral("UPDATE t_valores SET Momento = v.column2 FROM (VALUES"),
                                  QStringLiteral("(CAST(:id AS INTEGER), CAST(:momento AS TIMESTAMP))"),
                                  QStringLiteral(") AS v WHERE t_valores.Id = v.column1"),
                                  {{100, saltada}, {101, repetida2}, {102, repetida1}}),
                  3);
        for (const auto& [id, momento] : {std::pair{0, saltada}, {1, repetida2}, {2, repetida1}})
            exec(ctx->cnn, QStringLiteral("UPDATE t_valores SET Momento = :m WHERE Id = :id"),
                 {{QStringLiteral("m"), momento}, {QStringLiteral("id"), id}});
    }

    const QString lee =
        QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM t_valores WHERE Id = :id");
    for (int k = 0; k < casos.size(); ++k) {
        SCOPED_TRACE(k);
        const auto uno = firstValues(ctx->cnn, lee, {{QStringLiteral("id"), k}});
        const auto muchos = firstValues(ctx->cnn, lee, {{QStringLiteral("id"), 100 + k}});
        ASSERT_TRUE(uno && muchos);
        EXPECT_EQ(*muchos, *uno);
        for (int c = 0; c < uno->size(); ++c)
            EXPECT_EQ(isNull(muchos->at(c)), isNull(uno->at(c))) << nombres[c + 1].toStdString();
    }
    if (GetParam() == Engine::PostgreSQL) {
        // The hour that repeats is two instants with one wall time.
        EXPECT_EQ(
            scalar(ctx->cnn, QStringLiteral("SELECT COUNT(DISTINCT MomentoZona) FROM t_valores WHERE Id "
                                            "IN (101, 102)"))
                .toInt(),
            2);
        EXPECT_EQ(
            scalar(ctx->cnn, QStringLiteral("SELECT CAST(Momento AS TEXT) FROM t_valores WHERE Id = 102"))
                .toString(),
            QStringLiteral("2026-11-01 01:30:00"));
    }
}

// Many rows still go in after a read left unfinished, after their table changed or was made
// again, and on the server on the session opened after one was lost; a refused row is told by its
// kind.
TEST_P(Db, ManyRowsGoInWhateverTheSessionWentThrough) {
    const auto alta = [&](int desde, int hasta) {
        std::vector<Params> filas;
        for (int i = desde; i <= hasta; ++i)
            filas.push_back({{QStringLiteral("id"), i}, {QStringLiteral("nombre"), QString::number(i)}});
        return execRows(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES"),
                        QStringLiteral("(:id, :nombre)"), QString(), filas);
    };
    EXPECT_EQ(alta(1, 3), 3);
    {
        QSqlQuery leida = exec(ctx->cnn, QStringLiteral("SELECT Id FROM t_prueba ORDER BY Id"));
        ASSERT_TRUE(leida.next());
        EXPECT_EQ(alta(4, 5), 2);
    }
    exec(ctx->cnn, QStringLiteral("ALTER TABLE t_prueba ADD COLUMN Extra INTEGER"));
    EXPECT_EQ(alta(6, 7), 2);
    exec(ctx->cnn, QStringLiteral("DROP TABLE t_prueba"));
    exec(ctx->cnn, QStringLiteral("CREATE TABLE t_prueba (Nombre VARCHAR(50), Id INTEGER PRIMARY KEY)"));
    EXPECT_EQ(alta(1, 2), 2);
    try {
        alta(2, 3);
        ADD_FAILURE() << "duplicate key accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.falla(), Falla::Restriccion);
    }
    EXPECT_EQ(filas(), 2);

    if (GetParam() != Engine::PostgreSQL)
        return;
    // Lost outside a document: told as lost, and the next write goes in on a new session.
    prueba::perderSesion(ctx->cnn);
    try {
        alta(10, 11);
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.connectionLost());
    }
    EXPECT_EQ(alta(10, 11), 2);
    // Lost in a document's middle: the document is written again, whole, once.
    int veces = 0;
    enDocumento(ctx->cnn, [&] {
        ++veces;
        alta(20, 21);
        if (veces == 1)
            prueba::perderSesion(ctx->cnn);
        alta(22, 23);
    });
    EXPECT_EQ(veces, 2);
    EXPECT_EQ(filas(), 8);
}

// What a caller keeps for the session lives as long as the session: a reopened or closed one
// starts empty, so a value is never kept across another session's data.
TEST_P(Db, ValuesKeptForTheSessionGoWithIt) {
    const QString llave = QStringLiteral("prueba");
    for (const auto& [como, terminar] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"reopen", [&] { ctx->cnn.reopen(); }},
             {"close", [&] { ctx->cnn.close(); }},
         }) {
        SCOPED_TRACE(como);
        if (!ctx->cnn.isOpen())
            ctx->cnn.open(ctx->cnn.target());
        ctx->cnn.memo().insert(llave, 7);
        EXPECT_EQ(ctx->cnn.memo().value(llave).toInt(), 7);
        terminar();
        EXPECT_FALSE(ctx->cnn.memo().contains(llave));
    }
    EXPECT_FALSE(ctx->cnn.isOpen());
    ctx->cnn.open(ctx->cnn.target());
    EXPECT_TRUE(ctx->cnn.isOpen());
    EXPECT_EQ(scalar(ctx->cnn, QStringLiteral("SELECT COUNT(*) FROM t_contador")).toInt(), 2);
}

// A row's values land in their own placeholders whatever order the template names them in, and
// rows that hold other names than the template bind NULL for the missing ones; running the same
// blocks again reuses their texts and statements with the new values.
TEST_P(Db, ManyRowsBindEachRowsOwnValuesByName) {
    const QString id = QStringLiteral("id"), nombre = QStringLiteral("nombre"), otro = QStringLiteral("otro");
    const struct {
        int id;
        Params fila;
        QVariant esperado;
    } casos[] = {
        {1, {{id, 1}, {nombre, QStringLiteral("uno")}}, QStringLiteral("uno")},
        {2, {{id, 2}}, QVariant()},
        {3, {{id, 3}, {nombre, QStringLiteral("tres")}, {otro, 9}}, QStringLiteral("tres")},
        {4, {{otro, QStringLiteral("x")}, {id, 4}}, QVariant()},
        {5, {{nombre, QStringLiteral(":id")}, {id, 5}}, QStringLiteral(":id")},
    };
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        exec(ctx->cnn, QStringLiteral("DELETE FROM t_prueba"));
        std::vector<Params> filas;
        for (const auto& c : casos) {
            Params f = c.fila;
            if (vuelta == 1 && f.contains(nombre))
                f[nombre] = QString(f[nombre].toString() + QStringLiteral(" otra vez"));
            filas.push_back(f);
        }
        EXPECT_EQ(execRows(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Nombre, Id) VALUES"),
                           QStringLiteral("(:nombre, :id)"), QString(), filas),
                  5);
        for (const auto& c : casos) {
            const QVariant leido =
                scalar(ctx->cnn, QStringLiteral("SELECT Nombre FROM t_prueba WHERE Id = :id"), {{id, c.id}});
            if (!c.esperado.isValid()) {
                EXPECT_TRUE(isNull(leido)) << c.id;
                continue;
            }
            const QString esperado =
                c.esperado.toString() + (vuelta == 1 ? QStringLiteral(" otra vez") : QString());
            EXPECT_EQ(leido.toString(), esperado) << c.id;
        }
    }
}

TEST_P(Db, CounterGivesConsecutiveNumbersAndRollbackReturnsThem) {
    {
        Transaction tx(ctx->cnn);
        EXPECT_EQ(nextCounter(ctx->cnn, QStringLiteral("t_contador"), QStringLiteral("Consecutivo"),
                              QStringLiteral("Id"), 1),
                  10);
        EXPECT_EQ(nextCounter(ctx->cnn, QStringLiteral("t_contador"), QStringLiteral("Consecutivo"),
                              QStringLiteral("Id"), 1),
                  11);
        tx.commit();
    }
    {
        Transaction tx(ctx->cnn);
        EXPECT_EQ(nextCounter(ctx->cnn, QStringLiteral("t_contador"), QStringLiteral("Consecutivo"),
                              QStringLiteral("Id"), 1),
                  12);
    }
    EXPECT_EQ(nextCounter(ctx->cnn, QStringLiteral("t_contador"), QStringLiteral("Consecutivo"),
                          QStringLiteral("Id"), 1),
              12);
    // A NULL counter starts at 0.
    EXPECT_EQ(nextCounter(ctx->cnn, QStringLiteral("t_contador"), QStringLiteral("Consecutivo"),
                          QStringLiteral("Id"), 2),
              0);
    EXPECT_THROW(nextCounter(ctx->cnn, QStringLiteral("t_contador"), QStringLiteral("Consecutivo"),
                             QStringLiteral("Id"), 99),
                 DbError);
}

TEST_P(Db, TwoConnectionsNeverDrawTheSameNumber) {
    Connection otra(QStringLiteral("otra"));
    otra.open(ctx->cnn.target());
    QList<qint64> vistos;
    for (int i = 0; i < 20; ++i) {
        Connection& c = (i % 2) ? otra : ctx->cnn;
        Transaction tx(c);
        vistos << nextCounter(c, QStringLiteral("t_contador"), QStringLiteral("Consecutivo"),
                              QStringLiteral("Id"), 1);
        tx.commit();
    }
    for (int i = 0; i < vistos.size(); ++i)
        EXPECT_EQ(vistos[i], 10 + i);
}

// Statements are kept prepared per connection: what a reused statement returns must be what a
// fresh one would.
TEST_P(Db, ReusedStatementReadsTheOtherSessionsLatestRows) {
    Connection otra(QStringLiteral("otra"));
    otra.open(ctx->cnn.target());
    const QString todos = QStringLiteral("SELECT Nombre FROM t_prueba WHERE Id > :desde ORDER BY Id");
    const Params desde{{QStringLiteral("desde"), 0}};
    // Each way of reading stops after the first of several rows.
    const std::vector<std::pair<const char*, std::function<QString()>>> lecturas{
        {"first", [&] { return text(first(ctx->cnn, todos, desde).value_or(QSqlRecord()).value(0)); }},
        {"firstValues",
         [&] { return text(firstValues(ctx->cnn, todos, desde).value_or(QVariantList()).value(0)); }},
        {"scalar", [&] { return text(scalar(ctx->cnn, todos, desde)); }},
        {"exec", [&] {
             QSqlQuery q = exec(ctx->cnn, todos, desde);
             return q.next() ? q.value(0).toString() : QString();
         }}};
    for (const auto& [como, leer] : lecturas) {
        SCOPED_TRACE(como);
        exec(otra, QStringLiteral("DELETE FROM t_prueba"));
        exec(otra, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (1, 'uno'), (2, 'dos')"));
        EXPECT_EQ(leer(), QStringLiteral("uno"));
        exec(otra, QStringLiteral("UPDATE t_prueba SET Nombre = :n WHERE Id = 1"),
             {{QStringLiteral("n"), QStringLiteral("otro")}});
        EXPECT_EQ(leer(), QStringLiteral("otro"));
        // An open read of this session must not keep the other one from writing either.
        Transaction tx(otra);
        exec(otra, QStringLiteral("DELETE FROM t_prueba WHERE Id = 1"));
        tx.commit();
        EXPECT_EQ(leer(), QStringLiteral("dos"));
    }
}

// Rows handed one by one are the rows read at once, NULLs and all; a read that starts on a lost
// server session is run again on a new one, and its caller hears each start before the rows it
// gives.
TEST_P(Db, RowsHandedOneByOneAreTheRowsReadAtOnce) {
    exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (1, 'a'), (2, NULL), (3, 'c')"));
    const QString sql = QStringLiteral("SELECT Id, Nombre FROM t_prueba WHERE Id >= :desde ORDER BY Id");
    const Params desde{{QStringLiteral("desde"), 1}};
    const QList<QVariantList> todas = rowValues(ctx->cnn, sql, desde);
    ASSERT_EQ(todas.size(), 3);
    for (const bool perdida : {false, GetParam() == Engine::PostgreSQL}) {
        SCOPED_TRACE(perdida);
        if (perdida)
            prueba::perderSesion(ctx->cnn);
        int comienzos = 0;
        QList<QVariantList> dadas;
        forEachRow(
            ctx->cnn, sql, desde,
            [&] {
                ++comienzos;
                dadas.clear();
            },
            [&](const QVariantList& fila) { dadas << fila; });
        EXPECT_GE(comienzos, 1);
        ASSERT_EQ(dadas, todas);
        EXPECT_TRUE(dadas[1][1].isNull());
        EXPECT_TRUE(ctx->cnn.isOpen());
    }
    int filas = 0;
    forEachRow(
        ctx->cnn, sql, {{QStringLiteral("desde"), 9}}, [] {}, [&](const QVariantList&) { ++filas; });
    EXPECT_EQ(filas, 0);
}

// Rows read as records, their columns described once: each row keeps its own values, a NULL after
// a value and a value after a NULL included, under the columns' names.
TEST_P(Db, EachRecordHoldsItsOwnRowsValues) {
    exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (1, 'a'), (2, NULL), (3, 'c')"));
    const QList<QSqlRecord> r = rows(ctx->cnn, QStringLiteral("SELECT Id, Nombre FROM t_prueba ORDER BY Id"));
    ASSERT_EQ(r.size(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(r[k].value(QStringLiteral("Id")).toInt(), k + 1);
        EXPECT_EQ(r[k].count(), 2);
    }
    EXPECT_EQ(r[0].value(QStringLiteral("Nombre")).toString(), QStringLiteral("a"));
    EXPECT_TRUE(r[1].value(QStringLiteral("Nombre")).isNull());
    EXPECT_EQ(r[2].value(QStringLiteral("Nombre")).toString(), QStringLiteral("c"));
    EXPECT_TRUE(rows(ctx->cnn, QStringLiteral("SELECT Id FROM t_prueba WHERE Id > 9")).isEmpty());
}

TEST_P(Db, OneStatementReadInsideItsOwnLoop) {
    exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (1, 'a'), (2, 'b'), (3, 'c')"));
    const QString sql = QStringLiteral("SELECT Id, Nombre FROM t_prueba WHERE Id >= :desde ORDER BY Id");
    QStringList visto;
    for (const QVariantList& r : rowValues(ctx->cnn, sql, {{QStringLiteral("desde"), 1}})) {
        const Params desde{{QStringLiteral("desde"), r.value(0)}};
        const auto primera = first(ctx->cnn, sql, desde);
        QSqlQuery dentro = exec(ctx->cnn, sql, desde);
        int n = 0;
        while (dentro.next())
            ++n;
        visto << QStringLiteral("%1:%2:%3:%4")
                     .arg(r.value(1).toString(), primera->value(1).toString())
                     .arg(n)
                     .arg(rows(ctx->cnn, sql, desde).size());
    }
    EXPECT_EQ(visto, QStringList({"a:a:3:3", "b:b:2:2", "c:c:1:1"}));
}

TEST_P(Db, ReusedStatementTakesOnlyTheNewValues) {
    exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (1, 'Año'), (2, 'AÑEJO'), "
                                  "(3, '50% menos'), (4, 'a_b')"));
    const QString sql =
        "SELECT Id FROM t_prueba WHERE Nombre " + ctx->cnn.dialect().ilike() + " :p ESCAPE '\\' ORDER BY Id";
    const std::vector<std::pair<QString, QList<int>>> casos{
        {QStringLiteral("añ"), {1, 2}},   {QStringLiteral("%"), {3}},   {QStringLiteral("_"), {4}},
        {QStringLiteral("a"), {1, 2, 4}}, {QStringLiteral("ñej"), {2}}, {QStringLiteral("x"), {}}};
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        for (const auto& [texto, esperado] : casos) {
            QList<int> ids;
            for (const QSqlRecord& r : rows(ctx->cnn, sql, {{QStringLiteral("p"), likePattern(texto, true)}}))
                ids << r.value(0).toInt();
            EXPECT_EQ(ids, esperado) << texto.toStdString();
        }
    }
    // The same text bound by other names is another statement, not a leftover value.
    const QString dos = QStringLiteral("SELECT COUNT(*) FROM t_prueba WHERE Id = :a OR Id = :b");
    EXPECT_EQ(scalar(ctx->cnn, dos, {{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}}).toInt(), 2);
    int n = -1;
    try {
        n = scalar(ctx->cnn, dos, {{QStringLiteral("a"), 9}}).toInt(); // :b unbound: NULL or refused
    } catch (const DbError&) {
        n = 0;
    }
    EXPECT_EQ(n, 0);
}

TEST_P(Db, ReusedStatementSurvivesTableChangeFailureAndReopen) {
    const QString sql = QStringLiteral("SELECT * FROM t_prueba WHERE Id = :id");
    const QString alta = QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (:id, 'x')");
    exec(ctx->cnn, alta, {{QStringLiteral("id"), 1}});
    ASSERT_EQ(first(ctx->cnn, sql, {{QStringLiteral("id"), 1}})->count(), 2);
    exec(ctx->cnn, QStringLiteral("ALTER TABLE t_prueba ADD COLUMN Extra INTEGER"));
    EXPECT_EQ(first(ctx->cnn, sql, {{QStringLiteral("id"), 1}})->count(), 3);
    {
        Transaction tx(ctx->cnn);
        EXPECT_THROW(exec(ctx->cnn, alta, {{QStringLiteral("id"), 1}}), DbError);
    }
    exec(ctx->cnn, alta, {{QStringLiteral("id"), 2}});
    ctx->cnn.reopen();
    exec(ctx->cnn, alta, {{QStringLiteral("id"), 3}});
    EXPECT_EQ(first(ctx->cnn, sql, {{QStringLiteral("id"), 3}})->value(QStringLiteral("Nombre")).toString(),
              QStringLiteral("x"));
    EXPECT_EQ(filas(), 3);
}

TEST_P(Db, KeysetModelReadsEveryRowOnceInKeyOrder) {
    {
        Transaction tx(ctx->cnn);
        for (int k = 0; k < 250; ++k) // keys out of order, with gaps
            exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (:id, 'x')"),
                 {{QStringLiteral("id"), (k * 37) % 250 * 3 + 1}});
        tx.commit();
    }
    KeysetModel m(ctx->cnn);
    m.setQuery(QStringLiteral("SELECT Id, Nombre FROM t_prueba"), QStringLiteral("Id"), 100);
    EXPECT_EQ(m.rowCount(), 100);
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_TRUE(m.setHeaderData(1, Qt::Horizontal, QStringLiteral("Nombre")));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nombre"));
    // A row stored past the pages read shows up when its page comes.
    exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (5000, 'nuevo')"));
    while (m.canFetchMore())
        m.fetchMore();
    ASSERT_EQ(m.rowCount(), 251);
    for (int f = 1; f < m.rowCount(); ++f)
        EXPECT_LT(m.index(f - 1, 0).data().toInt(), m.index(f, 0).data().toInt());
    EXPECT_EQ(m.index(250, 1).data().toString(), QStringLiteral("nuevo"));

    exec(ctx->cnn, QStringLiteral("DELETE FROM t_prueba"));
    m.setQuery(QStringLiteral("SELECT Id, Nombre FROM t_prueba"), QStringLiteral("Id"), 100);
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_FALSE(m.canFetchMore());
}

// Ordered by a column that repeats and has nulls, and filtered, the pages still give every
// matching row once, in (value, key) order.
TEST_P(Db, KeysetModelOrderedByAnotherColumnSkipsAndRepeatsNothing) {
    const QStringList nombres{"b", "a", "", "c", "a"};
    {
        Transaction tx(ctx->cnn);
        for (int id = 1; id <= 40; ++id) {
            const QString n = nombres.at(id % nombres.size());
            exec(ctx->cnn, QStringLiteral("INSERT INTO t_prueba (Id, Nombre) VALUES (:id, :nombre)"),
                 {{QStringLiteral("id"), id}, {QStringLiteral("nombre"), n.isEmpty() ? QVariant() : n}});
        }
        tx.commit();
    }
    KeysetModel m(ctx->cnn);
    m.setQuery({QStringLiteral("Id, Nombre"),
                QStringLiteral("t_prueba"),
                QStringLiteral("Id"),
                QStringLiteral("Id <> :fuera"),
                {{QStringLiteral("fuera"), 7}},
                QStringLiteral("Nombre")},
               3);
    EXPECT_EQ(m.columnCount(), 2);
    while (m.canFetchMore())
        m.fetchMore();
    QStringList vistos, esperados;
    for (int f = 0; f < m.rowCount(); ++f)
        vistos << m.index(f, 1).data().toString() + "/" + m.index(f, 0).data().toString();
    for (const QString& n : QStringList{"", "a", "b", "c"})
        for (int id = 1; id <= 40; ++id)
            if (id != 7 && nombres.at(id % nombres.size()) == n)
                esperados << n + "/" + QString::number(id);
    EXPECT_EQ(vistos, esperados);

    // A row changed in place keeps its position and shows its new values.
    QSqlRecord r = m.record(0);
    r.setValue(1, QStringLiteral("zz"));
    m.setRecord(0, r);
    EXPECT_EQ(m.index(0, 1).data().toString(), QStringLiteral("zz"));
}

// Opened together, each connection answers for itself: the missing database is the one that
// fails, and on the server the others are open and usable; files stop at the first failure.
TEST_P(Db, OpenedTogetherEachReportsItsOwnFailure) {
    const bool servidor = GetParam() == Engine::PostgreSQL;
    const Target principal = ctx->cnn.target();
    const Target falta = servidor ? Target::postgres(instalacion->prefijo() + QStringLiteral("no_existe"))
                                  : Target::sqlite(principal.location + QStringLiteral(".no_existe"));
    Connection a(QStringLiteral("a")), b(QStringLiteral("b")), c(QStringLiteral("c"));
    const auto fallos = Connection::openTogether({{&a, principal, {}}, {&b, falta, {}}, {&c, principal, {}}});
    ASSERT_EQ(fallos.size(), 3u);
    EXPECT_FALSE(fallos[0]);
    ASSERT_TRUE(fallos[1]);
    EXPECT_THROW(std::rethrow_exception(fallos[1]), DbError);
    EXPECT_FALSE(fallos[2]);
    EXPECT_TRUE(a.isOpen());
    EXPECT_FALSE(b.isOpen());
    EXPECT_EQ(c.isOpen(), servidor);
    // A session opened on a helper thread serves this one.
    EXPECT_EQ(scalar(a, QStringLiteral("SELECT Consecutivo FROM t_contador WHERE Id = 1")).toInt(), 10);
    if (servidor) {
        EXPECT_EQ(scalar(c, QStringLiteral("SELECT Consecutivo FROM t_contador WHERE Id = 1")).toInt(), 10);
    }
}

QUVO_MOTORES(Db);

TEST(Conexion, MissingSqliteFileIsAnErrorNotANewDatabase) {
    QTemporaryDir dir;
    Connection c(QStringLiteral("x"));
    const QString ruta = dir.path() + QStringLiteral("/nada.db");
    EXPECT_THROW(c.open(Target::sqlite(ruta)), DbError);
    EXPECT_FALSE(QFile::exists(ruta));
}

TEST(Conexion, TheWriteAheadLogIsCopiedBackByAThreadAndNothingIsLost) {
    QTemporaryDir dir;
    const QString ruta = dir.path() + QStringLiteral("/ck.db");
    // A checkpoint woken past four log pages, in place of the connection's own.
    SqliteCheckpoint ck(ruta, 4);
    {
        Connection c(QStringLiteral("x"));
        c.create(Target::sqlite(ruta));
        exec(c, QStringLiteral("CREATE TABLE t_blob (Id INTEGER PRIMARY KEY, B BLOB)"));
        ck.install(c.database());
        const qint64 antes = QFileInfo(ruta).size();
        for (int i = 1; i <= 40; ++i) {
            Transaction t(c);
            exec(c, QStringLiteral("INSERT INTO t_blob (Id, B) VALUES (:id, :b)"),
                 {{QStringLiteral("id"), i}, {QStringLiteral("b"), QByteArray(6000, char('a' + i % 26))}});
            t.commit();
        }
        // The file itself only grows when the log is copied into it.
        ASSERT_TRUE(ck.waitForCheckpoints(1, 10000));
        EXPECT_GT(QFileInfo(ruta).size(), antes);
    }
    // Every commit is there for a new session, log or no log.
    Connection otra(QStringLiteral("y"));
    otra.open(Target::sqlite(ruta));
    EXPECT_EQ(scalar(otra, QStringLiteral("SELECT COUNT(*) FROM t_blob")).toInt(), 40);
    EXPECT_EQ(scalar(otra, QStringLiteral("SELECT SUM(LENGTH(B)) FROM t_blob")).toInt(), 40 * 6000);
}

TEST(Conexion, CommitsKeepTheLogBoundedWhenTheThreadIsNotWoken) {
    QTemporaryDir dir;
    const QString ruta = dir.path() + QStringLiteral("/tope.db");
    // The thread would wake only past a million pages; past eight the committing connection copies
    // the log itself, so the log starts again from its beginning instead of growing.
    SqliteCheckpoint ck(ruta, 1000000, 8);
    Connection c(QStringLiteral("x"));
    c.create(Target::sqlite(ruta));
    exec(c, QStringLiteral("CREATE TABLE t_blob (Id INTEGER PRIMARY KEY, B BLOB)"));
    ck.install(c.database());
    for (int i = 1; i <= 100; ++i) {
        Transaction t(c);
        exec(c, QStringLiteral("INSERT INTO t_blob (Id, B) VALUES (:id, :b)"),
             {{QStringLiteral("id"), i}, {QStringLiteral("b"), QByteArray(6000, char('a' + i % 26))}});
        t.commit();
    }
    EXPECT_EQ(ck.checkpointsDone(), 0);
    const qint64 pagina = scalar(c, QStringLiteral("PRAGMA page_size")).toLongLong();
    // Six hundred kilobytes were written; the log never held more than about a dozen pages.
    EXPECT_LT(QFileInfo(ruta + QStringLiteral("-wal")).size(), 16 * (pagina + 24) + 32);
    EXPECT_GT(QFileInfo(ruta).size(), 100 * 6000);
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT SUM(LENGTH(B)) FROM t_blob")).toInt(), 100 * 6000);
}

// Readers that held the log while it grew leave it; once every frame is copied back, the log
// file is emptied instead of keeping its size while the program runs.
TEST(Conexion, TheLogShrinksOnceCopiedAndFreeOfReaders) {
    QTemporaryDir dir;
    const QString ruta = dir.path() + QStringLiteral("/encoge.db");
    SqliteCheckpoint ck(ruta, 4);
    Connection c(QStringLiteral("x"));
    c.create(Target::sqlite(ruta));
    exec(c, QStringLiteral("CREATE TABLE t_blob (Id INTEGER PRIMARY KEY, B BLOB)"));
    ck.install(c.database());
    const auto escribir = [&](int id) {
        exec(c, QStringLiteral("INSERT INTO t_blob (Id, B) VALUES (:id, :b)"),
             {{QStringLiteral("id"), id}, {QStringLiteral("b"), QByteArray(6000, 'q')}});
    };
    escribir(1);
    Connection lector(QStringLiteral("lector"));
    lector.open(Target::sqlite(ruta));
    {
        Transaction lectura(lector, Transaction::Modo::Lectura);
        EXPECT_EQ(scalar(lector, QStringLiteral("SELECT COUNT(*) FROM t_blob")).toInt(), 1);
        for (int i = 2; i <= 40; ++i)
            escribir(i);
        ASSERT_TRUE(ck.waitForCheckpoints(1, 10000));
        lectura.commit();
    }
    const QString wal = ruta + QStringLiteral("-wal");
    EXPECT_GT(QFileInfo(wal).size(), 40 * 6000);
    const int hechos = ck.checkpointsDone();
    escribir(41);
    // The thread may still be on a wake-up of the writes above: one or two more runs empty it.
    for (int k = 1; k <= 3 && QFileInfo(wal).size() > 0; ++k)
        ck.waitForCheckpoints(hechos + k, 10000);
    EXPECT_EQ(QFileInfo(wal).size(), 0);
    EXPECT_EQ(scalar(lector, QStringLiteral("SELECT COUNT(*) FROM t_blob")).toInt(), 41);
}

TEST(BibliotecaSqlite, OneLibraryOnlyWhenTheSourceIdsAreEqual) {
    const QString a = QStringLiteral(
        "2024-01-30 16:01:20 e876e51a0ed5c5b3126f52e532044363a014bc594cfefa87ffb5b82257cc467a");
    const QString b = QStringLiteral(
        "2024-01-30 16:01:20 e876e51a0ed5c5b3126f52e532044363a014bc594cfefa87ffb5b82257cc467b");
    const QString c = QStringLiteral(
        "2023-11-24 11:41:44 ebbb2c7b2cc37eb65ef23fb0ae6ea2d4a9d2d3b0ab0e5e6ecd2b0c0a0e3e5a1f");
    const struct {
        QString programa, qt;
        bool misma;
    } casos[] = {
        {a, a, true},
        {a, a + QStringLiteral("\n"), true}, // as a query may hand it back
        {a, b, false},                       // same day, other source
        {a, c, false},
        {a, QString(), false}, // the driver could not be asked
        {QString(), QString(), false},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(sameSqlite(caso.programa, caso.qt), caso.misma)
            << caso.programa.toStdString() << " / " << caso.qt.toStdString();
}

TEST(BibliotecaSqlite, TheDriverHereRunsTheLinkedLibrary) {
    // Qt's driver is asked through SQL, never through its handle; this build shares one SQLite.
    EXPECT_FALSE(driverSqliteSourceId().isEmpty());
    EXPECT_EQ(driverSqliteSourceId(), linkedSqliteSourceId());
    EXPECT_TRUE(driverHandleUsable());
    prueba::ScriptedDialogs dialogos;
    EXPECT_TRUE(checkSqliteDriver());
    EXPECT_TRUE(dialogos.shown.isEmpty());
}

TEST(BibliotecaSqlite, StartUpStopsAndSaysWhyWhenQtRunsAnotherSqlite) {
    QTemporaryDir dir;
    const QString bitacora = dir.path() + QStringLiteral("/bitacora.log");
    platform::setLogFile(bitacora);
    prueba::ScriptedDialogs dialogos;
    // Qt built with a SQLite of its own: the program's library is another one.
    const QString ajena = QStringLiteral("2020-01-01 00:00:00 0123456789abcdef");
    const bool sigue = checkSqliteDriver(ajena, driverSqliteSourceId());
    platform::setLogFile(QString());
    EXPECT_FALSE(sigue);
    ASSERT_EQ(dialogos.messages().size(), 1);
    const QString aviso = dialogos.lastMessage();
    EXPECT_TRUE(aviso.contains(QStringLiteral("SQLite")));
    EXPECT_TRUE(aviso.contains(ajena));
    EXPECT_TRUE(aviso.contains(driverSqliteSourceId()));
    QFile f(bitacora);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString escrito = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(escrito.contains(ajena));
    EXPECT_TRUE(escrito.contains(driverSqliteSourceId()));
}

} // namespace

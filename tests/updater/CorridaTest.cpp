/*
 * Runs whole updates on a throwaway installation, on the engine given as test parameter, and
 * checks what is left behind: stamped versions, backups, program files, messages and the saved
 * log. The fixture fixes the clock and builds three companies; correr() then drives one run with a
 * callback that records each step call instead of changing tables. It copies the run's lines and
 * log path into the fixture, while vista and llamadas live on from run to run, so a test that runs
 * several times clears what it is about to check. Stamps and backup names come from the clock, so
 * expected strings hold only while it stands still.
 */
#include "EscenarioActualizacion.h"

#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "updater/Actualizacion.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace actualizador;
using namespace platform::db;

namespace {

// The instant that SetUp() gives the clock, written as ddMMyyyyHHmmss: 11/12/2025 14:30:05 becomes
// 11122025143005. It must change together with kHora and SetUp().
const QString kSello = QStringLiteral("11122025143005");
// Fits only lines written before the clock is moved; after adelantarReloj() the prefix has to come
// from hora().
const QString kHora = QStringLiteral("11/12/2025 14:30:05 - ");

// The stamp of a log line written now; a test that runs several times moves the clock on, so
// that each run's backups get names of their own.
QString hora() {
    return platform::Clock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" - ");
}

// The saved event log: one line each, in UTF-8.
QByteArray textoLog(const QStringList& lineas) {
    // The last line gets a line end too: {"a", "b"} becomes "a\nb\n".
    return (lineas.join(u'\n') + u'\n').toUtf8();
}

// The stamp's smallest unit is the second, so one second is enough for new names: 11122025143005
// is followed by 11122025143006.
void adelantarReloj() {
    platform::Clock::set(platform::Clock::now().addSecs(1));
}

// One step call as the run made it.
struct LlamadaPaso {
    QString version;
    // Targets are kept rather than connections, so that they can still be compared once the run is
    // over.
    Target cnn, cnnCom;
    QString carpetaEmpresa;
    bool estacionCliente = false;
};

// An installation with three companies at version 8.0: Principal, Norte and Sur.
class Corrida : public prueba::PruebaPorMotor {
protected:
    void SetUp() override {
        platform::Clock::set(QDateTime(QDate(2025, 12, 11), QTime(14, 30, 5)));
        esc = std::make_unique<prueba::EscenarioActualizacion>(GetParam());
        // Each new company starts as a copy of the principal's two databases, so the principal
        // must exist by now; the order of these calls is also the order of the rows and of the
        // run.
        esc->agregarEmpresa(QStringLiteral("Norte"), QStringLiteral("QUVO_Tendalo_Norte"));
        esc->agregarEmpresa(QStringLiteral("Sur"), QStringLiteral("QUVO_Tendalo_Sur"));
        for (const char* b : {"QUVO_Tendalo", "QUVO_Tendalo_Norte", "QUVO_Tendalo_Sur"})
            esc->fijarVersion(QString::fromLatin1(b), QStringLiteral("8.0"));
        // The workstation's configuration database is an SQLite file on both engines, so on
        // PostgreSQL the loop above does not reach it.
        esc->fijarVersionConfiguracion(QStringLiteral("8.0"));
    }
    void TearDown() override {
        // The scenario goes first because its destructor drops the server databases made for the
        // test. The empty time then replaces the fixed one, so that it does not carry over into
        // later tests.
        esc.reset();
        platform::Clock::set({});
    }

    // Makes one run with its own context and options. The callback stands in for the real steps:
    // it records the call, logs a line, fails where the test asked for it and advances the bar.
    // lineas and archivoLog are overwritten by each call, but vista and llamadas are not cleared
    // here.
    TResultadoCorrida correr(bool servidor = true, bool forzada = false) {
        TContexto ctx;
        // Has to come before LeerVersionSistema() and the run, which both work through this
        // context. As it is new for each run, changes that a test made in between are read again.
        esc->inst.preparar(ctx);
        TOpcionesCorrida op;
        op.servidor = servidor;
        op.forzada = forzada;
        op.versionSistema = LeerVersionSistema(ctx);
        op.carpetaPaquete = esc->carpetaPaquete();
        TActualizacion corrida(ctx, vista, [this](ContextoActualizacion& c) {
            // Recorded before the failure is decided, so a failing call is counted in llamadas as
            // well.
            llamadas.push_back(
                {c.versionSistema, c.cnn->target(), c.cnnCom->target(), c.carpetaEmpresa, c.estacionCliente});
            c.addLog(QStringLiteral("Agregando registros nuevos"));
            // The call was pushed just above, so the size is its number counted from 1. The count
            // goes on over several runs unless the test clears llamadas.
            if (int(llamadas.size()) == fallaEnLlamada) {
                c.addLog(QStringLiteral(
                    " - Error en el proceso 7; No se pudo agregar valores a la tabla de modulos"));
                c.fallo = true;
            }
            c.avanzar();
        });
        const TResultadoCorrida r = corrida.AplicarActualizaciones(op);
        // corrida ends with this function, so what the tests look at later is copied out now.
        lineas = corrida.Lineas();
        archivoLog = corrida.ArchivoLog();
        return r;
    }

    // Read afresh from the databases, in row order: Principal, Norte, Sur.
    QStringList versiones() {
        return {esc->version(QStringLiteral("QUVO_Tendalo")),
                esc->version(QStringLiteral("QUVO_Tendalo_Norte")),
                esc->version(QStringLiteral("QUVO_Tendalo_Sur"))};
    }

    std::unique_ptr<prueba::EscenarioActualizacion> esc;
    prueba::VistaFalsa vista;
    std::vector<LlamadaPaso> llamadas;
    // The step call that fails, counted from 1; 0 matches none, as at least one call is recorded
    // when it is compared.
    int fallaEnLlamada = 0;
    QStringList lineas;
    QString archivoLog;
};

TEST_P(Corrida, UpdatesEveryCompanyWithItsBackupAndReplacesTheProgram) {
    ASSERT_EQ(correr(), TResultadoCorrida::Terminada);

    // On a server the bar counts companies: three rows give a range of 3, and each company done
    // moves it by one.
    EXPECT_EQ(vista.maximo, 3);
    EXPECT_EQ(vista.posicion, 3);
    EXPECT_EQ(vista.final, TPaginaFinal::Actualizado);
    EXPECT_TRUE(vista.mensajes.isEmpty()) << vista.mensajes.join(u'\n').toStdString();
    EXPECT_EQ(versiones(), QStringList(3, QStringLiteral("8.1")));

    // Each step ran on its company's main and Com databases, as the version they carried.
    ASSERT_EQ(llamadas.size(), 3u);
    const QStringList com = {QStringLiteral("QUVO_Com_Tendalo"), QStringLiteral("QUVO_Com_Tendalo_Norte"),
                             QStringLiteral("QUVO_Com_Tendalo_Sur")};
    const QStringList main = {QStringLiteral("QUVO_Tendalo"), QStringLiteral("QUVO_Tendalo_Norte"),
                              QStringLiteral("QUVO_Tendalo_Sur")};
    // The principal company has no folder of its own, hence the empty first entry. The three lists
    // share one index with llamadas.
    const QStringList carpetas = {QString(), QStringLiteral("Norte"), QStringLiteral("Sur")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(llamadas[i].version, QStringLiteral("8.0"));
        EXPECT_EQ(llamadas[i].cnn, esc->destino(main.at(i)));
        EXPECT_EQ(llamadas[i].cnnCom, esc->destino(com.at(i)));
        EXPECT_EQ(llamadas[i].carpetaEmpresa, carpetas.at(i));
        EXPECT_FALSE(llamadas[i].estacionCliente);
    }

    // The backups hold each database as it was before the update.
    const QStringList respaldos = esc->respaldosDeBase();
    QStringList esperados;
    for (const QString& b : main) {
        const Target t = esc->destino(b);
        // The engines name backups differently. On SQLite the backup is a file beside the
        // original, such as Compartido/QUVO_Tendalo_Norte_Respaldo11122025143005.db; on PostgreSQL
        // it is another database, whose name is the original's followed by _respaldo_ and the
        // stamp.
        if (GetParam() == Engine::SQLite)
            esperados << esc->raiz() + QStringLiteral("Compartido/") + b + QStringLiteral("_Respaldo") +
                             kSello + QStringLiteral(".db");
        else
            esperados << t.location + QStringLiteral("_respaldo_") + kSello;
    }
    // The scenario lists backups by name, not in company order: Norte comes before the principal,
    // since in "_Norte" and "_Respaldo" the N sorts before the R, and Sur comes last.
    std::sort(esperados.begin(), esperados.end());
    ASSERT_EQ(respaldos, esperados);
    for (const QString& r : respaldos)
        EXPECT_EQ(esc->versionDe(GetParam() == Engine::SQLite ? Target::sqlite(r) : Target::postgres(r)),
                  QStringLiteral("8.0"));

    // The program file was moved aside and replaced once per company: the first backup holds the
    // program that was installed.
    EXPECT_EQ(esc->programaInstalado(), QStringLiteral("nuevo"));
    EXPECT_EQ(esc->lectorInstalado(), QStringLiteral("lector nuevo"));
    // All three companies are updated within the same fixed second, so the stamp alone cannot tell
    // the backups apart and the later ones get _2 and _3.
    const QString base = QStringLiteral("QUVO_Tendalo_8_old_Respaldo") + kSello;
    ASSERT_EQ(esc->respaldosDePrograma(),
              (QStringList{base, base + QStringLiteral("_2"), base + QStringLiteral("_3")}));
    EXPECT_EQ(esc->leer(esc->raiz() + base), "viejo");
    // Norte and Sur set aside the program that the company before them had just installed.
    EXPECT_EQ(esc->leer(esc->raiz() + base + QStringLiteral("_2")), "nuevo");
    EXPECT_EQ(esc->leer(esc->raiz() + base + QStringLiteral("_3")), "nuevo");

    // The event log, saved in UTF-8 with plain line ends, as every other file the program writes.
    ASSERT_GE(lineas.size(), 7);
    // Five lines belong to Principal and the sixth opens Norte. "Agregando registros nuevos" is
    // written by the callback in correr(), which places the step after the backup.
    EXPECT_EQ(
        lineas.mid(0, 6),
        (QStringList{kHora + QStringLiteral("Accesando a la base de datos de la empresa: Principal"),
                     kHora + QStringLiteral("Acceso correcto a la base de datos de la empresa: Principal"),
                     kHora + QStringLiteral("Respaldando base de datos y ejecutable"),
                     kHora + QStringLiteral("Respaldo de Base de Datos realizado exitósamente"),
                     kHora + QStringLiteral("Agregando registros nuevos"),
                     kHora + QStringLiteral("Accesando a la base de datos de la empresa: Norte")}));
    EXPECT_EQ(lineas.last(), kHora + QStringLiteral("ACTUALIZACIÓN FINALIZADA!!"));
    EXPECT_EQ(vista.lineas, lineas);
    EXPECT_EQ(vista.estados.last(), QStringLiteral("ACTUALIZACIÓN FINALIZADA!!..."));
    EXPECT_EQ(archivoLog,
              esc->raiz() + QStringLiteral("ACTLOG_QUVOTendalo_8.1_") + kSello + QStringLiteral(".txt"));
    const QByteArray archivo = esc->leer(archivoLog);
    EXPECT_EQ(archivo, textoLog(lineas));
    // The comparison above encodes both sides from QString; this one pins the bytes themselves. Ó
    // is C3 93 in UTF-8, and the escape ends before the N because N is no hexadecimal digit.
    EXPECT_TRUE(archivo.endsWith("ACTUALIZACI\xC3\x93N FINALIZADA!!\n"));
}

TEST_P(Corrida, AMissingDatabaseStopsTheRunAfterTheCompaniesBefore) {
    // Only the database goes; Norte's row stays in the companies table, so the run still tries to
    // open it.
    esc->inst.borrarBase(QStringLiteral("QUVO_Tendalo_Norte"));
    ASSERT_EQ(correr(), TResultadoCorrida::Detenida);

    EXPECT_EQ(esc->version(QStringLiteral("QUVO_Tendalo")), QStringLiteral("8.1"));
    // Companies are handled in row order, so Sur, which comes after Norte, is never reached.
    EXPECT_EQ(esc->version(QStringLiteral("QUVO_Tendalo_Sur")), QStringLiteral("8.0"));
    EXPECT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(vista.final, TPaginaFinal::Fallo);
    EXPECT_EQ(vista.mensajes,
              QStringList{QStringLiteral(
                  "No ha sido posible accesar la base de datos por favor contacta a soporte!")});
    EXPECT_EQ(vista.estados.last(),
              QStringLiteral("Error! Accesando a la base de datos de la empresa: Norte"));
    EXPECT_EQ(
        lineas.last(),
        QStringLiteral("11/12/2025 14:30:05 - Error! Accesando a la base de datos de la empresa: Norte"));
    EXPECT_EQ(lineas.at(lineas.size() - 2),
              kHora + QStringLiteral("Accesando a la base de datos de la empresa: Norte"));
    EXPECT_EQ(esc->leer(archivoLog), textoLog(lineas));
    // The one program backup is Principal's: a company's database is opened before its program
    // file is set aside.
    EXPECT_EQ(esc->respaldosDePrograma().size(), 1);
}

TEST_P(Corrida, AFailedStepLeavesTheVersionUnstampedAndStops) {
    // The second call is Norte's, so there is one company before the failure and one after it.
    fallaEnLlamada = 2;
    ASSERT_EQ(correr(), TResultadoCorrida::Detenida);

    // Principal keeps its 8.1: a later company's failure does not undo the companies already
    // finished.
    EXPECT_EQ(versiones(),
              (QStringList{QStringLiteral("8.1"), QStringLiteral("8.0"), QStringLiteral("8.0")}));
    EXPECT_EQ(llamadas.size(), 2u);
    EXPECT_EQ(vista.final, TPaginaFinal::Fallo);
    EXPECT_EQ(vista.mensajes, QStringList{QStringLiteral("La actualización a sido detenida!")});
    // The step's text brings a " - " of its own, which follows the one that ends the stamp.
    EXPECT_TRUE(lineas.contains(
        kHora +
        QStringLiteral(" - Error en el proceso 7; No se pudo agregar valores a la tabla de modulos")));
    EXPECT_EQ(lineas.last(), kHora + QStringLiteral("ERROR!! La Actualización fue detenida!"));
    EXPECT_EQ(esc->leer(archivoLog), textoLog(lineas));
}

// A database that a newer updater already brought further keeps its version, forced run or not.
TEST_P(Corrida, ANewerDatabaseIsReportedAndNeverStampedBack) {
    for (bool forzada : {false, true}) {
        SCOPED_TRACE(forzada ? "forzada" : "normal");
        llamadas.clear();
        adelantarReloj();
        // The pass before stamped 8.1 on Principal and Sur, so the versions are set again for each
        // pass.
        esc->fijarVersion(QStringLiteral("QUVO_Tendalo"), QStringLiteral("8.0"));
        // 10.2 is newer than 8.1 only when the parts are compared as numbers; as text "10.2" would
        // sort before "8.1".
        esc->fijarVersion(QStringLiteral("QUVO_Tendalo_Norte"), QStringLiteral("10.2"));
        esc->fijarVersion(QStringLiteral("QUVO_Tendalo_Sur"), QStringLiteral("8.0"));
        ASSERT_EQ(correr(true, forzada), TResultadoCorrida::Terminada);
        EXPECT_EQ(versiones(),
                  (QStringList{QStringLiteral("8.1"), QStringLiteral("10.2"), QStringLiteral("8.1")}));
        ASSERT_EQ(llamadas.size(), 2u);
        // A forced run hands its steps 6.0 in place of the stored 8.0. Norte has no call, so the
        // second entry is Sur's.
        EXPECT_EQ(llamadas[0].version, forzada ? QStringLiteral("6.0") : QStringLiteral("8.0"));
        EXPECT_EQ(llamadas[1].version, forzada ? QStringLiteral("6.0") : QStringLiteral("8.0"));
        EXPECT_TRUE(lineas.contains(hora() +
                                    QStringLiteral("La base de datos tiene la versión 10.2, más reciente que "
                                                   "la de este actualizador (8.1): se deja sin actualizar y "
                                                   "sin cambiar su versión")));
        // The bar reaches 3 with only two step calls: a company left as it is still counts as
        // handled.
        EXPECT_EQ(vista.posicion, 3);
    }
}

// A stored version that is not dotted whole numbers would read as an older one and be stamped over:
// the run stops at that database, naming it, before its backup, and nothing is stamped on it.
TEST_P(Corrida, AVersionThatIsNoNumberStopsTheRunUnstamped) {
    // Plain letters, a letter before the number, a part too large for a 32-bit integer (the limit
    // is 2147483647), a sign, and a valid start with a bad last part. The last one shows that
    // 8.1.abc is not taken for 8.1.
    for (const char* rara : {"abc", "v9.0", "99999999999", "-1", "8.1.abc"}) {
        SCOPED_TRACE(rara);
        for (bool servidor : {true, false}) {
            vista = prueba::VistaFalsa();
            llamadas.clear();
            adelantarReloj();
            // Backups from earlier passes stay on disk, so the count before the run is kept and
            // only the difference is checked.
            const int respaldos = esc->respaldosDePrograma().size();
            esc->fijarVersion(QStringLiteral("QUVO_Tendalo"), QStringLiteral("8.0"));
            esc->fijarVersion(QStringLiteral("QUVO_Tendalo_Norte"), QString::fromLatin1(rara));
            esc->fijarVersion(QStringLiteral("QUVO_Tendalo_Sur"), QStringLiteral("8.0"));
            // On SQLite the workstation's file may be the principal company's own.
            esc->fijarVersionConfiguracion(servidor ? QStringLiteral("8.0") : QString::fromLatin1(rara));
            ASSERT_EQ(correr(servidor), TResultadoCorrida::Detenida);
            const QString mensaje =
                QStringLiteral("La base de datos tiene una versión que no se reconoce (\"%1\"): una versión "
                               "son números separados por puntos, como 8.1. Por favor contacta a soporte.")
                    .arg(QString::fromLatin1(rara));
            // The reason is shown first and the general notice second, so the comparison covers
            // the order as well.
            EXPECT_EQ(vista.mensajes,
                      (QStringList{mensaje, QStringLiteral("La actualización a sido detenida!")}));
            EXPECT_EQ(vista.final, TPaginaFinal::Fallo);
            EXPECT_TRUE(lineas.contains(hora() + QStringLiteral("ERROR!! ") + mensaje));
            if (servidor) {
                // The principal company before it is updated; Norte and Sur are left as they were.
                EXPECT_EQ(versiones(), (QStringList{QStringLiteral("8.1"), QString::fromLatin1(rara),
                                                    QStringLiteral("8.0")}));
                EXPECT_EQ(llamadas.size(), 1u);
                EXPECT_EQ(esc->respaldosDePrograma().size(), respaldos + 1);
            } else {
                // A workstation has no company before the odd database, so there is neither a step
                // nor a program backup.
                EXPECT_EQ(esc->versionConfiguracion(), QString::fromLatin1(rara));
                EXPECT_TRUE(llamadas.empty());
                EXPECT_EQ(esc->respaldosDePrograma().size(), respaldos);
            }
        }
    }
}

// A name that would lead a path out of the database folder stops the run before it is used.
TEST_P(Corrida, ACompanyNameThatLeavesTheFolderIsRefused) {
    // The first case goes up a folder through the company name and the second through the database
    // name; the third stays below the database folder but names a subfolder.
    const struct {
        const char* empresa;
        const char* base;
    } casos[] = {{"../Fuera", "QUVO_Tendalo_Fuera.db"},
                 {"Oeste", "../QUVO_Tendalo.db"},
                 {"Este", "sub/QUVO_Tendalo.db"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.empresa);
        // Norte and Sur leave the table, so the odd row comes right after Principal and
        // Principal's is the one step call expected.
        esc->sqlPrincipal(QStringLiteral("DELETE FROM Tbl_App_Empresas WHERE Id > 1"));
        esc->fijarVersion(QStringLiteral("QUVO_Tendalo"), QStringLiteral("8.0"));
        // Adds the row alone, without any database behind it: the name has to be refused before
        // anything is opened.
        esc->agregarFila(QString::fromUtf8(caso.empresa), QString::fromUtf8(caso.base));
        llamadas.clear();
        vista = prueba::VistaFalsa{};
        adelantarReloj();
        ASSERT_EQ(correr(), TResultadoCorrida::Detenida);
        EXPECT_EQ(llamadas.size(), 1u);
        EXPECT_EQ(vista.final, TPaginaFinal::Fallo);
        ASSERT_EQ(vista.mensajes.size(), 1);
        EXPECT_TRUE(vista.mensajes.first().startsWith(
            QStringLiteral("El nombre de la empresa \"%1\" o de su base de datos \"%2\" no es válido")
                .arg(QString::fromUtf8(caso.empresa), QString::fromUtf8(caso.base))))
            << vista.mensajes.first().toStdString();
        // hora() ends in " - ", three characters, and the expected text begins with its own, so
        // one of them is cut off: the line reads "11/12/2025 14:30:06 - Error! ..." in the first
        // case.
        EXPECT_EQ(lineas.last(), hora().chopped(3) +
                                     QStringLiteral(" - Error! Nombre no válido de la empresa o de su base "
                                                    "de datos: ") +
                                     QString::fromUtf8(caso.empresa));
    }
}

// The principal database must be the first row, named exactly as the installation names it.
TEST_P(Corrida, ACompaniesTableWithoutThePrincipalFirstTouchesNothing) {
    // The first name differs from the installation's in case alone; the second is a real database,
    // but another company's.
    for (const char* base : {"quvo_tendalo.db", "QUVO_Tendalo_Norte.db"}) {
        SCOPED_TRACE(base);
        esc->sqlPrincipal(QStringLiteral("UPDATE Tbl_App_Empresas SET BaseDeDatos = :b WHERE Id = 1"),
                          {{QStringLiteral("b"), QString::fromLatin1(base)}});
        ASSERT_EQ(correr(), TResultadoCorrida::EmpresasInvalidas);
        ASSERT_EQ(vista.mensajes.size(), 1);
        EXPECT_TRUE(vista.mensajes.first().startsWith(QStringLiteral(
            "Su base de datos tiene un detalle con la tabla de Empresas, por favor informe a ")));
        // The view is kept for the second name, so its message is removed; the rest needs no
        // reset, as the checks below show that nothing else was touched.
        vista.mensajes.clear();
        // The run is refused before it begins, so no final page is shown and no log is written.
        EXPECT_FALSE(vista.final.has_value());
        EXPECT_TRUE(lineas.isEmpty());
        EXPECT_TRUE(llamadas.empty());
        EXPECT_TRUE(esc->respaldosDeBase().isEmpty());
        EXPECT_TRUE(esc->respaldosDePrograma().isEmpty());
        EXPECT_TRUE(esc->archivosDeLog().isEmpty());
        EXPECT_EQ(esc->programaInstalado(), QStringLiteral("viejo"));
    }
}

// A client workstation updates only its own configuration database.
TEST_P(Corrida, AClientWorkstationUpdatesItsConfigurationDatabase) {
    ASSERT_EQ(correr(false), TResultadoCorrida::Terminada);
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_TRUE(llamadas[0].estacionCliente);
    EXPECT_EQ(llamadas[0].version, QStringLiteral("8.0"));
    // The main database of a workstation is this SQLite file on both engines; only the Com
    // database is looked up on the engine under test.
    const Target configuracion = Target::sqlite(esc->raiz() + QStringLiteral("Compartido/QUVO_Tendalo.db"));
    EXPECT_EQ(llamadas[0].cnn, configuracion);
    EXPECT_EQ(llamadas[0].cnnCom, esc->destino(QStringLiteral("QUVO_Com_Tendalo")));
    EXPECT_EQ(esc->versionConfiguracion(), QStringLiteral("8.1"));
    EXPECT_EQ(esc->version(QStringLiteral("QUVO_Tendalo_Norte")), QStringLiteral("8.0"));
    // The bar keeps its range and advances once.
    EXPECT_EQ(vista.maximo, 100);
    EXPECT_EQ(vista.posicion, 1);
    // The backup follows the SQLite naming even when the companies live on PostgreSQL, because the
    // configuration database is a file.
    const QString respaldo =
        esc->raiz() + QStringLiteral("Compartido/QUVO_Tendalo_Respaldo") + kSello + QStringLiteral(".db");
    EXPECT_EQ(esc->versionDe(Target::sqlite(respaldo)), QStringLiteral("8.0"));
    EXPECT_EQ(esc->respaldosDePrograma().size(), 1);
    EXPECT_EQ(esc->programaInstalado(), QStringLiteral("nuevo"));
    // A server run begins with the line about opening the company's database; here the backup line
    // comes first.
    EXPECT_EQ(lineas.first(), kHora + QStringLiteral("Respaldando base de datos y ejecutable"));
}

// A backup that cannot be made asks whether to go on; a program file that cannot be copied stops.
TEST_P(Corrida, ABackupOrProgramFileThatCannotBeMadeStopsTheRun) {
    // The exact name the run will choose for Principal's backup, which can be known beforehand
    // because the clock is fixed. The three runs below share one installation and depend on their
    // order.
    const QString respaldoPrincipal =
        GetParam() == Engine::SQLite
            ? QString(esc->raiz() + QStringLiteral("Compartido/QUVO_Tendalo_Respaldo") + kSello +
                      QStringLiteral(".db"))
            : esc->destino(QStringLiteral("QUVO_Tendalo")).location + QStringLiteral("_respaldo_") + kSello;
    // Something already stands where the backup goes.
    if (GetParam() == Engine::SQLite) {
        // A folder with the backup's name blocks the file. respaldosDeBase() lists files only, so
        // it does not count this folder.
        ASSERT_TRUE(QDir().mkpath(respaldoPrincipal));
    } else {
        Connection admin(QStringLiteral("admin"));
        admin.open(Target::postgres(QStringLiteral("postgres")));
        exec(admin, "CREATE DATABASE " + respaldoPrincipal);
    }
    const QString kPregunta =
        QStringLiteral("No fue posible respaldar la base de datos automáticamente, si ya realizó usted un "
                       "respaldo, puede continuar "
                       "con el proceso de actualización bajo su propio riesgo. ¿DESEA CONTINUAR?");

    // The view was given no answer, and the run then stops as it does for a no.
    ASSERT_EQ(correr(), TResultadoCorrida::Detenida);
    EXPECT_EQ(vista.preguntas, QStringList{kPregunta});
    EXPECT_EQ(vista.mensajes, QStringList{QStringLiteral("La actualización a sido detenida!")});
    EXPECT_EQ(vista.final, TPaginaFinal::Fallo);
    EXPECT_EQ(vista.posicion, 0);
    EXPECT_EQ(
        lineas.mid(lineas.size() - 3),
        (QStringList{kHora + QStringLiteral("No se pudo copiar la base de datos!"),
                     kHora + QStringLiteral("ERROR!! La base de datos NO fue respaldada correctamente!"),
                     kHora + QStringLiteral("ERROR!! La Actualización fue detenida!")}));
    EXPECT_EQ(esc->leer(archivoLog), textoLog(lineas));
    EXPECT_TRUE(llamadas.empty());
    EXPECT_EQ(esc->programaInstalado(), QStringLiteral("viejo"));
    EXPECT_EQ(esc->version(QStringLiteral("QUVO_Tendalo")), QStringLiteral("8.0"));

    // At the user's own risk the run goes on.
    vista = prueba::VistaFalsa{};
    // The clock has not moved, so the backup name is the same and still taken: the question comes
    // up again, and this time the answer is yes.
    vista.respuestas = {true};
    ASSERT_EQ(correr(), TResultadoCorrida::Terminada);
    EXPECT_EQ(vista.preguntas, QStringList{kPregunta});
    EXPECT_EQ(versiones(), QStringList(3, QStringLiteral("8.1")));

    // Without the package's program file nothing more is done, and nothing is backed up first.
    adelantarReloj();
    llamadas.clear();
    vista = prueba::VistaFalsa{};
    esc->fijarVersion(QStringLiteral("QUVO_Tendalo"), QStringLiteral("8.0"));
    // The run before left backups, so the lists are compared with what they were instead of with
    // empty ones.
    const QStringList respaldos = esc->respaldosDeBase();
    const QStringList programas = esc->respaldosDePrograma();
    ASSERT_TRUE(QFile::remove(esc->carpetaPaquete() + QStringLiteral("Archivos/") +
                              QString::fromLatin1(kProgramaPuntoDeVenta)));
    ASSERT_EQ(correr(), TResultadoCorrida::PaqueteIncompleto);
    EXPECT_EQ(vista.mensajes, QStringList{MensajePaqueteIncompleto(
                                  esc->carpetaPaquete(), {QStringLiteral("Archivos/") +
                                                          QString::fromLatin1(kProgramaPuntoDeVenta)})});
    EXPECT_EQ(vista.final, TPaginaFinal::Fallo);
    EXPECT_TRUE(llamadas.empty());
    EXPECT_EQ(esc->version(QStringLiteral("QUVO_Tendalo")), QStringLiteral("8.0"));
    EXPECT_EQ(esc->respaldosDeBase(), respaldos);
    EXPECT_EQ(esc->respaldosDePrograma(), programas);
}

// An installation whose program file is gone gets the new one; its log says nothing of a program
// it could not set aside, since there was none.
TEST_P(Corrida, AnInstallationWithoutTheProgramGetsItWithoutARenameError) {
    ASSERT_TRUE(QFile::remove(esc->raiz() + QString::fromLatin1(kProgramaPuntoDeVenta)));
    ASSERT_EQ(correr(), TResultadoCorrida::Terminada);
    EXPECT_EQ(vista.final, TPaginaFinal::Actualizado);
    EXPECT_EQ(esc->programaInstalado(), QStringLiteral("nuevo"));
    for (const QString& linea : lineas)
        EXPECT_FALSE(linea.contains(QStringLiteral("No se renombro"))) << linea.toStdString();
    EXPECT_EQ(lineas.last(), kHora + QStringLiteral("ACTUALIZACIÓN FINALIZADA!!"));
    // The companies after the first set aside the program the first one installed.
    const QString base = QStringLiteral("QUVO_Tendalo_8_old_Respaldo") + kSello;
    // Three companies leave two backups: Principal had nothing to set aside, so Norte gets the
    // plain name and Sur gets _2.
    EXPECT_EQ(esc->respaldosDePrograma(), (QStringList{base, base + QStringLiteral("_2")}));
}

// A package without the program or the reader is named with what it lacks before anything is
// backed up or replaced; the run stops there.
TEST_P(Corrida, APackageThatLacksAFileIsRefusedBeforeTheBackup) {
    const QString archivos = esc->carpetaPaquete() + QStringLiteral("Archivos/");
    const QString programa = QString::fromLatin1(kProgramaPuntoDeVenta);
    const QString lector = QString::fromLatin1(kLectorMdb);
    ASSERT_TRUE(QDir().mkpath(esc->carpetaPaquete() + QStringLiteral("vacio")));
    const struct {
        const char* caso;
        QStringList quitar; // from Archivos/
        QStringList faltan;
    } casos[] = {
        {"sin programa", {programa}, {QStringLiteral("Archivos/") + programa}},
        {"sin lector", {lector}, {QStringLiteral("Archivos/") + lector}},
        {"sin nada",
         {programa, lector},
         {QStringLiteral("Archivos/") + programa, QStringLiteral("Archivos/") + lector}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Writes the whole package again for each case, since the case before removed files from
        // it; only then is the current case's file taken away.
        for (const QString& a : ArchivosDelPaquete()) {
            QFile::remove(archivos + a);
            QFile f(archivos + a);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(a == programa ? "nuevo" : "lector nuevo");
        }
        for (const QString& a : c.quitar)
            ASSERT_TRUE(QFile::remove(archivos + a));
        // Missing files are named with their path inside the package, the program before the
        // reader, and the message joins them in that order.
        EXPECT_EQ(FaltanEnPaquete(esc->carpetaPaquete()), c.faltan);
        llamadas.clear();
        vista = prueba::VistaFalsa{};
        // The clock can stay where it is between cases, because a refused run makes no backup
        // whose name could clash.
        ASSERT_EQ(correr(), TResultadoCorrida::PaqueteIncompleto);
        const QString mensaje = MensajePaqueteIncompleto(esc->carpetaPaquete(), c.faltan);
        EXPECT_EQ(vista.mensajes, QStringList{mensaje});
        EXPECT_TRUE(mensaje.contains(c.faltan.join(QStringLiteral(", ")))) << mensaje.toStdString();
        EXPECT_EQ(vista.final, TPaginaFinal::Fallo);
        EXPECT_TRUE(llamadas.empty());
        EXPECT_TRUE(esc->respaldosDeBase().isEmpty());
        EXPECT_TRUE(esc->respaldosDePrograma().isEmpty());
        EXPECT_EQ(esc->programaInstalado(), QStringLiteral("viejo"));
        EXPECT_EQ(esc->lectorInstalado(), QStringLiteral("lector viejo"));
        EXPECT_EQ(versiones(), QStringList(3, QStringLiteral("8.0")));
    }
    // The package folder ends in a slash, which the message leaves out.
    const QString carpeta = esc->carpetaPaquete().chopped(1);
    // This form of arg() fills all places in one pass, and a number may be used twice: %3 is the
    // reader, both among the files required and as the one missing.
    EXPECT_EQ(MensajePaqueteIncompleto(esc->carpetaPaquete(), {QStringLiteral("Archivos/") + lector}),
              QStringLiteral("No se encontró el paquete de actualización: el actualizador se ejecuta desde "
                             "la carpeta del paquete (%1), que debe contener Archivos/%2, Archivos/%3 y "
                             "Archivos/%4. Falta: Archivos/%3. No se respaldó ni se cambió nada. Si tiene "
                             "alguna duda, comuníquese a soporte@quvo.example")
                  .arg(carpeta, programa, lector, QString::fromLatin1(kLectorXls)));
}

QUVO_MOTORES(Corrida);

} // namespace

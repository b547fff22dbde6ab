/*
 * Checks start-up against a test installation: the message AbrirConexiones fails with for a bad
 * ini file or database, and how the main window behaves while it is created and closed. The
 * parameterised cases get their engine from GetParam(), change BaseDeDatos.ini or a database under
 * raiz(), and compare the text returned by fallo(), where an empty string means that the
 * connections opened. The plain cases build an SQLite installation of their own. A window must go
 * through preparar() before FormCreate, and start-up or closing tasks are queued on it before that
 * call too.
 */
#include "shell/Arranque.h"
#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/FrmPrincipal.h"
#include "shell/FrmSplashScreen.h"
#include "support/Instalacion.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class Arranque : public prueba::PruebaPorMotor {
protected:
    // GoogleTest makes a new fixture for each case and engine, so files that one test deletes or
    // damages do not carry over into the next.
    void SetUp() override { inst = std::make_unique<prueba::InstalacionPrueba>(GetParam()); }
    // Writes the bytes as given, without text mode, so that a test decides on byte order mark and
    // line endings. The file is closed on return, which puts the content on disk before fallo()
    // reads it.
    void escribirIni(const QByteArray& contenido) {
        QFile f(inst->raiz() + QStringLiteral("BaseDeDatos.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
    }
    // Tries a start-up on a context of its own, which is gone on return, so a test can change the
    // files and call again. Just TErrorArranque is turned into text; another exception escapes and
    // fails the test.
    QString fallo() {
        TContexto ctx;
        inst->preparar(ctx);
        try {
            AbrirConexiones(ctx);
        } catch (const TErrorArranque& e) {
            return e.mensaje;
        }
        return {};
    }
    // Ends in a slash on purpose: on SQLite the folder line is not accepted without it, as
    // FolderWithoutTrailingSeparatorFails shows.
    QByteArray linea1() { return (inst->raiz() + QStringLiteral("Compartido/")).toUtf8(); }
    QByteArray linea2() { return GetParam() == Engine::SQLite ? "SQLite" : "PostgreSQL"; }
    std::unique_ptr<prueba::InstalacionPrueba> inst;
};

// First line of the database failures; the detail follows after a newline, which is why the tests
// append "\n..." to it or look for kBase + '\n'.
const QString kBase = QString::fromUtf8(kMsjSinBaseDeDatos);

TEST_P(Arranque, OpensTheFourDatabasesFromTheIni) {
    escribirIni(linea1() + "\r\n" + linea2() + "\r\n");
    EXPECT_EQ(fallo(), QString());
}

TEST_P(Arranque, MissingIniFailsWithTheDatabaseMessage) {
    QFile::remove(inst->raiz() + QStringLiteral("BaseDeDatos.ini"));
    EXPECT_EQ(fallo(),
              kBase + QStringLiteral("\nNo se encontró el archivo %1BaseDeDatos.ini o no se pudo leer.")
                          .arg(inst->raiz()));
}

// The engine line is read trimmed and case-blind; what is wrong is named with its line.
TEST_P(Arranque, TheIniIsReadForgivinglyAndItsFaultsNamed) {
    const bool lite = GetParam() == Engine::SQLite;
    // Lower case plus one stray blank, behind the name for SQLite and in front of it for
    // PostgreSQL, so that both ends of the trimming are covered.
    const QByteArray motor = lite ? "sqlite " : " postgresql";
    const struct {
        QByteArray contenido;
        QString falla; // empty: it opens
    } casos[] = {
        {"\xEF\xBB\xBF" + linea1() + "\r\n" + motor + "\r\n", QString()},
        {linea1() + "\n" + (lite ? QByteArray("Access") : QByteArray("SQLServer")) + "\n", QString()},
        {linea1() + "\nPostgres\n",
         kBase + QStringLiteral("\nLínea 2 de BaseDeDatos.ini: \"Postgres\" no es un motor de base de datos "
                                "conocido (SQLite o PostgreSQL).")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.contenido.toStdString());
        escribirIni(c.contenido);
        EXPECT_EQ(fallo(), c.falla);
    }
}

TEST_P(Arranque, FolderWithoutTrailingSeparatorFails) {
    QByteArray l1 = linea1();
    // Takes off the final slash, so ".../Compartido/" becomes ".../Compartido". The folder itself
    // exists, hence the failure is about the file not found in it and not about the folder.
    l1.chop(1);
    escribirIni(l1 + "\n" + linea2() + "\n");
    if (GetParam() == Engine::SQLite)
        EXPECT_EQ(fallo(),
                  kBase + QStringLiteral("\nLínea 1 de BaseDeDatos.ini: no se encontró la base de datos "
                                         "QUVO_Tendalo.db en la carpeta \"%1\".")
                              .arg(QString::fromUtf8(l1)));
    else
        EXPECT_EQ(fallo(), QString()); // the server's databases do not depend on the folder
    if (GetParam() == Engine::SQLite) {
        escribirIni("/no/existe/\nSQLite\n");
        EXPECT_EQ(fallo(),
                  kBase + QStringLiteral(
                              "\nLínea 1 de BaseDeDatos.ini: la carpeta \"/no/existe/\" no existe o no se "
                              "puede leer."));
    }
}

// A disk that fails under the file (here its log file cannot be opened) is named as
// such, not taken for a missing database.
TEST_P(Arranque, AFailingDiskIsNamedNotTakenForAMissingFile) {
    if (GetParam() != Engine::SQLite)
        GTEST_SKIP() << "a file of the shop's own disk";
    escribirIni(linea1() + "\r\n" + linea2() + "\r\n");
    // SQLite keeps its write-ahead log beside the database under the same name plus "-wal". A
    // directory holding that name makes opening the log fail while the database file stays present
    // and whole.
    ASSERT_TRUE(QDir().mkpath(inst->raiz() + QStringLiteral("Compartido/QUVO_Tendalo.db-wal")));
    const QString f = fallo();
    // Compared up to the text for Falla::EntradaSalida, which is the part that tells a disk error
    // from a missing file; what may follow it is left open.
    EXPECT_TRUE(f.startsWith(kBase + QStringLiteral("\nNo se pudo abrir la base de datos QUVO_Tendalo.db: ") +
                             platform::db::textoDeFalla(Falla::EntradaSalida)))
        << f.toStdString();
}

TEST_P(Arranque, MissingCompanyDatabaseFails) {
    inst->borrarBase(QStringLiteral("QUVO_Com_Tendalo"));
    const QString f = fallo();
    EXPECT_TRUE(f.startsWith(kBase + u'\n')) << f.toStdString();
    // The database is named the way the engine knows it: a .db file on SQLite, and on the server
    // the installation's prefix followed by the name in lower case.
    EXPECT_TRUE(f.contains(GetParam() == Engine::SQLite
                               ? QStringLiteral("QUVO_Com_Tendalo.db")
                               : inst->prefijo() + QStringLiteral("quvo_com_tendalo")))
        << f.toStdString();
}

TEST_P(Arranque, MissingConfigurationDatabaseFailsWithItsMessage) {
    // Line 1 elsewhere, so the workstation file is not also the company's main file.
    ASSERT_TRUE(QFile::remove(inst->raiz() + QStringLiteral("Compartido/QUVO_Tendalo.db")));
    // The same missing file gives two outcomes. On SQLite it is reported under the company
    // database message, while on the server the company's databases are still there and the
    // failure has the configuration message with the full path.
    if (GetParam() == Engine::SQLite)
        EXPECT_TRUE(fallo().startsWith(kBase + u'\n'));
    else
        EXPECT_EQ(fallo(),
                  QString::fromUtf8(kMsjSinBaseConfiguracion) +
                      QStringLiteral("\nNo se encontró %1Compartido/QUVO_Tendalo.db.").arg(inst->raiz()));
}

// A file that is there but is no database of ours is told apart from a missing one, and is left
// exactly as it was: SQLite would take an empty file for a new database and write to it.
TEST_P(Arranque, AnEmptyOrDamagedDatabaseIsNamedAndNotWrittenTo) {
    // On SQLite this file is the company's main database; on the server, the workstation's.
    const QString ruta = inst->raiz() + QStringLiteral("Compartido/QUVO_Tendalo.db");
    const QString primera =
        GetParam() == Engine::SQLite ? kBase : QString::fromUtf8(kMsjSinBaseConfiguracion);
    const QString vacia =
        primera + QStringLiteral("\nLa base de datos %1 está vacía (0 bytes); no se abrió "
                                 "para no escribir en ella. Por favor restaura un respaldo, "
                                 "gracias.")
                      .arg(ruta);
    const QString danada =
        primera + QStringLiteral("\nLa base de datos %1 está dañada o no es una base de datos "
                                 "de QUVO Punto de Venta; no se abrió para no escribir en "
                                 "ella. Por favor restaura un respaldo, gracias.")
                      .arg(ruta);
    // A sound copy taken before the loop. The loop overwrites the file in each round, so the
    // damaged variants have to be cut from these bytes and not from the disk.
    QByteArray original;
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        original = f.readAll();
    }
    // More than three pages of 4096 bytes, or 12288, so that the cut to two pages (8192) really
    // loses data and the cut past the middle falls inside the file.
    ASSERT_GT(original.size(), 3 * 4096);
    QByteArray ajena;
    {
        // Somebody else's SQLite database.
        const QString otra = inst->raiz() + QStringLiteral("otra.db");
        {
            // The inner block destroys this connection before the file is read back, so that ajena
            // holds the finished database with its table.
            Connection c(QStringLiteral("otra"));
            c.create(Target::sqlite(otra));
            exec(c, QStringLiteral("CREATE TABLE Recetas (Id INTEGER, Nombre TEXT)"));
        }
        QFile f(otra);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ajena = f.readAll();
    }
    // For a 40960-byte original the first cut keeps 20580 bytes, five pages and 100 bytes; the
    // second keeps 8192, an exact number of pages with an intact header. "cabecera pisada" zeroes
    // the 100 bytes of the SQLite header and leaves the rest. "ajena" is a valid SQLite file that
    // lacks our tables, so a check of the format alone would let it through.
    const struct {
        const char* caso;
        QByteArray contenido;
        QString falla;
    } casos[] = {
        {"vacía", QByteArray(), vacia},
        {"cortada entre páginas", original.left(original.size() / 2 + 100), danada},
        {"cortada en páginas enteras", original.left(2 * 4096), danada},
        {"basura", QByteArray(8192, 'x'), danada},
        {"cabecera pisada", QByteArray(100, '\0') + original.mid(100), danada},
        {"ajena", ajena, danada},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        {
            // The block closes the file before fallo() opens it; otherwise part of the content
            // could still sit in the buffer.
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(c.contenido), c.contenido.size());
        }
        EXPECT_EQ(fallo(), c.falla);
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == c.contenido) << "the file was written to";
        // A log file left behind would show that SQLite had opened the database for writing even
        // if the main file kept its bytes.
        EXPECT_FALSE(QFile::exists(ruta + QStringLiteral("-wal")));
    }
}

QUVO_MOTORES(Arranque);

TEST(ArranqueServidor, UnreachableServerFailsWithTheDatabaseMessage) {
    prueba::InstalacionPrueba inst(Engine::SQLite);
    QFile f(inst.raiz() + QStringLiteral("BaseDeDatos.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("/nada/\nPostgreSQL\n");
    // Closed by hand because f lives until the end of the test, and AbrirConexiones must find the
    // two lines on disk.
    f.close();
    qputenv("PGHOST", "127.0.0.1");
    const QByteArray puerto = qgetenv("PGPORT");
    qputenv("PGPORT", "1"); // nothing listens there
    TContexto ctx;
    inst.preparar(ctx);
    QString msj;
    try {
        AbrirConexiones(ctx);
    } catch (const TErrorArranque& e) {
        msj = e.mensaje;
    }
    // The port goes back before the checks, since the environment belongs to the whole process and
    // later PostgreSQL cases need it. An unset variable reads as empty, so empty means removing it
    // again.
    if (puerto.isEmpty())
        qunsetenv("PGPORT");
    else
        qputenv("PGPORT", puerto);
    EXPECT_TRUE(
        msj.startsWith(kBase + QStringLiteral("\nNo se pudo abrir la base de datos quvo_tendalo del servidor "
                                              "PostgreSQL (línea 2 de BaseDeDatos.ini): ")))
        << msj.toStdString();
}

TEST(VentanaPrincipal, CreationShowsProgressAndFailureEndsIt) {
    prueba::InstalacionPrueba inst(Engine::SQLite);
    prueba::ScriptedDialogs dialogos;
    {
        // This window and its splash end with the block, before the ini is deleted for the second
        // half.
        TFrmPrincipal p;
        inst.preparar(p);
        TFrmSplashScreen splash;
        EXPECT_TRUE(p.FormCreate(&splash));
        // Read after FormCreate has returned, so it is the last progress text that was put on the
        // splash.
        EXPECT_EQ(splash.texto(), QStringLiteral("Consultando avisos QUVO Vozeda..."));
        EXPECT_EQ(p.FormatoMoneda, QStringLiteral("0.00"));
        EXPECT_EQ(p.FormatoMonedaSQL, QStringLiteral("\"#,##0.00\""));
        ASSERT_NE(p.Configuracion, nullptr);
    }
    QFile::remove(inst.raiz() + QStringLiteral("BaseDeDatos.ini"));
    TFrmPrincipal p;
    inst.preparar(p);
    EXPECT_FALSE(p.FormCreate(nullptr));
    // The start-up error does not leave FormCreate as an exception: it becomes one dialog and a
    // false result. The call also shows that a null splash is accepted.
    ASSERT_EQ(dialogos.messages().size(), 1);
    EXPECT_TRUE(dialogos.messages().first().startsWith(kBase + u'\n'));
}

TEST(VentanaPrincipal, StartUpTasksRunInOrderAndAFailureIsOnlyLogged) {
    prueba::InstalacionPrueba inst(Engine::SQLite);
    prueba::ScriptedDialogs dialogos;
    QTemporaryDir dir;
    const QString bitacora = dir.filePath(QStringLiteral("arranque.log"));
    TFrmPrincipal p;
    inst.preparar(p);
    QStringList corridas;
    p.TareasInicio.push_back({QStringLiteral("AvisosFallidos"), [&corridas](TContexto&, TAvanceInicio&) {
                                  corridas << QStringLiteral("primera");
                                  throw DbError(QStringLiteral("sin servidor"));
                              }});
    p.TareasInicio.push_back({QStringLiteral("Otra"), [&corridas, &p](TContexto& c, TAvanceInicio&) {
                                  // On the main window's own context, with its settings loaded.
                                  const bool bien = &c == &p && c.Configuracion;
                                  // A wrong context or missing settings would record "otra", so
                                  // the comparison of the list below checks the order of the tasks
                                  // and their surroundings together.
                                  corridas << (bien ? QStringLiteral("segunda") : QStringLiteral("otra"));
                              }});
    platform::setLogFile(bitacora);
    const bool creada = p.FormCreate(nullptr);
    // The log is detached before it is read and before the temporary folder goes away. The result
    // of FormCreate is kept in a variable so that no check comes between the two calls.
    platform::setLogFile(QString());
    EXPECT_TRUE(creada);
    EXPECT_EQ(corridas, (QStringList{QStringLiteral("primera"), QStringLiteral("segunda")}));
    EXPECT_TRUE(dialogos.messages().isEmpty());
    QFile f(bitacora);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("[AvisosFallidos] sin servidor")));
}

TEST_P(Arranque, ClosingRefusedWhileAWindowIsOpenThenTheClosingTasksRunInOrder) {
    prueba::ScriptedDialogs dialogos;
    TFrmPrincipal p;
    inst->preparar(p);
    QStringList corridas;
    p.TareasAlCerrar.push_back({QStringLiteral("SaldosFallidos"), [&corridas](TContexto&, TAvanceInicio&) {
                                    corridas << QStringLiteral("primera");
                                    throw DbError(QStringLiteral("sin servidor"));
                                }});
    p.TareasAlCerrar.push_back({QStringLiteral("Otra"), [&corridas, &p](TContexto& c, TAvanceInicio&) {
                                    // On the main window's own context, its database still open.
                                    const bool bien = &c == &p && c.cnn.isOpen();
                                    corridas << (bien ? QStringLiteral("segunda") : QStringLiteral("otra"));
                                }});
    ASSERT_TRUE(p.FormCreate(nullptr));
    p.show();
    auto* hija = p.mdiArea()->addSubWindow(new QWidget);
    hija->show();
    // QWidget::close() returns false when the window refuses the close event, which it does here
    // because of the open child.
    EXPECT_FALSE(p.close());
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Por favor cierra primero las ventanas que tienes abiertas, gracias"));
    EXPECT_TRUE(corridas.isEmpty());
    // Deleting the subwindow also takes it out of the MDI area, so the next close() finds no
    // window open.
    delete hija;
    // A failing task is only logged: the program still closes, and the next task runs.
    EXPECT_TRUE(p.close());
    EXPECT_EQ(corridas, (QStringList{QStringLiteral("primera"), QStringLiteral("segunda")}));
}

TEST_P(Arranque, CompanyLogoBecomesTheBackgroundPicture) {
    const QString logo = inst->raiz() + QStringLiteral("logo.png");
    QImage imagen(20, 10, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    // One blue point on white: the corner can then be checked for transparency and the point for
    // its unchanged colour.
    imagen.setPixel(5, 5, qRgb(0, 0, 255));
    ASSERT_TRUE(imagen.save(logo));
    {
        // The settings are stored through a separate context that ends before the window exists,
        // so FormCreate has to read them from the database.
        TContexto ctx;
        inst->preparar(ctx);
        AbrirConexiones(ctx);
        // Row 11 holds the path of the picture and row 13 its left position, checked below as x()
        // == 40.
        const struct {
            int id;
            QString valor;
        } filas[] = {{11, logo}, {13, QStringLiteral("40")}, {14, QStringLiteral("Si")}};
        for (const auto& f : filas)
            exec(ctx.cnn, QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = :v WHERE Id = :id"),
                 {{QStringLiteral("v"), f.valor}, {QStringLiteral("id"), QVariant(f.id)}});
    }
    prueba::ScriptedDialogs dialogos;
    TFrmPrincipal p;
    inst->preparar(p);
    ASSERT_TRUE(p.FormCreate(nullptr));
    auto* fondo = p.findChild<QLabel*>(QStringLiteral("Image10"));
    ASSERT_NE(fondo, nullptr);
    // The main window is never shown in this test, so isVisible() would be false whatever the
    // label's state; isHidden() tells whether the label itself was hidden.
    EXPECT_FALSE(fondo->isHidden());
    EXPECT_EQ(fondo->x(), 40);
    const QImage mostrada = fondo->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(mostrada.size(), QSize(20, 10));
    EXPECT_EQ(qAlpha(mostrada.pixel(0, 0)), 0); // the corner's white is see-through
    EXPECT_EQ(mostrada.pixel(5, 5), qRgb(0, 0, 255));

    // A file that cannot be read changes nothing and says nothing.
    exec(p.cnn, QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = :v WHERE Id = 11"),
         {{QStringLiteral("v"), QString(inst->raiz() + QStringLiteral("no-existe.png"))}});
    // Loads the settings again in the running window. The picture path now leads nowhere, and the
    // earlier 20 by 10 picture must stay.
    p.CargarConf();
    EXPECT_EQ(fondo->pixmap().size(), QSize(20, 10));
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

} // namespace

#include "shell/Arranque.h"
#include "platform/db/Sql.h"
#include "shell/Contexto.h"
#include "shell/FrmPrincipal.h"
#include "shell/FrmSplashScreen.h"
#include "support/Instalacion.h"
#include "support/ScriptedDialogs.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class Arranque : public prueba::PruebaPorMotor {
protected:
    void SetUp() override { inst = std::make_unique<prueba::InstalacionPrueba>(GetParam()); }
    void escribirIni(const QByteArray& contenido) {
        QFile f(inst->raiz() + QStringLiteral("BaseDeDatos.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
    }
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
    QByteArray linea1() { return (inst->raiz() + QStringLiteral("Compartido/")).toUtf8(); }
    QByteArray linea2() { return GetParam() == Engine::SQLite ? "SQLite" : "PostgreSQL"; }
    std::unique_ptr<prueba::InstalacionPrueba> inst;
};

const QString kBase = QString::fromUtf8(kMsjSinBaseDeDatos);

TEST_P(Arranque, OpensTheFourDatabasesFromTheIni) {
    escribirIni(linea1() + "\r\n" + linea2() + "\r\n");
    EXPECT_EQ(fallo(), QString());
}

TEST_P(Arranque, MissingIniFailsWithTheDatabaseMessage) {
    QFile::remove(inst->raiz() + QStringLiteral("BaseDeDatos.ini"));
    EXPECT_EQ(fallo(), kBase);
}

TEST_P(Arranque, FolderWithoutTrailingSeparatorFails) {
    QByteArray l1 = linea1();
    l1.chop(1);
    escribirIni(l1 + "\n" + linea2() + "\n");
    if (GetParam() == Engine::SQLite)
        EXPECT_EQ(fallo(), kBase);
    else
        EXPECT_EQ(fallo(), QString()); // the server's databases do not depend on the folder
}

TEST_P(Arranque, MissingCompanyDatabaseFails) {
    inst->borrarBase(QStringLiteral("QUVO_Com_Tendalo"));
    EXPECT_EQ(fallo(), kBase);
}

TEST_P(Arranque, MissingConfigurationDatabaseFailsWithItsMessage) {
    // Line 1 elsewhere, so the workstation file is not also the company's main file.
    ASSERT_TRUE(QFile::remove(inst->raiz() + QStringLiteral("Compartido/QUVO_Tendalo.db")));
    if (GetParam() == Engine::SQLite)
        EXPECT_EQ(fallo(), kBase);
    else
        EXPECT_EQ(fallo(), QString::fromUtf8(kMsjSinBaseConfiguracion));
}

QUVO_MOTORES(Arranque);

TEST(ArranqueServidor, UnreachableServerFailsWithTheDatabaseMessage) {
    prueba::InstalacionPrueba inst(Engine::SQLite);
    QFile f(inst.raiz() + QStringLiteral("BaseDeDatos.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("/nada/\nPostgreSQL\n");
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
    if (puerto.isEmpty())
        qunsetenv("PGPORT");
    else
        qputenv("PGPORT", puerto);
    EXPECT_EQ(msj, kBase);
}

TEST(VentanaPrincipal, CreationShowsProgressAndFailureEndsIt) {
    prueba::InstalacionPrueba inst(Engine::SQLite);
    prueba::ScriptedDialogs dialogos;
    {
        TFrmPrincipal p;
        inst.preparar(p);
        TFrmSplashScreen splash;
        EXPECT_TRUE(p.FormCreate(&splash));
        EXPECT_EQ(splash.texto(), QStringLiteral("Consultando avisos QUVO Vozeda..."));
        EXPECT_EQ(p.FormatoMoneda, QStringLiteral("0.00"));
        EXPECT_EQ(p.FormatoMonedaSQL, QStringLiteral("\"#,##0.00\""));
        ASSERT_NE(p.Configuracion, nullptr);
    }
    QFile::remove(inst.raiz() + QStringLiteral("BaseDeDatos.ini"));
    TFrmPrincipal p;
    inst.preparar(p);
    EXPECT_FALSE(p.FormCreate(nullptr));
    EXPECT_EQ(dialogos.messages(), QStringList{kBase});
}

TEST_P(Arranque, ClosingRefusedWhileAWindowIsOpenThenSnapshotWritten) {
    prueba::ScriptedDialogs dialogos;
    TFrmPrincipal p;
    inst->preparar(p);
    ASSERT_TRUE(p.FormCreate(nullptr));
    p.show();
    auto* hija = p.mdiArea()->addSubWindow(new QWidget);
    hija->show();
    EXPECT_FALSE(p.close());
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Por favor cierra primero las ventanas que tienes abiertas, gracias"));
    EXPECT_EQ(scalar(p.cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_Hist_CuentasXPagarXCobrar")).toInt(), 0);
    delete hija;
    EXPECT_TRUE(p.close());
    EXPECT_EQ(scalar(p.cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_Hist_CuentasXPagarXCobrar")).toInt(), 1);
}

TEST_P(Arranque, CompanyLogoBecomesTheBackgroundPicture) {
    const QString logo = inst->raiz() + QStringLiteral("logo.png");
    QImage imagen(20, 10, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    imagen.setPixel(5, 5, qRgb(0, 0, 255));
    ASSERT_TRUE(imagen.save(logo));
    {
        TContexto ctx;
        inst->preparar(ctx);
        AbrirConexiones(ctx);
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
    EXPECT_FALSE(fondo->isHidden());
    EXPECT_EQ(fondo->x(), 40);
    const QImage mostrada = fondo->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(mostrada.size(), QSize(20, 10));
    EXPECT_EQ(qAlpha(mostrada.pixel(0, 0)), 0); // the corner's white is see-through
    EXPECT_EQ(mostrada.pixel(5, 5), qRgb(0, 0, 255));

    // A file that cannot be read changes nothing and says nothing.
    exec(p.cnn, QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = :v WHERE Id = 11"),
         {{QStringLiteral("v"), QString(inst->raiz() + QStringLiteral("no-existe.png"))}});
    p.CargarConf();
    EXPECT_EQ(fondo->pixmap().size(), QSize(20, 10));
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

} // namespace

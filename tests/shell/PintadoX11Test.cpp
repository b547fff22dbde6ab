#include "support/CarpetaSalida.h"
#include "support/RutaDeCompilacion.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <gtest/gtest.h>

// The menu stayed blank or half drawn on a real X display until the window was resized; the
// offscreen platform cannot show that, so a helper paints it through Xvfb and compares what
// reached the screen with what the widgets drew (pictures left in the test output folder). It also
// refuses a button outside the screen's available area, which it is shown once to prove.
TEST(PintadoEnX, TheMenuReachesTheScreenAsDrawn) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "sin xvfb-run (paquete xvfb, lo instala scripts/deps.sh): no se comprueba el pintado "
                        "en un servidor X";
    const QString salida = prueba::carpetaSalidaDePrueba(prueba::rutaDeCompilacion(QUVO_TEST_OUTPUT_DIR));
    const struct {
        const char* opcion;
        int salida;
        const char* aviso; // what the helper must say, when anything
    } casos[] = {
        {"", 0, ""},
        {"--boton-fuera", 1, "boton-fuera: botón BtnAceptar \"Aceptar\""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.opcion);
        QProcess ayudante;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        ayudante.setProcessEnvironment(env);
        ayudante.setProcessChannelMode(QProcess::MergedChannels);
        QStringList argumentos{QStringLiteral("-a"), QStringLiteral("-s"),
                               QStringLiteral("-screen 0 1280x1024x24"),
                               prueba::rutaDeCompilacion(QUVO_PINTADO_X11), salida};
        if (*c.opcion)
            argumentos << QString::fromLatin1(c.opcion);
        ayudante.start(xvfb, argumentos);
        ASSERT_TRUE(ayudante.waitForFinished(600000)) << "el ayudante no terminó";
        const QString texto = QString::fromLocal8Bit(ayudante.readAll());
        EXPECT_EQ(ayudante.exitStatus(), QProcess::NormalExit) << texto.toStdString();
        EXPECT_EQ(ayudante.exitCode(), c.salida) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.aviso))) << texto.toStdString();
        // Only the window made to hang below the screen is refused.
        EXPECT_EQ(texto.count(QStringLiteral(": botón ")), *c.aviso ? 1 : 0) << texto.toStdString();
    }
}

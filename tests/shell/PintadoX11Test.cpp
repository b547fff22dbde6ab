#include "support/CarpetaSalida.h"
#include "support/RutaDeCompilacion.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <gtest/gtest.h>

// The menu stayed blank or half drawn on a real X display until the window was resized; the
// offscreen platform cannot show that, so a helper paints it through Xvfb and compares what
// reached the screen with what the widgets drew (pictures left in the test output folder).
TEST(PintadoEnX, TheMenuReachesTheScreenAsDrawn) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "sin xvfb-run (paquete xvfb, lo instala scripts/deps.sh): no se comprueba el pintado "
                        "en un servidor X";
    const QString salida = prueba::carpetaSalidaDePrueba(prueba::rutaDeCompilacion(QUVO_TEST_OUTPUT_DIR));
    QProcess ayudante;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    ayudante.setProcessEnvironment(env);
    ayudante.setProcessChannelMode(QProcess::MergedChannels);
    ayudante.start(xvfb,
                   {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
                    prueba::rutaDeCompilacion(QUVO_PINTADO_X11), salida});
    ASSERT_TRUE(ayudante.waitForFinished(120000)) << "el ayudante no terminó";
    const QString texto = QString::fromLocal8Bit(ayudante.readAll());
    EXPECT_EQ(ayudante.exitStatus(), QProcess::NormalExit) << texto.toStdString();
    EXPECT_EQ(ayudante.exitCode(), 0) << texto.toStdString();
}

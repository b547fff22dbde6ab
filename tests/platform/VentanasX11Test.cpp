#include "support/RutaDeCompilacion.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <gtest/gtest.h>

// Where a window manager puts the program's dialogs, which the offscreen platform cannot show:
// a helper opens them through Xvfb with openbox at 1024 x 768. A dialog almost as tall as the
// screen, opened three times, stayed lower each time (the fitter asked for its client corner as
// a frame corner) and a notice without an active window opened in the screen's corner.
TEST(VentanasEnX, DialogsStayInsideAndMessagesOpenOverTheirWindow) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    const QString gestor = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || gestor.isEmpty())
        GTEST_SKIP() << "sin xvfb-run u openbox (paquetes xvfb y openbox): no se comprueba dónde pone las "
                        "ventanas un gestor de ventanas";
    QProcess ayudante;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    ayudante.setProcessEnvironment(env);
    ayudante.setProcessChannelMode(QProcess::MergedChannels);
    ayudante.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"),
                          prueba::rutaDeCompilacion(QUVO_VENTANAS_X11), gestor});
    ASSERT_TRUE(ayudante.waitForFinished(180000)) << "el ayudante no terminó";
    const QString texto = QString::fromLocal8Bit(ayudante.readAll());
    EXPECT_EQ(ayudante.exitStatus(), QProcess::NormalExit) << texto.toStdString();
    EXPECT_EQ(ayudante.exitCode(), 0) << texto.toStdString();
}

#include "support/RutaDeCompilacion.h"
#include "support/ServidorX.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

// Where a window manager puts the program's dialogs, which the offscreen platform cannot show:
// a helper opens them through Xvfb with openbox at 1024 x 768. A dialog almost as tall as the
// screen, opened three times, stayed lower each time (the fitter asked for its client corner as
// a frame corner) and a notice without an active window opened in the screen's corner.
TEST(VentanasEnX, DialogsStayInsideAndMessagesOpenOverTheirWindow) {
    const QString gestor = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (!prueba::hayXvfb() || gestor.isEmpty())
        GTEST_SKIP() << "sin Xvfb u openbox (paquetes xvfb y openbox): no se comprueba dónde pone las "
                        "ventanas un gestor de ventanas";
    const auto r =
        prueba::correrEnXvfb({1024, 768}, prueba::rutaDeCompilacion(QUVO_VENTANAS_X11), {gestor}, 180000);
    ASSERT_EQ(r.falla, QString());
    ASSERT_TRUE(r.termino) << "el ayudante no terminó: " << r.texto.toStdString();
    EXPECT_EQ(r.estado, QProcess::NormalExit) << r.texto.toStdString();
    EXPECT_EQ(r.codigo, 0) << r.texto.toStdString();
}

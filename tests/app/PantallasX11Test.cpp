#include "support/RutaDeCompilacion.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <gtest/gtest.h>

// What a shop reads at 1024 x 768 under a real window manager in the program's own font, which
// the offscreen platform lays out otherwise: a helper opens the counter (five sales it charges, the
// product search with a found row, the customer search, the payment box beside the touch pad), the
// reprints of those notes, a layaway, the product and customer catalogues, a purchase of three
// lines and the sales report through Xvfb with openbox, a row chosen in each list, and names every
// caption, title, column title, amount, date or code cut, every list that scrolls sideways where
// its columns could share the width, and the sales report's page when its preview cuts it at a
// side.
TEST(PantallasEnX, TheBusiestWindowsShowTheirTextsWholeAt1024By768) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    const QString gestor = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || gestor.isEmpty())
        GTEST_SKIP() << "sin xvfb-run u openbox (paquetes xvfb y openbox): no se comprueba lo que se lee en "
                        "un servidor X con gestor de ventanas";
    QProcess ayudante;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    ayudante.setProcessEnvironment(env);
    ayudante.setProcessChannelMode(QProcess::MergedChannels);
    ayudante.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"),
                          prueba::rutaDeCompilacion(QUVO_PANTALLAS_X11), gestor});
    ASSERT_TRUE(ayudante.waitForFinished(600000)) << "el ayudante no terminó";
    const QString texto = QString::fromLocal8Bit(ayudante.readAll());
    EXPECT_EQ(ayudante.exitStatus(), QProcess::NormalExit) << texto.toStdString();
    EXPECT_EQ(ayudante.exitCode(), 0) << texto.toStdString();
}

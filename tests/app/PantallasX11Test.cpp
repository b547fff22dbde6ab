#include "support/RutaDeCompilacion.h"
#include "support/ServidorX.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

// What a shop reads at 1024 x 768 under a real window manager in the program's own font, which
// the offscreen platform lays out otherwise: a helper opens the counter (five sales it charges, the
// product search with a found row, the customer search, the payment box beside the touch pad, a
// scan right after the menu is closed over it by Esc and by the start area), the reprints of those
// notes, a layaway clicked, the product and customer catalogues, a purchase of three lines and the
// sales report through Xvfb with openbox, a row chosen in each list, and names every
// caption, title, column title, amount, date or code cut, every list that scrolls sideways where
// its columns could share the width, and the sales report's page when its preview cuts it at a
// side.
TEST(PantallasEnX, TheBusiestWindowsShowTheirTextsWholeAt1024By768) {
    const QString gestor = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (!prueba::hayXvfb() || gestor.isEmpty())
        GTEST_SKIP() << "sin Xvfb u openbox (paquetes xvfb y openbox): no se comprueba lo que se lee en "
                        "un servidor X con gestor de ventanas";
    const auto r =
        prueba::correrEnXvfb({1024, 768}, prueba::rutaDeCompilacion(QUVO_PANTALLAS_X11), {gestor}, 600000);
    ASSERT_EQ(r.falla, QString());
    ASSERT_TRUE(r.termino) << "el ayudante no terminó: " << r.texto.toStdString();
    EXPECT_EQ(r.estado, QProcess::NormalExit) << r.texto.toStdString();
    EXPECT_EQ(r.codigo, 0) << r.texto.toStdString();
}

#include "support/CarpetaSalida.h"
#include "support/RutaDeCompilacion.h"
#include "support/ServidorX.h"

#include <QProcess>
#include <gtest/gtest.h>

// The menu stayed blank or half drawn on a real X display until the window was resized; the
// offscreen platform cannot show that, so a helper paints it through Xvfb and compares what
// reached the screen with what the widgets drew (pictures left in the test output folder). It also
// refuses a button outside the screen's available area, which it is shown once to prove.
TEST(PintadoEnX, TheMenuReachesTheScreenAsDrawn) {
    if (!prueba::hayXvfb())
        GTEST_SKIP() << "sin Xvfb (paquete xvfb, lo instala scripts/deps.sh): no se comprueba el pintado "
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
        QStringList argumentos{salida};
        if (*c.opcion)
            argumentos << QString::fromLatin1(c.opcion);
        const auto r = prueba::correrEnXvfb({1280, 1024}, prueba::rutaDeCompilacion(QUVO_PINTADO_X11),
                                            argumentos, 600000);
        ASSERT_EQ(r.falla, QString());
        const QString& texto = r.texto;
        ASSERT_TRUE(r.termino) << "el ayudante no terminó: " << texto.toStdString();
        EXPECT_EQ(r.estado, QProcess::NormalExit) << texto.toStdString();
        EXPECT_EQ(r.codigo, c.salida) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.aviso))) << texto.toStdString();
        // Only the window made to hang below the screen is refused.
        EXPECT_EQ(texto.count(QStringLiteral(": botón ")), *c.aviso ? 1 : 0) << texto.toStdString();
    }
}

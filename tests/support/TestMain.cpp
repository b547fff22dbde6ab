#include "support/Instalacion.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QCursor>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Offscreen always; a test program may have given it a screen of its own.
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The offscreen pointer rests at the top-left corner, over the main window's start button: a
    // window shown there would open the shortcut panel, which offscreen activates, taking the focus
    // from the window a test is typing in.
    QCursor::setPos(-10000, -10000);
    if (qEnvironmentVariableIsSet("QUVO_RESERVA_PG"))
        return prueba::mantenerReservaPostgres();
    ::testing::InitGoogleTest(&argc, argv);
    const int resultado = RUN_ALL_TESTS();
    // CTest runs a suite per process: the suite counts as skipped (SKIP_RETURN_CODE) only when
    // every test of it was, never when one of them failed or passed.
    const ::testing::UnitTest& u = *::testing::UnitTest::GetInstance();
    if (resultado == 0 && u.skipped_test_count() > 0 && u.successful_test_count() == 0)
        return 77;
    return resultado;
}

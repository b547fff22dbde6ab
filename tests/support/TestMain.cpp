#include "support/Instalacion.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QFontInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

int main(int argc, char** argv) {
    // Offscreen always; a test program may have given it a screen of its own.
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The offscreen pointer rests at the top-left corner, over the main window's start button: a
    // window shown there would open the shortcut panel, which offscreen activates, taking the focus
    // from the window a test is typing in.
    QCursor::setPos(-10000, -10000);
    // The templates are laid out for Arial's and Courier New's metrics; in a wider fallback a column's
    // text no longer fits, and a test would fail on a width far from the cause.
    const std::pair<const char*, const char*> fuentes[] = {{"Arial", "Liberation Sans"},
                                                           {"Courier New", "Liberation Mono"}};
    const bool lista = std::any_of(
        argv, argv + argc, [](const char* a) { return std::strncmp(a, "--gtest_list_tests", 18) == 0; });
    for (const auto& [familia, igual] : fuentes) {
        if (lista)
            break;
        const QString real = QFontInfo(QFont(QString::fromLatin1(familia))).family();
        if (real != QLatin1String(familia) && real != QLatin1String(igual)) {
            std::fprintf(stderr,
                         "The report templates' font %s is shown here as \"%s\": install the package "
                         "fonts-liberation2 (%s has its metrics), e.g. apt-get install fonts-liberation2, "
                         "or run scripts/test, which installs it.\n",
                         familia, qPrintable(real), igual);
            return 1;
        }
    }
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

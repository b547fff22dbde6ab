#include "platform/ui/ApplicationFont.h"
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
    // The windows are laid out in the program's own fonts, and the templates for Arial's and Courier
    // New's metrics; in a fallback a caption or a column's text no longer fits, and a test would fail
    // on a width far from the cause.
    platform::ui::useApplicationFont();
    struct Fuente {
        const char* familia;
        const char* igual; // a family with its metrics
        const char* paquete;
        const char* uso;
    };
    const Fuente fuentes[] = {
        {platform::ui::kUiFontFamily, platform::ui::kUiFontFamily, platform::ui::kUiFontPackage, "windows'"},
        {platform::ui::kUiFixedFontFamily, platform::ui::kUiFixedFontFamily, platform::ui::kUiFontPackage,
         "windows' fixed-width"},
        {"Arial", "Liberation Sans", "fonts-liberation2", "report templates'"},
        {"Courier New", "Liberation Mono", "fonts-liberation2", "report templates'"}};
    const bool lista = std::any_of(
        argv, argv + argc, [](const char* a) { return std::strncmp(a, "--gtest_list_tests", 18) == 0; });
    for (const Fuente& f : fuentes) {
        if (lista)
            break;
        const QString real = QFontInfo(QFont(QString::fromLatin1(f.familia))).family();
        if (real != QLatin1String(f.familia) && real != QLatin1String(f.igual)) {
            std::fprintf(stderr,
                         "The %s font %s is shown here as \"%s\": install the package %s (it brings %s), "
                         "e.g. apt-get install %s, or run scripts/test, which installs it.\n",
                         f.uso, f.familia, qPrintable(real), f.paquete, f.igual, f.paquete);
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

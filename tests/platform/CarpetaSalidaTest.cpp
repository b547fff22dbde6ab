// Tests running at once must not write the same file: each leaves its files in a folder of its
// own, the engines of one test included.
#include "support/CarpetaSalida.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CarpetaSalida : public ::testing::TestWithParam<const char*> {};

TEST_P(CarpetaSalida, EachTestAndEngineHasItsOwnFolder) {
    const QByteArray antes = qgetenv("QUVO_TEST_OUTPUT");
    const auto restaurar = qScopeGuard([&] {
        if (antes.isEmpty())
            qunsetenv("QUVO_TEST_OUTPUT");
        else
            qputenv("QUVO_TEST_OUTPUT", antes);
    });
    qunsetenv("QUVO_TEST_OUTPUT");
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString carpeta = prueba::carpetaSalidaDePrueba(base.path());
    EXPECT_EQ(carpeta, base.path() +
                           QStringLiteral("/Motores.CarpetaSalida/EachTestAndEngineHasItsOwnFolder.") +
                           QString::fromLatin1(GetParam()));
    EXPECT_TRUE(QFileInfo(carpeta).isDir());

    // The variable chooses the base, never the test's own folder.
    QTemporaryDir otra;
    qputenv("QUVO_TEST_OUTPUT", QFile::encodeName(otra.path()));
    EXPECT_TRUE(prueba::carpetaSalidaDePrueba(base.path()).startsWith(otra.path() + u'/'));
}

INSTANTIATE_TEST_SUITE_P(Motores, CarpetaSalida, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

} // namespace

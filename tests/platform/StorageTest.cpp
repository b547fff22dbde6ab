#include "platform/db/Storage.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::db::Target;

struct CasoNombre {
    Target origen;
    const char* colaBase;
    const char* colaArchivo;
    const char* extension; // nullptr: the file keeps its own
    Target esperado;
};

// A server database takes its tail after its name; a file takes its own before the extension.
TEST(Storage, RenamedTargetNamesEachKindItsOwnWay) {
    const CasoNombre casos[] = {
        {Target::postgres(QStringLiteral("quvo_tendalo")), "_res_1", "_x", ".res",
         Target::postgres(QStringLiteral("quvo_tendalo_res_1"))},
        {Target::sqlite(QStringLiteral("/d/QUVO_Tendalo.db")), "_res_1", "_Respaldo1", nullptr,
         Target::sqlite(QStringLiteral("/d/QUVO_Tendalo_Respaldo1.db"))},
        {Target::sqlite(QStringLiteral("/d/QUVO_Tendalo.db")), "_res_1", "_11_dic", ".res",
         Target::sqlite(QStringLiteral("/d/QUVO_Tendalo_11_dic.res"))},
        {Target::sqlite(QStringLiteral("/d/base")), "", "_Respaldo1", nullptr,
         Target::sqlite(QStringLiteral("/d/base_Respaldo1"))},
    };
    for (const auto& c : casos)
        EXPECT_EQ(platform::db::renamedTarget(c.origen, QString::fromLatin1(c.colaBase),
                                              QString::fromLatin1(c.colaArchivo),
                                              c.extension ? QString::fromLatin1(c.extension) : QString()),
                  c.esperado)
            << c.esperado.location.toStdString();
}

TEST(Storage, FirstFreeFileNumbersBeforeTheExtension) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Target base = Target::sqlite(dir.filePath(QStringLiteral("copia.db")));
    EXPECT_EQ(platform::db::firstFreeTarget(base), base);
    EXPECT_FALSE(platform::db::databaseExists(base));
    for (const char* nombre : {"copia.db", "copia_2.db"}) {
        QFile f(dir.filePath(QString::fromLatin1(nombre)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(platform::db::databaseExists(base));
    EXPECT_EQ(platform::db::firstFreeTarget(base),
              Target::sqlite(dir.filePath(QStringLiteral("copia_3.db"))));
    platform::db::dropDatabase(base);
    EXPECT_FALSE(platform::db::databaseExists(base));
}

#include "support/CarpetaSalida.h"

#include <QDir>
#include <gtest/gtest.h>

namespace prueba {

QString carpetaSalidaDePrueba(const QString& porDefecto) {
    QString base = qEnvironmentVariable("QUVO_TEST_OUTPUT");
    if (base.isEmpty())
        base = porDefecto;
    QString dir = QDir::cleanPath(base);
    if (const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info()) {
        // "Motores/Suite" and "Test/SQLite" would nest folders: one level per suite and per test.
        QString suite = QString::fromUtf8(t->test_suite_name()).replace(u'/', u'.');
        QString nombre = QString::fromUtf8(t->name()).replace(u'/', u'.');
        dir += u'/' + suite + u'/' + nombre;
    }
    QDir().mkpath(dir);
    return dir;
}

} // namespace prueba

#include "support/Instalacion.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("QUVO_RESERVA_PG"))
        return prueba::mantenerReservaPostgres();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

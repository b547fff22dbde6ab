#include "platform/core/QtTranslations.h"
#include "updater/FrmPrincipal.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::installQtTranslations(QStringLiteral("es"));
    actualizador::TFrmPrincipal ventana;
    ventana.show();
    return QApplication::exec();
}

#include "updater/FrmPrincipal.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    actualizador::TFrmPrincipal ventana;
    ventana.show();
    return QApplication::exec();
}

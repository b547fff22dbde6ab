#include "platform/core/QtTranslations.h"
#include "updater/FrmPrincipal.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Dates, month names and calendars as a Mexican shop reads them, whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
    platform::installQtTranslations(QStringLiteral("es"));
    actualizador::TFrmPrincipal ventana;
    ventana.show();
    return QApplication::exec();
}

#include "platform/core/Log.h"
#include "platform/core/QtTranslations.h"
#include "platform/db/SqliteLibrary.h"
#include "platform/ui/ApplicationFont.h"
#include "platform/ui/QtDialogs.h"
#include "shell/Instalacion.h"
#include "updater/FrmPrincipal.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Dates, month names and calendars as a Mexican shop reads them, whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
    platform::installQtTranslations(QStringLiteral("es"));
    platform::ui::QtDialogs dialogos(actualizador::TFrmPrincipal::kTitulo);
    platform::ui::setDialogs(&dialogos);
    const QString raiz = RutaInstalacionPredeterminada();
    platform::setLogFile(raiz + QStringLiteral("QUVO_Tendalo_8_Actualizador.log"));
    // Before the first window, as in the point-of-sale program.
    platform::ui::useApplicationFontOrWarn();
    // Before any connection takes the driver's handle (see the point-of-sale program's start).
    if (!platform::db::checkSqliteDriver())
        return 1;
    actualizador::TOpcionesVentana opciones;
    opciones.raiz = raiz;
    // The package is the folder the updater is run from.
    opciones.carpetaPaquete = QDir::currentPath() + u'/';
    opciones.prefijoPostgres = qEnvironmentVariable("QUVO_PG_PREFIX");
    actualizador::TFrmPrincipal ventana(opciones);
    ventana.show();
    return QApplication::exec();
}

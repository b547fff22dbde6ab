#include "app/Subsistemas.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/QtTranslations.h"
#include "platform/db/SqliteLibrary.h"
#include "platform/ui/ApplicationFont.h"
#include "platform/ui/QtDialogs.h"
#include "shell/CandadoPrograma.h"
#include "shell/Instalacion.h"
#include "shell/Programa.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::Clock::keepSystemZoneLoaded();
    // Dates, month names and calendars as a Mexican shop reads them, whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
    platform::installQtTranslations(QStringLiteral("es"));
    {
        // Before any connection takes the driver's handle: a Qt with a SQLite of its own would
        // lock the same files as another library and be handed handles it does not know.
        platform::ui::QtDialogs dialogos(QStringLiteral("QUVO Punto de Venta 8"));
        platform::ui::Dialogs* antes = platform::ui::setDialogs(&dialogos);
        platform::setLogFile(RutaInstalacionPredeterminada() + QStringLiteral("QUVO_Tendalo_8.log"));
        // Before the first window: every one is laid out in this font, not the machine's.
        platform::ui::useApplicationFontOrWarn();
        const bool misma = platform::db::checkSqliteDriver();
        platform::ui::setDialogs(antes);
        if (!misma)
            return 1;
    }
    // Held for the program's whole life: the updater does not replace a running program's file.
    TCandadoPrograma candado(RutaInstalacionPredeterminada());
    if (!candado.Tomar())
        platform::logWarning(QStringLiteral("Arranque"),
                             QStringLiteral("No se pudo tomar %1: otra copia del programa está abierta o la "
                                            "carpeta no se puede escribir")
                                 .arg(TCandadoPrograma::Ruta(RutaInstalacionPredeterminada())));
    return EjecutarPrograma(RegistrarSubsistemas);
}

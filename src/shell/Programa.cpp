#include "shell/Programa.h"

#include "platform/core/Log.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/ScreenFit.h"
#include "shell/FrmLogin.h"
#include "shell/FrmPrincipal.h"
#include "shell/FrmSplashScreen.h"
#include "shell/Iconos.h"
#include "shell/Instalacion.h"
#include "shell/SalidaReportes.h"

#include <QApplication>

int EjecutarPrograma(const std::function<void(TFrmPrincipal&)>& registrarModulos) {
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(QStringLiteral("QUVO Punto de Venta 8"));
    // Our own picture on the login, the main window and the taskbar, not the toolkit's.
    QApplication::setWindowIcon(IconoGenerado(0, QStringLiteral("QUVO"), 64));
    platform::ui::QtDialogs dialogos(QStringLiteral("QUVO Punto de Venta 8"));
    platform::ui::setDialogs(&dialogos);
    // No window, the main one included, may open taller or wider than the screen leaves it.
    platform::ScreenFitter ajuste;
    qApp->installEventFilter(&ajuste);

    auto* splash = new TFrmSplashScreen;
    splash->show();
    splash->Avance(QString());

    TFrmPrincipal principal;
    FrmPrincipal = &principal;
    principal.AplicarEstilo(QStringLiteral("Light"));
    if (registrarModulos)
        registrarModulos(principal);
    principal.RutaInstalacion = RutaInstalacionPredeterminada();
    principal.PrefijoPostgres = qEnvironmentVariable("QUVO_PG_PREFIX");
    platform::setLogFile(principal.RutaInstalacion + QStringLiteral("QUVO_Tendalo_8.log"));
    const bool creada = principal.FormCreate(splash);
    splash->Avance(QStringLiteral("Creando formularios del sistema..."));
    CrearVentanasDeReporte(principal, &principal);
    delete splash;
    if (!creada)
        return 1;

    // "Cancelar" ends the program before anyone logs in; a database failure at the login too.
    TFrmLogin login(principal);
    if (login.exec() != QDialog::Accepted)
        return login.Terminado ? 1 : 0;
    principal.showMaximized();
    return QApplication::exec();
}

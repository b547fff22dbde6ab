#include "shell/FrmPrincipal.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "products/Producto.h"
#include "shell/Arranque.h"
#include "shell/CargaConfiguracion.h"
#include "shell/FrmSplashScreen.h"

#include <QCloseEvent>
#include <QMdiArea>

TFrmPrincipal* FrmPrincipal = nullptr;

TFrmPrincipal::TFrmPrincipal(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FrmPrincipal"));
    setWindowTitle(QStringLiteral("             QUVO Punto de Venta 8"));
    setMinimumSize(1024, 768);
    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    MdiArea->setViewMode(QMdiArea::TabbedView);
    MdiArea->setTabsClosable(true);
    setCentralWidget(MdiArea);
    FechaGuardada = platform::Clock::today();
}

TFrmPrincipal::~TFrmPrincipal() {
    if (FrmPrincipal == this)
        FrmPrincipal = nullptr;
}

bool TFrmPrincipal::FormCreate(TFrmSplashScreen* splash) {
    auto avance = [splash](const char* texto) {
        if (splash)
            splash->Avance(QString::fromUtf8(texto));
    };
    avance("Realizando Conexión con la base de datos...");
    try {
        AbrirConexiones(*this);
    } catch (const TErrorArranque& e) {
        platform::ui::dialogs().message(e.mensaje, platform::ui::Icon::Error);
        return false;
    }
    try {
        CargarContexto(*this, [splash](const QString& texto) {
            if (splash)
                splash->Avance(texto);
        });
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("FrmPrincipal"), e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
        return false;
    }
    try {
        AvisosInicioDelDia(*this);
    } catch (const platform::db::DbError& e) {
        // The day's stock notice is not worth refusing to start over; the next start retries it.
        platform::logWarning(QStringLiteral("AvisosInicioDelDia"), e.message());
    }
    return true;
}

void TFrmPrincipal::CargarConf() { ::CargarConf(*this); }

void TFrmPrincipal::closeEvent(QCloseEvent* ev) {
    if (!MdiArea->subWindowList().isEmpty()) {
        platform::ui::dialogs().message(
            QStringLiteral("Por favor cierra primero las ventanas que tienes abiertas, gracias"));
        ev->ignore();
        return;
    }
    GuardarSaldosAlCerrar();
    ev->accept();
}

void TFrmPrincipal::GuardarSaldosAlCerrar() {
    using namespace platform::db;
    if (!cnn.isOpen())
        return;
    try {
        const QVariant pagar = scalar(cnn, QStringLiteral("SELECT SUM(Saldo) AS TotalPagar FROM TblCtrl_CuentasxPagar"));
        const QVariant cobrar = scalar(cnn, QStringLiteral("SELECT SUM(Saldo) AS TotalCobrar FROM Tbl_App_Credito"));
        exec(cnn,
             QStringLiteral("INSERT INTO Tbl_Hist_CuentasXPagarXCobrar (Fecha, SaldoXPagar, SaldoXCobrar) "
                            "VALUES (:fecha, :pagar, :cobrar)"),
             {{QStringLiteral("fecha"), platform::Clock::now()},
              {QStringLiteral("pagar"), pagar.toDouble()},
              {QStringLiteral("cobrar"), cobrar.toDouble()}});
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("FrmPrincipal"), e.message());
    }
}

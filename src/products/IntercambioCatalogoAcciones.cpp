#include "products/IntercambioCatalogoAcciones.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "products/IntercambioCatalogo.h"
#include "shell/Contexto.h"
#include "shell/FrmEspera.h"
#include "shell/FrmEsperaSubiendoDatos.h"
#include "shell/Mercancias.h"
#include "shell/Redondeo.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <algorithm>
#include <optional>

using platform::net::FtpError;
using platform::ui::dialogs;
using platform::ui::Icon;

namespace {

const QString kIntercambioSinConexion =
    QStringLiteral("No se pudo conectar al servidor FTP, por favor intenta de nuevo");

platform::net::FtpClient intercambioFtp(const TContexto& p) {
    return platform::net::FtpClient(CuentaFtpCatalogo(p.ConfFtpHost, p.ConfFtpUsuario, p.ConfFtpPassword));
}

// Runs one exchange and tells how it ended: a server that could not be used by its own
// message, any other failure by its text (nothing was applied).
// The transfer's own progress window when the start-up made it, the shared wait window otherwise;
// gone on every way out.
class IntercambioEspera {
public:
    IntercambioEspera(QWidget* ventana, const QString& titulo, bool cancelable) : w_(FrmEsperaSubiendoDatos) {
        if (!w_) {
            comun_.emplace(ventana, titulo);
            return;
        }
        w_->setWindowTitle(titulo);
        w_->LblStatus->clear();
        w_->Cancelado = false;
        w_->BtnCancelar->setEnabled(true);
        w_->BtnCancelar->setVisible(cancelable);
        w_->Pb->setRange(0, 0); // steps of unknown length
        w_->show();
        pintar();
    }
    ~IntercambioEspera() {
        if (w_)
            w_->hide();
    }
    IntercambioEspera(const IntercambioEspera&) = delete;
    IntercambioEspera& operator=(const IntercambioEspera&) = delete;
    void Estado(const QString& texto) {
        if (!w_) {
            comun_->Estado(texto);
            return;
        }
        w_->LblStatus->setText(texto);
        pintar();
    }
    // What stops the download: the window's "Cancelar", when the window is there.
    catalogo::TCancelacion Cancelacion() const {
        if (!w_)
            return {};
        return {&w_->Cancelado, w_->BtnCancelar};
    }
    void Progreso(int hechos, int total) {
        if (!w_)
            return;
        w_->Pb->setRange(0, std::max(total, 1));
        w_->Pb->setValue(hechos);
        pintar();
    }

private:
    static void pintar() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
    QPointer<TFrmEsperaSubiendoDatos> w_;
    std::optional<TEsperaVisible> comun_;
};

template <typename F>
bool intercambioEjecutar(const QString& titulo, QWidget* ventana, bool cancelable, F&& trabajo) {
    try {
        IntercambioEspera espera(ventana, titulo, cancelable);
        trabajo([&espera](const QString& estado) { espera.Estado(estado); },
                [&espera](int hechos, int total) { espera.Progreso(hechos, total); }, espera.Cancelacion());
        return true;
    } catch (const FtpError& e) {
        platform::logWarning(QStringLiteral("IntercambioCatalogo"), e.message());
        dialogs().message(e.kind() == FtpError::Kind::Connect ? kIntercambioSinConexion : e.message(),
                          Icon::Error);
    } catch (const platform::db::DbError& e) {
        dialogs().message(e.message(), Icon::Error);
    } catch (const std::exception& e) {
        dialogs().message(QString::fromUtf8(e.what()), Icon::Error);
    }
    return false;
}

} // namespace

platform::net::FtpSettings CuentaFtpCatalogo(const QString& host, const QString& usuario,
                                             const QString& clave) {
    platform::net::FtpSettings s;
    s.host = host.trimmed();
    if (const qsizetype dosPuntos = s.host.lastIndexOf(u':'); dosPuntos > 0) {
        const int puerto = LeeEnteroCaja(s.host.mid(dosPuntos + 1)).value_or(0);
        if (puerto > 0 && puerto < 65536) {
            s.port = puerto;
            s.host.truncate(dosPuntos);
        }
    }
    s.user = usuario.isEmpty() ? QStringLiteral("anonymous") : usuario;
    s.password = clave;
    s.maxDownloadBytes = kMaxArchivoCatalogo;
    return s;
}

void AcExportarProdsExecute(TContexto& p, QWidget* ventana) {
    const auto ftp = intercambioFtp(p);
    if (intercambioEjecutar(
            QStringLiteral("Transportando Datos"), ventana, false,
            [&](const catalogo::TEstado& estado, const catalogo::TProgreso& progreso,
                const catalogo::TCancelacion&) { catalogo::Exportar(p, ftp, estado, progreso); }))
        dialogs().message(QStringLiteral("¡Transmisión de Catálogo de Productos Exitoso!"));
}

void AcActualizarProdsExecute(TContexto& p, QWidget* ventana) {
    RastreoDeMovimiento(p, QStringLiteral("Actualización de catálogo"));
    const auto ftp = intercambioFtp(p);
    catalogo::TResultado resultado;
    if (!intercambioEjecutar(QStringLiteral("Descargando Datos"), ventana, true,
                             [&](const catalogo::TEstado& estado, const catalogo::TProgreso& progreso,
                                 const catalogo::TCancelacion& cancelacion) {
                                 resultado = catalogo::Actualizar(p, ftp, estado, progreso, cancelacion);
                             }))
        return;
    for (const QString& rechazo : resultado.rechazos)
        dialogs().message(rechazo, Icon::Warning);
    dialogs().message(QStringLiteral("Proceso Terminado!"));
}

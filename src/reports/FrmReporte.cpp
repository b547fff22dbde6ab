/*
 * Runs the life of a report window: it builds the parameter panel and preview, sets the starting
 * dates, runs the report and shows it. A derived constructor adds its controls and then usually
 * calls Iniciar, which either leaves the panel open or goes to AcAceptarExecute. That method calls
 * the derived Preparar, normally inside a database read, and passes a report with a template to
 * mostrar. The enabled state of AcAceptar doubles as the running flag: it blocks a second run and
 * keeps the window from closing.
 */
#include "reports/FrmReporte.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Transaction.h"
#include "platform/report/ReportView.h"
#include "platform/ui/Dialogs.h"
#include "reports/ConsultaReporte.h"
#include "reports/FrmReporteConf.h"
#include "reports/PanelParametros.h"
#include "reports/Periodo.h"
#include "shell/Controles.h"
#include "shell/FraReportePers.h"
#include "shell/Impresion.h"
#include "shell/ListasVentana.h"
#include "shell/Login.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

TFrmReporte::TFrmReporte(TContexto& ctx, TDescripcionReporte descripcion)
    : TFrmModulo(ctx), desc_(std::move(descripcion)) {
    // The parameter was moved from in the initializer list, so from here on only desc_ may be
    // read. It also has to be set before crearControles, which checks its Tipo.
    setWindowTitle(desc_.Titulo);
    setMinimumSize(1000, 700);
    crearControles();
}

namespace {
// While it lives, a message the report gives waits until no transaction is open: its read holds a
// snapshot, which must never wait on a person. Everything else goes to the dialogs it replaced.
class MensajesTrasLectura final : public platform::ui::Dialogs {
public:
    // Construction installs this object and remembers the dialogs it replaces, and destruction
    // puts them back. Instances must therefore end in reverse order of creation, which a local
    // variable guarantees.
    MensajesTrasLectura() : previos_(platform::ui::setDialogs(this)) {}
    ~MensajesTrasLectura() override { platform::ui::setDialogs(previos_); }
    MensajesTrasLectura(const MensajesTrasLectura&) = delete;
    MensajesTrasLectura& operator=(const MensajesTrasLectura&) = delete;
    void message(const QString& text, platform::ui::Icon icon, const QString& title) override {
        platform::ui::Dialogs* d = previos_;
        // The lambda holds copies of the texts and the previous dialogs pointer, not this object,
        // because it may run after this object has been destroyed.
        platform::db::Transaction::whenNoneOpen([d, text, icon, title] { d->message(text, icon, title); });
    }
    // Calls that return an answer cannot be put off, since the report needs the value to go on, so
    // they are forwarded at once.
    bool ask(const QString& text, const QString& title) override { return previos_->ask(text, title); }
    platform::ui::Answer askCancel(const QString& text, const QString& title) override {
        return previos_->askCancel(text, title);
    }
    std::optional<QString> input(const QString& title, const QString& prompt, const QString& initial,
                                 bool password) override {
        return previos_->input(title, prompt, initial, password);
    }
    QString openFile(const QString& title, const QString& folder, const QString& filter) override {
        return previos_->openFile(title, folder, filter);
    }
    QString saveFile(const QString& title, const QString& suggested, const QString& filter) override {
        return previos_->saveFile(title, suggested, filter);
    }
    QString chooseFolder(const QString& title, const QString& folder) override {
        return previos_->chooseFolder(title, folder);
    }
    QString choosePrinter(const QString& title, const QStringList& printers,
                          const QString& current) override {
        return previos_->choosePrinter(title, printers, current);
    }
    QString chooseColor(const QString& title, const QString& initial) override {
        return previos_->chooseColor(title, initial);
    }

private:
    platform::ui::Dialogs* previos_;
};
} // namespace

void TFrmReporte::crearControles() {
    AcAceptar = new QAction(QStringLiteral("Aceptar"), this);
    AcAceptar->setObjectName(QStringLiteral("AcAceptar"));
    AcActualizar = new QAction(QStringLiteral("Actualizar Reporte"), this);
    AcActualizar->setObjectName(QStringLiteral("AcActualizar"));
    AcConfiguracion = new QAction(QStringLiteral("Personalización"), this);
    AcConfiguracion->setObjectName(QStringLiteral("AcConfiguracion"));
    connect(AcAceptar, &QAction::triggered, this, [this] { AcAceptarExecute(); });
    // Refreshing goes through AcAceptar, so it follows the same path as a normal run, and Qt
    // ignores the trigger while that action is disabled.
    connect(AcActualizar, &QAction::triggered, this, [this] { AcAceptar->trigger(); });
    connect(AcConfiguracion, &QAction::triggered, this, [this] { AcConfiguracionExecute(); });

    SVParametros = new TPanelParametros(AcAceptar, AcActualizar, AcConfiguracion, this);
    RzLabel2 = SVParametros->RzLabel2;
    BtnActualizar = SVParametros->BtnActualizar;
    BtnConfiguracion = SVParametros->BtnConfiguracion;
    LblDe = SVParametros->LblDe;
    LblA = SVParametros->LblA;
    Fecha1 = SVParametros->Fecha1;
    Fecha2 = SVParametros->Fecha2;
    Parametros = SVParametros->Parametros;
    BtnAceptar = SVParametros->BtnAceptar;

    FraReportePers1 = new TFraReportePers(principal, this);
    FraReportePers1->setObjectName(QStringLiteral("FraReportePers1"));

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(SVParametros);
    fila->addWidget(FraReportePers1, 1);
    // One-date reports keep the first calendar only; the report captions it.
    if (desc_.Tipo == TTipoReporte::UnaFecha) {
        LblA->hide();
        Fecha2->hide();
    }
    AbrirPanel(true);
}

void TFrmReporte::AbrirPanel(bool abrir) {
    SVParametros->Abrir(abrir);
}

bool TFrmReporte::PanelAbierto() const {
    return SVParametros->Abierto();
}

TUsuarioSettings* TFrmReporte::Preferencias() const {
    if (!desc_.Opcion || !principal.UsuarioActual)
        return nullptr;
    // Opcion is a pointer to a member, so each report reads its own settings inside the current
    // user. The result points into that user object: the caller does not own it and should not
    // keep it.
    return &((*principal.UsuarioActual).*desc_.Opcion);
}

// Call this at the end of the derived constructor. It may run Preparar, which reads the derived
// class's controls, and from the base constructor the derived override could not be reached.
void TFrmReporte::Iniciar() {
    if (desc_.Tipo == TTipoReporte::UnaFecha) {
        iniciarUnaFecha();
        return;
    }
    QString v1, v2, v3;
    if (TUsuarioSettings* s = Preferencias()) {
        v1 = s->ObtenerValor1();
        v2 = s->ObtenerValor2();
        v3 = s->ObtenerValor3();
    }
    // The moment is read once and used for both the period and the blank start below, so the two
    // cannot fall on different days.
    const QDateTime ahora = platform::Clock::now();
    const TPeriodo p = PeriodoInicial(v1, v2, v3, ahora);
    Fecha1->setSelectedDate(p.Fecha1.date());
    Fecha2->setSelectedDate(p.Fecha2.date());
    FraReportePers1->NombreReporte = desc_.NombreReporte;
    Mostrar();
    if (v1 == QStringLiteral("En Blanco")) {
        // Only the first date moves to today; the second keeps what PeriodoInicial gave. If that
        // was the 1st to the 15th and today is the 15th, the range becomes the 15th alone.
        if (!desc_.EnBlancoConservaMes)
            Fecha1->setSelectedDate(ahora.date());
        AbrirPanel(true);
        return;
    }
    AcAceptarExecute();
}

void TFrmReporte::iniciarUnaFecha() {
    const QString v1 = Preferencias() ? Preferencias()->ObtenerValor1() : QString();
    Fecha1->setSelectedDate(platform::Clock::now().date());
    FraReportePers1->NombreReporte = desc_.NombreReporte;
    Mostrar();
    // An empty setting, which is also what a missing user or option gives, opens the panel only if
    // the report sets VacioEsEnBlanco. Otherwise the report runs for today.
    if (v1 == QStringLiteral("En Blanco") || (v1.isEmpty() && desc_.VacioEsEnBlanco)) {
        AbrirPanel(true);
        return;
    }
    AcAceptarExecute();
}

QString TFrmReporte::RutaPlantilla(const QString& nombre) const {
    return TImpresion(principal).RutaPlantilla(nombre);
}

void TFrmReporte::AcAceptarExecute() {
    // Iniciar calls this directly rather than through the action, so the running flag has to be
    // tested here as well.
    if (!AcAceptar->isEnabled())
        return;
    AbrirPanel(false);
    AcAceptar->setEnabled(false);
    // Whatever happens in the run, the window ends idle: a window left running could never
    // be closed.
    struct Reactivar {
        // The destructor also covers the early return and exceptions. As it is declared outside
        // the try, the action stays disabled while the handlers show their messages.
        QAction* a;
        ~Reactivar() { a->setEnabled(true); }
    } reactivar{AcAceptar};
    try {
        platform::report::Report reporte;
        bool preparado = false;
        // A report that writes while preparing runs outside EnLectura, and its messages are shown
        // without being held back.
        if (EscribeAlPreparar()) {
            preparado = Preparar(reporte);
        } else {
            // What the report says of its choices waits for the end of its read.
            const MensajesTrasLectura diferidos;
            reportes::EnLectura(principal, [&] { preparado = Preparar(reporte); });
        }
        // Preparar returned false, so the panel opens again for the user to change the choices,
        // and the preview and ultimos_ keep the previous run.
        if (!preparado) {
            AbrirPanel(true);
            return;
        }
        // A run that wrote a file instead of preparing a report leaves the preview as it was.
        if (!reporte.templatePath().isEmpty())
            mostrar(reporte);
    } catch (const platform::db::DbError& e) {
        platform::logWarning(desc_.Titulo, e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    } catch (const platform::report::ReportError& e) {
        platform::logWarning(desc_.Titulo, e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    } catch (const std::exception& e) {
        platform::logWarning(desc_.Titulo, QString::fromUtf8(e.what()));
        platform::ui::dialogs().message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
    }
    FraReportePers1->setFocus();
}

void TFrmReporte::mostrar(platform::report::Report& reporte) {
    // The data is stored before the template is checked, so ultimos_ matches the latest prepared
    // run even when there is nothing to draw.
    ultimos_ = reporte.data();
    // A template file that is missing is no error: the preview stays empty.
    if (!QFile::exists(reporte.templatePath())) {
        // Showing an empty report clears the pages of the previous run, which would otherwise look
        // like the result of this one.
        platform::report::PreparedReport vacio;
        vacio.name = desc_.NombreReporte;
        FraReportePers1->MostrarPreparado(vacio);
        return;
    }
    FraReportePers1->MostrarReporte(reporte);
}

TFrmReporteConf* TFrmReporte::CrearDialogo() {
    auto* d = new TFrmReporteConf(principal, desc_, this, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    return d;
}

void TFrmReporte::AcConfiguracionExecute() {
    // The dialog is deleted when it closes, so the pointer must not be used after exec returns.
    CrearDialogo()->exec();
}

void TFrmReporte::closeEvent(QCloseEvent* ev) {
    // A disabled AcAceptar means a run is in progress, and closing now could destroy the window
    // under the code that is still using it.
    if (!AcAceptar->isEnabled()) {
        ev->ignore();
        return;
    }
    TFrmModulo::closeEvent(ev);
}

void TFrmReporte::wheelEvent(QWheelEvent* ev) {
    // Only the sign of the turn counts, not its size: deltas of -120 and -15 both scroll by 20.
    FraReportePers1->Reporte->scrollPages(ev->angleDelta().y() < 0 ? 20 : -20);
    ev->accept();
}

void TFrmReporte::LlenarUsuarios(QComboBox* lista) {
    LlenaCombo(lista, TLogin::UsuariosPorNombre(principal), QStringLiteral("Todos"));
}

QComboBox* TFrmReporte::CrearUsuarios() {
    Parametros->addWidget(new QLabel(QStringLiteral("Usuario:"), SVParametros));
    auto* lista = new QComboBox(SVParametros);
    lista->setObjectName(QStringLiteral("CmbUsuarios"));
    Parametros->addWidget(lista);
    LlenarUsuarios(lista);
    if (principal.ConfUsuario == 0 || !SeleccionaIdCombo(lista, principal.ConfUsuario))
        lista->setCurrentIndex(-1);
    return lista;
}

// The first button of the pair is the creation date, checked by default, and the second is the
// report's other date. The second's object name stays the same whatever caption is passed.
std::pair<QRadioButton*, QRadioButton*> TFrmReporte::CrearMostrarPor(const QString& otra) {
    Parametros->addWidget(new QLabel(QStringLiteral("Mostrar datos Por:"), SVParametros));
    auto* creacion = Nombrado<QRadioButton>("Rbxcreacion", SVParametros, QStringLiteral("Creación"));
    auto* otraFecha = Nombrado<QRadioButton>("Rbxvencimiento", SVParametros, otra);
    creacion->setChecked(true);
    Parametros->addWidget(creacion);
    Parametros->addWidget(otraFecha);
    return {creacion, otraFecha};
}

#include "reports/FrmReporte.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportView.h"
#include "platform/ui/Dialogs.h"
#include "reports/FrmReporteConf.h"
#include "reports/Periodo.h"
#include "shell/FraReportePers.h"
#include "shell/Impresion.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
constexpr int kAnchoAbierto = 325;
constexpr int kAnchoPlegado = 43;
} // namespace

TFrmReporte::TFrmReporte(TContexto& ctx, TDescripcionReporte descripcion)
    : TFrmModulo(ctx), desc_(std::move(descripcion)) {
    setWindowTitle(desc_.Titulo);
    setMinimumSize(1000, 700);
    crearControles();
}

void TFrmReporte::crearControles() {
    AcAceptar = new QAction(QStringLiteral("Aceptar"), this);
    AcAceptar->setObjectName(QStringLiteral("AcAceptar"));
    AcActualizar = new QAction(QStringLiteral("Actualizar Reporte"), this);
    AcActualizar->setObjectName(QStringLiteral("AcActualizar"));
    AcConfiguracion = new QAction(QStringLiteral("Personalización"), this);
    AcConfiguracion->setObjectName(QStringLiteral("AcConfiguracion"));
    connect(AcAceptar, &QAction::triggered, this, [this] { AcAceptarExecute(); });
    connect(AcActualizar, &QAction::triggered, this, [this] { AcAceptar->trigger(); });
    connect(AcConfiguracion, &QAction::triggered, this, [this] { AcConfiguracionExecute(); });

    SVParametros = new QFrame(this);
    SVParametros->setObjectName(QStringLiteral("SVParametros"));
    SVParametros->setFrameShape(QFrame::StyledPanel);
    auto* panel = new QVBoxLayout(SVParametros);
    auto* cabeza = new QHBoxLayout;
    auto* titulo = new QLabel(QStringLiteral("Parámetros"), SVParametros);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold"));
    RzLabel2 = new QLabel(QStringLiteral("||||"), SVParametros);
    RzLabel2->setObjectName(QStringLiteral("RzLabel2"));
    RzLabel2->setCursor(Qt::PointingHandCursor);
    RzLabel2->installEventFilter(this);
    BtnActualizar = new QToolButton(SVParametros);
    BtnActualizar->setDefaultAction(AcActualizar);
    BtnActualizar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    BtnActualizar->setText(QStringLiteral("↻"));
    BtnConfiguracion = new QToolButton(SVParametros);
    BtnConfiguracion->setDefaultAction(AcConfiguracion);
    BtnConfiguracion->setText(QStringLiteral("⚙"));
    cabeza->addWidget(RzLabel2);
    cabeza->addWidget(titulo);
    cabeza->addStretch();
    cabeza->addWidget(BtnActualizar);
    cabeza->addWidget(BtnConfiguracion);
    panel->addLayout(cabeza);

    auto* cuerpo = new QWidget(SVParametros);
    auto* capas = new QVBoxLayout(cuerpo);
    capas->setContentsMargins(0, 0, 0, 0);
    LblDe = new QLabel(QStringLiteral("De:"), cuerpo);
    Fecha1 = new QCalendarWidget(cuerpo);
    Fecha1->setObjectName(QStringLiteral("Fecha1"));
    LblA = new QLabel(QStringLiteral("A:"), cuerpo);
    Fecha2 = new QCalendarWidget(cuerpo);
    Fecha2->setObjectName(QStringLiteral("Fecha2"));
    for (QCalendarWidget* c : {Fecha1, Fecha2})
        c->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    capas->addWidget(LblDe);
    capas->addWidget(Fecha1);
    capas->addWidget(LblA);
    capas->addWidget(Fecha2);
    Parametros = new QVBoxLayout;
    capas->addLayout(Parametros);
    capas->addStretch();
    BtnAceptar = new QPushButton(QStringLiteral("Aceptar"), cuerpo);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setMinimumHeight(40);
    connect(BtnAceptar, &QPushButton::clicked, AcAceptar, &QAction::trigger);
    connect(AcAceptar, &QAction::changed, BtnAceptar, [this] { BtnAceptar->setEnabled(AcAceptar->isEnabled()); });
    capas->addWidget(BtnAceptar);
    panel->addWidget(cuerpo);
    plegables_ << cuerpo << titulo;

    FraReportePers1 = new TFraReportePers(principal, this);
    FraReportePers1->setObjectName(QStringLiteral("FraReportePers1"));

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(SVParametros);
    fila->addWidget(FraReportePers1, 1);
    AbrirPanel(true);
}

bool TFrmReporte::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == RzLabel2 && ev->type() == QEvent::MouseButtonRelease) {
        RzLabel2Click();
        return true;
    }
    return TFrmModulo::eventFilter(obj, ev);
}

void TFrmReporte::AbrirPanel(bool abrir) {
    panelAbierto_ = abrir;
    for (QWidget* w : plegables_)
        w->setVisible(abrir);
    SVParametros->setFixedWidth(abrir ? kAnchoAbierto : kAnchoPlegado);
}

TUsuarioSettings* TFrmReporte::Preferencias() const {
    if (!desc_.Opcion || !principal.UsuarioActual)
        return nullptr;
    return &((*principal.UsuarioActual).*desc_.Opcion);
}

void TFrmReporte::Iniciar() {
    QString v1, v2, v3;
    if (TUsuarioSettings* s = Preferencias()) {
        v1 = s->ObtenerValor1();
        v2 = s->ObtenerValor2();
        v3 = s->ObtenerValor3();
    }
    const QDateTime ahora = platform::Clock::now();
    const TPeriodo p = PeriodoInicial(v1, v2, v3, ahora);
    Fecha1->setSelectedDate(p.Fecha1.date());
    Fecha2->setSelectedDate(p.Fecha2.date());
    FraReportePers1->NombreReporte = desc_.NombreReporte;
    Mostrar();
    if (v1 == QStringLiteral("En Blanco")) {
        if (!desc_.EnBlancoConservaMes)
            Fecha1->setSelectedDate(ahora.date());
        AbrirPanel(true);
        return;
    }
    AcAceptarExecute();
}

QString TFrmReporte::RutaPlantilla(const QString& nombre) const {
    return TImpresion(principal).RutaPlantilla(nombre);
}

void TFrmReporte::AcAceptarExecute() {
    if (!AcAceptar->isEnabled())
        return;
    AbrirPanel(false);
    AcAceptar->setEnabled(false);
    // Whatever happens in the run, the window ends idle: a window left running could never
    // be closed.
    struct Reactivar {
        QAction* a;
        ~Reactivar() { a->setEnabled(true); }
    } reactivar{AcAceptar};
    try {
        platform::report::Report reporte;
        if (!Preparar(reporte)) {
            AbrirPanel(true);
            return;
        }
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
    ultimos_ = reporte.data();
    // A template file that is missing is no error: the preview stays empty.
    if (!QFile::exists(reporte.templatePath())) {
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
    CrearDialogo()->exec();
}

void TFrmReporte::closeEvent(QCloseEvent* ev) {
    if (!AcAceptar->isEnabled()) {
        ev->ignore();
        return;
    }
    TFrmModulo::closeEvent(ev);
}

void TFrmReporte::wheelEvent(QWheelEvent* ev) {
    FraReportePers1->Reporte->scrollPages(ev->angleDelta().y() < 0 ? 20 : -20);
    ev->accept();
}

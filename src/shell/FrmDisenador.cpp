#include "shell/FrmDisenador.h"

#include "platform/core/Clock.h"
#include "platform/report/TemplateDesigner.h"
#include "platform/ui/ApplicationFont.h"
#include "platform/ui/Dialogs.h"
#include "shell/FraReportePers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace platform::report;

namespace {

// What a new template starts from when its file does not exist yet.
constexpr const char* kPlantillaNueva = R"(<report>
  <page size="A4" margin="10"/>
  <band kind="title" height="12">
    <text x="0" y="0" width="190" height="8" size="14" bold="true" align="center">Título</text>
  </band>
  <band kind="pageFooter" height="6">
    <text x="0" y="0" width="190" height="5" align="right">Página [Page] de [TotalPages]</text>
  </band>
</report>
)";

} // namespace

TFrmDisenador::TFrmDisenador(TContexto& ctx, const QString& rutaPlantilla, ReportData datos, QWidget* parent)
    : QDialog(parent), ruta_(rutaPlantilla), datos_(std::move(datos)) {
    setObjectName(QStringLiteral("FrmDisenador"));
    setWindowTitle(QStringLiteral("Diseñador de Reportes - ") + QFileInfo(ruta_).fileName());
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(1000, 700);
    // The page and the panel beside it want the whole screen.
    setWindowState(windowState() | Qt::WindowMaximized);
    TxtPlantilla = new QPlainTextEdit(this);
    TxtPlantilla->setObjectName(QStringLiteral("TxtPlantilla"));
    TxtPlantilla->setFont(platform::ui::uiFixedFont());
    TxtPlantilla->setLineWrapMode(QPlainTextEdit::NoWrap);
    Disenador = new TemplateDesigner(this);
    Disenador->setDatasets(datos_);
    FraVista = new TFraReportePers(ctx, this);
    FraVista->setObjectName(QStringLiteral("FraVista"));
    LblError = new QLabel(this);
    LblError->setObjectName(QStringLiteral("LblError"));
    LblError->setWordWrap(true);
    LblError->setStyleSheet(QStringLiteral("color: #b00000"));
    BtnVistaPrevia = new QPushButton(QStringLiteral("Vista previa"), this);
    BtnVistaPrevia->setObjectName(QStringLiteral("BtnVistaPrevia"));
    BtnGuardar = new QPushButton(QStringLiteral("Guardar"), this);
    BtnGuardar->setObjectName(QStringLiteral("BtnGuardar"));
    BtnGuardarComo = new QPushButton(QStringLiteral("Guardar como..."), this);
    BtnGuardarComo->setObjectName(QStringLiteral("BtnGuardarComo"));
    BtnCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    BtnCerrar->setObjectName(QStringLiteral("BtnCerrar"));
    // Enter in a field of the designer's panel only takes the value typed.
    for (QPushButton* b : {BtnVistaPrevia, BtnGuardar, BtnGuardarComo, BtnCerrar})
        b->setAutoDefault(false);

    Pestanas = new QTabWidget(this);
    Pestanas->setObjectName(QStringLiteral("Pestanas"));
    Pestanas->addTab(Disenador, QStringLiteral("Diseño"));
    Pestanas->addTab(FraVista, QStringLiteral("Vista previa"));
    Pestanas->addTab(TxtPlantilla, QStringLiteral("Avanzado (XML)"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(LblError, 1);
    botones->addWidget(BtnVistaPrevia);
    botones->addWidget(BtnGuardar);
    botones->addWidget(BtnGuardarComo);
    botones->addWidget(BtnCerrar);
    auto* caja = new QVBoxLayout(this);
    caja->addWidget(Pestanas, 1);
    caja->addLayout(botones);

    QFile f(ruta_);
    TxtPlantilla->setPlainText(f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll())
                                                           : QString::fromUtf8(kPlantillaNueva));
    TxtPlantilla->document()->setModified(false);
    textoGuardado_ = TxtPlantilla->toPlainText();

    // The preview follows the typing after a short pause, not at every key.
    espera_ = new QTimer(this);
    espera_->setSingleShot(true);
    espera_->setInterval(400);
    connect(espera_, &QTimer::timeout, this, &TFrmDisenador::ActualizarVista);
    connect(TxtPlantilla, &QPlainTextEdit::textChanged, espera_, qOverload<>(&QTimer::start));
    connect(Disenador, &TemplateDesigner::templateChanged, this, &TFrmDisenador::disenoCambiado);
    connect(BtnVistaPrevia, &QPushButton::clicked, this, [this] {
        if (ActualizarVista())
            Pestanas->setCurrentWidget(FraVista);
    });
    connect(BtnGuardar, &QPushButton::clicked, this, &TFrmDisenador::frxDesigner1SaveReport);
    connect(BtnGuardarComo, &QPushButton::clicked, this, &TFrmDisenador::frxDesigner1SaveReport);
    connect(BtnCerrar, &QPushButton::clicked, this, &QDialog::accept);
    // A template the designer cannot read opens on its text, where the error can be mended.
    Disenador->setEnabled(false);
    ActualizarVista();
    if (!Disenador->isEnabled())
        Pestanas->setCurrentWidget(TxtPlantilla);
}

void TFrmDisenador::disenoCambiado() {
    textoDelDiseno_ = QString::fromUtf8(Disenador->currentTemplate().toXml());
    TxtPlantilla->setPlainText(textoDelDiseno_);
    TxtPlantilla->document()->setModified(true);
}

bool TFrmDisenador::ActualizarVista() {
    espera_->stop();
    try {
        const QString texto = TxtPlantilla->toPlainText();
        const ReportTemplate t = ReportTemplate::parse(texto.toUtf8(), QFileInfo(ruta_).absolutePath());
        if (texto != textoDelDiseno_) {
            textoDelDiseno_ = texto;
            Disenador->setTemplate(t);
            Disenador->setEnabled(true);
        }
        FraVista->MostrarPreparado(prepareReport(t, datos_, platform::Clock::now()));
        LblError->clear();
        return true;
    } catch (const ReportError& e) {
        LblError->setText(e.message());
        return false;
    }
}

bool TFrmDisenador::frxDesigner1SaveReport() {
    QDir().mkpath(QFileInfo(ruta_).absolutePath());
    QSaveFile f(ruta_);
    const QByteArray texto = TxtPlantilla->toPlainText().toUtf8();
    if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size() || !f.commit()) {
        platform::ui::dialogs().message(
            QStringLiteral("No se pudo guardar %1: %2").arg(ruta_, f.errorString()),
            platform::ui::Icon::Error);
        return false;
    }
    TxtPlantilla->document()->setModified(false);
    textoGuardado_ = TxtPlantilla->toPlainText();
    return true;
}

bool TFrmDisenador::HayCambios() const {
    const QString texto = TxtPlantilla->toPlainText();
    if (texto == textoGuardado_)
        return false;
    try {
        return ReportTemplate::parse(texto.toUtf8()).toXml() !=
               ReportTemplate::parse(textoGuardado_.toUtf8()).toXml();
    } catch (const ReportError&) {
        return true;
    }
}

void TFrmDisenador::done(int r) {
    if (HayCambios()) {
        switch (
            platform::ui::dialogs().askCancel(QStringLiteral("¿Desea guardar los cambios del reporte?"))) {
        case platform::ui::Answer::Cancel:
            return;
        case platform::ui::Answer::Yes:
            if (!frxDesigner1SaveReport())
                return;
            break;
        case platform::ui::Answer::No:
            break;
        }
    }
    QDialog::done(r);
}

#include "shell/FrmDisenador.h"

#include "platform/core/Clock.h"
#include "platform/ui/Dialogs.h"
#include "shell/FraReportePers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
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
    TxtPlantilla = new QPlainTextEdit(this);
    TxtPlantilla->setObjectName(QStringLiteral("TxtPlantilla"));
    TxtPlantilla->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    TxtPlantilla->setLineWrapMode(QPlainTextEdit::NoWrap);
    FraVista = new TFraReportePers(ctx, this);
    FraVista->setObjectName(QStringLiteral("FraVista"));
    LblError = new QLabel(this);
    LblError->setObjectName(QStringLiteral("LblError"));
    LblError->setWordWrap(true);
    LblError->setStyleSheet(QStringLiteral("color: #b00000"));
    BtnGuardar = new QPushButton(QStringLiteral("Guardar"), this);
    BtnGuardar->setObjectName(QStringLiteral("BtnGuardar"));
    BtnGuardarComo = new QPushButton(QStringLiteral("Guardar como..."), this);
    BtnGuardarComo->setObjectName(QStringLiteral("BtnGuardarComo"));
    BtnCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    BtnCerrar->setObjectName(QStringLiteral("BtnCerrar"));

    auto* divisor = new QSplitter(this);
    divisor->addWidget(TxtPlantilla);
    divisor->addWidget(FraVista);
    divisor->setStretchFactor(0, 1);
    divisor->setStretchFactor(1, 1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(LblError, 1);
    botones->addWidget(BtnGuardar);
    botones->addWidget(BtnGuardarComo);
    botones->addWidget(BtnCerrar);
    auto* caja = new QVBoxLayout(this);
    caja->addWidget(divisor, 1);
    caja->addLayout(botones);

    QFile f(ruta_);
    TxtPlantilla->setPlainText(f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll())
                                                           : QString::fromUtf8(kPlantillaNueva));
    TxtPlantilla->document()->setModified(false);

    // The preview follows the typing after a short pause, not at every key.
    espera_ = new QTimer(this);
    espera_->setSingleShot(true);
    espera_->setInterval(400);
    connect(espera_, &QTimer::timeout, this, &TFrmDisenador::ActualizarVista);
    connect(TxtPlantilla, &QPlainTextEdit::textChanged, espera_, qOverload<>(&QTimer::start));
    connect(BtnGuardar, &QPushButton::clicked, this, &TFrmDisenador::frxDesigner1SaveReport);
    connect(BtnGuardarComo, &QPushButton::clicked, this, &TFrmDisenador::frxDesigner1SaveReport);
    connect(BtnCerrar, &QPushButton::clicked, this, &QDialog::accept);
    ActualizarVista();
}

bool TFrmDisenador::ActualizarVista() {
    espera_->stop();
    try {
        const ReportTemplate t =
            ReportTemplate::parse(TxtPlantilla->toPlainText().toUtf8(), QFileInfo(ruta_).absolutePath());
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
    return true;
}

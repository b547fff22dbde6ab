#include "invoicing/FrmComplementoINE.h"

#include "shell/Controles.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QPointer<TFrmComplementoINE> FrmComplementoINE;

namespace {

void mostrar(QWidget* caja, QLabel* etiqueta, bool si) {
    caja->setVisible(si);
    etiqueta->setVisible(si);
    if (!si) {
        if (auto* c = qobject_cast<QComboBox*>(caja))
            c->setCurrentIndex(-1);
        else if (auto* e = qobject_cast<QLineEdit*>(caja))
            e->clear();
    }
}

} // namespace

TFrmComplementoINE::TFrmComplementoINE(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Complemento INE"));
    auto* f = new QFormLayout(this);
    CmbPRoceso = Nombrado<QComboBox>("CmbPRoceso", nullptr);
    CmbPRoceso->addItems(
        {QStringLiteral("Ordinario"), QStringLiteral("Precampaña"), QStringLiteral("Campaña")});
    CmbComite = Nombrado<QComboBox>("CmbComite", nullptr);
    CmbComite->addItems({QStringLiteral("Ejecutivo Nacional"), QStringLiteral("Ejecutivo Estatal"),
                         QStringLiteral("Directivo Estatal")});
    TxtContaNacional = Nombrado<QLineEdit>("TxtContaNacional", nullptr);
    LblContaNAcional = Nombrado<QLabel>("LblContaNAcional", nullptr, QStringLiteral("Id de Contabilidad:"));
    CmbEntidad = Nombrado<QComboBox>("CmbEntidad", nullptr);
    for (const char* e : {"AGU", "BCN", "BCS", "CAM", "CHP", "CHH", "COA", "COL", "DIF", "DUR", "GUA",
                          "GRO", "HID", "JAL", "MEX", "MIC", "MOR", "NAY", "NLE", "OAX", "PUE", "QTO",
                          "ROO", "SLP", "SIN", "SON", "TAB", "TAM", "TLA", "VER", "YUC", "ZAC"})
        CmbEntidad->addItem(QString::fromLatin1(e));
    LblEntidad = Nombrado<QLabel>("LblEntidad", nullptr, QStringLiteral("Clave de Entidad:"));
    CmbAmbito = Nombrado<QComboBox>("CmbAmbito", nullptr);
    CmbAmbito->addItems({QStringLiteral("Local"), QStringLiteral("Federal")});
    LblAmbito = Nombrado<QLabel>("LblAmbito", nullptr, QStringLiteral("Ámbito:"));
    TxtContaEstatal = Nombrado<QLineEdit>("TxtContaEstatal", nullptr);
    LblContaEstatal = Nombrado<QLabel>("LblContaEstatal", nullptr, QStringLiteral("Id de Contabilidad:"));
    Button1 = Nombrado<QPushButton>("Button1", nullptr, QStringLiteral("Limpiar"));
    f->addRow(QStringLiteral("Tipo de Proceso:"), CmbPRoceso);
    f->addRow(QStringLiteral("Tipo de Comité:"), CmbComite);
    f->addRow(LblContaNAcional, TxtContaNacional);
    f->addRow(LblEntidad, CmbEntidad);
    f->addRow(LblAmbito, CmbAmbito);
    f->addRow(LblContaEstatal, TxtContaEstatal);
    f->addRow(Button1);
    Limpiar();
    mostrar(TxtContaNacional, LblContaNAcional, false);
    mostrar(CmbEntidad, LblEntidad, false);
    mostrar(CmbAmbito, LblAmbito, false);
    mostrar(TxtContaEstatal, LblContaEstatal, false);
    connect(CmbPRoceso, &QComboBox::activated, this, [this] { CmbPRocesoChange(); });
    connect(CmbComite, &QComboBox::activated, this, [this] { CmbComiteChange(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Limpiar(); });
    AgregarBotonCerrar(this);
}

void TFrmComplementoINE::nacional() {
    mostrar(TxtContaNacional, LblContaNAcional,
            CmbPRoceso->currentText() == QLatin1String("Ordinario") &&
                CmbComite->currentText() == QLatin1String("Ejecutivo Nacional"));
}

void TFrmComplementoINE::CmbPRocesoChange() {
    const QString p = CmbPRoceso->currentText();
    const bool campana = p == QStringLiteral("Precampaña") || p == QStringLiteral("Campaña");
    if (campana) {
        mostrar(CmbAmbito, LblAmbito, true);
        mostrar(TxtContaEstatal, LblContaEstatal, true);
    } else if (p == QLatin1String("Ordinario") &&
               CmbComite->currentText() == QLatin1String("Ejecutivo Estatal")) {
        mostrar(TxtContaEstatal, LblContaEstatal, true);
    } else {
        mostrar(CmbAmbito, LblAmbito, false);
        mostrar(TxtContaEstatal, LblContaEstatal, false);
    }
    nacional();
}

void TFrmComplementoINE::CmbComiteChange() {
    const QString p = CmbPRoceso->currentText(), c = CmbComite->currentText();
    const bool campana = p == QStringLiteral("Precampaña") || p == QStringLiteral("Campaña");
    mostrar(TxtContaEstatal, LblContaEstatal,
            campana || (p == QLatin1String("Ordinario") && c == QLatin1String("Ejecutivo Estatal")));
    mostrar(CmbEntidad, LblEntidad,
            c == QLatin1String("Ejecutivo Estatal") || c == QLatin1String("Directivo Estatal"));
    nacional();
}

void TFrmComplementoINE::Limpiar() {
    for (QComboBox* c : {CmbPRoceso, CmbComite, CmbEntidad, CmbAmbito})
        c->setCurrentIndex(-1);
    TxtContaNacional->clear();
    TxtContaEstatal->clear();
}

TDatosINE TFrmComplementoINE::Datos() const {
    return {CmbPRoceso->currentText(), CmbComite->currentText(), TxtContaNacional->text().trimmed(),
            CmbEntidad->currentText(), CmbAmbito->currentText(), TxtContaEstatal->text().trimmed()};
}

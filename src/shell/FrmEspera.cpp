#include "shell/FrmEspera.h"

#include "shell/Controles.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

TFrmEspera::TFrmEspera(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FrmEspera"));
    setMinimumSize(420, 140);
    auto* raiz = new QVBoxLayout(this);
    Label1 = Etiqueta("Label1", QString(), this);
    QFont grande = Label1->font();
    grande.setPointSize(grande.pointSize() * 2);
    grande.setBold(true);
    Label1->setFont(grande);
    c = Etiqueta("c", QStringLiteral("Un momento por favor..."), this);
    LblInfo = Etiqueta("LblInfo", QString(), this);
    for (QLabel* l : {Label1, c, LblInfo}) {
        l->setAlignment(Qt::AlignCenter);
        raiz->addWidget(l);
    }
}

TFrmEspera& TFrmEspera::De(QWidget* quien) {
    QWidget* principal = quien;
    while (principal && principal->parentWidget())
        principal = principal->parentWidget();
    if (auto* espera = qobject_cast<TFrmEspera*>(principal))
        return *espera;
    if (principal)
        if (auto* espera = principal->findChild<TFrmEspera*>(QString(), Qt::FindDirectChildrenOnly))
            return *espera;
    return *new TFrmEspera(principal);
}

void TFrmEspera::Mostrar(const QString& titulo, const QString& estado) {
    Label1->setText(titulo);
    Label1->setVisible(true);
    LblInfo->setText(estado);
    show();
    raise();
    Pintar();
}

void TFrmEspera::Estado(const QString& texto) {
    LblInfo->setText(texto);
    Pintar();
}

void TFrmEspera::Pintar() {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TEsperaVisible::TEsperaVisible(QWidget* quien, const QString& titulo, const QString& estado)
    : espera_(&TFrmEspera::De(quien)) {
    espera_->Mostrar(titulo, estado);
}

TEsperaVisible::~TEsperaVisible() {
    if (espera_)
        espera_->hide();
}

void TEsperaVisible::Estado(const QString& texto) {
    if (espera_)
        espera_->Estado(texto);
}

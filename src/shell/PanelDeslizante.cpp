#include "shell/PanelDeslizante.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

TPanelDeslizante::TPanelDeslizante(const QString& asa, const QString& cuerpo, QWidget* parent,
                                   bool asaALaDerecha)
    : QWidget(parent) {
    Asa = new QToolButton(this);
    Asa->setObjectName(asa);
    Asa->setText(QStringLiteral("||||"));
    Asa->setFocusPolicy(Qt::NoFocus);
    Asa->setAutoRaise(true);
    Asa->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    Cuerpo = new QWidget(this);
    Cuerpo->setObjectName(cuerpo);
    Botones = new QVBoxLayout(Cuerpo);
    Botones->setContentsMargins(0, 0, 0, 0);
    Botones->addStretch();
    Cuerpo->hide();
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    if (asaALaDerecha) {
        lay->addWidget(Cuerpo);
        lay->addWidget(Asa);
    } else {
        lay->addWidget(Asa);
        lay->addWidget(Cuerpo);
    }
    connect(Asa, &QToolButton::clicked, this, [this] {
        if (AlPulsarAsa)
            AlPulsarAsa();
        else
            setAbierto(!Abierto());
    });
}

QToolButton* TPanelDeslizante::AgregarAccion(QAction* accion) {
    auto* b = new QToolButton(Cuerpo);
    // "AcReimprimir" gives "BtnReimprimir".
    const QString nombre = accion->objectName();
    b->setObjectName(QStringLiteral("Btn") +
                     (nombre.startsWith(QLatin1String("Ac")) ? nombre.mid(2) : nombre));
    b->setDefaultAction(accion);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setMinimumHeight(40);
    b->setFocusPolicy(Qt::NoFocus);
    // Above the stretch that keeps the buttons at the top.
    Botones->insertWidget(Botones->count() - 1, b);
    return b;
}

void TPanelDeslizante::AgregarControl(QWidget* control) {
    control->setParent(Cuerpo);
    control->setFocusPolicy(Qt::NoFocus);
    Botones->insertWidget(Botones->count() - 1, control);
}

void TPanelDeslizante::PonerEnFranja() {
    Botones->setDirection(QBoxLayout::LeftToRight);
    Asa->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

bool TPanelDeslizante::Abierto() const {
    return !Cuerpo->isHidden();
}

void TPanelDeslizante::setAbierto(bool abierto) {
    if (abierto == Abierto())
        return;
    Cuerpo->setVisible(abierto);
    // Laid out at once: the window makes room and the body takes its place beside the handle,
    // not over it, before the next click arrives.
    layout()->invalidate();
    updateGeometry();
    if (QWidget* padre = parentWidget(); padre && padre->layout())
        padre->layout()->activate();
    layout()->activate();
}

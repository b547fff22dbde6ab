/*
 * Lays out the parameters panel and folds it between a wide form and a narrow strip. The
 * constructor gathers the widgets that disappear when folded and remembers the normal margins, and
 * Abrir() then applies one state to visibility, header direction, margins and width together. A
 * click on the handle reaches Abrir() through the event filter. The buttons work through the
 * actions handed in by the owning window, so the panel runs no report itself.
 */
#include "reports/PanelParametros.h"

#include <QAction>
#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kAnchoAbierto = 325;
constexpr int kAnchoPlegado = 43;
} // namespace

TPanelParametros::TPanelParametros(QAction* aceptar, QAction* actualizar, QAction* configuracion,
                                   QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("SVParametros"));
    setFrameShape(QFrame::StyledPanel);
    auto* panel = new QVBoxLayout(this);
    // Kept before the first fold, because Abrir() overwrites the layout's margins and needs the
    // original ones to open again.
    margenes_ = panel->contentsMargins();
    auto* cabeza = new QHBoxLayout;
    cabeza_ = cabeza;
    auto* titulo = new QLabel(QStringLiteral("Parámetros"), this);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold"));
    RzLabel2 = new QLabel(QStringLiteral("||||"), this);
    RzLabel2->setObjectName(QStringLiteral("RzLabel2"));
    RzLabel2->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the panel watches the handle's mouse events itself.
    RzLabel2->installEventFilter(this);
    BtnActualizar = new QToolButton(this);
    BtnActualizar->setDefaultAction(actualizar);
    // setDefaultAction() copies the action's text to the button, so the symbol has to be set after
    // it.
    BtnActualizar->setText(QStringLiteral("↻"));
    BtnConfiguracion = new QToolButton(this);
    BtnConfiguracion->setDefaultAction(configuracion);
    BtnConfiguracion->setText(QStringLiteral("⚙"));
    cabeza->addWidget(RzLabel2);
    cabeza->addWidget(titulo);
    cabeza->addStretch();
    cabeza->addWidget(BtnActualizar);
    cabeza->addWidget(BtnConfiguracion);
    panel->addLayout(cabeza);

    auto* cuerpo = new QWidget(this);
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
    // Added empty at this point, so that controls a window puts in later appear between the
    // calendars and "Aceptar".
    Parametros = new QVBoxLayout;
    capas->addLayout(Parametros);
    capas->addStretch();
    BtnAceptar = new QPushButton(QStringLiteral("Aceptar"), cuerpo);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setMinimumHeight(40);
    // A QPushButton takes no default action, so the click and the enabled state are tied to the
    // action by hand.
    connect(BtnAceptar, &QPushButton::clicked, aceptar, &QAction::trigger);
    connect(aceptar, &QAction::changed, BtnAceptar,
            [this, aceptar] { BtnAceptar->setEnabled(aceptar->isEnabled()); });
    capas->addWidget(BtnAceptar);
    panel->addWidget(cuerpo, 1);
    // Folded, the body is gone and this takes its room, so the handle stays at the top.
    panel->addStretch();
    plegables_ << cuerpo << titulo;
    // Comes last because Abrir() uses the header layout, the saved margins and the list of folding
    // widgets, all filled in above.
    Abrir(true);
}

bool TPanelParametros::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == RzLabel2 && ev->type() == QEvent::MouseButtonRelease) {
        Abrir(!abierto_);
        // The release is consumed here; other events, and those of other objects, go on to the
        // base class.
        return true;
    }
    return QFrame::eventFilter(obj, ev);
}

// May be called repeatedly with the same value, since everything is set from the argument and
// nothing is toggled.
void TPanelParametros::Abrir(bool abrir) {
    abierto_ = abrir;
    for (QWidget* w : plegables_)
        w->setVisible(abrir);
    // Folded to a narrow bar, the handle and the two buttons stand one above the other: side by side
    // they were squeezed to slivers and the handle could not be found.
    cabeza_->setDirection(abrir ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    layout()->setContentsMargins(abrir ? margenes_ : QMargins(2, margenes_.top(), 2, margenes_.bottom()));
    setFixedWidth(abrir ? kAnchoAbierto : kAnchoPlegado);
}

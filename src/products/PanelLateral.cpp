/*
 * Builds a collapsible column of buttons beside a clickable strip. The buttons take their text,
 * enabled state and trigger from the actions given, so the panel holds no behaviour of its own
 * beyond showing and hiding the column.
 */
#include "products/PanelLateral.h"

#include "shell/Controles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kAnchoTira = 43;

} // namespace

TPanelLateral::TPanelLateral(const char* nombre, const QList<QAction*>& botones, int ancho, bool tiraPrimero,
                             QWidget* parent)
    : QWidget(parent) {
    setObjectName(QString::fromLatin1(nombre));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    cuerpo_ = new QWidget(this);
    auto* cl = new QVBoxLayout(cuerpo_);
    cl->setContentsMargins(2, 2, 2, 2);
    for (QAction* a : botones) {
        auto* b = new QToolButton(cuerpo_);
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        cl->addWidget(b);
    }
    cl->addStretch(1);
    // The strip's fixed width comes out of the total asked for: an `ancho` of 200 leaves the
    // buttons at least 157.
    cuerpo_->setMinimumWidth(ancho - kAnchoTira);
    cuerpo_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The panel starts closed, with just the strip showing.
    cuerpo_->hide();
    auto* tira = Etiqueta("LblTira", QStringLiteral("||||"), this);
    // Replaces the name given just above, so that two panels in one window have strips with
    // different names.
    tira->setObjectName(QString::fromLatin1(nombre) + QStringLiteral("Tira"));
    tira->setAlignment(Qt::AlignCenter);
    tira->setFixedWidth(kAnchoTira);
    tira->setCursor(Qt::PointingHandCursor);
    tira->installEventFilter(this);
    tira_ = tira;
    if (tiraPrimero) {
        l->addWidget(tira);
        l->addWidget(cuerpo_);
    } else {
        l->addWidget(cuerpo_);
        l->addWidget(tira);
    }
}

void TPanelLateral::Cerrar() {
    cuerpo_->hide();
}

bool TPanelLateral::eventFilter(QObject* o, QEvent* ev) {
    // Returning true consumes the release that toggled the panel.
    if (o == tira_ && ev->type() == QEvent::MouseButtonRelease) {
        cuerpo_->setVisible(!cuerpo_->isVisible());
        return true;
    }
    return QWidget::eventFilter(o, ev);
}

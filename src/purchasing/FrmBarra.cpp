#include "purchasing/FrmBarra.h"
#include "shell/Controles.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

TFrmBarra::TFrmBarra(QWidget* padre) : QFrame(padre), Padre(padre) {
    setObjectName(QStringLiteral("FrmBarra"));
    // Drawn over the purchase window rather than as a window of its own: it never takes the
    // activation, so the focus stays where the user left it.
    setFrameStyle(QFrame::Box | QFrame::Raised);
    setAutoFillBackground(true);
    hide();
    setWindowTitle(QStringLiteral("Calculando..."));
    auto* l = new QVBoxLayout(this);
    Label1 = Etiqueta("Label1", QStringLiteral("Calculando, favor de esperar..."), this);
    Label1->setAlignment(Qt::AlignCenter);
    l->addWidget(Label1);
    setMinimumSize(260, 70);
}

void TFrmBarra::Mostrar() {
    qApp->installEventFilter(this);
    if (Padre) {
        adjustSize();
        move(Padre->rect().center() - rect().center());
    }
    show();
    raise();
}

void TFrmBarra::Ocultar() {
    qApp->removeEventFilter(this);
    hide();
}

bool TFrmBarra::eventFilter(QObject* o, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // Keys and clicks of the purchase window are held back while the totals are computed.
        if (auto* w = qobject_cast<QWidget*>(o);
            w && Padre && w != this && !isAncestorOf(w) && (w == Padre || Padre->isAncestorOf(w)))
            return true;
        break;
    default:
        break;
    }
    return QFrame::eventFilter(o, e);
}

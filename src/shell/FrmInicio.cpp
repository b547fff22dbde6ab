#include "shell/FrmInicio.h"

#include "shell/FrmPrincipal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

QPixmap dibujoInsignia(const QString& texto) {
    QPixmap p(30, 16);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QPen(Qt::white, 1));
    pintor.setBrush(QColor(0xd0, 0x21, 0x21));
    pintor.drawRoundedRect(QRectF(p.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    QFont f = pintor.font();
    f.setPixelSize(11);
    f.setBold(true);
    pintor.setFont(f);
    pintor.setPen(Qt::white);
    pintor.drawText(p.rect(), Qt::AlignCenter, texto);
    return p;
}

} // namespace

TFrmInicio::TFrmInicio(TFrmPrincipal& principal) : QObject(&principal), principal_(principal) {
    setObjectName(QStringLiteral("frmInicio"));
    for (int i = 0; i < 9; ++i)
        ImgAvisosN[static_cast<size_t>(i)] = dibujoInsignia(QString::number(i + 1));
    ImgAvisosN[9] = dibujoInsignia(QStringLiteral("9+"));
    ImgAvisos = new QLabel(&principal);
    ImgAvisos->setObjectName(QStringLiteral("ImgAvisos"));
    ImgAvisos->setFixedSize(30, 16);
    ImgAvisos->setCursor(Qt::PointingHandCursor);
    ImgAvisos->setAttribute(Qt::WA_Hover);
    ImgAvisos->installEventFilter(this);
    const QPoint esquina = principal.Panel4 ? principal.Panel4->pos() : QPoint();
    ImgAvisos->move(esquina + QPoint(30, 0));
    ImgAvisos->hide();
}

QPixmap TFrmInicio::ImagenPara(int total) const {
    if (total <= 0)
        return {};
    return ImgAvisosN[static_cast<size_t>(std::min(total, 10) - 1)];
}

void TFrmInicio::MostrarAvisos(int total) {
    if (total == 0) {
        ImgAvisos->hide();
        return;
    }
    ImgAvisos->setPixmap(ImagenPara(total));
    ImgAvisos->show();
    Levantar();
}

void TFrmInicio::Levantar() {
    ImgAvisos->raise();
}

bool TFrmInicio::eventFilter(QObject* obj, QEvent* ev) {
    if (obj != ImgAvisos || !principal_.Panel4)
        return QObject::eventFilter(obj, ev);
    switch (ev->type()) {
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(ev)->button() == Qt::LeftButton &&
            ImgAvisos->rect().contains(static_cast<QMouseEvent*>(ev)->position().toPoint()))
            principal_.AcMenuAplicacionExecute();
        return true;
    case QEvent::Enter:
    case QEvent::Leave: {
        // The start area lights up (or goes back) and tells the shortcut panel, as if entered.
        QEvent igual(ev->type());
        QCoreApplication::sendEvent(principal_.Panel4, &igual);
        Levantar();
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(obj, ev);
}

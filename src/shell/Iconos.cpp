#include "shell/Iconos.h"

#include <QFont>
#include <QIconEngine>
#include <QPainter>

QPixmap DibujoGenerado(int indice, const QString& texto, int lado) {
    QPixmap pm(lado, lado);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor::fromHsv((indice * 47) % 360, 140, 190));
    p.setPen(Qt::NoPen);
    const qreal radio = lado / 5.0;
    p.drawRoundedRect(QRectF(1, 1, lado - 2, lado - 2), radio, radio);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(lado * 7 / 12);
    p.setFont(f);
    p.drawText(QRect(0, 0, lado, lado), Qt::AlignCenter, texto.left(1));
    return pm;
}

namespace {

// Answers as QIcon(DibujoGenerado(...)) would, through such an icon made on the first question.
class TMotorIconoGenerado : public QIconEngine {
public:
    TMotorIconoGenerado(int indice, const QString& texto, int lado)
        : indice_(indice), texto_(texto), lado_(lado) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icono().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icono().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icono().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icono().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new TMotorIconoGenerado(*this); }
    QString key() const override { return QStringLiteral("QUVOIconoGenerado"); }

private:
    const QIcon& icono() {
        if (icono_.isNull())
            icono_ = QIcon(DibujoGenerado(indice_, texto_, lado_));
        return icono_;
    }

    int indice_;
    QString texto_;
    int lado_;
    QIcon icono_;
};

} // namespace

QIcon IconoGenerado(int indice, const QString& texto, int lado) {
    return QIcon(new TMotorIconoGenerado(indice, texto, lado));
}

#include "shell/Iconos.h"

#include <QFont>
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

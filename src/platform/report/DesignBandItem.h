#pragma once

#include "platform/report/DesignGeometry.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QString>
#include <algorithm>

namespace platform::report::design {

// A band: its area across the page, a dashed line where it ends and its name left of the page.
class DesignBandItem : public QGraphicsItem {
public:
    DesignBandItem(const QString& name, double width, double height, bool selected)
        : name_(name), width_(width), height_(height), selected_(selected) {}
    QRectF boundingRect() const override {
        return QRectF(-kGutter, 0, width_ + kGutter, height_).adjusted(-1, -1, 1, 1);
    }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        p->fillRect(QRectF(0, 0, width_, height_),
                    selected_ ? QColor(0xe4, 0xee, 0xff) : QColor(0xfb, 0xfb, 0xf6));
        p->setPen(QPen(QColor(0x90, 0x90, 0x90), 0, Qt::DashLine));
        p->drawLine(QPointF(-kGutter, height_), QPointF(width_, height_));
        p->save();
        p->scale(0.01, 0.01);
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(280);
        f.setBold(selected_);
        p->setFont(f);
        p->setPen(QColor(0x30, 0x30, 0x60));
        p->drawText(QRectF((-kGutter + 1) * 100, 0, (kGutter - 3) * 100, std::max(height_, 4.0) * 100),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, name_);
        p->restore();
    }

private:
    QString name_;
    double width_, height_;
    bool selected_;
};

} // namespace platform::report::design

#pragma once

#include "platform/report/DesignGeometry.h"
#include "platform/report/ReportRenderer.h"
#include "platform/report/ReportTemplate.h"

#include <QGraphicsItem>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace platform::report::design {

// One object drawn as it prints, its expressions shown as written.
class DesignObjectItem : public QGraphicsItem {
public:
    DesignObjectItem(const ReportObject& o, bool selected) : o_(o), selected_(selected) {}
    // Shows a resize in progress; the template changes when the mouse lets go.
    void resizeBy(QPointF d) {
        prepareGeometryChange();
        o_.rect = start_;
        if (o_.kind == ObjectKind::Line) {
            o_.rect.setBottomRight(start_.bottomRight() + d);
        } else {
            o_.rect.setWidth(std::max(kStep, start_.width() + d.x()));
            o_.rect.setHeight(std::max(kStep, start_.height() + d.y()));
        }
    }
    QRectF boundingRect() const override { return objectArea(o_).adjusted(-1, -1, 1, 1); }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        p->save();
        const QRectF r = o_.rect.normalized();
        QPen pen(o_.color, std::max(o_.thickness, 0.1));
        switch (o_.kind) {
        case ObjectKind::Text: {
            if (o_.fill.isValid())
                p->fillRect(r, o_.fill);
            // The box's outline in dots where no border prints, so an empty text can be found.
            p->setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 0, Qt::DotLine));
            if (o_.border && o_.borderSides != kAllSides)
                paintBorder(*p, r, kAllSides & ~o_.borderSides);
            else if (!o_.border)
                p->drawRect(r);
            if (o_.border) {
                p->setPen(QPen(o_.borderColor.isValid() ? o_.borderColor : o_.color, o_.thickness));
                paintBorder(*p, r, o_.borderSides);
            }
            // Fonts in hundredths of a millimetre, so small sizes keep their shape.
            p->scale(0.01, 0.01);
            QFont f(o_.fontFamily);
            f.setPixelSize(std::max(1, static_cast<int>(std::lround(o_.fontSize * 25.4 / 72 * 100))));
            f.setBold(o_.bold);
            f.setItalic(o_.italic);
            f.setUnderline(o_.underline);
            p->setFont(f);
            p->setPen(o_.color);
            const int h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
            const int v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
            const int flags = h[std::clamp(o_.hAlign, 0, 2)] | v[std::clamp(o_.vAlign, 0, 2)] |
                              (o_.wrap ? Qt::TextWordWrap : 0);
            const QRectF big(r.x() * 100, r.y() * 100, r.width() * 100, r.height() * 100);
            p->setClipRect(big);
            p->drawText(big, flags, o_.content);
            break;
        }
        case ObjectKind::Line:
            p->setPen(pen);
            p->drawLine(o_.rect.topLeft(), o_.rect.bottomRight());
            break;
        case ObjectKind::Frame:
            if (o_.fill.isValid())
                p->fillRect(r, o_.fill);
            p->setPen(pen);
            p->drawRect(r);
            break;
        case ObjectKind::Picture:
        case ObjectKind::Barcode:
        case ObjectKind::Chart: {
            p->fillRect(r, QColor(0xf2, 0xf2, 0xf2));
            p->setPen(QPen(QColor(0x80, 0x80, 0x80), 0));
            p->drawRect(r);
            if (o_.kind == ObjectKind::Barcode) {
                for (double x = r.left() + 1; x < r.right() - 1; x += 1.1)
                    p->fillRect(QRectF(x, r.top() + 1, 0.5, r.height() * 0.6), Qt::black);
            } else if (o_.kind == ObjectKind::Chart) {
                const double w = r.width() / 7;
                for (int i = 0; i < 5; ++i) {
                    const double h = r.height() * (0.3 + 0.12 * ((i * 3) % 5));
                    p->fillRect(QRectF(r.left() + w * (i + 1), r.bottom() - h, w * 0.7, h), o_.fill);
                }
            }
            p->scale(0.01, 0.01);
            QFont f(QStringLiteral("Arial"));
            f.setPixelSize(250);
            p->setFont(f);
            const QString what = o_.kind == ObjectKind::Picture   ? (o_.file.isEmpty() ? o_.field : o_.file)
                                 : o_.kind == ObjectKind::Barcode ? o_.content
                                                                  : o_.title;
            const QRectF big(r.x() * 100, r.y() * 100, r.width() * 100, r.height() * 100);
            p->setClipRect(big);
            p->setPen(Qt::black);
            p->drawText(big, Qt::AlignBottom | Qt::AlignHCenter | Qt::TextWrapAnywhere, what);
            break;
        }
        }
        p->restore();
        if (selected_) {
            const QRectF s = objectArea(o_);
            p->setPen(QPen(QColor(0x20, 0x60, 0xd0), 0, Qt::DashLine));
            p->drawRect(s);
            const QPointF c = o_.rect.bottomRight();
            p->fillRect(QRectF(c.x() - 1, c.y() - 1, 2, 2), QColor(0x20, 0x60, 0xd0));
        }
    }

private:
    ReportObject o_;
    const QRectF start_ = o_.rect;
    bool selected_;
};

} // namespace platform::report::design

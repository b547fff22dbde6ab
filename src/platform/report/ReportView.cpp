#include "platform/report/ReportView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace platform::report {

namespace {
constexpr int kGap = 12;
}

class PagesWidget : public QWidget {
public:
    explicit PagesWidget(ReportView* view) : QWidget(view), view_(view) {}

protected:
    void paintEvent(QPaintEvent* ev) override {
        QPainter p(this);
        p.fillRect(ev->rect(), QColor(0x80, 0x80, 0x80));
        const double k = view_->pixelsPerMm();
        for (int i = 0; i < view_->pageCount(); ++i) {
            const PreparedPage& page = view_->report_.pages[i];
            const QRect r(static_cast<int>((width() - page.width * k) / 2), view_->pageTop(i),
                          static_cast<int>(std::ceil(page.width * k)),
                          static_cast<int>(std::ceil(page.height * k)));
            if (!r.intersects(ev->rect()))
                continue;
            p.fillRect(r, Qt::white);
            p.save();
            p.translate(r.topLeft());
            p.setClipRect(QRect(QPoint(0, 0), r.size()));
            paintPage(p, page, k);
            p.restore();
        }
    }

private:
    ReportView* view_;
};

ReportView::ReportView(QWidget* parent) : QScrollArea(parent) {
    pages_ = new PagesWidget(this);
    setWidget(pages_);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateCurrent(); });
    relayout();
}

double ReportView::pixelsPerMm() const {
    return zoom_ * logicalDpiX() / 25.4;
}

int ReportView::pageTop(int index) const {
    const double k = pixelsPerMm();
    double y = kGap;
    for (int i = 0; i < index && i < pageCount(); ++i)
        y += std::ceil(report_.pages[i].height * k) + kGap;
    return static_cast<int>(y);
}

void ReportView::relayout() {
    const double k = pixelsPerMm();
    double w = 0;
    for (const PreparedPage& p : report_.pages)
        w = std::max(w, p.width * k);
    pages_->resize(std::max(static_cast<int>(std::ceil(w)) + 2 * kGap, viewport()->width()),
                   pageTop(pageCount()));
    pages_->update();
}

void ReportView::setReport(PreparedReport report) {
    report_ = std::move(report);
    current_ = 0;
    relayout();
    fitUntilZoomed();
    verticalScrollBar()->setValue(0);
    updateCurrent();
}

void ReportView::goToPage(int page) {
    if (pageCount() == 0)
        return;
    page = std::clamp(page, 1, pageCount());
    verticalScrollBar()->setValue(pageTop(page - 1) - kGap);
    // The scroll bar cannot reach the top of a last short page; the page is still current.
    if (current_ != page) {
        current_ = page;
        Q_EMIT pageChanged(current_);
    }
}

void ReportView::setZoom(double zoom) {
    zoomSet_ = true;
    applyZoom(zoom);
}

void ReportView::applyZoom(double zoom) {
    const int page = current_;
    zoom_ = std::clamp(zoom, 0.1, 10.0);
    relayout();
    if (page > 0)
        goToPage(page);
    Q_EMIT zoomChanged(zoom_);
}

void ReportView::fitWidth() {
    double w = 0;
    for (const PreparedPage& p : report_.pages)
        w = std::max(w, p.width);
    if (w > 0)
        setZoom((viewport()->width() - 2 * kGap) / (w * logicalDpiX() / 25.4));
}

void ReportView::fitUntilZoomed() {
    if (zoomSet_)
        return;
    double w = 0;
    for (const PreparedPage& p : report_.pages)
        w = std::max(w, p.width);
    if (w <= 0)
        return;
    // The room the vertical bar takes is kept aside, so that the bar's coming does not push the
    // page's edge out again.
    const int barra = verticalScrollBar()->isVisible() ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const double ancho =
        std::min(1.0, (viewport()->width() - barra - 2 * kGap - 1) / (w * logicalDpiX() / 25.4));
    if (ancho > 0 && ancho != zoom_)
        applyZoom(ancho);
}

void ReportView::resizeEvent(QResizeEvent* ev) {
    QScrollArea::resizeEvent(ev);
    fitUntilZoomed();
}

void ReportView::fitPage() {
    if (pageCount() == 0)
        return;
    const PreparedPage& p = report_.pages[std::max(0, current_ - 1)];
    const double unit = logicalDpiX() / 25.4;
    setZoom(std::min((viewport()->width() - 2 * kGap) / (p.width * unit),
                     (viewport()->height() - 2 * kGap) / (p.height * unit)));
}

void ReportView::scrollPages(int dy) {
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

void ReportView::updateCurrent() {
    if (pageCount() == 0) {
        current_ = 0;
        return;
    }
    const int y = verticalScrollBar()->value() + kGap;
    int page = 1;
    for (int i = 1; i < pageCount(); ++i)
        if (pageTop(i) <= y)
            page = i + 1;
    if (page != current_) {
        current_ = page;
        Q_EMIT pageChanged(current_);
    }
}

} // namespace platform::report

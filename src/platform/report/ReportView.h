#pragma once

#include "platform/report/ReportRenderer.h"

#include <QScrollArea>

namespace platform::report {

// The on-screen preview of a prepared report: its pages one under the other, zoomable,
// telling which page is at the top of the view.
class ReportView : public QScrollArea {
    Q_OBJECT
public:
    explicit ReportView(QWidget* parent = nullptr);

    void setReport(PreparedReport report);
    const PreparedReport& report() const { return report_; }
    int pageCount() const { return report_.pageCount(); }
    // 1-based; 0 when there is no page.
    int currentPage() const { return current_; }
    void goToPage(int page);

    // 1.0 shows the page at its real size. Until a zoom is set, a page wider than the view is
    // shown at the view's width (and follows it as the view is resized) rather than cut at its
    // right edge; a page that fits is shown at its real size.
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    // The zoom at which the widest page fills the view's width, or the whole page fits it.
    void fitWidth();
    void fitPage();
    // Scrolls the pages by `dy` pixels (positive: down).
    void scrollPages(int dy);

Q_SIGNALS:
    void pageChanged(int page);
    void zoomChanged(double zoom);

protected:
    void resizeEvent(QResizeEvent* ev) override;

private:
    friend class PagesWidget;
    double pixelsPerMm() const;
    void applyZoom(double zoom);
    void fitUntilZoomed();
    int pageTop(int index) const;
    void relayout();
    void updateCurrent();

    PreparedReport report_;
    double zoom_ = 1.0;
    bool zoomSet_ = false;
    int current_ = 0;
    QWidget* pages_;
};

} // namespace platform::report

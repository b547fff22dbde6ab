/*
 * Turns mouse and key input on the design page into changes of the designer's template. A press
 * picks one drag (resize handle first, then a band edge, then whatever hit finds), moves only
 * shift the preview item or the guide line, and the release hands the total offset to the designer
 * in one call. Until then the template stays as it was, so band origins and edges can be read from
 * it during the drag. The press must come first, as it sets the start point, the drag kind and the
 * edge data that the later handlers read.
 */
#pragma once

#include "platform/report/DesignGeometry.h"
#include "platform/report/DesignObjectItem.h"
#include "platform/report/TemplateDesigner.h"

#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPen>
#include <algorithm>

namespace platform::report::design {

// The page and its bands as they print; the mouse and the keys act on the designer's selection.
class DesignScene : public QGraphicsScene {
public:
    // The designer is also the QObject parent, so it deletes the scene along with itself.
    explicit DesignScene(TemplateDesigner* d) : QGraphicsScene(d), d_(d) {}

    // The selection under a point of the page, in scene millimetres.
    DesignSelection hit(const QPointF& p) const {
        // Objects are tried in all bands before any band is, because an object may reach outside
        // its own band. Both loops run backwards, so among overlapping objects the last one wins.
        const auto bands = bandsInOrder(d_->t_);
        for (int b = static_cast<int>(bands.size()) - 1; b >= 0; --b) {
            const QPointF o = d_->bandOrigin(b);
            const auto& objs = bands[b]->objects;
            for (int i = static_cast<int>(objs.size()) - 1; i >= 0; --i)
                if (objectArea(objs[i]).translated(o).contains(p))
                    return {b, i};
        }
        // With no object there, the band itself is meant: index -1 stands for "no object". Its
        // area includes the gutter to its left.
        for (int b = 0; b < static_cast<int>(bands.size()); ++b) {
            const QPointF o = d_->bandOrigin(b);
            const double w = d_->t_.page.width - d_->t_.page.marginLeft - d_->t_.page.marginRight;
            if (QRectF(o.x() - kGutter, o.y(), w + kGutter, bands[b]->height).contains(p))
                return {b, -1};
        }
        return {};
    }

    // The band whose edge is under a point, within a few pixels; -1 when none. A band's edge is
    // its foot, or the top of a page footer held at the foot of the page.
    int edgeAt(const QPointF& p) const {
        const auto bands = bandsInOrder(d_->t_);
        // Three pixels turned into millimetres: at 2 pixels per millimetre the reach is 1.5 mm.
        // The floor keeps a zero scale from dividing by zero.
        const double reach = 3 / std::max(d_->view_->transform().m22(), 1e-6);
        const double w = d_->t_.page.width - d_->t_.page.marginLeft - d_->t_.page.marginRight;
        int best = -1;
        double nearest = reach;
        for (int b = 0; b < static_cast<int>(bands.size()); ++b) {
            const QPointF o = d_->bandOrigin(b);
            if (p.x() < o.x() - kGutter || p.x() > o.x() + w)
                continue;
            // The strict comparison keeps the earlier band when two edges are equally near, and
            // leaves out an edge exactly at the reach.
            const double dist = std::abs(p.y() - edgeY(b));
            if (dist < nearest) {
                nearest = dist;
                best = b;
            }
        }
        return best;
    }
    double edgeY(int b) const {
        return fromTop(b) ? d_->bandOrigin(b).y() : d_->bandOrigin(b).y() + bandsInOrder(d_->t_)[b]->height;
    }
    // On a page of fixed height the footer's foot cannot move, so it is sized by its top; on a
    // growing page it is sized by its foot like the others.
    bool fromTop(int b) const {
        return bandsInOrder(d_->t_)[b]->kind == BandKind::PageFooter && !d_->t_.page.growing;
    }
    // The band across a height of the page; -1 outside every band.
    int bandAt(double y) const {
        const auto bands = bandsInOrder(d_->t_);
        for (int b = static_cast<int>(bands.size()) - 1; b >= 0; --b) {
            const double top = d_->bandOrigin(b).y();
            // The top belongs to the band and the foot does not, so a height shared by two
            // touching bands falls in the lower one.
            if (y >= top && y < top + bands[b]->height)
                return b;
        }
        return -1;
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* e) override {
        if (e->button() != Qt::LeftButton)
            return;
        e->accept();
        const QPointF p = e->scenePos();
        drag_ = Drag::None;
        press_ = p;
        // Cleared so that a release without any movement is seen as a plain click.
        delta_ = {};
        // The handle goes first: it lies on the object's corner, where a band edge or another
        // object could otherwise take the press.
        if (const ReportObject* o = d_->selectedObject()) {
            const QPointF corner = o->rect.bottomRight() + d_->bandOrigin(d_->sel_.band);
            if (std::abs(p.x() - corner.x()) <= kHandle && std::abs(p.y() - corner.y()) <= kHandle)
                drag_ = Drag::Resize;
        }
        if (drag_ == Drag::None) {
            if (const int b = edgeAt(p); b >= 0) {
                d_->select({b, -1});
                edge_ = b;
                edgeStart_ = bandsInOrder(d_->t_)[b]->height;
                drag_ = Drag::Edge;
                // A guide where the edge will be; the band changes when the mouse lets go.
                const double w = d_->t_.page.width;
                // Pen width 0 is cosmetic: the line stays one pixel wide at any zoom.
                guide = addLine(0, edgeY(b), w, edgeY(b), QPen(QColor(0x20, 0x60, 0xd0), 0, Qt::DashLine));
                guide->setZValue(3);
                return;
            }
            d_->select(hit(p));
            if (d_->selectedObject())
                drag_ = Drag::Move;
        }
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent* e) override {
        if (!(e->buttons() & Qt::LeftButton)) {
            // The pointer tells where a band's edge can be taken.
            QWidget* vp = d_->view_->viewport();
            if (edgeAt(e->scenePos()) >= 0)
                vp->setCursor(Qt::SizeVerCursor);
            else
                vp->unsetCursor();
            return;
        }
        if (drag_ == Drag::None)
            return;
        // Measured from the press and not from the last event, so snapping errors do not add up.
        delta_ = QPointF(snap(e->scenePos().x() - press_.x()), snap(e->scenePos().y() - press_.y()));
        if (drag_ == Drag::Edge) {
            if (guide) {
                // The guide stops where the band's height would be zero: a 20 mm band's foot goes
                // up 20 mm at most, a footer's top down 20 mm at most.
                const double y = edgeY(edge_) + (fromTop(edge_) ? std::min(delta_.y(), edgeStart_)
                                                                : std::max(delta_.y(), -edgeStart_));
                guide->setLine(0, y, d_->t_.page.width, y);
            }
        } else if (DesignObjectItem* item = selectedItem) {
            if (drag_ == Drag::Resize)
                item->resizeBy(delta_);
            else
                item->setPos(itemStart + delta_);
        }
        update();
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* e) override {
        if (e->button() != Qt::LeftButton || drag_ == Drag::None)
            return;
        // The drag ends here before any early return or call to the designer, so none of them
        // leaves it running.
        const Drag drag = std::exchange(drag_, Drag::None);
        // The scene owns its items; removeItem gives the guide back to the caller, which may then
        // delete it.
        if (guide)
            removeItem(guide);
        delete std::exchange(guide, nullptr);
        // An edge moves only up and down, so sideways movement alone does not count for it.
        if (delta_.y() == 0 && (drag == Drag::Edge || delta_.x() == 0))
            return;
        switch (drag) {
        case Drag::Resize:
            d_->resizeSelected(delta_.x(), delta_.y());
            break;
        case Drag::Edge:
            // The sign turns for a footer sized by its top: dragged 5 mm up, the offset is -5 and
            // a 20 mm footer becomes 25 mm.
            d_->setBandHeight(edge_, edgeStart_ + (fromTop(edge_) ? -delta_.y() : delta_.y()));
            break;
        case Drag::Move: {
            // Dropped over another band, the object goes into it.
            const int b = bandAt(e->scenePos().y());
            if (b >= 0 && b != d_->sel_.band)
                d_->moveSelectedToBand(b, delta_.x(), delta_.y());
            else
                d_->moveSelected(delta_.x(), delta_.y());
            break;
        }
        case Drag::None:
            break;
        }
    }
    void keyPressEvent(QKeyEvent* e) override {
        const bool shift = e->modifiers() & Qt::ShiftModifier;
        double dx = 0, dy = 0;
        switch (e->key()) {
        case Qt::Key_Left:
            dx = -kStep;
            break;
        case Qt::Key_Right:
            dx = kStep;
            break;
        case Qt::Key_Up:
            dy = -kStep;
            break;
        case Qt::Key_Down:
            dy = kStep;
            break;
        case Qt::Key_Delete:
            d_->deleteSelected();
            return;
        default:
            QGraphicsScene::keyPressEvent(e);
            return;
        }
        // With no object chosen the arrows scroll the page, as in any view.
        if (!d_->selectedObject()) {
            e->ignore();
            return;
        }
        // With Shift the same step changes the size instead of the position.
        if (shift)
            d_->resizeSelected(dx, dy);
        else
            d_->moveSelected(dx, dy);
    }

public:
    // Read here during a drag but not set by this class; while it is null a move or resize shows
    // no preview.
    DesignObjectItem* selectedItem = nullptr;
    QPointF itemStart;
    QGraphicsLineItem* guide = nullptr;

private:
    enum class Drag { None, Move, Resize, Edge };
    TemplateDesigner* d_;
    // Where the left button went down, and the snapped offset since then, both in scene
    // millimetres.
    QPointF press_, delta_;
    Drag drag_ = Drag::None;
    // The dragged band and its height at the press; they have meaning only while the drag is Edge.
    int edge_ = -1;
    double edgeStart_ = 0;
};

} // namespace platform::report::design

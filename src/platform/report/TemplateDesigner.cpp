#include "platform/report/TemplateDesigner.h"

#include "platform/report/ReportRenderer.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyleOptionGraphicsItem>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <array>
#include <cmath>

namespace platform::report {

namespace {

constexpr double kStep = 0.5;    // the grid the mouse and the arrow keys move on, in mm
constexpr double kHandle = 2.0;  // the resize corner, in mm
constexpr double kGutter = 32.0; // room left of the page for the bands' names
constexpr double kScreenPxPerMm = 96 / 25.4;

enum Group { kPage = 1, kBand = 2, kObject = 4, kText = 8, kDataBand = 16, kGroupBand = 32 };

double snap(double v) {
    return std::round(v / kStep) * kStep;
}
double tidy(double v) {
    return std::round(v * 1000) / 1000;
}

QString bandName(const Band& b) {
    switch (b.kind) {
    case BandKind::PageHeader:
        return QStringLiteral("Encabezado de página");
    case BandKind::Title:
        return QStringLiteral("Título");
    case BandKind::Static:
        return QStringLiteral("Banda");
    case BandKind::GroupHeader:
        return QStringLiteral("Grupo: ") + b.field;
    case BandKind::Data:
        return QStringLiteral("Datos: ") + b.dataset;
    case BandKind::GroupFooter:
        return QStringLiteral("Pie de grupo: ") + b.field;
    case BandKind::Summary:
        return QStringLiteral("Resumen");
    case BandKind::PageFooter:
        return QStringLiteral("Pie de página");
    }
    return {};
}

// A text holding one expression, "[expr|format]": its format can be chosen from a list.
const QRegularExpression& singleExpression() {
    static const QRegularExpression re(QStringLiteral(R"(^\[([^\[\]|]+)(?:\|([^\[\]]*))?\]$)"));
    return re;
}

QRectF objectArea(const ReportObject& o) {
    // A line is picked within a millimetre of it.
    if (o.kind == ObjectKind::Line)
        return o.rect.normalized().adjusted(-1, -1, 1, 1);
    return o.rect.normalized();
}

} // namespace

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

// Every edit is a snapshot of the whole template: templates are small, and a snapshot cannot
// drift from what the edit did.
class TemplateChange : public QUndoCommand {
public:
    TemplateChange(TemplateDesigner* d, const QString& text, ReportTemplate after, DesignSelection sel,
                   int id)
        : QUndoCommand(text), d_(d), before_(d->t_), after_(std::move(after)), selBefore_(d->sel_),
          selAfter_(sel), id_(id) {}
    void redo() override { d_->apply(after_, selAfter_); }
    void undo() override { d_->apply(before_, selBefore_); }
    int id() const override { return id_; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* o = static_cast<const TemplateChange*>(other);
        if (o->selAfter_ != selAfter_)
            return false;
        after_ = o->after_;
        return true;
    }

private:
    TemplateDesigner* d_;
    ReportTemplate before_, after_;
    DesignSelection selBefore_, selAfter_;
    int id_;
};

// The page and its bands as they print; the mouse and the keys act on the designer's selection.
class DesignScene : public QGraphicsScene {
public:
    explicit DesignScene(TemplateDesigner* d) : QGraphicsScene(d), d_(d) {}

    // The selection under a point of the page, in scene millimetres.
    DesignSelection hit(const QPointF& p) const {
        const auto bands = bandsInOrder(d_->t_);
        for (int b = static_cast<int>(bands.size()) - 1; b >= 0; --b) {
            const QPointF o = d_->bandOrigin(b);
            const auto& objs = bands[b]->objects;
            for (int i = static_cast<int>(objs.size()) - 1; i >= 0; --i)
                if (objectArea(objs[i]).translated(o).contains(p))
                    return {b, i};
        }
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
        const double reach = 3 / std::max(d_->view_->transform().m22(), 1e-6);
        const double w = d_->t_.page.width - d_->t_.page.marginLeft - d_->t_.page.marginRight;
        int best = -1;
        double nearest = reach;
        for (int b = 0; b < static_cast<int>(bands.size()); ++b) {
            const QPointF o = d_->bandOrigin(b);
            if (p.x() < o.x() - kGutter || p.x() > o.x() + w)
                continue;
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
    bool fromTop(int b) const {
        return bandsInOrder(d_->t_)[b]->kind == BandKind::PageFooter && !d_->t_.page.growing;
    }
    // The band across a height of the page; -1 outside every band.
    int bandAt(double y) const {
        const auto bands = bandsInOrder(d_->t_);
        for (int b = static_cast<int>(bands.size()) - 1; b >= 0; --b) {
            const double top = d_->bandOrigin(b).y();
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
        delta_ = {};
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
        delta_ = QPointF(snap(e->scenePos().x() - press_.x()), snap(e->scenePos().y() - press_.y()));
        if (drag_ == Drag::Edge) {
            if (guide) {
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
        const Drag drag = std::exchange(drag_, Drag::None);
        if (guide)
            removeItem(guide);
        delete std::exchange(guide, nullptr);
        if (delta_.y() == 0 && (drag == Drag::Edge || delta_.x() == 0))
            return;
        switch (drag) {
        case Drag::Resize:
            d_->resizeSelected(delta_.x(), delta_.y());
            break;
        case Drag::Edge:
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
        if (shift)
            d_->resizeSelected(dx, dy);
        else
            d_->moveSelected(dx, dy);
    }

public:
    DesignObjectItem* selectedItem = nullptr;
    QPointF itemStart;
    QGraphicsLineItem* guide = nullptr;

private:
    enum class Drag { None, Move, Resize, Edge };
    TemplateDesigner* d_;
    QPointF press_, delta_;
    Drag drag_ = Drag::None;
    int edge_ = -1;
    double edgeStart_ = 0;
};

TemplateDesigner::TemplateDesigner(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DisenadorVisual"));
    undo_ = new QUndoStack(this);
    scene_ = new DesignScene(this);
    view_ = new QGraphicsView(scene_, this);
    view_->setObjectName(QStringLiteral("VistaDiseno"));
    view_->setBackgroundBrush(QColor(0x9a, 0xa0, 0xa8));
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setRenderHint(QPainter::TextAntialiasing);
    view_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    view_->setFocusPolicy(Qt::StrongFocus);
    // The pointer changes over a band's edge before any button is down.
    view_->viewport()->setMouseTracking(true);

    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("BarraDiseno"));
    auto accion = [&](const char* nombre, const QString& texto, const QString& ayuda) {
        QAction* a = barra->addAction(texto);
        a->setObjectName(QLatin1String(nombre));
        a->setToolTip(ayuda);
        return a;
    };
    AcTexto = accion("AcTexto", QStringLiteral("Texto"), QStringLiteral("Agregar un texto"));
    CmbCampo = new QComboBox(this);
    CmbCampo->setObjectName(QStringLiteral("CmbCampo"));
    CmbCampo->setMinimumContentsLength(18);
    CmbCampo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    barra->addWidget(CmbCampo);
    AcCampo = accion("AcCampo", QStringLiteral("Campo"), QStringLiteral("Agregar el campo elegido"));
    AcLinea = accion("AcLinea", QStringLiteral("Línea"), QStringLiteral("Agregar una línea"));
    AcMarco = accion("AcMarco", QStringLiteral("Rectángulo"), QStringLiteral("Agregar un rectángulo"));
    AcImagen = accion("AcImagen", QStringLiteral("Imagen"), QStringLiteral("Agregar una imagen"));
    AcCodigo =
        accion("AcCodigo", QStringLiteral("Código de barras"), QStringLiteral("Agregar un código de barras"));
    AcGrafica = accion("AcGrafica", QStringLiteral("Gráfica"),
                       QStringLiteral("Agregar una gráfica del campo elegido"));
    // Objects on one row, bands and editing on a second, so both fit a 1024-pixel screen.
    auto* objetos = barra;
    barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("BarraBandas"));
    CmbBanda = new QComboBox(this);
    CmbBanda->setObjectName(QStringLiteral("CmbBanda"));
    const std::pair<const char*, BandKind> tipos[] = {{"Título", BandKind::Title},
                                                      {"Encabezado de página", BandKind::PageHeader},
                                                      {"Datos", BandKind::Data},
                                                      {"Encabezado de grupo", BandKind::GroupHeader},
                                                      {"Pie de grupo", BandKind::GroupFooter},
                                                      {"Banda", BandKind::Static},
                                                      {"Resumen", BandKind::Summary},
                                                      {"Pie de página", BandKind::PageFooter}};
    for (const auto& [texto, tipo] : tipos)
        CmbBanda->addItem(QString::fromUtf8(texto), static_cast<int>(tipo));
    barra->addWidget(CmbBanda);
    AcBanda = accion("AcBanda", QStringLiteral("Agregar banda"),
                     QStringLiteral("Agregar una banda del tipo elegido"));
    barra->addSeparator();
    AcBorrar = accion("AcBorrar", QStringLiteral("Borrar"), QStringLiteral("Borrar lo seleccionado (Supr)"));
    AcDeshacer = undo_->createUndoAction(this, QStringLiteral("Deshacer"));
    AcDeshacer->setObjectName(QStringLiteral("AcDeshacer"));
    AcDeshacer->setShortcut(QKeySequence::Undo);
    AcRehacer = undo_->createRedoAction(this, QStringLiteral("Rehacer"));
    AcRehacer->setObjectName(QStringLiteral("AcRehacer"));
    AcRehacer->setShortcut(QKeySequence::Redo);
    barra->addAction(AcDeshacer);
    barra->addAction(AcRehacer);
    addAction(AcDeshacer);
    addAction(AcRehacer);
    CmbZoom = new QComboBox(this);
    CmbZoom->setObjectName(QStringLiteral("CmbZoom"));
    for (int z : {50, 75, 100, 125, 150, 200})
        CmbZoom->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    CmbZoom->setCurrentIndex(2);
    barra->addWidget(CmbZoom);

    auto* divisor = new QSplitter(this);
    divisor->addWidget(view_);
    auto* panel = new QScrollArea(this);
    panel->setWidget(crearPanel());
    panel->setWidgetResizable(true);
    panel->setMinimumWidth(250);
    divisor->addWidget(panel);
    divisor->setStretchFactor(0, 1);
    auto* caja = new QVBoxLayout(this);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->addWidget(objetos);
    caja->addWidget(barra);
    caja->addWidget(divisor, 1);

    connect(AcTexto, &QAction::triggered, this, [this] {
        ReportObject o;
        o.rect = QRectF(0, 0, 40, 5);
        o.content = QStringLiteral("Texto");
        addObject(o);
    });
    connect(AcCampo, &QAction::triggered, this, &TemplateDesigner::addField);
    connect(AcLinea, &QAction::triggered, this, [this] {
        ReportObject o;
        o.kind = ObjectKind::Line;
        o.rect = QRectF(QPointF(0, 0), QPointF(40, 0));
        addObject(o);
    });
    connect(AcMarco, &QAction::triggered, this, [this] {
        ReportObject o;
        o.kind = ObjectKind::Frame;
        o.rect = QRectF(0, 0, 40, 10);
        addObject(o);
    });
    connect(AcImagen, &QAction::triggered, this, [this] {
        ReportObject o;
        o.kind = ObjectKind::Picture;
        const QString archivo = platform::ui::dialogs().openFile(
            QStringLiteral("Imagen"), t_.folder, QStringLiteral("Imágenes (*.png *.jpg *.jpeg *.bmp *.gif)"));
        if (archivo.isEmpty())
            return;
        // A picture beside the template travels with it: keep its name relative then.
        const QString relativo = QDir(t_.folder).relativeFilePath(archivo);
        o.rect = QRectF(0, 0, 30, 20);
        o.file = t_.folder.isEmpty() || relativo.startsWith(QLatin1String("..")) ? archivo : relativo;
        addObject(o);
    });
    connect(AcCodigo, &QAction::triggered, this, [this] {
        ReportObject o;
        o.kind = ObjectKind::Barcode;
        o.rect = QRectF(0, 0, 40, 12);
        o.barcodeType = QStringLiteral("code128");
        const auto campo = CmbCampo->currentData().toStringList();
        o.content = campo.size() == 2 ? QStringLiteral("[%1.\"%2\"]").arg(campo[0], campo[1])
                                      : QStringLiteral("123456789012");
        addObject(o);
    });
    connect(AcGrafica, &QAction::triggered, this, [this] {
        const auto campo = CmbCampo->currentData().toStringList();
        if (campo.size() != 2)
            return;
        ReportObject o;
        o.kind = ObjectKind::Chart;
        o.rect = QRectF(0, 0, 80, 40);
        o.dataset = campo[0];
        o.value = QStringLiteral("%1.\"%2\"").arg(campo[0], campo[1]);
        o.fontSize = 7;
        o.fill = QColor(0x4a, 0x7e, 0xbb);
        addObject(o);
    });
    connect(AcBanda, &QAction::triggered, this, &TemplateDesigner::addBand);
    connect(AcBorrar, &QAction::triggered, this, &TemplateDesigner::deleteSelected);
    connect(CmbZoom, &QComboBox::activated, this,
            [this](int i) { setZoom(CmbZoom->itemData(i).toDouble()); });
    setZoom(1.0);
    setTemplate(ReportTemplate());
}

void TemplateDesigner::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A page wider than the view shows from its left, where the bands are named: a view narrowed
    // after it was laid out would otherwise keep its right end in sight.
    view_->horizontalScrollBar()->setValue(view_->horizontalScrollBar()->minimum());
}

void TemplateDesigner::row(QWidget* w, const QString& label, int group) {
    form_->addRow(label, w);
    rows_.emplace_back(w, group);
}

QWidget* TemplateDesigner::crearPanel() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("PanelPropiedades"));
    auto* columna = new QVBoxLayout(panel);
    LblSeleccion = new QLabel(panel);
    LblSeleccion->setObjectName(QStringLiteral("LblSeleccion"));
    LblSeleccion->setWordWrap(true);
    columna->addWidget(LblSeleccion);
    // The wrapping label stays out of the form: a form with rows hidden and a height that
    // depends on its width overruns its own bookkeeping.
    form_ = new QFormLayout;
    columna->addLayout(form_);
    columna->addStretch(1);
    auto numero = [&](const char* nombre, double max, const QString& sufijo = QStringLiteral(" mm")) {
        auto* s = new QDoubleSpinBox(panel);
        s->setObjectName(QLatin1String(nombre));
        s->setDecimals(2);
        s->setRange(-max, max);
        s->setSingleStep(kStep);
        s->setSuffix(sufijo);
        s->setKeyboardTracking(false);
        return s;
    };
    auto casilla = [&](const char* nombre, const QString& texto) {
        auto* c = new QCheckBox(texto, panel);
        c->setObjectName(QLatin1String(nombre));
        return c;
    };
    TxtExpresion = new QLineEdit(panel);
    TxtExpresion->setObjectName(QStringLiteral("TxtExpresion"));
    TxtExpresion->setToolTip(
        QStringLiteral("Texto; los campos y variables van entre corchetes: [Datos.\"Campo\"]"));
    row(TxtExpresion, QStringLiteral("Expresión:"), kObject);
    CmbFuente = new QFontComboBox(panel);
    CmbFuente->setObjectName(QStringLiteral("CmbFuente"));
    row(CmbFuente, QStringLiteral("Fuente:"), kText);
    SpnTamano = numero("SpnTamano", 200, QStringLiteral(" pt"));
    SpnTamano->setRange(1, 200);
    row(SpnTamano, QStringLiteral("Tamaño:"), kText);
    auto* estilos = new QWidget(panel);
    auto* filaEstilos = new QHBoxLayout(estilos);
    filaEstilos->setContentsMargins(0, 0, 0, 0);
    ChkNegrita = casilla("ChkNegrita", QStringLiteral("Negrita"));
    ChkCursiva = casilla("ChkCursiva", QStringLiteral("Cursiva"));
    ChkSubrayado = casilla("ChkSubrayado", QStringLiteral("Subrayado"));
    for (QCheckBox* c : {ChkNegrita, ChkCursiva, ChkSubrayado})
        filaEstilos->addWidget(c);
    row(estilos, QString(), kText);
    CmbAlineacion = new QComboBox(panel);
    CmbAlineacion->setObjectName(QStringLiteral("CmbAlineacion"));
    CmbAlineacion->addItems(
        {QStringLiteral("Izquierda"), QStringLiteral("Centro"), QStringLiteral("Derecha")});
    row(CmbAlineacion, QStringLiteral("Alineación:"), kText);
    CmbAlineacionV = new QComboBox(panel);
    CmbAlineacionV->setObjectName(QStringLiteral("CmbAlineacionV"));
    CmbAlineacionV->addItems({QStringLiteral("Arriba"), QStringLiteral("En medio"), QStringLiteral("Abajo")});
    row(CmbAlineacionV, QStringLiteral("Vertical:"), kText);
    ChkAjustar = casilla("ChkAjustar", QStringLiteral("Ajustar el texto a lo ancho"));
    row(ChkAjustar, QString(), kText);
    CmbFormato = new QComboBox(panel);
    CmbFormato->setObjectName(QStringLiteral("CmbFormato"));
    CmbFormato->setEditable(true);
    const std::pair<const char*, const char*> formatos[] = {
        {"(ninguno)", ""},       {"Moneda", "money"},    {"Número, 2 decimales", "number:2"},
        {"Fecha", "date"},       {"Hora", "time"},       {"Fecha y hora", "datetime"},
        {"Mayúsculas", "upper"}, {"Minúsculas", "lower"}};
    for (const auto& [texto, formato] : formatos)
        CmbFormato->addItem(QString::fromUtf8(texto), QString::fromUtf8(formato));
    row(CmbFormato, QStringLiteral("Formato:"), kText);
    SpnX = numero("SpnX", 2000);
    row(SpnX, QStringLiteral("Izquierda:"), kObject);
    SpnY = numero("SpnY", 2000);
    row(SpnY, QStringLiteral("Arriba:"), kObject);
    SpnAncho = numero("SpnAncho", 2000);
    row(SpnAncho, QStringLiteral("Ancho:"), kObject);
    SpnAlto = numero("SpnAlto", 2000);
    row(SpnAlto, QStringLiteral("Alto:"), kObject);
    auto* bordes = new QWidget(panel);
    auto* filaBordes = new QGridLayout(bordes);
    filaBordes->setContentsMargins(0, 0, 0, 0);
    ChkBordeIzq = casilla("ChkBordeIzq", QStringLiteral("Izquierdo"));
    ChkBordeSup = casilla("ChkBordeSup", QStringLiteral("Superior"));
    ChkBordeDer = casilla("ChkBordeDer", QStringLiteral("Derecho"));
    ChkBordeInf = casilla("ChkBordeInf", QStringLiteral("Inferior"));
    filaBordes->addWidget(ChkBordeIzq, 0, 0);
    filaBordes->addWidget(ChkBordeSup, 0, 1);
    filaBordes->addWidget(ChkBordeDer, 1, 0);
    filaBordes->addWidget(ChkBordeInf, 1, 1);
    row(bordes, QStringLiteral("Bordes:"), kText);
    SpnGrosor = numero("SpnGrosor", 10);
    SpnGrosor->setRange(0.05, 10);
    SpnGrosor->setSingleStep(0.1);
    row(SpnGrosor, QStringLiteral("Grosor del borde:"), kText);
    auto color = [&](const char* nombre) {
        auto* b = new QPushButton(panel);
        b->setObjectName(QLatin1String(nombre));
        // Enter in a field of the panel takes its value; it must not press a button of the panel.
        b->setAutoDefault(false);
        return b;
    };
    BtnColorBorde = color("BtnColorBorde");
    row(BtnColorBorde, QStringLiteral("Color del borde:"), kText);
    BtnColorTexto = color("BtnColorTexto");
    row(BtnColorTexto, QStringLiteral("Color del texto:"), kText);
    auto* relleno = new QWidget(panel);
    auto* filaRelleno = new QHBoxLayout(relleno);
    filaRelleno->setContentsMargins(0, 0, 0, 0);
    BtnColorRelleno = color("BtnColorRelleno");
    BtnSinRelleno = color("BtnSinRelleno");
    BtnSinRelleno->setText(QStringLiteral("Sin relleno"));
    filaRelleno->addWidget(BtnColorRelleno, 1);
    filaRelleno->addWidget(BtnSinRelleno);
    row(relleno, QStringLiteral("Relleno:"), kText);
    SpnAlturaBanda = numero("SpnAlturaBanda", kMaxPageSide);
    SpnAlturaBanda->setMinimum(0);
    row(SpnAlturaBanda, QStringLiteral("Altura de la banda:"), kBand);
    CmbDataset = new QComboBox(panel);
    CmbDataset->setObjectName(QStringLiteral("CmbDataset"));
    CmbDataset->setEditable(true);
    row(CmbDataset, QStringLiteral("Datos:"), kDataBand);
    CmbGrupo = new QComboBox(panel);
    CmbGrupo->setObjectName(QStringLiteral("CmbGrupo"));
    CmbGrupo->setEditable(true);
    CmbGrupo->setToolTip(QStringLiteral("El campo cuyo cambio de valor abre un grupo nuevo"));
    row(CmbGrupo, QStringLiteral("Condición:"), kGroupBand);
    CmbPapel = new QComboBox(panel);
    CmbPapel->setObjectName(QStringLiteral("CmbPapel"));
    CmbPapel->addItems({QStringLiteral("A4"), QStringLiteral("Carta"), QStringLiteral("Rollo 80 mm"),
                        QStringLiteral("Rollo 58 mm"), QStringLiteral("Personalizado")});
    row(CmbPapel, QStringLiteral("Papel:"), kPage);
    SpnAnchoPagina = numero("SpnAnchoPagina", kMaxPageSide);
    row(SpnAnchoPagina, QStringLiteral("Ancho:"), kPage);
    SpnAltoPagina = numero("SpnAltoPagina", kMaxPageSide);
    row(SpnAltoPagina, QStringLiteral("Alto:"), kPage);
    SpnMargenIzq = numero("SpnMargenIzq", 200);
    row(SpnMargenIzq, QStringLiteral("Margen izquierdo:"), kPage);
    SpnMargenSup = numero("SpnMargenSup", 200);
    row(SpnMargenSup, QStringLiteral("Margen superior:"), kPage);
    SpnMargenDer = numero("SpnMargenDer", 200);
    row(SpnMargenDer, QStringLiteral("Margen derecho:"), kPage);
    SpnMargenInf = numero("SpnMargenInf", 200);
    row(SpnMargenInf, QStringLiteral("Margen inferior:"), kPage);

    // Each control edits its property of the selection, one undo step per property.
    auto objeto = [this](int id, const QString& texto, std::function<void(ReportObject&)> f) {
        if (filling_ || !selectedObject())
            return;
        const DesignSelection s = sel_;
        change(
            texto, [s, f](ReportTemplate& t) { f(bandsInOrder(t)[s.band]->objects[s.object]); }, id);
    };
    connect(TxtExpresion, &QLineEdit::editingFinished, this, [this, objeto] {
        const QString v = TxtExpresion->text();
        objeto(1, QStringLiteral("Expresión"), [v](ReportObject& o) {
            switch (o.kind) {
            case ObjectKind::Picture:
                (o.field.isEmpty() ? o.file : o.field) = v;
                break;
            case ObjectKind::Chart:
                o.value = v;
                break;
            default:
                o.content = v;
            }
        });
    });
    connect(CmbFuente, &QFontComboBox::currentFontChanged, this, [objeto](const QFont& f) {
        const QString family = f.family();
        objeto(2, QStringLiteral("Fuente"), [family](ReportObject& o) { o.fontFamily = family; });
    });
    connect(SpnTamano, &QDoubleSpinBox::valueChanged, this, [objeto](double v) {
        objeto(3, QStringLiteral("Tamaño"), [v](ReportObject& o) { o.fontSize = v; });
    });
    connect(ChkNegrita, &QCheckBox::toggled, this, [objeto](bool v) {
        objeto(-1, QStringLiteral("Negrita"), [v](ReportObject& o) { o.bold = v; });
    });
    connect(ChkCursiva, &QCheckBox::toggled, this, [objeto](bool v) {
        objeto(-1, QStringLiteral("Cursiva"), [v](ReportObject& o) { o.italic = v; });
    });
    connect(ChkSubrayado, &QCheckBox::toggled, this, [objeto](bool v) {
        objeto(-1, QStringLiteral("Subrayado"), [v](ReportObject& o) { o.underline = v; });
    });
    connect(CmbAlineacion, &QComboBox::activated, this, [objeto](int v) {
        objeto(-1, QStringLiteral("Alineación"), [v](ReportObject& o) { o.hAlign = v; });
    });
    connect(CmbAlineacionV, &QComboBox::activated, this, [objeto](int v) {
        objeto(-1, QStringLiteral("Alineación vertical"), [v](ReportObject& o) { o.vAlign = v; });
    });
    connect(ChkAjustar, &QCheckBox::toggled, this, [objeto](bool v) {
        objeto(-1, QStringLiteral("Ajustar el texto"), [v](ReportObject& o) { o.wrap = v; });
    });
    // In the order of the border's flags.
    const std::array<QCheckBox*, 4> lados{ChkBordeIzq, ChkBordeSup, ChkBordeDer, ChkBordeInf};
    for (QCheckBox* c : lados)
        connect(c, &QCheckBox::toggled, this, [lados, objeto] {
            int sides = 0;
            for (int i = 0; i < 4; ++i)
                if (lados[i]->isChecked())
                    sides |= 1 << i;
            // No side left is no border, and the template says nothing of sides then.
            objeto(-1, QStringLiteral("Bordes"), [sides](ReportObject& o) {
                o.border = sides != 0;
                o.borderSides = sides != 0 ? sides : kAllSides;
            });
        });
    connect(SpnGrosor, &QDoubleSpinBox::valueChanged, this, [objeto](double v) {
        objeto(9, QStringLiteral("Grosor del borde"), [v](ReportObject& o) { o.thickness = tidy(v); });
    });
    // A colour chosen in the dialog; a cancelled dialog changes nothing.
    auto elegirColor = [this, objeto](QPushButton* b, const QString& texto, QColor ReportObject::*campo) {
        connect(b, &QPushButton::clicked, this, [this, objeto, texto, campo] {
            const ReportObject* o = selectedObject();
            if (!o)
                return;
            const QColor actual = (o->*campo).isValid() ? o->*campo : o->color;
            const QColor c = QColor::fromString(platform::ui::dialogs().chooseColor(texto, actual.name()));
            if (c.isValid())
                objeto(-1, texto, [c, campo](ReportObject& o) { o.*campo = c; });
        });
    };
    elegirColor(BtnColorBorde, QStringLiteral("Color del borde"), &ReportObject::borderColor);
    elegirColor(BtnColorTexto, QStringLiteral("Color del texto"), &ReportObject::color);
    elegirColor(BtnColorRelleno, QStringLiteral("Color de relleno"), &ReportObject::fill);
    connect(BtnSinRelleno, &QPushButton::clicked, this, [objeto] {
        objeto(-1, QStringLiteral("Sin relleno"), [](ReportObject& o) { o.fill = QColor(); });
    });
    auto formato = [this, objeto] {
        const int i = CmbFormato->findText(CmbFormato->currentText());
        const QString f = i >= 0 ? CmbFormato->itemData(i).toString() : CmbFormato->currentText().trimmed();
        objeto(-1, QStringLiteral("Formato"), [f](ReportObject& o) {
            const auto m = singleExpression().match(o.content);
            if (m.hasMatch())
                o.content = QStringLiteral("[%1%2]").arg(m.captured(1).trimmed(),
                                                         f.isEmpty() ? QString() : QLatin1Char('|') + f);
        });
    };
    connect(CmbFormato, &QComboBox::activated, this, formato);
    connect(CmbFormato->lineEdit(), &QLineEdit::editingFinished, this, formato);
    auto caja = [objeto](QDoubleSpinBox* s, int id, std::function<void(QRectF&, double)> f) {
        connect(s, &QDoubleSpinBox::valueChanged, s, [objeto, id, f](double v) {
            objeto(id, QStringLiteral("Posición"), [f, v](ReportObject& o) { f(o.rect, tidy(v)); });
        });
    };
    caja(SpnX, 4, [](QRectF& r, double v) { r.moveLeft(v); });
    caja(SpnY, 5, [](QRectF& r, double v) { r.moveTop(v); });
    caja(SpnAncho, 6, [](QRectF& r, double v) { r.setWidth(v); });
    caja(SpnAlto, 7, [](QRectF& r, double v) { r.setHeight(v); });
    connect(SpnAlturaBanda, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (filling_ || !selectedBand())
            return;
        const int b = sel_.band;
        change(
            QStringLiteral("Altura de la banda"),
            [b, v](ReportTemplate& t) { bandsInOrder(t)[b]->height = v; }, 8);
    });
    auto datos = [this] {
        const QString v = CmbDataset->currentText().trimmed();
        if (filling_ || !selectedBand() || v.isEmpty())
            return;
        const int b = sel_.band;
        change(QStringLiteral("Datos de la banda"), [b, v](ReportTemplate& t) {
            Band* band = bandsInOrder(t)[b];
            band->dataset = v;
            // The groups around a data band read its rows: they follow it.
            for (BodyEntry& e : t.body)
                if (e.isSection && &e.section.data == band) {
                    for (Band& g : e.section.groupHeaders)
                        g.dataset = v;
                    for (Band& g : e.section.groupFooters)
                        g.dataset = v;
                }
        });
    };
    connect(CmbDataset, &QComboBox::activated, this, datos);
    connect(CmbGrupo, &QComboBox::activated, this, &TemplateDesigner::setGroupField);
    connect(CmbGrupo->lineEdit(), &QLineEdit::editingFinished, this, &TemplateDesigner::setGroupField);
    connect(CmbDataset->lineEdit(), &QLineEdit::editingFinished, this, datos);
    connect(CmbPapel, &QComboBox::activated, this, [this](int i) {
        if (filling_ || i == 4)
            return;
        change(QStringLiteral("Papel"), [i](ReportTemplate& t) {
            PageSetup& p = t.page;
            const double anchos[] = {210, 215.9, 80, 58};
            p.width = anchos[i];
            p.growing = i >= 2;
            if (i < 2)
                p.height = i == 0 ? 297 : 279.4;
            p.columnWidth =
                (p.width - p.marginLeft - p.marginRight - p.columnGap * (p.columns - 1)) / p.columns;
        });
    });
    auto pagina = [this](QDoubleSpinBox* s, int id, std::function<void(PageSetup&, double)> f) {
        connect(s, &QDoubleSpinBox::valueChanged, this, [this, id, f](double v) {
            if (filling_)
                return;
            change(
                QStringLiteral("Página"),
                [f, v](ReportTemplate& t) {
                    PageSetup& p = t.page;
                    // A page of one column keeps its column as wide as the space between its margins.
                    const bool sigue = p.columns == 1;
                    f(p, v);
                    if (sigue)
                        p.columnWidth = p.width - p.marginLeft - p.marginRight;
                },
                id);
        });
    };
    pagina(SpnAnchoPagina, 10, [](PageSetup& p, double v) { p.width = v; });
    pagina(SpnAltoPagina, 11, [](PageSetup& p, double v) {
        p.height = v;
        p.growing = false;
    });
    pagina(SpnMargenIzq, 12, [](PageSetup& p, double v) { p.marginLeft = v; });
    pagina(SpnMargenSup, 13, [](PageSetup& p, double v) { p.marginTop = v; });
    pagina(SpnMargenDer, 14, [](PageSetup& p, double v) { p.marginRight = v; });
    pagina(SpnMargenInf, 15, [](PageSetup& p, double v) { p.marginBottom = v; });
    return panel;
}

void TemplateDesigner::setTemplate(const ReportTemplate& t) {
    undo_->clear();
    t_ = t;
    sel_ = {};
    rebuild();
}

void TemplateDesigner::setDatasets(const ReportData& data) {
    datasets_.clear();
    CmbCampo->clear();
    CmbDataset->clear();
    for (const QString& n : data.datasetNames()) {
        const Dataset* d = data.dataset(n);
        datasets_[n] = d->fields();
        CmbDataset->addItem(n);
        for (const QString& f : d->fields())
            CmbCampo->addItem(n + QLatin1Char('.') + f, QStringList{n, f});
    }
    AcCampo->setEnabled(CmbCampo->count() > 0);
    AcGrafica->setEnabled(CmbCampo->count() > 0);
}

void TemplateDesigner::select(DesignSelection s) {
    const auto bands = bandsInOrder(t_);
    if (s.band < 0 || s.band >= static_cast<int>(bands.size()))
        s = {};
    else if (s.object >= static_cast<int>(bands[s.band]->objects.size()))
        s.object = -1;
    if (s == sel_)
        return;
    sel_ = s;
    rebuild();
}

QPointF TemplateDesigner::bandOrigin(int band) const {
    const auto bands = bandsInOrder(t_);
    const PageSetup& p = t_.page;
    double y = p.marginTop;
    for (int b = 0; b < band && b < static_cast<int>(bands.size()); ++b)
        y += bands[b]->height;
    // The page footer stands at the foot of the page, as it prints.
    if (band >= 0 && band < static_cast<int>(bands.size()) && bands[band]->kind == BandKind::PageFooter &&
        !p.growing)
        y = std::max(y, p.height - p.marginBottom - bands[band]->height);
    return {p.marginLeft, y};
}

void TemplateDesigner::change(const QString& text, const std::function<void(ReportTemplate&)>& edit,
                              int mergeId) {
    ReportTemplate after = t_;
    edit(after);
    undo_->push(new TemplateChange(this, text, std::move(after), sel_, mergeId));
}

void TemplateDesigner::commit(const QString& text, ReportTemplate after, DesignSelection sel) {
    undo_->push(new TemplateChange(this, text, std::move(after), sel, -1));
}

void TemplateDesigner::apply(const ReportTemplate& t, DesignSelection s) {
    t_ = t;
    sel_ = {};
    select(s);
    rebuild();
    Q_EMIT templateChanged();
}

ReportObject* TemplateDesigner::selectedObject() {
    Band* b = selectedBand();
    return b && sel_.object >= 0 ? &b->objects[sel_.object] : nullptr;
}

Band* TemplateDesigner::selectedBand() {
    const auto bands = bandsInOrder(t_);
    return sel_.band >= 0 && sel_.band < static_cast<int>(bands.size()) ? bands[sel_.band] : nullptr;
}

void TemplateDesigner::moveSelected(double dx, double dy) {
    if (!selectedObject())
        return;
    const DesignSelection s = sel_;
    change(
        QStringLiteral("Mover"),
        [s, dx, dy](ReportTemplate& t) {
            QRectF& r = bandsInOrder(t)[s.band]->objects[s.object].rect;
            r.moveTo(tidy(r.x() + dx), tidy(r.y() + dy));
        },
        20);
}

void TemplateDesigner::moveSelectedToBand(int band, double dx, double dy) {
    const auto bands = bandsInOrder(t_);
    if (!selectedObject() || band < 0 || band >= static_cast<int>(bands.size()) || band == sel_.band)
        return;
    const DesignSelection s = sel_;
    // Where it lands on the page, seen from its new band.
    const QPointF shift = QPointF(dx, dy) + bandOrigin(s.band) - bandOrigin(band);
    ReportTemplate after = t_;
    auto into = bandsInOrder(after);
    ReportObject o = into[s.band]->objects[s.object];
    into[s.band]->objects.erase(into[s.band]->objects.begin() + s.object);
    o.rect.moveTo(tidy(o.rect.x() + shift.x()), tidy(o.rect.y() + shift.y()));
    into[band]->objects.push_back(o);
    commit(QStringLiteral("Mover a otra banda"), std::move(after),
           {band, static_cast<int>(into[band]->objects.size()) - 1});
}

void TemplateDesigner::setBandHeight(int band, double height) {
    if (band < 0 || band >= static_cast<int>(bandsInOrder(t_).size()))
        return;
    const double h = std::max(0.0, tidy(height));
    if (h == bandsInOrder(t_)[band]->height)
        return;
    ReportTemplate after = t_;
    bandsInOrder(after)[band]->height = h;
    commit(QStringLiteral("Altura de la banda"), std::move(after), {band, -1});
}

void TemplateDesigner::resizeSelected(double dw, double dh) {
    if (!selectedObject())
        return;
    const DesignSelection s = sel_;
    change(
        QStringLiteral("Cambiar tamaño"),
        [s, dw, dh](ReportTemplate& t) {
            ReportObject& o = bandsInOrder(t)[s.band]->objects[s.object];
            QRectF& r = o.rect;
            // A line keeps its start; other objects keep at least one step of each side.
            if (o.kind == ObjectKind::Line) {
                r.setRight(tidy(r.right() + dw));
                r.setBottom(tidy(r.bottom() + dh));
            } else {
                r.setWidth(std::max(kStep, tidy(r.width() + dw)));
                r.setHeight(std::max(kStep, tidy(r.height() + dh)));
            }
        },
        21);
}

void TemplateDesigner::deleteSelected() {
    const DesignSelection s = sel_;
    Band* band = selectedBand();
    if (!band)
        return;
    if (s.object >= 0) {
        change(QStringLiteral("Borrar"), [s](ReportTemplate& t) {
            auto& objs = bandsInOrder(t)[s.band]->objects;
            objs.erase(objs.begin() + s.object);
        });
        select({s.band, -1});
        return;
    }
    change(QStringLiteral("Borrar banda"), [s](ReportTemplate& t) {
        const Band* target = bandsInOrder(t)[s.band];
        if (t.pageHeader && &*t.pageHeader == target)
            t.pageHeader.reset();
        if (t.pageFooter && &*t.pageFooter == target)
            t.pageFooter.reset();
        for (auto e = t.body.begin(); e != t.body.end(); ++e) {
            if (!e->isSection) {
                if (&e->band == target) {
                    t.body.erase(e);
                    return;
                }
                continue;
            }
            DataSection& sec = e->section;
            // A data band goes with its groups; a group header with its footer.
            if (&sec.data == target) {
                t.body.erase(e);
                return;
            }
            for (auto h = sec.groupHeaders.begin(); h != sec.groupHeaders.end(); ++h)
                if (&*h == target) {
                    const QString field = h->field;
                    sec.groupHeaders.erase(h);
                    std::erase_if(sec.groupFooters, [&](const Band& f) {
                        return f.field.compare(field, Qt::CaseInsensitive) == 0;
                    });
                    return;
                }
            std::erase_if(sec.groupFooters, [&](const Band& f) { return &f == target; });
        }
    });
    select({});
}

void TemplateDesigner::addObject(ReportObject o) {
    auto bands = bandsInOrder(t_);
    int b = sel_.band;
    if (b < 0) {
        // Nothing chosen: the first band that is not the page header, else any.
        for (int i = 0; i < static_cast<int>(bands.size()) && b < 0; ++i)
            if (bands[i]->kind != BandKind::PageHeader)
                b = i;
        if (b < 0 && !bands.empty())
            b = 0;
    }
    if (b < 0)
        return;
    const int index = static_cast<int>(bands[b]->objects.size());
    change(QStringLiteral("Agregar"),
           [b, o](ReportTemplate& t) { bandsInOrder(t)[b]->objects.push_back(o); });
    select({b, index});
}

void TemplateDesigner::addField() {
    const auto campo = CmbCampo->currentData().toStringList();
    if (campo.size() != 2)
        return;
    ReportObject o;
    o.rect = QRectF(0, 0, 40, 5);
    o.content = QStringLiteral("[%1.\"%2\"]").arg(campo[0], campo[1]);
    addObject(o);
}

void TemplateDesigner::addBand() {
    const auto kind = static_cast<BandKind>(CmbBanda->currentData().toInt());
    if (kind == BandKind::GroupHeader || kind == BandKind::GroupFooter) {
        addGroupBand(kind);
        return;
    }
    if ((kind == BandKind::PageHeader && t_.pageHeader) || (kind == BandKind::PageFooter && t_.pageFooter))
        return;
    Band band;
    band.kind = kind;
    band.height = 10;
    if (kind == BandKind::Data) {
        if (datasets_.isEmpty())
            return;
        band.dataset = datasets_.firstKey();
        band.height = 5;
    }
    // A body band goes after the body entry of the band chosen, else at the end.
    const Band* after = selectedBand();
    int entry = static_cast<int>(t_.body.size());
    for (int e = 0; e < static_cast<int>(t_.body.size()); ++e) {
        const BodyEntry& be = t_.body[e];
        bool mine = &be.band == after || &be.section.data == after;
        for (const Band& g : be.section.groupHeaders)
            mine = mine || &g == after;
        for (const Band& g : be.section.groupFooters)
            mine = mine || &g == after;
        if (mine)
            entry = e + 1;
    }
    change(QStringLiteral("Agregar banda"), [band, entry](ReportTemplate& t) {
        if (band.kind == BandKind::PageHeader) {
            t.pageHeader = band;
        } else if (band.kind == BandKind::PageFooter) {
            t.pageFooter = band;
        } else {
            BodyEntry e;
            e.isSection = band.kind == BandKind::Data;
            (e.isSection ? e.section.data : e.band) = band;
            t.body.insert(t.body.begin() + entry, e);
        }
    });
    // The new band's place in print order.
    int index = 0;
    if (kind == BandKind::PageFooter) {
        index = static_cast<int>(bandsInOrder(t_).size()) - 1;
    } else if (kind != BandKind::PageHeader) {
        index = t_.pageHeader ? 1 : 0;
        for (int e = 0; e < entry; ++e)
            index += t_.body[e].isSection ? static_cast<int>(1 + t_.body[e].section.groupHeaders.size() +
                                                             t_.body[e].section.groupFooters.size())
                                          : 1;
    }
    select({index, -1});
}

namespace {

bool sameField(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The body entry whose data section holds `b`; -1 when none does.
int sectionOf(const ReportTemplate& t, const Band* b) {
    for (int e = 0; e < static_cast<int>(t.body.size()); ++e) {
        const DataSection& s = t.body[e].section;
        if (!t.body[e].isSection)
            continue;
        bool mine = &s.data == b;
        for (const Band& g : s.groupHeaders)
            mine = mine || &g == b;
        for (const Band& g : s.groupFooters)
            mine = mine || &g == b;
        if (mine)
            return e;
    }
    return -1;
}

int groupLevel(const DataSection& s, const QString& field) {
    for (int l = 0; l < static_cast<int>(s.groupHeaders.size()); ++l)
        if (sameField(s.groupHeaders[l].field, field))
            return l;
    return -1;
}

} // namespace

void TemplateDesigner::addGroupBand(BandKind kind) {
    // Groups go around the data band chosen (or around the band of a group chosen), else the first.
    const Band* chosen = selectedBand();
    int entry = sectionOf(t_, chosen);
    for (int e = 0; e < static_cast<int>(t_.body.size()) && entry < 0; ++e)
        if (t_.body[e].isSection)
            entry = e;
    if (entry < 0)
        return;
    const DataSection& s = t_.body[entry].section;
    ReportTemplate after = t_;
    DataSection& into = after.body[entry].section;
    const Band* added = nullptr;
    if (kind == BandKind::GroupHeader) {
        // A new group is the innermost, on the first field that no group breaks on yet.
        QString field;
        for (const QString& f : datasets_.value(s.data.dataset))
            if (field.isEmpty() && groupLevel(s, f) < 0)
                field = f;
        if (field.isEmpty())
            return;
        Band b;
        b.kind = kind;
        b.height = 6;
        b.dataset = s.data.dataset;
        b.field = field;
        into.groupHeaders.push_back(b);
        added = &into.groupHeaders.back();
    } else {
        // The footer of the group chosen, else of the innermost group that has none.
        auto hasFooter = [&](int l) {
            return std::any_of(s.groupFooters.begin(), s.groupFooters.end(),
                               [&](const Band& f) { return sameField(f.field, s.groupHeaders[l].field); });
        };
        int level = -1;
        if (chosen && chosen->kind == BandKind::GroupHeader)
            level = groupLevel(s, chosen->field);
        for (int l = static_cast<int>(s.groupHeaders.size()) - 1; l >= 0 && level < 0; --l)
            if (!hasFooter(l))
                level = l;
        if (level < 0 || hasFooter(level))
            return;
        Band b;
        b.kind = kind;
        b.height = 6;
        b.dataset = s.data.dataset;
        b.field = s.groupHeaders[level].field;
        // Footers stand innermost first.
        auto at = std::find_if(into.groupFooters.begin(), into.groupFooters.end(),
                               [&](const Band& f) { return groupLevel(s, f.field) < level; });
        added = &*into.groupFooters.insert(at, b);
    }
    const auto bands = bandsInOrder(after);
    const int index = static_cast<int>(std::find(bands.begin(), bands.end(), added) - bands.begin());
    commit(QStringLiteral("Agregar banda"), std::move(after), {index, -1});
}

void TemplateDesigner::setGroupField() {
    const Band* band = selectedBand();
    const QString v = CmbGrupo->currentText().trimmed();
    if (filling_ || !band || (band->kind != BandKind::GroupHeader && band->kind != BandKind::GroupFooter))
        return;
    const int entry = sectionOf(t_, band);
    const QString old = band->field;
    // Two groups on one field would break together: the second is refused.
    if (entry < 0 || v.isEmpty() || sameField(v, old) || groupLevel(t_.body[entry].section, v) >= 0) {
        CmbGrupo->setEditText(old);
        return;
    }
    change(QStringLiteral("Condición del grupo"), [entry, old, v](ReportTemplate& t) {
        DataSection& s = t.body[entry].section;
        // The header and its footer break on the same field.
        for (Band& g : s.groupHeaders)
            if (sameField(g.field, old))
                g.field = v;
        for (Band& g : s.groupFooters)
            if (sameField(g.field, old))
                g.field = v;
    });
}

void TemplateDesigner::setZoom(double zoom) {
    view_->resetTransform();
    view_->scale(zoom * kScreenPxPerMm, zoom * kScreenPxPerMm);
}

void TemplateDesigner::rebuild() {
    scene_->selectedItem = nullptr;
    scene_->guide = nullptr;
    scene_->clear();
    const PageSetup& p = t_.page;
    const auto bands = bandsInOrder(t_);
    double bottom = p.marginTop;
    for (int b = 0; b < static_cast<int>(bands.size()); ++b)
        bottom = std::max(bottom, bandOrigin(b).y() + bands[b]->height);
    const double height = p.growing ? bottom + p.marginBottom : std::max(p.height, bottom + p.marginBottom);
    auto* hoja = scene_->addRect(QRectF(0, 0, p.width, height), QPen(Qt::black, 0), Qt::white);
    hoja->setZValue(-2);
    if (!p.growing && bottom + p.marginBottom > p.height)
        scene_->addLine(0, p.height, p.width, p.height, QPen(Qt::red, 0, Qt::DashLine));
    auto* margenes = scene_->addRect(QRectF(p.marginLeft, p.marginTop, p.width - p.marginLeft - p.marginRight,
                                            (p.growing ? bottom : p.height - p.marginBottom) - p.marginTop),
                                     QPen(QColor(0xc0, 0xc0, 0xe0), 0, Qt::DotLine));
    margenes->setZValue(-1);
    const double usable = p.width - p.marginLeft - p.marginRight;
    for (int b = 0; b < static_cast<int>(bands.size()); ++b) {
        const QPointF o = bandOrigin(b);
        auto* band =
            new DesignBandItem(bandName(*bands[b]), usable, bands[b]->height, sel_ == DesignSelection{b, -1});
        band->setPos(o);
        band->setZValue(0);
        scene_->addItem(band);
        for (int i = 0; i < static_cast<int>(bands[b]->objects.size()); ++i) {
            const bool selected = sel_ == DesignSelection{b, i};
            auto* item = new DesignObjectItem(bands[b]->objects[i], selected);
            item->setPos(o);
            item->setZValue(selected ? 2 : 1);
            scene_->addItem(item);
            if (selected) {
                scene_->selectedItem = item;
                scene_->itemStart = o;
            }
        }
    }
    scene_->setSceneRect(QRectF(-kGutter - 2, -4, p.width + kGutter + 6, height + 8));
    showProperties();
}

namespace {

// A colour button shows its colour and its name; an invalid one shows there is none.
void muestra(QPushButton* b, const QColor& c) {
    QPixmap p(16, 16);
    p.fill(c.isValid() ? c : QColor(Qt::transparent));
    if (c.isValid()) {
        QPainter pintor(&p);
        pintor.setPen(Qt::gray);
        pintor.drawRect(0, 0, 15, 15);
    }
    b->setIcon(QIcon(p));
    b->setText(c.isValid() ? c.name(QColor::HexRgb) : QStringLiteral("Ninguno"));
}

} // namespace

void TemplateDesigner::showProperties() {
    filling_ = true;
    Band* band = selectedBand();
    ReportObject* o = selectedObject();
    int group = kPage;
    if (o) {
        group = kObject | (o->kind == ObjectKind::Text ? kText : 0);
        const char* nombres[] = {"Texto", "Imagen", "Código de barras", "Línea", "Rectángulo", "Gráfica"};
        LblSeleccion->setText(
            QStringLiteral("<b>%1</b> en %2")
                .arg(QString::fromUtf8(nombres[static_cast<int>(o->kind)]), bandName(*band)));
        TxtExpresion->setText(o->kind == ObjectKind::Picture ? (o->field.isEmpty() ? o->file : o->field)
                              : o->kind == ObjectKind::Chart ? o->value
                                                             : o->content);
        TxtExpresion->setEnabled(o->kind != ObjectKind::Line && o->kind != ObjectKind::Frame);
        CmbFuente->setCurrentFont(QFont(o->fontFamily));
        SpnTamano->setValue(o->fontSize);
        ChkNegrita->setChecked(o->bold);
        ChkCursiva->setChecked(o->italic);
        ChkSubrayado->setChecked(o->underline);
        CmbAlineacion->setCurrentIndex(std::clamp(o->hAlign, 0, 2));
        CmbAlineacionV->setCurrentIndex(std::clamp(o->vAlign, 0, 2));
        ChkAjustar->setChecked(o->wrap);
        const std::array<QCheckBox*, 4> lados{ChkBordeIzq, ChkBordeSup, ChkBordeDer, ChkBordeInf};
        for (int i = 0; i < 4; ++i)
            lados[i]->setChecked(o->border && (o->borderSides & (1 << i)));
        SpnGrosor->setValue(o->thickness);
        muestra(BtnColorBorde, o->borderColor.isValid() ? o->borderColor : o->color);
        muestra(BtnColorTexto, o->color);
        muestra(BtnColorRelleno, o->fill);
        BtnSinRelleno->setEnabled(o->fill.isValid());
        const auto m = singleExpression().match(o->content);
        CmbFormato->setEnabled(m.hasMatch());
        const QString f = m.hasMatch() ? m.captured(2).trimmed() : QString();
        const int i = CmbFormato->findData(f);
        if (i >= 0)
            CmbFormato->setCurrentIndex(i);
        else
            CmbFormato->setEditText(f);
        SpnX->setValue(o->rect.x());
        SpnY->setValue(o->rect.y());
        SpnAncho->setValue(o->rect.width());
        SpnAlto->setValue(o->rect.height());
    } else if (band) {
        group = kBand;
        const bool datos = !band->dataset.isEmpty();
        if (datos)
            group |= kDataBand;
        LblSeleccion->setText(QStringLiteral("<b>%1</b>").arg(bandName(*band)));
        SpnAlturaBanda->setValue(band->height);
        CmbDataset->setEditText(band->dataset);
        CmbDataset->setEnabled(band->kind == BandKind::Data);
        if (band->kind == BandKind::GroupHeader || band->kind == BandKind::GroupFooter) {
            group |= kGroupBand;
            CmbGrupo->clear();
            CmbGrupo->addItems(datasets_.value(band->dataset));
            CmbGrupo->setEditText(band->field);
        }
    } else {
        const PageSetup& p = t_.page;
        LblSeleccion->setText(QStringLiteral("<b>Página</b>"));
        const int papel = p.growing && p.width == 80                            ? 2
                          : p.growing && p.width == 58                          ? 3
                          : !p.growing && p.width == 210 && p.height == 297     ? 0
                          : !p.growing && p.width == 215.9 && p.height == 279.4 ? 1
                                                                                : 4;
        CmbPapel->setCurrentIndex(papel);
        SpnAnchoPagina->setValue(p.width);
        SpnAltoPagina->setValue(p.height);
        SpnAltoPagina->setEnabled(!p.growing);
        SpnMargenIzq->setValue(p.marginLeft);
        SpnMargenSup->setValue(p.marginTop);
        SpnMargenDer->setValue(p.marginRight);
        SpnMargenInf->setValue(p.marginBottom);
    }
    for (auto [w, g] : rows_) {
        const bool show = (g & group) == g || (g == kObject && (group & kObject));
        w->setVisible(show);
        if (QWidget* label = form_->labelForField(w))
            label->setVisible(show);
    }
    AcBorrar->setEnabled(band != nullptr);
    filling_ = false;
}

} // namespace platform::report

#include "platform/report/TemplateDesigner.h"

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
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSplitter>
#include <QStyleOptionGraphicsItem>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <cmath>

namespace platform::report {

namespace {

constexpr double kStep = 0.5;    // the grid the mouse and the arrow keys move on, in mm
constexpr double kHandle = 2.0;  // the resize corner, in mm
constexpr double kGutter = 32.0; // room left of the page for the bands' names
constexpr double kScreenPxPerMm = 96 / 25.4;

enum Group { kPage = 1, kBand = 2, kObject = 4, kText = 8, kDataBand = 16 };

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
            p->setPen(QPen(o_.border ? o_.color : QColor(0xb0, 0xb0, 0xb0), o_.border ? o_.thickness : 0,
                           o_.border ? Qt::SolidLine : Qt::DotLine));
            p->drawRect(r);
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

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* e) override {
        if (e->button() != Qt::LeftButton)
            return;
        e->accept();
        const QPointF p = e->scenePos();
        resizing_ = false;
        if (const ReportObject* o = d_->selectedObject()) {
            const QPointF corner = o->rect.bottomRight() + d_->bandOrigin(d_->sel_.band);
            resizing_ = std::abs(p.x() - corner.x()) <= kHandle && std::abs(p.y() - corner.y()) <= kHandle;
        }
        if (!resizing_)
            d_->select(hit(p));
        press_ = p;
        dragging_ = d_->selectedObject() != nullptr;
        delta_ = {};
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent* e) override {
        if (!dragging_ || !(e->buttons() & Qt::LeftButton))
            return;
        delta_ = QPointF(snap(e->scenePos().x() - press_.x()), snap(e->scenePos().y() - press_.y()));
        if (DesignObjectItem* item = selectedItem) {
            if (resizing_)
                item->resizeBy(delta_);
            else
                item->setPos(itemStart + delta_);
        }
        update();
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* e) override {
        if (e->button() != Qt::LeftButton || !dragging_)
            return;
        dragging_ = false;
        if (delta_.isNull())
            return;
        if (resizing_)
            d_->resizeSelected(delta_.x(), delta_.y());
        else
            d_->moveSelected(delta_.x(), delta_.y());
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

private:
    TemplateDesigner* d_;
    QPointF press_, delta_;
    bool dragging_ = false, resizing_ = false;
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
    const std::pair<const char*, BandKind> tipos[] = {
        {"Título", BandKind::Title},    {"Encabezado de página", BandKind::PageHeader},
        {"Datos", BandKind::Data},      {"Banda", BandKind::Static},
        {"Resumen", BandKind::Summary}, {"Pie de página", BandKind::PageFooter}};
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

void TemplateDesigner::row(QWidget* w, const QString& label, int group) {
    form_->addRow(label, w);
    rows_.emplace_back(w, group);
}

QWidget* TemplateDesigner::crearPanel() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("PanelPropiedades"));
    form_ = new QFormLayout(panel);
    LblSeleccion = new QLabel(panel);
    LblSeleccion->setObjectName(QStringLiteral("LblSeleccion"));
    LblSeleccion->setWordWrap(true);
    form_->addRow(LblSeleccion);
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
    SpnAlturaBanda = numero("SpnAlturaBanda", kMaxPageSide);
    SpnAlturaBanda->setMinimum(0);
    row(SpnAlturaBanda, QStringLiteral("Altura de la banda:"), kBand);
    CmbDataset = new QComboBox(panel);
    CmbDataset->setObjectName(QStringLiteral("CmbDataset"));
    CmbDataset->setEditable(true);
    row(CmbDataset, QStringLiteral("Datos:"), kDataBand);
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

void TemplateDesigner::setZoom(double zoom) {
    view_->resetTransform();
    view_->scale(zoom * kScreenPxPerMm, zoom * kScreenPxPerMm);
}

void TemplateDesigner::rebuild() {
    scene_->selectedItem = nullptr;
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

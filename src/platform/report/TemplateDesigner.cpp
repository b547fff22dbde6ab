/*
 * Keeps a report template and a selection, and redraws an editing scene from them. Toolbar actions
 * and geometry methods find a band by its index in bandsInOrder, edit a copy of t_ and push it on
 * the undo stack as a TemplateChange, through change or commit. apply puts a template and a
 * selection in place; rebuild then discards the scene, draws it anew and refreshes the property
 * panel. Band pointers belong to one copy of the template, so edits carry indices between copies
 * and look the band up again in the copy they change.
 */
#include "platform/report/TemplateDesigner.h"

#include "platform/report/DesignBandItem.h"
#include "platform/report/DesignGeometry.h"
#include "platform/report/DesignObjectItem.h"
#include "platform/report/DesignScene.h"
#include "platform/report/ReportRenderer.h"
#include "platform/report/TemplateChange.h"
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

using namespace design;

// Order matters: the scene, the view, the toolbar and the panel's controls must exist before the
// closing setTemplate call, because it runs rebuild, which draws into scene_ and ends in
// showProperties, which writes to the controls and to AcBorrar.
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
    // Captures barra by reference, so an action lands on the toolbar that barra points to at the
    // time of the call. Reassigning barra further down is what sends AcBanda and AcBorrar to the
    // second row.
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
    // Items carry their factor as data, 125 giving 1.25, and setZoom takes that factor. Index 2 is
    // 100%, which agrees with the setZoom(1.0) at the end of the constructor.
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
        // With the template in /r, /r/img/a.png is stored as img/a.png, while /x/a.png comes out
        // as ../x/a.png and keeps its full path. The empty-folder test is needed because QDir
        // takes an empty path as the current directory, which says nothing about the template.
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

// The undo history goes first, since its steps belong to the old template. The selection falls
// back to the page because old indices mean nothing in the new one. Unlike apply, it does not emit
// templateChanged, so loading is not reported as an edit.
void TemplateDesigner::setTemplate(const ReportTemplate& t) {
    undo_->clear();
    t_ = t;
    sel_ = {};
    rebuild();
}

// A dataset without fields still enters datasets_ and CmbDataset but adds nothing to CmbCampo. The
// field and chart actions stay disabled while that box is empty, as both need a {dataset, field}
// pair from it.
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

// Brings the selection back to something that exists before storing it: a bad band becomes the
// page, and an object index past the end becomes the band itself. With three objects in band 1,
// {1, 3} turns into {1, -1}. An unchanged selection returns early, which spares a rebuild and
// keeps the scene's items alive.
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

// Adds the heights of the bands above to the top margin: with a margin of 10 and bands of 20 and
// 5, band 2 starts at 35. A negative index gives the top margin, and one past the end gives the
// foot of the stacked bands.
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
    // On a fixed 297 mm page with a bottom margin of 10, a footer 15 high starts at 272. Once the
    // bands above run past that, their sum wins and the footer follows them instead of covering
    // them.
    return {p.marginLeft, y};
}

// Runs the edit at once on a copy, so the lambda may use indices taken from t_ but must look its
// bands up in the template it is given. push runs the command's redo before it returns, and
// callers that read t_ or call select right afterwards count on the edited template being in
// place.
void TemplateDesigner::change(const QString& text, const std::function<void(ReportTemplate&)>& edit,
                              int mergeId) {
    ReportTemplate after = t_;
    edit(after);
    undo_->push(new TemplateChange(this, text, std::move(after), sel_, mergeId));
}

// Takes a finished template and the selection to go with it, for edits that change the chosen
// index in the same step. Merge id -1 keeps each commit a step of its own.
void TemplateDesigner::commit(const QString& text, ReportTemplate after, DesignSelection sel) {
    undo_->push(new TemplateChange(this, text, std::move(after), sel, -1));
}

// s goes through select so that it is checked against the new template. When it comes out as the
// page, it equals the selection just cleared and select returns without drawing, so the rebuild
// call here is what shows the new template.
void TemplateDesigner::apply(const ReportTemplate& t, DesignSelection s) {
    t_ = t;
    sel_ = {};
    select(s);
    rebuild();
    Q_EMIT templateChanged();
}

// Points into t_, so the result goes stale once a change replaces the template: read from it, and
// edit through change. It indexes objects without a bounds check and relies on select having
// checked the index.
ReportObject* TemplateDesigner::selectedObject() {
    Band* b = selectedBand();
    return b && sel_.object >= 0 ? &b->objects[sel_.object] : nullptr;
}

Band* TemplateDesigner::selectedBand() {
    const auto bands = bandsInOrder(t_);
    return sel_.band >= 0 && sel_.band < static_cast<int>(bands.size()) ? bands[sel_.band] : nullptr;
}

// tidy is applied to the final position, not to dx and dy, and moveTo keeps the size. Merge id 20
// joins repeated moves of one selection into a step; the panel uses ids 1 to 15 and resizeSelected
// 21, so a new kind of edit needs another number.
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
    // Copied out before the erase destroys it. The pointers in into stay valid, because the object
    // lists change here and not the lists that hold the bands.
    ReportObject o = into[s.band]->objects[s.object];
    into[s.band]->objects.erase(into[s.band]->objects.begin() + s.object);
    // An object at y 4 in a band starting at 10, dragged 25 down into a band starting at 30,
    // stands at 39 on the page. The shift is 25 + 10 - 30 = 5, so its new y is 9, and 30 + 9 is 39
    // again.
    o.rect.moveTo(tidy(o.rect.x() + shift.x()), tidy(o.rect.y() + shift.y()));
    into[band]->objects.push_back(o);
    commit(QStringLiteral("Mover a otra banda"), std::move(after),
           {band, static_cast<int>(into[band]->objects.size()) - 1});
}

// A height that comes out the same after tidy adds no step, so a drag that ends where it began
// leaves the undo history alone. Negative heights become 0. The band itself ends up selected, even
// if one of its objects was chosen.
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
                // Moving the right and bottom edges keeps the start point and lets width or height
                // go below zero, so a line can turn to run left or up.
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
        // After the erase the old index would name the next object in the list, so the choice
        // moves to the band.
        select({s.band, -1});
        return;
    }
    change(QStringLiteral("Borrar banda"), [s](ReportTemplate& t) {
        // Matching goes by address, so target has to come from this same t. The page header and
        // footer are held apart from body and are tested first.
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
                    // Copied before the erase destroys the header that h points to; the footers
                    // are then matched against the copy. The data band and the other groups stay.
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
    // Read before the change, which replaces t_ and leaves the pointers in bands stale. With three
    // objects present, the new one is appended at index 3 and then selected.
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
        // firstKey is the first name in the map's sorted order, a starting choice that the panel
        // can change.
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
            // An entry has room for both a plain band and a section, and isSection tells which one
            // counts. A data band starts a section that has no groups yet.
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
        // Counts the bands ahead of the new one. With a page header, a title and a section with
        // one group header and one footer, entry 2 gives 1 + 1 + 3 = 5. The entries before the new
        // one are the same in the edited template.
        index = t_.pageHeader ? 1 : 0;
        for (int e = 0; e < entry; ++e)
            index += t_.body[e].isSection ? static_cast<int>(1 + t_.body[e].section.groupHeaders.size() +
                                                             t_.body[e].section.groupFooters.size())
                                          : 1;
    }
    select({index, -1});
}

namespace {

// Case is ignored, as in deleteSelected, so a header on Zona and a footer on ZONA count as one
// group.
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

// Level 0 is the outermost group, as addGroupBand appends inner groups at the end. -1 means no
// header breaks on the field, which also serves as the test that a field is still free.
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
        // With fields A, B and C and a group on A, the new group takes B. When the groups use up
        // the fields, field stays empty and no band is added.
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
        // A chosen header decides the group; if that group already has a footer, the request is
        // refused below instead of passing to another group. With a footer or data band chosen,
        // the search runs outwards from the innermost group.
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
        // With footers for levels 2 and 0, a new one for level 1 goes in before the level 0
        // footer, giving 2, 1, 0. The pointer is taken after the insertion, which can move the
        // elements.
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
        // Puts the box back to the field in force, so that it does not go on showing a refused
        // name.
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

// Scene units are millimetres, so the scale is pixels per millimetre times the factor. scale
// multiplies the present transform, hence the reset; without it, 150% chosen after 200% would show
// 300%.
void TemplateDesigner::setZoom(double zoom) {
    view_->resetTransform();
    view_->scale(zoom * kScreenPxPerMm, zoom * kScreenPxPerMm);
}

void TemplateDesigner::rebuild() {
    // clear deletes the items, so the scene's own pointers to them are dropped first.
    scene_->selectedItem = nullptr;
    scene_->guide = nullptr;
    scene_->clear();
    const PageSetup& p = t_.page;
    const auto bands = bandsInOrder(t_);
    double bottom = p.marginTop;
    for (int b = 0; b < static_cast<int>(bands.size()); ++b)
        bottom = std::max(bottom, bandOrigin(b).y() + bands[b]->height);
    // Bands ending at 300 on a 297 mm page with a bottom margin of 10 give a sheet of 310, and the
    // dashed red line at 297 marks where the page ends. A growing page is as tall as its contents
    // need, so it gets no such line.
    const double height = p.growing ? bottom + p.marginBottom : std::max(p.height, bottom + p.marginBottom);
    auto* hoja = scene_->addRect(QRectF(0, 0, p.width, height), QPen(Qt::black, 0), Qt::white);
    // Z values run from the back: sheet -2, margins -1, bands 0, objects 1 and the selected object
    // 2, which keeps a chosen object above its neighbours.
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
    // Leaves kGutter plus 2 to the left of the page and 4 on the other three sides. A scene left
    // to find its own rectangle grows with its items but does not shrink again, so it is set on
    // each rebuild.
    scene_->setSceneRect(QRectF(-kGutter - 2, -4, p.width + kGutter + 6, height + 8));
    showProperties();
}

} // namespace platform::report

/*
 * Builds the property panel and ties it to the selected object, band or page in both directions.
 * crearPanel makes the controls, files them by group through row, and connects them so that a
 * user's edit goes through change as an undo step. In the other direction showProperties, which
 * rebuild calls after drawing, writes the selection's values into the controls and hides the rows
 * that do not apply. filling_ is true while it writes, and the edit handlers check it, so that
 * showing a value is not taken for an edit.
 */
#include "platform/report/TemplateDesigner.h"

#include "platform/report/DesignGeometry.h"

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

using namespace design;

// Remembers the widget with its group, because showProperties goes through rows_ to decide what is
// visible. A control put into form_ directly would stay on show whatever is selected.
void TemplateDesigner::row(QWidget* w, const QString& label, int group) {
    form_->addRow(label, w);
    rows_.emplace_back(w, group);
}

// Returned without a parent: the constructor hands it to a scroll area, which takes ownership.
// setDatasets and showProperties use the controls made here, so this must run before either of
// them.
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
    // Keyboard tracking is off so that a typed number counts once the user presses Enter or leaves
    // the box; with it on, typing 125 would pass through 1 and 12 as edits. The range reaches down
    // to -max, so boxes that need a higher floor, such as SpnTamano and SpnAlturaBanda, narrow it
    // afterwards.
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
    // The label is what the user reads and the item data is what the format handler writes into
    // the expression: Moneda is written as money. showProperties looks items up by that data.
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
        // The edit carries indices rather than the pointer from selectedObject, because it runs on
        // a copy of the template. A positive id lets repeated edits of one property join into one
        // step; -1 keeps each edit separate.
        const DesignSelection s = sel_;
        change(
            texto, [s, f](ReportTemplate& t) { f(bandsInOrder(t)[s.band]->objects[s.object]); }, id);
    };
    // Connections hold objeto by value, since the local is gone by the time a signal arrives.
    // editingFinished waits for Enter or loss of focus, so a step holds the whole text and not a
    // single letter.
    connect(TxtExpresion, &QLineEdit::editingFinished, this, [this, objeto] {
        const QString v = TxtExpresion->text();
        objeto(1, QStringLiteral("Expresión"), [v](ReportObject& o) {
            // Has to write the same member that showProperties displays for each kind. For a
            // picture with a field the text is that field; without one it is the file name.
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
    // activated reports the user's choice and not setCurrentIndex. The index is stored as it is,
    // 0, 1 or 2 for left, centre and right, so the order of the items is part of the template's
    // meaning.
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
            // The four boxes are read together because the template keeps the sides as one number.
            // Bit i belongs to lados[i], so left and bottom give 1 | 8 = 9. showProperties reads
            // the bits through an array in the same order, and the two must change together.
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
        // campo is a pointer to a member, so one handler serves the border, text and fill colours.
        connect(b, &QPushButton::clicked, this, [this, objeto, texto, campo] {
            const ReportObject* o = selectedObject();
            if (!o)
                return;
            // The dialog opens on the colour in use; an unset border or fill colour starts from
            // the object's main colour. o is used before the dialog opens, and objeto looks the
            // selection up again for the edit.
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
        // A default QColor is invalid, which muestra and showProperties read as no fill.
        objeto(-1, QStringLiteral("Sin relleno"), [](ReportObject& o) { o.fill = QColor(); });
    });
    auto formato = [this, objeto] {
        // Text equal to a label is turned into that item's format, and other text is taken as a
        // format typed by hand: Fecha gives date, while number:3 stays number:3.
        const int i = CmbFormato->findText(CmbFormato->currentText());
        const QString f = i >= 0 ? CmbFormato->itemData(i).toString() : CmbFormato->currentText().trimmed();
        objeto(-1, QStringLiteral("Formato"), [f](ReportObject& o) {
            // Content that singleExpression does not match is left untouched. With X as the first
            // capture, the format money gives [X|money] and no format gives [X]. The brackets are
            // built anew each time, so an old format is replaced and not added to.
            const auto m = singleExpression().match(o.content);
            if (m.hasMatch())
                o.content = QStringLiteral("[%1%2]").arg(m.captured(1).trimmed(),
                                                         f.isEmpty() ? QString() : QLatin1Char('|') + f);
        });
    };
    connect(CmbFormato, &QComboBox::activated, this, formato);
    // Both signals are needed: activated covers a pick from the list, and editingFinished covers
    // typed text.
    connect(CmbFormato->lineEdit(), &QLineEdit::editingFinished, this, formato);
    auto caja = [objeto](QDoubleSpinBox* s, int id, std::function<void(QRectF&, double)> f) {
        // Shared by the four rectangle boxes: tidy adjusts the value and f puts it into the
        // rectangle. Their separate ids keep a run of X edits and a run of Y edits apart in the
        // undo history.
        connect(s, &QDoubleSpinBox::valueChanged, s, [objeto, id, f](double v) {
            objeto(id, QStringLiteral("Posición"), [f, v](ReportObject& o) { f(o.rect, tidy(v)); });
        });
    };
    // moveLeft and moveTop shift the object and keep its size, whereas setLeft or setTop would
    // drag one edge and alter it. setWidth and setHeight keep the top left corner in place.
    caja(SpnX, 4, [](QRectF& r, double v) { r.moveLeft(v); });
    caja(SpnY, 5, [](QRectF& r, double v) { r.moveTop(v); });
    caja(SpnAncho, 6, [](QRectF& r, double v) { r.setWidth(v); });
    caja(SpnAlto, 7, [](QRectF& r, double v) { r.setHeight(v); });
    connect(SpnAlturaBanda, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (filling_ || !selectedBand())
            return;
        // Unlike setBandHeight, this goes through change with an id, so several clicks of the
        // arrows on one band undo together.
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
            // Looked up in t so that the address test below can match; a pointer taken from t_
            // would match nothing in the copy.
            Band* band = bandsInOrder(t)[b];
            band->dataset = v;
            // The groups around a data band read its rows: they follow it.
            for (BodyEntry& e : t.body)
                if (e.isSection && &e.section.data == band) {
                    // showProperties lists a group's fields from the dataset of the group band
                    // itself, so a header left on the old name would offer the old fields.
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
        // Index 4 is Personalizado, which names no size and so leaves the page as it is.
        if (filling_ || i == 4)
            return;
        change(QStringLiteral("Papel"), [i](ReportTemplate& t) {
            PageSetup& p = t.page;
            // Indexed by the chosen item: 0 and 1 are sheets with a fixed height, while 2 and 3
            // are rolls, which grow and leave the stored height as it was.
            const double anchos[] = {210, 215.9, 80, 58};
            p.width = anchos[i];
            p.growing = i >= 2;
            if (i < 2)
                p.height = i == 0 ? 297 : 279.4;
            // The space between the margins, less the gaps, is shared equally, so the new width
            // has to be set first. A4 with side margins of 10 and two columns 5 apart gives (210 -
            // 20 - 5) / 2 = 92.5.
            p.columnWidth =
                (p.width - p.marginLeft - p.marginRight - p.columnGap * (p.columns - 1)) / p.columns;
        });
    });
    auto pagina = [this](QDoubleSpinBox* s, int id, std::function<void(PageSetup&, double)> f) {
        connect(s, &QDoubleSpinBox::valueChanged, this, [this, id, f](double v) {
            // Page settings live outside the bands, so no selection is checked here.
            if (filling_)
                return;
            change(
                QStringLiteral("Página"),
                [f, v](ReportTemplate& t) {
                    PageSetup& p = t.page;
                    // A page of one column keeps its column as wide as the space between its margins.
                    const bool sigue = p.columns == 1;
                    // Moving the left margin of a 210 mm page from 10 to 20, with a right margin
                    // of 10, takes a single column from 190 to 180. The column width is worked out
                    // after f, because it depends on the value f sets.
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

namespace {

// A colour button shows its colour and its name; an invalid one shows there is none.
void muestra(QPushButton* b, const QColor& c) {
    QPixmap p(16, 16);
    p.fill(c.isValid() ? c : QColor(Qt::transparent));
    if (c.isValid()) {
        // An outline one pixel wide covers one pixel more than its size, so 15 by 15 frames the
        // full 16-pixel square. The frame keeps a pale colour visible against the button.
        QPainter pintor(&p);
        pintor.setPen(Qt::gray);
        pintor.drawRect(0, 0, 15, 15);
    }
    b->setIcon(QIcon(p));
    b->setText(c.isValid() ? c.name(QColor::HexRgb) : QStringLiteral("Ninguno"));
}

} // namespace

void TemplateDesigner::showProperties() {
    // The setters below emit the same signals as a user's edit. Without the flag, filling the
    // panel would push undo steps from inside a rebuild. An early return from this function would
    // leave the flag set and the controls without effect, so the last line must be reached.
    filling_ = true;
    Band* band = selectedBand();
    ReportObject* o = selectedObject();
    int group = kPage;
    if (o) {
        // Groups are bits that add up: a text object asks for the object rows and the text rows,
        // and other kinds carry kObject alone.
        group = kObject | (o->kind == ObjectKind::Text ? kText : 0);
        // Indexed by the numeric value of kind, so the names must follow the order of ObjectKind,
        // and a new kind needs its name here.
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
        // An alignment outside 0 to 2 is shown as the nearest choice, and showing it does not
        // alter the template.
        CmbAlineacion->setCurrentIndex(std::clamp(o->hAlign, 0, 2));
        CmbAlineacionV->setCurrentIndex(std::clamp(o->vAlign, 0, 2));
        ChkAjustar->setChecked(o->wrap);
        const std::array<QCheckBox*, 4> lados{ChkBordeIzq, ChkBordeSup, ChkBordeDer, ChkBordeInf};
        // Without a border the four boxes are clear, although borderSides then holds the kAllSides
        // that the handler stored.
        for (int i = 0; i < 4; ++i)
            lados[i]->setChecked(o->border && (o->borderSides & (1 << i)));
        SpnGrosor->setValue(o->thickness);
        muestra(BtnColorBorde, o->borderColor.isValid() ? o->borderColor : o->color);
        muestra(BtnColorTexto, o->color);
        muestra(BtnColorRelleno, o->fill);
        BtnSinRelleno->setEnabled(o->fill.isValid());
        // The same match that the format handler makes before writing, so the box is enabled just
        // where an edit would have an effect.
        const auto m = singleExpression().match(o->content);
        CmbFormato->setEnabled(m.hasMatch());
        const QString f = m.hasMatch() ? m.captured(2).trimmed() : QString();
        const int i = CmbFormato->findData(f);
        // A format that is not in the list appears as plain text in the box, which the handler
        // then takes as typed.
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
        // Group bands can carry a dataset too, so the row appears for them, but disabled: their
        // dataset follows that of the data band they surround.
        const bool datos = !band->dataset.isEmpty();
        if (datos)
            group |= kDataBand;
        LblSeleccion->setText(QStringLiteral("<b>%1</b>").arg(bandName(*band)));
        SpnAlturaBanda->setValue(band->height);
        CmbDataset->setEditText(band->dataset);
        CmbDataset->setEnabled(band->kind == BandKind::Data);
        if (band->kind == BandKind::GroupHeader || band->kind == BandKind::GroupFooter) {
            group |= kGroupBand;
            // The text is set last, because adding items to an empty box selects the first one,
            // which need not be the field this group breaks on. It also shows a field that the
            // dataset does not list.
            CmbGrupo->clear();
            CmbGrupo->addItems(datasets_.value(band->dataset));
            CmbGrupo->setEditText(band->field);
        }
    } else {
        const PageSetup& p = t_.page;
        LblSeleccion->setText(QStringLiteral("<b>Página</b>"));
        // Works back from the page's numbers to an index in CmbPapel. Rolls are known by growing
        // and their width, sheets by both sides. Exact comparison works because the handler of
        // that box stores these same literals. A growing page 210 wide matches none of them and
        // gives 4.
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
        // A row shows when the bits of its group are all set in the selection's. A data band has
        // kBand and kDataBand, so the rows for its height and its dataset both appear.
        const bool show = (g & group) == g || (g == kObject && (group & kObject));
        w->setVisible(show);
        // The caption is a widget of its own in the form, so hiding the field alone would leave it
        // behind.
        if (QWidget* label = form_->labelForField(w))
            label->setVisible(show);
    }
    // Holds for a chosen object as well, since its band is then set too. With the page selected,
    // deleteSelected has nothing to remove.
    AcBorrar->setEnabled(band != nullptr);
    filling_ = false;
}

} // namespace platform::report

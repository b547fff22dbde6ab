#include "platform/report/ReportRenderer.h"

#include "platform/report/Expression.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <cmath>
#include <limits>

namespace platform::report {

namespace {

constexpr double kMeasureDpi = 600;
constexpr double kMmPerInch = 25.4;

// Text is measured once, on a high-resolution reference, so every output lays out alike.
QImage& measureDevice() {
    static QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dpm = static_cast<int>(std::lround(kMeasureDpi / kMmPerInch * 1000));
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return img;
}

double pxToMm(double px) {
    return px / kMeasureDpi * kMmPerInch;
}
double mmToPx(double mm) {
    return mm / kMmPerInch * kMeasureDpi;
}

QStringList wrapText(const QString& text, const QFont& font, double widthMm, bool wrap) {
    QStringList out;
    const QStringList paragraphs =
        QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString& para : paragraphs) {
        if (!wrap || para.isEmpty() || widthMm <= 0) {
            out << para;
            continue;
        }
        QTextLayout layout(para, font, &measureDevice());
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opt);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(mmToPx(widthMm));
            QString text = para.mid(line.textStart(), line.textLength());
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            out << text;
        }
        layout.endLayout();
    }
    return out;
}

QFont makeFont(const ReportObject& o) {
    QFont f(o.fontFamily);
    f.setPointSizeF(o.fontSize);
    f.setBold(o.bold);
    f.setItalic(o.italic);
    f.setUnderline(o.underline);
    return f;
}

class Builder {
public:
    Builder(const ReportTemplate& t, const ReportData& d, int totalPages, const QDateTime& now)
        : t_(t), d_(d) {
        ctx_.data = &d;
        ctx_.totalPages = totalPages;
        ctx_.now = now;
        out_.name = t.name;
        out_.data = d;
        for (const BodyEntry& e : t.body)
            if (e.isSection) {
                out_.masterDataset = e.section.data.dataset;
                break;
            }
    }

    PreparedReport run() {
        openPage();
        for (const BodyEntry& entry : t_.body) {
            if (entry.isSection)
                section(entry.section);
            else
                place(entry.band);
        }
        flushRow();
        closePage();
        return std::move(out_);
    }

private:
    const ReportTemplate& t_;
    const ReportData& d_;
    EvalContext ctx_;
    PreparedReport out_;
    double y_ = 0;
    double bodyTop_ = 0, bodyBottom_ = 0;
    int pageColumn_ = 0;
    bool pageHasBody_ = false;
    // Label rows of a data band with columns.
    int bandColumn_ = 0;
    double rowTop_ = 0, rowHeight_ = 0;

    const PageSetup& page() const { return t_.page; }
    double footerHeight() const { return t_.pageFooter ? t_.pageFooter->height : 0; }
    double columnLeft() const {
        return page().marginLeft + pageColumn_ * (page().columnWidth + page().columnGap);
    }
    double bandWidth() const {
        return page().columns > 1 ? page().columnWidth
                                  : page().width - page().marginLeft - page().marginRight;
    }

    bool visible(const QString& condition) {
        if (condition.trimmed().isEmpty())
            return true;
        static const QRegularExpression negated(QStringLiteral("^\\s*not\\s+"),
                                                QRegularExpression::CaseInsensitiveOption);
        if (const auto m = negated.match(condition); m.hasMatch())
            return !visible(condition.mid(m.capturedLength()));
        if (condition.contains(QLatin1Char('[')))
            return isTrue(expandText(condition, ctx_));
        return isTrue(evaluate(condition, ctx_));
    }

    void openPage() {
        PreparedPage p;
        p.width = page().width;
        p.height = page().growing ? 0 : page().height;
        out_.pages.push_back(std::move(p));
        ctx_.page = out_.pageCount();
        y_ = page().marginTop;
        if (t_.pageHeader) {
            double h = 0;
            auto items = render(*t_.pageHeader, page().width - page().marginLeft - page().marginRight, h);
            put(items, page().marginLeft, y_);
            y_ += h;
        }
        bodyTop_ = y_;
        bodyBottom_ = page().growing ? std::numeric_limits<double>::infinity()
                                     : page().height - page().marginBottom - footerHeight();
        pageColumn_ = 0;
        pageHasBody_ = false;
    }

    void closePage() {
        PreparedPage& p = out_.pages.back();
        const double footerTop = page().growing ? y_ : page().height - page().marginBottom - footerHeight();
        if (t_.pageFooter) {
            double h = 0;
            auto items = render(*t_.pageFooter, page().width - page().marginLeft - page().marginRight, h);
            put(items, page().marginLeft, footerTop);
        }
        if (page().growing)
            p.height = footerTop + footerHeight() + page().marginBottom;
    }

    void nextColumnOrPage() {
        if (pageColumn_ + 1 < page().columns) {
            ++pageColumn_;
            y_ = bodyTop_;
            pageHasBody_ = false;
            return;
        }
        closePage();
        openPage();
    }

    void put(std::vector<PageItem>& items, double x, double y) {
        for (PageItem& it : items) {
            it.rect.translate(x, y);
            out_.pages.back().items.push_back(std::move(it));
        }
    }

    // Lays a band out at its origin; `height` gets its height after growing.
    std::vector<PageItem> render(const Band& b, double width, double& height) {
        Q_UNUSED(width);
        std::vector<PageItem> items;
        height = b.height;
        for (const ReportObject& o : b.objects) {
            try {
                if (!visible(o.visibleIf))
                    continue;
                PageItem it;
                it.rect = o.rect;
                it.color = o.color;
                it.fill = o.fill;
                it.thickness = o.thickness;
                switch (o.kind) {
                case ObjectKind::Text: {
                    it.kind = PageItem::Kind::Text;
                    if (const auto sole = soleExpression(o.content)) {
                        const QVariant v = evaluate(sole->first, ctx_);
                        it.text = formatValue(v, sole->second, d_.locale);
                        it.number = valueNumber(v, sole->second);
                        it.money = it.number && sole->second.trimmed().toLower() == QLatin1String("money");
                    } else {
                        it.text = expandText(o.content, ctx_);
                    }
                    it.font = makeFont(o);
                    it.hAlign = o.hAlign;
                    it.vAlign = o.vAlign;
                    it.border = o.border;
                    it.borderSides = o.borderSides;
                    it.borderColor = o.borderColor;
                    const QFontMetricsF fm(it.font, &measureDevice());
                    it.lineHeight = pxToMm(fm.lineSpacing());
                    it.ascent = pxToMm(fm.ascent());
                    it.lines = wrapText(it.text, it.font, o.rect.width(), o.wrap);
                    const double needed = it.lines.size() * it.lineHeight;
                    if (o.grow && needed > it.rect.height())
                        it.rect.setHeight(needed);
                    break;
                }
                case ObjectKind::Picture:
                    it.kind = PageItem::Kind::Picture;
                    it.keepAspect = o.keepAspect;
                    it.picture = picture(o);
                    if (it.picture.isNull())
                        continue;
                    break;
                case ObjectKind::Barcode: {
                    it.kind = PageItem::Kind::Barcode;
                    const QString data = expandText(o.content, ctx_).trimmed();
                    if (data.isEmpty())
                        continue;
                    it.barcode = encodeBarcode(o.barcodeType, data);
                    it.showText = o.showText;
                    break;
                }
                case ObjectKind::Line:
                    it.kind = PageItem::Kind::Line;
                    break;
                case ObjectKind::Frame:
                    it.kind = PageItem::Kind::Frame;
                    break;
                case ObjectKind::Chart:
                    chart(o, items);
                    height = std::max(height, o.rect.bottom());
                    continue;
                }
                if (o.kind != ObjectKind::Line)
                    height = std::max(height, it.rect.bottom());
                items.push_back(std::move(it));
            } catch (const ReportError& e) {
                throw ReportError(
                    QStringLiteral("Línea %1 de la plantilla: %2").arg(o.line).arg(e.message()));
            }
        }
        return items;
    }

    // A chart is laid out into the plain items every output already draws: frames for bars and
    // markers, lines for axes and the line series, texts for the title, categories and marks.
    void chart(const ReportObject& o, std::vector<PageItem>& items) {
        const Dataset* d = d_.dataset(o.dataset);
        if (!d)
            throw ReportError(QStringLiteral("no se entregó el dataset \"%1\"").arg(o.dataset));
        const QString key = o.dataset.toLower();
        const bool tenia = ctx_.currentRow.contains(key);
        const int antes = ctx_.currentRow.value(key);
        const QString valueExpr = o.value.trimmed().startsWith(QLatin1Char('['))
                                      ? o.value.trimmed().mid(1, o.value.trimmed().size() - 2)
                                      : o.value;
        std::vector<double> values;
        QStringList labels, marks;
        // What each mark stands for, so that the spreadsheets take it as a number.
        std::vector<std::optional<double>> markNumbers;
        for (int r = 0; r < d->rowCount(); ++r) {
            ctx_.currentRow[key] = r;
            const QVariant v = evaluate(valueExpr, ctx_);
            values.push_back(v.isNull() ? 0.0 : v.toDouble());
            labels << expandText(o.label, ctx_).trimmed();
            const QVariant shown = v.isNull() ? QVariant(0.0) : v;
            marks << formatValue(shown, o.valueFormat, d_.locale);
            markNumbers.push_back(valueNumber(shown, o.valueFormat));
        }
        const bool marksMoney = o.valueFormat.trimmed().toLower() == QLatin1String("money");
        if (tenia)
            ctx_.currentRow[key] = antes;
        else
            ctx_.currentRow.remove(key);

        QFont font(o.fontFamily);
        font.setPointSizeF(o.fontSize);
        const QFontMetricsF fm(font, &measureDevice());
        const double lineH = pxToMm(fm.lineSpacing());
        const auto widthOf = [&](const QString& t) { return pxToMm(fm.horizontalAdvance(t)); };
        const auto text = [&](const QString& t, const QRectF& r, int align, bool bold = false,
                              std::optional<double> number = std::nullopt) {
            PageItem it;
            it.kind = PageItem::Kind::Text;
            it.rect = r;
            it.font = font;
            it.font.setBold(bold);
            const QFontMetricsF m(it.font, &measureDevice());
            it.text = m.elidedText(t, Qt::ElideRight, mmToPx(r.width()));
            // A mark cut short no longer shows its number.
            if (number && it.text == t) {
                it.number = number;
                it.money = marksMoney;
            }
            it.lines = QStringList{it.text};
            it.lineHeight = pxToMm(m.lineSpacing());
            it.ascent = pxToMm(m.ascent());
            it.hAlign = align;
            it.color = o.color;
            items.push_back(std::move(it));
        };
        const auto line = [&](QPointF a, QPointF b, double thickness, const QColor& c) {
            PageItem it;
            it.kind = PageItem::Kind::Line;
            it.rect = QRectF(a, b);
            it.thickness = thickness;
            it.color = c;
            items.push_back(std::move(it));
        };
        const auto box = [&](const QRectF& r) {
            PageItem it;
            it.kind = PageItem::Kind::Frame;
            it.rect = r.normalized();
            it.fill = o.fill;
            it.color = o.fill.darker(130);
            it.thickness = 0.1;
            items.push_back(std::move(it));
        };

        QRectF area = o.rect;
        if (!o.title.isEmpty()) {
            text(o.title, QRectF(area.left(), area.top(), area.width(), lineH), 1, true);
            area.setTop(area.top() + lineH + 1);
        }
        const int n = static_cast<int>(values.size());
        double lo = 0, hi = 0;
        for (double v : values) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        if (hi - lo < 1e-9)
            hi = lo + 1;
        const QColor axis(0x80, 0x80, 0x80);

        if (o.chartType == ChartType::HorizontalBar) {
            double markW = 0;
            for (const QString& m : marks)
                markW = std::max(markW, widthOf(m));
            markW = std::min(markW + 1, area.width() * 0.25);
            const double labelW = area.width() * 0.3;
            const double x0 = area.left() + labelW + 1, x1 = area.right() - markW;
            const auto xOf = [&](double v) { return x0 + (v - lo) / (hi - lo) * (x1 - x0); };
            line({xOf(0), area.top()}, {xOf(0), area.bottom()}, 0.2, axis);
            if (n == 0)
                return;
            const double row = area.height() / n;
            // Rows too thin for their text show every few labels; every bar is still drawn.
            const int step = std::max(1, static_cast<int>(std::ceil(lineH / row)));
            for (int i = 0; i < n; ++i) {
                const double top = area.top() + row * i;
                box(QRectF(QPointF(xOf(0), top + row * 0.15), QPointF(xOf(values[i]), top + row * 0.85)));
                if (i % step != 0)
                    continue;
                const double mid = top + (row - lineH) / 2;
                text(labels[i], QRectF(area.left(), mid, labelW, lineH), 2);
                text(marks[i], QRectF(std::max(xOf(values[i]), xOf(0)) + 0.5, mid, markW, lineH), 0, false,
                     markNumbers[i]);
            }
            return;
        }

        const double y0 = area.top() + lineH, y1 = area.bottom() - lineH - 0.5;
        const double x0 = area.left(), x1 = area.right();
        const auto yOf = [&](double v) { return y1 - (v - lo) / (hi - lo) * (y1 - y0); };
        line({x0, y0}, {x0, y1}, 0.2, axis);
        line({x0, yOf(0)}, {x1, yOf(0)}, 0.2, axis);
        if (n == 0)
            return;
        const double slot = (x1 - x0) / n;
        double labelW = 0;
        for (const QString& l : labels)
            labelW = std::max(labelW, widthOf(l));
        const int step = std::max(1, static_cast<int>(std::ceil(std::min(labelW + 1, 25.0) / slot)));
        for (int i = 0; i < n; ++i) {
            const double left = x0 + slot * i;
            const double centre = left + slot / 2;
            const double y = yOf(values[i]);
            if (o.chartType == ChartType::Bar) {
                box(QRectF(QPointF(left + slot * 0.15, yOf(0)), QPointF(left + slot * 0.85, y)));
            } else {
                if (i > 0)
                    line({centre - slot, yOf(values[i - 1])}, {centre, y}, 0.4, o.fill);
                const double m = std::min(1.2, slot * 0.6);
                box(QRectF(centre - m / 2, y - m / 2, m, m));
            }
            if (i % step != 0)
                continue;
            const double w = slot * step;
            text(labels[i], QRectF(centre - w / 2, y1 + 0.5, w, lineH), 1);
            // Value marks only where they fit beside their neighbours.
            if (widthOf(marks[i]) <= w) {
                const double top = values[i] < 0 ? y : std::min(y, yOf(0)) - lineH;
                text(marks[i], QRectF(centre - w / 2, top, w, lineH), 1, false, markNumbers[i]);
            }
        }
    }

    QImage picture(const ReportObject& o) {
        if (!o.file.isEmpty()) {
            const QString path =
                QFileInfo(o.file).isAbsolute() ? o.file : t_.folder + QLatin1Char('/') + o.file;
            QImage img(path);
            if (img.isNull())
                throw ReportError(QStringLiteral("No se pudo leer la imagen %1").arg(path));
            return img;
        }
        const QString expr = o.field.trimmed().startsWith(QLatin1Char('['))
                                 ? o.field.trimmed().mid(1, o.field.trimmed().size() - 2)
                                 : o.field;
        const QVariant v = evaluate(expr, ctx_);
        if (v.isNull())
            return {};
        if (v.typeId() == QMetaType::QByteArray)
            return QImage::fromData(v.toByteArray());
        if (v.typeId() == QMetaType::QImage)
            return v.value<QImage>();
        const QString path = v.toString().trimmed();
        return path.isEmpty() ? QImage() : QImage(path);
    }

    // Places a band in the flow, moving to the next column or page when it does not fit.
    void place(const Band& b) {
        flushRow();
        if (!visible(b.visibleIf))
            return;
        if (b.startNewPage && pageHasBody_)
            nextColumnOrPage();
        double h = 0;
        auto items = render(b, bandWidth(), h);
        if (y_ + h > bodyBottom_ + 1e-6 && pageHasBody_) {
            nextColumnOrPage();
            items = render(b, bandWidth(), h); // the page number has changed
        }
        put(items, columnLeft(), y_);
        y_ += h;
        pageHasBody_ = true;
    }

    void placeLabel(const Band& b) {
        if (!visible(b.visibleIf))
            return;
        const double width =
            b.columnWidth > 0 ? b.columnWidth : (bandWidth() - b.columnGap * (b.columns - 1)) / b.columns;
        double h = 0;
        auto items = render(b, width, h);
        if (bandColumn_ == 0) {
            if (y_ + h > bodyBottom_ + 1e-6 && pageHasBody_) {
                nextColumnOrPage();
                items = render(b, width, h);
            }
            rowTop_ = y_;
            rowHeight_ = 0;
        }
        put(items, columnLeft() + bandColumn_ * (width + b.columnGap), rowTop_);
        rowHeight_ = std::max(rowHeight_, h);
        pageHasBody_ = true;
        if (++bandColumn_ == b.columns)
            flushRow();
    }

    void flushRow() {
        if (bandColumn_ == 0)
            return;
        y_ = rowTop_ + rowHeight_;
        bandColumn_ = 0;
    }

    void section(const DataSection& s) {
        const QString name = s.data.dataset;
        const Dataset* d = d_.dataset(name);
        if (!d)
            throw ReportError(QStringLiteral("Línea %1 de la plantilla: no se entregó el dataset \"%2\"")
                                  .arg(s.data.line)
                                  .arg(name));
        const QString key = name.toLower();
        const int n = d->rowCount();
        const int levels = static_cast<int>(s.groupHeaders.size());
        std::vector<int> fields;
        for (const Band& h : s.groupHeaders) {
            const int f = d->fieldIndex(h.field);
            if (f < 0)
                throw ReportError(QStringLiteral("Línea %1 de la plantilla: el campo \"%2\" no existe")
                                      .arg(h.line)
                                      .arg(h.field));
            fields.push_back(f);
        }
        auto groupKey = [&](int row, int level) { return d->value(row, fields[level]).toString(); };
        // First level whose value differs between rows a and b (levels when none).
        auto changedLevel = [&](int a, int b) {
            for (int l = 0; l < levels; ++l)
                if (groupKey(a, l) != groupKey(b, l))
                    return l;
            return levels;
        };
        auto footerFor = [&](int level) -> const Band* {
            for (const Band& f : s.groupFooters)
                if (f.field.compare(s.groupHeaders[level].field, Qt::CaseInsensitive) == 0)
                    return &f;
            return nullptr;
        };
        std::vector<int> start(levels, 0);
        auto footers = [&](int from, int end) {
            ctx_.currentRow[key] = end - 1;
            for (int l = levels - 1; l >= from; --l) {
                ctx_.scope[key] = {start[l], end};
                if (const Band* f = footerFor(l))
                    place(*f);
            }
        };
        for (int i = 0; i < n; ++i) {
            const int changed = i == 0 ? 0 : changedLevel(i - 1, i);
            if (i > 0 && changed < levels)
                footers(changed, i);
            for (int l = changed; l < levels; ++l) {
                start[l] = i;
                int end = i + 1;
                while (end < n && changedLevel(i, end) > l)
                    ++end;
                ctx_.currentRow[key] = i;
                ctx_.scope[key] = {i, end};
                place(s.groupHeaders[l]);
            }
            ctx_.currentRow[key] = i;
            ctx_.scope.remove(key);
            ctx_.line = i - (levels ? start[levels - 1] : 0) + 1;
            if (s.data.columns > 1)
                placeLabel(s.data);
            else
                place(s.data);
        }
        flushRow();
        if (n > 0)
            footers(0, n);
        ctx_.currentRow.remove(key);
        ctx_.scope.remove(key);
        ctx_.line = 0;
    }
};

QStringList itemTexts(const std::vector<PageItem>& items) {
    std::vector<const PageItem*> texts;
    for (const PageItem& it : items)
        if (it.kind == PageItem::Kind::Text && !it.text.isEmpty())
            texts.push_back(&it);
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
        if (std::abs(a->rect.top() - b->rect.top()) > 0.5)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const PageItem* it : texts)
        out << it->text;
    return out;
}

} // namespace

QStringList PreparedPage::texts() const {
    return itemTexts(items);
}

QStringList clippedTexts(const PreparedPage& page) {
    // Half a tenth of a millimetre: what rounding between points and millimetres leaves.
    constexpr double kHolgura = 0.05;
    QStringList out;
    for (const PageItem& it : page.items) {
        if (it.kind != PageItem::Kind::Text)
            continue;
        const QFontMetricsF fm(it.font, &measureDevice());
        bool cabe = it.lines.size() * it.lineHeight <= it.rect.height() + kHolgura;
        for (const QString& line : it.lines)
            cabe = cabe && pxToMm(fm.horizontalAdvance(line)) <= it.rect.width() + kHolgura;
        if (!cabe)
            out << it.text;
    }
    return out;
}

QStringList PreparedReport::texts() const {
    QStringList out;
    for (const PreparedPage& p : pages)
        out << p.texts();
    return out;
}

PreparedReport prepareReport(const ReportTemplate& tmpl, const ReportData& data, const QDateTime& now) {
    PreparedReport first = Builder(tmpl, data, 1, now).run();
    if (first.pageCount() == 1)
        return first;
    // Texts may show the total of pages, known only now.
    return Builder(tmpl, data, first.pageCount(), now).run();
}

void paintBorder(QPainter& painter, const QRectF& r, int sides) {
    // A whole box as one rectangle, so its corners join.
    if (sides == kAllSides) {
        painter.drawRect(r);
        return;
    }
    if (sides & kLeftSide)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (sides & kTopSide)
        painter.drawLine(r.topLeft(), r.topRight());
    if (sides & kRightSide)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (sides & kBottomSide)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

void paintPage(QPainter& painter, const PreparedPage& page, double k) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    auto px = [k](const QRectF& r) {
        return QRectF(r.left() * k, r.top() * k, r.width() * k, r.height() * k);
    };
    for (const PageItem& it : page.items) {
        const QRectF r = px(it.rect);
        QPen pen(it.color, std::max(0.0, it.thickness * k));
        switch (it.kind) {
        case PageItem::Kind::Line:
            painter.setPen(pen);
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case PageItem::Kind::Frame:
            painter.setPen(pen);
            painter.setBrush(it.fill.isValid() ? QBrush(it.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(r);
            break;
        case PageItem::Kind::Picture: {
            QRectF target = r;
            if (it.keepAspect) {
                QSizeF s = QSizeF(it.picture.size()).scaled(r.size(), Qt::KeepAspectRatio);
                target = QRectF(r.left() + (r.width() - s.width()) / 2,
                                r.top() + (r.height() - s.height()) / 2, s.width(), s.height());
            }
            painter.drawImage(target, it.picture);
            break;
        }
        case PageItem::Kind::Barcode: {
            QFont f(QStringLiteral("Arial"));
            f.setPointSizeF(7);
            painter.setFont(f);
            const double textHeight =
                it.showText && !it.barcode.matrix ? QFontMetricsF(f, painter.device()).height() : 0;
            paintBarcode(painter, it.barcode, r, textHeight);
            break;
        }
        case PageItem::Kind::Text: {
            if (it.fill.isValid())
                painter.fillRect(r, it.fill);
            if (it.border) {
                pen.setColor(it.borderColor.isValid() ? it.borderColor : it.color);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                paintBorder(painter, r, it.borderSides);
            }
            painter.setPen(it.color);
            painter.setFont(it.font);
            const QFontMetricsF fm(it.font, painter.device());
            const double used = it.lines.size() * it.lineHeight * k;
            double top = r.top();
            if (it.vAlign == 1)
                top += (r.height() - used) / 2;
            else if (it.vAlign == 2)
                top += r.height() - used;
            for (int i = 0; i < it.lines.size(); ++i) {
                const QString& line = it.lines[i];
                const double w = fm.horizontalAdvance(line);
                double x = r.left();
                if (it.hAlign == 1)
                    x += (r.width() - w) / 2;
                else if (it.hAlign == 2)
                    x += r.width() - w;
                painter.drawText(QPointF(x, top + (i * it.lineHeight + it.ascent) * k), line);
            }
            break;
        }
        }
    }
    painter.restore();
}

QImage renderPage(const PreparedPage& page, double dpi) {
    const double k = dpi / kMmPerInch;
    // A roll's page grows with its content: a very long one is refused as a picture rather than
    // allocated whole.
    if (page.width * k * page.height * k > kMaxImagePixels)
        throw ReportError(QStringLiteral("La página mide %1 × %2 mm: es demasiado grande para guardarla como "
                                         "imagen; guárdala como PDF.")
                              .arg(std::lround(page.width))
                              .arg(std::lround(page.height)));
    QImage img(std::max(1, static_cast<int>(std::ceil(page.width * k))),
               std::max(1, static_cast<int>(std::ceil(page.height * k))), QImage::Format_RGB32);
    const int dpm = static_cast<int>(std::lround(dpi / kMmPerInch * 1000));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, page, k);
    return img;
}

bool paintPages(QPagedPaintDevice& device, const PreparedReport& report) {
    auto sizeOf = [](const PreparedPage& p) {
        return QPageSize(QSizeF(p.width, p.height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    };
    if (report.pages.empty())
        return true;
    device.setPageSize(sizeOf(report.pages.front()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double k = device.logicalDpiX() / kMmPerInch;
    for (int i = 0; i < report.pageCount(); ++i) {
        if (i > 0) {
            device.setPageSize(sizeOf(report.pages[i]));
            device.newPage();
        }
        paintPage(painter, report.pages[i], k);
    }
    return painter.end();
}

} // namespace platform::report

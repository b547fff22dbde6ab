#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform::report {

// A report template, read from our XML format. Every length is in millimetres.
//
//   <report name="Ticket">
//     <page size="A4|Letter|Roll80|Roll58" width=".." height=".." orientation="landscape"
//           margin="10" margin-left=".." columns="3" column-width="65" column-gap="5"/>
//     <band kind="pageHeader" height="10"> objects </band>
//     <band kind="title" height="20"> … </band>
//     <band kind="groupHeader" dataset="Lines" field="Family" height="6"> … </band>
//     <band kind="data" dataset="Lines" height="5" columns="3" column-width="65" column-gap="5"> … </band>
//     <band kind="groupFooter" dataset="Lines" field="Family" height="6"> … </band>
//     <band kind="static" height="8"> … </band>
//     <band kind="summary" height="10"> … </band>
//     <band kind="pageFooter" height="8"> … </band>
//   </report>
//
// Objects, placed relative to their band:
//   <text x y width height font size bold italic underline align valign wrap grow border
//         border-sides="left top right bottom" border-color color fill
//         visible-if>Total: [Lines."Total"|money]</text>
//     `visible-if` (on a band or an object) is an expression, or text with bracketed ones; it shows
//     what it stands on where it is true (not empty, 0 nor "false"), and where it is false when
//     it begins with "not ".
//     a text's border is `thickness` wide, on the sides named (all four when left out), in
//     `border-color` (the text's colour when left out).
//   <picture x y width height file="logo.png" field='Shop."Logo"' keep-aspect="true"/>
//   <barcode x y width height type="code128|code128b|ean13|ean8|upca|code39|qr"
//            data='[Lines."Code"]' show-text="true"/>
//   <line x1 y1 x2 y2 thickness color/>
//   <frame x y width height thickness color fill/>
//   <chart x y width height type="bar|hbar|line" dataset="Sales" label='[Sales."Day"]'
//          value='Sales."Total"' format="money" title="Sales per day" size="7" fill color/>
//     one bar (or point) per row of the dataset: `label` is text with expressions, `value` an
//     expression; `format` formats the value marks; `fill` is the bars' colour.
//
// Bands other than the page header and footer print in file order; group headers stand just
// before their data band (outermost first) and group footers just after it (innermost first).
// Roll paper (or height="auto") makes one page whose height grows with the content.

enum class BandKind { PageHeader, Title, Static, GroupHeader, Data, GroupFooter, Summary, PageFooter };
enum class ObjectKind { Text, Picture, Barcode, Line, Frame, Chart };
enum class ChartType { Bar, HorizontalBar, Line };

// A text's border sides, combined as flags.
enum BorderSide { kLeftSide = 1, kTopSide = 2, kRightSide = 4, kBottomSide = 8, kAllSides = 15 };
// The sides' names in the template, in the order of their flags.
const QStringList& borderSideNames();

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QRectF rect;     // for a line: from topLeft (x1, y1) to bottomRight (x2, y2)
    QString content; // text with expressions; a barcode's data
    QString file;    // picture file, relative to the template's folder
    QString field;   // picture taken from a field expression
    QString fontFamily = QStringLiteral("Arial");
    double fontSize = 10; // points
    bool bold = false, italic = false, underline = false;
    int hAlign = 0; // 0 left, 1 centre, 2 right
    int vAlign = 0; // 0 top, 1 middle, 2 bottom
    bool wrap = true;
    bool grow = false; // the text's height grows to fit its lines, and its band with it
    bool border = false;
    int borderSides = kAllSides;
    QColor borderColor; // invalid: the text's colour
    QColor color = Qt::black;
    QColor fill; // invalid: transparent
    double thickness = 0.2;
    QString barcodeType;
    bool showText = true;
    bool keepAspect = true;
    ChartType chartType = ChartType::Bar;
    QString dataset;     // a chart's rows
    QString label;       // a chart's category text, per row
    QString value;       // a chart's value expression, per row
    QString valueFormat; // a chart's value marks
    QString title;       // a chart's title
    QString visibleIf;   // an expression; empty, 0 or false hides the object
    int line = 0;        // line of the template file, for error messages
};

struct Band {
    BandKind kind = BandKind::Static;
    double height = 0;
    QString dataset;
    QString field; // group condition: a field of the dataset
    bool startNewPage = false;
    QString visibleIf;
    int columns = 1; // data bands: labels across, then down
    double columnWidth = 0;
    double columnGap = 0;
    std::vector<ReportObject> objects;
    int line = 0;
};

// A data band with the group bands around it.
struct DataSection {
    std::vector<Band> groupHeaders; // outermost first
    Band data;
    std::vector<Band> groupFooters; // innermost first
};

struct BodyEntry {
    bool isSection = false;
    Band band;
    DataSection section;
};

// The largest page side a template may ask for, in millimetres (a roll's growing height aside):
// past it a page costs seconds and gigabytes to lay out and draw.
constexpr double kMaxPageSide = 1200;

struct PageSetup {
    double width = 210, height = 297;
    bool growing = false; // roll paper: one page as tall as its content
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    int columns = 1; // page columns: filled top to bottom, then the next column
    double columnWidth = 0;
    double columnGap = 0;
};

struct ReportTemplate {
    QString name;
    QString folder; // where relative picture files are looked for
    PageSetup page;
    std::optional<Band> pageHeader, pageFooter;
    std::vector<BodyEntry> body;

    // Reads a template file; throws ReportError naming the file and the faulty line.
    static ReportTemplate load(const QString& path);
    static ReportTemplate parse(const QByteArray& xml, const QString& folder = {});
    // The template in the format `parse` reads; parsing it back gives the same template.
    QByteArray toXml() const;
};

// Every band in print order: the page header, the body (groups around their data band), the
// page footer. Pointers into `t`, valid until its bands change.
std::vector<Band*> bandsInOrder(ReportTemplate& t);
std::vector<const Band*> bandsInOrder(const ReportTemplate& t);

} // namespace platform::report

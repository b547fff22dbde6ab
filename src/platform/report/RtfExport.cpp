#include "platform/report/OfficeExport.h"

#include "platform/core/Ansi.h"
#include "platform/report/OfficeParts.h"

#include <QImage>
#include <cmath>

namespace platform::report {

namespace office {

QByteArray rtfText(const QString& s) {
    QByteArray out;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x80) {
            out += static_cast<char>(u);
        } else if (u >= 0x80) {
            const QByteArray ansi = platform::toAnsi(QString(c));
            if (ansi != "?")
                out += "\\'" + ansi.toHex();
            else // signed 16 bits, then the stand-in readers without Unicode show
                out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
        }
    }
    return out;
}

} // namespace office

QByteArray rtfDocument(const PreparedReport& r) {
    using namespace office;
    QStringList fonts;
    QList<QColor> colors;
    for (const PreparedPage& p : r.pages)
        for (const TextBox& b : textBoxes(p)) {
            if (!fonts.contains(b.font.family()))
                fonts << b.font.family();
            if (!colors.contains(b.color))
                colors << b.color;
        }
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i)
        out += "{\\f" + QByteArray::number(i) + "\\fnil " + rtfText(fonts[i]) + ";}";
    out += "}\n{\\colortbl;";
    for (const QColor& c : colors)
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
               QByteArray::number(c.blue()) + ';';
    out += "}\n";
    if (!r.pages.empty())
        out += "\\paperw" + QByteArray::number(twips(r.pages[0].width)) + "\\paperh" +
               QByteArray::number(twips(r.pages[0].height)) + "\\margl0\\margr0\\margt0\\margb0\n";
    for (int i = 0; i < r.pageCount(); ++i) {
        const PreparedPage& p = r.pages[i];
        if (i > 0)
            out += "\\sect";
        out += "\\sectd\\sbkpage\\pgwsxn" + QByteArray::number(twips(p.width)) + "\\pghsxn" +
               QByteArray::number(twips(p.height)) + "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0";
        if (p.width > p.height)
            out += "\\lndscpsxn";
        out += '\n';
        for (const TextBox& b : textBoxes(p)) {
            out += "\\pard\\plain\\phpg\\pvpg\\posx" + QByteArray::number(twips(b.rect.left())) + "\\posy" +
                   QByteArray::number(twips(b.rect.top())) + "\\absw" +
                   QByteArray::number(twips(b.rect.width())) + "\\absh" +
                   QByteArray::number(twips(b.rect.height())) + "\\sb0\\sa0\\sl-" +
                   QByteArray::number(twips(b.lineHeight)) + "\\slmult0" +
                   (b.hAlign == 1   ? "\\qc"
                    : b.hAlign == 2 ? "\\qr"
                                    : "\\ql") +
                   "\\f" + QByteArray::number(fonts.indexOf(b.font.family())) + "\\fs" +
                   QByteArray::number(std::lround(points(b.font) * 2)) + "\\cf" +
                   QByteArray::number(colors.indexOf(b.color) + 1);
            if (b.font.bold())
                out += "\\b";
            if (b.font.italic())
                out += "\\i";
            if (b.font.underline())
                out += "\\ul";
            out += ' ';
            for (int l = 0; l < b.lines.size(); ++l) {
                if (l > 0)
                    out += "\\line ";
                out += rtfText(b.lines[l]);
            }
            out += "\\par\n";
        }
        // Readers anchor frames to the plain paragraph after them: it closes the page and holds
        // the page's picture behind the text.
        out += "\\pard\\plain ";
        const QByteArray png = graphicsPng(p);
        if (!png.isEmpty()) {
            const QImage img = QImage::fromData(png);
            const QByteArray w = QByteArray::number(twips(p.width)), h = QByteArray::number(twips(p.height));
            out += "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright" + w + "\\shpbottom" + h +
                   "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt1"
                   "\\shpz0\\shplid" +
                   QByteArray::number(1025 + i) +
                   "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn fBehindDocument}{\\sv 1}}"
                   "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picw" +
                   QByteArray::number(img.width()) + "\\pich" + QByteArray::number(img.height()) +
                   "\\picwgoal" + w + "\\pichgoal" + h + '\n' + png.toHex() + "}}}}}";
        }
        out += "\\par\n";
    }
    out += "}\n";
    return out;
}

} // namespace platform::report

/*
 * Exports prepared reports to files in each format under test and reads the files back with
 * independent readers, so a writer is not judged by its own code. A template and its data become a
 * prepared report, exportReport writes it into a temporary directory, and embedded Python scripts
 * or ImageMagick report what they found as JSON or text lines. The tests then compare that with
 * the report's page count, cells, painted pixels or literal values. The fixture shares one yearly
 * report; its numbers are chosen so that expected widths, amounts and page counts can be worked
 * out by hand. The machine needs python3 with docx, odf, xlrd and dbf, plus xmllint, unrtf,
 * identify and convert.
 */
#include "platform/core/Clock.h"
#include "platform/report/GifWriter.h"
#include "platform/report/OfficeExport.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ZipWriter.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// Tests depend on this geometry and wording. The bold title sits at the top-left of the page
// header, so with the 10 mm margin its ink is looked for between 10 and 16 mm down. The bar fill
// #9bc61a is searched for pixel by pixel in the GIF, and each data row has exactly three cells.
// Moving or recolouring anything here means changing those checks too.
constexpr const char* kAnual = R"(<report name="Ventas del año">
  <page size="Letter" margin="10"/>
  <band kind="pageHeader" height="10">
    <text x="0" y="0" width="190" height="6" size="9" bold="true">¿Cuánto vendió la tienda? Año [Anio]</text>
    <line x1="0" y1="7" x2="190" y2="7" thickness="0.3"/>
  </band>
  <band kind="title" height="66">
    <chart x="0" y="2" width="150" height="60" type="bar" dataset="Familias" label='[Familias."Nombre"]'
           value='Familias."Total"' format="money" title="Ventas por familia" fill="#9bc61a"/>
  </band>
  <band kind="data" dataset="Ventas" height="7">
    <text x="0" y="0" width="100" height="6">[Ventas."Producto"]</text>
    <text x="110" y="0" width="20" height="6" align="right">[Ventas."Piezas"]</text>
    <text x="140" y="0" width="50" height="6" align="right">[Ventas."Importe"|money]</text>
  </band>
  <band kind="summary" height="10">
    <text x="100" y="2" width="90" height="6" align="right" bold="true">Total: [SUM(Ventas."Importe")|money]</text>
  </band>
  <band kind="pageFooter" height="8">
    <text x="0" y="1" width="190" height="5" size="8" align="center">Página [Page] de [TotalPages]</text>
  </band>
</report>
)";

// Builds the data for the yearly template. Seventy rows of 7 mm plus the 66 mm title band make 556
// mm, while a Letter page has about 241 mm left between header, footer and margins, so the report
// needs three pages. Tests that index the third page rely on this.
ReportData datosAnuales() {
    // The last three columns are not printed by the template. They reach the DBF export, where
    // they exercise a date, a boolean, and names with an accent or more than ten characters.
    Dataset ventas({QStringLiteral("Producto"), QStringLiteral("Piezas"), QStringLiteral("Importe"),
                    QStringLiteral("Fecha"), QStringLiteral("Crédito"), QStringLiteral("Importe del año")});
    // The values fix the DBF field sizes expected later. The longest product, "Piña en almíbar
    // 70", has 18 characters, the largest Piezas is 70, the widest Importe is 1234.50 from row 1,
    // and the last column peaks at 7000. Row 3 has a null there, to see how an empty value is
    // written.
    for (int i = 1; i <= 70; ++i)
        ventas.addRow({QStringLiteral("Piña en almíbar %1").arg(i), i, i == 1 ? 1234.5 : 10.25 * i,
                       QDate(2026, 1, 1).addDays(i), i % 2 == 0, i == 3 ? QVariant() : QVariant(i * 100)});
    // The two totals become the chart's value marks, $400.00 and $250.00. Neither equals an amount
    // of the data rows, which step by 10.25 (246 then 256.25, 399.75 then 410), so a match in a
    // workbook can only come from the chart.
    Dataset familias({QStringLiteral("Nombre"), QStringLiteral("Total")});
    familias.addRow({QStringLiteral("Jalapeños"), 400.0});
    familias.addRow({QStringLiteral("Lácteos"), 250.0});
    ReportData data;
    // Datasets are found by name, so these two names must match the dataset attributes and the
    // bracketed expressions of the template.
    data.setDataset(QStringLiteral("Ventas"), ventas);
    data.setDataset(QStringLiteral("Familias"), familias);
    // Fills [Anio] in the page header, giving the "Año 2026" that the page tests search for.
    data.setVariable(QStringLiteral("Anio"), 2026);
    return data;
}

// Reads a written file with a reader of its format's own (Python's modules for each format, the
// RTF converter) and gives what it found as JSON: pages, texts, cells or the table's fields.
constexpr const char* kLector = R"PY(
import json, re, subprocess, sys, zipfile
import xml.etree.ElementTree as ET
kind, path = sys.argv[1], sys.argv[2]
out = {}
if kind in ("docx", "pptx", "odt", "ods"):
    with zipfile.ZipFile(path) as z:
        assert z.testzip() is None
        names = z.namelist()
        if kind in ("odt", "ods"):
            assert names[0] == "mimetype" and z.getinfo("mimetype").compress_type == zipfile.ZIP_STORED
if kind == "docx":
    import docx
    d = docx.Document(path)
    out["pages"] = len(d.sections)
    out["texts"] = [p.text for p in d.paragraphs]
elif kind == "pptx":
    a = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
    with zipfile.ZipFile(path) as z:
        slides = sorted(n for n in z.namelist() if re.fullmatch(r"ppt/slides/slide\d+\.xml", n))
        pres = ET.fromstring(z.read("ppt/presentation.xml"))
        ids = pres.findall(".//{http://schemas.openxmlformats.org/presentationml/2006/main}sldId")
        assert len(ids) == len(slides)
        out["pages"] = len(slides)
        out["texts"] = ["".join(t.text or "" for t in p.iter(a + "t"))
                        for s in slides for p in ET.fromstring(z.read(s)).iter(a + "p")]
elif kind == "odt":
    from odf.opendocument import load
    from odf import text, teletype
    doc = load(path)
    masters = {s.getAttribute("name") for s in doc.automaticstyles.childNodes
               if s.qname[1] == "style" and s.getAttribute("masterpagename")}
    out["pages"] = sum(1 for p in doc.text.childNodes
                       if p.qname[1] == "p" and p.getAttribute("stylename") in masters)
    out["texts"] = [teletype.extractText(p) for p in doc.getElementsByType(text.P)]
elif kind == "ods":
    from odf.opendocument import load
    from odf import table, teletype
    doc = load(path)
    out["cells"] = [[[c.getAttribute("valuetype"), c.getAttribute("value"), teletype.extractText(c)]
                     for c in r.getElementsByType(table.TableCell)]
                    for r in doc.spreadsheet.getElementsByType(table.TableRow)]
elif kind == "xls":
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    cells = []
    for r in range(sheet.nrows):
        row = []
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
            kind_ = {xlrd.XL_CELL_NUMBER: "float", xlrd.XL_CELL_TEXT: "string"}.get(cell.ctype, "empty")
            row.append([kind_, str(cell.value) if kind_ != "string" else "", cell.value if kind_ == "string" else fmt])
        cells.append(row)
    out["cells"] = cells
elif kind == "html":
    import html.parser
    class Capas(html.parser.HTMLParser):
        def __init__(self):
            super().__init__()
            self.pages, self.texts, self.depth, self.text = 0, [], 0, None
        def handle_starttag(self, tag, attrs):
            if tag != "div":
                return
            self.depth += 1
            if dict(attrs).get("class") == "page":
                self.pages += 1
            elif self.depth == 2:
                self.text = ""
        def handle_startendtag(self, tag, attrs):
            if tag == "br" and self.text is not None:
                self.text += "\n"
        def handle_endtag(self, tag):
            if tag != "div":
                return
            if self.depth == 2 and self.text is not None:
                self.texts.extend(self.text.split("\n"))
                self.text = None
            self.depth -= 1
        def handle_data(self, data):
            if self.text is not None:
                self.text += data
    capas = Capas()
    source = open(path, encoding="utf-8").read()
    assert source.startswith('<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01//EN"')
    capas.feed(source.replace("<br>", "<br/>"))
    out["pages"], out["texts"] = capas.pages, capas.texts
elif kind == "rtf":
    import html
    page = subprocess.run(["unrtf", "--html", "--nopict", path], capture_output=True, check=True).stdout
    page = re.sub(r"<br>|<p>", "\n", page.decode("utf-8"))
    out["texts"] = html.unescape(re.sub(r"<[^>]+>", "", page)).splitlines()
    # The converter keeps no pages: count the sections, one per page.
    out["pages"] = open(path, "rb").read().count(b"\\sectd")
elif kind == "dbf":
    import dbf
    t = dbf.Table(path)
    t.open()
    out["codepage"] = str(t.codepage)
    out["updated"] = str(t.last_update)
    out["fields"] = [[n, chr(t.field_info(n)[0]), t.field_info(n)[1], t.field_info(n)[2]] for n in t.field_names]
    out["rows"] = [[str(v).strip() if v is not None else None for v in rec] for rec in t]
    t.close()
print(json.dumps(out))
)PY";

// Checks a word-processor, presentation or OpenDocument package part by part and gives the
// problems found as JSON. No schema of these formats is installed here, so: every XML part is
// read by xmllint; an OpenXML package has a content type for each part and a root element that
// fits it, relationships that reach existing parts and every part, and no r:id without its
// relationship; an OpenDocument package has its mimetype first and stored, a manifest naming
// exactly its parts, and every element, attribute and text where python3-odf's grammar (made
// from the OpenDocument 1.2 schema) allows it.
constexpr const char* kRevisor = R"PY(import json, posixpath, re, subprocess, sys, zipfile
import xml.etree.ElementTree as ET
kind, path = sys.argv[1], sys.argv[2]
problems = []
def problem(text):
    problems.append(text)
z = zipfile.ZipFile(path)
bad = z.testzip()
if bad:
    problem("zip: " + bad)
names = z.namelist()
if len(set(names)) != len(names):
    problem("zip: a part twice")
parts = {n: z.read(n) for n in names if not n.endswith("/")}
xml = {}
for name, data in parts.items():
    if not re.search(r"\.(xml|rels)$", name):
        continue
    # libxml2's parser, with namespaces checked, reads every XML part.
    lint = subprocess.run(["xmllint", "--noout", "--nonet", "-"], input=data, capture_output=True)
    if lint.returncode != 0:
        problem("xml: " + name + ": " + lint.stderr.decode("utf-8", "replace").strip().splitlines()[0])
        continue
    xml[name] = ET.fromstring(data)

if kind in ("docx", "pptx"):
    CT = "{http://schemas.openxmlformats.org/package/2006/content-types}"
    PR = "{http://schemas.openxmlformats.org/package/2006/relationships}"
    R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
    W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
    P = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
    A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
    ML = "application/vnd.openxmlformats-officedocument."
    roots = {
        "application/vnd.openxmlformats-package.relationships+xml": PR + "Relationships",
        ML + "wordprocessingml.document.main+xml": W + "document",
        ML + "wordprocessingml.styles+xml": W + "styles",
        ML + "wordprocessingml.settings+xml": W + "settings",
        ML + "presentationml.presentation.main+xml": P + "presentation",
        ML + "presentationml.slide+xml": P + "sld",
        ML + "presentationml.slideMaster+xml": P + "sldMaster",
        ML + "presentationml.slideLayout+xml": P + "sldLayout",
        ML + "theme+xml": A + "theme",
        "application/vnd.openxmlformats-package.core-properties+xml":
            "{http://schemas.openxmlformats.org/package/2006/metadata/core-properties}coreProperties",
        ML + "extended-properties+xml":
            "{http://schemas.openxmlformats.org/officeDocument/2006/extended-properties}Properties",
    }
    main = {"docx": ML + "wordprocessingml.document.main+xml",
            "pptx": ML + "presentationml.presentation.main+xml"}[kind]
    types = xml.get("[Content_Types].xml")
    if types is None or types.tag != CT + "Types":
        problem("[Content_Types].xml missing")
        types = ET.Element(CT + "Types")
    defaults = {d.get("Extension").lower(): d.get("ContentType") for d in types.findall(CT + "Default")}
    overrides = {}
    for o in types.findall(CT + "Override"):
        name = o.get("PartName")
        if not name.startswith("/") or name[1:] not in parts:
            problem("content type of a missing part: " + name)
        if name[1:] in overrides:
            problem("content type twice: " + name)
        overrides[name[1:]] = o.get("ContentType")
    def type_of(name):
        base = posixpath.basename(name)
        return overrides.get(name) or ("." in base and defaults.get(base.rsplit(".", 1)[1].lower()))
    for name in parts:
        if name == "[Content_Types].xml":
            continue
        t = type_of(name)
        if not t:
            problem("no content type: " + name)
        elif name in xml and not t.startswith("image/"):
            if t not in roots:
                problem("unknown content type " + t + ": " + name)
            elif xml[name].tag != roots[t]:
                problem("root " + xml[name].tag + " for " + t + ": " + name)
        elif not t.startswith("image/"):
            problem("a part of type " + t + " that is not XML: " + name)
    # Relationships: each from a part that exists, ids unique, internal targets present; every
    # r:id of a part names one of its relationships; every part is reached from the package.
    reached, todo = set(), [""]
    while todo:
        source = todo.pop()
        folder, base = posixpath.split(source)
        rels_name = posixpath.join(folder, "_rels", base + ".rels")
        ids = set()
        rels = xml.get(rels_name)
        if rels is not None:
            reached.add(rels_name)
            for rel in rels.findall(PR + "Relationship"):
                rid, target = rel.get("Id"), rel.get("Target")
                if rid in ids:
                    problem("relationship id twice in " + rels_name + ": " + rid)
                ids.add(rid)
                if not re.match(r"https?://", rel.get("Type") or ""):
                    problem("relationship without a type in " + rels_name + ": " + rid)
                if rel.get("TargetMode") == "External":
                    continue
                full = posixpath.normpath(target[1:] if target.startswith("/") else posixpath.join(folder, target))
                if full not in parts:
                    problem("relationship to a missing part in " + rels_name + ": " + target)
                    continue
                if rel.get("Type").endswith("/officeDocument") and type_of(full) != main:
                    problem("main part of type " + str(type_of(full)))
                if full not in reached:
                    reached.add(full)
                    todo.append(full)
        if source in xml:
            for e in xml[source].iter():
                for attr in (R + "id", R + "embed", R + "link"):
                    if e.get(attr) is not None and e.get(attr) not in ids:
                        problem("no relationship " + e.get(attr) + " for " + source)
    for name in parts:
        if name != "[Content_Types].xml" and name not in reached:
            problem("part reached by no relationship: " + name)
    if not any(type_of(n) == main for n in reached):
        problem("no main part")
else:
    import odf.grammar as g
    from odf.namespaces import MANIFESTNS, OFFICENS
    expected = {"odt": "application/vnd.oasis.opendocument.text",
                "ods": "application/vnd.oasis.opendocument.spreadsheet"}[kind]
    info = z.infolist()
    if not info or info[0].filename != "mimetype" or info[0].compress_type != zipfile.ZIP_STORED \
            or info[0].extra:
        problem("mimetype is not the first part, stored")
    if parts.get("mimetype") != expected.encode():
        problem("mimetype: " + repr(parts.get("mimetype")))
    M = "{" + MANIFESTNS + "}"
    manifest = xml.get("META-INF/manifest.xml")
    listed = {}
    if manifest is None or manifest.tag != M + "manifest":
        problem("META-INF/manifest.xml missing")
    else:
        for e in manifest.findall(M + "file-entry"):
            listed[e.get(M + "full-path")] = e.get(M + "media-type")
    if listed.get("/") != expected:
        problem("manifest's document type: " + str(listed.get("/")))
    for name in listed:
        if name != "/" and not name.endswith("/") and name not in parts:
            problem("manifest names a missing part: " + name)
    for name in parts:
        if name not in ("mimetype", "META-INF/manifest.xml") and name not in listed:
            problem("part not in the manifest: " + name)
    roots = {"content.xml": "document-content", "styles.xml": "document-styles",
             "meta.xml": "document-meta", "settings.xml": "document-settings"}
    for name, root in roots.items():
        if name in xml and xml[name].tag != "{" + OFFICENS + "}" + root:
            problem("root of " + name + ": " + xml[name].tag)
    if "content.xml" not in xml:
        problem("content.xml missing")
    known = {ns for ns, _ in g.allowed_children} | {ns for ns, _ in g.allowed_attributes}
    # The grammar misses the manifest's version, which OpenDocument 1.2 asks of its root.
    extra = {(MANIFESTNS, "manifest"): ((MANIFESTNS, "version"),)}
    def qn(tag):
        return tuple(tag[1:].split("}", 1)) if tag.startswith("{") else ("", tag)
    # The grammar the OpenDocument schema gives: which elements each element may hold, which
    # attributes it may and must carry, which may hold text.
    def check(name, e):
        q = qn(e.tag)
        if q[0] not in known:
            problem(name + ": element outside the format: " + e.tag)
            return
        if q not in g.allowed_children:
            problem(name + ": unknown element " + e.tag)
            return
        allowed = g.allowed_children.get(q)
        attrs = g.allowed_attributes.get(q)
        if attrs is not None:
            attrs = tuple(attrs) + extra.get(q, ())
        for a in e.attrib:
            aq = qn(a)
            if attrs is not None and aq not in attrs:
                problem(name + ": attribute " + a + " not allowed on " + e.tag)
        for a in tuple(g.required_attributes.get(q) or ()) + extra.get(q, ()):
            if "{%s}%s" % a not in e.attrib:
                problem(name + ": " + e.tag + " lacks " + "{%s}%s" % a)
        if (e.text or "").strip() and q not in g.allows_text:
            problem(name + ": text in " + e.tag)
        for c in e:
            if allowed is not None and qn(c.tag) not in allowed:
                problem(name + ": " + c.tag + " inside " + e.tag)
            if (c.tail or "").strip() and q not in g.allows_text:
                problem(name + ": text in " + e.tag)
            check(name, c)
    for name, root in xml.items():
        check(name, root)
print(json.dumps({"parts": len(parts), "problems": problems}))
)PY";

// Runs an embedded Python script with the file's kind and path as its two arguments and parses its
// standard output as one JSON object. A script that fails marks the test as failed here but still
// returns, with an empty object when nothing was printed, so callers see missing keys rather than
// an exception.
QJsonObject correr(const char* guion, const QString& tipo, const QString& ruta) {
    // The system's interpreter, where Debian puts the readers, whatever PATH prefers.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStringLiteral("python3");
    // The arguments go as a list, without a shell, so the script's quotes and line breaks and any
    // spaces in the path need no escaping. With -c, the script sees the kind as sys.argv[1] and
    // the path as sys.argv[2].
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(guion), tipo, ruta});
    // Minus one waits without a time limit, since loading the Python modules may take longer than
    // QProcess's default. The result is false if the interpreter could not start. EXPECT is used
    // because googletest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(p.waitForFinished(-1));
    // The scripts use assert for their own checks, so a non-zero exit can mean a bad file as well
    // as a missing module. The traceback on standard error tells which.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Runs the package checker and keeps just its list of problems. A checker that crashed also yields
// an empty list, so an empty result means "no problems" only together with the exit code check in
// correr.
QStringList problemasDelPaquete(const QString& tipo, const QString& ruta) {
    QStringList problemas;
    for (const QJsonValue& v : correr(kRevisor, tipo, ruta).value(QStringLiteral("problems")).toArray())
        problemas << v.toString();
    return problemas;
}

// Reads a file back with the script that has one branch per kind. Callers pass the file extension
// as the kind, so it must match a branch: an unknown kind does not fail, it prints an empty
// object. Page formats fill "pages" and "texts", workbooks "cells", and dbf its fields and rows.
QJsonObject leer(const QString& tipo, const QString& ruta) {
    return correr(kLector, tipo, ruta);
}

// Turns the "texts" array into strings. A missing key counts as an empty list, so a reader that
// found nothing shows up as a missing text in the caller's checks.
QStringList textos(const QJsonObject& o) {
    QStringList t;
    for (const QJsonValue& v : o.value(QStringLiteral("texts")).toArray())
        t << v.toString();
    return t;
}

// Gives each test its own temporary directory and its own prepared yearly report, because
// googletest builds a new fixture object per test. Files from one test therefore can't be picked
// up by another, even where the names are equal.
class Exportaciones : public ::testing::Test {
protected:
    // Deleted with its contents when the fixture object goes away, so tests leave their files
    // behind without cleaning up.
    QTemporaryDir dir;
    // Prepared once per test and const, so when a test loops over formats every export starts from
    // the same pages.
    const PreparedReport r = prepareReport(ReportTemplate::parse(kAnual), datosAnuales());
};

// Each page-like format gives one page (or slide) per page of the preview, with the texts as
// the preview shows them: accents, amounts and the chart's title and labels.
TEST_F(Exportaciones, CadaPaginaConSusTextos) {
    // The third page is needed below for the text "Página 3 de". Stopping here tells a layout
    // change apart from an export failure.
    ASSERT_GE(r.pageCount(), 3);
    // The formats whose reader can count pages. Each has its own evidence: sections in DOCX, slide
    // parts in PPTX, paragraphs whose style starts a master page in ODT, "\sectd" marks in RTF and
    // div elements of class "page" in HTML.
    for (ExportFormat f : {ExportFormat::Docx, ExportFormat::Pptx, ExportFormat::Odt, ExportFormat::Rtf,
                           ExportFormat::Html4}) {
        // The extension serves both as the file's suffix and as the kind that picks the reader's
        // branch.
        const QString tipo = extensionOf(f);
        SCOPED_TRACE(tipo.toStdString());
        ASSERT_TRUE(canExport(f));
        const QString ruta = dir.filePath(QStringLiteral("anual.") + tipo);
        // These formats write a single file, so the returned list must hold exactly the requested
        // path. It is an ASSERT because reading a file that was not written would only add
        // confusing failures.
        ASSERT_EQ(exportReport(r, f, ruta), QStringList{ruta});
        // No partial file with this suffix may remain beside the result once the export has
        // returned.
        EXPECT_FALSE(QFile::exists(ruta + QStringLiteral(".part")));
        const QJsonObject o = leer(tipo, ruta);
        // Compared with the prepared report rather than a fixed number, so a change of layout does
        // not break the test as long as both sides agree.
        EXPECT_EQ(o.value(QStringLiteral("pages")).toInt(), r.pageCount());
        // Joined by line breaks, so an expected phrase has to lie inside one paragraph or line and
        // can't be matched across two.
        const QString todo = textos(o).join(u'\n');
        // The samples cover different paths: a variable in the header, the first and last data
        // rows, a formatted amount, the chart's title, label and value, and the page number. The
        // last one stops before the total, so it holds for any page count from three up.
        for (const char* t :
             {"¿Cuánto vendió la tienda? Año 2026", "Piña en almíbar 1", "$1,234.50", "Piña en almíbar 70",
              "Ventas por familia", "Jalapeños", "$400.00", "Página 3 de"})
            EXPECT_TRUE(todo.contains(QString::fromUtf8(t))) << t << "\n" << todo.left(2000).toStdString();
    }
}

// What ImageMagick (a GIF decoder of its own, not giflib) finds in the files: a line
// "name format width height frames-of-its-file" per frame.
QStringList identificar(const QStringList& rutas) {
    // Passes all paths to one identify run, which prints the files in the order given. Callers
    // rely on that order to match line i with page i.
    QProcess identify;
    // The format ends in a line break because identify adds none by itself, and without it the
    // answers would run together. A Letter page at 150 dots per inch should read "anual.gif GIF
    // 1275 1650 1", from 8.5 × 150 and 11 × 150.
    identify.start(QStringLiteral("identify"),
                   QStringList{QStringLiteral("-format"), QStringLiteral("%f %m %w %h %n\n")} + rutas);
    EXPECT_TRUE(identify.waitForFinished(-1));
    EXPECT_EQ(identify.exitCode(), 0) << identify.readAllStandardError().toStdString();
    // Dropping empty parts removes the piece after the final line break, so the list has one entry
    // per frame and its size can be compared with the number of files.
    return QString::fromUtf8(identify.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// A file's first frame as ImageMagick decodes it.
QImage decodificar(const QString& ruta) {
    // Decodes through a pipe instead of a second file, which would show up in the tests that list
    // the directory.
    QProcess convert;
    // The "[0]" suffix selects the first frame. PPM is plain RGB without palette or transparency,
    // so what comes back is the colour ImageMagick decoded and nothing added by another lossy
    // step.
    convert.start(QStringLiteral("convert"), {ruta + QStringLiteral("[0]"), QStringLiteral("ppm:-")});
    EXPECT_TRUE(convert.waitForFinished(-1));
    EXPECT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    // The fixed 32-bit format lets callers read scan lines as QRgb and compare whole pixels with
    // ==. If the conversion failed the image is null, and the caller's size check catches it.
    return QImage::fromData(convert.readAllStandardOutput(), "PPM").convertToFormat(QImage::Format_RGB32);
}

// One GIF per page, named as the other image exports name them, each the page as the preview
// paints it: the paper white, the text dark where it is dark, the chart's colour kept.
TEST_F(Exportaciones, GifUnaImagenPorPagina) {
    // Stops early if this build can't write GIF, so the rest does not fail for that reason.
    ASSERT_TRUE(canExport(ExportFormat::Gif));
    ASSERT_GE(r.pageCount(), 3);
    const QString ruta = dir.filePath(QStringLiteral("anual.gif"));
    // Unlike the document formats, this returns one path per page, in page order. The loops below
    // use the same index for a page, its file and its identify line.
    const QStringList archivos = exportReport(r, ExportFormat::Gif, ruta);
    ASSERT_EQ(archivos.size(), r.pageCount());
    EXPECT_EQ(archivos[0], ruta);
    // Page one keeps the requested name and page n gets "_n" before the extension, so index 2 is
    // page 3 and "anual_3.gif".
    EXPECT_EQ(archivos[2], dir.filePath(QStringLiteral("anual_3.gif")));
    // Nothing else is left beside them (no temporary file).
    QStringList nombres;
    for (const QString& a : archivos)
        nombres << QFileInfo(a).fileName();
    // The directory is listed by name and compared with the page order. These agree while there
    // are fewer than ten pages: "anual.gif" sorts before "anual_2.gif", but "anual_10.gif" would
    // sort before "anual_2.gif".
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), nombres);

    const QStringList cuadros = identificar(archivos);
    // As identify prints a line per frame, equal sizes also mean that no file holds more than one
    // frame.
    ASSERT_EQ(cuadros.size(), r.pageCount()) << cuadros.join(u'|').toStdString();
    QImage primera;
    for (int i = 0; i < r.pageCount(); ++i) {
        SCOPED_TRACE(i + 1);
        // The reference is painted here at 150 dots per inch, the resolution the GIF export must
        // use. With any other value the sizes differ and the comparison stops before the pixels.
        const QImage pintada = renderPage(r.pages[i], 150).convertToFormat(QImage::Format_RGB32);
        // The trailing 1 is the frame count. Width and height come from the painted page, so the
        // expected line follows the template's page size.
        EXPECT_EQ(
            cuadros[i],
            QStringLiteral("%1 GIF %2 %3 1").arg(nombres[i]).arg(pintada.width()).arg(pintada.height()));
        const QImage gif = decodificar(archivos[i]);
        // Needed before the pixel loops: they take their bounds from the GIF but index both
        // images, so a smaller painted page would be read past its end.
        ASSERT_EQ(gif.size(), pintada.size());
        // The first page holds the header title and the chart, and is kept for the two colour
        // checks after the loop.
        if (i == 0)
            primera = gif;

        // Pixel by pixel: every dark pixel of the painted page is dark, the paper exactly white.
        qint64 oscuros = 0, diferencia = 0;
        // Positions are collected instead of asserted one by one, so a bad page gives one failure
        // with the number of wrong pixels and the first of them, not thousands of messages.
        QList<QPoint> aclarados, manchados;
        for (int y = 0; y < gif.height(); ++y) {
            // Reading a line as QRgb is valid only because both images were converted to RGB32,
            // with four bytes per pixel.
            const auto* p = reinterpret_cast<const QRgb*>(pintada.constScanLine(y));
            const auto* g = reinterpret_cast<const QRgb*>(gif.constScanLine(y));
            for (int x = 0; x < gif.width(); ++x) {
                // Adds up the grey difference of every pixel. This sum catches an overall drift in
                // tone that the two strict checks, on dark and on white pixels, would let through.
                diferencia += std::abs(qGray(p[x]) - qGray(g[x]));
                // The two thresholds leave a gap for the palette's rounding. A pixel painted at
                // grey 90 may come back as 120, but at 128 or more it counts as faded text.
                if (qGray(p[x]) < 96) {
                    ++oscuros;
                    if (qGray(g[x]) >= 128)
                        aclarados << QPoint(x, y);
                }
                // White needs an exact match, unlike the dark pixels, since even a slight tint or
                // a stray dithered dot would show on paper. The sum of 765 is reached only when
                // all three channels are 255.
                if (qRed(p[x]) + qGreen(p[x]) + qBlue(p[x]) == 3 * 255 && g[x] != p[x])
                    manchados << QPoint(x, y);
            }
        }
        // Makes sure there was something to compare. On a blank page the dark check would pass
        // without having looked at a single pixel.
        EXPECT_GT(oscuros, 1000);
        EXPECT_TRUE(aclarados.isEmpty())
            << aclarados.size() << " desde " << aclarados.value(0).x() << "," << aclarados.value(0).y();
        EXPECT_TRUE(manchados.isEmpty())
            << manchados.size() << " desde " << manchados.value(0).x() << "," << manchados.value(0).y();
        // The mean grey error must stay under 2 levels out of 255. For a page of 1275 × 1650
        // pixels that allows a total of about 4.2 million.
        EXPECT_LT(static_cast<double>(diferencia) / (gif.width() * gif.height()), 2.0);
    }

    // The page header's bold title (10 mm from the top-left corner, 6 mm high) is mostly ink.
    const double k = 150 / 25.4;
    // At k ≈ 5.906 pixels per mm the window runs from pixel 59 to 94 down and from 59 to 354
    // across, which is 35 × 295 = 10325 pixels. The test asks for over 1000 dark ones, about a
    // tenth of the window.
    int tinta = 0;
    for (int y = static_cast<int>(10 * k); y < static_cast<int>(16 * k); ++y)
        for (int x = static_cast<int>(10 * k); x < static_cast<int>(60 * k); ++x)
            tinta += qGray(primera.pixel(x, y)) < 64;
    EXPECT_GT(tinta, 1000);
    // The chart's bars keep their green within a step of the palette.
    const QImage pintada = renderPage(r.pages[0], 150).convertToFormat(QImage::Format_RGB32);
    // Counts the pixels that were compared, because the loop checks nothing where the exact fill
    // colour is absent.
    int verdes = 0;
    // The painted page says where to look. Only pixels with exactly the template's fill are used,
    // which leaves out blended edges, whose colour depends on the neighbouring pixel.
    for (int y = 0; y < pintada.height(); ++y)
        for (int x = 0; x < pintada.width(); ++x)
            if (pintada.pixel(x, y) == qRgb(0x9b, 0xc6, 0x1a)) {
                ++verdes;
                const QColor g = primera.pixelColor(x, y);
                // A tolerance of 12 per channel allows for the nearest palette entry: red 155 may
                // come back as 143 to 167. ASSERT leaves the test at the first bad pixel, so a
                // wrong colour does not report every pixel of a bar.
                ASSERT_NEAR(g.red(), 0x9b, 12);
                ASSERT_NEAR(g.green(), 0xc6, 12);
                ASSERT_NEAR(g.blue(), 0x1a, 12);
            }
    // Fails if the bars were not painted in that colour at all, for example after a change of the
    // template's fill, when the loop above would have passed without a comparison.
    EXPECT_GT(verdes, 1000);
}

// A GIF holds up to 65535 pixels a side: a picture at the limit is written whole, one pixel past
// it is refused rather than cut short. Qt's own GIF reader reads it back (ImageMagick's limits
// stop short of the format's).
TEST_F(Exportaciones, GifHastaElLadoMayorDelFormato) {
    // GIF stores each side in 16 bits, so 65535 is the last size that fits and 65536 would wrap to
    // 0. Both directions are tried because width and height are separate fields. The other side is
    // 1 pixel, which keeps these images small.
    const struct {
        int ancho, alto;
        bool cabe;
    } casos[] = {{65535, 1, true}, {1, 65535, true}, {65536, 1, false}, {1, 65536, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.ancho) + "x" + std::to_string(c.alto));
        QImage imagen(c.ancho, c.alto, QImage::Format_RGB32);
        imagen.fill(Qt::white);
        // One black pixel in the last corner of a white picture. If the writer lost the end of the
        // row or the last rows, this pixel would come back white.
        imagen.setPixel(c.ancho - 1, c.alto - 1, qRgb(0, 0, 0));
        if (!c.cabe) {
            // The refusal has to be a ReportError, the type the export reports its failures with.
            // Another exception type fails the test too.
            EXPECT_THROW(gifImage(imagen), ReportError);
            continue;
        }
        // QBuffer works on this array through a pointer and does not copy it, so the array must be
        // declared first and stay alive until the reader has finished.
        QByteArray bytes = gifImage(imagen);
        QBuffer buffer(&bytes);
        QImageReader lector(&buffer);
        // The reader is given no format name, so this answer comes from looking at the bytes and
        // shows that the header is recognised.
        EXPECT_EQ(lector.format(), QByteArray("gif"));
        const QImage leida = lector.read().convertToFormat(QImage::Format_RGB32);
        // A failed read gives a null image with an empty size. This catches it with the reader's
        // own message, before pixels of a missing image are asked for.
        ASSERT_EQ(leida.size(), QSize(c.ancho, c.alto)) << lector.errorString().toStdString();
        EXPECT_EQ(leida.pixel(0, 0), qRgb(255, 255, 255));
        EXPECT_EQ(leida.pixel(c.ancho - 1, c.alto - 1), qRgb(0, 0, 0));
    }
}

// A page larger than a GIF can hold is refused before anything is painted or written: the file
// already there stays as it was.
TEST_F(Exportaciones, GifDeUnaPaginaDemasiadoGrandeNoEscribeNada) {
    // At 150 dots per inch 12000 mm is 12000 / 25.4 × 150 ≈ 70866 pixels, over the 65535 a side
    // can have, while 58 mm is about 343. The limit lies near 11097 mm. Each direction has its own
    // message, as the text names width before height.
    const struct {
        double ancho, alto;
        const char* mensaje;
    } casos[] = {
        {58, 12000,
         "La página mide 58 × 12000 mm: es demasiado grande para guardarla como GIF; guárdala como PDF."},
        {12000, 58,
         "La página mide 12000 × 58 mm: es demasiado grande para guardarla como GIF; guárdala como PDF."},
    };
    const QString ruta = dir.filePath(QStringLiteral("rollo.gif"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        {
            // Puts a known old file at the target path. The braces close it before the export
            // runs, so its content is on disk and no open handle gets in the way. It is written
            // again for each case.
            QFile viejo(ruta);
            ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
            viejo.write("viejo");
        }
        PreparedReport rollo;
        // The oversized page comes second on purpose. An export that checked each page just before
        // writing it would already have replaced the old file with page one, so the test passes
        // only if all pages are checked first.
        rollo.pages = {PreparedPage{}, PreparedPage{c.ancho, c.alto, {}}};
        try {
            exportReport(rollo, ExportFormat::Gif, ruta);
            // Reached only when no exception came. Without this line a silent success would leave
            // the message unchecked.
            ADD_FAILURE() << "se escribió un GIF imposible";
        } catch (const ReportError& e) {
            // The full message is compared because the user sees it: it has to name the page's
            // size and point to a format that can hold it.
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensaje));
        }
        QFile viejo(ruta);
        ASSERT_TRUE(viejo.open(QIODevice::ReadOnly));
        // The old bytes show that the target was neither replaced nor emptied by opening it for
        // writing.
        EXPECT_EQ(viejo.readAll(), QByteArray("viejo"));
        // No other file may be left either, be it a numbered page or a temporary one.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("rollo.gif")});
    }
}

// Every part of the packages passes the check: the several pages, accents, amounts and the
// chart's picture of the yearly report.
TEST_F(Exportaciones, PaquetesSinFaltasParteAParte) {
    // The four zip-based formats the checker knows. It picks the OpenXML or the OpenDocument rules
    // by the kind, which is again the file extension.
    for (ExportFormat f : {ExportFormat::Docx, ExportFormat::Pptx, ExportFormat::Odt, ExportFormat::Ods}) {
        const QString tipo = extensionOf(f);
        SCOPED_TRACE(tipo.toStdString());
        const QString ruta = dir.filePath(QStringLiteral("anual.") + tipo);
        ASSERT_EQ(exportReport(r, f, ruta), QStringList{ruta});
        // Calls correr directly instead of problemasDelPaquete because the number of parts is
        // needed as well.
        const QJsonObject o = correr(kRevisor, tipo, ruta);
        // Protects against an empty answer: a script that printed nothing has no "parts", which
        // reads as 0, and its missing "problems" would otherwise look like a package without
        // faults.
        EXPECT_GE(o.value(QStringLiteral("parts")).toInt(), 3);
        EXPECT_EQ(o.value(QStringLiteral("problems")).toArray(), QJsonArray())
            << QJsonDocument(o).toJson().toStdString();
    }
}

// The check sees what a reader would refuse: a small sound package of each kind passes, and each
// fault put in one is named.
TEST_F(Exportaciones, ElRevisorDePaquetesVeCadaFalta) {
    // Content types for the smallest DOCX that passes. Relationship files and PNG pictures get
    // theirs by extension, and the document by an explicit entry. No default exists for gif, and
    // one of the cases uses that.
    const QByteArray tipos =
        R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="png" ContentType="image/png"/>)"
        R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>)";
    // The package's entry point. The checker starts from here and follows the targets, so any part
    // not reachable from this relationship is reported.
    const QByteArray raiz =
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)";
    // The target is relative to the folder of the part that owns the relationship, so
    // "media/a.png" under word/document.xml means "word/media/a.png".
    const QByteArray relImagen =
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/a.png"/></Relationships>)";
    // The r:embed value must equal the Id in the document's relationships. The element that
    // carries it belongs to an invented namespace, which is accepted because for DOCX the checker
    // looks at root elements and r: attributes, not at the grammar inside.
    const QByteArray documento =
        R"(<?xml version="1.0"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><w:body><w:p><w:r>)"
        R"(<w:drawing><x r:embed="rId7" xmlns="urn:x"/></w:drawing></w:r></w:p></w:body></w:document>)";
    // Lists the document itself as "/" and its content, but neither the mimetype nor this
    // manifest, the two parts the checker exempts from being listed. The version on the root is
    // required by the checker as well.
    const QByteArray manifiesto =
        R"(<?xml version="1.0"?><manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">)"
        R"(<manifest:file-entry manifest:full-path="/" manifest:version="1.2" manifest:media-type="application/vnd.oasis.opendocument.text"/>)"
        R"(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/></manifest:manifest>)";
    // Wraps a fragment in a complete ODT content.xml, so that a case differs from the sound one
    // only in what stands directly inside office:text.
    const auto contenido = [](const char* cuerpo) -> QByteArray {
        return QByteArray(
                   R"(<?xml version="1.0"?><office:document-content )"
                   R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
                   R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" )"
                   R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" office:version="1.2">)"
                   R"(<office:body><office:text>)") +
               cuerpo + "</office:text></office:body></office:document-content>";
    };
    // Compared byte for byte with the expected type, so it must not end in a line break.
    const QByteArray mime = "application/vnd.oasis.opendocument.text";
    // Not a complete picture, and it need not be: for parts typed as images the checker looks at
    // the content type and the relationships, not at the bytes.
    const QByteArray png = "\x89PNG";
    using Partes = std::vector<std::tuple<QString, QByteArray, bool>>;
    // Each entry is a part's name, its bytes and whether it is stored without compression. The
    // entries go into the zip in this order.
    const Partes docx = {{QStringLiteral("[Content_Types].xml"), tipos, false},
                         {QStringLiteral("_rels/.rels"), raiz, false},
                         {QStringLiteral("word/_rels/document.xml.rels"), relImagen, false},
                         {QStringLiteral("word/document.xml"), documento, false},
                         {QStringLiteral("word/media/a.png"), png, false}};
    // The mimetype has to stay first and be the one stored part, since the checker looks at
    // exactly the first entry of the archive.
    const Partes odt = {{QStringLiteral("mimetype"), mime, true},
                        {QStringLiteral("content.xml"), contenido("<text:p>Hola</text:p>"), false},
                        {QStringLiteral("META-INF/manifest.xml"), manifiesto, false}};
    // Returns a changed copy: an existing part gets new bytes in its place, and an unknown name is
    // added at the end, compressed. The list is taken by value, so the sound packages stay intact
    // for the other cases.
    const auto cambia = [](Partes partes, const QString& nombre, const QByteArray& por) {
        for (auto& [n, bytes, guardado] : partes)
            if (n == nombre)
                bytes = por;
        // Runs after the replacement loop, so a part that was just replaced is found here and not
        // added a second time.
        if (std::none_of(partes.begin(), partes.end(),
                         [&](const auto& p) { return std::get<0>(p) == nombre; }))
            partes.emplace_back(nombre, por, false);
        return partes;
    };
    // Returns a copy without the named part but leaves every reference to it in place, which is
    // what makes the missing-part cases.
    const auto sin = [](Partes partes, const QString& nombre) {
        std::erase_if(partes, [&](const auto& p) { return std::get<0>(p) == nombre; });
        return partes;
    };
    // The expected text is one fragment among possibly several problems: removing
    // word/document.xml breaks both its content type and its relationship. Chopping 12 bytes off
    // the document leaves only the "<" of its 13-character closing tag, so it no longer parses.
    // Swapping w:document for w:styles changes both tags, so the XML stays well formed and only
    // the root is wrong.
    const struct {
        const char* caso;
        const char* tipo;
        Partes partes;
        const char* problema; // empty: none
    } casos[] = {
        {"docx sano", "docx", docx, ""},
        {"parte sin tipo", "docx", cambia(docx, QStringLiteral("word/media/b.gif"), "GIF89a"),
         "no content type: word/media/b.gif"},
        {"tipo de una parte que falta", "docx", sin(docx, QStringLiteral("word/document.xml")),
         "content type of a missing part: /word/document.xml"},
        {"relación a una parte que falta", "docx", sin(docx, QStringLiteral("word/media/a.png")),
         "relationship to a missing part in word/_rels/document.xml.rels: media/a.png"},
        {"r:embed sin relación", "docx", sin(docx, QStringLiteral("word/_rels/document.xml.rels")),
         "no relationship rId7 for word/document.xml"},
        {"parte suelta", "docx", cambia(docx, QStringLiteral("word/media/c.png"), png),
         "part reached by no relationship: word/media/c.png"},
        {"XML roto", "docx", cambia(docx, QStringLiteral("word/document.xml"), documento.chopped(12)),
         "xml: word/document.xml"},
        {"raíz equivocada", "docx",
         cambia(docx, QStringLiteral("word/document.xml"),
                QByteArray(documento).replace("w:document", "w:styles")),
         "root {http://schemas.openxmlformats.org/wordprocessingml/2006/main}styles"},
        {"odt sano", "odt", odt, ""},
        {"mimetype comprimido", "odt",
         [&] {
             // Copies the sound ODT and flips only the stored flag of its first part. Bytes and
             // order stay the same, so compression is the only difference.
             Partes p = odt;
             std::get<2>(p[0]) = false;
             return p;
         }(),
         "mimetype is not the first part, stored"},
        {"parte fuera del manifiesto", "odt", cambia(odt, QStringLiteral("styles.xml"), "<x/>"),
         "part not in the manifest: styles.xml"},
        {"manifiesto con una parte que falta", "odt", sin(odt, QStringLiteral("content.xml")),
         "manifest names a missing part: content.xml"},
        {"elemento donde no cabe", "odt",
         cambia(odt, QStringLiteral("content.xml"), contenido("<table:table-cell/>")),
         "content.xml: {urn:oasis:names:tc:opendocument:xmlns:table:1.0}table-cell inside "
         "{urn:oasis:names:tc:opendocument:xmlns:office:1.0}text"},
        {"atributo desconocido", "odt",
         cambia(odt, QStringLiteral("content.xml"), contenido(R"(<text:p text:tamano="3">Hola</text:p>)")),
         "content.xml: attribute {urn:oasis:names:tc:opendocument:xmlns:text:1.0}tamano not allowed on "
         "{urn:oasis:names:tc:opendocument:xmlns:text:1.0}p"},
        {"texto donde no cabe", "odt", cambia(odt, QStringLiteral("content.xml"), contenido("Hola")),
         "content.xml: text in {urn:oasis:names:tc:opendocument:xmlns:office:1.0}text"},
        {"atributo obligatorio", "odt",
         cambia(odt, QStringLiteral("content.xml"), contenido("<text:h>Hola</text:h>")),
         "lacks {urn:oasis:names:tc:opendocument:xmlns:text:1.0}outline-level"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString ruta = dir.filePath(QStringLiteral("caso.") + QString::fromLatin1(c.tipo));
        // Cases of one kind share a file name. Removing the earlier file first means a package
        // that failed to be written can't be hidden by the one before it.
        QFile::remove(ruta);
        {
            // The writer lives in its own block and is closed before the checker starts, because a
            // zip's directory is written last and another process needs the complete file.
            ZipWriter zip(ruta);
            for (const auto& [nombre, bytes, guardado] : c.partes)
                zip.add(nombre, bytes, guardado);
            zip.close();
        }
        const QStringList problemas = problemasDelPaquete(QString::fromLatin1(c.tipo), ruta);
        // An empty expectation marks a sound package, where the whole list must be empty. Without
        // these cases a checker that complained about everything would pass the others.
        if (*c.problema == 0) {
            EXPECT_EQ(problemas, QStringList());
            continue;
        }
        const QString esperado = QString::fromUtf8(c.problema);
        // Looks for the fragment in any of the problems, as the order and number of the others
        // don't matter. On failure all of them are printed beside the expected one.
        EXPECT_TRUE(std::any_of(problemas.begin(), problemas.end(),
                                [&](const QString& p) { return p.contains(esperado); }))
            << esperado.toStdString() << "\n"
            << problemas.join(u'\n').toStdString();
    }
}

// The workbooks hold the rows of the pages as cells; amounts are numbers (shown as money),
// texts keep their accents.
TEST_F(Exportaciones, LibrosConLasCeldasDeLasPaginas) {
    for (ExportFormat f : {ExportFormat::Xls, ExportFormat::Ods}) {
        const QString tipo = extensionOf(f);
        SCOPED_TRACE(tipo.toStdString());
        const QString ruta = dir.filePath(QStringLiteral("anual.") + tipo);
        ASSERT_EQ(exportReport(r, f, ruta), QStringList{ruta});
        const QJsonArray filas = leer(tipo, ruta).value(QStringLiteral("cells")).toArray();
        // The reader must find as many rows as reportCells gives for the same report, so lost,
        // merged or extra rows show up before single cells are checked.
        ASSERT_EQ(filas.size(), static_cast<qsizetype>(reportCells(r).size()));
        // The first data row: product, pieces, amount.
        QJsonArray fila;
        // Each cell is read as kind, value and text, so index 2 of the first cell is the product.
        // The whole text is compared, as "Piña en almíbar 1" is also the start of rows 10 to 19.
        for (const QJsonValue& v : filas)
            if (v.toArray().at(0).toArray().at(2).toString() == QStringLiteral("Piña en almíbar 1"))
                fila = v.toArray();
        // Also covers the row not being found: the array is then empty and fails here, before any
        // access by index.
        ASSERT_EQ(fila.size(), 3) << QJsonDocument(filas.at(3).toArray()).toJson().toStdString();
        EXPECT_EQ(fila.at(1).toArray().at(0).toString(), QStringLiteral("float"));
        // Both readers give the value as a string, such as "1" or "1.0", so it is converted and
        // compared as a number.
        EXPECT_DOUBLE_EQ(fila.at(1).toArray().at(1).toString().toDouble(), 1);
        const QJsonArray importe = fila.at(2).toArray();
        // ODS has a currency type of its own, while an XLS cell is just a number and its money
        // look comes from the cell's format.
        EXPECT_EQ(importe.at(0).toString(),
                  f == ExportFormat::Ods ? QStringLiteral("currency") : QStringLiteral("float"));
        EXPECT_DOUBLE_EQ(importe.at(1).toString().toDouble(), 1234.5);
        // The third element differs by reader. For a number in XLS it is the format code, so only
        // the currency sign can be looked for; for ODS it is the text shown in the cell, which can
        // be compared whole.
        if (f == ExportFormat::Xls)
            EXPECT_TRUE(importe.at(2).toString().contains(QLatin1Char('$')))
                << importe.at(2).toString().toStdString();
        else
            EXPECT_EQ(importe.at(2).toString(), QStringLiteral("$1,234.50"));
    }
}

// Only what the money format writes reads back as an amount; anything else stays text.
TEST(ImportesDeTexto, SoloElFormatoDeDinero) {
    // Sets the separators the cases rely on, a comma between thousands and a point before
    // decimals, whatever locale the machine uses.
    const QLocale mx(QLocale::Spanish, QLocale::Mexico);
    // An empty value means "not an amount". Commas must split proper groups of three, so
    // "$1,23.00" and "$1234,567.00" are refused, though "$12,345" passes without decimals. A point
    // needs digits after it. The minus goes before the sign, as in "-$3.00". Outer spaces are
    // ignored, but a space after the sign is not.
    const struct {
        const char* texto;
        std::optional<double> valor;
    } casos[] = {
        {"$1,234.50", 1234.5}, {"-$3.00", -3},       {"$12,345", 12345},   {"$0.5", 0.5}, {" $7.25 ", 7.25},
        {"$1,23.00", {}},      {"$1234,567.00", {}}, {"1,234.50", {}},     {"$", {}},     {"$1.2.3", {}},
        {"$ 5", {}},           {"$5.", {}},          {"Total: $5.00", {}}, {"$-5.00", {}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Compares the optionals themselves, so a missing value and a zero differ. Exact
        // comparison works because the amounts used, such as 1234.5 and 7.25, have an exact binary
        // form.
        EXPECT_EQ(moneyValue(QString::fromUtf8(c.texto), mx), c.valor);
    }
}

// Reads the cells of a table-like export as [kind, value, money] rows: kind "texto" or "numero",
// the text or the number ('%.10g'), and whether the cell is shown as money. CSV has no kinds: its
// cells are the texts a spreadsheet reads. The HTML table gives its cells' texts and whether the
// cell is a number.
constexpr const char* kCeldas = R"PY(
import csv, html.parser, io, json, re, sys, zipfile
import xml.etree.ElementTree as ET
kind, path = sys.argv[1], sys.argv[2]
rows = []
def num(v):
    return "%.10g" % float(v)
if kind == "csv":
    with open(path, newline="", encoding="utf-8") as f:
        rows = [[["texto", c, False] for c in r] for r in csv.reader(f)]
elif kind == "xlsx":
    M = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
    z = zipfile.ZipFile(path)
    shared = []
    if "xl/sharedStrings.xml" in z.namelist():
        shared = ["".join(t.text or "" for t in si.iter(M + "t"))
                  for si in ET.fromstring(z.read("xl/sharedStrings.xml")).findall(M + "si")]
    styles = ET.fromstring(z.read("xl/styles.xml"))
    codes = {n.get("numFmtId"): n.get("formatCode") for n in styles.iter(M + "numFmt")}
    xfs = [codes.get(x.get("numFmtId"), "") for x in styles.find(M + "cellXfs").findall(M + "xf")]
    sheet = ET.fromstring(z.read("xl/worksheets/sheet1.xml"))
    for r in sheet.iter(M + "row"):
        row = []
        for c in r.findall(M + "c"):
            t, v = c.get("t"), c.find(M + "v")
            fmt = xfs[int(c.get("s", "0"))]
            if t == "s":
                row.append(["texto", shared[int(v.text)], False])
            elif t in ("str", "inlineStr"):
                row.append(["texto", "".join(x.text or "" for x in c.iter(M + "t")) or (v.text if v is not None else ""), False])
            else:
                row.append(["numero", num(v.text), "$" in fmt])
        rows.append(row)
elif kind == "xls":
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    for r in range(sheet.nrows):
        row = []
        for c in range(sheet.row_len(r)):
            cell = sheet.cell(r, c)
            fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
            if cell.ctype == xlrd.XL_CELL_TEXT:
                row.append(["texto", cell.value, False])
            elif cell.ctype == xlrd.XL_CELL_NUMBER:
                row.append(["numero", num(cell.value), "$" in fmt])
        rows.append(row)
elif kind == "ods":
    from odf.opendocument import load
    from odf import table, teletype
    doc = load(path)
    for r in doc.spreadsheet.getElementsByType(table.TableRow):
        row = []
        for c in r.getElementsByType(table.TableCell):
            t = c.getAttribute("valuetype")
            if t in ("float", "currency"):
                row.append(["numero", num(c.getAttribute("value")), t == "currency"])
            else:
                row.append(["texto", teletype.extractText(c), False])
        rows.append(row)
elif kind == "xml":
    S = "{urn:schemas-microsoft-com:office:spreadsheet}"
    root = ET.parse(path).getroot()
    money = {s.get(S + "ID") for s in root.iter(S + "Style")
             if any("$" in (n.get(S + "Format") or "") for n in s.iter(S + "NumberFormat"))}
    for r in root.iter(S + "Row"):
        row = []
        for c in r.findall(S + "Cell"):
            d = c.find(S + "Data")
            if d.get(S + "Type") == "Number":
                row.append(["numero", num(d.text), c.get(S + "StyleID") in money])
            else:
                row.append(["texto", d.text or "", False])
        rows.append(row)
elif kind == "html":
    class Lector(html.parser.HTMLParser):
        def __init__(self):
            super().__init__()
            self.tags, self.cell = [], None
        def handle_starttag(self, tag, attrs):
            self.tags.append(tag)
            if tag == "tr":
                rows.append([])
            elif tag == "td":
                self.cell = ["numero" if dict(attrs).get("class") == "n" else "texto", "", False]
        def handle_endtag(self, tag):
            if tag == "td":
                rows[-1].append(self.cell)
                self.cell = None
        def handle_data(self, data):
            if self.cell is not None:
                self.cell[1] += data
    lector = Lector()
    lector.feed(open(path, encoding="utf-8").read())
    rows.append(sorted(set(lector.tags)))
print(json.dumps(rows))
)PY";

// Works like correr, but this script prints a JSON array of rows. For "html" the last element is
// not a row but the sorted list of the tag names found, which callers have to take off first. For
// "xls", cells that are neither text nor number are left out of their row.
QJsonArray celdasLeidas(const QString& tipo, const QString& ruta) {
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStringLiteral("python3");
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(kCeldas), tipo, ruta});
    // Waits without a limit and only records a failure. A script that breaks off leaves an empty
    // array, which the callers then reject by size or by content.
    EXPECT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// A row of cells as "kind:value" joined by " | ", money marked "$".
QString filaLeida(const QJsonArray& fila) {
    // Makes one comparable string of a row: ["numero", "160.55", true] becomes "numero:160.55$".
    // The trailing sign is the money format and not part of the value. In CSV and HTML the sign
    // comes from the cell's own text, so it stands in front, as in "texto:$160.55".
    QStringList celdas;
    for (const QJsonValue& v : fila) {
        const QJsonArray c = v.toArray();
        celdas << c.at(0).toString() + QLatin1Char(':') + c.at(1).toString() +
                      (c.at(2).toBool() ? QStringLiteral("$") : QString());
    }
    return celdas.join(QStringLiteral(" | "));
}

// Has only a data band, so the exported file holds exactly one row per record and the rows read
// can be matched with the source by index.
constexpr const char* kCeldasDificiles = R"(<report name="Celdas">
  <page size="Letter" margin="10"/>
  <band kind="data" dataset="Celdas" height="7">
    <text x="0" y="0" width="80" height="6">[Celdas."Texto"]</text>
    <text x="90" y="0" width="40" height="6" align="right">[Celdas."Numero"]</text>
    <text x="140" y="0" width="50" height="6" align="right">[Celdas."Importe"|money]</text>
  </band>
</report>
)";

// Texts stay texts in every workbook ("0012", "NaN", a formula, "-5"), numbers and amounts are
// numbers (amounts with the money format), and a text a spreadsheet would run as a formula reaches
// the CSV behind an apostrophe.
TEST(ExportacionDeCeldas, TextosNumerosEImportesEnCadaLibro) {
    // Each record carries its own expected readings. Workbooks keep the type, so "0012" stays text
    // beside the number 12. In CSV the text "-5" gets an apostrophe, while the number -5 and the
    // amount -$3.50 in the second record do not: the prefix depends on the cell being text, not
    // only on its first character.
    const struct {
        const char* texto;
        double numero, importe;
        // As typed workbooks read the row, and as the CSV does.
        const char *libro, *csv;
    } filas[] = {
        {"0012", 12, 160.55, "texto:0012 | numero:12 | numero:160.55$",
         "texto:0012 | texto:12 | texto:$160.55"},
        {"NaN", -5, -3.5, "texto:NaN | numero:-5 | numero:-3.5$", "texto:NaN | texto:-5 | texto:-$3.50"},
        {"=cmd|' /C calc'!A0", 0.25, 1234.5, "texto:=cmd|' /C calc'!A0 | numero:0.25 | numero:1234.5$",
         "texto:'=cmd|' /C calc'!A0 | texto:0.25 | texto:$1,234.50"},
        {"-5", 7, 0, "texto:-5 | numero:7 | numero:0$", "texto:'-5 | texto:7 | texto:$0.00"},
        {"+52 55 1234", 1, 2, "texto:+52 55 1234 | numero:1 | numero:2$",
         "texto:'+52 55 1234 | texto:1 | texto:$2.00"},
        {"@SUMA(A1)", 2, 3, "texto:@SUMA(A1) | numero:2 | numero:3$",
         "texto:'@SUMA(A1) | texto:2 | texto:$3.00"},
    };
    Dataset celdas({QStringLiteral("Texto"), QStringLiteral("Numero"), QStringLiteral("Importe")});
    for (const auto& f : filas)
        celdas.addRow({QString::fromUtf8(f.texto), f.numero, f.importe});
    ReportData datos;
    datos.setDataset(QStringLiteral("Celdas"), celdas);
    // Uses its own report and directory instead of the fixture, whose title, header and chart
    // would add other rows.
    const PreparedReport r = prepareReport(ReportTemplate::parse(kCeldasDificiles), datos);
    QTemporaryDir dir;
    for (ExportFormat f : {ExportFormat::Csv, ExportFormat::Xlsx, ExportFormat::Xls, ExportFormat::Ods,
                           ExportFormat::SpreadsheetXml}) {
        const QString tipo = extensionOf(f);
        SCOPED_TRACE(tipo.toStdString());
        const QString ruta = dir.filePath(QStringLiteral("celdas.") + tipo);
        ASSERT_EQ(exportReport(r, f, ruta), QStringList{ruta});
        const QJsonArray leidas = celdasLeidas(tipo, ruta);
        // Both sides must have the same size before the loop uses one index for the rows read and
        // for the expected ones.
        ASSERT_EQ(leidas.size(), static_cast<qsizetype>(std::size(filas)));
        for (qsizetype i = 0; i < leidas.size(); ++i)
            EXPECT_EQ(filaLeida(leidas.at(i).toArray()).toStdString(),
                      f == ExportFormat::Csv ? filas[i].csv : filas[i].libro);
    }
}

// A chart's value marks are numbers in every workbook, amounts with the money format, as the
// columns of the data are: $400.00 and $250.00 over the bars of the yearly report.
TEST_F(Exportaciones, LasMarcasDeUnaGraficaSonNumeros) {
    // CSV is left out because its cells have no type, so a number could not be told from a text
    // there.
    for (ExportFormat f :
         {ExportFormat::Xlsx, ExportFormat::Xls, ExportFormat::Ods, ExportFormat::SpreadsheetXml}) {
        const QString tipo = extensionOf(f);
        SCOPED_TRACE(tipo.toStdString());
        const QString ruta = dir.filePath(QStringLiteral("grafica.") + tipo);
        ASSERT_EQ(exportReport(r, f, ruta), QStringList{ruta});
        // Flattens the sheet into single cells, as the test does not depend on the row or column
        // in which a mark lands. Splitting by the separator works as long as no cell text contains
        // " | ".
        QStringList celdas;
        for (const QJsonValue& fila : celdasLeidas(tipo, ruta))
            celdas << filaLeida(fila.toArray()).split(QStringLiteral(" | "));
        for (const char* marca : {"400", "250"}) {
            // The mark has to be a number with the money format: "numero:400$". On failure the
            // first 40 cells are printed, not the whole sheet.
            EXPECT_TRUE(celdas.contains(QStringLiteral("numero:%1$").arg(QString::fromLatin1(marca))))
                << marca << "\n"
                << celdas.mid(0, 40).join(u'\n').toStdString();
            // Also rules out the same mark written as the text "$400.00", which a spreadsheet
            // could not add up.
            EXPECT_FALSE(celdas.contains(QStringLiteral("texto:$%1.00").arg(QString::fromLatin1(marca))));
        }
        // The bars' names must stay text, so the conversion of marks may not touch the other
        // labels of the chart.
        EXPECT_TRUE(celdas.contains(QStringLiteral("texto:Jalapeños")));
    }
}

// "Archivo HTML..." writes the report's cells as tables, one per page, every text escaped: a
// browser reads back each row as the page shows it, and no markup the data carried.
TEST_F(Exportaciones, HtmlConLasCeldasEnTablas) {
    ASSERT_TRUE(canExport(ExportFormat::HtmlTable));
    const QString ruta = dir.filePath(QStringLiteral("anual.html"));
    ASSERT_EQ(exportReport(r, ExportFormat::HtmlTable, ruta), QStringList{ruta});
    QJsonArray filas = celdasLeidas(QStringLiteral("html"), ruta);
    ASSERT_FALSE(filas.isEmpty());
    // Removes the tag list that the reader appended, leaving only real rows for the comparison.
    const QJsonArray etiquetas = filas.takeAt(filas.size() - 1).toArray();
    QStringList leidas, esperadas;
    for (const QJsonValue& f : filas)
        leidas << filaLeida(f.toArray());
    // The expected rows come from the report's own table and its number flag, so every row of
    // every page is compared, with no need to list them here.
    for (const auto& fila : reportTable(r)) {
        QStringList celdas;
        for (const ReportCell& c : fila)
            celdas << (c.number ? QStringLiteral("numero:") : QStringLiteral("texto:")) + c.text;
        esperadas << celdas.join(QStringLiteral(" | "));
    }
    EXPECT_EQ(leidas, esperadas);
    // A literal row next to the computed ones. If reportTable itself changed, both sides above
    // could agree on a wrong result, but not with this line.
    EXPECT_TRUE(leidas.contains(QStringLiteral("texto:Piña en almíbar 1 | numero:1 | numero:$1,234.50")))
        << leidas.join(u'\n').toStdString();
    // The number of distinct tag names in the page. A tag added to or dropped from the writer's
    // markup changes it, and the list is printed so that the new count can be checked.
    EXPECT_EQ(etiquetas.size(), 9) << QJsonDocument(etiquetas).toJson().toStdString();

    Dataset celdas({QStringLiteral("Texto"), QStringLiteral("Numero"), QStringLiteral("Importe")});
    // Holds the characters HTML treats specially, inside tags that would take effect if written as
    // they are. A parser would then report "b" and "script" as tags and lose them from the text.
    celdas.addRow({QStringLiteral("<b>Tom & \"Jerry\"</b><script>x()</script>"), 1, 2.0});
    ReportData datos;
    datos.setDataset(QStringLiteral("Celdas"), celdas);
    const QString otra = dir.filePath(QStringLiteral("celdas.html"));
    exportReport(prepareReport(ReportTemplate::parse(kCeldasDificiles), datos), ExportFormat::HtmlTable,
                 otra);
    QJsonArray leida = celdasLeidas(QStringLiteral("html"), otra);
    const QJsonArray soloTabla = leida.takeAt(leida.size() - 1).toArray();
    ASSERT_EQ(leida.size(), 1);
    // The reader decodes entities once, so getting the exact source text back shows that it was
    // escaped, and escaped only once. Escaping twice would leave "&lt;" in the result.
    EXPECT_EQ(filaLeida(leida.at(0).toArray()).toStdString(),
              "texto:<b>Tom & \"Jerry\"</b><script>x()</script> | numero:1 | numero:$2.00");
    // Looks at the tags the parser met rather than at the file's text, where the escaped names do
    // appear.
    for (const QJsonValue& t : soloTabla)
        EXPECT_NE(t.toString(), QStringLiteral("b"));
    EXPECT_FALSE(soloTabla.contains(QJsonValue(QStringLiteral("script"))));
    // The layered HTML 4 pages escape their texts as well.
    const QString capas = dir.filePath(QStringLiteral("capas.html"));
    // The same data goes through the other HTML writer, which lays out texts as nested div
    // elements. It is read with leer, whose html branch collects those layers and also checks for
    // the HTML 4.01 doctype.
    exportReport(prepareReport(ReportTemplate::parse(kCeldasDificiles), datos), ExportFormat::Html4, capas);
    EXPECT_TRUE(textos(leer(QStringLiteral("html"), capas))
                    .join(u' ')
                    .contains(QStringLiteral("<b>Tom & \"Jerry\"</b><script>x()</script>")));
}

// The DBF holds the master dataset: a field per column with the type of its values, names
// folded to the format's letters, text in Windows-1252 and empty values blank.
TEST_F(Exportaciones, DbfConLaTablaPrincipal) {
    const QString ruta = dir.filePath(QStringLiteral("anual.dbf"));
    // A DBF header carries the date of its last update. Fixing the clock makes it predictable,
    // whatever day the test runs.
    platform::Clock::set(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
    const QStringList escritos = exportReport(r, ExportFormat::Dbf, ruta);
    // The clock is reset before the first assertion. An ASSERT leaves the test at once, and the
    // setting is not tied to the fixture, so a fixed time would stay on for the tests that follow.
    platform::Clock::set({});
    ASSERT_EQ(escritos, QStringList{ruta});
    const QJsonObject o = leer(QStringLiteral("dbf"), ruta);
    EXPECT_EQ(o.value(QStringLiteral("updated")).toString(), QStringLiteral("2026-03-05"));
    EXPECT_TRUE(o.value(QStringLiteral("codepage")).toString().contains(QStringLiteral("1252")))
        << o.value(QStringLiteral("codepage")).toString().toStdString();
    // Widths follow from the data: 18 for "Piña en almíbar 70", 2 for 70, 7 with 2 decimals for
    // 1234.50 and 4 for 7000. Dates take 8 and booleans 1. Field names hold ten characters at
    // most, so "Importe del año" ends up as "importe_de" and "Crédito" loses its accent.
    const struct {
        const char* nombre;
        const char* tipo;
        int largo, decimales;
    } campos[] = {{"producto", "C", 18, 0}, {"piezas", "N", 2, 0},  {"importe", "N", 7, 2},
                  {"fecha", "D", 8, 0},     {"credito", "L", 1, 0}, {"importe_de", "N", 4, 0}};
    const QJsonArray leidos = o.value(QStringLiteral("fields")).toArray();
    // Checked first, since the loop below reads the fields by position and expects the order of
    // the dataset's columns.
    ASSERT_EQ(leidos.size(), std::size(campos));
    for (size_t i = 0; i < std::size(campos); ++i) {
        const QJsonArray c = leidos.at(i).toArray();
        SCOPED_TRACE(campos[i].nombre);
        EXPECT_EQ(c.at(0).toString(), QString::fromLatin1(campos[i].nombre));
        EXPECT_EQ(c.at(1).toString(), QString::fromLatin1(campos[i].tipo));
        EXPECT_EQ(c.at(2).toInt(), campos[i].largo);
        EXPECT_EQ(c.at(3).toInt(), campos[i].decimales);
    }
    const QJsonArray filas = o.value(QStringLiteral("rows")).toArray();
    // One record for each row of the dataset, without the header, chart or total line that the
    // page formats carry.
    ASSERT_EQ(filas.size(), 70);
    const QJsonArray primera = filas.at(0).toArray();
    EXPECT_EQ(primera.at(0).toString(), QStringLiteral("Piña en almíbar 1"));
    // The reader turns the stored number into a Python value and prints that, so the second
    // decimal of 1234.50 is gone.
    EXPECT_EQ(primera.at(2).toString(), QStringLiteral("1234.5"));
    // Row 1 is 1 January plus one day.
    EXPECT_EQ(primera.at(3).toString(), QStringLiteral("2026-01-02"));
    // The credit column is true for even rows, so the first one is false. It must read as false
    // and not as an unset value.
    EXPECT_EQ(primera.at(4).toString(), QStringLiteral("False"));
    // Index 2 is row 3, whose last value is null. It must come back as null and not as 0, so that
    // an empty amount stays different from a zero one.
    EXPECT_TRUE(filas.at(2).toArray().at(5).isNull())
        << QJsonDocument(filas.at(2).toArray()).toJson().toStdString();
}

} // namespace

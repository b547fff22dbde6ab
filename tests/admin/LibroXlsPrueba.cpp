/*
 * Builds Excel 97-2003 workbooks for the tests by running Python scripts that use xlwt, and reads
 * them back through TLectorXls. The general writer sends its cells as JSON on the script's
 * standard input; the large one passes just the dimensions and the path, and the script makes up
 * the cells. Both wait for Python to end, so the file is complete before a caller opens it. The
 * reader's location goes into the environment before the first test runs.
 */
#include "LibroXlsPrueba.h"

#include "support/RutaDeCompilacion.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cmath>
#include <gtest/gtest.h>

namespace prueba {

namespace {

// The imports find the reader the build laid out, as the program finds the one beside it.
class EntornoLectorXls : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("QUVO_LECTOR_XLS", rutaDeCompilacion(QUVO_LECTOR_XLS_COMPILADO).toLocal8Bit());
    }
};
// GoogleTest takes ownership of the environment and deletes it. The variable exists so that its
// initialiser registers the environment before main, which is why nothing reads it.
[[maybe_unused]] ::testing::Environment* const kEntornoLectorXls =
    ::testing::AddGlobalTestEnvironment(new EntornoLectorXls);

} // namespace

void escribirLibroXls(const QString& ruta, const QList<HojaXlsPrueba>& hojas) {
    // The raw string leaves the backslashes for Python to interpret. A formula's record is found
    // by its row and column (row 2, column 1 is 02 00 01 00), and its eight result bytes are
    // replaced by an eight-byte double, so nothing after them moves.
    static const char* const kEscritor = R"(
import json, re, struct, sys, xlwt
d = json.load(sys.stdin)
libro = xlwt.Workbook(encoding='utf-8')
guardados = []
for h in d['hojas']:
    hoja = libro.add_sheet(h['nombre'])
    for r, fila in enumerate(h['filas']):
        for c, v in enumerate(fila):
            if isinstance(v, dict) and 'formula' in v:
                hoja.write(r, c, xlwt.Formula(v['formula']))
                if 'valor' in v:
                    guardados.append((r, c, v['valor']))
            elif isinstance(v, dict) and 'formato' in v:
                hoja.write(r, c, float(v['numero']), xlwt.easyxf(num_format_str=v['formato']))
            elif isinstance(v, dict):
                hoja.write(r, c, float(v['numero']))
            elif v is not None:
                hoja.write(r, c, v)
libro.save(d['ruta'])
# xlwt saves formulas without their value; a spreadsheet program saves the value it computed.
datos = open(d['ruta'], 'rb').read()
for r, c, valor in guardados:
    m = re.search(b'\x06\x00..' + struct.pack('<HH', r, c) + b'..(\x03\x00{5}\xff\xff)', datos, re.S)
    datos = datos[:m.start(1)] + struct.pack('<d', valor) + datos[m.end(1):]
open(d['ruta'], 'wb').write(datos)
)";
    QJsonArray js;
    for (const HojaXlsPrueba& h : hojas) {
        QJsonArray filas;
        for (const QVariantList& f : h.filas) {
            // The position in the array becomes the column, so an invalid cell still goes in, as
            // null: with "Leche", invalid, 21, the script skips column 1 and writes 21 in column
            // 2.
            QJsonArray fila;
            for (const QVariant& v : f)
                // JSON has no NaN or infinities: they travel as text for Python to read.
                if (v.typeId() == QMetaType::QVariantMap)
                    fila << QJsonObject::fromVariantMap(v.toMap());
                else if (v.typeId() == QMetaType::Double && !std::isfinite(v.toDouble()))
                    fila << QJsonObject{{QStringLiteral("numero"), QString::number(v.toDouble())}};
                else
                    fila << (v.isValid() ? QJsonValue::fromVariant(v) : QJsonValue());
            filas << fila;
        }
        js << QJsonObject{{QStringLiteral("nombre"), h.nombre}, {QStringLiteral("filas"), filas}};
    }
    // The system's interpreter, where the Debian package puts xlwt, whatever PATH prefers.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStringLiteral("python3");
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QString::fromLatin1(kEscritor)});
    ASSERT_TRUE(p.waitForStarted());
    p.write(
        QJsonDocument(QJsonObject{{QStringLiteral("ruta"), ruta}, {QStringLiteral("hojas"), js}}).toJson());
    // json.load reads until the end of its input; with the channel left open, the script and the
    // unlimited wait below would block each other.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(-1));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

void escribirHojaXlsGrande(const QString& ruta, int filas, int columnas) {
    // The row count includes the header: with 3 rows by 4 columns, row 2 holds "T2-0", 4.0, "Texto
    // 2" and "T2-3". Flushing every 1000 rows keeps memory down, and works because no row is
    // touched again once written.
    static const char* const kEscritor = R"(
import sys, xlwt
filas, columnas, ruta = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
libro = xlwt.Workbook(encoding='utf-8')
hoja = libro.add_sheet('Hoja')
for c in range(columnas):
    hoja.write(0, c, 'Col%d' % c)
for r in range(1, filas):
    fila = hoja.row(r)
    for c in range(columnas):
        fila.write(c, 'T%d-%d' % (r, c) if c % 3 == 0 else r * 1.5 + c if c % 3 == 1 else 'Texto %d' % c)
    if r % 1000 == 0:
        hoja.flush_row_data()
libro.save(ruta)
)";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(kEscritor),
                                                 QString::number(filas), QString::number(columnas), ruta});
    ASSERT_TRUE(p.waitForFinished(-1));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

THojaXls hojaXlsPrueba(const QString& ruta, const HojaXlsPrueba& hoja) {
    escribirLibroXls(ruta, {hoja});
    TLectorXls libro(ruta);
    // An EXPECT, because the ASSERT macros return without a value and this function must return a
    // sheet.
    EXPECT_EQ(libro.Hojas(), QStringList{hoja.nombre});
    return libro.Hoja(0);
}

} // namespace prueba

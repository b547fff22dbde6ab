// Workbooks read as the imports and the authority's catalogue load read them, through the reader
// program: what a cell gives, and what a workbook that claims much or is no file costs.
#include "LibroXlsPrueba.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <sys/stat.h>

namespace {

using prueba::HojaXlsPrueba;

QVariant conFormato(const char* numero, const char* formato) {
    return QVariantMap{{QStringLiteral("numero"), QString::fromLatin1(numero)},
                       {QStringLiteral("formato"), QString::fromLatin1(formato)}};
}

// Dates, times and both are read from the number the workbook holds, as a spreadsheet program
// shows them; a number no calendar day holds is an empty cell.
TEST(LectorXls, LasFechasSeLeenDelNumeroQueGuardaElLibro) {
    const struct {
        const char* numero;
        const char* formato;
        const char* texto; // empty: an empty cell
    } casos[] = {
        {"2958465", "YYYY-MM-DD", "9999-12-31"},
        {"2958465.999994", "YYYY-MM-DD HH:MM:SS", "9999-12-31 23:59:59"},
        {"45000", "YYYY-MM-DD", "2023-03-15"},
        {"45291", "DD/MM/YYYY", "2023-12-31"},
        {"45000.75", "YYYY-MM-DD HH:MM:SS", "2023-03-15 18:00:00"},
        {"0.5", "HH:MM:SS", "12:00:00"},
        {"1", "YYYY-MM-DD", "1900-01-01"},
        {"59", "YYYY-MM-DD", "1900-02-28"},
        {"61", "YYYY-MM-DD", "1900-03-01"},
        {"nan", "YYYY-MM-DD", ""},
        {"inf", "YYYY-MM-DD", ""},
        {"-1", "YYYY-MM-DD", ""},
        {"2958466", "YYYY-MM-DD", ""},
    };
    QList<QVariantList> filas{{QStringLiteral("Fecha"), QStringLiteral("Número")}};
    for (const auto& c : casos)
        filas << QVariantList{conFormato(c.numero, c.formato), 7};
    QTemporaryDir dir;
    const THojaXls h =
        prueba::hojaXlsPrueba(dir.filePath(QStringLiteral("fechas.xls")), {QStringLiteral("Fechas"), filas});
    ASSERT_EQ(h.Filas.size(), std::size(casos));
    for (qsizetype i = 0; i < h.Filas.size(); ++i) {
        SCOPED_TRACE(casos[i].numero);
        const QVariant v = h.Filas.at(i).value(0);
        if (*casos[i].texto)
            EXPECT_EQ(v.toString().toStdString(), casos[i].texto);
        else
            EXPECT_FALSE(v.isValid()) << v.toString().toStdString();
        EXPECT_EQ(h.Filas.at(i).value(1).toDouble(), 7);
    }
}

// A small workbook whose sheet claims 65,536 rows of 256 columns costs only the cells it has:
// each row ends at its last cell.
TEST(LectorXls, UnaHojaQueDiceSerEnormeCuestaSoloSusCeldas) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("grande.xls"));
    QList<QVariantList> filas{{QStringLiteral("Nombre")}, {QStringLiteral("Pan")}};
    for (int i = 2; i < 65535; ++i)
        filas << QVariantList{};
    QVariantList ultima(256);
    ultima[255] = QStringLiteral("fin");
    filas << ultima;
    prueba::escribirLibroXls(ruta, {{QStringLiteral("Hoja"), filas}});
    ASSERT_LT(QFileInfo(ruta).size(), 16 * 1024);
    const THojaXls h = TLectorXls(ruta).Hoja(0);
    EXPECT_EQ(h.Columnas.size(), 256);
    ASSERT_EQ(h.Filas.size(), 65535);
    const qsizetype celdas = std::accumulate(h.Filas.cbegin(), h.Filas.cend(), qsizetype(0),
                                             [](qsizetype n, const QVariantList& f) { return n + f.size(); });
    EXPECT_EQ(celdas, 1 + 256);
    EXPECT_EQ(h.Filas.first().value(0).toString(), QStringLiteral("Pan"));
    EXPECT_EQ(h.Filas.last().value(255).toString(), QStringLiteral("fin"));
    EXPECT_FALSE(h.Filas.at(7).value(3).isValid());
}

// A whole workbook with a cell of 32,767 characters, the most a cell holds, is read in full, with
// the numbers, dates and texts beside it.
TEST(LectorXls, UnaCeldaDe32767CaracteresSeLee) {
    QString largo;
    for (int i = 0; largo.size() < 32767; ++i)
        largo += i % 7 == 0 ? QStringLiteral("ñ") : QString(QChar(u'a' + i % 26));
    largo.truncate(32767);
    QTemporaryDir dir;
    const THojaXls h =
        prueba::hojaXlsPrueba(dir.filePath(QStringLiteral("largo.xls")),
                              {QStringLiteral("Hoja"),
                               {{QStringLiteral("Nombre"), QStringLiteral("Precio"), QStringLiteral("Alta")},
                                {largo, 12.5, conFormato("45000", "YYYY-MM-DD")},
                                {QStringLiteral("Pan"), 3, conFormato("45291.5", "YYYY-MM-DD HH:MM")},
                                {QStringLiteral("Sal"), true, QVariant()}}});
    EXPECT_EQ(h.Columnas,
              (QStringList{QStringLiteral("Nombre"), QStringLiteral("Precio"), QStringLiteral("Alta")}));
    ASSERT_EQ(h.Filas.size(), 3);
    EXPECT_EQ(h.Filas.at(0).value(0).toString().size(), 32767);
    EXPECT_TRUE(h.Filas.at(0).value(0).toString() == largo);
    EXPECT_EQ(h.Filas.at(0).value(1).toDouble(), 12.5);
    EXPECT_EQ(h.Filas.at(0).value(2).toString(), QStringLiteral("2023-03-15"));
    EXPECT_EQ(h.Filas.at(1).value(0).toString(), QStringLiteral("Pan"));
    EXPECT_EQ(h.Filas.at(1).value(1).toDouble(), 3);
    EXPECT_EQ(h.Filas.at(1).value(2).toString(), QStringLiteral("2023-12-31 12:00:00"));
    EXPECT_EQ(h.Filas.at(2).value(1).toDouble(), 1);
}

// A sheet of 65,535 rows by 60 columns (3.9 million cells, every row full) is read whole within the
// reader's limits as the program sets them.
TEST(LectorXls, UnaHojaDe65535FilasPor60ColumnasSeLeeEnLosLimitesDelLector) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("enorme.xls"));
    prueba::escribirHojaXlsGrande(ruta, 65535, 60);
    const TProgramaXls programa = LectorXlsInstalado();
    ASSERT_EQ(programa.memoria, 1LL << 30);
    const THojaXls h = TLectorXls(ruta, programa).Hoja(0);
    ASSERT_EQ(h.Columnas.size(), 60);
    EXPECT_EQ(h.Columnas.last(), QStringLiteral("Col59"));
    ASSERT_EQ(h.Filas.size(), 65534);
    const qsizetype celdas = std::accumulate(h.Filas.cbegin(), h.Filas.cend(), qsizetype(0),
                                             [](qsizetype n, const QVariantList& f) { return n + f.size(); });
    EXPECT_EQ(celdas, qsizetype(65534) * 60);
    for (const int r : {1, 32768, 65534}) {
        SCOPED_TRACE(r);
        const QVariantList& f = h.Filas.at(r - 1);
        EXPECT_EQ(f.value(57).toString(), QStringLiteral("T%1-57").arg(r));
        EXPECT_EQ(f.value(58).toDouble(), r * 1.5 + 58);
        EXPECT_EQ(f.value(59).toString(), QStringLiteral("Texto 59"));
    }
}

// Lowers the cells one read may bring for the reader programs this test starts.
class CeldasPorLectura {
public:
    explicit CeldasPorLectura(qint64 n) { qputenv("QUVO_LECTOR_XLS_CELDAS", QByteArray::number(n)); }
    ~CeldasPorLectura() { qunsetenv("QUVO_LECTOR_XLS_CELDAS"); }
    CeldasPorLectura(const CeldasPorLectura&) = delete;
    CeldasPorLectura& operator=(const CeldasPorLectura&) = delete;
};

// A sheet with more cells than one read may bring is refused before a row of it is read (the bar
// never moves) and told as too large, by freexl and by the reader's own reading of a workbook
// freexl refuses (a text of 20,000 characters); one with just that many is read.
TEST(LectorXls, UnaHojaDeMasCeldasDeLasQueTraeUnaLecturaSeRechazaAntesDeLeerla) {
    const CeldasPorLectura tope(20000);
    const struct {
        int filas; // of 10 cells, the header's included
        bool textoLargo;
        bool leida;
    } casos[] = {{2000, false, true}, {2001, false, false}, {2000, true, true}, {2001, true, false}};
    const QString largo(20000, QChar(u'x'));
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.filas << (c.textoLargo ? " con texto largo" : ""));
        QList<QVariantList> filas;
        for (int r = 0; r < c.filas; ++r) {
            QVariantList fila;
            for (int k = 0; k < 10; ++k)
                fila << (r == 0 ? QVariant(QStringLiteral("C%1").arg(k)) : QVariant(r * 10 + k));
            filas << fila;
        }
        if (c.textoLargo)
            filas[1][0] = largo;
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("tope.xls"));
        prueba::escribirLibroXls(ruta, {{QStringLiteral("Hoja"), filas}});
        qint64 oidas = 0;
        const TLectorXls libro(ruta);
        try {
            const QList<THojaXls> h = libro.Leer({0}, [&oidas](qint64 n) {
                oidas = std::max(oidas, n);
                return true;
            });
            EXPECT_TRUE(c.leida);
            ASSERT_EQ(h.value(0).Filas.size(), c.filas - 1);
            EXPECT_EQ(h.value(0).Filas.last().value(9).toDouble(), (c.filas - 1) * 10 + 9);
            EXPECT_EQ(h.value(0).Filas.first().value(0).toString().size(), c.textoLargo ? 20000 : 2);
            EXPECT_GE(oidas, 1024);
        } catch (const TLibroXlsDemasiadoGrande& e) {
            // Told as a sheet too large, with its cells and the cap, not as a damaged workbook.
            EXPECT_FALSE(c.leida);
            EXPECT_EQ(oidas, 0);
            EXPECT_EQ(e.Celdas(), c.filas * 10);
            EXPECT_EQ(e.Tope(), 20000);
            EXPECT_TRUE(e.Mensaje().contains(QStringLiteral("demasiado grande"))) << e.what();
            EXPECT_TRUE(e.Mensaje().contains(QStringLiteral("20,000"))) << e.what();
            EXPECT_FALSE(e.Mensaje().contains(QStringLiteral("legible"))) << e.what();
        }
    }
}

// The cells of a NUMBER record (row, column) written in the workbook at `ruta`, swapped with those
// of another: its records no longer come in the rows' order.
bool intercambiarNumeros(const QString& ruta, quint16 fila1, quint16 fila2, quint16 columna) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray b = f.readAll();
    const auto registro = [&b, columna](quint16 fila) {
        const char cabecera[] = {0x03,
                                 0x02,
                                 0x0E,
                                 0x00,
                                 static_cast<char>(fila & 0xFF),
                                 static_cast<char>(fila >> 8),
                                 static_cast<char>(columna & 0xFF),
                                 static_cast<char>(columna >> 8)};
        return b.indexOf(QByteArray(cabecera, sizeof cabecera));
    };
    const qsizetype a = registro(fila1), z = registro(fila2);
    if (a < 0 || z < 0)
        return false;
    const QByteArray primero = b.mid(a, 18);
    b.replace(a, 18, b.mid(z, 18));
    b.replace(z, 18, primero);
    return f.seek(0) && f.write(b) == b.size();
}

// A sheet reads the same through freexl and through the reader's own reading of a workbook freexl
// refuses (a text of 20,000 characters), also when its cells do not come in the rows' order.
TEST(LectorXls, LaLecturaPropiaDaLasFilasEnSuOrden) {
    const struct {
        bool textoLargo;
        bool desordenada;
    } casos[] = {{false, false}, {true, false}, {true, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.textoLargo << c.desordenada);
        QList<QVariantList> filas{{QStringLiteral("Nombre"), QStringLiteral("Precio")}};
        for (int r = 1; r < 40; ++r)
            filas << QVariantList{QStringLiteral("Producto %1").arg(r), r + 1.0 / 3};
        if (c.textoLargo)
            filas[1][0] = QString(20000, QChar(u'x'));
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("orden.xls"));
        prueba::escribirLibroXls(ruta, {{QStringLiteral("Hoja"), filas}});
        if (c.desordenada) {
            ASSERT_TRUE(intercambiarNumeros(ruta, 3, 30, 1));
        }
        const THojaXls h = TLectorXls(ruta).Hoja(0);
        ASSERT_EQ(h.Filas.size(), 39);
        for (int r = 1; r < 40; ++r) {
            EXPECT_EQ(h.Filas.at(r - 1).value(1).toDouble(), r + 1.0 / 3) << r;
            if (r > 1) {
                EXPECT_EQ(h.Filas.at(r - 1).value(0).toString(), QStringLiteral("Producto %1").arg(r));
            }
        }
        EXPECT_EQ(h.Filas.at(0).value(0).toString().size(), c.textoLargo ? 20000 : 10);
    }
}

// What is not a regular file (a pipe nobody writes, a folder) is no workbook, told at once: the
// reader is never left waiting on it.
TEST(LectorXls, LoQueNoEsUnArchivoNoSeLee) {
    QTemporaryDir dir;
    const QString tubo = dir.filePath(QStringLiteral("tubo.xls"));
    ASSERT_EQ(mkfifo(QFile::encodeName(tubo).constData(), 0600), 0);
    TProgramaXls programa = LectorXlsInstalado();
    programa.esperaMs = 10000; // never reached once refused; a reader that waits fails here
    for (const QString& ruta : {tubo, dir.path()}) {
        SCOPED_TRACE(ruta.toStdString());
        try {
            TLectorXls libro(ruta, programa);
            ADD_FAILURE() << "read";
        } catch (const TLibroXlsIlegible& e) {
            ADD_FAILURE() << e.what();
        } catch (const TErrorXls&) {
        }
    }
}

} // namespace

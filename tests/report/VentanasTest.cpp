#include "platform/report/ReportView.h"
#include "platform/report/SystemPrinter.h"
#include "report/SalidaFalsa.h"
#include "shell/Contexto.h"
#include "shell/FraReportePers.h"
#include "shell/FrmDisenador.h"
#include "shell/FrmEnviarCorreo.h"
#include "shell/FrmPrevisualizacion.h"
#include "shell/Impresion.h"
#include "shell/SalidaReportes.h"
#include "support/ScriptedDialogs.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>

using namespace platform::report;

namespace {

constexpr const char* kLista = R"(<report name="Lista">
  <page size="Letter" margin="10"/>
  <band kind="data" dataset="Filas" height="10"><text x="0" y="0" width="150" height="6">Fila [Filas."N"]</text></band>
  <band kind="pageFooter" height="6"><text x="0" y="0" width="190" height="5">Página [Page] de [TotalPages]</text></band>
</report>)";

ReportData filas(int n) {
    ReportData d;
    Dataset ds({QStringLiteral("N")});
    for (int i = 1; i <= n; ++i)
        ds.addRow({i});
    d.setDataset(QStringLiteral("Filas"), ds);
    return d;
}

class Ventanas : public ::testing::Test {
protected:
    void SetUp() override {
        ruta = dir.filePath(QStringLiteral("Lista.xml"));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kLista);
    }
    QTemporaryDir dir;
    QString ruta;
    TContexto ctx;
    prueba::ScriptedDialogs dialogos;
    prueba::SalidaFalsa salida;
};

// A landscape page at its real size is wider than a preview at 1024 pixels: it is shown at the
// view's width, its right edge in sight, and follows the view until a zoom is chosen.
TEST_F(Ventanas, UnaPaginaMasAnchaQueLaVistaSeMuestraEntera) {
    const QString apaisada = dir.filePath(QStringLiteral("Apaisada.xml"));
    {
        QFile f(apaisada);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(kLista).replace(R"(<page size="Letter")",
                                           R"(<page size="Letter" orientation="landscape")"));
    }
    TFrmPrevisualizacion vista(ctx);
    TFraReportePers& f = *vista.FraReportePers1;
    Report r(apaisada);
    r.data() = filas(80);
    const struct {
        int ancho;
        bool cabe; // the page fits at its real size
    } casos[] = {{700, false}, {900, false}, {1400, true}, {800, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ancho);
        f.MostrarReporte(r);
        vista.resize(c.ancho, 700);
        vista.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(f.Reporte->horizontalScrollBar()->maximum(), 0);
        if (c.cabe)
            EXPECT_DOUBLE_EQ(f.Reporte->zoom(), 1.0);
        else
            EXPECT_LT(f.Reporte->zoom(), 1.0);
        // The box reads the zoom as a whole percentage, whole in its width.
        const QString zoom = QString::number(std::lround(f.Reporte->zoom() * 100)) + QLatin1Char('%');
        EXPECT_EQ(f.CmbZoom->currentText(), zoom);
        QLineEdit* caja = f.CmbZoom->lineEdit();
        EXPECT_LE(caja->fontMetrics().horizontalAdvance(zoom) + 4, caja->width()) << zoom.toStdString();
    }
    // A zoom the user chooses is kept, wider than the view or not.
    f.CmbZoom->setCurrentIndex(3);
    Q_EMIT f.CmbZoom->activated(3);
    vista.resize(750, 700);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(f.Reporte->zoom(), 1.0);
    EXPECT_GT(f.Reporte->horizontalScrollBar()->maximum(), 0);
}

TEST_F(Ventanas, PrevisualizacionPaginasZoomYTeclas) {
    TFrmPrevisualizacion vista(ctx);
    TFraReportePers& f = *vista.FraReportePers1;
    Report r(ruta);
    r.data() = filas(80); // 26 rows a page: four pages
    r.printerName = QStringLiteral("Laser");
    f.MostrarReporte(r);
    vista.resize(1000, 800);
    vista.show();
    ASSERT_EQ(f.Reporte->pageCount(), 4);
    EXPECT_TRUE(f.Button12->isVisible());
    EXPECT_EQ(f.TxtPagina->text(), QStringLiteral("1"));

    QTest::mouseClick(f.Button5, Qt::LeftButton);
    EXPECT_EQ(f.TxtPagina->text(), QStringLiteral("4"));
    QTest::mouseClick(f.Button3, Qt::LeftButton);
    EXPECT_EQ(f.TxtPagina->text(), QStringLiteral("3"));
    QTest::mouseClick(f.Button2, Qt::LeftButton);
    EXPECT_EQ(f.TxtPagina->text(), QStringLiteral("1"));
    QTest::mouseClick(f.Button4, Qt::LeftButton);
    EXPECT_EQ(f.Reporte->currentPage(), 2);

    f.TxtPagina->setText(QStringLiteral("3"));
    QTest::keyClick(f.TxtPagina, Qt::Key_Return);
    EXPECT_EQ(f.Reporte->currentPage(), 3);
    f.TxtPagina->setText(QStringLiteral("tres"));
    QTest::keyClick(f.TxtPagina, Qt::Key_Return);
    EXPECT_EQ(f.Reporte->currentPage(), 3);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("'tres' no es un valor entero válido"));

    // Zoom list, and ±0.25 from whatever the list produced.
    f.CmbZoom->setCurrentIndex(4);
    Q_EMIT f.CmbZoom->activated(4);
    EXPECT_DOUBLE_EQ(f.Reporte->zoom(), 1.5);
    EXPECT_EQ(f.CmbZoom->currentText(), QStringLiteral("150%"));
    QTest::mouseClick(f.Button8, Qt::LeftButton);
    EXPECT_EQ(f.CmbZoom->currentText(), QStringLiteral("125%"));
    Q_EMIT f.CmbZoom->activated(6);
    const double ancho = f.Reporte->zoom();
    EXPECT_NEAR(ancho * f.Reporte->logicalDpiX() / 25.4 * 215.9, f.Reporte->viewport()->width() - 24, 1.0);
    QTest::mouseClick(f.Button9, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(f.Reporte->zoom(), ancho + 0.25);
    EXPECT_EQ(f.CmbZoom->currentText(),
              QString::number(std::lround((ancho + 0.25) * 100)) + QLatin1Char('%'));

    // The wheel moves the pages 20 pixels a notch.
    const int antes = f.Reporte->verticalScrollBar()->value();
    QWheelEvent rueda(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(f.Reporte->viewport(), &rueda);
    EXPECT_EQ(f.Reporte->verticalScrollBar()->value(), antes + 20);
    // A touchpad's half notches add up to a notch.
    QWheelEvent media(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -60), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(f.Reporte->viewport(), &media);
    QCoreApplication::sendEvent(f.Reporte->viewport(), &media);
    EXPECT_EQ(f.Reporte->verticalScrollBar()->value(), antes + 40);
    QWheelEvent arriba(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(f.Reporte->viewport(), &arriba);
    EXPECT_EQ(f.Reporte->verticalScrollBar()->value(), antes + 20);

    // Ctrl+P prints on the printer chosen; Esc closes.
    dialogos.queueText(QStringLiteral("Laser"));
    QTest::keyClick(&vista, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(salida.impresiones.size(), 1u);
    EXPECT_EQ(salida.impresiones[0].impresora, QStringLiteral("Laser"));
    EXPECT_EQ(salida.impresiones[0].reporte.pageCount(), 4);
    QTest::keyClick(&vista, Qt::Key_Escape);
    EXPECT_FALSE(vista.isVisible());
}

// Beside a report's parameters the bar is narrow: its buttons wrap on to another row, each as
// wide as its caption and inside the frame, instead of being squeezed.
TEST_F(Ventanas, LaBarraAngostaNoRecortaSusBotones) {
    TFrmPrevisualizacion vista(ctx);
    TFraReportePers& f = *vista.FraReportePers1;
    Report r(ruta);
    r.data() = filas(3);
    f.MostrarReporte(r);
    vista.resize(560, 600);
    vista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vista));
    QCoreApplication::processEvents();
    const QRect marco(QPoint(0, 0), f.size());
    for (QPushButton* b : f.Panel2->findChildren<QPushButton*>()) {
        if (!b->isVisible())
            continue;
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_GE(b->width(), std::min(b->sizeHint().width(), b->maximumWidth()));
        EXPECT_TRUE(marco.contains(QRect(b->mapTo(&f, QPoint(0, 0)), b->size())));
    }
    EXPECT_LT(f.Panel2->geometry().bottom(), f.Reporte->geometry().top());
}

TEST_F(Ventanas, ListaDeExportacionYBusqueda) {
    TFraReportePers f(ctx);
    f.NombreReporte = QStringLiteral("Lista");
    Report r(ruta);
    r.data() = filas(60);
    f.MostrarReporte(r);
    f.show();

    const QString txt = dir.filePath(QStringLiteral("lista.txt"));
    dialogos.queueText(txt);
    Q_EMIT f.CmbExportar->activated(11); // "Archivo de Texto..."
    QFile t(txt);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_TRUE(t.readAll().contains("Fila 60"));

    const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
    dialogos.queueText(pdf);
    Q_EMIT f.CmbExportar->activated(0);
    EXPECT_TRUE(QFile::exists(pdf));

    // After a mail export the list's PDF entry still asks where to write.
    ctx.RutaServerArchivos = dir.path();
    ASSERT_TRUE(f.PrepararCorreo());
    const QString otro = dir.filePath(QStringLiteral("otra.pdf"));
    dialogos.queueText(otro);
    Q_EMIT f.CmbExportar->activated(0);
    EXPECT_TRUE(QFile::exists(otro));

    const QString xlsx = dir.filePath(QStringLiteral("lista.xlsx"));
    dialogos.queueText(xlsx);
    Q_EMIT f.CmbExportar->activated(1); // "Microsoft Excel 2007 XML..."
    EXPECT_TRUE(QFile::exists(xlsx));

    // "Archivo HTML..." writes the cells as tables; the layered items draw the pages, in HTML5 and
    // in HTML 4.
    const char* const marcas[] = {"<td>Fila 60</td>", "<svg", "-//W3C//DTD HTML 4.01//EN"};
    for (const auto& [item, marca] : {std::pair{6, 0}, std::pair{4, 1}, std::pair{19, 2}}) {
        SCOPED_TRACE(item);
        const QString html = dir.filePath(QStringLiteral("lista%1.html").arg(item));
        dialogos.queueText(html);
        Q_EMIT f.CmbExportar->activated(item);
        QFile h(html);
        ASSERT_TRUE(h.open(QIODevice::ReadOnly));
        const QByteArray bytes = h.readAll();
        EXPECT_TRUE(bytes.contains("Fila 60"));
        for (int m = 0; m < 3; ++m)
            EXPECT_EQ(bytes.contains(marcas[m]), m == marca) << marcas[m];
    }

    // Both Excel 97-2003 items write the same workbook, with no spreadsheet program to drive.
    QByteArray libros[2];
    for (int i : {0, 1}) {
        const QString xls = dir.filePath(QStringLiteral("lista%1.xls").arg(i));
        dialogos.queueText(xls);
        Q_EMIT f.CmbExportar->activated(i == 0 ? 7
                                               : 18); // "Tabla Excel (OLE)...", "Fichero Excel 97/2000/XP..."
        QFile l(xls);
        ASSERT_TRUE(l.open(QIODevice::ReadOnly));
        libros[i] = l.readAll();
    }
    EXPECT_TRUE(libros[0].startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
    EXPECT_EQ(libros[0], libros[1]);
    EXPECT_FALSE(dialogos.pendingAnswers());

    dialogos.queueText(QStringLiteral("fila 55"));
    QTest::mouseClick(f.Button10, Qt::LeftButton);
    EXPECT_EQ(f.Reporte->currentPage(), 3);

    // Page setup lays the same template out again on another paper.
    dialogos.queueText(QStringLiteral("A4"));
    QTest::mouseClick(f.Button11, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(f.Preparado().pages[0].width, 210);
    EXPECT_DOUBLE_EQ(f.Preparado().pages[0].height, 297);

    // ... the template of the report shown now, not of one shown before it.
    const QString otra = dir.filePath(QStringLiteral("Otra.xml"));
    QFile o(otra);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write(QByteArray(kLista).replace("Fila [", "Otra ["));
    o.close();
    Report r2(otra);
    r2.data() = filas(2);
    f.MostrarPreparado(r2.prepare());
    dialogos.queueText(QStringLiteral("Oficio"));
    QTest::mouseClick(f.Button11, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(f.Preparado().pages[0].height, 355.6);
    EXPECT_EQ(f.Preparado().texts().first(), QStringLiteral("Otra 1"));
}

// Every item of the export list asks where to write and writes its file there, without a message.
TEST_F(Ventanas, CadaExportacionDeLaListaEscribeSuArchivo) {
    TFraReportePers f(ctx);
    Report r(ruta);
    r.data() = filas(12);
    f.MostrarReporte(r);
    ASSERT_EQ(f.CmbExportar->count(), 21);
    for (int i = 0; i < f.CmbExportar->count(); ++i) {
        SCOPED_TRACE(f.CmbExportar->itemText(i).toStdString());
        const ExportFormat formato = f.FormatoDeExportacion(i);
        const QString archivo = dir.filePath(QStringLiteral("item%1.").arg(i) + extensionOf(formato));
        const qsizetype mensajes = dialogos.messages().size();
        ASSERT_TRUE(canExport(formato));
        dialogos.queueText(archivo);
        Q_EMIT f.CmbExportar->activated(i);
        EXPECT_FALSE(dialogos.pendingAnswers());
        EXPECT_GT(QFileInfo(archivo).size(), 0);
        EXPECT_EQ(dialogos.messages().size(), mensajes) << dialogos.lastMessage().toStdString();
        if (formato == ExportFormat::Gif) {
            QFile gif(archivo);
            ASSERT_TRUE(gif.open(QIODevice::ReadOnly));
            EXPECT_EQ(gif.read(6), QByteArray("GIF89a"));
        }
    }
}

TEST_F(Ventanas, DisenadorVistaEnVivoYGuardaEnSuArchivo) {
    TFrmDisenador d(ctx, ruta, filas(3));
    EXPECT_EQ(d.FraVista->Preparado().texts(),
              QStringList({QStringLiteral("Fila 1"), QStringLiteral("Fila 2"), QStringLiteral("Fila 3"),
                           QStringLiteral("Página 1 de 1")}));

    QString texto = d.TxtPlantilla->toPlainText();
    d.TxtPlantilla->setPlainText(texto.replace(QStringLiteral(">Fila "), QStringLiteral(">Renglón ")));
    ASSERT_TRUE(d.ActualizarVista());
    EXPECT_EQ(d.FraVista->Preparado().texts().first(), QStringLiteral("Renglón 1"));

    // A broken text keeps the last good preview and says what is wrong.
    d.TxtPlantilla->setPlainText(texto + QStringLiteral("<band"));
    EXPECT_FALSE(d.ActualizarVista());
    EXPECT_FALSE(d.LblError->text().isEmpty());
    EXPECT_EQ(d.FraVista->Preparado().texts().first(), QStringLiteral("Renglón 1"));

    // Save-as writes the same file, without asking for a name.
    d.TxtPlantilla->setPlainText(texto);
    QTest::mouseClick(d.BtnGuardarComo, Qt::LeftButton);
    EXPECT_TRUE(dialogos.shown.isEmpty());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), texto);
    Report r(ruta);
    r.data() = filas(1);
    EXPECT_EQ(r.prepare().texts().first(), QStringLiteral("Renglón 1"));

    // A template that does not exist yet starts from a skeleton and is created on save.
    const QString nueva = dir.filePath(QStringLiteral("Reportes/Nueva.xml"));
    TFrmDisenador n(ctx, nueva, ReportData());
    EXPECT_TRUE(n.LblError->text().isEmpty());
    ASSERT_EQ(n.FraVista->Preparado().pageCount(), 1);
    EXPECT_DOUBLE_EQ(n.FraVista->Preparado().pages[0].width, 210);
    EXPECT_DOUBLE_EQ(n.FraVista->Preparado().pages[0].height, 297);
    QTest::mouseClick(n.BtnGuardar, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(nueva));
}

TEST_F(Ventanas, ModoDosEnLaVistaCompartidaYLaImpresoraQueNoExiste) {
    ctx.RutaSistema = dir.path() + QStringLiteral("/");
    ctx.RutaServerArchivos = dir.path() + QStringLiteral("/");
    QDir(dir.path()).mkpath(QStringLiteral("Reportes"));
    ASSERT_TRUE(QFile::copy(ruta, dir.filePath(QStringLiteral("Reportes/ListaLaser.xml"))));
    auto* principal = new QWidget;
    CrearVentanasDeReporte(ctx, principal);
    ASSERT_NE(FrmPrevisualizacion, nullptr);
    EXPECT_EQ(FrmPrevisualizacion->FraReportePers1->VentanaCorreo, FrmEnviarCorreo);

    // The preview is modal: what it shows is checked from inside, then Esc closes it.
    int paginas = -1;
    bool visible = false;
    double anchoTrasConfigurar = 0;
    QTimer::singleShot(0, FrmPrevisualizacion, [&] {
        visible = FrmPrevisualizacion->isVisible();
        TFraReportePers& marco = *FrmPrevisualizacion->FraReportePers1;
        paginas = marco.Reporte->pageCount();
        // The page setup works in the shared window too.
        dialogos.queueText(QStringLiteral("A4"));
        QTest::mouseClick(marco.Button11, Qt::LeftButton);
        anchoTrasConfigurar = marco.Preparado().pages[0].width;
        QTest::keyClick(FrmPrevisualizacion, Qt::Key_Escape);
    });
    TImpresion(ctx).Imprimir(QStringLiteral("Lista"), TAjustesImpresion{2, QStringLiteral("Laser"), 3, 2},
                             filas(30));
    EXPECT_TRUE(visible);
    EXPECT_EQ(paginas, 2);
    EXPECT_DOUBLE_EQ(anchoTrasConfigurar, 210);
    EXPECT_FALSE(FrmPrevisualizacion->isVisible());
    // Hidden, it keeps the last report until the next print binds another.
    EXPECT_EQ(FrmPrevisualizacion->FraReportePers1->Reporte->pageCount(), 2);

    delete principal;
    FrmPrevisualizacion = nullptr;
    FrmEnviarCorreo = nullptr;

    // A printer the system does not know is an error with its name; nothing is printed.
    const PreparedReport r = prepareReport(ReportTemplate::parse(kLista), filas(1));
    try {
        SystemPrinter::print(r, QStringLiteral("Impresora Inexistente"));
        FAIL() << "no debería imprimir";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("La impresora \"Impresora Inexistente\" no existe."));
    }
}

} // namespace

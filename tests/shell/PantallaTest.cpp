#include "platform/ui/Dialogs.h"
#include "platform/ui/ScreenFit.h"
#include "shell/FrmModulo.h"
#include "shell/FrmPrincipal.h"
#include "shell/ModeloFilas.h"
#include "shell/RejillaFilas.h"
#include "support/TextosCortados.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window with its "Aceptar" at the foot, as the documents have.
void conPie(QWidget* w, QPushButton*& aceptar) {
    auto* lay = new QVBoxLayout(w);
    lay->addStretch();
    aceptar = new QPushButton(QStringLiteral("Aceptar"), w);
    lay->addWidget(aceptar);
}

// Whether the button lies inside `area` (global coordinates).
bool dentro(const QPushButton* b, const QRect& area) {
    return area.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()));
}

class VentanaDocumento : public TFrmModulo {
public:
    explicit VentanaDocumento(TFrmPrincipal& p) : TFrmModulo(p) {
        setWindowTitle(QStringLiteral("Compras"));
        // As tall as the screen less the tab bar: with its own title bar it asks more than its area.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        setMinimumSize(area.width() - 24, area.height() - 40);
        conPie(this, aceptar);
    }
    QPushButton* aceptar;
};

} // namespace

// A dialog larger than the screen, or placed so that its foot falls below it, is brought inside
// the screen's working area, its title bar counted, with its buttons on screen.
TEST(Pantalla, EveryWindowOpensInsideTheScreen) {
    platform::ScreenFitter ajuste;
    qApp->installEventFilter(&ajuste);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* caso;
        QSize minimo, tamano;
        QPoint lugar;
    } casos[] = {
        {"más alto que la pantalla", {0, 0}, {area.width() / 2, area.height() + 200}, {0, 0}},
        {"mínimo más grande que la pantalla", {area.width() + 10, area.height() + 10}, {0, 0}, {0, 0}},
        {"abierto con el pie debajo",
         {0, 0},
         {area.width() - 100, area.height() * 3 / 4},
         {50, area.height() / 2}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QDialog d;
        QPushButton* aceptar;
        conPie(&d, aceptar);
        d.setMinimumSize(c.minimo);
        if (!c.tamano.isEmpty())
            d.resize(c.tamano);
        d.move(c.lugar);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        QCoreApplication::processEvents();
        EXPECT_TRUE(area.contains(d.frameGeometry())) << d.frameGeometry().height() << " " << d.y();
        EXPECT_GT(d.geometry().y(), area.y()) << "room for a title bar";
        EXPECT_TRUE(dentro(aceptar, area));
    }
    qApp->removeEventFilter(&ajuste);
}

// A dialog shown small in the middle of the screen that then opens a panel and grows is moved so
// that its foot, and its buttons, stay on screen.
TEST(Pantalla, AWindowThatGrowsWhileShownStaysInsideTheScreen) {
    platform::ScreenFitter ajuste;
    qApp->installEventFilter(&ajuste);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog d;
    QPushButton* aceptar;
    conPie(&d, aceptar);
    d.resize(area.width() / 2, 120);
    d.move(area.center() - QPoint(area.width() / 4, 60));
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QCoreApplication::processEvents();
    d.resize(area.width() * 3 / 4, area.height() * 3 / 4);
    QCoreApplication::processEvents();
    EXPECT_TRUE(area.contains(d.frameGeometry())) << d.frameGeometry().bottom() << " > " << area.bottom();
    EXPECT_TRUE(dentro(aceptar, area));
    qApp->removeEventFilter(&ajuste);
}

// A question nobody placed opens centred over the window that asks it, not in the screen's
// corner: the fitter leaves its placing to the dialog.
TEST(Pantalla, AQuestionOpensOverItsWindow) {
    platform::ScreenFitter ajuste;
    qApp->installEventFilter(&ajuste);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget ventana;
    ventana.setGeometry(area.adjusted(0, 40, 0, 0));
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    QMessageBox pregunta(QMessageBox::Question, QStringLiteral("QUVO"),
                         QStringLiteral("¿En verdad quieres cancelar los productos?"),
                         QMessageBox::Yes | QMessageBox::No, &ventana);
    pregunta.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pregunta));
    QCoreApplication::processEvents();
    const QPoint centro = ventana.geometry().center();
    EXPECT_LT((pregunta.geometry().center() - centro).manhattanLength(), 40)
        << pregunta.x() << "," << pregunta.y();
    EXPECT_TRUE(area.contains(pregunta.frameGeometry()));
    qApp->removeEventFilter(&ajuste);
}

// A dialog opens centred over its window the first time as every later time: Qt placed its first
// opening by a frame it guessed (10 by 40 pixels), which left it higher and to the left. Several
// sizes, each opened three times; the placing given a window is the same with any frame.
TEST(Pantalla, ADialogOpensCentredOverItsWindowEveryTime) {
    EXPECT_EQ(platform::centredOver(QRect(5, 52, 510, 359), QSize(300, 200)), QRect(110, 131, 300, 200));
    platform::ScreenFitter ajuste;
    qApp->installEventFilter(&ajuste);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget ventana;
    ventana.setGeometry(area.x() + 60, area.y() + 80, area.width() / 2, area.height() / 2);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    for (const QSize tamano : {QSize(300, 200), QSize(area.width() / 3, 151)}) {
        QDialog d(&ventana);
        d.resize(tamano);
        for (int vez = 1; vez <= 3; ++vez) {
            SCOPED_TRACE(vez);
            d.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
            QCoreApplication::processEvents();
            EXPECT_EQ(d.geometry(), platform::centredOver(ventana.geometry(), tamano))
                << tamano.width() << "x" << tamano.height();
            d.reject();
            QCoreApplication::processEvents();
        }
    }
    qApp->removeEventFilter(&ajuste);
}

// The main window's minimum leaves room for a title bar on a screen of its own size, and a
// module window asking for more than its area leaves its "Aceptar" in sight.
TEST(Pantalla, TheMainWindowAndItsModulesFitTheScreen) {
    platform::ScreenFitter ajuste;
    qApp->installEventFilter(&ajuste);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    TFrmPrincipal p;
    p.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    QCoreApplication::processEvents();
    EXPECT_LE(p.minimumHeight(), area.height() - 1);
    EXPECT_TRUE(area.contains(p.frameGeometry()));
    for (bool maximizada : {true, false}) {
        SCOPED_TRACE(maximizada);
        auto* v = new VentanaDocumento(p);
        v->Mostrar(maximizada);
        QCoreApplication::processEvents();
        const QRect mdi(p.mdiArea()->viewport()->mapToGlobal(QPoint(0, 0)), p.mdiArea()->viewport()->size());
        EXPECT_TRUE(dentro(v->aceptar, mdi))
            << v->subVentana()->geometry().height() << " in " << mdi.height();
        if (maximizada) {
            // The area narrows (the touch pad shows beside it): the window gives way again.
            const QSize antes = p.size();
            p.setMinimumSize(0, 0);
            p.showNormal();
            p.resize(antes.width() - 200, antes.height());
            QCoreApplication::processEvents();
            const QRect menor(p.mdiArea()->viewport()->mapToGlobal(QPoint(0, 0)),
                              p.mdiArea()->viewport()->size());
            EXPECT_LT(menor.width(), mdi.width());
            EXPECT_TRUE(dentro(v->aceptar, menor)) << v->subVentana()->width() << " in " << menor.width();
            p.showMaximized();
            QCoreApplication::processEvents();
        }
        v->Cerrar();
    }
    qApp->removeEventFilter(&ajuste);
}

// Lists that did not mark a column as a date still show a date as one, whichever engine's
// spelling it arrives in; other text is left alone.
TEST(ListaDeFilas, DatesReadAsDatesInEveryColumn) {
    using namespace platform::db;
    QTemporaryDir dir;
    Connection cnn(QStringLiteral("fechas_lista"));
    cnn.create(Target::sqlite(dir.filePath(QStringLiteral("fechas.db"))));
    TModeloFilas m({TModeloFilas::Columna(QStringLiteral("A")), TModeloFilas::Columna(QStringLiteral("B")),
                    TModeloFilas::Columna(QStringLiteral("C")), TModeloFilas::Columna(QStringLiteral("D"))});
    m.Cargar(cnn, QStringLiteral("SELECT :a AS A, :b AS B, :c AS C, :d AS D"),
             {{QStringLiteral("a"), QDateTime(QDate(2026, 12, 14), QTime(18, 5, 7))},
              {QStringLiteral("b"), QStringLiteral("2026-12-14T09:30:00.000")},
              {QStringLiteral("c"), QStringLiteral("2026-12 rebaja")},
              {QStringLiteral("d"), QStringLiteral("Martillo")}});
    const QStringList esperado{QStringLiteral("14/12/2026 18:05"), QStringLiteral("14/12/2026 09:30"),
                               QStringLiteral("2026-12 rebaja"), QStringLiteral("Martillo")};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(m.data(m.index(0, c)).toString(), esperado[c]) << c;
}

// A list shares its width among its columns whether a grid's model is reset at once or a tree is
// filled item by item: empty or full, every title shows whole (a title shorter than the least a
// column may be as well), the codes read whole and nothing scrolls sideways; and a tree, which
// empties its items as it goes, goes cleanly.
TEST(ListaDeFilas, AListFilledRowByRowSharesItsWidth) {
    const QStringList titulos{QStringLiteral("Id"), QStringLiteral("Cliente"), QStringLiteral("Cantidad"),
                              QStringLiteral("Fecha y Hora"), QStringLiteral("Información Extra")};
    QWidget ventana;
    auto* lay = new QHBoxLayout(&ventana);
    auto* arbol = new QTreeWidget(&ventana);
    arbol->setObjectName(QStringLiteral("arbol"));
    arbol->setHeaderLabels(titulos);
    arbol->setRootIsDecorated(false);
    auto* modelo = new QStandardItemModel(0, static_cast<int>(titulos.size()), &ventana);
    modelo->setHorizontalHeaderLabels(titulos);
    auto* tabla = new QTableView(&ventana);
    tabla->setObjectName(QStringLiteral("tabla"));
    tabla->setModel(modelo);
    lay->addWidget(arbol);
    lay->addWidget(tabla);
    RepartirAncho(arbol, 1, {0});
    RepartirAncho(tabla, 1, {0});
    ventana.resize(1200, 400);
    ventana.show();
    QCoreApplication::processEvents();
    const auto revisar = [&](const char* cuando) {
        SCOPED_TRACE(cuando);
        QCoreApplication::processEvents();
        const QStringList cortes = prueba::textosCortados(&ventana);
        EXPECT_TRUE(cortes.isEmpty()) << cortes.join(u'\n').toStdString();
        for (auto [vista, encabezado] : {std::pair<QAbstractItemView*, QHeaderView*>{arbol, arbol->header()},
                                         {tabla, tabla->horizontalHeader()}}) {
            EXPECT_EQ(vista->horizontalScrollBar()->maximum(), 0) << vista->objectName().toStdString();
            EXPECT_GE(encabezado->sectionSize(0), vista->sizeHintForColumn(0))
                << vista->objectName().toStdString();
        }
    };
    revisar("vacía");
    for (int i = 0; i < 200; ++i) {
        const QStringList fila{QStringLiteral("CR-%1-2026").arg(100000 + i),
                               QStringLiteral("Cliente %1").arg(i), QStringLiteral("$1,234.50"),
                               QStringLiteral("16-dic-26 10:00"), QStringLiteral("Entregar por la tarde")};
        new QTreeWidgetItem(arbol, fila);
        QList<QStandardItem*> celdas;
        for (const QString& t : fila)
            celdas << new QStandardItem(t);
        modelo->appendRow(celdas);
    }
    revisar("llena");
    delete arbol;
}

// A file dialog started from the program's folder opens in the user's documents (or home), never
// where the program happens to run; a place the caller names in full is kept.
TEST(DialogoDeArchivos, OpensInTheUsersFoldersUnlessToldWhere) {
    QTemporaryDir programa;
    const QString antes = QDir::currentPath();
    QDir::setCurrent(programa.path());
    const QString documentos = platform::ui::startPath(QString());
    EXPECT_TRUE(QDir::isAbsolutePath(documentos));
    EXPECT_NE(QDir(documentos).canonicalPath(), QDir(programa.path()).canonicalPath());
    EXPECT_TRUE(QDir(documentos).exists());
    EXPECT_EQ(platform::ui::startPath(QStringLiteral("Reporte.pdf")),
              QDir(documentos).filePath(QStringLiteral("Reporte.pdf")));
    EXPECT_EQ(platform::ui::startPath(QStringLiteral("/srv/compras/a.xml")),
              QStringLiteral("/srv/compras/a.xml"));
    QDir::setCurrent(antes);
}

#include "shell/RejillaFilas.h"
#include "support/TextosCortados.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A grid as the windows fill it: rows first, then each cell.
std::unique_ptr<QTableWidget> rejilla(const QStringList& titulos) {
    auto g = std::make_unique<QTableWidget>(0, static_cast<int>(titulos.size()));
    g->setHorizontalHeaderLabels(titulos);
    g->verticalHeader()->hide();
    g->resize(500, 200);
    return g;
}

void llenar(QTableWidget* g, const QList<QStringList>& filas) {
    g->setRowCount(static_cast<int>(filas.size()));
    for (int f = 0; f < filas.size(); ++f)
        for (int c = 0; c < filas.at(f).size(); ++c)
            g->setItem(f, c, new QTableWidgetItem(filas.at(f).at(c)));
}

int contenido(QTableWidget* g, int c) {
    return static_cast<QAbstractItemView*>(g)->sizeHintForColumn(c);
}

} // namespace

// The rows of a grid filled cell by cell arrive empty: the columns are shared again once their
// texts are in, so a code reads whole and nothing scrolls sideways.
TEST(RepartirAncho, AGridFilledCellByCellIsSharedByItsTexts) {
    auto g =
        rejilla({QString(), QStringLiteral("Código"), QStringLiteral("Nombre"), QStringLiteral("Importe")});
    RepartirAncho(g.get(), 2, {1});
    g->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g.get()));
    llenar(g.get(), {{QString(), QStringLiteral("75010553000751234"),
                      QStringLiteral("Refresco de cola 600 ml"), QStringLiteral("$1,234,567.89")}});
    QCoreApplication::processEvents();
    EXPECT_GE(g->columnWidth(1), contenido(g.get(), 1));
    EXPECT_GE(g->columnWidth(2), contenido(g.get(), 2));
    EXPECT_GE(g->columnWidth(3), contenido(g.get(), 3));
    // The empty first column is as narrow as the header lets it be, and counted so.
    EXPECT_EQ(g->columnWidth(0), g->horizontalHeader()->minimumSectionSize());
    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
    // Going, the grid's own model empties itself after its viewport is gone: nothing is shared then.
    g.reset();
}

// A title of two lines takes the width of its longer line, and leaves the rest to the name.
TEST(RepartirAncho, ATitleOfTwoLinesTakesItsLongerLine) {
    const QString titulo = QStringLiteral("Código de\nBarras");
    auto g = rejilla({titulo, QStringLiteral("Nombre")});
    RepartirAncho(g.get(), 1);
    g->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g.get()));
    const QFontMetrics fm(g->horizontalHeader()->font());
    EXPECT_GE(g->columnWidth(0), fm.size(0, titulo).width());
    EXPECT_LT(g->columnWidth(0), fm.horizontalAdvance(QString(titulo).replace(u'\n', u' ')));
    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
}

// The notes of a day as a cashier reprints them, a row chosen (the header then draws its titles in
// bold), at three widths: room for all; room once the customer's name gives way (the seller's
// name, the money, the dates and the notes' numbers still whole); and less than the others take
// whole, where the list scrolls, the money, dates and numbers still whole and the seller's name
// showing at least a fifth of the view.
TEST(RepartirAncho, MoneyDatesAndCodesReadWholeWithARowChosenAtEveryWidth) {
    enum { Nota, Cliente, Vendedor, Fecha, Total, Efectivo, Tarjeta, Columnas };
    auto g = rejilla({QStringLiteral("Nota"), QStringLiteral("Cliente"), QStringLiteral("Vendedor"),
                      QStringLiteral("Fecha"), QStringLiteral("Total"), QStringLiteral("Efectivo"),
                      QStringLiteral("Tarjeta")});
    g->setObjectName(QStringLiteral("DBGrid1"));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    RepartirAncho(g.get(), Cliente, {Nota});
    QList<QStringList> notas;
    for (int i = 0; i < 5; ++i)
        notas << QStringList{
            QStringLiteral("A-%1").arg(1000125 + i),
            i == 2
                ? QStringLiteral("Abarrotes, Cremería y Materiales para Construcción La Esperanza del Norte")
                : QStringLiteral("PUBLICO EN GENERAL"),
            QStringLiteral("Administrador"),
            QStringLiteral("16/12/2026 23:1%1").arg(i),
            QStringLiteral("$%1,574.50").arg(7 * i + 1),
            QStringLiteral("$100,000.00"),
            QStringLiteral("$0.00")};
    llenar(g.get(), notas);
    g->resize(1600, 200);
    g->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g.get()));
    g->selectRow(2);
    QCoreApplication::processEvents();
    // What each column takes whole, read where there is room for all.
    QList<int> entera(Columnas);
    int resto = 0;
    for (int c = 0; c < Columnas; ++c) {
        entera[c] = std::max(contenido(g.get(), c), g->horizontalHeader()->sectionSizeHint(c));
        if (c != Cliente)
            resto += entera[c];
    }
    const int marco = g->width() - g->viewport()->width();
    const struct {
        const char* caso;
        int vista;
        bool clienteEntero;
        bool desplaza;
    } casos[] = {
        {"todo cabe", resto + entera[Cliente] + 40, true, false},
        {"el cliente cede", resto + entera[Cliente] / 2, false, false},
        {"ni los títulos caben", resto - 60, false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        g->resize(c.vista + marco, 200);
        QCoreApplication::processEvents();
        EXPECT_EQ(prueba::columnasCortadas(g.get(), g->horizontalHeader()), QStringList());
        for (int col : {Nota, Fecha, Total, Efectivo, Tarjeta})
            EXPECT_GE(g->columnWidth(col), contenido(g.get(), col)) << col;
        EXPECT_GE(g->columnWidth(Vendedor), std::min(contenido(g.get(), Vendedor), c.vista / 5 - 2));
        EXPECT_EQ(g->columnWidth(Cliente) >= contenido(g.get(), Cliente), c.clienteEntero);
        EXPECT_EQ(g->horizontalScrollBar()->maximum() > 0, c.desplaza);
    }
}

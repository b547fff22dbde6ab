#include "shell/RejillaFilas.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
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

#include "shell/Enfoque.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Puts an application palette in place for one test and gives the old one back afterwards.
class PaletaDeAplicacion {
public:
    explicit PaletaDeAplicacion(const QColor& base) : antes_(QApplication::palette()) {
        QPalette p = antes_;
        p.setColor(QPalette::Base, base);
        QApplication::setPalette(p);
    }
    ~PaletaDeAplicacion() { QApplication::setPalette(antes_); }
    PaletaDeAplicacion(const PaletaDeAplicacion&) = delete;
    PaletaDeAplicacion& operator=(const PaletaDeAplicacion&) = delete;

private:
    QPalette antes_;
};

TEST(Enfoque, FocusedBoxIsYellowAndReturnsToTheCurrentWindowColour) {
    const QColor oscuro(30, 30, 30);
    PaletaDeAplicacion paleta(oscuro);
    QWidget ventana;
    auto* lay = new QVBoxLayout(&ventana);
    auto* caja = new QLineEdit(&ventana);
    auto* otra = new QLineEdit(&ventana);
    lay->addWidget(caja);
    lay->addWidget(otra);
    ColorearEnfoques(&ventana);
    ventana.show();
    ventana.activateWindow();

    caja->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(caja->hasFocus());
    EXPECT_EQ(caja->palette().color(QPalette::Base), QColor(255, 255, 0));

    otra->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(caja->palette().color(QPalette::Base), oscuro);
    EXPECT_EQ(otra->palette().color(QPalette::Base), QColor(255, 255, 0));

    // No colour of its own is left behind, so a later change of style reaches the box too.
    EXPECT_FALSE(caja->testAttribute(Qt::WA_SetPalette));
}

TEST(Enfoque, LeavingWithoutEnteringTakesTheWindowColour) {
    const QColor oscuro(30, 30, 30);
    PaletaDeAplicacion paleta(oscuro);
    QWidget ventana;
    auto* caja = new QLineEdit(&ventana);
    QPalette p = caja->palette();
    p.setColor(QPalette::Base, Qt::red);
    caja->setPalette(p);
    ColorSinEnfoque(caja);
    EXPECT_EQ(caja->palette().color(QPalette::Base), oscuro);
}

} // namespace

#include "platform/ui/QtDialogs.h"
#include "platform/ui/ScreenFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Answers the message box once it is shown, noting how it shows its text.
struct Respuesta {
    Qt::TextFormat formato = Qt::AutoText;
    QString texto;
    void alMostrarse(QMessageBox::StandardButton boton) {
        QTimer::singleShot(0, [this, boton] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    formato = box->textFormat();
                    texto = box->text();
                    box->button(boton)->click();
                    return;
                }
            }
            ADD_FAILURE() << "no message box shown";
        });
    }
};

} // namespace

// A customer or product name holding markup is shown as typed in every kind of message.
TEST(QtDialogs, MessagesShowNamesAsTyped) {
    const QString nombre = QStringLiteral("<b>Abarrotes</b> <img src=x>");
    platform::ui::QtDialogs d(QStringLiteral("Tienda"));
    Respuesta r;
    r.alMostrarse(QMessageBox::Ok);
    d.message(nombre, platform::ui::Icon::Warning, QStringLiteral("Aviso"));
    EXPECT_EQ(r.formato, Qt::PlainText);
    EXPECT_EQ(r.texto, nombre);

    r.alMostrarse(QMessageBox::Yes);
    EXPECT_TRUE(d.ask(nombre, QStringLiteral("Pregunta")));
    EXPECT_EQ(r.formato, Qt::PlainText);

    r.alMostrarse(QMessageBox::No);
    EXPECT_EQ(d.askCancel(nombre, QStringLiteral("Pregunta")), platform::ui::Answer::No);
    EXPECT_EQ(r.formato, Qt::PlainText);
}

// A message that nobody's active window asks (the notice beside the splash at start, a question
// after a window closed) opens centred over the window shown last, not in the screen's corner,
// also with the screen fitter the program installs.
TEST(QtDialogs, AMessageWithNoActiveWindowOpensOverTheWindowShownLast) {
    platform::ScreenFitter ajuste;
    qApp->installEventFilter(&ajuste);
    QWidget splash(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    splash.setGeometry(60, 300, 420, 300);
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    // The one that took the focus goes away: no window is active any more.
    QWidget otra;
    otra.show();
    otra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
    otra.hide();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);

    platform::ui::QtDialogs d(QStringLiteral("Tienda"));
    QRect caja;
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        // Looked at once the box is shown and the fitter has had its turn.
        QTimer::singleShot(0, [&caja] {
            QTimer::singleShot(0, [&caja] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                        caja = box->geometry();
                        box->button(QMessageBox::Ok)->click();
                        return;
                    }
                ADD_FAILURE() << "no message box shown";
            });
        });
        d.message(QStringLiteral("El catálogo de claves no está cargado."), platform::ui::Icon::Warning, {});
        const QPoint d = caja.center() - splash.geometry().center();
        EXPECT_TRUE(std::abs(d.x()) < splash.width() / 4 && std::abs(d.y()) < splash.height() / 4)
            << caja.x() << "," << caja.y() << " " << caja.width() << "x" << caja.height();
    }
    qApp->removeEventFilter(&ajuste);
}

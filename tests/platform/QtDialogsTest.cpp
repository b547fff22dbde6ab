#include "platform/ui/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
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

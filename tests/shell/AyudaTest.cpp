#include "shell/FrmAyuda.h"
#include "support/Principal.h"

#include <QAction>
#include <QMouseEvent>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

class Ayuda : public prueba::PrincipalPrueba {
protected:
    void SetUp() override {
        PrincipalPrueba::SetUp();
        if (HasFatalFailure())
            return;
        p->setGeometry(100, 80, 1100, 800);
        p->show();
        a = p->FrmAyuda();
    }
    // Where the panel's top-left corner belongs: 50 pixels inside the main window's bottom right.
    QPoint esquina() const {
        const QPoint o = p->mapToGlobal(QPoint(0, 0));
        return {o.x() + p->width() - a->width() - 50, o.y() + p->height() - a->height() - 50};
    }
    QString textoPagina() const {
        auto* l = a->FrameAyuda->findChild<QLabel*>(QStringLiteral("LblTexto"));
        return l ? l->text() : QString();
    }
    TFrmAyuda* a = nullptr;
};

TEST_P(Ayuda, EachPageHasItsSizePicturesAndPlace) {
    const struct {
        const char* nombre;
        QSize tamano;
        QPoint image1, image3;
    } casos[] = {
        {"Shortcuts1", {434, 300}, {303, 169}, {399, 169}},
        {"Shortcuts2", {336, 236}, {207, 105}, {303, 105}},
        {"Shortcuts3", {434, 300}, {303, 169}, {399, 169}},
        {"Ayuda", {434, 300}, {303, 169}, {399, 169}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        a->MostrarAyuda(QString::fromLatin1(c.nombre));
        EXPECT_EQ(a->Pagina(), QString::fromLatin1(c.nombre));
        EXPECT_TRUE(a->isVisible());
        EXPECT_EQ(a->size(), c.tamano);
        EXPECT_EQ(a->Image1->pos(), c.image1);
        EXPECT_EQ(a->Image3->pos(), c.image3);
        EXPECT_EQ(a->Image1->size(), QSize(128, 128));
        EXPECT_EQ(a->Image3->size(), QSize(32, 32));
        EXPECT_EQ(a->pos(), esquina());
    }
    EXPECT_TRUE(a->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(a->windowFlags() & Qt::FramelessWindowHint);
}

TEST_P(Ayuda, TheShortcutPagesSayTheirTexts) {
    a->MostrarAyuda(QStringLiteral("Shortcuts1"));
    EXPECT_EQ(textoPagina(),
              QString(25, u' ') + QStringLiteral("No tienes asignado\n") + QString(11, u' ') +
                  QStringLiteral("ningún módulo a este atajo, para\n asignar un módulo a los atajos, "
                                 "primero selecciona la opción de \"Modificar Atajos\"."));
    a->MostrarAyuda(QStringLiteral("Shortcuts2"));
    EXPECT_TRUE(textoPagina().startsWith(QStringLiteral("Estas editando la barra\nde atajos,")));
    a->MostrarAyuda(QStringLiteral("Shortcuts3"));
    EXPECT_EQ(textoPagina(),
              QStringLiteral("Para terminar de editar\nla barra de atajos, da click en el\nicono de "
                             "\"Guardar Cambios\" en el título\nde la barra de atajos."));
}

TEST_P(Ayuda, ASmallerPageKeepsTheCornerAndOnePageAtATime) {
    a->MostrarAyuda(QStringLiteral("Ayuda"));
    a->MostrarAyuda(QStringLiteral("Shortcuts2"));
    EXPECT_EQ(a->size(), QSize(336, 236));
    EXPECT_EQ(a->geometry().bottomRight() + QPoint(1, 1),
              p->mapToGlobal(QPoint(p->width(), p->height())) - QPoint(50, 50));
    a->MostrarAyuda(QStringLiteral("Shortcuts2"));
    EXPECT_EQ(a->findChildren<QWidget*>(QStringLiteral("FraShortcuts2")).size(), 1);
    EXPECT_TRUE(a->findChildren<QWidget*>(QStringLiteral("FraAyuda")).isEmpty());
    // A name that is not a page leaves it empty and out of sight.
    a->MostrarAyuda(QStringLiteral("Otra"));
    EXPECT_EQ(a->FrameAyuda, nullptr);
    EXPECT_TRUE(a->Pagina().isEmpty());
    EXPECT_FALSE(a->isVisible());
}

TEST_P(Ayuda, TheFigureMovesItAndTheCrossClosesIt) {
    a->MostrarAyuda(QStringLiteral("Ayuda"));
    const QPoint antes = a->pos();
    const QPoint c = a->Image1->rect().center();
    QTest::mousePress(a->Image1, Qt::LeftButton, {}, c);
    QMouseEvent mueve(QEvent::MouseMove, c + QPoint(-40, -25), a->Image1->mapToGlobal(c) + QPoint(-40, -25),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(a->Image1, &mueve);
    QTest::mouseRelease(a->Image1, Qt::LeftButton, {}, c + QPoint(-40, -25));
    EXPECT_EQ(a->pos(), antes + QPoint(-40, -25));
    QTest::mouseClick(a->Image3, Qt::LeftButton);
    EXPECT_FALSE(a->isVisible());
}

TEST_P(Ayuda, TheActionShowsTheSupportPageWhoseLinksOpenOutside) {
    prueba::Escritorio escritorio;
    QAction* accion = p->Accion(QStringLiteral("AcAyudaysoporte"));
    ASSERT_TRUE(accion->isEnabled());
    accion->trigger();
    EXPECT_EQ(a->Pagina(), QStringLiteral("Ayuda"));
    const QStringList textos = [this] {
        QStringList r;
        for (QLabel* l : a->FrameAyuda->findChildren<QLabel*>())
            r << l->text();
        return r;
    }();
    for (const char* t : {"¿Necesitas ayuda?", "Puedes encontrarla en nuestro centro de soporte QUVO Vozeda:",
                          "O puedes visitar nuestro canal en youtube:",
                          "Si requieres de mas apoyo, recuerda que siempre puedes contactarnos enviando un "
                          "correo a:"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    for (const char* enlace : {"LblSoporte", "LblVideos", "LblCorreo"}) {
        auto* l = a->findChild<TEnlace*>(QString::fromLatin1(enlace));
        ASSERT_NE(l, nullptr) << enlace;
        EXPECT_EQ(l->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(l, Qt::LeftButton);
    }
    ASSERT_EQ(escritorio.abiertas.size(), 3);
    EXPECT_EQ(escritorio.abiertas[0].scheme(), QStringLiteral("https"));
    EXPECT_EQ(escritorio.abiertas[1].scheme(), QStringLiteral("https"));
    EXPECT_NE(escritorio.abiertas[0], escritorio.abiertas[1]);
    const QUrl correo = escritorio.abiertas[2];
    EXPECT_EQ(correo.scheme(), QStringLiteral("mailto"));
    const QUrlQuery q(correo);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("Subject"), QUrl::FullyDecoded),
              QStringLiteral("<<Escribe tu problema en menos de 10 palabras>>"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("Body"), QUrl::FullyDecoded),
              QStringLiteral("<<DESCRIBE TU PROBLEMA LO MEJOR QUE PUEDAS SIN LIMITE DE PALABRAS>>"));
}

QUVO_MOTORES(Ayuda);

} // namespace

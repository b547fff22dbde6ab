// The touch number pad of a till without keyboard: a quantity and an amount typed with taps on a
// 1024 x 768 screen, and the pad out of the way when the ticket prints.
#include "PantallaPrueba.h"

#include "platform/db/Sql.h"
#include "platform/report/ReportOutput.h"
#include "sales/PanelCobro.h"
#include "shell/FrmModulo.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace prueba {
namespace {

// The roll printer, noting whether the pad was on screen when each ticket reached it.
class ImpresoraVigia final : public platform::report::ReportOutput {
public:
    explicit ImpresoraVigia(QWidget* teclado)
        : teclado_(teclado), previa_(platform::report::setReportOutput(this)) {}
    ~ImpresoraVigia() override { platform::report::setReportOutput(previa_); }
    void print(const platform::report::PreparedReport&, const QString&) override {
        tecladoVisible << teclado_->isVisible();
    }
    void preview(const platform::report::PreparedReport&) override {}
    QStringList printerNames() const override { return {QStringLiteral("Ticket80")}; }
    QList<bool> tecladoVisible;

private:
    QWidget* teclado_;
    platform::report::ReportOutput* previa_;
};

class TecladoTactil : public PantallaPrueba {
protected:
    void SetUp() override {
        PantallaPrueba::SetUp();
        if (HasFatalFailure())
            return;
        p->resize(1024, 768);
        mostrarSinMenu();
        p->ConfImpVenta = 1;
        p->ConfNImpVenta = QStringLiteral("Ticket80");
        p->ConfCImpVenta = 1;
        p->ConfHImpVenta = 1;
    }
    QWidget* teclado() const { return p->Herramientas; }
    // A tap on the pad's key: a finger on the middle of it.
    void tocar(const char* tecla) {
        auto* b = teclado()->findChild<QToolButton*>(QString::fromLatin1(tecla));
        ASSERT_TRUE(b) << tecla;
        ASSERT_TRUE(b->isVisible()) << tecla;
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    }
    void tocarTodo(std::initializer_list<const char*> teclas) {
        for (const char* t : teclas)
            tocar(t);
    }
    // The cashier's finger on a box of the screen.
    static void tocarCaja(QLineEdit* caja) {
        QTest::mouseClick(caja, Qt::LeftButton, Qt::NoModifier, caja->rect().center());
        ASSERT_TRUE(caja->hasFocus());
    }
};

// With the setting on, the pad comes up beside the ticket while the quantity box has the focus,
// big enough for a finger and inside the screen, and its keys type into the box; the code box
// puts it away. With the setting off it never shows.
TEST_P(TecladoTactil, QuantityTypedOnThePad) {
    for (const int conf : {0, 1}) {
        SCOPED_TRACE(conf);
        p->ConfTeclado = conf;
        TFrmVentas* v = abrir();
        ASSERT_TRUE(v);
        EXPECT_FALSE(teclado()->isVisible());
        v->TxtCodigo->setText(QStringLiteral("7501055300075"));
        tocarCaja(v->TxtCantidad);
        ASSERT_EQ(teclado()->isVisible(), conf == 1);
        if (conf == 0) {
            ASSERT_TRUE(v->subVentana()->close());
            liberarCerradas();
            continue;
        }
        const QRect pantalla(QPoint(0, 0), p->size());
        for (auto* b : teclado()->findChildren<QToolButton*>()) {
            EXPECT_GE(b->height(), 60) << b->objectName().toStdString();
            EXPECT_GE(b->width(), 60) << b->objectName().toStdString();
            EXPECT_TRUE(pantalla.contains(QRect(b->mapTo(p.get(), QPoint(0, 0)), b->size())))
                << b->objectName().toStdString();
        }
        // The sales window gives way to the pad: its right edge (the total, "Actualizar
        // Precios", "Aceptar") stays in sight beside it.
        const QRect area(p->mdiArea()->viewport()->mapTo(p.get(), QPoint(0, 0)),
                         p->mdiArea()->viewport()->size());
        const auto enPantalla = [&](QWidget* w) { return QRect(w->mapTo(p.get(), QPoint(0, 0)), w->size()); };
        EXPECT_LE(enPantalla(v->subVentana()).right(), area.right());
        for (QWidget* w : std::initializer_list<QWidget*>{v->Label3, v->Button39, v->caja->BtnAceptar})
            EXPECT_TRUE(area.contains(enPantalla(w))) << w->objectName().toStdString();
        tocarTodo({"BtnBorrar", "Btn2", "BtnPunto", "Btn7", "BtnBorrar", "BtnBorrar", "Btn5"});
        EXPECT_EQ(v->TxtCantidad->text(), QStringLiteral("25"));
        EXPECT_TRUE(v->TxtCantidad->hasFocus());
        tocar("BtnEnter");
        ASSERT_EQ(v->RowCount(), 3);
        EXPECT_EQ(celda(v, 1, TFrmVentas::ColCantidad), QStringLiteral("25"));
        EXPECT_EQ(v->Label3->text(), QStringLiteral("$290.00"));
        // The line went in and the code box has the focus again: the pad is put away.
        EXPECT_TRUE(v->TxtCodigo->hasFocus());
        EXPECT_FALSE(teclado()->isVisible());
    }
}

// The pad goes with the counter. The program behind another one's window keeps it, as for a
// message; a window of the program opened meanwhile (its box's focus moved while the program was
// behind, which tells the quantity box nothing) puts it away once the program is in front again,
// so the new window keeps its whole width. The quantity box brings it back.
TEST_P(TecladoTactil, ThePadGoesAwayWhenAnotherWindowOfTheProgramComesUp) {
    p->ConfTeclado = 1;
    TFrmVentas* v = abrir();
    ASSERT_TRUE(v);
    tocarCaja(v->TxtCantidad);
    ASSERT_TRUE(teclado()->isVisible());
    QWidget otroPrograma;
    otroPrograma.show();
    otroPrograma.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otroPrograma));
    EXPECT_TRUE(teclado()->isVisible());
    auto* otra = new TFrmModulo(*p);
    otra->setWindowTitle(QStringLiteral("Otra"));
    QMdiSubWindow* sw = otra->Mostrar(true);
    otroPrograma.close();
    p->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.get()));
    EXPECT_EQ(p->mdiArea()->activeSubWindow(), sw);
    EXPECT_FALSE(teclado()->isVisible());
    EXPECT_EQ(sw->width(), p->mdiArea()->viewport()->width());
    p->mdiArea()->setActiveSubWindow(v->subVentana());
    tocarCaja(v->TxtCantidad);
    EXPECT_TRUE(teclado()->isVisible());
    ASSERT_TRUE(sw->close());
    liberarCerradas();
}

// The payment box opens at the top with the pad beside it; the amount is tapped in and Enter
// charges. The pad is gone before the ticket prints, and stays gone.
TEST_P(TecladoTactil, AmountPaidOnThePadAndThePadGoneForTheTicket) {
    p->ConfTeclado = 1;
    ImpresoraVigia impresora(teclado());
    TFrmVentas* v = abrir();
    ASSERT_TRUE(v);
    escanear(v, QStringLiteral("7501055300075"));
    ASSERT_EQ(v->RowCount(), 3);
    escanear(v, QString());
    ASSERT_TRUE(v->PagoVisible());
    EXPECT_EQ(v->caja->y(), 0);
    ASSERT_TRUE(v->caja->TxtCantidadCobro->hasFocus());
    ASSERT_TRUE(teclado()->isVisible());
    EXPECT_TRUE(QRect(QPoint(0, 0), p->size())
                    .contains(QRect(teclado()->mapTo(p.get(), QPoint(0, 0)), teclado()->size())));
    EXPECT_TRUE(QRect(QPoint(0, 0), v->size()).contains(v->caja->geometry()));
    tocarTodo({"Btn2", "Btn0"});
    EXPECT_EQ(v->caja->TxtCantidadCobro->text(), QStringLiteral("20"));
    tocar("BtnEnter");

    EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.lastMessage().toStdString();
    const auto h =
        platform::db::first(p->cnn, QStringLiteral("SELECT Total, Efectivo, Cambio FROM Tbl_App_Saldos"));
    ASSERT_TRUE(h);
    EXPECT_DOUBLE_EQ(h->value(0).toDouble(), 11.6);
    EXPECT_DOUBLE_EQ(h->value(1).toDouble(), 20);
    EXPECT_NEAR(h->value(2).toDouble(), 8.4, 1e-9);
    EXPECT_EQ(impresora.tecladoVisible, QList<bool>{false});
    EXPECT_FALSE(v->PagoVisible());
    EXPECT_FALSE(teclado()->isVisible());
}

// With the pad beside it at 1024 x 768 the payment box still shows each caption whole, "Por
// Pagar:" with its colon, before a payment, with part of it typed, after a change and back.
TEST_P(TecladoTactil, ThePaymentCaptionsStayWholeBesideThePad) {
    p->ConfTeclado = 1;
    TFrmVentas* v = abrir();
    ASSERT_TRUE(v);
    escanear(v, QStringLiteral("7501055300075"));
    escanear(v, QString());
    ASSERT_TRUE(v->PagoVisible());
    ASSERT_TRUE(teclado()->isVisible());
    const struct {
        const char* pagado;
        const char* titulo;
    } casos[] = {{"", "Por Pagar:"}, {"5", "Por Pagar:"}, {"1000", "Cambio:"}, {"", "Por Pagar:"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pagado);
        v->caja->TxtCantidadCobro->setText(QString::fromLatin1(c.pagado));
        QCoreApplication::processEvents();
        EXPECT_EQ(v->caja->LblCambio->text(), QString::fromLatin1(c.titulo));
        for (const QLabel* l : v->caja->findChildren<QLabel*>()) {
            if (!l->isVisibleTo(v->caja) || l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull())
                continue;
            const int ancho = l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->margin() +
                              l->contentsMargins().left() + l->contentsMargins().right();
            EXPECT_GE(l->width(), ancho)
                << l->objectName().toStdString() << " \"" << l->text().toStdString() << "\"";
        }
    }
}

QUVO_MOTORES(TecladoTactil);

} // namespace
} // namespace prueba

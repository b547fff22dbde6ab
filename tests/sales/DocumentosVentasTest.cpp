// The counter documents driven from the sales screen as a cashier does: keys, the payment box,
// the due-date dialog and the branch picker.
#include "PantallaPrueba.h"

#include "platform/core/Clock.h"
#include "report/SalidaFalsa.h"
#include "sales/DocumentosVentas.h"
#include "sales/FrmSelSucursal.h"
#include "sales/FrmVencimiento.h"
#include "sales/PanelCobro.h"
#include "support/Filas.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace platform::db;

namespace prueba {
namespace {

// Each test opens the sales screen, drives it with scans and key presses, and then reads the
// tables through p->cnn, so the checks cover what was stored as well as what is on screen.
class DocumentosVentas : public PantallaPrueba {
protected:
    // The cash actions the screen links to stand in for the cash subsystem's; each test wires those
    // it needs.
    DocumentosVentas()
        : PantallaPrueba([](TFrmPrincipal& p) {
              // These names must match the ones the tests later pass to Conectar.
              DeclararAccionesDePrueba(p, {QStringLiteral("AcCancelacionventas"),
                                           QStringLiteral("AcCorteCaja"), QStringLiteral("AcRetiroEfectivo"),
                                           QStringLiteral("AcReimpresionVentas")});
          }) {}
    void SetUp() override {
        PantallaPrueba::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure is
        // tested here before p is used.
        if (HasFatalFailure())
            return;
        // Customer 7 is the one the layaway tests select by scanning CC7CC and then look for in
        // the stored row.
        insertarCliente(p->cnn, 7, {{QStringLiteral("Nombre"), QStringLiteral("Juana Pérez")}});
        salida = std::make_unique<SalidaFalsa>();
    }
    void TearDown() override {
        // Released before the base TearDown, the reverse of the order in SetUp.
        salida.reset();
        PantallaPrueba::TearDown();
    }
    // An empty scan opens the payment box. The assertion returns from this helper only: if the box
    // stays closed the failure is recorded, but the calling test goes on.
    static void cobrar(TFrmVentas* v) {
        escanear(v, QString());
        ASSERT_TRUE(v->PagoVisible());
    }
    // Sends the key where the cashier's focus would be: the amount box while the payment box is
    // open, the code box otherwise. The same key can therefore take a different path depending on
    // whether cobrar ran first.
    static void tecla(TFrmVentas* v, Qt::Key k) {
        QTest::keyClick(v->PagoVisible() ? static_cast<QWidget*>(v->caja->TxtCantidadCobro) : v->TxtCodigo,
                        k);
    }
    // A null value converts to 0, so a test that goes on to use an id must first check that it is
    // above 0.
    double numero(const QString& consulta, const Params& params = {}) {
        return scalar(p->cnn, consulta, params).toDouble();
    }
    std::unique_ptr<SalidaFalsa> salida;
};

TEST_P(DocumentosVentas, DeliveryNoteSavedLoadedByItsCodeAndReplaced) {
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    cobrar(v);
    // The answer is queued before the key because the question is asked while F9 is being handled.
    dialogos.queueYes();
    tecla(v, Qt::Key_F9);
    EXPECT_EQ(dialogos.shown.value(0), QStringLiteral("Estas seguro de querer guardar la nota de remisión?"));
    // No WHERE is needed: this is the only note saved so far. Its id goes into the scanned code
    // below and must still be the only one after the replacement.
    const int n = static_cast<int>(numero(QStringLiteral("SELECT Id FROM Tbl_App_SaldosRemisiones")));
    ASSERT_GT(n, 0) << dialogos.messages().join(u'\n').toStdString();
    EXPECT_FALSE(v->PagoVisible());
    EXPECT_TRUE(v->Ticket.Vacio());
    // Its document went to the printer the workstation names, or nowhere when none is set.
    EXPECT_LE(salida->impresiones.size(), 1u);

    // The note's number goes between two RR marks, so note 4 is scanned as RR4RR. Loading it fills
    // the empty ticket and sets Remision, which is what makes the next F9 a replacement.
    escanear(v, QStringLiteral("RR%1RR").arg(n));
    EXPECT_EQ(v->Remision, n);
    ASSERT_EQ(v->Ticket.Cuenta(), 1);
    EXPECT_EQ(v->Ticket.Linea(0).Clave, QStringLiteral("750"));
    EXPECT_EQ(v->Label3->text(), QStringLiteral("$11.60"));

    // Saved again it replaces the note under the same number.
    escanear(v, QStringLiteral("750"));
    cobrar(v);
    dialogos.queueYes();
    tecla(v, Qt::Key_F9);
    EXPECT_EQ(dialogos.shown.last(),
              QStringLiteral("Estas seguro de querer reemplazar la nota de remisión?"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosRemisiones")), 1);
    // The loaded unit plus the one just scanned make 2. If the old detail rows stayed beside the
    // new ones, the sum would be 3.
    EXPECT_EQ(numero(QStringLiteral("SELECT SUM(Cantidad) FROM Tbl_App_KardexRemisiones WHERE Saldo = :n"),
                     {{QStringLiteral("n"), n}}),
              2);
    // The replacement also lets go of the loaded note, so the screen is back to having none.
    EXPECT_EQ(v->Remision, 0);

    // A number that has no active note, on an empty ticket.
    escanear(v, QStringLiteral("RR999RR"));
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No existe la remisión, por favor revisa tu ticket."));
}

// F10 picks one of three messages by what is missing: this one for both the amount and the
// customer, the next for the customer alone, the last for the amount alone.
const QString kFaltanAmbos = QStringLiteral("Por favor introduce la cantidad en efectivo o tarjeta a "
                                            "depositar y selecciona el cliente. Gracias!");
const QString kFaltaCliente = QStringLiteral("Por favor selecciona el cliente del apartado (F2). Gracias!");
const QString kFaltaCantidad = QStringLiteral("Por favor introduce la cantidad en efectivo o tarjeta a "
                                              "depositar en el apartado. Gracias!");

TEST_P(DocumentosVentas, LayawayFromThePaymentBoxWithADueDate) {
    // With this setting F10 asks for a due date before storing the layaway. The keyboard test
    // below leaves it alone and handles no dialog.
    p->ConfVenApa = QStringLiteral("1");
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    cobrar(v);
    // The 5 is the amount and the E is the key of the cash button, so this enters 5 in cash.
    QTest::keyClicks(v->caja->TxtCantidadCobro, QStringLiteral("5E"));
    // The box shows the layaway with its key; its button does what F10 does.
    EXPECT_TRUE(v->caja->BtnApartado->isVisible());
    EXPECT_EQ(v->caja->BtnApartado->text(), QStringLiteral("Apartado (F10)"));
    QTest::mouseClick(v->caja->BtnApartado, Qt::LeftButton);
    EXPECT_EQ(dialogos.lastMessage(), kFaltaCliente);
    // Without a customer the layaway is refused, saying so.
    tecla(v, Qt::Key_F10);
    EXPECT_EQ(dialogos.lastMessage(), kFaltaCliente);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosApartados")), 0);

    // The payment box has to close first, so that the customer's code goes to the screen as a
    // scan. The ticket line stays, but the 5 typed before does not: Abonado is 5 at the end, not
    // 10.
    v->caja->AcCancelar2Execute();
    escanear(v, QStringLiteral("CC7CC"));
    cobrar(v);
    QTest::keyClicks(v->caja->TxtCantidadCobro, QStringLiteral("5E"));
    const QDate vence = platform::Clock::now().date().addDays(30);
    // The first function acts on the dialog once it appears and the second makes it appear. The
    // result tells whether the dialog was ever shown; without that check a layaway stored with no
    // dialog would skip the expectations inside.
    const bool mostrado = alMostrarse<TFrmVencimiento>(
        [&](TFrmVencimiento* d) {
            EXPECT_TRUE(d->grab().save(carpetaSalida() + QStringLiteral("/vencimiento-apartado.png")));
            // Today is refused; a later date is taken.
            d->BitBtn1Click();
            // The refused click leaves the dialog open, so the same object takes the second date.
            d->fechaVen->setSelectedDate(vence);
            d->BitBtn1Click();
        },
        [&] { tecla(v, Qt::Key_F10); });
    EXPECT_TRUE(mostrado);
    EXPECT_TRUE(dialogos.messages().contains(
        QStringLiteral("Por favor selecciona una fecha posterior al día de hoy, gracias!")));
    const auto h = first(p->cnn, QStringLiteral("SELECT * FROM Tbl_App_SaldosApartados"));
    ASSERT_TRUE(h.has_value()) << dialogos.messages().join(u'\n').toStdString();
    EXPECT_EQ(h->value(QStringLiteral("Cliente")).toInt(), 7);
    EXPECT_DOUBLE_EQ(h->value(QStringLiteral("Abonado")).toDouble(), 5);
    // The change is stored as paid less total, 5 - 11.6 = -6.6, so a negative value is what the
    // customer still owes.
    EXPECT_NEAR(h->value(QStringLiteral("Cambio")).toDouble(), 5 - 11.6, 1e-9);
    // The column can arrive as a date-time or as ISO text, so both are read, and only the day is
    // compared.
    const QVariant fecha = h->value(QStringLiteral("FechaVencimiento"));
    EXPECT_EQ((fecha.typeId() == QMetaType::QDateTime ? fecha.toDateTime()
                                                      : QDateTime::fromString(fecha.toString(), Qt::ISODate))
                  .date(),
              vence);
    EXPECT_FALSE(v->PagoVisible());
    EXPECT_TRUE(v->Ticket.Vacio());
    EXPECT_TRUE(v->Documentos().AcApartado->isEnabled());
}

// A layaway from the keyboard alone: F10 says which of the two things it needs is missing, and
// the amount typed in the payment box, which already shows as paid, is the cash deposit.
TEST_P(DocumentosVentas, LayawayFromTheKeyboardSaysWhatIsMissingAndTakesTheTypedAmount) {
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    cobrar(v);
    // Each medium's button shows the key that presses it in the amount box.
    const std::pair<QPushButton*, const char*> medios[] = {
        {v->caja->BtnEfectivo, "Efectivo (E)"},     {v->caja->BtnTDebito, "T. Débito (T)"},
        {v->caja->BtnTCredito, "T. Crédito (C)"},   {v->caja->BtnCheque, "Cheque (H)"},
        {v->caja->BtnTransferencia, "Transf. (X)"}, {v->caja->BtnDolares, "Dólares (D)"}};
    // The labels are held as UTF-8 bytes because some carry accents, hence fromUtf8.
    for (const auto& [boton, texto] : medios)
        EXPECT_EQ(boton->text(), QString::fromUtf8(texto));
    tecla(v, Qt::Key_F10);
    EXPECT_EQ(dialogos.lastMessage(), kFaltanAmbos);
    // No medium key follows the 5 this time. The message still changes from both things missing to
    // the customer alone, so a typed amount counts without pressing E.
    QTest::keyClicks(v->caja->TxtCantidadCobro, QStringLiteral("5"));
    tecla(v, Qt::Key_F10);
    EXPECT_EQ(dialogos.lastMessage(), kFaltaCliente);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosApartados")), 0);

    v->caja->AcCancelar2Execute();
    escanear(v, QStringLiteral("CC7CC"));
    cobrar(v);
    tecla(v, Qt::Key_F10);
    // The customer is now set and the reopened box is empty, which leaves only the amount to ask
    // for.
    EXPECT_EQ(dialogos.lastMessage(), kFaltaCantidad);
    dialogos.shown.clear();
    QTest::keyClicks(v->caja->TxtCantidadCobro, QStringLiteral("5"));
    tecla(v, Qt::Key_F10);
    const auto h = first(p->cnn, QStringLiteral("SELECT * FROM Tbl_App_SaldosApartados"));
    ASSERT_TRUE(h.has_value()) << dialogos.messages().join(u'\n').toStdString();
    EXPECT_EQ(h->value(QStringLiteral("Cliente")).toInt(), 7);
    EXPECT_DOUBLE_EQ(h->value(QStringLiteral("Abonado")).toDouble(), 5);
    EXPECT_FALSE(v->PagoVisible());
    EXPECT_TRUE(v->Ticket.Vacio());
}

TEST_P(DocumentosVentas, TransferToTheBranchPickedAndLinksOnlyToWiredWindows) {
    sql(QStringLiteral("INSERT INTO Tbl_App_Sucursales (Sucursal) VALUES ('Norte')"));
    sql(QStringLiteral("INSERT INTO Tbl_App_Sucursales (Sucursal) VALUES ('Sur')"));
    int cortes = 0;
    // The action is wired before the permissions are applied and the screen opened; the link is
    // expected to be enabled further down. The function keeps a reference to a local, so the
    // action must not run after the test body ends.
    p->Conectar(QStringLiteral("AcCorteCaja"), [&cortes] { ++cortes; });
    p->AplicarPermisos();
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    EXPECT_TRUE(v->grab().save(carpetaSalida() + QStringLiteral("/ventas-documentos.png")));
    // Esc closes the picker without a transfer.
    EXPECT_TRUE(alMostrarse<TFrmSelSucursal>([](TFrmSelSucursal* s) { QTest::keyClick(s, Qt::Key_Escape); },
                                             [&] { tecla(v, Qt::Key_F7); }));
    // Cancelling leaves the ticket line in place, and the second F7 transfers that same line.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosTraspasos")), 0);
    EXPECT_EQ(v->Ticket.Cuenta(), 1);

    EXPECT_TRUE(alMostrarse<TFrmSelSucursal>(
        [](TFrmSelSucursal* s) {
            ASSERT_EQ(s->LstSucursales->count(), 2);
            EXPECT_TRUE(s->grab().save(carpetaSalida() + QStringLiteral("/sucursales-traspaso.png")));
            // Row 1 is Sur. The second row is taken so that a picker that used its first row
            // whatever was selected would fail the name check below.
            s->LstSucursales->setCurrentRow(1);
            QTest::keyClick(s->LstSucursales, Qt::Key_Return);
        },
        [&] { tecla(v, Qt::Key_F7); }));
    EXPECT_EQ(v->Documentos().SucursalSelNombre, QStringLiteral("Sur"));
    // One ticket line gives one detail row, and its single unit comes off the product's stock.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexTraspasos")), 1);
    EXPECT_EQ(numero(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 750")), 99);
    EXPECT_TRUE(v->Ticket.Vacio());

    // The cash cut is wired in this main window: its link runs it. The others have no window; the
    // discount picker is the screen's own.
    ASSERT_TRUE(v->Documentos().AcVentas_Corte->isEnabled());
    v->Documentos().AcVentas_Corte->trigger();
    EXPECT_EQ(cortes, 1);
    // The cancellations link has a declared action here, but nothing is wired to it, so it stays
    // disabled like the rest. The next test wires it and finds it usable.
    for (QAction* a : {v->Documentos().AcVentas_Cancelaciones, v->Documentos().AcVentas_Cotizacion,
                       v->Documentos().AcVentas_SeguimientoCotizaciones, v->Documentos().AcRecargasyServicios,
                       v->Documentos().AcAsignarOrdenDeTrabajo})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(v->Documentos().AcVentas_Descuentos->isEnabled());
}

// At the program's own size every link of the screen is in sight and runs its window.
TEST_P(DocumentosVentas, CadaEnlaceSeVeYSeUsaA1024) {
    // The size is set before the screen opens, so the screen is laid out within it.
    p->resize(1024, 768);
    QStringList corridas;
    const QStringList destinos{QStringLiteral("AcCancelacionventas"), QStringLiteral("AcCorteCaja"),
                               QStringLiteral("AcRetiroEfectivo"), QStringLiteral("AcReimpresionVentas")};
    // The name is captured by value because the loop variable is gone by the time the action runs;
    // the list is shared by reference so the clicks are recorded in order.
    for (const QString& d : destinos)
        p->Conectar(d, [&corridas, d] { corridas << d; });
    p->AplicarPermisos();
    TFrmVentas* v = abrir();
    ASSERT_LE(v->width(), 1024);
    TDocumentosVentas& docs = v->Documentos();
    const std::pair<QAction*, QString> enlaces[] = {
        {docs.AcVentas_Cancelaciones, destinos[0]},
        {docs.AcVentas_Corte, destinos[1]},
        {docs.AcVentas_RetirodeEfectivo, destinos[2]},
        {docs.AcVentas_Reimprimir, destinos[3]},
    };
    for (const auto& [a, destino] : enlaces) {
        SCOPED_TRACE(a->text().toStdString());
        // The button is found through the action it shows, and hidden buttons are passed over,
        // since one action can sit on several.
        QToolButton* boton = nullptr;
        for (QToolButton* b : v->findChildren<QToolButton*>())
            if (b->defaultAction() == a && b->isVisible())
                boton = b;
        ASSERT_NE(boton, nullptr);
        // The button's corner is converted to the screen's coordinates, so that rect and childAt
        // work in the same system.
        const QRect donde(boton->mapTo(v, QPoint(0, 0)), boton->size());
        EXPECT_TRUE(v->rect().contains(donde)) << donde.x() << "," << donde.y() << " " << donde.width();
        // childAt returns the widget on top at that point, so a link covered by another widget
        // fails here even if it lies inside the screen.
        EXPECT_EQ(v->childAt(donde.center()), boton);
        // A button narrower than its text would cut the label.
        EXPECT_GE(boton->width(), boton->fontMetrics().horizontalAdvance(a->text()));
        QTest::mouseClick(boton, Qt::LeftButton);
        // Calling last on an empty list is not allowed, so an idle click stops the test here.
        ASSERT_FALSE(corridas.isEmpty());
        EXPECT_EQ(corridas.last(), destino);
    }
    // Four clicks must leave four entries; a link that ran its window twice would leave five.
    EXPECT_EQ(corridas.size(), 4);
    EXPECT_TRUE(v->grab().save(carpetaSalida() + QStringLiteral("/ventas-1024.png")));
}

// F10 with the payment box closed is the layaway's key when there is no work order to assign:
// it tells the cashier what the layaway needs.
TEST_P(DocumentosVentas, F10ConElCobroCerradoPideLoQueElApartadoNecesita) {
    TFrmVentas* v = abrir();
    escanear(v, QStringLiteral("750"));
    ASSERT_FALSE(v->PagoVisible());
    // With the payment box closed, this key goes to the code box instead of the amount box.
    tecla(v, Qt::Key_F10);
    EXPECT_EQ(dialogos.lastMessage(), kFaltanAmbos);
    EXPECT_EQ(v->Ticket.Cuenta(), 1);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosApartados")), 0);
}

QUVO_MOTORES(DocumentosVentas);

} // namespace
} // namespace prueba

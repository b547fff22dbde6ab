/*
 * Drives the purchase windows, the history and reprint windows and the scale reading with key
 * presses, clicks and menu actions, then checks grids, receipts and database rows.
 * HistorialCompras prepares two suppliers, one product and the receipt templates, and the tests
 * either store purchases directly or capture one through the window. A modal window blocks the
 * test while it is open, so what happens inside it is queued beforehand with alMostrar or a timer.
 * Answers to questions are queued before the action that asks them, and a SalidaFalsa must exist
 * before the action whose preview is read from it.
 */
#include "VentanasCompras.h"

#include "../sales/BasculaFalsa.h"
#include "platform/core/Clock.h"
#include "purchasing/BasculaCompras.h"
#include "purchasing/FrmBarra.h"
#include "purchasing/FrmCancelCompras2.h"
#include "purchasing/FrmCompras.h"
#include "purchasing/FrmReimpresionCompras.h"
#include "purchasing/RegistrarCompras.h"
#include "report/SalidaFalsa.h"
#include "shell/FrmDisenador.h"
#include "shell/FrmPrincipal.h"
#include "shell/Instalacion.h"
#include "shell/ModeloFilas.h"
#include "shell/Modulos.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace platform::db;

namespace {

class ReceptorFalso : public TReceptorEtiquetas {
public:
    void AgregarEtiquetas(const std::vector<TEtiquetaCompra>& e) override { etiquetas = e; }
    std::vector<TEtiquetaCompra> etiquetas;
};

class HistorialCompras : public prueba::VentanasCompras {
protected:
    void SetUp() override {
        VentanasCompras::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it is
        // checked here; otherwise the inserts below would run on a fixture that is not ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        p->ConfIVA = 16;
        // The apostrophe puts a quote into the supplier data. In the history window Key_Down and
        // Key_End pick suppliers by their place in the list, so adding another supplier here can
        // change what they pick.
        proveedor(1, QStringLiteral("Abarrotes D'Leon"), 30);
        proveedor(2, QStringLiteral("Bimbo"));
        prueba::insertarProducto(p->cnn, 1,
                                 {{QStringLiteral("Costo"), 11.6},
                                  {QStringLiteral("Precio1"), 20},
                                  {QStringLiteral("Existencia"), 5},
                                  {QStringLiteral("CodigoDeBarras"), QStringLiteral("7501")},
                                  {QStringLiteral("UnidadesPaquete"), 0}});
        InstalarPlantillasDeFabrica(p->RutaSistema);
    }
    // A stored purchase with one line of product 1 per quantity, `dias` days old.
    void compra(int id, int proveedor, const QString& documento, int dias, const QList<double>& cantidades) {
        // The rows go straight into the tables, without the purchase window. Total is 100 whatever
        // the lines add up to, which lets a test tell the stored total from a computed one.
        insertar(QStringLiteral("Tbl_App_SaldosCompras"),
                 {{QStringLiteral("Id"), id},
                  {QStringLiteral("Total"), 100},
                  {QStringLiteral("Fecha"), platform::Clock::now().addDays(-dias)},
                  {QStringLiteral("Tipo"), QStringLiteral("Compra")},
                  {QStringLiteral("Proveedor"), proveedor},
                  {QStringLiteral("Documento"), documento},
                  {QStringLiteral("TipoPago"), QStringLiteral("Contado")},
                  {QStringLiteral("Almacen"), 0},
                  {QStringLiteral("Usuario"), 1}});
        for (double c : cantidades)
            insertar(QStringLiteral("Tbl_App_KardexCompras"),
                     {{QStringLiteral("Codigo"), 1},
                      {QStringLiteral("Nombre"), QStringLiteral("Leche")},
                      {QStringLiteral("Precio"), 10},
                      {QStringLiteral("Cantidad"), c},
                      {QStringLiteral("Subtotal"), 10 * c},
                      {QStringLiteral("Tipo"), QStringLiteral("Compra")},
                      {QStringLiteral("Saldo"), id},
                      {QStringLiteral("Corte"), false}});
    }
    // Reads the first column of every row in the order shown, so a comparison checks the order of
    // the purchases as well as which ones are listed.
    static QStringList ids(const QTableView* g) {
        QStringList r;
        for (int i = 0; i < g->model()->rowCount(); ++i)
            r << celda(g, i, 0);
        return r;
    }
    // Runs `dentro` once the modal window `w` is shown, then closes it.
    static void alMostrar(QWidget* w, std::function<void()> dentro) {
        // The timer must be armed before the window is opened: it fires in the event loop that
        // exec() starts, while the caller is blocked there. The callback is copied, but what it
        // captures by reference has to live until the window closes.
        QTimer::singleShot(0, w, [w, dentro] {
            // An ASSERT that fails in the callback leaves only the callback, so the window is
            // still closed below and the test does not hang.
            dentro();
            // A button pressed in the callback may have closed the window already; only one still
            // on screen is rejected.
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
        });
    }
};

// The program wires its windows before anyone logs in: nothing may reach the database then.
TEST(RegistroCompras, WiringBeforeLoginReadsNothing) {
    prueba::ScriptedDialogs dialogos;
    TFrmPrincipal principal;
    RegistrarCompras(principal);
    EXPECT_TRUE(dialogos.lastMessage().isEmpty()) << dialogos.lastMessage().toStdString();
}

TEST_P(HistorialCompras, FiltersReprintAndLoadLabels) {
    // Dates and ids disagree: 3 is older than 2, yet it is expected first, so the list goes by
    // descending id. Purchases 2 and 3 share document B7 under different suppliers, which tells
    // the supplier filter apart from the document filter.
    compra(1, 1, QStringLiteral("A1"), 40, {1});
    compra(2, 2, QStringLiteral("B7"), 3, {2.5, 3.5});
    compra(3, 1, QStringLiteral("B7"), 10, {4});
    TFrmReimpresionCompras* h = ReimpresionCompras(*p, p.get());
    ASSERT_TRUE(h);
    h->Listar();
    alMostrar(h, [&] {
        // "Último Mes" hides the purchase of 40 days ago.
        EXPECT_EQ(ids(h->DBGrid1), (QStringList{"3", "2"}));
        EXPECT_EQ(celda(h->DBGrid1, 1, QStringLiteral("Nombre")), QStringLiteral("Bimbo"));
        EXPECT_TRUE(h->BitBtn3->isVisible());
        EXPECT_FALSE(h->BitBtn1->isVisible());
        QTest::keyClick(h->CmbDias, Qt::Key_End); // "Todo"
        EXPECT_EQ(h->CmbDias->currentText(), QStringLiteral("Todo"));
        EXPECT_EQ(ids(h->DBGrid1), (QStringList{"3", "2", "1"}));

        // A document, then its supplier, then the supplier alone; a quote in the text is only text.
        h->Edit1->setText(QStringLiteral("B7"));
        QTest::keyClick(h->Edit1, Qt::Key_Return);
        EXPECT_EQ(ids(h->DBGrid1), (QStringList{"3", "2"}));
        QTest::keyClick(h->CmbProveedor, Qt::Key_Down); // "Abarrotes D'Leon"
        // Both filters hold at once: B7 matches 3 and 2, supplier 1 owns 3 and 1, and only 3 is in
        // both.
        EXPECT_EQ(ids(h->DBGrid1), (QStringList{"3"}));
        h->Edit1->setText(QStringLiteral("x' OR '1'='1"));
        QTest::keyClick(h->Edit1, Qt::Key_Return);
        EXPECT_TRUE(ids(h->DBGrid1).isEmpty());
        h->Edit1->clear();
        // Clearing the text refreshes the list without Return, and the supplier filter stays.
        EXPECT_EQ(ids(h->DBGrid1), (QStringList{"3", "1"}));
    });
    h->exec();

    // Reopened, the filter last used stays; the chosen purchase shows its lines.
    alMostrar(h, [&] {
        EXPECT_EQ(ids(h->DBGrid1), (QStringList{"3", "1"}));
        h->CmbProveedor->setFocus();
        QTest::keyClick(h->CmbProveedor, Qt::Key_End); // "Bimbo"
        ASSERT_EQ(ids(h->DBGrid1), (QStringList{"2"}));
        EXPECT_EQ(h->Lineas->rowCount(), 2);
        EXPECT_EQ(celda(h->DBGrid2, 0, QStringLiteral("Costo")), QStringLiteral("$10.00"));
    });
    ejecutar("AcReimpresionCompras");

    // Reprint: the receipt of the chosen purchase goes to the preview after the window closes.
    prueba::SalidaFalsa salida;
    alMostrar(h, [&] { h->BitBtn3->click(); });
    ejecutar("AcReimpresionCompras");
    ASSERT_EQ(salida.vistas.size(), 1u) << dialogos.lastMessage().toStdString();
    // The lines add up to 25 + 35 = 60, so the $100.00 looked for below is the Total stored with
    // the purchase.
    const QStringList textos = salida.vistas[0].texts();
    for (const char* t : {"Comprobante de Compra", "Número Compra: 2", "Proveedor: Bimbo", "Documento: B7",
                          "Almacén: Principal", "Leche", "$100.00",
                          // Its costs and prices are the stored ones, and it says what each is.
                          "Precios sin impuestos", "Costo real", "Subtotal:", "Total:"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t << "\n" << textos.join(u'|').toStdString();

    // Opened for labels: "Cargar" hands the lines over, rounding halves to the even number.
    ReceptorFalso receptor;
    // Setting Padre turns the window into the label loader for one use. It is null again once
    // exec() returns, so the window keeps no pointer to this local receiver.
    h->Padre = &receptor;
    alMostrar(h, [&] {
        EXPECT_FALSE(h->BitBtn3->isVisible());
        EXPECT_TRUE(h->BitBtn1->isVisible());
        h->BitBtn1->click();
        EXPECT_FALSE(h->isVisible());
    });
    h->exec();
    EXPECT_EQ(h->Padre, nullptr);
    ASSERT_EQ(receptor.etiquetas.size(), 2u);
    // 2.5 becomes 2 where rounding halves up would give 3, and 3.5 becomes 4 where cutting off
    // would give 3; the two together pin the rule.
    EXPECT_EQ(receptor.etiquetas[0].Cantidad, 2);
    EXPECT_EQ(receptor.etiquetas[1].Cantidad, 4);
    EXPECT_EQ(receptor.etiquetas[0].CodigoBarras, QStringLiteral("7501"));
    EXPECT_EQ(receptor.etiquetas[0].Nombre, QStringLiteral("Leche"));
}

TEST_P(HistorialCompras, ThePurchaseWindowCancelsSavesWithItsReceiptAndDesignsIt) {
    prueba::SalidaFalsa salida;
    ejecutar("AcCompras");
    TFrmCompras* v = FrmCompras;
    ASSERT_TRUE(v);
    v->ComboBox1->setCurrentIndex(v->ComboBox1->findText(QStringLiteral("Bimbo")));
    teclear(v->Edit8, QStringLiteral("55"));
    teclear(v->Edit3, QStringLiteral("1"));
    tecla(v->Edit3, Qt::Key_Return);
    teclas(v->Edit6, QStringLiteral("4"));
    tecla(v->Edit6, Qt::Key_Return);
    tecla(v->Edit5, Qt::Key_Return);
    // The wait window came and went; the focus is back in "Clave".
    EXPECT_FALSE(v->Barra->isVisible());
    EXPECT_TRUE(v->isEnabled());
    EXPECT_TRUE(v->Edit3->hasFocus());
    EXPECT_EQ(v->Barra->windowTitle(), QStringLiteral("Calculando..."));
    // While it is shown the purchase window takes no keys.
    v->Barra->Mostrar();
    QTest::keyClick(v->Edit3, Qt::Key_7);
    EXPECT_TRUE(v->Edit3->text().isEmpty());
    v->Barra->Ocultar();
    QTest::keyClick(v->Edit3, Qt::Key_7);
    EXPECT_EQ(v->Edit3->text(), QStringLiteral("7"));
    v->Edit3->clear();
    // The side panel follows the grid's current row and hides for the entry boxes.
    EXPECT_FALSE(v->SvProdTools->isVisible());
    v->grid->setFocus();
    v->grid->setCurrentIndex(v->Modelo->index(0, 2));
    EXPECT_TRUE(v->SvProdTools->isVisible());
    // Only one line has been captured, so row 1 holds no product and the panel has nothing to
    // follow.
    v->grid->setCurrentIndex(v->Modelo->index(1, 2));
    EXPECT_FALSE(v->SvProdTools->isVisible());
    v->grid->setCurrentIndex(v->Modelo->index(0, 2));
    v->Edit3->setFocus();
    EXPECT_FALSE(v->SvProdTools->isVisible());

    // The answer has to be queued before the action, because the question is asked while trigger()
    // is still running.
    dialogos.queueYes();
    v->AcAceptar->trigger();
    ASSERT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCompras")).toInt(), 1)
        << dialogos.lastMessage().toStdString();
    const int id = valor(QStringLiteral("SELECT Id FROM Tbl_App_SaldosCompras")).toInt();
    ASSERT_EQ(salida.vistas.size(), 1u) << dialogos.lastMessage().toStdString();
    EXPECT_TRUE(salida.vistas[0].texts().contains(QStringLiteral("Número Compra: %1").arg(id)));
    EXPECT_EQ(valor(QStringLiteral("SELECT Compra FROM Tbl_App_MovimientosFinanzas")).toInt(), id);
    // The stock changed: the day's merchandise value is taken, and again after the cancellation
    // when the day has not been claimed.
    const QString kDiaTomado =
        QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Consecutivos WHERE FechaActual IS NOT NULL");
    EXPECT_EQ(valor(kDiaTomado).toInt(), 1);
    // Released by hand so that the 1 expected after the cancellation can only come from the
    // cancellation itself.
    sql(QStringLiteral("UPDATE Tbl_App_Consecutivos SET FechaActual = NULL"));

    // "Historial" cancels it: stock and expense go back.
    alMostrar(CancelCompras2(*p, p.get()), [&] {
        ASSERT_EQ(FrmCancelCompras2->Compras->rowCount(), 1);
        dialogos.queueYes();
        FrmCancelCompras2->BitBtn1->click();
        EXPECT_EQ(FrmCancelCompras2->Compras->rowCount(), 0);
    });
    v->AcHistorial->trigger();
    // 5 is the stock that SetUp stored, so the 4 units bought above are gone again.
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT Existencia FROM Tbl_App_Productos WHERE Id = 1")).toDouble(), 5);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_MovimientosFinanzas")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosComprasCanceladas")).toInt(), 1);
    EXPECT_EQ(valor(kDiaTomado).toInt(), 1);

    // "Modificar Comprobante" opens the designer on the working copy of the receipt.
    QString ruta;
    // The timer is set before the action because the designer blocks it; it fires inside, notes
    // the path and closes the designer. If no designer is found, ruta stays empty and the check
    // after the action fails too.
    QTimer::singleShot(0, v, [&] {
        auto* d = v->findChild<TFrmDisenador*>();
        ASSERT_TRUE(d);
        ruta = d->Ruta();
        d->reject();
    });
    v->AcModificarComprobante->trigger();
    EXPECT_TRUE(ruta.endsWith(QStringLiteral("Reportes/ComprobanteCompra.xml"))) << ruta.toStdString();
}

TEST_P(HistorialCompras, TheMenuFollowsTheRights) {
    // These two rights cover the purchase window and the reprint, so of the three actions checked
    // only AcReimpresion may be enabled.
    entrarComo(7, {ModCompras, ModReimpresiones});
    ejecutar("AcCompras");
    TFrmCompras* v = FrmCompras;
    ASSERT_TRUE(v);
    v->FormActivate();
    EXPECT_TRUE(v->AcReimpresion->isEnabled());
    EXPECT_FALSE(v->AcHistorial->isEnabled());
    EXPECT_FALSE(v->AcModificarComprobante->isEnabled());
}

TEST_P(HistorialCompras, TheScaleGivesTheQuantityOfAWeighedProduct) {
    prueba::BasculaFalsa b;
    p->ConfBasAct = QStringLiteral("1");
    p->ConfBasPue = QStringLiteral("Com1");
    p->ConfBasDispositivo = b.dispositivo();
    p->ConfBasPar = QStringLiteral("N");
    p->ConfBasByt = QStringLiteral("8");
    p->ConfBasSto = QStringLiteral("1");
    p->ConfBasBPS = QStringLiteral("9600");
    p->ConfBasDS = QStringLiteral("P");
    sql(QStringLiteral("UPDATE Tbl_App_Productos SET BasculaCompras = TRUE WHERE Id = 1"));
    ejecutar("AcCompras");
    TFrmCompras* v = FrmCompras;
    ASSERT_TRUE(v);
    struct Caso {
        const char* caso;
        const char* modelo;
        QByteArray respuesta;
        const char* cantidad; // empty: typed by hand after the message
        QString mensaje;
    };
    // The first two replies carry the same digits and differ only in the blank after the sign:
    // with it 001.250 is read as 1.25, without it no weight is taken. A reply without a number is
    // told differently by model: 1 reports no weight, 2 a wrong configuration.
    const Caso casos[] = {
        {"BPP-40", "0", "WTST+ 001.250 kg\r\n", "1.25", {}},
        {"sin blanco", "0", "WTST+001.250\r\n", "", kBasculaSinPeso},
        {"Magellan sin número", "1", "abc\r", "", kBasculaSinPeso},
        {"genérica sin número", "2", "abc kg\r\n", "", kBasculaCompraMalConfigurada},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        p->ConfBasModelo = QString::fromLatin1(c.modelo);
        // The reply must be waiting before Return is pressed, because that key sends the request,
        // the P set in ConfBasDS.
        b.responder({c.respuesta});
        const qsizetype avisos = dialogos.messages().size();
        teclear(v->Edit3, QStringLiteral("1"));
        tecla(v->Edit3, Qt::Key_Return);
        EXPECT_EQ(b.solicitud(), QByteArray("P"));
        // A weight read from the scale cannot be edited, and the focus skips to Edit5. After a
        // failed reading Edit6 stays open so that the quantity can be typed.
        if (*c.cantidad) {
            EXPECT_EQ(dialogos.messages().size(), avisos);
            EXPECT_EQ(v->Edit6->text(), QString::fromLatin1(c.cantidad));
            EXPECT_FALSE(v->Edit6->isEnabled());
            EXPECT_TRUE(v->Edit5->hasFocus());
        } else {
            EXPECT_EQ(dialogos.lastMessage(), c.mensaje);
            EXPECT_TRUE(v->Edit6->isEnabled());
            EXPECT_TRUE(v->Edit6->hasFocus());
        }
    }
}

QUVO_MOTORES(HistorialCompras);

} // namespace

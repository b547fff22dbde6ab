// The top-up window driven from the sales screen and the top-up settings window, as the
// cashier and the owner use them, against a fake provider on loopback.
#include "topups/FrmConfRecargasyServicios.h"
#include "topups/FrmRecargasyServicios.h"
#include "topups/RegistrarRecargas.h"

#include "PantallaPrueba.h"
#include "ProveedorRecargas.h"
#include "platform/core/Clock.h"
#include "report/SalidaFalsa.h"
#include "sales/FrmVentas.h"
#include "sales/PanelCobro.h"
#include "shell/FrmSplashScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <mutex>

#include <gtest/gtest.h>

using namespace platform::db;

namespace prueba {
namespace {

// Drives the top-up sale window, the advert, the settings window and the start-up catalogue
// request with simulated keys and clicks. Each result is then checked on up to three sides: the
// widgets, the database rows, and the requests the fake server recorded. SetUp points the fields
// of service slot 2 at that server and seeds two carriers and two products for the slot. A test
// that reaches the server sets its responder first, since that function decides the answer to each
// request.
class VentanasRecargas : public PantallaPrueba {
protected:
    // The callback only stores itself here. It has to run after construction, because the
    // initializer of enlace sets the pointer to null once the base constructor has finished; SetUp
    // relies on it being filled by the base SetUp.
    VentanasRecargas() : PantallaPrueba([this](TFrmPrincipal& p) { enlace = RegistrarRecargas(p); }) {}
    void SetUp() override {
        PantallaPrueba::SetUp();
        // A fatal assertion inside the base SetUp only leaves that function, so without this check
        // the lines below would go on to use p and enlace half prepared.
        if (HasFatalFailure())
            return;
        servidor = std::make_unique<ServidorFalso>(autoridad);
        // The client gets the CA of the same authority the server was built with, so both ends
        // agree on the certificate.
        enlace->Red.ArchivoCA = autoridad.ca();
        enlace->Red.EsperaConsulta = 1;
        p->ConfRecargas = QStringLiteral("1");
        // The three ids differ from one another, so one sent or stored in another's place would
        // show. The settings test relies on 21 being the value that survives a refusal.
        p->Rec_ClienteIdServ2 = QStringLiteral("21");
        p->Rec_TiendaIdServ2 = QStringLiteral("22");
        p->Rec_PDVIdServ2 = QStringLiteral("23");
        // This is the old code that the settings test gives at the first prompt when it changes
        // the clerk code.
        p->Rec_CajeroCodigoServ2 = QStringLiteral("viejo");
        p->Rec_UrlServ2 = servidor->url(QStringLiteral("/Service.asmx"));
        p->Rec_WSDLServ2 = servidor->url(QStringLiteral("/Service.asmx?wsdl"));
        p->Rec_TimeOutServ2 = QStringLiteral("2");
        // Service 2 ties both carriers to the slot whose fields end in Serv2. Telcel is listed
        // first and CFE second, and the row numbers used by the tests depend on that.
        sql(QStringLiteral(
            "INSERT INTO Tbl_Rec_Carriers (Id, Nombre, Actualizado, Service) VALUES (3, 'Telcel', 1, 2)"));
        sql(QStringLiteral(
            "INSERT INTO Tbl_Rec_Carriers (Id, Nombre, Actualizado, Service) VALUES (9, 'CFE', 1, 2)"));
        // Monto 0 leaves the amount to the cashier, and the extra charge of 5 is added on top: 100
        // typed makes a line of 105. TamRef1 10 is the exact length the number must have. No
        // second reference is given, so its box stays hidden.
        sql(QStringLiteral(
            "INSERT INTO Tbl_Rec_Productos (Id, Nombre, Referencia1, TamRef1, Monto, CargosExtrasClientes, "
            "CarrierId, Actualizado, Service, Info1, OrderDePrioridad) VALUES (30, 'TELCEL Libre', "
            "'Número', 10, 0, 5, 3, 1, 2, 'Sin devoluciones', 1)"));
        // The counterpart of product 30: a fixed amount of 50, and markup in both the name and the
        // reference label to show that neither is interpreted. Priority 2 lists it below product
        // 30.
        sql(QStringLiteral(
            "INSERT INTO Tbl_Rec_Productos (Id, Nombre, Referencia1, TamRef1, Monto, CarrierId, "
            "Actualizado, Service, OrderDePrioridad) VALUES (31, 'Telcel <b>50</b>', '<i>Número</i>', 10, "
            "50, "
            "3, 1, 2, 2)"));
    }
    void TearDown() override {
        // The reverse order of SetUp: the server goes before the base takes down what it was
        // started on.
        servidor.reset();
        PantallaPrueba::TearDown();
    }
    static void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
    // Opens list row `fila` as the cashier does: selects it and presses Enter.
    static void abrirFila(TFrmRecargasyServicios* w, int fila) {
        w->LstProductos->setFocus();
        w->LstProductos->setCurrentRow(fila);
        // Enter carries no row of its own, so the row must already be current when the key
        // arrives.
        enter(w->LstProductos);
    }
    // One button serves both steps of the capture: the first press takes the number and the next
    // one confirms it. A complete capture is therefore two calls with the same reference.
    static void capturar(TFrmRecargasyServicios* w, const QString& ref) {
        teclear(w->TxtRef1, ref);
        QTest::mouseClick(w->BtnGuardar, Qt::LeftButton);
    }
    // Runs the menu action by name and then looks for the window among the children of the main
    // form. The result is null if the action opened nothing, so callers assert it before use.
    TFrmConfRecargasyServicios* abrirConfiguracion() {
        ejecutar("AcConfRecargasyServicios");
        return p->findChild<TFrmConfRecargasyServicios*>();
    }
    // Reads the stored row, not the copy held in the main form, so a test can check that both were
    // changed. A null and an empty value both compare equal to QString().
    QString setting(int id) {
        return valor(QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = :id"),
                     {{QStringLiteral("id"), id}})
            .toString();
    }

    // Declared before the server that uses it, since members are destroyed in reverse order.
    AutoridadPrueba autoridad;
    std::unique_ptr<ServidorFalso> servidor;
    // Filled by the registration callback and not deleted here.
    TRecargasVenta* enlace = nullptr;
};

// Carrier, product, the number typed twice (a mismatch first), the amount; then the sale is
// charged at the counter and the provider approves it.
TEST_P(VentanasRecargas, TopUpSoldAtTheCounter) {
    SalidaFalsa salida;
    // Approves whatever operation is asked, echoing its name in the reply. The count of
    // DoTransaction at the end is what shows that the sale was sent just once.
    servidor->responder = [](const PeticionFalsa& p) {
        return RespuestaFalsa{200, transaccionRecarga(p.operacion(), "000")};
    };
    TFrmVentas* v = abrir();
    // An ordinary product goes in first, so the top-up becomes the second line of the ticket.
    escanear(v, QStringLiteral("750"));
    // The first lambda works the window while it is shown, and the second presses F1 to make it
    // appear. A failed ASSERT inside the first lambda leaves only that lambda, so the checks after
    // the window still run.
    const bool mostrada = alMostrarse<TFrmRecargasyServicios>(
        [&](TFrmRecargasyServicios* w) {
            ASSERT_EQ(w->LstProductos->count(), 2);
            EXPECT_EQ(w->LstProductos->item(1)->text(), QStringLiteral("CFE"));
            abrirFila(w, 0);
            // The row that leads back, plus the two Telcel products. Products therefore start at
            // row 1.
            ASSERT_EQ(w->LstProductos->count(), 3);
            EXPECT_EQ(w->LstProductos->item(0)->text(), QStringLiteral("Regresar..."));
            // Row 2 is product 31, after the back row and product 30.
            abrirFila(w, 2);
            EXPECT_FALSE(w->TxtMonto->isEnabled()) << "a fixed amount";
            EXPECT_EQ(w->TxtMonto->text(), QStringLiteral("50"));
            EXPECT_FALSE(w->ImgTelcel->isVisible()) << "Telcel is not TELCEL";
            // The provider's names are shown as they come, never read as markup.
            EXPECT_EQ(w->LblNombre->textFormat(), Qt::PlainText);
            EXPECT_EQ(w->LblNombre->text(), QStringLiteral("Telcel <b>50</b>"));
            EXPECT_EQ(w->LblRef1->textFormat(), Qt::PlainText);
            EXPECT_EQ(w->LblRef1->text(), QStringLiteral("<i>Número</i>"));
            // Esc steps back: the capture, then the carriers.
            QTest::keyClick(w->TxtMonto, Qt::Key_Escape);
            EXPECT_FALSE(w->PnlCaptura->isVisible());
            QTest::keyClick(w->LstProductos, Qt::Key_Escape);
            // Back from three rows to the two carriers, so the list was refilled and not just
            // uncovered.
            ASSERT_EQ(w->LstProductos->count(), 2);
            abrirFila(w, 0);
            abrirFila(w, 1);
            ASSERT_TRUE(w->PnlCaptura->isVisible());
            // Product 30 spells TELCEL in capitals, so the picture that stayed hidden for product
            // 31 appears here.
            EXPECT_TRUE(w->ImgTelcel->isVisible());
            EXPECT_TRUE(w->TxtRef1->isVisible());
            EXPECT_FALSE(w->TxtRef2->isVisible());
            EXPECT_TRUE(w->TxtCargoExtra->isVisible());
            EXPECT_EQ(w->TxtLegal->toPlainText(), QStringLiteral("Sin devoluciones"));
            teclear(w->TxtMonto, QStringLiteral("100"));
            // Nine digits against a required length of ten, so the number is refused before any
            // confirmation is asked.
            capturar(w, QStringLiteral("551234567"));
            // The message names the field by the product's own label, the Referencia1 text seeded
            // in SetUp.
            EXPECT_EQ(dialogos.lastMessage(),
                      QStringLiteral(
                          "El Número no tiene el tamaño correcto, por favor captúralo de nuevo, gracias!"));
            // Ten digits are accepted as the first entry. The box is emptied so that the
            // confirmation has to be typed again and cannot simply be accepted as it stands.
            capturar(w, QStringLiteral("5512345678"));
            EXPECT_TRUE(w->LblConfirmar->isVisible());
            EXPECT_TRUE(w->TxtRef1->text().isEmpty());
            // Only the last digit differs, 9 against 8, which is enough to fail the comparison.
            capturar(w, QStringLiteral("5512345679"));
            EXPECT_EQ(dialogos.lastMessage(),
                      QStringLiteral("El Número no coincide, por favor recaptúralo, gracias!"));
            // After a mismatch the number is given twice again, as a new first entry and its
            // confirmation; the second one closes the window.
            capturar(w, QStringLiteral("5512345678"));
            capturar(w, QStringLiteral("5512345678"));
            EXPECT_FALSE(w->isVisible());
        },
        [&] { QTest::keyClick(v->TxtCodigo, Qt::Key_F1); });
    ASSERT_TRUE(mostrada);
    ASSERT_EQ(v->Ticket.Cuenta(), 2);
    // Lines count from 0, so 1 is the top-up and 0 the product scanned before it.
    const TLineaTicket& l = v->Ticket.Linea(1);
    // The ticket shows only the last three digits: 5512345678 becomes ******678. The movement log
    // in the settings window shows four.
    EXPECT_EQ(l.Nombre, QStringLiteral("TELCEL Libre  ******678"));
    // The typed 100 plus the product's extra charge of 5.
    EXPECT_DOUBLE_EQ(l.Partida.Total, 105);
    EXPECT_TRUE(v->ExistenRecargas);
    // Copied out of the ticket, so the queries made after the charge do not depend on a reference
    // into it.
    const int mov = l.Movimiento;
    // The movement is already stored when the capture closes, before any payment, with the status
    // Capturada. It holds the whole number, unlike the ticket, and the amount without the extra
    // charge.
    const auto m =
        first(p->cnn,
              QStringLiteral("SELECT IdProducto, Servicio, Monto, Referencia1, Status, Usuario FROM "
                             "Tbl_Rec_Movimientos WHERE Id = :m"),
              {{QStringLiteral("m"), mov}});
    ASSERT_TRUE(m);
    EXPECT_EQ(m->value(0).toInt(), 30);
    EXPECT_EQ(m->value(1).toInt(), 2);
    EXPECT_DOUBLE_EQ(m->value(2).toDouble(), 100);
    EXPECT_EQ(m->value(3).toString(), QStringLiteral("5512345678"));
    EXPECT_EQ(m->value(4).toString(), QStringLiteral("Capturada"));

    // One top-up per sale.
    EXPECT_FALSE(alMostrarse<TFrmRecargasyServicios>([](TFrmRecargasyServicios*) {},
                                                     [&] { QTest::keyClick(v->TxtCodigo, Qt::Key_F1); }));
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Sólo puedes capturar 1 recarga o pago de servicios por nota, gracias!"));

    // Charged: the provider approves, the sale is stored with the movement.
    escanear(v, QString());
    // An empty code is what brings up the payment panel, and the keys below are typed into that
    // panel.
    ASSERT_TRUE(v->PagoVisible());
    QTest::keyClicks(v->caja->TxtCantidadCobro, QStringLiteral("200"));
    QTest::keyClick(v->caja->TxtCantidadCobro, Qt::Key_Return);
    const QVariant nota = valor(QStringLiteral("SELECT Nota FROM Tbl_Rec_Movimientos WHERE Id = :m"),
                                {{QStringLiteral("m"), mov}});
    // A note number above 0 ties the movement to a stored sale; 0 marks one that was not paid. On
    // failure the dialogs shown so far explain why the charge stopped.
    ASSERT_GT(nota.toInt(), 0) << dialogos.messages().join(u'\n').toStdString();
    // In the stored sale the top-up is the row with Codigo -1. Saldo holds the note number and
    // Movimiento leads back to the movement captured earlier.
    EXPECT_EQ(valor(QStringLiteral("SELECT Movimiento FROM Tbl_App_Kardex WHERE Saldo = :n AND Codigo = -1"),
                    {{QStringLiteral("n"), nota}})
                  .toInt(),
              mov);
    EXPECT_EQ(servidor->cuenta("DoTransaction"), 1);
    // The provider is asked for 100 and not 105, as the extra charge stays between shop and
    // customer. Taking the front request also requires that nothing was sent before the
    // transaction.
    EXPECT_EQ(campoPeticion(servidor->peticiones().front().cuerpo, "Amount"), "100");
}

TEST_P(VentanasRecargas, AdvertWhenTopUpsAreOff) {
    Escritorio escritorio;
    // Switched off before the sales window opens, so the same F1 key leads to the advert and not
    // to the capture.
    p->ConfRecargas = QStringLiteral("0");
    TFrmVentas* v = abrir();
    const bool mostrada = alMostrarse<TFrmPublicidadRecargas>(
        [](TFrmPublicidadRecargas* a) { QTest::mouseClick(a->Label1, Qt::LeftButton); },
        [&] { QTest::keyClick(v->TxtCodigo, Qt::Key_F1); });
    EXPECT_TRUE(mostrada);
    // One click on the label opens exactly one thing on the desktop.
    EXPECT_EQ(escritorio.abiertas.size(), 1);
}

// The owner's settings: the switch and its notice, credentials validated before they are kept,
// the clerk code kept as soon as the provider takes it, balances, a payment notice, the extra
// addresses and the movement log's retry.
TEST_P(VentanasRecargas, SettingsWindow) {
    // The responder reads this flag by reference at each request, so flipping it changes the next
    // validation without installing a new responder.
    bool validas = true;
    servidor->responder = [&](const PeticionFalsa& pet) {
        const std::string op = pet.operacion();
        if (op == "ValidateCredentials")
            return RespuestaFalsa{200, respuestaRecarga(op, validas ? "true" : "false")};
        if (op == "ChangeClerkCode")
            return RespuestaFalsa{200, transaccionRecarga(op, "000")};
        if (op == "GetAllBalances")
            return RespuestaFalsa{
                // The first balance has carrier id 0 and is the shared one; the second belongs to
                // carrier 3. The two rows of the balance grid are checked against this order.
                200,
                documentoRecarga(op, "<ArrayOfAccountBalance><AccountBalance><ProviderName> Global "
                                     "</ProviderName><Balance>1500.5</Balance><CarrierId>0</CarrierId>"
                                     "</AccountBalance><AccountBalance><ProviderName>Telcel</ProviderName>"
                                     "<Balance>20</Balance><CarrierId>3</CarrierId></AccountBalance>"
                                     "</ArrayOfAccountBalance>")};
        if (op == "GetAvailableBanks")
            return RespuestaFalsa{200, respuestaRecarga(op, "<string>Banorte</string><string>BBVA</string>")};
        if (op == "GetAvailablePaymentMethods")
            return RespuestaFalsa{200, respuestaRecarga(op, "<string>Depósito</string>")};
        if (op == "GetTransactionFromPeriod")
            return RespuestaFalsa{
                // The provider's id 71 and the shop's id 4 differ, so the grid checks can tell the
                // two columns apart.
                200, respuestaRecarga(
                         op, "<TransactionsSales><TransactionId>71</TransactionId><ClientId>21</ClientId>"
                             "<PosId>23</PosId><TransactionDate>2026-03-02T09:00:00</TransactionDate>"
                             "<ProductName>TELCEL Libre</ProductName><Amount>100</Amount>"
                             "<ResponseCode>000</ResponseCode><POSTransactionId>4</POSTransactionId>"
                             "<Reference1>5512345678</Reference1></TransactionsSales>")};
        if (op == "SubmitPayNotification")
            return RespuestaFalsa{
                200, respuestaRecarga(op, "<ResponseCode>000</ResponseCode><PaymentId>P-9</PaymentId>"
                                          "<OtherInfo>recibido</OtherInfo>")};
        // An operation not foreseen above gets a server error, so it cannot pass as an approval.
        return RespuestaFalsa{500, "no", "text/plain"};
    };
    TFrmConfRecargasyServicios* w = abrirConfiguracion();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->ChkActivar->isChecked());
    EXPECT_TRUE(dialogos.lastMessage().startsWith(QStringLiteral("NOTA IMPORTANTE: El servicio")));
    // Row 182 is the stored form of the switch and ConfRecargas its copy in memory. The clicks
    // below change both at once, with no save button.
    EXPECT_EQ(setting(182), QStringLiteral("1"));
    // The control arrays count from 0, so index 1 is the slot whose fields end in Serv2.
    EXPECT_EQ(w->TxtCajeroCodigo[1]->echoMode(), QLineEdit::Password);
    w->ChkActivar->click();
    EXPECT_EQ(setting(182), QStringLiteral("0"));
    EXPECT_EQ(p->ConfRecargas, QStringLiteral("0"));
    EXPECT_FALSE(w->PageControl1->isTabEnabled(w->PageControl1->indexOf(w->TabSaldos)));
    w->ChkActivar->click();
    EXPECT_TRUE(w->PageControl1->isTabEnabled(w->PageControl1->indexOf(w->TabSaldos)));

    // Refused credentials keep the old ones; accepted ones are stored, rows and fields.
    teclear(w->TxtClienteId[1], QStringLiteral("777"));
    validas = false;
    w->BtnGuardarValidar[1]->click();
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Credenciales NO Válidas! No se guardó la información."));
    EXPECT_EQ(p->Rec_ClienteIdServ2, QStringLiteral("21"));
    validas = true;
    // The refused 777 is still in the box, so the same text is sent again and only the provider's
    // answer has changed.
    w->BtnGuardarValidar[1]->click();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Credenciales Válidas y Guardadas"));
    EXPECT_EQ(setting(184), QStringLiteral("777"));
    EXPECT_EQ(p->Rec_ClienteIdServ2, QStringLiteral("777"));

    // The provider takes the new clerk code; the validation after it fails, the code stays.
    validas = false;
    // The prompts ask for the old code, the new one and its repetition, in that order. The answers
    // are queued beforehand because the click runs through all three dialogs.
    for (const char* t : {"viejo", "nuevo", "nuevo"})
        dialogos.queueText(QString::fromLatin1(t));
    w->BtnCambiarCodigo[1]->click();
    // The whole list is searched because the validation that follows the change can add a message
    // of its own after this one.
    EXPECT_TRUE(dialogos.messages().contains(QStringLiteral("El código ha sido cambiado correctamente")));
    EXPECT_EQ(setting(190), QStringLiteral("nuevo"));
    EXPECT_EQ(p->Rec_CajeroCodigoServ2, QStringLiteral("nuevo"));
    // The request body is kept now and its new code checked at the end of the test. The loop would
    // keep the last match, and the count below shows there is only one.
    std::string cambio;
    for (const PeticionFalsa& pet : servidor->peticiones())
        if (pet.operacion() == "ChangeClerkCode")
            cambio = pet.cuerpo;
    EXPECT_EQ(servidor->cuenta("ChangeClerkCode"), 1);

    // Balances: the shared one lists the slot's carriers.
    w->BtnObtenerSaldos->click();
    ASSERT_EQ(w->GrdSaldos->rowCount(), 2);
    // The carriers of the slot are joined with a separator after each name, which leaves the
    // trailing comma and space.
    EXPECT_EQ(w->GrdSaldos->item(0, 4)->text(), QStringLiteral("Telcel, CFE, "));
    EXPECT_EQ(w->GrdSaldos->item(1, 1)->text(), QStringLiteral("Telcel"));

    // A payment notice answered "000" is kept.
    w->BtnObtenerBancos->click();
    // Banks and payment methods are each listed with a trailing separator, hence the double space
    // before the dashes.
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Banorte, BBVA,  -- Depósito, "));
    // Pressed with the form still incomplete: the notice must be refused and leave no row in the
    // history.
    w->BtnEnviar->click();
    EXPECT_TRUE(dialogos.lastMessage().startsWith(QStringLiteral("Por favor seleccionar un proveedor")));
    teclear(w->TxtMontoPago, QStringLiteral("1000"));
    // Position 1 is BBVA, following the order in which the provider listed the banks.
    w->CmbBanco->setCurrentIndex(1);
    w->CmbMetodo->setCurrentIndex(0);
    w->CmbProveedor->setCurrentIndex(0);
    teclear(w->TxtFolio, QStringLiteral("F-1"));
    w->BtnEnviar->click();
    EXPECT_TRUE(dialogos.lastMessage().startsWith(QStringLiteral("El pago se reportó correctamente")));
    // The status message is put together from the PaymentId and OtherInfo of the reply. A list of
    // exactly one entry also shows that the refused attempt stored nothing.
    EXPECT_EQ(
        lista(QStringLiteral("SELECT Banco || '/' || Folio || '/' || Status || '/' || MensajeStatus FROM "
                             "Tbl_Rec_HistorialPagos")),
        QStringList{QStringLiteral("BBVA/F-1/Enviado/Id Reporte Pago: P-9 - recibido")});
    EXPECT_EQ(w->GrdPagos->rowCount(), 1);
    EXPECT_EQ(campoPeticion(servidor->peticiones().back().cuerpo, "amount"), "1000");

    // The provider's own movements of the period, for the chosen provider's slot.
    w->BtnObtener->click();
    EXPECT_EQ(w->GrdConsultas->rowCount(), 0) << "no provider chosen";
    w->CmbProveedorConsulta->setCurrentIndex(1);
    w->BtnObtener->click();
    ASSERT_EQ(w->GrdConsultas->rowCount(), 1);
    EXPECT_EQ(w->GrdConsultas->item(0, 1)->text(), QStringLiteral("71"));
    EXPECT_EQ(w->GrdConsultas->item(0, 5)->text(), QStringLiteral("TELCEL Libre"));
    EXPECT_EQ(w->GrdConsultas->item(0, 11)->text(), QStringLiteral("4"));
    const std::string periodo = servidor->peticiones().back().cuerpo;
    // The period was not touched, so its start is today by the program's clock, written without
    // separators.
    EXPECT_EQ(campoPeticion(periodo, "dtStartyyyyMMdd"),
              platform::Clock::today().toString(QStringLiteral("yyyyMMdd")).toStdString());
    // The id accepted earlier in this test is sent, not the 21 from SetUp.
    EXPECT_EQ(campoPeticion(periodo, "clientId"), "777");
    // The text is searched directly because the element has to be present even though it is empty.
    EXPECT_NE(periodo.find("<productcategory></productcategory>"), std::string::npos);

    // Extra addresses.
    w->BtnMostrar->click();
    teclear(w->TxtTimeOut[1], QStringLiteral("45"));
    w->BtnGuardarExtras->click();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Datos Guardados correctamente!"));
    EXPECT_EQ(setting(194), QStringLiteral("45"));
    EXPECT_EQ(p->Rec_TimeOutServ2, QStringLiteral("45"));

    // The log hides the customer's number; a movement no sale paid is not retried.
    sql(QStringLiteral(
        "INSERT INTO Tbl_Rec_Movimientos (IdProducto, Servicio, Monto, Referencia1, Nota, Nombre, "
        "Status, Usuario) VALUES (30, 2, 100, '5512345678', 0, 'TELCEL Libre', 'Capturada', 1)"));
    w->BtnActualizar->click();
    ASSERT_EQ(w->GrdHistorial->rowCount(), 1);
    // The log keeps the last four digits visible: 5512345678 becomes ******5678.
    EXPECT_EQ(w->GrdHistorial->item(0, 2)->text(), QStringLiteral("******5678"));
    w->GrdHistorial->selectRow(0);
    // Taken before the retry and compared twice: after the refused retry and again after the
    // credentials are emptied. Neither step may send a request.
    const auto antes = servidor->peticiones().size();
    w->BtnReintentar->click();
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("El movimiento no puede reintentarse por que no fue pagado, gracias!"));
    EXPECT_EQ(servidor->peticiones().size(), antes);

    // Emptying the client id forgets the slot without asking the provider.
    teclear(w->TxtClienteId[1], QString());
    w->BtnGuardarValidar[1]->click();
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Las credenciales han sido eliminadas y ya no se usará el servicio, gracias!"));
    EXPECT_EQ(setting(184), QString());
    EXPECT_EQ(servidor->peticiones().size(), antes);
    EXPECT_EQ(campoPeticion(cambio, "Clerk_New"), "nuevo");
}

// Pages and buttons follow the user's rights; the switch's pages also follow the switch.
TEST_P(VentanasRecargas, SettingsFollowTheUsersRights) {
    // Rights for balances, extra addresses and saving credentials are left out on purpose, while
    // the switch, the history and the retry are granted.
    entrarComo(8, {ModConfiguracionRecargasYServicios, ModRecargasGeneral, ModRecargasActivar,
                   ModRecargasHistorial, ModRecargasReintentar});
    TFrmConfRecargasyServicios* w = abrirConfiguracion();
    ASSERT_TRUE(w);
    // Called directly, so the checks do not depend on the window system activating the window.
    w->FormActivate();
    // Qt gives index -1 for a page that is not in the tab widget and reports it as not enabled, so
    // false covers both a disabled and an absent page.
    const auto habilitada = [w](QWidget* pagina) {
        return w->PageControl1->isTabEnabled(w->PageControl1->indexOf(pagina));
    };
    EXPECT_TRUE(habilitada(w->TabGeneral));
    EXPECT_TRUE(habilitada(w->TabHistorial));
    EXPECT_FALSE(habilitada(w->TabSaldos));
    EXPECT_FALSE(habilitada(w->TabExtras));
    EXPECT_FALSE(w->BtnGuardarValidar[1]->isEnabled());
    EXPECT_FALSE(w->BtnCargar->isEnabled());
    EXPECT_TRUE(w->BtnReintentar->isEnabled());
    w->ChkActivar->click();
    // The right to see the history is still there, but the page needs the switch on as well.
    EXPECT_FALSE(habilitada(w->TabHistorial));
}

// The top-up catalogue is asked of the provider at every start. While the provider holds its
// answer the splash says what the start waits for, instead of standing silent; one that never
// answers costs one time-out, and the start goes on after telling the shop.
TEST_P(VentanasRecargas, TheSplashSaysWhatTheStartWaitsFor) {
    TFrmSplashScreen splash;
    splash.show();
    // Guards the text, which the responder writes while the start is waiting and the test reads
    // afterwards.
    std::mutex m;
    QString mientras;
    servidor->responder = [&](const PeticionFalsa&) {
        {
            std::lock_guard<std::mutex> l(m);
            // Read at the moment the request arrives, as later the splash may show something else.
            mientras = splash.texto();
        }
        // The final true makes the server hold this answer back until soltar is called.
        return RespuestaFalsa{200, "", "text/xml", {}, true};
    };
    // The answer is still held during this call, so it can only return by giving up on the wait.
    p->EjecutarTareasInicio(&splash);
    servidor->soltar();
    // A single request: after the first time-out the start neither repeats it nor goes on to ask
    // for more.
    EXPECT_EQ(servidor->peticiones().size(), 1u);
    std::lock_guard<std::mutex> l(m);
    EXPECT_EQ(mientras,
              QStringLiteral("Consultando proveedores de recargas y servicios disponibles con RPM..."));
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Problemas al cargar los proveedores y productos de recargas y "
                             "servicios!, por favor checa la conexión de red."));
}

QUVO_MOTORES(VentanasRecargas);

} // namespace
} // namespace prueba

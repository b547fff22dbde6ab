/*
 * Drives the invoicing windows through their own controls and checks what comes out: database
 * rows, the folio counter, dialogs, requests to the provider, mails, files and prints. The
 * provider and the mail server are fakes on loopback, and the clock is fixed, so folios, months
 * and UUIDs can be compared literally. The base fixture sets the shop's configuration, one product
 * and one customer, and the fixtures derived from it add the sales counter, report capture, the
 * cancellation service or the Carta Porte tab. A test stores notes, opens the window, gathers the
 * notes into an invoice and presses its button; the request then goes to the fake's responder,
 * which many tests replace to force a refusal, a lost answer or a failure. Hooks have to be set
 * after the window exists and before the invoice is generated.
 */
#include "invoicing/FrmFacturacion.h"
#include "CertificadoPrueba.h"
#include "FacturaPrueba.h"
#include "ProveedorFalso.h"
#include "invoicing/ConfigFactura.h"
#include "invoicing/ConfiguracionId.h"
#include "invoicing/FrmCancelacionFactura.h"
#include "invoicing/FrmComplementoINE.h"
#include "invoicing/FrmConfigFactura.h"
#include "invoicing/FrmFacturacionAutomatica.h"
#include "invoicing/FrmTimbrado.h"
#include "invoicing/RegistrarFacturacion.h"
#include "invoicing/TextosCfdi.h"
#include "invoicing/Timbrado.h"
#include "platform/core/Clock.h"
#include "report/SalidaFalsa.h"
#include "sales/FrmVentas.h"
#include "sales/GuardaVenta.h"
#include "sales/PanelCobro.h"
#include "sales/RegistrarVentas.h"
#include "shell/Instalacion.h"
#include "shell/Sistema.h"
#include "support/Filas.h"
#include "support/Principal.h"
#include "support/RutaDeCompilacion.h"
#include "support/SmtpFalso.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSslKey>
#include <QSslSocket>
#include <QTableWidget>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <atomic>
#include <gtest/gtest.h>

using namespace prueba;

namespace {

// An SMTP peer on loopback that offers STARTTLS with a certificate of the test authority and
// keeps each mail's recipients and data.
class SmtpSencillo : public QTcpServer {
public:
    // Loads the certificate and key that each connection later uses for STARTTLS, then listens on
    // loopback. If either file fails to open, both stay null and the server still listens, so
    // plain commands would be answered but no handshake could succeed.
    explicit SmtpSencillo(const AutoridadPrueba& a) {
        QFile c(a.certificado()), k(a.llave());
        if (c.open(QIODevice::ReadOnly) && k.open(QIODevice::ReadOnly)) {
            cert_ = QSslCertificate(c.readAll());
            clave_ = QSslKey(k.readAll(), QSsl::Rsa);
            // QSslKey parses only the algorithm it is told and gives a null key for the other one,
            // so a null result means trying again as elliptic curve. The first readAll() left the
            // file at its end; without the seek the second attempt would read nothing.
            if (clave_.isNull()) {
                k.seek(0);
                clave_ = QSslKey(k.readAll(), QSsl::Ec);
            }
        }
        // No port is named, so the system picks a free one and parallel runs do not collide. The
        // fixture's SetUp reads it back with serverPort() to configure the shop's mail.
        listen(QHostAddress::LocalHost);
    }
    // One mail as the server took it. `para` keeps the RCPT addresses in the order they were sent,
    // which the tests compare exactly, and `cifrado` is read from the socket when the data ends,
    // so it tells whether the message itself travelled under TLS.
    struct Correo {
        QList<QByteArray> para;
        QByteArray datos;
        bool cifrado = false;
    };
    // Mails in order of arrival, added once their data is complete. The sockets belong to the
    // test's own thread, so an entry can only appear while that thread runs an event loop, as it
    // does during the window's sending.
    QList<Correo> correos;

protected:
    QSslCertificate cert_;
    QSslKey clave_;
    // Overridden to get the raw descriptor: the stock QTcpServer would make a plain QTcpSocket,
    // which cannot be upgraded to TLS halfway through the conversation. The socket is a child of
    // the server and goes with it at the latest.
    void incomingConnection(qintptr d) override {
        auto* s = new QSslSocket(this);
        s->setSocketDescriptor(d);
        // Certificate and key are set while the socket is still plain, because
        // startServerEncryption() uses whatever is there when the client asks for STARTTLS.
        s->setLocalCertificate(cert_);
        s->setPrivateKey(clave_);
        // The conversation's state outlives this function and has to survive from one readyRead to
        // the next. The lambda captures by copy and is not mutable, so the mail, the data flag and
        // the unread bytes are held through shared pointers, one set for each connection.
        auto correo = std::make_shared<Correo>();
        auto enDatos = std::make_shared<bool>(false);
        auto resto = std::make_shared<QByteArray>();
        s->write("220 falso\r\n");
        connect(s, &QTcpSocket::readyRead, s, [=, this] {
            *resto += s->readAll();
            // TCP keeps no message borders: one readyRead can bring several commands or half a
            // line. The loop consumes whatever is complete and returns when the rest has no
            // terminator yet, leaving it in `resto` for the next signal.
            while (true) {
                if (*enDatos) {
                    // The message ends at a line holding only a dot, five bytes with its line
                    // breaks. With "Hola\r\n.\r\nQUIT\r\n" in the buffer, `fin` is 4, the data
                    // kept is "Hola", nine bytes are removed and "QUIT\r\n" is left for the next
                    // turn as a command.
                    const qsizetype fin = resto->indexOf("\r\n.\r\n");
                    if (fin < 0)
                        return;
                    correo->datos = resto->left(fin);
                    correo->cifrado = s->isEncrypted();
                    resto->remove(0, fin + 5);
                    *enDatos = false;
                    // Stored before the 250 is written, so once the client has its confirmation
                    // the mail can already be found in `correos`.
                    correos << *correo;
                    s->write("250 guardado\r\n");
                    continue;
                }
                const qsizetype fin = resto->indexOf("\r\n");
                if (fin < 0)
                    return;
                const QByteArray linea = resto->left(fin);
                resto->remove(0, fin + 2);
                // Four letters are enough to tell the commands apart, which is why STARTTLS is
                // compared as "STAR". A command not listed below, such as MAIL, simply gets a 250.
                const QByteArray orden = linea.left(4).toUpper();
                // The client greets again after the handshake. STARTTLS is offered only while the
                // socket is plain, as SMTP requires, so the second greeting gets the one-line
                // answer and the client goes on to the mail.
                if (orden == "EHLO")
                    s->write(s->isEncrypted() ? "250 falso\r\n" : "250-falso\r\n250 STARTTLS\r\n");
                else if (orden == "STAR") {
                    // The reply must be written before encryption starts, since the client waits
                    // for it in plain text before it begins the handshake.
                    s->write("220 adelante\r\n");
                    s->startServerEncryption();
                } else if (orden == "RCPT") {
                    correo->para << linea.mid(linea.indexOf('<') + 1,
                                              linea.indexOf('>') - linea.indexOf('<') - 1);
                    s->write("250 ok\r\n");
                } else if (orden == "DATA") {
                    *enDatos = true;
                    s->write("354 adelante\r\n");
                } else if (orden == "QUIT") {
                    s->write("221 adios\r\n");
                    s->disconnectFromHost();
                } else
                    s->write("250 ok\r\n");
            }
        });
    }
};

// Turns a document's markup into entities so that it can travel as the text of a SOAP element
// instead of being read as part of the envelope. The fixture's responder does the reverse with the
// document it receives.
std::string escapado(const QString& t) {
    return t.toHtmlEscaped().toStdString();
}

// The UUID of the first stamp in each test. Later stamps replace its last two characters with a
// number, so all keep this length while fewer than eighty stamps are made.
const QString kUUID = QStringLiteral("9A1B2C3D-0000-4000-8000-00000000AB12");

} // namespace

// Base of all the window fixtures here. Each test gets its own database content, fake provider,
// mail server and counter at 40; only the issuer's certificate is shared. Tests run with the shop
// fully configured and take away or change just the piece they are about.
class FacturacionVentana : public PrincipalPrueba {
protected:
    // Takes the function that registers the modules the test needs and hands it to the base. The
    // default registers invoicing alone; a fixture that needs the sales counter too passes its
    // own.
    explicit FacturacionVentana(Registro registrar = RegistrarFacturacion)
        : PrincipalPrueba(std::move(registrar)) {}
    // The certificate is made once for a suite and reused by its tests, so they have to treat its
    // files as read-only. The folder exists until TearDownTestSuite deletes the QTemporaryDir,
    // which removes it from disk with all its content.
    static void SetUpTestSuite() {
        carpeta = new QTemporaryDir;
        cer = creaCertificado(carpeta->path());
    }
    static void TearDownTestSuite() {
        delete carpeta;
        carpeta = nullptr;
    }
    // Static and inline, so the derived fixtures see the same variables. Each suite fills them
    // before its first test and empties them after its last. One test also saves an exported XML
    // into this folder, and it goes away with the rest.
    static inline QTemporaryDir* carpeta = nullptr;
    static inline CertificadoPrueba cer;

    // Has to stay declared before `smtp`, which is built from it: members are initialised in the
    // order of declaration, and the mail server reads the authority's certificate and key in its
    // constructor.
    AutoridadPrueba autoridad;
    std::unique_ptr<ServidorFalso> proveedor;
    SmtpSencillo smtp{autoridad};
    // Filled by the hook that `abrir` puts in place of printing. Its size tells how many invoices
    // got as far as being printed, so a refused or uncertain stamp must leave it unchanged.
    std::vector<TResultadoEmision> impresas;
    // Number of documents stamped by the default responder in this test. It only serves to give
    // each stamp another UUID, and a replaced responder leaves it alone unless it calls the saved
    // default.
    std::atomic<int> timbres = 0;

    void SetUp() override {
        PrincipalPrueba::SetUp();
        // A fixed December day: the global invoice test expects month 12 in its document, and the
        // notes take their date from this clock. TearDown sets it free again so that the next test
        // does not inherit it.
        platform::Clock::set(QDateTime(QDate(2026, 12, 1), QTime(10, 30, 0)));
        InstalarPlantillasDeFabrica(p->RutaInstalacion);
        // Issuer settings stored by number, beginning with the certificate, its key and its
        // password. The issuer's RFC written here is looked for literally in the cancellation
        // request, so both places have to change together.
        const std::pair<int, QString> ajustes[] = {
            {147, cer.cer},
            {148, cer.key},
            {149, cer.clave},
            {15, QStringLiteral("ESCUELA KEMPER URGATE")},
            {16, QStringLiteral("EKU9003173C9")},
            {144, QStringLiteral("42501")},
            {146, QStringLiteral("601 General de Ley Personas Morales")},
            {72, QStringLiteral("demo")},
            {73, QStringLiteral("clave-fel")},
        };
        for (const auto& [id, v] : ajustes)
            GuardaConfiguracionId(*p, id, v);
        p->ConfIVA = 16;
        // Sets the starting point that nearly every expectation counts from: the counter holds the
        // last number used, so the first invoice is A41 and a refused one has to bring the counter
        // back to 40.
        sql(QStringLiteral("UPDATE Tbl_App_Consecutivos SET FacturaConsecutivo = 40, FacturaSerie = 'A'"));
        // The product that `nota` sells on its line. It gets its unit code here because the
        // invoice takes its concepts from the notes' products.
        insertarProducto(p->cnn, 1, {{QStringLiteral("UnidadSAT"), QStringLiteral("H87")}});
        // The usual customer, number 5 in the window's boxes. Its name, RFC and mail address are
        // repeated as literals in the expectations for labels, cancellation requests and mail
        // recipients.
        insertarCliente(p->cnn, FacturaPrueba::kCliente,
                        {{QStringLiteral("Nombre"), QStringLiteral("Xochilt Casas")},
                         {QStringLiteral("RazonSocial"), QStringLiteral("XOCHILT CASAS CHAVEZ")},
                         {QStringLiteral("RFC"), QStringLiteral("CACX7605101P8")},
                         {QStringLiteral("CP"), QStringLiteral("10740")},
                         {QStringLiteral("Correo"), QStringLiteral("xochilt@cliente.mx")},
                         {QStringLiteral("RegimenFiscal"),
                          QStringLiteral("612 Personas Físicas con Actividades Empresariales")}});
        p->Configuracion->ConfFacturacion33.SetDat(1, QStringLiteral("1"));

        // Built anew for each test, so the count of requests starts at zero and a responder
        // replaced by one test does not reach the next.
        proveedor = std::make_unique<ServidorFalso>(autoridad);
        // The provider stamps exactly the document it got, each with a UUID of its own.
        proveedor->responder = [this](const PeticionFalsa& r) {
            // Cuts the document out of the request: 11 is the length of the opening tag, so `i` is
            // its first character, and the second search gives the end. It relies on the request
            // carrying the element, so requests of other kinds need a responder of their own.
            const auto i = r.cuerpo.find("<cadenaXML>") + 11;
            QString xml = QString::fromStdString(r.cuerpo.substr(i, r.cuerpo.find("</cadenaXML>") - i));
            // The ampersand is restored last. Done first, a literal "&lt;" in the document, sent
            // as "&amp;lt;", would become "&lt;" and then "<", and the stamped text would differ
            // from the one sent.
            xml.replace(QLatin1String("&lt;"), QLatin1String("<"))
                .replace(QLatin1String("&gt;"), QLatin1String(">"))
                .replace(QLatin1String("&quot;"), QLatin1String("\""))
                .replace(QLatin1String("&apos;"), QLatin1String("'"))
                .replace(QLatin1String("&amp;"), QLatin1String("&"));
            // The first stamp has n = 0 and gets kUUID itself. The next has n = 1 and ends in AB21
            // instead of AB12, so invoices of one test can be told apart by UUID.
            const int n = timbres++;
            const QString uuid = n == 0 ? kUUID : kUUID.chopped(2) + QString::number(n + 20);
            const QString timbrado = QString::fromUtf8(FacturaPrueba::timbra(xml.toUtf8(), uuid));
            return RespuestaFalsa(
                200, respuestaSoap("TimbrarCFDI",
                                   "<a:CodigoRespuesta>200</a:CodigoRespuesta><a:OperacionExitosa>true</"
                                   "a:OperacionExitosa><a:XMLResultado>" +
                                       escapado(timbrado) + "</a:XMLResultado>"));
        };
        // Sends the window's requests to the fake. Its port changes from run to run, so the
        // address has to be stored after the server is built.
        p->Configuracion->GuardarConf(ajustes_timbrado::kDireccionFEL, proveedor->url(), QVGlobal);
        // The fake provider shows a certificate issued by the test authority, which no system
        // store knows, so the client is given that authority's file. `abrir` does the same for the
        // window's own connections.
        FrmTimbrado->ArchivoCA = autoridad.ca();

        // Automatic mail is on, with an account, a copy address and TLS towards the fixture's
        // server. An issued invoice therefore goes to the customer first and the copy second;
        // tests that are not about mail switch this off or check that nothing was sent.
        p->ConfCorreoAut = QStringLiteral("1");
        p->ConfCuenta = QStringLiteral("facturas@tienda.mx");
        p->ConfCuentacopia = QStringLiteral("copia@tienda.mx");
        p->ConfSMTPServer = QStringLiteral("127.0.0.1");
        p->ConfSMTPPuerto = QString::number(smtp.serverPort());
        p->ConfMensajeSiempre = QStringLiteral("0");
        p->ConfUsarTLS = QStringLiteral("1");
        p->ConfMensajeCorreo = QStringLiteral("Gracias por su compra");
    }
    // The window goes first, while the provider, the clock and the main window's data it may use
    // are still there. FrmFacturacion empties itself when its window is deleted, so a test that
    // never opened it passes through here without effect.
    void TearDown() override {
        if (FrmFacturacion)
            delete FrmFacturacion.data();
        proveedor.reset();
        platform::Clock::set({});
        PrincipalPrueba::TearDown();
    }
    // A stored sale note with one line of product 1.
    void nota(int id, double precio, int cliente, bool credito = false) {
        // The sale's line, tied to its note through the "Saldo" column. `precio` is the amount
        // before tax: nota(7, 100, ...) stores a price of 116, a subtotal of 100 and a tax of 16.
        insertar(p->cnn, QStringLiteral("Tbl_App_Kardex"),
                 {{QStringLiteral("Codigo"), 1},
                  {QStringLiteral("Nombre"), QStringLiteral("Producto 1")},
                  {QStringLiteral("Precio"), precio * 1.16},
                  {QStringLiteral("PrecioSIVA"), precio},
                  {QStringLiteral("Cantidad"), 1.0},
                  {QStringLiteral("Subtotal"), precio},
                  {QStringLiteral("Iva"), 16.0},
                  {QStringLiteral("TotalIVA"), precio * 0.16},
                  {QStringLiteral("Saldo"), id},
                  {QStringLiteral("Sincronizado"), false}});
        // The note itself, with the same total, subtotal and tax as its single line. Factura "0"
        // is what marks it as not invoiced, and customer 0 stands for a sale without a customer.
        insertar(p->cnn, QStringLiteral("Tbl_App_Saldos"),
                 {{QStringLiteral("Id"), id},
                  {QStringLiteral("Total"), precio * 1.16},
                  {QStringLiteral("SubTotal"), precio},
                  {QStringLiteral("TotalIVA"), precio * 0.16},
                  {QStringLiteral("Iva"), 0},
                  {QStringLiteral("Cliente"), cliente},
                  {QStringLiteral("MetodoPago"), QStringLiteral("01-Efectivo")},
                  {QStringLiteral("Credito"), credito},
                  {QStringLiteral("Factura"), QStringLiteral("0")},
                  {QStringLiteral("Fecha"), platform::Clock::now()},
                  {QStringLiteral("Sincronizado"), false}});
    }
    // With a `nota`, the counter hands it over as it opens invoicing.
    TFrmFacturacion* abrir(int nota = 0) {
        mostrarSinMenu();
        // Two ways into the same window. With a note, the handover has to be available, since
        // invoicing registers itself for it; without one, the menu's action is run.
        if (nota > 0) {
            EXPECT_TRUE(p->FacturarNota.Disponible());
            p->FacturarNota.Abrir(nota);
        } else {
            ejecutar("AcFacturacion");
        }
        // Null if the window did not open, and returned as such: callers assert on it before use.
        // A note handed over is already loaded at this point, but nothing is stamped or mailed
        // until the button is pressed, so setting the hooks here is early enough.
        TFrmFacturacion* v = FrmFacturacion;
        if (v)
            v->ArchivoCA = autoridad.ca();
        // Takes the place of the real printing and records the result. A test that wants the
        // printing path itself sets this hook back to null.
        if (v)
            v->ImprimirFactura = [this](const TResultadoEmision& r) { impresas.push_back(r); };
        return v;
    }
    // The note's invoice number as text: "0" when it is free, otherwise its folio. A folio alone
    // does not prove a stored invoice, because a note whose stamp is uncertain is held under its
    // number too; those tests also count the stored documents.
    QString factura(int nota) {
        return valor(QStringLiteral("SELECT Factura FROM Tbl_App_Saldos WHERE Id = :id"),
                     {{QStringLiteral("id"), nota}})
            .toString();
    }
};

// Follows one sale from the counter to its invoice, mail and print. Note 7 proves the handover and
// is then dropped, and note 9, stored after the window opened, is the one invoiced, so what is
// typed has to be read from the database at that moment.
TEST_P(FacturacionVentana, VentaDelMostradorSeFacturaSeEnviaYSeImprime) {
    nota(7, 100, FacturaPrueba::kCliente);
    nota(8, 50, 0);
    // The counter hands its note 7 over; 8 is newer, another till's.
    TFrmFacturacion* v = abrir(7);
    ASSERT_NE(v, nullptr);
    // In the 4.0 mode the invoice date is not asked, and its caption goes with its box.
    for (QLabel* l : v->findChildren<QLabel*>()) {
        if (l->text() == QStringLiteral("Fecha de Factura:")) {
            EXPECT_FALSE(l->isVisibleTo(v));
        }
        if (l->text() == QStringLiteral("Uso del CFDi:")) {
            EXPECT_TRUE(l->isVisibleTo(v));
        }
    }
    // The note handed over is already to be invoiced, its customer loaded, and taken only once.
    EXPECT_EQ(v->NotaDesdeVentas, 0);
    ASSERT_EQ(v->NotasAFacturar(), std::vector<int>{7});
    EXPECT_EQ(v->txtnocliente->text(), QStringLiteral("5"));
    nota(9, 200, FacturaPrueba::kCliente);
    // Empties the list of notes to invoice, so that the following checks see note 9 alone. The
    // leading zeros typed next show that the box is read as a number.
    v->BtnLimpiar->click();
    teclear(v->TxtNota, QStringLiteral("009"));
    tecla(v->TxtNota, Qt::Key_Return);
    ASSERT_EQ(v->NotasAFacturar(), std::vector<int>{9});
    EXPECT_EQ(v->txtnocliente->text(), QStringLiteral("5"));
    EXPECT_EQ(v->lblnombre->text(), QStringLiteral("Xochilt Casas"));
    EXPECT_EQ(v->CmbUsoCFDI->currentText(), QStringLiteral("G03 Gastos en general."));
    // Adding it again is refused and changes nothing.
    teclear(v->TxtNota, QStringLiteral("9"));
    // With the customer box empty the search lists the notes of all customers. Ticking the first
    // one and adding it runs the second way of adding a note, which has to recognise that the note
    // is already on the list.
    v->TxtCliente->setText(QString());
    v->AcBuscarClienteExecute();
    v->ChkNotas->item(0)->setCheckState(Qt::Checked);
    v->BtnAgregarNotas->click();
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Ya existe la nota en el listado de notas a factura, gracias!"));
    EXPECT_EQ(v->NotasAFacturar(), std::vector<int>{9});

    v->Button1->click();
    EXPECT_EQ(factura(9), QStringLiteral("41"));
    // The document carries the use's code; the record keeps the text the list shows.
    EXPECT_TRUE(valor(QStringLiteral("SELECT CFDI FROM Tbl_App_CFDIs"))
                    .toString()
                    .contains(QStringLiteral("UsoCFDI=\"G03\"")));
    EXPECT_EQ(valor(QStringLiteral("SELECT UsoCFDI FROM Tbl_App_CFDIs")).toString(),
              QStringLiteral("G03 Gastos en general."));
    ASSERT_EQ(impresas.size(), 1u);
    EXPECT_EQ(impresas[0].UUID, kUUID);
    // After a successful invoice both the visible list and the notes behind it are emptied, and
    // the window leaves its busy state so that the next invoice can start.
    EXPECT_TRUE(v->LstNotas->count() == 0 && v->NotasAFacturar().empty());
    EXPECT_FALSE(v->Facturando);
    EXPECT_TRUE(v->Button1->isEnabled());
    ASSERT_EQ(smtp.correos.size(), 1);
    EXPECT_TRUE(smtp.correos[0].cifrado);
    // The order matters in this comparison: the customer's address comes before the shop's copy.
    EXPECT_EQ(smtp.correos[0].para, (QList<QByteArray>{"xochilt@cliente.mx", "copia@tienda.mx"}));
    const QByteArray& datos = smtp.correos[0].datos;
    // Attachments are named with series, folio and UUID, so this one begins with "A41_". Only
    // their names and the subject are searched in the raw mail, not the encoded content.
    const QByteArray base = QByteArray("A41_") + kUUID.toUtf8();
    for (const QByteArray& s : QList<QByteArray>{base + ".pdf", base + ".xml", "Factura: A41 Enviada por:"})
        EXPECT_TRUE(datos.contains(s)) << s.toStdString();
    // The invoice shows in the list of invoices with its note.
    ASSERT_GE(v->LstFacturas->count(), 1);
    EXPECT_TRUE(v->LstFacturas->item(0)->text().startsWith(QStringLiteral("Factura: A41 ")));
    EXPECT_TRUE(v->LstFacturas->item(0)->text().endsWith(QStringLiteral(" que contiene las notas: 9")));
    EXPECT_TRUE(v->grab().save(carpetaSalida() + QStringLiteral("/facturacion.png")));
}

// A credit note and a cash note, both without customer, go into one global invoice. The mail
// account is removed as well, to show that an invoice which cannot be mailed is still stamped and
// recorded and that the user is told why nothing was sent.
TEST_P(FacturacionVentana, FacturaGlobalDeLasNotasDelDiaSinCorreoSinCuenta) {
    nota(1, 100, 0);
    nota(2, 40, 0, true);
    p->ConfCuenta.clear();
    TFrmFacturacion* v = abrir();
    ASSERT_NE(v, nullptr);
    v->ChkTodo->setChecked(true);
    v->BtnAgregarNotas->click();
    // The list is built with the newest note first, so note 2 precedes note 1.
    ASSERT_EQ(v->NotasAFacturar(), (std::vector<int>{2, 1}));
    // Without a customer and without the global tick the invoice is refused. The two notes stay on
    // the list, since the next press invoices them without adding them again.
    v->Button1->click();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Por favor selecciona un cliente! Gracias!"));
    v->ChkGlobal->setChecked(true);
    EXPECT_FALSE(v->ChkRetencion->isEnabled());
    v->Button1->click();
    EXPECT_EQ(factura(1), QStringLiteral("41"));
    EXPECT_EQ(factura(2), QStringLiteral("41"));
    // The general public's RFC, used in Mexico when the buyer is not identified. It is taken from
    // the global tick, as no customer was ever chosen in this test.
    EXPECT_EQ(valor(QStringLiteral("SELECT RFCCliente FROM Tbl_App_SaldosCFDI")).toString(),
              QStringLiteral("XAXX010101000"));
    // The document carries bare codes and the record keeps the text of the lists: "04" against "04
    // Mensual" for the period, "12" against "12 Diciembre" for the month, which follows from the
    // fixture's clock.
    const QString cfdi = valor(QStringLiteral("SELECT CFDI FROM Tbl_App_CFDIs")).toString();
    for (const char* a : {"Periodicidad=\"04\"", "Meses=\"12\""})
        EXPECT_TRUE(cfdi.contains(QString::fromLatin1(a))) << a;
    EXPECT_EQ(valor(QStringLiteral("SELECT GlobalPerodicidad FROM Tbl_App_CFDIs")).toString(),
              QStringLiteral("04 Mensual"));
    EXPECT_EQ(valor(QStringLiteral("SELECT GlobalMeses FROM Tbl_App_CFDIs")).toString(),
              QStringLiteral("12 Diciembre"));
    EXPECT_TRUE(dialogos.messages().contains(
        QStringLiteral("No hay una cuenta de correo configurada: la factura A41 no se envió por correo.")));
    EXPECT_TRUE(smtp.correos.isEmpty());
    // The tick is released after the invoice, so that the next one is not issued to the general
    // public by accident.
    EXPECT_FALSE(v->ChkGlobal->isChecked());
}

// A global invoice is made out to the general public: its customer box shows customer 0, not the
// customer of a note added to it, whichever is done first.
TEST_P(FacturacionVentana, LaFacturaGlobalMuestraAlPublicoEnGeneral) {
    // Both notes belong to customer 5 on purpose: one is added before the tick and one after it,
    // and each would bring that customer into the box if the global invoice did not prevent it.
    nota(1, 100, FacturaPrueba::kCliente);
    nota(2, 40, FacturaPrueba::kCliente);
    TFrmFacturacion* v = abrir();
    ASSERT_NE(v, nullptr);
    const auto agregar = [&](int n) {
        teclear(v->TxtNota, QString::number(n));
        tecla(v->TxtNota, Qt::Key_Return);
    };
    agregar(1);
    ASSERT_EQ(v->txtnocliente->text(), QStringLiteral("5"));
    // The use box shows what the invoice is made with: S01 while the invoice is global, and the
    // customer's own again once it is not.
    const QString usoCliente = v->CmbUsoCFDI->currentText();
    // A precondition of the test: if the customer's use were S01 already, the checks on changing
    // to it and back would prove nothing.
    ASSERT_FALSE(usoCliente.startsWith(QStringLiteral("S01")));
    v->ChkGlobal->setChecked(true);
    EXPECT_EQ(v->txtnocliente->text(), QStringLiteral("0"));
    EXPECT_EQ(v->lblnombre->text(), QStringLiteral("PUBLICO EN GENERAL"));
    // An entry's data holds the bare code and its text the code with its description, so the two
    // are checked separately.
    EXPECT_EQ(v->CmbUsoCFDI->currentData().toString(), QStringLiteral("S01"));
    EXPECT_TRUE(v->CmbUsoCFDI->currentText().startsWith(QStringLiteral("S01 Sin efectos fiscales")));
    agregar(2);
    ASSERT_EQ(v->NotasAFacturar(), (std::vector<int>{1, 2}));
    EXPECT_EQ(v->txtnocliente->text(), QStringLiteral("0"));
    EXPECT_EQ(v->lblnombre->text(), QStringLiteral("PUBLICO EN GENERAL"));
    // Unticked, the box waits for the invoice's customer again.
    v->ChkGlobal->setChecked(false);
    // The customer is not put back on releasing the tick, even though both notes belong to the
    // same one. Only the use returns, and the box is open for typing a customer.
    EXPECT_TRUE(v->txtnocliente->text().isEmpty());
    EXPECT_TRUE(v->lblnombre->text().isEmpty());
    EXPECT_EQ(v->CmbUsoCFDI->currentText(), usoCliente);
    EXPECT_TRUE(v->CmbUsoCFDI->isEnabled());
    EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.messages().join(u'\n').toStdString();
}

// A customer loaded while the invoice is global gets, once it is not, the use it has stored:
// not S01, nor the use of a customer loaded before the tick.
TEST_P(FacturacionVentana, LaFacturaGlobalDesmarcadaTomaElUsoDelClienteCargado) {
    // Customer 6 stores G01 and customer 5 is given I04 below, while a global invoice uses S01.
    // With three different codes, the one shown at the end tells which source it came from.
    insertarCliente(
        p->cnn, 6,
        {{QStringLiteral("RazonSocial"), QStringLiteral("CLIENTE 6")},
         {QStringLiteral("RFC"), QStringLiteral("MAS0810247C0")},
         {QStringLiteral("CP"), QStringLiteral("10740")},
         {QStringLiteral("UsoCFDi"), QStringLiteral("G01 Adquisición de mercancías.")},
         {QStringLiteral("RegimenFiscal"), QStringLiteral("601 General de Ley Personas Morales")}});
    sql(QStringLiteral("UPDATE Tbl_App_Clientes SET UsoCFDi = 'I04 Equipo de computo y accesorios.' WHERE "
                       "Id = :id"),
        {{QStringLiteral("id"), FacturaPrueba::kCliente}});
    TFrmFacturacion* v = abrir();
    ASSERT_NE(v, nullptr);
    // First with no customer before the tick, then with another one loaded before it.
    for (const bool otroAntes : {false, true}) {
        SCOPED_TRACE(otroAntes ? "con otro cliente antes" : "sin cliente antes");
        if (otroAntes) {
            // The second turn starts from customer 6, left by the first, so customer 5 is loaded
            // explicitly. Its I04 is the use that must not come back when the tick is released.
            v->txtnocliente->clear();
            teclear(v->txtnocliente, QString::number(FacturaPrueba::kCliente));
            tecla(v->txtnocliente, Qt::Key_Return);
            ASSERT_EQ(v->CmbUsoCFDI->currentData().toString(), QStringLiteral("I04"));
        }
        v->ChkGlobal->setChecked(true);
        // Typing a customer while the invoice is global puts it in the box but leaves the use at
        // S01. Its own use is only applied on release, which is why the next lines check the code
        // on both sides of that step.
        v->txtnocliente->clear();
        teclear(v->txtnocliente, QStringLiteral("6"));
        tecla(v->txtnocliente, Qt::Key_Return);
        EXPECT_EQ(v->CmbUsoCFDI->currentData().toString(), QStringLiteral("S01"));
        v->ChkGlobal->setChecked(false);
        EXPECT_EQ(v->txtnocliente->text(), QStringLiteral("6"));
        EXPECT_EQ(v->CmbUsoCFDI->currentData().toString(), QStringLiteral("G01"));
        EXPECT_TRUE(v->CmbUsoCFDI->isEnabled());
    }
}

// A definite refusal, unlike a lost answer, proves that no invoice exists. The number goes back to
// the counter, the note becomes free, and neither mail nor print happens.
TEST_P(FacturacionVentana, UnTimbradoFallidoDevuelveElNumeroYDejaLaVentanaLista) {
    nota(3, 100, FacturaPrueba::kCliente);
    proveedor->responder = [](const PeticionFalsa&) {
        return RespuestaFalsa(200,
                              respuestaSoap("TimbrarCFDI", "<a:CodigoRespuesta>301</a:CodigoRespuesta>"
                                                           "<a:MensajeError>Usuario invalido</a:MensajeError>"
                                                           "<a:OperacionExitosa>false</a:OperacionExitosa>"));
    };
    TFrmFacturacion* v = abrir();
    ASSERT_NE(v, nullptr);
    teclear(v->TxtNota, QStringLiteral("3"));
    tecla(v->TxtNota, Qt::Key_Return);
    v->Button1->click();
    EXPECT_TRUE(dialogos.messages().contains(QStringLiteral("Problema con XML Timbrado: ")));
    // The number 41 was taken for the attempt and returned, so the following invoice will use it
    // and the series keeps no gap.
    EXPECT_EQ(valor(QStringLiteral("SELECT FacturaConsecutivo FROM Tbl_App_Consecutivos")).toInt(), 40);
    EXPECT_EQ(factura(3), QStringLiteral("0"));
    EXPECT_FALSE(v->Facturando);
    EXPECT_FALSE(FrmTimbrado->isVisible());
    EXPECT_TRUE(v->Button1->isEnabled());
    EXPECT_TRUE(impresas.empty());
    EXPECT_TRUE(smtp.correos.isEmpty());
}

// An answer that may follow a stamp keeps the note on its folio; "Generar Factura" pressed again
// asks the provider for that same invoice instead of stamping the note a second time, and only a
// refusal frees the note and the number.
TEST_P(FacturacionVentana, UnTimbradoInciertoSeResuelveConSuMismoFolio) {
    // Keeps the fixture's responder before replacing it, so the new one can still produce a real
    // stamped document when the case needs it.
    const auto timbrar = proveedor->responder;
    std::string guardado; // what the provider stamped and kept, whatever the client heard
    RespuestaFalsa respuesta;
    bool timbra = true;
    // The lambda refers to local variables of this test, so that each case can change the
    // provider's behaviour between presses. It must therefore receive no request once the test
    // body has ended.
    proveedor->responder = [&](const PeticionFalsa& r) {
        // What the provider does and what it answers are separate here: it stamps and keeps the
        // document if `timbra` is set, yet the client hears only `respuesta`. That is the
        // situation after a connection lost at the wrong moment.
        if (r.operacion() == "TimbrarCFDI") {
            if (timbra)
                guardado = timbrar(r).cuerpo;
            return respuesta;
        }
        // A query by reference gets the kept answer, renamed from the stamping operation to the
        // query's. With nothing kept, it falls through to the 404 below, which means the provider
        // has no such invoice.
        if (r.operacion() == "ConsultarTimbrePorReferencia" && !guardado.empty()) {
            return RespuestaFalsa(200,
                                  comoOperacion(guardado, "TimbrarCFDI", "ConsultarTimbrePorReferencia"));
        }
        return RespuestaFalsa(200,
                              respuestaSoap(r.operacion(), "<a:CodigoRespuesta>404</a:CodigoRespuesta>"
                                                           "<a:OperacionExitosa>false</a:OperacionExitosa>"));
    };
    TFrmFacturacion* v = abrir();
    ASSERT_NE(v, nullptr);
    const auto generar = [&](int id) {
        v->TxtNota->setText(QString::number(id));
        emit v->TxtNota->returnPressed();
        ASSERT_EQ(v->NotasAFacturar(), std::vector<int>{id});
        v->Button1->click();
    };
    const auto cfdis = [&] { return valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CFDIs")).toInt(); };
    const auto contador = [&] {
        return valor(QStringLiteral("SELECT FacturaConsecutivo FROM Tbl_App_Consecutivos")).toInt();
    };
    struct Caso {
        const char* nombre;
        RespuestaFalsa perdida;
    };
    // Three answers that leave open whether a stamp was made: a server error without content, a
    // SOAP fault, and a success that brings no document. None of them allows the number to be
    // given to another invoice.
    const std::vector<Caso> casos = {
        {"HTTP 503", {503, "", "text/plain"}},
        {"falta SOAP", {500, faltaSoap("s:Server", "Error interno")}},
        {"éxito sin XML",
         {200, respuestaSoap("TimbrarCFDI", "<a:CodigoRespuesta>200</a:CodigoRespuesta>"
                                            "<a:OperacionExitosa>true</a:OperacionExitosa>")}},
    };
    // Note and folio advance together, one invoice for each case. The counts below are written
    // relative to the folio: in the first case folio - 41 is 0 documents before the query and
    // folio - 40 is 1 after it.
    int id = 10, folio = 41;
    for (const Caso& c : casos) {
        nota(id, 100, FacturaPrueba::kCliente);
        // Forgets the previous case's document, otherwise the provider could answer a query with
        // the invoice of another note.
        guardado.clear();
        respuesta = c.perdida;
        generar(id);
        EXPECT_EQ(dialogos.lastMessage(),
                  QStringLiteral(
                      "No se sabe si la factura A%1 quedó timbrada: sus notas quedan apartadas con ese "
                      "folio. Vuelve a generarla con las mismas notas para consultarla con el proveedor.")
                      .arg(folio))
            << c.nombre;
        // The note already carries the folio and the counter has advanced, although no document is
        // stored yet. This is what keeps the note from being invoiced under a second number.
        EXPECT_EQ(factura(id), QString::number(folio)) << c.nombre;
        EXPECT_EQ(contador(), folio) << c.nombre;
        EXPECT_EQ(cfdis(), folio - 41) << c.nombre;

        // Counts the stamping requests before the second press. The number has to stay the same
        // after it, which shows that the invoice was resolved by the query alone.
        const int enviados = proveedor->cuenta("TimbrarCFDI");
        generar(id);
        EXPECT_EQ(proveedor->cuenta("TimbrarCFDI"), enviados) << c.nombre;
        EXPECT_EQ(contador(), folio) << c.nombre;
        EXPECT_EQ(factura(id), QString::number(folio)) << c.nombre;
        // Goes from the note to its UUID and from there to the stored document, so it checks that
        // both records were completed and that they belong to the same invoice.
        EXPECT_EQ(valor(QStringLiteral("SELECT Folio FROM Tbl_App_CFDIs WHERE UUID = :u"),
                        {{QStringLiteral("u"), valor(QStringLiteral("SELECT UUIDFactura FROM Tbl_App_Saldos "
                                                                    "WHERE Id = :id"),
                                                     {{QStringLiteral("id"), id}})}})
                      .toString(),
                  QString::number(folio))
            << c.nombre;
        EXPECT_EQ(cfdis(), folio - 40) << c.nombre;
        ++id;
        ++folio;
    }
    // One print for each case, made when the invoice was resolved and not when its answer was
    // lost.
    ASSERT_EQ(impresas.size(), casos.size());

    // Not stamped after all: asked again, the provider has nothing and refuses the same document.
    nota(id, 100, FacturaPrueba::kCliente);
    // From here on the provider keeps nothing. The first press leaves the note held on folio 44;
    // the second asks, gets a 404, sends the document again and is refused, and only then may the
    // number be released.
    guardado.clear();
    timbra = false;
    respuesta = RespuestaFalsa(503, "", "text/plain");
    generar(id);
    EXPECT_EQ(factura(id), QString::number(folio));
    respuesta =
        RespuestaFalsa(200, respuestaSoap("TimbrarCFDI", "<a:CodigoRespuesta>301</a:CodigoRespuesta>"
                                                         "<a:MensajeError>XML mal formado</a:MensajeError>"
                                                         "<a:OperacionExitosa>false</a:OperacionExitosa>"));
    generar(id);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Problema con XML Timbrado: "));
    EXPECT_EQ(factura(id), QStringLiteral("0"));
    // The three resolved cases used 41 to 43 and `folio` is 44, so the counter has to be back at
    // 43.
    EXPECT_EQ(contador(), folio - 1);
    EXPECT_EQ(impresas.size(), casos.size());
}

// An invoice held by an answer that never came is resolved after the cashier changed the
// window's choices: its records are the stamped document's, not what the window shows now.
TEST_P(FacturacionVentana, UnaFacturaPendienteGuardaLoQueSeTimbroAunqueCambieLaVentana) {
    // Saved so that the replacement can stamp with it and then hide the result behind a 503. The
    // test needs a document that really exists at the provider while the window knows nothing of
    // it.
    const auto timbrar = proveedor->responder;
    std::string guardado;
    proveedor->responder = [&](const PeticionFalsa& r) {
        if (r.operacion() == "TimbrarCFDI") {
            guardado = timbrar(r).cuerpo;
            return RespuestaFalsa(503, "", "text/plain");
        }
        if (r.operacion() == "ConsultarTimbrePorReferencia" && !guardado.empty())
            return RespuestaFalsa(200,
                                  comoOperacion(guardado, "TimbrarCFDI", "ConsultarTimbrePorReferencia"));
        return RespuestaFalsa(200,
                              respuestaSoap(r.operacion(), "<a:CodigoRespuesta>404</a:CodigoRespuesta>"
                                                           "<a:OperacionExitosa>false</a:OperacionExitosa>"));
    };
    TFrmFacturacion* v = abrir();
    ASSERT_NE(v, nullptr);
    // The choices a cashier can change between the two presses. Each field differs between the
    // first and the second call, so a record taken from the window instead of the document would
    // show.
    struct Eleccion {
        const char* uso;
        bool credito, retencion;
        const char* comentarios;
    };
    const auto generar = [&](const Eleccion& e) {
        v->TxtNota->setText(QStringLiteral("10"));
        emit v->TxtNota->returnPressed();
        ASSERT_EQ(v->NotasAFacturar(), std::vector<int>{10});
        // Looked up by the code kept as the entry's data, so the test does not depend on the
        // position or wording of the uses.
        v->CmbUsoCFDI->setCurrentIndex(v->CmbUsoCFDI->findData(QString::fromLatin1(e.uso)));
        v->CmbCondiciones->setCurrentIndex(e.credito ? 1 : 0);
        v->ChkParcialidades->setChecked(e.credito);
        v->ChkRetencion->setChecked(e.retencion);
        v->TxtRetencionIVA->setText(QStringLiteral("10.6667"));
        v->TxtComentarios->setText(QString::fromUtf8(e.comentarios));
        v->Button1->click();
    };
    nota(10, 100, FacturaPrueba::kCliente);
    // These are the choices that get stamped: use G03, on credit, no retention. The document is
    // sent and kept by the provider, the window hears a 503 and no invoice record may exist yet.
    generar({"G03", true, false, "Entregar en bodega"});
    ASSERT_TRUE(dialogos.lastMessage().startsWith(QStringLiteral("No se sabe si la factura A41")))
        << dialogos.lastMessage().toStdString();
    ASSERT_TRUE(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CFDIs")).toInt() == 0);

    // Same note, opposite choices. The note is held on folio 41, so this press has to recover that
    // invoice and leave the new choices out of its records.
    generar({"G01", false, true, "Otro comentario"});
    const auto cfdi =
        platform::db::first(p->cnn, QStringLiteral("SELECT CFDI, UsoCFDI, LeyendaImpresa, CondicionesDePago, "
                                                   "Comentario FROM Tbl_App_CFDIs WHERE Folio = '41'"));
    ASSERT_TRUE(cfdi.has_value());
    QXmlStreamReader x(cfdi->value(0).toString());
    QXmlStreamAttributes raiz, receptor;
    // Reads the attributes of the root and the receiver from the stored document, which then serve
    // as the expected values. The records are compared with what was stamped and not with
    // constants alone.
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement) {
            if (x.name() == QLatin1String("Comprobante"))
                raiz = x.attributes();
            else if (x.name() == QLatin1String("Receptor"))
                receptor = x.attributes();
        }
    const auto de = [](const QXmlStreamAttributes& a, const char* nombre) {
        return a.value(QLatin1String(nombre)).toString();
    };
    // First makes sure that the stored document is the one from the first press. If it were not,
    // the comparisons of the records with it would be meaningless.
    ASSERT_EQ(de(raiz, "MetodoPago"), QStringLiteral("PPD"));
    ASSERT_EQ(de(receptor, "UsoCFDI"), QStringLiteral("G03"));
    EXPECT_TRUE(cfdi->value(1).toString().startsWith(QStringLiteral("G03")))
        << cfdi->value(1).toString().toStdString();
    EXPECT_TRUE(cfdi->value(2).toString().startsWith(QStringLiteral("PPD")));
    EXPECT_EQ(cfdi->value(3).toString(), de(raiz, "CondicionesDePago"));
    EXPECT_EQ(cfdi->value(4).toString(), QStringLiteral("Entregar en bodega"));
    const auto saldo =
        platform::db::first(p->cnn, QStringLiteral("SELECT Total, IVARetenido, TasaIVARetenido, Cliente FROM "
                                                   "Tbl_App_SaldosCFDI WHERE Folio = 41"));
    ASSERT_TRUE(saldo.has_value());
    // The stored total is a number and the document's is text, so it is brought to the document's
    // format before comparing.
    EXPECT_EQ(TextoImporte(saldo->value(0).toDouble()), de(raiz, "Total"));
    // The second press had the retention ticked with a rate of 10.6667. Zero here shows that
    // neither the amount nor the rate was taken from the window.
    EXPECT_EQ(saldo->value(1).toDouble(), 0.0);
    EXPECT_EQ(saldo->value(2).toDouble(), 0.0);
    EXPECT_EQ(saldo->value(3).toInt(), FacturaPrueba::kCliente);
    EXPECT_EQ(factura(10), QStringLiteral("41"));
}

// The stamp came back and storing it failed: "Generar Factura" pressed again with the same note
// stores that invoice under its folio, without stamping it again or taking another number.
TEST_P(FacturacionVentana, UnaFacturaTimbradaQueNoSeGuardoSeGuardaConSuMismoFolio) {
    // The folder where stamped documents are written. The second case blocks it, and the existence
    // of the file is checked in it after each repair.
    const QString carpetaXml = QDir(p->RutaServerArchivos).filePath(QStringLiteral("XML"));
    // `rompe` makes storing fail in one particular place and `repara` undoes it. Stamping is left
    // working in both, since the provider has to succeed before the failure occurs.
    struct Caso {
        const char* nombre;
        std::function<void()> rompe, repara;
    };
    // The first case hides a table, so the records cannot be written. The second puts a plain file
    // where the folder should be, so no XML can be created inside it; removing that file is
    // enough, as the folder is expected to be made again when the invoice is saved.
    const std::vector<Caso> casos = {
        {"registros",
         [this] { sql(QStringLiteral("ALTER TABLE Tbl_App_SaldosCFDI RENAME TO SaldosApartados")); },
         [this] { sql(QStringLiteral("ALTER TABLE SaldosApartados RENAME TO Tbl_App_SaldosCFDI")); }},
        {"archivo XML",
         [&] {
             QDir(carpetaXml).removeRecursively();
             QFile estorbo(carpetaXml);
             ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
         },
         [&] { ASSERT_TRUE(QFile::remove(carpetaXml)); }},
    };
    TFrmFacturacion* v = abrir();
    ASSERT_NE(v, nullptr);
    const auto generar = [&](int id) {
        v->TxtNota->setText(QString::number(id));
        emit v->TxtNota->returnPressed();
        ASSERT_EQ(v->NotasAFacturar(), std::vector<int>{id});
        v->Button1->click();
    };
    const auto contador = [&] {
        return valor(QStringLiteral("SELECT FacturaConsecutivo FROM Tbl_App_Consecutivos")).toInt();
    };
    int id = 20, folio = 41;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        nota(id, 100, FacturaPrueba::kCliente);
        c.rompe();
        dialogos.queueNo(); // not now
        generar(id);
        // No answer left over means that the question about retrying was really asked and took the
        // queued "No".
        EXPECT_FALSE(dialogos.pendingAnswers());
        EXPECT_TRUE(dialogos.shown.last().endsWith(QStringLiteral("¿Deseas reintentar guardarla?")))
            << dialogos.shown.last().toStdString();
        // The invoice exists at the provider, so its number stays taken and the note stays tied to
        // it, even though saving failed. Exactly one more stamp was requested, and nothing was
        // printed for this invoice.
        EXPECT_EQ(contador(), folio);
        EXPECT_EQ(factura(id), QString::number(folio));
        EXPECT_EQ(proveedor->cuenta("TimbrarCFDI"), folio - 40);
        EXPECT_EQ(impresas.size(), static_cast<size_t>(folio - 41));

        c.repara();
        generar(id);
        // The count of stamping requests has not moved: the second press saves the document
        // already received.
        EXPECT_EQ(proveedor->cuenta("TimbrarCFDI"), folio - 40);
        EXPECT_EQ(contador(), folio);
        EXPECT_EQ(factura(id), QString::number(folio));
        const QString uuid = valor(QStringLiteral("SELECT UUIDFactura FROM Tbl_App_Saldos WHERE Id = :id"),
                                   {{QStringLiteral("id"), id}})
                                 .toString();
        EXPECT_EQ(valor(QStringLiteral("SELECT Folio FROM Tbl_App_CFDIs WHERE UUID = :u"),
                        {{QStringLiteral("u"), uuid}})
                      .toString(),
                  QString::number(folio));
        // Exactly one record for the folio, so the attempt that failed halfway left no second copy
        // behind.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCFDI WHERE Folio = :f"),
                        {{QStringLiteral("f"), folio}})
                      .toInt(),
                  1);
        EXPECT_TRUE(QFile::exists(carpetaXml + QStringLiteral("/A%1_%2.xml").arg(folio).arg(uuid)));
        // Printing happens only after the invoice is stored: in the first case there were no
        // prints after the failure and there is one now.
        ASSERT_EQ(impresas.size(), static_cast<size_t>(folio - 40));
        EXPECT_EQ(impresas.back().UUID, uuid);
        ++id;
        ++folio;
    }
}

// The counter never goes back to a number already stamped in its series.
TEST_P(FacturacionVentana, ElFolioNoVuelveAUnNumeroTimbrado) {
    // Issues A41 first, so that series A has a stamped number which the configuration must
    // respect.
    nota(9, 100, FacturaPrueba::kCliente);
    TFrmFacturacion* v = abrir();
    ASSERT_NE(v, nullptr);
    teclear(v->TxtNota, QStringLiteral("9"));
    tecla(v->TxtNota, Qt::Key_Return);
    v->Button1->click();
    ASSERT_EQ(factura(9), QStringLiteral("41"));

    TFrmConfigFactura config(*p, nullptr);
    config.RBT->click();
    struct Caso {
        const char* serie;
        const char* folio;
        QString mensaje;
        int contador;
    };
    // The cases share one counter and run in this order. 40 and 0 are refused in series A because
    // A41 exists, and the counter stays at 41. Series B has nothing stamped, so 5 is accepted.
    // Back in series A, 41 is allowed because the counter holds the last number used and the next
    // invoice would be 42.
    const Caso casos[] = {
        {"A", "40",
         QStringLiteral("El folio no puede ser menor que 41: la factura A41 ya fue timbrada y la siguiente "
                        "factura repetiría un folio de la serie."),
         41},
        {"A", "0",
         QStringLiteral("El folio no puede ser menor que 41: la factura A41 ya fue timbrada y la siguiente "
                        "factura repetiría un folio de la serie."),
         41},
        {"B", "5", QStringLiteral("Datos Guardados"), 5},
        {"A", "41", QStringLiteral("Datos Guardados"), 41},
    };
    for (const Caso& c : casos) {
        // The panel is opened again for each case, whether the one before was refused or saved,
        // and its two boxes are cleared before typing so that no earlier text is mixed in.
        config.BtnConfiguracion->click();
        ASSERT_TRUE(config.PnTimbrado->isVisibleTo(&config));
        for (const auto& [caja, texto] :
             {std::pair{config.TxtSerieSuc, c.serie}, std::pair{config.TxtFolio, c.folio}}) {
            caja->clear();
            QTest::keyClicks(caja, QString::fromLatin1(texto));
        }
        config.BtnAceptar->click();
        EXPECT_EQ(dialogos.lastMessage(), c.mensaje) << c.serie << c.folio;
        EXPECT_EQ(valor(QStringLiteral("SELECT FacturaConsecutivo FROM Tbl_App_Consecutivos")).toInt(),
                  c.contador)
            << c.serie << c.folio;
    }
}

// Checks the filters of the notes list, input that is not a number, and the payments page. One
// cash note and one credit note are enough to tell the filters apart.
TEST_P(FacturacionVentana, FiltrosYPagosConValoresLigados) {
    nota(1, 100, 0);
    nota(2, 40, 0, true);
    TFrmFacturacion* v = abrir();
    ASSERT_NE(v, nullptr);
    struct Caso {
        bool contado, credito;
        std::vector<int> notas;
    };
    // Ticking neither box lists the same as ticking both, so "no filter" never means an empty
    // list. Where both notes appear, the newer one is first.
    for (const Caso& c : {Caso{true, false, {1}}, Caso{false, true, {2}}, Caso{true, true, {2, 1}},
                          Caso{false, false, {2, 1}}}) {
        v->chkcontado->setChecked(c.contado);
        v->chkcredito->setChecked(c.credito);
        v->AcFiltrarNotasExecute();
        EXPECT_EQ(v->NotasListadas(), c.notas) << c.contado << c.credito;
    }
    // A customer box holding SQL is refused as a number; the customer's notes are found by value.
    teclear(v->TxtCliente, QStringLiteral("0 or 1=1"));
    tecla(v->TxtCliente, Qt::Key_Return);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("'0 or 1=1' no es un valor entero válido"));
    // The only note with a customer. Finding just this one when 5 is typed shows that the value is
    // used as a filter, whereas the text refused before would have matched every note had it been
    // run as SQL.
    nota(3, 10, FacturaPrueba::kCliente);
    teclear(v->TxtCliente, QStringLiteral("5"));
    tecla(v->TxtCliente, Qt::Key_Return);
    EXPECT_EQ(v->NotasListadas(), std::vector<int>{3});
    // The retention rate is stored as typed.
    teclear(v->TxtRetencionIVA, QStringLiteral("10.6667"));
    tecla(v->TxtRetencionIVA, Qt::Key_Return);
    // The rate is read back from the stored settings, so pressing Enter in the box keeps it for
    // the shop with all its decimals.
    EXPECT_EQ(LeeConfiguracionId(*p, 211), QStringLiteral("10.6667"));

    // Payments page: a payment without receipt loads its customer on click; a payment that paid
    // no note gets no receipt.
    sql(QStringLiteral("INSERT INTO Tbl_App_SaldosCredito (Id, Fecha, Cantidad, Cliente, InfoExtra, Factura) "
                       "VALUES (31, :f, 150, 5, 'abono', '0')"),
        {{QStringLiteral("f"), platform::Clock::now()}});
    v->PageControl1->setCurrentIndex(1);
    v->CmbMostarPAgos->setCurrentIndex(8);
    v->LlenaPagos();
    ASSERT_EQ(v->LstPagos->topLevelItemCount(), 1);
    EXPECT_EQ(v->LstPagos->topLevelItem(0)->text(1), QStringLiteral("Xochilt Casas"));
    EXPECT_EQ(v->LstPagos->topLevelItem(0)->text(2), QStringLiteral("$150.00"));
    v->LstPagos->setCurrentItem(v->LstPagos->topLevelItem(0));
    // The handler is called directly after choosing the row; setting the current item from code is
    // not a click.
    v->LstPagosClick();
    EXPECT_EQ(v->TxtNoclientePagos->text(), QStringLiteral("5"));
    EXPECT_EQ(v->LblNombrePagos->text(), QStringLiteral("Xochilt Casas"));
    v->BtnGenerarPagos->click();
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("No se puede facturar el pago, por que no abonó a ninguna nota. Gracias!"));
    // The refusal also empties the payment's customer, so the page is ready for another one.
    EXPECT_TRUE(v->TxtNoclientePagos->text().isEmpty());
}

// A retention rate that is no percentage stops the invoice before anything is stamped or
// numbered, naming its box; leaving the box with it does not keep it as the shop's rate.
TEST_P(FacturacionVentana, UnaTasaDeRetencionQueNoEsPorcentajeDetieneLaFactura) {
    // Each bad rate has to be caught before the provider is called and before a number is taken.
    // The counts of requests and documents and the counter are therefore checked after every case.
    nota(10, 100, FacturaPrueba::kCliente);
    TFrmFacturacion* v = abrir();
    ASSERT_NE(v, nullptr);
    // Stores a good rate first. The last line of the test reads it again, which proves that none
    // of the bad ones replaced it when Enter was pressed in the box.
    teclear(v->TxtRetencionIVA, QStringLiteral("10.6667"));
    tecla(v->TxtRetencionIVA, Qt::Key_Return);
    const QVariant folio = valor(QStringLiteral("SELECT FacturaConsecutivo FROM Tbl_App_Consecutivos"));
    // Covers text, a comma as the decimal sign, a negative rate and one above 100, each with its
    // own message. `isr` selects which of the two retentions is tried, so the message has to name
    // the right box.
    const struct {
        bool isr;
        const char* tasa;
        const char* mensaje;
    } casos[] = {
        {false, "abc", "La cantidad de \"Retención de IVA\" no es válida, por favor corrígela, gracias!"},
        {false, "1,5", "La cantidad de \"Retención de IVA\" no es válida, por favor corrígela, gracias!"},
        {false, "-4", "La cantidad de \"Retención de IVA\" no puede ser negativa, gracias!"},
        {true, "150", "La cantidad de \"Retención de ISR\" no puede pasar de 100, gracias!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tasa);
        v->TxtNota->setText(QStringLiteral("10"));
        emit v->TxtNota->returnPressed();
        ASSERT_EQ(v->NotasAFacturar(), std::vector<int>{10});
        QCheckBox* marca = c.isr ? v->ChkRetencionISR : v->ChkRetencion;
        QLineEdit* caja = c.isr ? v->TxtRetencionISR : v->TxtRetencionIVA;
        marca->setChecked(true);
        teclear(caja, QString::fromUtf8(c.tasa));
        tecla(caja, Qt::Key_Return);
        v->Button1->click();
        EXPECT_EQ(dialogos.lastMessage(), QString::fromUtf8(c.mensaje));
        // The text stays as it was typed, so the user can correct it instead of writing it again.
        EXPECT_EQ(caja->text(), QString::fromUtf8(c.tasa));
        EXPECT_EQ(proveedor->cuenta("TimbrarCFDI"), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT FacturaConsecutivo FROM Tbl_App_Consecutivos")), folio);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CFDIs")).toInt(), 0);
        // Released so that the next case is judged by its own box. Otherwise the rate left in the
        // first one could stop the invoice with the wrong message.
        marca->setChecked(false);
    }
    EXPECT_EQ(LeeConfiguracionId(*p, 211), QStringLiteral("10.6667"));
}

// Needs neither database nor main window, so it is a plain test. It follows how the process type
// and the committee decide which boxes are shown and which values are handed over.
TEST(ComplementoINE, LasCajasSiguenAlProcesoYAlComite) {
    TFrmComplementoINE d;
    d.show();
    // Setting the index from code does not emit activated(), which Qt reserves for the user's
    // choice. It is emitted by hand so that handlers tied to it run as they would for a person.
    const auto elegir = [](QComboBox* c, const QString& t) {
        c->setCurrentIndex(c->findText(t));
        emit c->activated(c->currentIndex());
    };
    elegir(d.CmbPRoceso, QStringLiteral("Campaña"));
    elegir(d.CmbComite, QStringLiteral("Ejecutivo Estatal"));
    elegir(d.CmbAmbito, QStringLiteral("Federal"));
    elegir(d.CmbEntidad, QStringLiteral("JAL"));
    EXPECT_TRUE(d.CmbAmbito->isVisible() && d.CmbEntidad->isVisible() && d.TxtContaEstatal->isVisible());
    // Back to "Ordinario": the scope stays with its choice.
    elegir(d.CmbPRoceso, QStringLiteral("Ordinario"));
    // A change of process alone does not discard the scope chosen earlier. Only the combination
    // with the national committee, tried next, hides it.
    EXPECT_EQ(d.Datos().Ambito, QStringLiteral("Federal"));
    // "Ordinario" with the national committee: national Id only.
    elegir(d.CmbComite, QStringLiteral("Ejecutivo Nacional"));
    elegir(d.CmbPRoceso, QStringLiteral("Ordinario"));
    EXPECT_TRUE(d.TxtContaNacional->isVisible());
    EXPECT_FALSE(d.CmbAmbito->isVisible());
    EXPECT_FALSE(d.TxtContaEstatal->isVisible());
    EXPECT_FALSE(d.CmbEntidad->isVisible());
    // The box is hidden and its value is left out of the data as well, so a choice that is no
    // longer visible cannot reach the invoice.
    EXPECT_TRUE(d.Datos().Ambito.isEmpty());
    d.Button1->click();
    EXPECT_TRUE(d.TxtContaNacional->isVisible());
    EXPECT_FALSE(d.Datos().Presente());
}

QUVO_MOTORES(FacturacionVentana);

// The counter and the invoicing window together, with another till selling on the same database.
class VentaAFactura : public FacturacionVentana {
protected:
    // Registers the sales counter besides invoicing, because the sale has to find the invoicing
    // module available when it hands its note over.
    VentaAFactura()
        : FacturacionVentana([](TFrmPrincipal& p) {
              RegistrarVentas(p);
              RegistrarFacturacion(p);
          }) {}
    void SetUp() override {
        FacturacionVentana::SetUp();
        // A fatal assertion in the base only leaves the base's own function. Without this check
        // the lines below would go on with a main window or database that may not exist.
        if (HasFatalFailure())
            return;
        // The product sold at the counter: 116 with tax and enough stock. It is not among the ones
        // the other till sells, so the two sales do not compete for the same units.
        insertarProducto(p->cnn, 10,
                         {{QStringLiteral("Precio1"), 116.0},
                          {QStringLiteral("Existencia"), 10.0},
                          {QStringLiteral("UnidadSAT"), QStringLiteral("H87")}});
        // What the other till sells.
        for (int id : {2, 3})
            insertarProducto(p->cnn, id, {{QStringLiteral("Existencia"), 10.0}});
    }
    // One sale saved by another till: a process of its own on this installation. Its note.
    int ventaDeOtraCaja() {
        // Runs a real second process on the same installation and waits for it, up to a minute, so
        // its sale is complete on return. The program prints "ok " and the note number: "ok 12"
        // gives 12. On failure the expectations report it and the result is 0 or meaningless.
        QProcess otra;
        otra.setProgram(prueba::rutaDeCompilacion(QUVO_VENTA_PROCESO));
        otra.setArguments(
            {inst->raiz(), inst->prefijo(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0")});
        otra.start();
        EXPECT_TRUE(otra.waitForFinished(60000)) << otra.errorString().toStdString();
        const QString salida = QString::fromUtf8(otra.readAllStandardOutput()).trimmed();
        EXPECT_TRUE(salida.startsWith(QLatin1String("ok "))) << salida.toStdString();
        return salida.mid(3).toInt();
    }
};

TEST_P(VentaAFactura, LaVentaDelMostradorSeFacturaAunqueOtraCajaVendaEntreTanto) {
    mostrarSinMenu();
    ejecutar("AcVentas");
    TFrmVentas* v = FrmVentas;
    ASSERT_NE(v, nullptr);
    // Notes sold by the other till. Both must still be free at the end, when only the counter's
    // own sale is invoiced.
    int otras[2] = {0, 0};
    // Another till sells right after the counter's commit, before the sale is handed over.
    v->PreparaGuardado = [&](TGuardaVenta& g) {
        // Runs the other till's sale at the mark "Commit" of this sale's saving. The note with the
        // highest number is then no longer the counter's, so a handover that looked for the latest
        // note would pick the wrong one.
        g.AlMarcar = [&](const QString& marca) {
            if (marca == QLatin1String("Commit"))
                otras[0] = ventaDeOtraCaja();
        };
    };
    // The customer's card, the product, then Enter on the empty box to charge.
    for (const QString& codigo : {QStringLiteral("CC5CC"), QStringLiteral("10"), QString()}) {
        v->TxtCodigo->setFocus();
        v->TxtCodigo->clear();
        QTest::keyClicks(v->TxtCodigo, codigo);
        QTest::keyClick(v->TxtCodigo, Qt::Key_Return);
    }
    ASSERT_TRUE(v->PagoVisible());
    // Ticked before the charge is confirmed: it is what makes the sale open the invoicing window
    // with its note.
    v->caja->ChkFactura->setChecked(true);
    QTest::keyClicks(v->caja->TxtCantidadCobro, QStringLiteral("200E"));
    QTest::keyClick(v->caja->TxtCantidadCobro, Qt::Key_Return);
    // The counter's sale was committed first, so it has the lowest number. The assertion after it
    // makes sure the other sale really came later, without which the test would not cover its
    // case.
    const int mia = valor(QStringLiteral("SELECT MIN(Id) FROM Tbl_App_Saldos")).toInt();
    ASSERT_GT(otras[0], mia);

    TFrmFacturacion* f = FrmFacturacion;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->NotaDesdeVentas, 0);
    EXPECT_EQ(f->NotasAFacturar(), std::vector<int>{mia});
    // Brought forward again after one more sale elsewhere, the window keeps the counter's note.
    otras[1] = ventaDeOtraCaja();
    f->FormActivate();
    ASSERT_EQ(f->NotasAFacturar(), std::vector<int>{mia});
    // The sale opened the window here and not `abrir`, so the hooks that helper sets have to be
    // placed by hand before the invoice is generated.
    f->ArchivoCA = autoridad.ca();
    f->ImprimirFactura = [this](const TResultadoEmision& r) { impresas.push_back(r); };
    EXPECT_EQ(f->txtnocliente->text(), QString::number(FacturaPrueba::kCliente));
    f->Button1->click();
    EXPECT_EQ(factura(mia), QStringLiteral("41"));
    for (int otra : otras)
        EXPECT_EQ(factura(otra), QStringLiteral("0"));
    EXPECT_EQ(impresas.size(), 1u);
}

QUVO_MOTORES(VentaAFactura);

class FacturasEmitidas : public FacturacionVentana {
protected:
    // What the window handed over to be shown: the name of the template and a copy of its data.
    // The tests read folios, totals and the QR path from here and no preview window opens.
    struct Mostrado {
        QString plantilla;
        platform::report::ReportData datos;
    };
    std::vector<Mostrado> mostrados;

    // Opens the window as `abrir` does and also replaces the showing of reports. Null if the
    // window did not open.
    TFrmFacturacion* abrirConReportes() {
        TFrmFacturacion* v = abrir();
        if (v)
            v->MostrarReporte = [this](const QString& plantilla, const platform::report::ReportData& d) {
                mostrados.push_back({plantilla, d});
            };
        return v;
    }
    // Issues invoice A41 for note 9.
    void emitir(TFrmFacturacion* v) {
        // Leaves the window with invoice A41 issued and its row selected, ready for reprinting,
        // saving or resending. It expects the counter at 40 and no other invoice. Its assertions
        // only leave this helper, so a failure here does not stop the test that called it.
        nota(9, 200, FacturaPrueba::kCliente);
        teclear(v->TxtNota, QStringLiteral("9"));
        tecla(v->TxtNota, Qt::Key_Return);
        v->Button1->click();
        ASSERT_EQ(factura(9), QStringLiteral("41"));
        v->ListaFacturas(0);
        ASSERT_EQ(v->FoliosFacturas(), QStringList{QStringLiteral("41")});
        v->LstFacturas->setCurrentRow(0);
    }
    static QString variable(const Mostrado& m, const char* nombre) {
        return m.datos.variable(QString::fromLatin1(nombre)).toString();
    }
    // Joins the texts directly, so it relies on RutaServerArchivos ending with a separator.
    QString carpetaXml() const { return p->RutaServerArchivos + QStringLiteral("XML/"); }
};

TEST_P(FacturasEmitidas, PrevisualizarNoGuardaNadaYLaReimpresionLlevaQR) {
    p->ConfTipoFactura = 5;
    TFrmFacturacion* v = abrirConReportes();
    ASSERT_NE(v, nullptr);
    // Without notes there is nothing to preview: the user gets a message and no report is
    // produced.
    v->AcPrevisualizar->trigger();
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Por favor selecciona las notas a incluir en la factura, gracias"));
    EXPECT_TRUE(mostrados.empty());

    nota(7, 100, FacturaPrueba::kCliente);
    nota(8, 50, FacturaPrueba::kCliente);
    // Two previews in a row with different notes. The second is the one examined, so that lines or
    // totals left over from the first would show.
    for (int n : {7, 8}) {
        v->BtnLimpiar->click();
        teclear(v->TxtNota, QString::number(n));
        tecla(v->TxtNota, Qt::Key_Return);
        v->AcPrevisualizar->trigger();
    }
    // Each preview shows its own notes, without number, stamp or QR, and stores nothing.
    ASSERT_EQ(mostrados.size(), 2u);
    const Mostrado& segunda = mostrados[1];
    EXPECT_EQ(segunda.plantilla, QStringLiteral("CFDI33"));
    EXPECT_TRUE(variable(segunda, "QR").isEmpty());
    const auto* cfdi = segunda.datos.dataset(QStringLiteral("CFDI"));
    const auto* conceptos = segunda.datos.dataset(QStringLiteral("Conceptos"));
    ASSERT_TRUE(cfdi && conceptos);
    ASSERT_EQ(cfdi->rowCount(), 1);
    EXPECT_EQ(cfdi->value(0, QStringLiteral("Folio")).toString(), QStringLiteral("0"));
    EXPECT_EQ(cfdi->value(0, QStringLiteral("NombreCliente")).toString(), QStringLiteral("Xochilt Casas"));
    // 50 plus 16% tax is 58, the amount of note 8 alone; with note 7 included it would be 174.
    EXPECT_DOUBLE_EQ(cfdi->value(0, QStringLiteral("Total")).toDouble(), 58);
    ASSERT_EQ(conceptos->rowCount(), 1);
    EXPECT_DOUBLE_EQ(conceptos->value(0, QStringLiteral("Importe")).toDouble(), 50);
    EXPECT_FALSE(v->Previsualizar);
    // Neither the invoice tables nor the ones with the PRE_ prefix keep anything after a preview,
    // and the counter stays at 40. A preview can be repeated without using up numbers.
    for (const char* tabla : {"Tbl_App_SaldosCFDI", "Tbl_App_KardexCFDI", "Tbl_App_CFDIs",
                              "Tbl_App_PRE_SaldosCFDI", "Tbl_App_PRE_KardexCFDI", "Tbl_App_PRE_CFDIs"})
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabla)).toInt(), 0)
            << tabla;
    EXPECT_EQ(valor(QStringLiteral("SELECT FacturaConsecutivo FROM Tbl_App_Consecutivos")).toInt(), 40);

    // The invoice issued after the preview is reprinted with its QR picture.
    v->BtnLimpiar->click();
    emitir(v);
    EXPECT_TRUE(v->SvProdTools->isVisibleTo(v));
    EXPECT_TRUE(v->grab().save(carpetaSalida() + QStringLiteral("/facturacion-herramientas.png")));
    mostrados.clear();
    v->AcReimprimirFactura->trigger();
    ASSERT_EQ(mostrados.size(), 1u);
    // The report receives the path of the picture and not the picture itself, so the file has to
    // exist when it is shown. Its name ends with the UUID of the invoice.
    const QString qr = variable(mostrados[0], "QR");
    EXPECT_TRUE(QFileInfo(qr).isFile()) << qr.toStdString();
    EXPECT_TRUE(qr.endsWith(kUUID + QStringLiteral(".bmp")));
    EXPECT_TRUE(variable(mostrados[0], "cancelada").isEmpty());
    ASSERT_EQ(mostrados[0].datos.dataset(QStringLiteral("Conceptos"))->rowCount(), 1);

    // Without its picture the reprint says so and prints without it; kind 4 reprints nothing.
    QFile::remove(qr);
    v->AcReimprimirFactura->trigger();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Error con el CBB, favor de revisar archivos."));
    ASSERT_EQ(mostrados.size(), 2u);
    EXPECT_TRUE(variable(mostrados[1], "QR").isEmpty());
    // From here the count of reports has to stay at two, because this kind of invoice is not
    // reprinted.
    p->ConfTipoFactura = 4;
    v->AcReimprimirFactura->trigger();
    EXPECT_EQ(mostrados.size(), 2u);
}

TEST_P(FacturasEmitidas, ElPagoCanceladoSeReimprimePorSuFolioConSuMarca) {
    const QDateTime ahora = platform::Clock::now();
    // Payment 31 is current and has receipt 17P. The one inserted next lives in the table of
    // cancelled payments, so the list has to join both sources and know which one each entry came
    // from.
    sql(QStringLiteral(
            "INSERT INTO Tbl_App_SaldosCredito (Id, Fecha, Cantidad, Cliente, Factura, FechaFactura) "
            "VALUES (31, :f, 150, 5, '17P', :f)"),
        {{QStringLiteral("f"), ahora}});
    sql(QStringLiteral("INSERT INTO Tbl_App_SaldosCreditoFacturasCanceladas (Id, Fecha, Cantidad, Cliente, "
                       "Factura, FechaFactura, FechaCancelacion, UsuarioCancelacion) VALUES (30, :f, 80, 5, "
                       "'16P', :antes, :f, 1)"),
        {{QStringLiteral("f"), ahora}, {QStringLiteral("antes"), ahora.addSecs(-3600)}});
    // Both receipts get a stored document and a payment record. The record's Id comes from the
    // first two characters of the folio, 16 for "16P".
    for (const char* folio : {"16P", "17P"}) {
        sql(QStringLiteral("INSERT INTO Tbl_App_CFDIs (Serie, Folio, UUID, CFDI) VALUES ('', :folio, :uuid, "
                           "'<cfdi:Comprobante/>')"),
            {{QStringLiteral("folio"), QString::fromLatin1(folio)},
             {QStringLiteral("uuid"), QString(QStringLiteral("UUID-") + QString::fromLatin1(folio))}});
        sql(QStringLiteral(
                "INSERT INTO Tbl_App_SaldosCFDIPagos (Id, Folio, Cliente, RFCCliente) VALUES (:id, "
                ":folio, 5, 'CACX7605101P8')"),
            {{QStringLiteral("id"), QString::fromLatin1(folio).left(2).toInt()},
             {QStringLiteral("folio"), QString::fromLatin1(folio)}});
    }
    TFrmFacturacion* v = abrirConReportes();
    ASSERT_NE(v, nullptr);
    v->PageControl1->setCurrentIndex(1);
    ASSERT_EQ(v->FoliosPagos(), (QStringList{QStringLiteral("17P"), QStringLiteral("16P")}));
    // The mark belongs to the text shown. FoliosPagos() gives the bare folio for the same row, and
    // that is what the reprint has to search by.
    EXPECT_EQ(v->LstFacturasPagos->topLevelItem(1)->text(0), QStringLiteral("16P ***CANCELADA"));
    EXPECT_FALSE(v->SvProdTools2->isVisibleTo(v));
    // The cancelled receipt is reprinted first and the valid one after it, so a mark that stayed
    // set from one report to the next would be seen in the second.
    for (int i : {1, 0}) {
        v->LstFacturasPagos->setCurrentItem(v->LstFacturasPagos->topLevelItem(i));
        EXPECT_TRUE(v->SvProdTools2->isVisibleTo(v));
        v->AcReimprimirFacturaPagos->trigger();
    }
    ASSERT_EQ(mostrados.size(), 2u);
    for (size_t i : {0u, 1u}) {
        EXPECT_EQ(mostrados[i].plantilla, QStringLiteral("CFDI33Pagos"));
        const auto* cfdi = mostrados[i].datos.dataset(QStringLiteral("DSCFDi"));
        ASSERT_TRUE(cfdi);
        ASSERT_EQ(cfdi->rowCount(), 1);
        EXPECT_EQ(cfdi->value(0, QStringLiteral("Folio")).toString(),
                  i == 0 ? QStringLiteral("16P") : QStringLiteral("17P"));
    }
    // Only the receipt from the cancelled table carries the word; the other one has the variable
    // empty.
    EXPECT_EQ(variable(mostrados[0], "cancelada"), QStringLiteral("Cancelada"));
    EXPECT_TRUE(variable(mostrados[1], "cancelada").isEmpty());
}

TEST_P(FacturasEmitidas, GuardaElXmlEnUnaLineaYLoReenviaConSuPdf) {
    p->ConfTipoFactura = 5;
    TFrmFacturacion* v = abrirConReportes();
    ASSERT_NE(v, nullptr);
    emitir(v);
    ASSERT_EQ(smtp.correos.size(), 1);
    const QString original = valor(QStringLiteral("SELECT CFDI FROM Tbl_App_CFDIs")).toString();
    // Puts a line break between the tags of the stored document, so that the export has something
    // to join. The untouched text was kept before this and is put back later for resending.
    sql(QStringLiteral("UPDATE Tbl_App_CFDIs SET CFDI = REPLACE(CFDI, '><', :salto)"),
        {{QStringLiteral("salto"), QStringLiteral(">\r\n<")}});

    const QString destino = QDir(carpeta->path()).filePath(QStringLiteral("guardada.xml"));
    // The queued text answers the dialog that asks for the file name.
    dialogos.queueText(destino);
    v->AcGuardarXML->trigger();
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray guardado = f.readAll();
    f.close();
    // The declaration is followed at once by the root element, with no break between them, and no
    // break may remain anywhere in the file.
    EXPECT_TRUE(guardado.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?><cfdi:Comprobante"));
    EXPECT_FALSE(guardado.contains('\n') || guardado.contains('\r'));
    EXPECT_TRUE(guardado.contains(kUUID.toUtf8()));
    // Cancelled dialog, or no stored XML: nothing is written.
    QFile::remove(destino);
    dialogos.queueCancel();
    v->AcGuardarXML->trigger();
    sql(QStringLiteral("UPDATE Tbl_App_CFDIs SET CFDI = ''"));
    v->AcGuardarXML->trigger();
    EXPECT_EQ(
        dialogos.lastMessage(),
        QStringLiteral("No se encontró el XML timbrado de la factura 41, no se guardó ningún archivo."));
    EXPECT_FALSE(QFile::exists(destino));
    // Text that is not XML is refused after the name was chosen, and the file must not have been
    // created by then.
    sql(QStringLiteral("UPDATE Tbl_App_CFDIs SET CFDI = 'no es xml <'"));
    dialogos.queueText(destino);
    v->AcGuardarXML->trigger();
    EXPECT_FALSE(QFile::exists(destino));
    EXPECT_TRUE(
        dialogos.lastMessage().startsWith(QStringLiteral("El XML guardado de la factura no es válido")));

    // Resending writes the PDF and the XML again and mails both to both addresses and the copy.
    sql(QStringLiteral("UPDATE Tbl_App_Clientes SET Correo2 = 'pagos@cliente.mx' WHERE Id = 5"));
    const QString base = QStringLiteral("A41_") + kUUID;
    // The files written when the invoice was issued are removed, so finding them later proves that
    // resending makes them again.
    QFile::remove(carpetaXml() + base + QStringLiteral(".pdf"));
    QFile::remove(carpetaXml() + base + QStringLiteral(".xml"));
    // The stored text is still the invalid one at this point. Resending has to stop with a
    // message, and the count of mails stays at the one sent on issue.
    v->ACReenviarCorreo->trigger();
    EXPECT_TRUE(
        dialogos.lastMessage().startsWith(QStringLiteral("El XML guardado de la factura no es válido")));
    EXPECT_EQ(smtp.correos.size(), 1);
    sql(QStringLiteral("UPDATE Tbl_App_CFDIs SET CFDI = :xml"), {{QStringLiteral("xml"), original}});
    // A successful resend shows no message, so the number of dialogs is compared before and after.
    const int mensajes = dialogos.messages().size();
    v->LstFacturas->setCurrentRow(0);
    v->ACReenviarCorreo->trigger();
    EXPECT_EQ(dialogos.messages().size(), mensajes);
    ASSERT_EQ(smtp.correos.size(), 2);
    EXPECT_EQ(smtp.correos[1].para,
              (QList<QByteArray>{"xochilt@cliente.mx", "pagos@cliente.mx", "copia@tienda.mx"}));
    for (const QByteArray& s : QList<QByteArray>{base.toUtf8() + ".pdf", base.toUtf8() + ".xml"})
        EXPECT_TRUE(smtp.correos[1].datos.contains(s)) << s.toStdString();
    EXPECT_TRUE(QFileInfo(carpetaXml() + base + QStringLiteral(".pdf")).size() > 0);
    EXPECT_TRUE(QFile::exists(carpetaXml() + base + QStringLiteral(".xml")));

    // A server that does not answer: the files stay and the user is told.
    v->ConfSMTPPuerto = QStringLiteral("1");
    v->ACReenviarCorreo->trigger();
    EXPECT_EQ(
        dialogos.lastMessage(),
        QStringLiteral("No se pudo enviar el correo electrónico automáticamente, favor de checar su "
                       "configuraciónde correo electrónico o consulte su proveedor de correo electrónico"));
    EXPECT_TRUE(QFile::exists(carpetaXml() + base + QStringLiteral(".pdf")));
}

// The invoice's mail reads the account as every mail does: a server written with its port is
// reached there, and the shop's permission lets the password go to a server without encryption.
TEST_P(FacturasEmitidas, ElServidorConSuPuertoYLaContrasenaSinCifrarConPermiso) {
    p->ConfTipoFactura = 5;
    TFrmFacturacion* v = abrirConReportes();
    ASSERT_NE(v, nullptr);
    emitir(v);
    ASSERT_EQ(smtp.correos.size(), 1);

    // A second mail server, which records user and password. The fixture's own server stays
    // running, and its count of mails shows whether the separate port setting was used by mistake.
    SmtpFalso sinCifrar;
    // The server's name carries its port after a colon, and that one has to win over the port
    // setting on the next line.
    p->ConfSMTPServer = QStringLiteral("127.0.0.1:") + QString::number(sinCifrar.puerto());
    p->ConfSMTPPuerto = QString::number(smtp.serverPort()); // the other server, not to be used
    p->ConfUsarTLS = QStringLiteral("0");
    p->ConfSMPTUser = QStringLiteral("facturas");
    p->ConfSMTPPass = QStringLiteral("secreto");
    // FormActivate comes first so that the window takes up the account as changed in the main
    // window. The row is selected again because resending works on the current one.
    const auto reenviar = [&] {
        v->FormActivate();
        v->LstFacturas->setCurrentRow(0);
        v->ACReenviarCorreo->trigger();
    };
    // No encryption and no permission for it: the sending fails before the password is given away,
    // so the server must have seen none.
    reenviar();
    EXPECT_EQ(
        dialogos.lastMessage(),
        QStringLiteral("No se pudo enviar el correo electrónico automáticamente, favor de checar su "
                       "configuraciónde correo electrónico o consulte su proveedor de correo electrónico"));
    EXPECT_TRUE(sinCifrar.contrasenas.isEmpty());

    // Gives the shop's permission through its stored setting. With the same account and server as
    // before, the next attempt delivers the mail with user and password over the plain connection.
    p->Configuracion->GuardarConf(QStringLiteral("CorreoSinCifrar"), QStringLiteral("1"), QVGlobal);
    const int mensajes = dialogos.messages().size();
    reenviar();
    EXPECT_EQ(dialogos.messages().size(), mensajes);
    ASSERT_EQ(sinCifrar.correos.size(), 1);
    // Still only the mail from issuing the invoice, so the resend did not go to the port in the
    // separate setting.
    EXPECT_EQ(smtp.correos.size(), 1);
    EXPECT_EQ(sinCifrar.correos[0].usuario, "facturas");
    EXPECT_EQ(sinCifrar.correos[0].contrasena, "secreto");
    EXPECT_FALSE(sinCifrar.correos[0].cifrado);
    EXPECT_TRUE(sinCifrar.correos[0].datos.contains("Factura: A41 Enviada por:"));
}

TEST_P(FacturasEmitidas, ConsultarTimbresPreguntaAlProveedor) {
    // One package with 3 stamps used and 97 left. The message checked below is built from these
    // values, with the flag shown as "Si".
    proveedor->responder = [](const PeticionFalsa&) {
        return RespuestaFalsa(
            200, respuestaSoap(
                     "ConsultarCreditos",
                     "<a:OperacionExitosa>true</a:OperacionExitosa><a:Paquetes><a:DetallesPaqueteCreditos>"
                     "<a:EnUso>true</a:EnUso><a:FechaVencimiento>2027-01-31T00:00:00</"
                     "a:FechaVencimiento><a:Paquete>P1</a:Paquete><a:TimbresRestantes>97</"
                     "a:TimbresRestantes><a:TimbresUsados>3</a:TimbresUsados></"
                     "a:DetallesPaqueteCreditos></a:Paquetes>"));
    };
    TFrmFacturacion* v = abrirConReportes();
    ASSERT_NE(v, nullptr);
    v->AcConsultarTimbres->trigger();
    EXPECT_EQ(proveedor->cuenta("ConsultarCreditos"), 1);
    EXPECT_TRUE(dialogos.lastMessage().contains(QStringLiteral("*P1. Usados: 3, Restantes: 97, En Uso: Si")))
        << dialogos.lastMessage().toStdString();
    // The busy flag and the progress window have to be released after a good answer and after a
    // failure alike, or no further invoice could be started.
    EXPECT_FALSE(v->Facturando);
    EXPECT_FALSE(FrmTimbrado->isVisible());
    // A provider that fails: its own message, and the window is free again.
    proveedor->responder = [](const PeticionFalsa&) {
        return RespuestaFalsa(
            200, respuestaSoap("ConsultarCreditos",
                               "<a:MensajeError>Usuario "
                               "invalido</a:MensajeError><a:OperacionExitosa>false</a:OperacionExitosa>"));
    };
    v->AcConsultarTimbres->trigger();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Error en solicitud de timbres: Usuario invalido"));
    EXPECT_FALSE(v->Facturando);
}

QUVO_MOTORES(FacturasEmitidas);

// Cancellation and batch invoicing: the cloud cancellation answers on the same fake peer.
class CancelacionYLotes : public FacturacionVentana {
protected:
    // The cancellation service's next answer. The responder reads it when the request arrives, so
    // a test can change it between two cancellations.
    std::string respuestaCancelacion = R"({"ok":true,"codigo":"201","message":"Cancelado"})";

    void SetUp() override {
        FacturacionVentana::SetUp();
        // Cancellation goes to the same fake server under another path, which is how the responder
        // tells it apart from stamping.
        p->Configuracion->GuardarConf(ajustes_timbrado::kNubeCancelacion,
                                      proveedor->url(QStringLiteral("/default/CancelacionesFacturacionQUVO")),
                                      QVGlobal);
        p->ConfLlave = QStringLiteral("LIC-1");
        // Mail is switched off, as these tests are about cancelling and batches and would
        // otherwise send one for each invoice.
        p->ConfCorreoAut = QStringLiteral("0");
        // Takes the stamping responder by value before replacing it. The new one passes on to this
        // copy whatever is not a cancellation; calling the member itself would make it call itself
        // without end.
        auto timbrar = proveedor->responder;
        proveedor->responder = [this, timbrar](const PeticionFalsa& r) {
            if (r.ruta == "/default/CancelacionesFacturacionQUVO")
                return RespuestaFalsa(200, respuestaCancelacion, "application/json");
            return timbrar(r);
        };
    }
    // The cancellation requests only, in order of arrival, so back() is the latest one. They are
    // copies and stay valid when further requests come in.
    std::vector<PeticionFalsa> cancelaciones() const {
        std::vector<PeticionFalsa> c;
        for (const PeticionFalsa& r : proveedor->peticiones())
            if (r.ruta == "/default/CancelacionesFacturacionQUVO")
                c.push_back(r);
        return c;
    }
    // Runs `accion`, which shows `dialogo` modally; `usar` drives it and it is closed after.
    static void conDialogo(const std::function<QDialog*()>& dialogo,
                           const std::function<void(QDialog*)>& usar, const std::function<void()>& accion) {
        // A modal dialog blocks its caller, so it is driven from a timer. The timer is started
        // before `accion` and, with no delay, fires as soon as the dialog runs its event loop. If
        // no dialog is visible then, it does nothing.
        QTimer vigia;
        vigia.setSingleShot(true);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            // Asked for inside the timer and not before, because the dialog may be created only by
            // the action that shows it.
            QDialog* d = dialogo();
            if (!d || !d->isVisible())
                return;
            usar(d);
            // Closes the dialog if `usar` left it open, since `accion` would otherwise never
            // return and the test would hang.
            if (d->isVisible())
                d->reject();
        });
        vigia.start(0);
        accion();
        vigia.stop();
    }
    // "Cancelar Factura" on the invoices-list entry of `folio`, with the motive and substitute.
    void cancelarFactura(TFrmFacturacion* v, const QString& folio, int motivo,
                         const QString& sustituto = {}) {
        v->CmbDias->setCurrentIndex(8);
        v->LlenaNotasConFactura();
        // The folios run parallel to the rows, so the index of one is the row of the other. A
        // folio that is not listed gives -1, which selects no row.
        v->LstFacturas->setCurrentRow(static_cast<int>(v->FoliosFacturas().indexOf(folio)));
        conDialogo([] { return FrmCancelacionFactura.data(); },
                   [&](QDialog*) {
                       TFrmCancelacionFactura* c = FrmCancelacionFactura;
                       // The dialog opens on the second motive with the box for the substitute
                       // hidden. Only the first motive, index 0, needs a substitute and shows the
                       // box.
                       EXPECT_EQ(c->ComboBox1->currentIndex(), 1);
                       EXPECT_FALSE(c->Edit1->isVisible());
                       c->ComboBox1->setCurrentIndex(motivo);
                       EXPECT_EQ(c->Edit1->isVisible(), motivo == 0);
                       c->Edit1->setText(sustituto);
                       c->Button2->click();
                   },
                   [&] { v->BtnCancelarFactura->click(); });
    }
    void facturarNota(TFrmFacturacion* v, int id) {
        // Adds the note through its action and generates the invoice. The customer comes from the
        // note, so none has to be typed.
        v->TxtNota->setText(QString::number(id));
        v->AcAgregarNotaExecute();
        v->Button1->click();
    }
};

TEST_P(CancelacionYLotes, CadaMotivoCancelaPorSerieYFolioYLiberaLasNotas) {
    struct Caso {
        int motivo;
        const char* codigo;
        QString sustituto;
    };
    // The position in the list and the code sent are one apart: index 0 is "01". Only that motive
    // names the invoice that replaces the cancelled one.
    const Caso casos[] = {{0, "01", QStringLiteral("11111111-2222-4333-8444-555555555555")},
                          {1, "02", {}},
                          {2, "03", {}},
                          {3, "04", {}}};
    TFrmFacturacion* v = abrir();
    ASSERT_NE(v, nullptr);
    p->ConfUsuario = 1;
    int idNota = 20, folio = 41;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        nota(idNota, 100, FacturaPrueba::kCliente);
        facturarNota(v, idNota);
        const QString f = QString::number(folio);
        ASSERT_EQ(factura(idNota), f);
        // The same number stamped in another series must not be the one cancelled.
        sql(QStringLiteral(
                "INSERT INTO Tbl_App_CFDIs (Serie, Folio, UUID, CFDI) VALUES ('B', :f, 'UUID-DE-B', "
                "'<cfdi:Comprobante Total=\"1\"/>')"),
            {{QStringLiteral("f"), f}});
        const std::string uuid =
            valor(QStringLiteral("SELECT UUIDFactura FROM Tbl_App_Saldos WHERE Id = :id"),
                  {{QStringLiteral("id"), idNota}})
                .toString()
                .toStdString();
        // Makes sure there is a whole UUID to look for. With an empty one, the search in the
        // request below would say nothing about which invoice was cancelled.
        ASSERT_EQ(uuid.size(), kUUID.size());
        cancelarFactura(v, f, c.motivo, c.sustituto);
        const auto enviadas = cancelaciones();
        ASSERT_FALSE(enviadas.empty());
        const std::string& cuerpo = enviadas.back().cuerpo;
        EXPECT_NE(cuerpo.find("\"UUID\":\"" + uuid + "\""), std::string::npos) << cuerpo;
        EXPECT_NE(cuerpo.find(std::string("\"MOTIVO\":\"") + c.codigo + "\""), std::string::npos);
        EXPECT_NE(cuerpo.find("\"RFCE\":\"EKU9003173C9\""), std::string::npos);
        // The total is the note's 100 plus 16% tax, taken from the document of series A. The one
        // planted in series B under the same number has a total of 1, so a search by folio alone
        // would be noticed here.
        EXPECT_NE(cuerpo.find("\"RFCR\":\"CACX7605101P8\",\"TOTAL\":\"116\",\"TIPOC\":\"I\""),
                  std::string::npos)
            << cuerpo;
        // The related UUID is sent for the first motive and left out entirely for the others, not
        // sent empty.
        EXPECT_EQ(cuerpo.find("\"UUIDREL\"") != std::string::npos, c.motivo == 0);
        if (c.motivo == 0) {
            EXPECT_NE(cuerpo.find("\"UUIDREL\":\"" + c.sustituto.toStdString() + "\""), std::string::npos);
        }
        EXPECT_TRUE(
            dialogos.messages().contains(QStringLiteral("Factura ") + f + QStringLiteral(" cancelada !")));
        // The note is free again and the archive keeps it with the date and the user.
        EXPECT_EQ(factura(idNota), QStringLiteral("0"));
        EXPECT_EQ(
            valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosFacturasCanceladas WHERE Id = :id AND "
                                 "Factura = :f AND SerieFactura = 'A' AND UsuarioCancelacion = 1 AND "
                                 "FechaCancelacion IS NOT NULL"),
                  {{QStringLiteral("id"), idNota}, {QStringLiteral("f"), f}})
                .toInt(),
            1);
        // The cancelled invoice stays in the list with its mark, and its folio can still be read
        // without it.
        const int fila = static_cast<int>(v->FoliosFacturas().indexOf(f));
        ASSERT_GE(fila, 0);
        EXPECT_TRUE(v->LstFacturas->item(fila)->text().contains(QStringLiteral("***CANCELADA")));
        EXPECT_EQ(v->FoliosFacturas()[fila], f);
        ++idNota;
        ++folio;
    }
    // The freed note can be invoiced again.
    facturarNota(v, 20);
    EXPECT_EQ(factura(20), QStringLiteral("45"));
}

TEST_P(CancelacionYLotes, SinUUIDGuardadoNoSeEnviaNiCambiaNada) {
    nota(30, 100, FacturaPrueba::kCliente);
    // Marks the note as invoiced under A50 without going through the provider, so the stored
    // document can have an empty UUID. Nothing can be cancelled at the service without one.
    sql(QStringLiteral(
            "UPDATE Tbl_App_Saldos SET Factura = '50', SerieFactura = 'A', FechaFactura = :f WHERE Id = 30"),
        {{QStringLiteral("f"), platform::Clock::now()}});
    sql(QStringLiteral("INSERT INTO Tbl_App_CFDIs (Serie, Folio, UUID) VALUES ('A', '50', '')"));
    TFrmFacturacion* v = abrir();
    ASSERT_NE(v, nullptr);
    // Motive "01" without the substitute stays in the dialog and sends nothing.
    v->CmbDias->setCurrentIndex(8);
    v->LlenaNotasConFactura();
    v->LstFacturas->setCurrentRow(static_cast<int>(v->FoliosFacturas().indexOf(QStringLiteral("50"))));
    // The dialog has to refuse and stay open here; the helper closes it afterwards, which counts
    // as giving up, and the action ends without a request.
    conDialogo([] { return FrmCancelacionFactura.data(); },
               [&](QDialog* d) {
                   FrmCancelacionFactura->ComboBox1->setCurrentIndex(0);
                   FrmCancelacionFactura->Button2->click();
                   EXPECT_TRUE(d->isVisible());
               },
               [&] { v->BtnCancelarFactura->click(); });
    EXPECT_EQ(
        dialogos.lastMessage(),
        QStringLiteral("Si elijes el motivo \"Comprobante emitido con errores con relación\", debes capturar "
                       "el UUID relacionado, gracias!"));
    cancelarFactura(v, QStringLiteral("50"), 1);
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("La factura A50 no tiene UUID guardado, no se puede cancelar. Gracias!"));
    // The refusal comes before anything is sent or changed: no request, the note still on its
    // invoice and the archive empty.
    EXPECT_TRUE(cancelaciones().empty());
    EXPECT_EQ(factura(30), QStringLiteral("50"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosFacturasCanceladas")).toInt(), 0);
    // Without the right to cancel the action is off, and refuses if run all the same.
    EXPECT_TRUE(v->BtnCancelarFactura->isEnabled());
    // Enters as a user who may generate and reprint but not cancel. FormActivate then applies the
    // rights to the buttons.
    entrarComo(9, {ModGenerarYReimprimirFacturas});
    v->FormActivate();
    EXPECT_FALSE(v->BtnCancelarFactura->isEnabled());
    // Called directly because a disabled button would not react. The action checks the right
    // itself and does not rely on the button being off.
    v->AcCancelarFacturaExecute();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No tienes el permiso de cancelar facturas, gracias!"));
}

TEST_P(CancelacionYLotes, FacturaDePagoSeCancelaComoPagoConTotalCero) {
    // A payment receipt: type P and total 0. The request takes both from this document, so its
    // total is 0 although the payment was for 150.
    const QString cfdi = QStringLiteral(
        "<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\" TipoDeComprobante=\"P\" Total=\"0\">"
        "<cfdi:Receptor Rfc=\"CACX7605101P8\"/></cfdi:Comprobante>");
    sql(QStringLiteral(
            "INSERT INTO Tbl_App_SaldosCredito (Id, Fecha, Cantidad, Cliente, Factura, FechaFactura) "
            "VALUES (:id, :f, 150, 5, '16P', :f)"),
        {{QStringLiteral("id"), 31}, {QStringLiteral("f"), platform::Clock::now()}});
    sql(QStringLiteral("INSERT INTO Tbl_App_CFDIs (Folio, UUID, CFDI) VALUES ('16P', 'UUID-PAGO', :cfdi)"),
        {{QStringLiteral("cfdi"), cfdi}});
    TFrmFacturacion* v = abrir();
    ASSERT_NE(v, nullptr);
    v->PageControl1->setCurrentIndex(1);
    // Chooses the first receipt, queues the answer to the confirmation and cancels. The answer is
    // queued before the click because the question is asked during it. After a "No" the dialog is
    // never shown and the helper has nothing to drive.
    const auto cancelarPago = [&](bool si) {
        v->CmbMostrarPagosConFactura->setCurrentIndex(8);
        v->LlenaPagosConFactura();
        ASSERT_GE(v->LstFacturasPagos->topLevelItemCount(), 1);
        v->LstFacturasPagos->setCurrentItem(v->LstFacturasPagos->topLevelItem(0));
        si ? dialogos.queueYes() : dialogos.queueNo();
        conDialogo([] { return FrmCancelacionFactura.data(); },
                   [](QDialog*) { FrmCancelacionFactura->Button2->click(); },
                   [&] { v->BtnCancelarPago->click(); });
    };
    const auto ligados = [&] {
        return valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCredito WHERE Factura = '16P'"))
            .toInt();
    };
    // "No" changes nothing and sends nothing.
    cancelarPago(false);
    EXPECT_TRUE(cancelaciones().empty());
    EXPECT_EQ(ligados(), 1);
    // Refused by the service: the receipts stay with their invoice.
    respuestaCancelacion = R"({"ok":false,"codigo":"205","message":"No encontrado"})";
    cancelarPago(true);
    ASSERT_EQ(cancelaciones().size(), 1u) << dialogos.shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(ligados(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCreditoFacturasCanceladas")).toInt(),
              0);
    EXPECT_FALSE(dialogos.messages().contains(QStringLiteral("Factura de pago cancelada!")));
    // Confirmed: sent as a payment receipt, then archived and unlinked.
    respuestaCancelacion = R"({"ok":true,"codigo":"201","message":"Cancelado"})";
    cancelarPago(true);
    ASSERT_EQ(cancelaciones().size(), 2u);
    const std::string cuerpo = cancelaciones().back().cuerpo;
    EXPECT_NE(cuerpo.find("\"UUID\":\"UUID-PAGO\""), std::string::npos) << cuerpo;
    EXPECT_NE(cuerpo.find("\"RFCR\":\"CACX7605101P8\",\"TOTAL\":\"0\",\"TIPOC\":\"P\""), std::string::npos)
        << cuerpo;
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Factura de pago cancelada!"));
    EXPECT_EQ(ligados(), 0);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCreditoFacturasCanceladas WHERE Factura = "
                             "'16P' AND fechacancelacion IS NOT NULL"))
            .toInt(),
        1);
    // The entry now carries the mark; its folio is still the key, and it is not cancelled twice.
    v->LlenaPagosConFactura();
    ASSERT_EQ(v->LstFacturasPagos->topLevelItemCount(), 1);
    QTreeWidgetItem* item = v->LstFacturasPagos->topLevelItem(0);
    EXPECT_EQ(item->text(0), QStringLiteral("16P ***CANCELADA"));
    EXPECT_EQ(v->FoliosPagos().value(0), QStringLiteral("16P"));
    // No answer is queued this time: a receipt already cancelled is refused before any question,
    // and the number of requests stays at two.
    v->LstFacturasPagos->setCurrentItem(item);
    v->BtnCancelarPago->click();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("La factura de pago 16P ya está cancelada, gracias!"));
    EXPECT_EQ(cancelaciones().size(), 2u);
}

TEST_P(CancelacionYLotes, LoteDeTresClientesConUnoQueFalla) {
    // Customer 6 gets the RFC that the provider will refuse and customer 7 an ordinary one. The
    // failing customer stands in the middle of the batch, so the one after it shows whether the
    // batch goes on.
    for (int id : {6, 7})
        insertarCliente(p->cnn, id,
                        {{QStringLiteral("Nombre"), QStringLiteral("Cliente %1").arg(id)},
                         {QStringLiteral("RazonSocial"), QStringLiteral("CLIENTE %1").arg(id)},
                         {QStringLiteral("RFC"),
                          id == 6 ? QStringLiteral("FALL010101AB1") : QStringLiteral("MAS0810247C0")},
                         {QStringLiteral("CP"), QStringLiteral("10740")},
                         {QStringLiteral("RegimenFiscal"),
                          id == 6 ? QStringLiteral("612 Personas Físicas con Actividades Empresariales")
                                  : QStringLiteral("601 General de Ley Personas Morales")}});
    nota(1, 100, FacturaPrueba::kCliente);
    nota(2, 50, FacturaPrueba::kCliente);
    nota(3, 70, 6);
    nota(4, 80, 7);
    // The provider refuses the document of customer 6.
    auto timbrar = proveedor->responder;
    // Recognises the customer by its RFC in the document sent. All other requests are stamped as
    // usual by the saved responder.
    proveedor->responder = [timbrar](const PeticionFalsa& r) {
        if (r.cuerpo.find("FALL010101AB1") != std::string::npos)
            return RespuestaFalsa(200, respuestaSoap("TimbrarCFDI",
                                                     "<a:CodigoRespuesta>301</a:CodigoRespuesta>"
                                                     "<a:MensajeError>RFC no valido</a:MensajeError>"
                                                     "<a:OperacionExitosa>false</a:OperacionExitosa>"));
        return timbrar(r);
    };
    TFrmFacturacion* v = abrir();
    ASSERT_NE(v, nullptr);
    // Printed for real: straight to the printer chosen once, at the first invoice.
    v->ImprimirFactura = nullptr;
    SalidaFalsa salida;
    conDialogo(
        [] { return FrmFacturacionAutomatica.data(); },
        [&](QDialog* d) {
            TFrmFacturacionAutomatica* b = FrmFacturacionAutomatica;
            // An empty list is refused before anything runs.
            b->BitBtn5->click();
            EXPECT_EQ(dialogos.lastMessage(),
                      QStringLiteral("No hay clientes en el listado para facturar, gracias!"));
            // Customer 6 is entered twice; the second time has to be refused without adding a row.
            for (const char* c : {"5", "6", "7", "6"}) {
                b->TxtCliente->setText(QString::fromLatin1(c));
                emit b->TxtCliente->returnPressed();
            }
            EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("El cliente ya existe en el listado, gracias!"));
            ASSERT_EQ(b->Clientes.size(), 3u);
            // Three customers and one empty row at the end. Column 3 of the first row shows the
            // two notes of customer 5 waiting to be invoiced.
            EXPECT_EQ(b->Grid->rowCount(), 4);
            EXPECT_EQ(b->Grid->item(0, 3)->text(), QStringLiteral("2"));
            // "Eliminar" on the empty last row removes nobody.
            b->Grid->setCurrentCell(3, 1);
            b->BitBtn3->click();
            EXPECT_EQ(b->Clientes.size(), 3u);
            EXPECT_TRUE(b->grab().save(carpetaSalida() + QStringLiteral("/facturacion_automatica.png")));
            // The batch asks twice: first whether to go on, then for the printer. "Laser" is given
            // once and has to serve for all the invoices.
            dialogos.queueYes();
            dialogos.queueText(QStringLiteral("Laser"));
            b->BitBtn5->click();
            EXPECT_TRUE(d->isVisible());
            EXPECT_FALSE(b->PB->isVisible());
        },
        [&] { v->BtnFacturacionAuto->click(); });
    // Customers 5 and 7 have their invoices; 6 failed alone and was reported.
    EXPECT_EQ(factura(1), QStringLiteral("41"));
    EXPECT_EQ(factura(2), QStringLiteral("41"));
    EXPECT_EQ(factura(3), QStringLiteral("0"));
    // The number the failure took went back to the counter.
    EXPECT_EQ(factura(4), QStringLiteral("42"));
    ASSERT_EQ(salida.impresiones.size(), 2u);
    for (const auto& i : salida.impresiones)
        EXPECT_EQ(i.impresora, QStringLiteral("Laser"));
    EXPECT_TRUE(salida.vistas.empty());
    // The printer was asked for only once, although two invoices were printed.
    EXPECT_EQ(dialogos.shown.count(QStringLiteral("Imprimir")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT Folio) FROM Tbl_App_SaldosCFDI")).toInt(), 2);
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Ha terminado el proceso de generación de facturación automática\n"
                             "Cliente No. 5 Xochilt Casas: factura A41\n"
                             "Cliente No. 6 Cliente 6: no se facturó.\n"
                             "Cliente No. 7 Cliente 7: factura A42"));
    EXPECT_TRUE(dialogos.messages().contains(QStringLiteral("Error!!!RFC no valido -  - 301")));
    // The flag of the automatic run is released at the end, and no note stays on the window's
    // list, so manual invoicing starts clean.
    EXPECT_FALSE(v->DesdeFacAutomatica);
    EXPECT_TRUE(v->NotasAFacturar().empty());
}

QUVO_MOTORES(CancelacionYLotes);

// The "Carta Porte" tab: its invoice is that of the notes page's notes, customer and options.
class CartaPorteVentana : public FacturacionVentana {
protected:
    // Finds a button of the tab by its object name. Gives null if there is none, so the test
    // asserts on it before clicking.
    static QPushButton* boton(TFrmFacturacion* v, const char* nombre) {
        return v->findChild<QPushButton*>(QString::fromLatin1(nombre));
    }
    void generar(TFrmFacturacion* v) {
        // The tab has to be in front before the click: a simulated mouse press is meant for a
        // visible widget.
        v->PageControl1->setCurrentIndex(3);
        QTest::mouseClick(boton(v, "AcGenerarFacturaCartaPorte"), Qt::LeftButton);
    }
};

TEST_P(CartaPorteVentana, GenerarCartaPorteFacturaLasNotasDeLaPaginaNotas) {
    // Notes 6 and 7 of the same customer will be invoiced. Note 8 is marked as invoiced already,
    // so it shows which lists leave such notes out and which include them.
    nota(6, 200, FacturaPrueba::kCliente);
    nota(7, 1000, FacturaPrueba::kCliente);
    nota(8, 500, 0);
    sql(QStringLiteral("UPDATE Tbl_App_Saldos SET Factura = '12' WHERE Id = 8"));
    TFrmFacturacion* v = abrir();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->PageControl1->tabText(3), QStringLiteral("    Carta Porte    "));
    ASSERT_NE(boton(v, "AcGenerarFacturaCartaPorte"), nullptr);
    EXPECT_EQ(boton(v, "AcGenerarFacturaCartaPorte")->text(), QStringLiteral("Generar Carta Porte"));
    EXPECT_EQ(v->BtnAgregarDestino->text(), QStringLiteral("Agregar Destino"));
    EXPECT_EQ(v->ListView1->headerItem()->text(2), QStringLiteral("Dirección"));

    // The notes are gathered on the notes page: note 7 typed, note 6 ticked.
    teclear(v->TxtNota, QStringLiteral("7"));
    tecla(v->TxtNota, Qt::Key_Return);
    ASSERT_EQ(v->NotasAFacturar(), std::vector<int>{7});
    EXPECT_EQ(v->txtnocliente->text(), QStringLiteral("5"));
    v->AcReiniciarNotasExecute();
    ASSERT_EQ(v->NotasListadas(), (std::vector<int>{7, 6}));
    // The second entry is note 6, as the newest comes first. The carta porte tab has its own list,
    // where note 8 is first, so adding by position in the wrong list would bring in another note.
    v->ChkNotas->item(1)->setCheckState(Qt::Checked);

    // The tab lists every note of the month, the invoiced one too, each entry keeping its own
    // note; its add button takes the note ticked on the notes page, whatever the tab lists.
    v->PageControl1->setCurrentIndex(3);
    ASSERT_EQ(v->ChkNotasPorte->count(), 3);
    EXPECT_TRUE(
        v->ChkNotasPorte->item(0)->text().startsWith(QStringLiteral("Nota: 8 - Contado Público en General")))
        << v->ChkNotasPorte->item(0)->text().toStdString();
    QTest::mouseClick(boton(v, "BtnAgregarNotasPorte"), Qt::LeftButton);
    ASSERT_EQ(v->NotasAFacturar(), (std::vector<int>{7, 6}));

    // The options are the notes page's.
    v->PageControl1->setCurrentIndex(0);
    v->CmbCondiciones->setCurrentIndex(1);
    // Clicks near the left edge, where the box itself is. The widget can be wider than its text,
    // and a press in the middle might fall outside the part that reacts.
    QTest::mouseClick(v->ChkRetencionISR, Qt::LeftButton, {}, QPoint(4, v->ChkRetencionISR->height() / 2));
    ASSERT_TRUE(v->ChkRetencionISR->isChecked());
    teclear(v->TxtRetencionISR, QStringLiteral("1.25"));
    teclear(v->TxtComentarios, QStringLiteral("Flete a Guadalajara"));
    FrmComplementoINE->CmbPRoceso->setCurrentIndex(
        FrmComplementoINE->CmbPRoceso->findText(QString::fromUtf8("Precampaña")));
    generar(v);
    EXPECT_EQ(factura(7), QStringLiteral("41"));
    EXPECT_EQ(factura(6), QStringLiteral("41"));
    ASSERT_EQ(proveedor->cuenta("TimbrarCFDI"), 1);
    const QByteArray enviado = DocumentoEnviado(proveedor->peticiones().back().cuerpo);
    EXPECT_EQ(atributo(enviado, QStringLiteral("cfdi:Comprobante"), QStringLiteral("CondicionesDePago"))
                  .toStdString(),
              "Crédito");
    // The first retention is worked out on the line of note 7, the first one added, for 1000
    // before tax. The line of note 6 has a retention of its own.
    EXPECT_EQ(atributos(enviado, QStringLiteral("cfdi:Retencion"), QStringLiteral("Base")).value(0),
              QStringLiteral("1000.00"));
    EXPECT_EQ(atributo(enviado, QStringLiteral("ine:INE"), QStringLiteral("TipoProceso")).toStdString(),
              "Precampaña");
    EXPECT_EQ(valor(QStringLiteral("SELECT Comentario FROM Tbl_App_CFDIs")).toString(),
              QStringLiteral("Flete a Guadalajara"));
    // Mailed to the customer with the copy, and shown.
    ASSERT_EQ(smtp.correos.size(), 1);
    EXPECT_EQ(smtp.correos[0].para, (QList<QByteArray>{"xochilt@cliente.mx", "copia@tienda.mx"}));
    ASSERT_EQ(impresas.size(), 1u);
    EXPECT_EQ(impresas[0].Folio.Referencia(), QStringLiteral("A41"));

    // The customer and the options are cleared; the notes and the INE choices stay.
    EXPECT_TRUE(v->txtnocliente->text().isEmpty());
    EXPECT_TRUE(v->lblnombre->text().isEmpty());
    EXPECT_FALSE(v->ChkRetencionISR->isChecked());
    EXPECT_TRUE(v->TxtComentarios->text().isEmpty());
    // Unlike the notes page's button, which empties the list after an invoice, this one keeps the
    // notes, so the same ones can be tried again below.
    EXPECT_EQ(v->NotasAFacturar(), (std::vector<int>{7, 6}));
    EXPECT_TRUE(FrmComplementoINE->Datos().Presente());
    EXPECT_FALSE(v->Facturando);
    EXPECT_FALSE(FrmTimbrado->isVisible());

    // Pressed again for the same notes: a customer is asked for first; with one, the notes are
    // found invoiced already and the number goes back.
    QTest::mouseClick(boton(v, "AcGenerarFacturaCartaPorte"), Qt::LeftButton);
    EXPECT_EQ(dialogos.lastMessage().toStdString(), "Por favor selecciona un cliente! Gracias!");
    // The invoice cleared the customer, so it is typed again to get past the first check and reach
    // the one on the notes themselves.
    v->txtnocliente->setText(QStringLiteral("5"));
    emit v->txtnocliente->returnPressed();
    QTest::mouseClick(boton(v, "AcGenerarFacturaCartaPorte"), Qt::LeftButton);
    EXPECT_EQ(dialogos.lastMessage().toStdString(), "La nota 7 ya está facturada, gracias!");
    EXPECT_EQ(proveedor->cuenta("TimbrarCFDI"), 1);
    // The counter still holds 41: the attempt with notes already invoiced used up no number and
    // made no stamping request.
    EXPECT_EQ(valor(QStringLiteral("SELECT FacturaConsecutivo FROM Tbl_App_Consecutivos")).toInt(), 41);
    EXPECT_EQ(impresas.size(), 1u);
}

TEST_P(CartaPorteVentana, UnTimbradoRechazadoNoDejaNadaYLimpiaLaVentana) {
    nota(3, 100, FacturaPrueba::kCliente);
    // Refuses every request, so nothing of the invoice may remain: no rows, no XML file, no print,
    // no mail, and the counter back at 40.
    proveedor->responder = [](const PeticionFalsa&) {
        return RespuestaFalsa(200, timbradoRechazado("301", "Usuario invalido"));
    };
    TFrmFacturacion* v = abrir();
    ASSERT_NE(v, nullptr);
    teclear(v->TxtNota, QStringLiteral("3"));
    tecla(v->TxtNota, Qt::Key_Return);
    v->ChkParcialidades->click();
    ASSERT_TRUE(v->ChkParcialidades->isChecked());
    generar(v);
    EXPECT_TRUE(dialogos.messages().contains(QStringLiteral("Problema con XML Timbrado: ")));
    EXPECT_EQ(valor(QStringLiteral("SELECT FacturaConsecutivo FROM Tbl_App_Consecutivos")).toInt(), 40);
    EXPECT_EQ(factura(3), QStringLiteral("0"));
    for (const char* tabla : {"Tbl_App_SaldosCFDI", "Tbl_App_KardexCFDI", "Tbl_App_CFDIs"})
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla))).toInt(), 0)
            << tabla;
    EXPECT_TRUE(
        QDir(QDir(p->RutaServerArchivos).filePath(QStringLiteral("XML"))).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(impresas.empty());
    EXPECT_TRUE(smtp.correos.isEmpty());
    // Even after a refusal the customer and the options are cleared, while the notes stay listed,
    // as after a successful carta porte.
    EXPECT_TRUE(v->txtnocliente->text().isEmpty());
    EXPECT_FALSE(v->ChkParcialidades->isChecked());
    EXPECT_EQ(v->NotasAFacturar(), std::vector<int>{3});
    EXPECT_FALSE(v->Facturando);

    // Whoever may not issue invoices finds the tab's button off, as the notes page's.
    entrarComo(9, {});
    v->FormActivate();
    EXPECT_FALSE(boton(v, "AcGenerarFacturaCartaPorte")->isEnabled());
    EXPECT_FALSE(v->Button1->isEnabled());
}

QUVO_MOTORES(CartaPorteVentana);

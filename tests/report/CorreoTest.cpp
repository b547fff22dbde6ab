#include "platform/core/Clock.h"
#include "platform/report/ReportRenderer.h"
#include "shell/Contexto.h"
#include "shell/CuentaCorreo.h"
#include "shell/FraReportePers.h"
#include "shell/FrmEnviarCorreo.h"
#include "support/ScriptedDialogs.h"
#include "support/SmtpFalso.h"

#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform::report;

namespace {

const QString kEnviado = QStringLiteral("El correo se ha enviado correctamente!");

PreparedReport reporteSencillo() {
    return prepareReport(ReportTemplate::parse(R"(<report name="Ventas"><page size="Letter"/>
        <band kind="title" height="10"><text x="0" y="0" width="100" height="6">Ventas del día</text></band></report>)"),
                         ReportData());
}

// The parts of a received mail, by what matters to the test.
struct Recibido {
    QByteArray cabeceras;
    QString cuerpo;
    QByteArray adjunto;
    QByteArray nombreAdjunto;
};

Recibido separar(const QByteArray& datos) {
    Recibido r;
    const int fin = datos.indexOf("\r\n\r\n");
    r.cabeceras = datos.left(fin);
    const int b = r.cabeceras.indexOf("boundary=\"") + 10;
    const QByteArray frontera = "--" + r.cabeceras.mid(b, r.cabeceras.indexOf('"', b) - b);
    int desde = 0;
    while ((desde = datos.indexOf(frontera, desde)) >= 0) {
        desde += frontera.size();
        const int hasta = datos.indexOf(frontera, desde);
        if (hasta < 0)
            break;
        const QByteArray parte = datos.mid(desde, hasta - desde);
        const int corte = parte.indexOf("\r\n\r\n");
        const QByteArray cab = parte.left(corte);
        const QByteArray contenido = QByteArray::fromBase64(parte.mid(corte + 4).replace("\r\n", ""));
        if (cab.contains("Content-Disposition: attachment")) {
            r.adjunto = contenido;
            const int n = cab.indexOf("filename=\"") + 10;
            r.nombreAdjunto = cab.mid(n, cab.indexOf('"', n) - n);
        } else if (cab.contains("text/plain")) {
            r.cuerpo = QString::fromUtf8(contenido);
        }
    }
    return r;
}

class Correo : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Clock::set(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        ctx.RutaServerArchivos = dir.path() + QStringLiteral("/Compartido/");
        ctx.ConfCuenta = QStringLiteral("tienda@example.com");
        ctx.ConfSMTPServer = QStringLiteral("127.0.0.1");
        ctx.ConfSMPTUser = QStringLiteral("tienda");
        ctx.ConfSMTPPass = QStringLiteral("secreto");
        ctx.ConfUsarTLS = QStringLiteral("0");
        marco.VentanaCorreo = &correo;
        marco.MostrarPreparado(reporteSencillo());
    }
    void TearDown() override { platform::Clock::set({}); }

    // Mail export from the frame, then the user writes the addresses and presses "Enviar".
    void exportarYEnviar(quint16 puerto) {
        ctx.ConfSMTPPuerto = QString::number(puerto);
        ASSERT_TRUE(marco.PrepararCorreo());
        correo.show();
        correo.TxtPara->setText(QStringLiteral("cliente@example.com; otro@example.com"));
        correo.TxtCopia->setText(QStringLiteral("jefe@example.com"));
        QTest::mouseClick(correo.Button3, Qt::LeftButton);
    }

    QTemporaryDir dir;
    TContexto ctx;
    prueba::ScriptedDialogs dialogos;
    TFrmEnviarCorreo correo{ctx};
    TFraReportePers marco{ctx};
};

TEST_F(Correo, ExportaEnviaYLlegaElAdjunto) {
    prueba::SmtpFalso smtp;
    correo.PermitirSinCifrar = true; // this server offers no encryption
    marco.NombreReporte = QStringLiteral("Reporte de Ventas");
    ASSERT_FALSE(QDir(ctx.RutaServerArchivos + QStringLiteral("Tmp")).exists());
    exportarYEnviar(smtp.puerto());

    const QString archivo = QStringLiteral("QUVO_Reporte de Ventas_05_03_2024_14_07_09.pdf");
    const QString ruta = ctx.RutaServerArchivos + QStringLiteral("Tmp/") + archivo;
    EXPECT_TRUE(QFile::exists(ruta));
    EXPECT_EQ(correo.AdjuntoNombre, archivo);
    EXPECT_EQ(correo.LblAdjuntos->text(), archivo);
    EXPECT_EQ(correo.TxtTitulo->text(), QStringLiteral("Reporte de Ventas"));
    const QString mensaje =
        QStringLiteral("Adjunto a este mensaje, encontrará el Reporte de Ventas generado el día: ") +
        QLocale().toString(QDate(2024, 3, 5), QStringLiteral("dd/MMM/yyyy")) +
        QStringLiteral(" a las 14:07 Horas. Gracias!");
    EXPECT_EQ(correo.TxtMensaje->toPlainText(), mensaje);

    EXPECT_EQ(dialogos.messages(), QStringList{kEnviado});
    EXPECT_FALSE(correo.isVisible());
    ASSERT_EQ(smtp.correos.size(), 1);
    const auto& c = smtp.correos.first();
    EXPECT_EQ(c.de, "<tienda@example.com>");
    EXPECT_EQ(c.para,
              QList<QByteArray>({"<cliente@example.com>", "<otro@example.com>", "<jefe@example.com>"}));
    EXPECT_EQ(c.usuario, "tienda");
    EXPECT_EQ(c.contrasena, "secreto");
    EXPECT_FALSE(c.cifrado);
    const Recibido r = separar(c.datos);
    EXPECT_TRUE(r.cabeceras.contains("Subject: Reporte de Ventas\r\n"));
    EXPECT_TRUE(r.cabeceras.contains("Cc: jefe@example.com\r\n"));
    EXPECT_EQ(r.nombreAdjunto, archivo.toUtf8());
    QFile pdf(ruta);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(r.adjunto, pdf.readAll());
    EXPECT_EQ(r.cuerpo, mensaje +
                            QStringLiteral("\r\n \r\n \r\nReporte generado en QUVO Punto de Venta 6\r\n") +
                            QStringLiteral("https://www.quvo.example\r\n"));
}

TEST_F(Correo, DesdeLaVistaCompartidaSinNombre) {
    ASSERT_TRUE(marco.PrepararCorreo());
    EXPECT_EQ(correo.AdjuntoNombre, QStringLiteral("QUVO__05_03_2024_14_07_09.pdf"));
    EXPECT_TRUE(correo.TxtTitulo->text().isEmpty());
    EXPECT_TRUE(correo.TxtMensaje->toPlainText().startsWith(
        QStringLiteral("Adjunto a este mensaje, encontrará el  generado el día: ")));
}

TEST_F(Correo, SinCuentaNoHayCuentaDeRespaldo) {
    prueba::SmtpFalso smtp;
    ctx.ConfCuenta.clear();
    exportarYEnviar(smtp.puerto());
    EXPECT_EQ(dialogos.messages(),
              QStringList{QStringLiteral(
                  "La cuenta de correo no está configurada. Configúrela en la configuración del "
                  "sistema para poder enviar.")});
    EXPECT_EQ(smtp.conexiones, 0);
    EXPECT_TRUE(correo.isVisible());
}

TEST_F(Correo, StartTlsRechazadoEsError) {
    prueba::SmtpFalso smtp; // offers no STARTTLS
    ctx.ConfUsarTLS = QStringLiteral("1");
    exportarYEnviar(smtp.puerto());
    ASSERT_EQ(dialogos.messages().size(), 1);
    EXPECT_NE(dialogos.lastMessage(), kEnviado);
    EXPECT_FALSE(dialogos.lastMessage().isEmpty());
    EXPECT_TRUE(smtp.correos.isEmpty());
    // The window keeps its contents, "Enviar" is usable again and the PDF stays in Tmp.
    EXPECT_TRUE(correo.isVisible());
    EXPECT_TRUE(correo.Button3->isEnabled());
    EXPECT_EQ(correo.TxtPara->text(), QStringLiteral("cliente@example.com; otro@example.com"));
    EXPECT_TRUE(QFile::exists(correo.AdjuntoRuta));
}

TEST_F(Correo, StartTlsVerificaElCertificadoDelServidor) {
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "Qt sin TLS: solo se prueban el envío sin cifrar y el STARTTLS rechazado";
    const auto cert = prueba::CertificadoServidor::crear(dir.path());
    if (cert.certificado.isNull())
        GTEST_SKIP() << "sin la herramienta openssl para crear el certificado de prueba";
    prueba::SmtpFalso smtp(cert.certificado, cert.clave);
    ctx.ConfUsarTLS = QStringLiteral("1");

    // A certificate nobody vouches for is refused, with the library's reason.
    exportarYEnviar(smtp.puerto());
    ASSERT_EQ(dialogos.messages().size(), 1);
    EXPECT_TRUE(dialogos.lastMessage().contains(QStringLiteral("certificate"), Qt::CaseInsensitive))
        << dialogos.lastMessage().toStdString();
    EXPECT_TRUE(smtp.correos.isEmpty());

    // Trusted through its own authority it goes, encrypted.
    correo.ArchivoCA = cert.archivoCertificado;
    QTest::mouseClick(correo.Button3, Qt::LeftButton);
    EXPECT_EQ(dialogos.lastMessage(), kEnviado);
    ASSERT_EQ(smtp.correos.size(), 1);
    EXPECT_TRUE(smtp.correos.first().cifrado);
    EXPECT_EQ(smtp.correos.first().usuario, "tienda");
}

TEST_F(Correo, LaContrasenaNoViajaSinCifrarSinPermiso) {
    prueba::SmtpFalso smtp; // offers no STARTTLS
    exportarYEnviar(smtp.puerto());
    EXPECT_EQ(dialogos.messages(), QStringList{platform::net::SmtpClient::plainPasswordRefused()});
    EXPECT_TRUE(smtp.correos.isEmpty());
    EXPECT_TRUE(smtp.contrasenas.isEmpty());
    EXPECT_FALSE(dialogos.lastMessage().contains(QStringLiteral("secreto")));
    EXPECT_TRUE(correo.isVisible());

    // Without an account to log into there is no password to protect.
    correo.ConfSMPTUser.clear();
    QTest::mouseClick(correo.Button3, Qt::LeftButton);
    EXPECT_EQ(dialogos.lastMessage(), kEnviado);
    EXPECT_EQ(smtp.correos.size(), 1);
}

// Every sender reads the account through one rule: the server text may name its port, an empty
// port is the settings' default, anything else not a number is refused, and the port and the TLS
// setting choose the encryption.
TEST_F(Correo, ElServidorElPuertoYElAjusteEligenConexionYCifrado) {
    using S = platform::net::SmtpSettings::Security;
    const struct {
        const char *servidor, *puerto, *tls;
        const char* host; // null: refused
        int puertoUsado;
        S seguridad;
    } casos[] = {
        {"smtp.tienda.mx", "587", "1", "smtp.tienda.mx", 587, S::StartTls},
        {"smtp.tienda.mx:2525", "587", "0", "smtp.tienda.mx", 2525, S::None},
        {" smtp.tienda.mx : 465 ", "25", "0", "smtp.tienda.mx", 465, S::Tls},
        {"smtp.tienda.mx:465", "587", "1", "smtp.tienda.mx", 465, S::Tls},
        {"smtp.tienda.mx:", "26", "", "smtp.tienda.mx", 26, S::None},
        {"smtp.tienda.mx", "", "0", "smtp.tienda.mx", kPuertoSmtpPredeterminado, S::None},
        {"smtp.tienda.mx", "abc", "0", nullptr, 0, S::None},
        {"smtp.tienda.mx:correo", "25", "0", nullptr, 0, S::None},
    };
    for (const auto& c : casos) {
        ctx.ConfUsarTLS = QString::fromLatin1(c.tls);
        TCuentaCorreo cuenta = TCuentaCorreo::DeContexto(ctx);
        cuenta.ConfSMTPServer = QString::fromLatin1(c.servidor);
        cuenta.ConfSMTPPuerto = QString::fromLatin1(c.puerto);
        if (!c.host) {
            EXPECT_THROW(AjustesSmtp(ctx, cuenta), platform::net::NetError) << c.servidor << " " << c.puerto;
            continue;
        }
        const platform::net::SmtpSettings s = AjustesSmtp(ctx, cuenta);
        EXPECT_EQ(s.host, QString::fromLatin1(c.host)) << c.servidor;
        EXPECT_EQ(s.port, c.puertoUsado) << c.servidor << " " << c.puerto;
        EXPECT_EQ(s.security, c.seguridad) << c.servidor << " " << c.tls;
        EXPECT_EQ(s.user, QStringLiteral("tienda"));
    }
}

// The mechanisms a server offers, in either the "AUTH " or the older "AUTH=" form, and the one the
// client logs in with: CRAM-MD5, then PLAIN, then LOGIN.
TEST_F(Correo, EntraConElMecanismoQueElServidorAnuncia) {
    const struct {
        const char* anuncio;
        const char* mecanismo;
    } casos[] = {
        {"AUTH LOGIN PLAIN", "PLAIN"}, {"AUTH LOGIN", "LOGIN"}, {"AUTH=LOGIN", "LOGIN"},
        {"AUTH=LOGIN PLAIN", "PLAIN"}, {"AUTH=PLAIN", "PLAIN"}, {"AUTH CRAM-MD5 LOGIN PLAIN", "CRAM-MD5"},
        {"auth=login", "LOGIN"},
    };
    for (const auto& c : casos) {
        prueba::SmtpFalso smtp;
        smtp.anuncioAuth = c.anuncio;
        platform::net::SmtpSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = smtp.puerto();
        s.user = QStringLiteral("tienda");
        s.password = QStringLiteral("secreto");
        s.allowPlainPassword = true;
        platform::net::MailMessage m;
        m.from = QStringLiteral("tienda@example.com");
        m.to = {QStringLiteral("cliente@example.com")};
        m.subject = QStringLiteral("Prueba");
        ASSERT_NO_THROW(platform::net::SmtpClient(s).send(m)) << c.anuncio;
        ASSERT_EQ(smtp.correos.size(), 1) << c.anuncio;
        const auto& recibido = smtp.correos.first();
        EXPECT_EQ(recibido.mecanismo, QByteArray(c.mecanismo)) << c.anuncio;
        EXPECT_EQ(recibido.usuario, "tienda") << c.anuncio;
        const QByteArray clave = recibido.mecanismo == "CRAM-MD5"
                                     ? QMessageAuthenticationCode::hash(prueba::SmtpFalso::kRetoCram,
                                                                        "secreto", QCryptographicHash::Md5)
                                           .toHex()
                                     : QByteArray("secreto");
        EXPECT_EQ(recibido.contrasena, clave) << c.anuncio;
    }
}

TEST_F(Correo, ConTlsApagadoSeCifraSiElServidorLoOfreceYElPuerto465VaCifradoDesdeElInicio) {
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "Qt sin TLS";
    const auto cert = prueba::CertificadoServidor::crear(dir.path());
    if (cert.certificado.isNull())
        GTEST_SKIP() << "sin la herramienta openssl para crear el certificado de prueba";
    prueba::SmtpFalso starttls(cert.certificado, cert.clave);
    correo.ArchivoCA = cert.archivoCertificado;
    exportarYEnviar(starttls.puerto());
    EXPECT_EQ(dialogos.lastMessage(), kEnviado);
    ASSERT_EQ(starttls.correos.size(), 1);
    EXPECT_TRUE(starttls.correos.first().cifrado);

    prueba::SmtpFalso implicito(cert.certificado, cert.clave, true);
    platform::net::SmtpSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = implicito.puerto();
    s.user = QStringLiteral("tienda");
    s.password = QStringLiteral("secreto");
    s.security = platform::net::SmtpSettings::Security::Tls;
    s.caFile = cert.archivoCertificado;
    platform::net::MailMessage m;
    m.from = QStringLiteral("tienda@example.com");
    m.to = {QStringLiteral("cliente@example.com")};
    m.subject = QStringLiteral("Prueba");
    platform::net::SmtpClient(s).send(m);
    ASSERT_EQ(implicito.correos.size(), 1);
    EXPECT_TRUE(implicito.correos.first().cifrado);
    EXPECT_EQ(implicito.correos.first().contrasena, "secreto");
}

TEST_F(Correo, CorreosDelClienteEnLaCajaQueSeDejo) {
    correo.AbrirClientes = [](TFrmEnviarCorreo& v) {
        v.AgregarCorreosCliente(QStringLiteral("a@example.com"), QStringLiteral("b@example.com"));
    };
    QTest::mouseClick(correo.Button1, Qt::LeftButton);
    EXPECT_EQ(correo.TxtPara->text(), QStringLiteral("a@example.com"));
    EXPECT_EQ(correo.TxtCopia->text(), QStringLiteral("b@example.com"));

    QFocusEvent salir(QEvent::FocusOut);
    QCoreApplication::sendEvent(correo.TxtCopia, &salir);
    EXPECT_EQ(correo.CajaDeTexto, QStringLiteral("Copia"));
    QTest::mouseClick(correo.Button1, Qt::LeftButton);
    EXPECT_EQ(correo.TxtPara->text(), QStringLiteral("a@example.com"));
    EXPECT_EQ(correo.TxtCopia->text(), QStringLiteral("b@example.com;a@example.com;b@example.com"));

    // A new mail keeps the box the user left last.
    correo.PrepararEnvio(QStringLiteral("Otro"), QStringLiteral("x.pdf"), QStringLiteral("/tmp/x.pdf"), {});
    correo.AgregarCorreosCliente(QStringLiteral("c@example.com"), {});
    EXPECT_TRUE(correo.TxtPara->text().isEmpty());
    EXPECT_EQ(correo.TxtCopia->text(), QStringLiteral("c@example.com"));
    // Another window taking the focus, or a context menu, is not leaving the box.
    for (const Qt::FocusReason razon : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent otraVentana(QEvent::FocusOut, razon);
        QCoreApplication::sendEvent(correo.TxtPara, &otraVentana);
        EXPECT_EQ(correo.CajaDeTexto, QStringLiteral("Copia")) << razon;
    }
    QCoreApplication::sendEvent(correo.TxtPara, &salir);
    correo.AgregarCorreosCliente(QStringLiteral("d@example.com"), {});
    EXPECT_EQ(correo.TxtPara->text(), QStringLiteral("d@example.com"));
}

TEST_F(Correo, EnterEnUnaCajaNoPulsaNingunBoton) {
    int clientes = 0;
    correo.AbrirClientes = [&](TFrmEnviarCorreo&) { ++clientes; };
    prueba::SmtpFalso smtp;
    ctx.ConfSMTPPuerto = QString::number(smtp.puerto());
    ASSERT_TRUE(marco.PrepararCorreo());
    correo.show();
    correo.TxtPara->setText(QStringLiteral("cliente@example.com"));
    for (QLineEdit* caja : {correo.TxtPara, correo.TxtCopia, correo.TxtTitulo})
        QTest::keyClick(caja, Qt::Key_Return);
    EXPECT_EQ(clientes, 0);
    EXPECT_EQ(smtp.conexiones, 0);
    EXPECT_TRUE(correo.isVisible());
    // On a button that has the focus, Enter presses it.
    correo.Button1->setFocus();
    QTest::keyClick(correo.Button1, Qt::Key_Return);
    EXPECT_EQ(clientes, 1);
}

TEST_F(Correo, UnaDireccionConSaltoDeLineaNoSeEnvia) {
    prueba::SmtpFalso smtp;
    ctx.ConfSMTPPuerto = QString::number(smtp.puerto());
    ASSERT_TRUE(marco.PrepararCorreo());
    correo.show();
    correo.AgregarCorreosCliente(QStringLiteral("cliente@example.com\r\nRCPT TO:<otro@example.com>"), {});
    QTest::mouseClick(correo.Button3, Qt::LeftButton);
    EXPECT_EQ(smtp.conexiones, 0);
    EXPECT_TRUE(
        dialogos.lastMessage().startsWith(QStringLiteral("La dirección de correo \"cliente@example.com")))
        << dialogos.lastMessage().toStdString();
    EXPECT_TRUE(correo.isVisible());
    EXPECT_TRUE(correo.Button3->isEnabled());
}

} // namespace

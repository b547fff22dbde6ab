/*
 * Drives the invoicing settings dialog and the stamping window through their own widgets, then
 * checks what reached the database, the values held in ctx and the messages shown. Both fixtures
 * build on PruebaBase, create their window from its context after the base set-up and destroy it
 * before the base tear-down. ScriptedDialogs records messages and gives answers that a test must
 * queue before the click that needs them. The settings tests compare the form, the stored rows and
 * the values in ctx after accepted and refused saves. The stamping tests point the service
 * addresses at a fake server, whose responder decides the outcome, and look at the invoice's notes
 * afterwards.
 */
#include "ProveedorFalso.h"
#include "invoicing/ConfigFactura.h"
#include "invoicing/ConfiguracionId.h"
#include "invoicing/Factura.h"
#include "invoicing/FrmCancelacionFactura.h"
#include "invoicing/FrmConfigFactura.h"
#include "invoicing/FrmTimbrado.h"
#include "invoicing/Timbrado.h"
#include "shell/Contexto.h"
#include "shell/Sistema.h"
#include "support/CarpetaSalida.h"
#include "support/Instalacion.h"
#include "support/RutaDeCompilacion.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

using namespace prueba;

namespace {

// Reads the stored row directly by its numeric id, so a check sees what was really written and not
// the copy kept in ctx.
QString config(TContexto& ctx, int id) {
    return platform::db::text(platform::db::scalar(
        ctx.cnn, QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = :id"),
        {{QStringLiteral("id"), id}}));
}

// Where the test leaves its picture for a reviewer.
QString carpetaSalida() {
    return prueba::carpetaSalidaDePrueba(prueba::rutaDeCompilacion(QUVO_TEST_OUTPUT_DEFAULT));
}

} // namespace

// Fixture for the settings dialog. The window is not shown by the set-up, so visibility is asked
// with isVisibleTo, which tells whether a widget would appear if its window did. Plain isVisible
// would be false until a test calls show().
class ConfigFacturaVentana : public PruebaBase {
protected:
    ScriptedDialogs dialogos;
    std::unique_ptr<TFrmConfigFactura> ventana;

    void SetUp() override {
        PruebaBase::SetUp();
        // Set before the window is built, so the constructor already finds it. 5 is the type
        // stored by choosing RBT; RBI stores 3.
        ctx->ConfTipoFactura = 5;
        ventana = std::make_unique<TFrmConfigFactura>(*ctx, nullptr);
    }
    void TearDown() override {
        // The window was built on *ctx, so it has to go before the base fixture tears down.
        ventana.reset();
        PruebaBase::TearDown();
    }
    // The radio button chosen first decides which panel BtnConfiguracion opens: RBT leads to
    // PnTimbrado, RBI to PnFEL. The helper returns void because ASSERT_TRUE can only be used in a
    // function that does.
    void abrirTimbrado() {
        ventana->RBT->click();
        ventana->BtnConfiguracion->click();
        ASSERT_TRUE(ventana->PnTimbrado->isVisibleTo(ventana.get()));
    }
    // Types through key events, so input limits on the box apply as they would for a user. An
    // empty texto sends no keys and leaves the box cleared, which the empty "Folio" case relies
    // on.
    void escribir(QLineEdit* e, const QString& texto) {
        e->clear();
        QTest::keyClicks(e, texto);
    }
};

// Saves one filled panel and reads it back by separate routes: LeeConfigFactura, the counter
// table, ctx, LeeAjustesTimbrado and the reopened form. A value that is written in one place but
// not read from another fails here.
TEST_P(ConfigFacturaVentana, AceptarGuardaElPanelYSeLeeIgual) {
    abrirTimbrado();
    escribir(ventana->TxtUsuarioTim, QStringLiteral("demo"));
    // The apostrophe would end a text literal if the value were pasted into an SQL statement, so
    // getting it back unchanged covers that case.
    escribir(ventana->TxtPassTim, QStringLiteral("o'brien"));
    escribir(ventana->TxtIVAtim, QStringLiteral("8"));
    escribir(ventana->TxtCer, QStringLiteral("/certs/emisor.cer"));
    escribir(ventana->TxtKey, QStringLiteral("/certs/emisor.key"));
    escribir(ventana->TxtClaveLlave, QStringLiteral("12345678a"));
    escribir(ventana->TxtDireccionFEL, QStringLiteral("https://timbrado.example"));
    escribir(ventana->TxtTokenNube, QStringLiteral("token-1"));
    escribir(ventana->TxtSerieSuc, QStringLiteral("B"));
    escribir(ventana->TxtFolio, QStringLiteral("120"));
    escribir(ventana->TxtSMTPServer, QStringLiteral("smtp.example"));
    ventana->ChkBloquearCliente->setChecked(true);
    ventana->BtnAceptar->click();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Datos Guardados"));
    // A successful save closes the panel; a refused one leaves it open, as the next tests check.
    EXPECT_FALSE(ventana->PnTimbrado->isVisibleTo(ventana.get()));

    const TConfigFactura c = LeeConfigFactura(*ctx);
    EXPECT_EQ(c.Cuenta, QStringLiteral("demo"));
    EXPECT_EQ(c.Password, QStringLiteral("o'brien"));
    EXPECT_EQ(c.Certificado, QStringLiteral("/certs/emisor.cer"));
    EXPECT_EQ(c.ClaveLlave, QStringLiteral("12345678a"));
    EXPECT_EQ(c.DireccionFEL, QStringLiteral("https://timbrado.example"));
    EXPECT_EQ(c.Token, QStringLiteral("token-1"));
    EXPECT_EQ(c.Serie, QStringLiteral("B"));
    EXPECT_EQ(c.Folio, QStringLiteral("120"));
    EXPECT_TRUE(c.BloquearCliente);
    // The folio typed as text is also stored as the invoice counter, so "120" must come back here
    // as the number 120.
    EXPECT_EQ(valor(QStringLiteral("SELECT FacturaConsecutivo FROM Tbl_App_Consecutivos")).toInt(), 120);
    // Saving also updates ctx, so code that uses ConfIVA or ConfSMTPServer sees the new values at
    // once.
    EXPECT_DOUBLE_EQ(ctx->ConfIVA, 8.0);
    EXPECT_EQ(ctx->ConfSMTPServer, QStringLiteral("smtp.example"));
    // The stamping reads the same values.
    const TAjustesTimbrado a = LeeAjustesTimbrado(*ctx);
    EXPECT_EQ(a.Password, QStringLiteral("o'brien"));
    EXPECT_EQ(a.DireccionesNube.Token, QStringLiteral("token-1"));

    // Opening again shows what was saved.
    ventana->BtnConfiguracion->click();
    ventana->show();
    // save() returns false when the picture can't be written, so an output folder that is missing
    // or read-only fails the test.
    EXPECT_TRUE(ventana->grab().save(carpetaSalida() + QStringLiteral("/config-factura.png")));
    EXPECT_EQ(ventana->TxtFolio->text(), QStringLiteral("120"));
    EXPECT_EQ(ventana->TxtPassTim->text(), QStringLiteral("o'brien"));
}

// The stamping panel is taller than a 1024x768 screen: the dialog stays within the screen, and the
// panel scrolls, so its last box can still be reached.
TEST_P(ConfigFacturaVentana, ElPanelDeTimbradoCabeEnLaPantalla) {
    abrirTimbrado();
    ventana->show();
    // The frame's size is only meaningful once the window system has shown the window, so the
    // measurements below wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    const QRect pantalla = ventana->screen()->availableGeometry();
    // The lower limit wins: with 1040 pixels available the dialog may be 768 high, with 728
    // available only 728.
    EXPECT_LE(ventana->frameGeometry().height(), std::min(768, pantalla.height()));
    EXPECT_LE(ventana->frameGeometry().width(), 1024);
    // Nothing cut at the side: the panel is as wide as it asks to be.
    EXPECT_GE(ventana->PnTimbrado->width(), ventana->PnTimbrado->minimumSizeHint().width());
    EXPECT_TRUE(ventana->BtnAceptar->isVisible() && ventana->BtnCancelar->isVisible());
    // Scrolls by the same call a form can use to follow the focus; the box's position must be read
    // after it.
    ventana->ScrTimbrado->ensureWidgetVisible(ventana->TxtFolio);
    const QRect visto = ventana->ScrTimbrado->viewport()->rect();
    // The box's corner is translated into viewport coordinates, so that both rectangles share one
    // origin. contains() then needs the whole box in view; a box cut at the edge fails.
    const QRect caja(ventana->TxtFolio->mapTo(ventana->ScrTimbrado->viewport(), QPoint(0, 0)),
                     ventana->TxtFolio->size());
    EXPECT_TRUE(visto.contains(caja)) << "the last box of the panel scrolls into view";
}

TEST_P(ConfigFacturaVentana, UnPanelInvalidoOUnFalloNoGuardaNada) {
    abrirTimbrado();
    // The stored value compared after each attempt. The attempts type "otro" as the user, so a
    // save that got through would have something new to write.
    const QString antes = config(*ctx, 72);
    // One box to spoil, the text to put in it and the exact message expected.
    struct Caso {
        QLineEdit* campo;
        QString texto, mensaje;
    };
    // Covers text that is no number, "nan", which many parsers accept as one, a value under 0, one
    // over 100, an empty box and an address without https.
    const Caso casos[] = {
        {ventana->TxtIVAtim, QStringLiteral("dieciseis"),
         QStringLiteral("La cantidad de \"IVA\" no es válida, por favor corrígela, gracias!")},
        {ventana->TxtIVAtim, QStringLiteral("nan"),
         QStringLiteral("La cantidad de \"IVA\" no es válida, por favor corrígela, gracias!")},
        {ventana->TxtIVAtim, QStringLiteral("-16"),
         QStringLiteral("La cantidad de \"IVA\" no puede ser negativa, gracias!")},
        {ventana->TxtIVAtim, QStringLiteral("116"),
         QStringLiteral("La cantidad de \"IVA\" no puede pasar de 100, gracias!")},
        {ventana->TxtFolio, QString(),
         QStringLiteral("Por favor captura la cantidad de \"Folio\", gracias!")},
        {ventana->TxtDireccionFEL, QStringLiteral("http://timbrado.example"),
         QStringLiteral("Las direcciones de timbrado deben empezar con https://.")},
    };
    for (const Caso& c : casos) {
        // The cases count on this click to start from the stored values. Otherwise the "116" left
        // in the IVA box could be refused before the next case's own bad value is looked at.
        ventana->BtnConfiguracion->click();
        escribir(ventana->TxtUsuarioTim, QStringLiteral("otro"));
        escribir(ventana->TxtFolio, QStringLiteral("5"));
        // Typed last, so that the empty "Folio" case replaces the valid 5 entered just above.
        escribir(c.campo, c.texto);
        ventana->BtnAceptar->click();
        EXPECT_EQ(dialogos.lastMessage(), c.mensaje);
        EXPECT_EQ(config(*ctx, 72), antes) << c.mensaje.toStdString();
        EXPECT_TRUE(ventana->PnTimbrado->isVisibleTo(ventana.get()));
    }
    // A database failure at the last statement leaves the first ones unwritten too.
    ventana->BtnConfiguracion->click();
    escribir(ventana->TxtUsuarioTim, QStringLiteral("otro"));
    sql(QStringLiteral("DROP TABLE Tbl_App_Consecutivos"));
    ventana->BtnAceptar->click();
    // Only the start is compared, since the rest of the message depends on the failure being
    // reported.
    EXPECT_TRUE(dialogos.lastMessage().startsWith(QStringLiteral("No se guardaron los datos: ")));
    EXPECT_EQ(config(*ctx, 72), antes);
}

// The IVA of the invoicing settings is the rate every taxed product sells with: "nan" once passed a
// test that was false for it, was stored, read at every start, and every taxed product sold without
// IVA. Both panels' IVA and the core itself refuse it, name the box and store nothing.
TEST_P(ConfigFacturaVentana, UnIVAQueNoEsPorcentajeNoSeGuardaNiSeUsa) {
    // RBI opens the other panel, PnFEL, whose IVA box is txtiva and not TxtIVAtim.
    ventana->RBI->click();
    ventana->BtnConfiguracion->click();
    ASSERT_TRUE(ventana->PnFEL->isVisibleTo(ventana.get()));
    const QString antes = config(*ctx, 70);
    ctx->ConfIVA = 16;
    // The edges of the 0 to 100 range are tried with -1 and 100.01. 1e300 is finite but far too
    // large, and "16,0" uses a decimal comma.
    for (const char* malo : {"nan", "NaN", "inf", "-1", "100.01", "1e300", "16,0"}) {
        SCOPED_TRACE(malo);
        // setText fills the box even where a validator would block the keystrokes, so the check
        // made on accepting is the one tested.
        ventana->txtiva->setText(QString::fromLatin1(malo));
        ventana->BtnAceptar->click();
        // The values fail for different reasons, so only the opening words that the IVA messages
        // share are compared.
        EXPECT_TRUE(dialogos.lastMessage().startsWith(QStringLiteral("La cantidad de \"IVA\" ")))
            << dialogos.lastMessage().toStdString();
        EXPECT_EQ(ventana->txtiva->text(), QString::fromLatin1(malo)) << "the form is kept";
        EXPECT_EQ(config(*ctx, 70), antes);
        EXPECT_DOUBLE_EQ(ctx->ConfIVA, 16);

        // Starts from the settings already stored and spoils only the IVA, then calls the core
        // without the form. The refusal must therefore come from GuardaConfigFactura itself.
        TConfigFactura c = LeeConfigFactura(*ctx);
        c.IVA = QString::fromLatin1(malo);
        EXPECT_THROW(GuardaConfigFactura(*ctx, c, false), EFactura);
        EXPECT_EQ(config(*ctx, 70), antes);
        EXPECT_DOUBLE_EQ(ctx->ConfIVA, 16);
    }
    // The same form, after all the refusals, still accepts a good value and updates both the
    // stored row and ctx.
    ventana->txtiva->setText(QStringLiteral("8"));
    ventana->BtnAceptar->click();
    EXPECT_EQ(config(*ctx, 70), QStringLiteral("8"));
    EXPECT_DOUBLE_EQ(ctx->ConfIVA, 8);
}

// Covers the controls that store their value as soon as they change, without BtnAceptar, and the
// account boxes that depend on ChkTimbradoQUVO.
TEST_P(ConfigFacturaVentana, CambiosInmediatosYNubeOcultaLaCuenta) {
    ventana->RBI->click();
    EXPECT_EQ(config(*ctx, 69), QStringLiteral("3"));
    EXPECT_EQ(ctx->ConfTipoFactura, 3);
    ventana->BtnConfiguracion->click();
    EXPECT_TRUE(ventana->PnFEL->isVisibleTo(ventana.get()));

    // Written before the panel opens, because opening it is what reads the setting, ticks the box
    // and hides the user and password.
    ctx->Configuracion->GuardarConf(QStringLiteral("TimbradoQUVO"), QStringLiteral("1"), QVGlobal);
    abrirTimbrado();
    EXPECT_EQ(config(*ctx, 69), QStringLiteral("5"));
    EXPECT_TRUE(ventana->ChkTimbradoQUVO->isChecked());
    EXPECT_FALSE(ventana->TxtUsuarioTim->isVisibleTo(ventana.get()));
    EXPECT_FALSE(ventana->TxtPassTim->isVisibleTo(ventana.get()));
    ventana->ChkTimbradoQUVO->click();
    EXPECT_EQ(ctx->Configuracion->LeerConf(QStringLiteral("TimbradoQUVO"), QVGlobal), QStringLiteral("0"));
    EXPECT_TRUE(ventana->TxtUsuarioTim->isVisibleTo(ventana.get()));
    // Flips whatever state the box has, so the expected value is derived from it: unticked becomes
    // ticked and stores "1". setChecked emits toggled but not clicked, so a save tied to clicked
    // alone would fail here.
    ventana->ChkTLS->setChecked(!ventana->ChkTLS->isChecked());
    EXPECT_EQ(config(*ctx, 213), ventana->ChkTLS->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // An empty test-mode setting shows the hidden box checked.
    EXPECT_TRUE(ventana->ChkPrueba->isChecked());
}

QUVO_MOTORES(ConfigFacturaVentana);

// The stamping window against a fake provider and cloud.
class TimbradoVentana : public PruebaBase {
protected:
    ScriptedDialogs dialogos;
    // Declared before servidor, which is built from it. Its ca() file is also what the window and
    // the clients receive as ArchivoCA.
    AutoridadPrueba autoridad;
    std::unique_ptr<ServidorFalso> servidor;
    std::unique_ptr<TFrmTimbrado> ventana;
    QTemporaryDir archivos;
    // Kept as a member so that the set-up stores it and sinSecretos can search for the same text.
    const QString clave = QStringLiteral("clave-de-la-llave");

    void SetUp() override {
        PruebaBase::SetUp();
        // Must be running before the settings below are written, since they store the addresses it
        // returns from url().
        servidor = std::make_unique<ServidorFalso>(autoridad);
        ventana = std::make_unique<TFrmTimbrado>(*ctx, nullptr);
        ventana->ArchivoCA = autoridad.ca();
        // The contents are plain marker texts, not a real key pair; they are there to be
        // recognised if they show up in a message.
        for (const auto& [nombre, contenido] : {std::pair{"emisor.key", QByteArray("LLAVE-PRIVADA-SECRETA")},
                                                {"emisor.cer", QByteArray("CERTIFICADO-X")}}) {
            QFile f(archivos.filePath(QString::fromLatin1(nombre)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(contenido);
        }
        GuardaConfiguracionId(*ctx, IdConf::CuentaFEL, QStringLiteral("demo"));
        GuardaConfiguracionId(*ctx, IdConf::PasswordFEL, QStringLiteral("clave-fel"));
        GuardaConfiguracionId(*ctx, IdConf::Certificado, archivos.filePath(QStringLiteral("emisor.cer")));
        GuardaConfiguracionId(*ctx, IdConf::LlavePrivada, archivos.filePath(QStringLiteral("emisor.key")));
        GuardaConfiguracionId(*ctx, IdConf::ClaveLlavePrivada, clave);
        TSistema& s = *ctx->Configuracion;
        // The stamping, cancellation and credit addresses all lead to the fake server, so a test
        // decides each reply through responder.
        s.GuardarConf(ajustes_timbrado::kDireccionFEL, servidor->url(), QVGlobal);
        s.GuardarConf(ajustes_timbrado::kNubeCancelacion,
                      servidor->url(QStringLiteral("/default/CancelacionesFacturacionQUVO")), QVGlobal);
        s.GuardarConf(ajustes_timbrado::kNubeCreditos,
                      servidor->url(QStringLiteral("/default/ChecaCreditosTimbrado")), QVGlobal);
        s.GuardarConf(ajustes_timbrado::kToken, QStringLiteral("token-secreto"), QVGlobal);
        ctx->ConfLlave = QStringLiteral("LIC-9");
        // Two notes of 580 belong to invoice A15, together the 1160 given as Total in the stored
        // CFDI. A cancellation has to treat both alike, hence the counts of 2 in the tests.
        for (int id : {1, 2})
            sql(QStringLiteral(
                    "INSERT INTO Tbl_App_Saldos (Id, Total, Factura, SerieFactura, Sincronizado) VALUES "
                    "(:id, 580, '15', 'A', FALSE)"),
                {{QStringLiteral("id"), id}});
        sql(QStringLiteral(
                "INSERT INTO Tbl_App_CFDIs (Serie, Folio, UUID, CFDI) VALUES ('A', '15', 'UUID-1', "
                ":cfdi)"),
            {{QStringLiteral("cfdi"),
              QStringLiteral("<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\" "
                             "TipoDeComprobante=\"I\" Total=\"1160\"><cfdi:Receptor Rfc=\"XAXX010101000\"/>"
                             "</cfdi:Comprobante>")}});
    }
    void TearDown() override {
        ventana.reset();
        servidor.reset();
        PruebaBase::TearDown();
    }
    // Invoice A15 cancelled through its dialog with motive "02", the panel showing its progress.
    QString cancelar() {
        TFrmCancelacionFactura dialogo(*ctx, nullptr);
        dialogo.Timbrado = ventana.get();
        dialogo.FacturaaCancelar = QStringLiteral("15");
        dialogo.SerieaCancelar = QStringLiteral("A");
        dialogo.show();
        // Resultado is read right after the click, so the click has to run the whole cancellation
        // before it returns.
        dialogo.Button2->click();
        return dialogo.Resultado;
    }
    // Builds a client tied to the window and gives it the same ArchivoCA, so that calls made
    // without the cancellation dialog also reach the fake server.
    TClienteTimbrado cliente() {
        TClienteTimbrado c(*ctx, ventana.get());
        c.ArchivoCA = ventana->ArchivoCA;
        return c;
    }
    // No secret reaches what the user or the log sees.
    void sinSecretos() {
        // The key's password is searched for as it stands, the two files in base64. Call this
        // after the operation, when the panel and the recorded dialogs hold its output.
        const QStringList secretos = {clave,
                                      QString::fromLatin1(QByteArray("LLAVE-PRIVADA-SECRETA").toBase64()),
                                      QString::fromLatin1(QByteArray("CERTIFICADO-X").toBase64())};
        for (const QString& s : secretos) {
            EXPECT_FALSE(ventana->Memo4->toPlainText().contains(s)) << s.toStdString();
            for (const QString& m : dialogos.shown)
                EXPECT_FALSE(m.contains(s)) << s.toStdString();
        }
    }
};

TEST_P(TimbradoVentana, CancelacionAceptadaArchivaLiberaYGuardaElAcuse) {
    servidor->responder = [](const PeticionFalsa&) {
        return RespuestaFalsa(200, R"({"ok":true,"codigo":"201","message":"Cancelado","acuse":"<Acuse/>"})",
                              "application/json");
    };
    const QString acuse = archivos.filePath(QStringLiteral("acuse.xml"));
    // The answer to the question of where to save the receipt. It must be queued first, because
    // that question comes up inside cancelar().
    dialogos.queueText(acuse);
    EXPECT_EQ(cancelar(), QStringLiteral("OK|201"));
    EXPECT_TRUE(dialogos.messages().contains(QStringLiteral("Factura 15 cancelada !")));
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Acuse guardado en:\r\n") + acuse);
    QFile f(acuse);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file starts with the three bytes of the UTF-8 byte order mark, followed by the receipt
    // as it came in the reply.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF<Acuse/>"));
    // A freed note has Factura '0'. Both notes must be freed and both must also have a row in the
    // archive table.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos WHERE Factura = '0'")).toInt(), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosFacturasCanceladas")).toInt(), 2);
    // The secrets went to the service, and only there.
    const PeticionFalsa p = servidor->peticiones().back();
    EXPECT_EQ(p.encabezado("Content-Type"), "application/json");
    EXPECT_NE(p.cuerpo.find("\"PWDK\":\"clave-de-la-llave\""), std::string::npos);
    EXPECT_NE(p.cuerpo.find("\"licencia\":\"LIC-9\""), std::string::npos);
    EXPECT_TRUE(ventana->Memo4->toPlainText().contains(QStringLiteral("=== RESPUESTA ===")));
    sinSecretos();
    EXPECT_FALSE(ventana->isVisible());
}

TEST_P(TimbradoVentana, CancelacionRechazadaNoTocaLasNotas) {
    // The body is empty, so the text "Not Found" in the result and in the message can only come
    // from the HTTP status.
    servidor->responder = [](const PeticionFalsa&) { return RespuestaFalsa(404, "", "text/plain"); };
    EXPECT_EQ(cancelar(), QStringLiteral("ERROR|HTTP404|Not Found"));
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Error HTTP 404: Not Found"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos WHERE Factura = '15'")).toInt(), 2);
    sinSecretos();

    // No connection at all: the message names the failure, never the body.
    servidor.reset();
    // With no reply there is no code to report, so the result is empty, unlike the
    // "ERROR|HTTP404|..." of a refusal by the server.
    EXPECT_EQ(cancelar(), QString());
    EXPECT_TRUE(dialogos.lastMessage().startsWith(
        QStringLiteral("Ocurrió un error en el proceso, probablemente por algún dato faltante...: ")));
    sinSecretos();
}

TEST_P(TimbradoVentana, TimbradoRechazadoYConsultaDeCreditos) {
    // Answers by SOAP operation. Both replies are HTTP 200, so the client must find the failure in
    // OperacionExitosa and not in the status.
    servidor->responder = [](const PeticionFalsa& p) {
        if (p.operacion() == "ConsultarCreditos")
            return RespuestaFalsa(200, respuestaSoap("ConsultarCreditos",
                                                     "<a:OperacionExitosa>false</a:OperacionExitosa>"
                                                     "<a:MensajeError>Usuario bloqueado</a:MensajeError>"));
        return RespuestaFalsa(200,
                              respuestaSoap("TimbrarCFDI", "<a:CodigoRespuesta>301</a:CodigoRespuesta>"
                                                           "<a:MensajeError>XML mal formado</a:MensajeError>"
                                                           "<a:OperacionExitosa>false</a:OperacionExitosa>"));
    };
    // Shown first so that the later check, that the window is hidden after a refusal, means
    // something.
    ventana->show();
    EXPECT_EQ(cliente().Timbrado(TServicioFEL::WSCFDI33, QStringLiteral("A"), QStringLiteral("9"),
                                 "<cfdi:Comprobante/>"),
              QString());
    // The message joins the error text and the code 301; the gap between the two dashes is a part
    // this reply left empty. Comparing the full list also proves that no other message appeared.
    EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("Error!!!XML mal formado -  - 301")});
    EXPECT_FALSE(ventana->isVisible());
    // A refused attempt still leaves a record for A9, marked as failed.
    EXPECT_EQ(LeeRegistroTimbrado(*ctx, QStringLiteral("A"), QStringLiteral("9"))->Estado,
              TEstadoTimbrado::Fallido);

    EXPECT_EQ(cliente().ConsultarCreditos(TServicioFEL::WSCFDI33), QString());
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Error en solicitud de timbres: Usuario bloqueado"));

    // The cloud's credit query carries the token and the company's RFC.
    ctx->Configuracion->GuardarConf(QStringLiteral("TimbradoQUVO"), QStringLiteral("1"), QVGlobal);
    ctx->ConfRFC = QStringLiteral("EKU9003173C9");
    servidor->responder = [](const PeticionFalsa&) {
        return RespuestaFalsa(200, R"({"RFC":"EKU9003173C9","Creditos":42})", "application/json");
    };
    cliente().ConsultarCreditos(TServicioFEL::WSCFDI33);
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("El RFC: EKU9003173C9 tiene: 42 créditos de facturación disponibles"));
    EXPECT_EQ(servidor->peticiones().back().encabezado("RFC"), "EKU9003173C9");
    EXPECT_EQ(servidor->peticiones().back().encabezado("authorization"), "token-secreto");
}

QUVO_MOTORES(TimbradoVentana);

// Cancelled at the authority but its records could not be stored: the user is told so and may
// retry; the notes are left as they were.
TEST_P(TimbradoVentana, CancelacionConfirmadaSinArchivoSeOfreceReintentar) {
    // The reply carries no receipt, so no file name has to be queued for it.
    servidor->responder = [](const PeticionFalsa&) {
        return RespuestaFalsa(200, R"({"ok":true,"codigo":"201"})", "application/json");
    };
    // Renaming the archive table makes storing the records fail after the service has already
    // confirmed the cancellation. The table itself is kept and gets its name back afterwards.
    sql(QStringLiteral("ALTER TABLE Tbl_App_SaldosFacturasCanceladas RENAME TO Tbl_Tmp_ArchivoFuera"));
    // "Yes" retries and fails again, "No" gives up, which makes the two questions counted below.
    // The result is still "OK|201", because the cancellation itself stands.
    dialogos.queueYes();
    dialogos.queueNo();
    EXPECT_EQ(cancelar(), QStringLiteral("OK|201"));
    sql(QStringLiteral("ALTER TABLE Tbl_Tmp_ArchivoFuera RENAME TO Tbl_App_SaldosFacturasCanceladas"));
    // Counts by the start and end of the question, since the database's own error text lies
    // between them.
    int preguntas = 0;
    for (const QString& t : dialogos.shown)
        preguntas +=
            t.startsWith(QStringLiteral("La factura A15 ya se canceló ante el SAT, pero no se pudieron "
                                        "actualizar sus registros: ")) &&
            t.endsWith(QStringLiteral("¿Deseas reintentar?"));
    EXPECT_EQ(preguntas, 2);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Factura 15 cancelada !"));
    // Both notes keep their invoice number: a failure in the archive step must not leave them
    // freed without an archived copy.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos WHERE Factura = '15'")).toInt(), 2);
}

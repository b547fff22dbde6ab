#include "invoicing/ComprobantePagos.h"
#include "AvanceAnotado.h"
#include "FacturaPrueba.h"
#include "ProveedorFalso.h"
#include "ReferenciaSat.h"
#include "invoicing/EmisionPagos.h"
#include "invoicing/FrmTimbrado.h"
#include "invoicing/GuardaFactura.h"
#include "invoicing/OpenSSL.h"
#include "invoicing/TextosCfdi.h"
#include "invoicing/Timbrado.h"
#include "invoicing/TimbradoPagos.h"
#include "platform/core/Clock.h"
#include "platform/report/ReportExport.h"
#include "report/SalidaFalsa.h"
#include "shell/Contexto.h"
#include "shell/Sistema.h"
#include "support/Filas.h"
#include "support/ScriptedDialogs.h"

#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <map>

using namespace prueba;

namespace {

struct Abono {
    int nota;
    double anterior, pagado;
};

// Sum of one attribute over the elements of one name.
double suma(const QDomDocument& doc, const QString& elemento, const QString& atributo,
            const QString& filtro = {}, const QString& valorFiltro = {}) {
    double s = 0;
    const QDomNodeList l = doc.elementsByTagName(elemento);
    for (int i = 0; i < l.size(); ++i) {
        const QDomElement e = l.at(i).toElement();
        if (filtro.isEmpty() || e.attribute(filtro) == valorFiltro)
            s += e.attribute(atributo).toDouble();
    }
    return s;
}

QString atributo(const QDomDocument& doc, const QString& elemento, const QString& nombre, int i = 0) {
    return doc.elementsByTagName(elemento).at(i).toElement().attribute(nombre);
}

} // namespace

// Receipts built from invoices stored the way the invoice issue stores them.
class PagosPrueba : public FacturaPrueba {
protected:
    // Invoices the notes as one PPD invoice and gives its UUID.
    QString factura(const QString& serie, qint64 folio, std::vector<int> notas, bool ppd = true,
                    double tasaISR = 0) {
        TSolicitudFactura s = solicitud(std::move(notas));
        s.Parcialidades = ppd;
        s.Credito = true;
        if (tasaISR > 0) {
            s.Opciones.RetencionISR = true;
            s.Opciones.TasaRetencionISR = tasaISR;
        }
        const TFacturaConstruida f = ConstruyeFactura(*ctx, s, serie, folio);
        const QString uuid =
            QStringLiteral("AAAAAAAA-0000-4000-8000-%1").arg(folio, 12, 10, QLatin1Char('0'));
        GuardaFactura(*ctx, f, QString::fromUtf8(timbra(f.Xml, uuid)));
        return uuid;
    }
    void pago(int id, double cantidad, const std::vector<Abono>& abonos,
              const QString& forma = QStringLiteral("03-Transferencia electrónica de fondos")) {
        insertar(ctx->cnn, QStringLiteral("Tbl_App_SaldosCredito"),
                 {{QStringLiteral("Id"), id},
                  {QStringLiteral("Fecha"), QDateTime(QDate(2026, 11, 20 + id % 5), QTime(9, 15, 30))},
                  {QStringLiteral("Cantidad"), cantidad},
                  {QStringLiteral("Cliente"), kCliente},
                  {QStringLiteral("Usuario"), 1},
                  {QStringLiteral("Corte"), false},
                  {QStringLiteral("Factura"), QStringLiteral("0")},
                  {QStringLiteral("FormaDePago"), forma},
                  {QStringLiteral("NoOperacion"), QStringLiteral("OP-%1").arg(id)},
                  {QStringLiteral("CuentaOrdenante"), QString()}});
        for (const Abono& a : abonos)
            insertar(ctx->cnn, QStringLiteral("Tbl_App_KardexCredito"),
                     {{QStringLiteral("Credito"), a.nota},
                      {QStringLiteral("Cantidad"), a.pagado},
                      {QStringLiteral("Saldo"), id},
                      {QStringLiteral("Documento"), a.nota},
                      {QStringLiteral("Cliente"), kCliente},
                      {QStringLiteral("Corte"), false},
                      {QStringLiteral("SaldoAnterior"), a.anterior},
                      {QStringLiteral("SaldoActual"), r2(a.anterior - a.pagado)}});
    }
    TPagosConstruido recibo(int idPago, const QString& folio = QStringLiteral("16P")) {
        const TCertificadoEmisor c = LeeCertificadoEmisor(cer.cer);
        TOpenSSL sellador;
        sellador.AsignarLlavePrivada(cer.key, cer.clave);
        return ConstruyeComprobantePagos(*ctx, LeePagoRecibo(*ctx, idPago),
                                         LeeDocumentosRelacionados(*ctx, idPago), folio, c, sellador);
    }
    // What every receipt must be: valid for the authority, its original string the authority's,
    // its seal good, its totals the sums of its documents.
    QDomDocument valido(const TPagosConstruido& r) {
        EXPECT_EQ(erroresEsquema(r.Xml), QString()) << r.Xml.toStdString();
        EXPECT_EQ(transforma(r.Xml, QStringLiteral("cfd/4/cadenaoriginal_4_0/cadenaoriginal_4_0.xslt")),
                  r.CadenaOriginal.toUtf8());
        EXPECT_TRUE(selloVerifica(cer.publica, r.CadenaOriginal.toUtf8(), r.Sello));
        QDomDocument doc;
        EXPECT_TRUE(doc.setContent(r.Xml));
        const QDomElement t = doc.elementsByTagName(QStringLiteral("pago20:Totales")).at(0).toElement();
        const QString dr = QStringLiteral("pago20:TrasladoDR"), f = QStringLiteral("TasaOCuotaDR");
        for (const auto& [total, sumado] : std::vector<std::pair<QString, double>>{
                 {QStringLiteral("TotalTrasladosBaseIVA16"),
                  suma(doc, dr, QStringLiteral("BaseDR"), f, "0.160000")},
                 {QStringLiteral("TotalTrasladosImpuestoIVA16"),
                  suma(doc, dr, QStringLiteral("ImporteDR"), f, "0.160000")},
                 {QStringLiteral("TotalTrasladosBaseIVA8"),
                  suma(doc, dr, QStringLiteral("BaseDR"), f, "0.080000")},
                 {QStringLiteral("TotalTrasladosImpuestoIVA8"),
                  suma(doc, dr, QStringLiteral("ImporteDR"), f, "0.080000")},
                 {QStringLiteral("TotalTrasladosBaseIVA0"),
                  suma(doc, dr, QStringLiteral("BaseDR"), f, "0.000000")},
                 {QStringLiteral("TotalTrasladosBaseIVAExento"),
                  suma(doc, dr, QStringLiteral("BaseDR"), QStringLiteral("TipoFactorDR"),
                       QStringLiteral("Exento"))},
                 {QStringLiteral("TotalRetencionesISR"),
                  suma(doc, QStringLiteral("pago20:RetencionDR"), QStringLiteral("ImporteDR"))},
                 {QStringLiteral("MontoTotalPagos"),
                  suma(doc, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("ImpPagado"))}})
            EXPECT_EQ(TextoImporte(t.attribute(total).toDouble()), TextoImporte(sumado))
                << total.toStdString();
        // The payment's taxes are the totals again.
        EXPECT_EQ(TextoImporte(suma(doc, QStringLiteral("pago20:TrasladoP"), QStringLiteral("BaseP"))),
                  TextoImporte(suma(doc, dr, QStringLiteral("BaseDR"))));
        return doc;
    }
};

TEST_P(PagosPrueba, UnaFacturaEnDosParcialidades) {
    nota(1, {{1, 1000}}, QStringLiteral("99-Por definir"), true);
    const QString uuid = factura(QStringLiteral("A"), 1, {1});
    pago(1, 580, {{1, 1160, 580}});
    pago(2, 580, {{1, 580, 580}});

    const QDomDocument doc = valido(recibo(2));
    const auto d = [&](const char* a) { return atributo(doc, QStringLiteral("pago20:DoctoRelacionado"), a); };
    EXPECT_EQ(d("IdDocumento"), uuid);
    EXPECT_EQ(d("Serie"), QStringLiteral("A"));
    EXPECT_EQ(d("NumParcialidad"), QStringLiteral("2"));
    EXPECT_EQ(d("ImpSaldoAnt"), QStringLiteral("580.00"));
    EXPECT_EQ(d("ImpPagado"), QStringLiteral("580.00"));
    EXPECT_EQ(d("ImpSaldoInsoluto"), QStringLiteral("0.00"));
    EXPECT_EQ(d("ObjetoImpDR"), QStringLiteral("02"));
    // Half of the invoice paid: half of its base and tax, not the whole invoice's.
    EXPECT_EQ(atributo(doc, QStringLiteral("pago20:TrasladoDR"), QStringLiteral("BaseDR")),
              QStringLiteral("500"));
    EXPECT_EQ(atributo(doc, QStringLiteral("pago20:TrasladoDR"), QStringLiteral("ImporteDR")),
              QStringLiteral("80.00"));
    const QDomElement c = doc.documentElement();
    EXPECT_EQ(c.attribute(QStringLiteral("TipoDeComprobante")), QStringLiteral("P"));
    EXPECT_EQ(c.attribute(QStringLiteral("Folio")), QStringLiteral("16P"));
    // Built at 10:30, dated ten minutes earlier.
    EXPECT_EQ(c.attribute(QStringLiteral("Fecha")), QStringLiteral("2026-12-01T10:20:00"));
    EXPECT_EQ(atributo(doc, QStringLiteral("cfdi:Receptor"), QStringLiteral("UsoCFDI")),
              QStringLiteral("CP01"));
    EXPECT_EQ(atributo(doc, QStringLiteral("pago20:Pago"), QStringLiteral("FormaDePagoP")),
              QStringLiteral("03"));
    EXPECT_EQ(atributo(doc, QStringLiteral("pago20:Pago"), QStringLiteral("FechaPago")),
              QStringLiteral("2026-11-22T09:15:30"));

    // The first instalment of the same invoice.
    const QDomDocument primero = valido(recibo(1));
    EXPECT_EQ(atributo(primero, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("NumParcialidad")),
              QStringLiteral("1"));
}

TEST_P(PagosPrueba, UnPagoDeDosFacturasConIVA16YOchoYExentoYRetencion) {
    // Invoice A2: lines at 16 % and 8 % with ISR withheld at 1.25 %; invoice A3: a zero-rated
    // line and an exempt one.
    nota(2, {{1, 1000}, {2, 500, 1, 8}}, QStringLiteral("99-Por definir"), true);
    nota(3, {{3, 200, 1, 0}, {5, 300, 1, 0}}, QStringLiteral("99-Por definir"), true);
    const QString a2 = factura(QStringLiteral("A"), 2, {2}, true, 1.25);
    const QString a3 = factura(QStringLiteral("A"), 3, {3});
    const double total2 = valor(QStringLiteral("SELECT Total FROM Tbl_App_Saldos WHERE Id = 2")).toDouble();
    pago(3, r2(total2 + 500), {{2, total2, total2}, {3, 500, 500}});

    const TPagosConstruido r = recibo(3);
    const QDomDocument doc = valido(r);
    EXPECT_EQ(atributo(doc, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("IdDocumento"), 0), a2);
    EXPECT_EQ(atributo(doc, QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("IdDocumento"), 1), a3);
    EXPECT_EQ(atributo(doc, QStringLiteral("pago20:RetencionDR"), QStringLiteral("TasaOCuotaDR")),
              QStringLiteral("0.012500"));
    EXPECT_EQ(atributo(doc, QStringLiteral("pago20:RetencionDR"), QStringLiteral("BaseDR")),
              QStringLiteral("1500.00"));
    EXPECT_EQ(atributo(doc, QStringLiteral("pago20:RetencionDR"), QStringLiteral("ImporteDR")),
              QStringLiteral("18.75"));
    const QDomElement t = doc.elementsByTagName(QStringLiteral("pago20:Totales")).at(0).toElement();
    EXPECT_EQ(t.attribute(QStringLiteral("TotalTrasladosBaseIVA16")), QStringLiteral("1000"));
    EXPECT_EQ(t.attribute(QStringLiteral("TotalTrasladosImpuestoIVA16")), QStringLiteral("160"));
    EXPECT_EQ(t.attribute(QStringLiteral("TotalTrasladosBaseIVA8")), QStringLiteral("500"));
    EXPECT_EQ(t.attribute(QStringLiteral("TotalTrasladosBaseIVA0")), QStringLiteral("200"));
    EXPECT_EQ(t.attribute(QStringLiteral("TotalTrasladosBaseIVAExento")), QStringLiteral("300"));
    EXPECT_EQ(t.attribute(QStringLiteral("TotalRetencionesISR")), QStringLiteral("18.75"));
}

TEST_P(PagosPrueba, DosNotasDeUnaFacturaSonUnDocumentoYExentoEsObjetoDeImpuesto) {
    // Two exempt sales in one invoice, paid together: one entry with both amounts, and an
    // ImpuestosDR written means an object of tax.
    nota(4, {{5, 100, 1, 0}}, QStringLiteral("99-Por definir"), true);
    nota(5, {{5, 300, 1, 0, 0, false, 0, QStringLiteral("Renta | mayo\nbodega")}},
         QStringLiteral("99-Por definir"), true);
    sql(QStringLiteral("UPDATE Tbl_App_Clientes SET RazonSocial = :n WHERE Id = :id"),
        {{QStringLiteral("n"), QStringLiteral("XOCHILT |CASAS\nCHAVEZ")}, {QStringLiteral("id"), kCliente}});
    factura(QStringLiteral(""), 4, {4, 5});
    pago(4, 400, {{4, 100, 100}, {5, 300, 300}});

    const QDomDocument doc = valido(recibo(4));
    ASSERT_EQ(doc.elementsByTagName(QStringLiteral("pago20:DoctoRelacionado")).size(), 1);
    const auto d = [&](const char* a) { return atributo(doc, QStringLiteral("pago20:DoctoRelacionado"), a); };
    EXPECT_EQ(d("ImpSaldoAnt"), QStringLiteral("400.00"));
    EXPECT_EQ(d("ImpPagado"), QStringLiteral("400.00"));
    EXPECT_EQ(d("NumParcialidad"), QStringLiteral("1"));
    EXPECT_FALSE(doc.elementsByTagName(QStringLiteral("pago20:DoctoRelacionado"))
                     .at(0)
                     .toElement()
                     .hasAttribute(QStringLiteral("Serie")));
    EXPECT_EQ(d("ObjetoImpDR"), QStringLiteral("02"));
    EXPECT_EQ(atributo(doc, QStringLiteral("pago20:TrasladoDR"), QStringLiteral("TipoFactorDR")),
              QStringLiteral("Exento"));
    EXPECT_EQ(atributo(doc, QStringLiteral("cfdi:Receptor"), QStringLiteral("Nombre")),
              QStringLiteral("XOCHILT CASAS CHAVEZ"));
}

TEST_P(PagosPrueba, NotasSinFacturaOFacturasDeUnaExhibicionNoSeAceptan) {
    nota(6, {{1, 100}}, QStringLiteral("99-Por definir"), true);
    nota(7, {{1, 100}}, QStringLiteral("99-Por definir"), true);
    factura(QStringLiteral("A"), 7, {7}, false);
    pago(6, 116, {{6, 116, 116}});
    pago(7, 116, {{7, 116, 116}});
    pago(8, 50, {});
    const std::map<int, QString> casos = {
        {6, QStringLiteral(
                "No se puede facturar el pago, por que la Nota: 6 no se encuentra facturada. Gracias!")},
        {7, QStringLiteral(
                "No se puede facturar el pago, por que la factura A7 se emitió en una sola exhibición "
                "(PUE). Gracias!")},
        {8, QStringLiteral("No se puede facturar el pago, por que no abonó a ninguna nota. Gracias!")}};
    for (const auto& [idPago, mensaje] : casos) {
        try {
            LeeDocumentosRelacionados(*ctx, idPago);
            ADD_FAILURE() << "payment " << idPago << " was accepted";
        } catch (const EFactura& e) {
            EXPECT_EQ(e.Mensaje, mensaje);
        }
    }
}

QUVO_MOTORES(PagosPrueba);

namespace {

// The document inside a stamping request, unescaped.
QByteArray documentoEnviado(const std::string& cuerpo) {
    const auto i = cuerpo.find("<cadenaXML>"), f = cuerpo.find("</cadenaXML>");
    QString x = QString::fromStdString(cuerpo.substr(i + 11, f - i - 11));
    x.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#10;"), QStringLiteral("\n"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return x.toUtf8();
}

std::string escapado(const QByteArray& xml) {
    QString s = QString::fromUtf8(xml);
    s.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
    return s.toStdString();
}

// A plain SMTP peer on loopback: keeps each mail's data, or refuses every recipient.
class CorreoFalso : public QTcpServer {
public:
    CorreoFalso() { listen(QHostAddress::LocalHost); }
    QList<QByteArray> correos;
    bool rechazar = false;

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* s = new QTcpSocket(this);
        s->setSocketDescriptor(descriptor);
        auto datos = std::make_shared<std::optional<QByteArray>>();
        connect(s, &QTcpSocket::readyRead, s, [this, s, datos] {
            while (s->canReadLine()) {
                const QByteArray linea = s->readLine();
                if (*datos) {
                    if (linea == ".\r\n") {
                        correos << **datos;
                        datos->reset();
                        s->write("250 ok\r\n");
                    } else {
                        **datos += linea;
                    }
                    continue;
                }
                const QByteArray verbo = linea.left(4).toUpper();
                if (verbo == "EHLO" || verbo == "HELO")
                    s->write("250 falso\r\n");
                else if (verbo == "RCPT" && rechazar)
                    s->write("550 no existe\r\n");
                else if (verbo == "DATA") {
                    *datos = QByteArray();
                    s->write("354 adelante\r\n");
                } else if (verbo == "QUIT") {
                    s->write("221 adios\r\n");
                    s->disconnectFromHost();
                } else
                    s->write("250 ok\r\n");
            }
        });
        s->write("220 falso\r\n");
    }
};

const QString kUUIDRecibo = QStringLiteral("BBBBBBBB-0000-4000-8000-000000000016");

} // namespace

// The whole issue against the fake provider on loopback, with no window.
class EmisionPagosPrueba : public PagosPrueba {
protected:
    ScriptedDialogs dialogos;
    SalidaFalsa salida;
    AutoridadPrueba autoridad;
    std::unique_ptr<ServidorFalso> proveedor;
    QByteArray enviado;
    bool rechazar = false;

    void SetUp() override {
        PagosPrueba::SetUp();
        proveedor = std::make_unique<ServidorFalso>(autoridad);
        proveedor->responder = [this](const PeticionFalsa& p) {
            enviado = documentoEnviado(p.cuerpo);
            if (rechazar)
                return RespuestaFalsa(200, respuestaSoap("TimbrarCFDI",
                                                         "<a:CodigoRespuesta>301</a:CodigoRespuesta>"
                                                         "<a:MensajeError>XML mal formado</a:MensajeError>"
                                                         "<a:OperacionExitosa>false</a:OperacionExitosa>"));
            return RespuestaFalsa(
                200, respuestaSoap("TimbrarCFDI",
                                   "<a:CodigoRespuesta>200</a:CodigoRespuesta><a:OperacionExitosa>"
                                   "true</a:OperacionExitosa><a:XMLResultado>" +
                                       escapado(timbra(enviado, kUUIDRecibo)) + "</a:XMLResultado>"));
        };
        ctx->Configuracion->GuardarConf(ajustes_timbrado::kDireccionFEL, proveedor->url(), QVGlobal);
        sql(QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = 15 WHERE Id = 29"));
        sql(QStringLiteral("UPDATE Tbl_App_Consecutivos2 SET Consecutivo = 40 WHERE Id = 30"));
        nota(1, {{1, 1000}}, QStringLiteral("99-Por definir"), true);
        factura(QStringLiteral("A"), 1, {1});
        pago(1, 1160, {{1, 1160, 1160}});
    }
    void TearDown() override {
        proveedor.reset();
        PagosPrueba::TearDown();
    }
    int contador() {
        return valor(QStringLiteral("SELECT Consecutivo FROM Tbl_App_Consecutivos2 WHERE Id = 29")).toInt();
    }
    int recibos() { return valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosCFDIPagos")).toInt(); }
};

TEST_P(EmisionPagosPrueba, EmiteSinVentanaGuardaRegistrosYArchivos) {
    AvanceAnotado avance;
    TEmisionPagos emision(*ctx, &avance);
    emision.ArchivoCA = autoridad.ca();
    const TResultadoPagos r = emision.Emitir({1, QStringLiteral("Pago de noviembre")});
    ASSERT_TRUE(r.Timbrado) << r.Mensaje.toStdString();
    EXPECT_EQ(r.Folio, QStringLiteral("16P"));
    EXPECT_EQ(r.UUID, kUUIDRecibo);
    EXPECT_EQ(r.Cliente, kCliente);
    EXPECT_EQ(r.Aviso, QString());
    EXPECT_EQ(contador(), 16);
    // Nothing was shown: the caller decides what to show.
    EXPECT_TRUE(dialogos.shown.isEmpty()) << dialogos.shown.join(u'\n').toStdString();
    EXPECT_TRUE(salida.vistas.empty());
    // The steps were reported, the panel sent away once the stamp came back.
    EXPECT_EQ(avance.pasos.first(), QStringLiteral("Inicio Timbrando CFDi +"));
    EXPECT_TRUE(avance.pasos.contains(QStringLiteral("Enviando XML para timbrado...")));
    EXPECT_EQ(avance.pasos.filter(QStringLiteral("! ")), QStringList());
    EXPECT_EQ(avance.pasos.last(), QStringLiteral("Fin"));

    // The records, each pointing at the others.
    EXPECT_EQ(erroresEsquema(enviado), QString());
    const auto cfdi = platform::db::first(
        ctx->cnn,
        QStringLiteral("SELECT UUID, Comentario, UsoCFDI, CFDI FROM Tbl_App_CFDIs WHERE Folio = '16P'"));
    ASSERT_TRUE(cfdi);
    EXPECT_EQ(cfdi->value(0).toString(), kUUIDRecibo);
    EXPECT_EQ(cfdi->value(1).toString(), QStringLiteral("Pago de noviembre"));
    EXPECT_EQ(cfdi->value(2).toString(), QStringLiteral("CP01"));
    EXPECT_EQ(recibos(), 1);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexCFDIPagos K JOIN Tbl_App_SaldosCFDIPagos A "
                             "ON A.Id = K.Saldo WHERE A.Folio = '16P'"))
            .toInt(),
        1);
    EXPECT_EQ(valor(QStringLiteral("SELECT Factura FROM Tbl_App_SaldosCredito WHERE Id = 1")).toString(),
              QStringLiteral("16P"));

    // The files: the stamped XML as stored, valid; the QR picture; the PDF from the stored records.
    EXPECT_TRUE(r.ArchivoXml.endsWith(QStringLiteral("XML/16P_") + kUUIDRecibo + QStringLiteral(".xml")));
    QFile xml(r.ArchivoXml);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QByteArray guardado = xml.readAll();
    EXPECT_TRUE(guardado.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    EXPECT_FALSE(guardado.contains('\n'));
    EXPECT_EQ(erroresEsquema(guardado), QString());
    EXPECT_EQ(QString::fromUtf8(guardado).section(QStringLiteral("?>"), 1),
              cfdi->value(3).toString().remove(u'\n').remove(u'\r').section(QStringLiteral("?>"), -1));
    EXPECT_TRUE(r.ArchivoQR.endsWith(QStringLiteral("CBBs/") + kUUIDRecibo + QStringLiteral(".bmp")));
    EXPECT_FALSE(QImage(r.ArchivoQR).isNull());
    EXPECT_TRUE(r.ArchivoPdf.endsWith(QStringLiteral("XML/16P_") + kUUIDRecibo + QStringLiteral(".pdf")));
    QFile pdf(r.ArchivoPdf);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

// Whatever keeps a receipt from being stamped leaves no record and costs no number.
TEST_P(EmisionPagosPrueba, SinTimbreNadaSeGuardaYElFolioVuelve) {
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        int idPago;
        QString mensaje;
        platform::ui::Icon icono;
    };
    const std::vector<Caso> casos = {
        {"nada elegido", [] {}, 0, QStringLiteral("Por favor selecciona un pago para facturar, gracias!"),
         platform::ui::Icon::Information},
        {"pago inexistente", [] {}, 99, {}, platform::ui::Icon::Warning},
        {"certificado ausente", [this] { configuracion(147, QStringLiteral("/no/existe.cer")); }, 1,
         QStringLiteral(
             "Hay un problema con la ubicación del certificado, por favor revisa la configuración de "
             "facturación, gracias!"),
         platform::ui::Icon::Warning},
        {"rechazado por el proveedor",
         [this] {
             configuracion(147, cer.cer);
             rechazar = true;
         },
         1, QStringLiteral("Problema con XML Timbrado: "), platform::ui::Icon::Error},
    };
    for (const Caso& c : casos) {
        c.preparar();
        AvanceAnotado avance;
        TEmisionPagos emision(*ctx, &avance);
        emision.ArchivoCA = autoridad.ca();
        const TResultadoPagos r = emision.Emitir({c.idPago, {}});
        EXPECT_FALSE(r.Timbrado) << c.nombre;
        if (!c.mensaje.isEmpty())
            EXPECT_EQ(r.Mensaje, c.mensaje) << c.nombre;
        else
            EXPECT_FALSE(r.Mensaje.isEmpty()) << c.nombre;
        EXPECT_EQ(r.Icono, c.icono) << c.nombre;
        EXPECT_EQ(r.Folio, QString()) << c.nombre;
        EXPECT_EQ(contador(), 15) << c.nombre;
        EXPECT_EQ(recibos(), 0) << c.nombre;
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CFDIs WHERE Folio = '16P'")).toInt(), 0)
            << c.nombre;
        // A panel brought up is always sent away.
        EXPECT_TRUE(avance.pasos.isEmpty() || avance.pasos.contains(QStringLiteral("Fin"))) << c.nombre;
    }
    EXPECT_TRUE(dialogos.shown.isEmpty());
}

TEST_P(EmisionPagosPrueba, UnDatoFiscalEnBlancoSeRechazaAntesDeTomarElNumero) {
    for (const DatoEnBlanco& d : datosEnBlanco()) {
        SCOPED_TRACE(d.nombre);
        restauraDatosFiscales();
        d.borra(*this);
        enviado.clear();
        AvanceAnotado avance;
        TEmisionPagos emision(*ctx, &avance);
        emision.ArchivoCA = autoridad.ca();
        const TResultadoPagos r = emision.Emitir({1, {}});
        EXPECT_FALSE(r.Timbrado);
        EXPECT_EQ(r.Mensaje, d.mensaje);
        EXPECT_EQ(r.Icono, platform::ui::Icon::Warning);
        EXPECT_EQ(r.Folio, QString());
        EXPECT_EQ(contador(), 15);
        EXPECT_TRUE(enviado.isEmpty());
        EXPECT_TRUE(avance.pasos.isEmpty() || avance.pasos.contains(QStringLiteral("Fin")));
    }
    restauraDatosFiscales();
    TEmisionPagos emision(*ctx);
    emision.ArchivoCA = autoridad.ca();
    const TResultadoPagos r = emision.Emitir({1, {}});
    EXPECT_TRUE(r.Timbrado) << r.Mensaje.toStdString();
}

QUVO_MOTORES(EmisionPagosPrueba);

// The window's side of the issue: what it shows, mails and previews.
class TimbradoPagosPrueba : public EmisionPagosPrueba {
protected:
    std::unique_ptr<TFrmTimbrado> ventana;

    void SetUp() override {
        EmisionPagosPrueba::SetUp();
        ventana = std::make_unique<TFrmTimbrado>(*ctx, nullptr);
        ventana->ArchivoCA = autoridad.ca();
    }
    void TearDown() override {
        ventana.reset();
        EmisionPagosPrueba::TearDown();
    }
};

TEST_P(TimbradoPagosPrueba, TimbraGuardaYMuestraElRecibo) {
    ctx->ConfCorreoAut = QStringLiteral("0");
    const TResultadoPagos r = TimbradoFelPagos(*ctx, 1, QStringLiteral("Pago de noviembre"), ventana.get());
    ASSERT_TRUE(r.Timbrado) << dialogos.messages().join(u'\n').toStdString();
    EXPECT_EQ(r.Folio, QStringLiteral("16P"));
    EXPECT_EQ(contador(), 16);
    EXPECT_EQ(dialogos.messages(), QStringList());
    // What was sent is a valid receipt.
    EXPECT_EQ(erroresEsquema(enviado), QString());

    const auto cfdi = platform::db::first(
        ctx->cnn, QStringLiteral(
                      "SELECT UsoCFDI, VersionTimbrado, CadenaOriginalTimbre, Comentario, NoOperacion, UUID, "
                      "CFDI FROM Tbl_App_CFDIs WHERE Folio = '16P'"));
    ASSERT_TRUE(cfdi);
    EXPECT_EQ(cfdi->value(0).toString(), QStringLiteral("CP01"));
    EXPECT_EQ(cfdi->value(1).toString(), QStringLiteral("1.1"));
    EXPECT_TRUE(cfdi->value(2).toString().startsWith(QStringLiteral("||1.1|") + kUUIDRecibo +
                                                     QStringLiteral("|2026-12-01T10:31:02|")));
    EXPECT_EQ(cfdi->value(3).toString(), QStringLiteral("Pago de noviembre"));
    EXPECT_EQ(cfdi->value(4).toString(), QStringLiteral("OP-1"));
    EXPECT_EQ(cfdi->value(5).toString(), kUUIDRecibo);
    EXPECT_EQ(valor(QStringLiteral("SELECT Id FROM Tbl_App_SaldosCFDIPagos WHERE Folio = '16P'")).toInt(),
              40);
    const auto linea = platform::db::first(
        ctx->cnn, QStringLiteral("SELECT Saldo, FormaDePagoP, ImpPago, MetodoDePagoDR, NumParcialidad FROM "
                                 "Tbl_App_KardexCFDIPagos"));
    ASSERT_TRUE(linea);
    EXPECT_EQ(linea->value(0).toInt(), 40);
    EXPECT_EQ(linea->value(1).toString(), QStringLiteral("03-Transferencia electrónica de fondos"));
    EXPECT_EQ(linea->value(2).toString(), QStringLiteral("1160.00"));
    EXPECT_EQ(linea->value(3).toString(), QStringLiteral("PPD"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Factura FROM Tbl_App_SaldosCredito WHERE Id = 1")).toString(),
              QStringLiteral("16P"));

    QFile xml(r.ArchivoXml);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    EXPECT_TRUE(xml.readAll().contains(kUUIDRecibo.toUtf8()));
    EXPECT_TRUE(r.ArchivoXml.endsWith(QStringLiteral("XML/16P_") + kUUIDRecibo + QStringLiteral(".xml")));
    EXPECT_TRUE(QFile::exists(r.ArchivoPdf));
    EXPECT_TRUE(QFile::exists(ctx->RutaServerArchivos + QStringLiteral("/CBBs/") + kUUIDRecibo +
                              QStringLiteral(".bmp")));
    ASSERT_EQ(salida.vistas.size(), 1u);

    // A payment with its receipt is not issued again.
    EXPECT_FALSE(TimbradoFelPagos(*ctx, 1, {}, ventana.get()).Timbrado);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("El pago ya tiene el comprobante 16P. Gracias!"));
    EXPECT_EQ(contador(), 16);
}

TEST_P(TimbradoPagosPrueba, SinTimbreOSinCertificadoElFolioNoSeGasta) {
    // Refused by the provider: no rows, and the number goes back.
    rechazar = true;
    TResultadoPagos r = TimbradoFelPagos(*ctx, 1, {}, ventana.get());
    EXPECT_FALSE(r.Timbrado);
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Problema con XML Timbrado: "));
    EXPECT_EQ(contador(), 15);
    EXPECT_EQ(recibos(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT Factura FROM Tbl_App_SaldosCredito WHERE Id = 1")).toString(),
              QStringLiteral("0"));

    // A certificate that cannot be loaded is found before any number is taken.
    configuracion(147, QStringLiteral("/no/existe.cer"));
    rechazar = false;
    r = TimbradoFelPagos(*ctx, 1, {}, ventana.get());
    EXPECT_FALSE(r.Timbrado);
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral("Hay un problema con la ubicación del certificado, por favor "
                             "revisa la configuración de facturación, gracias!"));
    EXPECT_EQ(contador(), 15);
    EXPECT_TRUE(salida.vistas.empty());

    // Nothing chosen.
    TimbradoFelPagos(*ctx, 0, {}, ventana.get());
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("Por favor selecciona un pago para facturar, gracias!"));
}

TEST_P(TimbradoPagosPrueba, CorreoAutomaticoSinConfiguracionSeAvisaYNoFalla) {
    ctx->ConfCorreoAut = QStringLiteral("1");
    ctx->ConfSMTPServer.clear();
    const TResultadoPagos r = TimbradoFelPagos(*ctx, 1, {}, ventana.get());
    EXPECT_TRUE(r.Timbrado);
    EXPECT_EQ(
        dialogos.messages(),
        QStringList{QStringLiteral("No se envió el comprobante de pago por correo: falta la configuración de "
                                   "correo electrónico.")});
    EXPECT_EQ(salida.vistas.size(), 1u);
}

TEST_P(TimbradoPagosPrueba, CorreoAutomaticoEnviadoORechazado) {
    CorreoFalso servidor;
    ctx->ConfCorreoAut = QStringLiteral("1");
    ctx->ConfSMTPServer = QStringLiteral("127.0.0.1");
    ctx->ConfSMTPPuerto = QString::number(servidor.serverPort());
    ctx->ConfCuenta = QStringLiteral("facturas@tienda.example");
    ctx->ConfSMPTUser.clear();
    ctx->ConfUsarTLS = QStringLiteral("0");
    sql(QStringLiteral("UPDATE Tbl_App_Clientes SET Correo = 'cliente@correo.example' WHERE Id = :id"),
        {{QStringLiteral("id"), kCliente}});
    TResultadoPagos r = TimbradoFelPagos(*ctx, 1, {}, ventana.get());
    ASSERT_TRUE(r.Timbrado);
    ASSERT_EQ(servidor.correos.size(), 1);
    EXPECT_EQ(dialogos.messages(), QStringList());
    const QByteArray correo = servidor.correos.front();
    EXPECT_TRUE(correo.contains("Factura: 16P"));
    EXPECT_TRUE(correo.contains(("16P_" + kUUIDRecibo + QStringLiteral(".pdf")).toUtf8()));
    EXPECT_TRUE(correo.contains(("16P_" + kUUIDRecibo + QStringLiteral(".xml")).toUtf8()));
    // The preview shows the stored receipt.
    ASSERT_EQ(salida.vistas.size(), 1u);
    const QString hoja = platform::report::reportText(salida.vistas.front());
    EXPECT_TRUE(hoja.contains(kUUIDRecibo));
    EXPECT_TRUE(hoja.contains(QStringLiteral("16P")));

    // A refused mail leaves the receipt stored and says so.
    servidor.rechazar = true;
    nota(2, {{1, 100}}, QStringLiteral("99-Por definir"), true);
    factura(QStringLiteral("A"), 2, {2});
    pago(2, 116, {{2, 116, 116}});
    r = TimbradoFelPagos(*ctx, 2, {}, ventana.get());
    EXPECT_TRUE(r.Timbrado);
    EXPECT_EQ(r.Folio, QStringLiteral("17P"));
    EXPECT_EQ(
        dialogos.lastMessage(),
        QStringLiteral("No se pudo enviar el correo electrónico automáticamente, favor de checar su "
                       "configuraciónde correo electrónico o consulte su proveedor de correo electrónico"));
}

TEST(TextoQRPagos, ElDelComprobanteConTotalCero) {
    TEncabezadoPagos e;
    e.EmisorRfc = QStringLiteral("EKU9003173C9");
    e.ReceptorRfc = QStringLiteral("CACX7605101P8");
    EXPECT_EQ(TextoQRPagos(e, kUUIDRecibo, QStringLiteral("ABCDEFGHIJ12345678==")),
              QStringLiteral("https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx?id=") +
                  kUUIDRecibo + QStringLiteral("&re=EKU9003173C9&rr=CACX7605101P8&tt=0&fe=345678=="));
}

QUVO_MOTORES(TimbradoPagosPrueba);

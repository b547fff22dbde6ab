/*
 * Tests how the invoicing window reprints, saves, mails, cancels and previews invoices when two
 * series share a folio or two document versions coexist. The fixture fills an installation, points
 * it at a fake provider and a fake mail server on this machine, and freezes the clock. Most tests
 * first store notes or issue invoices, then open the window, select an entry or type notes, and
 * trigger an action. Reports shown by the window land in a list on the fixture, while requests,
 * mails and database rows are read back from the fakes and the tables. The window has to be open
 * before its report callback can be hooked, and answers to prompts have to be queued before the
 * action that asks.
 */
#include "CertificadoPrueba.h"
#include "Factura32Prueba.h"
#include "FacturaPrueba.h"
#include "ImpresoCfdi.h"
#include "ProveedorFalso.h"
#include "invoicing/ConfigFactura.h"
#include "invoicing/ConfiguracionId.h"
#include "invoicing/EmiteFactura.h"
#include "invoicing/FacElectronica.h"
#include "invoicing/FrmCancelacionFactura.h"
#include "invoicing/FrmFacturacion.h"
#include "invoicing/FrmTimbrado.h"
#include "invoicing/RegistrarFacturacion.h"
#include "invoicing/ReimpresionFactura.h"
#include "invoicing/Timbrado.h"
#include "invoicing/TimbradoFel.h"
#include "platform/core/Clock.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "shell/Impresion.h"
#include "shell/Instalacion.h"
#include "shell/Sistema.h"
#include "support/Filas.h"
#include "support/Principal.h"
#include "support/SmtpFalso.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace prueba;

// Two customers with their tax data, addresses and mail.
struct ClientePrueba {
    // The remote mail test writes kXochilt's id as a literal 5 in its SQL, so changing one means
    // changing the other.
    int id;
    // SetUp and the tests convert most of these with fromLatin1, so keep them plain ASCII: an
    // accented letter saved as UTF-8 would turn into two characters. Accented values elsewhere go
    // through fromUtf8 for that reason.
    const char *nombre, *razon, *rfc, *correo;
};
inline constexpr ClientePrueba kXochilt{5, "Xochilt Casas", "XOCHILT CASAS CHAVEZ", "CACX7605101P8",
                                        "xochilt@cliente.mx"};
inline constexpr ClientePrueba kBerenice{6, "Berenice Ximo", "BERENICE XIMO QUEZADA", "XIQB891116QE4",
                                         "berenice@cliente.mx"};

// An installation that invoices in 4.0 and in 3.2, with invoices stored through the issue itself;
// the invoicing window is driven as a user does, its reports caught instead of shown.
class FacturasPorSerie : public PrincipalPrueba {
protected:
    FacturasPorSerie() : PrincipalPrueba(RegistrarFacturacion) {}
    // Made once for the run: making a key pair is slow.
    static const CertificadoPrueba& certificado() {
        // Static because a QTemporaryDir removes its directory when destroyed; a plain local would
        // delete it on return. It is declared before the certificate because creaCertificado needs
        // the path.
        static const QTemporaryDir dir;
        static const CertificadoPrueba cer = creaCertificado(dir.path());
        return cer;
    }

    // One report the window asked to show: the template it chose and the data it passed.
    struct Mostrado {
        QString plantilla;
        platform::report::ReportData datos;
        QString campo(const char* dataset, const char* nombre, int fila = 0) const {
            const auto* d = datos.dataset(QString::fromLatin1(dataset));
            return d && fila < d->rowCount() ? d->value(fila, QString::fromLatin1(nombre)).toString()
                                             : QStringLiteral("<sin fila>");
        }
        // Returns -1 for a missing dataset, which keeps it apart from a dataset that exists with 0
        // rows.
        int filas(const char* dataset) const {
            const auto* d = datos.dataset(QString::fromLatin1(dataset));
            return d ? d->rowCount() : -1;
        }
    };
    // Grows with each report shown, so tests that trigger several clear it first; a size of 1 then
    // means that the last action showed exactly one report.
    std::vector<Mostrado> mostrados;
    AutoridadPrueba autoridad;
    // Built in SetUp from autoridad, and therefore declared after it, so that it would also be
    // destroyed first.
    std::unique_ptr<ServidorFalso> proveedor;
    SmtpFalso smtp;

    void SetUp() override {
        PrincipalPrueba::SetUp();
        // Fixes the time so that dates are repeatable. emitir moves it on by a minute per invoice:
        // the first is issued at 10:31 and the second at 10:32.
        platform::Clock::set(QDateTime(QDate(2026, 12, 1), QTime(10, 30, 0)));
        InstalarPlantillasDeFabrica(p->RutaInstalacion);
        const CertificadoPrueba& cer = certificado();
        // Each pair is a configuration id and the text stored under it; 147 to 149 take the three
        // fields of the shared test certificate.
        const std::pair<int, QString> datos[] = {{147, cer.cer},
                                                 {148, cer.key},
                                                 {149, cer.clave},
                                                 {15, QStringLiteral("ESCUELA KEMPER URGATE")},
                                                 {16, QStringLiteral("EKU9003173C9")},
                                                 {146, QStringLiteral("601 General de Ley Personas Morales")},
                                                 {3, QString::fromUtf8("Av. Juárez")},
                                                 {4, QStringLiteral("120")},
                                                 {141, QStringLiteral("Centro")},
                                                 {142, QStringLiteral("Centro")},
                                                 {143, QString::fromUtf8("Querétaro")},
                                                 {145, QString::fromUtf8("Querétaro")},
                                                 {144, QStringLiteral("76000")},
                                                 {9, QString::fromUtf8("Querétaro, Querétaro")},
                                                 {71, QStringLiteral("EKU9003173C9")},
                                                 {72, QStringLiteral("demo")},
                                                 {73, QStringLiteral("clave-fel")}};
        for (const auto& [id, v] : datos)
            GuardaConfiguracionId(*p, id, v);
        // The expected totals rest on this rate: 100 becomes 116, 250 becomes 290, and both notes
        // together 406.
        p->ConfIVA = 16;
        p->ConfSuc_Calle.clear();
        // The 3.2 preview test expects to find 40 here at the end, as proof that a preview takes
        // no number. emitir overwrites both columns for its own invoice.
        sql(QStringLiteral("UPDATE Tbl_App_Consecutivos SET FacturaConsecutivo = 40, FacturaSerie = 'A'"));
        insertarProducto(p->cnn, 1, {{QStringLiteral("UnidadSAT"), QStringLiteral("H87")}});
        for (const ClientePrueba& c : {kXochilt, kBerenice})
            insertarCliente(p->cnn, c.id,
                            {{QStringLiteral("Nombre"), QString::fromLatin1(c.nombre)},
                             {QStringLiteral("RazonSocial"), QString::fromLatin1(c.razon)},
                             {QStringLiteral("RFC"), QString::fromLatin1(c.rfc)},
                             {QStringLiteral("CP"), QStringLiteral("10740")},
                             {QStringLiteral("Correo"), QString::fromLatin1(c.correo)},
                             {QStringLiteral("Direccion"), QStringLiteral("Reforma")},
                             {QStringLiteral("Numeroext"), QStringLiteral("5")},
                             {QStringLiteral("Colonia"), QString::fromUtf8("Juárez")},
                             {QStringLiteral("Ciudad"), QString::fromUtf8("Cuauhtémoc")},
                             {QStringLiteral("Estado"), QStringLiteral("CDMX")},
                             {QStringLiteral("RegimenFiscal"),
                              QString::fromUtf8("612 Personas Físicas con Actividades Empresariales")}});
        modo40(true);

        // The server has to exist before its address can be stored. Both settings lead to this one
        // server, so peticiones() holds stamping and cancellation requests alike.
        proveedor = std::make_unique<ServidorFalso>(autoridad);
        p->Configuracion->GuardarConf(ajustes_timbrado::kDireccionFEL, proveedor->url(), QVGlobal);
        p->Configuracion->GuardarConf(ajustes_timbrado::kNubeCancelacion,
                                      proveedor->url(QStringLiteral("/default/CancelacionesFacturacionQUVO")),
                                      QVGlobal);
        p->ConfLlave = QStringLiteral("LIC-1");
        // The fake server's certificate comes from this authority, so the client has to be told to
        // accept it. abrir does the same for the invoicing window.
        FrmTimbrado->ArchivoCA = autoridad.ca();

        p->ConfCorreoAut = QStringLiteral("0");
        p->ConfCuenta = QStringLiteral("facturas@tienda.mx");
        p->ConfCuentacopia.clear();
        p->ConfSMTPServer = QStringLiteral("127.0.0.1");
        // The fake mail server supplies its own port, so it is read here rather than written as a
        // constant.
        p->ConfSMTPPuerto = QString::number(smtp.puerto());
        p->ConfMensajeSiempre = QStringLiteral("0");
        p->ConfUsarTLS = QStringLiteral("0");
    }
    void TearDown() override {
        // The window goes first: its MostrarReporte callback captures this fixture, and its
        // settings point at the server that is reset next. The base TearDown comes last because it
        // belongs to what all of these were built on.
        if (FrmFacturacion)
            delete FrmFacturacion.data();
        proveedor.reset();
        platform::Clock::set({});
        PrincipalPrueba::TearDown();
    }
    // The text a template prints from the data.
    QString impreso(const QString& plantilla, const platform::report::ReportData& datos) {
        // Lays the data out on the installed template and extracts the resulting text, so a test
        // can compare what would be on paper and not just the datasets.
        platform::report::Report rep(TImpresion(*p).RutaPlantilla(plantilla));
        rep.data() = datos;
        return platform::report::reportText(rep.prepare());
    }
    // Changes only the stored mode. ConfTipoFactura and the version passed to emitir are set apart
    // from it, which lets a test reprint a 3.2 invoice while the shop is in 4.0.
    void modo40(bool activo) {
        p->Configuracion->ConfFacturacion33.SetDat(1, activo ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // Issues the invoice of note `nota` (one line at `precio` before IVA) for `cliente` in series
    // `serie`, the counter set so its folio is 41 unless `folio` says otherwise, stamped with
    // `uuid` through the issue of `version`.
    void emitir(const QString& serie, int nota, double precio, const ClientePrueba& cliente,
                const QString& uuid, std::shared_ptr<const TVersionFactura> version = Version40(),
                int folio = 41) {
        // The issue takes the number after the counter, so the counter is set one lower: 40 for
        // folio 41. Setting it on each call is what lets series A and B both hold a folio 41.
        sql(QStringLiteral("UPDATE Tbl_App_Consecutivos SET FacturaConsecutivo = :n, FacturaSerie = :s"),
            {{QStringLiteral("n"), folio - 1}, {QStringLiteral("s"), serie}});
        notaDeVenta(p->cnn, nota, precio, cliente.id);
        // Each invoice a minute after the last, as a shop issues them.
        platform::Clock::set(platform::Clock::now().addSecs(60));
        // Has to be worked out before the next line moves version away, since the pointer is empty
        // afterwards.
        const bool es32 = version == Version32();
        TEmisionFactura e(*p, nullptr, std::move(version));
        // Takes the place of the provider's stamping: the document comes back stamped with the
        // uuid chosen by the test, in the form its version needs. The captures are by value, so
        // the callback does not depend on emitir's variables.
        e.Timbrar = [uuid, es32](const QString&, const QString&, const QByteArray& xml) {
            return QString::fromUtf8(es32 ? timbra32(xml, uuid) : FacturaPrueba::timbra(xml, uuid));
        };
        TSolicitudFactura s;
        s.Notas = {nota};
        s.Cliente = cliente.id;
        s.UsoCFDI = QStringLiteral("G03");
        const TResultadoEmision r = e.Emitir(s);
        // A fatal gtest assertion needs a function that returns void, and it ends this helper, not
        // the test that called it.
        ASSERT_EQ(static_cast<int>(r.Fin), static_cast<int>(TFinEmision::Emitida)) << r.Mensaje.toStdString();
        // Confirms the counter arithmetic above, for example "A" with 41 giving "A41".
        ASSERT_EQ(r.Folio.Referencia(), serie + QString::number(folio));
    }

    // Opens the window through its menu action and hooks it for the test. Callers have to check
    // the result, because it is null when the action did not open a window.
    TFrmFacturacion* abrir() {
        mostrarSinMenu();
        ejecutar("AcFacturacion");
        TFrmFacturacion* v = FrmFacturacion;
        if (!v)
            return nullptr;
        v->ArchivoCA = autoridad.ca();
        // Replaces the display of reports with a record of them, so no preview window opens and
        // the test can inspect template and data.
        v->MostrarReporte = [this](const QString& plantilla, const platform::report::ReportData& d) {
            mostrados.push_back({plantilla, d});
        };
        return v;
    }
    // Selects the invoices-list entry of the invoice that holds note `nota`, as the user finds it;
    // the entry's text, or empty when there is none.
    static QString elegir(TFrmFacturacion* v, int nota) {
        // Reloads the list first, so changes made to the tables since the window opened are seen.
        // The match includes the text just before the number, so note 7 does not match an entry
        // for 17, and an invoice holding several notes is not found. The row stays selected, which
        // is what the actions triggered afterwards work on.
        v->ListaFacturas(0);
        for (int i = 0; i < v->LstFacturas->count(); ++i)
            if (v->LstFacturas->item(i)->text().endsWith(QStringLiteral(" que contiene las notas: ") +
                                                         QString::number(nota))) {
                v->LstFacturas->setCurrentRow(i);
                return v->LstFacturas->item(i)->text();
            }
        return {};
    }
    // Runs `accion`, which shows the cancellation dialog modally; chooses motive "02" and accepts.
    static void cancelar(const std::function<void()>& accion) {
        // The action blocks while the dialog is open, so the dialog has to be handled from inside
        // its own event loop. A zero, single-shot timer started beforehand fires once that loop
        // runs.
        QTimer vigia;
        vigia.setSingleShot(true);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            TFrmCancelacionFactura* d = FrmCancelacionFactura;
            // If the action ended in some other dialog or in none, there is nothing to accept here
            // and the test's own checks report it.
            if (!d || !d->isVisible())
                return;
            d->ComboBox1->setCurrentIndex(1);
            d->Button2->click();
            // When accepting did not close the dialog, it is rejected so that the action returns;
            // otherwise the test would hang.
            if (d->isVisible())
                d->reject();
        });
        vigia.start(0);
        accion();
        // Covers an action that never ran an event loop, which leaves the timer still pending.
        vigia.stop();
    }
};

namespace {

const QString kUUIDA = QStringLiteral("AAAAAAAA-0000-4000-8000-000000000041");
const QString kUUIDB = QStringLiteral("BBBBBBBB-0000-4000-8000-000000000041");

// What each of two invoices sharing folio 41 holds: series A for Xochilt (100.00 + IVA), series B,
// issued after it, for Berenice (250.00 + IVA).
struct EsperadaPrueba {
    const char* serie;
    int nota;
    ClientePrueba cliente;
    const QString& uuid;
    // Kept as text because it is used in two ways: converted to a number for the printed total,
    // and matched literally as "TOTAL":"116" in the cancellation request. Writing it as 116.00
    // would break the second use.
    const char* total;
    // The line amount before IVA, so 100 goes with a total of 116 and 250 with 290.
    double importe;
};
const EsperadaPrueba kEsperadas[] = {{"A", 7, kXochilt, kUUIDA, "116", 100},
                                     {"B", 8, kBerenice, kUUIDB, "290", 250}};

} // namespace

TEST_P(FacturasPorSerie, ReimpresionXmlYCorreoLleganALaFacturaDeSuSerie) {
    // Both invoices are issued before anything is looked up, so each lookup faces another invoice
    // with the same folio. A search by folio alone would return the wrong customer in one of the
    // two passes.
    emitir(QStringLiteral("A"), 7, 100, kXochilt, kUUIDA);
    emitir(QStringLiteral("B"), 8, 250, kBerenice, kUUIDB);
    TFrmFacturacion* v = abrir();
    ASSERT_NE(v, nullptr);
    for (const EsperadaPrueba& e : kEsperadas) {
        const QString serie = QString::fromLatin1(e.serie);
        SCOPED_TRACE(e.serie);
        // The entry names the series with the folio.
        EXPECT_TRUE(
            elegir(v, e.nota).startsWith(QStringLiteral("Factura: ") + serie + QStringLiteral("41 ")));

        mostrados.clear();
        v->AcReimprimirFactura->trigger();
        ASSERT_EQ(mostrados.size(), 1u);
        const Mostrado& m = mostrados.front();
        // CFDI33 is the template for the 4.0 invoices that emitir makes by default; 3.2 invoices
        // use the one called CFDi.
        EXPECT_EQ(m.plantilla, QStringLiteral("CFDI33"));
        EXPECT_EQ(m.campo("CFDI", "Serie"), serie);
        EXPECT_EQ(m.campo("CFDI", "UUID"), e.uuid);
        EXPECT_EQ(m.campo("CFDI", "NombreCliente"), QString::fromLatin1(e.cliente.nombre));
        EXPECT_DOUBLE_EQ(m.campo("CFDI", "Total").toDouble(), QString::fromLatin1(e.total).toDouble());
        ASSERT_EQ(m.filas("Conceptos"), 1);
        EXPECT_DOUBLE_EQ(
            m.datos.dataset(QStringLiteral("Conceptos"))->value(0, QStringLiteral("Importe")).toDouble(),
            e.importe);

        // One file per series, so the second pass cannot read what the first one saved.
        const QString destino = QDir(p->RutaInstalacion).filePath(serie + QStringLiteral(".xml"));
        // The save action asks for a file name, and the answer has to be waiting before the action
        // is triggered.
        dialogos.queueText(destino);
        v->AcGuardarXML->trigger();
        QFile xml(destino);
        ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
        const QByteArray guardado = xml.readAll();
        // The uuid and the customer's RFC differ between the two invoices, so finding both shows
        // that the document of the right series was saved.
        EXPECT_TRUE(guardado.contains(e.uuid.toUtf8()));
        EXPECT_TRUE(
            guardado.contains(QByteArray::fromStdString("Rfc=\"" + std::string(e.cliente.rfc) + "\"")));

        // The mail server keeps the messages of both passes, so the check is for one more than
        // before and not for a fixed number.
        const int correos = smtp.correos.size();
        v->ACReenviarCorreo->trigger();
        ASSERT_EQ(smtp.correos.size(), correos + 1) << dialogos.lastMessage().toStdString();
        // The recipient is compared in its angle-bracket form, and as a whole list, so an
        // additional recipient would fail the check.
        EXPECT_EQ(smtp.correos.back().para, QList<QByteArray>{QByteArray("<") + e.cliente.correo + '>'});
        // For series A the text sought is "A41_" followed by its uuid; the folio alone would not
        // tell the two mails apart.
        EXPECT_TRUE(smtp.correos.back().datos.contains((serie + QStringLiteral("41_") + e.uuid).toUtf8()));
    }
}

TEST_P(FacturasPorSerie, LaCancelacionLlevaElReceptorYElTotalDeSuSerie) {
    emitir(QStringLiteral("A"), 7, 100, kXochilt, kUUIDA);
    emitir(QStringLiteral("B"), 8, 250, kBerenice, kUUIDB);
    // Records kept without their document: receiver and total come from the invoice's rows.
    sql(QStringLiteral("UPDATE Tbl_App_CFDIs SET CFDI = ''"));
    proveedor->responder = [](const PeticionFalsa&) {
        return RespuestaFalsa(200, R"({"ok":true,"codigo":"201","message":"Cancelado"})", "application/json");
    };
    TFrmFacturacion* v = abrir();
    ASSERT_NE(v, nullptr);
    for (const EsperadaPrueba& e : kEsperadas) {
        const QString serie = QString::fromLatin1(e.serie);
        SCOPED_TRACE(e.serie);
        ASSERT_FALSE(elegir(v, e.nota).isEmpty());
        const size_t antes = proveedor->peticiones().size();
        cancelar([&] { v->BtnCancelarFactura->click(); });
        // Keeps the list alive: peticiones() returns a copy, and cuerpo below refers to a string
        // inside it.
        const auto peticiones = proveedor->peticiones();
        ASSERT_EQ(peticiones.size(), antes + 1) << dialogos.lastMessage().toStdString();
        const std::string& cuerpo = peticiones.back().cuerpo;
        EXPECT_NE(cuerpo.find("\"UUID\":\"" + e.uuid.toStdString() + "\""), std::string::npos) << cuerpo;
        // Matches the two fields side by side, for example "RFCR":"CACX7605101P8","TOTAL":"116",
        // so their order and the absence of spaces matter too.
        EXPECT_NE(
            cuerpo.find(std::string("\"RFCR\":\"") + e.cliente.rfc + "\",\"TOTAL\":\"" + e.total + "\""),
            std::string::npos)
            << cuerpo;
        // Only this series' note is freed.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos WHERE Factura = '41'")).toInt(),
                  serie == QLatin1String("A") ? 1 : 0);
    }
}

// Notes invoiced before they kept their series, and the invoice's rows without it: the entry
// names only the folio, and the user says which series.
TEST_P(FacturasPorSerie, UnFolioSinSeriePreguntaCualDeLasDos) {
    emitir(QStringLiteral("A"), 7, 100, kXochilt, kUUIDA);
    // These updates have no WHERE clause, so they have to run before series B is issued or B would
    // lose its series too. Tbl_App_CFDIs is left alone and still records series A for the folio.
    for (const char* tabla : {"Tbl_App_SaldosCFDI", "Tbl_App_KardexCFDI"})
        sql(QStringLiteral("UPDATE %1 SET Serie = NULL").arg(QLatin1String(tabla)));
    sql(QStringLiteral("UPDATE Tbl_App_Saldos SET SerieFactura = NULL"));
    emitir(QStringLiteral("B"), 8, 250, kBerenice, kUUIDB);
    TFrmFacturacion* v = abrir();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(elegir(v, 8).startsWith(QStringLiteral("Factura: B41 ")));
    // This selection comes last on purpose: it leaves the entry without a series selected, and the
    // whole loop below reprints that entry.
    ASSERT_TRUE(elegir(v, 7).startsWith(QStringLiteral("Factura: 41 ")));

    struct Caso {
        const char* nombre;
        std::optional<QString> respuesta; // none: the user cancels
        const char* cliente;              // what is printed; null: nothing
    };
    const Caso casos[] = {{"serie A", QStringLiteral("A"), kXochilt.nombre},
                          {"serie B", QStringLiteral("B"), kBerenice.nombre},
                          {"cancelado", std::nullopt, nullptr},
                          {"serie ajena", QStringLiteral("C"), nullptr}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        mostrados.clear();
        // Cleared so that the question has to be asked again in each case; a remembered answer
        // would fail the check below.
        dialogos.shown.clear();
        if (c.respuesta)
            dialogos.queueText(*c.respuesta);
        else
            dialogos.queueCancel();
        v->AcReimprimirFactura->trigger();
        EXPECT_TRUE(dialogos.shown.contains(
            QString::fromUtf8("La factura 41 existe en las series A, B. ¿De qué serie es?")))
            << dialogos.shown.join(u'\n').toStdString();
        // Cancelling and naming a series that does not hold the folio both end without a report.
        if (!c.cliente) {
            EXPECT_TRUE(mostrados.empty());
            continue;
        }
        ASSERT_EQ(mostrados.size(), 1u);
        EXPECT_EQ(mostrados[0].campo("CFDI", "NombreCliente"), QString::fromLatin1(c.cliente));
        EXPECT_EQ(mostrados[0].filas("Conceptos"), 1);
    }
    // Reads the message left by the final case, series "C", so that case has to stay last in
    // casos.
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("La serie no corresponde a la factura, gracias!"));
}

// A 3.2 invoice is printed on the 3.2 template and a 4.0 one on the 4.0 template, whichever
// mode the shop invoices in now.
TEST_P(FacturasPorSerie, CadaFacturaSeReimprimeConLaPlantillaDeSuVersion) {
    modo40(false);
    emitir(QStringLiteral("A"), 7, 100, kXochilt, kUUIDA, Version32());
    modo40(true);
    emitir(QStringLiteral("A"), 8, 250, kBerenice, kUUIDB, Version40(), 42);
    // Both invoices are tried in both modes. The expected template follows the invoice, CFDi for
    // A41 and CFDI33 for A42, and stays the same when the mode changes.
    const struct {
        bool cfdi40;
        const char* factura;
        int nota;
        const char* plantilla;
        const char* cliente;
    } casos[] = {{true, "A41", 7, "CFDi", kXochilt.nombre},
                 {true, "A42", 8, "CFDI33", kBerenice.nombre},
                 {false, "A41", 7, "CFDi", kXochilt.nombre},
                 {false, "A42", 8, "CFDI33", kBerenice.nombre}};
    TFrmFacturacion* v = abrir();
    ASSERT_NE(v, nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.factura) + (c.cfdi40 ? " en 4.0" : " en 3.2"));
        // The mode changes while the window is open, so a template chosen once at opening would
        // not go unnoticed.
        modo40(c.cfdi40);
        p->ConfTipoFactura = c.cfdi40 ? 5 : 3;
        ASSERT_FALSE(elegir(v, c.nota).isEmpty());
        mostrados.clear();
        v->AcReimprimirFactura->trigger();
        ASSERT_EQ(mostrados.size(), 1u);
        EXPECT_EQ(mostrados[0].plantilla, QString::fromLatin1(c.plantilla));
        EXPECT_EQ(mostrados[0].campo("CFDI", "NombreCliente"), QString::fromLatin1(c.cliente));
        EXPECT_EQ(mostrados[0].filas("Conceptos"), 1);
    }
}

// "CFDi Conexión Remota FEL": the provider that generated the invoice mails it again, to the
// customer's first address only, and the user hears how it went.
TEST_P(FacturasPorSerie, ElReenvioConConexionRemotaLoHaceElProveedor) {
    modo40(false);
    emitir(QStringLiteral("A"), 7, 100, kXochilt, kUUIDA, Version32());
    // Gives the customer a second address, so the checks below can show that the request carries
    // just the first. The 5 is kXochilt's id.
    sql(QStringLiteral("UPDATE Tbl_App_Clientes SET Correo2 = 'pagos@cliente.mx' WHERE Id = 5"));
    p->ConfTipoFactura = 3;
    // A second authority, which the window was not told to accept. A server with its certificate
    // makes the connection fail without having to switch the network off.
    AutoridadPrueba otra;
    ServidorFalso ajeno(otra);
    const struct {
        const char* nombre;
        std::string resultado; // of EnviarCFDI
        bool ajeno;            // the provider's certificate is not trusted
        QString mensaje;
    } casos[] = {
        {"enviada", "<OperacionExitosa>true</OperacionExitosa>", false,
         QStringLiteral("Factura enviada correctamente al correo: xochilt@cliente.mx")},
        {"rechazada",
         "<OperacionExitosa>false</OperacionExitosa><ErrorGeneral>Correo invalido</ErrorGeneral>"
         "<ErrorDetallado>12</ErrorDetallado>",
         false,
         QString::fromUtf8(
             "El envío de la factura al correo: xochilt@cliente.mx ha fallado, por las siguientes "
             "razones: Correo invalido, 12, Por favor corrige los datos y presiona el botón "
             "\"Enviar de Nuevo\", Gracias!")},
        {"sin conexion",
         {},
         true,
         QString::fromUtf8("Error de conexión con FEL, por favor verifica tu conexión a internet!")},
    };
    TFrmFacturacion* v = abrir();
    ASSERT_NE(v, nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Set again in each pass because it captures the current case by reference.
        proveedor->responder = [&](const PeticionFalsa&) {
            // The HTTP status is 200 for a refused mail as well; the outcome travels in
            // OperacionExitosa inside the envelope.
            return RespuestaFalsa(
                200, sobreSoap(R"(<EnviarCFDIResponse xmlns="http://tempuri.org/"><EnviarCFDIResult>)" +
                               c.resultado + "</EnviarCFDIResult></EnviarCFDIResponse>"));
        };
        // The address is changed with the window already open, so the resend has to read the
        // setting when it is triggered.
        p->Configuracion->GuardarConf(ajustes_timbrado::kDireccionFEL,
                                      c.ajeno ? ajeno.url() : proveedor->url(), QVGlobal);
        const int antes = proveedor->cuenta("EnviarCFDI");
        ASSERT_FALSE(elegir(v, 7).isEmpty());
        v->ACReenviarCorreo->trigger();
        EXPECT_EQ(dialogos.lastMessage(), c.mensaje);
        // In the failed connection case the request was aimed at the other server, so this one's
        // count must not move.
        EXPECT_EQ(proveedor->cuenta("EnviarCFDI"), antes + (c.ajeno ? 0 : 1));
        if (!c.ajeno) {
            const std::string cuerpo = proveedor->peticiones().back().cuerpo; // the list is a copy
            EXPECT_NE(cuerpo.find(kUUIDA.toStdString()), std::string::npos) << cuerpo;
            EXPECT_NE(cuerpo.find("xochilt@cliente.mx"), std::string::npos);
            EXPECT_EQ(cuerpo.find("pagos@cliente.mx"), std::string::npos);
        }
    }
    // Shows that the shop's own mail server took no part in any of the cases.
    EXPECT_TRUE(smtp.correos.isEmpty());
}

// "CFDi Timbrado FEL" previews the 3.2 invoice its builder would make: header, lines and record
// in the preview tables, shown on the 3.2 template, nothing numbered or stored for real.
TEST_P(FacturasPorSerie, LaVistaPreviaEn32EsLaDelConstructor) {
    modo40(false);
    p->ConfTipoFactura = 5;
    // Plain sales notes, not passed through emitir, because a preview starts from notes that have
    // no invoice yet.
    notaDeVenta(p->cnn, 7, 100, kXochilt.id);
    notaDeVenta(p->cnn, 8, 250, kXochilt.id);
    TFrmFacturacion* v = abrir();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->AcPrevisualizar->isVisible());
    const struct {
        const char* nombre;
        std::vector<int> notas;
        bool global;
        QStringList descripciones;
        const char* total;
        // Header rows expected in the preview table: two for the case with two notes, one for the
        // global invoice of note 8.
        int encabezados;
    } casos[] = {
        {"dos notas", {7, 8}, false, {QStringLiteral("Producto 1"), QStringLiteral("Producto 1")}, "406", 2},
        {"global",
         {8},
         true,
         {QStringLiteral("Factura contiene las notas:"), QStringLiteral("8 por un total de $290.00,")},
         "290",
         1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Empties the window's notes, so those typed for the previous case are not added to this
        // one.
        v->BtnLimpiar->click();
        for (int n : c.notas) {
            teclear(v->TxtNota, QString::number(n));
            tecla(v->TxtNota, Qt::Key_Return);
        }
        ASSERT_EQ(v->NotasAFacturar(), c.notas);
        v->ChkGlobal->setChecked(c.global);
        mostrados.clear();
        v->AcPrevisualizar->trigger();
        ASSERT_EQ(mostrados.size(), 1u) << dialogos.lastMessage().toStdString();
        const Mostrado& m = mostrados[0];
        EXPECT_EQ(m.plantilla, QStringLiteral("CFDi"));
        // Folio 0 marks an invoice that has not been given a number.
        EXPECT_EQ(m.campo("CFDI", "Folio"), QStringLiteral("0"));
        EXPECT_DOUBLE_EQ(m.campo("CFDI", "Total").toDouble(), QString::fromLatin1(c.total).toDouble());
        // The printed total is held in hundredths, so 406 is compared as 40600. This checks the
        // laid-out page as well as the dataset tested above.
        EXPECT_EQ(LeeImpreso(impreso(QStringLiteral("CFDi"), m.datos)).total,
                  qRound64(QString::fromLatin1(c.total).toDouble() * 100));
        QStringList descripciones;
        for (int i = 0; i < m.filas("Conceptos"); ++i)
            descripciones << m.campo("Conceptos", "Descripcion", i).trimmed();
        EXPECT_EQ(descripciones, c.descripciones);
        // The preview tables hold this preview alone.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_PRE_SaldosCFDI")).toInt(),
                  c.encabezados);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_PRE_KardexCFDI")).toInt(),
                  c.descripciones.size());
        // The two-note case has two header rows; taking the largest Total finds the 406 of the
        // whole invoice without depending on row order.
        EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT MAX(Total) FROM Tbl_App_PRE_SaldosCFDI")).toDouble(),
                         QString::fromLatin1(c.total).toDouble());
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_PRE_CFDIs WHERE Folio = '0'")).toInt(),
                  1);
        EXPECT_FALSE(v->Previsualizar);
    }
    for (const char* tabla : {"Tbl_App_SaldosCFDI", "Tbl_App_KardexCFDI", "Tbl_App_CFDIs"})
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabla)).toInt(), 0)
            << tabla;
    // Still the value SetUp stored, so neither preview used up a number.
    EXPECT_EQ(valor(QStringLiteral("SELECT FacturaConsecutivo FROM Tbl_App_Consecutivos")).toInt(), 40);
    // The notes keep Factura '0', so they can still be invoiced after being previewed.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos WHERE Factura <> '0'")).toInt(), 0);
}

// "CFDi Conexión Remota FEL" previews the invoice from the records its provider would be sent:
// the preview prints what the invoice the provider stamps from them prints, and nothing goes to the
// provider or is stored for real.
TEST_P(FacturasPorSerie, LaVistaPreviaRemotaImprimeLoQueSeTimbra) {
    modo40(false);
    p->ConfTipoFactura = 3;
    notaDeVenta(p->cnn, 7, 100, kXochilt.id);
    notaDeVenta(p->cnn, 8, 250, kXochilt.id);
    TFrmFacturacion* v = abrir();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->AcPrevisualizar->isVisible());

    // Without notes the user is told, as the issue would.
    v->AcPrevisualizar->trigger();
    EXPECT_TRUE(mostrados.empty());
    EXPECT_FALSE(dialogos.lastMessage().isEmpty());

    for (int n : {7, 8}) {
        teclear(v->TxtNota, QString::number(n));
        tecla(v->TxtNota, Qt::Key_Return);
    }
    ASSERT_EQ(v->NotasAFacturar(), (std::vector<int>{7, 8}));
    // Adds withheld IVA, so the comparison at the end covers a tax that is subtracted as well as
    // the ordinary one.
    v->ChkRetencion->setChecked(true);
    teclear(v->TxtRetencionIVA, QStringLiteral("10.6667"));
    v->AcPrevisualizar->trigger();
    ASSERT_EQ(mostrados.size(), 1u) << dialogos.lastMessage().toStdString();
    const Mostrado previa = mostrados[0];
    EXPECT_EQ(previa.plantilla, QStringLiteral("CFDi"));
    EXPECT_EQ(previa.campo("CFDI", "Folio"), QStringLiteral("0"));
    EXPECT_FALSE(v->Previsualizar);
    // One totals row (the last note's), a line per sale line, one record; nothing else.
    for (const auto& [tabla, filas] :
         {std::pair{"Tbl_App_PRE_SaldosCFDI", 1}, std::pair{"Tbl_App_PRE_KardexCFDI", 2},
          std::pair{"Tbl_App_PRE_CFDIs", 1}, std::pair{"Tbl_App_SaldosCFDI", 0},
          std::pair{"Tbl_App_KardexCFDI", 0}, std::pair{"Tbl_App_CFDIs", 0}})
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabla)).toInt(), filas)
            << tabla;
    // Has to be checked here, since the real generation further down does contact the provider.
    EXPECT_TRUE(proveedor->peticiones().empty());

    // The provider stamps the document those records describe.
    const TSolicitudFactura s = v->Solicitud();
    // Built with series F and folio 77, the same pair used below to read the stored invoice back.
    const QByteArray generado = timbra32(ConstruyeFactura32(*p, s, QStringLiteral("F"), 77).Xml, kUUIDA);
    proveedor->responder = [&](const PeticionFalsa&) {
        // The document travels as text inside the XML element of the reply, so it has to be
        // escaped; otherwise its tags would become part of the envelope.
        return RespuestaFalsa(200,
                              respuestaRemota("GenerarCFDIv32", "<OperacionExitosa>true</OperacionExitosa>"
                                                                "<XML>" +
                                                                    XmlEscapado(generado) + "</XML>"));
    };
    TFacElectronica fac(*p);
    fac.ArchivoCA = autoridad.ca();
    // Uses the same day as the frozen clock.
    const TResultadoRemota r = fac.Generar(s, QDate(2026, 12, 1));
    ASSERT_EQ(static_cast<int>(r.Fin), static_cast<int>(TFinEmision::Emitida)) << r.Mensaje.toStdString();

    const QString textoPrevia = impreso(QStringLiteral("CFDi"), previa.datos);
    const QString textoFactura =
        impreso(QStringLiteral("CFDi"), DatosFactura(*p, QStringLiteral("F"), QStringLiteral("77"), {}));
    const Impreso enPrevia = LeeImpreso(textoPrevia), enFactura = LeeImpreso(textoFactura);
    // Checks the preview against the amounts in the stamped document itself, so two printouts
    // sharing the same mistake would still fail.
    RevisaImpreso(enPrevia, LeeImportesXml(generado), textoPrevia);
    // Only lines, taxes and total are compared, not the full texts, because the preview has folio
    // 0 and the invoice F77.
    EXPECT_EQ(enPrevia.lineas, enFactura.lineas) << textoFactura.toStdString();
    EXPECT_EQ(enPrevia.impuestos, enFactura.impuestos) << textoFactura.toStdString();
    EXPECT_EQ(enPrevia.total, enFactura.total);
    // Guards the comparison of taxes: if both printouts had lost the withheld line, they would
    // still be equal.
    EXPECT_TRUE(enPrevia.impuestos.contains(QStringLiteral("IVA retenido"))) << textoPrevia.toStdString();
}

// The remote generation's global preview names each note with what it charged, though the
// concept its provider is sent names the notes alone.
TEST_P(FacturasPorSerie, LaVistaPreviaRemotaGlobalDaElTotalDeCadaNota) {
    modo40(false);
    p->ConfTipoFactura = 3;
    notaDeVenta(p->cnn, 7, 100, kXochilt.id);
    notaDeVenta(p->cnn, 8, 250, kXochilt.id);
    TFrmFacturacion* v = abrir();
    ASSERT_NE(v, nullptr);
    for (int n : {7, 8}) {
        teclear(v->TxtNota, QString::number(n));
        tecla(v->TxtNota, Qt::Key_Return);
    }
    v->ChkGlobal->setChecked(true);
    mostrados.clear();
    v->AcPrevisualizar->trigger();
    ASSERT_EQ(mostrados.size(), 1u) << dialogos.lastMessage().toStdString();
    // One concept row holds the whole sentence here, while the 3.2 global preview splits its text
    // over two rows. The amounts include IVA: 100 gives $116.00 and 250 gives $290.00.
    const QString notas =
        QStringLiteral("Factura contiene las notas: 7 por un total de $116.00, 8 por un total de $290.00");
    ASSERT_EQ(mostrados[0].filas("Conceptos"), 1);
    EXPECT_EQ(mostrados[0].campo("Conceptos", "Descripcion"), notas);
    // The stored preview row has to carry the same text as the report.
    EXPECT_EQ(valor(QStringLiteral("SELECT Descripcion FROM Tbl_App_PRE_KardexCFDI")).toString(), notas);
    EXPECT_TRUE(proveedor->peticiones().empty());
}

// The records of one folio in two series, each stored with its series or before rows kept it:
// each series reads its own rows, and rows without a series belong to the series that has none.
TEST_P(FacturasPorSerie, LasFilasSinSerieSonLasDelFolioQueNoLasTiene) {
    // The rows are inserted directly, because emitir gives no control over which of them keep
    // their series. The flags affect the header and line tables; Tbl_App_CFDIs gets its series in
    // all three cases.
    const struct {
        const char* nombre;
        bool conSerieA, conSerieB;
    } casos[] = {{"ambas con serie", true, true}, {"A sin serie", false, true}, {"B sin serie", true, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* tabla : {"Tbl_App_CFDIs", "Tbl_App_SaldosCFDI", "Tbl_App_KardexCFDI"})
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(tabla));
        const struct {
            const char* serie;
            bool conSerie;
            const ClientePrueba& cliente;
        } facturas[] = {{"A", c.conSerieA, kXochilt}, {"B", c.conSerieB, kBerenice}};
        for (const auto& f : facturas) {
            const QString serie = QString::fromLatin1(f.serie);
            // An empty QVariant is bound as NULL, which stands for a row stored before series were
            // kept.
            const QVariant guardada = f.conSerie ? QVariant(serie) : QVariant();
            // The document is reduced to its root element, whose Version attribute is what the 4.0
            // expected below corresponds to.
            sql(QStringLiteral(
                    "INSERT INTO Tbl_App_CFDIs (Serie, Folio, UUID, CFDI) VALUES (:s, '41', :u, "
                    "'<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\" Version=\"4.0\"/>')"),
                {{QStringLiteral("s"), serie},
                 {QStringLiteral("u"), QString(QStringLiteral("UUID-") + serie)}});
            sql(QStringLiteral(
                    "INSERT INTO Tbl_App_SaldosCFDI (Folio, Serie, Cliente, Total, RFCCliente) VALUES "
                    "(41, :s, :c, 1, :rfc)"),
                {{QStringLiteral("s"), guardada},
                 {QStringLiteral("c"), f.cliente.id},
                 {QStringLiteral("rfc"), QString::fromLatin1(f.cliente.rfc)}});
            sql(QStringLiteral("INSERT INTO Tbl_App_KardexCFDI (Folio, Serie, Cantidad, Descripcion) VALUES "
                               "(41, :s, 1, :d)"),
                {{QStringLiteral("s"), guardada},
                 {QStringLiteral("d"), QString(QStringLiteral("Linea ") + serie)}});
        }
        // A separate loop, so both series are already stored when the first is read. In "A sin
        // serie", reading A must find the NULL rows and reading B the rows marked "B".
        for (const auto& f : facturas) {
            const QString serie = QString::fromLatin1(f.serie);
            SCOPED_TRACE(f.serie);
            const auto guardada = LeeFacturaGuardada(*p, serie, QStringLiteral("41"));
            ASSERT_TRUE(guardada);
            EXPECT_EQ(guardada->UUID, QStringLiteral("UUID-") + serie);
            EXPECT_EQ(guardada->Version, QStringLiteral("4.0"));
            EXPECT_EQ(ClienteDeFactura(*p, *guardada, false), QString::number(f.cliente.id));
            // Wrapped in a Mostrado with no template name just to reuse campo and filas on the
            // data.
            const Mostrado m{{}, DatosFactura(*p, serie, QStringLiteral("41"), {})};
            EXPECT_EQ(m.campo("CFDI", "NombreCliente"), QString::fromLatin1(f.cliente.nombre));
            ASSERT_EQ(m.filas("Conceptos"), 1);
            EXPECT_EQ(m.campo("Conceptos", "Descripcion"), QStringLiteral("Linea ") + serie);
        }
        // Both series have to be listed in the three cases, including those where one series'
        // header and line rows hold NULL.
        EXPECT_EQ(SeriesDeFolio(*p, QStringLiteral("41")),
                  (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    }
}

// A TEST_P body runs only once its fixture is instantiated with parameters, which is left to this
// macro.
QUVO_MOTORES(FacturasPorSerie);

/*
 * Tests the monthly diagnosis from its figures to its window, on the database engines that
 * QUVO_MOTORES supplies. The first fixture stores a September with known sales and checks the
 * figures and the JSON built from them. The second opens the window against a local fake server,
 * which answers from a queue filled by each test, and follows a request through polling, display
 * and storage. The replaced wait hook records each poll, so the tests can count waits and try to
 * close the window in the middle of a request.
 */
#include "reports/Diagnostico.h"
#include "../invoicing/ProveedorFalso.h"
#include "VentanasReportes.h"
#include "VentasMes.h"
#include "reports/FrmDiagIA.h"
#include "shell/Contexto.h"
#include "support/Filas.h"

#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <deque>

namespace {

QDateTime diagEn(int mes, int dia, int h) {
    return QDateTime(QDate(2026, mes, dia), QTime(h, 0));
}

// September 2026 on top of the report month: a cash sale of 3 Refresco (34.80, cost 3 × 5) for
// customer 1, a credit card sale of 2 Pan and 1 Galletas (34.80, cost 2 × 2.50 + 10) for
// customer 2, a payment of 12.50, and two stock snapshots of which only the later counts.
class DiagnosticoTest : public prueba::VentanaReportePrueba {
protected:
    void SetUp() override {
        VentanaReportePrueba::SetUp();
        using prueba::VentaMes;
        prueba::escribirVenta(p->cnn, {20, diagEn(9, 5, 10), 1, 0, {{1, 3}}, VentaMes::Efectivo, {}, false});
        prueba::escribirVenta(p->cnn,
                              {21, diagEn(9, 20, 10), 1, 0, {{2, 2}, {3, 1}}, VentaMes::Tarjeta, {}, true});
        // Gives note 20 to customer 1 and note 21 to customer 2, which makes two distinct
        // customers in the month.
        sql(QStringLiteral("UPDATE Tbl_App_Saldos SET Cliente = Id - 19 WHERE Id IN (20, 21)"));
        prueba::insertar(p->cnn, QStringLiteral("Tbl_App_SaldosCredito"),
                         {{QStringLiteral("Id"), 1},
                          {QStringLiteral("Cliente"), 2},
                          {QStringLiteral("Fecha"), diagEn(9, 22, 12)},
                          {QStringLiteral("Cantidad"), 12.5}});
        // The snapshot of 25/09 adds up to 70 + 30 = 100. Adding the one of 10/09 would give 250,
        // and the row of 02/10 belongs to the next month, so a wrong choice of snapshot shows in
        // the figure.
        for (const auto& [fecha, familia, total] :
             {std::tuple{diagEn(9, 10, 12), 1, 100.0}, std::tuple{diagEn(9, 10, 12), 2, 50.0},
              std::tuple{diagEn(9, 25, 9), 1, 70.0}, std::tuple{diagEn(9, 25, 9), 2, 30.0},
              std::tuple{diagEn(10, 2, 9), 1, 999.0}})
            prueba::insertar(p->cnn, QStringLiteral("Tbl_Hist_Mercancias"),
                             {{QStringLiteral("Fecha"), fecha},
                              {QStringLiteral("Familia"), familia},
                              {QStringLiteral("Total"), total}});
    }
};

TEST_P(DiagnosticoTest, LasCifrasDelMesSumanLineasPorCantidadYElUltimoInventario) {
    // The six months before the given one, oldest first and each as its first day. Starting from a
    // 31st, and crossing a year, checks that the day does not push a month off.
    EXPECT_EQ(MesesDiagnostico(QDate(2026, 3, 31)),
              QList<QDate>({QDate(2025, 9, 1), QDate(2025, 10, 1), QDate(2025, 11, 1), QDate(2025, 12, 1),
                            QDate(2026, 1, 1), QDate(2026, 2, 1)}));
    QStringList estados;
    const TCifrasMes c = CifrasDelMes(*p, QDate(2026, 9, 1), [&](const QString& e) { estados << e; });
    const QString mes = QLocale().toString(QDate(2026, 9, 1), QStringLiteral("MMMM yyyy"));
    // Sales are 34.80 + 34.80 = 69.60 and cost is 15 + 15 = 30, so profit is 39.60 and the margin
    // 39.60 / 69.60 = 56.90 %. Cost counts quantity: one unit per line would give a lower sum. The
    // second family has 10 / 69.60 = 14.37 %, and the 24.80 of Galletas counts in the total but
    // appears in neither family. The comparison is on the text itself, so key order, spacing and
    // decimals are fixed too.
    EXPECT_EQ(
        QString::fromUtf8(ObjetoMes(c)),
        QStringLiteral("{ \"mes\":\"%1\",\"ventasTotales\":69.60,\"costoTotal\":30.00,\"utilidad\":39.60,"
                       "\"margenPct\":56.90, \"VentasACredito\":34.80, \"PagosCreditos\":12.50,"
                       "\"inventario\":100.00,\"clientesTotales\":2,\"ticketPromedio\":34.80,"
                       "\"ventaPromedioPorCliente\":34.80,\"pctEfectivo\":50.00,\"pctTarjeta\":50.00,"
                       "\"familias\":[ {\"nombre\":\"Bebidas\",\"ventas\":34.8,\"participacionPct\":50.0,"
                       "\"ValorInventario\":70}, {\"nombre\":\"Panadería\",\"ventas\":10,"
                       "\"participacionPct\":14.37,\"ValorInventario\":30} ] }")
            .arg(mes));
    EXPECT_EQ(estados.first(), QStringLiteral("Recopilando datos de ventas..."));
    EXPECT_EQ(estados.last(), QStringLiteral("Recopilando datos de familias..."));

    // A month without sales: zeros, no division, no family.
    const TCifrasMes vacio = CifrasDelMes(*p, QDate(2026, 6, 1));
    const QByteArray objeto = ObjetoMes(vacio);
    EXPECT_TRUE(
        objeto.contains("\"ventasTotales\":0.00,\"costoTotal\":0.00,\"utilidad\":0.00,\"margenPct\":0.00"));
    // With no family the two spaces inside the brackets remain, which is still valid JSON.
    EXPECT_TRUE(objeto.endsWith("\"familias\":[  ] }")) << objeto.toStdString();
}

// Covers the text side without touching the database: escaping, the two request bodies, and the
// labels of the history list in both directions.
TEST_P(DiagnosticoTest, ElCuerpoEsJsonValidoConTextosEscapados) {
    TCifrasMes c;
    c.Mes = QStringLiteral("septiembre 2026");
    // JsonTexto supplies the surrounding quotes itself, so none are added here.
    c.Familias = "[ {\"nombre\":" + JsonTexto(QStringLiteral("Tornillos 1/2\" \\ acero")) + "} ]";
    // The backslash at the end is the hard case: left as it is, it would escape the closing quote
    // and break the whole body.
    const QString contexto = QStringLiteral("Papelería \"La 2\"\ncon\tdos cajeros\\");
    const QByteArray cuerpo = CuerpoSolicitud(contexto, {ObjetoMes(c), ObjetoMes(c)});
    QJsonParseError e;
    const QJsonObject o = QJsonDocument::fromJson(cuerpo, &e).object();
    ASSERT_EQ(e.error, QJsonParseError::NoError) << cuerpo.toStdString();
    // Checked on the raw bytes, because a parsed QJsonObject sorts its keys and no longer shows
    // which came first.
    EXPECT_TRUE(cuerpo.startsWith("{\"ContextoEmpresa\":\"Papeler"));
    EXPECT_EQ(o.keys(), QStringList({"ContextoEmpresa", "meses", "reintentar"}));
    EXPECT_EQ(o.value(QStringLiteral("ContextoEmpresa")).toString(), contexto);
    // The value is the text "True" and not a JSON boolean, for which toString would return an
    // empty string.
    EXPECT_EQ(o.value(QStringLiteral("reintentar")).toString(), QStringLiteral("True"));
    // Reads the second month, so it also proves that the objects were joined into one array.
    EXPECT_EQ(o.value(QStringLiteral("meses"))[1][QStringLiteral("familias")][0][QStringLiteral("nombre")]
                  .toString(),
              QStringLiteral("Tornillos 1/2\" \\ acero"));
    EXPECT_EQ(CuerpoSondeo(QStringLiteral("a\"b"), QStringLiteral("K-1")),
              QByteArray("{\"ContextoEmpresa\":\"a\\\"b\",\"Licencia\":\"K-1\"}"));

    // The history's items and their keys.
    EXPECT_EQ(TextoHistorial({QStringLiteral("202503"), 2, {}, {}}), QStringLiteral("Marzo 2025(2)"));
    // A month that cannot be read still gets a label, with the year taken from the first four
    // characters.
    EXPECT_EQ(TextoHistorial({QStringLiteral("2025xx"), 1, {}, {}}),
              QStringLiteral("Mes desconocido 2025(1)"));
    // The way back from label to key: the month name becomes two digits and the number in brackets
    // is the attempt, here with two digits as well.
    EXPECT_EQ(ClaveHistorial(QStringLiteral("Diciembre 2025(12)")),
              (std::pair{QStringLiteral("202512"), 12}));
    // A label without a known month has no key, and the result is empty.
    EXPECT_FALSE(ClaveHistorial(QStringLiteral("Mes desconocido 2025(1)")));
}

// Adds the window, the fake server and the queue of answers. The mutex guards the queue between
// the test that fills it and the responder that empties it.
class DiagnosticoVentanaTest : public DiagnosticoTest {
protected:
    void SetUp() override {
        DiagnosticoTest::SetUp();
        // The window writes its HTML file under TEMP, so this is set before it opens, and the
        // folder disappears with the fixture.
        qputenv("TEMP", temporal.path().toLocal8Bit());
        // This key comes back as Licencia in the body of each poll.
        p->ConfLlave = QStringLiteral("LLAVE-123");
        servidor.responder = [this](const prueba::PeticionFalsa&) {
            std::lock_guard lock(m);
            // A request beyond the queued answers gets a 404, so one poll too many ends in an
            // error and not in a hang.
            if (respuestas.empty())
                return prueba::RespuestaFalsa{404, "", "text/plain"};
            prueba::RespuestaFalsa r = respuestas.front();
            respuestas.pop_front();
            return r;
        };
        w = abrir<TFrmDiagIA>("AcDiagnosticoIA");
        // Stops here when the window did not open, as the next lines dereference it.
        ASSERT_TRUE(w);
        // Sends the requests to the local server, and the next line makes its test certificate
        // authority acceptable to the client.
        w->DireccionServicio = servidor.url(TServicioDiagnostico::kRuta);
        w->AjustesServicio.caFile = autoridad.ca();
        // Takes the place of the wait between polls: it notes the poll's number and returns at
        // once, so the tests do not have to sleep.
        w->EsperaSondeo = [this](int n) {
            esperas << n;
            // The user tries to close the window while the request waits.
            if (!w->Cerrar())
                return;
            // Reached when the window agreed to close during a request, which the tests expect
            // never to happen.
            cerradaEnEspera.push_back(n);
        };
    }
    void TearDown() override {
        qunsetenv("TEMP");
        DiagnosticoTest::TearDown();
    }
    // Replaces the queue, so answers left over from an earlier step are dropped.
    void responder(std::initializer_list<prueba::RespuestaFalsa> r) {
        std::lock_guard lock(m);
        respuestas.assign(r);
    }
    // The html goes into the JSON as given, so the caller must escape it. A literal written as
    // \\\\n in C++ is \\n in the JSON and reaches the window as a backslash followed by n.
    static prueba::RespuestaFalsa listo(const std::string& mes, const std::string& html) {
        return {200, "{\"mes\":\"" + mes + "\",\"resultado\":\"" + html + "\"}", "application/json"};
    }
    // Asks for an analysis as the user does, saying Yes to the question.
    void solicitar(const QString& contexto) {
        w->MeContexto->setPlainText(contexto);
        // Queued before the click because the question is asked, and answered, inside it.
        dialogos.queueYes();
        w->Button1->click();
        // The click returns when the exchange is over, and the panel must be usable again whether
        // it succeeded or failed.
        EXPECT_TRUE(w->Panel1->isEnabled());
    }
    // Counts in the shared database behind CnnCom, not in the one that holds the sales.
    int guardados() { return valorCom(QStringLiteral("SELECT COUNT(*) FROM Tbl_IA_Diagnostico")).toInt(); }
    QVariant valorCom(const QString& s) { return platform::db::scalar(p->CnnCom, s); }

    prueba::AutoridadPrueba autoridad;
    // Built from autoridad, which must therefore stay declared above it.
    prueba::ServidorFalso servidor{autoridad};
    std::mutex m;
    std::deque<prueba::RespuestaFalsa> respuestas;
    QTemporaryDir temporal;
    QList<int> esperas;
    std::vector<int> cerradaEnEspera;
    TFrmDiagIA* w = nullptr;
};

// Follows the normal path in one sequence, where each step relies on the reports stored by the
// steps before it.
TEST_P(DiagnosticoVentanaTest, PideSondeaMuestraYGuardaElReporte) {
    // Nothing is sent without a context, or when the user says No.
    w->MeContexto->setPlainText(QStringLiteral(" \n\t "));
    w->Button1->click();
    EXPECT_EQ(dialogos.lastMessage(),
              QStringLiteral(
                  "Para obtener mejores resultados, asegúrate de capturar un contexto, presiona el botón de "
                  "ayuda para obtener sugerencias."));
    w->MeContexto->setPlainText(QStringLiteral("Ferretería"));
    dialogos.queueNo();
    w->Button1->click();
    // Covers both attempts above, the blank context and the refusal.
    EXPECT_TRUE(servidor.peticiones().empty());

    // One answer for the first request and one for each of two polls, which makes three requests
    // and two waits.
    responder({{202, "", "text/plain"},
               {202, "", "text/plain"},
               listo("202611", "<h1>Hola\\\\n \\\"mundo\\\"</h1>")});
    solicitar(QStringLiteral("Una ferretería\ncon dos empleados"));
    const auto pet = servidor.peticiones();
    ASSERT_EQ(pet.size(), 3u);
    EXPECT_EQ(pet[0].ruta, "/default/ReporteDiagnosticoEmpresa1");
    EXPECT_EQ(pet[0].encabezado("Content-Type"), "application/json");
    const QJsonObject primera = QJsonDocument::fromJson(QByteArray::fromStdString(pet[0].cuerpo)).object();
    const QJsonArray meses = primera.value(QStringLiteral("meses")).toArray();
    // The ASSERT protects the indexed reads below.
    ASSERT_EQ(meses.size(), 6);
    // Oldest first; November, the current month, is never sent.
    EXPECT_EQ(meses[0][QStringLiteral("mes")].toString(),
              QLocale().toString(QDate(2026, 5, 1), QStringLiteral("MMMM yyyy")));
    // Index 4 is September with the two seeded sales, and index 5 is October with the single 11.60
    // sale of its last day.
    EXPECT_EQ(meses[4][QStringLiteral("ventasTotales")].toDouble(), 69.6);
    EXPECT_EQ(meses[5][QStringLiteral("ventasTotales")].toDouble(), 11.6);
    // Polls carry just the context and the key. The monthly figures travel in the first request.
    EXPECT_EQ(pet[1].cuerpo,
              "{\"ContextoEmpresa\":\"Una ferretería\\ncon dos empleados\",\"Licencia\":\"LLAVE-123\"}");
    // Waits are numbered from 1, and there is none before the first request.
    EXPECT_EQ(esperas, QList<int>({1, 2}));
    EXPECT_TRUE(cerradaEnEspera.empty()) << "la ventana se cerró con la petición en curso";

    EXPECT_TRUE(w->WebBrowser1->toPlainText().contains(QStringLiteral("Hola")));
    EXPECT_TRUE(w->WebBrowser1->toPlainText().contains(QStringLiteral("\"mundo\"")));
    EXPECT_EQ(valorCom(QStringLiteral("SELECT Mes || '|' || Intento FROM Tbl_IA_Diagnostico")).toString(),
              QStringLiteral("202611|1"));
    QFile html(temporal.filePath(QStringLiteral("diagnostico.html")));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    // The file starts with the UTF-8 byte order mark, and the backslash and n of the answer have
    // become a real line break, written as CR LF.
    EXPECT_TRUE(html.readAll().startsWith("\xEF\xBB\xBF<h1>Hola\r\n"));

    // A second report of the month is attempt 2; a double click shows the first with its context.
    responder({listo("202611", "<p>Segundo</p>")});
    solicitar(QStringLiteral("Otra pregunta"));
    ASSERT_EQ(w->LstHistorial->count(), 2);
    EXPECT_EQ(w->LstHistorial->item(0)->text(), QStringLiteral("Noviembre 2026(1)"));
    EXPECT_EQ(w->LstHistorial->item(1)->text(), QStringLiteral("Noviembre 2026(2)"));
    EXPECT_TRUE(w->WebBrowser1->toPlainText().contains(QStringLiteral("Segundo")));
    w->LstHistorial->setCurrentRow(0);
    w->LstHistorialDblClick();
    EXPECT_TRUE(w->WebBrowser1->toPlainText().contains(QStringLiteral("Hola")));
    EXPECT_EQ(w->MeContexto->toPlainText(), QStringLiteral("Una ferretería\ncon dos empleados"));

    // A stored month outside 1 to 12 is listed but cannot be shown; an item with no row says so.
    platform::db::exec(
        p->CnnCom, QStringLiteral("INSERT INTO Tbl_IA_Diagnostico (Mes, Resultado, Intento, Contexto) VALUES "
                                  "('202613', 'x', 1, 'y')"));
    // Activating the window reads the list again, which picks up the row inserted behind its back.
    w->FormActivate();
    ASSERT_EQ(w->LstHistorial->count(), 3);
    w->LstHistorial->setCurrentRow(2);
    EXPECT_EQ(w->LstHistorial->currentItem()->text(), QStringLiteral("Mes desconocido 2026(1)"));
    w->LstHistorialDblClick();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No se pudo identificar el mes seleccionado."));
    // This label is readable but has no stored row, so it gets past the month check and fails at
    // the lookup.
    w->LstHistorial->addItem(QStringLiteral("Marzo 2020(1)"));
    w->LstHistorial->setCurrentRow(3);
    w->LstHistorialDblClick();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No se encontró el historial de este mes."));
}

// A server restart (or a closed file) before the answer is stored: the report is kept once, on a
// new session of the shared database.
TEST_P(DiagnosticoVentanaTest, ElReporteSeGuardaUnaVezTrasPerderLaSesion) {
    responder({listo("202611", "<p>Uno</p>")});
    // The session is dropped before the request, so the window finds a dead connection when it
    // comes to store the answer.
    prueba::perderSesion(p->CnnCom);
    solicitar(QStringLiteral("Ferretería"));
    // Exactly one: none would mean a lost report, and two would mean that the retry stored it
    // again.
    EXPECT_EQ(guardados(), 1);
    // The attempt number must be 1 too, so the failed try has not used one up.
    EXPECT_EQ(valorCom(QStringLiteral("SELECT Mes || '|' || Intento FROM Tbl_IA_Diagnostico")).toString(),
              QStringLiteral("202611|1"));
    EXPECT_TRUE(w->WebBrowser1->toPlainText().contains(QStringLiteral("Uno")));
    ASSERT_EQ(w->LstHistorial->count(), 1);
}

// Runs the failures one after another in the same window, which also shows that one failure does
// not block the next request.
TEST_P(DiagnosticoVentanaTest, CadaRespuestaDelServicioSeDiceYNingunaMalaSeGuarda) {
    // Just the beginning of the message. Detail follows the colon, which is why the check below
    // uses startsWith.
    const QString general =
        QStringLiteral("Ocurrió un error en el proceso, probablemente por algún dato faltante...: ");
    const prueba::RespuestaFalsa espera{202, "", "text/plain"};
    struct Caso {
        const char* que;
        std::vector<prueba::RespuestaFalsa> respuestas;
        QString mensaje;
    };
    // A 429 is tried on a poll, the other statuses on the first request. The malformed month is
    // "2026-11", where the stored form is six digits like 202611. Eleven waits are the first
    // request plus ten polls, after which the window gives up.
    const Caso casos[] = {
        {"límite en un sondeo",
         {espera, {429, "", "text/plain"}},
         QStringLiteral(
             "Lo siento! Ya has alcanzado el limite de reintentos, el próximo mes, podrás solicitar más "
             "diagnósticos, gracias!")},
        {"falla del servicio",
         {{500, "", "text/plain"}},
         QStringLiteral("Una sincera disculpa, se genero un error en el proceso, por favor inténtalo de "
                        "nuevo, gracias!")},
        {"otro estado", {{404, "", "text/plain"}}, QStringLiteral("Error HTTP: Not Found")},
        {"no es JSON", {{200, "<html>", "text/html"}}, general},
        {"sin resultado", {{200, "{\"mes\":\"202611\"}", "application/json"}}, general},
        {"mes mal formado", {listo("2026-11", "x")}, general},
        {"once esperas", std::vector<prueba::RespuestaFalsa>(11, espera),
         QStringLiteral(
             "El servidor no dio una respuesta, inténtelo mas tarde o contacte a soporte para ayudarle")},
    };
    size_t antes = 0;
    for (const Caso& c : casos) {
        {
            std::lock_guard lock(m);
            respuestas.assign(c.respuestas.begin(), c.respuestas.end());
        }
        solicitar(QStringLiteral("Contexto"));
        EXPECT_TRUE(dialogos.lastMessage().startsWith(c.mensaje))
            << c.que << ": " << dialogos.lastMessage().toStdString();
        // The server keeps its requests across cases, so the earlier count is subtracted. Equal
        // numbers mean that each queued answer was used and nothing was asked after the final one.
        EXPECT_EQ(servidor.peticiones().size() - antes, c.respuestas.size()) << c.que;
        antes = servidor.peticiones().size();
    }
    EXPECT_EQ(guardados(), 0);
    EXPECT_EQ(w->LstHistorial->count(), 0);

    // Help and print.
    std::unique_ptr<QDialog> ayuda(w->CrearAyuda());
    EXPECT_EQ(ayuda->windowTitle(), QStringLiteral("Instrucciones"));
    EXPECT_TRUE(
        ayuda->findChild<QTextBrowser*>()->toPlainText().contains(QStringLiteral("4. Pregunta específica")));
    // Emptied first, so that printing meets a blank page whatever the cases above left there.
    w->WebBrowser1->clear();
    w->Button3->click();
    EXPECT_EQ(dialogos.lastMessage(), QStringLiteral("No hay nada para imprimir."));
}

// Both fixtures need their own line, since a parameterised test runs just for the suites
// instantiated by name.
QUVO_MOTORES(DiagnosticoTest);
QUVO_MOTORES(DiagnosticoVentanaTest);

} // namespace

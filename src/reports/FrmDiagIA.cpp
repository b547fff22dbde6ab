/*
 * Lets the user ask an online service for a written analysis of the shop and read or print the
 * answer. Button1Click checks and confirms the request, then solicitar() gathers the monthly
 * figures, sends them and waits for the result. A finished report goes to mostrarReporte(), which
 * shows it, stores it and rebuilds the history list, from which a double click brings it back. The
 * enabled state of Panel1 is shared: it is off while a request runs, and closeEvent() reads it to
 * refuse closing.
 */
#include "reports/FrmDiagIA.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/ui/ApplicationFont.h"
#include "platform/ui/Dialogs.h"
#include "reports/Diagnostico.h"
#include "shell/Controles.h"
#include "shell/FrmEspera.h"

#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Counted in QChar units, so a character outside the basic plane, such as most emoji, uses two of
// the 1000.
constexpr int kDiagLargoContexto = 1000;
// At 30 s a wait, the 3 minutes announced while the report is generated come to about six polls.
constexpr int kDiagEsperaMs = 30000;

const QString kDiagError =
    QStringLiteral("Ocurrió un error en el proceso, probablemente por algún dato faltante...: ");

// Blank after removing blanks, line breaks and every other control character.
bool diagVacio(const QString& s) {
    // The comparison discards everything up to U+0020, and isSpace() the separators above it, such
    // as the no-break space. An empty string never enters the loop and so counts as blank.
    for (const QChar c : s)
        if (c > u' ' && !c.isSpace())
            return false;
    return true;
}

// The help text: (bold, paragraph) in order; an empty paragraph is the empty line between them.
const char* const kDiagAyuda[][2] = {
    {"b",
     "📊 El software recopilará automáticamente datos clave del negocio de los últimos 6 meses, como ventas, "
     "inventarios, familias, cantidad de clientes, promedio de venta, etc."},
    {"", ""},
    {"b", "Los datos se envían a una IA en la nube, sin embargo NO SE ENVIAN DATOS SENSIBLES, sólo datos "
          "estadísticos "
          "sin referencia alguna con el negocio."},
    {"", ""},
    {"", "Pero para recibir un buen análisis de tu negocio es necesario proveerle a la IA de datos "
         "importantes de "
         "contexto."},
    {"", ""},
    {"b", "En el campo de contexto asegúrate de que incluyes lo siguiente:"},
    {"", ""},
    {"", "1. Tipo de negocio"},
    {"", "2. Tamaño del negocio, personas que laboran en el negocio."},
    {"", "3. Cualquier otro dato relevante para logar una buena recomendación."},
    {"", "4. Pregunta específica"},
    {"b", "IMPORTANTE: Si deseas una total anonimidad, no incluyas datos sensibles como Nombre Comercial, "
          "RFC, Razón "
          "social, dirección, teléfonos, etc."},
    {"", ""},
    {"b", "Ejemplo 1:"},
    {"", "Es una papelería mediana, aparte del dueño en el negocio laboran 2 cajeros, 3 personas de "
         "mostrador y 1 "
         "empleado administrativo,  estamos ubicados en el centro de la ciudad, contamos con 100m2 de "
         "espacio en el "
         "negocio."},
    {"", "Deseamos abrir una sucursal nueva, ¿qué nos recomiendas?"},
    {"", ""},
    {"b", "Ejemplo 2:"},
    {"", "Tenemos una ferretería pequeña con el dueño atendiendo y 2 empleados de mostrador que venden, "
         "cobran y hacen "
         "cualquier otra función necesitada, ubicada en una colonia residencial. Actualmente tenemos un "
         "inventario de "
         "bajo movimiento."},
    {"", "Queremos saber cómo podríamos aumentar nuestras ventas sin aumentar mucho nuestros gastos."},
    {"", ""},
    {"b", "Ejemplo 3:"},
    {"", "Contamos con un restaurante de comida rápida en donde laboramos el dueño, mi esposa, 6 meseros, 1 "
         "cajera y "
         "un contador, ubicado en una zona muy transitada. Tenemos buenas ventas, pero la utilidad es baja."},
    {"", "Queremos ideas para mejorar la rentabilidad del negocio."},
    {"", ""},
    {"b",
     "IMPORTANTE: Estos ejemplos son sólo ideas para formar tu contexto y petición, pero el campo es libre y "
     "puedes utilizar el contexto que desees que ayude a la IA a ayudarte de la mejor manera, como pedirle "
     "que "
     "compare tus margenes con otros negocios del ramo, o que te ayude a investigar si x producto te "
     "ayudaría a "
     "aumentar las ventas, etc."},
};

} // namespace

// Builds the fixed panel on the left and the report on the right, and fills the history last, when
// the list it writes to exists.
TFrmDiagIA::TFrmDiagIA(TContexto& ctx)
    : TFrmModulo(ctx), DireccionServicio(TServicioDiagnostico::kServidor + TServicioDiagnostico::kRuta) {
    setWindowTitle(QStringLiteral("Diagnostico IA"));
    Panel1 = Nombrado<QWidget>("Panel1", this);
    Panel1->setFixedWidth(249);
    MeContexto = Nombrado<QPlainTextEdit>("MeContexto", Panel1);
    // Keeps the first 1000 units of a longer text: a paste of 1200 loses its last 200.
    // setPlainText() emits textChanged again, but the nested call finds exactly 1000 and stops. It
    // also sends the cursor to the start, hence the move to the end. The limit applies equally to
    // text set by code, such as a context taken from the history.
    connect(MeContexto, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = MeContexto->toPlainText();
        if (t.size() > kDiagLargoContexto) {
            MeContexto->setPlainText(t.left(kDiagLargoContexto));
            MeContexto->moveCursor(QTextCursor::End);
        }
    });
    Button1 = Boton("Button1", QStringLiteral("Solicitar Análisis"), Panel1);
    Button2 = Boton("Button2", QStringLiteral("Ayuda"), Panel1);
    LstHistorial = Nombrado<QListWidget>("LstHistorial", Panel1);
    auto* pl = new QVBoxLayout(Panel1);
    pl->addWidget(Etiqueta("Label1", QStringLiteral("Contexto Empresa:"), Panel1));
    pl->addWidget(MeContexto, 1);
    pl->addWidget(Button1);
    pl->addWidget(Button2);
    // The panel is narrower than the caption: it goes on to a second line rather than be cut.
    auto* titulo =
        Etiqueta("Label2", QStringLiteral("Historial de Análisis (Doble click para mostrar)"), Panel1);
    titulo->setWordWrap(true);
    pl->addWidget(titulo);
    pl->addWidget(LstHistorial, 1);

    WebBrowser1 = Nombrado<QTextBrowser>("WebBrowser1", this);
    // Otherwise QTextBrowser would follow a clicked link and replace the report with its target.
    WebBrowser1->setOpenLinks(false);
    Button3 = Boton("Button3", QStringLiteral("Imprimir"), this);
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(WebBrowser1, 1);
    auto* barra = new QHBoxLayout;
    barra->addStretch(1);
    barra->addWidget(Button3);
    derecha->addLayout(barra);
    auto* l = new QHBoxLayout(this);
    l->addWidget(Panel1);
    l->addLayout(derecha, 1);

    // A local event loop waits without freezing the window: repaints and clicks are still handled
    // until the timer quits it. That is why the panel has to be disabled during a request.
    EsperaSondeo = [](int) {
        QEventLoop espera;
        QTimer::singleShot(kDiagEsperaMs, &espera, &QEventLoop::quit);
        espera.exec();
    };
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(LstHistorial, &QListWidget::itemDoubleClicked, this, [this] { LstHistorialDblClick(); });
    Mostrar();
    MostrarHistorial();
}

// Button1Click disables Panel1 for the whole request, so a disabled panel is taken to mean that
// solicitar() is still on the stack, waiting in a nested event loop.
void TFrmDiagIA::closeEvent(QCloseEvent* ev) {
    if (!Panel1->isEnabled()) {
        ev->ignore();
        return;
    }
    TFrmModulo::closeEvent(ev);
}

void TFrmDiagIA::FormActivate() {
    MostrarHistorial();
}

// Two checks come before anything is sent: a context with visible text and the user's
// confirmation. The 9 in the question is only text; no attempts are counted here, and an exhausted
// limit is learned from the service's reply, as E::Limite.
void TFrmDiagIA::Button1Click() {
    const QString contexto = MeContexto->toPlainText();
    if (diagVacio(contexto)) {
        platform::ui::dialogs().message(QStringLiteral(
            "Para obtener mejores resultados, asegúrate de capturar un contexto, presiona el botón de "
            "ayuda para obtener sugerencias."));
        return;
    }
    if (!platform::ui::dialogs().ask(QStringLiteral(
            "Tienes 9 reintentos por mes, para que puedas enviar información diferente o hacer una "
            "petición diferente en el contexto, deseas reintentarlo?")))
        return;
    // Must precede solicitar(): events keep arriving while it waits, and a second click on Button1
    // would start another request inside the first. Button3 and the report are outside this panel
    // and are not disabled by it.
    Panel1->setEnabled(false);
    try {
        solicitar(contexto);
    } catch (const std::exception& e) {
        // A std::exception from gathering, sending or storing ends here, so the panel is enabled
        // again below. Left disabled, it would also make closeEvent() refuse to close the window.
        platform::logWarning(windowTitle(), QString::fromUtf8(e.what()));
        platform::ui::dialogs().message(kDiagError + QString::fromUtf8(e.what()), platform::ui::Icon::Error);
    }
    Panel1->setEnabled(true);
}

// Runs one request from start to finish and returns only when the service has given a final state.
// Exceptions are left to Button1Click.
void TFrmDiagIA::solicitar(const QString& contexto) {
    using E = TRespuestaDiagnostico::TEstado;
    // Declared outside the block so that the reply outlives the waiting notice, which is gone
    // before a message or the report appears.
    TRespuestaDiagnostico respuesta;
    {
        TEsperaVisible espera(this, QString(), QStringLiteral("Recopilando datos..."));
        TFrmEspera::De(this).Label1->hide();
        const auto estado = [&espera](const QString& t) { espera.Estado(t); };
        QList<QByteArray> meses;
        // One entry per month, in the order MesesDiagnostico() gives them. The estado callback is
        // handed on so that the reading of the figures can report its progress in the same notice.
        for (const QDate& d : MesesDiagnostico(platform::Clock::today())) {
            const TCifrasMes c = CifrasDelMes(principal, d, estado);
            estado(QStringLiteral("Generando solicitud..."));
            meses << ObjetoMes(c);
        }
        const QByteArray cuerpo = CuerpoSolicitud(contexto, meses);
        estado(QStringLiteral("Enviando datos..."));
        TServicioDiagnostico servicio(DireccionServicio, AjustesServicio);
        // Captures locals by reference, which holds because servicio is destroyed in this same
        // block. The test of EsperaSondeo matters because calling an empty std::function throws;
        // with none set there is no pause between polls.
        servicio.esperar = [&](int n) {
            estado(QStringLiteral("Generando, quedará listo aprox. en 3 min. (%1)...").arg(n));
            if (EsperaSondeo)
                EsperaSondeo(n);
        };
        // The poll body is passed as a function, so it is built when the service calls for it. It
        // reads the field again instead of using contexto; the two agree as long as the disabled
        // panel keeps the user from editing the text.
        respuesta = servicio.Solicitar(
            cuerpo, [this] { return CuerpoSondeo(MeContexto->toPlainText(), principal.ConfLlave); });
    }
    auto& d = platform::ui::dialogs();
    // Only Listo touches the report and the history. The other states end in a message and leave
    // the report already on screen in place.
    switch (respuesta.Estado) {
    case E::SinRespuesta:
        d.message(
            QStringLiteral("El servidor no dio una respuesta, inténtelo mas tarde o contacte a soporte para "
                           "ayudarle"));
        break;
    case E::Limite:
        d.message(
            QStringLiteral("Lo siento! Ya has alcanzado el limite de reintentos, el próximo mes, podrás "
                           "solicitar más diagnósticos, gracias!"));
        break;
    case E::ErrorServidor:
        d.message(
            QStringLiteral("Una sincera disculpa, se genero un error en el proceso, por favor inténtalo de "
                           "nuevo, gracias!"));
        break;
    case E::Listo:
        mostrarReporte(respuesta.Cuerpo, contexto);
        break;
    case E::Otro:
        d.message(QStringLiteral("Error HTTP: ") + respuesta.StatusText);
        break;
    }
}

// The file is written before the browser is pointed at it, and the report is shown before it is
// stored. If storing throws, the user can still read the report while Button1Click shows the
// error.
void TFrmDiagIA::mostrarReporte(const QByteArray& cuerpo, const QString& contexto) {
    const TReporteDiagnostico r = LeerReporteDiagnostico(cuerpo);
    const QString archivo = EscribirDiagnosticoHtml(r.Resultado);
    const QUrl url = QUrl::fromLocalFile(archivo);
    // The same file again: the browser only reads it anew when told to.
    if (WebBrowser1->source() == url)
        WebBrowser1->reload();
    else
        WebBrowser1->setSource(url);
    // Stores the context as it was sent, next to the report, so that a double click in the history
    // can restore both.
    GuardarDiagnostico(principal, r, contexto);
    MostrarHistorial();
}

// Empties the list before reading, so repeated calls do not duplicate entries. A failed read is
// logged without a dialog and leaves the list empty.
void TFrmDiagIA::MostrarHistorial() {
    LstHistorial->clear();
    try {
        for (const TDiagnosticoGuardado& d : HistorialDiagnosticos(principal))
            LstHistorial->addItem(TextoHistorial(d));
    } catch (const std::exception& e) {
        platform::logWarning(windowTitle(), QString::fromUtf8(e.what()));
    }
}

// Reopens a stored report together with the context that produced it, ready to be edited and sent
// again.
void TFrmDiagIA::LstHistorialDblClick() {
    const QListWidgetItem* item = LstHistorial->currentItem();
    if (!item)
        return;
    // The visible text of the entry is its only key: ClaveHistorial() has to parse what
    // TextoHistorial() wrote in MostrarHistorial(), so a change to one format needs the same
    // change in the other.
    const auto clave = ClaveHistorial(item->text());
    if (!clave) {
        platform::ui::dialogs().message(QStringLiteral("No se pudo identificar el mes seleccionado."));
        return;
    }
    const auto d = DiagnosticoGuardado(principal, clave->first, clave->second);
    if (!d) {
        platform::ui::dialogs().message(QStringLiteral("No se encontró el historial de este mes."));
        return;
    }
    // Sets the text directly, without the report file. The browser's source() stays as it was, one
    // more case in which mostrarReporte() finds the same address and needs reload().
    WebBrowser1->setHtml(d->Resultado);
    MeContexto->setPlainText(d->Contexto);
}

// The dialog is a child of this window and lives as long as it does unless the caller arranges to
// delete it earlier.
QDialog* TFrmDiagIA::CrearAyuda() {
    auto* v = new QDialog(this);
    v->setObjectName(QStringLiteral("FrmInstrucciones"));
    v->setWindowTitle(QStringLiteral("Instrucciones"));
    v->resize(850, 700);
    auto* texto = Nombrado<QTextBrowser>("RichEdit1", v);
    texto->setFont(platform::ui::uiFont(10));
    texto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QString html;
    // The first character of the mark decides the weight: "b" is nonzero and gives bold, an empty
    // mark gives plain text. The text is escaped before the tags are put around it, so only the
    // tags added here count as markup. A non-breaking space gives an empty paragraph the height of
    // a line.
    for (const auto& p : kDiagAyuda) {
        const QString t = QString::fromUtf8(p[1]).toHtmlEscaped();
        html += QStringLiteral("<p style=\"margin:0\">") +
                (t.isEmpty() ? QStringLiteral("&nbsp;")
                 : p[0][0]   ? QStringLiteral("<b>%1</b>").arg(t)
                             : t) +
                QStringLiteral("</p>");
    }
    texto->setHtml(html);
    auto* cerrar = Boton("BtnCerrar", QStringLiteral("Cerrar"), v);
    connect(cerrar, &QPushButton::clicked, v, &QDialog::accept);
    auto* l = new QVBoxLayout(v);
    l->addWidget(texto, 1);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch(1);
    abajo->addWidget(cerrar);
    l->addLayout(abajo);
    return v;
}

// With WA_DeleteOnClose the dialog is deleted as exec() ends, so v must not be used afterwards.
// Without it, each use of the button would leave one more hidden dialog under this window.
void TFrmDiagIA::Button2Click() {
    QDialog* v = CrearAyuda();
    v->setAttribute(Qt::WA_DeleteOnClose);
    v->exec();
}

// Prints whatever the browser holds, whether a new report or one from the history. An empty
// printer name ends it without printing.
void TFrmDiagIA::Button3Click() {
    if (WebBrowser1->document()->isEmpty()) {
        platform::ui::dialogs().message(QStringLiteral("No hay nada para imprimir."));
        return;
    }
    const QString impresora = platform::ui::dialogs().choosePrinter(QStringLiteral("Imprimir"),
                                                                    QPrinterInfo::availablePrinterNames(),
                                                                    QPrinterInfo::defaultPrinterName());
    if (impresora.isEmpty())
        return;
    QPrinter printer;
    printer.setPrinterName(impresora);
    // QTextDocument lays the text out again for the printer's pages, so the width of the window
    // does not affect the paper.
    WebBrowser1->document()->print(&printer);
}

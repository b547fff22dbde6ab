#include "shell/FraReportePers.h"

#include "platform/core/Clock.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlowLayout.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/FrmEnviarCorreo.h"
#include "shell/Impresion.h"
#include "shell/Redondeo.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

using namespace platform::report;

namespace {

// The export list, in the order of its items.
const struct {
    const char* texto;
    ExportFormat formato;
} kExportaciones[] = {
    {"Archivo PDF...", ExportFormat::Pdf},
    {"Microsoft Excel 2007 XML...", ExportFormat::Xlsx},
    {"Microsoft Word 2007 XML...", ExportFormat::Docx},
    {"Microsoft PowerPoint 2007 XML...", ExportFormat::Pptx},
    {"Archivo HTML5 Layered...", ExportFormat::Html},
    {"Imagen JPEG...", ExportFormat::Jpeg},
    {"Archivo HTML...", ExportFormat::HtmlTable},
    {"Tabla Excel (OLE)...", ExportFormat::Xls},
    {"Tabla Excel (XML)...", ExportFormat::SpreadsheetXml},
    {"Archivo RTF...", ExportFormat::Rtf},
    {"Imagen BMP...", ExportFormat::Bmp},
    {"Archivo de Texto...", ExportFormat::Text},
    {"Imagen TIFF...", ExportFormat::Tiff},
    {"Imagen Gif...", ExportFormat::Gif},
    {"Archivo CSV...", ExportFormat::Csv},
    {"Hoja de Cálculo OpenOffice...", ExportFormat::Ods},
    {"Texto OpenOffice...", ExportFormat::Odt},
    {"dBase (DBF)...", ExportFormat::Dbf},
    {"Fichero Excel 97/2000/XP...", ExportFormat::Xls},
    {"Archivo HTML4 Layered...", ExportFormat::Html4},
    {"Archivo SVG...", ExportFormat::Svg},
};
constexpr int kNumExportaciones = sizeof(kExportaciones) / sizeof(kExportaciones[0]);

const char* const kZooms[] = {"25%", "50%", "75%", "100%", "150%", "200%", "Ancho Página", "Toda la Página"};
constexpr double kValoresZoom[] = {0.25, 0.5, 0.75, 1.0, 1.5, 2.0};

// Paper sizes the page setup offers, in millimetres.
const struct {
    const char* nombre;
    double ancho, alto;
} kPapeles[] = {{"Carta", 215.9, 279.4}, {"A4", 210, 297}, {"Oficio", 215.9, 355.6}};

// A bar button never takes the focus from the preview; its hint is its caption unless it has a
// short one.
QPushButton* boton(QWidget* padre, const char* nombre, const QString& pista, const QString& texto = {}) {
    auto* b = Boton(nombre, texto.isEmpty() ? pista : texto, padre);
    b->setToolTip(pista);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TFraReportePers::TFraReportePers(TContexto& ctx, QWidget* parent) : QFrame(parent), ctx_(ctx) {
    crearControles();
}

void TFraReportePers::crearControles() {
    setObjectName(QStringLiteral("FraReportePers"));
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // Beside a report's parameters the bar is narrower than the screen: its buttons go on to a
    // second row instead of being squeezed below their captions.
    auto* barra = new platform::ui::FlowLayout(Panel2);
    barra->setContentsMargins(2, 2, 2, 2);
    Button1 = boton(Panel2, "Button1", QStringLiteral("Imprimir"));
    Button2 = boton(Panel2, "Button2", QStringLiteral("Primer Página"), QStringLiteral("|<"));
    Button3 = boton(Panel2, "Button3", QStringLiteral("Página Anterior"), QStringLiteral("<"));
    TxtPagina = new QLineEdit(Panel2);
    TxtPagina->setObjectName(QStringLiteral("TxtPagina"));
    TxtPagina->setMaximumWidth(60);
    Button4 = boton(Panel2, "Button4", QStringLiteral("Siguiente Página"), QStringLiteral(">"));
    Button5 = boton(Panel2, "Button5", QStringLiteral("Última Página"), QStringLiteral(">|"));
    Button6 = boton(Panel2, "Button6", QStringLiteral("Guardar Como..."));
    CmbExportar = new QComboBox(Panel2);
    CmbExportar->setObjectName(QStringLiteral("CmbExportar"));
    for (const auto& e : kExportaciones) {
        CmbExportar->addItem(QString::fromUtf8(e.texto));
        CmbExportar->setItemData(CmbExportar->count() - 1, QSize(0, 24), Qt::SizeHintRole);
    }
    CmbExportar->setCurrentIndex(-1);
    Button7 =
        boton(Panel2, "Button7", QStringLiteral("Enviar por correo electrónico"), QStringLiteral("Correo"));
    Button8 = boton(Panel2, "Button8", QStringLiteral("Disminuir"), QStringLiteral("-"));
    CmbZoom = new QComboBox(Panel2);
    CmbZoom->setObjectName(QStringLiteral("CmbZoom"));
    CmbZoom->setEditable(true);
    CmbZoom->setInsertPolicy(QComboBox::NoInsert);
    for (const char* z : kZooms)
        CmbZoom->addItem(QString::fromUtf8(z));
    CmbZoom->setCurrentIndex(-1);
    CmbZoom->setEditText(QStringLiteral("100%"));
    Button9 = boton(Panel2, "Button9", QStringLiteral("Aumentar"), QStringLiteral("+"));
    Button10 = boton(Panel2, "Button10", QStringLiteral("Buscar"));
    // A short caption keeps "Cerrar" on a 1024-pixel screen; the hint says it whole.
    Button11 = boton(Panel2, "Button11", QStringLiteral("Configuración de Página"), QStringLiteral("Página"));
    Button12 = boton(Panel2, "Button12", QStringLiteral("Cerrar"));
    Button12->setVisible(false);
    // The bar fits a 1024-pixel screen: arrow and zoom buttons as wide as their signs, the export
    // list as wide as a short caption.
    for (QPushButton* b : {Button2, Button3, Button4, Button5, Button8, Button9})
        b->setMaximumWidth(36);
    CmbExportar->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CmbExportar->setMinimumContentsLength(6);
    CmbZoom->setMaximumWidth(76);
    for (QWidget* w : std::initializer_list<QWidget*>{Button1, Button2, Button3, TxtPagina, Button4, Button5,
                                                      Button6, CmbExportar, Button7, Button8, CmbZoom,
                                                      Button9, Button10, Button11, Button12})
        barra->addWidget(w);

    Reporte = new ReportView(this);
    Reporte->setObjectName(QStringLiteral("Reporte"));
    auto* caja = new QVBoxLayout(this);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->setSpacing(0);
    caja->addWidget(Panel2);
    caja->addWidget(Reporte, 1);

    connect(Button1, &QPushButton::clicked, this, [this] {
        Imprimir();
        devolverFoco();
    });
    connect(Button2, &QPushButton::clicked, this, [this] {
        Reporte->goToPage(1);
        devolverFoco();
    });
    connect(Button3, &QPushButton::clicked, this, [this] {
        Reporte->goToPage(Reporte->currentPage() - 1);
        devolverFoco();
    });
    connect(Button4, &QPushButton::clicked, this, [this] {
        Reporte->goToPage(Reporte->currentPage() + 1);
        devolverFoco();
    });
    connect(Button5, &QPushButton::clicked, this, [this] {
        Reporte->goToPage(Reporte->pageCount());
        devolverFoco();
    });
    connect(Button6, &QPushButton::clicked, this, [this] { CmbExportar->showPopup(); });
    connect(CmbExportar, &QComboBox::activated, this, [this](int i) {
        Exportar(i);
        CmbExportar->setCurrentIndex(-1);
        devolverFoco();
    });
    connect(Button7, &QPushButton::clicked, this, [this] {
        if (PrepararCorreo() && VentanaCorreo)
            VentanaCorreo->exec();
        devolverFoco();
    });
    connect(Button8, &QPushButton::clicked, this, [this] {
        CambiarZoom(-0.25);
        devolverFoco();
    });
    connect(Button9, &QPushButton::clicked, this, [this] {
        CambiarZoom(0.25);
        devolverFoco();
    });
    connect(CmbZoom, &QComboBox::activated, this, [this](int i) {
        AplicarZoom(i);
        devolverFoco();
    });
    connect(Button10, &QPushButton::clicked, this, [this] {
        Buscar();
        devolverFoco();
    });
    connect(Button11, &QPushButton::clicked, this, [this] {
        ConfigurarPagina();
        devolverFoco();
    });
    connect(Button12, &QPushButton::clicked, this, &TFraReportePers::cerrarSolicitado);
    connect(TxtPagina, &QLineEdit::returnPressed, this, [this] { IrAPagina(); });
    connect(Reporte, &ReportView::pageChanged, this,
            [this](int pagina) { TxtPagina->setText(QString::number(pagina)); });
    // The view shrinks a page wider than itself until a zoom is chosen: the box says how much.
    connect(Reporte, &ReportView::zoomChanged, this, [this] { mostrarZoom(); });
    TxtPagina->installEventFilter(this);
    VentanaCorreo = FrmEnviarCorreo;
}

bool TFraReportePers::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == TxtPagina && evento->type() == QEvent::FocusIn)
        QTimer::singleShot(0, TxtPagina, &QLineEdit::selectAll);
    return QFrame::eventFilter(objeto, evento);
}

void TFraReportePers::devolverFoco() {
    Reporte->setFocus();
}

void TFraReportePers::MostrarReporte(const Report& reporte) {
    MostrarPreparado(reporte.prepare(platform::Clock::now()));
}

void TFraReportePers::MostrarPreparado(PreparedReport preparado) {
    papel_.reset();
    Reporte->setReport(std::move(preparado));
    TxtPagina->setText(Reporte->pageCount() ? QString::number(Reporte->currentPage()) : QString());
}

const PreparedReport& TFraReportePers::Preparado() const {
    return Reporte->report();
}

void TFraReportePers::Imprimir() {
    if (Reporte->pageCount() == 0)
        return;
    auto& salida = reportOutput();
    const QString impresora = platform::ui::dialogs().choosePrinter(
        QStringLiteral("Imprimir"), salida.printerNames(), Preparado().printerName);
    if (impresora.isEmpty())
        return;
    try {
        salida.print(Preparado(), impresora);
    } catch (const ReportError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

ExportFormat TFraReportePers::FormatoDeExportacion(int item) {
    return item >= 0 && item < kNumExportaciones ? kExportaciones[item].formato : ExportFormat::Dbf;
}

void TFraReportePers::Exportar(int item) {
    if (item < 0 || item >= kNumExportaciones || Reporte->pageCount() == 0)
        return;
    auto& d = platform::ui::dialogs();
    const ExportFormat formato = kExportaciones[item].formato;
    if (!canExport(formato)) {
        d.message(QStringLiteral("La exportación \"%1\" no está disponible en este equipo.")
                      .arg(QString::fromUtf8(kExportaciones[item].texto).remove(QStringLiteral("..."))),
                  platform::ui::Icon::Warning);
        return;
    }
    const QString ext = extensionOf(formato);
    const QString nombre =
        (NombreReporte.isEmpty() ? Preparado().name : NombreReporte) + QLatin1Char('.') + ext;
    const QString ruta =
        d.saveFile(QString::fromUtf8(kExportaciones[item].texto).remove(QStringLiteral("...")), nombre,
                   QStringLiteral("*.") + ext);
    if (ruta.isEmpty())
        return;
    try {
        exportReport(Preparado(), formato, ruta);
    } catch (const ReportError& e) {
        d.message(e.message(), platform::ui::Icon::Error);
    }
}

QString TFraReportePers::NombreArchivoCorreo(const QString& nombreReporte, const QDateTime& momento) {
    return QStringLiteral("QUVO_") + nombreReporte + QLatin1Char('_') +
           momento.toString(QStringLiteral("dd_MM_yyyy_HH_mm_ss")) + QStringLiteral(".pdf");
}

QString TFraReportePers::MensajeCorreo(const QString& nombreReporte, const QDateTime& momento) {
    const QLocale local;
    return QStringLiteral("Adjunto a este mensaje, encontrará el ") + nombreReporte +
           QStringLiteral(" generado el día: ") +
           local.toString(momento.date(), QStringLiteral("dd/MMM/yyyy")) + QStringLiteral(" a las ") +
           local.toString(momento.time(), QStringLiteral("HH:mm")) + QStringLiteral(" Horas. Gracias!");
}

bool TFraReportePers::PrepararCorreo() {
    if (Reporte->pageCount() == 0)
        return false;
    const QDateTime ahora = platform::Clock::now();
    const QString carpeta = EnCarpeta(ctx_.RutaServerArchivos, QStringLiteral("Tmp"));
    const QString nombre = NombreArchivoCorreo(NombreReporte, ahora);
    const QString ruta = carpeta + QLatin1Char('/') + nombre;
    try {
        // A new installation has no Tmp folder yet.
        if (!QDir().mkpath(carpeta))
            throw ReportError(QStringLiteral("No se pudo crear la carpeta %1").arg(carpeta));
        exportReport(Preparado(), ExportFormat::Pdf, ruta);
    } catch (const ReportError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
        return false;
    }
    if (VentanaCorreo)
        VentanaCorreo->PrepararEnvio(NombreReporte, nombre, ruta, MensajeCorreo(NombreReporte, ahora));
    return true;
}

void TFraReportePers::mostrarZoom() {
    CmbZoom->setCurrentIndex(-1);
    // A whole percentage: a fitted zoom's decimals ("76.8944%") would push its first digit out of the box.
    CmbZoom->setEditText(QString::number(std::lround(Reporte->zoom() * 100)) + QLatin1Char('%'));
}

void TFraReportePers::AplicarZoom(int item) {
    if (item >= 0 && item < 6)
        Reporte->setZoom(kValoresZoom[item]);
    else if (item == 6)
        Reporte->fitWidth();
    else if (item == 7)
        Reporte->fitPage();
    else
        return;
    mostrarZoom();
}

void TFraReportePers::CambiarZoom(double delta) {
    Reporte->setZoom(Reporte->zoom() + delta);
    mostrarZoom();
}

void TFraReportePers::IrAPagina() {
    const std::optional<int> leida = LeeEnteroCaja(TxtPagina->text());
    const int pagina = leida.value_or(0);
    if (!leida) {
        platform::ui::dialogs().message(
            QStringLiteral("'%1' no es un valor entero válido").arg(TxtPagina->text()),
            platform::ui::Icon::Error);
        return;
    }
    Reporte->goToPage(pagina);
    TxtPagina->setText(QString::number(Reporte->currentPage()));
}

void TFraReportePers::Buscar() {
    if (Reporte->pageCount() == 0)
        return;
    const auto texto =
        platform::ui::dialogs().input(QStringLiteral("Buscar"), QStringLiteral("Texto a buscar:"));
    if (!texto || texto->trimmed().isEmpty())
        return;
    const int n = Reporte->pageCount();
    // From the page after the current one, round to the current one.
    for (int k = 1; k <= n; ++k) {
        const int i = (Reporte->currentPage() - 1 + k) % n;
        for (const QString& t : Preparado().pages[i].texts())
            if (t.contains(texto->trimmed(), Qt::CaseInsensitive)) {
                Reporte->goToPage(i + 1);
                return;
            }
    }
    platform::ui::dialogs().message(QStringLiteral("No se encontró \"%1\".").arg(texto->trimmed()));
}

void TFraReportePers::ConfigurarPagina() {
    if (Preparado().templatePath.isEmpty()) {
        platform::ui::dialogs().message(QStringLiteral("Este reporte no permite cambiar la página."));
        return;
    }
    QStringList papeles;
    for (const auto& p : kPapeles)
        papeles << QString::fromLatin1(p.nombre);
    const auto elegido =
        platform::ui::dialogs().input(QStringLiteral("Configuración de Página"),
                                      QStringLiteral("Papel (%1):").arg(papeles.join(QStringLiteral(", "))),
                                      papel_.value_or(papeles.first()));
    if (!elegido)
        return;
    for (const auto& p : kPapeles) {
        if (elegido->trimmed().compare(QString::fromLatin1(p.nombre), Qt::CaseInsensitive) != 0)
            continue;
        try {
            const PreparedReport& actual = Preparado();
            ReportTemplate t = ReportTemplate::load(actual.templatePath);
            if (!t.page.growing) {
                t.page.width = p.ancho;
                t.page.height = p.alto;
            }
            PreparedReport r = prepareReport(t, actual.data, platform::Clock::now());
            r.printerName = actual.printerName;
            r.templatePath = actual.templatePath;
            r.data = actual.data;
            MostrarPreparado(std::move(r));
            papel_ = QString::fromLatin1(p.nombre);
        } catch (const ReportError& e) {
            platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
        }
        return;
    }
    platform::ui::dialogs().message(QStringLiteral("Papel desconocido: %1").arg(*elegido),
                                    platform::ui::Icon::Warning);
}

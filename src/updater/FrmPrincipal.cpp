/*
 * Builds and drives a frameless wizard window that lists what an update brings, asks what kind of
 * machine this is and then runs the update. The constructor fills the run context, creates the
 * controls and calls FormCreate, which compares versions and decides whether the window opens on
 * the notes, on the up-to-date page or with just a way to close. Siguiente then leads from P1
 * through P2 and P3 to P4, where a TActualizacion is given this window to report to. The run works
 * in the window's own thread, so pending events are processed between log lines and progress
 * steps. Terminar ends it on P0 or P00.
 */
#include "updater/FrmPrincipal.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/ui/ApplicationFont.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PendingEvents.h"
#include "shell/Arranque.h"
#include "shell/CandadoPrograma.h"
#include "shell/Contactos.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace actualizador {

// The version is written out in this title, while the text in the top band is put together from
// VersionActualizada, so a change of version has to reach both.
const QString TFrmPrincipal::kTitulo = QStringLiteral("Actualización QUVO Punto de Venta 6 3.1");

namespace {

const QColor kFondo(53, 159, 13);
const QColor kBanda(128, 128, 128);
const QColor kFilaVersion(218, 250, 220);
// Serves as text and as marker: DescAdd writes it in column 1 of a version row, and GridDrawCell
// finds the rows to colour by comparing against it.
const QString kColumnaVersion = QStringLiteral("Versión");

QString correo() {
    return QString::fromLatin1(contactos::kCorreoSoporte);
}

// The titles in the windows' font, the texts in its fixed-width sibling.
QFont fuente(bool fija, int pixeles) {
    QFont f = fija ? platform::ui::uiFixedFont() : platform::ui::uiFont();
    // Pixels rather than points keep the text in proportion to a window whose size is fixed in
    // pixels, whatever the screen's DPI.
    f.setPixelSize(pixeles);
    return f;
}

QLabel* encabezado(const QString& texto, QWidget* padre) {
    auto* l = new QLabel(texto, padre);
    l->setFont(fuente(false, 28));
    l->setStyleSheet(QStringLiteral("color: white;"));
    return l;
}

QLabel* cuerpo(const QString& texto, QWidget* padre) {
    auto* l = new QLabel(texto, padre);
    l->setFont(fuente(true, 14));
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: white;"));
    return l;
}

QLabel* imagen(QStyle::StandardPixmap cual, int tam, QWidget* padre) {
    auto* l = new QLabel(padre);
    // The parent supplies the style that the icon comes from, so it must not be null; the same
    // goes for boton.
    l->setPixmap(padre->style()->standardIcon(cual).pixmap(tam, tam));
    l->setFixedSize(tam, tam);
    return l;
}

QPushButton* boton(const QString& texto, QStyle::StandardPixmap cual, const char* nombre, QWidget* padre) {
    auto* b = new QPushButton(padre->style()->standardIcon(cual), texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setIconSize(QSize(48, 48));
    b->setMinimumSize(131, 57);
    return b;
}

QWidget* pagina(const char* nombre, QWidget* padre) {
    auto* p = new QWidget(padre);
    p->setObjectName(QString::fromLatin1(nombre));
    // Fits what the window leaves free: 800 less two margins of 8 is 784 wide, and 600 less the
    // bands of 33 and 77 and two margins of 6 is 478 high.
    p->setMinimumSize(784, 477);
    return p;
}

// Lets the window paint over each cell after the grid has drawn it.
class DelegadoGrid : public QStyledItemDelegate {
public:
    DelegadoGrid(TFrmPrincipal* ventana, QObject* padre) : QStyledItemDelegate(padre), ventana_(ventana) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        ventana_->GridDrawCell(painter, index.column(), index.row(), option.rect);
    }

private:
    // Not owned. The delegate is a child of Grid, which itself lives inside this window, so the
    // pointer does not outlast its target.
    TFrmPrincipal* ventana_;
};

} // namespace

// The order matters: crearP3 reads opciones_.raiz, FormCreate reads the database through ctx_ and
// writes into controls that crearControles has made. The parameter is moved from in the
// initialiser list, so the body uses opciones_ instead.
TFrmPrincipal::TFrmPrincipal(TOpcionesVentana opciones, QWidget* parent)
    : QWidget(parent), opciones_(std::move(opciones)) {
    setObjectName(QStringLiteral("FrmPrincipal"));
    setWindowTitle(kTitulo);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Has to come before the move, which uses rect(). With a free area of 1920x1080 at 0,0 the two
    // centres are (959,539) and (399,299), so the window lands at (560,240).
    setFixedSize(800, 600);
    // Centred by the window itself: a window manager places a borderless window where it likes.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    ctx_.RutaInstalacion = opciones_.raiz;
    ctx_.RutaSistema = opciones_.raiz;
    ctx_.PrefijoPostgres = opciones_.prefijoPostgres;
    crearControles();
    FormCreate();
}

TFrmPrincipal::~TFrmPrincipal() = default;

// Lays out the top band, the page stack and the button band. The pages are made before the
// connections at the end because Button1 is created by crearP1 and BtnForzarActualizacion by
// crearP0.
void TFrmPrincipal::crearControles() {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kFondo);
    setPalette(pal);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFixedHeight(33);
    // A child widget does not paint its palette's Window colour by itself; without this the green
    // of the window would show through the band.
    Shape1->setAutoFillBackground(true);
    QPalette banda = Shape1->palette();
    banda.setColor(QPalette::Window, kBanda);
    Shape1->setPalette(banda);
    auto* arriba = new QHBoxLayout(Shape1);
    arriba->setContentsMargins(8, 0, 4, 0);
    Label1 = new QLabel(Shape1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(fuente(false, 16));
    Label1->setStyleSheet(QStringLiteral("color: white;"));
    arriba->addWidget(Label1, 1);
    Image1 = imagen(QStyle::SP_TitleBarCloseButton, 24, Shape1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setCursor(Qt::PointingHandCursor);
    arriba->addWidget(Image1);
    // A frameless window has no title bar, so this band stands in for it. Plain labels and frames
    // have no click signal, hence eventFilter, which drags by Shape1 and Label1 and closes by
    // Image1.
    Shape1->installEventFilter(this);
    Label1->installEventFilter(this);
    Image1->installEventFilter(this);
    lay->addWidget(Shape1);

    Paginas = new QStackedWidget(this);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    Paginas->setContentsMargins(8, 6, 8, 6);
    P1 = crearP1();
    P0 = crearP0();
    P2 = crearP2();
    P3 = crearP3();
    P4 = crearP4();
    P00 = crearP00();
    for (QWidget* p : {P1, P0, P2, P3, P4, P00})
        Paginas->addWidget(p);
    // Pages are chosen by pointer and not by index, so their order in the stack carries no
    // meaning. FormCreate may still replace this first page with P0.
    Paginas->setCurrentWidget(P1);
    lay->addWidget(Paginas, 1);

    auto* abajo = new QFrame(this);
    abajo->setObjectName(QStringLiteral("Shape2"));
    abajo->setFixedHeight(77);
    abajo->setAutoFillBackground(true);
    abajo->setPalette(banda);
    auto* botones = new QHBoxLayout(abajo);
    botones->setContentsMargins(8, 10, 8, 10);
    // Every page but the running one has its way out, by this button and by Esc.
    BtnCancelar = boton(QStringLiteral("Cancelar"), QStyle::SP_DialogCancelButton, "BtnCancelar", abajo);
    botones->addWidget(BtnCancelar);
    botones->addStretch();
    BtnAnterior = boton(QStringLiteral("Anterior"), QStyle::SP_ArrowBack, "BtnAnterior", abajo);
    // There is nothing before P1; BtnSiguienteClick shows the button on the way to P2.
    BtnAnterior->hide();
    botones->addWidget(BtnAnterior);
    BtnSiguiente = boton(QStringLiteral("Siguiente"), QStyle::SP_ArrowForward, "BtnSiguiente", abajo);
    botones->addWidget(BtnSiguiente);
    lay->addWidget(abajo);

    connect(Button1, &QPushButton::clicked, this, &TFrmPrincipal::Button1Click);
    connect(BtnSiguiente, &QPushButton::clicked, this, &TFrmPrincipal::BtnSiguienteClick);
    connect(BtnAnterior, &QPushButton::clicked, this, &TFrmPrincipal::BtnAnteriorClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmPrincipal::BtnCancelarClick);
    connect(BtnForzarActualizacion, &QPushButton::clicked, this, &TFrmPrincipal::BtnForzarActualizacionClick);
}

QWidget* TFrmPrincipal::crearP1() {
    QWidget* p = pagina("P1", this);
    auto* lay = new QVBoxLayout(p);
    lay->addWidget(encabezado(QStringLiteral("Bienvenido al Actualizador"), p));
    lay->addWidget(
        cuerpo(QStringLiteral("Con esta aplicación, usted podra actualizar su sistema automaticamente."), p));
    lay->addWidget(
        cuerpo(QStringLiteral("Las modificaciones que se llevarán a cabo son las siguientes:"), p));

    auto* lugar = new QWidget(p);
    // Grid and Memo2 share cell 0,0 of this layout. The table is not hidden when the text is
    // wanted: Button1Click shows Memo2 and raises it, which covers the table.
    auto* superpuestos = new QGridLayout(lugar);
    superpuestos->setContentsMargins(0, 0, 0, 0);
    // Starts with the two rows that MostrarDescripciones also resets to: row 0 for the headings
    // and row 1 as the empty row DescAdd fills next. Column 0 gets no items.
    Grid = new QTableWidget(2, 4, lugar);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setMinimumSize(769, 290);
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(16);
    Grid->verticalHeader()->setMinimumSectionSize(16);
    Grid->setShowGrid(true);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // A view does not take ownership of its delegate, so Grid is passed as the parent that will
    // delete it.
    Grid->setItemDelegate(new DelegadoGrid(this, Grid));
    superpuestos->addWidget(Grid, 0, 0);
    Memo2 = new QPlainTextEdit(lugar);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo2->hide();
    superpuestos->addWidget(Memo2, 0, 0);
    lay->addWidget(lugar, 1);

    auto* fila = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Ver en Texto"), p);
    Button1->setObjectName(QStringLiteral("Button1"));
    fila->addWidget(Button1);
    fila->addWidget(cuerpo(QStringLiteral("Por favor de click en siguiente para continuar..."), p), 1);
    lay->addLayout(fila);
    return p;
}

QWidget* TFrmPrincipal::crearP0() {
    QWidget* p = pagina("P0", this);
    auto* lay = new QVBoxLayout(p);
    lay->addWidget(encabezado(QStringLiteral("Sistema Actualizado"), p));
    // Left empty here; mostrarActualizado writes the text when the page is about to be shown,
    // since it differs between a finished run and a system that needed none.
    LblResultado = cuerpo(QString(), p);
    LblResultado->setObjectName(QStringLiteral("LblResultado"));
    lay->addWidget(LblResultado);
    auto* fila = new QHBoxLayout;
    fila->addWidget(imagen(QStyle::SP_DialogApplyButton, 96, p));
    Label3 = cuerpo(QString(), p);
    Label3->setObjectName(QStringLiteral("Label3"));
    fila->addWidget(Label3, 1);
    fila->addWidget(imagen(QStyle::SP_ComputerIcon, 96, p));
    lay->addLayout(fila);
    lay->addStretch();
    BtnForzarActualizacion =
        boton(QStringLiteral("Forzar Actualización"), QStyle::SP_BrowserReload, "BtnForzarActualizacion", p);
    BtnForzarActualizacion->setMinimumSize(169, 57);
    // FormCreate shows it when the system is already up to date, and hides it again if the package
    // is incomplete.
    BtnForzarActualizacion->hide();
    lay->addWidget(BtnForzarActualizacion, 0, Qt::AlignRight);
    return p;
}

QWidget* TFrmPrincipal::crearP2() {
    QWidget* p = pagina("P2", this);
    auto* lay = new QVBoxLayout(p);
    lay->addWidget(cuerpo(QStringLiteral("Seleccione por favor que tipo de equipo es este:"), p));
    // Neither option is checked beforehand, so BtnSiguienteClick can insist on a deliberate
    // choice. Sharing the parent p makes the two buttons exclude each other.
    RbServer = new QRadioButton(QStringLiteral("Única / Servidor / Principal"), p);
    RbServer->setObjectName(QStringLiteral("RbServer"));
    RbEsclavo = new QRadioButton(QStringLiteral("Esclavo / Cliente"), p);
    RbEsclavo->setObjectName(QStringLiteral("RbEsclavo"));
    for (QRadioButton* rb : {RbServer, RbEsclavo}) {
        rb->setFont(fuente(true, 16));
        rb->setStyleSheet(QStringLiteral("color: white;"));
        lay->addWidget(rb);
    }
    auto* fila = new QHBoxLayout;
    fila->addWidget(imagen(QStyle::SP_MessageBoxWarning, 64, p));
    fila->addWidget(
        cuerpo(QStringLiteral(
                   "Es sumamente importate el definir que tipo de equipo es este, ya que sólo así se "
                   "realizará correctamente la actualización, si no esta seguro de que tipo de máquina "
                   "es esta, por favor invéstiguelo hasta estar seguro. Si desea ayuda, por favor "
                   "comuníquese a ") +
                   correo(),
               p),
        1);
    lay->addLayout(fila);
    lay->addStretch();
    lay->addWidget(cuerpo(QStringLiteral("Por favor de click en siguiente para continuar..."), p));
    return p;
}

QWidget* TFrmPrincipal::crearP3() {
    QWidget* p = pagina("P3", this);
    auto* lay = new QVBoxLayout(p);
    auto* fila = new QHBoxLayout;
    fila->addWidget(imagen(QStyle::SP_DriveHDIcon, 96, p));
    // The root as this machine names it, where the shops' machines had their fixed folder.
    QString carpeta = opciones_.raiz;
    // Just for the sentence on the page: "/opt/tienda/" reads as "/opt/tienda". The chop works on
    // a copy, so opciones_.raiz keeps its slash.
    if (carpeta.endsWith(u'/'))
        carpeta.chop(1);
    fila->addWidget(
        cuerpo(QStringLiteral(
                   "Por favor antes de continuar, cierre el sistema completamente, realice una copia de "
                   "seguridad de su sistema, copie y pegue la carpeta ") +
                   carpeta +
                   QStringLiteral(
                       " en un medio de almacenamiento seguro, si tiene duda respecto a como realizar "
                       "el respaldo de sus datos, por favor contacte a ") +
                   correo(),
               p),
        1);
    lay->addLayout(fila);
    lay->addStretch();
    lay->addWidget(
        cuerpo(QStringLiteral("Si ya cerró el sistema completamente y terminó de realizar su respaldo, "
                              "por favor de click en siguiente para comenzar a actualizar su sistema..."),
               p));
    return p;
}

QWidget* TFrmPrincipal::crearP4() {
    QWidget* p = pagina("P4", this);
    auto* lay = new QVBoxLayout(p);
    lblstatus = cuerpo(QStringLiteral("Status..."), p);
    lblstatus->setObjectName(QStringLiteral("lblstatus"));
    // Undoes the wrapping that cuerpo turns on, so a long status keeps to one line and does not
    // push the bar and the log down during the run.
    lblstatus->setWordWrap(false);
    lay->addWidget(lblstatus);
    pb = new QProgressBar(p);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setMinimumSize(769, 25);
    // A starting range; the run replaces it when it calls Progreso with a maximum of zero or more.
    pb->setRange(0, 100);
    pb->setValue(0);
    lay->addWidget(pb);
    lay->addWidget(cuerpo(QStringLiteral("Registro de Eventos:"), p));
    Memo1 = new QPlainTextEdit(p);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMinimumSize(769, 355);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lay->addWidget(Memo1, 1);
    return p;
}

// The failure page. Terminar shows it for an outcome other than Actualizado, and its text is
// fixed, so no label is kept in a member.
QWidget* TFrmPrincipal::crearP00() {
    QWidget* p = pagina("P00", this);
    auto* lay = new QHBoxLayout(p);
    lay->addWidget(imagen(QStyle::SP_MessageBoxCritical, 96, p));
    lay->addWidget(
        cuerpo(QStringLiteral("Hubo un error grave al momento de hacer la actualización, por favor "
                              "contacta a soporte para verificar cual es el problema. Gracias!"),
               p),
        1);
    return p;
}

// Leaves the window in one of three states: on P1 with an update to apply, on P0 with nothing to
// do, or unable to continue with Cerrar as the way out. The later steps correct buttons set by the
// earlier ones, so their order counts.
void TFrmPrincipal::FormCreate() {
    VersionActualizada = QString::fromLatin1(kVersionActualizada);
    CantidadDeActualizaciones = 1;
    try {
        // Both kinds of failure are logged and end in the same flag. The user is told at the end
        // of the method, once the buttons match the situation.
        VersionSistema = LeerVersionSistema(ctx_);
    } catch (const TErrorArranque& e) {
        sinConfiguracion_ = true;
        platform::logWarning(QStringLiteral("Actualizador"), e.mensaje);
    } catch (const platform::db::DbError& e) {
        sinConfiguracion_ = true;
        platform::logWarning(QStringLiteral("Actualizador"), e.message());
    }
    Label1->setText(QStringLiteral("Actualización QUVO Punto de Venta ") + VersionActualizada);
    // The version alone does not say a database is whole: an earlier build at this version may
    // have made it without today's tables, ranges, indexes, filled copies or templates, and then
    // the run goes on to bring them.
    QStringList porCorregir;
    // Asked just when the versions match. With a different version the run is due anyway, and no
    // Estructura rows are added to the notes.
    if (!sinConfiguracion_ && VersionActualizada == VersionSistema)
        pendiente_ = EsquemaPendiente(ctx_, &porCorregir);
    // Equal versions with an empty list open P0. Equal versions with, say, one missing table stay
    // on P1, and that table appears in the grid as a Corrección.
    if (!sinConfiguracion_ && VersionActualizada == VersionSistema && pendiente_.isEmpty()) {
        mostrarActualizado(false);
        // Must follow mostrarActualizado, which sets the whole text of LblResultado; this call
        // appends to it.
        mostrarPorCorregir(porCorregir);
        BtnAnterior->hide();
        BtnSiguiente->hide();
        BtnForzarActualizacion->show();
        BtnCancelar->setText(QStringLiteral("Cerrar"));
    }
    // The widths add up to 1040 pixels, more than the page offers, so the end of the detail column
    // is reached by scrolling. MostrarDescripciones resets rows and not columns, so a width the
    // user has changed survives a refill.
    Grid->setColumnWidth(0, 10);
    Grid->setColumnWidth(1, 100);
    Grid->setColumnWidth(2, 140);
    Grid->setColumnWidth(3, 790);
    MostrarDescripciones();
    // Checked after the up-to-date branch because it has to take back the force button shown
    // there: a forced run needs the package files too.
    const QStringList faltan = FaltanEnPaquete(opciones_.carpetaPaquete);
    if (sinConfiguracion_ || !faltan.isEmpty()) {
        // Nothing can be updated without them: the window stays to be read and closed.
        BtnSiguiente->hide();
        BtnAnterior->hide();
        BtnForzarActualizacion->hide();
        BtnCancelar->setText(QStringLiteral("Cerrar"));
        BtnCancelar->show();
    }
    // One message at most. If the configuration cannot be read and the package is incomplete as
    // well, the configuration is the one reported.
    if (sinConfiguracion_)
        Mensaje(QStringLiteral("No ha sido posible abrir la base de datos de configuración del sistema (%1). "
                               "Verifique que el sistema esté instalado en esta carpeta; el actualizador no "
                               "puede continuar. Si tiene alguna duda, comuníquese a %2")
                    .arg(ctx_.rutaBaseConfiguracion(), correo()));
    else if (!faltan.isEmpty())
        Mensaje(MensajePaqueteIncompleto(opciones_.carpetaPaquete, faltan));
}

// FormCreate passes false and Terminar passes true; that changes the first sentence, while the
// version and the contact stay the same.
void TFrmPrincipal::mostrarActualizado(bool aplicada) {
    LblResultado->setText(aplicada ? QStringLiteral("La actualización se aplicó a su sistema.")
                                   : QStringLiteral("No había nada que actualizar: su sistema ya tenía "
                                                    "esta versión."));
    Label3->setText(QStringLiteral("Su sistema esta actualizado a la versión ") + VersionActualizada +
                    QStringLiteral(", por favor si tiene alguna duda, comuníquese a ") + correo());
    Paginas->setCurrentWidget(P0);
}

// What an earlier run brought inside its range and nobody has corrected since is named on every
// opening until it is, as each run's log names it.
void TFrmPrincipal::mostrarPorCorregir(const QStringList& valores) {
    if (valores.isEmpty())
        return;
    // Limits the label and not the log. With 17 values the page names 15 and adds "… y 2 más.",
    // while the loop below logs all 17; with exactly 15 there is no extra line.
    constexpr qsizetype kMostrados = 15;
    QStringList lineas = valores.mid(0, kMostrados);
    if (valores.size() > kMostrados)
        lineas << QStringLiteral("… y %1 más.").arg(valores.size() - kMostrados);
    for (const QString& v : valores)
        platform::logWarning(QStringLiteral("Actualizador"), v);
    LblResultado->setText(
        LblResultado->text() +
        QStringLiteral("\n\nUna actualización dejó en 0 estos valores, que estaban fuera de "
                       "su rango; siguen sin corregir:\n") +
        lineas.join(u'\n'));
}

QWidget* TFrmPrincipal::PaginaActual() const {
    return Paginas->currentWidget();
}

// Relies on the last row being empty: it fills that row and adds a new empty one. From 2 rows, r
// is 1 and the count becomes 3, so the next note goes to row 2.
void TFrmPrincipal::DescAdd(const QString& Resumen, const QString& Mensaje, const QString& InfoAct,
                            TTipoDescripcion Tipo) {
    QString tipo, columna2, columna3;
    switch (Tipo) {
    case TTipoDescripcion::QVD_Mejora:
        tipo = QStringLiteral("Mejora");
        break;
    case TTipoDescripcion::QVD_Correcion:
        tipo = QStringLiteral("Corrección");
        break;
    case TTipoDescripcion::QVD_ActualizacionSAT:
        tipo = QStringLiteral("Actualización SAT");
        break;
    case TTipoDescripcion::QVD_InicioVersion:
        tipo = kColumnaVersion;
        break;
    default:
        // An unknown type is dropped before the table is touched, so the empty last row stays
        // ready for the next note.
        return;
    }
    // A version row shows InfoAct and a line of 112 dashes, and leaves Resumen and Mensaje out.
    // The other types do the reverse and leave InfoAct out.
    if (Tipo == TTipoDescripcion::QVD_InicioVersion) {
        columna2 = InfoAct;
        columna3 = QString(112, u'-');
    } else {
        columna2 = Resumen;
        columna3 = Mensaje;
    }
    const int r = Grid->rowCount() - 1;
    Grid->setItem(r, 1, new QTableWidgetItem(tipo));
    Grid->setItem(r, 2, new QTableWidgetItem(columna2));
    Grid->setItem(r, 3, new QTableWidgetItem(columna3));
    Grid->setRowCount(r + 2);
}

// Runs on opening and again when an update is forced, as the notes depend on VersionSistema. It
// rebuilds the table from scratch and then copies it into Memo2, so the two views agree.
void TFrmPrincipal::MostrarDescripciones() {
    // Filled anew: the heading row and one empty row, then the notes.
    Grid->clearContents();
    // Dropping back to two rows restores the empty last row that DescAdd counts on; otherwise a
    // second filling would go below the first.
    Grid->setRowCount(2);
    const QStringList titulos = {QString(), QStringLiteral("Tipo"), QStringLiteral("Descripción"),
                                 QStringLiteral("Detalle")};
    Grid->setHorizontalHeaderLabels(titulos);
    for (int c = 1; c < 4; ++c) {
        auto* item = new QTableWidgetItem(titulos.at(c));
        item->setFlags(Qt::ItemIsEnabled);
        Grid->setItem(0, c, item);
    }
    // The heading row stays in the grid's rows, as its text copy shows it; the header above
    // shows the headings and lets the user resize the columns.
    Grid->setRowHidden(0, true);
    // The callback is optional. It is handed the installed version and a function that passes each
    // note on to DescAdd.
    if (opciones_.descripciones)
        opciones_.descripciones(VersionSistema,
                                [this](const QString& resumen, const QString& mensaje, const QString& infoAct,
                                       TTipoDescripcion tipo) { DescAdd(resumen, mensaje, infoAct, tipo); });
    for (const QString& p : pendiente_)
        DescAdd(QStringLiteral("Estructura"), p, {}, TTipoDescripcion::QVD_Correcion);
    // Built last, from the finished table. The hidden heading row becomes the first line, and the
    // empty last row gives a line with nothing but separators, because celda returns an empty text
    // where there is no item.
    Memo2->clear();
    auto celda = [this](int r, int c) {
        const QTableWidgetItem* item = Grid->item(r, c);
        return item ? item->text() : QString();
    };
    for (int r = 0; r < Grid->rowCount(); ++r)
        Memo2->appendPlainText(celda(r, 1) + QStringLiteral(" - ") + celda(r, 2) + QStringLiteral(" - ") +
                               celda(r, 3));
}

// Called by DelegadoGrid for each cell it paints. The test looks at column 1 of the row and not at
// the cell itself, so a version row is coloured across its whole width, including column 0, which
// has no item.
void TFrmPrincipal::GridDrawCell(QPainter* painter, int columna, int fila, const QRect& rect) {
    const QTableWidgetItem* tipo = Grid->item(fila, 1);
    if (!tipo || tipo->text() != kColumnaVersion)
        return;
    const QTableWidgetItem* item = Grid->item(fila, columna);
    // The view goes on painting other cells with this same painter, so the pen has to be put back.
    painter->save();
    painter->fillRect(rect, kFilaVersion);
    painter->setPen(Grid->palette().color(QPalette::Text));
    painter->drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                      item ? item->text() : QString());
    painter->restore();
}

void TFrmPrincipal::Button1Click() {
    Memo2->setVisible(!Memo2->isVisible());
    if (Memo2->isVisible())
        Memo2->raise();
}

// The page in view is the wizard's whole state: each branch checks what that page requires and
// moves on one step. On other pages the click does nothing.
void TFrmPrincipal::BtnSiguienteClick() {
    QWidget* actual = PaginaActual();
    if (actual == P1) {
        Paginas->setCurrentWidget(P2);
        BtnAnterior->show();
    } else if (actual == P2) {
        if (RbServer->isChecked() || RbEsclavo->isChecked())
            Paginas->setCurrentWidget(P3);
        else
            Mensaje(QStringLiteral("Por favor selecciona una opción, gracias!"));
    } else if (actual == P3) {
        // Tested at the moment of starting, not when P3 opens, so the user can close the system
        // and press Siguiente again from the same page.
        if (TCandadoPrograma::EnUso(opciones_.raiz)) {
            Mensaje(QStringLiteral(
                "El sistema no esta cerrado, por favor verifícalo, si no aparece en tu barra de "
                "tareas, por favor reinicia el equipo, y sin abrir otro programa, ejecuta este "
                "actualizador, Gracias!"));
            return;
        }
        Paginas->setCurrentWidget(P4);
        // The buttons go before the run starts, because the run processes pending events: a second
        // click on Siguiente or Cancelar could otherwise arrive in the middle of it.
        BtnSiguiente->hide();
        BtnAnterior->hide();
        // A run is not left half done.
        BtnCancelar->hide();
        AplicarActualizaciones();
    }
}

// Steps back from P2 to P1. On P3 the button is still visible, but the click is ignored.
void TFrmPrincipal::BtnAnteriorClick() {
    if (PaginaActual() != P2)
        return;
    Paginas->setCurrentWidget(P1);
    // Once used it stays off for the program's life.
    BtnAnterior->setEnabled(false);
}

// Reached from P0 when there is nothing to update. It turns the window back into the ordinary
// wizard at P1, with the flag and the version that make the coming run a forced one.
void TFrmPrincipal::BtnForzarActualizacionClick() {
    if (!Preguntar(QStringLiteral(
            "Estas seguro de querer forzar la actualización desde la primer versión del sistema?")))
        return;
    ActualizacionForzada = true;
    BtnCancelar->setText(QStringLiteral("Cancelar"));
    BtnAnterior->show();
    BtnSiguiente->show();
    BtnForzarActualizacion->hide();
    // Set before MostrarDescripciones, which lists the notes for this version.
    // AplicarActualizaciones later passes the same value to the run; nothing is written to the
    // database here.
    VersionSistema = QStringLiteral("6.0");
    MostrarDescripciones();
    Paginas->setCurrentWidget(P1);
}

// On P0 it closes at once; on the other pages it asks first. Esc takes the same path, since
// keyPressEvent clicks the button.
void TFrmPrincipal::BtnCancelarClick() {
    if (PaginaActual() == P0) {
        close();
        return;
    }
    if (Preguntar(QStringLiteral("Estas seguro de querer cerrar el actualizador?")))
        close();
}

void TFrmPrincipal::Image1Click() {
    close();
}

void TFrmPrincipal::AddLog(const QString& Mensaje) {
    // Goes first because AgregarLinea processes pending events, which lets the new status appear
    // together with its log line.
    Estado(Mensaje + QStringLiteral("..."));
    AgregarLinea(LineaLog(platform::Clock::now(), Mensaje));
}

void TFrmPrincipal::AplicarActualizaciones() {
    TActualizacion corrida(ctx_, *this, opciones_.pasos);
    TOpcionesCorrida op;
    // P2 does not let the user past without a choice, so false here means that RbEsclavo is
    // checked.
    op.servidor = RbServer->isChecked();
    op.forzada = ActualizacionForzada;
    op.versionSistema = VersionSistema;
    op.cantidadDeActualizaciones = CantidadDeActualizaciones;
    op.carpetaPaquete = opciones_.carpetaPaquete;
    corrida.AplicarActualizaciones(op);
    // The run object ends with this method, so its TmpSql is kept in the window before that.
    TmpSql = corrida.TmpSql();
}

void TFrmPrincipal::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape && ev->modifiers() == Qt::NoModifier) {
        // Esc works just when Cancelar does. While the button is hidden during a run the key is
        // swallowed, because the return below applies either way.
        if (BtnCancelar->isVisibleTo(this) && BtnCancelar->isEnabled())
            BtnCancelar->click();
        return;
    }
    QWidget::keyPressEvent(ev);
}

// Releasing the mouse on Image1 closes the window and consumes the event. For the band and its
// label, the result of arrastre_ decides whether the event goes further.
bool TFrmPrincipal::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == Image1 && ev->type() == QEvent::MouseButtonRelease) {
        Image1Click();
        return true;
    }
    if (obj == Shape1 || obj == Label1)
        return arrastre_.handle(ev);
    return QWidget::eventFilter(obj, ev);
}

// Does not process events, so a new status becomes visible at the next AgregarLinea or
// AvanzarProgreso.
void TFrmPrincipal::Estado(const QString& texto) {
    lblstatus->setText(texto);
}

void TFrmPrincipal::LimpiarLog() {
    Memo1->clear();
}

void TFrmPrincipal::AgregarLinea(const QString& linea) {
    Memo1->appendPlainText(linea);
    // The run holds the only thread: the window repaints, and its close picture answers, here.
    platform::ui::processPendingEvents();
}

// A negative maximum moves the bar and keeps its range: after Progreso(0, 40), Progreso(10, -1)
// stands at 10 of 40. The range is set first because QProgressBar ignores a value outside it. A
// maximum of 0 gives the range 0 to 0, which Qt draws as a busy bar.
void TFrmPrincipal::Progreso(int posicion, int maximo) {
    if (maximo >= 0)
        pb->setRange(0, maximo);
    pb->setValue(posicion);
}

void TFrmPrincipal::AvanzarProgreso() {
    // Stops at the maximum: 39 of 40 becomes 40, and further calls leave it at 40.
    pb->setValue(std::min(pb->value() + 1, pb->maximum()));
    platform::ui::processPendingEvents();
}

void TFrmPrincipal::Mensaje(const QString& texto) {
    platform::ui::dialogs().message(texto);
}

bool TFrmPrincipal::Preguntar(const QString& texto) {
    return platform::ui::dialogs().ask(texto);
}

// Ends the run's stay on P4. Siguiente and Anterior are already hidden by then, so either outcome
// leaves one button.
void TFrmPrincipal::Terminar(TPaginaFinal pagina) {
    if (pagina == TPaginaFinal::Actualizado) {
        mostrarActualizado(true);
        BtnSiguiente->hide();
        BtnAnterior->hide();
    } else {
        Paginas->setCurrentWidget(P00);
    }
    BtnCancelar->setText(QStringLiteral("Cerrar"));
    // BtnSiguienteClick hid it for the run; showing it also makes Esc work again.
    BtnCancelar->show();
}

} // namespace actualizador

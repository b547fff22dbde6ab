#include "shell/FrmPrincipal.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "shell/AccionesModulo.h"
#include "shell/Arranque.h"
#include "shell/AvisosQUVO.h"
#include "shell/CargaConfiguracion.h"
#include "shell/Contactos.h"
#include "shell/Controles.h"
#include "shell/Escritorio.h"
#include "shell/FrmAcercaDe.h"
#include "shell/FrmAyuda.h"
#include "shell/FrmBuscar.h"
#include "shell/FrmCambiaUsuario.h"
#include "shell/FrmConfAvisos.h"
#include "shell/FrmEstilo.h"
#include "shell/FrmMenu.h"
#include "shell/FrmModulo.h"
#include "shell/FrmShortCuts.h"
#include "shell/FrmSplashScreen.h"
#include "shell/Iconos.h"
#include "shell/Permisos.h"
#include "shell/TecladoNumerico.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

TFrmPrincipal* FrmPrincipal = nullptr;

const QString TFrmPrincipal::kTitulo = QStringLiteral("             QUVO Punto de Venta 8");

namespace {

// The property of a child window that names the action it was opened from.
constexpr char kAccionDeApertura[] = "AccionDeApertura";

// Repainting of the MDI area stays off while a child is brought forward and comes back on
// whatever happens.
class SinRepintar {
public:
    explicit SinRepintar(QWidget* w) : w_(w) { w_->setUpdatesEnabled(false); }
    ~SinRepintar() {
        w_->setUpdatesEnabled(true);
        w_->update();
    }
    SinRepintar(const SinRepintar&) = delete;
    SinRepintar& operator=(const SinRepintar&) = delete;

private:
    QWidget* w_;
};

} // namespace

TFrmPrincipal::TFrmPrincipal(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FrmPrincipal"));
    setWindowTitle(kTitulo);
    setMinimumSize(1024, 768);
    auto* centro = new QWidget(this);
    auto* lay = new QVBoxLayout(centro);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    MdiArea = new QMdiArea(centro);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    MdiArea->setViewMode(QMdiArea::SubWindowView);
    lay->addWidget(CrearBarraPestanas(centro));
    auto* cuerpo = new QHBoxLayout;
    cuerpo->setSpacing(0);
    cuerpo->addWidget(MdiArea, 1);
    Herramientas = new QWidget(centro);
    Herramientas->setObjectName(QStringLiteral("Herramientas"));
    auto* herramientas = new QVBoxLayout(Herramientas);
    herramientas->setContentsMargins(0, 0, 0, 0);
    herramientas->addWidget(new TTecladoNumerico(Herramientas));
    Herramientas->hide();
    cuerpo->addWidget(Herramientas);
    // Another window made active puts the pad away, whatever the focus did: a focus moved while the
    // program stood behind another one's window tells the box that had it nothing, and the pad
    // stayed beside every window opened after, which it left too narrow.
    connect(MdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sw) {
        if (sw && sw != duenoTeclado_ && Herramientas->isVisible())
            MostrarTeclado(false);
    });
    lay->addLayout(cuerpo, 1);
    setCentralWidget(centro);
    Image10 = new QLabel(MdiArea->viewport());
    Image10->setObjectName(QStringLiteral("Image10"));
    Image10->setAttribute(Qt::WA_TransparentForMouseEvents);
    Image10->hide();
    CrearAcciones();
    FechaGuardada = platform::Clock::today();
    Timer3 = new QTimer(this);
    Timer3->setInterval(100);
    connect(Timer3, &QTimer::timeout, this, &TFrmPrincipal::Timer3Timer);
}

TFrmPrincipal::~TFrmPrincipal() {
    // Children unregister their tabs while the tab bar still exists; removing a tab must not
    // bring forward a sibling that is about to go too.
    TagPestanas = -1;
    // Every one, not only the area's list: a window closed but still waiting for its deferred
    // delete has left the list, and its module would call back into a frame already half gone.
    while (auto* sw = MdiArea->findChild<QMdiSubWindow*>())
        delete sw;
    // A thread still running must not outlive what it was given.
    if (avisosQuvo_) {
        avisosQuvo_->wait();
        delete avisosQuvo_;
    }
    // The window closes, and its children go, while this frame is still whole: the base class would
    // do both after it, and the children's destructors and the filters that watch them call into it.
    // The layouts stay until then: the main window's own keeps track of the widgets going.
    hide();
    const auto siguiente = [this]() -> QObject* {
        for (QObject* hijo : children())
            if (!qobject_cast<QLayout*>(hijo))
                return hijo;
        return nullptr;
    };
    while (QObject* hijo = siguiente())
        delete hijo;
    if (FrmPrincipal == this)
        FrmPrincipal = nullptr;
}

QWidget* TFrmPrincipal::CrearBarraPestanas(QWidget* padre) {
    auto* panel1 = new QWidget(padre);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFixedHeight(35);
    auto* lay = new QHBoxLayout(panel1);
    lay->setContentsMargins(0, 0, 2, 0);
    // The start area lies over this gap, above the menu, so it always answers.
    espacioInicio_ = new QWidget(panel1);
    espacioInicio_->setFixedSize(59, 35);
    lay->addWidget(espacioInicio_);
    Panel4 = new QLabel(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    inicioQuieto_ = DibujoGenerado(1, QStringLiteral("Q"), 30);
    inicioEncima_ = inicioQuieto_;
    {
        // Lit up while the pointer is over it: the same square, lighter, its corners untouched.
        QPainter luz(&inicioEncima_);
        luz.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        luz.fillRect(inicioEncima_.rect(), QColor(255, 255, 255, 80));
    }
    Panel4->setPixmap(inicioQuieto_);
    Panel4->setAlignment(Qt::AlignCenter);
    Panel4->setCursor(Qt::PointingHandCursor);
    Panel4->setToolTip(QStringLiteral("Menú de Aplicación"));
    Panel4->setAttribute(Qt::WA_Hover);
    Panel4->installEventFilter(this);
    Panel4->setGeometry(0, 0, espacioInicio_->width(), espacioInicio_->height());
    mdiChildrenTabs = new TBarraPestanas(panel1);
    lay->addWidget(mdiChildrenTabs, 1);
    auto boton = [panel1, lay](const char* nombre, const QString& pista, QStyle::StandardPixmap dibujo) {
        auto* b = Nombrado<QToolButton>(nombre, panel1);
        b->setToolTip(pista);
        b->setIcon(b->style()->standardIcon(dibujo));
        b->setAutoRaise(true);
        b->setEnabled(false);
        lay->addWidget(b);
        return b;
    };
    BtnRenombrar =
        boton("BtnRenombrar", QStringLiteral("Renombrar Pestaña"), QStyle::SP_FileDialogDetailedView);
    BtnRestaurar =
        boton("BtnRestaurar", QStringLiteral("Restaurar Ventana"), QStyle::SP_TitleBarNormalButton);
    BtnCerrar = boton("BtnCerrar", QStringLiteral("Cerrar Ventana"), QStyle::SP_TitleBarCloseButton);
    connect(mdiChildrenTabs, &QTabBar::currentChanged, this, &TFrmPrincipal::mdiChildrenTabsChange);
    connect(BtnCerrar, &QToolButton::pressed, this, [this] {
        if (TagPestanas == -1)
            return;
        if (QMdiSubWindow* sw = subVentanaDe(hijaDePestana(mdiChildrenTabs->currentIndex())))
            sw->close();
    });
    connect(BtnRestaurar, &QToolButton::clicked, this, [this] {
        if (TagPestanas == -1)
            return;
        if (QMdiSubWindow* sw = subVentanaDe(hijaDePestana(mdiChildrenTabs->currentIndex())))
            sw->showNormal();
    });
    connect(BtnRenombrar, &QToolButton::clicked, this, &TFrmPrincipal::RenombrarPestana);
    return panel1;
}

void TFrmPrincipal::RenombrarPestana() {
    const int i = mdiChildrenTabs->currentIndex();
    if (i < 0)
        return;
    const auto nombre = platform::ui::dialogs().input(
        QStringLiteral("QUVO Punto de Venta"),
        QStringLiteral("Por favor captura el nombre que deseas para la pantalla"), QString(), false);
    // Cancelling leaves the tab as it was.
    if (!nombre)
        return;
    mdiChildrenTabs->setTabText(i, TBarraPestanas::NombreDePestana(mdiChildrenTabs->tabText(i), *nombre));
    mdiChildrenTabs->Ajustar();
}

QAction* TFrmPrincipal::CrearAccion(const TDeclaracionAccion& d) {
    auto* a = new QAction(IconoGenerado(d.imagen, d.caption, 32), d.caption, this);
    a->setObjectName(d.nombre);
    a->setIconText(d.caption);
    a->setProperty("Categoria", d.categoria);
    a->setProperty("ImageIndex", d.imagen);
    a->setEnabled(false); // nothing is wired yet
    QList<QKeySequence> teclas;
    for (const QString& t : d.atajos)
        teclas << QKeySequence::fromString(t, QKeySequence::PortableText);
    if (!teclas.isEmpty())
        a->setShortcuts(teclas);
    if (!d.ayuda.isEmpty())
        a->setToolTip(d.ayuda);
    addAction(a);
    acciones_.insert(d.nombre, a);
    return a;
}

void TFrmPrincipal::CrearAcciones() {
    for (const TDeclaracionAccion& d : TAccionesModulo::Todas()) {
        declaraciones_ << d;
        CrearAccion(d);
    }

    const struct {
        const char* accion;
        void (TFrmPrincipal::*ejecutar)();
    } propias[] = {
        {"AcCambiarUsuario", &TFrmPrincipal::AcCambiarUsuarioExecute},
        {"AcAcerca", &TFrmPrincipal::AcAcercaExecute},
        {"AcApariencia", &TFrmPrincipal::AcAparienciaExecute},
        {"AcSalir", &TFrmPrincipal::AcSalirExecute},
        {"AcMenuAplicacion", &TFrmPrincipal::AcMenuAplicacionExecute},
        {"AcAyudaysoporte", &TFrmPrincipal::AcAyudaysoporteExecute},
        {"AcSoporteRemoto", &TFrmPrincipal::AcSoporteRemotoExecute},
        {"AcMSClientes", &TFrmPrincipal::AcMSClientesExecute},
        {"AcSeleccionar", &TFrmPrincipal::AcSeleccionarExecute},
        {"AcLuna", &TFrmPrincipal::AcLunaExecute},
        {"AcObsidiana", &TFrmPrincipal::AcObsidianaExecute},
        {"AcConfAvisos", &TFrmPrincipal::AcConfAvisosExecute},
        {"AcBuscar", &TFrmPrincipal::AcBuscarExecute},
    };
    for (const auto& f : propias)
        Conectar(QString::fromLatin1(f.accion), [this, ejecutar = f.ejecutar] { (this->*ejecutar)(); });
    // Group actions and the empty one: they do nothing, but rights and shortcut slots still
    // treat them as every other action.
    for (const char* vacia :
         {"Acnone", "AcConfiguraciones", "AcHerramientas", "AcReportesVentas", "AcReportesInventarios",
          "AcReportesFinanzas", "Action2", "AcReportesCatalogos"})
        Conectar(QString::fromLatin1(vacia), [] {});
}

QAction* TFrmPrincipal::Accion(const QString& nombre) const {
    return acciones_.value(nombre);
}

const TDeclaracionAccion* TFrmPrincipal::Declaracion(const QString& nombre) const {
    for (const TDeclaracionAccion& d : declaraciones_)
        if (d.nombre == nombre)
            return &d;
    return nullptr;
}

QAction* TFrmPrincipal::Declarar(const TDeclaracionAccion& d) {
    if (d.nombre.isEmpty() || acciones_.contains(d.nombre)) {
        platform::logWarning(QStringLiteral("FrmPrincipal"),
                             QStringLiteral("action declared twice: ") + d.nombre);
        return nullptr;
    }
    declaraciones_ << d;
    QAction* a = CrearAccion(d);
    if (menu_)
        menu_->AgregarAccion(d);
    if (d.ventana)
        RegistrarVentana(
            d.nombre, [this, crear = d.ventana] { return crear(*this); }, d.abierta);
    else if (d.ejecutar)
        Conectar(d.nombre, [this, ejecutar = d.ejecutar] { ejecutar(*this); });
    return a;
}

QString TFrmPrincipal::AccionDeFuncion(qint64 numero) const {
    if (numero < 1)
        return {};
    for (const TDeclaracionAccion& d : declaraciones_)
        if (d.funcion == numero)
            return d.nombre;
    return {};
}

bool TFrmPrincipal::Permitida(const QString& accion) const {
    const auto permitida = permitidas_.constFind(accion);
    if (permitida != permitidas_.cend())
        return *permitida;
    const TDeclaracionAccion* d = Declaracion(accion);
    return d && d->alInicio;
}

void TFrmPrincipal::ActualizarAccion(QAction* a) {
    const QString nombre = a->objectName();
    a->setEnabled(conectadas_.contains(nombre) && Permitida(nombre));
}

QAction* TFrmPrincipal::Conectar(const QString& accion, const std::function<void()>& ejecutar) {
    QAction* a = acciones_.value(accion);
    if (!a) {
        platform::logWarning(QStringLiteral("FrmPrincipal"), QStringLiteral("no action named ") + accion);
        return nullptr;
    }
    if (QObject* antes = receptores_.take(accion)) {
        QObject::disconnect(a, nullptr, antes, nullptr);
        antes->deleteLater(); // its handler may be the one running
    }
    auto* receptor = new QObject(this);
    receptores_.insert(accion, receptor);
    connect(a, &QAction::triggered, receptor, [this, accion, ejecutar] {
        if (!ejecutar)
            return;
        // A window this opens answers to this action's rights from now on.
        const QString antes = std::exchange(accionEnCurso_, accion);
        const auto fin = qScopeGuard([this, &antes] { accionEnCurso_ = antes; });
        ejecutar();
    });
    conectadas_.insert(accion);
    ActualizarAccion(a);
    return a;
}

QAction* TFrmPrincipal::RegistrarVentana(const QString& accion, TFabricaVentana crear,
                                         bool TContexto::*abierta) {
    if (!acciones_.contains(accion))
        return Conectar(accion, {}); // logs the unknown name
    aperturas_.insert(accion, TApertura{std::move(crear), abierta});
    return Conectar(accion, [this, accion] { AbrirRegistrada(accion); });
}

TFrmModulo* TFrmPrincipal::AbrirRegistrada(const QString& accion) {
    const auto it = aperturas_.constFind(accion);
    if (it == aperturas_.cend())
        return nullptr;
    const TApertura apertura = *it;
    if (apertura.abierta && this->*apertura.abierta) {
        if (TFrmModulo* abierta = unicas_.value(accion)) {
            FrmMenu()->CerrarMenu();
            abierta->AlFrente();
            return abierta;
        }
    }
    TFrmModulo* v = nullptr;
    {
        const QString antes = std::exchange(accionEnCurso_, accion);
        const auto fin = qScopeGuard([this, &antes] { accionEnCurso_ = antes; });
        v = AperturaMdi(apertura.crear);
    }
    if (v && apertura.abierta) {
        this->*apertura.abierta = true;
        unicas_.insert(accion, v);
        connect(v, &QObject::destroyed, this, [this, bandera = apertura.abierta] { this->*bandera = false; });
    }
    return v;
}

void TFrmPrincipal::RegistrarAbreVentana(TFabricaVentana crear) {
    abreVentana_ = std::move(crear);
}

void TFrmPrincipal::AbreVentana() {
    if (!abreVentana_) {
        platform::logWarning(QStringLiteral("FrmPrincipal"), QStringLiteral("no quotes follow-up window"));
        return;
    }
    AperturaMdi(abreVentana_);
}

bool TFrmPrincipal::FormCreate(TFrmSplashScreen* splash) {
    auto avance = [splash](const char* texto) {
        if (splash)
            splash->Avance(QString::fromUtf8(texto));
    };
    avance("Realizando Conexión con la base de datos...");
    try {
        AbrirConexiones(*this);
    } catch (const TErrorArranque& e) {
        platform::ui::dialogs().message(e.mensaje, platform::ui::Icon::Error);
        return false;
    }
    try {
        CargarContexto(*this, [splash](const QString& texto) {
            if (splash)
                splash->Avance(texto);
        });
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("FrmPrincipal"), e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
        return false;
    }
    AvisarConfRechazada();
    AplicarFondoConfiguracion();
    avance("Consultando avisos QUVO Vozeda...");
    IniciarAvisosQUVO();
    EjecutarTareasInicio(splash);
    return true;
}

void TFrmPrincipal::IniciarAvisosQUVO() {
    if (avisosQuvo_)
        return;
    TPeticionAvisosQUVO peticion = PrepararAvisosQUVO(*this);
    if (peticion.Vacia())
        return;
    avisosQuvo_ = QThread::create(
        [peticion = std::move(peticion), red = RedAvisosQUVO] { DescargarAvisosQUVO(peticion, red); });
    QThread* hilo = avisosQuvo_;
    connect(hilo, &QThread::finished, this, [this, hilo] {
        hilo->wait();
        if (avisosQuvo_ == hilo)
            avisosQuvo_ = nullptr;
        hilo->deleteLater();
        if (menu_ && ConfUsuario != 0)
            menu_->BuscaAvisosNuevos();
    });
    hilo->start(QThread::LowPriority);
}

void TFrmPrincipal::EsperarAvisosQUVO() {
    if (avisosQuvo_)
        avisosQuvo_->wait();
}

void TFrmPrincipal::CargarConf() {
    ::CargarConf(*this);
    AvisarConfRechazada();
    AplicarFondoConfiguracion();
}

void TFrmPrincipal::AvisarConfRechazada() {
    if (ConfRechazadas.isEmpty())
        return;
    platform::logWarning(QStringLiteral("FrmPrincipal"), ConfRechazadas.join(u' '));
    platform::ui::dialogs().message(
        QStringLiteral("La configuración guardada tiene valores que no se usarán:\n") +
            ConfRechazadas.join(u'\n') +
            QStringLiteral(
                "\nSe usa en su lugar el valor de una instalación nueva; corrígelos en Configuraciones."),
        platform::ui::Icon::Warning);
}

bool TFrmPrincipal::CargarFondo(const QString& archivo) {
    const QPixmap imagen(archivo);
    if (imagen.isNull()) {
        platform::logWarning(QStringLiteral("FrmPrincipal"),
                             QStringLiteral("cannot load picture ") + archivo);
        return false;
    }
    Image10->setPixmap(imagen);
    Image10->resize(imagen.size());
    Image10->show();
    Image10->lower();
    return true;
}

void TFrmPrincipal::AplicarFondoConfiguracion() {
    if (ConfFondoImagen.isEmpty() || !CargarFondo(ConfFondoImagen))
        return;
    Image10->move(ConfFondoIzquierda, Image10->y());
    QPixmap imagen = Image10->pixmap();
    if (ConfFondoTransparente) {
        // As a transparent picture always did: its bottom-left pixel's colour is see-through.
        const QColor fondo = imagen.toImage().pixelColor(0, imagen.height() - 1);
        imagen.setMask(imagen.createMaskFromColor(fondo, Qt::MaskInColor));
        Image10->setPixmap(imagen);
    }
}

bool TFrmPrincipal::event(QEvent* ev) {
    if (ev->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(ev);
}

void TFrmPrincipal::FormActivate() {
    // Once per run, after the login: a later day's activation would only repeat the same steps.
    if (PrimeraVez || ConfUsuario == 0)
        return;
    PrimeraVez = true;
    FechaGuardada = platform::Clock::today();
    try {
        const QString fondo = TEscritorio::FondoPantalla(*this, ConfUsuario);
        if (!fondo.isEmpty())
            CargarFondo(fondo);
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("FrmPrincipal"), e.message());
    }
    AplicarPermisos();
    FrmShortCuts();
    FrmMenu()->AbrirMenu();
    Timer3->start();
}

void TFrmPrincipal::AplicarPermisos() {
    // One query for the user's modules instead of one per rule, still read afresh every call.
    QSet<TModulo> modulos;
    try {
        modulos = TPermisos::ModulosDelUsuario(*this, ConfUsuario);
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("FrmPrincipal"), e.message());
    }
    const auto activado = [&modulos](TModulo m) { return modulos.contains(m); };
    for (const TReglaPermiso& r : TPermisos::ReglasDe(declaraciones_)) {
        permitidas_.insert(r.accion, TPermisos::Cumple(r, activado, Multiempresa));
        if (QAction* a = acciones_.value(r.accion))
            ActualizarAccion(a);
    }
}

void TFrmPrincipal::AplicarPermisosVentanas() {
    for (QMdiSubWindow* sw : MdiArea->subWindowList()) {
        QWidget* hija = sw->widget();
        if (!hija)
            continue;
        const QString origen = hija->property(kAccionDeApertura).toString();
        if (!origen.isEmpty()) {
            // Disabled rather than closed: the previous user's unsaved work waits for him, and
            // nothing in it can be run or saved meanwhile.
            const QAction* a = acciones_.value(origen);
            const bool permitida = a && a->isEnabled();
            hija->setEnabled(permitida);
            if (!permitida)
                continue;
        }
        if (auto* modulo = qobject_cast<TFrmModulo*>(hija)) {
            try {
                modulo->FormActivate();
            } catch (const std::exception& e) {
                platform::logWarning(QStringLiteral("FrmPrincipal"), QString::fromUtf8(e.what()));
            }
        }
    }
}

bool TFrmPrincipal::AplicarEstilo(const QString& Tema) {
    const auto paleta = TFrmEstilo::Paleta(Tema);
    if (!paleta)
        return false;
    // Our palettes are drawn for Fusion, the same on every system.
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(*paleta);
    estilo_ = Tema;
    return true;
}

QWidget* TFrmPrincipal::hijaDePestana(int indice) const {
    if (indice < 0 || indice >= mdiChildrenTabs->count())
        return nullptr;
    return static_cast<QWidget*>(mdiChildrenTabs->tabData(indice).value<QObject*>());
}

int TFrmPrincipal::pestanaDe(const QWidget* hija) const {
    for (int i = 0; i < mdiChildrenTabs->count(); ++i)
        if (mdiChildrenTabs->tabData(i).value<QObject*>() == hija)
            return i;
    return -1;
}

QMdiSubWindow* TFrmPrincipal::subVentanaDe(const QWidget* hija) const {
    if (!hija)
        return nullptr;
    for (QMdiSubWindow* sw : MdiArea->subWindowList())
        if (sw->widget() == hija)
            return sw;
    return nullptr;
}

QIcon TFrmPrincipal::IconoDeVentana(const QString& caption) const {
    const int icono = TBarraPestanas::IndiceIcono(caption);
    if (icono >= 0)
        return IconoGenerado(icono, caption, 32);
    // A window without a tab rule wears the picture of the action that opens it.
    for (const QAction* a : acciones_)
        if (a->text() == caption)
            return a->icon();
    return {};
}

void TFrmPrincipal::MdiChildCreado(QWidget* hija) {
    // Kept on the window itself: a window may outlive this one's members while it is torn down.
    if (!accionEnCurso_.isEmpty())
        hija->setProperty(kAccionDeApertura, accionEnCurso_);
    const QString caption = hija->windowTitle();
    const QIcon icono = IconoDeVentana(caption);
    const int i = mdiChildrenTabs->addTab(icono, caption);
    // Its frame shows the same picture instead of the generic one of the toolkit.
    if (!icono.isNull()) {
        hija->setWindowIcon(icono);
        if (QMdiSubWindow* sw = subVentanaDe(hija))
            sw->setWindowIcon(icono);
    }
    // The tab only names its child; it never owns it.
    mdiChildrenTabs->setTabData(i, QVariant::fromValue(static_cast<QObject*>(hija)));
    mdiChildrenTabs->setCurrentIndex(mdiChildrenTabs->count() - 1);
    BtnCerrar->setEnabled(true);
    BtnRestaurar->setEnabled(true);
    BtnRenombrar->setEnabled(true);
}

void TFrmPrincipal::MdiChildDestruido(QWidget* hija) {
    const int i = pestanaDe(hija);
    if (i < 0)
        return;
    mdiChildrenTabs->removeTab(i);
    if (mdiChildrenTabs->count() == 0) {
        BtnCerrar->setEnabled(false);
        BtnRestaurar->setEnabled(false);
        BtnRenombrar->setEnabled(false);
    }
}

void TFrmPrincipal::MostrarTeclado(bool mostrar) {
    Herramientas->setVisible(mostrar);
    // The pad belongs to the window whose box asked for it: the one that holds the focus.
    duenoTeclado_ = nullptr;
    if (!mostrar)
        return;
    for (QWidget* w = QApplication::focusWidget(); w && !duenoTeclado_; w = w->parentWidget())
        if (auto* sw = qobject_cast<QMdiSubWindow*>(w); sw && sw->mdiArea() == MdiArea)
            duenoTeclado_ = sw;
    if (!duenoTeclado_)
        duenoTeclado_ = MdiArea->activeSubWindow();
}

void TFrmPrincipal::SeleccionarPestana(QWidget* hija) {
    const int i = pestanaDe(hija);
    if (i < 0)
        return;
    TagPestanas = -1;
    mdiChildrenTabs->setCurrentIndex(i);
    TagPestanas = 0;
}

void TFrmPrincipal::mdiChildrenTabsChange(int indice) {
    if (TagPestanas == -1)
        return;
    QMdiSubWindow* sw = subVentanaDe(hijaDePestana(indice));
    if (!sw)
        return;
    if (sw->isMinimized()) {
        sw->showNormal();
        MdiArea->setActiveSubWindow(sw);
        return;
    }
    SinRepintar guardia(MdiArea);
    sw->show();
    MdiArea->setActiveSubWindow(sw);
}

TFrmModulo* TFrmPrincipal::AperturaMdi(const std::function<TFrmModulo*()>& crear, bool cerrarMenu) {
    if (cerrarMenu)
        FrmMenu()->CerrarMenu();
    try {
        SinRepintar guardia(MdiArea);
        return crear();
    } catch (const std::exception& e) {
        // Repainting is back on (the guard is gone) before the message shows.
        const QString mensaje = QString::fromUtf8(e.what());
        platform::logWarning(QStringLiteral("FrmPrincipal"), mensaje);
        platform::ui::dialogs().message(mensaje, platform::ui::Icon::Error);
    }
    return nullptr;
}

TFrmCambiaUsuario* TFrmPrincipal::FrmCambiaUsuario() {
    if (!cambiaUsuario_)
        cambiaUsuario_ = new TFrmCambiaUsuario(*this, this);
    return cambiaUsuario_;
}

void TFrmPrincipal::AcCambiarUsuarioExecute() {
    FrmCambiaUsuario()->exec();
}

TFrmAcercaDe* TFrmPrincipal::FrmAcercaDe() {
    if (!acercaDe_)
        acercaDe_ = new TFrmAcercaDe(*this, this);
    return acercaDe_;
}

void TFrmPrincipal::AcAcercaExecute() {
    FrmAcercaDe()->exec();
}

TFrmEstilo* TFrmPrincipal::FrmEstilo() {
    if (!estiloVentana_)
        estiloVentana_ = new TFrmEstilo(*this, this);
    return estiloVentana_;
}

void TFrmPrincipal::AcAparienciaExecute() {
    FrmEstilo()->exec();
}

void TFrmPrincipal::AcSalirExecute() {
    // Every open window is asked to close as its own close button would; one that refuses (a
    // sale in progress asks first) keeps the program open. The closed ones go at once, so the
    // main window's own close finds none left.
    bool quedan = false;
    for (QMdiSubWindow* w : MdiArea->subWindowList()) {
        if (!w->close()) {
            quedan = true;
            continue;
        }
        delete w;
    }
    if (!quedan)
        close();
}

TFrmMenu* TFrmPrincipal::FrmMenu() {
    if (!menu_) {
        menu_ = new TFrmMenu(*this);
        connect(menu_, &TFrmMenu::ArrastreIniciado, this, [this] { FrmShortCuts()->MostrarShortcuts(); });
    }
    return menu_;
}

TFrmConfAvisos* TFrmPrincipal::FrmConfAvisos() {
    if (!confAvisos_)
        confAvisos_ = new TFrmConfAvisos(*this, this);
    return confAvisos_;
}

void TFrmPrincipal::AcConfAvisosExecute() {
    FrmConfAvisos()->exec();
}

TFrmBuscar* TFrmPrincipal::FrmBuscar() {
    if (!buscar_)
        buscar_ = new TFrmBuscar(*this);
    return buscar_;
}

void TFrmPrincipal::AcBuscarExecute() {
    FrmBuscar()->Abrir();
}

TFrmAyuda* TFrmPrincipal::FrmAyuda() {
    if (!ayuda_)
        ayuda_ = new TFrmAyuda(*this);
    return ayuda_;
}

void TFrmPrincipal::AcMenuAplicacionExecute() {
    FrmMenu()->Conmutar();
}

void TFrmPrincipal::AcAyudaysoporteExecute() {
    FrmAyuda()->MostrarAyuda(QStringLiteral("Ayuda"));
}

void TFrmPrincipal::AcSoporteRemotoExecute() {
    // Run as a program, not handed to a file viewer. Nothing is said when it cannot start: the
    // user sees no program come up.
    const QString programa = RutaInstalacion + QString::fromLatin1(contactos::kProgramaSoporteRemoto);
    if (!QProcess::startDetached(programa, {}, RutaInstalacion))
        platform::logWarning(QStringLiteral("FrmPrincipal"), QStringLiteral("cannot start ") + programa);
}

void TFrmPrincipal::AcMSClientesExecute() {
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(contactos::kSitioClientes)));
}

void TFrmPrincipal::AcSeleccionarExecute() {
    const QString archivo = platform::ui::dialogs().openFile(
        QStringLiteral("Seleccionar"), RutaSistema,
        QStringLiteral("Todas las imágenes (*.gif *.png *.jpg *.jpeg *.bmp *.tif *.tiff *.ico *.emf *.wmf);;"
                       "Imagen GIF (*.gif);;Imagen PNG (*.png);;Imagen JPEG (*.jpg);;Imagen JPEG (*.jpeg);;"
                       "Mapa de bits (*.bmp);;Imagen TIFF (*.tif);;Imagen TIFF (*.tiff);;Icono (*.ico);;"
                       "Metarchivo mejorado (*.emf);;Metarchivo (*.wmf)"));
    if (archivo.isEmpty())
        return;
    try {
        TEscritorio::GuardarFondoPantalla(*this, ConfUsuario, archivo);
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("FrmPrincipal"), e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
        return;
    }
    CargarFondo(archivo);
}

void TFrmPrincipal::AcLunaExecute() {
    GuardarEstiloUsuario(3);
}

void TFrmPrincipal::AcObsidianaExecute() {
    GuardarEstiloUsuario(2);
}

void TFrmPrincipal::GuardarEstiloUsuario(int estilo) {
    AplicarPermisos();
    try {
        TEscritorio::GuardarEstilo(*this, ConfUsuario, estilo);
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("FrmPrincipal"), e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

void TFrmPrincipal::TomarFoco() {
    // The keyboard comes back to this window: the shortcut panel shown under the pointer may have
    // taken it, where the window manager activates what it shows.
    if (isVisible() && !isActiveWindow() && !QApplication::activeModalWidget())
        activateWindow();
    QWidget* foco = QApplication::focusWidget();
    // A control of the main window outside the menu keeps it.
    if (foco && foco->window() == this && !(menu_ && menu_->isAncestorOf(foco)) && foco != menu_)
        return;
    if (QMdiSubWindow* sw = MdiArea->activeSubWindow()) {
        QWidget* hija = sw->widget();
        (hija->focusWidget() ? hija->focusWidget() : hija)->setFocus();
        return;
    }
    setFocus();
}

bool TFrmPrincipal::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == Panel4) {
        switch (ev->type()) {
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(ev)->button() == Qt::LeftButton &&
                Panel4->rect().contains(static_cast<QMouseEvent*>(ev)->position().toPoint()))
                AcMenuAplicacionExecute();
            return true;
        case QEvent::Enter:
            Panel4->raise();
            Panel4->setPixmap(inicioEncima_);
            EnInicio = true;
            break;
        case QEvent::Leave:
            Panel4->setPixmap(inicioQuieto_);
            EnInicio = false;
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(obj, ev);
}

void TFrmPrincipal::resizeEvent(QResizeEvent* ev) {
    QMainWindow::resizeEvent(ev);
    if (menu_ && menu_->isVisible())
        menu_->setGeometry(centralWidget()->geometry());
}

void TFrmPrincipal::closeEvent(QCloseEvent* ev) {
    if (!MdiArea->subWindowList().isEmpty()) {
        platform::ui::dialogs().message(
            QStringLiteral("Por favor cierra primero las ventanas que tienes abiertas, gracias"));
        ev->ignore();
        return;
    }
    // An unread count still running ends first: it uses a connection of its own.
    if (menu_)
        menu_->EsperarBusquedas();
    EsperarAvisosQUVO();
    EjecutarTareasAlCerrar();
    ev->accept();
}

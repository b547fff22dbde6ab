#include "shell/FrmMenu.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "shell/FraMensaje.h"
#include "shell/FrmAyuda.h"
#include "shell/FrmInicio.h"
#include "shell/FrmPrincipal.h"
#include "shell/Redondeo.h"
#include "shell/Sistema.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDrag>
#include <QEventLoop>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QStyle>
#include <QTabBar>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

const QString TFrmMenu::kMimeAccion = QStringLiteral("application/x-quvo-accion");

namespace {

constexpr int kAltoBoton = 40;
constexpr int kPasoFundido = 10; // ms

// The menu's panels in order; each shows the buttons of the actions declared in it.
struct Categoria {
    const char* nombre;
    const char* caption;
};

const QList<Categoria>& categorias() {
    static const QList<Categoria> lista = {
        {"CPVentas", "Ventas"},
        {"CPInventarios", "Inventarios"},
        {"CPFinanzas", "Finanzas"},
        {"CPProduccion", "Producción"},
        {"CPReportesVentas", "Reportes de Ventas"},
        {"CPReportesInventarios", "Reportes de Inventarios"},
        {"CPReportesFinanzas", "Reportes de Finanzas"},
        {"CPReportesProduccion", "Reportes IA"},
        {"CPReportesCatalogos", "Reportes de Catálogos"},
        {"CPHerramientas", "Herramientas"},
        {"CPConfiguraciones", "Configuraciones"},
        {"CPAyuda", "Ayuda y Soporte Técnico"},
    };
    return lista;
}

// The actions declared in `panel`, by their place there.
QStringList accionesDelPanel(const QList<TDeclaracionAccion>& declaraciones, const QString& panel) {
    QList<const TDeclaracionAccion*> del;
    for (const TDeclaracionAccion& d : declaraciones)
        if (d.panel == panel)
            del << &d;
    std::stable_sort(del.begin(), del.end(), [](const TDeclaracionAccion* x, const TDeclaracionAccion* y) {
        return x->lugar < y->lugar;
    });
    QStringList nombres;
    for (const TDeclaracionAccion* d : del)
        nombres << d->nombre;
    return nombres;
}

// The splitter's handle, which reports the release of the mouse.
class ManijaMenu : public QSplitterHandle {
public:
    ManijaMenu(Qt::Orientation o, TSplitterMenu* s) : QSplitterHandle(o, s), splitter_(s) {}

protected:
    void mouseReleaseEvent(QMouseEvent* ev) override {
        QSplitterHandle::mouseReleaseEvent(ev);
        if (ev->button() == Qt::LeftButton)
            Q_EMIT splitter_->Soltado();
    }

private:
    TSplitterMenu* splitter_;
};

} // namespace

QSplitterHandle* TSplitterMenu::createHandle() {
    return new ManijaMenu(orientation(), this);
}

TBotonMenu::TBotonMenu(QAction* accion, TFrmMenu& menu, QWidget* parent) : QToolButton(parent), menu_(menu) {
    setObjectName(QStringLiteral("Btn") + accion->objectName());
    setDefaultAction(accion);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(32, 32));
    setAutoRaise(true);
    setFixedHeight(kAltoBoton);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
}

void TBotonMenu::mousePressEvent(QMouseEvent* ev) {
    inicio_ = ev->position().toPoint();
    arrastrado_ = false;
    QToolButton::mousePressEvent(ev);
}

void TBotonMenu::mouseMoveEvent(QMouseEvent* ev) {
    if (!arrastrado_ && (ev->buttons() & Qt::LeftButton) &&
        (ev->position().toPoint() - inicio_).manhattanLength() >= QApplication::startDragDistance()) {
        arrastrado_ = true;
        setDown(false);
        menu_.ArrastrarAccion(this);
        return;
    }
    QToolButton::mouseMoveEvent(ev);
}

void TBotonMenu::mouseReleaseEvent(QMouseEvent* ev) {
    // A button that was dragged does not run its action as well.
    if (arrastrado_) {
        arrastrado_ = false;
        setDown(false);
        return;
    }
    QToolButton::mouseReleaseEvent(ev);
}

TPanelCategoria::TPanelCategoria(const QString& nombre, const QString& caption, QWidget* parent)
    : QWidget(parent) {
    setObjectName(nombre);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    Encabezado = new QToolButton(this);
    Encabezado->setObjectName(nombre + QStringLiteral("Encabezado"));
    Encabezado->setText(caption);
    Encabezado->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Encabezado->setArrowType(Qt::DownArrow);
    Encabezado->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Encabezado->setFixedHeight(28);
    QFont f = Encabezado->font();
    f.setBold(true);
    Encabezado->setFont(f);
    lay->addWidget(Encabezado);
    cuerpo_ = new QWidget(this);
    botonesLay_ = new QVBoxLayout(cuerpo_);
    botonesLay_->setContentsMargins(4, 0, 4, 4);
    botonesLay_->setSpacing(0);
    lay->addWidget(cuerpo_);
    connect(Encabezado, &QToolButton::clicked, this, [this] { SetCollapsed(!collapsed_); });
}

void TPanelCategoria::AgregarBoton(TBotonMenu* b) {
    botonesLay_->addWidget(b);
    Botones << b;
}

void TPanelCategoria::InsertarBoton(int indice, TBotonMenu* b) {
    indice = std::clamp(indice, 0, int(Botones.size()));
    botonesLay_->insertWidget(indice, b);
    Botones.insert(indice, b);
}

void TPanelCategoria::SetCollapsed(bool c) {
    if (c && Locked)
        return;
    if (c == collapsed_)
        return;
    collapsed_ = c;
    cuerpo_->setVisible(!c);
    Encabezado->setArrowType(c ? Qt::RightArrow : Qt::DownArrow);
    if (!c)
        Q_EMIT Expandido(this);
}

TFrmMenu::TFrmMenu(TFrmPrincipal& principal) : QWidget(&principal), principal_(principal) {
    setObjectName(QStringLiteral("FrmMenu"));
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    hide();
    PonerOpacidad(0);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* encabezado = new QWidget(this);
    encabezado->setObjectName(QStringLiteral("PnlEncabezado"));
    encabezado->setFixedHeight(52);
    encabezado->setAutoFillBackground(true);
    encabezado->setBackgroundRole(QPalette::Highlight);
    auto* layEnc = new QHBoxLayout(encabezado);
    layEnc->setContentsMargins(70, 0, 12, 0); // the start area lies at the left
    LblTitulo = new QLabel(QStringLiteral("QUVO Punto de Venta 8"), encabezado);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    LblTitulo->setForegroundRole(QPalette::HighlightedText);
    QFont f = LblTitulo->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    LblTitulo->setFont(f);
    layEnc->addWidget(LblTitulo);
    layEnc->addStretch(1);
    // The way out of the program, always in sight on the start screen.
    if (QAction* salir = principal_.Accion(QStringLiteral("AcSalir"))) {
        BtnSalir = new QToolButton(encabezado);
        BtnSalir->setObjectName(QStringLiteral("BtnAcSalir"));
        BtnSalir->setDefaultAction(salir);
        BtnSalir->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        BtnSalir->setAutoRaise(true);
        BtnSalir->setForegroundRole(QPalette::HighlightedText);
        layEnc->addWidget(BtnSalir);
    }
    lay->addWidget(encabezado);

    auto* cuerpo = new QHBoxLayout;
    cuerpo->setContentsMargins(0, 0, 0, 0);
    cuerpo->setSpacing(0);
    Splitter1 = new TSplitterMenu(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    Panel5 = new QWidget(Splitter1);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setAutoFillBackground(true);
    Panel5->setBackgroundRole(QPalette::AlternateBase);
    Panel5->setMinimumWidth(1); // below the 50 it returns to when let go
    Visor = new QWidget(Splitter1);
    Visor->setObjectName(QStringLiteral("Visor"));
    CrearPanelAvisos();
    CrearVisor();
    Splitter1->addWidget(Panel5);
    Splitter1->addWidget(Visor);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({272, 400});
    connect(Splitter1, &TSplitterMenu::Soltado, this, &TFrmMenu::SplitterSoltado);
    cuerpo->addWidget(Splitter1, 1);

    MenuPrincipal = new QScrollArea(this);
    MenuPrincipal->setObjectName(QStringLiteral("MenuPrincipal"));
    MenuPrincipal->setWidgetResizable(true);
    MenuPrincipal->setFixedWidth(340);
    MenuPrincipal->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* grupo = new QWidget(MenuPrincipal);
    auto* layGrupo = new QVBoxLayout(grupo);
    layGrupo->setContentsMargins(0, 0, 0, 0);
    layGrupo->setSpacing(2);
    for (const Categoria& c : categorias()) {
        const QString nombrePanel = QString::fromLatin1(c.nombre);
        auto* panel = new TPanelCategoria(nombrePanel, QString::fromUtf8(c.caption), grupo);
        for (const QString& nombre : accionesDelPanel(principal_.Declaraciones(), nombrePanel))
            if (QAction* a = principal_.Accion(nombre))
                panel->AgregarBoton(new TBotonMenu(a, *this, panel));
        connect(panel, &TPanelCategoria::Expandido, this, &TFrmMenu::Acordeon);
        layGrupo->addWidget(panel);
        Paneles << panel;
    }
    layGrupo->addStretch(1);
    MenuPrincipal->setWidget(grupo);
    cuerpo->addWidget(MenuPrincipal);
    lay->addLayout(cuerpo, 1);

    // Only the sales panel starts expanded, and stays so.
    for (TPanelCategoria* p : Paneles)
        p->SetCollapsed(true);
    Paneles.first()->Locked = true;
    Paneles.first()->SetCollapsed(false);

    TMuestra = new QTimer(this);
    TMuestra->setInterval(kPasoFundido);
    connect(TMuestra, &QTimer::timeout, this, &TFrmMenu::TMuestraTimer);
    TOculta = new QTimer(this);
    TOculta->setInterval(kPasoFundido);
    connect(TOculta, &QTimer::timeout, this, &TFrmMenu::TOcultaTimer);
    TMBuscaAvisosNuevos = new QTimer(this);
    TMCargaAvisosNuevos = new QTimer(this);
    TMBuscaAvisosNuevos->setInterval(IntervaloAvisosMs({}, {}, 3));
    TMCargaAvisosNuevos->setInterval(IntervaloAvisosMs({}, {}, 10));
    if (principal_.Configuracion) {
        try {
            TConfigAvisos& g = principal_.Configuracion->ConfAvisosGeneral;
            TMBuscaAvisosNuevos->setInterval(IntervaloAvisosMs(g.Dat(1), g.Dat(2), 3));
            TMCargaAvisosNuevos->setInterval(IntervaloAvisosMs(g.Dat(3), g.Dat(4), 10));
        } catch (const platform::db::DbError& e) {
            platform::logWarning(QStringLiteral("FrmMenu"), e.message());
        }
    }
    connect(TMBuscaAvisosNuevos, &QTimer::timeout, this, [this] {
        if (!BusquedaEnProceso())
            BuscaAvisosNuevos();
    });
    connect(TMCargaAvisosNuevos, &QTimer::timeout, this, &TFrmMenu::CargarAvisosNuevos);

    frmInicio = new TFrmInicio(principal_);
    if (principal_.ConfUsuario != 0)
        CargarAvisos(50);
}

TFrmMenu::~TFrmMenu() {
    // A worker still counting holds no widget, but it must not outlive the program's objects.
    for (QThread* t : std::as_const(busquedas_)) {
        t->wait();
        delete t;
    }
}

void TFrmMenu::PonerOpacidad(int valor) {
    opacidad_ = std::clamp(valor, 0, 255);
    // Fully shown, it paints directly: an effect left on the widget, even disabled, keeps the
    // last faded frame on a real X display until something resizes the window.
    if (opacidad_ == 255) {
        if (efecto_) {
            setGraphicsEffect(nullptr); // deletes it
            efecto_ = nullptr;
        }
        update();
        return;
    }
    if (!efecto_) {
        efecto_ = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(efecto_);
    }
    efecto_->setOpacity(opacidad_ / 255.0);
}

void TFrmMenu::AgregarAccion(const TDeclaracionAccion& d) {
    QAction* a = principal_.Accion(d.nombre);
    if (!a || d.panel.isEmpty())
        return;
    for (TPanelCategoria* panel : std::as_const(Paneles)) {
        if (panel->objectName() != d.panel)
            continue;
        const QStringList orden = accionesDelPanel(principal_.Declaraciones(), d.panel);
        int indice = 0;
        for (TBotonMenu* b : std::as_const(panel->Botones))
            if (orden.indexOf(b->objectName().mid(3)) < orden.indexOf(d.nombre))
                ++indice;
        panel->InsertarBoton(indice, new TBotonMenu(a, *this, panel));
        return;
    }
}

void TFrmMenu::AbrirMenu() {
    Abierto = true;
    // Opened again while it was fading out: that fade would hide it, so it stops here and the
    // fade-in takes over from the opacity reached.
    TOculta->stop();
    Cerrando = false;
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setGeometry(principal_.centralWidget()->geometry());
    TMuestra->start();
    show();
    raise();
    principal_.Panel4->raise();
    frmInicio->Levantar();
    setFocus();
    FormActivate();
    PasoAvisos("CrearAvisosTraspasos", [this] { CrearAvisosTraspasos(principal_); });
    CargarAvisosNuevos();
    BuscaAvisosNuevos();
}

void TFrmMenu::FormActivate() {
    if (!principal_.UsuarioActual)
        return;
    QString ancho;
    try {
        ancho = principal_.UsuarioActual->ConfMenuPreferencias.ObtenerValor1();
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("FrmMenu"), e.message());
        return;
    }
    const int w = LeeEnteroCaja(ancho).value_or(0);
    if (w > 0) {
        const QList<int> tam = Splitter1->sizes();
        const int total = tam.value(0) + tam.value(1);
        Splitter1->setSizes({w, std::max(0, total - w)});
    }
    ScrollAvisos->verticalScrollBar()->setValue(0);
}

void TFrmMenu::CerrarMenu() {
    Cerrando = true;
    // A fade-in still running would bring it back to full opacity once hidden.
    TMuestra->stop();
    // Clicks reach the windows beneath while it fades away.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    PonerOpacidad(250);
    TOculta->start();
    Abierto = false;
    TMCargaAvisosNuevos->stop();
    principal_.OcultarAtajos();
    // Over a window it goes at once, and the window has the keyboard back: a cashier scans right
    // after closing it, and a menu still fading took those keys.
    if (principal_.mdiArea()->activeSubWindow())
        TerminarFundido();
    BuscaAvisosNuevos();
}

void TFrmMenu::Conmutar() {
    if (Abierto)
        CerrarMenu();
    else
        AbrirMenu();
}

void TFrmMenu::TMuestraTimer() {
    if (Cerrando)
        return;
    if (opacidad_ < 250) {
        PonerOpacidad(opacidad_ + 10);
        return;
    }
    TMuestra->stop();
    PonerOpacidad(255);
}

void TFrmMenu::TOcultaTimer() {
    if (opacidad_ > 0)
        PonerOpacidad(opacidad_ - 10);
    if (opacidad_ > 0)
        return;
    TOculta->stop();
    // The focus goes back first: hiding the menu while it holds the focus hands it to the next
    // control in the chain, which is not the one the window had (the counter's price level for
    // its code box).
    principal_.TomarFoco();
    hide();
    Cerrando = false;
}

void TFrmMenu::TerminarFundido() {
    while (TOculta->isActive())
        TOcultaTimer();
    while (TMuestra->isActive() && !Cerrando)
        TMuestraTimer();
}

void TFrmMenu::Acordeon(TPanelCategoria* expandido) {
    for (TPanelCategoria* p : Paneles)
        if (p->objectName() != expandido->objectName())
            p->SetCollapsed(true);
}

void TFrmMenu::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape) {
        CerrarMenu();
        return;
    }
    QWidget::keyPressEvent(ev);
}

void TFrmMenu::SplitterSoltado() {
    int ancho = Splitter1->sizes().value(0);
    if (ancho < kAnchoMinimoAvisos) {
        const QList<int> tam = Splitter1->sizes();
        Splitter1->setSizes(
            {kAnchoMinimoAvisos, std::max(0, tam.value(0) + tam.value(1) - kAnchoMinimoAvisos)});
        ancho = kAnchoMinimoAvisos;
    }
    if (!principal_.UsuarioActual)
        return;
    try {
        principal_.UsuarioActual->ConfMenuPreferencias.GuardarValor1(QString::number(ancho));
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("FrmMenu"), e.message());
    }
}

QMimeData* TFrmMenu::DatosArrastre(const QString& accion) {
    auto* datos = new QMimeData;
    datos->setData(kMimeAccion, accion.toUtf8());
    datos->setText(accion);
    return datos;
}

void TFrmMenu::ArrastrarAccion(TBotonMenu* boton) {
    QAction* a = boton->defaultAction();
    if (!a)
        return;
    const QString nombre = a->objectName();
    principal_.EnShortcuts = true;
    principal_.EditandoShortcuts = true;
    Q_EMIT ArrastreIniciado(nombre);
    auto* drag = new QDrag(boton);
    drag->setMimeData(DatosArrastre(nombre));
    drag->setPixmap(a->icon().pixmap(32, 32));
    drag->exec(Qt::CopyAction | Qt::LinkAction);
    // Still editing: the drop landed on no shortcut slot.
    if (principal_.EditandoShortcuts)
        principal_.FrmAyuda()->MostrarAyuda(QStringLiteral("Shortcuts3"));
}

// ---- Notices.

namespace {

const QStringList& pestanasAvisos() {
    static const QStringList lista = {QStringLiteral("Todos"), QStringLiteral("Inventarios"),
                                      QStringLiteral("Traspasos"), QStringLiteral("Compras"),
                                      QStringLiteral("Avisos QUVO Vozeda")};
    return lista;
}

// The kind each tab lists, after "Todos".
constexpr int kTipoDePestana[] = {0, QVAvisoInventario, QVAvisoTraspaso, QVAvisoCompra, QVAvisoQUVO};

QWidget* barraAutorizar(QWidget* padre, const char* nombre, const QString& boton, QPushButton*& btn,
                        QWidget*& autorizado, const char* nombreBoton, const char* nombreAutorizado) {
    auto* barra = new QWidget(padre);
    barra->setObjectName(QString::fromLatin1(nombre));
    auto* lay = new QHBoxLayout(barra);
    lay->setContentsMargins(6, 4, 6, 4);
    btn = new QPushButton(boton, barra);
    btn->setObjectName(QString::fromLatin1(nombreBoton));
    lay->addWidget(btn);
    autorizado = new QWidget(barra);
    autorizado->setObjectName(QString::fromLatin1(nombreAutorizado));
    auto* layAut = new QHBoxLayout(autorizado);
    layAut->setContentsMargins(0, 0, 0, 0);
    auto* img = new QLabel(autorizado);
    img->setPixmap(autorizado->style()->standardPixmap(QStyle::SP_DialogApplyButton));
    layAut->addWidget(img);
    auto* lbl = new QLabel(QStringLiteral("Autorizado!"), autorizado);
    lbl->setObjectName(QStringLiteral("LblAutorizado"));
    layAut->addWidget(lbl);
    lay->addWidget(autorizado);
    lay->addStretch(1);
    barra->hide();
    return barra;
}

} // namespace

void TFrmMenu::CrearPanelAvisos() {
    auto* lay = new QVBoxLayout(Panel5);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* titulo = new QWidget(Panel5);
    auto* layTitulo = new QHBoxLayout(titulo);
    layTitulo->setContentsMargins(6, 2, 2, 2);
    auto* lbl = new QLabel(QStringLiteral("Panel de Avisos"), titulo);
    QFont f = lbl->font();
    f.setBold(true);
    lbl->setFont(f);
    layTitulo->addWidget(lbl, 1);
    BtnConfAvisos = new QToolButton(titulo);
    BtnConfAvisos->setObjectName(QStringLiteral("BtnConfAvisos"));
    BtnConfAvisos->setAutoRaise(true);
    BtnConfAvisos->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    BtnConfAvisos->setToolTip(QStringLiteral("Configuración de avisos"));
    connect(BtnConfAvisos, &QToolButton::clicked, this, [this] {
        if (QAction* a = principal_.Accion(QStringLiteral("AcConfAvisos")); a && a->isEnabled())
            a->trigger();
    });
    layTitulo->addWidget(BtnConfAvisos);
    lay->addWidget(titulo);

    auto* cuerpo = new QHBoxLayout;
    cuerpo->setSpacing(0);
    TabsAvisos = new QTabBar(Panel5);
    TabsAvisos->setObjectName(QStringLiteral("TabsAvisos"));
    TabsAvisos->setShape(QTabBar::RoundedWest);
    for (const QString& t : pestanasAvisos())
        TabsAvisos->addTab(t);
    connect(TabsAvisos, &QTabBar::currentChanged, this, &TFrmMenu::TabsAvisosChange);
    cuerpo->addWidget(TabsAvisos, 0, Qt::AlignTop);

    ScrollAvisos = new QScrollArea(Panel5);
    ScrollAvisos->setObjectName(QStringLiteral("ScrollAvisos"));
    ScrollAvisos->setWidgetResizable(true);
    ScrollAvisos->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listaAvisos_ = new QWidget(ScrollAvisos);
    listaAvisos_->setObjectName(QStringLiteral("ListaAvisos"));
    auto* layScroll = new QVBoxLayout(listaAvisos_);
    layScroll->setContentsMargins(0, 0, 0, 0);
    layScroll->setSpacing(0);
    layLista_ = new QVBoxLayout;
    layLista_->setSpacing(0);
    layScroll->addLayout(layLista_);
    BtnMasMensajes = new QPushButton(QStringLiteral("Mostrar mas mensajes"), listaAvisos_);
    BtnMasMensajes->setObjectName(QStringLiteral("BtnMasMensajes"));
    BtnMasMensajes->setFlat(true);
    BtnMasMensajes->hide();
    connect(BtnMasMensajes, &QPushButton::clicked, this, &TFrmMenu::BtnMasMensajesClick);
    layScroll->addWidget(BtnMasMensajes);
    layScroll->addStretch(1);
    ScrollAvisos->setWidget(listaAvisos_);
    cuerpo->addWidget(ScrollAvisos, 1);
    lay->addLayout(cuerpo, 1);

    BtnNoLeido = new QPushButton(QStringLiteral("Marcar como no leido"), Panel5);
    BtnNoLeido->setObjectName(QStringLiteral("BtnNoLeido"));
    connect(BtnNoLeido, &QPushButton::clicked, this, &TFrmMenu::BtnNoLeidoClick);
    lay->addWidget(BtnNoLeido);
}

void TFrmMenu::CrearVisor() {
    auto* lay = new QVBoxLayout(Visor);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    PnlInventarios = new QWidget(Visor);
    PnlInventarios->setObjectName(QStringLiteral("PnlInventarios"));
    auto* layInv = new QHBoxLayout(PnlInventarios);
    layInv->setContentsMargins(6, 4, 6, 4);
    BtnVerProductos = new QPushButton(QStringLiteral("Ver Producto(s)"), PnlInventarios);
    BtnVerProductos->setObjectName(QStringLiteral("BtnVerProductos"));
    layInv->addWidget(BtnVerProductos);
    layInv->addStretch(1);
    PnlInventarios->hide();
    connect(BtnVerProductos, &QPushButton::clicked, this, &TFrmMenu::BtnVerProductosClick);
    lay->addWidget(PnlInventarios);
    PnlTraspasos =
        barraAutorizar(Visor, "PnlTraspasos", QStringLiteral("Autorizar Traspaso"), BtnAutorizarTraspaso,
                       AutorizadoTraspaso, "BtnAutorizarTraspaso", "AutorizadoTraspaso");
    connect(BtnAutorizarTraspaso, &QPushButton::clicked, this, &TFrmMenu::BtnAutorizarTraspasoClick);
    lay->addWidget(PnlTraspasos);
    PnlCompras = barraAutorizar(Visor, "PnlCompras", QStringLiteral("Autorizar Compra"), BtnAutorizarCompra,
                                AutorizadoCompra, "BtnAutorizarCompra", "AutorizadoCompra");
    connect(BtnAutorizarCompra, &QPushButton::clicked, this, &TFrmMenu::BtnAutorizarCompraClick);
    lay->addWidget(PnlCompras);
    Navegador = new QTextBrowser(Visor);
    Navegador->setObjectName(QStringLiteral("Navegador"));
    // The viewer never follows a link: a notice's links open in the desktop's browser.
    Navegador->setOpenLinks(false);
    connect(Navegador, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // A notice comes from outside: its links may reach the web or mail, never a file or a program.
        const QString esquema = url.scheme().toLower();
        if (AbrirEnVentana && (esquema == QLatin1String("http") || esquema == QLatin1String("https") ||
                               esquema == QLatin1String("mailto")))
            QDesktopServices::openUrl(url);
    });
    lay->addWidget(Navegador, 1);
}

void TFrmMenu::PasoAvisos(const char* paso, const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("FrmMenu"),
                             QString::fromLatin1(paso) + QStringLiteral(": ") + e.message());
    }
}

bool TFrmMenu::FiltroMuestra(int tipo) const {
    const int pestana = TabsAvisos->currentIndex();
    if (pestana <= 0)
        return true;
    return tipo == kTipoDePestana[pestana];
}

TFraMensaje* TFrmMenu::AgregarFila(const TAvisoLista& aviso, int posicion) {
    auto* fila = new TFraMensaje(aviso, static_cast<int>(Mensajes.size()), listaAvisos_);
    connect(fila, &TFraMensaje::Pulsado, this, &TFrmMenu::SeleccionarMensaje);
    connect(fila, &TFraMensaje::Entrado, this,
            [](TFraMensaje* f) { f->PonerColor(TFraMensaje::Color::Encima); });
    connect(fila, &TFraMensaje::Salido, this, [this](TFraMensaje* f) {
        f->PonerColor(f->IndiceMensaje == MensajeSeleccionado ? TFraMensaje::Color::Seleccionado
                                                              : TFraMensaje::Color::Fondo);
    });
    layLista_->insertWidget(posicion, fila);
    fila->setVisible(FiltroMuestra(aviso.Tipo));
    Mensajes << fila;
    ContadorMensajes = static_cast<int>(Mensajes.size());
    return fila;
}

void TFrmMenu::CargarAvisos(int Cantidad) {
    const int usuario = principal_.ConfUsuario;
    PasoAvisos("CargarAvisos", [&] {
        // Older than the last ordinary notice listed.
        int antesDe = 0;
        for (auto it = Mensajes.crbegin(); it != Mensajes.crend(); ++it)
            if ((*it)->Id != IdMensajeBienvenida) {
                antesDe = (*it)->Id;
                break;
            }
        if (IdMensajeBienvenida == 0)
            if (const auto bienvenida = avisos::Bienvenida(principal_, usuario)) {
                AgregarFila(*bienvenida, layLista_->count());
                IdMensajeBienvenida = bienvenida->Id;
            }
        const QList<TAvisoLista> filas = avisos::Anteriores(principal_, usuario, Cantidad, antesDe);
        int agregadas = 0;
        for (const TAvisoLista& a : filas) {
            if (a.Id == IdMensajeBienvenida)
                continue;
            AgregarFila(a, layLista_->count());
            ++agregadas;
            if (IdPrimerAviso == 0) {
                IdPrimerAviso = a.Id;
                IndicePrimerAviso = ContadorMensajes - 1;
            }
        }
        // Only the welcome notice older than the rest: nothing more to show.
        BtnMasMensajes->setVisible(agregadas > 0);
    });
    if (MensajeSeleccionado == -1 && !Mensajes.isEmpty())
        MensajeSeleccionado = 0;
    Navegador->clear();
    if (TFraMensaje* fila = Seleccionado()) {
        fila->PonerColor(TFraMensaje::Color::Seleccionado);
        MostrarAviso();
    }
    ScrollAvisos->verticalScrollBar()->setValue(0);
}

void TFrmMenu::CargarAvisosNuevos() {
    if (principal_.ConfUsuario == 0)
        return;
    PasoAvisos("CargarAvisosNuevos", [this] {
        for (const TAvisoLista& a : avisos::Nuevos(principal_, principal_.ConfUsuario, IdPrimerAviso)) {
            if (a.Id == IdMensajeBienvenida)
                continue;
            AgregarFila(a, 0);
            IdPrimerAviso = a.Id;
            IndicePrimerAviso = ContadorMensajes - 1;
        }
    });
}

void TFrmMenu::LimpiarAvisos() {
    qDeleteAll(Mensajes);
    Mensajes.clear();
    ContadorMensajes = 0;
    MensajeSeleccionado = -1;
    IdPrimerAviso = 0;
    IndicePrimerAviso = 0;
    IdMensajeBienvenida = 0;
    AbrirEnVentana = false;
    Navegador->clear();
    for (QWidget* b : {PnlInventarios, PnlTraspasos, PnlCompras})
        b->hide();
    BtnMasMensajes->hide();
}

void TFrmMenu::RecargarAvisos() {
    LimpiarAvisos();
    CargarAvisos(50);
}

TFraMensaje* TFrmMenu::Seleccionado() const {
    if (MensajeSeleccionado < 0 || MensajeSeleccionado >= Mensajes.size())
        return nullptr;
    return Mensajes.at(MensajeSeleccionado);
}

void TFrmMenu::SeleccionarMensaje(TFraMensaje* fila) {
    if (TFraMensaje* antes = Seleccionado())
        antes->PonerColor(TFraMensaje::Color::Fondo);
    MensajeSeleccionado = fila->IndiceMensaje;
    fila->PonerColor(TFraMensaje::Color::Seleccionado);
    MostrarAviso();
}

void TFrmMenu::MostrarAviso() {
    TFraMensaje* fila = Seleccionado();
    if (!fila)
        return;
    std::optional<TAvisoCompleto> aviso;
    bool autorizado = false;
    try {
        aviso = avisos::Leer(principal_, fila->Id);
        if (aviso && (fila->Tipo == QVAvisoTraspaso || fila->Tipo == QVAvisoCompra))
            autorizado = avisos::Autorizado(principal_, fila->Tipo, aviso->Tag[0].toInt());
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("FrmMenu"), e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
        return;
    }
    if (!aviso)
        return;
    fila->Tag = aviso->Tag;
    Navegador->setHtml(aviso->Mensaje);
    AbrirEnVentana = true;
    fila->PonerSinLeer(false);
    PnlInventarios->setVisible(fila->Tipo == QVAvisoInventario);
    PnlTraspasos->setVisible(fila->Tipo == QVAvisoTraspaso);
    PnlCompras->setVisible(fila->Tipo == QVAvisoCompra);
    BtnAutorizarTraspaso->setVisible(!autorizado);
    AutorizadoTraspaso->setVisible(autorizado);
    BtnAutorizarCompra->setVisible(!autorizado);
    AutorizadoCompra->setVisible(autorizado);
}

void TFrmMenu::TabsAvisosChange(int) {
    listaAvisos_->hide();
    for (TFraMensaje* f : std::as_const(Mensajes))
        f->setVisible(FiltroMuestra(f->Tipo));
    BtnMasMensajes->show();
    listaAvisos_->show();
}

void TFrmMenu::BtnNoLeidoClick() {
    TFraMensaje* fila = Seleccionado();
    if (!fila)
        return;
    PasoAvisos("MarcarNoLeido", [&] {
        avisos::MarcarNoLeido(principal_, fila->Id);
        fila->PonerSinLeer(true);
    });
}

void TFrmMenu::BtnMasMensajesClick() {
    CargarAvisos(50);
}

void TFrmMenu::BtnVerProductosClick() {
    TFraMensaje* fila = Seleccionado();
    if (fila && principal_.AccionesAvisos.VerProductos)
        principal_.AccionesAvisos.VerProductos(principal_, fila->Tag[0]);
}

void TFrmMenu::BtnAutorizarTraspasoClick() {
    TFraMensaje* fila = Seleccionado();
    if (!fila || !principal_.AccionesAvisos.AutorizarTraspaso)
        return;
    try {
        if (principal_.AccionesAvisos.AutorizarTraspaso(principal_, fila->Tag[0].toInt()) ==
            TAutorizacion::YaProcesado) {
            platform::ui::dialogs().message(QStringLiteral("El traspaso ya ha sido procesado, gracias!"));
            return;
        }
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("FrmMenu"), e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
        return;
    }
    BtnAutorizarTraspaso->hide();
    AutorizadoTraspaso->show();
}

void TFrmMenu::BtnAutorizarCompraClick() {
    TFraMensaje* fila = Seleccionado();
    if (!fila || !principal_.AccionesAvisos.AutorizarCompra)
        return;
    try {
        if (principal_.AccionesAvisos.AutorizarCompra(principal_, fila->Tag[0].toInt()) ==
            TAutorizacion::YaProcesado) {
            platform::ui::dialogs().message(QStringLiteral("La compra ya ha sido procesada, gracias!"));
            return;
        }
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("FrmMenu"), e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
        return;
    }
    BtnAutorizarCompra->hide();
    AutorizadoCompra->show();
}

// ---- The unread count.

namespace {

int contarEnCom(const platform::db::Target& com, int usuario) {
    return avisos::ContarSinLeerEn(com, usuario);
}

} // namespace

// One count on a thread of its own: its own connection, no widget touched; the result and its
// end reach the menu as queued calls.
class TFrmMenu::TBuscar : public QThread {
public:
    TBuscar(TFrmMenu* menu, TFrmMenu::TContarAvisos contar, platform::db::Target com, int usuario,
            std::shared_ptr<std::atomic<int>> enCurso)
        : menu_(menu), contar_(std::move(contar)), com_(std::move(com)), UsuarioId(usuario),
          enCurso_(std::move(enCurso)) {}

protected:
    void run() override {
        try {
            const int total = contar_(com_, UsuarioId);
            QMetaObject::invokeMethod(
                menu_, [menu = menu_, total] { menu->AvisosContados(total); }, Qt::QueuedConnection);
        } catch (const std::exception& e) {
            // The badge keeps what it showed; nobody is told.
            platform::logWarning(QStringLiteral("TBuscar"), QString::fromUtf8(e.what()));
        }
        --*enCurso_;
        QMetaObject::invokeMethod(
            menu_, [menu = menu_] { Q_EMIT menu->BusquedaTerminada(); }, Qt::QueuedConnection);
    }

private:
    TFrmMenu* menu_;
    TFrmMenu::TContarAvisos contar_;
    platform::db::Target com_;
    int UsuarioId;
    std::shared_ptr<std::atomic<int>> enCurso_;
};

void TFrmMenu::ObtenerRutaServer() {
    SPRutaDeServer = avisos::DestinoConteo(principal_);
}

void TFrmMenu::BuscaAvisosNuevos() {
    ObtenerRutaServer();
    ++*enCurso_;
    auto* t = new TBuscar(this, ContarAvisos ? ContarAvisos : TContarAvisos(contarEnCom), SPRutaDeServer,
                          principal_.ConfUsuario, enCurso_);
    busquedas_ << t;
    connect(t, &QThread::finished, this, [this, t] {
        t->wait();
        busquedas_.removeOne(t);
        delete t;
    });
    t->start(QThread::IdlePriority);
}

void TFrmMenu::AvisosContados(int total) {
    frmInicio->MostrarAvisos(total);
}

void TFrmMenu::EsperarBusquedas() {
    while (BusquedaEnProceso()) {
        QEventLoop espera;
        connect(this, &TFrmMenu::BusquedaTerminada, &espera, &QEventLoop::quit);
        if (!BusquedaEnProceso())
            break;
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    }
    for (QThread* t : std::as_const(busquedas_))
        t->wait();
}

#include "shell/FrmMenu.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "shell/FrmAyuda.h"
#include "shell/FrmPrincipal.h"
#include "shell/Sistema.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSplitterHandle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

const QString TFrmMenu::kMimeAccion = QStringLiteral("application/x-quvo-accion");

namespace {

constexpr int kAltoBoton = 40;
constexpr int kPasoFundido = 10; // ms

struct Categoria {
    const char* nombre;
    const char* caption;
    QList<const char*> acciones;
};

const QList<Categoria>& categorias() {
    static const QList<Categoria> lista = {
        {"CPVentas",
         "Ventas",
         {"AcVentas", "AcEntregaMercancia", "AcOrdenesDeTrabajo", "Cambios", "AcCorteCaja", "AcHistTraspasos",
          "AcFacturacion", "AcControlDeCredito", "AcApartados", "Plazos", "AcClientes", "Action1"}},
        {"CPInventarios",
         "Inventarios",
         {"AcProductos", "AcCompras", "ActOrdenCompra", "AcInventarioFisico", "AcTraspasoAlmacenes",
          "AcDevoluciones", "AcFamiliasyCategorias", "AcProveedores", "AcMarcasModelosMotores"}},
        {"CPFinanzas",
         "Finanzas",
         {"AcEgresos", "AcMovimientosCuentas", "AcChequesPre", "AcCuentas", "AcCatalogoActivos", "AcPasivos",
          "AcCuentasXPagar"}},
        {"CPProduccion", "Producción", {"AcOrdenProduccion", "AcAsignacionMateriales", "AcMateriales"}},
        {"CPReportesVentas",
         "Reportes de Ventas",
         {"AcVentasDia", "AcVentasFamilia", "AcGraficaVentas", "AcVentasCliente", "AcReporteVentasCobranza",
          "AcVentasVendedor", "AcCorteSimplificado", "AcVentasxProveedor", "ActRepComisionesVendedores",
          "ActDetalleNotas", "AcSegCot", "AcRepCambiosMercancia", "AcRepRemisiones", "AcRepDiario",
          "AcRepApartados", "AcRepTopVentas", "AcRepVentasGananciasCob", "AcRepDatosExtras"}},
        {"CPReportesInventarios",
         "Reportes de Inventarios",
         {"AcInventarios", "AcVentasProducto", "AcEtCodigosBarras", "AcResurtido", "AcRepCompras",
          "AcReporteTraspasos", "AcRepMermas", "AcRepCaducidades", "AcRepAjustesPorFecha"}},
        {"CPReportesFinanzas",
         "Reportes de Finanzas",
         {"AcFlujoDeEfectivo", "AcBalanceGeneral", "AcSaldosClientes", "ReportePagosCreditos",
          "AcRepSeguimientoCred"}},
        {"CPReportesProduccion", "Reportes IA", {"AcDiagnosticoIA"}},
        {"CPReportesCatalogos",
         "Reportes de Catálogos",
         {"AcCatProductos", "ReporteClientes", "AcCompletoProds"}},
        {"CPHerramientas",
         "Herramientas",
         {"AcCorreoMasivo", "AcOfertas", "PreciosMasivos", "AcImportarDatosExcel", "ImpDB", "AcReinicializar",
          "AcExportarVentas"}},
        {"CPConfiguraciones",
         "Configuraciones",
         {"AcConfigGeneral", "AcConfFacturacion", "AcConfRecargasyServicios", "AcSucursales",
          "AcMultiempresa", "AcMonedero", "AcMercadotecnia", "AcTipoDeCambio", "AcCamposOrdenes",
          "AcConfDatosExtras", "AcAlmacenes", "AcConfAvisos", "AcConfPagosTarjetas", "AcApariencia"}},
        {"CPAyuda",
         "Ayuda y Soporte Técnico",
         {"AcAyudaysoporte", "AcMSClientes", "AcSoporteRemoto", "AcAcerca"}},
    };
    return lista;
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
        auto* panel = new TPanelCategoria(QString::fromLatin1(c.nombre), QString::fromUtf8(c.caption), grupo);
        for (const char* nombre : c.acciones)
            if (QAction* a = principal_.Accion(QString::fromLatin1(nombre)))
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
    setFocus();
    FormActivate();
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
    bool ok = false;
    const int w = ancho.trimmed().toInt(&ok);
    if (ok && w > 0) {
        const QList<int> tam = Splitter1->sizes();
        const int total = tam.value(0) + tam.value(1);
        Splitter1->setSizes({w, std::max(0, total - w)});
    }
}

void TFrmMenu::CerrarMenu() {
    Cerrando = true;
    // Clicks reach the windows beneath while it fades away.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    PonerOpacidad(250);
    TOculta->start();
    Abierto = false;
    TMCargaAvisosNuevos->stop();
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
    hide();
    principal_.TomarFoco();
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

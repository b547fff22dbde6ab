#include "shell/BarraPestanas.h"

#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace {

struct ReglaIcono {
    QString texto;
    int indice;
    int longitud = -1; // characters compared; -1 = the text's own length
};

const QList<ReglaIcono>& reglasIcono() {
    static const QList<ReglaIcono> reglas = {
        {QStringLiteral("Ventas"), 3},
        {QStringLiteral("Entrega de Mercancía"), 4},
        {QStringLiteral("Órdenes de Trabajo"), 5},
        {QStringLiteral("Cambios de Mercancía"), 6},
        {QStringLiteral("Corte de Caja"), 7},
        {QStringLiteral("Historial Traspasos"), 8},
        {QStringLiteral("Facturación"), 9},
        {QStringLiteral("Control de Crédito"), 10},
        {QStringLiteral("Apartados"), 11},
        {QStringLiteral("Catálogo de Plazos"), 12},
        {QStringLiteral("Catálogo de Clientes"), 13},
        {QStringLiteral("Catálogo de Vendedores/Repartidores"), 14},
        {QStringLiteral("Catálogo de Productos"), 15},
        {QStringLiteral("Compras"), 16},
        {QStringLiteral("Órdenes de Compra"), 17},
        {QStringLiteral("Inventario Físico"), 18},
        {QStringLiteral("Traspasos entre Almacenes"), 19},
        {QStringLiteral("Traspasos entre Bodegas"), 19, 25}, // 25 characters: only the exact caption
        {QStringLiteral("Devoluciones a Compras"), 20},
        {QStringLiteral("Catálogo de Proveedores"), 21},
        {QStringLiteral("Egresos y Otros Ingresos"), 22},
        {QStringLiteral("Movimientos en Cuentas"), 23},
        {QStringLiteral("Control de Cheques Prefechados"), 24},
        {QStringLiteral("Catálogo de Cuentas"), 25},
        {QStringLiteral("Catálogo de Activos"), 26},
        {QStringLiteral("Control de Pasivos"), 27},
        {QStringLiteral("Cuentas por Pagar"), 28},
        {QStringLiteral("Órdenes de Producción"), 29},
        {QStringLiteral("Asignación de Materiales"), 30},
        {QStringLiteral("Catálogo de Materiales"), 31},
        {QStringLiteral("Reporte de Ventas"), 32},
        {QStringLiteral("Reporte de Ganancias"), 33},
        {QStringLiteral("Gráfica de Ventas"), 34},
        {QStringLiteral("Reporte de Ventas por Cliente"), 35},
        {QStringLiteral("Gráfica de Ventas Vs Cobranza"), 36},
        {QStringLiteral("Reporte de Ventas por Vendedor"), 37},
        {QStringLiteral("Reporte de Corte de Caja Simplificado"), 38},
        {QStringLiteral("Reporte de Ventas/Cotizaciones por Proveedor"), 39},
        {QStringLiteral("Reporte de Comisiones por Vendedor"), 40},
        {QStringLiteral("Reporte de Detalle de Notas y Facturas"), 41},
        {QStringLiteral("Reporte de Seguimiento a Cotizaciones"), 42},
        {QStringLiteral("Seguimiento de Cotizaciones"), 42},
        {QStringLiteral("Reporte de Cambios de Mercancía"), 43},
        {QStringLiteral("Reporte de Remisiones"), 44},
        {QStringLiteral("Reporte Diario"), 45},
        {QStringLiteral("Reporte de Apartados"), 46},
        {QStringLiteral("Reporte de Top Ventas"), 47},
        {QStringLiteral("Reporte de Ventas y Ganancias Respecto a Cobranza"), 48},
        {QStringLiteral("Reporte de Datos Extras"), 49},
        {QStringLiteral("Reporte de Existencias"), 50},
        {QStringLiteral("Reporte de Movimientos Por Producto (KARDEX)"), 51},
        {QStringLiteral("Reporte de Resurtido de Mercancía"), 52},
        {QStringLiteral("Reporte de Compras"), 53},
        {QStringLiteral("Reporte de Traspasos"), 54},
        {QStringLiteral("Reporte de Mermas"), 55},
        {QStringLiteral("Reporte de Caducidades"), 56},
        {QStringLiteral("Reporte de Ajustes por Fecha"), 57},
        {QStringLiteral("Reporte de Flujo de Efectivo"), 58},
        {QStringLiteral("Reporte de Balance General"), 59},
        {QStringLiteral("Reporte de Saldos de Clientes"), 60},
        {QStringLiteral("Reporte de Pagos a Créditos"), 61},
        {QStringLiteral("Reporte de Seguimiento a Créditos"), 62},
        {QStringLiteral("Reporte de Catálogo de Productos"), 63},
        {QStringLiteral("Reporte de Catálogo de Clientes"), 64},
        {QStringLiteral("Reporte de Productos para Exportación"), 65},
        {QStringLiteral("Reporte de Etiquetas de Código de Barras"), 66},
        {QStringLiteral("Configuración General"), 67},
        {QStringLiteral("Configuración de Facturación"), 68},
        {QStringLiteral("Configuración Recargas y Servicios"), 69},
        {QStringLiteral("Configuración Sucursales"), 70},
        {QStringLiteral("Configuración Multiempresa"), 71},
        {QStringLiteral("Configuración Monedero Electrónico"), 72},
        {QStringLiteral("Configuración Mercadotecnia"), 73},
        {QStringLiteral("Configuración Tipo de Cambio"), 74},
        {QStringLiteral("Configuración Campos Órdenes de Trabajo"), 75},
        {QStringLiteral("Configuración Datos Extras"), 76},
        {QStringLiteral("Configuración Almacenes"), 77},
        {QStringLiteral("Catálogo de Familias"), 78},
        {QStringLiteral("Historial Clientes"), 79},
        {QStringLiteral("Fotografía del Producto"), 80},
        {QStringLiteral("Correo Masivo a Clientes"), 81},
        {QStringLiteral("Ofertas"), 82},
        {QStringLiteral("Cambio Masivo de Precios"), 83},
        {QStringLiteral("Importar Datos desde Excel"), 84},
        {QStringLiteral("Importar Base de Datos QUVO"), 85},
        {QStringLiteral("Exportar Ventas"), 86},
        {QStringLiteral("Diagnostico IA"), 88},
    };
    return reglas;
}

} // namespace

TBarraPestanas::TBarraPestanas(QWidget* parent) : QTabBar(parent) {
    setObjectName(QStringLiteral("mdiChildrenTabs"));
    setToolTip(QStringLiteral("(Ctrl + Tab)"));
    setDocumentMode(true);
    setExpanding(false);
    setIconSize(QSize(24, 24));
    setFocusPolicy(Qt::NoFocus);
    // Tabs are shown whole or not at all: the toolkit's own scrolling would leave the first one cut
    // at the left edge ("abajo" for "Órdenes de Trabajo"), and its elision cuts every caption.
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    // It takes the width its row leaves, whatever its tabs would want.
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
    const auto flecha = [this](const char* nombre, Qt::ArrowType tipo, const QString& pista, int paso) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setArrowType(tipo);
        b->setAutoRaise(true);
        b->setToolTip(pista);
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
        connect(b, &QToolButton::clicked, this, [this, paso] {
            const int i = currentIndex() + paso;
            if (i >= 0 && i < count())
                setCurrentIndex(i);
        });
        return b;
    };
    BtnAnterior = flecha("BtnPestanaAnterior", Qt::LeftArrow, QStringLiteral("Ventana anterior"), -1);
    BtnSiguiente = flecha("BtnPestanaSiguiente", Qt::RightArrow, QStringLiteral("Ventana siguiente"), 1);
    connect(this, &QTabBar::currentChanged, this, [this] { Ajustar(); });
}

int TBarraPestanas::IndiceIcono(const QString& caption) {
    for (const ReglaIcono& r : reglasIcono()) {
        const int n = r.longitud < 0 ? static_cast<int>(r.texto.size()) : r.longitud;
        if (caption.left(n) == r.texto)
            return r.indice;
    }
    return -1;
}

QString TBarraPestanas::NombreDePestana(const QString& actual, const QString& nombre) {
    const QString sufijo = nombre.isEmpty() ? QString() : QStringLiteral(" - ") + nombre;
    // An earlier name starts at " - ": it goes, and with it whatever followed the first hyphen.
    const qsizetype guion = actual.indexOf(u'-');
    if (guion < 0)
        return actual + sufijo;
    return actual.left(std::max<qsizetype>(0, guion - 1)) + sufijo;
}

int TBarraPestanas::anchoFlechas() const {
    return style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth, nullptr, this);
}

void TBarraPestanas::Ajustar() {
    if (ajustando_)
        return;
    ajustando_ = true;
    const int n = count();
    QList<int> anchos;
    int total = 0;
    for (int i = 0; i < n; ++i) {
        anchos << tabSizeHint(i).width();
        total += anchos.last();
    }
    const auto suma = [&anchos](int desde, int hasta) {
        int s = 0;
        for (int i = desde; i <= hasta; ++i)
            s += anchos[i];
        return s;
    };
    const bool caben = total <= width();
    if (caben || n == 0) {
        primera_ = 0;
        ultima_ = n - 1;
    } else {
        // The arrows take their room at the right; the selected tab is always in sight, with as
        // many of its neighbours as fit whole, the earlier ones first kept where they were.
        const int espacio = width() - 2 * anchoFlechas();
        const int actual = std::max(0, currentIndex());
        primera_ = std::clamp(primera_, 0, actual);
        while (primera_ < actual && suma(primera_, actual) > espacio)
            ++primera_;
        ultima_ = actual;
        while (ultima_ + 1 < n && suma(primera_, ultima_ + 1) <= espacio)
            ++ultima_;
        while (primera_ > 0 && suma(primera_ - 1, ultima_) <= espacio)
            --primera_;
    }
    for (int i = 0; i < n; ++i)
        setTabVisible(i, i >= primera_ && i <= ultima_);
    // A call that changes nothing marks the layout as up to date, even after one that changed it:
    // the tabs are laid out again here.
    setIconSize(iconSize());
    const int f = anchoFlechas();
    BtnAnterior->setGeometry(width() - 2 * f, 0, f, height());
    BtnSiguiente->setGeometry(width() - f, 0, f, height());
    BtnAnterior->setVisible(!caben && n > 0);
    BtnSiguiente->setVisible(!caben && n > 0);
    BtnAnterior->setEnabled(currentIndex() > 0);
    BtnSiguiente->setEnabled(currentIndex() + 1 < n);
    ajustando_ = false;
}

void TBarraPestanas::resizeEvent(QResizeEvent* ev) {
    QTabBar::resizeEvent(ev);
    Ajustar();
}

void TBarraPestanas::showEvent(QShowEvent* ev) {
    QTabBar::showEvent(ev);
    Ajustar();
}

void TBarraPestanas::tabInserted(int index) {
    QTabBar::tabInserted(index);
    Ajustar();
}

void TBarraPestanas::tabRemoved(int index) {
    QTabBar::tabRemoved(index);
    Ajustar();
}

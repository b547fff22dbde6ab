/*
 * Lets the user build a list of products and reports their sales, movements, sales by salesperson
 * or price changes. A code typed in Edit7, or chosen in the shared search window and then
 * confirmed, is looked up by buscar and appended to prodsgrid by agregar. The grid is the only
 * store of the list: ProductosDeLista reads it back for Filtro, which Preparar uses. The global
 * FrmRepVentasXProducto says which open window receives the search's choice. Unlike windows that
 * call Iniciar, this one waits for the user to start the run.
 */
#include "reports/FrmRepVentasXProducto.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "products/FrmBuscaProductos.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/FraReportePers.h"
#include "shell/Redondeo.h"
#include "shell/RejillaFilas.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

// A QPointer turns null by itself when its window is destroyed, which the search callback relies
// on.
QPointer<TFrmRepVentasXProducto> FrmRepVentasXProducto;

namespace {
const QString kPorProductoSinSeleccion =
    QStringLiteral("Por favor selecciona los productos que deseas, gracias!");
}

TDescripcionReporte TFrmRepVentasXProducto::Descripcion() {
    // The null option means that Preferencias returns null for this window, so no stored settings
    // are read.
    return {QStringLiteral("Reporte de Movimientos Por Producto (KARDEX)"),
            QStringLiteral("Reporte de Movimientos por Producto"),
            QStringLiteral("Conf. Reporte de Movimientos por Producto"),
            nullptr,
            TTipoReporte::Plantillas,
            {{QStringLiteral("Sólo Ventas"), QStringLiteral("VentasXProducto")},
             {QStringLiteral("Todos los Movimientos"), QStringLiteral("KardexMovimientos")},
             {QStringLiteral("Ventas por Vendedor"), QStringLiteral("VentasProdxVendedor")},
             {QStringLiteral("Cambios de Precio y Costo"), QStringLiteral("CambiosPreciosyCostos")}}};
}

TFrmRepVentasXProducto::TFrmRepVentasXProducto(TContexto& ctx) : TFrmReporte(ctx, Descripcion()) {
    // The base constructor has already built SVParametros, Parametros and the calendars, which
    // this call and the lines below use.
    crearControles();
    FrmRepVentasXProducto = this;
    // One reading of the clock serves both calendars, so they cannot straddle midnight and start
    // on different days.
    const QDate hoy = platform::Clock::now().date();
    Fecha1->setSelectedDate(hoy);
    Fecha2->setSelectedDate(hoy);
    FraReportePers1->NombreReporte = Descripcion().NombreReporte;
    Mostrar();
    AbrirPanel(true);
}

TFrmRepVentasXProducto::~TFrmRepVentasXProducto() {
    // The receiver is removed only by the window that currently owns it. If a newer window has
    // taken over the global pointer, closing this one must leave that window's search working.
    if (FrmBuscaProductos && FrmRepVentasXProducto == this)
        FrmBuscaProductos->Receptores.remove(kVentanaBusqueda);
}

void TFrmRepVentasXProducto::crearControles() {
    auto* reportes = new QWidget(SVParametros);
    auto* r = new QVBoxLayout(reportes);
    r->setContentsMargins(0, 0, 0, 0);
    chktodos = Nombrado<QRadioButton>("chktodos", reportes, QStringLiteral("Sólo Ventas"));
    Chkmov = Nombrado<QRadioButton>("Chkmov", reportes, QStringLiteral("Todos los Movimientos"));
    ChkVentasVendedor =
        Nombrado<QRadioButton>("ChkVentasVendedor", reportes, QStringLiteral("Ventas por Vendedor"));
    ChkCambios = Nombrado<QRadioButton>("ChkCambios", reportes, QStringLiteral("Cambios de Precio y Costo"));
    for (QRadioButton* rb : {chktodos, Chkmov, ChkVentasVendedor, ChkCambios})
        r->addWidget(rb);
    chktodos->setChecked(true);
    Parametros->insertWidget(0, reportes);

    AcBuscar = new QAction(QStringLiteral("Buscar"), this);
    AcBuscar->setObjectName(QStringLiteral("AcBuscar"));
    AcBuscar->setShortcut(Qt::Key_F4);
    // With this context F4 works while the focus is in this window or one of its children, so
    // several open report windows do not compete for the key. The addAction call below is what
    // ties the shortcut to the window.
    AcBuscar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(AcBuscar);
    AcAgregar = new QAction(QStringLiteral("Agregar"), this);
    AcAgregar->setObjectName(QStringLiteral("AcAgregar"));
    AcLimpiar = new QAction(QStringLiteral("Limpiar"), this);
    AcLimpiar->setObjectName(QStringLiteral("AcLimpiar"));
    connect(AcBuscar, &QAction::triggered, this, [this] { AcBuscarExecute(); });
    connect(AcAgregar, &QAction::triggered, this, [this] { AcAgregarExecute(); });
    connect(AcLimpiar, &QAction::triggered, this, [this] { AcLimpiarExecute(); });

    auto* codigo = new QGridLayout;
    codigo->addWidget(new QLabel(QStringLiteral("Código"), SVParametros), 0, 0);
    Edit7 = Nombrado<QLineEdit>("Edit7", SVParametros);
    codigo->addWidget(Edit7, 1, 0);
    // Each button mirrors its QAction, so the click, the shortcut and a direct trigger all end in
    // the same Execute method.
    const auto boton = [&](const char* nombre, QAction* accion, int columna) {
        auto* b = Nombrado<QToolButton>(nombre, SVParametros);
        b->setDefaultAction(accion);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        codigo->addWidget(b, 1, columna);
    };
    boton("BtnBuscar", AcBuscar, 1);
    boton("BtnAgregar", AcAgregar, 2);
    boton("BtnLimpiar", AcLimpiar, 3);
    Label24 = EtiquetaDato("Label24", {}, SVParametros);
    codigo->addWidget(Label24, 2, 0, 1, 4);
    Parametros->addLayout(codigo);

    prodsgrid = Nombrado<QTableWidget>("prodsgrid", SVParametros);
    prodsgrid->setColumnCount(3);
    prodsgrid->setHorizontalHeaderLabels({QString(), QStringLiteral("Codigo"), QStringLiteral("Nombre")});
    prodsgrid->verticalHeader()->hide();
    prodsgrid->verticalHeader()->setDefaultSectionSize(15);
    prodsgrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    prodsgrid->setSelectionMode(QAbstractItemView::SingleSelection);
    prodsgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RepartirAncho(prodsgrid, 2, {1});
    Parametros->addWidget(prodsgrid, 1);
    formaInicial();

    CheckBox1 = Nombrado<QCheckBox>("CheckBox1", SVParametros,
                                    QStringLiteral("Mostrar todos los productos en la base"));
    Parametros->addWidget(CheckBox1);

    // From here on eventFilter sees the box's events before the box does. The grid it moves the
    // focus to already exists.
    Edit7->installEventFilter(this);
    ColorearEnfoques(SVParametros);
}

void TFrmRepVentasXProducto::formaInicial() {
    // Both steps are needed: shrinking to one row alone would keep the first product in row 0. The
    // blank row left is the one agregar fills next.
    prodsgrid->clearContents();
    prodsgrid->setRowCount(1);
}

bool TFrmRepVentasXProducto::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == Edit7 && ev->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(ev)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Enter on an empty box opens the search, and on a typed code adds the product.
            // Returning true keeps the key from going any further.
            if (Edit7->text().trimmed().isEmpty())
                AcBuscarExecute();
            else
                BuscarCodigo();
            return true;
        }
        if (tecla == Qt::Key_Down) {
            prodsgrid->setFocus();
            prodsgrid->setCurrentCell(0, 1);
            return true;
        }
    }
    // Leaving the box for another control looks the code up; a message, the search window or
    // the window closing does not.
    if (obj == Edit7 && ev->type() == QEvent::FocusOut) {
        // This branch does not return true, so the event still goes on and the line edit can
        // finish its own focus handling. After a successful Enter the box is empty, so leaving it
        // then adds nothing a second time.
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(ev)->reason();
        if (razon == Qt::TabFocusReason || razon == Qt::BacktabFocusReason || razon == Qt::MouseFocusReason ||
            razon == Qt::ShortcutFocusReason)
            BuscarCodigo();
    }
    return TFrmReporte::eventFilter(obj, ev);
}

// The two kinds of failure stay distinct: nullopt means the query failed and the user has been
// told, while an empty list means that no product matched.
std::optional<QList<TProductoReporte>> TFrmRepVentasXProducto::buscar(const QString& codigo) {
    try {
        return BuscarProductosReporte(principal, codigo);
    } catch (const platform::db::DbError& e) {
        platform::logWarning(Descripcion().Titulo, e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
        return std::nullopt;
    }
}

// When several products match, the first is taken. An unknown code stays in the box, selected, so
// that typing replaces it.
void TFrmRepVentasXProducto::BuscarCodigo() {
    const QString codigo = Edit7->text().trimmed();
    if (codigo.isEmpty())
        return;
    const auto productos = buscar(codigo);
    if (!productos)
        return;
    if (productos->isEmpty()) {
        platform::ui::dialogs().message(QStringLiteral("No existe el producto"));
        Edit7->setFocus();
        Edit7->selectAll();
        return;
    }
    Label24->setText(productos->first().Nombre);
    agregar(productos->first());
}

// Unlike BuscarCodigo, this shows no message when the code matches nothing; the box and the list
// stay as they are.
void TFrmRepVentasXProducto::AcAgregarExecute() {
    const QString codigo = Edit7->text().trimmed();
    if (codigo.isEmpty())
        return;
    const auto productos = buscar(codigo);
    if (productos && !productos->isEmpty())
        agregar(productos->first());
}

void TFrmRepVentasXProducto::agregar(const TProductoReporte& p) {
    // The last row is always the blank one, so it takes the product and a new blank row follows.
    // With 1 row, fila is 0, the product goes into row 0, the count becomes 2 and the current cell
    // moves to row 1. Nothing checks for repeats, so adding a product twice lists it twice.
    const int fila = prodsgrid->rowCount() - 1;
    prodsgrid->setItem(fila, 1, new QTableWidgetItem(QString::number(p.Id)));
    prodsgrid->setItem(fila, 2, new QTableWidgetItem(p.Nombre));
    prodsgrid->setRowCount(fila + 2);
    prodsgrid->setCurrentCell(fila + 1, 1);
    Edit7->clear();
    Label24->clear();
    Edit7->setFocus();
}

void TFrmRepVentasXProducto::AcBuscarExecute() {
    if (!FrmBuscaProductos)
        return;
    // The choice comes back to this window even when a newer one is open.
    FrmRepVentasXProducto = this;
    // The callback captures no window and goes through the global pointer, so a choice made after
    // this window has closed finds null and does nothing. It only puts the id in the box; the
    // product joins the list when the user presses Enter, adds it or leaves the box.
    FrmBuscaProductos->Receptores.insert(kVentanaBusqueda, [](const TEleccionProducto& e) {
        if (!FrmRepVentasXProducto)
            return;
        FrmRepVentasXProducto->Edit7->setText(e.Producto.value(QStringLiteral("Id")).toString());
        FrmRepVentasXProducto->Edit7->setFocus();
    });
    FrmBuscaProductos->ventana = kVentanaBusqueda;
    FrmBuscaProductos->Opcion = kVentanaBusqueda;
    FrmBuscaProductos->Mostrar();
}

void TFrmRepVentasXProducto::AcLimpiarExecute() {
    formaInicial();
}

QList<qint64> TFrmRepVentasXProducto::ProductosDeLista() const {
    QList<qint64> ids;
    // The trailing blank row has no item in column 1, so it is skipped. A freshly cleared grid
    // therefore gives an empty list.
    for (int f = 0; f < prodsgrid->rowCount(); ++f)
        if (const QTableWidgetItem* i = prodsgrid->item(f, 1); i && !i->text().isEmpty())
            ids << LeeEnteroCaja(i->text()).value_or(0);
    return ids;
}

TReportePorProducto TFrmRepVentasXProducto::Elegido() const {
    if (Chkmov->isChecked())
        return TReportePorProducto::Movimientos;
    if (ChkVentasVendedor->isChecked())
        return TReportePorProducto::VentasVendedor;
    if (ChkCambios->isChecked())
        return TReportePorProducto::Cambios;
    return TReportePorProducto::SoloVentas;
}

TFiltroPorProducto TFrmRepVentasXProducto::Filtro() const {
    TFiltroPorProducto f;
    f.Desde = Fecha1->selectedDate();
    f.Hasta = Fecha2->selectedDate();
    // Productos has three states: unset when the box is ticked, meaning every product; a list of
    // ids; or an empty list, which Preparar refuses.
    if (!CheckBox1->isChecked())
        f.Productos = ProductosDeLista();
    return f;
}

bool TFrmRepVentasXProducto::Preparar(platform::report::Report& reporte) {
    const TFiltroPorProducto f = Filtro();
    // The first test lets the unset case through, so only an empty list stops the run. Returning
    // false makes the base class reopen the panel.
    if (f.Productos && f.Productos->isEmpty()) {
        platform::ui::dialogs().message(kPorProductoSinSeleccion);
        return false;
    }
    // The same value selects both the data and the template, and its number is the index into
    // Plantillas. Position 1, for example, is KardexMovimientos.
    const TReportePorProducto r = Elegido();
    DatosPorProducto(principal, r, f, reporte.data());
    // The templates are listed in the order of the reports.
    reporte.setTemplatePath(RutaPlantilla(Descripcion().Plantillas[static_cast<int>(r)].Nombre));
    return true;
}

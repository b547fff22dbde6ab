/*
 * Keeps a queue of products to label in the database, and prints barcode labels or headings from
 * it. Products enter by code, family, supplier or purchase; each path builds queue rows and passes
 * them to agregar, which stores them and reloads the grid through TModeloColaEtiquetas. A number
 * edited in the grid is written to the queue and read back once the editor has closed. To print,
 * Preparar generates label rows under this window's run key, copies them into the report, deletes
 * them and sets the template of the layout and sheet chosen.
 */
#include "reports/FrmRepEtiquetasCB.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "products/Familias.h"
#include "products/FrmBuscaProductos.h"
#include "purchasing/FrmReimpresionCompras.h"
#include "purchasing/ListasCompras.h"
#include "reports/FrmReporteConf.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/ListasVentana.h"
#include "shell/Redondeo.h"
#include "shell/RejillaFilas.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The product picker's caller code of this window.
constexpr int kEtiquetasVentanaPicker = 4;
constexpr int kEtiquetasColCantidad = 3;

// Runs a queue operation; a database error is shown and logged, and the window goes on.
template <typename F> void etiquetasSeguro(F&& f) {
    // Only DbError is caught. What f had left to do after the failing call is skipped, so a failed
    // Agregar keeps the typed code and number in their boxes for another try.
    try {
        f();
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("Etiquetas"), e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

QPushButton* etiquetasBoton(const char* nombre, QAction* a, QWidget* padre) {
    auto* b = Boton(nombre, a->text(), padre);
    QObject::connect(b, &QPushButton::clicked, a, &QAction::trigger);
    return b;
}

} // namespace

// The order here fixes the column numbers used elsewhere: 3 is edited, 2 is hidden, and 0, 1, 6
// and 7 take part in sharing the width. Identificador is looked up by its field name, so that name
// must stay in step with the calls to valor. The context is kept by reference and must outlive the
// model.
TModeloColaEtiquetas::TModeloColaEtiquetas(TContexto& ctx, QObject* parent)
    : TModeloFilas({{QStringLiteral("Id"), QStringLiteral("C. Interno")},
                    {QStringLiteral("Nombre")},
                    {QStringLiteral("Identificador")},
                    {QStringLiteral("Cantidad")},
                    {QStringLiteral("Familia")},
                    {QStringLiteral("Proveedor")},
                    {QStringLiteral("CodigoBarras"), QStringLiteral("Codigo de Barras")},
                    {QStringLiteral("CodigoProveedor"), QStringLiteral("Codigo de Proveedor")}},
                   parent),
      ctx_(ctx) {}

void TModeloColaEtiquetas::Recargar() {
    Cargar([this] { return ColaEtiquetas(ctx_); });
}

Qt::ItemFlags TModeloColaEtiquetas::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = TModeloFilas::flags(index);
    if (index.column() == kEtiquetasColCantidad)
        f |= Qt::ItemIsEditable;
    return f;
}

// Reads the typed text as a whole number, posts it to the queue row and schedules a reload. The
// model's own rows are not changed here: the grid shows the new number when the reload brings it
// back. Returns false for another role or column, a refused number or a failed post.
bool TModeloColaEtiquetas::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != kEtiquetasColCantidad)
        return false;
    const TMonedaCaja leida = LeeCifraCaja(value.toString(), QStringLiteral("Cantidad"), TTipoCifra::Entero);
    // The limit itself is accepted: 100000 passes and 100001 is refused. Without a number the
    // message comes from LeeCifraCaja, otherwise it is the one about the limit.
    if (!leida.Cantidad || *leida.Cantidad > 100000) {
        platform::ui::dialogs().message(leida.Cantidad
                                            ? QStringLiteral("La cantidad de \"Cantidad\" no puede pasar de "
                                                             "100,000, gracias!")
                                            : leida.Mensaje,
                                        platform::ui::Icon::Warning);
        return false;
    }
    const int cantidad = int(*leida.Cantidad);
    // A failed post is dropped without a message, as Enter in the grid always did.
    try {
        CambiarCantidadCola(ctx_, valor(index.row(), QStringLiteral("Identificador")).toLongLong(), cantidad);
        // Read back once the grid has closed its editor: a reset under an open editor loses the edit.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // This runs later from the event loop, when the try around the call has already
                // been left, so the reload needs a handler of its own; an exception must not pass
                // through Qt's event loop.
                try {
                    Recargar();
                } catch (const platform::db::DbError& e) {
                    platform::logWarning(QStringLiteral("Etiquetas"), e.message());
                }
            },
            Qt::QueuedConnection);
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("Etiquetas"), e.message());
        return false;
    }
    return true;
}

// The order of the three templates matters: plantillaElegida returns positions in this list, and
// Preparar takes the template name from it by that number.
TDescripcionReporte TFrmRepEtiquetasCB::Descripcion() {
    return {QStringLiteral("Reporte de Etiquetas de Código de Barras"),
            QStringLiteral("Reporte de Etiquetas de Código de Barras"),
            QStringLiteral("FrmRepEtiquetasCBConf"),
            nullptr,
            TTipoReporte::Plantillas,
            {{QStringLiteral("30 Etiquetas x Hoja"), QStringLiteral("EtiquetasCB")},
             {QStringLiteral("80 Etiquetas x Hoja"), QStringLiteral("EtiquetasCB80")},
             {QStringLiteral("Cabezera"), QStringLiteral("EtiquetasCabezeras")}}};
}

// The pages come first because they create what the later calls use: crearPaginaProductos makes
// QTmpEtiquetas and Edit1. The first reload then shows what the queue already holds, and
// IniciarSinPeriodo follows when the controls exist.
TFrmRepEtiquetasCB::TFrmRepEtiquetasCB(TContexto& ctx)
    : TFrmReporteSinPeriodo(ctx, Descripcion()), TEleccionEtiqueta(this), corrida_(NuevaCorrida()) {
    PageControl1 = Nombrado<QTabWidget>("PageControl1", SVParametros);
    PageControl1->addTab(crearPaginaProductos(), QStringLiteral("Productos"));
    PageControl1->addTab(crearPaginaParametros(), QStringLiteral("Parámetros"));
    PageControl1->setCurrentIndex(0);
    Parametros->addWidget(PageControl1, 1);
    ColorearEnfoques(this);
    // The dialog opens on the template of the layout and sheet chosen here.
    disconnect(AcConfiguracion, &QAction::triggered, this, nullptr);
    connect(AcConfiguracion, &QAction::triggered, this, [this] { CrearConfiguracion()->exec(); });
    QTmpEtiquetas->Recargar();
    IniciarSinPeriodo();
    Edit1->setFocus();
}

TFrmRepEtiquetasCB::~TFrmRepEtiquetasCB() {
    // The picker does not belong to this form, so the entry made by AcBuscarExecute has to be
    // taken out when the window goes.
    if (FrmBuscaProductos)
        FrmBuscaProductos->Receptores.remove(kEtiquetasVentanaPicker);
}

QWidget* TFrmRepEtiquetasCB::crearPaginaProductos() {
    auto* pagina = new QWidget(PageControl1);
    auto* l = new QGridLayout(pagina);
    AcBuscar = new QAction(QStringLiteral("Buscar"), this);
    AcAgregar = new QAction(QStringLiteral("Agregar"), this);
    AcEliminar = new QAction(QStringLiteral("Eliminar"), this);
    AcLimpiar = new QAction(QStringLiteral("Limpiar"), this);
    AcImportarCompras = new QAction(QStringLiteral("Importar de Compras"), this);
    AcBuscar->setObjectName(QStringLiteral("AcBuscar"));
    AcAgregar->setObjectName(QStringLiteral("AcAgregar"));
    AcEliminar->setObjectName(QStringLiteral("AcEliminar"));
    AcLimpiar->setObjectName(QStringLiteral("AcLimpiar"));
    AcImportarCompras->setObjectName(QStringLiteral("AcImportarCompras"));
    connect(AcBuscar, &QAction::triggered, this, [this] { AcBuscarExecute(); });
    connect(AcAgregar, &QAction::triggered, this,
            [this] { etiquetasSeguro([this] { AcAgregarExecute(); }); });
    connect(AcEliminar, &QAction::triggered, this,
            [this] { etiquetasSeguro([this] { AcEliminarExecute(); }); });
    connect(AcLimpiar, &QAction::triggered, this,
            [this] { etiquetasSeguro([this] { AcLimpiarExecute(); }); });
    connect(AcImportarCompras, &QAction::triggered, this,
            [this] { etiquetasSeguro([this] { AcImportarComprasExecute(); }); });

    Edit1 = Nombrado<QLineEdit>("Edit1", pagina);
    Edit2 = Nombrado<QLineEdit>("Edit2", pagina);
    Edit2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit2));
    LblProd = TextoPlano(EtiquetaDato("LblProd", {}, pagina));
    BtnBuscar = etiquetasBoton("BtnBuscar", AcBuscar, pagina);
    BtnAgregar = etiquetasBoton("BtnAgregar", AcAgregar, pagina);
    BtnEliminar = etiquetasBoton("BtnEliminar", AcEliminar, pagina);
    BtnLimpiar = etiquetasBoton("BtnLimpiar", AcLimpiar, pagina);
    BtnImportarCompras = etiquetasBoton("BtnImportarCompras", AcImportarCompras, pagina);
    for (QLineEdit* e : {Edit1, Edit2})
        e->installEventFilter(this);
    // eventFilter consumes Enter in Edit1, so one key press does not look the code up twice; the
    // focus test limits this lookup to leaving the box.
    connect(Edit1, &QLineEdit::editingFinished, this, [this] {
        // Leaving the box with a code looks it up, as Enter does.
        if (!Edit1->hasFocus() && !Edit1->text().isEmpty())
            etiquetasSeguro([this] { BuscaProducto(); });
    });

    QTmpEtiquetas = new TModeloColaEtiquetas(principal, this);
    DBGrid1 = Nombrado<QTableView>("DBGrid1", pagina);
    DBGrid1->setModel(QTmpEtiquetas);
    DBGrid1->hideColumn(2);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    // The name gives way; the internal code and both barcodes read whole.
    RepartirAncho(DBGrid1, 1, {0, 6, 7});
    // Enter posts the number typed and moves to the next row.
    connect(DBGrid1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint h) {
                // SubmitModelCache is the hint Qt sends for Enter; Escape and leaving the cell
                // close the editor with other hints and do not move on.
                if (h == QAbstractItemDelegate::SubmitModelCache)
                    filaSiguiente_ = DBGrid1->currentIndex().row() + 1;
            });
    // Runs after the view's own reset, which setModel connected earlier and which drops the
    // current cell. Counting rows from 0, Enter in row 4 sets filaSiguiente_ to 5: with six rows
    // the cursor lands there, with five it is out of range and no cell is chosen. It then returns
    // to -1, so other reloads do not move the cursor.
    connect(QTmpEtiquetas, &QAbstractItemModel::modelReset, this, [this] {
        if (filaSiguiente_ >= 0 && filaSiguiente_ < QTmpEtiquetas->rowCount())
            DBGrid1->setCurrentIndex(QTmpEtiquetas->index(filaSiguiente_, kEtiquetasColCantidad));
        filaSiguiente_ = -1;
    });

    LstFamilias = Nombrado<QComboBox>("LstFamilias", pagina);
    LlenaCombo(LstFamilias, TFamilias::Lista(principal));
    // No entry is chosen at the start. Both lists act on activated, which only a choice by the
    // user emits, so filling them and resetting the index add nothing to the queue.
    LstFamilias->setCurrentIndex(-1);
    LstProveedores = Nombrado<QComboBox>("LstProveedores", pagina);
    LlenaCombo(LstProveedores, ListaProveedores(principal));
    LstProveedores->setCurrentIndex(-1);
    connect(LstFamilias, &QComboBox::activated, this,
            [this](int i) { etiquetasSeguro([this, i] { LstFamiliasClick(i); }); });
    connect(LstProveedores, &QComboBox::activated, this,
            [this](int i) { etiquetasSeguro([this, i] { LstProveedoresClick(i); }); });

    l->addWidget(Etiqueta("Label1", QStringLiteral("Código"), pagina), 0, 0);
    l->addWidget(Edit1, 0, 1);
    l->addWidget(BtnBuscar, 0, 2);
    l->addWidget(Etiqueta("Label2", QStringLiteral("Cantidad"), pagina), 1, 0);
    l->addWidget(Edit2, 1, 1);
    l->addWidget(BtnAgregar, 1, 2);
    l->addWidget(LblProd, 2, 0, 1, 3);
    l->addWidget(DBGrid1, 3, 0, 1, 3);
    l->setRowStretch(3, 1);
    l->addWidget(BtnEliminar, 4, 0);
    l->addWidget(BtnLimpiar, 4, 1);
    l->addWidget(Etiqueta("Label3", QStringLiteral("Agregar por Familia"), pagina), 5, 0, 1, 3);
    l->addWidget(LstFamilias, 6, 0, 1, 3);
    l->addWidget(Etiqueta("Label4", QStringLiteral("Agregar Por Proveedor"), pagina), 7, 0, 1, 3);
    l->addWidget(LstProveedores, 8, 0, 1, 3);
    l->addWidget(BtnImportarCompras, 9, 0, 1, 3);
    return pagina;
}

QWidget* TFrmRepEtiquetasCB::crearPaginaParametros() {
    auto* pagina = new QWidget(PageControl1);
    auto* l = new QVBoxLayout(pagina);
    RBProductos = Nombrado<QRadioButton>("RBProductos", pagina, QStringLiteral("Productos"));
    RBCabezera = Nombrado<QRadioButton>("RBCabezera", pagina, QStringLiteral("Cabezera"));
    R30 = Nombrado<QRadioButton>("R30", pagina, QStringLiteral("30 Etiquetas x Hoja"));
    R80 = Nombrado<QRadioButton>("R80", pagina, QStringLiteral("80 Etiquetas x Hoja"));
    l->addWidget(GrupoParametros(QStringLiteral("Tipo"), {RBProductos, RBCabezera}, pagina));
    l->addWidget(GrupoParametros(QStringLiteral("Hoja"), {R30, R80}, pagina));
    l->addWidget(GrupoCodigo);
    l->addWidget(GrupoPrecio);
    l->addStretch(1);
    // Checked once in their groups: radio buttons of one parent exclude each other.
    for (QRadioButton* rb : {RBProductos, R30})
        rb->setChecked(true);
    // toggled fires both when Productos is chosen and when it is left, so one connection covers
    // both directions; it is made after the initial ticks, which therefore do not run it.
    connect(RBProductos, &QRadioButton::toggled, this, [this] { layoutCambiado(); });
    return pagina;
}

// Cabezera has a single template, so the sheet choice is set to R30 and disabled. Going from
// Productos with R80 to Cabezera and back leaves R30 checked: the former sheet is not restored.
void TFrmRepEtiquetasCB::layoutCambiado() {
    const bool productos = RBProductos->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(R30), static_cast<QWidget*>(R80), static_cast<QWidget*>(ChkPrecio)})
        w->setEnabled(productos);
    if (!productos) {
        R30->setChecked(true);
        // "NINGUNO" cannot stay chosen while it is disabled.
        if (ChkPrecio->isChecked())
            RBPrecio1->setChecked(true);
    }
}

// Enter in the code box opens the picker when the box is blank and looks the code up otherwise; in
// the number box it adds the product. Returning true ends the key press there, even when Edit2 is
// empty and nothing is done; other keys and widgets go on to the base class.
bool TFrmRepEtiquetasCB::eventFilter(QObject* o, QEvent* ev) {
    if (ev->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(ev)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (o == Edit1) {
                if (Edit1->text().trimmed().isEmpty())
                    AcBuscar->trigger();
                else
                    etiquetasSeguro([this] { BuscaProducto(); });
                return true;
            }
            if (o == Edit2) {
                if (!Edit2->text().isEmpty())
                    AcAgregar->trigger();
                return true;
            }
        }
    }
    return TFrmReporteSinPeriodo::eventFilter(o, ev);
}

void TFrmRepEtiquetasCB::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_F4) {
        AcBuscar->trigger();
        return;
    }
    TFrmReporteSinPeriodo::keyPressEvent(ev);
}

// Stores the result in encontrado_ even when it is empty, so after a failed lookup
// AcAgregarExecute cannot add the product found before. On success the focus moves on to the
// number; on failure the code is selected, ready to be overtyped.
void TFrmRepEtiquetasCB::BuscaProducto() {
    encontrado_ = BuscaProductoEtiqueta(principal, Edit1->text());
    if (!encontrado_) {
        LblProd->clear();
        platform::ui::dialogs().message(QStringLiteral("No existe el producto"));
        Edit1->setFocus();
        Edit1->selectAll();
        return;
    }
    LblProd->setText(encontrado_->Nombre);
    Edit2->setFocus();
}

void TFrmRepEtiquetasCB::AcBuscarExecute() {
    if (!FrmBuscaProductos)
        return;
    // The entry stays in the picker after this method returns, so it holds a QPointer, which turns
    // null with the window, and not a bare this.
    QPointer<TFrmRepEtiquetasCB> yo(this);
    FrmBuscaProductos->Receptores.insert(kEtiquetasVentanaPicker, [yo](const TEleccionProducto& e) {
        if (!yo)
            return;
        // Setting the text does not look the product up; that follows when the user presses Enter
        // or leaves the box.
        yo->Edit1->setText(e.Producto.value(QStringLiteral("Id")).toString());
        yo->Edit1->setFocus();
    });
    FrmBuscaProductos->ventana = kEtiquetasVentanaPicker;
    FrmBuscaProductos->Opcion = 1;
    FrmBuscaProductos->Mostrar();
}

void TFrmRepEtiquetasCB::AcAgregarExecute() {
    // Nothing found, or no number of labels: nothing to add, and the box that lacks it gets the focus.
    if (!encontrado_) {
        Edit1->setFocus();
        return;
    }
    const std::optional<int> leida = LeeEnteroCaja(Edit2->text());
    if (!leida || *leida > 100000) {
        Edit2->setFocus();
        return;
    }
    const int cantidad = *leida;
    agregar({FilaCola(*encontrado_, cantidad)});
    vaciarCaptura();
}

// The common end of the ways into the queue: store the rows, then reload the grid. An empty list,
// such as a family without products, causes no write and no reload.
void TFrmRepEtiquetasCB::agregar(const std::vector<TFilaColaEtiquetas>& filas) {
    if (filas.empty())
        return;
    AgregarACola(principal, filas);
    QTmpEtiquetas->Recargar();
}

// Also drops encontrado_, so a second Agregar needs a new lookup and cannot add the last product
// twice.
void TFrmRepEtiquetasCB::vaciarCaptura() {
    encontrado_.reset();
    Edit1->clear();
    Edit2->clear();
    LblProd->clear();
    Edit1->setFocus();
}

void TFrmRepEtiquetasCB::AcEliminarExecute() {
    // The row is -1 when no cell is current, as in an empty grid; then nothing is asked or
    // deleted.
    const int fila = DBGrid1->currentIndex().row();
    if (fila < 0)
        return;
    if (!platform::ui::dialogs().ask(QStringLiteral("Estas seguro de eliminar la linea seleccionada?")))
        return;
    EliminarDeCola(principal, QTmpEtiquetas->valor(fila, QStringLiteral("Identificador")).toLongLong());
    QTmpEtiquetas->Recargar();
}

void TFrmRepEtiquetasCB::AcLimpiarExecute() {
    if (!platform::ui::dialogs().ask(QStringLiteral("En verdad quieres borrar todas las etiquetas?")))
        return;
    LimpiarCola(principal);
    QTmpEtiquetas->Recargar();
}

void TFrmRepEtiquetasCB::AcImportarComprasExecute() {
    TFrmReimpresionCompras* h = ReimpresionCompras(principal, this);
    // Padre names this form as the receiver and has to be set before exec, which returns only when
    // the purchase window closes; the labels come in through AgregarEtiquetas.
    h->Padre = this;
    h->Listar();
    h->exec();
}

// Each purchase label keeps its own Cantidad, unlike the family and supplier lists, which ask for
// one of each product. The braces fill TFilaColaEtiquetas by position, so their order must follow
// its fields.
void TFrmRepEtiquetasCB::AgregarEtiquetas(const std::vector<TEtiquetaCompra>& etiquetas) {
    std::vector<TFilaColaEtiquetas> filas;
    for (const TEtiquetaCompra& e : etiquetas)
        filas.push_back(
            {e.Id, e.Nombre, e.Cantidad, e.Familia, e.Proveedor, e.CodigoBarras, e.CodigoProveedor});
    agregar(filas);
    vaciarCaptura();
}

void TFrmRepEtiquetasCB::LstFamiliasClick(int indice) {
    if (indice >= 0)
        agregarUno(ProductosDeFamilia(principal, LstFamilias->itemData(indice).toLongLong()));
}

void TFrmRepEtiquetasCB::LstProveedoresClick(int indice) {
    if (indice >= 0)
        agregarUno(ProductosDeProveedor(principal, LstProveedores->itemData(indice).toLongLong()));
}

// A family with 12 products gives 12 rows with a Cantidad of 1, sent in a single agregar call and
// so with one reload.
void TFrmRepEtiquetasCB::agregarUno(const std::vector<TProductoEtiqueta>& productos) {
    std::vector<TFilaColaEtiquetas> filas;
    for (const TProductoEtiqueta& p : productos)
        filas.push_back(FilaCola(p, 1));
    agregar(filas);
}

// The base class name is needed because this method hides the base's Opciones, which takes the IVA
// setting as its argument.
TOpcionesEtiquetas TFrmRepEtiquetasCB::Opciones() const {
    return TEleccionEtiqueta::Opciones(principal.ConfIVA);
}

// Cabezera is tested first and wins over the sheet, so it gives 2 although layoutCambiado leaves
// R30 checked. With Productos, R30 gives 0 and R80 gives 1.
int TFrmRepEtiquetasCB::plantillaElegida() const {
    return RBCabezera->isChecked() ? 2 : R30->isChecked() ? 0 : 1;
}

TFrmReporteConf* TFrmRepEtiquetasCB::CrearConfiguracion() {
    TFrmReporteConf* d = CrearDialogo();
    // The dialog's list of templates is indexed like the one in Descripcion; the size check covers
    // a shorter list, in which case no template is ticked here.
    if (plantillaElegida() < d->Plantillas.size())
        d->Plantillas[plantillaElegida()]->setChecked(true);
    return d;
}

// The order matters: the labels are generated under corrida_, read into the report and only then
// deleted. The key is made once per window and serves its next run as well.
bool TFrmRepEtiquetasCB::Preparar(platform::report::Report& reporte) {
    GenerarEtiquetas(principal, corrida_, Opciones());
    reporte.data().setDataset(QStringLiteral("FDEtiquetas"), EtiquetasDeCorrida(principal, corrida_));
    // The report holds its labels now; the rows would only linger.
    BorrarCorrida(principal, corrida_);
    reporte.setTemplatePath(RutaPlantilla(Descripcion().Plantillas[plantillaElegida()].Nombre));
    return true;
}

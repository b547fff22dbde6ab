/*
 * Runs the product catalogue window: a list kept in step with a record page, and an editing mode
 * that adds or changes one product at a time. Moving to a row reaches filaCambiada, which reads
 * the full record into actual_, and ActualizarCampos spreads it over the pages. The field modo_
 * decides what is allowed: outside Navegando, row changes do not replace actual_, so the product
 * being edited stays put until terminarEdicion. Filters, column order and refreshes go through
 * abrirCon, which remembers the filter in filtro_ for the next reopening. Companion windows are
 * opened by name through lanzar.
 */
#include "products/FrmProductos.h"

#include "platform/db/KeysetModel.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "products/Familias.h"
#include "products/FrmBuscaProductos.h"
#include "products/FrmCodigosDeBarraExtras.h"
#include "products/FrmExistenciasAlmacenes.h"
#include "products/FrmFotografia.h"
#include "products/FrmHistCostos.h"
#include "products/FrmSeleccionClaveSAT.h"
#include "products/FrmSeleccionUnidad.h"
#include "products/ModeloListaProductos.h"
#include "products/PaginaComponentes.h"
#include "products/PaginaSubProductos.h"
#include "products/PaginaVehiculos.h"
#include "products/PanelLateral.h"
#include "products/PreciosProducto.h"
#include "products/RejillaProductos.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/ListasVentana.h"
#include "shell/Modulos.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSqlError>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace platform::db;

// A QPointer turns null by itself when the window is destroyed, so a test of it tells whether the
// catalogue is open.
QPointer<TFrmProductos> FrmProductos;

namespace {

// The texts of Titulo for the three modes. The label is hidden in crearControles but still follows
// modo_.
const QString kAgregando = QStringLiteral("Agregar Producto Nuevo");
const QString kModificando = QStringLiteral("Modificar Producto");
const QString kNavegando = QStringLiteral("Seleccionar Producto");

// Pages of PageControl1.
constexpr int kListado = 0, kFicha = 1;

void mensaje(const QString& texto) {
    platform::ui::dialogs().message(texto, platform::ui::Icon::Information);
}

// The colour is stored with red in the lowest byte, then green, then blue: 255 gives pure red and
// 65280 (255 * 256) pure green. Reading it as the usual RRGGBB would swap red and blue.
QColor colorDe(int c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace

TFrmProductos::TFrmProductos(TContexto& p) : TFrmModulo(p) {
    setObjectName(QStringLiteral("FrmProductos"));
    setWindowTitle(QStringLiteral("Catálogo de Productos"));
    setMinimumSize(900, 600);
    // The controls come first because the steps below fill and switch them. A DbError raised while
    // the lists are read passes on to whoever creates the window.
    crearControles();
    cargarListas();
    abrirLista();
    habilitarFicha(false);
    accionesNavegacion(true);
    AcAceptar->setEnabled(false);
    AcCancelar->setEnabled(false);
    ColorearEnfoques(this);
    Mostrar();
}

TFrmProductos::~TFrmProductos() = default;

void TFrmProductos::crearControles() {
    auto* lay = new QVBoxLayout(this);
    auto* barra = Nombrado<QToolBar>("ToolBar1", this);
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Adds a toolbar button whose object name is the action's own name, and connects it to a
    // method of the window or to a lambda.
    auto accion = [&](const char* nombre, const QString& texto, auto handler) {
        QAction* a = barra->addAction(texto);
        a->setObjectName(QString::fromLatin1(nombre));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    AcAgregar = accion("AcAgregar", QStringLiteral("Agregar"), &TFrmProductos::AcAgregarExecute);
    AcBorrar = accion("AcBorrar", QStringLiteral("Borrar"), &TFrmProductos::AcBorrarExecute);
    AcModificar = accion("AcModificar", QStringLiteral("Modificar"), &TFrmProductos::AcModificarExecute);
    AcBuscar = accion("AcBuscar", QStringLiteral("Buscar"), &TFrmProductos::AcBuscarExecute);
    AcActualizar = accion("AcActualizar", QStringLiteral("Actualizar"), &TFrmProductos::AcActualizarExecute);
    // The four movement buttons just work out a row and leave the range check to moverA, so
    // Anterior on row 0 asks for row -1 and nothing happens.
    AcIncio = accion("AcIncio", QStringLiteral("Inicio"), [this] { moverA(0); });
    AcAnterior = accion("AcAnterior", QStringLiteral("Anterior"),
                        [this] { moverA(DBGrid3->currentIndex().row() - 1); });
    AcSiguiente = accion("AcSiguiente", QStringLiteral("Siguiente"),
                         [this] { moverA(DBGrid3->currentIndex().row() + 1); });
    AcFinal = accion("AcFinal", QStringLiteral("Final"), [this] {
        // The model loads its rows in portions and rowCount counts those loaded so far, so the
        // rest must be fetched before the last row is known.
        while (QProductos->canFetchMore())
            QProductos->fetchMore();
        moverA(QProductos->rowCount() - 1);
    });
    AcAceptar = accion("AcAceptar", QStringLiteral("Aceptar"), &TFrmProductos::AcAceptarExecute);
    AcCancelar = accion("AcCancelar", QStringLiteral("Cancelar"), &TFrmProductos::AcCancelarExecute);
    AcProductoSimilar = accion("AcProductoSimilar", QStringLiteral("Producto Similar"),
                               &TFrmProductos::AcProductoSimilarExecute);
    AcProductoSimilar->setVisible(false);
    // The companions' launchers live in the pages' side panels.
    auto lanzador = [this](const char* nombre, const QString& texto, auto handler) {
        // These actions belong to the window and not to the toolbar. Most of them pass their own
        // name to lanzar, which compares it as text, so a renamed action must be renamed there
        // too.
        auto* a = new QAction(texto, this);
        a->setObjectName(QString::fromLatin1(nombre));
        connect(a, &QAction::triggered, this, handler);
        addAction(a);
        return a;
    };
    AcCodigosAdicionales = lanzador("AcCodigosAdicionales", QStringLiteral("Códigos Adicionales"),
                                    [this] { lanzar(QStringLiteral("AcCodigosAdicionales")); });
    AcImprimirCodigos = lanzador("AcImprimirCodigos", QStringLiteral("Imprimir Códigos"),
                                 [this] { lanzar(QStringLiteral("AcImprimirCodigos")); });
    // Decided once, while the window is built: the function that prints the codes has to be set
    // before this point for the action to be enabled.
    AcImprimirCodigos->setEnabled(static_cast<bool>(ImprimirCodigosRapidos));
    AcExistenciaAlmacenes = lanzador("AcExistenciaAlmacenes", QStringLiteral("Existencia en Almacenes"),
                                     [this] { lanzar(QStringLiteral("AcExistenciaAlmacenes")); });
    AcVerFotografia =
        lanzador("AcVerFotografia", QStringLiteral("Ver Fotografía"), &TFrmProductos::AcVerFotografiaExecute);
    AcHistorialCostos = lanzador("AcHistorialCostos", QStringLiteral("Historial de Costos"),
                                 [this] { lanzar(QStringLiteral("AcHistorialCostos")); });
    AcMasivoSAT = lanzador("AcMasivoSAT", QStringLiteral("Asignación Masiva Claves SAT"),
                           [this] { lanzar(QStringLiteral("AcMasivoSAT")); });
    AcFamiliasyCategorias = lanzador("AcFamiliasyCategorias", QStringLiteral("Catálogo de Familias"),
                                     [this] { lanzar(QStringLiteral("AcFamiliasyCategorias")); });
    AcTraspasosProds = lanzador("AcTraspasosProds", QStringLiteral("Traspaso entre Productos"),
                                [this] { lanzar(QStringLiteral("AcTraspasosProds")); });
    lay->addWidget(barra);

    Titulo = Etiqueta("Titulo", kNavegando, this);
    Titulo->hide();
    LblProd = EtiquetaDato("LblProd", {}, this);
    QFont f = LblProd->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    LblProd->setFont(f);
    lay->addWidget(LblProd);

    PageControl1 = Nombrado<QTabWidget>("PageControl1", this);
    // Created without a parent; adding it to the layout of the list page below hands it over to
    // that page.
    DBGrid3 = Nombrado<QTableView>("DBGrid3", nullptr);
    DBGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid3->setSelectionMode(QAbstractItemView::SingleSelection);
    // These triggers only offer editing. Whether a cell accepts it depends on the model, which
    // TSEditarGridChange switches on and off.
    DBGrid3->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    QProductos = new TModeloListaProductos(principal, this);
    QProductos->AlFallar = [](const QString& texto) { mensaje(texto); };
    // A cell written from the grid shows on the record page at once.
    connect(QProductos, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& desde, const QModelIndex& hasta) {
                // The record is read again only when the current row lies inside the changed range
                // and grid editing is on: a write to row 4 counts while row 4 is current, and not
                // while row 7 is.
                const int fila = DBGrid3->currentIndex().row();
                if (QProductos->editable() && fila >= desde.row() && fila <= hasta.row())
                    filaCambiada();
            });
    DBGrid3->setModel(QProductos);
    // Columns are passed by role. The prices are given as LisPrecio1 plus 0 to 4, so the five
    // price columns must stay next to each other and in order.
    FormatoRejillaProductos(
        DBGrid3, LisNombre,
        {LisPrecio1, LisPrecio1 + 1, LisPrecio1 + 2, LisPrecio1 + 3, LisPrecio1 + 4, LisCosto},
        {LisExistencia}, {LisId, LisCodigoBarras, LisCodigoProveedor});
    connect(DBGrid3->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrmProductos::OrdenarPor);
    auto* listado = new QWidget(PageControl1);
    auto* ll = new QHBoxLayout(listado);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(new TPanelLateral("PanelListado",
                                    {AcModificar, AcBorrar, AcCodigosAdicionales, AcImprimirCodigos,
                                     AcExistenciaAlmacenes, AcVerFotografia, AcHistorialCostos},
                                    155, false, this));
    ll->addWidget(DBGrid3, 1);
    PageControl1->addTab(listado, QStringLiteral("Listado General"));
    auto* ficha = new QWidget(PageControl1);
    auto* fl = new QHBoxLayout(ficha);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(
        new TPanelLateral("PanelFicha",
                          {AcModificar, AcBorrar, AcCodigosAdicionales, AcImprimirCodigos,
                           AcExistenciaAlmacenes, AcVerFotografia, AcHistorialCostos, AcProductoSimilar},
                          155, false, this));
    auto* scroll = new QScrollArea(ficha);
    scroll->setWidgetResizable(true);
    Ficha = new TFichaProducto(principal);
    // Copies the TCajasProducto part of the record page into this window, so that both name the
    // same boxes and the methods below can use them directly. It must come after Ficha is created.
    static_cast<TCajasProducto&>(*this) = *Ficha;
    // The page's search requests arrive as a name, which lanzar handles just like the name of an
    // action.
    connect(Ficha, &TFichaProducto::buscar, this, &TFrmProductos::lanzar);
    // The scroll area takes ownership of the record page, which was created without a parent.
    scroll->setWidget(Ficha);
    fl->addWidget(scroll, 1);
    PageControl1->addTab(ficha, QStringLiteral("Ficha Individual"));
    PaginaComponentes = new TPaginaComponentes(principal, PageControl1);
    PageControl1->addTab(PaginaComponentes, QStringLiteral("Componentes"));
    connect(PaginaComponentes, &TPaginaComponentes::buscarComponente, this, [this] {
        if (!FrmBuscaProductos)
            return;
        // The openings of FrmBuscaProductos in this window set the same Padre2 and differ in this
        // number alone: 6 here, 3 in AcBuscarExecute and 8 in AcProductoSimilarExecute.
        FrmBuscaProductos->ventana = 6;
        FrmBuscaProductos->Padre2 = this;
        FrmBuscaProductos->Mostrar();
    });
    connect(PaginaComponentes, &TPaginaComponentes::costoCambiado, this, &TFrmProductos::costoRecalculado);
    PaginaSubProductos = new TPaginaSubProductos(principal, PageControl1);
    PageControl1->addTab(PaginaSubProductos, QStringLiteral("Sub Productos"));
    PaginaVehiculos = new TPaginaVehiculos(principal, PageControl1);
    PageControl1->addTab(PaginaVehiculos, QStringLiteral("Datos Pelmora"));
    // Tabs are addressed by position, in the order they were added: 0 list, 1 record, 2
    // components, 3 subproducts, 4 the last page. A tab inserted before these would shift the
    // numbers used in the rest of the class. The components tab stays hidden until
    // ActualizarCampos finds a product that needs it.
    PageControl1->setTabVisible(2, false);
    PageControl1->setTabVisible(3, principal.ConfVenGraSubProds == 1);
    PageControl1->tabBar()->setMinimumHeight(25);
    lay->addWidget(crearFiltros());
    auto* centro = new QHBoxLayout;
    centro->addWidget(PageControl1, 1);
    centro->addWidget(new TPanelLateral(
        "PanelDerecho", {AcFamiliasyCategorias, AcTraspasosProds, AcMasivoSAT}, 250, true, this));
    lay->addLayout(centro, 1);
    // The filters and the grid editing switch act on the list, so they are hidden on the other
    // pages.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int pagina) {
        PanelFiltros->setVisible(pagina == kListado);
        TSEditarGrid->setVisible(pagina == kListado);
        LblEditarGrid->setVisible(pagina == kListado);
    });
}

QWidget* TFrmProductos::crearFiltros() {
    PanelFiltros = Nombrado<QWidget>("PanelFiltros", this);
    auto* l = new QHBoxLayout(PanelFiltros);
    l->setContentsMargins(0, 0, 0, 0);
    TxtFiltroCodigo = Nombrado<QLineEdit>("TxtFiltroCodigo", PanelFiltros);
    TxtFiltroNombre = Nombrado<QLineEdit>("TxtFiltroNombre", PanelFiltros);
    TxtFiltroConjunto = Nombrado<QLineEdit>("TxtFiltroConjunto", PanelFiltros);
    l->addWidget(Etiqueta("LblFiltroCodigo", QStringLiteral("Código:"), PanelFiltros));
    l->addWidget(TxtFiltroCodigo);
    l->addWidget(Etiqueta("LblFiltroNombre", QStringLiteral("Nombre:"), PanelFiltros));
    l->addWidget(TxtFiltroNombre, 2);
    l->addWidget(Etiqueta("LblFiltroConjunto", QStringLiteral("Conjunto de Ids:"), PanelFiltros));
    l->addWidget(TxtFiltroConjunto, 1);
    LblEditarGrid = Etiqueta("LblEditarGrid", QStringLiteral("Activar edición en grid:"), PanelFiltros);
    TSEditarGrid = Nombrado<QCheckBox>("TSEditarGrid", PanelFiltros);
    l->addSpacing(20);
    l->addWidget(LblEditarGrid);
    l->addWidget(TSEditarGrid);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A single shot of 300 ms that filtroCambiado restarts at each change, so the search runs once
    // typing pauses instead of at every letter.
    Timer1->setSingleShot(true);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TFrmProductos::Timer1Timer);
    for (QLineEdit* caja : {TxtFiltroCodigo, TxtFiltroNombre, TxtFiltroConjunto})
        connect(caja, &QLineEdit::textChanged, this, [this, caja] { filtroCambiado(caja); });
    connect(TSEditarGrid, &QCheckBox::toggled, this, &TFrmProductos::TSEditarGridChange);
    return PanelFiltros;
}

void TFrmProductos::cargarListas() {
    auto llenar = [](QComboBox* caja, const TListaIds& lista, const QString& vacio) {
        LlenaCombo(caja, lista);
        if (lista.isEmpty())
            mensaje(vacio);
        // No entry is chosen at first. The index -1 is what validar recognises as a supplier or
        // family still to be picked, so a forgotten choice is refused rather than saved as the
        // first of the list.
        caja->setCurrentIndex(-1);
    };
    llenar(cmbproveedores, TCatalogoProductos(principal).Proveedores(),
           QStringLiteral(
               "Por favor primero da de alta los proveedores para poder ingresar los productos, gracias!"));
    llenar(CmbFamilias, TFamilias::Lista(principal),
           QStringLiteral(
               "Por favor primero da de alta las familias para poder ingresar los productos, gracias!"));
}

void TFrmProductos::abrirLista() {
    // Reopens with the last filter used, so a refresh, a save or a deletion keeps the listing the
    // user had.
    abrirCon(filtro_);
}

bool TFrmProductos::abrirCon(const TFiltroListado& filtro) {
    // Stored before the list is opened, so later reopenings use this filter whatever the result.
    // The value returned is false when AbrirListado rejects the filter, which Buscar reports as a
    // badly written set of Ids.
    filtro_ = filtro;
    const bool valido = TCatalogoProductos(principal).AbrirListado(*QProductos, filtro);
    const char* const titulos[] = {"Código",
                                   "Producto",
                                   "Existencia",
                                   "Precio 1",
                                   "Precio 2",
                                   "Precio 3",
                                   "Precio 4",
                                   "Precio 5",
                                   "Familia",
                                   "Proveedor",
                                   "Costo",
                                   "Codigo De Barras",
                                   "Codigo de Proveedor",
                                   "Descripción"};
    // Titles go by position, so a new column placed before LisInactivo needs its title at the same
    // place in the array above.
    for (int c = 0; c < LisInactivo; ++c)
        QProductos->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(titulos[c]));
    DBGrid3->setColumnHidden(LisInactivo, true);
    DBGrid3->setColumnHidden(LisColor, true);
    // This method runs at every reopening. The unique connection keeps the handler from being
    // attached again each time, which would read the record several times per row change.
    connect(DBGrid3->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrmProductos::filaCambiada, Qt::UniqueConnection);
    // With rows, choosing the first one brings filaCambiada through the selection signal. An empty
    // list has no row to choose, so it is called directly to empty the record and the pages.
    if (QProductos->rowCount() > 0)
        DBGrid3->setCurrentIndex(QProductos->index(0, 0));
    else
        filaCambiada();
    return valido;
}

void TFrmProductos::filtroCambiado(QLineEdit* caja) {
    // The three filters exclude each other: typing in one empties the others. An emptied box
    // leaves the others alone, and the search that follows then lists everything if they are empty
    // too.
    if (!caja->text().isEmpty())
        for (QLineEdit* otra : {TxtFiltroCodigo, TxtFiltroNombre, TxtFiltroConjunto})
            if (otra != caja) {
                // Without the blocker each cleared box would send its own change and enter this
                // method again.
                const QSignalBlocker b(otra);
                otra->clear();
            }
    // Restarts the count from zero: letters typed 100 ms apart give a single search, 300 ms after
    // the last one.
    Timer1->stop();
    Timer1->start();
}

void TFrmProductos::Timer1Timer() {
    Timer1->stop();
    Buscar();
}

void TFrmProductos::Buscar() {
    using Tipo = TFiltroListado::Tipo;
    // With the three boxes empty this value stands and the whole catalogue is listed. Otherwise
    // the first box with text wins, in the order code, name, set of Ids.
    TFiltroListado f{Tipo::Todos, {}, 0};
    if (!TxtFiltroCodigo->text().isEmpty())
        f = {Tipo::Codigo, TxtFiltroCodigo->text(), 0};
    else if (!TxtFiltroNombre->text().isEmpty())
        f = {Tipo::Nombre, TxtFiltroNombre->text(), 0};
    else if (!TxtFiltroConjunto->text().isEmpty())
        f = {Tipo::Conjunto, TxtFiltroConjunto->text(), 0};
    try {
        // A false result is a filter that could not be understood, while a DbError is a failed
        // read; each has its own message.
        if (!abrirCon(f))
            mensaje(QStringLiteral(
                "Se ha producido un error, por favor asegúrate de separar los ids con comas (,), "
                "gracias!"));
    } catch (const DbError& e) {
        mensaje(e.message());
    }
    DBGrid3->viewport()->update();
}

void TFrmProductos::OrdenarPor(int columna) {
    // Ordering reopens the list and would move the current row, so it is refused during an edit.
    // Columns from LisInactivo on are not offered to the user and cannot order it.
    if (modo_ != Modo::Navegando || columna < 0 || columna >= LisInactivo)
        return;
    try {
        // The order travels as a filter of type Columna with no text. It takes the place of the
        // previous one in filtro_, so a later refresh keeps this order.
        abrirCon({TFiltroListado::Tipo::Columna, {}, columna});
    } catch (const DbError& e) {
        mensaje(e.message());
    }
}

void TFrmProductos::PonerUnidadSAT(const QString& clave) {
    Ficha->PonerUnidadSAT(clave);
}

qint64 TFrmProductos::ProductoActual() const {
    // Gives 0 when no product is shown, since an empty record yields an invalid value. The id != 0
    // tests in lanzar rely on this.
    return actual_.value(QStringLiteral("Id")).toLongLong();
}

void TFrmProductos::AcVerFotografiaExecute() {
    if (actual_.isEmpty())
        return;
    const QString barras = text(actual_.value(QStringLiteral("CodigoDeBarras")));
    // The picture is named after the barcode unless the setting is "0", in which case it is the
    // Id: product 37 then loads "37".
    const QString nombre =
        principal.ConfImagenesCodBarras != QLatin1String("0") ? barras : QString::number(ProductoActual());
    auto* foto = new TFrmFotografia(principal);
    foto->Cargar(nombre);
    foto->Mostrar(true);
}

void TFrmProductos::cerrarPanelesIzquierdos() {
    // The panels are found by object name, so these names must match the ones given in
    // crearControles. A name that is not found is skipped.
    for (const char* nombre : {"PanelListado", "PanelFicha"})
        if (auto* panel = findChild<TPanelLateral*>(QString::fromLatin1(nombre)))
            panel->Cerrar();
}

void TFrmProductos::lanzar(const QString& accion) {
    // Each branch that handles a name returns, and a companion window that does not exist is
    // passed over in silence. The two names here are left to the function that runs the shell's
    // modules, if one is set.
    if (accion == QLatin1String("AcFamiliasyCategorias") || accion == QLatin1String("AcTraspasosProds")) {
        if (EjecutarModulo)
            EjecutarModulo(accion);
        return;
    }
    if (accion == QLatin1String("AcMasivoSAT") || accion == QLatin1String("BuscarClaveSAT")) {
        if (!FrmSeleccionClaveSAT)
            return;
        // The same selection window serves two purposes, and Ventana tells it which: the mass
        // assignment or the key of the product on the record page.
        const bool masivo = accion == QLatin1String("AcMasivoSAT");
        FrmSeleccionClaveSAT->Padre = this;
        FrmSeleccionClaveSAT->Ventana = masivo ? QStringLiteral("Masivo") : QStringLiteral("Productos");
        // The window chosen from calls back here, and the key and its description land in the
        // boxes of the record page; nothing is stored until the product is saved.
        FrmSeleccionClaveSAT->AlElegir = [this](const QString& clave, const QString& descripcion) {
            TxtClaveSAT->setText(clave);
            LblClaveSAT->setText(descripcion);
        };
        FrmSeleccionClaveSAT->Mostrar();
        return;
    }
    if (accion == QLatin1String("BuscarUnidad")) {
        if (!FrmSeleccionUnidad)
            return;
        FrmSeleccionUnidad->Padre = this;
        FrmSeleccionUnidad->AlElegir = [this](const QString& clave, const QString& nombre) {
            LblClaveUnidad->setText(clave);
            LblNombreUnidad->setText(nombre);
        };
        FrmSeleccionUnidad->Mostrar();
        return;
    }
    if (accion == QLatin1String("AcHistorialCostos")) {
        if (!FrmHistCostos)
            return;
        FrmHistCostos->Padre = this;
        // The history asks for the product when it needs it, so it follows the current row instead
        // of keeping an Id. The QPointer makes the answer 0 once this window is gone.
        FrmHistCostos->ProductoDePadre = [editor = QPointer<TFrmProductos>(this)] {
            return editor ? editor->ProductoActual() : 0;
        };
        FrmHistCostos->Mostrar();
        return;
    }
    // The launches from here on need a product; with none shown the Id is 0 and they do nothing.
    const qint64 id = ProductoActual();
    if (accion == QLatin1String("AcImprimirCodigos") && ImprimirCodigosRapidos && id != 0) {
        // The stock to the nearest whole number, halves to the even one: 12.5 gives 12.
        ImprimirCodigosRapidos(
            id, static_cast<int>(std::rint(actual_.value(QStringLiteral("Existencia")).toDouble())));
        return;
    }
    if (accion == QLatin1String("AcCodigosAdicionales") && FrmCodigosDeBarraExtras && id != 0) {
        FrmCodigosDeBarraExtras->Abrir(id);
        FrmCodigosDeBarraExtras->Mostrar();
    }
    // Written here only with in-grid editing on.
    if (accion == QLatin1String("AcExistenciaAlmacenes") && FrmExistenciasAlmacenes && id != 0)
        FrmExistenciasAlmacenes->Abrir(id, TSEditarGrid->isChecked());
}

void TFrmProductos::TSEditarGridChange() {
    QProductos->setEditable(TSEditarGrid->isChecked());
}

void TFrmProductos::filaCambiada() {
    // During an edit actual_ must remain the product being edited, because validar compares codes
    // against its Id. Row changes are therefore ignored until terminarEdicion.
    if (modo_ != Modo::Navegando)
        return;
    const int fila = DBGrid3->currentIndex().row();
    // Emptied before reading, so that with no current row, or when the read throws, the previous
    // product does not remain as the current one.
    actual_ = QSqlRecord();
    if (fila >= 0)
        actual_ = TCatalogoProductos(principal).Ficha(QProductos->index(fila, 0).data().toLongLong());
    ActualizarCampos();
}

void TFrmProductos::moverA(int fila) {
    if (fila < 0 || fila >= QProductos->rowCount())
        return;
    DBGrid3->setCurrentIndex(QProductos->index(fila, 0));
}

bool TFrmProductos::localizar(qint64 id) {
    // Walks the rows from the top and fetches another portion each time it reaches the end of
    // those loaded. It can therefore load the whole list when the product is far down or absent.
    for (int fila = 0;; ++fila) {
        if (fila >= QProductos->rowCount()) {
            if (!QProductos->canFetchMore())
                return false;
            QProductos->fetchMore();
            // A fetch that brings no rows ends the search, so the row read below always exists.
            if (fila >= QProductos->rowCount())
                return false;
        }
        if (QProductos->index(fila, 0).data().toLongLong() == id) {
            DBGrid3->setCurrentIndex(QProductos->index(fila, 0));
            // Called directly because choosing the row that is already current sends no signal,
            // and after a save its record has to be read again.
            filaCambiada();
            return true;
        }
    }
}

bool TFrmProductos::localizarSinFiltro(qint64 id) {
    if (localizar(id))
        return true;
    // Not among the products the filter lists: the whole catalogue again, filter boxes emptied.
    for (QLineEdit* caja : {TxtFiltroCodigo, TxtFiltroNombre, TxtFiltroConjunto}) {
        // The boxes are emptied silently and the timer is stopped below, otherwise a search still
        // pending would reopen the list and lose the product just located.
        const QSignalBlocker b(caja);
        caja->clear();
    }
    Timer1->stop();
    abrirCon({});
    return localizar(id);
}

void TFrmProductos::FormActivate() {
    // Runs the permission checks again on activation, combined with the mode so that coming back
    // to the window in the middle of an edit does not enable these actions.
    AcAgregar->setEnabled(modo_ == Modo::Navegando && principal.Activado(ModAgregarProducto));
    AcBorrar->setEnabled(modo_ == Modo::Navegando && principal.Activado(ModBorrarProducto));
    AcModificar->setEnabled(modo_ == Modo::Navegando && principal.Activado(ModModificarProducto));
    const bool editarGrid = principal.Activado(ModAjustes);
    TSEditarGrid->setEnabled(editarGrid);
    // Unticking the box also reaches TSEditarGridChange, which closes the model to editing;
    // disabling the box alone would leave an edition already switched on.
    if (!editarGrid)
        TSEditarGrid->setChecked(false);
    PageControl1->setTabVisible(3, principal.ConfVenGraAct == 1 && principal.ConfVenGraSubProds == 1);
    // The grid takes the focus on the first activation only, so later ones leave it where the user
    // had it.
    if (!Primeravez) {
        Primeravez = true;
        DBGrid3->setFocus();
    }
}

void TFrmProductos::pintarTitulo(int color) {
    // 0 means no colour, so black cannot be used as a title colour; the label then goes back to
    // the default palette.
    if (color != 0) {
        LblProd->setAutoFillBackground(true);
        QPalette pal = LblProd->palette();
        pal.setColor(QPalette::Window, colorDe(color));
        LblProd->setPalette(pal);
    } else {
        LblProd->setAutoFillBackground(false);
        LblProd->setPalette(QPalette());
    }
}

void TFrmProductos::ActualizarCampos() {
    const QSqlRecord& r = actual_;
    auto v = [&r](const char* c) { return r.value(QString::fromLatin1(c)); };
    const QString nombre = text(v("Nombre"));
    const QString desc = text(v("Descripcion"));
    // A product "Tornillo" described as "Acero" is titled "Tornillo - Acero"; without a
    // description the name stands alone.
    LblProd->setText(desc.isEmpty() ? nombre : nombre + QStringLiteral(" - ") + desc);
    Ficha->Mostrar(r);
    // Hidden first and shown again below only for products of type 3, so the tab does not linger
    // from the product shown before.
    PageControl1->setTabVisible(2, false);
    const qint64 id = v("Id").toLongLong();
    PaginaComponentes->MostrarProducto(id);
    PaginaSubProductos->MostrarProducto(id);
    if (!isNull(v("Id")))
        PaginaVehiculos->MostrarProducto(id);
    if (v("TipoProducto").toInt() == 3)
        PageControl1->setTabVisible(2, true);
    pintarTitulo(v("Color").toInt());
}

void TFrmProductos::habilitarFicha(bool si) {
    Ficha->setEnabled(si);
    Ficha->Editando = si;
    // Reads modo_, so callers must set the mode before calling this. A new product's stock can
    // always be typed, while changing that of an existing one needs its own permission.
    TxtExistencia->setEnabled(si && (modo_ == Modo::Agregando || principal.Activado(ModModificarExistencia)));
    // The Id can be typed only for a new product and with manual Ids configured; an existing
    // product never changes its Id here.
    DBEdit1->setEnabled(si && modo_ == Modo::Agregando && principal.ConfIdManual == 1);
    DBEdit1->setReadOnly(!(si && modo_ == Modo::Agregando && principal.ConfIdManual == 1));
    AcProductoSimilar->setVisible(si);
    AcProductoSimilar->setEnabled(si);
}

void TFrmProductos::accionesNavegacion(bool si) {
    // Returning to navigation does not enable everything: adding, deleting and modifying still
    // depend on the user's permissions.
    AcAgregar->setEnabled(si && principal.Activado(ModAgregarProducto));
    AcBorrar->setEnabled(si && principal.Activado(ModBorrarProducto));
    AcModificar->setEnabled(si && principal.Activado(ModModificarProducto));
    for (QAction* a : {AcIncio, AcSiguiente, AcAnterior, AcFinal, AcBuscar})
        a->setEnabled(si);
}

void TFrmProductos::AcAgregarExecute() {
    // The enabled state is tested too, so a direct call respects the same permissions as the
    // button.
    if (modo_ != Modo::Navegando || !AcAgregar->isEnabled())
        return;
    RBUnitario->setChecked(true);
    // The tab in view is remembered so that terminarEdicion can return to it.
    TabActual = PageControl1->currentIndex();
    PageControl1->setCurrentIndex(kFicha);
    // The mode changes before habilitarFicha, which decides from it whether the stock and Id boxes
    // open.
    modo_ = Modo::Agregando;
    Titulo->setText(kAgregando);
    habilitarFicha(true);
    accionesNavegacion(false);
    AcAceptar->setEnabled(true);
    AcCancelar->setEnabled(true);
    cmbproveedores->setCurrentIndex(-1);
    // Envia is kept at 0 while the boxes are emptied by the program and goes to 1 once the page is
    // ready for typing.
    Ficha->Envia = 0;
    Ficha->Limpiar();
    anterior_ = {};
    Ficha->Envia = 1;
    (principal.ConfIdManual == 1 ? DBEdit1 : txtnombre)->setFocus();
    PageControl1->setTabVisible(2, false);
    // The discount lock too: what the new product shows is what it saves.
    for (QCheckBox* c : {ChkGrabable, ChkTasaCero, ChkPesado, ChkPesadoCompras, ChkCaducidad, ChkDatosExtras,
                         ChkPManual, ChkInactivo, ChkMayoreo[0], ChkMayoreo[1], ChkMayoreo[2], ChkMayoreo[3],
                         ChkDolares, ChkBloquearDescuentos})
        c->setChecked(false);
    ChkTasaCero->setVisible(true);
    LblProd->clear();
}

void TFrmProductos::AcModificarExecute() {
    // An edit needs a product with an Id; an empty list leaves actual_ empty and stops here.
    if (modo_ != Modo::Navegando || !AcModificar->isEnabled() || actual_.isEmpty() ||
        isNull(actual_.value(QStringLiteral("Id"))))
        return;
    TabActual = PageControl1->currentIndex();
    cerrarPanelesIzquierdos();
    PageControl1->setCurrentIndex(kFicha);
    modo_ = Modo::Modificando;
    Titulo->setText(kModificando);
    habilitarFicha(true);
    accionesNavegacion(false);
    AcAceptar->setEnabled(true);
    AcCancelar->setEnabled(true);
    // Keeps the values as they were read, which Guardar receives together with the new ones when
    // the product is saved.
    anterior_ = ValoresAnteriores(actual_);
    txtnombre->setFocus();
}

bool TFrmProductos::validar() {
    // Shows the reason, lowers Guardando and returns false, so a check can refuse in one line.
    // Checks run in order and the first failure ends them, so the user sees one problem at a time.
    auto rehusar = [this](const QString& texto) {
        mensaje(texto);
        Ficha->Guardando = false;
        return false;
    };
    const bool agregando = modo_ == Modo::Agregando;
    const std::optional<int> idLeido = LeeEnteroCaja(DBEdit1->text());
    const bool idNumero = idLeido.has_value();
    const qint64 idTecleado = idLeido.value_or(0);
    // With manual Ids a new product needs a whole number above 0: "abc", "0" and "-5" are all
    // refused.
    if (agregando && principal.ConfIdManual == 1 && (!idNumero || idTecleado <= 0))
        return rehusar(QStringLiteral("Por favor captura el Id del producto, Gracias!"));
    // Of the five prices only the first is required.
    if (txtnombre->text().isEmpty() || Precio[0]->text().isEmpty() || txtcosto->text().isEmpty() ||
        txtminimo->text().isEmpty() || txtmaximo->text().isEmpty() || CmbFamilias->currentIndex() < 0 ||
        cmbproveedores->currentIndex() < 0) {
        rehusar(QStringLiteral(
            "Te faltan datos importantes (Nombre, Familia, Precio 1, Mínimo, Máximo, Proveedor "
            "o Costo)"));
        txtnombre->setFocus();
        return false;
    }
    // This refusal does not go through rehusar, so Guardando has to be lowered here as well.
    if (!CajasCifrasValidas(Ficha->Cifras())) {
        Ficha->Guardando = false;
        return false;
    }
    const QString repetido = TCatalogoProductos(principal).RechazoCodigos(
        Ficha->Fila(), agregando, actual_.value(QStringLiteral("Id")).toLongLong());
    if (!repetido.isEmpty())
        return rehusar(repetido);
    // An empty IEPS box counts as 0 and the 0 is written into it, so what is checked is also what
    // Ficha->Fila() hands over for saving.
    if (TxtIEPS->text().isEmpty())
        TxtIEPS->setText(QStringLiteral("0"));
    const QString ieps =
        TCatalogoProductos::ErrorIEPS(TPreciosProducto::Numero(TxtIEPS->text()), RBCuota->isChecked());
    if (!ieps.isEmpty())
        return rehusar(ieps);
    return true;
}

void TFrmProductos::AcAceptarExecute() {
    if (modo_ == Modo::Navegando)
        return;
    // Guardando covers the whole save and must be lowered on each way out: validar does it when it
    // refuses, the catch below when writing fails, and the end of the edit otherwise.
    Ficha->Guardando = true;
    Ficha->Envia = 0;
    const bool agregando = modo_ == Modo::Agregando;
    qint64 id = 0;
    try {
        if (!validar())
            return;
        TCatalogoProductos catalogo(principal);
        // A new product has no earlier values, so nullopt is passed. The last argument is true
        // only for a new product whose Id was not typed by the user.
        id = catalogo.Guardar(Ficha->Fila(), agregando ? std::nullopt : std::optional(anterior_),
                              agregando && principal.ConfIdManual != 1);
    } catch (const DbError& e) {
        // Nothing was written: the user keeps the data typed and can try again.
        mensaje(
            QStringLiteral("Error al guardar el producto, si el problema persiste, envía a soporte técnico "
                           "QUVO una impresión de pantalla sobre este error, Gracias!"));
        mensaje(QStringLiteral("DbError Error generado en el proceso de guardado. Mensaje: ") + e.message());
        Ficha->Guardando = false;
        return;
    }
    // The edit ends before the list is reopened, because filaCambiada ignores rows while modo_ is
    // not Navegando and the saved record would not be shown.
    terminarEdicion();
    Ficha->Guardando = false;
    // A separate try: by now the product is stored, so a failed reading of the list is reported as
    // such and does not reopen the edit.
    try {
        abrirLista();
        localizarSinFiltro(id);
    } catch (const DbError& e) {
        mensaje(e.message());
    }
    if (PageControl1->currentIndex() == kListado)
        DBGrid3->setFocus();
    else
        setFocus();
}

void TFrmProductos::terminarEdicion() {
    Ficha->Envia = 0;
    // Set before the page and the actions are switched. This method does not read the record
    // again; each caller does that afterwards.
    modo_ = Modo::Navegando;
    AcAceptar->setEnabled(false);
    AcCancelar->setEnabled(false);
    habilitarFicha(false);
    accionesNavegacion(true);
    Titulo->setText(kNavegando);
    PageControl1->setCurrentIndex(TabActual);
}

void TFrmProductos::AcCancelarExecute() {
    if (modo_ == Modo::Navegando)
        return;
    terminarEdicion();
    // Reads the current row again from the database, which throws away what was typed. It works
    // only after terminarEdicion has put the mode back.
    filaCambiada();
    if (PageControl1->currentIndex() == kListado)
        DBGrid3->setFocus();
    else
        setFocus();
}

void TFrmProductos::AcBorrarExecute() {
    if (modo_ != Modo::Navegando || !AcBorrar->isEnabled() || actual_.isEmpty())
        return;
    cerrarPanelesIzquierdos();
    if (!platform::ui::dialogs().ask(QStringLiteral("Estas seguro de querer borrar el producto??")))
        return;
    const int fila = DBGrid3->currentIndex().row();
    try {
        TCatalogoProductos(principal).Borrar(actual_.value(QStringLiteral("Id")).toLongLong());
        abrirLista();
    } catch (const DbError& e) {
        mensaje(e.message());
        return;
    }
    // The next product moves up into the deleted row. After deleting the last of 10, row 9 no
    // longer exists and min(9, 8) gives 8; with an empty list the result is -1, which moverA
    // ignores.
    moverA(std::min(fila, QProductos->rowCount() - 1));
    PageControl1->setTabVisible(2, false);
}

void TFrmProductos::AcActualizarExecute() {
    if (modo_ != Modo::Navegando)
        return;
    const int fila = DBGrid3->currentIndex().row();
    try {
        abrirLista();
    } catch (const DbError& e) {
        mensaje(e.message());
        return;
    }
    // A reopened list may hold fewer rows than before, so more are fetched until the old row
    // exists or none are left.
    while (fila >= QProductos->rowCount() && QProductos->canFetchMore())
        QProductos->fetchMore();
    moverA(std::min(fila, QProductos->rowCount() - 1));
}

void TFrmProductos::AcBuscarExecute() {
    if (modo_ != Modo::Navegando || !FrmBuscaProductos)
        return;
    FrmBuscaProductos->ventana = 3;
    FrmBuscaProductos->Padre2 = this;
    FrmBuscaProductos->Mostrar();
}

void TFrmProductos::AcProductoSimilarExecute() {
    // Works only during an edit, the same condition under which CopiarSimilar accepts a record.
    if (modo_ == Modo::Navegando || !FrmBuscaProductos)
        return;
    FrmBuscaProductos->ventana = 8;
    FrmBuscaProductos->Padre2 = this;
    FrmBuscaProductos->Mostrar();
}

void TFrmProductos::MostrarProducto(qint64 id) {
    if (modo_ != Modo::Navegando)
        return;
    try {
        abrirLista();
    } catch (const DbError& e) {
        mensaje(e.message());
        return;
    }
    // The product may be outside the current filter, in which case the filters are dropped to
    // reach it; if it does not exist at all nothing more is done.
    if (!localizarSinFiltro(id))
        return;
    Ficha->Guardando = true;
    // Runs the price handler for levels 1 to 5 with Envia naming the level in turn, and with
    // Guardando raised meanwhile. ActualizarCampos then draws the stored record again.
    for (int n = 1; n <= 5; ++n) {
        Ficha->Envia = n;
        Ficha->txtprecioChange(n);
    }
    Ficha->Guardando = false;
    ActualizarCampos();
}

void TFrmProductos::ComponenteElegido(qint64 id) {
    PaginaComponentes->ComponenteElegido(id);
}

void TFrmProductos::costoRecalculado(qint64 producto, double) {
    // The record page shows the stored cost: read it again when it is the product shown.
    if (modo_ != Modo::Navegando || producto != ProductoActual())
        return;
    // The cost sent with the signal is not used; the record is read again so the page shows what
    // is stored. If nothing is found the old record stays.
    const QSqlRecord ficha = TCatalogoProductos(principal).Ficha(producto);
    if (ficha.isEmpty())
        return;
    actual_ = ficha;
    ActualizarCampos();
    const int fila = DBGrid3->currentIndex().row();
    // The current row may belong to another product, so its Id is compared before the record is
    // written into the list.
    if (fila >= 0 && QProductos->record(fila).value(LisId).toLongLong() == producto)
        QProductos->setRecord(fila, ficha);
}

void TFrmProductos::CopiarSimilar(const QSqlRecord& r) {
    if (modo_ != Modo::Navegando)
        Ficha->CopiarSimilar(r);
}

// ---- Keys.

void TFrmProductos::TeclaEsc() {
    // During an edit Esc cancels it and keeps the window open; only outside one does the key get
    // its usual handling.
    if (modo_ != Modo::Navegando)
        AcCancelarExecute();
    else
        TFrmModulo::TeclaEsc();
}

void TFrmProductos::keyPressEvent(QKeyEvent* ev) {
    if (ev->modifiers() == Qt::NoModifier) {
        switch (ev->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter saves while editing; in navigation AcAceptarExecute returns at once, so the
            // key has no effect.
            AcAceptarExecute();
            return;
        default:
            break;
        }
        const struct {
            int tecla;
            QAction* accion;
        } teclas[] = {{Qt::Key_F1, AcAgregar},         {Qt::Key_F2, AcBorrar},
                      {Qt::Key_F3, AcModificar},       {Qt::Key_F4, AcBuscar},
                      {Qt::Key_F5, AcActualizar},      {Qt::Key_F6, AcIncio},
                      {Qt::Key_F7, AcAnterior},        {Qt::Key_F8, AcSiguiente},
                      {Qt::Key_F9, AcFinal},           {Qt::Key_F10, AcExistenciaAlmacenes},
                      {Qt::Key_F11, AcProductoSimilar}};
        for (const auto& t : teclas)
            if (t.tecla == ev->key()) {
                // The key of a disabled action is still consumed, so it does not go on to the base
                // class.
                if (t.accion->isEnabled())
                    t.accion->trigger();
                return;
            }
    }
    TFrmModulo::keyPressEvent(ev);
}

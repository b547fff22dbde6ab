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
#include "products/PreciosProducto.h"
#include "products/RejillaProductos.h"
#include "shell/CajasCifras.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/ListasVentana.h"
#include "shell/Modulos.h"
#include "shell/Redondeo.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSqlError>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace platform::db;

QPointer<TFrmProductos> FrmProductos;

namespace {

const QString kAgregando = QStringLiteral("Agregar Producto Nuevo");
const QString kModificando = QStringLiteral("Modificar Producto");
const QString kNavegando = QStringLiteral("Seleccionar Producto");
const QString kSinCosto = QStringLiteral("Por favor asegúrate de tener un costo capturado, gracias!");
const QString kNoEncontrada = QStringLiteral("NO ENCONTRADA");

// Pages of PageControl1.
constexpr int kListado = 0, kFicha = 1;

void mensaje(const QString& texto) {
    platform::ui::dialogs().message(texto, platform::ui::Icon::Information);
}

QString numero(const QVariant& v) {
    if (isNull(v))
        return {};
    return QString::number(v.toDouble(), 'g', 15);
}

double num(const QLineEdit* e) {
    return TPreciosProducto::Numero(e->text());
}

// A box whose number the arithmetic needs: an error when it holds none.
double numExigido(const QLineEdit* e) {
    bool ok = false;
    const double v = TPreciosProducto::Numero(e->text(), &ok);
    if (!ok)
        throw std::invalid_argument("sin número");
    return v;
}

bool vacioOCero(const QLineEdit* e) {
    const QString t = e->text().trimmed();
    return t.isEmpty() || t == QLatin1String("0");
}

// Colours of the row and title: stored as the old colour numbers (blue in the high byte).
const struct {
    const char* nombre;
    int valor;
} kColores[] = {{"Ninguno", 0},         {"Rojo", 0x0000FF},    {"Verde", 0x008000},  {"Azul", 0xFF0000},
                {"Amarillo", 0x00FFFF}, {"Naranja", 0x0080FF}, {"Morado", 0x800080}, {"Gris", 0x808080}};

// The entry of a lookup combo that holds `id`; -1 when none does.
int filaDe(const QComboBox* combo, qint64 id) {
    return combo->findData(id);
}

QColor colorDe(int c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace

TFrmProductos::TFrmProductos(TContexto& p) : TFrmModulo(p) {
    setObjectName(QStringLiteral("FrmProductos"));
    setWindowTitle(QStringLiteral("Catálogo de Productos"));
    setMinimumSize(900, 600);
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
    AcIncio = accion("AcIncio", QStringLiteral("Inicio"), [this] { moverA(0); });
    AcAnterior = accion("AcAnterior", QStringLiteral("Anterior"),
                        [this] { moverA(DBGrid3->currentIndex().row() - 1); });
    AcSiguiente = accion("AcSiguiente", QStringLiteral("Siguiente"),
                         [this] { moverA(DBGrid3->currentIndex().row() + 1); });
    AcFinal = accion("AcFinal", QStringLiteral("Final"), [this] {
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
    DBGrid3 = Nombrado<QTableView>("DBGrid3", nullptr);
    DBGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid3->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid3->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    QProductos = new TModeloListaProductos(principal, this);
    QProductos->AlFallar = [](const QString& texto) { mensaje(texto); };
    // A cell written from the grid shows on the record page at once.
    connect(QProductos, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& desde, const QModelIndex& hasta) {
                const int fila = DBGrid3->currentIndex().row();
                if (QProductos->editable() && fila >= desde.row() && fila <= hasta.row())
                    filaCambiada();
            });
    DBGrid3->setModel(QProductos);
    FormatoRejillaProductos(
        DBGrid3, LisNombre,
        {LisPrecio1, LisPrecio1 + 1, LisPrecio1 + 2, LisPrecio1 + 3, LisPrecio1 + 4, LisCosto},
        {LisExistencia});
    connect(DBGrid3->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrmProductos::OrdenarPor);
    auto* listado = new QWidget(PageControl1);
    auto* ll = new QHBoxLayout(listado);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(panelLateral("PanelListado",
                               {AcModificar, AcBorrar, AcCodigosAdicionales, AcImprimirCodigos,
                                AcExistenciaAlmacenes, AcVerFotografia, AcHistorialCostos},
                               155));
    ll->addWidget(DBGrid3, 1);
    PageControl1->addTab(listado, QStringLiteral("Listado General"));
    auto* ficha = new QWidget(PageControl1);
    auto* fl = new QHBoxLayout(ficha);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(panelLateral("PanelFicha",
                               {AcModificar, AcBorrar, AcCodigosAdicionales, AcImprimirCodigos,
                                AcExistenciaAlmacenes, AcVerFotografia, AcHistorialCostos, AcProductoSimilar},
                               155));
    auto* scroll = new QScrollArea(ficha);
    scroll->setWidgetResizable(true);
    scroll->setWidget(crearFicha());
    fl->addWidget(scroll, 1);
    PageControl1->addTab(ficha, QStringLiteral("Ficha Individual"));
    PaginaComponentes = new TPaginaComponentes(principal, PageControl1);
    PageControl1->addTab(PaginaComponentes, QStringLiteral("Componentes"));
    connect(PaginaComponentes, &TPaginaComponentes::buscarComponente, this, [this] {
        if (!FrmBuscaProductos)
            return;
        FrmBuscaProductos->ventana = 6;
        FrmBuscaProductos->Padre2 = this;
        FrmBuscaProductos->Mostrar();
    });
    connect(PaginaComponentes, &TPaginaComponentes::costoCambiado, this, &TFrmProductos::costoRecalculado);
    PaginaSubProductos = new TPaginaSubProductos(principal, PageControl1);
    PageControl1->addTab(PaginaSubProductos, QStringLiteral("Sub Productos"));
    PaginaVehiculos = new TPaginaVehiculos(principal, PageControl1);
    PageControl1->addTab(PaginaVehiculos, QStringLiteral("Datos Pelmora"));
    PageControl1->setTabVisible(2, false);
    PageControl1->setTabVisible(3, principal.ConfVenGraSubProds == 1);
    PageControl1->tabBar()->setMinimumHeight(25);
    lay->addWidget(crearFiltros());
    auto* centro = new QHBoxLayout;
    centro->addWidget(PageControl1, 1);
    centro->addWidget(
        panelLateral("PanelDerecho", {AcFamiliasyCategorias, AcTraspasosProds, AcMasivoSAT}, 250));
    lay->addLayout(centro, 1);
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
    Timer1->setSingleShot(true);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TFrmProductos::Timer1Timer);
    for (QLineEdit* caja : {TxtFiltroCodigo, TxtFiltroNombre, TxtFiltroConjunto})
        connect(caja, &QLineEdit::textChanged, this, [this, caja] { filtroCambiado(caja); });
    connect(TSEditarGrid, &QCheckBox::toggled, this, &TFrmProductos::TSEditarGridChange);
    return PanelFiltros;
}

QWidget* TFrmProductos::panelLateral(const char* nombre, const QList<QAction*>& botones, int ancho) {
    auto* panel = Nombrado<QWidget>(nombre, this);
    auto* l = new QHBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    auto* cuerpo = new QWidget(panel);
    auto* cl = new QVBoxLayout(cuerpo);
    cl->setContentsMargins(2, 2, 2, 2);
    for (QAction* a : botones) {
        auto* b = new QToolButton(cuerpo);
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        cl->addWidget(b);
    }
    cl->addStretch(1);
    // At least the panel's width; wider when a caption needs it.
    cuerpo->setMinimumWidth(ancho - 43);
    cuerpo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    cuerpo->hide();
    auto* tira = Etiqueta("LblTira", QStringLiteral("||||"), panel);
    tira->setObjectName(QString::fromLatin1(nombre) + QStringLiteral("Tira"));
    tira->setAlignment(Qt::AlignCenter);
    tira->setFixedWidth(43);
    tira->setCursor(Qt::PointingHandCursor);
    tira->installEventFilter(this);
    tira->setProperty("cuerpo", QVariant::fromValue<QObject*>(cuerpo));
    if (QString::fromLatin1(nombre) == QLatin1String("PanelDerecho")) {
        l->addWidget(tira);
        l->addWidget(cuerpo);
    } else {
        l->addWidget(cuerpo);
        l->addWidget(tira);
    }
    return panel;
}

QWidget* TFrmProductos::crearFicha() {
    Ficha = Nombrado<QWidget>("Ficha", nullptr);
    auto* grid = new QGridLayout(Ficha);
    // Controls of the record page; some names are built ("txtprecio" + level).
    auto caja = [this](const QByteArray& nombre) { return Nombrado<QLineEdit>(nombre.constData(), Ficha); };
    auto marca = [this](const QByteArray& nombre, const QString& texto) {
        return Nombrado<QCheckBox>(nombre.constData(), Ficha, texto);
    };
    auto radio = [this](const char* nombre, const QString& texto) {
        return Nombrado<QRadioButton>(nombre, Ficha, texto);
    };
    auto combo = [this](const char* nombre) { return Nombrado<QComboBox>(nombre, Ficha); };

    auto* datos = new QFormLayout;
    DBEdit1 = caja("DBEdit1");
    // A typed Id is a product number: digits only.
    DBEdit1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), DBEdit1));
    txtnombre = caja("txtnombre");
    txtnombre->setMaxLength(250);
    DBEdit3 = caja("DBEdit3");
    DBEdit3->setMaxLength(250);
    cmbproveedores = combo("cmbproveedores");
    CmbFamilias = combo("CmbFamilias");
    TxtExistencia = caja("TxtExistencia");
    TxtExistencia->setToolTip(QStringLiteral(
        "La modificación de la existencia de los productos, sólo se puede realizar por medio de una "
        "compra o en el módulo de ajustes de inventario."));
    txtminimo = caja("txtminimo");
    txtmaximo = caja("txtmaximo");
    txtcodigobarras = caja("txtcodigobarras");
    txtcodigoproveedor = caja("txtcodigoproveedor");
    TxtMarca = caja("TxtMarca");
    txtresurtido = caja("txtresurtido");
    Txtunidadespaquete = caja("Txtunidadespaquete");
    datos->addRow(QStringLiteral("Id"), DBEdit1);
    datos->addRow(QStringLiteral("Nombre"), txtnombre);
    datos->addRow(QStringLiteral("Información Extra"), DBEdit3);
    datos->addRow(QStringLiteral("Proveedor"), cmbproveedores);
    datos->addRow(QStringLiteral("Familia"), CmbFamilias);
    datos->addRow(QStringLiteral("Existencia"), TxtExistencia);
    datos->addRow(QStringLiteral("Mínimo"), txtminimo);
    datos->addRow(QStringLiteral("Máximo"), txtmaximo);
    datos->addRow(QStringLiteral("Codigo de Barras"), txtcodigobarras);
    datos->addRow(QStringLiteral("Codigo de Proveedor"), txtcodigoproveedor);
    datos->addRow(QStringLiteral("Marca:"), TxtMarca);
    datos->addRow(QStringLiteral("Venta Mínima:"), txtresurtido);
    datos->addRow(QStringLiteral("Unidades paquete:"), Txtunidadespaquete);
    grid->addLayout(datos, 0, 0, 3, 1);

    // The cost is built first so Tab reaches it before the prices: the margins are taken on it.
    auto* costo = new QGroupBox(QStringLiteral("Costo"), Ficha);
    auto* cf = new QFormLayout(costo);
    txtcosto = caja("txtcosto");
    TxtCostoSIVA = caja("TxtCostoSIVA");
    cf->addRow(QStringLiteral("C/Imptos."), txtcosto);
    cf->addRow(QStringLiteral("S/Imptos."), TxtCostoSIVA);
    grid->addWidget(costo, 1, 1);

    auto* precios = new QGroupBox(QStringLiteral("Precios"), Ficha);
    auto* pg = new QGridLayout(precios);
    pg->addWidget(new QLabel(QStringLiteral("S/Imptos."), precios), 0, 1);
    pg->addWidget(new QLabel(QStringLiteral("C/Imptos."), precios), 0, 2);
    pg->addWidget(new QLabel(QStringLiteral("Ganancia:"), precios), 0, 3);
    pg->addWidget(new QLabel(QStringLiteral("Mayoreo"), precios), 0, 4);
    pg->addWidget(new QLabel(QStringLiteral("Activar si cant. es = ó > a:"), precios), 0, 5);
    for (int n = 0; n < 5; ++n) {
        const QByteArray sufijo = n == 0 ? QByteArray() : QByteArray::number(n + 1);
        Precio[n] = caja("txtprecio" + sufijo);
        PrecioCIVA[n] = caja("TxtPreciociva" + sufijo);
        Margen[n] = caja("TxtPrecio" + QByteArray::number(n + 1) + "P");
        pg->addWidget(new QLabel(QStringLiteral("Precio %1").arg(n + 1), precios), n + 1, 0);
        pg->addWidget(Precio[n], n + 1, 1);
        pg->addWidget(PrecioCIVA[n], n + 1, 2);
        pg->addWidget(Margen[n], n + 1, 3);
        if (n > 0) {
            ChkMayoreo[n - 1] = marca("ChkMayoreoP" + QByteArray::number(n + 1), QString());
            MayoreoCantidad[n - 1] = caja("TxtMayoreoP" + QByteArray::number(n + 1) + "Cantidad");
            pg->addWidget(ChkMayoreo[n - 1], n + 1, 4);
            pg->addWidget(MayoreoCantidad[n - 1], n + 1, 5);
        }
    }
    ChkDolares = marca("ChkDolares", QStringLiteral("Precios en Dólares"));
    pg->addWidget(ChkDolares, 6, 1, 1, 3);
    grid->addWidget(precios, 0, 1);

    auto* imp = new QGroupBox(QStringLiteral("Impuestos"), Ficha);
    auto* ig = new QGridLayout(imp);
    ChkGrabable = marca("ChkGrabable", QStringLiteral("Gravable (Causa IVA)"));
    ChkTasaCero = marca("ChkTasaCero", QStringLiteral("Tasa Cero"));
    RBTasa = radio("RBTasa", QStringLiteral("Tasa"));
    RBCuota = radio("RBCuota", QStringLiteral("Cuota"));
    RBTasa->setChecked(true);
    auto* grupoIEPS = new QButtonGroup(imp);
    grupoIEPS->addButton(RBTasa);
    grupoIEPS->addButton(RBCuota);
    TxtIEPS = caja("TxtIEPS");
    TxtISH = caja("TxtISH");
    LblSignoIEPS = Etiqueta("LblSignoIEPS", QStringLiteral("%"), imp);
    LblSignoCuota = Etiqueta("LblSignoCuota", QStringLiteral("$"), imp);
    LblSignoCuota->hide();
    ig->addWidget(ChkGrabable, 0, 0, 1, 2);
    ig->addWidget(ChkTasaCero, 0, 2, 1, 2);
    ig->addWidget(RBTasa, 1, 0);
    ig->addWidget(RBCuota, 1, 1);
    ig->addWidget(new QLabel(QStringLiteral("IEPS:"), imp), 2, 0);
    ig->addWidget(LblSignoCuota, 2, 1);
    ig->addWidget(TxtIEPS, 2, 2);
    ig->addWidget(LblSignoIEPS, 2, 3);
    ig->addWidget(new QLabel(QStringLiteral("ISH:"), imp), 3, 0);
    ig->addWidget(TxtISH, 3, 2);
    grid->addWidget(imp, 2, 1);

    auto* tipo = new QGroupBox(QStringLiteral("Tipo de Producto"), Ficha);
    auto* tl = new QVBoxLayout(tipo);
    RBUnitario = radio("RBUnitario", QStringLiteral("Unitario"));
    RBFraccional = radio("RBFraccional", QStringLiteral("Fraccional"));
    RBCompuesto = radio("RBCompuesto", QStringLiteral("Compuesto"));
    RBInsumo = radio("RBInsumo", QStringLiteral("Insumo"));
    RBServicio = radio("RBServicio", QStringLiteral("Servicio"));
    auto* grupoTipo = new QButtonGroup(tipo);
    for (QRadioButton* r : {RBUnitario, RBFraccional, RBCompuesto, RBInsumo, RBServicio}) {
        grupoTipo->addButton(r);
        tl->addWidget(r);
    }
    grid->addWidget(tipo, 0, 2);

    auto panelTipo = [&](const QString& titulo, QRadioButton*& por, const char* nPor, QRadioButton*& can,
                         const char* nCan, QLineEdit*& cifra, const char* nCifra, QLabel*& signo) {
        auto* g = new QGroupBox(titulo, Ficha);
        auto* l = new QHBoxLayout(g);
        por = radio(nPor, QStringLiteral("Porcentaje"));
        can = radio(nCan, QStringLiteral("Cantidad"));
        por->setChecked(true);
        auto* grupo = new QButtonGroup(g);
        grupo->addButton(por);
        grupo->addButton(can);
        cifra = caja(nCifra);
        signo = new QLabel(QStringLiteral("%"), g);
        l->addWidget(por);
        l->addWidget(can);
        l->addWidget(cifra);
        l->addWidget(signo);
        connect(por, &QRadioButton::toggled, signo,
                [signo](bool si) { signo->setText(si ? QStringLiteral("%") : QStringLiteral("$")); });
        return g;
    };
    grid->addWidget(panelTipo(QStringLiteral("Comisión Vendedores"), RBComPor, "RBComPor", RbComCan,
                              "RbComCan", TxtDescuento, "TxtDescuento", LblSignoComision),
                    1, 2);
    grid->addWidget(panelTipo(QStringLiteral("Monedero Electrónico"), RbMonPor, "RbMonPor", RbMonCan,
                              "RbMonCan", txtmonedero, "txtmonedero", LblSignoMonedero),
                    2, 2);

    auto* otros = new QGroupBox(QStringLiteral("Opciones"), Ficha);
    auto* ol = new QGridLayout(otros);
    ChkPesado = marca("ChkPesado", QStringLiteral("En Ventas"));
    ChkPesadoCompras = marca("ChkPesadoCompras", QStringLiteral("En Compras"));
    ChkCaducidad = marca("ChkCaducidad", QStringLiteral("Captura de Caducidad"));
    ChkDatosExtras = marca("ChkDatosExtras", QStringLiteral("Captura Datos Extras"));
    ChkPManual = marca("ChkPManual", QStringLiteral("Precio manual"));
    ChkInactivo = marca("ChkInactivo", QStringLiteral("Producto Inactivo"));
    ChkBloquearDescuentos = marca("ChkBloquearDescuentos", QStringLiteral("Bloquear Descuentos"));
    ol->addWidget(new QLabel(QStringLiteral("Utilizar Báscula"), otros), 0, 0);
    ol->addWidget(ChkPesado, 0, 1);
    ol->addWidget(ChkPesadoCompras, 0, 2);
    ol->addWidget(ChkCaducidad, 1, 0);
    ol->addWidget(ChkDatosExtras, 1, 1);
    ol->addWidget(ChkPManual, 1, 2);
    ol->addWidget(ChkInactivo, 2, 0);
    ol->addWidget(ChkBloquearDescuentos, 2, 1);
    LblInactivo = Etiqueta("LblInactivo", QStringLiteral("Producto Inactivo"), otros);
    LblInactivo->setStyleSheet(QStringLiteral("color: white; background: red; font-weight: bold"));
    LblInactivo->hide();
    ol->addWidget(LblInactivo, 2, 2);
    grid->addWidget(otros, 3, 0, 1, 2);

    auto* sat = new QGroupBox(QStringLiteral("SAT y Ubicación"), Ficha);
    auto* sf = new QFormLayout(sat);
    LblClaveUnidad = EtiquetaDato("LblClaveUnidad", {}, sat);
    TxtClaveSAT = caja("TxtClaveSAT");
    txtbodega = caja("txtbodega");
    txtpasillo = caja("txtpasillo");
    txtnivel = caja("txtnivel");
    TxtCodigoParte = caja("TxtCodigoParte");
    TxtEquivalencia = caja("TxtEquivalencia");
    TxtCodOriginal = caja("TxtCodOriginal");
    CB1 = combo("CB1");
    for (const auto& c : kColores)
        CB1->addItem(QString::fromUtf8(c.nombre), c.valor);
    LblNombreUnidad = EtiquetaDato("LblNombreUnidad", {}, sat);
    LblClaveSAT = EtiquetaDato("LblClaveSAT", {}, sat);
    LblClaveSAT->setWordWrap(true);
    auto conBuscar = [this, sat](QWidget* caja, const char* nombre, const QString& accion) {
        auto* fila = new QHBoxLayout;
        fila->addWidget(caja, 1);
        auto* b = Boton(nombre, QStringLiteral("Buscar"), sat);
        connect(b, &QPushButton::clicked, this, [this, accion] { lanzar(accion); });
        fila->addWidget(b);
        return fila;
    };
    sf->addRow(QStringLiteral("Unidad, Clave:"),
               conBuscar(LblClaveUnidad, "BtnBuscarUnidad", QStringLiteral("BuscarUnidad")));
    sf->addRow(QString(), LblNombreUnidad);
    sf->addRow(QStringLiteral("Clave SAT, Clave:"),
               conBuscar(TxtClaveSAT, "BtnBuscarClaveSAT", QStringLiteral("BuscarClaveSAT")));
    sf->addRow(QString(), LblClaveSAT);
    connect(TxtClaveSAT, &QLineEdit::textChanged, this, &TFrmProductos::TxtClaveSATChange);
    sf->addRow(QStringLiteral("Bodega"), txtbodega);
    sf->addRow(QStringLiteral("Pasillo"), txtpasillo);
    sf->addRow(QStringLiteral("Nivel"), txtnivel);
    sf->addRow(QStringLiteral("Código Parte:"), TxtCodigoParte);
    sf->addRow(QStringLiteral("Equivalencia"), TxtEquivalencia);
    sf->addRow(QStringLiteral("Código Original"), TxtCodOriginal);
    sf->addRow(QStringLiteral("Color"), CB1);
    grid->addWidget(sat, 3, 2);

    // Entering a price, margin or cost box names it, so only its own handler acts on a change.
    for (int n = 0; n < 5; ++n) {
        Precio[n]->setProperty("envia", n + 1);
        PrecioCIVA[n]->setProperty("envia", n + 6);
        Margen[n]->setProperty("envia", n + 11);
        connect(Precio[n], &QLineEdit::textChanged, this, [this, n] { txtprecioChange(n + 1); });
        connect(PrecioCIVA[n], &QLineEdit::textChanged, this, [this, n] { TxtPrecioCivaChange(n + 1); });
        connect(Margen[n], &QLineEdit::textChanged, this, [this, n] { TxtPrecioPChange(n + 1); });
        for (QLineEdit* e : {Precio[n], PrecioCIVA[n]})
            connect(e, &QLineEdit::editingFinished, this, [this, n, e] { precioDejado(n, e); });
    }
    for (QLineEdit* e : MayoreoCantidad) {
        e->setProperty("envia", 1);
        connect(e, &QLineEdit::textChanged, this, [this] { txtprecioChange(1); });
    }
    TxtCostoSIVA->setProperty("envia", 16);
    txtcosto->setProperty("envia", 17);
    connect(TxtCostoSIVA, &QLineEdit::textChanged, this, &TFrmProductos::TxtCostoSIVAChange);
    connect(txtcosto, &QLineEdit::textChanged, this, &TFrmProductos::txtcostoChange);
    for (QLineEdit* e : Ficha->findChildren<QLineEdit*>())
        if (e->property("envia").isValid())
            e->installEventFilter(this);
    connect(TxtIEPS, &QLineEdit::textChanged, this, &TFrmProductos::ActualizarPrecios2);
    connect(TxtISH, &QLineEdit::textChanged, this, &TFrmProductos::ActualizarPrecios2);
    connect(ChkGrabable, &QCheckBox::clicked, this, [this] {
        ActualizarPrecios2();
        ChkTasaCero->setChecked(false);
        ChkTasaCero->setVisible(!ChkGrabable->isChecked());
    });
    connect(RBTasa, &QRadioButton::clicked, this, [this] {
        LblSignoIEPS->show();
        LblSignoCuota->hide();
        ActualizarPrecios2();
    });
    connect(RBCuota, &QRadioButton::clicked, this, [this] {
        LblSignoCuota->show();
        LblSignoIEPS->hide();
        ActualizarPrecios2();
    });
    connect(ChkInactivo, &QCheckBox::toggled, LblInactivo, &QLabel::setVisible);
    return Ficha;
}

void TFrmProductos::cargarListas() {
    auto llenar = [](QComboBox* caja, const TListaIds& lista, const QString& vacio) {
        LlenaCombo(caja, lista);
        if (lista.isEmpty())
            mensaje(vacio);
        caja->setCurrentIndex(-1);
    };
    llenar(cmbproveedores, TCatalogoProductos(principal).Proveedores(),
           QStringLiteral(
               "Por favor primero da de alta los proveedores para poder ingresar los productos, gracias!"));
    llenar(CmbFamilias, TFamilias::Lista(principal.cnn),
           QStringLiteral(
               "Por favor primero da de alta las familias para poder ingresar los productos, gracias!"));
}

void TFrmProductos::abrirLista() {
    abrirCon(filtro_);
}

bool TFrmProductos::abrirCon(const TFiltroListado& filtro) {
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
    for (int c = 0; c < LisInactivo; ++c)
        QProductos->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(titulos[c]));
    DBGrid3->setColumnHidden(LisInactivo, true);
    DBGrid3->setColumnHidden(LisColor, true);
    connect(DBGrid3->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrmProductos::filaCambiada, Qt::UniqueConnection);
    if (QProductos->rowCount() > 0)
        DBGrid3->setCurrentIndex(QProductos->index(0, 0));
    else
        filaCambiada();
    return valido;
}

void TFrmProductos::filtroCambiado(QLineEdit* caja) {
    if (!caja->text().isEmpty())
        for (QLineEdit* otra : {TxtFiltroCodigo, TxtFiltroNombre, TxtFiltroConjunto})
            if (otra != caja) {
                const QSignalBlocker b(otra);
                otra->clear();
            }
    Timer1->stop();
    Timer1->start();
}

void TFrmProductos::Timer1Timer() {
    Timer1->stop();
    Buscar();
}

void TFrmProductos::Buscar() {
    using Tipo = TFiltroListado::Tipo;
    TFiltroListado f{Tipo::Todos, {}, 0};
    if (!TxtFiltroCodigo->text().isEmpty())
        f = {Tipo::Codigo, TxtFiltroCodigo->text(), 0};
    else if (!TxtFiltroNombre->text().isEmpty())
        f = {Tipo::Nombre, TxtFiltroNombre->text(), 0};
    else if (!TxtFiltroConjunto->text().isEmpty())
        f = {Tipo::Conjunto, TxtFiltroConjunto->text(), 0};
    try {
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
    if (modo_ != Modo::Navegando || columna < 0 || columna >= LisInactivo)
        return;
    try {
        abrirCon({TFiltroListado::Tipo::Columna, {}, columna});
    } catch (const DbError& e) {
        mensaje(e.message());
    }
}

void TFrmProductos::TxtClaveSATChange() {
    try {
        LblClaveSAT->setText(
            TCatalogoProductos(principal).DescripcionClaveSAT(TxtClaveSAT->text()).value_or(kNoEncontrada));
    } catch (const DbError& e) {
        mensaje(e.message());
    }
}

void TFrmProductos::PonerUnidadSAT(const QString& clave) {
    LblClaveUnidad->setText(clave);
    LblClaveUnidadChange();
}

void TFrmProductos::LblClaveUnidadChange() {
    try {
        LblNombreUnidad->setText(
            TCatalogoProductos(principal).NombreUnidadSAT(LblClaveUnidad->text()).value_or(kNoEncontrada));
    } catch (const DbError& e) {
        mensaje(e.message());
    }
}

qint64 TFrmProductos::ProductoActual() const {
    return actual_.value(QStringLiteral("Id")).toLongLong();
}

void TFrmProductos::AcVerFotografiaExecute() {
    if (actual_.isEmpty())
        return;
    const QString barras = text(actual_.value(QStringLiteral("CodigoDeBarras")));
    const QString nombre =
        principal.ConfImagenesCodBarras != QLatin1String("0") ? barras : QString::number(ProductoActual());
    auto* foto = new TFrmFotografia(principal);
    foto->Cargar(nombre);
    foto->Mostrar(true);
}

void TFrmProductos::cerrarPanelesIzquierdos() {
    for (const char* nombre : {"PanelListadoTira", "PanelFichaTira"})
        if (auto* tira = findChild<QLabel*>(QString::fromLatin1(nombre)))
            if (auto* cuerpo = qobject_cast<QWidget*>(tira->property("cuerpo").value<QObject*>()))
                cuerpo->hide();
}

void TFrmProductos::lanzar(const QString& accion) {
    if (accion == QLatin1String("AcFamiliasyCategorias") || accion == QLatin1String("AcTraspasosProds")) {
        if (EjecutarModulo)
            EjecutarModulo(accion);
        return;
    }
    if (accion == QLatin1String("AcMasivoSAT") || accion == QLatin1String("BuscarClaveSAT")) {
        if (!FrmSeleccionClaveSAT)
            return;
        const bool masivo = accion == QLatin1String("AcMasivoSAT");
        FrmSeleccionClaveSAT->Padre = this;
        FrmSeleccionClaveSAT->Ventana = masivo ? QStringLiteral("Masivo") : QStringLiteral("Productos");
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
        FrmHistCostos->ProductoDePadre = [editor = QPointer<TFrmProductos>(this)] {
            return editor ? editor->ProductoActual() : 0;
        };
        FrmHistCostos->Mostrar();
        return;
    }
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
    if (modo_ != Modo::Navegando)
        return;
    const int fila = DBGrid3->currentIndex().row();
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
    for (int fila = 0;; ++fila) {
        if (fila >= QProductos->rowCount()) {
            if (!QProductos->canFetchMore())
                return false;
            QProductos->fetchMore();
            if (fila >= QProductos->rowCount())
                return false;
        }
        if (QProductos->index(fila, 0).data().toLongLong() == id) {
            DBGrid3->setCurrentIndex(QProductos->index(fila, 0));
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
        const QSignalBlocker b(caja);
        caja->clear();
    }
    Timer1->stop();
    abrirCon({});
    return localizar(id);
}

void TFrmProductos::FormActivate() {
    AcAgregar->setEnabled(modo_ == Modo::Navegando && principal.Activado(ModAgregarProducto));
    AcBorrar->setEnabled(modo_ == Modo::Navegando && principal.Activado(ModBorrarProducto));
    AcModificar->setEnabled(modo_ == Modo::Navegando && principal.Activado(ModModificarProducto));
    const bool editarGrid = principal.Activado(ModAjustes);
    TSEditarGrid->setEnabled(editarGrid);
    if (!editarGrid)
        TSEditarGrid->setChecked(false);
    PageControl1->setTabVisible(3, principal.ConfVenGraAct == 1 && principal.ConfVenGraSubProds == 1);
    if (!Primeravez) {
        Primeravez = true;
        DBGrid3->setFocus();
    }
}

void TFrmProductos::pintarTitulo(int color) {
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
    Envia = 0;
    const QString nombre = text(v("Nombre"));
    const QString desc = text(v("Descripcion"));
    LblProd->setText(desc.isEmpty() ? nombre : nombre + QStringLiteral(" - ") + desc);

    const struct {
        QLineEdit* caja;
        const char* columna;
        bool dinero;
    } cajas[] = {{DBEdit1, "Id", false},
                 {txtnombre, "Nombre", false},
                 {DBEdit3, "Descripcion", false},
                 {txtcosto, "Costo", true},
                 {TxtExistencia, "Existencia", false},
                 {txtminimo, "Minimo", false},
                 {txtmaximo, "Maximo", false},
                 {txtcodigobarras, "CodigoDeBarras", false},
                 {txtcodigoproveedor, "CodigoProveedor", false},
                 {TxtMarca, "Marca", false},
                 {TxtIEPS, "IEPS", false},
                 {TxtISH, "ISH", false},
                 {TxtDescuento, "ComisionCant", false},
                 {txtmonedero, "Monedero", false},
                 {txtresurtido, "TiempoResurtido", false},
                 {Txtunidadespaquete, "UnidadesPaquete", false},
                 {TxtClaveSAT, "ClaveSAT", false},
                 {txtbodega, "Bodega", false},
                 {txtpasillo, "Pasillo", false},
                 {txtnivel, "Nivel", false},
                 {TxtCodigoParte, "CodigoParte", false},
                 {TxtEquivalencia, "Equivalencia", false},
                 {TxtCodOriginal, "CodigoOriginal", false}};
    for (const auto& c : cajas) {
        const QVariant x = v(c.columna);
        const bool numerico = x.typeId() != QMetaType::QString && !isNull(x);
        c.caja->setText(c.dinero ? TPreciosProducto::TextoImporte(x) : numerico ? numero(x) : text(x));
    }
    for (int n = 0; n < 5; ++n) {
        Precio[n]->setText(TPreciosProducto::TextoImporte(r.value(QStringLiteral("Precio%1").arg(n + 1))));
        Margen[n]->setText(numero(r.value(QStringLiteral("PorcentajeGananciaP%1").arg(n + 1))));
    }
    for (int n = 0; n < 4; ++n) {
        ChkMayoreo[n]->setChecked(r.value(QStringLiteral("MayoreoP%1").arg(n + 2)).toBool());
        MayoreoCantidad[n]->setText(numero(r.value(QStringLiteral("MayoreoP%1Cantidad").arg(n + 2))));
    }
    const struct {
        QCheckBox* caja;
        const char* columna;
    } marcas[] = {{ChkDolares, "Dolares"},
                  {ChkGrabable, "Grabable"},
                  {ChkPesado, "Pesado"},
                  {ChkPesadoCompras, "BasculaCompras"},
                  {ChkCaducidad, "Caducidad"},
                  {ChkDatosExtras, "DatosExtras"},
                  {ChkPManual, "PrecioManual"},
                  {ChkInactivo, "Inactivo"},
                  {ChkBloquearDescuentos, "BloquearDescuentos"}};
    for (const auto& m : marcas)
        m.caja->setChecked(v(m.columna).toBool());
    ChkTasaCero->setVisible(!ChkGrabable->isChecked());
    ChkTasaCero->setChecked(v("TasaCero").toBool());
    const bool cuota = v("TipoIEPS").toInt() != 0;
    (cuota ? RBCuota : RBTasa)->setChecked(true);
    LblSignoCuota->setVisible(cuota);
    LblSignoIEPS->setVisible(!cuota);

    ActualizarPrecios();

    const qint64 proveedor = v("Proveedor").toLongLong();
    cmbproveedores->setCurrentIndex(proveedor == 0 ? -1 : filaDe(cmbproveedores, proveedor));
    const qint64 familia = v("Familia").toLongLong();
    CmbFamilias->setCurrentIndex(familia > 0 ? filaDe(CmbFamilias, familia) : -1);

    PageControl1->setTabVisible(2, false);
    const qint64 id = v("Id").toLongLong();
    PaginaComponentes->MostrarProducto(id);
    PaginaSubProductos->MostrarProducto(id);
    if (!isNull(v("Id")))
        PaginaVehiculos->MostrarProducto(id);
    QRadioButton* tipos[] = {RBUnitario, RBFraccional, RBCompuesto, RBInsumo, RBServicio};
    const int tipo = v("TipoProducto").toInt();
    if (tipo >= 1 && tipo <= 5)
        tipos[tipo - 1]->setChecked(true);
    if (tipo == 3)
        PageControl1->setTabVisible(2, true);
    PonerUnidadSAT(text(v("UnidadSAT")));
    (v("ComisionTipo").toInt() == 1 ? RBComPor : RbComCan)->setChecked(true);
    (v("MonederoTipo").toInt() == 1 ? RbMonPor : RbMonCan)->setChecked(true);
    LblInactivo->setVisible(ChkInactivo->isChecked());
    const int color = v("Color").toInt();
    int i = CB1->findData(color);
    if (i < 0) {
        CB1->addItem(QStringLiteral("Personalizado"), color);
        i = CB1->count() - 1;
    }
    CB1->setCurrentIndex(i);
    pintarTitulo(color);
}

void TFrmProductos::habilitarFicha(bool si) {
    Ficha->setEnabled(si);
    TxtExistencia->setEnabled(si && (modo_ == Modo::Agregando || principal.Activado(ModModificarExistencia)));
    DBEdit1->setEnabled(si && modo_ == Modo::Agregando && principal.ConfIdManual == 1);
    DBEdit1->setReadOnly(!(si && modo_ == Modo::Agregando && principal.ConfIdManual == 1));
    AcProductoSimilar->setVisible(si);
    AcProductoSimilar->setEnabled(si);
}

void TFrmProductos::accionesNavegacion(bool si) {
    AcAgregar->setEnabled(si && principal.Activado(ModAgregarProducto));
    AcBorrar->setEnabled(si && principal.Activado(ModBorrarProducto));
    AcModificar->setEnabled(si && principal.Activado(ModModificarProducto));
    for (QAction* a : {AcIncio, AcSiguiente, AcAnterior, AcFinal, AcBuscar})
        a->setEnabled(si);
}

void TFrmProductos::limpiarFicha() {
    for (QLineEdit* e : Ficha->findChildren<QLineEdit*>()) {
        const QSignalBlocker b(e);
        e->clear();
    }
    PonerUnidadSAT({});
}

void TFrmProductos::AcAgregarExecute() {
    if (modo_ != Modo::Navegando || !AcAgregar->isEnabled())
        return;
    RBUnitario->setChecked(true);
    TabActual = PageControl1->currentIndex();
    PageControl1->setCurrentIndex(kFicha);
    modo_ = Modo::Agregando;
    Titulo->setText(kAgregando);
    habilitarFicha(true);
    accionesNavegacion(false);
    AcAceptar->setEnabled(true);
    AcCancelar->setEnabled(true);
    cmbproveedores->setCurrentIndex(-1);
    Envia = 0;
    limpiarFicha();
    anterior_ = {};
    Envia = 1;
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
    anterior_ = ValoresAnteriores(actual_);
    txtnombre->setFocus();
}

bool TFrmProductos::validar() {
    auto rehusar = [this](const QString& texto) {
        mensaje(texto);
        Guardando = false;
        return false;
    };
    const bool agregando = modo_ == Modo::Agregando;
    bool idNumero = false;
    const qint64 idTecleado = DBEdit1->text().trimmed().toLongLong(&idNumero);
    if (agregando && principal.ConfIdManual == 1 && (!idNumero || idTecleado <= 0))
        return rehusar(QStringLiteral("Por favor captura el Id del producto, Gracias!"));
    if (txtnombre->text().isEmpty() || Precio[0]->text().isEmpty() || txtcosto->text().isEmpty() ||
        txtminimo->text().isEmpty() || txtmaximo->text().isEmpty() || CmbFamilias->currentIndex() < 0 ||
        cmbproveedores->currentIndex() < 0) {
        rehusar(QStringLiteral(
            "Te faltan datos importantes (Nombre, Familia, Precio 1, Mínimo, Máximo, Proveedor "
            "o Costo)"));
        txtnombre->setFocus();
        return false;
    }
    if (!CajasCifrasValidas(cajasCifras())) {
        Guardando = false;
        return false;
    }
    const QString repetido = TCatalogoProductos(principal).RechazoCodigos(
        filaDeCajas(), agregando, actual_.value(QStringLiteral("Id")).toLongLong());
    if (!repetido.isEmpty())
        return rehusar(repetido);
    if (TxtIEPS->text().isEmpty())
        TxtIEPS->setText(QStringLiteral("0"));
    const QString ieps = TCatalogoProductos::ErrorIEPS(num(TxtIEPS), RBCuota->isChecked());
    if (!ieps.isEmpty())
        return rehusar(ieps);
    return true;
}

std::vector<TCajaCifra> TFrmProductos::cajasCifras() const {
    using T = TTipoCifra;
    std::vector<TCajaCifra> c{
        {TxtExistencia, QStringLiteral("Existencia"), T::Existencia, true},
        {txtminimo, QStringLiteral("Mínimo"), T::Cantidad},
        {txtmaximo, QStringLiteral("Máximo"), T::Cantidad},
        {txtresurtido, QStringLiteral("Venta Mínima"), T::Cantidad, true},
        {Txtunidadespaquete, QStringLiteral("Unidades paquete"), T::Cantidad, true},
        {txtcosto, QStringLiteral("Costo C/Imptos."), T::Importe},
    };
    for (int n = 0; n < 5; ++n) {
        c.push_back({Precio[n], QStringLiteral("Precio %1").arg(n + 1), T::Importe, n > 0});
        c.push_back({Margen[n], QStringLiteral("Ganancia del Precio %1").arg(n + 1), T::Margen, true});
        if (n > 0)
            c.push_back({MayoreoCantidad[n - 1], QStringLiteral("Mayoreo del Precio %1").arg(n + 1),
                         T::Cantidad, true});
    }
    // IEPS is a rate or an amount per unit; the law's limits are checked after.
    c.push_back({TxtIEPS, QStringLiteral("IEPS"), RBCuota->isChecked() ? T::Importe : T::Porcentaje, true});
    c.push_back({TxtISH, QStringLiteral("ISH"), T::Porcentaje, true});
    c.push_back({TxtDescuento, QStringLiteral("Comisión Vendedores"),
                 RBComPor->isChecked() ? T::Porcentaje : T::Importe, true});
    c.push_back({txtmonedero, QStringLiteral("Monedero Electrónico"),
                 RbMonPor->isChecked() ? T::Porcentaje : T::Importe, true});
    return c;
}

TFilaProducto TFrmProductos::filaDeCajas() const {
    TFilaProducto f;
    auto cifra = [](const QLineEdit* e) -> QVariant {
        if (e->text().trimmed().isEmpty())
            return QVariant();
        return num(e);
    };
    auto cifraOCero = [](const QLineEdit* e) { return num(e); };
    auto texto = [](const QLineEdit* e) -> QVariant { return e->text(); };
    f.insert(QStringLiteral("Id"), DBEdit1->text().trimmed().toLongLong());
    f.insert(QStringLiteral("Nombre"), texto(txtnombre));
    f.insert(QStringLiteral("Descripcion"), texto(DBEdit3));
    f.insert(QStringLiteral("Costo"), cifra(txtcosto));
    for (int n = 0; n < 5; ++n) {
        f.insert(QStringLiteral("Precio%1").arg(n + 1), cifra(Precio[n]));
        f.insert(QStringLiteral("PorcentajeGananciaP%1").arg(n + 1), cifra(Margen[n]));
    }
    for (int n = 0; n < 4; ++n) {
        f.insert(QStringLiteral("MayoreoP%1").arg(n + 2), ChkMayoreo[n]->isChecked());
        f.insert(QStringLiteral("MayoreoP%1Cantidad").arg(n + 2), cifra(MayoreoCantidad[n]));
    }
    f.insert(QStringLiteral("Proveedor"), IdCombo(cmbproveedores));
    f.insert(QStringLiteral("Familia"), IdCombo(CmbFamilias));
    f.insert(QStringLiteral("Existencia"), cifra(TxtExistencia));
    f.insert(QStringLiteral("Minimo"), cifra(txtminimo));
    f.insert(QStringLiteral("Maximo"), cifra(txtmaximo));
    f.insert(QStringLiteral("CodigoDeBarras"), texto(txtcodigobarras));
    f.insert(QStringLiteral("CodigoProveedor"), texto(txtcodigoproveedor));
    f.insert(QStringLiteral("Marca"), texto(TxtMarca));
    int tipo = 1;
    QRadioButton* tipos[] = {RBUnitario, RBFraccional, RBCompuesto, RBInsumo, RBServicio};
    for (int k = 0; k < 5; ++k)
        if (tipos[k]->isChecked())
            tipo = k + 1;
    f.insert(QStringLiteral("TipoProducto"), tipo);
    f.insert(QStringLiteral("ComisionTipo"), RBComPor->isChecked() ? 1 : 2);
    f.insert(QStringLiteral("ComisionCant"), cifraOCero(TxtDescuento));
    f.insert(QStringLiteral("MonederoTipo"), RbMonPor->isChecked() ? 1 : 2);
    f.insert(QStringLiteral("Monedero"), cifraOCero(txtmonedero));
    f.insert(QStringLiteral("UnidadSAT"), LblClaveUnidad->text());
    f.insert(QStringLiteral("ClaveSAT"), texto(TxtClaveSAT));
    f.insert(QStringLiteral("Grabable"), ChkGrabable->isChecked());
    f.insert(QStringLiteral("PrecioManual"), ChkPManual->isChecked());
    f.insert(QStringLiteral("Pesado"), ChkPesado->isChecked());
    f.insert(QStringLiteral("BasculaCompras"), ChkPesadoCompras->isChecked());
    f.insert(QStringLiteral("Caducidad"), ChkCaducidad->isChecked());
    f.insert(QStringLiteral("DatosExtras"), ChkDatosExtras->isChecked());
    f.insert(QStringLiteral("Inactivo"), ChkInactivo->isChecked());
    f.insert(QStringLiteral("Dolares"), ChkDolares->isChecked());
    f.insert(QStringLiteral("TasaCero"), ChkTasaCero->isChecked());
    f.insert(QStringLiteral("BloquearDescuentos"), ChkBloquearDescuentos->isChecked());
    f.insert(QStringLiteral("Color"), CB1->currentData().toInt());
    f.insert(QStringLiteral("TipoIEPS"), RBCuota->isChecked() ? 1 : 0);
    f.insert(QStringLiteral("IEPS"), num(TxtIEPS));
    f.insert(QStringLiteral("ISH"), cifra(TxtISH));
    f.insert(QStringLiteral("TiempoResurtido"), cifra(txtresurtido));
    f.insert(QStringLiteral("UnidadesPaquete"), cifra(Txtunidadespaquete));
    f.insert(QStringLiteral("Bodega"), texto(txtbodega));
    f.insert(QStringLiteral("Pasillo"), texto(txtpasillo));
    f.insert(QStringLiteral("Nivel"), texto(txtnivel));
    f.insert(QStringLiteral("CodigoParte"), texto(TxtCodigoParte));
    f.insert(QStringLiteral("Equivalencia"), texto(TxtEquivalencia));
    f.insert(QStringLiteral("CodigoOriginal"), texto(TxtCodOriginal));
    return f;
}

void TFrmProductos::AcAceptarExecute() {
    if (modo_ == Modo::Navegando)
        return;
    Guardando = true;
    Envia = 0;
    const bool agregando = modo_ == Modo::Agregando;
    qint64 id = 0;
    try {
        if (!validar())
            return;
        TCatalogoProductos catalogo(principal);
        id = catalogo.Guardar(filaDeCajas(), agregando ? std::nullopt : std::optional(anterior_),
                              agregando && principal.ConfIdManual != 1);
    } catch (const DbError& e) {
        // Nothing was written: the user keeps the data typed and can try again.
        mensaje(
            QStringLiteral("Error al guardar el producto, si el problema persiste, envía a soporte técnico "
                           "QUVO una impresión de pantalla sobre este error, Gracias!"));
        mensaje(QStringLiteral("DbError Error generado en el proceso de guardado. Mensaje: ") + e.message());
        Guardando = false;
        return;
    }
    terminarEdicion();
    Guardando = false;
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
    Envia = 0;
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
    if (!localizarSinFiltro(id))
        return;
    Guardando = true;
    for (int n = 1; n <= 5; ++n) {
        Envia = n;
        txtprecioChange(n);
    }
    Guardando = false;
    ActualizarCampos();
}

void TFrmProductos::ComponenteElegido(qint64 id) {
    PaginaComponentes->ComponenteElegido(id);
}

void TFrmProductos::costoRecalculado(qint64 producto, double) {
    // The record page shows the stored cost: read it again when it is the product shown.
    if (modo_ != Modo::Navegando || producto != ProductoActual())
        return;
    const QSqlRecord ficha = TCatalogoProductos(principal).Ficha(producto);
    if (ficha.isEmpty())
        return;
    actual_ = ficha;
    ActualizarCampos();
    const int fila = DBGrid3->currentIndex().row();
    if (fila >= 0 && QProductos->record(fila).value(LisId).toLongLong() == producto)
        QProductos->setRecord(fila, ficha);
}

void TFrmProductos::CopiarSimilar(const QSqlRecord& r) {
    if (modo_ == Modo::Navegando)
        return;
    auto v = [&r](const char* c) { return r.value(QString::fromLatin1(c)); };
    Guardando = true;
    txtnombre->setText(text(v("Nombre")));
    CmbFamilias->setCurrentIndex(filaDe(CmbFamilias, v("Familia").toLongLong()));
    DBEdit3->setText(text(v("Descripcion")));
    for (int n = 0; n < 5; ++n) {
        const QVariant p = r.value(QStringLiteral("Precio%1").arg(n + 1));
        if (n == 0 || !isNull(p))
            Precio[n]->setText(TPreciosProducto::TextoImporte(p));
    }
    txtcosto->setText(TPreciosProducto::TextoImporte(v("Costo")));
    ChkGrabable->setChecked(v("Grabable").toBool());
    ChkTasaCero->setVisible(!ChkGrabable->isChecked());
    txtcodigobarras->setText(text(v("CodigoDeBarras")));
    txtcodigoproveedor->setText(text(v("CodigoProveedor")));
    QRadioButton* tipos[] = {RBUnitario, RBFraccional, RBCompuesto, RBInsumo};
    const int tipo = v("TipoProducto").toInt();
    if (tipo >= 1 && tipo <= 4)
        tipos[tipo - 1]->setChecked(true);
    cmbproveedores->setCurrentIndex(filaDe(cmbproveedores, v("Proveedor").toLongLong()));
    txtminimo->setText(numero(v("Minimo")));
    txtmaximo->setText(numero(v("Maximo")));
    txtresurtido->setText(numero(v("TiempoResurtido")));
    PonerUnidadSAT(text(v("UnidadSAT")));
    TxtClaveSAT->setText(text(v("ClaveSAT")));
    TxtMarca->setText(text(v("Marca")));
    for (int n = 0; n < 5; ++n)
        Margen[n]->setText(numero(r.value(QStringLiteral("PorcentajeGananciaP%1").arg(n + 1))));
    Guardando = false;
}

// ---- Keys.

void TFrmProductos::TeclaEsc() {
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
                if (t.accion->isEnabled())
                    t.accion->trigger();
                return;
            }
    }
    TFrmModulo::keyPressEvent(ev);
}

bool TFrmProductos::eventFilter(QObject* o, QEvent* ev) {
    if (ev->type() == QEvent::MouseButtonRelease) {
        if (auto* cuerpo = qobject_cast<QWidget*>(o->property("cuerpo").value<QObject*>())) {
            cuerpo->setVisible(!cuerpo->isVisible());
            return true;
        }
    }
    if (ev->type() == QEvent::FocusIn) {
        const QVariant codigo = o->property("envia");
        if (codigo.isValid())
            Envia = codigo.toInt();
    }
    return TFrmModulo::eventFilter(o, ev);
}

// ---- Prices, margins and taxes.

TPreciosProducto TFrmProductos::impuestos() const {
    return TPreciosProducto(
        {principal.ConfIVA, ChkGrabable->isChecked(), TxtIEPS->text(), RBCuota->isChecked(), TxtISH->text()});
}

double TFrmProductos::margenDe(double precio) const {
    const double c = numExigido(txtcosto);
    // A cost of 0 means no margin: the cost before taxes (emptied with it) is not needed then.
    if (c <= 0)
        return 0;
    return TPreciosProducto::Margen(precio, numExigido(TxtCostoSIVA), c);
}

void TFrmProductos::avisoCosto() {
    if (!Guardando)
        mensaje(kSinCosto);
}

void TFrmProductos::precioTecleado(int n, bool conImpuestos) {
    QLineEdit* tecleada = conImpuestos ? PrecioCIVA[n] : Precio[n];
    if (vacioOCero(tecleada)) {
        if (PrecioCIVA[n]->text() != QLatin1String("0"))
            PrecioCIVA[n]->setText(QStringLiteral("0"));
        Margen[n]->setText(QStringLiteral("0"));
        return;
    }
    try {
        double p;
        if (conImpuestos) {
            p = impuestos().SinImpuestos(numExigido(tecleada));
            Precio[n]->setText(FormatoMoneda(p));
        } else {
            p = RedondeaMoneda(numExigido(tecleada));
            PrecioCIVA[n]->setText(
                FormatoMoneda(impuestos().ConImpuestos(p, TPreciosProducto::Redondeo::PorPartes)));
        }
        Margen[n]->setText(numero(margenDe(p)));
    } catch (const std::exception&) {
        // No margin without a cost; the user hears of it on leaving the box, not mid-number.
    }
}

void TFrmProductos::precioDejado(int n, QLineEdit* caja) {
    // Only a price the user changed is told about, once; passing through the box says nothing.
    if (!caja->isModified())
        return;
    caja->setModified(false);
    if (vacioOCero(Precio[n]))
        return;
    try {
        static_cast<void>(margenDe(num(Precio[n])));
    } catch (const std::exception&) {
        avisoCosto();
    }
}

void TFrmProductos::txtprecioChange(int nivel) {
    if (Envia == nivel)
        precioTecleado(nivel - 1, false);
}

void TFrmProductos::TxtPrecioCivaChange(int nivel) {
    if (Envia == nivel + 5)
        precioTecleado(nivel - 1, true);
}

void TFrmProductos::TxtPrecioPChange(int nivel) {
    if (Envia != nivel + 10)
        return;
    const int n = nivel - 1;
    bool ok = false;
    const double c0 = TPreciosProducto::Numero(TxtCostoSIVA->text(), &ok);
    // Without a cost before taxes there is nothing to put a margin on.
    if (!ok)
        return;
    const double p = TPreciosProducto::PrecioDeMargen(Margen[n]->text(), c0);
    Precio[n]->setText(TPreciosProducto::TextoImporte(p));
    PrecioCIVA[n]->setText(FormatoMoneda(impuestos().ConImpuestos(p, TPreciosProducto::Redondeo::SoloTotal)));
}

void TFrmProductos::preciosDesdeCosto(double c0) {
    const TPreciosProducto t = impuestos();
    for (int n = 0; n < 5; ++n) {
        const double p = TPreciosProducto::PrecioDeCosto(c0, num(Margen[n]));
        Precio[n]->setText(FormatoMoneda(p));
        PrecioCIVA[n]->setText(FormatoMoneda(t.ConImpuestos(p, TPreciosProducto::Redondeo::SoloTotal)));
    }
}

void TFrmProductos::TxtCostoSIVAChange() {
    if (Envia != 16)
        return;
    if (TxtCostoSIVA->text().isEmpty()) {
        txtcosto->setText(QStringLiteral("0"));
        return;
    }
    bool ok = false;
    const double c0 = TPreciosProducto::Numero(TxtCostoSIVA->text(), &ok);
    if (!ok)
        return;
    txtcosto->setText(FormatoMoneda(impuestos().ConImpuestos(c0, TPreciosProducto::Redondeo::SoloTotal)));
    preciosDesdeCosto(c0);
}

void TFrmProductos::txtcostoChange() {
    if (Envia != 17)
        return;
    if (vacioOCero(txtcosto)) {
        TxtCostoSIVA->clear();
        return;
    }
    bool ok = false;
    const double c = TPreciosProducto::Numero(txtcosto->text(), &ok);
    if (!ok)
        return;
    const double c0 = impuestos().SinImpuestos(c);
    TxtCostoSIVA->setText(FormatoMoneda(c0));
    preciosDesdeCosto(c0);
}

void TFrmProductos::ActualizarPrecios2() {
    if (modo_ == Modo::Navegando)
        return;
    for (QLineEdit* e : Precio)
        if (e->text().isEmpty())
            e->setText(QStringLiteral("0"));
    const TPreciosProducto t = impuestos();
    for (int n = 0; n < 5; ++n)
        PrecioCIVA[n]->setText(FormatoMoneda(
            t.ConImpuestos(RedondeaMoneda(num(Precio[n])), TPreciosProducto::Redondeo::SoloTotal)));
    // The cost before taxes stays; the cost with taxes follows the options.
    if (!vacioOCero(TxtCostoSIVA))
        txtcosto->setText(
            FormatoMoneda(t.ConImpuestos(num(TxtCostoSIVA), TPreciosProducto::Redondeo::SoloTotal)));
    else
        txtcosto->setText(QStringLiteral("0"));
}

void TFrmProductos::ActualizarPrecios() {
    Envia = 0;
    for (QLineEdit* e : Precio)
        if (e->text().isEmpty())
            e->setText(QStringLiteral("0"));
    const TPreciosProducto t = impuestos();
    for (int n = 0; n < 5; ++n)
        PrecioCIVA[n]->setText(FormatoMoneda(
            t.ConImpuestos(RedondeaMoneda(num(Precio[n])), TPreciosProducto::Redondeo::PorPartes)));
    TxtCostoSIVA->setText(FormatoMoneda(t.SinImpuestos(actual_.value(QStringLiteral("Costo")).toDouble())));
}

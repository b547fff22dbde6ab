/*
 * Runs a physical stock count: products are keyed in, picked, imported or added by family,
 * compared with the recorded stock and finally applied. The rows live in Inventario, which the
 * grid's model only reads, so CalcularTotales must follow when rows are added or removed. Entry
 * runs from ProcesarCodigo through buscar to AcAgregarExecute, with the product found waiting in
 * hallado_. A count can be stored under a name and opened later; applying it writes it, prints its
 * voucher and empties the window.
 */
#include "products/FrmInventarioFisico.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/report/ReportData.h"
#include "platform/ui/Dialogs.h"
#include "products/Almacenes.h"
#include "products/Familias.h"
#include "products/FrmBuscaProductos.h"
#include "products/FrmHistorialInvFisicos.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/FrmDisenador.h"
#include "shell/Impresion.h"
#include "shell/ListasVentana.h"
#include "shell/Mercancias.h"
#include "shell/Modulos.h"
#include "shell/Redondeo.h"
#include "shell/RejillaFilas.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStringConverter>
#include <QTableView>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using platform::db::DbError;
using platform::ui::dialogs;

QPointer<TFrmInventarioFisico> FrmInventarioFisico;

// The count's grid: one row per counted product and the blank row the next one is written into.
class TModeloInvFisico : public QAbstractTableModel {
public:
    // Column positions, used as indexes throughout the window. The titles in headerData follow the
    // same order, so a new column needs its place in both; kColumnas must stay last because it is
    // the count.
    enum Columna {
        CVacia,
        CId,
        CBarras,
        CProveedor,
        CProducto,
        CCantidad,
        CExistencia,
        CDiferencia,
        CCosto,
        CTotal,
        CCostoNumero,
        CMotivo,
        kColumnas
    };

    TModeloInvFisico(const TInventarioFisico& inv, QObject* parent)
        : QAbstractTableModel(parent), inv_(inv) {}

    // The rows change in Inventario without the model taking part, so a full reset is how the grid
    // learns of it. A reset also drops the grid's current row without a currentRowChanged signal,
    // which callers have to allow for.
    void Actualizar() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        // One more than the products counted: three lines give four rows, the last one blank. A
        // valid parent gives 0 because a table has no child rows.
        return parent.isValid() ? 0 : static_cast<int>(inv_.Lineas.size()) + 1;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : kColumnas;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // The blank last row has an index equal to the number of lines, so this test must come
        // before Lineas is indexed.
        if (role != Qt::DisplayRole || index.row() >= static_cast<int>(inv_.Lineas.size()))
            return {};
        const TLineaInventario& l = inv_.Lineas[static_cast<size_t>(index.row())];
        // Fifteen significant digits without trailing zeros: 2.50 reads "2.5", and the sum of 0.1
        // and 0.2 reads "0.3" instead of showing its binary remainder.
        const auto numero = [](double v) { return QString::number(v, 'g', 15); };
        switch (index.column()) {
        case CId:
            return QString::number(l.Id);
        case CBarras:
            return l.CBarras;
        case CProveedor:
            return l.CProveedor;
        case CProducto:
            return l.Nombre;
        case CCantidad:
            return numero(l.Cantidad);
        case CExistencia:
            return numero(l.Existencia);
        case CDiferencia:
            return numero(l.Diferencia());
        case CCosto:
            return TextoMoneda(l.Costo);
        case CTotal:
            return TextoMoneda(l.Total());
        case CCostoNumero:
            return numero(l.Costo);
        case CMotivo:
            return l.Motivo;
        default:
            return QString();
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, o, role);
        static const char* const titulos[kColumnas] = {"",         "Id",       "C. Barras",  "C. Proveedor",
                                                       "Producto", "Cantidad", "Existencia", "Diferencia",
                                                       "Costo",    "Total",    "",           "Motivo"};
        return section >= 0 && section < kColumnas ? QString::fromUtf8(titulos[section]) : QString();
    }

private:
    // Refers to the window's own Inventario instead of copying it, so values are read live; the
    // number of rows the grid knows is right only after Actualizar.
    const TInventarioFisico& inv_;
};

namespace {

constexpr int kVentanaInvFisico = 14; // the product picker's caller code

const QString kAvisoSinAjustes = QStringLiteral(
    "El inventario se guardó, pero las existencias no se ajustaron: la opción \"Realizar Ajustes "
    "Automáticamente\" de Configuración General (Inventarios) está apagada. Para ajustarlas, enciéndela y "
    "aplica el conteo de nuevo (puedes guardarlo antes con \"Guardar\" para no capturarlo otra vez).");

void avisoInvFisico(const QString& texto, platform::ui::Icon icono = platform::ui::Icon::Information) {
    dialogs().message(texto, icono);
}

} // namespace

TFrmInventarioFisico::TFrmInventarioFisico(TContexto& p) : TFrmModulo(p), Inventario(p) {
    setObjectName(QStringLiteral("FrmInventarioFisico"));
    setWindowTitle(QStringLiteral("Inventario Físico"));
    setMinimumSize(900, 600);
    // Must come first: the lists fill the combo and list widgets made here, and CalcularTotales
    // uses the model, the grid and the reasons box.
    crearControles();
    llenarListas();
    ColorearEnfoques(this);
    CalcularTotales();
    // The picker serves several windows and finds whom to answer by caller code. A choice is
    // treated like a typed code: its Id goes into "Clave" and takes the normal path through
    // ProcesarCodigo.
    if (FrmBuscaProductos)
        FrmBuscaProductos->Receptores.insert(kVentanaInvFisico, [this](const TEleccionProducto& e) {
            Edit3->setText(e.Producto.value(QStringLiteral("Id")).toString());
            Edit3->setFocus();
            ProcesarCodigo();
        });
    Mostrar(true);
    FormActivate();
}

// The registered function holds `this`, so it must go before the window does. It is removed only
// while this is still the current window: a newer one registers under the same code, and its
// function has to stay. The QPointer is still set at this point, since Qt clears it later, in the
// base destructors.
TFrmInventarioFisico::~TFrmInventarioFisico() {
    if (FrmBuscaProductos && FrmInventarioFisico == this)
        FrmBuscaProductos->Receptores.remove(kVentanaInvFisico);
}

void TFrmInventarioFisico::crearControles() {
    auto* raiz = new QHBoxLayout(this);
    // Holds everything except the families panel, so disabling this one widget blocks the count
    // while the panel beside it stays usable.
    contenido_ = new QWidget(this);
    raiz->addWidget(contenido_, 1);
    auto* cuerpo = new QVBoxLayout(contenido_);
    cuerpo->setContentsMargins(0, 0, 0, 0);

    // ---- Warehouse and switches.
    auto* arriba = new QHBoxLayout;
    RbPrincipal = Nombrado<QRadioButton>("RbPrincipal", contenido_, QStringLiteral("Principal"));
    RbPrincipal->setChecked(true);
    RbAlmacen = Nombrado<QRadioButton>("RbAlmacen", contenido_, QStringLiteral("Almacén"));
    CmbAlmacenes = Nombrado<QComboBox>("CmbAlmacenes", contenido_);
    CmbAlmacenes->setEnabled(false);
    CmbAlmacenes->setMinimumWidth(180);
    TSRepetidos =
        Nombrado<QCheckBox>("TSRepetidos", contenido_, QStringLiteral("Permitir Códigos Repetidos:"));
    TSMarcar1 = Nombrado<QCheckBox>("TSMarcar1", contenido_, QStringLiteral("Marcar automáticamente 1:"));
    for (QWidget* w : std::initializer_list<QWidget*>{RbPrincipal, RbAlmacen, CmbAlmacenes})
        arriba->addWidget(w);
    arriba->addSpacing(20);
    arriba->addWidget(TSRepetidos);
    arriba->addWidget(TSMarcar1);
    arriba->addStretch();
    cuerpo->addLayout(arriba);

    // ---- Actions.
    auto accion = [this](const char* nombre, const QString& texto, void (TFrmInventarioFisico::*slot)()) {
        auto* a = Nombrado<QAction>(nombre, this, texto);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    AcAceptar = accion("AcAceptar", QStringLiteral("Aceptar"), &TFrmInventarioFisico::AcAceptarExecute);
    AcCancelar = accion("AcCancelar", QStringLiteral("Cancelar"), &TFrmInventarioFisico::AcCancelarExecute);
    AcHistorial =
        accion("AcHistorial", QStringLiteral("Historial"), &TFrmInventarioFisico::AcHistorialExecute);
    AcGuardar = accion("AcGuardar", QStringLiteral("Guardar"), &TFrmInventarioFisico::AcGuardarExecute);
    AcAbrir = accion("AcAbrir", QStringLiteral("Abrir"), &TFrmInventarioFisico::AcAbrirExecute);
    AcImportar = accion("AcImportar", QStringLiteral("Importar archivo de texto"),
                        &TFrmInventarioFisico::AcImportarExecute);
    AcModificarComprobante = accion("AcModificarComprobante", QStringLiteral("Modificar Comprobante"),
                                    &TFrmInventarioFisico::AcModificarComprobanteExecute);
    AcRemoverLinea = accion("AcRemoverLinea", QStringLiteral("Remover Linea"),
                            &TFrmInventarioFisico::AcRemoverLineaExecute);
    AcFaltantes = accion("AcFaltantes", QStringLiteral("Agregar Productos Faltantes"),
                         &TFrmInventarioFisico::AcFaltantesExecute);
    AcBuscar = accion("AcBuscar", QStringLiteral("Buscar"), &TFrmInventarioFisico::AcBuscarExecute);
    AcBuscar->setShortcut(Qt::Key_F4);
    // F4 answers only while the focus is in this window or one of its children, so another module
    // open at the same time can use the key too.
    AcBuscar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    AcAgregar = accion("AcAgregar", QStringLiteral("Agregar"), &TFrmInventarioFisico::AcAgregarExecute);

    // A button with a default action takes its text and enabled state from it, so FormActivate
    // needs to switch only the actions.
    const auto botonDe = [](QAction* a, QWidget* padre, const char* nombre) {
        auto* b = Nombrado<QToolButton>(nombre, padre);
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };

    // ---- Entry.
    auto* entrada = new QHBoxLayout;
    Edit3 = Nombrado<QLineEdit>("Edit3", contenido_);
    LblProducto = EtiquetaDato("LblProducto", {}, contenido_);
    Edit6 = Nombrado<QLineEdit>("Edit6", contenido_);
    entrada->addWidget(new QLabel(QStringLiteral("Clave"), contenido_));
    entrada->addWidget(Edit3);
    entrada->addWidget(LblProducto, 1);
    entrada->addWidget(new QLabel(QStringLiteral("Cantidad"), contenido_));
    entrada->addWidget(Edit6);
    entrada->addWidget(botonDe(AcAgregar, contenido_, "BtnAgregar"));
    entrada->addWidget(botonDe(AcBuscar, contenido_, "BtnBuscar"));
    cuerpo->addLayout(entrada);

    // ---- Grid between its two panels.
    auto* medio = new QHBoxLayout;
    PnlLinea = Nombrado<QWidget>("PnlLinea", contenido_);
    auto* linea = new QVBoxLayout(PnlLinea);
    linea->setContentsMargins(0, 0, 0, 0);
    linea->addWidget(botonDe(AcRemoverLinea, PnlLinea, "BtnRemoverLinea"));
    linea->addWidget(botonDe(AcFaltantes, PnlLinea, "BtnFaltantes"));
    linea->addStretch();
    PnlLinea->setVisible(false);
    medio->addWidget(PnlLinea);

    Modelo = new TModeloInvFisico(Inventario, this);
    grid = Nombrado<QTableView>("grid", contenido_);
    grid->setModel(Modelo);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    // Keeps the cost as a plain number beside the currency text. FormActivate does not touch this
    // column, so it stays hidden whatever the user's rights.
    grid->setColumnHidden(TModeloInvFisico::CCostoNumero, true);
    // The product name gives way to the figures; the Id and the codes read whole.
    RepartirAncho(grid, TModeloInvFisico::CProducto,
                  {TModeloInvFisico::CId, TModeloInvFisico::CBarras, TModeloInvFisico::CProveedor});
    medio->addWidget(grid, 1);
    // A child of the viewport, not of the grid, because visualRect gives viewport coordinates and
    // motivoDeFila uses them unchanged to lay the box over a cell.
    CmbMotivos = Nombrado<QComboBox>("CmbMotivos", grid->viewport());
    CmbMotivos->hide();

    SVTools = Nombrado<QFrame>("SVTools", contenido_);
    SVTools->setFrameShape(QFrame::StyledPanel);
    auto* herramientas = new QVBoxLayout(SVTools);
    herramientas->setContentsMargins(2, 2, 2, 2);
    BtnSVTools = Nombrado<QToolButton>("BtnSVTools", SVTools);
    BtnSVTools->setText(QStringLiteral("||||"));
    BtnSVTools->setCheckable(true);
    herramientas->addWidget(BtnSVTools, 0, Qt::AlignHCenter);
    auto* cajon = new QWidget(SVTools);
    // AgregarAccionPanel finds the drawer by this name, so the two texts must stay equal.
    cajon->setObjectName(QStringLiteral("SVToolsContenido"));
    auto* enCajon = new QVBoxLayout(cajon);
    enCajon->setContentsMargins(0, 0, 0, 0);
    for (auto [a, nombre] : {std::pair{AcHistorial, "BtnHistorial"},
                             {AcGuardar, "BtnGuardar"},
                             {AcAbrir, "BtnAbrir"},
                             {AcImportar, "BtnImportar"},
                             {AcModificarComprobante, "BtnModificarComprobante"}})
        enCajon->addWidget(botonDe(a, cajon, nombre));
    herramientas->addWidget(cajon);
    herramientas->addStretch();
    cajon->setVisible(false);
    connect(BtnSVTools, &QToolButton::toggled, cajon, &QWidget::setVisible);
    medio->addWidget(SVTools);
    cuerpo->addLayout(medio, 1);

    // ---- Total and the count's buttons.
    auto* abajo = new QHBoxLayout;
    LblTituloTotal = Etiqueta("LblTituloTotal", QStringLiteral("Total Diferencia"), contenido_);
    LblTotal = Etiqueta("LblTotal", {}, contenido_);
    Barra = Nombrado<QProgressBar>("Barra", contenido_);
    Barra->setVisible(false);
    BtnCancelar = Boton("BtnCancelar", QStringLiteral("Cancelar"), contenido_);
    BtnAceptar = Boton("BtnAceptar", QStringLiteral("Aceptar"), contenido_);
    connect(BtnCancelar, &QPushButton::clicked, AcCancelar, &QAction::trigger);
    connect(BtnAceptar, &QPushButton::clicked, AcAceptar, &QAction::trigger);
    // These two are plain push buttons without a default action, so the enabled state of AcAceptar
    // has to be passed on by hand, both for the user's rights and while a count is being applied.
    connect(AcAceptar, &QAction::enabledChanged, BtnAceptar, &QPushButton::setEnabled);
    abajo->addWidget(LblTituloTotal);
    abajo->addWidget(LblTotal);
    abajo->addWidget(Barra, 1);
    abajo->addStretch();
    abajo->addWidget(BtnCancelar);
    abajo->addWidget(BtnAceptar);
    cuerpo->addLayout(abajo);

    // ---- Families panel: the rest of the window waits while it shows.
    PnlFamilias = Nombrado<QFrame>("PnlFamilias", this);
    PnlFamilias->setFrameShape(QFrame::StyledPanel);
    auto* familias = new QVBoxLayout(PnlFamilias);
    familias->addWidget(new QLabel(QStringLiteral("Agregar Productos Faltantes"), PnlFamilias));
    LstFamilias = Nombrado<QListWidget>("LstFamilias", PnlFamilias);
    familias->addWidget(LstFamilias, 1);
    TSTodas = Nombrado<QCheckBox>("TSTodas", PnlFamilias, QStringLiteral("Seleccionar Todas"));
    familias->addWidget(TSTodas);
    auto* botones = new QHBoxLayout;
    BtnAgregarFamilias = BotonSinDefecto("BtnAgregarFamilias", QStringLiteral("Agregar"), PnlFamilias);
    BtnCancelarFamilias = BotonSinDefecto("BtnCancelarFamilias", QStringLiteral("Cancelar"), PnlFamilias);
    botones->addWidget(BtnAgregarFamilias);
    botones->addWidget(BtnCancelarFamilias);
    familias->addLayout(botones);
    PnlFamilias->setMinimumWidth(260);
    PnlFamilias->setVisible(false);
    raiz->addWidget(PnlFamilias);

    // Works one way only: unticking a single family leaves this box ticked.
    connect(TSTodas, &QCheckBox::toggled, this, [this](bool todas) {
        for (int i = 0; i < LstFamilias->count(); ++i)
            LstFamilias->item(i)->setCheckState(todas ? Qt::Checked : Qt::Unchecked);
    });
    connect(BtnAgregarFamilias, &QPushButton::clicked, this, &TFrmInventarioFisico::AgregarFaltantes);
    connect(BtnCancelarFamilias, &QPushButton::clicked, this, &TFrmInventarioFisico::CerrarFamilias);

    connect(RbAlmacen, &QRadioButton::toggled, CmbAlmacenes, &QComboBox::setEnabled);
    connect(Edit3, &QLineEdit::returnPressed, this, &TFrmInventarioFisico::ProcesarCodigo);
    connect(Edit6, &QLineEdit::returnPressed, this, &TFrmInventarioFisico::AcAgregarExecute);
    connect(TSRepetidos, &QCheckBox::toggled, this, [this](bool on) { Inventario.PermitirRepetidos = on; });
    connect(grid, &QTableView::clicked, this, &TFrmInventarioFisico::motivoDeFila);
    // `activated` comes only from a choice by the user, not from setCurrentIndex, so merely
    // showing the box in motivoDeFila cannot overwrite a reason. The row comes from the "fila"
    // property and is checked again because the lines may have changed since.
    connect(CmbMotivos, &QComboBox::activated, this, [this](int i) {
        const int fila = CmbMotivos->property("fila").toInt();
        if (i < 0 || fila < 0 || fila >= static_cast<int>(Inventario.Lineas.size()))
            return;
        Inventario.Lineas[static_cast<size_t>(fila)].Motivo = CmbMotivos->itemText(i);
        const QModelIndex celda = Modelo->index(fila, TModeloInvFisico::CMotivo);
        // Announces just the one cell; a full reset would show the text as well but would lose the
        // current row.
        Q_EMIT Modelo->dataChanged(celda, celda);
    });
    // Has to follow setModel, which creates the selection model this signal belongs to.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrmInventarioFisico::panelLinea);
    // The left panel belongs to the grid: any other control that takes the focus hides it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        // `ahora` is null when the application itself loses the focus; the panel then stays as it
        // is, and so it does for a control in another window.
        if (ahora && isAncestorOf(ahora) && ahora != grid && !grid->isAncestorOf(ahora) &&
            !PnlLinea->isAncestorOf(ahora))
            PnlLinea->setVisible(false);
    });
    // Reaching for a panel leaves the row's reason as it is.
    for (QWidget* w : {PnlLinea, static_cast<QWidget*>(SVTools), static_cast<QWidget*>(PnlFamilias)})
        w->installEventFilter(this);
}

// Lets other code add a button to the tools drawer; a null action adds nothing. The button follows
// the action's text and enabled state.
void TFrmInventarioFisico::AgregarAccionPanel(QAction* accion) {
    if (!accion)
        return;
    auto* cajon = SVTools->findChild<QWidget*>(QStringLiteral("SVToolsContenido"));
    auto* b = Nombrado<QToolButton>("BtnCatMermas", cajon);
    b->setDefaultAction(accion);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cajon->layout()->addWidget(b);
}

bool TFrmInventarioFisico::eventFilter(QObject* o, QEvent* e) {
    // Enter is the mouse reaching one of the watched panels. The event is still passed on to the
    // base, so the panels react to it as usual.
    if (e->type() == QEvent::Enter)
        ocultarMotivos();
    return TFrmModulo::eventFilter(o, e);
}

void TFrmInventarioFisico::llenarListas() {
    try {
        LlenaCombo(CmbAlmacenes, TAlmacenes::Lista(principal));
        // No warehouse is preselected, so leerAlmacen makes the user choose one instead of
        // counting against the first in the list.
        CmbAlmacenes->setCurrentIndex(-1);
        const TListaIds familias = TFamilias::Lista(principal);
        LstFamilias->clear();
        // Runs parallel to LstFamilias: list row i is the family with Id IndiceFamilias[i]. Both
        // are emptied and filled together, and sorting or filtering the list alone would assign
        // the ticks to the wrong families.
        IndiceFamilias.clear();
        for (const auto& f : familias) {
            auto* item = new QListWidgetItem(f.Nombre, LstFamilias);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            IndiceFamilias << static_cast<int>(f.Id);
        }
    } catch (const DbError& e) {
        // The window still opens after a failed read, with whatever part of the lists was filled.
        platform::logWarning(QStringLiteral("FrmInventarioFisico"), e.message());
    }
}

// Applies the user's rights to the actions, and through them to their buttons. Without the right
// to see differences, the recorded stock, difference, cost and total columns disappear along with
// the overall total, so the user counts without knowing the expected figure.
void TFrmInventarioFisico::FormActivate() {
    AcAceptar->setEnabled(principal.Activado(ModInventarioFisicoAplicar));
    AcHistorial->setEnabled(principal.Activado(ModInventarioFisicoHistorial));
    AcGuardar->setEnabled(principal.Activado(ModInventarioFisicoGuardar));
    AcAbrir->setEnabled(principal.Activado(ModInventarioFisicoAbrir));
    AcModificarComprobante->setEnabled(principal.Activado(ModModificarFormatosDeReportes));
    const bool diferencias = principal.Activado(ModInventarioFisicoVerDiferencias);
    for (int c : {TModeloInvFisico::CExistencia, TModeloInvFisico::CDiferencia, TModeloInvFisico::CCosto,
                  TModeloInvFisico::CTotal})
        grid->setColumnHidden(c, !diferencias);
    LblTituloTotal->setVisible(diferencias);
    LblTotal->setVisible(diferencias);
}

// Copies the chosen warehouse into Inventario, with 0 for the main one, and returns false once the
// user has been told to pick one. Lookups, missing products and imports call it first, so that
// they work against the warehouse shown on screen.
bool TFrmInventarioFisico::leerAlmacen() {
    if (RbPrincipal->isChecked()) {
        Inventario.Almacen = 0;
        return true;
    }
    if (CmbAlmacenes->currentIndex() < 0) {
        avisoInvFisico(QStringLiteral("Por favor selecciona un almacén, gracias!"));
        CmbAlmacenes->setFocus();
        return false;
    }
    Inventario.Almacen = static_cast<int>(IdCombo(CmbAlmacenes));
    return true;
}

bool TFrmInventarioFisico::buscar(const QString& codigo) {
    // The code is noted even when the search fails, and hallado_ is emptied before anything can go
    // wrong. A product in hallado_ therefore always belongs to codigoBuscado_.
    codigoBuscado_ = codigo;
    hallado_.reset();
    if (!leerAlmacen())
        return false;
    TInventarioFisico::TResultadoBusqueda b;
    try {
        b = Inventario.Buscar(codigo);
    } catch (const DbError& e) {
        avisoInvFisico(e.message(), platform::ui::Icon::Error);
        return false;
    }
    if (b.Resultado != TInventarioFisico::TBusqueda::Hallado) {
        // The other outcome is a compound product: it is not counted itself, and the user is asked
        // to enter its components instead.
        avisoInvFisico(b.Resultado == TInventarioFisico::TBusqueda::NoExiste
                           ? QStringLiteral("No existe el producto")
                           : QStringLiteral("El producto es compuesto, por favor da de alta los insumos"));
        Edit3->setFocus();
        Edit3->selectAll();
        return false;
    }
    hallado_ = b.Producto;
    LblProducto->setText(b.Producto.Nombre);
    return true;
}

// Answers Enter in "Clave" and also the picker. An empty code opens the picker; a product found
// moves the focus on to the quantity.
void TFrmInventarioFisico::ProcesarCodigo() {
    const QString codigo = Edit3->text().trimmed();
    if (codigo.isEmpty()) {
        AcBuscarExecute();
        return;
    }
    if (!buscar(codigo))
        return;
    Edit6->setFocus();
    // Suits scanning: each code is added with quantity 1, and after a successful add the focus is
    // back in "Clave" for the next one.
    if (TSMarcar1->isChecked()) {
        Edit6->setText(QStringLiteral("1"));
        AcAgregarExecute();
    }
}

void TFrmInventarioFisico::AcAgregarExecute() {
    // A row needs a product looked up from what "Clave" holds now.
    const QString codigo = Edit3->text().trimmed();
    // With "750" looked up and "751" then typed without Enter, the codes differ, so 751 is
    // searched now instead of 750 being added under the wrong text.
    if (!hallado_ || codigo != codigoBuscado_) {
        if (codigo.isEmpty()) {
            avisoInvFisico(QStringLiteral("No existe el producto"));
            Edit3->setFocus();
            return;
        }
        if (!buscar(codigo))
            return;
    }
    const std::optional<double> cantidad = LeeCifraCaja(Edit6->text(), {}, TTipoCifra::Cantidad).Cantidad;
    // Tests whether a quantity was read, not its value: a count of 0 is valid and passes, since it
    // states that none were found.
    if (!cantidad) {
        avisoInvFisico(QStringLiteral("La cantidad debe de ser cero o mayor, gracias."));
        Edit6->setFocus();
        Edit6->selectAll();
        return;
    }
    TInventarioFisico::TAgregado r;
    try {
        r = Inventario.Agregar(*hallado_, *cantidad);
    } catch (const DbError& e) {
        avisoInvFisico(e.message(), platform::ui::Icon::Error);
        return;
    }
    if (r == TInventarioFisico::TAgregado::Repetida) {
        avisoInvFisico(QStringLiteral("Ya existe el código en el listado!"));
        Edit3->setFocus();
        // The rejected code is left selected, so the next scan or keystroke replaces it.
        Edit3->selectAll();
        return;
    }
    CalcularTotales();
    // Moves to the blank row at the end: with 3 lines rowCount is 4 and row 3 becomes current,
    // which brings the newest line into view. It has to follow CalcularTotales, whose reset would
    // drop the selection again.
    if (r == TInventarioFisico::TAgregado::Nueva)
        grid->setCurrentIndex(Modelo->index(Modelo->rowCount() - 1, TModeloInvFisico::CId));
    limpiarEntrada();
    Edit3->setFocus();
}

// Fields and remembered product go together. Were hallado_ kept while codigoBuscado_ is emptied,
// an empty "Clave" would match it and AcAgregarExecute would add the last product once more.
void TFrmInventarioFisico::limpiarEntrada() {
    Edit3->clear();
    Edit6->clear();
    LblProducto->clear();
    hallado_.reset();
    codigoBuscado_.clear();
}

void TFrmInventarioFisico::CalcularTotales() {
    // Hidden before the reset because the box is tied to a row number, which may belong to another
    // product once lines have been added or removed.
    ocultarMotivos();
    Modelo->Actualizar();
    LblTotal->setText(Inventario.Lineas.empty() ? QString() : TextoMoneda(Inventario.Total()));
    // The warehouse stays as it is once a product is counted.
    const bool libre = Inventario.Lineas.empty();
    RbPrincipal->setEnabled(libre);
    RbAlmacen->setEnabled(libre);
    // Needs both conditions: no lines yet and "Almacén" chosen. With the main warehouse selected
    // the list stays off even when the count is empty.
    CmbAlmacenes->setEnabled(libre && RbAlmacen->isChecked());
    // Called here because the model reset clears the current row without raising the signal that
    // normally updates this panel.
    panelLinea();
}

void TFrmInventarioFisico::vaciar() {
    Inventario.Vaciar();
    // Comes after the lines are gone, since it is the empty list that unlocks the choice of
    // warehouse and blanks the total.
    CalcularTotales();
    limpiarEntrada();
}

void TFrmInventarioFisico::panelLinea() {
    const int fila = grid->currentIndex().row();
    // The blank last row and the absence of a current row both hide the panel, so its buttons show
    // only for a counted product.
    PnlLinea->setVisible(fila >= 0 && fila < static_cast<int>(Inventario.Lineas.size()));
}

void TFrmInventarioFisico::motivoDeFila(const QModelIndex& indice) {
    const int fila = indice.row();
    // Only a counted line with a difference takes a reason. A click anywhere else, the blank row
    // included, puts the box away.
    if (fila < 0 || fila >= static_cast<int>(Inventario.Lineas.size()) ||
        Inventario.Lineas[static_cast<size_t>(fila)].Diferencia() == 0) {
        ocultarMotivos();
        return;
    }
    // Read at every showing, so a reason just added to the catalogue is there.
    CmbMotivos->clear();
    try {
        CmbMotivos->addItems(MotivosInvFisico(principal));
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("FrmInventarioFisico"), e.message());
    }
    // Remembers which line the box belongs to, for the handler that stores the choice.
    CmbMotivos->setProperty("fila", fila);
    // findText gives -1 for a line without a reason or with one no longer in the catalogue. The
    // box then shows blank, and the text stored in the line stays until the user picks another.
    CmbMotivos->setCurrentIndex(CmbMotivos->findText(Inventario.Lineas[static_cast<size_t>(fila)].Motivo));
    CmbMotivos->setGeometry(grid->visualRect(Modelo->index(fila, TModeloInvFisico::CMotivo)));
    CmbMotivos->show();
    CmbMotivos->raise();
}

void TFrmInventarioFisico::ocultarMotivos() {
    CmbMotivos->hide();
    // -1 makes the handler of CmbMotivos ignore the box until it is placed over a row again.
    CmbMotivos->setProperty("fila", -1);
}

void TFrmInventarioFisico::AcCancelarExecute() {
    if (!dialogs().ask(QStringLiteral("Estas seguro de eliminar todo lo capturado?")))
        return;
    vaciar();
    Edit3->setFocus();
}

void TFrmInventarioFisico::AcRemoverLineaExecute() {
    const int fila = grid->currentIndex().row();
    // Grid rows and lines share the same index, so the row can go straight to Quitar once the
    // blank row is ruled out.
    if (fila < 0 || fila >= static_cast<int>(Inventario.Lineas.size()))
        return;
    if (!dialogs().ask(QStringLiteral("Estas seguro de querer eliminar la linea seleccionada?")))
        return;
    Inventario.Quitar(fila);
    CalcularTotales();
}

void TFrmInventarioFisico::AcFaltantesExecute() {
    ocultarMotivos();
    TSTodas->setChecked(false);
    // Cleared one by one because setChecked(false) raises no signal when the box was already off,
    // and single ticks from an earlier use would survive.
    for (int i = 0; i < LstFamilias->count(); ++i)
        LstFamilias->item(i)->setCheckState(Qt::Unchecked);
    // CerrarFamilias undoes this. The panel's buttons are the way back, so any new exit from the
    // panel must go through that method or the count stays blocked.
    contenido_->setEnabled(false);
    PnlFamilias->setVisible(true);
    LstFamilias->setFocus();
}

void TFrmInventarioFisico::CerrarFamilias() {
    PnlFamilias->setVisible(false);
    contenido_->setEnabled(true);
}

void TFrmInventarioFisico::AgregarFaltantes() {
    QList<int> elegidas;
    // Both lengths bound the loop, so a list row without a matching Id is never read from
    // IndiceFamilias.
    for (int i = 0; i < LstFamilias->count() && i < IndiceFamilias.size(); ++i)
        if (LstFamilias->item(i)->checkState() == Qt::Checked)
            elegidas << IndiceFamilias[i];
    if (elegidas.isEmpty()) {
        avisoInvFisico(QStringLiteral("Por favor selecciona una familia, gracias!"));
        return;
    }
    // Closed before the warehouse is read: leerAlmacen may put the focus on CmbAlmacenes, which
    // cannot take it while contenido_ is disabled.
    CerrarFamilias();
    if (!leerAlmacen())
        return;
    try {
        Inventario.AgregarFaltantes(elegidas);
    } catch (const DbError& e) {
        // The refresh below runs after a failure too, so grid, total and warehouse lock agree with
        // whatever lines Inventario then holds.
        avisoInvFisico(e.message(), platform::ui::Icon::Error);
    }
    CalcularTotales();
    limpiarEntrada();
    Edit3->setFocus();
}

void TFrmInventarioFisico::AcImportarExecute() {
    const QString archivo =
        dialogs().openFile(QStringLiteral("Importar archivo de texto"), {}, QStringLiteral("Texto (*.txt)"));
    if (!archivo.isEmpty())
        ImportarArchivo(archivo);
}

void TFrmInventarioFisico::ImportarArchivo(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        avisoInvFisico(QStringLiteral("No se pudo abrir el archivo: ") + archivo, platform::ui::Icon::Error);
        return;
    }
    // Checked after the file has opened but before it is read; stopping here changes nothing, and
    // the file closes when `f` goes out of scope.
    if (!leerAlmacen())
        return;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    // The whole file is gathered before Importar starts, so a database error during the import has
    // nothing to do with reading it.
    QStringList lineas;
    while (!in.atEnd())
        lineas << in.readLine();
    try {
        // Importar reports through this function while it runs, and each notice is a message box
        // the user closes before the import goes on.
        Inventario.Importar(lineas, [](const QString& aviso) { avisoInvFisico(aviso); });
    } catch (const DbError& e) {
        avisoInvFisico(e.message(), platform::ui::Icon::Error);
    }
    CalcularTotales();
    limpiarEntrada();
    Edit3->setFocus();
}

void TFrmInventarioFisico::AcGuardarExecute() {
    const std::optional<QString> nombre =
        dialogs().input(QStringLiteral("QUVO Punto de Venta"),
                        QStringLiteral("Por favor captura el nombre con el cual deseas guardar la captura"));
    // Cancelling or accepting an empty box ends quietly, whereas a name made only of blanks, such
    // as "  ", gets the warning below.
    if (!nombre || nombre->isEmpty())
        return;
    if (nombre->trimmed().isEmpty()) {
        avisoInvFisico(QStringLiteral("Por favor captura un nombre, gracias!"), platform::ui::Icon::Warning);
        return;
    }
    try {
        // Answering yes to an existing name adds this count to what is stored there; answering no
        // leaves the capture on screen untouched.
        if (TInventarioFisico::ExisteGuardado(principal, *nombre) &&
            !dialogs().ask(QStringLiteral(
                "Ya existe otro archivo con el mismo nombre, deseas agregarle esta información?")))
            return;
        Inventario.Guardar(*nombre);
    } catch (const DbError& e) {
        avisoInvFisico(e.message(), platform::ui::Icon::Error);
        return;
    }
    avisoInvFisico(QStringLiteral("El archivo ha sido guardado correctamente, gracias!"));
    // Reached only after a successful save. The earlier returns keep the lines, so the user can
    // try again or choose another name.
    vaciar();
    Edit3->setFocus();
}

void TFrmInventarioFisico::AcAbrirExecute() {
    if (!Inventario.Lineas.empty()) {
        if (!dialogs().ask(QStringLiteral("Existen productos capturados, estas seguro de querer borrarlos?")))
            return;
        vaciar();
    }
    const std::optional<QString> nombre =
        dialogs().input(QStringLiteral("QUVO Punto de Venta"), QStringLiteral("Que registro deseas abrir?"));
    if (!nombre || nombre->trimmed().isEmpty())
        return;
    bool abierto = false;
    try {
        abierto = Inventario.Abrir(*nombre);
    } catch (const DbError& e) {
        avisoInvFisico(e.message(), platform::ui::Icon::Error);
        return;
    }
    if (!abierto) {
        avisoInvFisico(QStringLiteral("No existe el archivo, por favor inténtalo de nuevo, gracias!"));
        return;
    }
    // The controls are set to the warehouse the stored count was made for. They are locked while
    // lines exist, and leerAlmacen reads them at the next lookup, so a mismatch would move the
    // count to another warehouse.
    if (Inventario.Almacen == 0) {
        RbPrincipal->setChecked(true);
    } else {
        RbAlmacen->setChecked(true);
        SeleccionaIdCombo(CmbAlmacenes, Inventario.Almacen);
    }
    // Follows the radio buttons on purpose: ticking "Almacén" enables the combo through its
    // signal, and this locks it again when there are lines.
    CalcularTotales();
    limpiarEntrada();
    Edit3->setFocus();
}

void TFrmInventarioFisico::AcAceptarExecute() {
    if (Inventario.Lineas.empty())
        return;
    // With this setting at 1 the count cannot be applied while reasons are missing; with any other
    // value they are optional.
    if (principal.ConfMotOpc == 1 && Inventario.FaltanMotivos()) {
        avisoInvFisico(
            QStringLiteral("Te falta capturar algunos motivos, por favor checa de nuevo!, Gracias!"));
        return;
    }
    if (!dialogs().ask(QStringLiteral("Estas seguro de querer guardar el movimiento?")))
        return;
    // The button comes back as the user's rights left it, without asking a database that may just
    // have been lost: the guard runs while a failed save unwinds.
    const bool habilitado = AcAceptar->isEnabled();
    // Off while the count is written, so nothing handled by processEvents below can start a second
    // Aplicar. BtnAceptar follows through enabledChanged.
    AcAceptar->setEnabled(false);
    const auto habilitar = qScopeGuard([this, habilitado] {
        Barra->setVisible(false);
        AcAceptar->setEnabled(habilitado);
    });
    // The bar runs up to the number of lines: with 200 of them, a progress call with 50 fills a
    // quarter.
    Barra->setRange(0, static_cast<int>(Inventario.Lineas.size()));
    Barra->setValue(0);
    Barra->setVisible(true);
    int saldo = 0;
    try {
        // The bar moves while the count is written; the user's keys wait until it is done.
        saldo = Inventario.Aplicar([this](int hechas) {
            Barra->setValue(hechas);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const DbError& e) {
        // Returns with the lines still in the window, so the user can apply the same count again
        // once the database answers.
        platform::logWarning(QStringLiteral("FrmInventarioFisico"), e.message());
        avisoInvFisico(
            textoNoGuardado(
                QStringLiteral(
                    "No se pudo guardar el inventario físico, no se guardó ningún dato de él. Error: "),
                e),
            platform::ui::Icon::Error);
        return;
    }
    Barra->setVisible(false);
    // With the option on, the stock has changed and the follow-up for a finished operation runs.
    // With it off, the notice appears only when some line has a difference, since otherwise there
    // was nothing to adjust.
    if (principal.ConfAjustesAuto == 1)
        SaveMercanciasTrasOperacion(principal);
    else if (std::any_of(Inventario.Lineas.begin(), Inventario.Lineas.end(),
                         [](const TLineaInventario& l) { return l.Diferencia() != 0; }))
        // The count is kept as a record only; a user who expected the stock to change must learn it here.
        avisoInvFisico(kAvisoSinAjustes);
    // The count is already stored, so a voucher that fails is only reported. The window is emptied
    // in either case; lines left behind could be applied a second time, and the voucher can be
    // reprinted from the history.
    try {
        ImprimirComprobanteInvFisico(principal, saldo);
    } catch (const platform::report::ReportError& e) {
        avisoInvFisico(e.message(), platform::ui::Icon::Error);
    } catch (const DbError& e) {
        avisoInvFisico(e.message(), platform::ui::Icon::Error);
    }
    vaciar();
    Edit3->setFocus();
}

void TFrmInventarioFisico::AcHistorialExecute() {
    // Made on first need when none exists yet. Its parent is the top-level window rather than this
    // tab, so closing the tab does not destroy it.
    if (!FrmHistorialInvFisicos)
        FrmHistorialInvFisicos = new TFrmHistorialInvFisicos(principal, window());
    FrmHistorialInvFisicos->Mostrar(this);
}

void TFrmInventarioFisico::AcModificarComprobanteExecute() {
    // The designer previews the newest count, when there is one.
    platform::report::ReportData datos;
    try {
        // A failed read leaves `datos` as it was created, and the designer still opens on the
        // template, without a count to preview.
        datos = DatosUltimoComprobanteInvFisico(principal);
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("ComInvFisico"), e.message());
    }
    TFrmDisenador disenador(principal, TImpresion(principal).RutaPlantilla(kPlantillaInvFisico), datos, this);
    disenador.exec();
}

void TFrmInventarioFisico::AcBuscarExecute() {
    if (!FrmBuscaProductos)
        return;
    // Set at each opening because the picker is shared and may last have served another window;
    // the receiver is registered again for the same reason, so the choice comes back to this one.
    FrmBuscaProductos->ventana = kVentanaInvFisico;
    FrmBuscaProductos->Receptores.insert(kVentanaInvFisico, [this](const TEleccionProducto& e) {
        Edit3->setText(e.Producto.value(QStringLiteral("Id")).toString());
        Edit3->setFocus();
        ProcesarCodigo();
    });
    FrmBuscaProductos->Mostrar();
}

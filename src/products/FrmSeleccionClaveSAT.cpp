/*
 * Shows a dialog for choosing a SAT key, narrowed by type, by three dependent levels and by name,
 * and assigns it in one of two ways set by Ventana. Each change of filter ends in Buscar, which
 * reads the boxes, refills the next level's box and loads the keys into the grid. Assigning then
 * either hands the current key to the AlElegir callback and closes, or, in "Masivo" mode, writes
 * it to a whole family or to a list of products and stays open. That list is built from typed
 * codes or from the shared product picker, through one lookup. Database errors are caught here and
 * shown or logged.
 */
#include "products/FrmSeleccionClaveSAT.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "products/Familias.h"
#include "products/FrmBuscaProductos.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/ListasVentana.h"
#include "shell/RejillaFilas.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QColor>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

using platform::db::DbError;
using platform::ui::dialogs;

QPointer<TFrmSeleccionClaveSAT> FrmSeleccionClaveSAT;

namespace {

// Identifies this dialog to the product picker: the same number registers the receiver, is set as
// the picker's caller and removes the receiver on destruction.
constexpr int kCallerClaveSAT = 16;

// Keys ending in "00" are the ones an invoice may not go without a more precise choice for.
const QColor kColorObligatorio(0x00, 0xFF, 0x80);
const QColor kColorOpcional(0xFF, 0xFF, 0x80);

// For example, "10101500" gets the obligatory colour and "10101501" the optional one. The legend
// at the foot of the dialog uses the same two constants.
QColor colorClave(const QString& clave) {
    return clave.endsWith(QLatin1String("00")) ? kColorObligatorio : kColorOpcional;
}

// The key list: "Clave" and "Descripción", each row coloured by its key.
class ModeloClavesSAT : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The whole list is swapped inside a model reset, so the view drops its current row as well;
    // Buscar has to choose one again afterwards.
    void Poner(QList<TClaveSAT> claves) {
        beginResetModel();
        claves_ = std::move(claves);
        endResetModel();
    }
    // value() gives a default-built key for a row outside the list, including the -1 of an invalid
    // index, so callers test for an empty Clave and need no range check.
    TClaveSAT Clave(int fila) const { return claves_.value(fila); }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(claves_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& i, int role) const override {
        if (!i.isValid() || i.row() >= claves_.size())
            return {};
        const TClaveSAT& c = claves_.at(i.row());
        switch (role) {
        case Qt::DisplayRole:
            return i.column() == 0 ? c.Clave : c.Descripcion;
        case Qt::BackgroundRole:
            return colorClave(c.Clave);
        case Qt::ForegroundRole:
            // Fixed to black because the row backgrounds are fixed light colours, while the text
            // colour of a dark desktop theme would be hard to read on them.
            return QColor(Qt::black);
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, o, role);
        return section == 0 ? QStringLiteral("Clave") : QStringLiteral("Descripción");
    }

private:
    QList<TClaveSAT> claves_;
};

// The cast is unchecked: it holds because crearControles puts a ModeloClavesSAT in modeloClaves_.
ModeloClavesSAT* modeloClaves(QAbstractTableModel* m) {
    return static_cast<ModeloClavesSAT*>(m);
}

QLabel* leyenda(const char* nombre, const QString& texto, const QColor& color, QWidget* padre) {
    QLabel* l = Etiqueta(nombre, texto, padre);
    // A label does not paint its palette's window colour unless it fills its own background.
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, color);
    pal.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(pal);
    l->setContentsMargins(6, 2, 6, 2);
    return l;
}

// Signals are blocked while filling, because this runs from within Buscar and a change of index
// would call the handlers that search again. The index goes back to -1 because a combo box selects
// its first item when items are added to an empty one, which would narrow the filter without the
// user's choice.
void llenarNiveles(QComboBox* combo, const QStringList& nombres) {
    const QSignalBlocker b(combo);
    combo->clear();
    combo->addItems(nombres);
    combo->setCurrentIndex(-1);
}

// Blocked as well: emptying a box that had a choice changes its index and would start a search
// while the other boxes are still being reset.
void vaciarNivel(QComboBox* combo) {
    const QSignalBlocker b(combo);
    combo->clear();
}

// An index of -1 means the level is open, and it reaches the filter as an empty string.
QString nivelElegido(const QComboBox* combo) {
    return combo->currentIndex() >= 0 ? combo->currentText() : QString();
}

void mostrarErrorBase(const DbError& e) {
    dialogs().message(e.message(), platform::ui::Icon::Error);
}

} // namespace

TFrmSeleccionClaveSAT::TFrmSeleccionClaveSAT(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal), claves_(principal) {
    setObjectName(QStringLiteral("FrmSeleccionClaveSAT"));
    setWindowTitle(QStringLiteral("Seleccionar Clave SAT"));
    setMinimumSize(760, 640);
    crearControles();
    // Gives the product table its one empty row, which agregar expects to find; the table is
    // created with none.
    LimpiarProductos();
}

// The registered receiver captures this dialog, so it must go before the dialog does, or a later
// choice in the picker would call into a destroyed object. The picker may already be gone, hence
// the test.
TFrmSeleccionClaveSAT::~TFrmSeleccionClaveSAT() {
    if (FrmBuscaProductos)
        FrmBuscaProductos->Receptores.remove(kCallerClaveSAT);
}

void TFrmSeleccionClaveSAT::crearControles() {
    auto* raiz = new QVBoxLayout(this);
    LblSinCatalogo = new QLabel(TClavesSAT::AvisoSinCatalogo(), this);
    LblSinCatalogo->setObjectName(QStringLiteral("LblSinCatalogo"));
    LblSinCatalogo->setWordWrap(true);
    LblSinCatalogo->setStyleSheet(QStringLiteral("color: #9c2a00; font-weight: bold;"));
    LblSinCatalogo->hide();
    raiz->addWidget(LblSinCatalogo);

    auto* tipos = new QHBoxLayout;
    BtnProductos = BotonSinDefecto("BtnProductos", QStringLiteral("Productos"), this);
    BtnServicios = BotonSinDefecto("BtnServicios", QStringLiteral("Servicios"), this);
    grupoTipo_ = new QButtonGroup(this);
    for (QPushButton* b : {BtnProductos, BtnServicios}) {
        b->setCheckable(true);
        grupoTipo_->addButton(b);
        tipos->addWidget(b);
    }
    BtnProductos->setChecked(true);
    tipos->addStretch();
    raiz->addLayout(tipos);

    auto* niveles = new QFormLayout;
    LstDivision = Nombrado<QComboBox>("LstDivision", this);
    LstGrupo = Nombrado<QComboBox>("LstGrupo", this);
    LstClase = Nombrado<QComboBox>("LstClase", this);
    niveles->addRow(QStringLiteral("División:"), LstDivision);
    niveles->addRow(QStringLiteral("Grupo:"), LstGrupo);
    niveles->addRow(QStringLiteral("Clase:"), LstClase);
    raiz->addLayout(niveles);

    auto* nombre = new QHBoxLayout;
    nombre->addWidget(new QLabel(QStringLiteral("Buscar por Nombre:"), this));
    TxtNombre = Nombrado<QLineEdit>("TxtNombre", this);
    nombre->addWidget(TxtNombre, 1);
    BtnLimpiarBusqueda = BotonSinDefecto("BtnLimpiarBusqueda", QStringLiteral("Limpiar Búsqueda"), this);
    nombre->addWidget(BtnLimpiarBusqueda);
    raiz->addLayout(nombre);

    modeloClaves_ = new ModeloClavesSAT(this);
    DBGrid1 = RejillaDeFilas(this, "DBGrid1", modeloClaves_);
    // The eight digits of a key always whole.
    DBGrid1->setColumnWidth(
        0, std::max(60, DBGrid1->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 16));
    DBGrid1->setColumnWidth(1, 320);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(DBGrid1, 2);

    PnMasivo = Nombrado<QWidget>("PnMasivo", this);
    auto* masivo = new QVBoxLayout(PnMasivo);
    masivo->setContentsMargins(0, 0, 0, 0);
    grupoForma_ = new QButtonGroup(this);
    auto* familia = new QHBoxLayout;
    RbFamilia = Nombrado<QRadioButton>("RbFamilia", PnMasivo, QStringLiteral("Por Familia"));
    LstFamilias = Nombrado<QComboBox>("LstFamilias", PnMasivo);
    familia->addWidget(RbFamilia);
    familia->addWidget(LstFamilias, 1);
    masivo->addLayout(familia);
    RbProductos =
        Nombrado<QRadioButton>("RbProductos", PnMasivo, QStringLiteral("Por Selección de Productos"));
    masivo->addWidget(RbProductos);
    grupoForma_->addButton(RbFamilia);
    grupoForma_->addButton(RbProductos);
    auto* codigo = new QHBoxLayout;
    codigo->addWidget(new QLabel(QStringLiteral("Código"), PnMasivo));
    Edit7 = Nombrado<QLineEdit>("Edit7", PnMasivo);
    codigo->addWidget(Edit7, 1);
    BtnBuscar = BotonSinDefecto("BtnBuscar", QStringLiteral("Buscar"), PnMasivo);
    BtnAgregar = BotonSinDefecto("BtnAgregar", QStringLiteral("Agregar"), PnMasivo);
    BtnLimpiar = BotonSinDefecto("BtnLimpiar", QStringLiteral("Limpiar"), PnMasivo);
    codigo->addWidget(BtnBuscar);
    codigo->addWidget(BtnAgregar);
    codigo->addWidget(BtnLimpiar);
    masivo->addLayout(codigo);
    LblProducto = EtiquetaDato("LblProducto", {}, PnMasivo);
    masivo->addWidget(LblProducto);
    StringGrid1 = Nombrado<QTableWidget>("StringGrid1", PnMasivo, 0, 3);
    StringGrid1->setHorizontalHeaderLabels({QString(), QStringLiteral("Codigo"), QStringLiteral("Nombre")});
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(15);
    const int anchos[] = {10, 40, 480};
    for (int c = 0; c < 3; ++c)
        StringGrid1->setColumnWidth(c, anchos[c]);
    masivo->addWidget(StringGrid1, 1);
    raiz->addWidget(PnMasivo, 1);

    auto* pie = new QHBoxLayout;
    LblObligatorio = leyenda("LblObligatorio", QStringLiteral("Obligatorio"), kColorObligatorio, this);
    LblOpcional = leyenda("LblOpcional", QStringLiteral("Opcional"), kColorOpcional, this);
    pie->addWidget(LblObligatorio);
    pie->addWidget(LblOpcional);
    pie->addStretch();
    BtnAsignar = BotonSinDefecto("BtnAsignar", QStringLiteral("Asignar"), this);
    pie->addWidget(BtnAsignar);
    raiz->addLayout(pie);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Each keystroke restarts the 300 ms wait, so a search runs once typing pauses: with keys at
    // 0, 200 and 400 ms it runs at about 700 ms.
    Timer1->setSingleShot(true);
    Timer1->setInterval(300);

    // clicked is not emitted by setChecked, so TipoClick can tick the buttons itself without being
    // called again.
    connect(BtnProductos, &QPushButton::clicked, this, [this] { TipoClick(QStringLiteral("Producto")); });
    connect(BtnServicios, &QPushButton::clicked, this, [this] { TipoClick(QStringLiteral("Servicio")); });
    connect(LstDivision, &QComboBox::currentIndexChanged, this, [this] { DivisionChange(); });
    connect(LstGrupo, &QComboBox::currentIndexChanged, this, [this] { GrupoChange(); });
    connect(LstClase, &QComboBox::currentIndexChanged, this, [this] { Buscar(); });
    // The empty overload picks the start() without arguments, which keeps the interval set above.
    connect(TxtNombre, &QLineEdit::textChanged, Timer1, qOverload<>(&QTimer::start));
    connect(Timer1, &QTimer::timeout, this, [this] { Buscar(); });
    connect(BtnLimpiarBusqueda, &QPushButton::clicked, this, [this] { LimpiarBusqueda(); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { Asignar(); });
    connect(BtnAsignar, &QPushButton::clicked, this, [this] { Asignar(); });
    connect(BtnBuscar, &QPushButton::clicked, this, [this] { BuscarProducto(); });
    connect(BtnAgregar, &QPushButton::clicked, this, [this] { AgregarProducto(Edit7->text()); });
    connect(BtnLimpiar, &QPushButton::clicked, this, [this] { LimpiarProductos(); });
    TxtNombre->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    Edit7->installEventFilter(this);
    ColorearEnfoques(this);
    AgregarBotonCerrar(this);
}

int TFrmSeleccionClaveSAT::Mostrar() {
    return exec();
}

// Both kinds of use pass through here, so the panel for mass assignment follows the value Ventana
// has at the moment of showing.
void TFrmSeleccionClaveSAT::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
}

void TFrmSeleccionClaveSAT::FormActivate() {
    // Asked at each showing: the catalogue may have been loaded since.
    try {
        LblSinCatalogo->setVisible(claves_.SoloClaveGenerica());
    } catch (const platform::db::DbError& e) {
        // A failed check is logged without a message box and hides the notice, so the dialog can
        // still be used.
        platform::logWarning(QStringLiteral("Claves SAT"), e.message());
        LblSinCatalogo->hide();
    }
    if (Ventana == QLatin1String("Masivo")) {
        // Both ways unticked, so the user chooses one every time.
        grupoForma_->setExclusive(false);
        // An exclusive button group keeps its checked button checked, so exclusivity is lifted
        // while both are cleared and restored right after.
        RbFamilia->setChecked(false);
        RbProductos->setChecked(false);
        grupoForma_->setExclusive(true);
        PnMasivo->show();
    } else {
        PnMasivo->hide();
    }
    // The lists are loaded at the first showing only; later ones keep the filters, the keys and
    // the product list as they were left.
    if (PrimeraVez)
        return;
    // Set before the loading, so a family list that fails to load is not tried again at the next
    // showing.
    PrimeraVez = true;
    try {
        LlenaCombo(LstFamilias, TFamilias::Lista(principal_));
        LstFamilias->setCurrentIndex(LstFamilias->count() > 0 ? 0 : -1);
    } catch (const DbError& e) {
        mostrarErrorBase(e);
    }
    TipoClick(QStringLiteral("Producto"));
}

TFiltroClavesSAT TFrmSeleccionClaveSAT::filtro() const {
    TFiltroClavesSAT f;
    f.Tipo = tipo_;
    f.Division = nivelElegido(LstDivision);
    f.Grupo = nivelElegido(LstGrupo);
    f.Clase = nivelElegido(LstClase);
    f.Nombre = TxtNombre->text();
    return f;
}

// Picking a division fills the groups, picking a group fills the classes, and picking a class
// refills nothing and just narrows the keys. With no division chosen no box is touched, and type
// and name alone decide the list. The handlers must empty the lower boxes beforehand, since a
// class left from an earlier choice would count as the deepest level.
void TFrmSeleccionClaveSAT::Buscar() {
    const TFiltroClavesSAT f = filtro();
    auto* modelo = modeloClaves(modeloClaves_);
    try {
        // The box below the deepest level chosen offers that level's parts.
        if (f.Clase.isEmpty() && !f.Grupo.isEmpty())
            llenarNiveles(LstClase, claves_.Clases(f));
        else if (f.Clase.isEmpty() && !f.Division.isEmpty())
            llenarNiveles(LstGrupo, claves_.Grupos(f));
        modelo->Poner(claves_.Claves(f));
    } catch (const DbError& e) {
        // Emptied on failure so that keys from the previous filter cannot be assigned as if they
        // matched the present one.
        modelo->Poner({});
        mostrarErrorBase(e);
    }
    // The reset left no current row. Choosing the first gives Asignar a key at once and the arrow
    // keys a place to start.
    if (modelo->rowCount() > 0)
        DBGrid1->setCurrentIndex(modelo->index(0, 0));
}

// Text other than "Servicio" ticks the products button, but it is the text itself that goes to the
// queries. The lower boxes are emptied before the divisions are replaced, so the closing search
// starts with no level chosen; a name already typed still applies.
void TFrmSeleccionClaveSAT::TipoClick(const QString& tipo) {
    tipo_ = tipo;
    (tipo == QLatin1String("Servicio") ? BtnServicios : BtnProductos)->setChecked(true);
    vaciarNivel(LstClase);
    vaciarNivel(LstGrupo);
    try {
        llenarNiveles(LstDivision, claves_.Divisiones(tipo));
    } catch (const DbError& e) {
        vaciarNivel(LstDivision);
        mostrarErrorBase(e);
    }
    Buscar();
}

// The old group and class belong to the previous division. Both go before the search, which then
// offers the new division's groups.
void TFrmSeleccionClaveSAT::DivisionChange() {
    vaciarNivel(LstClase);
    vaciarNivel(LstGrupo);
    Buscar();
}

// The division stays, and the search refills the class box for the new group.
void TFrmSeleccionClaveSAT::GrupoChange() {
    vaciarNivel(LstClase);
    Buscar();
}

void TFrmSeleccionClaveSAT::LimpiarBusqueda() {
    TxtNombre->clear();
    // Clearing the name has just started the timer if there was text in it. It is stopped because
    // TipoClick searches at once and the timer would repeat the same search.
    Timer1->stop();
    TipoClick(QStringLiteral("Producto"));
}

TClaveSAT TFrmSeleccionClaveSAT::ClaveActual() const {
    return modeloClaves(modeloClaves_)->Clave(DBGrid1->currentIndex().row());
}

// In single use the callback receives the key before accept() ends exec(), so the caller's data is
// already set when Mostrar returns. Without a callback the dialog simply closes.
void TFrmSeleccionClaveSAT::Asignar() {
    const TClaveSAT clave = ClaveActual();
    if (Ventana == QLatin1String("Masivo")) {
        asignarMasivo(clave);
        return;
    }
    if (clave.Clave.isEmpty()) {
        dialogs().message(QStringLiteral("Por favor selecciona una clave, gracias!"));
        return;
    }
    if (AlElegir)
        AlElegir(clave.Clave, clave.Descripcion);
    accept();
}

// Needs a way of assigning, a key and a target, and reports the first thing lacking. The second
// question appears only if the first was answered yes, and a refusal leaves without a message. A
// database error returns before the closing message, so that text means the call ended without
// one. Neither the dialog nor the product list is cleared afterwards, so another key can be
// assigned to the same products.
void TFrmSeleccionClaveSAT::asignarMasivo(const TClaveSAT& clave) {
    if (!RbFamilia->isChecked() && !RbProductos->isChecked()) {
        dialogs().message(
            QStringLiteral("Por favor selecciona la forma en que deseas asignar las claves, ya sea "
                           "por familia o por selección de productos, gracias!"));
        return;
    }
    // A blank key would wipe the key of every product it reached.
    if (clave.Clave.isEmpty()) {
        dialogs().message(QStringLiteral("Por favor selecciona una clave, gracias!"));
        return;
    }
    if (RbFamilia->isChecked()) {
        if (LstFamilias->currentIndex() < 0) {
            dialogs().message(QStringLiteral("Por favor selecciona una familia, gracias!"));
            return;
        }
        const QString pregunta =
            QStringLiteral("Estas seguro de querer asignar la clave seleccionada a todos los productos de la "
                           "familia: ") +
            LstFamilias->currentText() + QStringLiteral("??");
        if (!dialogs().ask(pregunta) || !dialogs().ask(QStringLiteral("SEGUNDA CONFIRMACIÓN!! ") + pregunta))
            return;
        try {
            claves_.AsignarAFamilia(clave.Clave, IdCombo(LstFamilias));
        } catch (const DbError& e) {
            mostrarErrorBase(e);
            return;
        }
    } else {
        const QString pregunta = QStringLiteral(
            "Estas seguro de querer asignar la clave seleccionada a todos los productos en el listado??");
        if (!dialogs().ask(pregunta) || !dialogs().ask(QStringLiteral("SEGUNDA CONFIRMACIÓN!! ") + pregunta))
            return;
        if (listados_.isEmpty()) {
            dialogs().message(QStringLiteral("Por favor selecciona los productos que deseas, gracias!"));
            return;
        }
        try {
            claves_.AsignarAProductos(clave.Clave, listados_);
        } catch (const DbError& e) {
            mostrarErrorBase(e);
            return;
        }
    }
    dialogs().message(QStringLiteral("El cambio se ha llevado a cabo"));
}

// An empty result means the user has already been told why, either a database error or an unknown
// code, so callers just do nothing. For an unknown code the text is selected, ready to be typed
// over.
std::optional<TProductoClaveSAT> TFrmSeleccionClaveSAT::productoDe(const QString& codigo) {
    try {
        if (auto producto = claves_.BuscaProducto(codigo))
            return producto;
    } catch (const DbError& e) {
        mostrarErrorBase(e);
        return std::nullopt;
    }
    dialogs().message(QStringLiteral("No existe el producto"));
    Edit7->selectAll();
    return std::nullopt;
}

// Serves both the add button and the picker. If leaving the box has already added the code, the
// box is empty by the time the button's click arrives, and the blank test ends the call quietly.
void TFrmSeleccionClaveSAT::AgregarProducto(const QString& Producto) {
    Edit7->setFocus();
    // A blank box names no product (its empty code would match every product without one).
    if (Producto.trimmed().isEmpty())
        return;
    if (const auto producto = productoDe(Producto))
        agregar(*producto);
}

// Keeps listados_ and the table in step: row n shows the Id at position n, and one empty row
// follows. With two products listed there are three rows, so fila is 2; the product goes there and
// row 3 becomes the empty one. The Ids in listados_, not the cells, are what a mass assignment
// uses.
void TFrmSeleccionClaveSAT::agregar(const TProductoClaveSAT& producto) {
    listados_ << producto.Id;
    // The list's last row is the empty one the next product fills.
    const int fila = StringGrid1->rowCount() - 1;
    StringGrid1->setItem(fila, 1, new QTableWidgetItem(QString::number(producto.Id)));
    StringGrid1->setItem(fila, 2, new QTableWidgetItem(producto.Nombre));
    StringGrid1->insertRow(fila + 1);
    StringGrid1->setCurrentCell(fila + 1, 1);
    Edit7->clear();
    LblProducto->clear();
    // Focus returns to the box so that several codes can be entered one after another.
    Edit7->setFocus();
}

void TFrmSeleccionClaveSAT::LimpiarProductos() {
    listados_.clear();
    // Going through zero rows discards the old cells; setting one row directly would leave the
    // first product showing in it.
    StringGrid1->setRowCount(0);
    StringGrid1->setRowCount(1);
}

void TFrmSeleccionClaveSAT::revisarCodigo() {
    // A message box taking the focus must not check the box again.
    if (revisando_)
        return;
    // Raised around both the lookup and the adding, since each may move the focus and so bring the
    // box's FocusOut back here. It has to be lowered on each way out, or later codes would go
    // unchecked.
    revisando_ = true;
    if (const auto producto = productoDe(Edit7->text())) {
        LblProducto->setText(producto->Nombre);
        agregar(*producto);
    }
    revisando_ = false;
}

// Enter on an empty box opens the picker; with text it checks and adds the code.
void TFrmSeleccionClaveSAT::Edit7Enter() {
    if (Edit7->text().trimmed().isEmpty()) {
        BuscarProducto();
        return;
    }
    revisarCodigo();
}

void TFrmSeleccionClaveSAT::BuscarProducto() {
    if (!FrmBuscaProductos)
        return;
    // The receiver and the caller number are set before the picker is shown. Each chosen Id is
    // passed on as text through the same lookup as a typed code, so one that is not found shows
    // the usual message and the loop goes on with the next.
    FrmBuscaProductos->Receptores.insert(kCallerClaveSAT, [this](const TEleccionProducto& e) {
        for (const qint64 id : e.Ids)
            AgregarProducto(QString::number(id));
    });
    FrmBuscaProductos->ventana = kCallerClaveSAT;
    FrmBuscaProductos->Mostrar();
}

bool TFrmSeleccionClaveSAT::eventFilter(QObject* o, QEvent* ev) {
    if (o == Edit7 && ev->type() == QEvent::FocusOut) {
        // Leaving the box checks what was typed; losing it to a message or another window does not.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(ev)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason &&
            !Edit7->text().trimmed().isEmpty())
            revisarCodigo();
        // Returning false lets the box handle its own loss of focus as well.
        return false;
    }
    if (ev->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, ev);
    const int k = static_cast<QKeyEvent*>(ev)->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (o == TxtNombre && (enter || k == Qt::Key_Down)) {
        DBGrid1->setFocus();
        // Here and below, true marks the key as handled, so Enter does not travel on to the
        // dialog, where it could press a default button.
        return true;
    }
    if (o == DBGrid1 && enter) {
        Asignar();
        return true;
    }
    if (o == Edit7 && enter) {
        Edit7Enter();
        return true;
    }
    if (o == Edit7 && k == Qt::Key_Down) {
        StringGrid1->setFocus();
        // Row 0 is there even with no products, because LimpiarProductos leaves one empty row.
        StringGrid1->setCurrentCell(0, 1);
        return true;
    }
    return QDialog::eventFilter(o, ev);
}

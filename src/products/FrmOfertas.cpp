/*
 * Lists the current and coming offers with the products of the selected one, and captures new
 * offers in a side panel. Products are typed by code or come back from the shared product picker,
 * and gather in `productos_` and its on-screen copy StringGrid1 until the offer is saved. Saving
 * or deleting goes through the functions of Ofertas, after which the list is read again. The
 * widgets have to exist before anything else runs, so the constructor builds them first, and it
 * registers with the picker last, just before showing the window.
 */
#include "products/FrmOfertas.h"

#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "products/FrmBuscaProductos.h"
#include "products/Ofertas.h"
#include "shell/CajasCifras.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"

#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using platform::db::DbError;
using platform::ui::dialogs;

QPointer<TFrmOfertas> FrmOfertas;

namespace {

// Key of this window in the picker's Receptores, also written to its `ventana` before it is shown.
// Both uses must agree, and no other window may take the same code; the materials assignment
// window, for one, uses 9.
constexpr int kCallerOfertas = 13;

// Builds an empty read-only table in which a click selects one whole row. The number of columns
// follows from the titles, so callers fill cells in the order of that list.
QTableWidget* tabla(const char* nombre, const QStringList& columnas, QWidget* padre) {
    auto* t = Nombrado<QTableWidget>(nombre, padre, 0, static_cast<int>(columnas.size()));
    t->setHorizontalHeaderLabels(columnas);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    return t;
}

// Fifteen significant digits hide binary rounding noise and drop trailing zeros: 12.50 shows as
// "12.5" and 0.1 + 0.2 as "0.3". The decimal sign is a point whatever the locale. From 1e15
// upwards the text turns to exponent form.
QString numeroTexto(double v) {
    return QString::number(v, 'g', 15);
}

} // namespace

TFrmOfertas::TFrmOfertas(TContexto& p) : TFrmModulo(p) {
    setWindowTitle(QStringLiteral("Ofertas"));
    setObjectName(QStringLiteral("FrmOfertas"));
    setMinimumSize(1000, 700);
    crearControles();
    // A DbError thrown here leaves the constructor before the picker has been given a lambda that
    // captures `this`. That matters because the destructor, which removes the lambda, does not run
    // for a half-built object.
    AbrirOfertas();
    PnAgregar->hide();
    LimpiarProductos();
    limpiarCaptura();
    if (FrmBuscaProductos)
        FrmBuscaProductos->Receptores.insert(kCallerOfertas, [this](const TEleccionProducto& e) {
            // The picker's choice fills the code and name boxes just as typing the code and
            // pressing Enter would. The product joins the offer only when AgregarProducto runs, so
            // a quantity is still asked for.
            Edit7->setText(e.Producto.value(QStringLiteral("Id")).toString());
            Label24->setText(e.Producto.value(QStringLiteral("Nombre")).toString());
            Edit1->setFocus();
        });
    Mostrar();
}

// The registered lambda captures `this`, so it must leave the picker before the window goes. The
// check covers a picker that no longer exists.
TFrmOfertas::~TFrmOfertas() {
    if (FrmBuscaProductos)
        FrmBuscaProductos->Receptores.remove(kCallerOfertas);
}

void TFrmOfertas::crearControles() {
    auto* raiz = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    BtnAgregar = Boton("BtnAgregar", QStringLiteral("Agregar"), this);
    barra->addWidget(BtnAgregar);
    barra->addStretch();
    raiz->addLayout(barra);

    auto* cuerpo = new QHBoxLayout;
    auto* listas = new QVBoxLayout;
    DBGrid1 = tabla("DBGrid1",
                    {QStringLiteral("FechaInicio"), QStringLiteral("FechaFinal"), QStringLiteral("Descuento"),
                     QStringLiteral("Cantidad"), QStringLiteral("Prioridad")},
                    this);
    listas->addWidget(DBGrid1, 2);
    listas->addWidget(new QLabel(QStringLiteral("Detalles"), this));
    DBGrid2 = tabla("DBGrid2",
                    {QStringLiteral("Producto"), QStringLiteral("Nombre"), QStringLiteral("Cantidad")}, this);
    DBGrid2->setColumnWidth(1, 300);
    listas->addWidget(DBGrid2, 1);
    cuerpo->addLayout(listas, 1);

    // Closed it is a thin strip with its label, so the list keeps the width.
    SVTools = Nombrado<QFrame>("SVTools", this);
    SVTools->setFrameShape(QFrame::StyledPanel);
    auto* herramientas = new QVBoxLayout(SVTools);
    herramientas->setContentsMargins(2, 2, 2, 2);
    LblSVTools = Etiqueta("LblSVTools", QStringLiteral("||||"), SVTools);
    LblSVTools->setCursor(Qt::PointingHandCursor);
    // A label has no clicked signal, so its mouse release is caught in eventFilter.
    LblSVTools->installEventFilter(this);
    herramientas->addWidget(LblSVTools, 0, Qt::AlignHCenter);
    BtnBorrar = Boton("BtnBorrar", QStringLiteral("Borrar"), SVTools);
    herramientas->addWidget(BtnBorrar);
    herramientas->addStretch();
    cuerpo->addWidget(SVTools);
    // Has to follow the creation of BtnBorrar, whose visibility is the whole open or closed state
    // of the strip.
    AbrirSVTools(false);

    PnAgregar = Nombrado<QWidget>("PnAgregar", this);
    auto* panel = new QVBoxLayout(PnAgregar);
    auto* fechas = new QFormLayout;
    DtpInicio = Nombrado<QDateEdit>("DtpInicio", PnAgregar);
    DtpFinal = Nombrado<QDateEdit>("DtpFinal", PnAgregar);
    for (QDateEdit* d : {DtpInicio, DtpFinal}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    fechas->addRow(QStringLiteral("Fecha Inicio:"), DtpInicio);
    fechas->addRow(QStringLiteral("Fecha Final:"), DtpFinal);
    panel->addLayout(fechas);
    // A caption, a box and a button on one row.
    const auto fila = [this, panel](const QString& texto, const char* caja, QLineEdit*& edit,
                                    QPushButton* accion) {
        auto* l = new QHBoxLayout;
        l->addWidget(new QLabel(texto, PnAgregar));
        edit = Nombrado<QLineEdit>(caja, PnAgregar);
        l->addWidget(edit);
        l->addWidget(accion);
        panel->addLayout(l);
    };
    // The button is created before the row because `fila` takes it by value, while the edit box is
    // passed by reference and created inside, which is what sets the member Edit7. Edit1 and
    // BtnAgregarProducto below depend on the same order.
    BtnBuscar = Boton("BtnBuscar", QStringLiteral("Buscar"), PnAgregar);
    fila(QStringLiteral("Código"), "Edit7", Edit7, BtnBuscar);
    Label24 = EtiquetaDato("Label24", {}, PnAgregar);
    panel->addWidget(Label24);
    BtnAgregarProducto = Boton("BtnAgregarProducto", QStringLiteral("Agregar"), PnAgregar);
    fila(QStringLiteral("Cantidad"), "Edit1", Edit1, BtnAgregarProducto);
    StringGrid1 =
        tabla("StringGrid1",
              {QString(), QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Cantidad")},
              PnAgregar);
    // One width per column of StringGrid1. The array and the loop's limit must follow the title
    // list if a column is added.
    const int anchos[] = {10, 40, 180, 40};
    for (int c = 0; c < 4; ++c)
        StringGrid1->setColumnWidth(c, anchos[c]);
    StringGrid1->verticalHeader()->setDefaultSectionSize(15);
    panel->addWidget(StringGrid1, 1);
    BtnLimpiar = Boton("BtnLimpiar", QStringLiteral("Limpiar"), PnAgregar);
    panel->addWidget(BtnLimpiar);
    auto* datos = new QFormLayout;
    Edit2 = Nombrado<QLineEdit>("Edit2", PnAgregar);
    Edit2->setToolTip(
        QStringLiteral("(Oferta por cantidad de productos, dejar en blanco para cantidad x productos)"));
    Edit3 = Nombrado<QLineEdit>("Edit3", PnAgregar);
    Edit4 = Nombrado<QLineEdit>("Edit4", PnAgregar);
    datos->addRow(QStringLiteral("Cantidad General"), Edit2);
    datos->addRow(
        new QLabel(QStringLiteral("(Oferta por cantidad de productos, dejar en blanco para cantidad x "
                                  "productos)"),
                   PnAgregar));
    datos->addRow(QStringLiteral("Descuento $"), Edit3);
    datos->addRow(QStringLiteral("Prioridad"), Edit4);
    panel->addLayout(datos);
    BtnGuardar = Boton("BtnGuardar", QStringLiteral("Guardar"), PnAgregar);
    panel->addWidget(BtnGuardar);
    // Each box is tied to the button that later passes itself to CajasCifrasValidas: Edit1 to
    // BtnAgregarProducto, the other three to BtnGuardar. A new figure box needs the same pairing
    // to be checked along with the right action. The flag is true for Edit2 alone, the box whose
    // tooltip lets it stay blank.
    MarcarCajaCifra(Edit1, QStringLiteral("Cantidad"), TTipoCifra::CantidadMayorACero, false,
                    BtnAgregarProducto);
    MarcarCajaCifra(Edit2, QStringLiteral("Cantidad General"), TTipoCifra::CantidadMayorACero, true,
                    BtnGuardar);
    MarcarCajaCifra(Edit3, QStringLiteral("Descuento $"), TTipoCifra::MonedaMayorACero, false, BtnGuardar);
    MarcarCajaCifra(Edit4, QStringLiteral("Prioridad"), TTipoCifra::Entero, false, BtnGuardar);
    PnAgregar->setMinimumWidth(340);
    cuerpo->addWidget(PnAgregar);
    raiz->addLayout(cuerpo, 1);

    connect(BtnAgregar, &QPushButton::clicked, this, [this] { BtnAgregarClick(); });
    connect(BtnBorrar, &QPushButton::clicked, this, [this] { BorrarClick(); });
    connect(BtnBuscar, &QPushButton::clicked, this, [this] { BuscarProducto(); });
    connect(BtnAgregarProducto, &QPushButton::clicked, this, [this] { AgregarProducto(); });
    connect(BtnLimpiar, &QPushButton::clicked, this, [this] { LimpiarProductos(); });
    connect(BtnGuardar, &QPushButton::clicked, this, [this] { GuardarClick(); });
    connect(Edit7, &QLineEdit::returnPressed, this, [this] { Edit7Enter(); });
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { AgregarProducto(); });
    // Fires for a move between cells of one row as well, so the details are then read again for
    // the same offer.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this] { cargarDetalles(); });
    ColorearEnfoques(this);
}

// F4 opens the picker only when no modifier is held, so Ctrl+F4 and Alt+F4 still reach the base
// class and keep their usual window meaning.
void TFrmOfertas::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_F4 && ev->modifiers() == Qt::NoModifier) {
        BuscarProducto();
        return;
    }
    TFrmModulo::keyPressEvent(ev);
}

bool TFrmOfertas::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == LblSVTools && ev->type() == QEvent::MouseButtonRelease) {
        AbrirSVTools(!SVToolsAbierto());
        // Returning true ends the event here; other events of the label, such as the press, go on
        // to the base class.
        return true;
    }
    return TFrmModulo::eventFilter(obj, ev);
}

// isHidden tells whether the button itself was hidden, whereas isVisible would also be false while
// the whole window is not on screen, and the strip would then look closed.
bool TFrmOfertas::SVToolsAbierto() const {
    return !BtnBorrar->isHidden();
}

void TFrmOfertas::AbrirSVTools(bool abrir) {
    BtnBorrar->setVisible(abrir);
}

void TFrmOfertas::AbrirOfertas(qint64 id) {
    // Without the blocker, filling the table and setting its current cell would run cargarDetalles
    // in between. It lasts to the end of the function, which is why the details are loaded by an
    // explicit call on the last line.
    const QSignalBlocker sinDetalles(DBGrid1);
    DBGrid1->setRowCount(0);
    // Offers still in force or to come.
    int actual = -1;
    for (const TOfertaVigente& o : OfertasVigentes(principal, platform::Clock::now())) {
        const int fila = DBGrid1->rowCount();
        DBGrid1->insertRow(fila);
        const auto celda = [&](int col, const QString& t) {
            auto* item = new QTableWidgetItem(t);
            // The offer's Id travels in the cells and is not shown; OfertaActual reads it back
            // from column 0, so that column must keep it.
            item->setData(Qt::UserRole, o.Id);
            DBGrid1->setItem(fila, col, item);
        };
        celda(0, o.FechaInicio.toString(QStringLiteral("dd/MM/yyyy")));
        celda(1, o.FechaFinal.toString(QStringLiteral("dd/MM/yyyy")));
        celda(2, numeroTexto(o.Descuento));
        celda(3, numeroTexto(o.Cantidad));
        celda(4, QString::number(o.Prioridad));
        if (o.Id == id)
            actual = fila;
    }
    // If the wanted offer was the third one read, `actual` is 2 and that row becomes current. When
    // it is not listed `actual` stays -1 and the first row is taken. An empty list gets no current
    // cell.
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentCell(actual >= 0 ? actual : 0, 0);
    cargarDetalles();
}

qint64 TFrmOfertas::OfertaActual() const {
    // With no current row currentRow() is -1 and item() gives null, which becomes the Id 0 the
    // callers test for.
    const QTableWidgetItem* item = DBGrid1->item(DBGrid1->currentRow(), 0);
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

void TFrmOfertas::cargarDetalles() {
    // Cleared before the Id is tested, so an empty offer list also leaves the details empty.
    DBGrid2->setRowCount(0);
    const qint64 id = OfertaActual();
    if (id == 0)
        return;
    for (const TProductoOferta& p : ProductosOferta(principal, id)) {
        const int fila = DBGrid2->rowCount();
        DBGrid2->insertRow(fila);
        DBGrid2->setItem(fila, 0, new QTableWidgetItem(QString::number(p.Producto)));
        DBGrid2->setItem(fila, 1, new QTableWidgetItem(p.Nombre));
        DBGrid2->setItem(fila, 2, new QTableWidgetItem(numeroTexto(p.Cantidad)));
    }
}

void TFrmOfertas::BtnAgregarClick() {
    PnAgregar->show();
    Edit7->setFocus();
}

void TFrmOfertas::BuscarProducto() {
    if (!FrmBuscaProductos)
        return;
    // Set at each opening because the picker is shared between windows, and another one may have
    // left its own code there.
    FrmBuscaProductos->ventana = kCallerOfertas;
    FrmBuscaProductos->Mostrar();
}

void TFrmOfertas::Edit7Enter() {
    if (Edit7->text().trimmed().isEmpty()) {
        BuscarProducto();
        return;
    }
    const auto producto = BuscaProductoOferta(principal, Edit7->text());
    if (!producto) {
        // The wrong code stays selected, so the next keystroke replaces it.
        dialogs().message(QStringLiteral("No existe el producto"));
        Edit7->setFocus();
        Edit7->selectAll();
        return;
    }
    // Only the name is shown here. The Id found is not kept, and AgregarProducto looks the code up
    // again, since the box may be edited in the meantime.
    Label24->setText(producto->second);
    Edit1->setFocus();
}

void TFrmOfertas::AgregarProducto() {
    if (!CajasCifrasValidas(this, BtnAgregarProducto))
        return;
    const auto producto = BuscaProductoOferta(principal, Edit7->text());
    if (!producto) {
        dialogs().message(QStringLiteral("No existe el producto"));
        Edit7->setFocus();
        Edit7->selectAll();
        return;
    }
    // The quantity is kept as the trimmed text of the box, not as a number; GuardaOferta receives
    // it that way.
    productos_.push_back({producto->first, producto->second, Edit1->text().trimmed()});
    // The list's last row is the empty one the next product fills.
    const int fila = StringGrid1->rowCount() - 1;
    // With nothing captured the grid has one row, so `fila` is 0; row 1 is then inserted and waits
    // for the second product. StringGrid1 thus keeps one row more than `productos_`, and both must
    // change together.
    StringGrid1->setItem(fila, 1, new QTableWidgetItem(QString::number(producto->first)));
    StringGrid1->setItem(fila, 2, new QTableWidgetItem(producto->second));
    StringGrid1->setItem(fila, 3, new QTableWidgetItem(productos_.back().Cantidad));
    StringGrid1->insertRow(fila + 1);
    StringGrid1->setCurrentCell(fila + 1, 1);
    Edit7->clear();
    Edit1->clear();
    Label24->clear();
    Edit7->setFocus();
}

void TFrmOfertas::LimpiarProductos() {
    productos_.clear();
    // Going through 0 rows drops the old cells; setting 1 directly would keep the first row's
    // contents. The one row left is the empty one AgregarProducto expects, as without it `fila`
    // would be -1.
    StringGrid1->setRowCount(0);
    StringGrid1->setRowCount(1);
}

void TFrmOfertas::limpiarCaptura() {
    LimpiarProductos();
    for (QLineEdit* e : {Edit2, Edit3, Edit4})
        e->clear();
    DtpInicio->setDate(platform::Clock::today());
    DtpFinal->setDate(platform::Clock::today());
}

// Saves the captured offer. A refusal comes back as text in `Error` and a database failure as
// DbError; after a refusal the panel stays open with everything typed, so the user can correct it
// and try again.
void TFrmOfertas::GuardarClick() {
    if (!CajasCifrasValidas(this, BtnGuardar))
        return;
    TCapturaOferta o;
    o.FechaInicio = DtpInicio->date();
    o.FechaFinal = DtpFinal->date();
    o.Descuento = Edit3->text();
    o.CantidadGeneral = Edit2->text();
    o.Prioridad = Edit4->text();
    o.Productos = productos_;
    try {
        const TOfertaGuardada g = GuardaOferta(principal, o);
        if (!g.Error.isEmpty()) {
            dialogs().message(g.Error, platform::ui::Icon::Error);
            return;
        }
        PnAgregar->hide();
        limpiarCaptura();
        // Reads the list again with the new offer's Id, which makes it current if it is listed.
        AbrirOfertas(g.Id);
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

void TFrmOfertas::BorrarClick() {
    // The strip closes first, whatever the user then answers.
    AbrirSVTools(false);
    const qint64 id = OfertaActual();
    if (id == 0 || !dialogs().ask(QStringLiteral("Estas seguro de querer borrar la oferta?")))
        return;
    try {
        BorraOferta(principal, id);
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    // Reached after a failed delete too, so the list shows what is really stored.
    AbrirOfertas();
}

/*
 * Puts four windows over the data of TMateriales: a category editor, a search window, a catalogue
 * with list and card, and the assignment of materials to a product. The search window hands the
 * picked Id and name to a callback and closes if that returns true; the catalogue uses this to
 * jump to a row, the assignment to add a line to a bill. In the catalogue, editando_ blocks
 * movement and card refresh, so it has to be cleared before a reload. In the assignment, a sealed
 * product locks the actions, the grid and the model together.
 */
#include "products/FrmMateriales.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "products/FrmBuscaProductos.h"
#include "shell/CajasCifras.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/ListasVentana.h"
#include "shell/ModeloFilas.h"
#include "shell/RejillaCatalogo.h"
#include "shell/RejillaFilas.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using platform::db::DbError;

// A QPointer turns null by itself when the dialog is destroyed, so it has to be tested before use.
QPointer<TFrmCategMateriales> FrmCategMateriales;

namespace {

// Shared end of the catch blocks that answer something the user did: the text goes to the log and
// to the screen. Combo fills in the constructors log only, so a window can still open without its
// categories.
void materialesError(const DbError& e) {
    platform::logWarning(QStringLiteral("Materiales"), e.message());
    platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
}

// Read-only list for the search window and the catalogue. Single selection of whole rows lets
// callers take currentIndex().row() as the chosen record. The model is set here, so
// selectionModel() is already the final one when the caller connects to it.
QTableView* materialesLista(const char* nombre, QWidget* padre, QAbstractItemModel* modelo) {
    auto* g = Nombrado<QTableView>(nombre, padre);
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The toolbar creates the action and owns it; the caller only keeps the pointer.
QAction* materialesAccion(QToolBar* barra, const char* nombre, const QString& texto) {
    QAction* a = barra->addAction(texto);
    a->setObjectName(QString::fromLatin1(nombre));
    return a;
}

} // namespace

// ---- Categories.

TFrmCategMateriales::TFrmCategMateriales(TContexto& p, QWidget* parent) : QDialog(parent), principal_(p) {
    setObjectName(QStringLiteral("FrmCategMateriales"));
    setWindowTitle(QStringLiteral("Categorías Materiales"));
    setMinimumSize(375, 320);
    auto* lay = new QVBoxLayout(this);
    // Enter belongs to the grid: it stores the row and never presses a button.
    auto* botones = new QHBoxLayout;
    // Each tuple carries the address of a button member, and *boton = fills that member while the
    // same expression adds the button to the layout. The literals decay to const char*, so both
    // tuples have one type, as the braced list requires.
    for (auto [boton, nombre, texto] :
         {std::tuple{&BtnAgregar, "BtnAgregar", "Agregar"}, std::tuple{&BtnBorrar, "BtnBorrar", "Borrar"}})
        botones->addWidget(*boton = BotonSinDefecto(nombre, QString::fromLatin1(texto), this));
    botones->addStretch();
    lay->addLayout(botones);
    DBGrid1 = Nombrado<TRejillaCatalogo>(
        "DBGrid1", this,
        QList<TColumnaCatalogo>{{QStringLiteral("Categoria"), QStringLiteral("Categoría"), 0, 255}},
        TRejillaCatalogo::Guardar([this](const QVariantMap& f) {
            // A row that carries no id yields 0 here, because a missing key gives an invalid
            // QVariant and toLongLong() turns that into 0.
            return TMateriales::GuardarCategoria(principal_, f.value(QStringLiteral("id")).toLongLong(),
                                                 f.value(QStringLiteral("categoria")).toString());
        }));
    lay->addWidget(DBGrid1, 1);
    connect(BtnAgregar, &QPushButton::clicked, DBGrid1, &TRejillaCatalogo::Agregar);
    // Materials keep the number of a deleted category.
    connect(BtnBorrar, &QPushButton::clicked, this, [this] {
        DBGrid1->BorrarFilaActual({QStringLiteral("Estas seguro de querer borrar la categoría???"),
                                   QString(),
                                   {},
                                   [this](qint64 Id) {
                                       // True is returned only after the deletion went through; a
                                       // DbError leaves the lambda as an exception and is not
                                       // turned into false.
                                       TMateriales::BorrarCategoria(principal_, Id);
                                       return true;
                                   }});
    });
    AgregarBotonCerrar(this);
}

// The rows are read when the dialog is shown, not when it is built, so a dialog that is kept and
// shown again picks up categories changed in between.
void TFrmCategMateriales::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    ConMensajeDeError(
        [this] { DBGrid1->Cargar([this] { return TMateriales::FilasCategorias(principal_); }); });
}

// ---- Search.

TFrmBuscaMateriales::TFrmBuscaMateriales(TContexto& p, int ventana,
                                         std::function<bool(qint64, const QString&)> elegir, QWidget* parent)
    : QDialog(parent), Ventana(ventana), principal(p), elegir_(std::move(elegir)) {
    setObjectName(QStringLiteral("FrmBuscaMateriales"));
    setWindowTitle(QStringLiteral("Buscar Materiales"));
    // close() also destroys the window, so callers create a new one for each search and keep no
    // pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(760, 420);
    auto* lay = new QVBoxLayout(this);
    auto* filtros = new QHBoxLayout;
    Edit1 = Nombrado<QLineEdit>("Edit1", this);
    Edit2 = Nombrado<QLineEdit>("Edit2", this);
    LstCategorias = Nombrado<QComboBox>("LstCategorias", this);
    // The casts give the three pairs one common type, which the braced list needs. The loop also
    // installs the event filter on each box, so the arrow keys can move between them.
    for (auto [titulo, w] : {std::pair{QStringLiteral("Nombre"), static_cast<QWidget*>(Edit1)},
                             std::pair{QStringLiteral("Código"), static_cast<QWidget*>(Edit2)},
                             std::pair{QStringLiteral("Categoría"), static_cast<QWidget*>(LstCategorias)}}) {
        auto* f = new QFormLayout;
        f->setRowWrapPolicy(QFormLayout::WrapAllRows);
        f->addRow(titulo, w);
        filtros->addLayout(f, 1);
        w->installEventFilter(this);
    }
    lay->addLayout(filtros);
    QMateriales =
        new TModeloFilas({{QStringLiteral("Id"), QStringLiteral("Código")},
                          {QStringLiteral("Nombre"), QStringLiteral("Material")},
                          {QStringLiteral("CategoriaCategorias"), QStringLiteral("Categoría")},
                          {QStringLiteral("Costo"), QStringLiteral("Precio"), TModeloFilas::Formato::Moneda},
                          {QStringLiteral("CodigoDeBarras"), QStringLiteral("Código de Barras")},
                          {QStringLiteral("CodigoInterno")},
                          {QStringLiteral("CampoExtra1")},
                          {QStringLiteral("CampoExtra2")},
                          {QStringLiteral("CampoExtra3")}},
                         this);
    DBGrid1 = materialesLista("DBGrid1", this, QMateriales);
    // The grid shares the filter with the boxes, but there it serves Enter, which picks the row.
    DBGrid1->installEventFilter(this);
    lay->addWidget(DBGrid1, 1);
    AgregarBotonCerrar(this);
    // Without categories the search by name or code still works, so a failure here is logged and
    // the window opens anyway.
    try {
        LlenaCombo(LstCategorias, TMateriales::Categorias(principal), QStringLiteral("--"));
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("Materiales"), e.message());
    }
    // Connected after the combo is filled, so filling it starts no search. Name and category
    // search again at every change, while the code waits for Enter.
    connect(Edit1, &QLineEdit::textChanged, this, &TFrmBuscaMateriales::BuscarNombre);
    connect(LstCategorias, &QComboBox::currentIndexChanged, this, &TFrmBuscaMateriales::BuscarNombre);
    connect(Edit2, &QLineEdit::returnPressed, this, &TFrmBuscaMateriales::BuscarCodigo);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFrmBuscaMateriales::Elegir);
    ColorearEnfoques(this);
}

// Common to both searches: reads through the given function and makes the first row current, so
// that Enter in the grid has a material to pick without any selecting. When nothing is found no
// row is made current.
void TFrmBuscaMateriales::cargar(const std::function<QList<QSqlRecord>()>& leer) {
    try {
        QMateriales->Cargar(leer);
    } catch (const DbError& e) {
        materialesError(e);
    }
    if (QMateriales->rowCount() > 0)
        DBGrid1->setCurrentIndex(QMateriales->index(0, 0));
}

// Combines the name typed so far with the chosen category. The code box is emptied first, because
// the code is a separate search and its old text would not match the rows shown.
void TFrmBuscaMateriales::BuscarNombre() {
    {
        const QSignalBlocker b(Edit2);
        Edit2->clear();
    }
    cargar([this] { return TMateriales::FilasBuscar(principal, Edit1->text(), IdCombo(LstCategorias)); });
}

void TFrmBuscaMateriales::BuscarCodigo() {
    cargar([this] { return TMateriales::FilasBuscarCodigo(principal, Edit2->text()); });
    // The code stays selected, so the next one typed or scanned replaces it instead of being
    // appended.
    Edit2->selectAll();
}

// Reached by double click and by Enter in the grid. The window closes only if the callback accepts
// the material; on false it stays open for another choice. Without a current row, row() is -1 and
// nothing happens.
void TFrmBuscaMateriales::Elegir() {
    const int fila = DBGrid1->currentIndex().row();
    if (fila < 0)
        return;
    if (elegir_(QMateriales->valor(fila, QStringLiteral("Id")).toLongLong(),
                QMateriales->valor(fila, QStringLiteral("Nombre")).toString()))
        close();
}

// Returning true swallows the key, false lets the widget handle it. Right goes Edit1, Edit2,
// LstCategorias and Left goes back; at either end there is no destination and the key keeps its
// usual effect. Enter in Edit2 also passes through, which is what lets returnPressed fire.
bool TFrmBuscaMateriales::eventFilter(QObject* o, QEvent* ev) {
    if (ev->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, ev);
    const int k = static_cast<QKeyEvent*>(ev)->key();
    if (o == DBGrid1) {
        if (k != Qt::Key_Return && k != Qt::Key_Enter)
            return false;
        Elegir();
        // Swallowed, so the same Enter does not travel on to the dialog and its buttons.
        return true;
    }
    QWidget* destino = nullptr;
    // Down jumps from the text boxes to the results; in the combo it is left alone, since there it
    // changes the category.
    if (k == Qt::Key_Down && o != LstCategorias)
        destino = DBGrid1;
    else if (k == Qt::Key_Right)
        destino = o == Edit1 ? static_cast<QWidget*>(Edit2) : (o == Edit2 ? LstCategorias : nullptr);
    else if (k == Qt::Key_Left)
        destino = o == LstCategorias ? static_cast<QWidget*>(Edit2) : (o == Edit2 ? Edit1 : nullptr);
    if (!destino)
        return false;
    destino->setFocus();
    return true;
}

// ---- Catalogue.

TFrmCatMateriales::TFrmCatMateriales(TContexto& p) : TFrmModulo(p) {
    setObjectName(QStringLiteral("FrmCatMateriales"));
    setWindowTitle(QStringLiteral("Catálogo de Materiales"));
    setMinimumSize(800, 500);
    auto* lay = new QVBoxLayout(this);
    auto* barra = Nombrado<QToolBar>("ToolBar1", this);
    AcInicio = materialesAccion(barra, "AcInicio", QStringLiteral("Inicio"));
    AcAnterior = materialesAccion(barra, "AcAnterior", QStringLiteral("Anterior"));
    AcSiguiente = materialesAccion(barra, "AcSiguiente", QStringLiteral("Siguiente"));
    AcFinal = materialesAccion(barra, "AcFinal", QStringLiteral("Final"));
    barra->addSeparator();
    AcAgregar = materialesAccion(barra, "AcAgregar", QStringLiteral("Agregar"));
    AcModificar = materialesAccion(barra, "AcModificar", QStringLiteral("Modificar"));
    AcBorrar = materialesAccion(barra, "AcBorrar", QStringLiteral("Borrar"));
    AcBuscar = materialesAccion(barra, "AcBuscar", QStringLiteral("Buscar"));
    AcBuscar->setShortcut(Qt::Key_F4);
    // This context makes the shortcut work only while the focus is inside a widget that holds the
    // action. The toolbar alone would not cover the list or the card, so the action is added to
    // the form as well.
    AcBuscar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(AcBuscar);
    AcAceptar = materialesAccion(barra, "AcAceptar", QStringLiteral("Aceptar"));
    AcCancelar = materialesAccion(barra, "AcCancelar", QStringLiteral("Cancelar"));
    lay->addWidget(barra);

    auto* cuerpo = new QHBoxLayout;
    PageControl1 = Nombrado<QTabWidget>("PageControl1", this);
    QMateriales = new TModeloFilas({{QStringLiteral("Id")},
                                    {QStringLiteral("Nombre")},
                                    {QStringLiteral("Costo"), QString(), TModeloFilas::Formato::Moneda},
                                    {QStringLiteral("CodigoInterno"), QStringLiteral("Codigo Interno")},
                                    {QStringLiteral("CodigoDeBarras"), QStringLiteral("Codigo De Barras")},
                                    {QStringLiteral("CampoExtra1"), QStringLiteral("Campo Extra 1")},
                                    {QStringLiteral("CampoExtra2"), QStringLiteral("Campo Extra 2")},
                                    {QStringLiteral("CampoExtra3"), QStringLiteral("Campo Extra 3")}},
                                   this);
    DBGrid1 = materialesLista("DBGrid1", PageControl1, QMateriales);
    // The name gives way; the Id, internal code and barcode read whole.
    RepartirAncho(DBGrid1, 1, {0, 3, 4});
    PageControl1->addTab(DBGrid1, QStringLiteral("Listado General"));
    auto* ficha = Nombrado<QWidget>("TabFicha", PageControl1);
    auto* f = new QFormLayout(ficha);
    const auto caja = [ficha](const char* nombre) {
        auto* e = Nombrado<QLineEdit>(nombre, ficha);
        e->setMaxLength(255);
        return e;
    };
    TxtNombre = caja("TxtNombre");
    TxtId = caja("TxtId");
    // The Id is display only, but saving a modified material reads it back from this box, so it
    // has to keep the Id of the material being edited.
    TxtId->setReadOnly(true);
    CmbCategoria = Nombrado<QComboBox>("CmbCategoria", ficha);
    TxtCosto = caja("TxtCosto");
    // At most two decimals, from 0 to 1e12. The validator only limits typing; AcAceptarExecute
    // checks the amount again.
    TxtCosto->setValidator(new QDoubleValidator(0, 1e12, 2, TxtCosto));
    TxtCodigoDeBarras = caja("TxtCodigoDeBarras");
    TxtCodigoInterno = caja("TxtCodigoInterno");
    TxtCampoExtra1 = caja("TxtCampoExtra1");
    TxtCampoExtra2 = caja("TxtCampoExtra2");
    TxtCampoExtra3 = caja("TxtCampoExtra3");
    ImgModo = Etiqueta("ImgModo", QString(), ficha);
    f->addRow(ImgModo);
    f->addRow(QStringLiteral("Nombre"), TxtNombre);
    f->addRow(QStringLiteral("Id"), TxtId);
    f->addRow(QStringLiteral("Categoría"), CmbCategoria);
    f->addRow(QStringLiteral("Costo"), TxtCosto);
    f->addRow(QStringLiteral("Código de Barras"), TxtCodigoDeBarras);
    f->addRow(QStringLiteral("Código Interno"), TxtCodigoInterno);
    f->addRow(QStringLiteral("Campo Extra 1"), TxtCampoExtra1);
    f->addRow(QStringLiteral("Campo Extra 2"), TxtCampoExtra2);
    f->addRow(QStringLiteral("Campo Extra 3"), TxtCampoExtra3);
    PageControl1->addTab(ficha, QStringLiteral("Ficha Individual"));
    cuerpo->addWidget(PageControl1, 1);
    // Starts with nothing but a stretch; AgregarAccionPanel puts buttons above it.
    panel_ = Nombrado<QWidget>("PnlDerecho", this);
    auto* pd = new QVBoxLayout(panel_);
    pd->addStretch(1);
    cuerpo->addWidget(panel_);
    lay->addLayout(cuerpo, 1);
    ColorearEnfoques(ficha);

    connect(AcInicio, &QAction::triggered, this, [this] { Mover(0); });
    // No range check is needed in these handlers: Mover clamps the row, and a grid without a
    // current row gives -1 here.
    connect(AcAnterior, &QAction::triggered, this, [this] { Mover(DBGrid1->currentIndex().row() - 1); });
    connect(AcSiguiente, &QAction::triggered, this, [this] { Mover(DBGrid1->currentIndex().row() + 1); });
    connect(AcFinal, &QAction::triggered, this, [this] { Mover(QMateriales->rowCount() - 1); });
    connect(AcAgregar, &QAction::triggered, this, &TFrmCatMateriales::AcAgregarExecute);
    connect(AcModificar, &QAction::triggered, this, &TFrmCatMateriales::AcModificarExecute);
    connect(AcBorrar, &QAction::triggered, this, &TFrmCatMateriales::AcBorrarExecute);
    connect(AcBuscar, &QAction::triggered, this, &TFrmCatMateriales::AcBuscarExecute);
    connect(AcAceptar, &QAction::triggered, this, &TFrmCatMateriales::AcAceptarExecute);
    connect(AcCancelar, &QAction::triggered, this, &TFrmCatMateriales::AcCancelarExecute);
    // Keeps the card in step when the user moves in the list with mouse or keys. It needs the
    // selection model that belongs to QMateriales, so it comes after setModel.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrmCatMateriales::mostrarFicha);
    try {
        LlenaCombo(CmbCategoria, TMateriales::Categorias(principal));
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("Materiales"), e.message());
    }
    // No row is expected under Id 0, so this falls back to the first one. It runs once the combo
    // is filled, because showing the card selects the category in it.
    cargar(0);
    modoEdicion(false, false);
    Mostrar(true);
}

// Mirrors a menu action as a button in the right-hand panel; a null action is ignored. The button
// triggers the action itself, so both ways run the same code.
void TFrmCatMateriales::AgregarAccionPanel(QAction* accion) {
    if (!accion)
        return;
    auto* b = BotonSinDefecto("BtnCategorias", accion->text(), panel_);
    connect(b, &QPushButton::clicked, accion, &QAction::trigger);
    // Only a user who may open the categories from the menu sees the button working.
    b->setEnabled(accion->isEnabled());
    connect(accion, &QAction::enabledChanged, b, &QWidget::setEnabled);
    // Position 0 keeps the button above the stretch; a later one goes on top of the earlier ones.
    static_cast<QVBoxLayout*>(panel_->layout())->insertWidget(0, b);
}

// Reads the list again and returns to the material with the given Id, or to the first row if it is
// not listed. Call it only outside editing, since Mover does nothing while editando_ is set.
void TFrmCatMateriales::cargar(qint64 actual) {
    try {
        QMateriales->Cargar([this] { return TMateriales::Filas(principal); });
    } catch (const DbError& e) {
        materialesError(e);
    }
    const int fila = QMateriales->Buscar(QStringLiteral("Id"), actual);
    Mover(fila >= 0 ? fila : 0);
}

// Single way to change row from code. With 5 rows, Anterior on row 0 asks for -1 and gets 0, and
// Siguiente on row 4 asks for 5 and gets 4. The empty list has to leave first, because std::clamp
// with an upper bound of -1 below 0 is undefined.
void TFrmCatMateriales::Mover(int fila) {
    if (editando_ || QMateriales->rowCount() == 0)
        return;
    fila = std::clamp(fila, 0, QMateriales->rowCount() - 1);
    DBGrid1->setCurrentIndex(QMateriales->index(fila, 0));
    // Called directly as well, because currentRowChanged stays silent when the row is already the
    // current one.
    mostrarFicha();
}

// False means that the Id is not in the list as last read, for example a material stored elsewhere
// since then; the search window stays open in that case.
bool TFrmCatMateriales::IrA(qint64 Id) {
    const int fila = QMateriales->Buscar(QStringLiteral("Id"), Id);
    if (fila < 0)
        return false;
    Mover(fila);
    return true;
}

// Fills the card from the row already in the list, without a new query. It leaves at once during
// editing, so clicking another row in the list does not overwrite what is being typed. Without a
// current row the Id and cost boxes are left blank instead of showing 0 and 0.00.
void TFrmCatMateriales::mostrarFicha() {
    if (editando_)
        return;
    const int fila = DBGrid1->currentIndex().row();
    const TMaterial m = fila >= 0 ? TMateriales::Leer(QMateriales->fila(fila)) : TMaterial{};
    TxtNombre->setText(m.Nombre);
    TxtId->setText(fila >= 0 ? QString::number(m.Id) : QString());
    // A material without a category, or whose category is no longer in the combo, shows an empty
    // choice instead of the one left by the previous row.
    if (!SeleccionaIdCombo(CmbCategoria, m.Categoria.toLongLong()))
        CmbCategoria->setCurrentIndex(-1);
    // Two fixed decimals: a cost of 12.5 reads 12.50.
    TxtCosto->setText(fila >= 0 ? QString::number(m.Costo, 'f', 2) : QString());
    TxtCodigoDeBarras->setText(m.CodigoDeBarras);
    TxtCodigoInterno->setText(m.CodigoInterno);
    TxtCampoExtra1->setText(m.CampoExtra1);
    TxtCampoExtra2->setText(m.CampoExtra2);
    TxtCampoExtra3->setText(m.CampoExtra3);
}

// Switches the card between consulting, adding and modifying: the state, the boxes, the mode label
// and the accept and cancel actions change together. TxtId is not among the boxes because it is
// never typed. nuevo only matters while editando is true.
void TFrmCatMateriales::modoEdicion(bool editando, bool nuevo) {
    editando_ = editando;
    nuevo_ = nuevo;
    for (QWidget* w : {static_cast<QWidget*>(TxtNombre), static_cast<QWidget*>(CmbCategoria),
                       static_cast<QWidget*>(TxtCosto), static_cast<QWidget*>(TxtCodigoDeBarras),
                       static_cast<QWidget*>(TxtCodigoInterno), static_cast<QWidget*>(TxtCampoExtra1),
                       static_cast<QWidget*>(TxtCampoExtra2), static_cast<QWidget*>(TxtCampoExtra3)})
        w->setEnabled(editando);
    ImgModo->setText(!editando ? QStringLiteral("Consultando")
                     : nuevo   ? QStringLiteral("Agregando")
                               : QStringLiteral("Modificando"));
    AcAceptar->setEnabled(editando);
    AcCancelar->setEnabled(editando);
}

void TFrmCatMateriales::AcAgregarExecute() {
    if (editando_)
        return;
    // Remembered so that accepting or cancelling returns to the tab the user came from.
    TabActual = PageControl1->currentIndex();
    PageControl1->setCurrentIndex(1);
    // Before the boxes are cleared and focused: a disabled box cannot take the focus, and from
    // here on mostrarFicha leaves the card alone.
    modoEdicion(true, true);
    for (QLineEdit* e : {TxtNombre, TxtId, TxtCosto, TxtCodigoDeBarras, TxtCodigoInterno, TxtCampoExtra1,
                         TxtCampoExtra2, TxtCampoExtra3})
        e->clear();
    CmbCategoria->setCurrentIndex(-1);
    TxtNombre->setFocus();
}

// The card already shows the current row, so unlocking it is enough; without a current row there
// is nothing to modify.
void TFrmCatMateriales::AcModificarExecute() {
    if (editando_ || !DBGrid1->currentIndex().isValid())
        return;
    TabActual = PageControl1->currentIndex();
    PageControl1->setCurrentIndex(1);
    modoEdicion(true, false);
    TxtNombre->setFocus();
}

// Checks the cost, gathers the card into a TMaterial and stores it. Only after success does
// editing end and the list get read again, placed on the Id that Guardar returned, so a new
// material becomes the current row.
void TFrmCatMateriales::AcAceptarExecute() {
    if (!editando_)
        return;
    // The validator lets unfinished input stand in the box, so the amount is checked before
    // anything is stored.
    if (!CajasCifrasValidas({{TxtCosto, QStringLiteral("Costo"), TTipoCifra::Importe, true}}))
        return;
    TMaterial m;
    // Id 0 stands for a new material. For an existing one it comes from the card and not from the
    // grid, whose current row may have changed during editing.
    m.Id = nuevo_ ? 0 : LeeEnteroCaja(TxtId->text()).value_or(0);
    m.Nombre = TxtNombre->text();
    // No choice is passed as an invalid QVariant, which stays distinct from any category number.
    m.Categoria = CmbCategoria->currentIndex() >= 0 ? QVariant(IdCombo(CmbCategoria)) : QVariant();
    // A cost box that passed the check but holds no amount is stored as 0.
    m.Costo = LeeCifraCaja(TxtCosto->text(), {}, TTipoCifra::Importe, true).Cantidad.value_or(0);
    m.CodigoDeBarras = TxtCodigoDeBarras->text();
    m.CodigoInterno = TxtCodigoInterno->text();
    m.CampoExtra1 = TxtCampoExtra1->text();
    m.CampoExtra2 = TxtCampoExtra2->text();
    m.CampoExtra3 = TxtCampoExtra3->text();
    try {
        m.Id = TMateriales::Guardar(principal, m);
    } catch (const DbError& e) {
        // The card stays in edit, so nothing typed is lost.
        materialesError(e);
        return;
    }
    // Editing has to end before cargar, or Mover would refuse to go to the stored material.
    modoEdicion(false, false);
    cargar(m.Id);
    PageControl1->setCurrentIndex(TabActual);
}

void TFrmCatMateriales::AcCancelarExecute() {
    if (!editando_)
        return;
    // Cleared first, since mostrarFicha does nothing while editing. The typed text is then
    // replaced by the row that is current now.
    modoEdicion(false, false);
    mostrarFicha();
    PageControl1->setCurrentIndex(TabActual);
}

void TFrmCatMateriales::AcBorrarExecute() {
    const int fila = DBGrid1->currentIndex().row();
    // The question comes last, so it is asked only when there is a row to delete and no edit under
    // way.
    if (editando_ || fila < 0 ||
        !platform::ui::dialogs().ask(QStringLiteral("Estas seguro de querer eliminar este material?")))
        return;
    try {
        TMateriales::Borrar(principal, QMateriales->valor(fila, QStringLiteral("Id")).toLongLong());
    } catch (const DbError& e) {
        materialesError(e);
    }
    cargar(0);
    // Stays where the deleted row was: deleting row 2 shows the material that followed it, and
    // deleting row 4 of 5 is clamped to row 3.
    Mover(fila);
}

void TFrmCatMateriales::AcBuscarExecute() {
    if (editando_)
        return;
    // The search is not modal and is a child of this form, so it cannot outlive the form that its
    // callback points to.
    auto* b = new TFrmBuscaMateriales(
        principal, 1, [this](qint64 Id, const QString&) { return IrA(Id); }, this);
    b->show();
}

// ---- Assignment.

// A product's bill as its grid edits it: the quantity of each material, stored as it is typed.
class TModeloMaterialesProducto : public QAbstractTableModel {
public:
    TModeloMaterialesProducto(TContexto& ctx, QObject* parent) : QAbstractTableModel(parent), ctx_(ctx) {}

    // Product 0 gives an empty bill. The old rows go before the query, so a failed read also
    // leaves the bill empty and not with another product's lines. The reset is closed in both
    // cases, and its modelReset signal is what updates the form's panel and delete action.
    void Cargar(qint64 producto) {
        beginResetModel();
        filas_.clear();
        try {
            if (producto != 0)
                filas_ = TMateriales::DeProducto(ctx_, producto);
        } catch (const DbError& e) {
            materialesError(e);
        }
        endResetModel();
    }
    void setEditable(bool editable) { editable_ = editable; }
    // This Id identifies the line of the bill, as changing and removing pass it without naming
    // product or material. A row out of range gives 0, because value() returns an empty record.
    qint64 Id(int fila) const { return filas_.value(fila).value(QStringLiteral("Id")).toLongLong(); }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(filas_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& i, int role) const override {
        if (!i.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        const QSqlRecord& r = filas_.at(i.row());
        if (i.column() == 0)
            return r.value(QStringLiteral("NomMaterial"));
        // As text: the cell is edited in a plain box, with no range of its own.
        return QString::number(r.value(QStringLiteral("Cantidad")).toDouble(), 'g', 12);
    }
    // Accepts a typed quantity in three steps: read the text, store it, then update the row held
    // here. Any failure returns false before the row changes, so the cell goes back to the stored
    // amount. Only unreadable text brings up a message; a database error goes to the log.
    bool setData(const QModelIndex& i, const QVariant& v, int role) override {
        if (!i.isValid() || role != Qt::EditRole || i.column() != 1)
            return false;
        const TMonedaCaja leida =
            LeeCifraCaja(v.toString(), QStringLiteral("Cantidad"), TTipoCifra::Cantidad);
        if (!leida.Cantidad) {
            platform::ui::dialogs().message(leida.Mensaje, platform::ui::Icon::Warning);
            return false;
        }
        const double cantidad = *leida.Cantidad;
        try {
            // A bill sealed meanwhile refuses the change.
            if (!TMateriales::CambiarCantidad(ctx_, Id(i.row()), cantidad))
                return false;
        } catch (const DbError& e) {
            platform::logWarning(QStringLiteral("Materiales"), e.message());
            return false;
        }
        // Changes only the copy in memory, which saves reading the whole bill again and keeps the
        // current row in place.
        filas_[i.row()].setValue(QStringLiteral("Cantidad"), cantidad);
        emit dataChanged(i, i);
        return true;
    }
    // Only the quantity column can be edited, and only while the bill is open. The flag is
    // consulted on every call, so setEditable needs no reset of the model.
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        const Qt::ItemFlags f = QAbstractTableModel::flags(i);
        return editable_ && i.column() == 1 ? f | Qt::ItemIsEditable : f;
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return s == 0 ? QStringLiteral("NomMaterial") : QStringLiteral("Cantidad");
        return QAbstractTableModel::headerData(s, o, role);
    }

private:
    TContexto& ctx_;
    QList<QSqlRecord> filas_;
    bool editable_ = false;
};

TFrmAsignacionMateriales::TFrmAsignacionMateriales(TContexto& p) : TFrmModulo(p) {
    setObjectName(QStringLiteral("FrmAsignacionMateriales"));
    setWindowTitle(QStringLiteral("Asignación de Materiales"));
    setMinimumSize(700, 450);
    auto* lay = new QVBoxLayout(this);
    auto* barra = Nombrado<QToolBar>("ToolBar1", this);
    AcSeleccionarProducto =
        materialesAccion(barra, "AcSeleccionarProducto", QStringLiteral("Seleccionar Producto"));
    AcSeleccionarProducto->setShortcut(Qt::Key_F4);
    // As in the catalogue, the action is added to the form too, so that F4 works outside the
    // toolbar.
    AcSeleccionarProducto->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(AcSeleccionarProducto);
    AcSellar = materialesAccion(barra, "AcSellar", QStringLiteral("Sellar Producto"));
    lay->addWidget(barra);
    auto* datos = new QFormLayout;
    LblId = EtiquetaDato("LblId", QString(), this);
    LblNombre = EtiquetaDato("LblNombre", QString(), this);
    LblFamilia = EtiquetaDato("LblFamilia", QString(), this);
    LblCodigoDeBarras = EtiquetaDato("LblCodigoDeBarras", QString(), this);
    LblCodigoProveedor = EtiquetaDato("LblCodigoProveedor", QString(), this);
    datos->addRow(QStringLiteral("Id"), LblId);
    datos->addRow(QStringLiteral("Nombre"), LblNombre);
    datos->addRow(QStringLiteral("Familia"), LblFamilia);
    datos->addRow(QStringLiteral("Código de Barras"), LblCodigoDeBarras);
    datos->addRow(QStringLiteral("Código de Proveedor"), LblCodigoProveedor);
    lay->addLayout(datos);
    auto* abajo = new QHBoxLayout;
    PnlMateriales = Nombrado<QWidget>("PnlMateriales", this);
    auto* pm = new QVBoxLayout(PnlMateriales);
    auto* bAgregar = BotonSinDefecto("BtnAgregar", QStringLiteral("Agregar"), PnlMateriales);
    auto* bBorrar = BotonSinDefecto("BtnBorrar", QStringLiteral("Borrar"), PnlMateriales);
    pm->addWidget(bAgregar);
    pm->addWidget(bBorrar);
    pm->addStretch(1);
    // These two actions sit in no toolbar; the buttons trigger them and follow their enabled
    // state. The connections have to exist before habilitar(false) below, or the buttons would
    // stay enabled.
    AcAgregar = new QAction(QStringLiteral("Agregar"), this);
    AcAgregar->setObjectName(QStringLiteral("AcAgregar"));
    AcBorrar = new QAction(QStringLiteral("Borrar"), this);
    AcBorrar->setObjectName(QStringLiteral("AcBorrar"));
    connect(bAgregar, &QPushButton::clicked, AcAgregar, &QAction::trigger);
    connect(bBorrar, &QPushButton::clicked, AcBorrar, &QAction::trigger);
    connect(AcAgregar, &QAction::enabledChanged, bAgregar, &QWidget::setEnabled);
    connect(AcBorrar, &QAction::enabledChanged, bBorrar, &QWidget::setEnabled);
    abajo->addWidget(PnlMateriales);
    lineas_ = new TModeloMaterialesProducto(principal, this);
    DBGrid1 = Nombrado<QTableView>("DBGrid1", this);
    DBGrid1->setModel(lineas_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing on a quantity starts editing it at once, without a double click.
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    abajo->addWidget(DBGrid1, 1);
    lay->addLayout(abajo, 1);

    connect(AcSeleccionarProducto, &QAction::triggered, this,
            &TFrmAsignacionMateriales::AcSeleccionarProductoExecute);
    connect(AcSellar, &QAction::triggered, this, &TFrmAsignacionMateriales::AcSellarExecute);
    connect(AcAgregar, &QAction::triggered, this, &TFrmAsignacionMateriales::AcAgregarExecute);
    connect(AcBorrar, &QAction::triggered, this, &TFrmAsignacionMateriales::AcBorrarExecute);
    // Runs at the end of each Cargar, when the row count is that of the new bill. MostrarProducto
    // calls habilitar before reloading, while the model still holds the previous rows, so whether
    // there is something to delete is settled here.
    connect(lineas_, &QAbstractItemModel::modelReset, this, [this] {
        PnlMateriales->setVisible(producto_ != 0);
        AcBorrar->setEnabled(AcAgregar->isEnabled() && lineas_->rowCount() > 0);
    });
    // The product search is shared between windows, and this form receives the choices made under
    // its own window number.
    if (FrmBuscaProductos)
        FrmBuscaProductos->Receptores.insert(kVentanaAsignacion, [this](const TEleccionProducto& e) {
            MostrarProducto(e.Producto.value(QStringLiteral("Id")).toLongLong());
        });
    habilitar(false);
    Mostrar(true);
}

// The registered lambda points to this form, so it has to go with it. The search window may
// already be gone, hence the test.
TFrmAsignacionMateriales::~TFrmAsignacionMateriales() {
    if (FrmBuscaProductos)
        FrmBuscaProductos->Receptores.remove(kVentanaAsignacion);
}

// abierta means that a product is shown and its bill is not sealed. The model is locked along with
// the grid and the actions, so no cell counts as editable on a sealed bill.
void TFrmAsignacionMateriales::habilitar(bool abierta) {
    AcSellar->setEnabled(abierta);
    AcAgregar->setEnabled(abierta);
    AcBorrar->setEnabled(abierta && lineas_->rowCount() > 0);
    DBGrid1->setEnabled(abierta);
    lineas_->setEditable(abierta);
}

// Puts the cursor on the quantity of the last line, so typing changes it directly: with 3 lines
// that is row 2, column 1.
void TFrmAsignacionMateriales::recargar() {
    lineas_->Cargar(producto_);
    if (lineas_->rowCount() > 0)
        DBGrid1->setCurrentIndex(lineas_->index(lineas_->rowCount() - 1, 1));
}

// Shows the product and its bill. If the read fails or finds nothing, it leaves before touching
// producto_, so the form goes on showing the previous product with its labels and lines in
// agreement.
void TFrmAsignacionMateriales::MostrarProducto(qint64 producto) {
    std::optional<QSqlRecord> r;
    try {
        r = TMateriales::Producto(principal, producto);
    } catch (const DbError& e) {
        materialesError(e);
        return;
    }
    if (!r)
        return;
    // Set before recargar, which reads the bill of producto_, and whose reset shows or hides the
    // panel by it.
    producto_ = producto;
    LblId->setText(r->value(QStringLiteral("Id")).toString());
    LblNombre->setText(platform::db::text(r->value(QStringLiteral("Nombre"))));
    LblFamilia->setText(platform::db::text(r->value(QStringLiteral("NomFamilia"))));
    LblCodigoDeBarras->setText(platform::db::text(r->value(QStringLiteral("CodigoDeBarras"))));
    LblCodigoProveedor->setText(platform::db::text(r->value(QStringLiteral("CodigoProveedor"))));
    habilitar(!r->value(QStringLiteral("Sellado")).toBool());
    recargar();
}

void TFrmAsignacionMateriales::AcSeleccionarProductoExecute() {
    if (!FrmBuscaProductos)
        return;
    // The same number the constructor registered under, set before the window is shown.
    FrmBuscaProductos->ventana = kVentanaAsignacion;
    FrmBuscaProductos->Mostrar();
}

// The bill is locked only after the seal is stored; on an error it stays open for editing. The
// lines do not change, so there is no reload.
void TFrmAsignacionMateriales::AcSellarExecute() {
    if (producto_ == 0)
        return;
    try {
        TMateriales::Sellar(principal, producto_);
    } catch (const DbError& e) {
        materialesError(e);
        return;
    }
    habilitar(false);
}

// Adds the material to the product shown at the moment of the choice. A result of 0 means that
// nothing was added.
void TFrmAsignacionMateriales::AgregarMaterial(qint64 material) {
    try {
        if (TMateriales::AgregarAProducto(principal, producto_, material) == 0) {
            // Sealed by another workstation meanwhile: the bill is shown as it is.
            MostrarProducto(producto_);
            return;
        }
    } catch (const DbError& e) {
        materialesError(e);
        return;
    }
    // Leaves the cursor on the quantity of the last line, ready for typing.
    recargar();
}

void TFrmAsignacionMateriales::AcAgregarExecute() {
    if (producto_ == 0 || !AcAgregar->isEnabled())
        return;
    auto* b = new TFrmBuscaMateriales(
        principal, 2,
        [this](qint64 material, const QString&) {
            AgregarMaterial(material);
            // Closes the search after one choice, also when the material could not be added;
            // AgregarMaterial has reported any database error by then.
            return true;
        },
        this);
    b->show();
}

// Removes the current line after asking. The bill is read again even after an error, so the grid
// shows what is really stored.
void TFrmAsignacionMateriales::AcBorrarExecute() {
    const int fila = DBGrid1->currentIndex().row();
    if (producto_ == 0 || fila < 0 || !AcBorrar->isEnabled() ||
        !platform::ui::dialogs().ask(QStringLiteral("Estas seguro de borrar el material del producto?")))
        return;
    try {
        TMateriales::QuitarDeProducto(principal, lineas_->Id(fila));
    } catch (const DbError& e) {
        materialesError(e);
    }
    recargar();
}

/*
 * Finds auto parts by the vehicle they fit, or by free words, and hands the chosen row to the
 * product picker. The searches and the equivalents look-up all refill one model, QPartes, so each
 * result replaces the one before it. The vehicle lists depend on each other: a change of make
 * reloads the models and a change of model reloads the engines, with signals blocked where a
 * refill would start the next step by itself. Make, family and year lists are filled on the first
 * show, not on construction. Database errors become a message, and the handlers then go on with
 * whatever rows the model holds.
 */
#include "products/PaginaAutopartes.h"

#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "products/BusquedaProductos.h"
#include "products/BusquedaRefacciones.h"
#include "products/Familias.h"
#include "products/FrmBuscaProductos.h"
#include "products/Semejantes.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/ListasVentana.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

namespace {

// Counts the current year too: in 2024 the list would run from 2024 down to 1964.
const int kAutopartesAnos = 61;

// NoInsert keeps Enter from adding the typed text to the list, where it would be an item with no
// id behind it.
QComboBox* autopartesCombo(const char* nombre, QWidget* padre) {
    auto* c = Nombrado<QComboBox>(nombre, padre);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// Looks at the index and not at the text, since an editable combo can show typed text while no
// item is chosen (index -1).
bool autopartesElegido(const QComboBox* c) {
    return c->currentIndex() >= 0;
}

} // namespace

TPaginaAutopartes::TPaginaAutopartes(TContexto& p, TFrmBuscaProductos& picker)
    : QWidget(picker.PageControl1), principal(p), picker_(picker) {
    setObjectName(QStringLiteral("TabAutopartes"));
    auto* lay = new QVBoxLayout(this);
    auto* filtros = new QHBoxLayout;
    CmbMarcas = autopartesCombo("CmbMarcas", this);
    CmbModelos = autopartesCombo("CmbModelos", this);
    CmbMotores = autopartesCombo("CmbMotores", this);
    TxtAno = autopartesCombo("TxtAno", this);
    CmbFamilias = autopartesCombo("CmbFamilias", this);
    // WrapAllRows puts each title above its box, and the stretch of 1 shares the width equally.
    // The event filter is installed here, so a box added without this helper must install it
    // itself, as TxtDescripcion does below.
    const auto columna = [filtros, this](const QString& titulo, QWidget* w) {
        auto* f = new QFormLayout;
        f->setRowWrapPolicy(QFormLayout::WrapAllRows);
        f->addRow(titulo, w);
        filtros->addLayout(f, 1);
        w->installEventFilter(this);
    };
    columna(QStringLiteral("Marca"), CmbMarcas);
    columna(QStringLiteral("Modelo"), CmbModelos);
    columna(QStringLiteral("Motor"), CmbMotores);
    columna(QStringLiteral("Año"), TxtAno);
    columna(QStringLiteral("Familia"), CmbFamilias);
    lay->addLayout(filtros);
    auto* textos = new QFormLayout;
    TxtDescripcion = autopartesCombo("TxtDescripcion", this);
    TxtDescripcion->installEventFilter(this);
    TxtBusquedaGeneral = Nombrado<QLineEdit>("TxtBusquedaGeneral", this);
    textos->addRow(QStringLiteral("Descripción"), TxtDescripcion);
    textos->addRow(QStringLiteral("Búsqueda General (Ejem. \"Filtro Aire Silverado 2010 V6\")"),
                   TxtBusquedaGeneral);
    lay->addLayout(textos);
    prodsgrid = Nombrado<QTableView>("prodsgrid", this);
    QPartes = new TBusquedaRefacciones(this);
    prodsgrid->setModel(QPartes);
    prodsgrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    prodsgrid->setSelectionMode(QAbstractItemView::SingleSelection);
    prodsgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    prodsgrid->verticalHeader()->hide();
    lay->addWidget(prodsgrid, 1);
    BtnEquivalencias = BotonSinDefecto("BtnEquivalencias", QStringLiteral("Equivalencias"), this);
    lay->addWidget(BtnEquivalencias, 0, Qt::AlignLeft);

    // Make and model listen to currentIndexChanged, which also fires when code moves the index.
    // That is why the methods that refill these two combos block their signals first.
    connect(CmbMarcas, &QComboBox::currentIndexChanged, this, &TPaginaAutopartes::cambioMarca);
    connect(CmbModelos, &QComboBox::currentIndexChanged, this, &TPaginaAutopartes::cambioModelo);
    // The activated signal comes only from a choice by the user, so refilling or resetting the
    // engines does not clear the year or move the focus.
    connect(CmbMotores, &QComboBox::activated, this, [this] {
        TxtAno->setEditText(QString());
        TxtAno->setFocus();
    });
    // With activated, the resets of the family to -1 in cambioMarca and cambioModelo do not start
    // a search.
    connect(CmbFamilias, &QComboBox::activated, this, &TPaginaAutopartes::BuscarProductos);
    connect(TxtAno, &QComboBox::activated, this, &TPaginaAutopartes::BuscarProductos);
    connect(TxtBusquedaGeneral, &QLineEdit::returnPressed, this, &TPaginaAutopartes::BusquedaGeneral);
    connect(BtnEquivalencias, &QPushButton::clicked, this, &TPaginaAutopartes::Equivalencias);
    connect(prodsgrid, &QTableView::doubleClicked, this, &TPaginaAutopartes::Elegir);
}

void TPaginaAutopartes::showEvent(QShowEvent* ev) {
    QWidget::showEvent(ev);
    // Loaded once: makes and families added later in the run show after a restart.
    if (!cargadas_)
        conAviso([this] { cargarListas(); });
}

// May throw DbError, so it is run through conAviso. The loaded mark is set last: if either query
// fails it stays false, and the next show tries again.
void TPaginaAutopartes::cargarListas() {
    {
        // Filling the list and resetting it move the current index, which would otherwise run
        // cambioMarca and query models for a make nobody chose.
        const QSignalBlocker b(CmbMarcas);
        LlenaCombo(CmbMarcas, TSemejantes::Marcas(principal));
        CmbMarcas->setCurrentIndex(-1);
    }
    {
        const QSignalBlocker b(CmbFamilias);
        LlenaCombo(CmbFamilias, TFamilias::Lista(principal), QStringLiteral("--"));
        CmbFamilias->setCurrentIndex(-1);
    }
    const int ano = platform::Clock::today().year();
    TxtAno->clear();
    for (int i = 0; i < kAutopartesAnos; ++i)
        TxtAno->addItem(QString::number(ano - i));
    // The first year added becomes the current one by itself. Left so, BuscarProductos would read
    // its text and limit the search to the current year.
    TxtAno->setCurrentIndex(-1);
    cargadas_ = true;
}

// Only DbError is caught; other exceptions pass through. The caller gets no sign of failure, so
// code after the call runs in both cases.
void TPaginaAutopartes::conAviso(const std::function<void()>& busqueda) {
    try {
        busqueda();
    } catch (const platform::db::DbError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

// Also runs when the make is reset to none. In that case both dependent lists stay empty, but
// ultimaMarca_ keeps the earlier make, which eventFilter uses to list its models again.
void TPaginaAutopartes::cambioMarca() {
    QPartes->Vaciar();
    CmbFamilias->setCurrentIndex(-1);
    // Keeps cambioModelo from running during the refill; the engines and the family it would have
    // reset are cleared here directly.
    const QSignalBlocker b(CmbModelos);
    CmbModelos->clear();
    CmbMotores->clear();
    if (autopartesElegido(CmbMarcas)) {
        ultimaMarca_ = IdCombo(CmbMarcas);
        conAviso([this] { LlenaCombo(CmbModelos, TSemejantes::Modelos(principal, ultimaMarca_)); });
    }
    // With no model current, choosing even the first one in the list is a change of index and so
    // runs cambioModelo.
    CmbModelos->setCurrentIndex(-1);
}

// Unlike a change of make, this leaves the parts already listed in the grid until the next search.
void TPaginaAutopartes::cambioModelo() {
    CmbFamilias->setCurrentIndex(-1);
    const QSignalBlocker b(CmbMotores);
    CmbMotores->clear();
    if (autopartesElegido(CmbModelos))
        conAviso([this] { LlenaCombo(CmbMotores, TSemejantes::Motores(principal, IdCombo(CmbModelos))); });
    CmbMotores->setCurrentIndex(-1);
}

// Model, engine and family filter only when an item is chosen, and are left unset otherwise. Year
// and description are taken as text, so a typed value counts even when it is not in the list.
void TPaginaAutopartes::BuscarProductos() {
    TFiltroRefacciones f;
    if (autopartesElegido(CmbModelos))
        f.Modelo = IdCombo(CmbModelos);
    if (autopartesElegido(CmbMotores))
        f.Motor = IdCombo(CmbMotores);
    f.Ano = TxtAno->currentText();
    if (autopartesElegido(CmbFamilias))
        f.Familia = IdCombo(CmbFamilias);
    f.Descripcion = TxtDescripcion->currentText();
    conAviso([this, &f] {
        QPartes->Buscar(principal, f);
        // The names fitted to that vehicle and year, to choose a description from.
        if (f.Modelo && f.Motor && !f.Ano.isEmpty()) {
            // Runs only after Buscar has succeeded, because an exception there leaves the whole
            // lambda. The condition above also guarantees that both optionals hold a value before
            // they are dereferenced.
            const QStringList nombres = TBusquedaRefacciones::Nombres(principal, *f.Modelo, *f.Motor, f.Ano);
            // Clearing an editable combo clears its text as well, so what the user had typed is
            // kept here and put back after the new names are in.
            const QString texto = TxtDescripcion->currentText();
            const QSignalBlocker b(TxtDescripcion);
            TxtDescripcion->clear();
            TxtDescripcion->addItems(nombres);
            TxtDescripcion->setCurrentIndex(-1);
            TxtDescripcion->setEditText(texto);
        }
    });
    // Makes the first row current, so that Equivalencias and Elegir have a row to work on without
    // a click.
    if (QPartes->rowCount() > 0)
        prodsgrid->setCurrentIndex(QPartes->index(0, 0));
}

void TPaginaAutopartes::BusquedaGeneral() {
    QString texto = TxtBusquedaGeneral->text();
    // The word splitter may alter texto. The box is rewritten only if it did, since setText moves
    // the cursor to the end and drops the undo history.
    const QStringList palabras = PalabrasBusqueda(texto);
    if (texto != TxtBusquedaGeneral->text())
        TxtBusquedaGeneral->setText(texto);
    if (palabras.isEmpty())
        return;
    conAviso([this, &palabras] { QPartes->BuscarPalabras(principal, palabras); });
    if (QPartes->rowCount() > 0)
        prodsgrid->setCurrentIndex(QPartes->index(0, 0));
}

void TPaginaAutopartes::Equivalencias() {
    // The row is -1 when the grid has no current index, as with an empty list.
    const int fila = prodsgrid->currentIndex().row();
    if (fila < 0)
        return;
    // Read out before the search, because the search refills the same model that this row belongs
    // to.
    const QString equivalencia = platform::db::text(QPartes->valor(fila, QStringLiteral("Equivalencia")));
    conAviso([this, &equivalencia] { QPartes->Equivalencias(principal, equivalencia); });
}

void TPaginaAutopartes::Elegir() {
    const int fila = prodsgrid->currentIndex().row();
    if (fila < 0)
        return;
    const qint64 id = QPartes->valor(fila, QStringLiteral("Id")).toLongLong();
    // The picker's own list holds just that product, and the picker chooses it as its own.
    conAviso([this, id] { picker_.QBusqueda->BuscarId(id); });
    if (picker_.QBusqueda->rowCount() == 0)
        return;
    // The picker's Elegir takes no argument, so the product's row is made current before it is
    // called.
    picker_.DBGrid1->setCurrentIndex(picker_.QBusqueda->index(0, 0));
    picker_.Elegir();
}

// Focus events return false, so the combo still handles them. A key press returns true only when
// it was used here to search or to move the focus.
bool TPaginaAutopartes::eventFilter(QObject* o, QEvent* ev) {
    if (ev->type() == QEvent::FocusIn && o == CmbModelos && CmbMarcas->currentText().isEmpty()) {
        // A make typed away: the models stay those of the make last chosen.
        QPartes->Vaciar();
        // Keeps cambioModelo from running while the models are replaced.
        const QSignalBlocker b(CmbModelos);
        CmbModelos->clear();
        if (ultimaMarca_ != 0)
            conAviso([this] { LlenaCombo(CmbModelos, TSemejantes::Modelos(principal, ultimaMarca_)); });
        CmbModelos->setCurrentIndex(-1);
        return false;
    }
    if (ev->type() == QEvent::FocusOut) {
        // Leaving a list with an item chosen shows that item's text again.
        auto* c = qobject_cast<QComboBox*>(o);
        // Year and description are left out because their typed text is itself the filter;
        // restoring the item's text would discard it.
        if (c && c != TxtAno && c != TxtDescripcion && autopartesElegido(c)) {
            c->setEditText(c->itemText(c->currentIndex()));
            if (c == CmbModelos || c == CmbMotores)
                BuscarProductos();
        }
        return false;
    }
    if (ev->type() != QEvent::KeyPress)
        return false;
    const int k = static_cast<QKeyEvent*>(ev)->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    QWidget* destino = nullptr;
    // Enter only moves on to the models here; no search is run from the make or the family.
    if (o == CmbMarcas || o == CmbFamilias) {
        if (enter || k == Qt::Key_Right)
            destino = CmbModelos;
    } else if (o == CmbModelos || o == CmbMotores) {
        if (k == Qt::Key_Left)
            destino = o == CmbModelos ? CmbMarcas : CmbModelos;
        else if (k == Qt::Key_Right || enter) {
            if (enter)
                BuscarProductos();
            destino = o == CmbModelos ? CmbMotores : TxtAno;
        }
    } else if (o == TxtAno || o == TxtDescripcion) {
        // Left always jumps to the models, so it does not move the cursor inside these two boxes.
        // Enter searches and keeps the focus where it is.
        if (k == Qt::Key_Left)
            destino = CmbModelos;
        else if (enter) {
            BuscarProductos();
            return true;
        }
    }
    // Keys without a destination, such as letters, Up and Down, go on to the combo itself.
    if (!destino)
        return false;
    destino->setFocus();
    return true;
}

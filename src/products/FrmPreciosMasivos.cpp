/*
 * Builds the screen that changes many prices at once, by a percentage or a fixed amount, for the
 * checked families and price levels, leaving out a list of excepted products. The exceptions live
 * in a list in memory and the grid is only a picture of it, painted again after each addition or
 * removal. Accepting gathers the widgets' state into one change value, has it checked, asks the
 * user and only then hands it to the price object, which does the database work. Database errors
 * and refusals are shown as messages and leave the captured data in place.
 */
#include "products/FrmPreciosMasivos.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "products/Familias.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using platform::ui::dialogs;

namespace {

// One way of changing the prices: a titled group with the figure's box (digits and one decimal
// point) between its caption and its unit, and "Aumentar" (chosen) or "Disminuir".
struct TFormaMasiva {
    // These pointers only carry the widgets out of the builder. The group belongs to the parent
    // passed in, so copying or dropping the struct destroys nothing.
    QGroupBox* grupo;
    QLineEdit* caja;
    QRadioButton* aumentar;
    QRadioButton* disminuir;
};

// Builds one such group and returns its widgets, so that the percentage and the fixed amount share
// layout and input rules. The three object names are parameters because the function runs twice on
// the same screen and each widget needs its own.
TFormaMasiva formaMasiva(const QString& titulo, const QString& caption, const QString& unidad,
                         const char* caja, const char* aumentar, const char* disminuir, QWidget* padre) {
    TFormaMasiva f;
    f.grupo = new QGroupBox(titulo, padre);
    f.caja = Nombrado<QLineEdit>(caja, f.grupo);
    // The pattern takes digits with at most one point, so "12", "12.5" and ".5" can be typed but a
    // minus sign cannot: the direction comes only from the radio buttons. An empty box or a lone
    // "." also matches, so the text is not certain to be a number.
    f.caja->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), f.caja));
    f.caja->setAlignment(Qt::AlignRight);
    f.aumentar = Nombrado<QRadioButton>(aumentar, f.grupo, QStringLiteral("Aumentar"));
    f.disminuir = Nombrado<QRadioButton>(disminuir, f.grupo, QStringLiteral("Disminuir"));
    auto* sentido = new QButtonGroup(f.grupo);
    sentido->addButton(f.aumentar);
    sentido->addButton(f.disminuir);
    f.aumentar->setChecked(true);
    auto* lay = new QGridLayout(f.grupo);
    lay->addWidget(new QLabel(caption, f.grupo), 0, 0);
    lay->addWidget(f.caja, 0, 1);
    lay->addWidget(new QLabel(unidad, f.grupo), 0, 2);
    lay->addWidget(f.aumentar, 1, 1);
    lay->addWidget(f.disminuir, 1, 2);
    return f;
}

} // namespace

TFrmPreciosMasivos::TFrmPreciosMasivos(TContexto& p) : TFrmModulo(p), precios_(p) {
    setObjectName(QStringLiteral("FrmPreciosMasivos"));
    setWindowTitle(QStringLiteral("Cambio Masivo de Precios"));
    auto* lay = new QVBoxLayout(this);
    auto* cuerpo = new QHBoxLayout;
    lay->addLayout(cuerpo, 1);

    auto* familias = new QGroupBox(QStringLiteral("Familias"), this);
    auto* layFamilias = new QVBoxLayout(familias);
    LstFamilias = Nombrado<QListWidget>("LstFamilias", familias);
    layFamilias->addWidget(LstFamilias);
    cuerpo->addWidget(familias, 1);

    auto* centro = new QVBoxLayout;
    const TFormaMasiva porcentaje =
        formaMasiva(QStringLiteral("Por Porcentaje"), QStringLiteral("Porcentaje:"), QStringLiteral("%"),
                    "TxtPorcentaje", "AumentarPo", "DisminuirPo", this);
    TxtPorcentaje = porcentaje.caja;
    AumentarPo = porcentaje.aumentar;
    DisminuirPo = porcentaje.disminuir;
    centro->addWidget(porcentaje.grupo);
    const TFormaMasiva cantidad =
        formaMasiva(QStringLiteral("Por Cantidad Fija"), QStringLiteral("Cantidad:"), QStringLiteral("$"),
                    "TxtCantidad", "AumentarCa", "DisminuirCa", this);
    TxtCantidad = cantidad.caja;
    AumentarCa = cantidad.aumentar;
    DisminuirCa = cantidad.disminuir;
    centro->addWidget(cantidad.grupo);

    auto* precios = new QGroupBox(QStringLiteral("Precios"), this);
    auto* layPrecios = new QVBoxLayout(precios);
    // Box n stands for price level n + 1: Chk[0] is named "Chk1" and reads "Precio 1". Cambio
    // applies the same shift when it collects the levels.
    for (int n = 0; n < 5; ++n) {
        Chk[static_cast<size_t>(n)] = new QCheckBox(QStringLiteral("Precio %1").arg(n + 1), precios);
        Chk[static_cast<size_t>(n)]->setObjectName(QStringLiteral("Chk%1").arg(n + 1));
        layPrecios->addWidget(Chk[static_cast<size_t>(n)]);
    }
    centro->addWidget(precios);
    centro->addStretch();
    cuerpo->addLayout(centro);

    auto* excepciones = new QGroupBox(QStringLiteral("Excepciones"), this);
    auto* layExcepciones = new QVBoxLayout(excepciones);
    auto* captura = new QHBoxLayout;
    captura->addWidget(new QLabel(QStringLiteral("Código:"), excepciones));
    TxtCodigo = Nombrado<QLineEdit>("TxtCodigo", excepciones);
    captura->addWidget(TxtCodigo, 1);
    BtnAgregar = BotonSinDefecto("BtnAgregar", QStringLiteral("Agregar"), excepciones);
    captura->addWidget(BtnAgregar);
    layExcepciones->addLayout(captura);
    auto* rejilla = new QHBoxLayout;
    Grid = Nombrado<QTableWidget>("Grid", excepciones, 0, 3);
    // Cells cannot be typed into, so a product enters the grid only through the code box and the
    // list behind it. The single row selection gives the delete button one row to act on.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->verticalHeader()->hide();
    Grid->setHorizontalHeaderLabels({QString(), QStringLiteral("Código"), QStringLiteral("Producto")});
    Grid->horizontalHeader()->setStretchLastSection(true);
    rejilla->addWidget(Grid, 1);
    LblPanel = Nombrado<QToolButton>("LblPanel", excepciones);
    LblPanel->setText(QStringLiteral("||||"));
    LblPanel->setAutoRaise(true);
    rejilla->addWidget(LblPanel);
    PanelEliminar = Nombrado<QWidget>("PanelEliminar", excepciones);
    auto* layPanel = new QVBoxLayout(PanelEliminar);
    BtnEliminar = BotonSinDefecto("BtnEliminar", QStringLiteral("Eliminar Producto"), PanelEliminar);
    layPanel->addWidget(BtnEliminar);
    layPanel->addStretch();
    // The delete panel starts hidden. It appears when the grid takes the focus, the "||||" button
    // toggles it, and a deletion hides it again.
    PanelEliminar->hide();
    rejilla->addWidget(PanelEliminar);
    layExcepciones->addLayout(rejilla, 1);
    cuerpo->addWidget(excepciones, 2);

    auto* pie = new QHBoxLayout;
    pie->addStretch();
    BtnAceptar = BotonSinDefecto("BtnAceptar", QStringLiteral("Aceptar"), this);
    BtnCancelar = BotonSinDefecto("BtnCancelar", QStringLiteral("Cancelar"), this);
    pie->addWidget(BtnAceptar);
    pie->addWidget(BtnCancelar);
    lay->addLayout(pie);

    connect(BtnAgregar, &QPushButton::clicked, this, &TFrmPreciosMasivos::BtnAgregarClick);
    // Enter in the code box runs the same slot as the button, so codes can be entered one after
    // another from the keyboard.
    connect(TxtCodigo, &QLineEdit::returnPressed, this, &TFrmPreciosMasivos::BtnAgregarClick);
    connect(BtnEliminar, &QPushButton::clicked, this, &TFrmPreciosMasivos::BtnEliminarClick);
    connect(BtnAceptar, &QPushButton::clicked, this, &TFrmPreciosMasivos::BtnAceptarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmPreciosMasivos::BtnCancelarClick);
    connect(LblPanel, &QToolButton::clicked, this,
            [this] { PanelEliminar->setVisible(!PanelEliminar->isVisible()); });
    Grid->installEventFilter(this);
    ColorearEnfoques(this);

    // Each family adds a list item and an Id in the same pass, so row i of the list matches entry
    // i of indicefamilias_. Sorting the list or inserting into it without doing the same to the
    // Ids would apply the change to the wrong families.
    for (const TElementoId& f : TFamilias::Lista(principal)) {
        auto* elemento = new QListWidgetItem(f.Nombre, LstFamilias);
        elemento->setFlags(elemento->flags() | Qt::ItemIsUserCheckable);
        elemento->setCheckState(Qt::Unchecked);
        indicefamilias_ << f.Id;
    }
    // Needs the grid to exist already, and leaves it with no exceptions and one entry row.
    iniciarRejilla();
    Mostrar(true);
}

// Watches the grid only to reveal the delete panel when it gains the focus. The event still goes
// on to the base class, so the grid handles its focus as usual.
bool TFrmPreciosMasivos::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == Grid && ev->type() == QEvent::FocusIn)
        PanelEliminar->show();
    return TFrmModulo::eventFilter(obj, ev);
}

// Empties the exceptions and returns the grid to its starting look. The flag has to be set before
// painting, because painting reads it.
void TFrmPreciosMasivos::iniciarRejilla() {
    excepciones_.clear();
    numeroEnEntrada_ = true;
    Grid->setColumnWidth(0, 30);
    Grid->setColumnWidth(1, 70);
    Grid->setColumnWidth(2, 160);
    pintarExcepciones();
}

// Rebuilds the whole grid from excepciones_, plus a final entry row. Grid row i is therefore
// exception i, which deletion relies on. With two exceptions, rows 0 and 1 show "1" and "2", and
// row 2 is the entry row, showing "3" or nothing depending on numeroEnEntrada_.
void TFrmPreciosMasivos::pintarExcepciones() {
    const int entrada = static_cast<int>(excepciones_.size());
    // Drops the old cells but keeps the column headers, which are set only once, in the
    // constructor.
    Grid->clearContents();
    Grid->setRowCount(entrada + 1);
    const auto celda = [this](int fila, int columna, const QString& texto) {
        Grid->setItem(fila, columna, new QTableWidgetItem(texto));
    };
    for (int fila = 0; fila < entrada; ++fila) {
        celda(fila, 0, QString::number(fila + 1));
        // The "Código" column shows the product's Id, the same value that Cambio passes on as an
        // exception.
        celda(fila, 1, QString::number(excepciones_.at(fila).Id));
        celda(fila, 2, excepciones_.at(fila).Nombre);
    }
    celda(entrada, 0, numeroEnEntrada_ ? QString::number(entrada + 1) : QString());
    celda(entrada, 1, QString());
    celda(entrada, 2, QString());
}

// Takes a snapshot of the screen without checking it. The figures stay as typed text, and nothing
// here requires a family, a level or a figure to be present; judging that is left to Rechazo.
TCambioPrecios TFrmPreciosMasivos::Cambio() const {
    TCambioPrecios c;
    for (int i = 0; i < LstFamilias->count(); ++i)
        if (LstFamilias->item(i)->checkState() == Qt::Checked)
            c.Familias << indicefamilias_.value(i);
    // Turns box positions into level numbers: with the first and third boxes checked, Niveles
    // becomes 1, 3.
    for (int n = 0; n < 5; ++n)
        if (Chk[static_cast<size_t>(n)]->isChecked())
            c.Niveles << n + 1;
    c.Porcentaje = TxtPorcentaje->text();
    c.DisminuirPorcentaje = DisminuirPo->isChecked();
    c.Cantidad = TxtCantidad->text();
    c.DisminuirCantidad = DisminuirCa->isChecked();
    for (const TElementoId& e : excepciones_)
        c.Excepciones << e.Id;
    return c;
}

// Looks up the typed code and appends the product found to the exceptions. A database error and an
// unknown code are reported differently, and both return before the list or the grid is touched.
void TFrmPreciosMasivos::BtnAgregarClick() {
    std::optional<TElementoId> producto;
    try {
        producto = precios_.Producto(TxtCodigo->text());
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("FrmPreciosMasivos"), e.message());
        dialogs().message(e.message(), platform::ui::Icon::Error);
        return;
    }
    if (!producto) {
        dialogs().message(QStringLiteral("No existe el producto"));
        // Leaves the rejected code selected, so the next keystroke replaces it.
        TxtCodigo->setFocus();
        TxtCodigo->selectAll();
        return;
    }
    excepciones_ << *producto;
    numeroEnEntrada_ = false;
    pintarExcepciones();
    // After the append, the list size is the index of the entry row: with one exception that is
    // row 1. The current cell thus rests below the products, where the delete button does nothing.
    Grid->setCurrentCell(static_cast<int>(excepciones_.size()), 1);
    TxtCodigo->clear();
    TxtCodigo->setFocus();
}

void TFrmPreciosMasivos::BtnEliminarClick() {
    const int fila = Grid->currentRow();
    // Covers both a grid with no current row, where currentRow is -1, and the entry row, whose
    // index equals the list size.
    if (fila < 0 || fila >= excepciones_.size())
        return; // the entry row holds no product
    // The grid row serves directly as the list index. The repaint that follows numbers the
    // remaining products again without a gap.
    excepciones_.removeAt(fila);
    numeroEnEntrada_ = true;
    pintarExcepciones();
    TxtCodigo->setFocus();
    PanelEliminar->hide();
}

// Runs the change in a fixed order: snapshot, check, confirmation, application. The snapshot is
// taken once, so what was checked is exactly what gets applied.
void TFrmPreciosMasivos::BtnAceptarClick() {
    const TCambioPrecios cambio = Cambio();
    const QString rechazo = TPreciosMasivos::Rechazo(cambio);
    if (!rechazo.isEmpty()) {
        dialogs().message(rechazo);
        return;
    }
    if (!dialogs().ask(
            QStringLiteral("¿Estas seguro de querer aplicar los cambios seleccionados a los precios?")))
        return;
    // Declared outside the try because it is read after it. Applying can fail in two ways: an
    // exception for a database error, or a returned text for a change that was refused. Only an
    // empty text counts as success.
    QString fueraDeRango;
    try {
        fueraDeRango = precios_.Aplicar(cambio);
    } catch (const platform::db::DbError& e) {
        // Nothing of the change stayed: the screen keeps it, to try again.
        platform::logWarning(QStringLiteral("FrmPreciosMasivos"), e.message());
        dialogs().message(e.message(), platform::ui::Icon::Error);
        return;
    }
    if (!fueraDeRango.isEmpty()) {
        // Nothing changed: the screen keeps the change, to correct it.
        dialogs().message(fueraDeRango);
        return;
    }
    dialogs().message(QStringLiteral("Se han realizado los cambios."));
    // Clearing goes through the cancel slot, which asks first, so a "no" there keeps the captured
    // data on screen after the prices have changed.
    BtnCancelarClick();
}

// Clears the captured data once the user agrees; otherwise it returns with the screen untouched.
void TFrmPreciosMasivos::BtnCancelarClick() {
    if (!dialogs().ask(QStringLiteral("¿Borrar todos los datos capturados en esta pantalla?")))
        return;
    for (int i = 0; i < LstFamilias->count(); ++i)
        LstFamilias->item(i)->setCheckState(Qt::Unchecked);
    TxtPorcentaje->clear();
    TxtCantidad->clear();
    TxtCodigo->clear();
    // Empties the exception list as well as the grid. Clearing only the cells would leave the
    // products in excepciones_, and Cambio would still send them.
    iniciarRejilla();
}

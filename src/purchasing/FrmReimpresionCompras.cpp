/*
 * Runs one reusable dialog over the purchase history: a filter fills the upper grid, the row
 * current there fills the lower one, and that same row is the purchase that gets reprinted or
 * handed on. The filter handlers write Filtro and call Listar, which reads the purchases and then
 * calls ListarLineas. Padre decides which of the two buttons is visible, so a caller that wants
 * labels has to set it before the dialog is shown. Database errors are logged and shown here, and
 * the dialog stays usable after them.
 */
#include "purchasing/FrmReimpresionCompras.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "purchasing/ComprobanteCompra.h"
#include "purchasing/ListasCompras.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/ListasVentana.h"
#include "shell/ModeloFilas.h"
#include "shell/RejillaFilas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace platform::db;

QPointer<TFrmReimpresionCompras> FrmReimpresionCompras;

TFrmReimpresionCompras* ReimpresionCompras(TContexto& principal, QWidget* parent) {
    // The QPointer turns null when the dialog is destroyed, for instance along with its parent,
    // and the next call then builds a new one. While a dialog lives, the arguments of later calls
    // are ignored.
    if (!FrmReimpresionCompras)
        FrmReimpresionCompras = new TFrmReimpresionCompras(principal, parent);
    return FrmReimpresionCompras;
}

namespace {

void avisarError(const QString& donde, const QString& texto) {
    platform::logWarning(donde, texto);
    platform::ui::dialogs().message(texto, platform::ui::Icon::Error);
}

} // namespace

TFrmReimpresionCompras::TFrmReimpresionCompras(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmReimpresionCompras"));
    setWindowTitle(QStringLiteral("Reimpresión Compras"));
    setMinimumSize(800, 550);

    CmbProveedor = Nombrado<QComboBox>("CmbProveedor", this);
    Edit1 = Nombrado<QLineEdit>("Edit1", this);
    CmbDias = Nombrado<QComboBox>("CmbDias", this);
    LlenaPeriodos(CmbDias, false);

    using F = TModeloFilas::Formato;
    Compras = new TModeloFilas({{QStringLiteral("Id"), QStringLiteral("Consecutivo")},
                                {QStringLiteral("Total"), {}, F::Moneda},
                                {QStringLiteral("Fecha"), {}, F::FechaHora},
                                {QStringLiteral("Nombre")},
                                {QStringLiteral("Serie")},
                                {QStringLiteral("Documento")},
                                {QStringLiteral("UUID")}},
                               this);
    Lineas = new TModeloFilas({{QStringLiteral("Codigo"), QStringLiteral("Código")},
                               {QStringLiteral("Nombre")},
                               {QStringLiteral("Cantidad")},
                               {QStringLiteral("Precio"), QStringLiteral("Costo"), F::Moneda},
                               {QStringLiteral("Subtotal"), {}, F::Moneda}},
                              this);
    DBGrid1 = RejillaDeFilas(this, "DBGrid1", Compras);
    DBGrid2 = RejillaDeFilas(this, "DBGrid2", Lineas);
    BitBtn3 = BotonSinDefecto("BitBtn3", QStringLiteral("&Reimprimir"), this);
    BitBtn1 = BotonSinDefecto("BitBtn1", QStringLiteral("&Cargar"), this);

    auto* l = new QVBoxLayout(this);
    auto* filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Proveedor:"), this));
    filtros->addWidget(CmbProveedor, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Documento:"), this));
    filtros->addWidget(Edit1);
    filtros->addWidget(new QLabel(QStringLiteral("Mostrar:"), this));
    filtros->addWidget(CmbDias);
    l->addLayout(filtros);
    l->addWidget(DBGrid1, 2);
    l->addWidget(DBGrid2, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BitBtn3);
    botones->addWidget(BitBtn1);
    l->addLayout(botones);

    llenarProveedores();
    // QComboBox emits activated only for a choice made by the user, so llenarProveedores can
    // refill and reselect the combo without launching a query.
    connect(CmbDias, &QComboBox::activated, this, &TFrmReimpresionCompras::CmbDiasChange);
    connect(CmbProveedor, &QComboBox::activated, this, &TFrmReimpresionCompras::CmbProveedorChange);
    connect(Edit1, &QLineEdit::returnPressed, this, &TFrmReimpresionCompras::Edit1Enter);
    connect(Edit1, &QLineEdit::textChanged, this, &TFrmReimpresionCompras::Edit1Change);
    // The connection is to the selection model the grid has now. Giving DBGrid1 another model
    // later would replace that object and the lines would stop following the row.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrmReimpresionCompras::ListarLineas);
    connect(BitBtn3, &QPushButton::clicked, this, &TFrmReimpresionCompras::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmReimpresionCompras::BitBtn1Click);
    AgregarBotonCerrar(this);
}

void TFrmReimpresionCompras::llenarProveedores() {
    // Suppliers added since the last opening appear; the one chosen stays chosen.
    const qint64 antes = CmbProveedor->currentIndex() > 0 ? IdCombo(CmbProveedor) : 0;
    TListaIds proveedores;
    try {
        proveedores = ListaProveedores(principal_);
    } catch (const DbError& e) {
        avisarError(QStringLiteral("ReimpresionCompras"), e.message());
    }
    // After a failed read the list is empty, so the combo offers no supplier by name but the
    // dialog still opens.
    LlenaCombo(CmbProveedor, proveedores, QStringLiteral("Todos"));
    if (!SeleccionaIdCombo(CmbProveedor, antes))
        CmbProveedor->setCurrentIndex(0);
}

void TFrmReimpresionCompras::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    llenarProveedores();
    // Decided at each showing, not in the constructor, because the same dialog serves both uses in
    // turn.
    BitBtn3->setVisible(Padre == nullptr);
    BitBtn1->setVisible(Padre != nullptr);
}

// accept() and reject() both end here, so Padre is cleared whichever way the dialog closes. Code
// that needs it must use it before closing.
void TFrmReimpresionCompras::done(int r) {
    // A later opening by another caller shows the reprint mode.
    Padre = nullptr;
    QDialog::done(r);
}

void TFrmReimpresionCompras::Listar() {
    try {
        Compras->Cargar([this] { return ListaHistorialCompras(principal_, Filtro, platform::Clock::now()); });
    } catch (const DbError& e) {
        avisarError(QStringLiteral("ReimpresionCompras"), e.message());
    }
    // Moving to the first row may already fire currentRowChanged, but not when the list is empty
    // or the current row stays the same. The explicit call below covers those cases, so old lines
    // do not remain under a new list.
    if (Compras->rowCount() > 0)
        DBGrid1->setCurrentIndex(Compras->index(0, 0));
    ListarLineas();
}

// Gives 0 when no purchase is chosen: without a current index row() is -1, and the upper bound
// rejects a row the model no longer has.
int TFrmReimpresionCompras::compraElegida() const {
    const int fila = DBGrid1->currentIndex().row();
    return fila >= 0 && fila < Compras->rowCount() ? Compras->valor(fila, QStringLiteral("Id")).toInt() : 0;
}

void TFrmReimpresionCompras::ListarLineas() {
    const int compra = compraElegida();
    try {
        if (compra == 0)
            Lineas->Vaciar();
        else
            Lineas->Cargar([&] { return LineasCompra(principal_, compra); });
    } catch (const DbError& e) {
        avisarError(QStringLiteral("ReimpresionCompras"), e.message());
    }
}

void TFrmReimpresionCompras::CmbDiasChange() {
    // A period replaces the whole filter, supplier and document included. CmbProveedorChange does
    // the reverse: it drops the period and searches by supplier and document together.
    Filtro = {};
    Filtro.Dias = DiasPeriodo(CmbDias);
    Listar();
}

void TFrmReimpresionCompras::CmbProveedorChange() {
    Filtro.Dias.reset();
    Filtro.Proveedor = static_cast<int>(IdCombo(CmbProveedor));
    Filtro.Documento = Edit1->text();
    Listar();
}

void TFrmReimpresionCompras::Edit1Enter() {
    if (Edit1->text().isEmpty())
        return;
    CmbProveedorChange();
}

// Emptying the box lists again at once, while typing waits for Enter, so a query is not run for
// each key.
void TFrmReimpresionCompras::Edit1Change() {
    if (!Edit1->text().isEmpty())
        return;
    CmbProveedorChange();
}

void TFrmReimpresionCompras::BitBtn3Click() {
    const int compra = compraElegida();
    if (compra == 0)
        return;
    // The purchase was read from the grid before closing. A receipt that fails is therefore
    // reported with the history already hidden; std::exception is caught because printing can fail
    // in other ways than the database.
    accept();
    try {
        ImprimirComprobanteCompra(principal_, compra);
    } catch (const std::exception& e) {
        avisarError(QStringLiteral("ComprobanteCompra"), QString::fromUtf8(e.what()));
    }
}

void TFrmReimpresionCompras::BitBtn1Click() {
    const int compra = compraElegida();
    if (compra == 0 || !Padre)
        return;
    try {
        // Must come before accept(), since closing clears Padre. On an error the dialog stays open
        // with Padre still set, so another purchase can be tried.
        Padre->AgregarEtiquetas(EtiquetasDeCompra(principal_, compra));
    } catch (const DbError& e) {
        avisarError(QStringLiteral("ReimpresionCompras"), e.message());
        return;
    }
    accept();
}

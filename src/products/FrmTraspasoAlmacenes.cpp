/*
 * Captures a transfer of products between two warehouses and passes it to `traspasos_`. A code is
 * looked up into `producto_`, a quantity turns it into a row of `renglones_`, and AcAceptarExecute
 * sends the rows together with the origin and the destination. The grid reads `renglones_` through
 * a model that keeps no copy, so a change to the rows has to be followed by Reiniciar. `producto_`
 * and `codigoBuscado_` work as a pair: a row is added only while the code box still shows the code
 * last looked up.
 */
#include "products/FrmTraspasoAlmacenes.h"

#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "products/Almacenes.h"
#include "products/FrmBuscaProductos.h"
#include "products/FrmCancelacionTraspasos.h"
#include "shell/CajasCifras.h"
#include "shell/Controles.h"
#include "shell/FrmDisenador.h"
#include "shell/Impresion.h"
#include "shell/Redondeo.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

using platform::ui::dialogs;

QPointer<TFrmTraspasoAlmacenes> FrmTraspasoAlmacenes;

namespace {

// The number that ties this module to the product search: its receiver is registered under it, and
// AcBuscarExecute puts it in `ventana` before showing the search. Both uses must agree.
constexpr int kCallerTraspasoAlmacenes = 12;

const QString kSinPermisoDe = QStringLiteral("No tienes permitido hacer traspasos de este almacen");
const QString kSinPermisoA = QStringLiteral("No tienes permitido hacer traspasos a este almacen");

// Digits and one decimal point.
class ValidadorCantidadTraspaso final : public QValidator {
public:
    using QValidator::QValidator;
    // Judges characters only: "1.5" passes, "1.2.3" and "-1" do not. Empty text and a lone "." are
    // Acceptable too, so the check for a real quantity is left to AcAgregarExecute.
    State validate(QString& entrada, int&) const override {
        int separadores = 0;
        for (const QChar c : entrada) {
            if (c == u'.')
                ++separadores;
            else if (!c.isDigit())
                return Invalid;
        }
        return separadores <= 1 ? Acceptable : Invalid;
    }
};

} // namespace

// The rows to transfer and the blank row the next product goes into.
class TModeloTraspaso : public QAbstractTableModel {
public:
    TModeloTraspaso(const std::vector<TRenglonTraspaso>& renglones, QObject* parent)
        : QAbstractTableModel(parent), renglones_(renglones) {}

    // The model cannot notice changes made to the vector, so whoever adds or erases rows calls
    // this next. A reset also drops the grid's current cell, which is why the callers set it again
    // afterwards.
    void Reiniciar() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override {
        // One row more than there are products: with 2 products the grid has 3 rows, and row 2 is
        // the blank one. An empty list still has row 0, so the cursor has somewhere to go.
        return p.isValid() ? 0 : static_cast<int>(renglones_.size()) + 1;
    }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex& i, int role) const override {
        // The blank row lies one past the end of the vector, so it must be answered here, before
        // the vector is indexed.
        if (role != Qt::DisplayRole || i.row() >= static_cast<int>(renglones_.size()))
            return {};
        const TRenglonTraspaso& r = renglones_[static_cast<size_t>(i.row())];
        switch (i.column()) {
        case 1:
            return r.Producto;
        case 2:
            return r.Nombre;
        case 3:
            // Up to 15 significant digits without trailing zeros, so 2.5 shows as 2.5 and the
            // noise of binary fractions stays hidden. The decimal separator is that of the
            // system's locale.
            return QLocale::system().toString(r.Cantidad, 'g', 15);
        default:
            return {};
        }
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(s, o, role);
        static const char* const titulos[] = {"", "Codigo", "Nombre", "Cantidad"};
        return QString::fromLatin1(titulos[s]);
    }

private:
    // A reference to the form's own vector, which therefore has to outlive the use of this model.
    const std::vector<TRenglonTraspaso>& renglones_;
};

TFrmTraspasoAlmacenes::TFrmTraspasoAlmacenes(TContexto& p) : TFrmModulo(p), traspasos_(p) {
    setObjectName(QStringLiteral("FrmTraspasoAlmacenes"));
    setWindowTitle(QStringLiteral("Traspasos entre Almacenes"));
    // The controls come first: cargarAlmacenes fills the two combo boxes, and limpiar needs the
    // model and the grid.
    crearControles();
    cargarAlmacenes();
    limpiar();
    // The product chosen in the search arrives as its Id in the code box. setText does not emit
    // textEdited, so nothing is looked up or dropped yet; Enter, or leaving the box, then looks
    // the Id up like a typed code.
    if (FrmBuscaProductos)
        FrmBuscaProductos->Receptores.insert(kCallerTraspasoAlmacenes, [this](const TEleccionProducto& e) {
            Edit7->setText(e.Producto.value(QStringLiteral("Id")).toString());
            Edit7->setFocus();
        });
    FormActivate();
    Mostrar();
    Edit7->setFocus();
}

TFrmTraspasoAlmacenes::~TFrmTraspasoAlmacenes() {
    // The receiver captures `this`, so it must not stay registered once the module is gone. The
    // search window may have been destroyed earlier, hence the test.
    if (FrmBuscaProductos)
        FrmBuscaProductos->Receptores.remove(kCallerTraspasoAlmacenes);
}

void TFrmTraspasoAlmacenes::crearControles() {
    auto* raiz = new QHBoxLayout(this);

    PanelRemover = Nombrado<QWidget>("PanelRemover", this);
    auto* izquierda = new QVBoxLayout(PanelRemover);
    BtnRemover = BotonSinDefecto("BtnRemover", QStringLiteral("Remover Producto"), PanelRemover);
    izquierda->addWidget(BtnRemover);
    izquierda->addStretch();
    raiz->addWidget(PanelRemover);

    auto* centro = new QVBoxLayout;
    auto* lugares = new QHBoxLayout;
    // Builds one side of the transfer. The last two parameters are references to the member
    // pointers, which are set here; inside the lambda `principal` is the check box and hides the
    // context of the same name.
    const auto lado = [this, lugares](const char* caja, const QString& titulo, const char* chk,
                                      const char* cmb, QCheckBox*& principal, QComboBox*& almacenes) {
        auto* g = Nombrado<QGroupBox>(caja, this, titulo);
        auto* l = new QHBoxLayout(g);
        principal = Nombrado<QCheckBox>(chk, g, TTraspasosAlmacenes::kPrincipal);
        almacenes = Nombrado<QComboBox>(cmb, g);
        almacenes->setMinimumWidth(200);
        l->addWidget(principal);
        l->addWidget(almacenes, 1);
        lugares->addWidget(g);
    };
    lado("GrpOrigen", QString::fromUtf8("Almacén Origen:"), "ChkOrigenPrincipal", "CmbOrigen",
         ChkOrigenPrincipal, CmbOrigen);
    lado("GrpDestino", QString::fromUtf8("Almacén Destino:"), "ChkDestinoPrincipal", "CmbDestino",
         ChkDestinoPrincipal, CmbDestino);
    centro->addLayout(lugares);

    auto* captura = new QHBoxLayout;
    captura->addWidget(Etiqueta("Label1", QString::fromUtf8("Código"), this));
    Edit7 = Nombrado<QLineEdit>("Edit7", this);
    captura->addWidget(Edit7);
    LblProducto = EtiquetaDato("LblProducto", QString(), this);
    LblProducto->setMinimumWidth(220);
    captura->addWidget(LblProducto, 1);
    captura->addWidget(Etiqueta("Label2", QStringLiteral("Cantidad"), this));
    Edit1 = Nombrado<QLineEdit>("Edit1", this);
    Edit1->setValidator(new ValidadorCantidadTraspaso(Edit1));
    captura->addWidget(Edit1);
    BtnAgregar = BotonSinDefecto("BtnAgregar", QStringLiteral("Agregar"), this);
    BtnBuscar = BotonSinDefecto("BtnBuscar", QStringLiteral("Buscar"), this);
    captura->addWidget(BtnAgregar);
    captura->addWidget(BtnBuscar);
    centro->addLayout(captura);

    modelo_ = new TModeloTraspaso(renglones_, this);
    prodsgrid = Nombrado<QTableView>("prodsgrid", this);
    prodsgrid->setModel(modelo_);
    prodsgrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    prodsgrid->setSelectionMode(QAbstractItemView::SingleSelection);
    prodsgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    prodsgrid->verticalHeader()->setDefaultSectionSize(15);
    prodsgrid->verticalHeader()->hide();
    // At least as wide as each column's title.
    const QFontMetrics titulos(prodsgrid->horizontalHeader()->font());
    // Each width is the larger of the listed one and the title's width plus 16 pixels. A title 45
    // pixels wide over a listed 40 gives max(40, 61) = 61.
    for (const auto& [col, ancho] : {std::pair{0, 10}, {1, 40}, {2, 180}, {3, 70}})
        prodsgrid->setColumnWidth(
            col, std::max(ancho, titulos.horizontalAdvance(
                                     modelo_->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString()) +
                                     16));
    prodsgrid->installEventFilter(this);
    centro->addWidget(prodsgrid, 1);

    auto* pie = new QHBoxLayout;
    pie->addStretch();
    BtnCancelar = BotonSinDefecto("BtnCancelar", QStringLiteral("Cancelar"), this);
    BtnAceptar = BotonSinDefecto("BtnAceptar", QStringLiteral("Aceptar"), this);
    pie->addWidget(BtnCancelar);
    pie->addWidget(BtnAceptar);
    centro->addLayout(pie);
    raiz->addLayout(centro, 1);

    auto* derecha = new QVBoxLayout;
    BtnHistorial = BotonSinDefecto("BtnHistorial", QStringLiteral("Historial"), this);
    BtnModificarComprobante =
        BotonSinDefecto("BtnModificarComprobante", QStringLiteral("Modificar Comprobante"), this);
    derecha->addWidget(BtnHistorial);
    derecha->addWidget(BtnModificarComprobante);
    derecha->addStretch();
    raiz->addLayout(derecha);

    // The check boxes use clicked and the combo boxes activated, signals that come from the user
    // alone. The handlers can thus untick a box or clear a choice without setting themselves off
    // again.
    connect(ChkOrigenPrincipal, &QCheckBox::clicked, this, &TFrmTraspasoAlmacenes::ChkOrigenClick);
    connect(ChkDestinoPrincipal, &QCheckBox::clicked, this, &TFrmTraspasoAlmacenes::ChkDestinoClick);
    connect(CmbOrigen, &QComboBox::activated, this, &TFrmTraspasoAlmacenes::CmbOrigenElegido);
    connect(CmbDestino, &QComboBox::activated, this, &TFrmTraspasoAlmacenes::CmbDestinoElegido);
    // Typing over the code forgets the product found, so a quantity cannot be added to the product
    // of an earlier code.
    connect(Edit7, &QLineEdit::textEdited, this, [this] { producto_.reset(); });
    Edit7->installEventFilter(this);
    Edit1->installEventFilter(this);
    // Ties the quantity box to BtnAgregar, the button AcAgregarExecute names when it asks for the
    // boxes to be checked.
    MarcarCajaCifra(Edit1, QStringLiteral("Cantidad"), TTipoCifra::CantidadMayorACero, false, BtnAgregar);
    connect(BtnAgregar, &QPushButton::clicked, this, &TFrmTraspasoAlmacenes::AcAgregarExecute);
    connect(BtnBuscar, &QPushButton::clicked, this, &TFrmTraspasoAlmacenes::AcBuscarExecute);
    connect(BtnRemover, &QPushButton::clicked, this, &TFrmTraspasoAlmacenes::AcRemoverExecute);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmTraspasoAlmacenes::AcCancelarExecute);
    connect(BtnAceptar, &QPushButton::clicked, this, &TFrmTraspasoAlmacenes::AcAceptarExecute);
    connect(BtnHistorial, &QPushButton::clicked, this, &TFrmTraspasoAlmacenes::AcHistorialExecute);
    connect(BtnModificarComprobante, &QPushButton::clicked, this,
            &TFrmTraspasoAlmacenes::AcModificarComprobanteExecute);
    // setModel gives the grid a new selection model, so this connection has to be made after it.
    connect(prodsgrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { filaCambiada(); });
}

// Fills both sides with the same warehouses. Each item carries its warehouse Id as data, which the
// permission checks and lugar read back.
void TFrmTraspasoAlmacenes::cargarAlmacenes() {
    for (QComboBox* c : {CmbOrigen, CmbDestino}) {
        c->clear();
        for (const TElementoId& a : TAlmacenes::Lista(principal))
            c->addItem(a.Nombre, a.Id);
        // Adding the first item to an empty combo box selects it. Without this step the first
        // warehouse would count as chosen though the user had picked none.
        c->setCurrentIndex(-1);
    }
}

void TFrmTraspasoAlmacenes::FormActivate() {
    BtnModificarComprobante->setEnabled(principal.Activado(TModulo::ModModificarFormatosDeReportes));
}

// Warehouse 0 stands for the main one. A refusal unticks the box before the lines below run, so
// they leave the combo box enabled and its choice as it was; when the tick stands, the combo box
// is disabled and emptied, leaving one origin.
void TFrmTraspasoAlmacenes::ChkOrigenClick() {
    if (ChkOrigenPrincipal->isChecked() && !traspasos_.PuedeSacar(0)) {
        dialogs().message(kSinPermisoDe);
        ChkOrigenPrincipal->setChecked(false);
    }
    CmbOrigen->setEnabled(!ChkOrigenPrincipal->isChecked());
    if (ChkOrigenPrincipal->isChecked())
        CmbOrigen->setCurrentIndex(-1);
}

// The same steps as for the origin, with the right to put into the main warehouse instead of the
// right to take out of it.
void TFrmTraspasoAlmacenes::ChkDestinoClick() {
    if (ChkDestinoPrincipal->isChecked() && !traspasos_.PuedeMeter(0)) {
        dialogs().message(kSinPermisoA);
        ChkDestinoPrincipal->setChecked(false);
    }
    CmbDestino->setEnabled(!ChkDestinoPrincipal->isChecked());
    if (ChkDestinoPrincipal->isChecked())
        CmbDestino->setCurrentIndex(-1);
}

void TFrmTraspasoAlmacenes::CmbOrigenElegido(int indice) {
    // The right is asked for as soon as a warehouse is picked, and a refusal leaves the side
    // without a choice. AcAceptarExecute asks again before transferring.
    if (indice >= 0 && !traspasos_.PuedeSacar(CmbOrigen->itemData(indice).toInt())) {
        dialogs().message(kSinPermisoDe);
        CmbOrigen->setCurrentIndex(-1);
    }
}

void TFrmTraspasoAlmacenes::CmbDestinoElegido(int indice) {
    if (indice >= 0 && !traspasos_.PuedeMeter(CmbDestino->itemData(indice).toInt())) {
        dialogs().message(kSinPermisoA);
        CmbDestino->setCurrentIndex(-1);
    }
}

bool TFrmTraspasoAlmacenes::BuscarCodigo() {
    const QString codigo = Edit7->text();
    // Noted before the lookup and its messages. Opening a message or moving to the quantity takes
    // the focus from the code box, and the focus handler in eventFilter would otherwise look the
    // same code up a second time.
    codigoBuscado_ = codigo;
    if (codigo.trimmed().isEmpty())
        return false;
    try {
        producto_ = traspasos_.BuscarProducto(codigo);
    } catch (const platform::db::DbError& e) {
        // Drops the product of an earlier lookup, so a failed one leaves nothing that could be
        // added.
        producto_.reset();
        dialogs().message(e.message(), platform::ui::Icon::Error);
        return false;
    }
    // An empty result means no product answers to the code. The text is selected so that typing
    // replaces it.
    if (!producto_) {
        LblProducto->clear();
        dialogs().message(QStringLiteral("No existe el producto"));
        Edit7->setFocus();
        Edit7->selectAll();
        return false;
    }
    LblProducto->setText(producto_->Nombre);
    Edit1->setFocus();
    return true;
}

void TFrmTraspasoAlmacenes::AcAgregarExecute() {
    // A row needs something to move, within the quantities a line takes, and the product the code
    // box shows.
    if (!CajasCifrasValidas(this, BtnAgregar)) {
        Edit1->selectAll();
        return;
    }
    // The texts are compared as well because a code put in by the product search does not emit
    // textEdited, and so leaves an earlier product in `producto_`.
    if (!producto_ || Edit7->text() != codigoBuscado_) {
        dialogs().message(QStringLiteral("Primero busca el producto a traspasar, gracias!"));
        Edit7->setFocus();
        Edit7->selectAll();
        return;
    }
    // The quantity is dereferenced below without a test, which relies on CajasCifrasValidas having
    // passed this box above.
    const TMonedaCaja cantidad =
        LeeCifraCaja(Edit1->text(), QStringLiteral("Cantidad"), TTipoCifra::CantidadMayorACero);
    renglones_.push_back({producto_->Id, producto_->Nombre, *cantidad.Cantidad});
    modelo_->Reiniciar();
    // Moves to the blank row: after the third product rowCount is 4 and the cursor goes to row 3,
    // which also hides the panel with the remove button.
    prodsgrid->setCurrentIndex(modelo_->index(modelo_->rowCount() - 1, 1));
    Edit7->clear();
    Edit1->clear();
    LblProducto->clear();
    // With the code box and `codigoBuscado_` both empty the two texts match, so it is the missing
    // product that stops a second press from adding the row again.
    producto_.reset();
    codigoBuscado_.clear();
    Edit7->setFocus();
}

void TFrmTraspasoAlmacenes::AcBuscarExecute() {
    if (!FrmBuscaProductos)
        return;
    // Set before the window is shown, since it is shared and `Receptores` holds its receivers by
    // this number.
    FrmBuscaProductos->ventana = kCallerTraspasoAlmacenes;
    FrmBuscaProductos->Mostrar();
}

void TFrmTraspasoAlmacenes::AcRemoverExecute() {
    const int fila = prodsgrid->currentIndex().row();
    // On the blank row `fila` equals the size of the vector, so there is nothing to remove and no
    // question is asked.
    if (fila < 0 || fila >= static_cast<int>(renglones_.size()))
        return;
    if (!dialogs().ask(QStringLiteral("Estas seguro de querer eliminar la linea?")))
        return;
    renglones_.erase(renglones_.begin() + fila);
    modelo_->Reiniciar();
    // The cursor keeps its row number, where the next product has moved up. Removing row 2 of 3
    // products leaves 3 grid rows, and row 2 is now the blank one, so another Delete does nothing.
    prodsgrid->setCurrentIndex(modelo_->index(std::min(fila, modelo_->rowCount() - 1), 1));
    filaCambiada();
}

void TFrmTraspasoAlmacenes::AcCancelarExecute() {
    if (!dialogs().ask(QStringLiteral("Estas seguro de querer borrar todo lo capturado?")))
        return;
    limpiar();
}

// Empties only the product rows. The chosen warehouses and the code and quantity boxes stay as
// they are.
void TFrmTraspasoAlmacenes::limpiar() {
    renglones_.clear();
    modelo_->Reiniciar();
    prodsgrid->setCurrentIndex(modelo_->index(0, 1));
    filaCambiada();
}

// Shows the remove panel only on a row that holds a product; the blank row and a grid without a
// current cell (row -1) hide it.
void TFrmTraspasoAlmacenes::filaCambiada() {
    const int fila = prodsgrid->currentIndex().row();
    PanelRemover->setVisible(fila >= 0 && fila < static_cast<int>(renglones_.size()));
}

// Turns one side's controls into a place: the ticked box gives warehouse 0 and wins over the combo
// box, a chosen item gives its Id and name, and neither gives nullopt. Here too `principal` is the
// check box, not the context.
std::optional<TLugarTraspaso> TFrmTraspasoAlmacenes::lugar(const QCheckBox* principal,
                                                           const QComboBox* almacenes) const {
    if (principal->isChecked())
        return TLugarTraspaso{0, TTraspasosAlmacenes::kPrincipal};
    if (almacenes->currentIndex() < 0)
        return std::nullopt;
    return TLugarTraspaso{almacenes->currentData().toInt(), almacenes->currentText()};
}

void TFrmTraspasoAlmacenes::AcAceptarExecute() {
    const auto origen = lugar(ChkOrigenPrincipal, CmbOrigen);
    const auto destino = lugar(ChkDestinoPrincipal, CmbDestino);
    // Both places are dereferenced further down, so this check has to turn away a side left
    // without a choice before the code goes on.
    if (const TRechazoTraspaso r = TTraspasosAlmacenes::Revisar(origen, destino);
        r != TRechazoTraspaso::Ninguno) {
        dialogs().message(TTraspasosAlmacenes::Mensaje(r));
        return;
    }
    TResultadoTraspaso res;
    try {
        // The rights are those of the user at work now, who may not be who chose the places.
        if (!traspasos_.PuedeSacar(origen->Almacen)) {
            dialogs().message(kSinPermisoDe);
            return;
        }
        if (!traspasos_.PuedeMeter(destino->Almacen)) {
            dialogs().message(kSinPermisoA);
            return;
        }
        // If this or a permission check throws, the rows stay in the grid and the user can press
        // Aceptar again.
        res = traspasos_.Traspasar(*origen, *destino, renglones_);
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("TraspasoAlmacenes"), e.message());
        dialogs().message(e.message(), platform::ui::Icon::Error);
        return;
    }
    // A product short of stock does not stop the method: each one is named in its own message, and
    // whether a transfer was stored is told by `res.Id` alone.
    for (const QString& nombre : res.SinExistencia)
        dialogs().message(QStringLiteral("No hay suficiente del producto: ") + nombre +
                          QString::fromUtf8(" no se realizó el traspaso del mismo, gracias!"));
    // Without an Id there is no voucher to print; the rows are kept so that they can be corrected.
    if (!res.Id)
        return;
    try {
        traspasos_.ImprimirVale(*res.Id);
    } catch (const std::exception& e) {
        // The transfer is stored; a voucher that cannot be shown is told, not undone.
        platform::logWarning(QStringLiteral("TraspasoAlmacenes"), QString::fromUtf8(e.what()));
        dialogs().message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
    }
    dialogs().message(QStringLiteral("Traspaso realizado correctamente"));
    // Empties the list once the transfer is stored, so another press does not send the same rows
    // twice. Rows left out for lack of stock go as well.
    limpiar();
}

void TFrmTraspasoAlmacenes::AcHistorialExecute() {
    CancelacionTraspasos(principal, window())->exec();
}

void TFrmTraspasoAlmacenes::AcModificarComprobanteExecute() {
    // Stays empty when the last voucher cannot be read: the failure is only logged, and the
    // designer opens without its data.
    platform::report::ReportData datos;
    try {
        datos = traspasos_.DatosUltimoVale();
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("TraspasoAlmacenes"), e.message());
    }
    TFrmDisenador disenador(principal, TImpresion(principal).RutaPlantilla(kPlantillaTraspasoAlmacenes),
                            datos, this);
    disenador.exec();
}

bool TFrmTraspasoAlmacenes::eventFilter(QObject* o, QEvent* ev) {
    if (ev->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(ev);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Enter with an empty box opens the product search; with a code it looks it up each time,
        // even one already looked up, unlike leaving the box.
        if (o == Edit7 && enter) {
            if (Edit7->text().trimmed().isEmpty())
                AcBuscarExecute();
            else
                BuscarCodigo();
            return true;
        }
        if (o == Edit7 && k->key() == Qt::Key_Down) {
            // Row 0 exists even without products, so Down can move to the grid at any time.
            prodsgrid->setFocus();
            prodsgrid->setCurrentIndex(modelo_->index(0, 1));
            return true;
        }
        if (o == Edit1 && enter) {
            AcAgregarExecute();
            return true;
        }
        // Runs the same steps as the button, confirmation included.
        if (o == prodsgrid && (k->key() == Qt::Key_Delete || k->key() == Qt::Key_Backspace)) {
            AcRemoverExecute();
            return true;
        }
    } else if (ev->type() == QEvent::FocusOut && o == Edit7) {
        // Leaving the box looks up a code not looked up yet.
        if (Edit7->text() != codigoBuscado_ && !Edit7->text().trimmed().isEmpty())
            BuscarCodigo();
    }
    // The focus event is passed on rather than consumed, because the line edit needs it for its
    // own handling, such as hiding the cursor.
    return TFrmModulo::eventFilter(o, ev);
}

void TFrmTraspasoAlmacenes::keyPressEvent(QKeyEvent* ev) {
    // Qt passes a key the focused control ignores up to its parent, so F4 opens the search from
    // the controls that make no use of it themselves.
    if (ev->key() == Qt::Key_F4) {
        AcBuscarExecute();
        return;
    }
    TFrmModulo::keyPressEvent(ev);
}

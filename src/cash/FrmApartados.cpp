/*
 * Runs the layaway window: it lists the layaways, shows the products and customer of the current
 * one, and takes payments, cancellations and reprints on it. The lists, prices and writes come
 * from the Apartados object; this code keeps the selection, the filter and the payment controls in
 * step with it. Most changes go through AbrirApartados, which reloads the list and ends in
 * seleccionar, where the lines, the customer and the wallet card are rebuilt for the current row.
 * The actions then work on that row, the chosen payment type and the wallet held in Monedero.
 */
#include "cash/FrmApartados.h"

#include "cash/FrmHistorialPagosApar.h"
#include "platform/db/Sql.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "shell/Enfoque.h"
#include "shell/ModeloFilas.h"
#include "shell/PanelDeslizante.h"
#include "shell/Redondeo.h"
#include "shell/RejillaFilas.h"

#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>

using platform::db::DbError;
using platform::ui::dialogs;
using C = TModeloFilas::Columna;
using F = TModeloFilas::Formato;

namespace {

// Put in the wallet box as real text, not as a placeholder, so the code that shows it for reading
// also selects it all: what the card reader types then replaces it.
constexpr const char* kLeeMonedero = "Por favor lee el monedero";
constexpr const char* kMonederoNoExiste = "El monedero no existe!, Gracias!";

// Whole-row, single selection and no editing, so the current index's row is enough to know which
// record an action is for. The view does not own its model; the form does.
QTableView* rejilla(QWidget* parent, const char* nombre, QAbstractItemModel* modelo) {
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(nombre));
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Ties a button to an action both ways: a click triggers it, and a change in its enabled state is
// copied to the button. The state is not copied at creation, which holds because both start out
// enabled. The name swaps the two-letter prefix: "AcAbonar" gives "BtnAbonar".
QPushButton* boton(QWidget* parent, QAction* a) {
    auto* b = new QPushButton(a->text(), parent);
    b->setObjectName(QStringLiteral("Btn") + a->objectName().mid(2));
    QObject::connect(b, &QPushButton::clicked, a, &QAction::trigger);
    QObject::connect(a, &QAction::enabledChanged, b, &QPushButton::setEnabled);
    return b;
}

} // namespace

// The controls have to come first, since AbrirApartados reads the check box and fills the models
// and lists that crearControles builds.
TFrmApartados::TFrmApartados(TContexto& principal) : TFrmModulo(principal), Apartados(principal) {
    setWindowTitle(QStringLiteral("Apartados"));
    crearControles();
    AbrirApartados();
    Mostrar();
}

TFrmApartados::~TFrmApartados() = default;

// The order in here matters: actions exist before the buttons and the Return key are tied to them,
// models before their views, and the wallet box before the payment types, whose signal already
// touches it.
void TFrmApartados::crearControles() {
    const auto accion = [this](const char* nombre, const char* texto, void (TFrmApartados::*f)()) {
        auto* a = new QAction(QString::fromUtf8(texto), this);
        a->setObjectName(QString::fromLatin1(nombre));
        connect(a, &QAction::triggered, this, f);
        addAction(a);
        return a;
    };
    AcAbonar = accion("AcAbonar", "Abonar", &TFrmApartados::AcAbonarExecute);
    AcPagarTotalmente =
        accion("AcPagarTotalmente", "Pagar Totalmente", &TFrmApartados::AcPagarTotalmenteExecute);
    AcCancelarApartado =
        accion("AcCancelarApartado", "Cancelar Apartado", &TFrmApartados::AcCancelarApartadoExecute);
    AcElliminarProducto =
        accion("AcElliminarProducto", "Eliminar Producto", &TFrmApartados::AcElliminarProductoExecute);
    AcReimprimirApartado =
        accion("AcReimprimirApartado", "Reimprimir", &TFrmApartados::AcReimprimirApartadoExecute);
    AcHistorialPagos = accion("AcHistorialPagos", "HistorialPagos", &TFrmApartados::AcHistorialPagosExecute);

    const auto caja = [this](const char* nombre) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        return e;
    };
    TxtApartado = caja("TxtApartado");
    // Digits or nothing: the empty text must stay acceptable, because emptying the box is how the
    // filter is removed.
    TxtApartado->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this));
    TxtCliente = caja("TxtCliente");
    TxtVendedor = caja("TxtVendedor");
    TSMostrarPagados = new QCheckBox(QStringLiteral("Mostrar Pagados:"), this);
    TSMostrarPagados->setObjectName(QStringLiteral("TSMostrarPagados"));
    // textEdited comes from the user's typing and not from clear(), so filtrar can empty the other
    // boxes without being called again for them.
    for (QLineEdit* e : {TxtApartado, TxtCliente, TxtVendedor})
        connect(e, &QLineEdit::textEdited, this, [this, e] { filtrar(e); });
    connect(TSMostrarPagados, &QCheckBox::toggled, this, [this] {
        for (QLineEdit* e : {TxtApartado, TxtCliente, TxtVendedor})
            e->clear();
        filtro_ = TFiltroApartados::Ninguno;
        AbrirApartados();
    });

    QApartados = new TModeloFilas(
        {C{QStringLiteral("Id"), QStringLiteral("Número")},
         C{QStringLiteral("nomCliente"), QStringLiteral("Cliente")},
         C{QStringLiteral("Abonado"), {}, F::Moneda}, C{QStringLiteral("Restante"), {}, F::Moneda},
         C{QStringLiteral("Total"), {}, F::Moneda}, C{QStringLiteral("Fecha"), {}, F::FechaHora},
         C{QStringLiteral("Factura"), QStringLiteral("Nota")},
         C{QStringLiteral("NomVendedor"), QStringLiteral("Vendedor")}},
        this);
    // The line's Id is not shown as a column, but eventFilter and AcElliminarProductoExecute read
    // it by name, so the rows loaded here have to bring it.
    QRenglones = new TModeloFilas({C{QStringLiteral("Codigo")}, C{QStringLiteral("Nombre")},
                                   C{QStringLiteral("Cantidad")}, C{QStringLiteral("Precio"), {}, F::Moneda}},
                                  this);
    DBGrid1 = rejilla(this, "DBGrid1", QApartados);
    DBGrid2 = rejilla(this, "DBGrid2", QRenglones);
    // The customer and the product name give way to the figures beside them.
    RepartirAncho(DBGrid1, 1);
    RepartirAncho(DBGrid2, 1);
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would be left on the old one.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { seleccionar(); });

    TxtAbonar = caja("TxtAbonar");
    connect(TxtAbonar, &QLineEdit::returnPressed, AcAbonar, &QAction::trigger);
    TxtMonedero = caja("TxtMonedero");
    TxtMonedero->setVisible(false);
    TxtMonedero->setText(QString::fromUtf8(kLeeMonedero));
    connect(TxtMonedero, &QLineEdit::returnPressed, this, &TFrmApartados::LeerTarjetaMonedero);

    auto* tipoPago = new QGroupBox(QStringLiteral("Tipo de Pago"), this);
    auto* grupo = new QButtonGroup(this);
    auto* lp = new QVBoxLayout(tipoPago);
    const auto radio = [&](const char* nombre, const char* texto) {
        auto* r = new QRadioButton(QString::fromUtf8(texto), tipoPago);
        r->setObjectName(QString::fromLatin1(nombre));
        grupo->addButton(r);
        lp->addWidget(r);
        // Changing the payment type toggles two buttons, the one left and the one chosen.
        // Listening just to the one turned on makes medioCambiado run once per change.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                medioCambiado();
        });
        return r;
    };
    RbEfectivo = radio("RbEfectivo", "En Efectivo");
    RbDebito = radio("RbDebito", "Con Tarjeta de Débito");
    RbCredito = radio("RbCredito", "Con Tarjeta de Crédito");
    RbTransferencia = radio("RbTransferencia", "Transferencia");
    RbMonedero = radio("RbMonedero", "Con Monedero");
    // This already fires medioCambiado, which reads RbMonedero and hides TxtMonedero, so both must
    // have been created by this point.
    RbEfectivo->setChecked(true);
    lp->addWidget(TxtMonedero);

    BtnAbonar = boton(this, AcAbonar);
    BtnPagarTotalmente = boton(this, AcPagarTotalmente);

    auto* filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Apartado:"), this));
    filtros->addWidget(TxtApartado);
    filtros->addWidget(new QLabel(QStringLiteral("Cliente:"), this));
    filtros->addWidget(TxtCliente, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Vendedor:"), this));
    filtros->addWidget(TxtVendedor, 1);
    filtros->addWidget(TSMostrarPagados);

    // The bars under each list hold the actions on its current row: beside the lists they took the
    // width the lists share whenever a row was clicked, and the layaways scrolled sideways.
    SvApartado = new TPanelDeslizante(QStringLiteral("LblSvApartado"), QStringLiteral("SvApartado"), this);
    SvApartado->AgregarControl(boton(this, AcReimprimirApartado));
    SvApartado->AgregarControl(boton(this, AcCancelarApartado));
    SvRenglon = new TPanelDeslizante(QStringLiteral("LblSvRenglon"), QStringLiteral("SvRenglon"), this);
    SvRenglon->AgregarControl(boton(this, AcElliminarProducto));
    for (TPanelDeslizante* barra : {SvApartado, SvRenglon})
        barra->PonerEnFranja();
    SvHistorial =
        new TPanelDeslizante(QStringLiteral("LblSvHistorial"), QStringLiteral("SvHistorial"), this, true);
    SvHistorial->AgregarControl(boton(this, AcHistorialPagos));

    // repartirListas addresses the items of this layout by position: 0 is the layaways' column and
    // 1 the products'. Anything inserted before them would receive their stretch instead.
    listas_ = new QHBoxLayout;
    for (const auto& [lista, barra] : {std::pair{DBGrid1, SvApartado}, {DBGrid2, SvRenglon}}) {
        auto* columna = new QVBoxLayout;
        columna->addWidget(lista, 1);
        columna->addWidget(barra);
        listas_->addLayout(columna);
    }
    listas_->addWidget(SvHistorial);
    // The lists share the row by what their columns take whole, again whenever their rows change.
    for (TModeloFilas* m : {QApartados, QRenglones})
        connect(m, &QAbstractItemModel::modelReset, this, &TFrmApartados::repartirListas);
    repartirListas();

    auto* cobro = new QHBoxLayout;
    cobro->addWidget(new QLabel(QStringLiteral("Abonar:"), this));
    cobro->addWidget(TxtAbonar);
    cobro->addWidget(BtnAbonar);
    cobro->addWidget(BtnPagarTotalmente);
    cobro->addWidget(tipoPago);
    cobro->addStretch();

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(filtros);
    lay->addLayout(listas_, 1);
    lay->addLayout(cobro);
    ColorearEnfoques(this);
    // Mouse events reach a table's viewport, while focus and keys reach the table itself, so the
    // filter is needed on both.
    for (QWidget* w : {static_cast<QWidget*>(DBGrid1), static_cast<QWidget*>(DBGrid2)}) {
        w->installEventFilter(this);
        static_cast<QTableView*>(w)->viewport()->installEventFilter(this);
    }
    // These controls are watched for their FocusIn alone: moving to one of them closes the bars
    // under the lists.
    for (QWidget* w : std::initializer_list<QWidget*>{
             TxtApartado, TxtCliente, TxtVendedor, TxtAbonar, TxtMonedero, TSMostrarPagados, BtnAbonar,
             BtnPagarTotalmente, RbEfectivo, RbDebito, RbCredito, RbTransferencia, RbMonedero})
        w->installEventFilter(this);
    resize(1000, 600);
}

// Uses the full widths as stretch factors, so the lists share the room in that proportion: widths
// of 600 and 300 would give the first list two thirds and the second one third.
void TFrmApartados::repartirListas() {
    listas_->setStretch(0, AnchoEntero(DBGrid1));
    listas_->setStretch(1, AnchoEntero(DBGrid2));
}

// Opens and closes the action bars as focus and the current row change. It just observes: the
// event goes on to the base class whatever happened here.
bool TFrmApartados::eventFilter(QObject* obj, QEvent* ev) {
    // Gives the list that an object belongs to, be it the table or its viewport, and null for any
    // other control.
    const auto lista = [this](QObject* o) -> QTableView* {
        for (QTableView* g : {DBGrid1, DBGrid2})
            if (o == g || o == g->viewport())
                return g;
        return nullptr;
    };
    QTableView* g = lista(obj);
    switch (ev->type()) {
    case QEvent::FocusIn:
        // Entering one list hides the other's bar; anything else hides both.
        if (g != DBGrid1)
            SvApartado->Cerrar();
        if (g != DBGrid2)
            SvRenglon->Cerrar();
        break;
    // Acts on the release because the press has already moved the current row by then, so
    // currentIndex() is the row the user ended on.
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
        if (g) {
            const TModeloFilas* m = g == DBGrid1 ? QApartados : QRenglones;
            // Without a current index this is -1, which the check below turns into a closed bar. A
            // row whose Id is not positive closes it too, as there is nothing to act on.
            const int fila = g->currentIndex().row();
            const bool hay =
                fila >= 0 && fila < m->rowCount() && m->valor(fila, QStringLiteral("Id")).toInt() > 0;
            (g == DBGrid1 ? SvApartado : SvRenglon)->setAbierto(hay);
        }
        break;
    default:
        break;
    }
    return TFrmModulo::eventFilter(obj, ev);
}

// Applies the user's permissions. The buttons follow their actions through boton, but the amount
// box has no such link and is set by hand. Reprinting and the payment history are not governed
// here.
void TFrmApartados::FormActivate() {
    AcAbonar->setEnabled(principal.Activado(ModApartadosAbonar));
    TxtAbonar->setEnabled(AcAbonar->isEnabled());
    AcPagarTotalmente->setEnabled(principal.Activado(ModApartadosPagarTotalmente));
    AcCancelarApartado->setEnabled(principal.Activado(ModApartadosCancelar));
    AcElliminarProducto->setEnabled(principal.Activado(ModApartadosEliminarProducto));
}

// Turns the box just edited into the one filter in force. Typing "ana" in the customer box after a
// layaway number drops the number and searches by customer; deleting the text lists without a
// filter.
void TFrmApartados::filtrar(QLineEdit* caja) {
    // Each box replaces the others.
    for (QLineEdit* e : {TxtApartado, TxtCliente, TxtVendedor})
        if (e != caja)
            e->clear();
    textoFiltro_ = caja->text();
    if (textoFiltro_.isEmpty())
        filtro_ = TFiltroApartados::Ninguno;
    else if (caja == TxtApartado)
        filtro_ = TFiltroApartados::Apartado;
    else if (caja == TxtCliente)
        filtro_ = TFiltroApartados::Cliente;
    else
        filtro_ = TFiltroApartados::Vendedor;
    AbrirApartados();
}

// Reloads the list while keeping the user's place by Id, not by position. If layaway 12 was on row
// 4 and comes back on row 2, row 2 becomes current.
void TFrmApartados::AbrirApartados() {
    // Read before loading, since the new rows replace those the current index points to.
    const int antes = ApartadoActual();
    try {
        QApartados->Cargar(
            [&] { return Apartados.Lista(filtro_, textoFiltro_, TSMostrarPagados->isChecked()); });
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    // A negative result, for a layaway no longer in the list, becomes row 0.
    const int fila = std::max(0, QApartados->Buscar(QStringLiteral("Id"), antes));
    if (QApartados->rowCount() > 0)
        DBGrid1->setCurrentIndex(QApartados->index(fila, 0));
    // Called outright because an empty list gives no row change to trigger it, and the previous
    // layaway's products and customer would stay on screen.
    seleccionar();
}

// Returns 0 when no row is current; the actions take anything not above zero as nothing to do.
int TFrmApartados::ApartadoActual() const {
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? QApartados->valor(i.row(), QStringLiteral("Id")).toInt() : 0;
}

// Rebuilds what depends on the current layaway. The lines and the customer are dropped first, so
// neither an empty selection nor a failed query leaves those of another layaway in view.
void TFrmApartados::seleccionar() {
    const int id = ApartadoActual();
    const int fila = DBGrid1->currentIndex().row();
    QRenglones->Vaciar();
    QClientes.reset();
    if (id <= 0)
        return;
    try {
        Apartados.CargarRenglones(*QRenglones, id);
        if (QRenglones->rowCount() > 0)
            DBGrid2->setCurrentIndex(QRenglones->index(0, 0));
        // This is the customer's key, read from the row by field name; the list itself shows the
        // customer's name from nomCliente.
        QClientes = Apartados.Cliente(QApartados->valor(fila, QStringLiteral("Cliente")));
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
        return;
    }
    // A card on the customer's record is looked up whatever payment type is checked, and its
    // balance shown. Without one, the box is offered for reading if the wallet is the chosen type,
    // and hidden otherwise.
    const QString codigo = QClientes ? QClientes->Monedero.trimmed() : QString();
    if (!codigo.isEmpty()) {
        Monedero = Apartados.LeerMonedero(codigo);
        if (!Monedero)
            dialogs().message(QString::fromUtf8(kMonederoNoExiste));
        TxtMonedero->setText(Monedero ? TextoMoneda(Monedero->Saldo) : QString());
        // Read-only also makes LeerTarjetaMonedero return at once, so Return in this box cannot
        // swap the customer's card for another.
        TxtMonedero->setReadOnly(true);
        TxtMonedero->setVisible(true);
    } else if (RbMonedero->isChecked()) {
        // The customer has no card on file: the cashier reads one.
        Monedero.reset();
        TxtMonedero->setReadOnly(false);
        TxtMonedero->setVisible(true);
        TxtMonedero->setText(QString::fromUtf8(kLeeMonedero));
        TxtMonedero->setFocus();
        TxtMonedero->selectAll();
    } else {
        Monedero.reset();
        TxtMonedero->setText(QString::fromUtf8(kLeeMonedero));
        TxtMonedero->setVisible(false);
    }
}

// Prepares the box for the wallet, or hides it and forgets the wallet held, so a payment by
// another type is not passed a card left from before.
void TFrmApartados::medioCambiado() {
    if (RbMonedero->isChecked()) {
        TxtMonedero->setReadOnly(false);
        TxtMonedero->setVisible(true);
        TxtMonedero->setText(QString::fromUtf8(kLeeMonedero));
        TxtMonedero->setFocus();
        TxtMonedero->selectAll();
        // Comes last because it may replace the prompt with the balance of the customer's own
        // card. With no layaway selected it returns early and the prompt set above remains.
        seleccionar();
    } else {
        TxtMonedero->setVisible(false);
        Monedero.reset();
    }
}

// Takes a card typed or read into the box. Text that does not look like one of the shop's cards is
// ignored without a message and stays in the box.
void TFrmApartados::LeerTarjetaMonedero() {
    if (principal.MonAct != 1 || TxtMonedero->isReadOnly())
        return;
    const QString codigo = TxtMonedero->text();
    // MonPosIde counts from 1 and mid() from 0, hence the subtraction. With a length of 10 and the
    // identifier "MON" of 3 characters at position 1, "MON0001234" passes, while "MON001234", of
    // 9, does not.
    if (codigo.length() != principal.MonLonCod ||
        codigo.mid(principal.MonPosIde - 1, principal.MonLonIde) != principal.MonIde)
        return;
    // Emptied before the lookup, so after an unknown card the box is ready for the next reading.
    TxtMonedero->clear();
    Monedero = Apartados.LeerMonedero(codigo);
    if (!Monedero) {
        dialogs().message(QString::fromUtf8(kMonederoNoExiste));
        return;
    }
    TxtMonedero->setText(TextoMoneda(Monedero->Saldo));
    // Locks the balance shown, which would otherwise be editable text. Choosing the wallet type
    // again unlocks the box.
    TxtMonedero->setReadOnly(true);
}

// Cash is the fallback, so it is also the answer should no button be checked.
TMedioAbono TFrmApartados::medio() const {
    if (RbDebito->isChecked())
        return TMedioAbono::Debito;
    if (RbCredito->isChecked())
        return TMedioAbono::Credito;
    if (RbTransferencia->isChecked())
        return TMedioAbono::Transferencia;
    if (RbMonedero->isChecked())
        return TMedioAbono::Monedero;
    return TMedioAbono::Efectivo;
}

// Prints a document with the customer's texts: the number goes first, and numeroEnPrevia decides
// whether the last text is the number or the name. Both kinds of error end here in a message, so
// the caller goes on with its reload.
void TFrmApartados::imprimir(platform::report::ReportData datos, int cliente, bool numeroEnPrevia) {
    // The document is stored: a printer that fails is told, never undoes it.
    try {
        const auto [numero, nombre] = Apartados.TextosCliente(cliente);
        Apartados.ImprimirApartado(std::move(datos), numero, numeroEnPrevia ? numero : nombre);
    } catch (const platform::report::ReportError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

// The wallet is cleared here explicitly because setChecked emits nothing when cash is already the
// checked type, and medioCambiado would not run to do it.
void TFrmApartados::reiniciarCobro() {
    TxtMonedero->setVisible(false);
    TxtMonedero->setText(QString::fromUtf8(kLeeMonedero));
    Monedero.reset();
    RbEfectivo->setChecked(true);
}

// Takes a partial payment on the current layaway. The amount stays in its box, selected for
// retyping, until the payment is accepted.
void TFrmApartados::AcAbonarExecute() {
    const int id = ApartadoActual();
    if (id <= 0 || !AcAbonar->isEnabled())
        return;
    // Zero is left to the layaway's own refusal.
    const TMonedaCaja cantidad =
        LeeMonedaCaja(TxtAbonar->text(), QStringLiteral("Abonar"), TMinimoMoneda::Cero);
    if (!cantidad.Cantidad) {
        dialogs().message(cantidad.Mensaje, platform::ui::Icon::Error);
        TxtAbonar->setFocus();
        TxtAbonar->selectAll();
        return;
    }
    // An empty result means the payment was not made: nothing is printed or reloaded.
    const auto pago = Apartados.Abonar(id, *cantidad.Cantidad, medio(), Monedero);
    if (!pago) {
        TxtAbonar->setFocus();
        TxtAbonar->selectAll();
        return;
    }
    // Paid: the box is emptied at once, before the receipt and the message hold the window.
    TxtAbonar->clear();
    // clienteActual is asked while the layaway is still selected; dropping the selection below
    // runs seleccionar, which empties QClientes.
    imprimir(Apartados.DatosPago(*pago), clienteActual(), false);
    // With no current row, AbrirApartados looks for Id 0 and falls back to the first row, instead
    // of returning to the layaway just paid.
    DBGrid1->setCurrentIndex({});
    AbrirApartados();
    // Runs after the reload, so it also hides a card balance that seleccionar may have brought up
    // for the newly selected row.
    reiniciarCobro();
    dialogs().message(QStringLiteral("El pago ha sido abonado"));
}

// Settles the whole remaining amount after a confirmation. The result carries both the payment,
// for the receipt, and the number of the sale note.
void TFrmApartados::AcPagarTotalmenteExecute() {
    const int id = ApartadoActual();
    if (id <= 0 || !AcPagarTotalmente->isEnabled())
        return;
    if (!dialogs().ask(QStringLiteral("Estas seguro de querer pagar totalmente este apartado?")))
        return;
    const int cliente = clienteActual();
    const auto l = Apartados.PagarTotalmente(id, medio(), Monedero);
    if (!l)
        return;
    auto datos = Apartados.DatosPago(l->Pago);
    try {
        // The name fills both texts here, unlike in imprimir, which passes the customer's number
        // first.
        const QString nombre = Apartados.TextosCliente(cliente).second;
        Apartados.ImprimirApartado(std::move(datos), nombre, nombre);
    } catch (const platform::report::ReportError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    // Shown even when the printer failed, since the payment stands and this message gives the
    // number needed to obtain the note later.
    dialogs().message(
        QStringLiteral("El apartado ha sido liquidado!, si deseas generar la nota de venta, por favor "
                       "obtenla en reimpresiones de notas con el número: ") +
        QString::number(l->Nota));
    // Reset before the reload here, so the card of the customer selected by AbrirApartados can be
    // shown again.
    reiniciarCobro();
    AbrirApartados();
}

void TFrmApartados::AcCancelarApartadoExecute() {
    const int id = ApartadoActual();
    if (id <= 0 || !AcCancelarApartado->isEnabled())
        return;
    if (!dialogs().ask(QStringLiteral("Estas totalmente seguro de cancelar el apartado?")))
        return;
    // The list is reloaded just when the cancellation went through; otherwise the rows and the
    // selection stay as they are.
    if (Apartados.Cancelar(id))
        AbrirApartados();
}

// Needs a current row in both lists: the layaway from the first and its product line from the
// second.
void TFrmApartados::AcElliminarProductoExecute() {
    const int id = ApartadoActual();
    const QModelIndex r = DBGrid2->currentIndex();
    if (id <= 0 || !r.isValid() || !AcElliminarProducto->isEnabled())
        return;
    // A positive Factura means the layaway already has its sale note, so its products can no
    // longer be taken out.
    if (QApartados->valor(DBGrid1->currentIndex().row(), QStringLiteral("Factura")).toInt() > 0) {
        dialogs().message(QStringLiteral("No puedes cancelar productos de apartados cobrados. Gracias!"));
        return;
    }
    if (!dialogs().ask(QStringLiteral("Estas seguro de querer cancelar el producto del apartado?")))
        return;
    // Reloading the layaways refreshes the products as well, because AbrirApartados ends in
    // seleccionar.
    if (Apartados.EliminarRenglon(id, QRenglones->valor(r.row(), QStringLiteral("Id")).toInt()))
        AbrirApartados();
}

// Closes the bar that holds this button, then prints the stored layaway again; nothing is written
// here, so no reload follows.
void TFrmApartados::AcReimprimirApartadoExecute() {
    SvApartado->Cerrar();
    const int id = ApartadoActual();
    if (id <= 0)
        return;
    imprimir(Apartados.DatosApartado(id), clienteActual(), false);
}

// The history window is created on first use and kept for the next ones; as a child of this form
// it is destroyed with it. exec() blocks until it is closed, so Padre and FormActivate have to
// come before.
void TFrmApartados::AcHistorialPagosExecute() {
    if (!FrmHistorialPagosApar)
        FrmHistorialPagosApar = new TFrmHistorialPagosApar(principal, this);
    FrmHistorialPagosApar->Padre = this;
    FrmHistorialPagosApar->FormActivate();
    FrmHistorialPagosApar->exec();
}

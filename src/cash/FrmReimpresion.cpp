/*
 * Runs a dialog with four tabbed pages that list sales notes, remissions, transfers and cash
 * withdrawals and print the selected one again; the notes page can also reassign a note's
 * customer, seller or payment method. Queries and printing go through `reimp_`, which fills row
 * models that the grids show. A page change empties the models and loads the page entered, a load
 * selects the first row, and the selected row decides the detail lines and whether the reprint
 * button works. Notes and remissions share that selection logic through two `TListaDetalle`
 * records, so those records must be filled after their pages are built. Database errors during
 * loads and reprints end in a message box and leave the dialog open.
 */
#include "cash/FrmReimpresion.h"

#include "cash/ColorCancelados.h"
#include "cash/FrmCancelaciones.h"
#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/report/ReportData.h"
#include "platform/ui/Dialogs.h"
#include "sales/FrmBuscaClientes.h"
#include "sales/FrmMostrarDatosExtras.h"
#include "sales/FrmVentas.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/ListasVentana.h"
#include "shell/MarcoMdi.h"
#include "shell/ModeloFilas.h"
#include "shell/Redondeo.h"
#include "shell/RejillaFilas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using platform::db::DbError;
using platform::ui::dialogs;
using C = TModeloFilas::Columna;
using F = TModeloFilas::Formato;

namespace {

// The pages in their order, with the right each one asks for (none for the notes).
enum TReimpPagina { kReimpVentas, kReimpRemisiones, kReimpTraspasos, kReimpRetiros };

// Nine digits at most keep the value inside an int: 999999999 fits, while ten digits could pass
// 2147483647. The pattern also accepts an empty box, so Enter still works there and callers must
// handle "no number".
QLineEdit* reimpNumero(const char* nombre, QWidget* padre) {
    auto* e = Nombrado<QLineEdit>(nombre, padre);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), e));
    return e;
}

// An empty optional means the box holds no usable number; the callers then search by something
// else or go back to the default list.
std::optional<int> reimpTexto(const QLineEdit* e) {
    return LeeEnteroCaja(e->text());
}

} // namespace

// The order matters here: the pages create the widgets and models, the two records then copy those
// pointers, and the page-change signal is connected last.
TFrmReimpresion::TFrmReimpresion(TContexto& principal, TFrmVentas* padre, QWidget* parent)
    : QDialog(parent), Padre(padre), principal_(principal), reimp_(principal) {
    setObjectName(QStringLiteral("FrmReimpresion"));
    setWindowTitle(QStringLiteral("Reimpresión"));
    // As wide as a 1024-pixel screen holds with a margin: its lists share what they get.
    setMinimumSize(1000, 660);
    resize(minimumSize());
    PageControl1 = Nombrado<QTabWidget>("PageControl1", this);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(PageControl1);
    const std::pair<void (TFrmReimpresion::*)(QWidget*), QString> paginas[] = {
        {&TFrmReimpresion::crearVentas, QStringLiteral("Ventas")},
        {&TFrmReimpresion::crearRemisiones, QStringLiteral("Remisiones")},
        {&TFrmReimpresion::crearTraspasos, QStringLiteral("Traspasos")},
        {&TFrmReimpresion::crearRetiros, QStringLiteral("Retiros de Efectivo")}};
    // Tab indexes come from the order of this table and must match `TReimpPagina`, because
    // `PageControl1Change` picks both the right and the loader by index.
    for (const auto& [crear, titulo] : paginas) {
        auto* pagina = new QWidget(PageControl1);
        (this->*crear)(pagina);
        PageControl1->addTab(pagina, titulo);
    }
    // The record holds plain pointers, so it can be filled only once `crearVentas` has created
    // these objects. The last member names the loader that `mostrarDetalle` calls for the lines.
    notas_ = {DBGrid1, QSaldos, BitBtn3, ChkDetalle, DBGrid2, QKardex, &TReimpresion::CargarLineasNota};
    remisiones_ = {DBGrid3,
                   QRemisiones,
                   BtnReimprimirRemision,
                   ChkDetalleRemision,
                   DBGrid4,
                   QKardexRemisiones,
                   &TReimpresion::CargarLineasRemision};
    // Adding the first tab already emits `currentChanged`. Connecting before the loop would run
    // the handler while the models of the later pages do not exist yet.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFrmReimpresion::PageControl1Change);
    // Every list and reprint button hands Esc back to the counter; the lists also take Enter.
    for (QObject* o : std::initializer_list<QObject*>{DBGrid1, DBGrid2, DBGrid3, DBGrid4, DBGrid5, DBGrid6,
                                                      DBGrid7, BitBtn3, BtnReimprimirRemision,
                                                      BtnReimprimirTraspaso, BtnReimprimirRetiro})
        o->installEventFilter(this);
    ColorearEnfoques(this);
    AgregarBotonCerrar(this);
}

namespace {

// A credit note keeps what is still owed in `Cambio`; the list shows no change for it, as the
// customer was given none.
class TNotasSinCambioACredito : public TColorCancelados {
public:
    // The base class and this one work on the same model. Its rows and columns are addressed with
    // the view's own indexes, so this layer must not sort or filter.
    TNotasSinCambioACredito(TModeloFilas* notas, QObject* parent)
        : TColorCancelados(notas, QStringLiteral("Cancelada"), parent), notas_(notas) {}
    // The column is recognised by its caption, so giving "Cambio" another title would make the
    // amount appear again on credit notes. Roles other than the display text, such as colours,
    // still come from the base class.
    QVariant data(const QModelIndex& i, int role) const override {
        if (role == Qt::DisplayRole &&
            notas_->headerData(i.column(), Qt::Horizontal) == QStringLiteral("Cambio") &&
            notas_->valor(i.row(), QStringLiteral("Credito")).toBool())
            return QString();
        return TColorCancelados::data(i, role);
    }

private:
    // Not owned here: the form creates the model and is its parent.
    TModeloFilas* notas_;
};

} // namespace

// Models come first, then the grids over them, then the connections, since a grid's selection
// model exists only once its model is set. Setting another model on `DBGrid1` later would replace
// that selection model and lose the connection made at the end.
void TFrmReimpresion::crearVentas(QWidget* pagina) {
    Edit1 = reimpNumero("Edit1", pagina);
    TxtInfoExtra = Nombrado<QLineEdit>("TxtInfoExtra", pagina);
    BtnBuscar = BotonSinDefecto("BtnBuscar", QStringLiteral("Buscar"), pagina);
    CmbDias = ComboPeriodos(pagina, "CmbDias");
    ChkDetalle = Nombrado<QCheckBox>("ChkDetalle", pagina, QStringLiteral("Siempre Mostrar Detalle"));
    BtnDetalle = BotonSinDefecto("BtnDetalle", QStringLiteral("Mostrar Detalle de Nota"), pagina);
    BitBtn3 = BotonSinDefecto("BitBtn3", QStringLiteral("&Reimprimir"), pagina);
    // Column positions count further down: `NomCliente` is 8 and `NomUsuario` is 9, and the header
    // moves rely on it. A column inserted before them means changing those numbers too.
    QSaldos = new TModeloFilas(
        {C{QStringLiteral("Id"), QStringLiteral("Número")}, C{QStringLiteral("Fecha"), {}, F::FechaHora},
         C{QStringLiteral("Total"), {}, F::Moneda}, C{QStringLiteral("Efectivo"), {}, F::Moneda},
         C{QStringLiteral("Tarjeta"), {}, F::Moneda}, C{QStringLiteral("Cheque"), {}, F::Moneda},
         C{QStringLiteral("Monedero"), {}, F::Moneda}, C{QStringLiteral("Cambio"), {}, F::Moneda},
         C{QStringLiteral("NomCliente")}, C{QStringLiteral("NomUsuario"), QStringLiteral("Usuario")},
         C{QStringLiteral("Credito"), {}, F::SiNo}, C{QStringLiteral("Factura")},
         C{QStringLiteral("InfoExtra")}, C{QStringLiteral("MetodoPago"), QStringLiteral("Método de Pago")},
         C{QStringLiteral("Cuenta"), QStringLiteral("Cuenta")},
         C{QStringLiteral("CancelacionUsuario"), QStringLiteral("Usuario que canceló")},
         C{QStringLiteral("Motivo"), QStringLiteral("Motivo Cancelación")}},
        this);
    QKardex =
        new TModeloFilas({C{QStringLiteral("Cantidad")}, C{QStringLiteral("Nombre")},
                          C{QStringLiteral("Precio"), {}, F::Moneda},
                          C{QStringLiteral("Subtotal"), {}, F::Moneda}, C{QStringLiteral("Codigo")},
                          C{QStringLiteral("PendientesEntrega"), QStringLiteral("Pendientes de Entrega")},
                          C{QStringLiteral("Unidad")}, C{QStringLiteral("CodigoDeBarras")},
                          C{QStringLiteral("CodigoOriginal")}, C{QStringLiteral("CodigoParte")},
                          C{QStringLiteral("CodigoProveedor")}},
                         this);
    DBGrid1 = RejillaDeFilas(pagina, "DBGrid1", new TNotasSinCambioACredito(QSaldos, this));
    // Seventeen columns cannot share 1024 pixels: each takes what it needs, and who bought and who
    // sold come right after the total, in sight before any scroll.
    RepartirAncho(DBGrid1, -1);
    // `moveSection` takes visual positions. Moving 8 to 3 pushes old 3 to 7 one place right and
    // leaves 9 where it was, so the next call still finds `NomUsuario` there. The result is Id,
    // Fecha, Total, NomCliente, NomUsuario, Efectivo and so on; the logical columns of the model
    // do not change.
    DBGrid1->horizontalHeader()->moveSection(8, 3);
    DBGrid1->horizontalHeader()->moveSection(9, 4);
    DBGrid2 = RejillaDeFilas(pagina, "DBGrid2", QKardex);
    // These numbers are positions in the column list of `QKardex`: 1 is `Nombre`, 4 is `Codigo`
    // and 7 to 10 are the other codes. They must follow any change to that list.
    RepartirAncho(DBGrid2, 1, {4, 7, 8, 9, 10});
    // The lines stay out of sight until the detail button or the "always" box asks for them.
    DBGrid2->hide();

    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Nota No."), pagina));
    filtro->addWidget(Edit1);
    filtro->addWidget(BtnBuscar);
    filtro->addWidget(new QLabel(QStringLiteral("Info Extra:"), pagina));
    filtro->addWidget(TxtInfoExtra, 1);
    filtro->addWidget(new QLabel(QStringLiteral("Mostrar:"), pagina));
    filtro->addWidget(CmbDias);
    auto* detalle = new QHBoxLayout;
    detalle->addWidget(ChkDetalle);
    detalle->addWidget(BtnDetalle);
    detalle->addStretch();
    detalle->addWidget(BitBtn3);
    auto* lay = new QVBoxLayout(pagina);
    lay->addLayout(filtro);
    lay->addWidget(DBGrid1, 3);
    lay->addLayout(detalle);
    lay->addWidget(DBGrid2, 2);
    crearCorrecciones(pagina, lay);

    // A search uses the number or the extra text, so typing in one box empties the other.
    // `textEdited` fires for typing but not for `clear()`, so the two connections cannot set each
    // other off.
    connect(Edit1, &QLineEdit::textEdited, TxtInfoExtra, &QLineEdit::clear);
    connect(TxtInfoExtra, &QLineEdit::textEdited, Edit1, &QLineEdit::clear);
    for (QLineEdit* e : {Edit1, TxtInfoExtra})
        connect(e, &QLineEdit::returnPressed, BtnBuscar, &QPushButton::click);
    connect(BtnBuscar, &QPushButton::clicked, this, &TFrmReimpresion::BtnBuscarClick);
    // This signal also fires when code changes the index, which is why `ultimoDia` blocks it.
    connect(CmbDias, &QComboBox::currentIndexChanged, this, &TFrmReimpresion::CmbDiasChange);
    connect(ChkDetalle, &QCheckBox::toggled, this, [this] { notaElegida(); });
    connect(BtnDetalle, &QPushButton::clicked, this, &TFrmReimpresion::BtnDetalleClick);
    connect(BitBtn3, &QPushButton::clicked, this, &TFrmReimpresion::BitBtn3Click);
    // Fires for mouse, keyboard and the row that `cargar` selects after a load. It cannot be
    // relied on when a load brings no rows, so `listarNotas` calls the same handler itself.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { notaElegida(); });
}

// Adds the correction groups at the foot of the notes page, using the layout that `crearVentas`
// passes in. What is entered here is only collected; the note changes when one of the reassign
// buttons is pressed.
void TFrmReimpresion::crearCorrecciones(QWidget* pagina, QBoxLayout* lay) {
    GbVendedor = new QGroupBox(QStringLiteral("Vendedor/Repartidor:"), pagina);
    GbVendedor->setObjectName(QStringLiteral("GbVendedor"));
    LstVendedores = Nombrado<QListWidget>("LstVendedores", GbVendedor);
    LstVendedores->setMaximumHeight(90);
    LstVendedores->setMinimumWidth(180);
    BtnBuscarCliente = BotonSinDefecto("BtnBuscarCliente", QStringLiteral("Buscar Cliente"), GbVendedor);
    LblNombre = EtiquetaDato("LblNombre", QString(), GbVendedor);
    BtnReasignar =
        BotonSinDefecto("BtnReasignar", QStringLiteral("Reasignar Cliente Y/O Vendedor"), GbVendedor);
    auto* gv = new QGridLayout(GbVendedor);
    gv->addWidget(LstVendedores, 0, 0, 3, 1);
    gv->addWidget(BtnBuscarCliente, 0, 1);
    auto* nombre = new QHBoxLayout;
    nombre->addWidget(new QLabel(QStringLiteral("Nombre:"), GbVendedor));
    nombre->addWidget(LblNombre, 1);
    gv->addLayout(nombre, 1, 1);
    gv->addWidget(BtnReasignar, 2, 1);

    GbFormaPago = new QGroupBox(QStringLiteral("Reasignar Forma de Pago"), pagina);
    GbFormaPago->setObjectName(QStringLiteral("GbFormaPago"));
    // Ties each box to its payment form twice: the `formas_` entry lets `porDefinirCambiado`
    // untick it, and the connection keeps `LstMetodos` in step. A new payment form should be made
    // through this helper so that it gets both.
    const auto caja = [this](const char* nombre, TFormaReasignable f) {
        auto* c = Nombrado<QCheckBox>(nombre, GbFormaPago, TextoForma(f));
        formas_.append({c, f});
        connect(c, &QCheckBox::toggled, this, [this, f](bool marcada) { formaCambiada(f, marcada); });
        return c;
    };
    ChkEfectivo = caja("ChkEfectivo", TFormaReasignable::Efectivo);
    ChkTransferencia = caja("ChkTransferencia", TFormaReasignable::Transferencia);
    ChkTarjetaCredito = caja("ChkTarjetaCredito", TFormaReasignable::TarjetaCredito);
    ChkTarjetaDebito = caja("ChkTarjetaDebito", TFormaReasignable::TarjetaDebito);
    ChkCheque = caja("ChkCheque", TFormaReasignable::Cheque);
    ChkTarjetaServicios = caja("ChkTarjetaServicios", TFormaReasignable::TarjetaServicios);
    // Made without the helper because it is no payment form: it excludes the others, and an entry
    // in `formas_` would make its own handler untick it.
    ChkPorDefinir = Nombrado<QCheckBox>("ChkPorDefinir", GbFormaPago, QStringLiteral("P/Definir"));
    connect(ChkPorDefinir, &QCheckBox::toggled, this, &TFrmReimpresion::porDefinirCambiado);
    LstMetodos = Nombrado<QListWidget>("LstMetodos", GbFormaPago);
    LstMetodos->setMaximumHeight(90);
    LstMetodos->setMinimumWidth(180);
    TxtCuenta = Nombrado<QLineEdit>("TxtCuenta", GbFormaPago);
    BtnReasignarMetodo =
        BotonSinDefecto("BtnReasignarMetodo", QStringLiteral("Reasignar Método"), GbFormaPago);
    auto* gf = new QGridLayout(GbFormaPago);
    int i = 0;
    for (QCheckBox* c : {ChkEfectivo, ChkTransferencia, ChkTarjetaCredito, ChkTarjetaDebito, ChkCheque,
                         ChkTarjetaServicios, ChkPorDefinir}) {
        // Fills downwards, four rows to a column: box 3 lands in row 3 of column 0, box 4 in row 0
        // of column 1 and box 6, the last, in row 2 of column 1. Row 3 of column 1 stays free for
        // the account line, so an eighth box would collide with it.
        gf->addWidget(c, i % 4, i / 4);
        ++i;
    }
    gf->addWidget(LstMetodos, 0, 2, 3, 1);
    auto* cuenta = new QHBoxLayout;
    cuenta->addWidget(new QLabel(QStringLiteral("Cuenta:"), GbFormaPago));
    cuenta->addWidget(TxtCuenta, 1);
    // Beside the account, under the list: the group keeps its caption whole at 1024 pixels.
    cuenta->addWidget(BtnReasignarMetodo);
    gf->addLayout(cuenta, 3, 1, 1, 2);

    BtnDatosExtras = BotonSinDefecto("BtnDatosExtras", QStringLiteral("Datos Extras"), pagina);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(GbVendedor, 1);
    abajo->addWidget(GbFormaPago, 1);
    abajo->addWidget(BtnDatosExtras, 0, Qt::AlignBottom);
    lay->addLayout(abajo);

    // A list that cannot be read stays as far as it got: the rest of the window still works.
    try {
        LlenaLista(LstVendedores, reimp_.Vendedores());
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("Reimpresion"), e.message());
    }
    // No seller starts out chosen, so pressing the reassign button without touching the list
    // passes no seller.
    LstVendedores->setCurrentRow(-1);
    connect(BtnBuscarCliente, &QPushButton::clicked, this, &TFrmReimpresion::BtnBuscarClienteClick);
    connect(BtnReasignar, &QPushButton::clicked, this, &TFrmReimpresion::BtnReasignarClick);
    connect(BtnReasignarMetodo, &QPushButton::clicked, this, &TFrmReimpresion::BtnReasignarMetodoClick);
    connect(BtnDatosExtras, &QPushButton::clicked, this, &TFrmReimpresion::BtnDatosExtrasClick);
}

// The same list-and-detail arrangement as the notes page, without the corrections and the text
// search. Its selection runs through `remisiones_`, which the constructor fills from the widgets
// made here.
void TFrmReimpresion::crearRemisiones(QWidget* pagina) {
    TxtRemision = reimpNumero("TxtRemision", pagina);
    BtnBuscarRemision = BotonSinDefecto("BtnBuscarRemision", QStringLiteral("Buscar"), pagina);
    CmbDiasRemisiones = ComboPeriodos(pagina, "CmbDiasRemisiones");
    ChkDetalleRemision =
        Nombrado<QCheckBox>("ChkDetalleRemision", pagina, QStringLiteral("Siempre Mostrar Detalle"));
    BtnDetalleRemision =
        BotonSinDefecto("BtnDetalleRemision", QStringLiteral("Mostrar Detalle de Remisión"), pagina);
    BtnReimprimirRemision = BotonSinDefecto("BtnReimprimirRemision", QStringLiteral("&Reimprimir"), pagina);
    QRemisiones =
        new TModeloFilas({C{QStringLiteral("Id")}, C{QStringLiteral("Total"), {}, F::Moneda},
                          C{QStringLiteral("Fecha"), {}, F::FechaHora},
                          C{QStringLiteral("NomCliente"), QStringLiteral("Cliente")},
                          C{QStringLiteral("CancelacionUsuario"), QStringLiteral("Usuario que canceló")}},
                         this);
    const QList<C> lineas{C{QStringLiteral("Codigo")}, C{QStringLiteral("Nombre")},
                          C{QStringLiteral("Precio"), {}, F::Moneda}, C{QStringLiteral("Cantidad")}};
    QKardexRemisiones = new TModeloFilas(lineas, this);
    DBGrid3 = RejillaDeFilas(pagina, "DBGrid3",
                             new TColorCancelados(QRemisiones, QStringLiteral("Cancelada"), this));
    DBGrid4 = RejillaDeFilas(pagina, "DBGrid4", QKardexRemisiones);
    RepartirAncho(DBGrid4, 1, {0});
    DBGrid4->hide();
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Remisión No."), pagina));
    filtro->addWidget(TxtRemision);
    filtro->addWidget(BtnBuscarRemision);
    filtro->addWidget(new QLabel(QStringLiteral("Mostrar:"), pagina));
    filtro->addWidget(CmbDiasRemisiones);
    filtro->addStretch();
    auto* detalle = new QHBoxLayout;
    detalle->addWidget(ChkDetalleRemision);
    detalle->addWidget(BtnDetalleRemision);
    detalle->addStretch();
    detalle->addWidget(BtnReimprimirRemision);
    auto* lay = new QVBoxLayout(pagina);
    lay->addLayout(filtro);
    lay->addWidget(DBGrid3, 3);
    lay->addLayout(detalle);
    lay->addWidget(DBGrid4, 2);

    connect(TxtRemision, &QLineEdit::returnPressed, BtnBuscarRemision, &QPushButton::click);
    connect(BtnBuscarRemision, &QPushButton::clicked, this, &TFrmReimpresion::BtnBuscarRemisionClick);
    connect(CmbDiasRemisiones, &QComboBox::currentIndexChanged, this,
            &TFrmReimpresion::CmbDiasRemisionesChange);
    connect(ChkDetalleRemision, &QCheckBox::toggled, this, [this] { remisionElegida(); });
    connect(BtnDetalleRemision, &QPushButton::clicked, this, &TFrmReimpresion::BtnDetalleRemisionClick);
    connect(BtnReimprimirRemision, &QPushButton::clicked, this, &TFrmReimpresion::BtnReimprimirRemisionClick);
    connect(DBGrid3->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { remisionElegida(); });
}

// This page has no "always show" box and no search button: the lines follow the selected transfer
// and the list follows the number as it is typed.
void TFrmReimpresion::crearTraspasos(QWidget* pagina) {
    TxtTraspaso = reimpNumero("TxtTraspaso", pagina);
    BtnReimprimirTraspaso = BotonSinDefecto("BtnReimprimirTraspaso", QStringLiteral("&Reimprimir"), pagina);
    QTraspasos = new TModeloFilas({C{QStringLiteral("Id")}, C{QStringLiteral("Total"), {}, F::Moneda},
                                   C{QStringLiteral("Fecha"), {}, F::FechaHora},
                                   C{QStringLiteral("Sucursal"), QStringLiteral("Sucursal")}},
                                  this);
    QKardexTraspasos =
        new TModeloFilas({C{QStringLiteral("Codigo")}, C{QStringLiteral("Nombre")},
                          C{QStringLiteral("Precio"), {}, F::Moneda}, C{QStringLiteral("Cantidad")}},
                         this);
    DBGrid5 = RejillaDeFilas(pagina, "DBGrid5", QTraspasos);
    DBGrid6 = RejillaDeFilas(pagina, "DBGrid6", QKardexTraspasos);
    RepartirAncho(DBGrid6, 1, {0});
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Traspaso No."), pagina));
    filtro->addWidget(TxtTraspaso);
    filtro->addStretch();
    filtro->addWidget(BtnReimprimirTraspaso);
    auto* lay = new QVBoxLayout(pagina);
    lay->addLayout(filtro);
    lay->addWidget(DBGrid5, 3);
    lay->addWidget(DBGrid6, 2);
    // `textChanged` also fires for changes made by code, unlike `textEdited`. `PageControl1Change`
    // therefore blocks the signal when it clears the box.
    connect(TxtTraspaso, &QLineEdit::textChanged, this, &TFrmReimpresion::TxtTraspasoChange);
    connect(BtnReimprimirTraspaso, &QPushButton::clicked, this, &TFrmReimpresion::BtnReimprimirTraspasoClick);
    connect(DBGrid5->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { traspasoElegido(); });
}

// Withdrawals have no lines and no search, so the selection only has to switch the reprint button.
void TFrmReimpresion::crearRetiros(QWidget* pagina) {
    BtnReimprimirRetiro = BotonSinDefecto("BtnReimprimirRetiro", QStringLiteral("&Reimprimir"), pagina);
    QRetiros =
        new TModeloFilas({C{QStringLiteral("Id")}, C{QStringLiteral("Fecha"), {}, F::FechaHora},
                          C{QStringLiteral("Cantidad"), {}, F::Moneda}, C{QStringLiteral("Responsable")},
                          C{QStringLiteral("UsuarioNom"), QStringLiteral("Usuario")},
                          C{QStringLiteral("MotivoNom"), QStringLiteral("Motivo")}},
                         this);
    DBGrid7 = RejillaDeFilas(pagina, "DBGrid7", QRetiros);
    DBGrid7->horizontalHeader()->setStretchLastSection(true);
    auto* lay = new QVBoxLayout(pagina);
    lay->addWidget(DBGrid7, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnReimprimirRetiro);
    lay->addLayout(botones);
    connect(BtnReimprimirRetiro, &QPushButton::clicked, this, &TFrmReimpresion::BtnReimprimirRetiroClick);
    connect(DBGrid7->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { BtnReimprimirRetiro->setEnabled(idElegido(DBGrid7, QRetiros).has_value()); });
}

void TFrmReimpresion::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    // A window restored from the task bar keeps what it shows.
    if (!ev->spontaneous())
        FormActivate();
}

// Prepares the window each time it is shown: back to the notes page, rights applied again to the
// two correction groups, then the default list, unless `MostrarNota` has already loaded one.
void TFrmReimpresion::FormActivate() {
    {
        // When the window was left on another page, going back would run `PageControl1Change`,
        // which empties the models and loads the default notes. That would wipe out a note just
        // loaded by `MostrarNota`.
        const QSignalBlocker b(PageControl1);
        PageControl1->setCurrentIndex(kReimpVentas);
    }
    GbVendedor->setEnabled(principal_.Activado(ModReasignarVendedorClienteDeNota));
    GbFormaPago->setEnabled(principal_.Activado(ModReasignarFormaDePago));
    // The flag serves one opening: it is cleared here so that the next one loads the default list
    // again. The period box is reset silently, so the list already loaded stays.
    if (DesdeBusqueda) {
        DesdeBusqueda = false;
        ultimoDia(CmbDias);
        return;
    }
    ultimoDia(CmbDias);
    listarNotas(TFiltroNotas{});
    Edit1->setFocus();
}

// Call it before showing the window: it loads the single note and raises the flag that makes the
// next `FormActivate` keep it.
void TFrmReimpresion::MostrarNota(int nota) {
    TFiltroNotas f;
    f.Nota = nota;
    listarNotas(f);
    DesdeBusqueda = true;
}

void TFrmReimpresion::PageControl1Change(int pagina) {
    // The notes need no right of their own beyond opening the window.
    const TModulo derechos[] = {ModReimpresion, ModReimpresionRemisiones, ModReimpresionTraspasos,
                                ModReimpresionRetirosEfectivo};
    // `derechos` is indexed by page, so the range test must come first; it also covers the -1 that
    // Qt sends when there is no current tab. Without the right, `setCurrentIndex` re-enters this
    // method for the notes page, and that inner call does the emptying and loading before the
    // outer one returns.
    if (pagina > kReimpVentas && pagina <= kReimpRetiros && !principal_.Activado(derechos[pagina])) {
        PageControl1->setCurrentIndex(kReimpVentas);
        return;
    }
    // Only the page in sight holds rows.
    for (TModeloFilas* m :
         {QSaldos, QKardex, QRemisiones, QKardexRemisiones, QTraspasos, QKardexTraspasos, QRetiros})
        m->Vaciar();
    switch (pagina) {
    case kReimpVentas:
        Edit1->setFocus();
        ultimoDia(CmbDias);
        listarNotas(TFiltroNotas{});
        break;
    case kReimpRemisiones:
        TxtRemision->setFocus();
        ultimoDia(CmbDiasRemisiones);
        listarRemisiones(std::nullopt, 1);
        break;
    case kReimpTraspasos: {
        // Clearing a box with text in it would trigger a load, and clearing an empty one would
        // not. Blocking the signal and calling the handler directly gives exactly one load in both
        // cases.
        const QSignalBlocker b(TxtTraspaso);
        TxtTraspaso->clear();
        TxtTraspasoChange();
        break;
    }
    case kReimpRetiros:
        cargar(QRetiros, DBGrid7, [this] { reimp_.CargarRetiros(*QRetiros); });
        // With no withdrawals `cargar` selects nothing, so the selection signal cannot be counted
        // on to switch the button off.
        BtnReimprimirRetiro->setEnabled(idElegido(DBGrid7, QRetiros).has_value());
        break;
    default:
        break;
    }
}

// Runs one loader for model `m` and then selects the first row of grid `g`. After a database error
// the message is shown and whatever rows the model holds are still selectable; other exceptions
// pass through to the caller.
template <typename Fn> void TFrmReimpresion::cargar(TModeloFilas* m, QTableView* g, Fn&& leer) {
    try {
        leer();
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    // The index is taken from the grid's own model because a colouring layer may sit between `g`
    // and `m`, and a view accepts only indexes of the model it shows. Selecting the row also
    // triggers the page's selection handler.
    if (m->rowCount() > 0)
        g->setCurrentIndex(g->model()->index(0, 0));
}

// Keeps the filter so that `corregir` can repeat the same search after a change. That call passes
// `filtroNotas_` itself, which makes the assignment a harmless self-assignment.
void TFrmReimpresion::listarNotas(const TFiltroNotas& f) {
    filtroNotas_ = f;
    cargar(QSaldos, DBGrid1, [this, &f] { reimp_.CargarNotas(*QSaldos, f); });
    notaElegida();
}

void TFrmReimpresion::listarRemisiones(std::optional<int> remision, int dias) {
    cargar(QRemisiones, DBGrid3,
           [this, remision, dias] { reimp_.CargarRemisiones(*QRemisiones, remision, dias); });
    // Needed for an empty result, where no row is selected and the button and lines would
    // otherwise keep the state of the previous list.
    remisionElegida();
}

// Moves the period box to its first entry without running its handler, which would clear the
// search boxes and load a list of its own. The caller is left to load the rows.
void TFrmReimpresion::ultimoDia(QComboBox* dias) {
    const QSignalBlocker b(dias);
    dias->setCurrentIndex(0);
}

// Gives no id when nothing is selected or when the grid's current row lies beyond the rows the
// model now has. The row number is used directly on `m`, so grid and model must keep the same row
// order.
std::optional<int> TFrmReimpresion::idElegido(const QTableView* g, const TModeloFilas* m) const {
    const QModelIndex i = g->currentIndex();
    if (!i.isValid() || i.row() >= m->rowCount())
        return std::nullopt;
    return m->valor(i.row(), QStringLiteral("Id")).toInt();
}

// "Cancelada" is read by name from the row although the lists declare no such column. There is no
// upper bound check here; `elegido` calls it only after `idElegido` has found a valid row.
bool TFrmReimpresion::canceladaElegida(const QTableView* g, const TModeloFilas* m) const {
    const QModelIndex i = g->currentIndex();
    return i.isValid() && m->valor(i.row(), QStringLiteral("Cancelada")).toBool();
}

// Brings the button and the lines in line with the selected row. A cancelled document can be
// viewed but not reprinted. With the box unticked, each new selection hides and empties the lines,
// so those of the previous document do not stay beside the new one.
void TFrmReimpresion::elegido(const TListaDetalle& l) {
    const std::optional<int> id = idElegido(l.lista, l.filas);
    l.reimprimir->setEnabled(id && !canceladaElegida(l.lista, l.filas));
    if (!l.siempre->isChecked()) {
        l.detalle->hide();
        l.lineas->Vaciar();
        return;
    }
    if (id)
        mostrarDetalle(l);
    else
        l.lineas->Vaciar();
    // Shown even without a selected row, so that with the box ticked the detail grid keeps its
    // place when a search finds nothing.
    l.detalle->show();
}

// Also reached from the detail buttons, which show the lines once whatever the "always" box says;
// with it unticked they last until the selection changes.
void TFrmReimpresion::mostrarDetalle(const TListaDetalle& l) {
    const std::optional<int> id = idElegido(l.lista, l.filas);
    if (!id)
        return;
    l.detalle->show();
    // `cargarLineas` is a pointer to a member of `TReimpresion`, which lets one method load note
    // lines and remission lines alike.
    cargar(l.lineas, l.detalle, [this, &l, id] { (reimp_.*l.cargarLineas)(*l.lineas, *id); });
}

// Unlike `elegido`, it has no cancelled state to check and no box to ask: the lines load for
// whichever transfer is selected.
void TFrmReimpresion::traspasoElegido() {
    const std::optional<int> traspaso = idElegido(DBGrid5, QTraspasos);
    BtnReimprimirTraspaso->setEnabled(traspaso.has_value());
    if (traspaso)
        cargar(QKardexTraspasos, DBGrid6,
               [this, traspaso] { reimp_.CargarLineasTraspaso(*QKardexTraspasos, *traspaso); });
    else
        QKardexTraspasos->Vaciar();
}

// The number wins over the text: with 125 typed the filter carries note 125 and no text, and with
// the number box empty it carries the text. With both empty the period box goes back to its first
// entry to match the default filter.
void TFrmReimpresion::BtnBuscarClick() {
    TFiltroNotas f;
    f.Nota = reimpTexto(Edit1);
    if (!f.Nota)
        f.InfoExtra = TxtInfoExtra->text();
    if (!f.Nota && f.InfoExtra.isEmpty())
        ultimoDia(CmbDias);
    listarNotas(f);
}

// A period replaces any search, so both boxes are emptied. `clear()` does not emit `textEdited`,
// so this causes no further work.
void TFrmReimpresion::CmbDiasChange() {
    Edit1->clear();
    TxtInfoExtra->clear();
    TFiltroNotas f;
    f.Dias = DiasPeriodo(CmbDias).value_or(0);
    listarNotas(f);
}

void TFrmReimpresion::BtnDetalleClick() {
    mostrarDetalle(notas_);
}

// Shared by the reprint buttons. It catches report errors as well as database errors, since a
// reprint can fail while reading the document or while producing the report.
template <typename Fn> void TFrmReimpresion::reimprimir(Fn&& imprimir) {
    try {
        imprimir();
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    } catch (const platform::report::ReportError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

void TFrmReimpresion::BitBtn3Click() {
    const std::optional<int> nota = idElegido(DBGrid1, QSaldos);
    // The button's enabled state carries the rule against reprinting cancelled notes, so it is
    // tested here too in case the method is called directly.
    if (!nota || !BitBtn3->isEnabled())
        return;
    if (TMarcoMdi* marco = principal_.MarcoMdi())
        marco->MostrarTeclado(false);
    reimprimir([this, nota] { reimp_.ReimprimirNota(*nota); });
}

void TFrmReimpresion::BtnBuscarRemisionClick() {
    const std::optional<int> remision = reimpTexto(TxtRemision);
    if (!remision)
        ultimoDia(CmbDiasRemisiones);
    // Without a number this asks for one day, the same request made on entering the page, and the
    // period box has just been reset to agree with it.
    listarRemisiones(remision, 1);
}

void TFrmReimpresion::CmbDiasRemisionesChange() {
    TxtRemision->clear();
    listarRemisiones(std::nullopt, DiasPeriodo(CmbDiasRemisiones).value_or(0));
}

void TFrmReimpresion::BtnDetalleRemisionClick() {
    mostrarDetalle(remisiones_);
}

void TFrmReimpresion::BtnReimprimirRemisionClick() {
    const std::optional<int> remision = idElegido(DBGrid3, QRemisiones);
    if (remision && BtnReimprimirRemision->isEnabled())
        reimprimir([this, remision] { reimp_.ReimprimirRemision(*remision); });
}

// Runs on each change of the text: typing 12 loads first for 1 and then for 12. An emptied box
// passes no number to the loader. The closing call updates the button and lines even when no
// transfer matches.
void TFrmReimpresion::TxtTraspasoChange() {
    const std::optional<int> traspaso = reimpTexto(TxtTraspaso);
    cargar(QTraspasos, DBGrid5, [this, traspaso] { reimp_.CargarTraspasos(*QTraspasos, traspaso); });
    traspasoElegido();
}

void TFrmReimpresion::BtnReimprimirTraspasoClick() {
    if (const std::optional<int> traspaso = idElegido(DBGrid5, QTraspasos))
        reimprimir([this, traspaso] { reimp_.ReimprimirTraspaso(*traspaso); });
}

void TFrmReimpresion::BtnReimprimirRetiroClick() {
    if (const std::optional<int> retiro = idElegido(DBGrid7, QRetiros))
        reimprimir([this, retiro] { reimp_.ReimprimirRetiro(*retiro); });
}

// Only remembers the customer and shows the name; the note is not touched until
// `BtnReasignarClick`.
void TFrmReimpresion::BtnBuscarClienteClick() {
    if (!FrmBuscaClientes)
        return;
    // The callback stays in the search window and may be called after this dialog is gone, so it
    // holds a `QPointer`, which turns null on destruction. It then returns false instead of
    // touching a dead object.
    FrmBuscaClientes->AlElegir = [yo = QPointer<TFrmReimpresion>(this)](const TEleccionCliente& e) {
        if (!yo)
            return false;
        yo->clienteId = e.Cliente.value(QStringLiteral("Id")).toInt();
        yo->LblNombre->setText(platform::db::text(e.Cliente.value(QStringLiteral("Nombre"))));
        return true;
    };
    FrmBuscaClientes->Mostrar();
}

// Position i holds the id of the seller in row i of the list, so the result follows the order on
// screen.
QList<qint64> TFrmReimpresion::IndiceVendedores() const {
    QList<qint64> ids;
    for (int i = 0; i < LstVendedores->count(); ++i)
        ids << IdElemento(LstVendedores->item(i));
    return ids;
}

// Common path of both corrections: find the selected note, apply the change, reload the same
// search and return to the same row. When `reasignar` returns false, nothing is reloaded and the
// selection stays.
void TFrmReimpresion::corregir(const std::function<bool(int)>& reasignar) {
    const std::optional<int> nota = idElegido(DBGrid1, QSaldos);
    if (!nota)
        return;
    // Saved before the reload because `cargar` moves to the first row. For example, row 4 is
    // selected again if five or more notes come back; with four, the first row stays selected. The
    // position is restored, not the note's id.
    const int fila = DBGrid1->currentIndex().row();
    if (!reasignar(*nota))
        return;
    listarNotas(filtroNotas_);
    if (fila < QSaldos->rowCount())
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(fila, 0));
}

void TFrmReimpresion::BtnReasignarClick() {
    // Only what was chosen in this opening changes.
    std::optional<int> vendedor;
    // A list can have a current item that is not selected, for instance after Ctrl+click takes the
    // selection away, so both conditions are needed to count as a choice.
    if (const QListWidgetItem* v = LstVendedores->currentItem(); v && v->isSelected())
        vendedor = static_cast<int>(IdElemento(v));
    corregir(
        [this, vendedor](int nota) { return reimp_.ReasignarClienteVendedor(nota, clienteId, vendedor); });
}

// Keeps `LstMetodos` in the order in which the boxes were ticked: Cheque and then Efectivo gives
// that order, and unticking Cheque leaves Efectivo. Each item stores its enum value, so nothing
// depends on the caption.
void TFrmReimpresion::formaCambiada(TFormaReasignable forma, bool marcada) {
    if (marcada) {
        auto* item = new QListWidgetItem(TextoForma(forma), LstMetodos);
        item->setData(Qt::UserRole, static_cast<int>(forma));
        // Unticking it calls `porDefinirCambiado` with false, which returns at once, so the item
        // just added survives.
        ChkPorDefinir->setChecked(false);
        return;
    }
    for (int i = 0; i < LstMetodos->count(); ++i)
        if (LstMetodos->item(i)->data(Qt::UserRole).toInt() == static_cast<int>(forma)) {
            // `takeItem` hands ownership to the caller, so the item must be deleted here. The loop
            // ends right after, since the count has changed and a form appears at most once.
            delete LstMetodos->takeItem(i);
            return;
        }
}

// The reverse exclusion: ticking "P/Definir" empties the list and unticks the payment forms.
// Unticking it restores nothing.
void TFrmReimpresion::porDefinirCambiado(bool marcada) {
    if (!marcada)
        return;
    LstMetodos->clear();
    for (const auto& [c, f] : formas_) {
        // The list is already empty, so the boxes are unticked silently; their handler would have
        // nothing to remove.
        const QSignalBlocker b(c);
        c->setChecked(false);
    }
}

// `Formas` keeps the order of the list, which is the order of ticking. The handlers keep forms and
// `PorDefinir` from being set together, but both can be empty when nothing was ticked.
TReasignacionMetodo TFrmReimpresion::metodoElegido() const {
    TReasignacionMetodo r;
    for (int i = 0; i < LstMetodos->count(); ++i)
        r.Formas << static_cast<TFormaReasignable>(LstMetodos->item(i)->data(Qt::UserRole).toInt());
    r.PorDefinir = ChkPorDefinir->isChecked();
    r.Cuenta = TxtCuenta->text();
    return r;
}

void TFrmReimpresion::BtnReasignarMetodoClick() {
    // The choice is read inside the callback, so only once `corregir` has found a selected note.
    corregir([this](int nota) { return reimp_.ReasignarMetodo(nota, metodoElegido()); });
}

void TFrmReimpresion::BtnDatosExtrasClick() {
    const std::optional<int> nota = idElegido(DBGrid1, QSaldos);
    if (!nota)
        return;
    try {
        TFrmMostrarDatosExtras(principal_, this).Mostrar(*nota);
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

// Returning true stops the key from reaching the watched widget. The detail grids and the reprint
// buttons are watched too, but for them only Esc is handled here; Enter goes on to its normal
// handling.
bool TFrmReimpresion::eventFilter(QObject* o, QEvent* ev) {
    if (ev->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, ev);
    const int tecla = static_cast<QKeyEvent*>(ev)->key();
    if (tecla == Qt::Key_Escape) {
        // Both the parent window and its code box may be null, in which case the dialog just
        // closes.
        if (Padre && Padre->TxtCodigo)
            Padre->TxtCodigo->setFocus();
        reject();
        return true;
    }
    // `Key_Return` is the main key and `Key_Enter` the one on the keypad.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        const std::pair<QObject*, QPushButton*> listas[] = {{DBGrid1, BitBtn3},
                                                            {DBGrid3, BtnReimprimirRemision},
                                                            {DBGrid5, BtnReimprimirTraspaso},
                                                            {DBGrid7, BtnReimprimirRetiro}};
        for (const auto& [lista, boton] : listas)
            if (o == lista) {
                // Enter is consumed even when the button is disabled: on a cancelled note it does
                // nothing, and the key does not travel on to the dialog. `click()` runs the same
                // slot as the mouse.
                if (boton->isEnabled())
                    boton->click();
                return true;
            }
    }
    return QDialog::eventFilter(o, ev);
}

/*
 * Runs the sales screen: it turns codes into ticket lines, keeps the grid, totals and photo in
 * step with Ticket, and hands charging, line editing, documents and text import to helper objects.
 * A code travels from TxtCodigoEnter, TxtCantidadEnter or ClickProducto through ProcesarCodigo and
 * procesar to captura_, whose result tells aplicar what to show and where to put the focus.
 * crearControles must run before FormCreate, which already uses the combos, the grid model and
 * editores_. ReiniciarVentas takes the screen back to an empty ticket.
 */
#include "sales/FrmVentas.h"
#include "ui_FrmVentas.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PendingEvents.h"
#include "products/Almacenes.h"
#include "products/FrmBuscaProductos.h"
#include "products/FrmFotografia.h"
#include "sales/ArchivoTextoVentas.h"
#include "sales/Bascula.h"
#include "sales/BuscadorVentas.h"
#include "sales/Clientes.h"
#include "sales/Cobro.h"
#include "sales/CobroVentas.h"
#include "sales/CodigoVenta.h"
#include "sales/DatosExtras.h"
#include "sales/DocumentosVentas.h"
#include "sales/EditoresVentas.h"
#include "sales/LogVentas.h"
#include "sales/PanelCobro.h"
#include "sales/PanelVentasGraficas.h"
#include "sales/PantallaVentas.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/ListasVentana.h"
#include "shell/MarcoMdi.h"
#include "shell/Modulos.h"
#include "shell/Numeros.h"
#include "shell/Permisos.h"
#include "shell/Redondeo.h"
#include "shell/Sistema.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

using platform::db::DbError;
using platform::db::exec;
using platform::db::first;
using platform::db::Params;
using platform::ui::dialogs;

// Being a QPointer, it reads null once the window it points to has been destroyed.
QPointer<TFrmVentas> FrmVentas;

namespace {

// Values of EnviaCodigo that tell which box sent the code. procesar takes the quantity as
// confirmed when it finds kCantidad.
const QString kCodigo = QStringLiteral("codigo");
const QString kCantidad = QStringLiteral("cantidad");

// The in-grid editor takes digits, "-", Backspace and one decimal point; false eats the key.
bool teclaEditor(QLineEdit* editor, QKeyEvent* ev) {
    const QString t = ev->text();
    // Keys without printable text, such as the arrows, Enter, Esc and Backspace, go through for
    // the editor or a later handler.
    if (t.isEmpty() || !t.at(0).isPrint())
        return true;
    const QChar c = t.at(0);
    if (c.isDigit() || c == u'-')
        return true;
    // The selection is about to be typed over, so a point inside it does not count: in 12.5 with
    // .5 selected, 12 remains and a new point is accepted. text() returns a copy, so the editor
    // itself does not change.
    if (c == u'.')
        return !editor->text().remove(editor->selectedText()).contains(u'.');
    return false;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Creation

TFrmVentas::TFrmVentas(TContexto& p) : TFrmModulo(p) {
    setWindowTitle(QStringLiteral("Ventas"));
    setObjectName(QStringLiteral("FrmVentas"));
    captura_ = std::make_unique<TCapturaVenta>(principal, Ticket);
    edicion_ = std::make_unique<TEdicionTicket>(principal, Ticket);
    captura_->LeerBascula = [this]() -> std::optional<double> {
        // The exchange lets pending events run, so both boxes are disabled meanwhile to keep
        // typing in them from sending another code halfway.
        TxtCodigo->setEnabled(false);
        TxtCantidad->setEnabled(false);
        ErrorEnBascula = false;
        // A model the exchange does not know leaves the quantity as typed.
        double peso = LeeCifraCaja(TxtCantidad->text(), {}, TTipoCifra::Cantidad).Cantidad.value_or(0);
        ProtocoloBascula(peso);
        TxtCodigo->setEnabled(true);
        TxtCantidad->setEnabled(true);
        // nullopt tells captura_ that the reading failed; ProtocoloBascula has already shown the
        // reason.
        if (ErrorEnBascula)
            return std::nullopt;
        return peso;
    };
    crearControles();
    FormCreate();
    buscador_ = std::make_unique<TBuscadorVentas>(*this);
    // Padre points at an object that this window owns, so the destructor has to withdraw it.
    if (FrmBuscaProductos)
        FrmBuscaProductos->Padre = buscador_.get();
    connect(caja->BtnBuscar, &QPushButton::clicked, this, [this] { BtnBuscarClick(); });
}

TFrmVentas::~TFrmVentas() {
    // Padre is cleared while it still points at this window's buscador_, which is about to be
    // destroyed. If another receiver has taken its place, that one is left alone.
    if (FrmBuscaProductos && FrmBuscaProductos->Padre == buscador_.get())
        FrmBuscaProductos->Padre = nullptr;
}

void TFrmVentas::crearControles() {
    // The static layout comes from the form; the payment box floats over the panels, which sit in
    // one widget so the charge can disable them together.
    ui_ = std::make_unique<Ui::FrmVentas>();
    ui_->setupUi(this);
    // These members are aliases of widgets that belong to the window's own tree. ui_ stays in use
    // below for the layouts.
    paneles_ = ui_->Paneles;
    grid = ui_->grid;
    TxtCodigo = ui_->TxtCodigo;
    TxtCantidad = ui_->TxtCantidad;
    CmbPrecio = ui_->CmbPrecio;
    ChkAlmacen = ui_->ChkAlmacen;
    CmbAlmacen = ui_->CmbAlmacen;
    CmbImpuestos = ui_->CmbImpuestos;
    ChkPorPrecio = ui_->ChkPorPrecio;
    Label3 = ui_->Label3;
    LblIVA = ui_->LblIVA;
    LblIEPS = ui_->LblIEPS;
    Label8 = ui_->Label8;
    Label10 = ui_->Label10;
    Label27 = ui_->Label27;
    Label28 = ui_->Label28;
    Label29 = ui_->Label29;
    LblCantidadArticulos = ui_->LblCantidadArticulos;
    // Replaces the object name given by the form, so a lookup by name has to use the accented
    // text.
    LblCantidadArticulos->setObjectName(QStringLiteral("LblCantidadArtículos"));
    LblMonLabel = ui_->LblMonLabel;
    LblMonCant = ui_->LblMonCant;
    Label21 = ui_->Label21;
    Label31 = ui_->Label31;
    LblIdCliente = ui_->LblIdCliente;
    LblDomicilioCliente = ui_->LblDomicilioCliente;
    LblColoniaTel = ui_->LblColoniaTel;
    Panel5 = ui_->Panel5;
    ImgProducto = ui_->ImgProducto;
    Pb1 = ui_->Pb1;
    GbUltimaVenta = ui_->GbUltimaVenta;
    LblUlttotal = ui_->LblUlttotal;
    LblUltPagado = ui_->LblUltPagado;
    LblUltCambio = ui_->LblUltCambio;
    Button39 = ui_->Button39;
    Button28 = ui_->Button28;
    Button29 = ui_->Button29;
    AcCancelar = ui_->AcCancelar;
    AcBuscar = ui_->AcBuscar;
    AcArchivoDeTexto = ui_->AcArchivoDeTexto;
    AcVerImagen = ui_->AcVerImagen;
    AcSeleccionarCliente = ui_->AcSeleccionarCliente;
    AcAumentar = ui_->AcAumentar;
    AcDisminuir = ui_->AcDisminuir;
    AcCantidadManual = ui_->AcCantidadManual;
    AcPrecioManual = ui_->AcPrecioManual;
    AcRemover = ui_->AcRemover;
    // Label21 shows the name; this twin only holds it, and left unplaced it lay over the toolbar's
    // "Aceptar" and took its clicks.
    LblClienteNombre = EtiquetaDato("LblClienteNombre", QString(), this);
    LblClienteNombre->hide();
    // Reserves room for an amount in the millions, so that the label does not shrink with a small
    // total.
    Label3->setMinimumWidth(QFontMetrics(Label3->font()).horizontalAdvance(QStringLiteral("$0,000,000.00")));
    modelo_ = new TModeloTicket(Ticket, this);
    // setModel also creates the selection model, so the connection to grid->selectionModel() below
    // has to come after it.
    grid->setModel(modelo_);
    // As a child of paneles_, the editor is disabled along with the panels in HabilitarPantalla.
    Edit4 = new QLineEdit(paneles_);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->hide();
    centro_ = ui_->centro;
    editores_ = std::make_unique<TEditoresVentas>(*this);
    editores_->crearEdicion();

    cobro_ = std::make_unique<TCobroVentas>(*this);
    archivo_ = std::make_unique<TArchivoTextoVentas>(*this);
    // caja and AcCobrar are not taken from the form above and are first used below this call, so
    // keep it ahead of them.
    cobro_->crearCobro();
    ui_->entrada->addWidget(caja->BtnAceptar);
    connect(AcCancelar, &QAction::triggered, this, [this] { AcCancelarExecute(); });
    connect(AcBuscar, &QAction::triggered, this, [this] { AcBuscarExecute(); });
    connect(AcArchivoDeTexto, &QAction::triggered, this, [this] { AcArchivoDeTextoExecute(); });
    // F6 comes through keyPressEvent: the payment box has its own F6.
    connect(AcVerImagen, &QAction::triggered, this, [this] { AcVerImagenExecute(); });
    addAction(AcVerImagen);
    editores_->crearHerramientas(ui_->opciones, ui_->centro);
    connect(AcSeleccionarCliente, &QAction::triggered, this, [this] { AcSeleccionarClienteExecute(); });
    addActions({AcCobrar, AcCancelar, AcBuscar, AcArchivoDeTexto, AcSeleccionarCliente});
    auto* herramientas = new QToolBar(this);
    herramientas->setObjectName(QStringLiteral("BarraVentas"));
    herramientas->setToolButtonStyle(Qt::ToolButtonTextOnly);
    herramientas->setFocusPolicy(Qt::NoFocus);
    // The product search joins the bar when it is built.
    herramientas->addActions({AcCobrar, AcCancelar, AcArchivoDeTexto, AcSeleccionarCliente});
    documentos_ = std::make_unique<TDocumentosVentas>(*this);
    documentos_->crearDocumentos(herramientas);
    ui_->raiz->insertWidget(0, herramientas);
    // Index 1 places SVTools right under the toolbar inserted at 0. It is looked up among the
    // direct children, so it has to exist with this window as its parent by now.
    ui_->raiz->insertWidget(1, findChild<QWidget*>(QStringLiteral("SVTools"), Qt::FindDirectChildrenOnly));

    connect(TxtCodigo, &QLineEdit::returnPressed, this, [this] { TxtCodigoEnter(); });
    connect(TxtCantidad, &QLineEdit::returnPressed, this, [this] { TxtCantidadEnter(); });
    connect(CmbImpuestos, &QComboBox::currentIndexChanged, this, [this](int i) { CmbImpuestosChange(i); });
    // Turning price mode on asks for what is still missing: the code when its box is empty,
    // otherwise the amount.
    connect(ChkPorPrecio, &QCheckBox::toggled, this, [this](bool activo) {
        if (!activo)
            return;
        if (TxtCodigo->text().trimmed().isEmpty())
            TxtCodigo->setFocus();
        else
            pideImporte();
    });
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        // The cursor can rest on the empty row after the last line, which has no ticket line to
        // read.
        if (!i.isValid() || i.row() >= Ticket.Cuenta()) {
            fotoPorDefecto();
            return;
        }
        const TLineaTicket& l = Ticket.Linea(i.row());
        // On a line that is not a product the photo shown before stays.
        if (l.EsProducto())
            muestraFoto(l.Clave, l.CodigoDeBarras);
    });
    connect(grid, &QTableView::clicked, this, [this] { gridClick(); });
    for (QScrollBar* barra : {grid->verticalScrollBar(), grid->horizontalScrollBar()})
        connect(barra, &QScrollBar::valueChanged, this, [this] { CerrarHerramientas(); });
    TxtCodigo->installEventFilter(this);
    TxtCantidad->installEventFilter(this);
    grid->installEventFilter(this);
    ColorearEnfoques(this);
}

void TFrmVentas::MostrarTeclado(bool mostrar) {
    if (TMarcoMdi* marco = principal.MarcoMdi())
        marco->MostrarTeclado(mostrar);
}

void TFrmVentas::HabilitarPantalla(bool habilitar) {
    // The cell editor is put away before the panels are disabled; enabling them again does not
    // bring it back.
    if (!habilitar)
        Edit4->hide();
    paneles_->setEnabled(habilitar);
}

void TFrmVentas::FormCreate() {
    // Set here because LlenaImpuestos fills the combo with its signals blocked: the ticket gets
    // this rate even when no row of the combo matches it.
    Ticket.IVAConf = principal.ConfIVA;
    DatosExtrasSiempre = LeerDefinicionDatosExtras(principal).MostrarSiempre;
    editores_->AplicarPreferencias();
    Remision = 0;
    LlenaImpuestos();
    for (QLabel* l : {Label27, Label28, Label29})
        l->setVisible(principal.ConfMuestraDolares == 1);
    Label31->setText(principal.NombreUsuario);
    Contador = 0;
    LlenaAlmacenes();
    formatgrid();
    Panel5->setVisible(principal.ConfImagenVentas == 1);
    if (principal.ConfVenGraAct == 1)
        crearVentasGraficas();
    TxtCantidad->setText(CantidadDefault());
    muestraTotales();
}

void TFrmVentas::LlenaImpuestos() {
    // Adding the first row to an empty combo makes it current. Without the block,
    // CmbImpuestosChange would put that row's rate into the ticket.
    CmbImpuestos->blockSignals(true);
    CmbImpuestos->clear();
    int elegido = -1;
    for (const TImpuestoVenta& i : ImpuestosVenta(principal)) {
        // The percentage is what the ticket takes from the row.
        CmbImpuestos->addItem(i.Nombre, i.Porcentaje);
        // The first row that equals ConfIVA within 1e-9 wins: with 16 configured and rows 0, 16
        // and 16, index 1 is chosen. With no match the index stays at -1 and the combo shows no
        // selection.
        if (elegido < 0 && std::abs(i.Porcentaje - principal.ConfIVA) < 1e-9)
            elegido = CmbImpuestos->count() - 1;
    }
    CmbImpuestos->setCurrentIndex(elegido);
    CmbImpuestos->blockSignals(false);
}

void TFrmVentas::LlenaAlmacenes() {
    LlenaCombo(CmbAlmacen, TAlmacenes::Lista(principal));
    CmbAlmacen->setCurrentIndex(-1);
}

// ---------------------------------------------------------------------------------------------
// The grid in the old numbering

int TFrmVentas::RowCount() const {
    // The old numbering counts a heading row and the empty row besides the lines: an empty ticket
    // gives 2 and a ticket with one line gives 3. closeEvent and the Down key in eventFilter
    // compare against these numbers.
    return Ticket.Cuenta() + 2;
}

QString TFrmVentas::Celda(int col, int fila) const {
    // The first line is row 1 here and row 0 in the model.
    return modelo_->Texto(fila - 1, col);
}

int TFrmVentas::FilaActual() const {
    // 0 means no current row; the first line answers 1.
    return grid->currentIndex().isValid() ? grid->currentIndex().row() + 1 : 0;
}

void TFrmVentas::SeleccionaFila(int fila) {
    grid->setCurrentIndex(modelo_->index(fila - 1, ColProducto));
}

void TFrmVentas::formatgrid() {
    modelo_->Actualizar();
    fotoPorDefecto();
    // A new sale goes back to the first price list, unless ConfBloPrecios is 1, which leaves the
    // chosen list in place.
    if (principal.ConfBloPrecios != 1)
        CmbPrecio->setCurrentIndex(0);
}

// fila is the model's row, counted from 0, and not the numbering from 1 that SeleccionaFila takes.
void TFrmVentas::verFila(int fila) {
    // Scrolling makes the grid lay out every row and size its headers at once, on each scan: it
    // is left out while the row, of the grid's one row height, is already in sight.
    const int alto = grid->verticalHeader()->defaultSectionSize();
    const QScrollBar* barra = grid->verticalScrollBar();
    // Per pixel the bar's value is already the offset; otherwise it counts rows. With rows 20 high
    // and a value of 3, the offset is 60, and row 5 starts at 100 - 60 = 40.
    const int desplazado = grid->verticalScrollMode() == QAbstractItemView::ScrollPerPixel
                               ? barra->value()
                               : barra->value() * alto;
    const int arriba = fila * alto - desplazado;
    // The row must be whole to count as in sight. The row at 40 with height 20 ends at 60, so a
    // viewport 50 high still needs the scroll, as does a grid moved sideways.
    if (grid->horizontalScrollBar()->value() == 0 && arriba >= 0 &&
        arriba + alto <= grid->viewport()->height())
        return;
    grid->scrollTo(modelo_->index(fila, ColProducto));
}

// Refreshes the screen after the ticket has gained or changed lines. It does not call Recalcular,
// so the ticket's totals must be up to date by then.
void TFrmVentas::ticketCambiado() {
    modelo_->Actualizar();
    {
        // The cursor waits on the empty row without taking away the photo just shown, and without
        // highlighting a row that holds nothing.
        const QSignalBlocker sinFoto(grid->selectionModel());
        grid->selectionModel()->setCurrentIndex(modelo_->index(Ticket.Cuenta(), ColProducto),
                                                QItemSelectionModel::Clear);
    }
    // With its signals blocked the selection does not scroll the view: the empty row, just below
    // the last line, is brought into sight by hand.
    verFila(Ticket.Cuenta());
    muestraTotales();
    ActualizaSumaCantidadProds();
}

// ---------------------------------------------------------------------------------------------
// Totals

void TFrmVentas::muestraTotales() {
    Label3->setText(TextoMoneda(Ticket.Total));
    LblIVA->setText(TextoMoneda(Ticket.IVA));
    LblIEPS->setText(TextoMoneda(Ticket.IEPS));
    // A rate of zero or less counts as 1, which keeps the division below valid.
    const double cambio = principal.ConfTipoCambio > 0 ? principal.ConfTipoCambio : 1;
    // Half a cent is added before formatting: a total of 100 at a rate of 18 goes from 5.5556 to
    // 5.5606.
    Label29->setText(TextoMoneda(Ticket.Total / cambio + 0.005) + QStringLiteral(" Dólares"));
    // Compared after rounding, so a remnant too small to survive RedondeaMoneda does not bring up
    // the discount line.
    const bool conDescuento = RedondeaMoneda(Ticket.DescuentoCant) > 0;
    if (conDescuento)
        Label8->setText(u'-' + TextoMoneda(Ticket.DescuentoCant));
    Label8->setVisible(conDescuento);
    Label10->setVisible(conDescuento);
}

// Unlike ticketCambiado, this recalculates the ticket first and does not place the cursor on the
// empty row.
void TFrmVentas::ActualizaSuma(int IdProdCambia, double NuevoPrecio) {
    Ticket.Recalcular(IdProdCambia, NuevoPrecio);
    modelo_->Actualizar();
    muestraTotales();
    ActualizaSumaCantidadProds();
}

void TFrmVentas::ActualizaSumaCantidadProds() {
    LblCantidadArticulos->setText(TextoDecimal(Ticket.CantidadArticulos()));
}

void TFrmVentas::CmbImpuestosChange(int indice) {
    // The index is -1 when the combo loses its selection; the ticket then keeps its rate.
    if (indice < 0)
        return;
    // The new rate goes into the ticket first, so that Recalcular runs with it.
    Ticket.IVAConf = CmbImpuestos->itemData(indice).toDouble();
    ActualizaSuma(0, 0);
}

// ---------------------------------------------------------------------------------------------
// Reset, activation, rights

void TFrmVentas::ReiniciarVentas() {
    ExistenRecargas = false;
    CurrCot = 0;
    // An opened quote's date goes with its number: a later sale is not printed as that quote.
    CurrCotFecha = {};
    FechaDesdeCot = false;
    OrdenId = 0;
    // The ticket is emptied before formatgrid and muestraTotales, which draw what it holds.
    Ticket.Vaciar();
    Descuento(99999);
    LblMonLabel->hide();
    LblMonCant->hide();
    for (QLabel* l : {LblIdCliente, LblClienteNombre, LblDomicilioCliente, LblColoniaTel, Label28})
        l->clear();
    Label21->setText(QStringLiteral("Público en General"));
    caja->Reiniciar();
    Remision = 0;
    MensajeEVO.clear();
    DatosEVO.clear();
    formatgrid();
    grid->clearSelection();
    // The empty ticket's totals read $0.00, so the line never shows captions without amounts.
    muestraTotales();
    // Emitted once the ticket, the customer labels and the payment box have been reset, so
    // listeners find an empty sale. The article count and the focus are still to follow.
    Q_EMIT Reiniciada();
    ActualizaSumaCantidadProds();
    // Called by hand for the next sale: it reads the user's rights again and, with the payment box
    // closed, returns the focus to the code.
    FormActivate();
}

void TFrmVentas::FormActivate() {
    // With the payment box open, the focus is not taken from it.
    if (!PagoVisible())
        TxtCodigo->setFocus();
    aplicaPermisos();
    editores_->eligeNivelYAlmacen();
    caja->AplicarPermisos();
    ChecaEfectivo();
    Label31->setText(principal.NombreUsuario);
}

void TFrmVentas::aplicaPermisos() {
    try {
        modulos_ = TPermisos::ModulosDelUsuario(principal, principal.ConfUsuario);
    } catch (const DbError& e) {
        platform::logWarning(QStringLiteral("FrmVentas"),
                             QStringLiteral("Permisos de la pantalla de ventas: %1").arg(e.message()));
        // With an empty set tiene answers false, so a failed read switches the controls below off
        // and hides the stock column instead of leaving the rights of an earlier read.
        modulos_.clear();
    }
    const auto tiene = [this](TModulo m) { return modulos_.contains(m); };
    PrecioEspecial = tiene(ModModificarPrecioDeVenta);
    AcBuscar->setEnabled(tiene(ModBuscarProducto));
    AcSeleccionarCliente->setEnabled(tiene(ModElegirCliente));
    AcCancelar->setEnabled(tiene(ModCancelarVenta));
    CmbPrecio->setEnabled(tiene(ModCambiarListaDePrecios));
    ChkAlmacen->setEnabled(tiene(ModVenderDesdeAlmacen));
    CmbImpuestos->setEnabled(tiene(ModCambiarImpuesto));
    ChkPorPrecio->setEnabled(tiene(ModVentaPorPrecio));
    grid->setColumnHidden(ColExistencia, !tiene(ModVerExistencias));
    for (QAction* a : {AcAumentar, AcDisminuir, AcCantidadManual})
        a->setEnabled(tiene(ModModificarCantidadEnCapturados));
    AcRemover->setEnabled(tiene(ModBorrarProductoDeVenta));
    documentos_->permisosDocumentos();
}

bool TFrmVentas::PagoVisible() const {
    // isHidden looks at the box's own state, so the box counts as open even while the window
    // around it is not on screen. The null test covers calls made before the box exists.
    return GroupBox1 && !GroupBox1->isHidden();
}

QString TFrmVentas::CantidadDefault() {
    QString v;
    if (principal.Configuracion)
        v = principal.Configuracion->LeerConf(QStringLiteral("CantidadDefaultVentas"), QVLocal);
    // Without a configuration, or with an empty setting, the quantity is 1. The text is not
    // checked here; cantidadTecleada does that when the box is read.
    return v.isEmpty() ? QStringLiteral("1") : v;
}

void TFrmVentas::ReiniciaCantidad() {
    TxtCantidad->setText(CantidadDefault());
}

int TFrmVentas::AlmacenElegido() const {
    // 0 when the box is unticked, whatever warehouse the combo shows.
    if (!ChkAlmacen->isChecked())
        return 0;
    return static_cast<int>(IdCombo(CmbAlmacen, -1));
}

// ---------------------------------------------------------------------------------------------
// Keys and closing

void TFrmVentas::pideImporte() {
    // By price the quantity box holds money: the cashier types it before the line is added.
    TxtCantidad->setFocus();
    TxtCantidad->selectAll();
}

void TFrmVentas::TxtCodigoEnter() {
    // In price mode Enter on the code does not add the line yet: the amount is asked for, and
    // TxtCantidadEnter sends both.
    if (ChkPorPrecio->isChecked() && !TxtCodigo->text().trimmed().isEmpty()) {
        pideImporte();
        return;
    }
    captura_->selmon = false;
    // Filled before cantidadTecleada reads the box, so a code sent with no quantity uses the
    // default one.
    if (TxtCantidad->text().trimmed().isEmpty())
        ReiniciaCantidad();
    const std::optional<double> cantidad = cantidadTecleada();
    if (!cantidad)
        return;
    // Sent from this box, the quantity does not count as confirmed in procesar. An empty code goes
    // on as well, because procesar takes it as a request to charge.
    EnviaCodigo = kCodigo;
    ProcesarCodigo(TxtCodigo->text(), *cantidad);
}

std::optional<double> TFrmVentas::cantidadTecleada() {
    // The box holds the decimals and the cap; below zero and nothing are refused with their reason
    // where every path to a line is checked (MotivoCantidadVenta).
    const TMonedaCaja leida =
        LeeCifraCaja(TxtCantidad->text(), QStringLiteral("Cantidad"), TTipoCifra::Existencia);
    // An empty result tells the caller to stop. The reason has been shown and the text is left
    // selected to be typed over.
    if (!leida.Cantidad) {
        dialogs().message(leida.Mensaje, platform::ui::Icon::Warning);
        TxtCantidad->setFocus();
        TxtCantidad->selectAll();
    }
    return leida.Cantidad;
}

void TFrmVentas::TxtCantidadEnter() {
    // Unlike in the code box, Enter without a code does not start a charge here.
    if (TxtCodigo->text().trimmed().isEmpty()) {
        TxtCodigo->setFocus();
        return;
    }
    // An empty quantity is ignored: no default is filled in and no message appears.
    if (TxtCantidad->text().trimmed().isEmpty())
        return;
    const std::optional<double> cantidad = cantidadTecleada();
    if (!cantidad)
        return;
    EnviaCodigo = kCantidad;
    ProcesarCodigo(TxtCodigo->text(), *cantidad);
}

// Focus changes and key releases are acted on and then passed to the base class; key presses
// handled here are consumed by returning true. The keys particular to a box are tested before the
// function keys, which go to keyPressEvent whichever filtered control has the focus.
bool TFrmVentas::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == TxtCantidad && ev->type() == QEvent::FocusIn) {
        TxtCantidad->selectAll();
        if (principal.ConfTeclado == 1)
            MostrarTeclado(true);
    }
    // A message or a menu over the screen takes the focus only for a moment: the pad stays.
    if (obj == TxtCantidad && ev->type() == QEvent::FocusOut && principal.ConfTeclado == 1) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(ev)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
            MostrarTeclado(false);
    }
    if (obj == TxtCodigo && ev->type() == QEvent::FocusIn)
        editores_->TxtCodigoFoco();
    // By the time of the release the grid has already moved its current row, so gridClick works on
    // the new line. The releases of a held key are skipped, and it runs when the key is finally
    // let go.
    if (obj == grid && ev->type() == QEvent::KeyRelease) {
        const auto* k = static_cast<QKeyEvent*>(ev);
        static const QSet<int> movimientos{Qt::Key_Up,       Qt::Key_Down, Qt::Key_PageUp,
                                           Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        if (!k->isAutoRepeat() && movimientos.contains(k->key()) && focusWidget() == grid)
            gridClick();
    }
    // From here on ev is a key press, which the casts below rely on.
    if (ev->type() != QEvent::KeyPress)
        return TFrmModulo::eventFilter(obj, ev);
    const int tecla = static_cast<QKeyEvent*>(ev)->key();
    if (obj == TxtCodigo && tecla == Qt::Key_Right) {
        TxtCantidad->setFocus();
        TxtCantidad->selectAll();
        return true;
    }
    if (obj == TxtCodigo && tecla == Qt::Key_Down) {
        // RowCount is 2 without lines; the key is then swallowed and the focus stays on the code.
        if (RowCount() > 2) {
            SeleccionaFila(1);
            grid->setFocus();
        }
        return true;
    }
    if (obj == TxtCantidad && tecla == Qt::Key_Left) {
        TxtCodigo->setFocus();
        return true;
    }
    // Up on the first line leaves the grid for the code box, the way back from the Down key above.
    if (obj == grid && tecla == Qt::Key_Up && FilaActual() == 1) {
        TxtCodigo->setFocus();
        return true;
    }
    if (obj == grid && editores_->teclaDeLinea(static_cast<QKeyEvent*>(ev)))
        return true;
    // teclaEditor lets keys without printable text through, so Esc still reaches the next test.
    if (obj == Edit4 && !teclaEditor(Edit4, static_cast<QKeyEvent*>(ev)))
        return true;
    if (obj == Edit4 && tecla == Qt::Key_Escape) {
        editores_->restauraEditor();
        return true;
    }
    // Enter in Edit7 moves on to Edit4 with its text selected, and is consumed so that it has no
    // further effect.
    if (obj == Edit7 && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
        Edit4->setFocus();
        Edit4->selectAll();
        return true;
    }
    // The event is consumed after the direct call: left to propagate, it could reach keyPressEvent
    // a second time through the parent widgets.
    if (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F12) {
        keyPressEvent(static_cast<QKeyEvent*>(ev));
        return true;
    }
    return TFrmModulo::eventFilter(obj, ev);
}

// Keys are offered in a fixed order: F2, then the documents, then the payment box if it is open,
// and last the capture's own F3, F4, F6 and F8. A key taken by documentos_ therefore does not
// reach caja.
void TFrmVentas::keyPressEvent(QKeyEvent* ev) {
    // The customer is chosen with the payment box open or closed.
    if (ev->key() == Qt::Key_F2 && ev->modifiers() == Qt::NoModifier) {
        if (AcSeleccionarCliente->isEnabled())
            AcSeleccionarClienteExecute();
        return;
    }
    if (ev->modifiers() == Qt::NoModifier && documentos_->teclaDocumento(ev->key()))
        return;
    if (PagoVisible() && ev->modifiers() == Qt::NoModifier && caja->TeclaFuncion(ev->key()))
        return;
    // A function key with a modifier, or a key that the open payment box did not take, goes to the
    // base class and does not touch the capture.
    if (PagoVisible() || ev->modifiers() != Qt::NoModifier) {
        TFrmModulo::keyPressEvent(ev);
        return;
    }
    switch (ev->key()) {
    case Qt::Key_F3:
        // setChecked works on a disabled box too, so the right set by aplicaPermisos has to be
        // tested here.
        if (ChkPorPrecio->isEnabled())
            ConmutaPorPrecio();
        return;
    case Qt::Key_F4:
        if (AcBuscar->isEnabled())
            AcBuscarExecute();
        return;
    case Qt::Key_F8:
        if (CmbPrecio->isEnabled())
            SiguientePrecio();
        return;
    case Qt::Key_F6:
        AcVerImagen->trigger();
        return;
    default:
        TFrmModulo::keyPressEvent(ev);
    }
}

void TFrmVentas::ConmutaPorPrecio() {
    // The change goes through the box's toggled signal, whose handler moves the focus to what is
    // missing.
    ChkPorPrecio->setChecked(!ChkPorPrecio->isChecked());
}

void TFrmVentas::SiguientePrecio() {
    // After the last list comes the first: with 5 lists, index 4 gives (4 + 1) % 5 = 0. With no
    // selection, -1 also leads to index 0.
    CmbPrecio->setCurrentIndex((CmbPrecio->currentIndex() + 1) % CmbPrecio->count());
    CmbPrecioChange();
}

void TFrmVentas::TeclaEsc() {
    // One press undoes one level, starting with the innermost: the cell being edited, then the
    // payment box, then the sale itself.
    if (Edit4->isVisible())
        editores_->restauraEditor();
    else if (PagoVisible())
        caja->AcCancelar2Execute();
    else if (AcCancelar->isEnabled())
        AcCancelarExecute();
}

void TFrmVentas::AcCancelarExecute() {
    GuardarLog(QStringLiteral("Presione Cancelar Venta"));
    caja->logPagos();
    // The right is asked for again at this moment, because the action's enabled state dates from
    // the last aplicaPermisos.
    if (principal.Activado(ModCancelarVenta)) {
        if (dialogs().ask(QStringLiteral("En verdad quieres cancelar los productos?")))
            ReiniciarVentas();
    } else {
        dialogs().message(
            QStringLiteral("No tienes los permisos suficientes para cancelar la venta, gracias!"));
    }
    TxtCodigo->setFocus();
}

void TFrmVentas::closeEvent(QCloseEvent* ev) {
    // While either flag is set the window refuses to close, without a message.
    if (EnProceso || caja->EnProceso) {
        ev->ignore();
        return;
    }
    // Heading, empty row and one line make 3, so this means that at least one product is captured.
    // The right to close is tested first, and the question comes after it.
    if (RowCount() >= 3) {
        if (!principal.Activado(ModCerrarConProductosCapturados)) {
            dialogs().message(QStringLiteral(
                "No tienes permisos para cerrar la ventana con productos capturados, gracias!"));
            ev->ignore();
            return;
        }
        if (!dialogs().ask(
                QStringLiteral("Tienes productos capturados, estas seguro de querer cerrar la ventana?"))) {
            ev->ignore();
            return;
        }
    }
    // Done after the questions, so a refused close keeps the touch pad in place and saves no
    // preferences.
    MostrarTeclado(false);
    editores_->GuardarPreferencias();
    ev->accept();
}

// ---------------------------------------------------------------------------------------------
// Code processing

void TFrmVentas::limpiaCodigo() {
    ReiniciaCantidad();
    TxtCodigo->clear();
    TxtCodigo->setFocus();
}

void TFrmVentas::ProcesarCodigo(const QString& Codigo, double Cantidad) {
    // A DbError must not leave a handler for the Qt event loop, which does not support exceptions,
    // so it ends here as a message. When captura_ fails, aplicar has not run and the boxes keep
    // their text.
    try {
        procesar(Codigo, Cantidad);
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

void TFrmVentas::procesar(const QString& Codigo, double Cantidad) {
    if (Codigo.trimmed().isEmpty()) {
        // Enter on an empty code charges, given the right to do so. An accept button that exists
        // but is hidden prevents it.
        if (principal.Activado(ModCobrar) && (!BtnAceptar || !BtnAceptar->isHidden()))
            AcCobrarExecute();
        return;
    }
    // captura_ receives the state of the controls as plain values, and its answer goes back to the
    // screen through aplicar.
    TEntradaCodigo e;
    e.Codigo = Codigo;
    e.Cantidad = Cantidad;
    e.CantidadConfirmada = EnviaCodigo == kCantidad;
    e.NivelPrecio = CmbPrecio->currentIndex();
    e.Almacen = AlmacenElegido();
    e.PorPrecio = ChkPorPrecio->isChecked();
    e.PagoVisible = PagoVisible();
    aplicar(captura_->ProcesarCodigo(e));
}

void TFrmVentas::muestraCliente() {
    const TClienteTicket& c = Ticket.Cliente;
    LblIdCliente->setText(c.Elegido ? QString::number(c.Id) : QString());
    // Without a chosen customer Label21 still shows the general public's caption, while
    // LblClienteNombre and the number stay empty.
    Label21->setText(c.Elegido ? c.Nombre : QStringLiteral("Público en General"));
    LblClienteNombre->setText(c.Elegido ? c.Nombre : QString());
    LblDomicilioCliente->setText(c.Domicilio);
    LblColoniaTel->setText(c.ColoniaTelefono);
}

void TFrmVentas::muestraMonedero() {
    // The amount is emptied as well as hidden, so an earlier customer's balance does not remain in
    // the label.
    LblMonCant->setText(Ticket.HayMonedero() ? TextoMoneda(Ticket.SaldoMonedero) : QString());
    LblMonLabel->setVisible(Ticket.HayMonedero());
    LblMonCant->setVisible(Ticket.HayMonedero());
}

// Carries out the result of a capture in a fixed order: photo, message, action, clearing of the
// boxes, focus and finally the editors. The message comes before the action, so the cashier
// answers it before the grid changes.
void TFrmVentas::aplicar(const TResultadoCodigo& r) {
    using A = TResultadoCodigo::Accion;
    if (r.FotoPorDefecto)
        fotoPorDefecto();
    if (r.Foto)
        muestraFoto(r.Foto->first, r.Foto->second);
    if (r.ApagarPorPrecio)
        ChkPorPrecio->setChecked(false);
    if (!r.Mensaje.isEmpty())
        dialogs().message(r.Mensaje,
                          r.MensajeError ? platform::ui::Icon::Error : platform::ui::Icon::Information);
    switch (r.accion) {
    case A::Cliente: {
        if (r.DescuentoCliente != 0)
            Descuento(r.DescuentoCliente);
        const int nivel = Ticket.Cliente.Precio;
        // The customer's level counts from 1 and the combo from 0: level 3 selects index 2. Level
        // 0, or one beyond the last list, leaves the combo as it is. The blocker keeps the combo's
        // listeners from taking this for a change made by the cashier.
        if (nivel > 0 && nivel <= CmbPrecio->count()) {
            const QSignalBlocker sinCambio(CmbPrecio);
            CmbPrecio->setCurrentIndex(nivel - 1);
        }
        muestraCliente();
        muestraMonedero();
        break;
    }
    case A::Monedero:
        muestraMonedero();
        break;
    case A::Remision:
        documentos_->CargarRemision(r.Remision);
        if (principal.ConfRemAut == 1)
            AcCobrarExecute();
        else
            limpiaCodigo();
        // Leaves the method instead of the switch: the charge or limpiaCodigo has already dealt
        // with the boxes and the focus, and the steps below could undo that.
        return;
    case A::Linea:
        ticketCambiado();
        // A quantity merged into an earlier line: that line is the one the cashier looks for.
        if (r.Linea >= 0)
            verFila(r.Linea);
        if (r.FamiliaSubProductos != 0)
            MostrarProds(r.FamiliaSubProductos);
        // A merged quantity adds no new line, so offers are not looked for. A result that is not
        // merged must carry a valid line index here.
        if (!r.Fusionada && Ticket.Linea(r.Linea).EsProducto())
            Ofertas(Ticket.Linea(r.Linea).Producto());
        break;
    case A::Nada:
        break;
    }
    if (r.ReiniciarCantidad)
        ReiniciaCantidad();
    if (r.LimpiarCodigo)
        TxtCodigo->clear();
    switch (r.Foco) {
    case TFocoCodigo::Codigo:
        TxtCodigo->setFocus();
        if (r.SeleccionarTexto)
            TxtCodigo->selectAll();
        break;
    case TFocoCodigo::Cantidad:
        TxtCantidad->setFocus();
        TxtCantidad->selectAll();
        break;
    case TFocoCodigo::Precio:
        CmbPrecio->setFocus();
        break;
    case TFocoCodigo::Almacen:
        CmbAlmacen->setFocus();
        break;
    case TFocoCodigo::Lineas:
        grid->setFocus();
        // r.Linea counts from 0 and SeleccionaFila from 1.
        SeleccionaFila(r.Linea + 1);
        break;
    case TFocoCodigo::Ninguno:
        break;
    }
    // The editors open after the focus has been placed, since the switch above would otherwise
    // take it away from them.
    if (r.EditarPrecio) {
        PrecioManual = true;
        AcPrecioManualExecute();
    }
    if (r.EditarAbono)
        AbonoMonedero();
    if (r.EditarGenerico)
        ProdGenerico();
}

// ---------------------------------------------------------------------------------------------
// Pictures

void TFrmVentas::fotoPorDefecto() {
    ImgProducto->setPixmap(QPixmap());
    ImgProducto->setText(QStringLiteral("Sin imagen"));
}

void TFrmVentas::muestraFoto(const QString& producto, const QString& barras) {
    if (principal.ConfImagenBusqueda != 1)
        return;
    QString base = principal.RutaServerMultiEmpresa;
    // Either kind of slash at the end is accepted. With the base C:/datos and the name 75010, the
    // file is C:/datos/Imagenes/75010.jpg; an empty base gives a relative path.
    if (!base.isEmpty() && !base.endsWith(u'/') && !base.endsWith(u'\\'))
        base += u'/';
    const QString nombre = principal.ConfImagenesCodBarras == QLatin1String("1") ? barras : producto;
    const QPixmap foto(base + QStringLiteral("Imagenes/") + nombre + QStringLiteral(".jpg"));
    // A file that is missing or cannot be read gives a null pixmap and no error. The default text
    // then replaces the previous product's photo.
    if (foto.isNull()) {
        fotoPorDefecto();
        return;
    }
    // The photo is fitted into a square 20 pixels narrower than the panel, keeping its
    // proportions: in a panel 220 wide, a photo of 800 by 400 becomes 200 by 100.
    ImgProducto->setPixmap(foto.scaled(Panel5->width() - 20, Panel5->width() - 20, Qt::KeepAspectRatio,
                                       Qt::SmoothTransformation));
}

// ---------------------------------------------------------------------------------------------
// Text-file import

void TFrmVentas::resizeEvent(QResizeEvent* ev) {
    TFrmModulo::resizeEvent(ev);
    // The last-sale box is hidden in a window narrower than 990 pixels; at exactly 990 it shows.
    GbUltimaVenta->setVisible(width() >= 990);
    // The touch pad beside the screen narrows it while the box is open: the box stays inside.
    if (caja && caja->isVisible())
        caja->Colocar();
}

// ---------------------------------------------------------------------------------------------
// The charge and the sale save

void TFrmVentas::AcCobrarExecute() {
    caja->AcCobrarExecute();
}

void TFrmVentas::ChecaEfectivo() {
    caja->ChecaEfectivo();
}

// The leading :: picks the free function, which this method hides by having the same name.
void TFrmVentas::GuardarLog(const QString& Mensaje) {
    ::GuardarLog(principal, Mensaje);
}

// ---------------------------------------------------------------------------------------------
// Points where other parts of the counter plug in.

// ---------------------------------------------------------------------------------------------
// Line editing, offers and discounts

void TFrmVentas::AcArchivoDeTextoExecute() {
    archivo_->AcArchivoDeTextoExecute();
}

// From AcArchivoDeTextoExecute to CmbPrecioChange the methods just pass the call to archivo_,
// cobro_ or editores_. A change in behaviour belongs in the helper; aplicar, keyPressEvent and the
// signal handlers keep calling through the window.
bool TFrmVentas::CargaArchivoDeTexto(const QString& archivo) {
    return archivo_->CargaArchivoDeTexto(archivo);
}

bool TFrmVentas::GuardaVenta(const QString& Tipo, const TCobro& c) {
    return cobro_->GuardaVenta(Tipo, c);
}

bool TFrmVentas::chkcreditoClick(bool encendido, double cambio) {
    return cobro_->chkcreditoClick(encendido, cambio);
}

void TFrmVentas::BtnBuscarClick() {
    cobro_->BtnBuscarClick();
}

void TFrmVentas::AcSeleccionarClienteExecute() {
    cobro_->AcSeleccionarClienteExecute();
}

void TFrmVentas::AcPrecioManualExecute() {
    editores_->AcPrecioManualExecute();
}

void TFrmVentas::ProdGenerico() {
    editores_->ProdGenerico();
}

void TFrmVentas::AbonoMonedero() {
    editores_->AbonoMonedero();
}

void TFrmVentas::Ofertas(int Producto) {
    editores_->Ofertas(Producto);
}

void TFrmVentas::Descuento(int Id) {
    editores_->Descuento(Id);
}

void TFrmVentas::AcDescuentosExecute() {
    editores_->AcDescuentosExecute();
}

void TFrmVentas::gridClick() {
    editores_->gridClick();
}

void TFrmVentas::CerrarHerramientas() {
    editores_->CerrarHerramientas();
}

void TFrmVentas::CmbAlmacenClick() {
    editores_->CmbAlmacenClick();
}

void TFrmVentas::CmbPrecioChange() {
    editores_->CmbPrecioChange();
}

void TFrmVentas::MostrarProds(int Familia) {
    // FormCreate builds the panel when ConfVenGraAct is 1; without a panel the call does nothing.
    if (PnVentasGraficas)
        PnVentasGraficas->MostrarProds(Familia);
}
void TFrmVentas::AcBuscarExecute() {
    if (!FrmBuscaProductos)
        return;
    // The line tools and the cell editor are closed first, so they do not stay open behind the
    // search.
    CerrarHerramientas();
    Edit4->hide();
    // Set again at each opening, because the search window is shared and Padre may point to
    // another receiver by now.
    FrmBuscaProductos->Padre = buscador_.get();
    FrmBuscaProductos->ventana = 1;
    FrmBuscaProductos->Mostrar();
}

void TFrmVentas::crearVentasGraficas() {
    // The window is the panel's parent and deletes it; a product clicked there comes back through
    // the lambda to ClickProducto.
    PnVentasGraficas = new TPanelVentasGraficas(
        principal, [this](int id) { ClickProducto(id); }, this);
    // Setting 124: 1 puts the panel on the left.
    centro_->insertWidget(principal.ConfPosicion == 1 ? 0 : centro_->count(), PnVentasGraficas);
}

void TFrmVentas::ClickProducto(int Id) {
    const QString codigo = QString::number(Id);
    // A click counts as typing the product's number: if the quantity is refused, the code remains
    // in the box and can be sent again with Enter. In price mode the amount is taken straight from
    // the quantity box, without stopping to ask for it.
    TxtCodigo->setText(codigo);
    EnviaCodigo = QStringLiteral("ventasgraficas");
    const std::optional<double> cantidad = cantidadTecleada();
    if (!cantidad)
        return;
    ProcesarCodigo(codigo, *cantidad);
}

void TFrmVentas::AcVerImagenExecute() {
    const int fila = grid->currentIndex().row();
    // Covers a grid without a current row, which gives -1, the empty row after the lines, and a
    // line whose key is blank.
    if (fila < 0 || fila >= Ticket.Cuenta() || Ticket.Linea(fila).Clave.trimmed().isEmpty())
        return;
    const TLineaTicket& l = Ticket.Linea(fila);
    QString nombre = l.Clave.trimmed();
    // The bar code replaces the key as the picture's name when the setting asks for it; if the
    // product has none on record, the key stays.
    if (principal.ConfImagenesCodBarras == QLatin1String("1") && l.EsProducto()) {
        if (const auto barras = CodigoDeBarrasProducto(principal, l.Producto()))
            nombre = barras->trimmed();
    }
    auto* foto = new TFrmFotografia(principal);
    foto->Cargar(nombre);
    foto->Mostrar(true);
}

// There are three outcomes: without a model peso keeps the value it came with, a failed reading
// shows its reason and sets ErrorEnBascula, and a good one replaces peso. The LeerBascula function
// set in the constructor clears the flag before the call and reads it afterwards.
void TFrmVentas::ProtocoloBascula(double& peso) {
    // Pending events are processed during the exchange so that the window keeps responding while
    // it waits.
    const TPesada r = ::ProtocoloBascula(principal, [] { platform::ui::processPendingEvents(); });
    if (r.SinModelo)
        return;
    if (!r.Peso) {
        dialogs().message(r.Mensaje, platform::ui::Icon::Warning);
        ErrorEnBascula = true;
        return;
    }
    peso = *r.Peso;
}

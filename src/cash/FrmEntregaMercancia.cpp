/*
 * Runs the window where goods left pending on sale notes are handed over. Selecting a note loads
 * its pending goods into Entrega, and the pending and to-deliver grids are two views of that one
 * object. Adding or deleting a line changes Entrega first and then calls refrescar, which reloads
 * both grids and sets their current rows. Accepting passes the chosen goods to Entregas, prints
 * the voucher, empties the delivery and lists the notes again. The current row drives much of
 * this: moving it copies the pending amount into the quantity box or shows the delete tool.
 */
#include "cash/FrmEntregaMercancia.h"

#include "cash/FrmHistorialEntregas.h"
#include "platform/db/Sql.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "sales/FrmBuscaClientes.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/FrmDisenador.h"
#include "shell/ListasVentana.h"
#include "shell/ModeloFilas.h"
#include "shell/Redondeo.h"
#include "shell/RejillaFilas.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::DbError;
using platform::ui::dialogs;

namespace {

constexpr const char* kExcedeEntrega = "La cantidad capturada es mayor a la disponible!";

// Fifteen significant digits hide binary rounding and drop trailing zeros: 0.1 + 0.2 reads 0.3 and
// 2.50 reads 2.5.
QString textoCantidadEntrega(double c) {
    return QString::number(c, 'g', 15);
}

// One of the two grids of goods: the pending lines or the goods chosen to deliver, with the
// empty row every such grid ends with.
class TModeloRenglonesEntrega final : public QAbstractTableModel {
public:
    // `elegidos` picks the list served: true for the goods to deliver, false for the pending ones.
    // The model keeps a reference to `entrega` and reads it at each call, so that object has to
    // exist for as long as a view asks for data.
    TModeloRenglonesEntrega(const TEntregaEnCurso& entrega, bool elegidos, QObject* parent)
        : QAbstractTableModel(parent), entrega_(entrega), elegidos_(elegidos) {}

    // Needed after each change to the delivery, since nothing else tells the view. A reset also
    // drops the view's current index, which is why refrescar sets it again afterwards.
    void Recargar() {
        beginResetModel();
        endResetModel();
    }
    int renglones() const {
        return static_cast<int>(elegidos_ ? entrega_.Elegidos().size() : entrega_.Pendientes().size());
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        // The extra row is the blank one: with 3 goods the grid has 4 rows, and row 3 exists in
        // the view but not in the list. Code that turns a grid row into a good has to check it
        // against the list's size first.
        return parent.isValid() ? 0 : renglones() + 1;
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex& i, int role) const override {
        // The blank row leaves here, before its number is used to index either list.
        if (role != Qt::DisplayRole || !i.isValid() || i.row() >= renglones())
            return {};
        const auto fila = static_cast<size_t>(i.row());
        const double cantidad =
            elegidos_ ? entrega_.Elegidos()[fila].Cantidad : entrega_.Pendientes()[fila].Pendiente;
        const QString& nombre =
            elegidos_ ? entrega_.Elegidos()[fila].Nombre : entrega_.Pendientes()[fila].Nombre;
        const int id = elegidos_ ? entrega_.Elegidos()[fila].Id : entrega_.Pendientes()[fila].Id;
        switch (i.column()) {
        case 1:
            return textoCantidadEntrega(cantidad);
        case 2:
            return nombre.left(255);
        case 3:
            return QString::number(id);
        default:
            return QString();
        }
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return s == 1 ? QStringLiteral("Cantidad") : s == 2 ? QStringLiteral("Producto") : QString();
        return QAbstractTableModel::headerData(s, o, role);
    }

private:
    const TEntregaEnCurso& entrega_;
    bool elegidos_;
};

QTableView* rejillaRenglonesEntrega(QWidget* parent, const char* nombre, QAbstractItemModel* modelo) {
    auto* g = RejillaDeFilas(parent, nombre, modelo);
    // By column: a blank margin, the quantity, the name and the hidden id. The name is stretched
    // below, so its 250 counts mainly towards the minimum width; with a 16-pixel scroll bar that
    // minimum is 354.
    const int anchos[] = {10, 70, 250, 0};
    for (int c = 0; c < 4; ++c)
        g->setColumnWidth(c, anchos[c]);
    g->setColumnHidden(3, true);
    g->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // Wide enough for its columns and their frame: the two grids and the notes beside them fit a
    // 1024-wide screen, and the name takes whatever more the window has.
    g->setMinimumWidth(10 + 70 + 250 + 8 + g->verticalScrollBar()->sizeHint().width());
    return g;
}

} // namespace

// Tells a failure of the database or of a template; the window stays as it was.
void AvisarFallaEntrega(const std::function<void()>& f) {
    // Two kinds of failure are caught; any other exception goes on to the caller. Whatever `f` did
    // before it threw stays done, and its remaining steps are skipped.
    try {
        f();
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    } catch (const platform::report::ReportError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

TFrmEntregaMercancia::TFrmEntregaMercancia(TContexto& principal)
    : TFrmModulo(principal), Entregas(principal) {
    setWindowTitle(QStringLiteral("Entrega de Mercancía"));
    crearControles();
    // A failed read is told and the window still opens; Reiniciar repeats the same read.
    AvisarFallaEntrega([this] { listar(Entregas.NotasPendientes()); });
    Mostrar();
}

TFrmEntregaMercancia::~TFrmEntregaMercancia() = default;

void TFrmEntregaMercancia::crearControles() {
    TxtNota = Nombrado<QLineEdit>("TxtNota", this);
    // Nine digits keep the number within an int: 999999999 is below 2147483647, so toInt cannot
    // overflow. Empty text is acceptable too, so Enter in an empty box still searches.
    TxtNota->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), TxtNota));
    TxtCantidad = Nombrado<QLineEdit>("TxtCantidad", this);
    // The pattern also accepts an empty box or a lone point, so Enter can bring either to
    // BtnAgregarClick, where LeeCifraCaja judges it.
    TxtCantidad->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), TxtCantidad));
    connect(TxtNota, &QLineEdit::returnPressed, this, &TFrmEntregaMercancia::BtnBuscarClick);
    connect(TxtCantidad, &QLineEdit::returnPressed, this, &TFrmEntregaMercancia::BtnAgregarClick);

    BtnBuscar = Boton("BtnBuscar", QStringLiteral("Buscar"), this);
    BtnSeleccionarCliente = Boton("BtnSeleccionarCliente", QStringLiteral("Seleccionar Cliente"), this);
    BtnReiniciar = Boton("BtnReiniciar", QStringLiteral("Reiniciar"), this);
    BtnAgregar = Boton("BtnAgregar", QStringLiteral("Agregar"), this);
    BtnAceptar = Boton("BtnAceptar", QStringLiteral("Aceptar"), this);
    BtnCancelar = Boton("BtnCancelar", QStringLiteral("Cancelar"), this);
    BtnHistorial = Boton("BtnHistorial", QStringLiteral("Historial"), this);
    BtnModificarComprobante = Boton("BtnModificarComprobante", QStringLiteral("Modificar Comprobante"), this);
    connect(BtnBuscar, &QPushButton::clicked, this, &TFrmEntregaMercancia::BtnBuscarClick);
    connect(BtnSeleccionarCliente, &QPushButton::clicked, this,
            &TFrmEntregaMercancia::BtnSeleccionarClienteClick);
    connect(BtnReiniciar, &QPushButton::clicked, this, &TFrmEntregaMercancia::BtnReiniciarClick);
    connect(BtnAgregar, &QPushButton::clicked, this, &TFrmEntregaMercancia::BtnAgregarClick);
    connect(BtnAceptar, &QPushButton::clicked, this, &TFrmEntregaMercancia::BtnAceptarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmEntregaMercancia::BtnCancelarClick);
    connect(BtnHistorial, &QPushButton::clicked, this, &TFrmEntregaMercancia::AcHistorialExecute);
    connect(BtnModificarComprobante, &QPushButton::clicked, this,
            &TFrmEntregaMercancia::AcModificarComprobanteExecute);
    LblCliente = EtiquetaDato("LblCliente", {}, this);

    LstNotas = Nombrado<QListWidget>("LstNotas", this);
    LstNotas->setFixedWidth(200);
    connect(LstNotas, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* i) { SeleccionarNota(LstNotas->row(i)); });
    connect(LstNotas, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* i) { SeleccionarNota(LstNotas->row(i)); });

    // The same Entrega feeds both models, so a change that touches both lists needs both reloaded.
    auto* pendientes = new TModeloRenglonesEntrega(Entrega, false, this);
    auto* entregar = new TModeloRenglonesEntrega(Entrega, true, this);
    modeloPendientes_ = pendientes;
    modeloEntregar_ = entregar;
    GridPendientes = rejillaRenglonesEntrega(this, "GridPendientes", pendientes);
    GridEntregar = rejillaRenglonesEntrega(this, "GridEntregar", entregar);
    QEntregados = new TModeloFilas(
        {TModeloFilas::Columna{QStringLiteral("CantidadEntregada"), QStringLiteral("Cantidad")},
         TModeloFilas::Columna{QStringLiteral("Nombre")}},
        this);
    GridEntregados = RejillaDeFilas(this, "GridEntregados", QEntregados);
    GridEntregados->horizontalHeader()->setStretchLastSection(true);
    for (QTableView* g : {GridPendientes, GridEntregar})
        g->installEventFilter(this);
    // A view gets a new selection model when a model is set on it, so this connection has to
    // follow the making of the grid; setting another model later would leave it listening to the
    // old selection.
    connect(GridPendientes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { copiarCantidad(); });
    // Clicking the row that is already current changes no row, so clicks have their own
    // connection, which also moves the focus to the quantity.
    connect(GridPendientes, &QTableView::clicked, this, [this] { elegirCantidad(); });
    // Copying first makes a double click add all that is pending on the row, whatever amount was
    // typed before.
    connect(GridPendientes, &QTableView::doubleClicked, this, [this] {
        copiarCantidad();
        BtnAgregarClick();
    });
    connect(GridEntregar->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { mostrarHerramientas(); });
    // Scrolling hides the tool without changing the current row, so a click on that same row has
    // to bring it back.
    connect(GridEntregar, &QTableView::clicked, this, [this] { mostrarHerramientas(); });
    connect(GridEntregar->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { SvTools->hide(); });

    SvTools = Nombrado<QWidget>("SvTools", this);
    auto* herramientas = new QHBoxLayout(SvTools);
    herramientas->setContentsMargins(0, 0, 0, 0);
    BtnBorrarLinea = Nombrado<QToolButton>("BtnBorrarLinea", SvTools);
    BtnBorrarLinea->setText(QStringLiteral("Borrar Linea"));
    // Pressing it leaves the focus in the grid, whose row it deletes.
    BtnBorrarLinea->setFocusPolicy(Qt::NoFocus);
    connect(BtnBorrarLinea, &QToolButton::clicked, this, &TFrmEntregaMercancia::BorrarLineaClick);
    herramientas->addWidget(BtnBorrarLinea);
    herramientas->addStretch();
    SvTools->hide();

    // ---- Layout: the search on top, the notes and the side menu at the left, the goods beside.
    auto* busqueda = new QHBoxLayout;
    busqueda->addWidget(new QLabel(QStringLiteral("Nota: "), this));
    busqueda->addWidget(TxtNota);
    busqueda->addWidget(BtnBuscar);
    busqueda->addWidget(BtnSeleccionarCliente);
    busqueda->addWidget(BtnReiniciar);
    busqueda->addSpacing(20);
    busqueda->addWidget(new QLabel(QStringLiteral("Cliente:"), this));
    busqueda->addWidget(LblCliente, 1);

    auto* cajaPendientes = new QGroupBox(QStringLiteral("Pendientes de Entrega"), this);
    auto* lp = new QVBoxLayout(cajaPendientes);
    lp->addWidget(GridPendientes, 1);
    auto* cantidad = new QHBoxLayout;
    cantidad->addWidget(new QLabel(QStringLiteral("Cantidad:"), cajaPendientes));
    cantidad->addWidget(TxtCantidad);
    cantidad->addWidget(BtnAgregar);
    cantidad->addStretch();
    lp->addLayout(cantidad);

    auto* cajaEntregar = new QGroupBox(QStringLiteral("Productos a Entregar"), this);
    auto* le = new QVBoxLayout(cajaEntregar);
    le->addWidget(GridEntregar, 1);
    // The row's tool stands under the grid, where it takes no width from it.
    auto* botones = new QHBoxLayout;
    botones->addWidget(SvTools);
    botones->addStretch();
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    le->addLayout(botones);

    auto* cajaEntregados = new QGroupBox(QStringLiteral("Productos Entregados"), this);
    auto* ld = new QVBoxLayout(cajaEntregados);
    ld->addWidget(GridEntregados);

    auto* mercancia = new QVBoxLayout;
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(cajaPendientes, 1);
    arriba->addWidget(cajaEntregar, 1);
    mercancia->addLayout(arriba, 2);
    mercancia->addWidget(cajaEntregados, 1);

    // The side menu under the notes.
    auto* lateral = new QVBoxLayout;
    lateral->addWidget(LstNotas, 1);
    lateral->addWidget(BtnHistorial);
    lateral->addWidget(BtnModificarComprobante);

    auto* cuerpo = new QHBoxLayout;
    cuerpo->addLayout(lateral);
    cuerpo->addLayout(mercancia, 1);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(busqueda);
    lay->addLayout(cuerpo, 1);
    ColorearEnfoques(this);
    resize(1100, 650);
}

void TFrmEntregaMercancia::FormActivate() {
    // These three buttons depend on a module being active and are set again at each call; the
    // others are left as they are.
    BtnAceptar->setEnabled(principal.Activado(ModEntregarMercancia));
    BtnHistorial->setEnabled(principal.Activado(ModHistorialDeEntregas));
    BtnModificarComprobante->setEnabled(principal.Activado(ModModificarFormatosDeReportes));
}

bool TFrmEntregaMercancia::eventFilter(QObject* o, QEvent* ev) {
    if (o == GridPendientes) {
        // By the time a key is released the current row has moved, so the amount copied is that of
        // the new row.
        if (ev->type() == QEvent::FocusIn || ev->type() == QEvent::KeyRelease) {
            copiarCantidad();
        } else if (ev->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(ev)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                elegirCantidad();
                // Returning true ends the key press here, so the grid does not handle Enter as
                // well.
                return true;
            }
        }
    } else if (o == GridEntregar) {
        // BtnBorrarLinea takes no focus, so pressing it does not cause the FocusOut that would
        // hide it.
        if (ev->type() == QEvent::FocusOut)
            SvTools->hide();
        else if (ev->type() == QEvent::FocusIn)
            mostrarHerramientas();
    }
    return TFrmModulo::eventFilter(o, ev);
}

QList<int> TFrmEntregaMercancia::IndiceNotas() const {
    QList<int> l;
    for (int i = 0; i < LstNotas->count(); ++i)
        l << static_cast<int>(IdElemento(LstNotas->item(i)));
    return l;
}

// Replaces the list of notes and nothing else: the goods already loaded stay until a note is
// selected, the delivery is accepted or it is cancelled.
void TFrmEntregaMercancia::listar(const TListaIds& notas) {
    LlenaLista(LstNotas, notas);
}

void TFrmEntregaMercancia::BtnBuscarClick() {
    // This search is not by customer, so the customer is dropped before the read and stays dropped
    // even if the read fails.
    ClienteId = 0;
    LblCliente->clear();
    const QString nota = TxtNota->text().trimmed();
    AvisarFallaEntrega(
        [&] { listar(nota.isEmpty() ? Entregas.NotasPendientes() : Entregas.NotaPendiente(nota.toInt())); });
}

void TFrmEntregaMercancia::BtnSeleccionarClienteClick() {
    if (FrmBuscaClientes) {
        // The search window keeps this callback and may outlive the present one, so it holds a
        // QPointer and answers false once the window is gone. It only stores the choice; the list
        // is read after Mostrar returns.
        FrmBuscaClientes->AlElegir = [yo = QPointer<TFrmEntregaMercancia>(this)](const TEleccionCliente& e) {
            if (!yo)
                return false;
            yo->ClienteId = e.Cliente.value(QStringLiteral("Id")).toInt();
            yo->LblCliente->setText(e.Cliente.value(QStringLiteral("Nombre")).toString());
            return true;
        };
        FrmBuscaClientes->Mostrar();
    }
    // Closed without a choice, the customer chosen before (or none) still filters the list.
    AvisarFallaEntrega([this] { listar(Entregas.NotasPendientesDeCliente(ClienteId)); });
    // The list now goes by customer, so a number left in the box would not match what is shown.
    TxtNota->clear();
}

void TFrmEntregaMercancia::BtnReiniciarClick() {
    ClienteId = 0;
    LblCliente->clear();
    TxtNota->clear();
    AvisarFallaEntrega([this] { listar(Entregas.NotasPendientes()); });
}

void TFrmEntregaMercancia::SeleccionarNota(int fila) {
    const int nota = static_cast<int>(IdElemento(LstNotas->item(fila)));
    if (nota <= 0)
        return;
    // Emptied before the read, so a failure leaves blank grids and not the previous note's goods
    // under the new selection. Selecting the same note again also starts its delivery over.
    limpiar();
    QEntregados->Vaciar();
    AvisarFallaEntrega([&] {
        // The pending goods are shown before the delivered ones are read, so a failure in the
        // second read still leaves a note that can be worked on.
        Entrega.Cargar(nota, Entregas.Pendientes(nota));
        refrescar(0, 0);
        Entregas.CargarEntregados(*QEntregados, nota);
    });
    GridPendientes->setFocus();
    // setFocus sends no FocusIn when the grid already has the focus, so the amount is copied
    // explicitly.
    copiarCantidad();
}

// Setting the current indexes emits currentRowChanged, so this also refills the quantity box and
// updates the delete tool. Entrega must already hold its new state, and callers have to read the
// rows they want kept before the resets drop them.
void TFrmEntregaMercancia::refrescar(int filaPendiente, int filaEntregar) {
    // The members are typed as QAbstractTableModel because the real class is local to this source;
    // crearControles gives both a TModeloRenglonesEntrega, which the casts rely on.
    static_cast<TModeloRenglonesEntrega*>(modeloPendientes_)->Recargar();
    static_cast<TModeloRenglonesEntrega*>(modeloEntregar_)->Recargar();
    GridPendientes->setCurrentIndex(modeloPendientes_->index(filaPendiente, 1));
    GridEntregar->setCurrentIndex(modeloEntregar_->index(filaEntregar, 1));
}

void TFrmEntregaMercancia::limpiar() {
    Entrega.Vaciar();
    refrescar(0, 0);
    SvTools->hide();
}

// On the blank row, or with no current row, the box keeps the text it had.
void TFrmEntregaMercancia::copiarCantidad() {
    const int fila = GridPendientes->currentIndex().row();
    if (fila >= 0 && fila < static_cast<int>(Entrega.Pendientes().size()))
        TxtCantidad->setText(textoCantidadEntrega(Entrega.Pendientes()[static_cast<size_t>(fila)].Pendiente));
}

void TFrmEntregaMercancia::elegirCantidad() {
    copiarCantidad();
    TxtCantidad->setFocus();
    // With the whole amount selected, typing replaces it and Enter accepts it as it is.
    TxtCantidad->selectAll();
}

void TFrmEntregaMercancia::mostrarHerramientas() {
    const int fila = GridEntregar->currentIndex().row();
    // With 2 goods chosen, rows 0 and 1 show the tool; row 2, the blank one, and -1, no current
    // row, hide it.
    SvTools->setVisible(fila >= 0 && fila < static_cast<int>(Entrega.Elegidos().size()));
}

void TFrmEntregaMercancia::BtnAgregarClick() {
    const int fila = GridPendientes->currentIndex().row();
    if (fila < 0 || fila >= static_cast<int>(Entrega.Pendientes().size()))
        return;
    const TMonedaCaja leida =
        LeeCifraCaja(TxtCantidad->text(), QStringLiteral("Cantidad"), TTipoCifra::CantidadMayorACero);
    // No value means the text was not a quantity above zero; the reader's own message says why,
    // and the focus returns to the box to correct it.
    if (!leida.Cantidad) {
        dialogs().message(leida.Mensaje, platform::ui::Icon::Warning);
        TxtCantidad->setFocus();
        return;
    }
    const double cantidad = *leida.Cantidad;
    switch (Entrega.Agregar(fila, cantidad)) {
    case TResultadoAgregar::Ignorado:
        return;
    case TResultadoAgregar::Excede:
        dialogs().message(QString::fromUtf8(kExcedeEntrega));
        // Focus entering the grid copies the pending amount back, so after typing 8 against 5
        // pending the box reads 5 again.
        GridPendientes->setFocus();
        return;
    case TResultadoAgregar::Agregado:
        break;
    }
    // The pending grid stays on the same row number; if its last line has gone, that number is now
    // the blank row. The other grid goes to its own blank row: with 2 goods chosen, row 2.
    refrescar(fila, static_cast<int>(Entrega.Elegidos().size()));
    SvTools->hide();
    GridPendientes->setFocus();
    // Has to come last, since both refrescar and the focus change above can copy an amount into
    // the box.
    TxtCantidad->clear();
}

void TFrmEntregaMercancia::BorrarLineaClick() {
    const int fila = GridEntregar->currentIndex().row();
    if (fila < 0 || fila >= static_cast<int>(Entrega.Elegidos().size()))
        return;
    if (!dialogs().ask(QStringLiteral("Estas seguro de querer eliminar la linea?")))
        return;
    Entrega.BorrarLinea(fila);
    // Deleting row 1 of 3 leaves the next good current; deleting the last leaves the blank row,
    // where the tool hides.
    refrescar(GridPendientes->currentIndex().row(), fila);
    // The question may have taken the focus from the grid and hidden the tool, so its state is
    // worked out again from the current row.
    mostrarHerramientas();
}

void TFrmEntregaMercancia::BtnAceptarClick() {
    if (Entrega.Elegidos().empty()) {
        dialogs().message(TEntregaMercancia::MensajeSinProductos());
        return;
    }
    if (!dialogs().ask(QStringLiteral("Estas seguro de entregar la mercancía?")))
        return;
    const TEntregaHecha hecha = Entregas.Entregar(Entrega.Nota(), Entrega.Elegidos());
    // The chosen goods stay in place after a refusal, so the user can correct them or try again.
    if (!hecha) {
        dialogs().message(hecha.Mensaje, platform::ui::Icon::Error);
        return;
    }
    // Delivered: a template or printer that fails is told, never undoes it.
    AvisarFallaEntrega([&] { Entregas.ImprimirComprobante(hecha.Comprobante); });
    // The delivery is emptied before the notes are read again: if that read fails, a second
    // Aceptar finds no chosen goods and stops at the first check.
    limpiar();
    QEntregados->Vaciar();
    AvisarFallaEntrega([this] { listar(Entregas.NotasPendientes()); });
}

void TFrmEntregaMercancia::BtnCancelarClick() {
    // The delivered goods of the note stay on screen, as limpiar does not touch QEntregados.
    if (dialogs().ask(QStringLiteral("Estas seguro de cancelar la entrega?")))
        limpiar();
}

void TFrmEntregaMercancia::AcHistorialExecute() {
    TFrmHistorialEntregas* h = nullptr;
    // `h` stays null if making the window fails, and the failure has then been told.
    AvisarFallaEntrega([&] { h = HistorialEntregas(principal, window()); });
    if (!h)
        return;
    // The history window is reused between openings, so its button is set again each time before
    // the modal loop starts.
    h->FormActivate();
    h->exec();
}

void TFrmEntregaMercancia::AcModificarComprobanteExecute() {
    AvisarFallaEntrega([this] {
        // Built inside the guarded step because reading the latest voucher's data can fail before
        // the designer opens.
        TFrmDisenador disenador(principal, Entregas.RutaPlantilla(),
                                Entregas.DatosComprobante(Entregas.UltimoComprobante()), this);
        disenador.exec();
    });
}

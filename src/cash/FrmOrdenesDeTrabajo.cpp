/*
 * Keeps several work orders open in one window, a tab for each, while a single set of boxes shows
 * the selected one. IndiceTabs holds the order ids in tab order and OrdenId the order on show, so
 * the tab bar and IndiceTabs must change together. SeleccionarOrden sets OrdenId and calls
 * mostrarOrden, which reads the order through Ordenes and fills the boxes. Guardar writes the
 * boxes back, while concepts and comments go to Ordenes at once. What can be used depends on
 * permisos, for the user's rights, and on editable, which adds whether the order is finished.
 */
#include "cash/FrmOrdenesDeTrabajo.h"

#include "cash/FrmBuscarOrdenDeTrabajo.h"
#include "platform/core/Log.h"
#include "platform/db/Sql.h"
#include "platform/ui/ApplicationFont.h"
#include "platform/ui/Dialogs.h"
#include "sales/FrmBuscaClientes.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/FrmDisenador.h"
#include "shell/Impresion.h"
#include "shell/ModeloFilas.h"
#include "shell/Redondeo.h"
#include "shell/RejillaFilas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlRecord>
#include <QTabBar>
#include <QTableView>
#include <QTextCursor>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::DbError;
using platform::ui::dialogs;
using C = TModeloFilas::Columna;
using F = TModeloFilas::Formato;

namespace {

const char* const kMsjBorrarConcepto = "Estas seguro de querer eliminar el concepto?";
// Holds an accented letter, so it must be turned into a QString with fromUtf8.
const char* const kMsjMaxTabs =
    "Ya tienes abiertas 100 órdenes en esta ventana, por favor cierra alguna antes de abrir otra, gracias!";
// Shared by printing and by the designer: with two different names the user would edit a template
// that is not the one printed.
const QString kPlantillaOrden = QStringLiteral("OrdenDeTrabajo");

void avisarErrorOrdenes(const DbError& e) {
    platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
}

} // namespace

// The controls must exist before the status list and the captions are filled in. A database error
// there is reported and the window still opens. PanelOrden stays hidden until an order is
// selected.
TFrmOrdenesDeTrabajo::TFrmOrdenesDeTrabajo(TContexto& principal) : TFrmModulo(principal), Ordenes(principal) {
    setWindowTitle(QStringLiteral("Órdenes de Trabajo"));
    crearControles();
    try {
        CmbStatus->addItems(Ordenes.Status());
        const TCamposOrden campos = Ordenes.Campos();
        for (int i = 0; i < kDatosEditables; ++i) {
            // CamposAMostrar counts the boxes in use from the first one: with 4, boxes 0 to 3 are
            // shown and 4 to 12 are hidden with their captions. Hidden boxes still take part in
            // loading and saving.
            const bool usado = campos.CamposAMostrar > i;
            LblCampo[i]->setText(campos.Campo[i]);
            LblCampo[i]->setVisible(usado);
            TxtDato[i]->setVisible(usado);
        }
    } catch (const DbError& e) {
        avisarErrorOrdenes(e);
    }
    PanelOrden->hide();
    Mostrar(true);
}

TFrmOrdenesDeTrabajo::~TFrmOrdenesDeTrabajo() = default;

// Builds the button row, the tab bar, the side menu and, through panelOrden, the order itself.
// ColorearEnfoques comes last, when the boxes have been created.
void TFrmOrdenesDeTrabajo::crearControles() {
    BtnNueva = Boton("BtnNueva", QStringLiteral("&Nueva"), this);
    BtnAbrir = Boton("BtnAbrir", QStringLiteral("&Abrir"), this);
    BtnGuardar = Boton("BtnGuardar", QStringLiteral("&Guardar"), this);
    BtnCerrar = Boton("BtnCerrar", QStringLiteral("&Cerrar"), this);
    connect(BtnNueva, &QPushButton::clicked, this, &TFrmOrdenesDeTrabajo::BtnNuevaClick);
    connect(BtnAbrir, &QPushButton::clicked, this, &TFrmOrdenesDeTrabajo::BtnAbrirClick);
    connect(BtnGuardar, &QPushButton::clicked, this, &TFrmOrdenesDeTrabajo::BtnGuardarClick);
    connect(BtnCerrar, &QPushButton::clicked, this, &TFrmOrdenesDeTrabajo::BtnCerrarClick);

    TabOrdenes = Nombrado<QTabBar>("TabOrdenes", this);
    TabOrdenes->setExpanding(false);
    // Only a tab chosen by the user should load an order here. While the code itself adds, selects
    // or removes tabs, cambiandoTab_ is set and the signal is ignored. The bounds check covers -1,
    // which Qt sends when no tab is left.
    connect(TabOrdenes, &QTabBar::currentChanged, this, [this](int i) {
        if (cambiandoTab_ || i < 0 || i >= IndiceTabs.size())
            return;
        SeleccionarOrden(IndiceTabs.at(i));
    });

    BtnMenu = Nombrado<QToolButton>("BtnMenu", this);
    BtnMenu->setText(QStringLiteral("||||"));
    BtnMenu->setToolTip(QStringLiteral("Menú"));
    SvMenu = Nombrado<QWidget>("SvMenu", this);
    BtnImprimir = Boton("BtnImprimir", QStringLiteral("Imprimir"), SvMenu);
    BtnModificarComprobante =
        Boton("BtnModificarComprobante", QStringLiteral("Modificar Comprobante"), SvMenu);
    auto* menu = new QVBoxLayout(SvMenu);
    menu->addWidget(BtnImprimir);
    menu->addWidget(BtnModificarComprobante);
    menu->addStretch();
    SvMenu->hide();
    // The same button opens and closes the side menu, going by its present visibility.
    connect(BtnMenu, &QToolButton::clicked, this, [this] { SvMenu->setVisible(!SvMenu->isVisible()); });
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmOrdenesDeTrabajo::BtnImprimirClick);
    connect(BtnModificarComprobante, &QPushButton::clicked, this,
            &TFrmOrdenesDeTrabajo::BtnModificarComprobanteClick);

    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {BtnNueva, BtnAbrir, BtnGuardar, BtnCerrar})
        botones->addWidget(b);
    botones->addWidget(TabOrdenes, 1);
    botones->addWidget(BtnMenu);

    auto* centro = new QHBoxLayout;
    centro->addWidget(panelOrden(), 1);
    centro->addWidget(SvMenu);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(botones);
    lay->addLayout(centro, 1);
    ColorearEnfoques(this);
}

// Creates the panel for one order and returns it for the layout. Its widgets are reused for
// whichever tab is selected, so none of them belongs to a particular order.
QWidget* TFrmOrdenesDeTrabajo::panelOrden() {
    PanelOrden = Nombrado<QWidget>("PanelOrden", this);
    QWidget* p = PanelOrden;

    LblFecha = EtiquetaDato("LblFecha", {}, p);
    LblCliente = EtiquetaDato("LblCliente", {}, p);
    DtpFechaVencimiento = Nombrado<QDateEdit>("DtpFechaVencimiento", p);
    DtpFechaVencimiento->setCalendarPopup(true);
    DtpFechaVencimiento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DtpHoraVencimiento = Nombrado<QTimeEdit>("DtpHoraVencimiento", p);
    DtpHoraVencimiento->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    CmbStatus = Nombrado<QComboBox>("CmbStatus", p);
    BtnBuscarCliente = Boton("BtnBuscarCliente", QStringLiteral("Buscar"), p);
    connect(BtnBuscarCliente, &QPushButton::clicked, this, &TFrmOrdenesDeTrabajo::BtnBuscarClienteClick);
    LblPagada = EtiquetaDato("LblPagada", {}, p);
    LblPagada->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    LblPagada->hide();

    auto* datos = new QGridLayout;
    datos->addWidget(new QLabel(QStringLiteral("Fecha:"), p), 0, 0);
    datos->addWidget(LblFecha, 0, 1);
    datos->addWidget(new QLabel(QStringLiteral("Cliente:"), p), 1, 0);
    auto* cliente = new QHBoxLayout;
    cliente->addWidget(LblCliente, 1);
    cliente->addWidget(BtnBuscarCliente);
    datos->addLayout(cliente, 1, 1);
    datos->addWidget(new QLabel(QStringLiteral("Fecha Vencimiento:"), p), 2, 0);
    auto* vence = new QHBoxLayout;
    vence->addWidget(DtpFechaVencimiento);
    vence->addWidget(DtpHoraVencimiento);
    vence->addStretch();
    datos->addLayout(vence, 2, 1);
    datos->addWidget(new QLabel(QStringLiteral("Status:"), p), 3, 0);
    datos->addWidget(CmbStatus, 3, 1);
    datos->addWidget(LblPagada, 4, 0, 1, 2);

    // Thirteen captioned boxes, in two columns of label and box.
    auto* campos = new QGridLayout;
    for (int i = 0; i < kDatosEditables; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        LblCampo[i] = Etiqueta(QByteArray("LblCampo" + n).constData(), {}, p);
        TxtDato[i] = Nombrado<QLineEdit>(QByteArray("TxtDato" + n).constData(), p);
        TxtDato[i]->setMaxLength(255);
        // Seven rows to a column pair: box 6 lands in row 6, columns 0 and 1; box 7 starts again
        // at row 0, columns 2 and 3; box 12 ends in row 5.
        const int fila = i % 7, col = (i / 7) * 2;
        campos->addWidget(LblCampo[i], fila, col);
        campos->addWidget(TxtDato[i], fila, col + 1);
    }
    campos->setColumnStretch(1, 1);
    campos->setColumnStretch(3, 1);

    // Id is not among the columns on show, yet BtnBorrarConceptoClick reads it from the row by
    // name, so CargarConceptos must bring it.
    QConceptos = new TModeloFilas({C{QStringLiteral("Cantidad")}, C{QStringLiteral("Nombre")},
                                   C{QStringLiteral("Precio"), {}, F::Moneda},
                                   C{QStringLiteral("Subtotal"), {}, F::Moneda}, C{QStringLiteral("Codigo")}},
                                  this);
    DBGridConceptos = RejillaDeFilas(p, "DBGridConceptos", QConceptos);
    DBGridConceptos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    DBGridConceptos->installEventFilter(this);
    // Mouse events reach a table's viewport and key events the table itself, so both are watched.
    DBGridConceptos->viewport()->installEventFilter(this);
    LblTotal = EtiquetaDato("LblTotal", {}, p);
    SvConceptos = Nombrado<QWidget>("SvConceptos", p);
    BtnBorrarConcepto = Boton("BtnBorrarConcepto", QStringLiteral("Borrar Concepto"), SvConceptos);
    auto* herramientas = new QVBoxLayout(SvConceptos);
    herramientas->addWidget(BtnBorrarConcepto);
    herramientas->addStretch();
    SvConceptos->hide();
    connect(BtnBorrarConcepto, &QPushButton::clicked, this, &TFrmOrdenesDeTrabajo::BtnBorrarConceptoClick);

    auto* conceptos = new QGroupBox(QStringLiteral("Conceptos"), p);
    auto* lc = new QGridLayout(conceptos);
    lc->addWidget(DBGridConceptos, 0, 0);
    lc->addWidget(SvConceptos, 0, 1);
    lc->addWidget(LblTotal, 1, 0, Qt::AlignRight);

    TxtComentario = Nombrado<QPlainTextEdit>("TxtComentario", p);
    TxtComentario->setMaximumHeight(70);
    BtnAgregarComentario = Boton("BtnAgregarComentario", QStringLiteral("Agregar Comentario"), p);
    connect(BtnAgregarComentario, &QPushButton::clicked, this,
            &TFrmOrdenesDeTrabajo::BtnAgregarComentarioClick);
    MemoComentarios = Nombrado<QPlainTextEdit>("MemoComentarios", p);
    MemoComentarios->setReadOnly(true);
    // A fixed font draws the log's rules of 69 characters as the same length.
    MemoComentarios->setFont(platform::ui::uiFixedFont());
    auto* comentarios = new QGroupBox(QStringLiteral("Comentarios"), p);
    auto* lm = new QVBoxLayout(comentarios);
    auto* nuevo = new QHBoxLayout;
    nuevo->addWidget(TxtComentario, 1);
    nuevo->addWidget(BtnAgregarComentario, 0, Qt::AlignTop);
    lm->addLayout(nuevo);
    lm->addWidget(MemoComentarios, 1);

    // Moving to any other part of the order puts the grid's side tool away.
    QList<QWidget*> ocultan{DtpFechaVencimiento, DtpHoraVencimiento, CmbStatus, TxtComentario,
                            MemoComentarios};
    for (QLineEdit* e : TxtDato)
        ocultan << e;
    // These widgets share the filter with the grid; eventFilter tells them apart by the object and
    // reacts to their FocusIn.
    for (QWidget* w : ocultan)
        w->installEventFilter(this);

    auto* izquierda = new QVBoxLayout;
    izquierda->addLayout(datos);
    izquierda->addLayout(campos);
    izquierda->addStretch();
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(conceptos, 3);
    derecha->addWidget(comentarios, 2);
    auto* lay = new QHBoxLayout(p);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addLayout(izquierda, 2);
    lay->addLayout(derecha, 3);
    return p;
}

// Shows the delete tool after a key or mouse button is released on the grid, provided there are
// concepts, and hides it when another watched widget takes the focus. Events are observed, not
// consumed: each one goes on to TFrmModulo.
bool TFrmOrdenesDeTrabajo::eventFilter(QObject* o, QEvent* ev) {
    const bool enRejilla = o == DBGridConceptos || o == DBGridConceptos->viewport();
    if (enRejilla && (ev->type() == QEvent::KeyRelease || ev->type() == QEvent::MouseButtonRelease))
        SvConceptos->setVisible(QConceptos->rowCount() > 0);
    else if (!enRejilla && ev->type() == QEvent::FocusIn)
        SvConceptos->hide();
    return TFrmModulo::eventFilter(o, ev);
}

// Reads the order again on return to the window, so changes stored elsewhere appear. Boxes edited
// but not saved go back to the stored values.
void TFrmOrdenesDeTrabajo::FormActivate() {
    if (OrdenId > 0)
        mostrarOrden();
    permisos();
}

// Sets the buttons that depend on the user's rights alone. Those that also depend on the order's
// state are set in editable.
void TFrmOrdenesDeTrabajo::permisos() {
    BtnNueva->setEnabled(principal.Activado(ModOrdenesDeTrabajoNueva));
    // Opening needs the search window as well as the right, since BtnAbrirClick works through it.
    BtnAbrir->setEnabled(principal.Activado(ModOrdenesDeTrabajoAbrir) && FrmBuscarOrdenDeTrabajo);
    BtnImprimir->setEnabled(principal.Activado(ModOrdenesDeTrabajoImprimir));
    BtnModificarComprobante->setEnabled(principal.Activado(ModModificarFormatosDeReportes));
}

// Nueva gives the id of the created order, or nothing, and then the window stays as it was.
void TFrmOrdenesDeTrabajo::BtnNuevaClick() {
    if (const auto id = Ordenes.Nueva())
        SeleccionarOrden(*id);
}

void TFrmOrdenesDeTrabajo::BtnAbrirClick() {
    if (!FrmBuscarOrdenDeTrabajo)
        return;
    // Both fields are set before Mostrar, so the search window already knows which window called
    // it when it appears.
    FrmBuscarOrdenDeTrabajo->ventana = 1;
    FrmBuscarOrdenDeTrabajo->Padre = this;
    FrmBuscarOrdenDeTrabajo->Mostrar();
}

// Brings an order to the front, adding a tab only if it has none. With orders 12 and 15 open,
// selecting 15 goes back to tab 1, and selecting 20 adds tab 2. An id is therefore held once in
// IndiceTabs, and indexOf is enough to find its tab.
void TFrmOrdenesDeTrabajo::SeleccionarOrden(int Id) {
    int tab = IndiceTabs.indexOf(Id);
    if (tab < 0) {
        // A 101st order is refused: the window would lose track of its tabs.
        if (IndiceTabs.size() >= kMaxTabs) {
            dialogs().message(QString::fromUtf8(kMsjMaxTabs));
            return;
        }
        // Adding the first tab to an empty bar makes it current and sends currentChanged before
        // its id is in IndiceTabs, hence the guard around both steps.
        cambiandoTab_ = true;
        tab = TabOrdenes->addTab(QStringLiteral("#%1").arg(Id));
        IndiceTabs.append(Id);
        cambiandoTab_ = false;
    }
    // The order is loaded explicitly below. Without the guard the signal would call this method
    // again and load it twice; without the explicit call, a tab that is already current would not
    // be reloaded.
    cambiandoTab_ = true;
    TabOrdenes->setCurrentIndex(tab);
    cambiandoTab_ = false;
    OrdenId = Id;
    mostrarOrden();
}

// Fills the panel from the stored order named by OrdenId, replacing whatever the boxes held. An
// order that no longer exists hides the panel.
void TFrmOrdenesDeTrabajo::mostrarOrden() {
    std::optional<TOrdenDeTrabajo> o;
    try {
        o = Ordenes.Leer(OrdenId);
    } catch (const DbError& e) {
        avisarErrorOrdenes(e);
        return;
    }
    if (!o) {
        PanelOrden->hide();
        return;
    }
    LblFecha->setText(o->Fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    // A status the catalogue no longer has leaves the list as it was.
    if (const int i = CmbStatus->findText(o->Status); i >= 0)
        CmbStatus->setCurrentIndex(i);
    // The label shows just the name; the id is kept aside because it is what BtnGuardarClick
    // saves.
    cliente_ = o->Cliente;
    LblCliente->setText(o->NombreCliente);
    for (int i = 0; i < kDatosEditables; ++i)
        TxtDato[i]->setText(o->Dato[i]);
    DtpFechaVencimiento->setDate(o->FechaVencimiento.date());
    DtpHoraVencimiento->setTime(o->FechaVencimiento.time());
    mostrarComentarios();
    mostrarConceptos();
    // Runs at each load, since the previous tab may have shown an order in the other state.
    editable(o->Terminada());
    // A note number of 1 or more marks the order as paid: Nota 0 hides the label, Nota 350 shows
    // \"PAGADA... Nota: 350\".
    LblPagada->setVisible(o->Nota >= 1);
    LblPagada->setText(QStringLiteral("PAGADA... Nota: %1").arg(o->Nota));
    PanelOrden->show();
}

// A finished order can be read but not changed. For an open one the boxes are enabled outright,
// while the status, comments, saving and deleting of concepts each need their own right too.
void TFrmOrdenesDeTrabajo::editable(bool terminada) {
    const bool abierta = !terminada;
    for (QWidget* w : std::initializer_list<QWidget*>{BtnBuscarCliente, DtpFechaVencimiento,
                                                      DtpHoraVencimiento, TxtComentario})
        w->setEnabled(abierta);
    for (QLineEdit* e : TxtDato)
        e->setEnabled(abierta);
    CmbStatus->setEnabled(abierta && principal.Activado(ModOrdenesDeTrabajoCambiarStatus));
    BtnAgregarComentario->setEnabled(abierta && principal.Activado(ModOrdenesDeTrabajoAgregarComentario));
    BtnGuardar->setEnabled(abierta && principal.Activado(ModOrdenesDeTrabajoGuardar));
    BtnBorrarConcepto->setEnabled(abierta && principal.Activado(ModOrdenesDeTrabajoBorrarConcepto));
}

// Loads the concepts and the total together, so it has to be called after a change to the concepts
// for the two to agree.
void TFrmOrdenesDeTrabajo::mostrarConceptos() {
    try {
        Ordenes.CargarConceptos(*QConceptos, OrdenId);
        LblTotal->setText(QStringLiteral("Total: ") + TextoMoneda(Ordenes.Total(OrdenId)));
    } catch (const DbError& e) {
        avisarErrorOrdenes(e);
    }
    // eventFilter shows the tool only when there are rows; deleting the last concept has to put it
    // away here.
    if (QConceptos->rowCount() == 0)
        SvConceptos->hide();
}

// Reloads the log alone, so a new comment can be shown without touching the other boxes.
void TFrmOrdenesDeTrabajo::mostrarComentarios() {
    try {
        MemoComentarios->setPlainText(Ordenes.Bitacora(OrdenId));
    } catch (const DbError& e) {
        avisarErrorOrdenes(e);
    }
    MemoComentarios->moveCursor(QTextCursor::Start);
}

// Collects the boxes into an order with the current id and hands it to Ordenes. Concepts and
// comments are not part of it, as they are stored by their own buttons.
void TFrmOrdenesDeTrabajo::BtnGuardarClick() {
    if (OrdenId == 0)
        return;
    TOrdenDeTrabajo o;
    o.Id = OrdenId;
    o.Status = CmbStatus->currentText();
    const QTime h = DtpHoraVencimiento->time();
    // Joins the two editors into one moment and drops any milliseconds the stored time brought
    // along: 14:30:15.250 is saved as 14:30:15.
    o.FechaVencimiento = QDateTime(DtpFechaVencimiento->date(), QTime(h.hour(), h.minute(), h.second()));
    o.Cliente = cliente_;
    for (int i = 0; i < kDatosEditables; ++i)
        o.Dato[i] = TxtDato[i]->text();
    const bool guardada = Ordenes.Guardar(o);
    // Reads the order back whether or not it was saved, so the panel shows what is stored. A
    // change of status may also have finished the order, and editable then locks the boxes.
    mostrarOrden();
    // A refusal has said its own words already.
    if (guardada)
        dialogs().message(QStringLiteral("La orden ha sido guardada, gracias!"));
}

// Closes the current tab without saving; the order itself stays in the database.
void TFrmOrdenesDeTrabajo::BtnCerrarClick() {
    const int tab = TabOrdenes->currentIndex();
    if (tab < 0)
        return;
    // The id goes out at the same position as its tab. With ids 12, 15 and 20, closing tab 1
    // leaves 12 and 20, and the index Qt picks next points at the right order again.
    IndiceTabs.removeAt(tab);
    cambiandoTab_ = true;
    TabOrdenes->removeTab(tab);
    cambiandoTab_ = false;
    const int actual = TabOrdenes->currentIndex();
    if (actual >= 0) {
        // The guard silenced Qt's own change of tab, so the order now in front is loaded here.
        SeleccionarOrden(IndiceTabs.at(actual));
        return;
    }
    // With no order left the window waits for a new or an opened one.
    OrdenId = 0;
    cliente_ = 0;
    SvConceptos->hide();
    PanelOrden->hide();
}

void TFrmOrdenesDeTrabajo::BtnBuscarClienteClick() {
    if (!FrmBuscaClientes)
        return;
    // The search window keeps the callback and may outlive this one. The QPointer lets a late
    // choice see that the window is gone and return false.
    QPointer<TFrmOrdenesDeTrabajo> yo(this);
    FrmBuscaClientes->AlElegir = [yo](const TEleccionCliente& e) {
        if (!yo)
            return false;
        // The choice changes the panel and cliente_ only; it reaches the database with Guardar.
        yo->cliente_ = e.Cliente.value(QStringLiteral("Id")).toInt();
        yo->LblCliente->setText(platform::db::text(e.Cliente.value(QStringLiteral("Nombre"))));
        return true;
    };
    FrmBuscaClientes->Mostrar();
}

// Needs an order and a selected row; with no selection the row is -1 and nothing happens.
void TFrmOrdenesDeTrabajo::BtnBorrarConceptoClick() {
    const int fila = DBGridConceptos->currentIndex().row();
    if (OrdenId == 0 || fila < 0 || fila >= QConceptos->rowCount())
        return;
    // Taken before the question is asked, so the concept deleted is the one that was selected at
    // the click.
    const int concepto = QConceptos->valor(fila, QStringLiteral("Id")).toInt();
    if (!dialogs().ask(QString::fromUtf8(kMsjBorrarConcepto)))
        return;
    Ordenes.BorrarConcepto(OrdenId, concepto);
    // Refreshes the grid and total but not the rest of the panel, so unsaved edits in the other
    // boxes stay.
    mostrarConceptos();
}

// The text is cleared only once AgregarComentario accepts it; after a refusal it stays in the box
// to be corrected or tried again.
void TFrmOrdenesDeTrabajo::BtnAgregarComentarioClick() {
    if (OrdenId == 0 || !Ordenes.AgregarComentario(OrdenId, TxtComentario->toPlainText()))
        return;
    TxtComentario->clear();
    mostrarComentarios();
}

void TFrmOrdenesDeTrabajo::BtnImprimirClick() {
    if (OrdenId == 0)
        return;
    try {
        // The data is gathered by order id and not from the boxes, so edits that have not been
        // saved do not appear on paper.
        TImpresion(principal).Previsualizar(kPlantillaOrden, Ordenes.DatosOrden(OrdenId));
    } catch (const platform::report::ReportError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    } catch (const DbError& e) {
        avisarErrorOrdenes(e);
    }
}

// Opens the designer on the template that Imprimir uses, with the current order's data. exec holds
// the method until the designer is closed.
void TFrmOrdenesDeTrabajo::BtnModificarComprobanteClick() {
    try {
        TFrmDisenador disenador(principal, TImpresion(principal).RutaPlantilla(kPlantillaOrden),
                                Ordenes.DatosOrden(OrdenId), this);
        disenador.exec();
    } catch (const DbError& e) {
        avisarErrorOrdenes(e);
    }
}

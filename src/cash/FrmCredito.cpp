/*
 * Drives the window where customers' credit notes are listed, filtered and paid. A customer is
 * loaded by number or through the search, or the "all" box is ticked instead, and AbrirCredito
 * then fills the grid for one of four filters. Later actions read that shared state: the loaded
 * customer, the box, the active filter and the grid's current row or selection. A payment passes
 * its checks, gathers the form's payment data, goes to credito_ to be stored, and ends in a
 * receipt and a reload. The same credito_ object serves the text import, discounts and statements,
 * while this code keeps to widgets, questions and messages.
 */
#include "cash/FrmCredito.h"

#include "cash/FrmCancelacionesCredito.h"
#include "cash/FrmHistorialPagos.h"
#include "cash/FrmSeguimientoNota.h"
#include "platform/core/Clock.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "sales/FrmBuscaClientes.h"
#include "sales/FrmDescuentos.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/FrmDisenador.h"
#include "shell/Impresion.h"
#include "shell/ListasVentana.h"
#include "shell/ModeloFilas.h"
#include "shell/Redondeo.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QShortcut>
#include <QTableView>
#include <QTextStream>
#include <QToolBar>
#include <QVBoxLayout>

using platform::db::DbError;
using platform::ui::dialogs;

namespace {

// Paints overdue notes orange while the filter is not the paid notes.
class TColorVencidas : public QIdentityProxyModel {
public:
    // Keeps a reference to the form's filter value, not a copy, so the colouring follows
    // TipoMuestreo with no call to tell it. As an identity proxy it leaves the row order alone,
    // which is why the form can use a grid row directly as a row of QCredito.
    TColorVencidas(TModeloFilas* filas, const int& tipo, QObject* parent)
        : QIdentityProxyModel(parent), filas_(filas), tipo_(tipo) {
        setSourceModel(filas);
    }
    QVariant data(const QModelIndex& i, int role) const override {
        // The due date is compared with the clock at each paint, so a note can turn orange while
        // the list stays open. The background is asked for per cell, and since the test looks only
        // at the row, the whole row is coloured.
        if (role == Qt::BackgroundRole && tipo_ != Pagados &&
            TCredito::Vencida(fecha(i.row(), QStringLiteral("FechaVencimiento")), platform::Clock::now()))
            return QColor(255, 128, 0);
        // The two dates (columns 3 and 4) as the shop reads them.
        if (role == Qt::DisplayRole && (i.column() == 3 || i.column() == 4)) {
            // The column numbers are positions in the list given to QCredito in crearControles;
            // inserting a column before these two means changing them here as well.
            const QDateTime f = fecha(i.row(), i.column() == 3 ? QStringLiteral("Fecha")
                                                               : QStringLiteral("FechaVencimiento"));
            // A missing or unreadable date gives an empty cell.
            return f.isValid() ? f.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
        }
        return QIdentityProxyModel::data(i, role);
    }

private:
    // The value may arrive as a real date-time or as ISO text, and both are accepted. Anything
    // else yields an invalid QDateTime, which callers have to expect.
    QDateTime fecha(int fila, const QString& campo) const {
        const QVariant v = filas_->valor(fila, campo);
        return v.typeId() == QMetaType::QDateTime ? v.toDateTime()
                                                  : QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    }
    TModeloFilas* filas_;
    const int& tipo_;
};

// Kept as UTF-8 bytes, so the places that show it convert it with fromUtf8.
const char* const kSinCliente = "Por favor selecciona un cliente, gracias!";

// The text import's progress. Each line is paid in its own transaction, so it offers no cancel:
// stopping between lines would leave a file paid up to an arbitrary line; Esc and the close box
// do nothing either.
class TProgresoCarga : public QProgressDialog {
public:
    explicit TProgresoCarga(QWidget* padre) : QProgressDialog(padre) {
        setObjectName(QStringLiteral("PrgCarga"));
        setWindowTitle(QStringLiteral("Cargar Archivo de Texto"));
        // Window modality blocks the form during an import, and it is also what makes
        // QProgressDialog handle pending events in setValue, so the bar repaints while the import
        // holds the thread.
        setWindowModality(Qt::WindowModal);
        // With automatic closing and resetting on, the dialog would vanish when the last line is
        // reported; CargarLineas resets and hides it itself instead.
        setAutoClose(false);
        setAutoReset(false);
        setCancelButton(nullptr);
        // Zero makes the dialog appear at the start of the import and not after Qt's usual delay
        // of some seconds.
        setMinimumDuration(0);
        reset(); // not shown until an import starts
    }

protected:
    // QDialog treats Esc as a rejection and would hide the dialog, so the key is swallowed here
    // and other keys pass through.
    void keyPressEvent(QKeyEvent* ev) override {
        if (ev->key() == Qt::Key_Escape)
            ev->accept();
        else
            QProgressDialog::keyPressEvent(ev);
    }
    // Refusing the close event does not stop hide(), which is how CargarLineas takes the dialog
    // away.
    void closeEvent(QCloseEvent* ev) override { ev->ignore(); }
};

} // namespace

TFrmCredito::TFrmCredito(TContexto& principal) : TFrmModulo(principal), credito_(principal) {
    setObjectName(QStringLiteral("FrmCredito"));
    setWindowTitle(QStringLiteral("Control de Crédito"));
    crearControles();
    Mostrar();
}

TFrmCredito::~TFrmCredito() {}

// Builds widgets, layouts and connections in one pass, and the order matters: the radio buttons
// need their group box, the proxy needs QCredito, and the selection signal can be connected only
// after the grid has its model.
void TFrmCredito::crearControles() {
    txtnocliente = Nombrado<QLineEdit>("txtnocliente", this);
    // The pattern also matches empty text. QLineEdit emits returnPressed only for acceptable
    // input, so this is what lets Return on an empty field open the customer search.
    txtnocliente->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), txtnocliente));
    lblnombre = EtiquetaDato("lblnombre", {}, this);
    lbldireccion = EtiquetaDato("lbldireccion", {}, this);
    TSTodos = new QCheckBox(QStringLiteral("Mostrar Todos"), this);
    TSTodos->setObjectName(QStringLiteral("TSTodos"));
    Button2 = BotonSinDefecto("Button2", QStringLiteral("Mostrar todos por pagar"), this);
    Button3 = BotonSinDefecto("Button3", QStringLiteral("Mostrar vencidos"), this);
    Button4 = BotonSinDefecto("Button4", QStringLiteral("Mostrar al corriente"), this);
    Button5 = BotonSinDefecto("Button5", QStringLiteral("Mostrar pagados"), this);
    PrgCarga = new TProgresoCarga(this);
    // Created without a parent because setBar hands it over to the progress dialog, which then
    // owns it.
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    PrgCarga->setBar(ProgressBar1);
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFixedHeight(4);
    Shape1->setStyleSheet(QStringLiteral("background: rgb(0, 120, 215);"));

    using C = TModeloFilas::Columna;
    using F = TModeloFilas::Formato;
    // The order of these columns is relied on elsewhere: the proxy formats columns 3 and 4 as
    // dates, and column 1, the customer's name, is hidden and shown by number.
    QCredito = new TModeloFilas({C{QStringLiteral("Documento")},
                                 C{QStringLiteral("NomCliente"), QStringLiteral("Cliente")},
                                 C{QStringLiteral("Cantidad"), {}, F::Moneda}, C{QStringLiteral("Fecha")},
                                 C{QStringLiteral("FechaVencimiento"), QStringLiteral("Vencimiento")},
                                 C{QStringLiteral("Saldo"), {}, F::Moneda}, C{QStringLiteral("Factura")},
                                 C{QStringLiteral("InformacionEx"), QStringLiteral("Info Extra")}},
                                this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The proxy is bound to the TipoMuestreo member itself, so passing a temporary or a copy here
    // would break the colouring.
    DBGrid1->setModel(new TColorVencidas(QCredito, TipoMuestreo, this));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setColumnWidth(1, 140);
    // The name is redundant while one customer is listed; AbrirCredito shows the column when the
    // notes of all customers are listed.
    DBGrid1->setColumnHidden(1, true);
    DBGrid1->setColumnWidth(3, 130);
    DBGrid1->setColumnWidth(4, 130);
    lbltotal = Etiqueta("lbltotal", {}, this);
    LblSeleccionadas = new QLabel(QStringLiteral("Saldo Total Notas Seleccionadas:"), this);
    LblSeleccionadas->setObjectName(QStringLiteral("LblSeleccionadas"));
    LBlTotalSeleccionadas = Etiqueta("LBlTotalSeleccionadas", {}, this);
    LblSeleccionadas->hide();
    LBlTotalSeleccionadas->hide();

    TxtCantidad = Nombrado<QLineEdit>("TxtCantidad", this);
    // Blocks letters and signs while typing, but empty text and a lone "." still pass, so
    // AcAbonarExecute has to parse the amount and handle a failure.
    TxtCantidad->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), TxtCantidad));
    BtnAbonar = BotonSinDefecto("BtnAbonar", QStringLiteral("Abonar"), this);
    TSNotasSeleccionadas = new QCheckBox(QStringLiteral("Abonar notas seleccionadas"), this);
    TSNotasSeleccionadas->setObjectName(QStringLiteral("TSNotasSeleccionadas"));
    BtnPagarNotas = BotonSinDefecto("BtnPagarNotas", QStringLiteral("Pagar Notas Seleccionadas"), this);
    GrpCantidad = new QGroupBox(QStringLiteral("Pagar por Cantidad"), this);
    GrpCantidad->setObjectName(QStringLiteral("GrpCantidad"));
    auto* cantidad = new QFormLayout(GrpCantidad);
    cantidad->addRow(QStringLiteral("Cantidad a Pagar:"), TxtCantidad);
    cantidad->addRow(BtnAbonar);
    cantidad->addRow(TSNotasSeleccionadas);
    GrpNota = new QGroupBox(QStringLiteral("Pagar por Nota"), this);
    GrpNota->setObjectName(QStringLiteral("GrpNota"));
    (new QVBoxLayout(GrpNota))->addWidget(BtnPagarNotas);

    GrpTipoPago = new QGroupBox(QStringLiteral("Tipo de Pago"), this);
    GrpTipoPago->setObjectName(QStringLiteral("GrpTipoPago"));
    RbEfectivo = Nombrado<QRadioButton>("RbEfectivo", GrpTipoPago, QStringLiteral("Efectivo"));
    RbDebito = Nombrado<QRadioButton>("RbDebito", GrpTipoPago, QStringLiteral("Tarjeta Débito"));
    RbCredito = Nombrado<QRadioButton>("RbCredito", GrpTipoPago, QStringLiteral("Tarjeta Crédito"));
    RbCheque = Nombrado<QRadioButton>("RbCheque", GrpTipoPago, QStringLiteral("Cheque"));
    RbTransferencia = Nombrado<QRadioButton>("RbTransferencia", GrpTipoPago, QStringLiteral("Transferencia"));
    // The buttons share GrpTipoPago as parent, which makes them exclusive. Cash is the starting
    // choice and also the fallback in datosPago.
    RbEfectivo->setChecked(true);
    Fecha = new QDateTimeEdit(platform::Clock::now(), this);
    Fecha->setObjectName(QStringLiteral("Fecha"));
    Fecha->setCalendarPopup(true);
    TSAfectarBancos = new QCheckBox(QStringLiteral("Afectar Bancos"), this);
    TSAfectarBancos->setObjectName(QStringLiteral("TSAfectarBancos"));
    CmbCuentas = new QComboBox(this);
    CmbCuentas->setObjectName(QStringLiteral("CmbCuentas"));
    CmbCuentas->setEnabled(false);
    TxtInfoExtra = Nombrado<QLineEdit>("TxtInfoExtra", this);
    TxtNoOperacion = Nombrado<QLineEdit>("TxtNoOperacion", this);
    TxtReferencia = Nombrado<QLineEdit>("TxtReferencia", this);
    TxtCuentaOrdenante = Nombrado<QLineEdit>("TxtCuentaOrdenante", this);
    TxtNombreBancoOrdenante = Nombrado<QLineEdit>("TxtNombreBancoOrdenante", this);
    TxtRFCEmisorCuentaOrdenante = Nombrado<QLineEdit>("TxtRFCEmisorCuentaOrdenante", this);
    auto* tipo = new QFormLayout(GrpTipoPago);
    auto* radios = new QHBoxLayout;
    for (QRadioButton* r : {RbEfectivo, RbDebito, RbCredito, RbCheque, RbTransferencia})
        radios->addWidget(r);
    tipo->addRow(radios);
    tipo->addRow(QStringLiteral("Fecha:"), Fecha);
    auto* bancos = new QHBoxLayout;
    bancos->addWidget(TSAfectarBancos);
    bancos->addWidget(new QLabel(QStringLiteral("Cuenta"), this));
    bancos->addWidget(CmbCuentas, 1);
    tipo->addRow(bancos);
    tipo->addRow(QStringLiteral("Info Extra:"), TxtInfoExtra);
    tipo->addRow(QStringLiteral("No. Operación:"), TxtNoOperacion);
    tipo->addRow(QStringLiteral("Referencia:"), TxtReferencia);
    tipo->addRow(QStringLiteral("Cuenta Ordenante:"), TxtCuentaOrdenante);
    tipo->addRow(QStringLiteral("Nombre Banco Ordenante:"), TxtNombreBancoOrdenante);
    tipo->addRow(QStringLiteral("RFC Emisor Cuenta Ordenante:"), TxtRFCEmisorCuentaOrdenante);

    // The actions belong to the form and carry an object name, so they can be found by name like
    // the other controls.
    const auto accion = [this](const char* nombre, const QString& texto) {
        auto* a = new QAction(texto, this);
        a->setObjectName(QString::fromLatin1(nombre));
        return a;
    };
    AcBuscarCliente = accion("AcBuscarCliente", QStringLiteral("Buscar Cliente"));
    AcEstadoDeCuenta = accion("AcEstadoDeCuenta", QStringLiteral("Estado de Cuenta"));
    AcEstadoDeCuentaDetallado =
        accion("AcEstadoDeCuentaDetallado", QStringLiteral("Estado de Cuenta Detallado"));
    AcModEstadoDeCuenta = accion("AcModEstadoDeCuenta", QStringLiteral("Mod. Reporte Estado de Cuenta"));
    AcModEstadoDetallado = accion("AcModEstadoDetallado", QStringLiteral("Mod. Reporte Edo. Detallado"));
    AcHistorialPagos = accion("AcHistorialPagos", QStringLiteral("Historial de Pagos"));
    AcHistorial = accion("AcHistorial", QStringLiteral("Historial"));
    AcCargarArchivoDeTexto = accion("AcCargarArchivoDeTexto", QStringLiteral("Cargar Archivo de Texto"));
    AcDescuento = accion("AcDescuento", QStringLiteral("Descuento Pronto Pago"));
    AcSeguimiento = accion("AcSeguimiento", QStringLiteral("Seguimiento a Nota"));
    SVTools = new QToolBar(this);
    SVTools->setObjectName(QStringLiteral("SVTools"));
    SVTools->addActions({AcBuscarCliente, AcEstadoDeCuenta, AcEstadoDeCuentaDetallado, AcModEstadoDeCuenta,
                         AcModEstadoDetallado, AcHistorialPagos, AcHistorial, AcCargarArchivoDeTexto});
    SvProdTools = new QToolBar(this);
    SvProdTools->setObjectName(QStringLiteral("SvProdTools"));
    SvProdTools->addActions({AcDescuento, AcSeguimiento});
    // Holds the actions that work on one note, so it stays hidden until panelNota finds a current
    // row.
    SvProdTools->hide();

    auto* cliente = new QHBoxLayout;
    cliente->addWidget(new QLabel(QStringLiteral("No. Cliente:"), this));
    cliente->addWidget(txtnocliente);
    cliente->addWidget(lblnombre, 1);
    cliente->addWidget(lbldireccion, 1);
    cliente->addWidget(TSTodos);
    auto* filtros = new QHBoxLayout;
    for (QPushButton* b : {Button2, Button3, Button4, Button5})
        filtros->addWidget(b);
    filtros->addStretch();
    auto* totales = new QHBoxLayout;
    totales->addWidget(new QLabel(QStringLiteral("Adeudo Total:"), this));
    totales->addWidget(lbltotal);
    totales->addStretch();
    totales->addWidget(LblSeleccionadas);
    totales->addWidget(LBlTotalSeleccionadas);
    auto* pagos = new QHBoxLayout;
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(GrpCantidad);
    izquierda->addWidget(GrpNota);
    izquierda->addStretch();
    pagos->addLayout(izquierda);
    pagos->addWidget(GrpTipoPago, 1);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(SVTools);
    lay->addLayout(cliente);
    lay->addLayout(filtros);
    lay->addWidget(Shape1);
    lay->addWidget(SvProdTools);
    lay->addWidget(DBGrid1, 1);
    lay->addLayout(totales);
    lay->addLayout(pagos);
    ColorearEnfoques(this);

    connect(txtnocliente, &QLineEdit::returnPressed, this, [this] {
        if (txtnocliente->text().isEmpty())
            AcBuscarClienteExecute();
        else
            MostrarCliente(txtnocliente->text());
    });
    connect(Button2, &QPushButton::clicked, this, [this] { AbrirCredito(PorPagar); });
    connect(Button3, &QPushButton::clicked, this, [this] { AbrirCredito(Vencidos); });
    connect(Button4, &QPushButton::clicked, this, [this] { AbrirCredito(AlCorriente); });
    connect(Button5, &QPushButton::clicked, this, [this] { AbrirCredito(Pagados); });
    // Connected to clicked, which setChecked does not emit. Code that changes the box itself must
    // call TSTodosClick afterwards, as AcAbonarExecute does; with toggled the handler would then
    // run twice.
    connect(TSTodos, &QCheckBox::clicked, this, [this] { TSTodosClick(); });
    connect(TxtCantidad, &QLineEdit::returnPressed, this, [this] { AcAbonarExecute(); });
    connect(BtnAbonar, &QPushButton::clicked, this, [this] { AcAbonarExecute(); });
    connect(BtnPagarNotas, &QPushButton::clicked, this, [this] { AcPagarNotasSeleccionadasExecute(); });
    // Here toggled is wanted: when puedePagar ticks the box by code, the account list is enabled
    // at once and the user can choose an account.
    connect(TSAfectarBancos, &QCheckBox::toggled, CmbCuentas, &QComboBox::setEnabled);
    // Setting a model on the view replaces its selection model, so this connection must come after
    // setModel and be made again if the model is ever changed.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        totalSeleccion();
        panelNota();
    });
    connect(AcBuscarCliente, &QAction::triggered, this, [this] { AcBuscarClienteExecute(); });
    connect(AcEstadoDeCuenta, &QAction::triggered, this, [this] { EstadoDeCuenta(1); });
    connect(AcEstadoDeCuentaDetallado, &QAction::triggered, this, [this] { EstadoDeCuenta(2); });
    connect(AcModEstadoDeCuenta, &QAction::triggered, this,
            [this] { disenar(QStringLiteral("EstadoDeCuentaSinDetalle")); });
    connect(AcModEstadoDetallado, &QAction::triggered, this,
            [this] { disenar(QStringLiteral("EstadoDeCuenta")); });
    connect(AcHistorialPagos, &QAction::triggered, this, [this] { AcHistorialPagosExecute(); });
    connect(AcHistorial, &QAction::triggered, this, [this] { AcHistorialExecute(); });
    connect(AcCargarArchivoDeTexto, &QAction::triggered, this, [this] { AcCargarArchivoDeTextoExecute(); });
    connect(AcDescuento, &QAction::triggered, this, [this] { AcDescuentoExecute(); });
    connect(AcSeguimiento, &QAction::triggered, this, [this] { AcSeguimientoExecute(); });
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    // F4 acts only while the focus is inside this form, so other windows can use the same key for
    // their own purpose.
    f4->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f4, &QShortcut::activated, this, [this] { AcBuscarClienteExecute(); });

    // A failure to read the bank accounts is reported but does not stop the form from opening; the
    // list just stays empty.
    try {
        LlenaCombo(CmbCuentas, credito_.CuentasBancos());
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    // Starts with no account chosen. puedePagar and CargarLineas take a negative index as "not
    // chosen yet", so a preselected first account would let a payment reach a bank nobody picked.
    CmbCuentas->setCurrentIndex(-1);
    marcar(Button2);
}

// Applies the user's rights to the actions and payment panels. Those that need one customer also
// depend on the "all" box, because activation can happen while it is ticked and must not switch
// them back on.
void TFrmCredito::FormActivate() {
    AcEstadoDeCuenta->setEnabled(principal.Activado(ModEstadoDeCuenta) && !TSTodos->isChecked());
    AcEstadoDeCuentaDetallado->setEnabled(AcEstadoDeCuenta->isEnabled());
    AcModEstadoDeCuenta->setEnabled(principal.Activado(ModModificarFormatosDeReportes));
    AcModEstadoDetallado->setEnabled(principal.Activado(ModModificarFormatosDeReportes));
    AcHistorialPagos->setEnabled(principal.Activado(ModHistorialDePagos) && !TSTodos->isChecked());
    AcHistorial->setEnabled(principal.Activado(ModCancelacionesDePagos));
    AcDescuento->setEnabled(principal.Activado(ModDescuentos) && !TSTodos->isChecked());
    GrpCantidad->setEnabled(principal.Activado(ModAbonarPorCantidad));
    GrpNota->setEnabled(principal.Activado(ModPagarPorNota));
    Fecha->setEnabled(principal.Activado(ModModificarFechaDePago));
    marcar(Button2);
}

// Zero stands for "no customer", and AbrirCredito passes the same zero to ask for the notes of all
// customers.
int TFrmCredito::cliente() const {
    return QClientes ? QClientes->Id : 0;
}

// Minimum and maximum are set to the same value so that the layout cannot stretch the bar. The
// width is read at the moment of the call, and the button's name is stored in the "filtro"
// property, where the active filter can be read.
void TFrmCredito::marcar(QPushButton* boton) {
    // The marker bar sits under the active filter's button.
    Shape1->setMinimumWidth(boton->width());
    Shape1->setMaximumWidth(boton->width());
    Shape1->setProperty("filtro", boton->objectName());
}

// Loads a customer by the typed number and lists the unpaid notes. Returns false after telling the
// user when the lookup fails or finds nobody. A database error leaves the previous customer
// loaded, while an unknown number clears it.
bool TFrmCredito::MostrarCliente(const QString& id) {
    std::optional<TClienteCredito> r;
    try {
        // Text that cannot be read as a whole number is looked up as 0.
        r = credito_.Cliente(LeeEnteroCaja(id).value_or(0));
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
        return false;
    }
    if (!r) {
        // Dropping the old customer matters for payments: puedePagar then refuses, and an amount
        // cannot go to the customer shown before the failed search.
        QClientes.reset();
        lblnombre->clear();
        lbldireccion->clear();
        dialogs().message(QStringLiteral("No se encontró el cliente, gracias!"));
        return false;
    }
    // Must be set before AbrirCredito, which reads the customer from here and would otherwise only
    // ask for one.
    QClientes = r;
    txtnocliente->setText(id);
    lblnombre->setText(r->Nombre);
    lbldireccion->setText(r->Direccion);
    DBGrid1->setFocus();
    AbrirCredito(PorPagar);
    return true;
}

// Reloads the grid for a filter and adapts the form to it. Payments, discounts and the checkbox
// end here too, so it is the one place where list, total, marker bar and panels are brought into
// line.
void TFrmCredito::AbrirCredito(int Tipo) {
    // Assigned before the load, because the proxy reads it while the new rows are painted.
    TipoMuestreo = Tipo;
    LblSeleccionadas->hide();
    LBlTotalSeleccionadas->hide();
    const bool todos = TSTodos->isChecked();
    if (!QClientes && !todos) {
        dialogs().message(QStringLiteral("Por favor selecciona el cliente que deseas visualizar, o da click "
                                         "en la opción \"Mostrar Todos\""));
        return;
    }
    const int c = todos ? 0 : cliente();
    try {
        // The debt is asked for by customer only, so this total stays the same whichever filter is
        // active; it is not the sum of the listed rows.
        lbltotal->setText(TextoMoneda(credito_.Adeudo(c)));
        QCredito->Cargar([&] { return credito_.Notas(c, Tipo, platform::Clock::now()); });
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    DBGrid1->setColumnHidden(1, !todos);
    if (todos)
        DBGrid1->setColumnWidth(1, 140);
    QPushButton* const botones[] = {Button2, Button3, Button4, Button5};
    // The array relies on the filters running from 1 to 4 in button order: 3 gives index 2, which
    // is Button4. The clamp keeps other values inside the array, so 0 marks Button2 and 9 marks
    // Button5.
    marcar(botones[std::clamp(Tipo, 1, 4) - 1]);
    // Paid notes have nothing left to pay or discount, so the payment panels and those actions
    // disappear under that filter.
    const bool porPagar = Tipo != Pagados;
    GrpCantidad->setVisible(porPagar);
    GrpNota->setVisible(porPagar);
    GrpTipoPago->setVisible(porPagar);
    AcDescuento->setVisible(porPagar);
    AcCargarArchivoDeTexto->setVisible(porPagar);
    GrpCantidad->setEnabled(principal.Activado(ModAbonarPorCantidad));
    GrpNota->setEnabled(principal.Activado(ModPagarPorNota));
    // With all customers listed these stay as TSTodosClick left them, since a statement or payment
    // history needs one customer.
    if (!todos) {
        AcEstadoDeCuenta->setEnabled(principal.Activado(ModEstadoDeCuenta));
        AcEstadoDeCuentaDetallado->setEnabled(principal.Activado(ModEstadoDeCuenta));
        AcHistorialPagos->setEnabled(principal.Activado(ModHistorialDePagos));
    }
    // The reload leaves no chosen note to act on; selecting a row brings the bar back.
    SvProdTools->hide();
}

// Switches between one customer and all of them. It reads the box's new state, so the box must
// already be changed when this is called.
void TFrmCredito::TSTodosClick() {
    if (TSTodos->isChecked()) {
        txtnocliente->clear();
        QClientes.reset();
        lblnombre->setText(QStringLiteral("TODOS"));
        lbldireccion->clear();
        AbrirCredito(PorPagar);
        // With no customer loaded, an amount must go to a specific note, so paying by note is
        // forced on and locked.
        TSNotasSeleccionadas->setChecked(true);
        TSNotasSeleccionadas->setEnabled(false);
        for (QAction* a :
             {AcBuscarCliente, AcEstadoDeCuenta, AcEstadoDeCuentaDetallado, AcHistorialPagos, AcDescuento})
            a->setEnabled(false);
        // In this mode a payment goes to the current row alone; allowing several rows would
        // suggest that all of them get paid.
        DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
        return;
    }
    // Going back leaves the form empty until a customer is chosen. AbrirCredito is not called, as
    // without a customer it would only show its message.
    QCredito->Vaciar();
    txtnocliente->clear();
    QClientes.reset();
    lblnombre->clear();
    lbldireccion->clear();
    lbltotal->clear();
    txtnocliente->setFocus();
    marcar(Button2);
    TSNotasSeleccionadas->setEnabled(true);
    TSNotasSeleccionadas->setChecked(false);
    AcBuscarCliente->setEnabled(true);
    AcEstadoDeCuenta->setEnabled(principal.Activado(ModEstadoDeCuenta));
    AcEstadoDeCuentaDetallado->setEnabled(principal.Activado(ModEstadoDeCuenta));
    AcHistorialPagos->setEnabled(principal.Activado(ModHistorialDePagos));
    AcDescuento->setEnabled(principal.Activado(ModDescuentos));
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

// selectedRows gives no promise about order, so the rows are sorted: clicking rows 5, 2 and 3
// returns 2, 3, 5, and the notes go to the payment in list order.
QList<int> TFrmCredito::filasElegidas() const {
    QList<int> filas;
    for (const QModelIndex& i : DBGrid1->selectionModel()->selectedRows())
        filas << i.row();
    std::sort(filas.begin(), filas.end());
    return filas;
}

// Reads a whole number from the current row, which is not the same as the selection: with several
// rows selected it is the one last moved to. Returns 0 when there is no current row or the field
// holds no number.
int TFrmCredito::idActual(const QString& campo) const {
    const int fila = DBGrid1->currentIndex().row();
    return fila < 0 ? 0 : QCredito->valor(fila, campo).toInt();
}

// The balance sum appears only from two rows up, since for one row it would repeat the Saldo
// column. Balances of 100.50 and 49.50 add up to 150.
void TFrmCredito::totalSeleccion() {
    const QList<int> filas = filasElegidas();
    const bool varias = filas.size() >= 2;
    if (varias) {
        double suma = 0;
        for (int f : filas)
            suma += QCredito->valor(f, QStringLiteral("Saldo")).toDouble();
        LBlTotalSeleccionadas->setText(TextoMoneda(suma));
    }
    LblSeleccionadas->setVisible(varias);
    LBlTotalSeleccionadas->setVisible(varias);
}

void TFrmCredito::panelNota() {
    SvProdTools->setVisible(idActual(QStringLiteral("Id")) > 0);
}

// Collects the payment fields as they stand on the form, without checking them; callers validate
// first. Payments of a whole note and the text import pass 0 as the amount.
TDatosPagoCredito TFrmCredito::datosPago(double cantidad) const {
    TDatosPagoCredito d;
    d.Cantidad = cantidad;
    d.Fecha = Fecha->dateTime();
    // The first checked button wins, and cash results when none of the four others is checked.
    d.Forma = RbDebito->isChecked()          ? TFormaPagoCredito::TarjetaDebito
              : RbCredito->isChecked()       ? TFormaPagoCredito::TarjetaCredito
              : RbCheque->isChecked()        ? TFormaPagoCredito::Cheque
              : RbTransferencia->isChecked() ? TFormaPagoCredito::Transferencia
                                             : TFormaPagoCredito::Efectivo;
    d.InfoExtra = TxtInfoExtra->text();
    d.CuentaOrdenante = TxtCuentaOrdenante->text();
    d.RFCEmisorCuentaOrdenante = TxtRFCEmisorCuentaOrdenante->text();
    d.NombreBancoOrdenante = TxtNombreBancoOrdenante->text();
    d.NoOperacion = TxtNoOperacion->text();
    d.Referencia = TxtReferencia->text();
    // Account 0 means the payment does not touch a bank, even if an account is still selected in
    // the disabled list.
    d.CuentaBanco = TSAfectarBancos->isChecked() ? CmbCuentas->currentData().toInt() : 0;
    return d;
}

// Common checks before a payment, each telling the user why it refuses. It is not a pure test: it
// may tick the bank box.
bool TFrmCredito::puedePagar() {
    // despuesDelPago unticks the box after each payment, so the setting has to be applied again
    // here, and before the account check that depends on it.
    if (principal.ConfSiempreBancos == 1)
        TSAfectarBancos->setChecked(true);
    if (TSAfectarBancos->isChecked() && CmbCuentas->currentIndex() < 0) {
        dialogs().message(QStringLiteral("Por favor selecciona la cuenta de banco"));
        return false;
    }
    if (!QClientes && !TSTodos->isChecked()) {
        dialogs().message(QStringLiteral("Por favor selecciona un cliente!"));
        return false;
    }
    // Only a later moment is refused; a date equal to the current time passes.
    if (Fecha->dateTime() > platform::Clock::now()) {
        dialogs().message(QStringLiteral("La fecha de pago no puede ser una fecha futura, gracias!"));
        return false;
    }
    return true;
}

void TFrmCredito::AcAbonarExecute() {
    if (DesdeArchivoDeTexto && TSTodos->isChecked()) {
        TSTodos->setChecked(false);
        TSTodosClick();
    }
    if (!puedePagar())
        return;
    BtnAbonar->setEnabled(false);
    // The guard turns the button back on at each way out: refusal, error, an unanswered question
    // or success.
    const auto fin = qScopeGuard([this] { BtnAbonar->setEnabled(true); });
    if (!DesdeArchivoDeTexto && !dialogs().ask(QStringLiteral("¿Estas seguro de realizar el abono?")))
        return;
    // Zero and more than is owed are left to the payment's own refusals.
    const TMonedaCaja cantidad =
        LeeMonedaCaja(TxtCantidad->text(), QStringLiteral("Cantidad a Pagar"), TMinimoMoneda::Cero);
    // An absent value means the text could not be accepted, and Mensaje then carries the reason to
    // show.
    if (!cantidad.Cantidad) {
        dialogs().message(cantidad.Mensaje, platform::ui::Icon::Error);
        return;
    }
    // The list says where the money may go. With one customer and the box unticked it stays empty
    // and names no note; ticked with fewer than two rows it holds the current note; ticked with
    // three rows it holds those three Ids.
    QList<int> notas;
    const QList<int> filas = filasElegidas();
    // When a note is required but none is current, -1 goes in place of an empty list, because
    // empty would mean a payment not limited to any note.
    if (TSTodos->isChecked() || (TSNotasSeleccionadas->isChecked() && filas.size() < 2)) {
        if (idActual(QStringLiteral("Id")) > 0)
            notas << idActual(QStringLiteral("Id"));
        else
            notas << -1; // no row chosen: nothing the payment could go to
    } else if (TSNotasSeleccionadas->isChecked()) {
        for (int f : filas)
            notas << QCredito->valor(f, QStringLiteral("Id")).toInt();
    }
    int recibo = 0;
    try {
        recibo = credito_.Abonar(datosPago(*cantidad.Cantidad), cliente(), notas);
    } catch (const TRechazoCredito& e) {
        dialogs().message(e.Mensaje);
        TxtCantidad->setFocus();
        TxtCantidad->selectAll();
        return;
    } catch (const DbError& e) {
        dialogs().message(QStringLiteral("No se guardó el pago: ") + e.message(), platform::ui::Icon::Error);
        return;
    }
    despuesDelPago(recibo, !DesdeArchivoDeTexto);
}

// Two or more rows are paid as one amount through AcAbonarExecute; a single note goes directly to
// PagarNota. Each path runs puedePagar and asks for confirmation once.
void TFrmCredito::AcPagarNotasSeleccionadasExecute() {
    const QList<int> filas = filasElegidas();
    if (filas.size() >= 2) {
        double suma = 0;
        for (int f : filas)
            suma += QCredito->valor(f, QStringLiteral("Saldo")).toDouble();
        // Rounding hides binary residue: 0.1 + 0.2 is written as "0.30". QString::number uses a
        // point whatever the system language, which is what the field's validator expects.
        TxtCantidad->setText(QString::number(RedondeaMoneda(suma), 'f', 2));
        // Without this tick the note list in AcAbonarExecute would stay empty and the sum would
        // not be tied to the selected notes.
        TSNotasSeleccionadas->setChecked(true);
        AcAbonarExecute();
        return;
    }
    if (!puedePagar())
        return;
    const int id = idActual(QStringLiteral("Id"));
    // The Id is tested first, so the question is not asked when there is no note to pay.
    if (id <= 0 || !dialogs().ask(QStringLiteral("¿Estas seguro de realizar el pago?")))
        return;
    int recibo = 0;
    try {
        // The amount is passed as 0; the note's Id tells the call what is to be settled.
        recibo = credito_.PagarNota(datosPago(0), id);
    } catch (const TRechazoCredito& e) {
        dialogs().message(e.Mensaje);
        return;
    } catch (const DbError& e) {
        dialogs().message(QStringLiteral("No se guardó el pago: ") + e.message(), platform::ui::Icon::Error);
        return;
    }
    // "Info Extra:" keeps its text after a note paid in full.
    despuesDelPago(recibo, false);
}

// Finishes a stored payment: releases the bank box, prints the receipt, reloads the list and
// clears the fields. It must run only after saving succeeded, since it wipes what the user would
// need to try again.
void TFrmCredito::despuesDelPago(int recibo, bool limpiarInfo) {
    if (TSAfectarBancos->isChecked()) {
        TSAfectarBancos->setChecked(false);
        CmbCuentas->setEnabled(false);
    }
    // The payment is saved: a printer that fails is told, never undoes it.
    try {
        credito_.ImprimirRecibo(recibo);
    } catch (const platform::report::ReportError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    // Loading the customer again also refreshes the name and address; with all customers listed
    // there is none to reload, so only the list is.
    if (QClientes)
        MostrarCliente(QString::number(cliente()));
    else
        AbrirCredito(PorPagar);
    TxtCantidad->clear();
    for (QLineEdit* c : {TxtNoOperacion, TxtReferencia, TxtCuentaOrdenante, TxtNombreBancoOrdenante,
                         TxtRFCEmisorCuentaOrdenante})
        c->clear();
    if (limpiarInfo)
        TxtInfoExtra->clear();
}

void TFrmCredito::AcCargarArchivoDeTextoExecute() {
    const QString ruta = dialogs().openFile(QStringLiteral("Cargar Archivo de Texto"), QString(),
                                            QStringLiteral("Texto (*.txt)"));
    // An empty path means the user cancelled the file dialog.
    if (ruta.isEmpty())
        return;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        dialogs().message(f.errorString(), platform::ui::Icon::Error);
        return;
    }
    // The whole file is read before the first payment, so the number of lines is known for the
    // progress bar.
    QStringList lineas;
    QTextStream in(&f);
    while (!in.atEnd())
        lineas << in.readLine();
    CargarLineas(lineas);
}

// Pays the lines of a text file with the payment data now on the form, then shows the messages and
// prints the receipts.
void TFrmCredito::CargarLineas(const QStringList& lineas) {
    // puedePagar is not used on this path, so the account check is made here, before the first
    // line is paid.
    if (TSAfectarBancos->isChecked() && CmbCuentas->currentIndex() < 0) {
        dialogs().message(QStringLiteral("Por favor selecciona la cuenta de banco"));
        return;
    }
    DesdeArchivoDeTexto = true;
    const int total = static_cast<int>(lineas.size());
    PrgCarga->setRange(0, total);
    const auto avisar = [this, total](int hechas) {
        PrgCarga->setLabelText(QStringLiteral("Cargando pagos: línea %1 de %2").arg(hechas).arg(total));
        // A modal progress dialog processes pending events on every step.
        PrgCarga->setValue(hechas);
    };
    // Reporting zero lines brings up the dialog before the import begins.
    avisar(0);
    // Runs even if the import throws, so the form is not left in import mode behind a dialog the
    // user cannot close.
    const auto fin = qScopeGuard([this] {
        DesdeArchivoDeTexto = false;
        PrgCarga->reset();
        PrgCarga->hide();
    });
    // The date format handed over is the system's short one, so it varies with the regional
    // settings of the computer.
    const TResultadoImportacion r = credito_.ImportarPagos(
        lineas, datosPago(0), QLocale::system().dateFormat(QLocale::ShortFormat), avisar);
    for (const QString& m : r.Mensajes)
        dialogs().message(m);
    for (int recibo : r.Recibos) {
        try {
            credito_.ImprimirRecibo(recibo);
        } catch (const platform::report::ReportError& e) {
            dialogs().message(e.message(), platform::ui::Icon::Error);
            // The payments are already stored, so a failing printer only ends the printing; going
            // on could show the same error for each remaining receipt.
            break;
        }
    }
    // Checked first because AbrirCredito would otherwise ask for a customer at the end of an
    // import that needs none.
    if (QClientes || TSTodos->isChecked())
        AbrirCredito(PorPagar);
    TxtCantidad->clear();
}

void TFrmCredito::AcBuscarClienteExecute() {
    if (!FrmBuscaClientes)
        return;
    // The search window is shared and may keep this callback after the form is gone. The guarded
    // pointer turns null then, and the callback returns false and touches nothing.
    QPointer<TFrmCredito> yo(this);
    FrmBuscaClientes->AlElegir = [yo](const TEleccionCliente& e) {
        if (!yo)
            return false;
        yo->MostrarCliente(QString::number(e.Cliente.value(QStringLiteral("Id")).toLongLong()));
        return true;
    };
    FrmBuscaClientes->Mostrar();
}

// Type 1 previews the statement without detail, any other value the detailed one. Both templates
// receive the same data.
void TFrmCredito::EstadoDeCuenta(int Tipo) {
    if (!QClientes) {
        dialogs().message(QString::fromUtf8(kSinCliente));
        return;
    }
    try {
        TImpresion(principal).Previsualizar(Tipo == 1 ? QStringLiteral("EstadoDeCuentaSinDetalle")
                                                      : QStringLiteral("EstadoDeCuenta"),
                                            credito_.DatosEstadoDeCuenta(cliente()));
    } catch (const platform::report::ReportError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

// Unlike the preview, this does not insist on a customer: with none loaded the designer gets the
// data for Id 0.
void TFrmCredito::disenar(const QString& plantilla) {
    TFrmDisenador disenador(principal, TImpresion(principal).RutaPlantilla(plantilla),
                            credito_.DatosEstadoDeCuenta(cliente()), this);
    disenador.exec();
}

void TFrmCredito::AcHistorialPagosExecute() {
    if (!QClientes) {
        dialogs().message(QString::fromUtf8(kSinCliente));
        return;
    }
    TFrmHistorialPagos historial(principal, cliente(), this);
    historial.exec();
}

void TFrmCredito::AcHistorialExecute() {
    TFrmCancelacionesCredito lista(principal, this);
    lista.Abrir();
    lista.exec();
    // Payments may have been cancelled in that window, which changes balances, so the unpaid notes
    // are read again.
    AbrirCredito(PorPagar);
}

void TFrmCredito::AcDescuentoExecute() {
    if (!QClientes) {
        dialogs().message(QStringLiteral("Por favor selecciona un cliente!"));
        return;
    }
    // The discount window is created on first use and then kept in a global pointer. Because it is
    // shared, its options and callback are set again before each showing.
    if (!FrmDescuentos)
        FrmDescuentos = new TFrmDescuentos(principal, window());
    FrmDescuentos->OfrecerSoloProducto = false;
    QPointer<TFrmCredito> yo(this);
    FrmDescuentos->Aplicar = [yo](int id, bool) {
        if (yo)
            yo->Descuento(id);
    };
    FrmDescuentos->exec();
}

// Applies the chosen discount to the current note. It is called back from the discount window, so
// the row is read here and not when that window was opened.
void TFrmCredito::Descuento(int Id) {
    const int credito = idActual(QStringLiteral("Id"));
    if (credito <= 0)
        return;
    if (!dialogs().ask(
            QStringLiteral("Estas seguro de querer aplicar un descuento a la nota: %1?, el descuento se hará "
                           "sobre el total de la nota no sobre el saldo.")
                .arg(idActual(QStringLiteral("Documento")))))
        return;
    try {
        credito_.Descuento(credito, Id);
    } catch (const DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
        return;
    }
    // The row is remembered before the reload replaces the list. Afterwards it is limited to what
    // is left: row 4 of a list that shrank to 4 rows becomes row 3.
    const int fila = DBGrid1->currentIndex().row();
    AbrirCredito(TipoMuestreo);
    DBGrid1->selectRow(std::min(fila, QCredito->rowCount() - 1));
    dialogs().message(QStringLiteral("Descuento realizado!"));
}

// Passes the current row's values as listed, without reading the note again, so the window starts
// from what the grid shows.
void TFrmCredito::AcSeguimientoExecute() {
    const int fila = DBGrid1->currentIndex().row();
    if (fila < 0)
        return;
    TFrmSeguimientoNota seguimiento(principal, this);
    seguimiento.Cargar(QCredito->valor(fila, QStringLiteral("Documento")).toInt(),
                       platform::db::text(QCredito->valor(fila, QStringLiteral("NomCliente"))),
                       QCredito->valor(fila, QStringLiteral("Cantidad")).toDouble(),
                       QCredito->valor(fila, QStringLiteral("Saldo")).toDouble());
    seguimiento.exec();
}

#include "purchasing/FrmCuentasxPagar.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/report/ReportData.h"
#include "platform/ui/Dialogs.h"
#include "purchasing/ListasCompras.h"
#include "purchasing/Rejillas.h"
#include "shell/Controles.h"
#include "shell/Enfoque.h"
#include "shell/FrmDisenador.h"
#include "shell/Impresion.h"
#include "shell/ListasVentana.h"
#include "shell/Modulos.h"
#include "shell/Redondeo.h"
#include "shell/RejillaCatalogo.h"
#include "shell/RejillaFilas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

// QPointer turns null when its window is destroyed, so both pointers are tested before use.
QPointer<TFrmCuentasxPagar> FrmCuentasxPagar;
QPointer<TFrmCancelaCuentasxpagar> FrmCancelaCuentasxpagar;

namespace {

// Each name serves both the preview and the designer's template path, so printing and editing a
// layout must go on using the same constant.
const QString kComprobante = QStringLiteral("ComprobantePagoCuentasxPagar");
const QString kEstadoDeCuenta = QStringLiteral("EstadoDeCuentaCuentasXPagar");

QString fecha(const QDateTime& f) {
    return f.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

// Printing errors after a payment never undo it: they are told and logged.
void previsualizar(TContexto& ctx, const QString& nombre, const platform::report::ReportData& datos) {
    // Only ReportError is handled at this point; anything else goes up to the ConMensajeDeError
    // around each caller.
    try {
        TImpresion(ctx).Previsualizar(nombre, datos);
    } catch (const platform::report::ReportError& e) {
        platform::logWarning(nombre, QString::fromUtf8(e.what()));
        platform::ui::dialogs().message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
    }
}

} // namespace

TFrmCuentasxPagar::TFrmCuentasxPagar(TContexto& principal) : TFrmModulo(principal), cuentas_(principal) {
    setObjectName(QStringLiteral("FrmCuentasxPagar"));
    setWindowTitle(QStringLiteral("Cuentas por Pagar"));
    CmbProveedores = Nombrado<QComboBox>("CmbProveedores", this);
    chktodos = Nombrado<QCheckBox>("chktodos", this, QStringLiteral("Todos"));
    grid = RejillaDeFilas(this, "grid",
                          {QStringLiteral("Documento"), QStringLiteral("Cantidad"), QStringLiteral("Fecha"),
                           QStringLiteral("FechaVencimiento"), QStringLiteral("Saldo"),
                           QStringLiteral("Proveedor"), QStringLiteral("Compra")});
    // The supplier's name gives way (the amount when it is hidden); document and purchase read whole.
    RepartirAncho(grid, 5, {0, 6});
    lbltotal = Etiqueta("lbltotal", {}, this);
    lbltotal->setStyleSheet(QStringLiteral("color: red; font-size: 20pt; font-weight: bold;"));
    TxtCantidad = Nombrado<QLineEdit>("TxtCantidad", this);
    // Takes digits with at most one point, such as 12.5 or .5, and no sign. A lone point or an
    // empty box also matches, so AcAbonarExecute still has to parse the text.
    TxtCantidad->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), TxtCantidad));
    LblCantidad = new QLabel(QStringLiteral("Cantidad a Pagar:"), this);
    Fecha = Nombrado<QDateTimeEdit>("Fecha", this, platform::Clock::now());
    Fecha->setCalendarPopup(true);

    auto accion = [this](const char* nombre, const QString& texto, void (TFrmCuentasxPagar::*f)()) {
        auto* a = Nombrado<QAction>(nombre, this, texto);
        connect(a, &QAction::triggered, this, f);
        addAction(a);
        return a;
    };
    AcAbonar = accion("AcAbonar", QStringLiteral("Abonar"), &TFrmCuentasxPagar::AcAbonarExecute);
    AcPagoTotal =
        accion("AcPagoTotal", QStringLiteral("Pagar Totalmente"), &TFrmCuentasxPagar::AcPagoTotalExecute);
    AcEstadoDeCuenta = accion("AcEstadoDeCuenta", QStringLiteral("Estado de Cuenta"),
                              &TFrmCuentasxPagar::AcEstadoDeCuentaExecute);
    AcModificarEstadoDeCuenta =
        accion("AcModificarEstadoDeCuenta", QStringLiteral("Modificar Estado de Cuenta"),
               &TFrmCuentasxPagar::AcModificarEstadoDeCuentaExecute);
    AcModificarComprobante = accion("AcModificarComprobante", QStringLiteral("Modificar Comprobante"),
                                    &TFrmCuentasxPagar::AcModificarComprobanteExecute);
    AcHistorial = accion("AcHistorial", QStringLiteral("Historial"), &TFrmCuentasxPagar::AcHistorialExecute);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Proveedor:"), this));
    arriba->addWidget(CmbProveedores, 1);
    arriba->addWidget(chktodos);
    auto* centro = new QHBoxLayout;
    centro->addWidget(grid, 1);
    auto* lado = new QVBoxLayout;
    for (QAction* a : {AcEstadoDeCuenta, AcModificarEstadoDeCuenta, AcModificarComprobante, AcHistorial})
        lado->addWidget(BotonDeAccion(this, a));
    lado->addStretch();
    centro->addLayout(lado);
    auto* total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(new QLabel(QStringLiteral("Adeudo Total:"), this));
    total->addWidget(lbltotal);
    auto* pagos = new QHBoxLayout;
    pagos->addWidget(LblCantidad);
    pagos->addWidget(TxtCantidad);
    pagos->addWidget(BotonDeAccion(this, AcAbonar));
    pagos->addWidget(BotonDeAccion(this, AcPagoTotal));
    pagos->addStretch();
    pagos->addWidget(new QLabel(QStringLiteral("Fecha de Pago:"), this));
    pagos->addWidget(Fecha);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addLayout(centro, 1);
    todo->addLayout(total);
    todo->addLayout(pagos);
    ColorearEnfoques(this);

    LlenaCombo(CmbProveedores, ListaProveedores(principal));
    // A combo box selects its first entry as it is filled; going back to -1 makes proveedor()
    // return nothing until the user picks one.
    CmbProveedores->setCurrentIndex(-1);
    // activated and clicked answer the user and not setCurrentIndex or setChecked, so the handlers
    // can change the other control without setting each other off.
    connect(CmbProveedores, &QComboBox::activated, this, [this] { CmbProveedoresChange(); });
    connect(chktodos, &QCheckBox::clicked, this, [this] { chktodosClick(); });
    connect(TxtCantidad, &QLineEdit::returnPressed, AcAbonar, &QAction::trigger);
    Mostrar();
    FormActivate();
}

// Applies the user's permissions. Abonar disappears together with its amount box and label, while
// the other actions stay in view but disabled. The constructor calls it last because it needs the
// actions and fields to exist.
void TFrmCuentasxPagar::FormActivate() {
    const bool abonar = principal.Activado(ModCuentasPorPagarAbonar);
    AcAbonar->setVisible(abonar);
    TxtCantidad->setVisible(abonar);
    LblCantidad->setVisible(abonar);
    AcPagoTotal->setEnabled(principal.Activado(ModCuentasPorPagarPagarTotalmente));
    AcEstadoDeCuenta->setEnabled(principal.Activado(ModCuentasPorPagarEstadoDeCuenta));
    const bool formatos = principal.Activado(ModModificarFormatosDeReportes);
    AcModificarEstadoDeCuenta->setEnabled(formatos);
    AcModificarComprobante->setEnabled(formatos);
    AcHistorial->setEnabled(principal.Activado(ModCuentasPorPagarHistorial));
}

// Empty means that no supplier is chosen, which callers must keep apart from a real id.
std::optional<int> TFrmCuentasxPagar::proveedor() const {
    if (CmbProveedores->currentIndex() < 0)
        return std::nullopt;
    return static_cast<int>(IdCombo(CmbProveedores));
}

void TFrmCuentasxPagar::CmbProveedoresChange() {
    chktodos->setChecked(false);
    elegido_ = true;
    soloAbiertas_ = true;
    Refrescar();
}

void TFrmCuentasxPagar::chktodosClick() {
    // Cleared with no supplier chosen, the list stays empty.
    elegido_ = chktodos->isChecked() || proveedor().has_value();
    soloAbiertas_ = false;
    Refrescar();
}

// Rebuilds list, grid and total from chktodos, the combo and the two flags. Callers set the flags
// first, since nothing is passed in.
void TFrmCuentasxPagar::Refrescar() {
    ConMensajeDeError([this] {
        const bool todos = chktodos->isChecked();
        const std::optional<int> p = todos ? std::nullopt : proveedor();
        lista_ = elegido_ && (todos || p) ? cuentas_.Abiertas(p) : QList<TCuentaxPagar>{};
        // The supplier column is of use only when the rows can belong to different suppliers.
        grid->setColumnHidden(5, !todos);
        grid->setRowCount(static_cast<int>(lista_.size()));
        // One reading of the clock serves the whole list, so all rows are judged against the same
        // instant.
        const QDateTime ahora = platform::Clock::now();
        for (int i = 0; i < lista_.size(); ++i) {
            const TCuentaxPagar& c = lista_.at(i);
            const QString celdas[] = {QString::number(c.Documento), TextoMoneda(c.Cantidad), fecha(c.Fecha),
                                      fecha(c.FechaVencimiento),    TextoMoneda(c.Saldo),    c.NomProveedor,
                                      QString::number(c.Compra)};
            for (int col = 0; col < 7; ++col) {
                auto* item = new QTableWidgetItem(celdas[col]);
                // Overdue debts turn orange. The test is strict: a debt due at 10:00 is coloured
                // at 10:01 but not at 10:00 exactly.
                if (c.FechaVencimiento < ahora)
                    item->setBackground(QColor(255, 128, 0));
                grid->setItem(i, col, item);
            }
        }
        // Each refresh moves the selection to the first row, so after a payment the next one aims
        // at that debt and not at the one just paid.
        if (!lista_.isEmpty())
            grid->setCurrentCell(0, 0);
        // A blank total means nothing is chosen, which differs from a supplier whose total is
        // zero.
        if (!elegido_ || (!todos && !p))
            lbltotal->clear();
        else
            lbltotal->setText(TextoMoneda(todos ? cuentas_.Adeudo(std::nullopt, false)
                                                : cuentas_.Adeudo(p, soloAbiertas_)));
    });
}

void TFrmCuentasxPagar::TrasCancelar() {
    soloAbiertas_ = false;
    Refrescar();
}

// The pointer goes into lista_ and is valid only until the next Refrescar replaces that list. It
// also relies on grid row i showing lista_[i], so the grid must not be sorted on its own.
const TCuentaxPagar* TFrmCuentasxPagar::Seleccionada() const {
    const int f = grid->currentRow();
    return f >= 0 && f < lista_.size() ? &lista_.at(f) : nullptr;
}

// Pays the selected debt, with an empty cantidad meaning payment in full. Returns true only once
// the payment is registered, whether or not the receipt could be shown.
bool TFrmCuentasxPagar::pagar(std::optional<double> cantidad) {
    const TCuentaxPagar* c = Seleccionada();
    if (!c) {
        platform::ui::dialogs().message(QStringLiteral("Por favor selecciona un documento, gracias"));
        return false;
    }
    // For a full payment this is the listed balance and is used only in the question; Pagar
    // receives the empty value.
    const double monto = cantidad.value_or(c->Saldo);
    // Rounding both sides to 4 decimals keeps binary noise from refusing an exact payment: a
    // balance worked out as 0.7 - 0.4 is held as 0.29999999999999993, yet a typed 0.3 must be
    // accepted.
    if (cantidad && RedondeaDecimales(*cantidad, 4) > RedondeaDecimales(c->Saldo, 4)) {
        platform::ui::dialogs().message(
            QStringLiteral("La cantidad es mayor al saldo del documento, gracias"));
        return false;
    }
    // The name and the amount go in through one arg call, so a supplier name containing %3 is not
    // taken for a placeholder.
    if (!platform::ui::dialogs().ask(
            QStringLiteral("¿Realizar pago del documento: %1 del proveedor: %2 por la "
                           "cantidad de: %3?")
                .arg(c->Documento)
                .arg(c->NomProveedor, TextoMoneda(monto))))
        return false;
    TResultadoPago r;
    // Stays true if Pagar throws, which tells an error already shown from a refusal carried in
    // r.Rechazo.
    bool fallo = true;
    ConMensajeDeError([&] {
        r = cuentas_.Pagar(c->Id, cantidad, Fecha->dateTime());
        fallo = false;
    });
    if (fallo)
        return false;
    if (!r) {
        platform::ui::dialogs().message(r.Rechazo);
        return false;
    }
    // From this point the payment stands. c must not be used after Refrescar, because it points
    // into the list being replaced.
    TxtCantidad->clear();
    Refrescar();
    // Has its own error guard so that a failure in gathering the receipt's data or printing it
    // cannot change the result.
    ConMensajeDeError([&] { previsualizar(principal, kComprobante, cuentas_.DatosComprobante(*r.Pago)); });
    return true;
}

void TFrmCuentasxPagar::AcAbonarExecute() {
    // Zero and more than is owed are left to the payment's own refusals.
    const TMonedaCaja cantidad =
        LeeMonedaCaja(TxtCantidad->text(), QStringLiteral("Cantidad a Pagar"), TMinimoMoneda::Cero);
    // An empty value means the text could not be taken as an amount. Stopping is essential,
    // because pagar would read an empty value as payment in full.
    if (!cantidad.Cantidad) {
        platform::ui::dialogs().message(cantidad.Mensaje);
        TxtCantidad->setFocus();
        return;
    }
    pagar(cantidad.Cantidad);
}

void TFrmCuentasxPagar::AcPagoTotalExecute() {
    pagar(std::nullopt);
}

void TFrmCuentasxPagar::AcEstadoDeCuentaExecute() {
    ConMensajeDeError([this] { previsualizar(principal, kEstadoDeCuenta, cuentas_.DatosEstadoDeCuenta()); });
}

// Opens the template in the designer with the current statement data, the same data the preview
// uses.
void TFrmCuentasxPagar::AcModificarEstadoDeCuentaExecute() {
    TFrmDisenador d(principal, TImpresion(principal).RutaPlantilla(kEstadoDeCuenta),
                    cuentas_.DatosEstadoDeCuenta(), this);
    d.exec();
}

void TFrmCuentasxPagar::AcModificarComprobanteExecute() {
    const QList<TPagoCuentaxPagar> pagos = cuentas_.Pagos();
    // The first payment listed serves as sample data for the layout; with no payments, id 0 is
    // passed instead.
    TFrmDisenador d(principal, TImpresion(principal).RutaPlantilla(kComprobante),
                    cuentas_.DatosComprobante(pagos.isEmpty() ? 0 : pagos.first().Id), this);
    d.exec();
}

// The dialog is created on first use and kept. Its showEvent reads the payments again at each
// opening, so reuse does not show an old list.
void TFrmCuentasxPagar::AcHistorialExecute() {
    if (!FrmCancelaCuentasxpagar)
        FrmCancelaCuentasxpagar = new TFrmCancelaCuentasxpagar(principal, window());
    FrmCancelaCuentasxpagar->exec();
}

TFrmCancelaCuentasxpagar::TFrmCancelaCuentasxpagar(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmCancelaCuentasxpagar"));
    setWindowTitle(QStringLiteral("Cancelación Pagos"));
    grid = RejillaDeFilas(this, "grid",
                          {QStringLiteral("Id"), QStringLiteral("Cuenta"), QStringLiteral("Cantidad"),
                           QStringLiteral("Fecha"), QStringLiteral("Proveedor"),
                           QStringLiteral("ProveedorNom")});
    BitBtn1 = BotonSinDefecto("BitBtn1", QStringLiteral("Cancelar Pago"), this);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BitBtn1);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(grid, 1);
    todo->addLayout(botones);
    resize(700, 400);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmCancelaCuentasxpagar::BitBtn1Click);
}

void TFrmCancelaCuentasxpagar::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    Leer();
}

// pagos_ and the grid are filled in the same order, since BitBtn1Click uses the grid row as an
// index into pagos_.
void TFrmCancelaCuentasxpagar::Leer() {
    ConMensajeDeError([this] {
        pagos_ = TCuentasxPagar(principal_).Pagos();
        QList<QStringList> celdas;
        for (const TPagoCuentaxPagar& p : pagos_)
            celdas.append({QString::number(p.Id), QString::number(p.Cuenta), TextoMoneda(p.Cantidad),
                           fecha(p.Fecha), QString::number(p.Proveedor), p.ProveedorNom});
        LlenarRejilla(grid, celdas);
    });
}

// Cancels the selected payment after asking. With no row selected it does nothing.
void TFrmCancelaCuentasxpagar::BitBtn1Click() {
    const int f = grid->currentRow();
    if (f < 0 || f >= pagos_.size())
        return;
    if (!platform::ui::dialogs().ask(QStringLiteral("Cancelar el Pago?")))
        return;
    // Stays false only when the call throws, and then the dialog remains open. A refusal is told
    // to the user and still goes on to refresh the debts and close.
    bool hecho = false;
    ConMensajeDeError([&] {
        const TResultadoPago r = TCuentasxPagar(principal_).CancelarPago(pagos_.at(f).Id);
        if (!r)
            platform::ui::dialogs().message(r.Rechazo);
        hecho = true;
    });
    if (!hecho)
        return;
    // The debts window may be gone by now, and its list has to be read again because a cancelled
    // payment alters balances.
    if (FrmCuentasxPagar)
        FrmCuentasxPagar->TrasCancelar();
    accept();
}

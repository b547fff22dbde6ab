/*
 * Shows the applied stock counts, the lines of the chosen one, and reprints its voucher. Each show
 * event runs FormActivate, which reads the counts and selects the first; the change of current row
 * then makes listarLineas read that count's lines. SaldoActual turns the selection into an Id and
 * serves both the line list and the reprint, with 0 meaning that nothing is selected.
 */
#include "products/FrmHistorialInvFisicos.h"

#include "platform/report/ReportData.h"
#include "platform/ui/Dialogs.h"
#include "products/InventarioFisico.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/ModeloFilas.h"
#include "shell/RejillaCatalogo.h"
#include "shell/RejillaFilas.h"

#include <QDateTime>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

QPointer<TFrmHistorialInvFisicos> FrmHistorialInvFisicos;

TFrmHistorialInvFisicos::TFrmHistorialInvFisicos(TContexto& p, QWidget* parent)
    : QDialog(parent), principal(p) {
    setObjectName(QStringLiteral("FrmHistorialInvFisicos"));
    setWindowTitle(QStringLiteral("Historial Inventarios Físicos"));
    setMinimumSize(760, 520);
    auto* lay = new QVBoxLayout(this);
    using F = TModeloFilas::Formato;
    QSaldos = new TModeloFilas({{QStringLiteral("Id")},
                                {QStringLiteral("Fecha"), {}, F::FechaHora},
                                {QStringLiteral("Total"), {}, F::Moneda}},
                               this);
    QLineas = new TModeloFilas({{QStringLiteral("Codigo")},
                                {QStringLiteral("CBarras")},
                                {QStringLiteral("CProveedor")},
                                {QStringLiteral("Nombre")},
                                {QStringLiteral("Cantidad")},
                                {QStringLiteral("Existencia")},
                                {QStringLiteral("Diferencia")},
                                {QStringLiteral("Costo"), {}, F::Moneda},
                                {QStringLiteral("Total"), {}, F::Moneda}},
                               this);
    lay->addWidget(new QLabel(QStringLiteral("Seleccionar Venta:"), this));
    DBGrid1 = RejillaDeFilas(this, "DBGrid1", QSaldos);
    DBGrid1->setColumnWidth(1, 130); // the date
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(DBGrid1, 1);
    lay->addWidget(new QLabel(QStringLiteral("Seleccionar Producto:"), this));
    DBGrid2 = RejillaDeFilas(this, "DBGrid2", QLineas);
    DBGrid2->setColumnWidth(3, 200);
    // Stretch 2 against 1 for the upper grid gives the lines the larger share of any extra height.
    lay->addWidget(DBGrid2, 2);
    auto* botones = new QHBoxLayout;
    BtnReimprimir = BotonSinDefecto("BtnReimprimir", QStringLiteral("&Reimprimir"), this);
    botones->addWidget(BtnReimprimir);
    botones->addStretch();
    lay->addLayout(botones);
    AgregarBotonCerrar(this);
    connect(BtnReimprimir, &QPushButton::clicked, this, &TFrmHistorialInvFisicos::Reimprimir);
    // This connection alone fills the lower grid: FormActivate only selects a row and relies on
    // the signal.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrmHistorialInvFisicos::listarLineas);
}

int TFrmHistorialInvFisicos::Mostrar(QWidget* padre) {
    adjustPosition(padre ? padre : parentWidget());
    return exec();
}

// Reading here, not in Mostrar, refreshes the list on any showing, including counts applied since
// the last one.
void TFrmHistorialInvFisicos::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
}

void TFrmHistorialInvFisicos::FormActivate() {
    // Emptied first because no signal comes when the list turns out empty, and the lines of an
    // earlier showing would then remain.
    QLineas->Vaciar();
    // The inner function supplies the rows to Cargar, while the outer call turns a failed read
    // into a message, so the window still opens.
    ConMensajeDeError([this] { QSaldos->Cargar([this] { return FilasInventariosFisicos(principal); }); });
    if (QSaldos->rowCount() > 0)
        DBGrid1->setCurrentIndex(QSaldos->index(0, 0));
    DBGrid1->setFocus();
}

// Gives 0 when no row is current, which is why both callers stop at saldo <= 0 before they query
// anything.
int TFrmHistorialInvFisicos::SaldoActual() const {
    const int fila = DBGrid1->currentIndex().row();
    return fila < 0 ? 0 : QSaldos->valor(fila, QStringLiteral("Id")).toInt();
}

void TFrmHistorialInvFisicos::listarLineas() {
    // Emptied before the read, so the lines of the count selected before never stand under the new
    // one, even when the query fails or nothing is selected.
    QLineas->Vaciar();
    const int saldo = SaldoActual();
    if (saldo <= 0)
        return;
    ConMensajeDeError(
        [this, saldo] { QLineas->Cargar([&] { return FilasLineasInvFisico(principal, saldo); }); });
}

void TFrmHistorialInvFisicos::Reimprimir() {
    const int saldo = SaldoActual();
    if (saldo <= 0)
        return;
    // Report errors have a handler of their own around the ConMensajeDeError call; a voucher that
    // cannot be produced ends in a message with the window still open.
    try {
        ConMensajeDeError([this, saldo] { ImprimirComprobanteInvFisico(principal, saldo); });
    } catch (const platform::report::ReportError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
}

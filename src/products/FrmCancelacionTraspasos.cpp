/*
 * Shows the stored warehouse transfers in one grid and the lines of the current transfer in a
 * second one, and lets the user reprint or cancel that transfer. Each showing runs Listar, which
 * reapplies the right to cancel, reloads the transfers and then their lines; moving to another row
 * reloads only the lines. Both buttons find their transfer through actual() and take its Id from
 * the Traspasos model, while traspasos_ does the printing and the cancelling.
 */
#include "products/FrmCancelacionTraspasos.h"

#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/ModeloFilas.h"
#include "shell/RejillaFilas.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using platform::ui::dialogs;

QPointer<TFrmCancelacionTraspasos> FrmCancelacionTraspasos;

TFrmCancelacionTraspasos* CancelacionTraspasos(TContexto& principal, QWidget* parent) {
    // The QPointer turns null when Qt destroys the dialog along with its parent, so the next call
    // builds a new one instead of returning a dangling pointer.
    if (!FrmCancelacionTraspasos)
        FrmCancelacionTraspasos = new TFrmCancelacionTraspasos(principal, parent);
    return FrmCancelacionTraspasos;
}

TFrmCancelacionTraspasos::TFrmCancelacionTraspasos(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal), traspasos_(principal) {
    setObjectName(QStringLiteral("FrmCancelacionTraspasos"));
    setWindowTitle(QStringLiteral("Historial de Traspasos"));
    setMinimumSize(700, 500);
    Traspasos = new TModeloFilas({{QStringLiteral("Id")},
                                  {QStringLiteral("AlmacenOrigenNom"), QStringLiteral("Origen")},
                                  {QStringLiteral("AlmacenDestinoNom"), QStringLiteral("Destino")},
                                  {QStringLiteral("Fecha")}},
                                 this);
    Renglones = new TModeloFilas(
        {{QStringLiteral("Cantidad")}, {QStringLiteral("Producto")}, {QStringLiteral("Codigo")}}, this);
    DBGrid1 = RejillaDeFilas(this, "DBGrid1", Traspasos);
    DBGrid2 = RejillaDeFilas(this, "DBGrid2", Renglones);
    BtnReimprimir = BotonSinDefecto("BtnReimprimir", QStringLiteral("Reimprimir Traspaso"), this);
    BtnCancelar = BotonSinDefecto("BtnCancelar", QStringLiteral("Cancelar Traspaso"), this);
    connect(BtnReimprimir, &QPushButton::clicked, this, &TFrmCancelacionTraspasos::BtnReimprimirClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmCancelacionTraspasos::BtnCancelarClick);
    // The selection model belongs to the view's present model. Calling setModel on the grid later
    // would replace it, and the lines would stop following the current row.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ListarRenglones(); });

    auto* l = new QVBoxLayout(this);
    l->addWidget(Etiqueta("Label1", QStringLiteral("Seleccionar Venta:"), this));
    l->addWidget(DBGrid1, 1);
    l->addWidget(Etiqueta("Label2", QStringLiteral("Seleccionar Producto:"), this));
    l->addWidget(DBGrid2, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnReimprimir);
    botones->addWidget(BtnCancelar);
    l->addLayout(botones);
    AgregarBotonCerrar(this);
}

void TFrmCancelacionTraspasos::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Listar();
    DBGrid1->setFocus();
}

void TFrmCancelacionTraspasos::Listar() {
    // Read again at each listing, because the dialog outlives a single use and the right may have
    // changed in between.
    BtnCancelar->setEnabled(principal_.Activado(TModulo::ModCancelacionesTraspasos));
    try {
        Traspasos->Cargar([this] { return TTraspasosAlmacenes::FilasHistorial(principal_); });
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("CancelacionTraspasos"), e.message());
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    if (Traspasos->rowCount() > 0)
        DBGrid1->setCurrentIndex(Traspasos->index(0, 0));
    // Called directly as well as through currentRowChanged: that signal need not fire when the
    // list is empty or the current row keeps its place, and the lines of an earlier transfer would
    // stay on screen.
    ListarRenglones();
}

// Gives the current row of the transfers, or -1 when there is none or the index lies outside the
// model; callers test for a negative value before they read a row.
int TFrmCancelacionTraspasos::actual() const {
    const int fila = DBGrid1->currentIndex().row();
    return fila >= 0 && fila < Traspasos->rowCount() ? fila : -1;
}

void TFrmCancelacionTraspasos::ListarRenglones() {
    const int fila = actual();
    try {
        // With no transfer selected the lines are emptied, so they do not seem to belong to
        // anything.
        if (fila < 0)
            Renglones->Vaciar();
        else
            Renglones->Cargar([&] {
                return TTraspasosAlmacenes::FilasRenglones(principal_,
                                                           Traspasos->valor(fila, QStringLiteral("Id")));
            });
    } catch (const platform::db::DbError& e) {
        // Only logged, unlike the failure in Listar, so moving through the rows does not open a
        // message box each time.
        platform::logWarning(QStringLiteral("CancelacionTraspasos"), e.message());
    }
}

void TFrmCancelacionTraspasos::BtnReimprimirClick() {
    const int fila = actual();
    if (fila < 0)
        return;
    try {
        traspasos_.ImprimirVale(Traspasos->valor(fila, QStringLiteral("Id")).toInt());
    } catch (const std::exception& e) {
        platform::logWarning(QStringLiteral("CancelacionTraspasos"), QString::fromUtf8(e.what()));
        dialogs().message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
    }
}

void TFrmCancelacionTraspasos::BtnCancelarClick() {
    const int fila = actual();
    // The right is tested again here because the button's state dates from the last Listar.
    if (fila < 0 || !principal_.Activado(TModulo::ModCancelacionesTraspasos))
        return;
    // The header is copied before the question is asked, so the Id that gets cancelled is that of
    // the row the user was asked about.
    const QSqlRecord cabecera = Traspasos->fila(fila);
    if (!traspasos_.PuedeCancelar(cabecera)) {
        dialogs().message(QStringLiteral("No tienes permitido hacer cancelaciones de estos almacenes"));
        return;
    }
    if (!dialogs().ask(QStringLiteral("Estas seguro de querer cancelar el traspaso??")))
        return;
    try {
        // False means that the transfer was no longer there to cancel; a database failure arrives
        // as an exception instead.
        if (!traspasos_.Cancelar(cabecera.value(QStringLiteral("Id")).toInt()))
            dialogs().message(QString::fromUtf8("El traspaso ya no existe, otra caja lo canceló."));
    } catch (const platform::db::DbError& e) {
        platform::logWarning(QStringLiteral("CancelacionTraspasos"), e.message());
        dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    // Runs after a success, a transfer already gone and an error alike, so the grid is read afresh
    // whatever the outcome.
    Listar();
}

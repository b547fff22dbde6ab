/*
 * Edits the bank accounts in a catalogue grid and keeps the total of their balances under it. The
 * base form gets the columns and the save function; this class adds a refresh action and the
 * footer. The model's signals drive total(), so the figure follows edits, reloads and deletions
 * without those methods calling it themselves.
 */
#include "finance/FrmCuentasBancos.h"

#include "finance/Bancos.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

QPointer<TFrmCuentasBancos> FrmCuentasBancos;

namespace {

QList<TColumnaCatalogo> columnas() {
    return {{QStringLiteral("Cuenta"), QStringLiteral("Cuenta"), 200, 50},
            {QStringLiteral("Banco"), QStringLiteral("Banco"), 200, 50},
            {QStringLiteral("Saldo"), QStringLiteral("Saldo"), 0, 0, true}};
}

} // namespace

TFrmCuentasBancos::TFrmCuentasBancos(TContexto& p)
    : TFrmCatalogo(p, columnas(), [&p](const QVariantMap& fila) { return TBancos::GuardarCuenta(p, fila); }) {
    setObjectName(QStringLiteral("FrmCuentasBancos"));
    setWindowTitle(QStringLiteral("Catálogo de Cuentas"));
    setMinimumSize(640, 400);
    AcActualizar = new QAction(QStringLiteral("Actualizar"), this);
    AcActualizar->setObjectName(QStringLiteral("AcActualizar"));
    connect(AcActualizar, &QAction::triggered, this, &TFrmCuentasBancos::AcActualizarExecute);
    // The toolbar is found by object name; without one called ToolBar1 the action exists but gets
    // no button.
    if (auto* barra = findChild<QToolBar*>(QStringLiteral("ToolBar1")))
        barra->addAction(AcActualizar);
    LblTotal = new QLabel(this);
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    auto* pie = new QHBoxLayout;
    pie->addStretch();
    pie->addWidget(new QLabel(QStringLiteral("Total:"), this));
    pie->addWidget(LblTotal);
    // The cast is unchecked: the base form's layout must be a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addLayout(pie);
    auto* m = DBGrid1->modelo();
    connect(m, &QAbstractItemModel::dataChanged, this, &TFrmCuentasBancos::total);
    connect(m, &QAbstractItemModel::modelReset, this, &TFrmCuentasBancos::total);
    connect(m, &QAbstractItemModel::rowsRemoved, this, &TFrmCuentasBancos::total);
    Abrir([this] { return TBancos::FilasCuentas(principal); }, false);
    total();
}

// The total is asked from TBancos, not summed from the grid, so it does not depend on the rows
// loaded here.
void TFrmCuentasBancos::total() {
    ConMensajeDeError([this] { LblTotal->setText(TextoMoneda(TBancos::SaldoTotal(principal))); });
}

void TFrmCuentasBancos::AcActualizarExecute() {
    ConMensajeDeError([this] { DBGrid1->Cargar([this] { return TBancos::FilasCuentas(principal); }); });
}

// Activation reads the accounts again, picking up balances changed elsewhere since the last load.
void TFrmCuentasBancos::FormActivate() {
    AcActualizarExecute();
}

void TFrmCuentasBancos::AcBorrarExecute() {
    DBGrid1->BorrarFilaActual(
        {QStringLiteral("¿En verdad quieres eliminar la cuenta?"), {}, {}, [this](qint64 id) {
             return TBancos::BorrarCuenta(principal, id);
         }});
}

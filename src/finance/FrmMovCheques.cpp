/*
 * Edits one cheque: number, amount, supplier, bank account, and issue and due dates. Nuevo keeps
 * what the boxes already hold and Modificar loads a stored cheque over them; both refresh the
 * account list through leerCuentas and set the mode that BitBtn1Click turns into an id. Accepting
 * runs the amount check, then TCheques::Validar, then the save, and only then calls Padre and
 * closes.
 */
#include "finance/FrmMovCheques.h"

#include "finance/Bancos.h"
#include "finance/Cheques.h"
#include "finance/ListaFinanzas.h"
#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

QPointer<TFrmMovCheques> FrmMovCheques;

TFrmMovCheques::TFrmMovCheques(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmMovCheques"));
    setWindowTitle(QStringLiteral("Movimientos Cheques"));
    setMinimumSize(420, 300);
    TxtNoCheque = new QLineEdit(this);
    TxtNoCheque->setObjectName(QStringLiteral("TxtNoCheque"));
    TxtCantidad = new QLineEdit(this);
    TxtCantidad->setObjectName(QStringLiteral("TxtCantidad"));
    TxtCantidad->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), TxtCantidad));
    TxtProveedor = new QLineEdit(this);
    TxtProveedor->setObjectName(QStringLiteral("TxtProveedor"));
    CmbCategorias = new QComboBox(this);
    CmbCategorias->setObjectName(QStringLiteral("CmbCategorias"));
    // Both dates are set here because Nuevo leaves them alone: the first new cheque starts from
    // the moment the dialog was built, later ones from the dates last shown.
    CmbFecha = new QDateTimeEdit(platform::Clock::now(), this);
    CmbFecha->setObjectName(QStringLiteral("CmbFecha"));
    CmbFecha->setCalendarPopup(true);
    CmbFecha2 = new QDateTimeEdit(platform::Clock::now(), this);
    CmbFecha2->setObjectName(QStringLiteral("CmbFecha2"));
    CmbFecha2->setCalendarPopup(true);
    BitBtn1 = new QPushButton(QStringLiteral("Aceptar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Enter accepts the form. Cancelar gives up auto-default below, because a focused auto-default
    // button would take over as the default one.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    auto* forma = new QFormLayout(this);
    forma->addRow(QStringLiteral("No. de Cheque"), TxtNoCheque);
    forma->addRow(QStringLiteral("Cantidad"), TxtCantidad);
    forma->addRow(QStringLiteral("Proveedor"), TxtProveedor);
    forma->addRow(QStringLiteral("Cuenta"), CmbCategorias);
    forma->addRow(QStringLiteral("Fecha Emisión"), CmbFecha);
    forma->addRow(QStringLiteral("Fecha Vencimiento"), CmbFecha2);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BitBtn1);
    botones->addWidget(BitBtn2);
    forma->addRow(botones);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // "Cancelar" closes without saving, as Esc does.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Refreshes the accounts while keeping the selected one. The id has to be read before clear, and
// it is searched by id, not by position, since rows may have moved. If that account is gone,
// findData gives -1 and nothing is selected.
void TFrmMovCheques::leerCuentas() {
    const QVariant antes = CmbCategorias->currentData();
    CmbCategorias->clear();
    for (const TCuentaBanco& c : TBancos::Cuentas(principal_, true))
        CmbCategorias->addItem(c.Cuenta + u' ' + c.Banco, c.Id);
    CmbCategorias->setCurrentIndex(CmbCategorias->findData(antes));
}

void TFrmMovCheques::Nuevo() {
    Movimiento = QStringLiteral("Nuevo");
    id_ = 0;
    leerCuentas();
    // Falls back to the first account only when leerCuentas could not restore the earlier choice.
    // With no accounts at all the index stays at -1.
    if (CmbCategorias->currentIndex() < 0 && CmbCategorias->count() > 0)
        CmbCategorias->setCurrentIndex(0);
    TxtNoCheque->setFocus();
}

// An unknown id returns false before anything changes, so the boxes keep the contents a later
// Nuevo would start from.
bool TFrmMovCheques::Modificar(qint64 id) {
    const auto c = TCheques::Cheque(principal_, id);
    if (!c)
        return false;
    Movimiento = QStringLiteral("Modificar");
    id_ = id;
    leerCuentas();
    TxtNoCheque->setText(c->NoCheque);
    TxtCantidad->setText(TextoMonto(c->Cantidad));
    TxtProveedor->setText(c->Proveedor);
    // Replaces the selection that leerCuentas carried over from the previous use. If the cheque's
    // account is not listed, nothing is selected and BitBtn1Click sends account 0.
    CmbCategorias->setCurrentIndex(CmbCategorias->findData(c->Cuenta));
    CmbFecha->setDateTime(c->FechaEmision);
    CmbFecha2->setDateTime(c->FechaVencimiento);
    TxtNoCheque->setFocus();
    return true;
}

bool TFrmMovCheques::BitBtn1Click() {
    // An empty box is left to the cheque's own refusal.
    const TMonedaCaja cantidad = LeeMonedaCaja(TxtCantidad->text(), QStringLiteral("Cantidad"));
    // Only text that was typed and refused stops here. An empty box goes on with an amount of 0,
    // so that Validar decides on it together with the other fields.
    if (!cantidad.Cantidad && !TxtCantidad->text().trimmed().isEmpty()) {
        platform::ui::dialogs().message(cantidad.Mensaje, platform::ui::Icon::Warning);
        return false;
    }
    TCheque c;
    c.Id = Movimiento == u"Modificar" ? id_ : 0;
    c.NoCheque = TxtNoCheque->text();
    c.Cantidad = cantidad.Cantidad.value_or(0);
    c.Proveedor = TxtProveedor->text();
    // 0 stands for no account chosen, and Validar sees it before anything is written.
    c.Cuenta = CmbCategorias->currentIndex() < 0 ? 0 : CmbCategorias->currentData().toInt();
    c.FechaEmision = CmbFecha->dateTime();
    c.FechaVencimiento = CmbFecha2->dateTime();
    if (const auto error = TCheques::Validar(principal_, c)) {
        platform::ui::dialogs().message(*error, platform::ui::Icon::Warning);
        return false;
    }
    // On failure the dialog stays open and Padre is not called, so the cheque can be corrected and
    // accepted again.
    if (!Intentar([&] { TCheques::Guardar(principal_, c); }))
        return false;
    if (Padre)
        Padre();
    accept();
    return true;
}

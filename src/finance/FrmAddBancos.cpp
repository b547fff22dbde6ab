/*
 * Lets the user enter or edit one bank movement and saves it through TBancos. A caller prepares
 * the dialog with Nuevo or Modificar, which reload the accounts and set the mode in Tipo and id_.
 * BitBtn1Click then builds a TMovimientoBanco from the controls, has it validated and stored,
 * calls `padre` if one is set and closes. Any refusal or failure leaves the dialog open with what
 * was typed.
 */
#include "finance/FrmAddBancos.h"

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
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

// The shared instance; a QPointer turns null by itself when the dialog is destroyed, so users can
// test it first.
QPointer<TFrmAddBancos> FrmAddBancos;

TFrmAddBancos::TFrmAddBancos(TContexto& principal, QWidget* parent) : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmAddBancos"));
    setWindowTitle(QStringLiteral("Movimientos Bancos"));
    setMinimumSize(420, 320);
    LstCuentas = new QComboBox(this);
    LstCuentas->setObjectName(QStringLiteral("LstCuentas"));
    RBRetiro = new QRadioButton(QStringLiteral("Retiro"), this);
    RBRetiro->setObjectName(QStringLiteral("RBRetiro"));
    RBDeposito = new QRadioButton(QStringLiteral("Depósito"), this);
    RBDeposito->setObjectName(QStringLiteral("RBDeposito"));
    CmbFecha = new QDateTimeEdit(this);
    CmbFecha->setObjectName(QStringLiteral("CmbFecha"));
    CmbFecha->setCalendarPopup(true);
    txtcantidad = new QLineEdit(this);
    txtcantidad->setObjectName(QStringLiteral("txtcantidad"));
    // No minus sign can be typed: the amount is absolute, and the radio buttons decide whether it
    // goes in or out.
    txtcantidad->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), txtcantidad));
    desc = new QPlainTextEdit(this);
    desc->setObjectName(QStringLiteral("desc"));
    BitBtn1 = new QPushButton(QStringLiteral("Aceptar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto* tipo = new QHBoxLayout;
    tipo->addWidget(RBRetiro);
    tipo->addWidget(RBDeposito);
    auto* forma = new QFormLayout(this);
    forma->addRow(QStringLiteral("Cuenta"), LstCuentas);
    forma->addRow(tipo);
    forma->addRow(QStringLiteral("Fecha"), CmbFecha);
    forma->addRow(QStringLiteral("Cantidad"), txtcantidad);
    forma->addRow(QStringLiteral("Concepto"), desc);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BitBtn1);
    botones->addWidget(BitBtn2);
    forma->addRow(botones);
    // With autoDefault off on both buttons, pressing Enter in a field neither saves nor cancels.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs at each opening, so accounts added or deleted since the last one are reflected. Each item
// carries the account's Id as its data, which Modificar searches for and BitBtn1Click reads back.
void TFrmAddBancos::leerCuentas() {
    LstCuentas->clear();
    for (const TCuentaBanco& c : TBancos::Cuentas(principal_))
        LstCuentas->addItem(c.Banco + QStringLiteral(" - ") + c.Cuenta, c.Id);
    // An empty list says where its items are made.
    LstCuentas->setPlaceholderText(
        LstCuentas->count() == 0
            ? QStringLiteral("No hay cuentas: se dan de alta en Finanzas, \"Catálogo de Cuentas\"")
            : QString());
}

void TFrmAddBancos::Nuevo() {
    leerCuentas();
    Tipo = QStringLiteral("Nuevo");
    id_ = 0;
    // Filling the list may have selected its first account; clearing the selection makes the user
    // choose one.
    LstCuentas->setCurrentIndex(-1);
    RBRetiro->setChecked(true);
    CmbFecha->setDateTime(platform::Clock::now());
    txtcantidad->clear();
    desc->clear();
    LstCuentas->setFocus();
}

bool TFrmAddBancos::Modificar(qint64 id) {
    // The movement is read before any control is touched, so when it no longer exists the dialog
    // keeps its previous state and the caller gets false.
    const auto m = TBancos::Movimiento(principal_, id);
    if (!m)
        return false;
    leerCuentas();
    Tipo = QStringLiteral("Modificar");
    id_ = id;
    // Deleting an account leaves its movements behind. For such a movement findData gives -1, so
    // no account is selected and the user has to pick another.
    LstCuentas->setCurrentIndex(LstCuentas->findData(m->Cuenta));
    (m->Deposito ? RBDeposito : RBRetiro)->setChecked(true);
    CmbFecha->setDateTime(m->Fecha);
    txtcantidad->setText(TextoMonto(m->Cantidad));
    desc->setPlainText(m->Concepto);
    LstCuentas->setFocus();
    return true;
}

bool TFrmAddBancos::BitBtn1Click() {
    // An empty box is left to the movement's own refusal.
    const TMonedaCaja cantidad = LeeMonedaCaja(txtcantidad->text(), QStringLiteral("Cantidad"));
    // Text that cannot be read as an amount stops here with the reader's own message; otherwise
    // value_or(0) below would pass it on as a zero.
    if (!cantidad.Cantidad && !txtcantidad->text().trimmed().isEmpty()) {
        platform::ui::dialogs().message(cantidad.Mensaje, platform::ui::Icon::Warning);
        return false;
    }
    TMovimientoBanco m;
    // An Id of 0 makes GuardarMovimiento create a movement; only the "Modificar" mode passes the
    // stored one.
    m.Id = Tipo == u"Modificar" ? id_ : 0;
    // No selection is passed on as account 0.
    m.Cuenta = LstCuentas->currentIndex() < 0 ? 0 : LstCuentas->currentData().toInt();
    m.Deposito = RBDeposito->isChecked();
    m.Cantidad = cantidad.Cantidad.value_or(0);
    m.Concepto = desc->toPlainText();
    m.Fecha = CmbFecha->dateTime();
    // GuardarMovimiento validates too, but refuses by throwing; asking first lets the refusal
    // appear as a plain warning.
    if (const auto error = TBancos::Validar(principal_, m)) {
        platform::ui::dialogs().message(*error, platform::ui::Icon::Warning);
        return false;
    }
    // When saving fails the dialog stays open and `padre` is not called, so nothing is refreshed
    // for a movement that was not stored.
    if (!Intentar([&] { TBancos::GuardarMovimiento(principal_, m); }))
        return false;
    // Called once the movement is stored and before the dialog closes; it may be empty.
    if (padre)
        padre();
    accept();
    return true;
}

// Escape discards the entry without saving; other keys keep QDialog's handling.
void TFrmAddBancos::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(ev);
}

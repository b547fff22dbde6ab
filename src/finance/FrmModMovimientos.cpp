/*
 * Builds an entry form for one withdrawal or deposit and carries it from the boxes to the stored
 * movement. Nuevo or Modificar has to run before the form is used, because they set Tipo and id_,
 * which decide at save time whether a movement is added or changed. The subtotal and IVA boxes
 * drive the total through recalcular, so code that fills all three has to mind the order or block
 * signals. BitBtn1Click reads the boxes, validates, saves, tells the opener through Padre2, closes
 * and then previews the voucher.
 */
#include "finance/FrmModMovimientos.h"

#include "finance/Bancos.h"
#include "finance/ListaFinanzas.h"
#include "finance/MovimientosFinanzas.h"
#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/ListasVentana.h"
#include "shell/Redondeo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

QPointer<TFrmModMovimientos> FrmModMovimientos;

TFrmModMovimientos::TFrmModMovimientos(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmModMovimientos"));
    setWindowTitle(QStringLiteral("Movimientos"));
    setMinimumSize(460, 420);
    // The pattern takes digits with at most one point and no sign: "12.50" can be typed, "-3" and
    // "1.2.3" cannot. It also lets an empty box or a lone "." through, so BitBtn1Click still has
    // to read each amount and handle a refusal.
    const auto montos = [this](const char* nombre) {
        auto* c = Nombrado<QLineEdit>(nombre, this);
        c->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), c));
        return c;
    };
    CmbCategorias = new QComboBox(this);
    CmbCategorias->setObjectName(QStringLiteral("CmbCategorias"));
    txttitulo = new QLineEdit(this);
    txttitulo->setObjectName(QStringLiteral("txttitulo"));
    RBRetiro = new QRadioButton(QStringLiteral("Retiro"), this);
    RBRetiro->setObjectName(QStringLiteral("RBRetiro"));
    RBDeposito = new QRadioButton(QStringLiteral("Depósito"), this);
    RBDeposito->setObjectName(QStringLiteral("RBDeposito"));
    CmbFecha = new QDateTimeEdit(this);
    CmbFecha->setObjectName(QStringLiteral("CmbFecha"));
    CmbFecha->setCalendarPopup(true);
    TxtSubtotal = montos("TxtSubtotal");
    TxtIVA = montos("TxtIVA");
    txtcantidad = montos("txtcantidad");
    desc = new QPlainTextEdit(this);
    desc->setObjectName(QStringLiteral("desc"));
    ChkBancos = new QCheckBox(QStringLiteral("Afectar Bancos"), this);
    ChkBancos->setObjectName(QStringLiteral("ChkBancos"));
    CmbCuentas = new QComboBox(this);
    CmbCuentas->setObjectName(QStringLiteral("CmbCuentas"));
    // Starts disabled to match the unchecked ChkBancos; from then on the toggled connection below
    // keeps the two in step.
    CmbCuentas->setEnabled(false);
    LblCuenta = new QLabel(QStringLiteral("Cuenta"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Aceptar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto* tipo = new QHBoxLayout;
    tipo->addWidget(RBRetiro);
    tipo->addWidget(RBDeposito);
    auto* forma = new QFormLayout(this);
    forma->addRow(QStringLiteral("Título"), txttitulo);
    forma->addRow(QStringLiteral("Categoría"), CmbCategorias);
    forma->addRow(tipo);
    forma->addRow(QStringLiteral("Fecha"), CmbFecha);
    forma->addRow(QStringLiteral("Subtotal:"), TxtSubtotal);
    forma->addRow(QStringLiteral("IVA:"), TxtIVA);
    forma->addRow(QStringLiteral("Total"), txtcantidad);
    forma->addRow(QStringLiteral("Descripción"), desc);
    forma->addRow(ChkBancos);
    forma->addRow(LblCuenta, CmbCuentas);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BitBtn1);
    botones->addWidget(BitBtn2);
    forma->addRow(botones);
    // Push buttons in a QDialog are auto-default, so Enter in a text box would press one of them
    // and could save a half-filled form.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);

    // Every change of the title replaces the whole description. Code that sets both has to set the
    // title first, as Modificar does.
    connect(txttitulo, &QLineEdit::textChanged, desc, &QPlainTextEdit::setPlainText);
    // textChanged also fires on setText, not just on typing, so filling either box from code
    // recomputes the total unless signals are blocked.
    connect(TxtSubtotal, &QLineEdit::textChanged, this, &TFrmModMovimientos::recalcular);
    connect(TxtIVA, &QLineEdit::textChanged, this, &TFrmModMovimientos::recalcular);
    connect(ChkBancos, &QCheckBox::toggled, CmbCuentas, &QComboBox::setEnabled);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &TFrmModMovimientos::cancelar);
}

// Refills the list and leaves nothing selected, so the category has to be picked by the user or
// set by Modificar. The placeholder shows only while the index is -1.
void TFrmModMovimientos::LeerCategorias() {
    LlenaCombo(CmbCategorias, TMovimientosFinanzas::Categorias(principal_));
    CmbCategorias->setCurrentIndex(-1);
    // An empty list says where its items are made.
    CmbCategorias->setPlaceholderText(CmbCategorias->count() == 0
                                          ? QStringLiteral("No hay categorías: se dan de alta con el botón "
                                                           "\"Categorías\" de \"Egresos y Otros Ingresos\"")
                                          : QString());
}

// A box that yields no amount counts as 0: subtotal 100 with IVA 16 gives 116, and subtotal 100
// with no IVA gives 100. The result overwrites the total box, so a total typed by hand lasts until
// either of the other two changes. The total box is not connected back, so there is no loop.
void TFrmModMovimientos::recalcular() {
    txtcantidad->setText(TextoMonto(
        RedondeaMoneda(LeeCifraCaja(TxtSubtotal->text(), {}, TTipoCifra::Moneda).Cantidad.value_or(0) +
                       LeeCifraCaja(TxtIVA->text(), {}, TTipoCifra::Moneda).Cantidad.value_or(0))));
}

void TFrmModMovimientos::Nuevo() {
    Tipo = QStringLiteral("Nuevo");
    id_ = 0;
    LeerCategorias();
    CmbCuentas->clear();
    for (const TCuentaBanco& c : TBancos::Cuentas(principal_))
        CmbCuentas->addItem(c.Banco + u'-' + c.Cuenta, c.Id);
    // A combo can select its first item by itself while it is filled; -1 undoes that, so no
    // account is charged without being chosen.
    CmbCuentas->setCurrentIndex(-1);
    CmbCuentas->setPlaceholderText(
        CmbCuentas->count() == 0
            ? QStringLiteral("No hay cuentas: se dan de alta en Finanzas, \"Catálogo de Cuentas\"")
            : QString());
    txttitulo->clear();
    TxtSubtotal->clear();
    TxtIVA->clear();
    // Has to come after the two boxes above: clearing them can run recalcular, which writes a
    // total. BitBtn1Click relies on an empty total box to tell that nothing was typed there.
    txtcantidad->clear();
    desc->clear();
    RBRetiro->setChecked(true);
    CmbFecha->setDateTime(platform::Clock::now());
    // Modificar hides these on the same dialog object, so a new movement has to bring them back.
    for (QWidget* w : std::initializer_list<QWidget*>{ChkBancos, CmbCuentas, LblCuenta})
        w->setVisible(true);
    txttitulo->setFocus();
}

// Looks the movement up before touching any box. When it is not found the result is false and the
// form, Tipo and id_ stay as they were.
bool TFrmModMovimientos::Modificar(qint64 id) {
    const auto m = TMovimientosFinanzas::Movimiento(principal_, id);
    if (!m)
        return false;
    Tipo = QStringLiteral("Modificar");
    id_ = id;
    // A change uses the categories as last read; made before login, the editor has none yet.
    if (CmbCategorias->count() == 0)
        LeerCategorias();
    txttitulo->setText(m->Titulo);
    // findData returns -1 for a category that is not in the list, which leaves the combo without a
    // selection.
    CmbCategorias->setCurrentIndex(CmbCategorias->findData(qint64{m->Categoria}));
    txtcantidad->setText(TextoMonto(m->Total));
    // Keeps recalcular from replacing the stored total set just above. A movement stored with
    // total 100 but subtotal and IVA of 0 would otherwise show 0.
    TxtSubtotal->blockSignals(true);
    TxtIVA->blockSignals(true);
    TxtSubtotal->setText(TextoMonto(m->SubTotal));
    TxtIVA->setText(TextoMonto(m->IVA));
    TxtSubtotal->blockSignals(false);
    TxtIVA->blockSignals(false);
    desc->setPlainText(m->Descripcion);
    CmbFecha->setDateTime(m->Fecha);
    (m->Retiro ? RBRetiro : RBDeposito)->setChecked(true);
    // Booking on a bank account is offered for new movements only, so the box is unchecked as well
    // as hidden.
    ChkBancos->setChecked(false);
    for (QWidget* w : std::initializer_list<QWidget*>{ChkBancos, CmbCuentas, LblCuenta})
        w->setVisible(false);
    txttitulo->setFocus();
    return true;
}

bool TFrmModMovimientos::BitBtn1Click() {
    // A total typed alone is all before IVA: filling the empty boxes with 0 must not wipe it.
    if (TxtSubtotal->text().trimmed().isEmpty() && TxtIVA->text().trimmed().isEmpty() &&
        !txtcantidad->text().trimmed().isEmpty()) {
        // With signals blocked the total stays exactly as typed: a lone total of 500 becomes
        // subtotal 500, IVA 0, total 500.
        const QSignalBlocker subtotal(TxtSubtotal), iva(TxtIVA);
        TxtSubtotal->setText(txtcantidad->text().trimmed());
        TxtIVA->setText(QStringLiteral("0"));
    }
    // Empty boxes count 0; filling them recomputes the total as the user would see it.
    if (TxtSubtotal->text().isEmpty())
        TxtSubtotal->setText(QStringLiteral("0"));
    // This setText runs recalcular. With subtotal 100, no IVA and 120 typed as total, the total
    // becomes 100 before it is read below.
    if (TxtIVA->text().isEmpty())
        TxtIVA->setText(QStringLiteral("0"));
    const TMonedaCaja subtotal =
        LeeMonedaCaja(TxtSubtotal->text(), QStringLiteral("Subtotal"), TMinimoMoneda::Cero);
    const TMonedaCaja iva = LeeMonedaCaja(TxtIVA->text(), QStringLiteral("IVA"), TMinimoMoneda::Cero);
    const TMonedaCaja total = LeeMonedaCaja(txtcantidad->text(), QStringLiteral("Total"));
    // Checked in the order of the form; the first refused box gets the message and the focus. Past
    // this loop all three amounts hold a value, which the dereferences below depend on.
    for (const auto& [caja, leida] :
         {std::pair{TxtSubtotal, &subtotal}, std::pair{TxtIVA, &iva}, std::pair{txtcantidad, &total}})
        if (!leida->Cantidad) {
            platform::ui::dialogs().message(leida->Mensaje, platform::ui::Icon::Warning);
            caja->setFocus();
            return false;
        }
    TMovimientoFinanzas m;
    m.Id = Tipo == u"Modificar" ? id_ : 0;
    m.Titulo = txttitulo->text();
    m.Categoria = static_cast<int>(IdCombo(CmbCategorias));
    m.Retiro = RBRetiro->isChecked();
    m.SubTotal = *subtotal.Cantidad;
    m.IVA = *iva.Cantidad;
    m.Total = *total.Cantidad;
    m.Descripcion = desc->toPlainText();
    m.Fecha = CmbFecha->dateTime();
    // -1 tells Validar that a bank booking was asked for without choosing an account. For a
    // change, or with the box unchecked, the field keeps its default.
    if (m.Id == 0 && ChkBancos->isChecked())
        m.CuentaBanco = CmbCuentas->currentIndex() < 0 ? -1 : CmbCuentas->currentData().toInt();
    if (const auto error = TMovimientosFinanzas::Validar(principal_, m)) {
        platform::ui::dialogs().message(*error, platform::ui::Icon::Warning);
        return false;
    }
    // Declared outside the lambda because the voucher preview needs the id after the save. If the
    // save fails, the form stays open with what was typed.
    qint64 id = 0;
    if (!Intentar([&] { id = TMovimientosFinanzas::Guardar(principal_, m); }))
        return false;
    // Nuevo does not reset this box, so leaving it checked would carry the bank booking over to
    // the next movement.
    ChkBancos->setChecked(false);
    if (Padre2)
        Padre2();
    // Closes the form before the preview opens, and after Padre2 has let the opener reread its
    // data.
    accept();
    VistaPrevia(principal_, QStringLiteral("MovimientoFinanzas"),
                [&] { return TMovimientosFinanzas::DatosComprobante(principal_, id); });
    return true;
}

void TFrmModMovimientos::cancelar() {
    ChkBancos->setChecked(false);
    reject();
}

// QDialog handles Escape by calling reject directly, which would skip the unchecking of ChkBancos
// done in cancelar.
void TFrmModMovimientos::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape) {
        cancelar();
        return;
    }
    QDialog::keyPressEvent(ev);
}

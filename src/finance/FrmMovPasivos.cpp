/*
 * Records a payment or an increase against a liability chosen from a list. Nuevo and Modificar set
 * tipo and id_ and reload the liabilities; BitBtn1Click turns the selected row back into an id
 * through indicepasivos, validates and saves. Padre is called and the form closed only after the
 * save succeeds.
 */
#include "finance/FrmMovPasivos.h"

#include "finance/ListaFinanzas.h"
#include "finance/Pasivos.h"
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
#include <QRadioButton>
#include <QRegularExpressionValidator>

QPointer<TFrmMovPasivos> FrmMovPasivos;

TFrmMovPasivos::TFrmMovPasivos(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmMovPasivos"));
    setWindowTitle(QStringLiteral("Movimientos Pasivos"));
    setMinimumSize(380, 220);
    CmbPasivos = new QComboBox(this);
    CmbPasivos->setObjectName(QStringLiteral("CmbPasivos"));
    CmbFecha = new QDateTimeEdit(this);
    CmbFecha->setObjectName(QStringLiteral("CmbFecha"));
    CmbFecha->setCalendarPopup(true);
    txtcantidad = new QLineEdit(this);
    txtcantidad->setObjectName(QStringLiteral("txtcantidad"));
    // An empty box or a lone "." still passes this pattern, so BitBtn1Click reads the amount
    // again.
    txtcantidad->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), txtcantidad));
    rbaumento = new QRadioButton(QStringLiteral("Aumento"), this);
    rbaumento->setObjectName(QStringLiteral("rbaumento"));
    rbpago = new QRadioButton(QStringLiteral("Pago"), this);
    rbpago->setObjectName(QStringLiteral("rbpago"));
    // One of the two buttons is checked from the start, so rbpago alone tells a payment from an
    // increase when saving.
    rbpago->setChecked(true);
    BitBtn1 = new QPushButton(QStringLiteral("Aceptar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Enter in the amount box must not press a button by itself, as it would with auto-default
    // ones.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    auto* tipos = new QHBoxLayout;
    tipos->addWidget(rbpago);
    tipos->addWidget(rbaumento);
    auto* forma = new QFormLayout(this);
    forma->addRow(QStringLiteral("Pasivo"), CmbPasivos);
    forma->addRow(QStringLiteral("Fecha"), CmbFecha);
    forma->addRow(QStringLiteral("Cantidad"), txtcantidad);
    forma->addRow(tipos);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BitBtn1);
    botones->addWidget(BitBtn2);
    forma->addRow(botones);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills the combo and indicepasivos side by side: row n of the combo has its id at position n of
// the list. With ids 7 and 12, row 1 stands for 12. Both have to be cleared and filled together,
// and sorting the combo alone would break the match.
void TFrmMovPasivos::leerPasivos() {
    CmbPasivos->clear();
    indicepasivos.clear();
    for (const auto& [id, nombre] : TPasivos::Nombres(principal_)) {
        CmbPasivos->addItem(nombre);
        indicepasivos << id;
    }
    // Undoes the selection a combo may make while it is filled, so the liability has to be chosen
    // on purpose.
    CmbPasivos->setCurrentIndex(-1);
}

void TFrmMovPasivos::Nuevo() {
    tipo = 1;
    id_ = 0;
    leerPasivos();
    txtcantidad->clear();
    CmbFecha->setDateTime(platform::Clock::now());
    CmbPasivos->setFocus();
}

// Returns false for an unknown movement before any state changes; the caller should open the form
// only on true.
bool TFrmMovPasivos::Modificar(qint64 id) {
    const auto m = TPasivos::Movimiento(principal_, id);
    if (!m)
        return false;
    tipo = 2;
    id_ = id;
    leerPasivos();
    txtcantidad->setText(TextoMonto(m->Cantidad));
    CmbFecha->setDateTime(m->Fecha);
    (m->Pago ? rbpago : rbaumento)->setChecked(true);
    // Has to follow leerPasivos, which rebuilds the ids and clears the selection. indexOf gives -1
    // for a liability that is not listed, leaving the combo empty.
    CmbPasivos->setCurrentIndex(static_cast<int>(indicepasivos.indexOf(m->Pasivo)));
    CmbPasivos->setFocus();
    return true;
}

bool TFrmMovPasivos::BitBtn1Click() {
    const int i = CmbPasivos->currentIndex();
    const TMonedaCaja cantidad = LeeMonedaCaja(txtcantidad->text(), QStringLiteral("Cantidad"));
    // The amount is checked first, so with both the amount and the liability missing the user
    // hears about the amount.
    if (!cantidad.Cantidad) {
        platform::ui::dialogs().message(cantidad.Mensaje, platform::ui::Icon::Warning);
        txtcantidad->setFocus();
        return false;
    }
    // The liability id is 0 when no row is selected or the row has no matching id, and
    // ValidarMovimiento receives it that way. With ids 7 and 12, row 0 gives 7 and row -1 gives 0.
    // The movement's own id is likewise 0 unless tipo is 2.
    const TMovimientoPasivo m{tipo == 2 ? id_ : 0,
                              i < 0 || i >= indicepasivos.size() ? 0 : indicepasivos.at(i),
                              rbpago->isChecked(), *cantidad.Cantidad, CmbFecha->dateTime()};
    if (const auto error = TPasivos::ValidarMovimiento(principal_, m)) {
        platform::ui::dialogs().message(*error, platform::ui::Icon::Warning);
        return false;
    }
    // A failed save leaves the form open with its contents and skips the callback.
    if (!Intentar([&] { TPasivos::GuardarMovimiento(principal_, m); }))
        return false;
    if (Padre)
        Padre();
    accept();
    return true;
}

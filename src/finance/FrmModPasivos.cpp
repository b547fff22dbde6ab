/*
 * Lets the user enter the name, amount and date of a liability and stores them. Nuevo or Modificar
 * prepares the boxes and sets tipomov and id_, which BitBtn1Click uses to choose between adding
 * and changing. After a successful save it runs the Padre callback and closes; on any refusal the
 * form stays open with its contents.
 */
#include "finance/FrmModPasivos.h"

#include "finance/ListaFinanzas.h"
#include "finance/Pasivos.h"
#include "platform/core/Clock.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Redondeo.h"

#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

QPointer<TFrmModPasivos> FrmModPasivos;

TFrmModPasivos::TFrmModPasivos(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmModPasivos"));
    setWindowTitle(QStringLiteral("Modificar Pasivos"));
    setMinimumSize(380, 200);
    txtnombre = new QLineEdit(this);
    txtnombre->setObjectName(QStringLiteral("txtnombre"));
    txtcantidad = new QLineEdit(this);
    txtcantidad->setObjectName(QStringLiteral("txtcantidad"));
    // Limits typing to digits and one point, but an empty box or a lone "." still passes, so the
    // amount is read and checked again on accept.
    txtcantidad->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), txtcantidad));
    CmbFecha = new QDateTimeEdit(this);
    CmbFecha->setObjectName(QStringLiteral("CmbFecha"));
    CmbFecha->setCalendarPopup(true);
    BitBtn1 = new QPushButton(QStringLiteral("Aceptar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Keeps Enter in a text box from pressing a button, which QDialog does with auto-default ones.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    auto* forma = new QFormLayout(this);
    forma->addRow(QStringLiteral("Nombre"), txtnombre);
    forma->addRow(QStringLiteral("Cantidad"), txtcantidad);
    forma->addRow(QStringLiteral("Fecha"), CmbFecha);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BitBtn1);
    botones->addWidget(BitBtn2);
    forma->addRow(botones);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmModPasivos::Nuevo() {
    tipomov = 1;
    id_ = 0;
    txtnombre->clear();
    txtcantidad->clear();
    CmbFecha->setDateTime(platform::Clock::now());
    txtnombre->setFocus();
}

// Returns false when the liability is not found, before the mode, id_ or any box has changed, so
// the caller can tell that there is nothing to edit.
bool TFrmModPasivos::Modificar(qint64 id) {
    const std::optional<TPasivo> r = TPasivos::Pasivo(principal_, id);
    if (!r)
        return false;
    tipomov = 2;
    id_ = id;
    txtnombre->setText(r->Nombre);
    txtcantidad->setText(TextoMonto(r->Cantidad));
    CmbFecha->setDateTime(r->Fecha);
    txtnombre->setFocus();
    return true;
}

bool TFrmModPasivos::BitBtn1Click() {
    // Spaces alone count as empty here, but trimming serves only this test: the name is saved as
    // typed.
    if (txtnombre->text().trimmed().isEmpty() || txtcantidad->text().trimmed().isEmpty()) {
        platform::ui::dialogs().message(QStringLiteral("Faltan datos importantes, gracias"));
        return false;
    }
    const TMonedaCaja cantidad = LeeMonedaCaja(txtcantidad->text(), QStringLiteral("Cantidad"));
    if (!cantidad.Cantidad) {
        platform::ui::dialogs().message(cantidad.Mensaje, platform::ui::Icon::Warning);
        txtcantidad->setFocus();
        return false;
    }
    // An id of 0 stands for a new liability; tipomov 2 passes the one loaded by Modificar. A
    // failed save returns before the callback and before closing.
    if (!Intentar([&] {
            TPasivos::Guardar(principal_, {tipomov == 2 ? id_ : 0, txtnombre->text(), *cantidad.Cantidad,
                                           CmbFecha->dateTime()});
        }))
        return false;
    if (Padre)
        Padre();
    accept();
    return true;
}

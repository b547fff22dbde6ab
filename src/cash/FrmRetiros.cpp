/*
 * Takes one cash withdrawal: amount, currency, the person responsible and a reason. Each showing
 * runs FormActivate, which refills the reasons and goes back to pesos; accepting then checks the
 * input, records it through TRetiros, prints the voucher, empties the boxes, runs AlRetirar and
 * hides the dialog. Recording comes before printing and before the hook, so a failure in either of
 * those is reported without undoing the withdrawal. The dialog lives on between showings, which is
 * why accepting and cancelling both empty what was typed.
 */
#include "cash/FrmRetiros.h"

#include "cash/Retiros.h"
#include "platform/core/Log.h"
#include "platform/report/ReportData.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Enfoque.h"
#include "shell/ListasVentana.h"
#include "shell/Redondeo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QVBoxLayout>

// Turns null by itself when the dialog is destroyed, so it can be tested before use.
QPointer<TFrmRetiros> FrmRetiros;

namespace {
const QString kSinMotivos =
    QStringLiteral("No hay motivos de retiro. Se dan de alta en el menú Finanzas, \"Egresos y Otros "
                   "Ingresos\", botón \"Categorías\".");
} // namespace

TFrmRetiros::TFrmRetiros(TContexto& principal, QWidget* parent) : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmRetiros"));
    setWindowTitle(QStringLiteral("Retiro de Efectivo"));
    setMinimumSize(380, 360);
    txtcantidad = new QLineEdit(this);
    txtcantidad->setObjectName(QStringLiteral("txtcantidad"));
    // Lets in digits with at most one point, so a minus sign cannot be typed. It also accepts "."
    // alone, so the text still has to go through LeeMonedaCaja.
    txtcantidad->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), txtcantidad));
    txtresponsable = new QLineEdit(this);
    txtresponsable->setObjectName(QStringLiteral("txtresponsable"));
    LstMotivos = new QListWidget(this);
    LstMotivos->setObjectName(QStringLiteral("LstMotivos"));
    LblSinMotivos = new QLabel(kSinMotivos, this);
    LblSinMotivos->setObjectName(QStringLiteral("LblSinMotivos"));
    LblSinMotivos->setWordWrap(true);
    LblSinMotivos->hide();
    RbPesos = new QRadioButton(QStringLiteral("Pesos"), this);
    RbPesos->setObjectName(QStringLiteral("RbPesos"));
    RbDolares = new QRadioButton(QStringLiteral("Dólares"), this);
    RbDolares->setObjectName(QStringLiteral("RbDolares"));
    BtnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto* cantidad = new QHBoxLayout;
    cantidad->addWidget(new QLabel(QStringLiteral("$"), this));
    cantidad->addWidget(txtcantidad);
    cantidad->addWidget(RbPesos);
    cantidad->addWidget(RbDolares);
    auto* forma = new QFormLayout;
    forma->addRow(QStringLiteral("Cantidad:"), cantidad);
    forma->addRow(QStringLiteral("Responsable:"), txtresponsable);
    forma->addRow(QStringLiteral("Motivo:"), LstMotivos);
    forma->addRow(LblSinMotivos);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnAceptar);
    botones->addWidget(BitBtn2);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(forma);
    todo->addLayout(botones);
    ColorearEnfoques(this);

    // In a QDialog, Enter would otherwise press an auto-default button. Here it walks from the
    // amount to the person responsible and then to the reasons, where activating one accepts.
    BtnAceptar->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    connect(txtcantidad, &QLineEdit::returnPressed, txtresponsable, [this] { txtresponsable->setFocus(); });
    connect(txtresponsable, &QLineEdit::returnPressed, LstMotivos, [this] { LstMotivos->setFocus(); });
    connect(LstMotivos, &QListWidget::itemActivated, this, [this] { BtnAceptarClick(); });
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TFrmRetiros::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
}

void TFrmRetiros::FormActivate() {
    RbPesos->setChecked(true);
    LstMotivos->clear();
    // The list was cleared first, so a failed read leaves it empty and the label below appears
    // after the error.
    try {
        LlenaLista(LstMotivos, TRetiros(principal_).Motivos());
    } catch (const platform::db::DbError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    LblSinMotivos->setVisible(LstMotivos->count() == 0);
    txtcantidad->setFocus();
}

int TFrmRetiros::BtnAceptarClick() {
    // Off while this runs, since message boxes and printing may process further clicks. The guard
    // turns it on again on every way out, exceptions included.
    BtnAceptar->setEnabled(false);
    const auto fin = qScopeGuard([this] { BtnAceptar->setEnabled(true); });
    const QListWidgetItem* motivo = LstMotivos->currentItem();
    // Tested before the general check: with no reasons at all, asking the user to select one could
    // not be satisfied.
    if (LstMotivos->count() == 0) {
        platform::ui::dialogs().message(kSinMotivos);
        return 0;
    }
    if (txtcantidad->text().isEmpty() || txtresponsable->text().isEmpty() || !motivo) {
        platform::ui::dialogs().message(
            QStringLiteral("Por favor asegurate de que has capturado la cantidad, el responsable y que has "
                           "seleccionado un motivo, gracias!"));
        return 0;
    }
    const TMonedaCaja cantidad = LeeMonedaCaja(txtcantidad->text(), QStringLiteral("Cantidad"));
    if (!cantidad.Cantidad) {
        platform::ui::dialogs().message(cantidad.Mensaje, platform::ui::Icon::Error);
        txtcantidad->setFocus();
        return 0;
    }
    TRetiros retiros(principal_);
    int id = 0;
    try {
        // An Id of 0 means nothing was written. The boxes then keep their text, as they do after a
        // database error, so the user can try again.
        id = retiros.RegistrarRetiro({*cantidad.Cantidad, RbDolares->isChecked(), txtresponsable->text(),
                                      static_cast<int>(IdElemento(motivo))});
        if (id == 0)
            return 0;
    } catch (const platform::db::DbError& e) {
        platform::ui::dialogs().message(QStringLiteral("No se guardó el retiro: ") + e.message(),
                                        platform::ui::Icon::Error);
        return 0;
    }
    // The withdrawal is already recorded here, so a printing error is only shown. Returning early
    // would leave the boxes filled and invite recording it a second time.
    try {
        retiros.ImprimirRetiro(id);
    } catch (const platform::report::ReportError& e) {
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
    }
    txtcantidad->clear();
    txtresponsable->clear();
    LstMotivos->setCurrentRow(-1);
    // The hook is optional, and calling an empty std::function throws. Its own failure is only
    // logged because the withdrawal stands.
    if (AlRetirar) {
        try {
            AlRetirar();
        } catch (const std::exception& e) {
            platform::logWarning(QStringLiteral("ChecaEfectivo"), QString::fromUtf8(e.what()));
        }
    }
    // Hiding a QDialog also ends its exec(), so the modal call returns.
    hide();
    return id;
}

void TFrmRetiros::BitBtn2Click() {
    txtcantidad->clear();
    txtresponsable->clear();
    LstMotivos->setCurrentRow(-1);
    hide();
}

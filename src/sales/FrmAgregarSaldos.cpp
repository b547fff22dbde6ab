/*
 * A small form collects a document number, an amount and two dates and records them as a
 * customer's opening balance. The constructor builds the controls and ties both number boxes to
 * the save button; Guardar then checks those boxes, passes the typed values to TClientes and
 * closes the dialog once the balance is accepted. The caller must set Cliente beforehand, since
 * its initial 0 would be passed on as it stands.
 */
#include "sales/FrmAgregarSaldos.h"

#include "shell/CajasCifras.h"

#include "platform/core/Clock.h"
#include "platform/ui/Dialogs.h"
#include "sales/Clientes.h"
#include "shell/Controles.h"

#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

QPointer<TFrmAgregarSaldos> FrmAgregarSaldos;

TFrmAgregarSaldos::TFrmAgregarSaldos(TContexto& p, QWidget* parent) : QDialog(parent), principal(p) {
    setObjectName(QStringLiteral("FrmAgregarSaldos"));
    setWindowTitle(QStringLiteral("Agregar Saldos"));
    auto* f = new QFormLayout(this);
    // Digits and one decimal point.
    const QRegularExpression numero(QStringLiteral("\\d*\\.?\\d*"));
    txtdocumento = new QLineEdit(this);
    txtdocumento->setObjectName(QStringLiteral("txtdocumento"));
    txtdocumento->setValidator(new QRegularExpressionValidator(numero, txtdocumento));
    txtcantidad = new QLineEdit(this);
    txtcantidad->setObjectName(QStringLiteral("txtcantidad"));
    txtcantidad->setValidator(new QRegularExpressionValidator(numero, txtcantidad));
    auto* cantidad = new QHBoxLayout;
    cantidad->addWidget(new QLabel(QStringLiteral("$"), this));
    cantidad->addWidget(txtcantidad);
    // Read once so both dates open on the same instant; two readings could differ.
    const QDateTime ahora = platform::Clock::now();
    cmbfecha = new QDateTimeEdit(ahora, this);
    cmbfecha->setObjectName(QStringLiteral("cmbfecha"));
    cmbfecha->setCalendarPopup(true);
    cmbfechaven = new QDateTimeEdit(ahora, this);
    cmbfechaven->setObjectName(QStringLiteral("cmbfechaven"));
    cmbfechaven->setCalendarPopup(true);
    BtnGuardar = new QPushButton(QStringLiteral("Guardar"), this);
    BtnGuardar->setObjectName(QStringLiteral("BtnGuardar"));
    BtnGuardar->setDefault(true);
    f->addRow(QStringLiteral("Documento:"), txtdocumento);
    f->addRow(QStringLiteral("Cantidad"), cantidad);
    f->addRow(QStringLiteral("Fecha:"), cmbfecha);
    f->addRow(QStringLiteral("Fecha De Vencimiento:"), cmbfechaven);
    f->addRow(BtnGuardar);
    // Both marks name BtnGuardar, the button Guardar later gives to CajasCifrasValidas, so the two
    // must stay in step.
    MarcarCajaCifra(txtdocumento, QStringLiteral("Documento"), TTipoCifra::Entero, false, BtnGuardar);
    MarcarCajaCifra(txtcantidad, QStringLiteral("Cantidad"), TTipoCifra::MonedaMayorACero, false, BtnGuardar);
    connect(BtnGuardar, &QPushButton::clicked, this, &TFrmAgregarSaldos::Guardar);
    AgregarBotonCerrar(this);
}

bool TFrmAgregarSaldos::Guardar() {
    using platform::ui::dialogs;
    // The typing validators let through an empty box or a lone point, so they cannot stand in for
    // this check.
    if (!CajasCifrasValidas(this, BtnGuardar))
        return false;
    // Three outcomes: a text is a refusal to show, no text is success, and a DbError is a failed
    // write. Only success reaches accept().
    std::optional<QString> rechazo;
    try {
        rechazo = TClientes(principal).AgregarSaldoInicial(Cliente, txtdocumento->text(), txtcantidad->text(),
                                                           cmbfecha->dateTime(), cmbfechaven->dateTime());
    } catch (const platform::db::DbError& e) {
        dialogs().message(e.message(), platform::ui::Icon::Error);
        return false;
    }
    if (rechazo) {
        dialogs().message(*rechazo);
        return false;
    }
    dialogs().message(
        QStringLiteral("El saldo se ha agregado!, por favor verifícalo en el área de crédito."));
    accept();
    return true;
}

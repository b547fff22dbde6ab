/*
 * Shows the stored exchange rate in a small dialog and saves the edited one. The rate is read
 * again each time the dialog is shown, so text left unsaved from an earlier showing is replaced.
 */
#include "admin/FrmTipoDeCambio.h"

#include "admin/ConfPequenas.h"
#include "platform/ui/Dialogs.h"
#include "shell/CajasCifras.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/RejillaCatalogo.h"

#include <QLineEdit>

TFrmTipoDeCambio* FrmTipoDeCambio = nullptr;

TFrmTipoDeCambio::TFrmTipoDeCambio(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmTipoDeCambio"));
    setWindowTitle(QStringLiteral("Configuración Tipo de Cambio"));
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(Etiqueta("Label1", QStringLiteral("Tipo de Cambio:"), this));
    TxtTipoCambio = Nombrado<QLineEdit>("TxtTipoCambio", this);
    lay->addWidget(TxtTipoCambio);
    AcGuardar = BotonSinDefecto("AcGuardar", QStringLiteral("Guardar"), this);
    lay->addWidget(AcGuardar);
    // Ties the box to AcGuardar, the same button AcGuardarExecute passes to CajasCifrasValidas
    // before saving.
    MarcarCajaCifra(TxtTipoCambio, QStringLiteral("Tipo de Cambio"), TTipoCifra::TipoCambio, false,
                    AcGuardar);
    connect(AcGuardar, &QPushButton::clicked, this, &TFrmTipoDeCambio::AcGuardarExecute);
    connect(TxtTipoCambio, &QLineEdit::returnPressed, this, &TFrmTipoDeCambio::AcGuardarExecute);
    AgregarBotonCerrar(this);
}

void TFrmTipoDeCambio::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
}

void TFrmTipoDeCambio::FormActivate() {
    ConMensajeDeError([this] { TxtTipoCambio->setText(ConfPequenas::TipoCambio(principal_)); });
}

void TFrmTipoDeCambio::AcGuardarExecute() {
    if (!CajasCifrasValidas(this, AcGuardar))
        return;
    // Separates a save that threw from one that was accepted, since rechazo is empty in both
    // cases. A throw leaves this false and ends quietly, an empty rechazo means the rate was
    // saved, and a text is shown as a warning with the focus returned to the box.
    bool intentado = false;
    QString rechazo;
    ConMensajeDeError([&] {
        rechazo = ConfPequenas::GuardarTipoCambio(principal_, TxtTipoCambio->text());
        intentado = true;
    });
    if (!intentado)
        return;
    if (!rechazo.isEmpty()) {
        platform::ui::dialogs().message(rechazo, platform::ui::Icon::Warning);
        TxtTipoCambio->setFocus();
        return;
    }
    platform::ui::dialogs().message(QStringLiteral("Tipo de Cambio Actualizado"));
}

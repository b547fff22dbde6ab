/*
 * Binds one line edit per editable caption, and a spin box for how many are shown, to the values
 * ConfPequenas reads and writes. Each show event reloads the controls through FormActivate, so
 * text left unsaved is replaced by the stored captions when the window is shown again.
 * BitBtn1Click gathers the boxes in their order of creation and saves them in one call.
 */
#include "admin/FrmCamposOrdenDeTrabajo.h"

#include "admin/ConfPequenas.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/RejillaCatalogo.h"

#include <QLineEdit>
#include <QSpinBox>

TFrmCamposOrdenDeTrabajo* FrmCamposOrdenDeTrabajo = nullptr;

TFrmCamposOrdenDeTrabajo::TFrmCamposOrdenDeTrabajo(TContexto& principal, QWidget* parent)
    : QDialog(parent), principal_(principal) {
    setObjectName(QStringLiteral("FrmCamposOrdenDeTrabajo"));
    setWindowTitle(QStringLiteral("Configuración Campos Órdenes de Trabajo"));
    auto* lay = new QFormLayout(this);
    for (int i = 1; i <= ConfPequenas::kCamposEditables; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("EditCampo%1").arg(i));
        e->setMaxLength(255);
        lay->addRow(QStringLiteral("Campo %1").arg(i), e);
        EditCampo << e;
    }
    NoCampos = Nombrado<QSpinBox>("NoCampos", this);
    NoCampos->setRange(1, ConfPequenas::kCamposEditables);
    lay->addRow(QStringLiteral("Número de Campos a Mostrar:"), NoCampos);
    BitBtn1 = BotonSinDefecto("BitBtn1", QStringLiteral("Guardar"), this);
    lay->addRow(BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmCamposOrdenDeTrabajo::BitBtn1Click);
    AgregarBotonCerrar(this);
}

void TFrmCamposOrdenDeTrabajo::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    FormActivate();
}

void TFrmCamposOrdenDeTrabajo::FormActivate() {
    ConMensajeDeError([this] {
        const ConfPequenas::TCamposOrden c = ConfPequenas::LeerCamposOrden(principal_);
        // value(i) gives an empty string when fewer captions were read than there are boxes, so
        // the surplus boxes are blanked.
        for (int i = 0; i < EditCampo.size(); ++i)
            EditCampo.at(i)->setText(c.Campos.value(i));
        // The spin box clamps to its range: a stored 0 shows as 1, and the next save writes 1.
        NoCampos->setValue(c.CamposAMostrar);
    });
}

void TFrmCamposOrdenDeTrabajo::BitBtn1Click() {
    ConfPequenas::TCamposOrden c;
    for (QLineEdit* e : std::as_const(EditCampo))
        c.Campos << e->text();
    c.CamposAMostrar = NoCampos->value();
    // Stays false if the save throws or is refused, so the success message appears only after a
    // real save.
    bool guardado = false;
    ConMensajeDeError([&] { guardado = ConfPequenas::GuardarCamposOrden(principal_, c); });
    if (guardado)
        platform::ui::dialogs().message(QStringLiteral("Campos guardados!"));
}

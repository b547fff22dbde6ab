/*
 * Configures the electronic wallet: its on/off switch, the card layout fields, the points
 * percentage of each family and a reset of the wallets. The layout fields are filled from the
 * context and written back on accept, whereas the percentages are saved row by row through the
 * grid's own function. The totals at the bottom are read when the form is activated and again
 * after a successful reset. Database work runs inside ConMensajeDeError, except the reset, which
 * handles its two kinds of failure itself.
 */
#include "admin/FrmMonederoElectronico.h"

#include "admin/ConfPequenas.h"
#include "admin/ReinicioDatos.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "shell/Controles.h"
#include "shell/Redondeo.h"
#include "shell/RejillaCatalogo.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

TFrmMonederoElectronico::TFrmMonederoElectronico(TContexto& p) : TFrmModulo(p) {
    setObjectName(QStringLiteral("FrmMonederoElectronico"));
    setWindowTitle(QStringLiteral("Configuración Monedero Electrónico"));
    setMinimumSize(760, 520);
    auto* lay = new QVBoxLayout(this);
    TSActivado = Nombrado<QCheckBox>("TSActivado", this, QStringLiteral("Activar Monedero Electrónico"));
    lay->addWidget(TSActivado);
    // The three buttons below are children of this group too, so disabling it also blocks
    // accepting, cancelling and resetting. The families grid lies outside and stays editable with
    // the wallet switched off.
    PanelConfiguracion = Nombrado<QGroupBox>("PanelConfiguracion", this);
    auto* form = new QFormLayout(PanelConfiguracion);
    TxtLonCod = Nombrado<QLineEdit>("TxtLonCod", PanelConfiguracion);
    TxtLonIde = Nombrado<QLineEdit>("TxtLonIde", PanelConfiguracion);
    TxtPosIde = Nombrado<QLineEdit>("TxtPosIde", PanelConfiguracion);
    TxtIde = Nombrado<QLineEdit>("TxtIde", PanelConfiguracion);
    form->addRow(QStringLiteral("Longitud Código:"), TxtLonCod);
    form->addRow(QStringLiteral("Longitud Identificador:"), TxtLonIde);
    form->addRow(QStringLiteral("Posición Identificador:"), TxtPosIde);
    form->addRow(QStringLiteral("Identificador:"), TxtIde);
    auto* botones = new QHBoxLayout;
    AcAceptar = BotonSinDefecto("AcAceptar", QStringLiteral("Aceptar"), PanelConfiguracion);
    AcCancelar = BotonSinDefecto("AcCancelar", QStringLiteral("Cancelar"), PanelConfiguracion);
    AcResetear =
        BotonSinDefecto("AcResetear", QStringLiteral("Resetear TODOS LOS MONEDEROS"), PanelConfiguracion);
    botones->addWidget(AcAceptar);
    botones->addWidget(AcCancelar);
    botones->addWidget(AcResetear);
    form->addRow(botones);
    lay->addWidget(PanelConfiguracion);

    auto* familias = new QGroupBox(QStringLiteral("Porcentaje de Puntos por Familia"), this);
    auto* lf = new QVBoxLayout(familias);
    // The family's name fills what the percentage leaves, so the list never scrolls sideways.
    DBGrid1 = Nombrado<TRejillaCatalogo>(
        "DBGrid1", familias,
        QList<TColumnaCatalogo>{
            {QStringLiteral("Nombre"), QStringLiteral("Familia"), 0, 50},
            {QStringLiteral("PorcentajeMonedero"), QStringLiteral("Porcentaje"), 100, 20}},
        [&p](const QVariantMap& fila) -> qint64 {
            // A row with no id gives 0 here and is refused, so this grid cannot create families.
            // The id test comes first, so GuardarPorcentajeFamilia is not called with 0 or a
            // negative id. For example, id 7 with an accepted percentage returns 7, while an
            // absent id throws.
            const qint64 id = fila.value(QStringLiteral("id")).toLongLong();
            // Only the percentage is edited here: the families' names belong to their catalogue.
            if (id <= 0 || !ConfPequenas::GuardarPorcentajeFamilia(
                               p, int(id), fila.value(QStringLiteral("porcentajemonedero")).toString()))
                throw platform::db::DbError(QStringLiteral("Porcentaje no válido"));
            return id;
        });
    lf->addWidget(DBGrid1);
    lay->addWidget(familias, 1);

    auto* estadisticas = new QGroupBox(QStringLiteral("Estadísticas"), this);
    auto* le = new QHBoxLayout(estadisticas);
    // Both figures start blank; FormActivate fills them.
    Label7 = Etiqueta("Label7", {}, estadisticas);
    Label9 = Etiqueta("Label9", {}, estadisticas);
    le->addWidget(Label7);
    le->addWidget(new QLabel(QStringLiteral("Pesos en un total de:"), estadisticas));
    le->addWidget(Label9);
    le->addWidget(new QLabel(QStringLiteral("Monederos."), estadisticas));
    le->addStretch();
    lay->addWidget(estadisticas);

    // The clicked signal is sent for user clicks and not by setChecked, so setting the initial
    // state further down does not write the setting back.
    connect(TSActivado, &QCheckBox::clicked, this, &TFrmMonederoElectronico::TSActivadoClick);
    connect(AcAceptar, &QPushButton::clicked, this, &TFrmMonederoElectronico::AcAceptarExecute);
    connect(AcCancelar, &QPushButton::clicked, this, &TFrmMonederoElectronico::AcCancelarExecute);
    connect(AcResetear, &QPushButton::clicked, this, &TFrmMonederoElectronico::AcResetearExecute);

    // MonAct equal to 1 means active; with another value the box starts clear and the group
    // disabled.
    TSActivado->setChecked(p.MonAct == 1);
    PanelConfiguracion->setEnabled(p.MonAct == 1);
    ConMensajeDeError(
        [this] { DBGrid1->Cargar([this] { return ConfPequenas::FamiliasMonedero(principal); }); });
    // Cancelling means reloading the fields from the context, which is also what the first fill
    // needs.
    AcCancelarExecute();
    Mostrar(false);
}

// Reads the total and the wallet count together and sets both labels after the read has succeeded,
// so a thrown error leaves the earlier figures on screen.
void TFrmMonederoElectronico::FormActivate() {
    ConMensajeDeError([this] {
        const ConfPequenas::TEstadisticaMonedero e = ConfPequenas::EstadisticaMonedero(principal);
        Label7->setText(TextoMoneda(e.Total));
        Label9->setText(QString::number(e.Conteo));
    });
}

void TFrmMonederoElectronico::TSActivadoClick(bool activo) {
    PanelConfiguracion->setEnabled(activo);
    ConMensajeDeError([&] { ConfPequenas::ActivarMonedero(principal, activo); });
}

// The success message depends on GuardarMonedero returning true. The flag starts false, so an
// exception inside the lambda cannot reach that message either. The four texts are passed in the
// order code length, identifier length, identifier position, identifier; swapping two would still
// compile, since they are all strings.
void TFrmMonederoElectronico::AcAceptarExecute() {
    bool guardado = false;
    ConMensajeDeError([&] {
        guardado = ConfPequenas::GuardarMonedero(
            principal, {TxtLonCod->text(), TxtLonIde->text(), TxtPosIde->text(), TxtIde->text()});
    });
    if (!guardado) {
        platform::ui::dialogs().message(
            QStringLiteral("Las longitudes y la posición deben ser números enteros."),
            platform::ui::Icon::Error);
        return;
    }
    platform::ui::dialogs().message(QStringLiteral("Datos Guardados!"));
}

// Discards what was typed by copying the context's values over the four boxes; nothing is written
// to the database.
void TFrmMonederoElectronico::AcCancelarExecute() {
    const ConfPequenas::TMonedero m = ConfPequenas::TMonedero::DeContexto(principal);
    TxtLonCod->setText(m.LonCod);
    TxtLonIde->setText(m.LonIde);
    TxtPosIde->setText(m.PosIde);
    TxtIde->setText(m.Ide);
}

// The questions are joined with ||, so the first refusal ends the method and the later ones are
// not asked. Nothing is touched until all three have been accepted.
void TFrmMonederoElectronico::AcResetearExecute() {
    auto& d = platform::ui::dialogs();
    if (!d.ask(QStringLiteral(
            "ATENCION!! ES ALTAMENTE RECOMENDABLE QUE ANTES DE REALIZAR ESTA ACCION RESPALDE SU "
            "BASE DE DATOS!!")) ||
        !d.ask(QStringLiteral("En verdad deseas resetear todos los monederos??")) ||
        !d.ask(QStringLiteral("SEGUNDA CONFIRMACION!! EN VERDAD DESEAS RESETEAR LOS MONEDEROS???")))
        return;
    try {
        ConfPequenas::ResetearMonederos(principal, platform::Clock::now());
    } catch (const ReinicioDatos::TRespaldoFallido& e) {
        // A failed backup is logged with its technical text, while the user sees the separate text
        // from Mensaje.
        platform::logWarning(QStringLiteral("FrmMonederoElectronico"), QString::fromUtf8(e.what()));
        d.message(e.Mensaje(), platform::ui::Icon::Error);
        return;
    } catch (const platform::db::DbError& e) {
        d.message(e.message(), platform::ui::Icon::Error);
        return;
    }
    // Both failure paths have returned by now, so the totals are read again after a completed
    // reset and before the user is told about it.
    FormActivate();
    d.message(QStringLiteral("Se han reseteado todos los monederos!!!"));
}

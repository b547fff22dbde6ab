/*
 * Shows a modal dialog that prints labels for one product, given in Producto and Cantidad. A click
 * writes a single label row, loads it into the report's dataset, prepares the sheet and sends it
 * to the chosen printer as many times as needed.
 */
#include "reports/EtiquetasRapidas.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/Controles.h"
#include "shell/Impresion.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QPointer<TFrmEtiquetasRapidas> FrmEtiquetasRapidas;

// The run key is made once and kept for the dialog's life, so each click replaces whatever an
// earlier one left under it.
TFrmEtiquetasRapidas::TFrmEtiquetasRapidas(TContexto& principal, QWidget* parent)
    : QDialog(parent), TEleccionEtiqueta(this), principal_(principal), corrida_(NuevaCorrida()) {
    setObjectName(QStringLiteral("FrmEtiquetasRapidas"));
    setWindowTitle(QStringLiteral("Etiquetas Rápidas"));
    setModal(true);
    BtnImprimir = Boton("BtnImprimir", QStringLiteral("Imprimir"), this);
    auto* l = new QVBoxLayout(this);
    l->addWidget(GrupoPrecio);
    l->addWidget(GrupoCodigo);
    l->addWidget(BtnImprimir);
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
}

// Reads the IVA rate at each call, so a print uses the current setting.
TOpcionesEtiquetas TFrmEtiquetasRapidas::Opciones() const {
    return TEleccionEtiqueta::Opciones(principal_.ConfIVA);
}

void TFrmEtiquetasRapidas::BtnImprimirClick() {
    try {
        GenerarEtiquetaRapida(principal_, corrida_, Producto, Opciones());
        platform::report::Report r;
        r.data().setDataset(QStringLiteral("FDEtiquetas"), EtiquetasDeCorrida(principal_, corrida_));
        // The label row is needed only until the dataset is read, so it is removed before the
        // template and printer steps, and cancelling the printer choice leaves nothing behind.
        BorrarCorrida(principal_, corrida_);
        r.setTemplatePath(TImpresion(principal_).RutaPlantilla(QStringLiteral("EtiquetasCB")));
        const platform::report::PreparedReport hoja = r.prepare(platform::Clock::now());
        auto& salida = platform::report::reportOutput();
        const QString impresora =
            platform::ui::dialogs().choosePrinter(QStringLiteral("Imprimir"), salida.printerNames(), {});
        // An empty name means no printer was chosen: nothing is printed, yet the dialog still
        // closes through accept().
        if (!impresora.isEmpty()) {
            // No stock still prints the one label asked for.
            for (int i = 0; i < std::max(1, Cantidad); ++i)
                salida.print(hoja, impresora);
        }
    } catch (const platform::db::DbError& e) {
        // Returning here skips accept(), so the dialog stays open with its choices and the user
        // can try again.
        platform::logWarning(windowTitle(), e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
        return;
    } catch (const platform::report::ReportError& e) {
        platform::logWarning(windowTitle(), e.message());
        platform::ui::dialogs().message(e.message(), platform::ui::Icon::Error);
        return;
    }
    accept();
}

#include "invoicing/FacElectronica.h"
#include "invoicing/FrmFacturacion.h"
#include "invoicing/FrmTimbrado.h"
#include "invoicing/TimbradoFel.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

void TFrmFacturacion::TimbradoFel() {
    if (EmiteFactura(Solicitud(), Version32()) && !DesdeFacAutomatica)
        LimpiaOpciones();
}

void TFrmFacturacion::FacElectronica() {
    auto& d = platform::ui::dialogs();
    const TFacturando facturando(*this);
    TFacElectronica fac(principal, FrmTimbrado.data());
    if (FrmTimbrado)
        fac.ArchivoCA = FrmTimbrado->ArchivoCA;
    TResultadoRemota r = fac.Generar(Solicitud(), FechaFac->date());
    if (r.Fin == TFinEmision::SinEmitir) {
        d.message(r.Mensaje, platform::ui::Icon::Error);
        // A refusal leaves the window ready for the next invoice; a failure to reach the service
        // keeps the options chosen for another try.
        if (r.Rechazada)
            limpiarOpciones();
        return;
    }
    while (r.Fin == TFinEmision::Incompleta) {
        if (!d.ask(r.Mensaje + QStringLiteral("\n¿Deseas reintentar guardarla?")) || fac.Completar(r))
            break;
    }
    if (r.Fin != TFinEmision::Emitida)
        return;
    // The provider mails it, once it is stored here.
    const TClienteFactura cliente = QClientes.value_or(TClienteFactura{});
    for (const QString& m : fac.EnviarCorreos(r.UUID, {cliente.Correo, cliente.Correo2}))
        d.message(m);
    if (!r.Aviso.isEmpty())
        d.message(r.Aviso, platform::ui::Icon::Warning);
    Facturando = false;
    try {
        imprimir(r);
    } catch (const std::exception& e) {
        d.message(QString::fromUtf8(e.what()), platform::ui::Icon::Error);
    }
    limpiarOpciones();
}

/*
 * Feeds the lines of a text file one after another through the capture object's ProcesarCodigo,
 * with the screen's current price level and warehouse. The ticket is copied before the first line;
 * the first failure ends the loop and puts that copy back. The screen is then refreshed from
 * whichever ticket remains, and an error message comes last.
 */
#include "sales/ArchivoTextoVentas.h"

#include "platform/core/Log.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PendingEvents.h"
#include "sales/CapturaVenta.h"
#include "sales/FrmVentas.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QProgressBar>
#include <algorithm>

using platform::db::DbError;
using platform::ui::dialogs;

TArchivoTextoVentas::TArchivoTextoVentas(TFrmVentas& ventas) : v_(ventas) {}

void TArchivoTextoVentas::AcArchivoDeTextoExecute() {
    const QString archivo =
        dialogs().openFile(QStringLiteral("Archivo de Texto"), QString(), QStringLiteral("Texto (*.txt)"));
    if (!archivo.isEmpty())
        CargaArchivoDeTexto(archivo);
}

bool TArchivoTextoVentas::CargaArchivoDeTexto(const QString& archivo) {
    const QString kError =
        QStringLiteral("Hubo en error al momento de la carga, por favor verifica la estructura "
                       "de tu archivo de texto, gracias!");
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        dialogs().message(kError + u'\n' + f.errorString());
        return false;
    }
    // The whole file is checked before anything is added, and its lines go on the ticket all
    // or none.
    const TArchivoVenta leido = LeeArchivoVenta(f.readAll());
    if (!leido.error.isEmpty()) {
        dialogs().message(kError + u'\n' + leido.error);
        return false;
    }
    // ProcesarCodigo changes the ticket as it goes, so "all or none" rests on this copy being
    // taken before the loop.
    const TTicket antes = v_.Ticket;
    QString error;
    // The range follows the index set in the loop: five lines run from 0 to 4, and an empty file
    // still gets an upper end of 0.
    v_.Pb1->setRange(0, std::max<int>(0, static_cast<int>(leido.lineas.size()) - 1));
    v_.Pb1->setValue(0);
    v_.Pb1->show();
    for (size_t i = 0; i < leido.lineas.size() && error.isEmpty(); ++i) {
        const TLineaArchivo& l = leido.lineas[i];
        v_.captura_->CodArchivoTexto = true;
        // Set again for each line, because producto clears it once a code has got past the scale
        // branch.
        v_.captura_->ProdPorImportacion = true;
        TEntradaCodigo e;
        e.Codigo = l.codigo;
        e.Cantidad = l.cantidad;
        e.CantidadConfirmada = true;
        e.NivelPrecio = v_.CmbPrecio->currentIndex();
        e.Almacen = v_.AlmacenElegido();
        e.PagoVisible = v_.PagoVisible();
        try {
            const TResultadoCodigo r = v_.captura_->ProcesarCodigo(e);
            using A = TResultadoCodigo::Accion;
            // A code taken for something else, such as a note number between RR marks, fails the
            // import too; the general reason stands in when the result brings no message.
            if (r.accion != A::Linea && r.accion != A::Cliente && r.accion != A::Monedero)
                error = QStringLiteral("Línea %1 (%2): %3")
                            .arg(l.numero)
                            .arg(l.codigo,
                                 r.Mensaje.isEmpty() ? QStringLiteral("no se pudo agregar.") : r.Mensaje);
        } catch (const DbError& ex) {
            platform::logWarning(QStringLiteral("FrmVentas"),
                                 QStringLiteral("Carga de archivo de texto: %1").arg(ex.message()));
            error = QStringLiteral("Línea %1 (%2): %3").arg(l.numero).arg(l.codigo, ex.message());
        }
        v_.Pb1->setValue(static_cast<int>(i));
        platform::ui::processPendingEvents();
    }
    v_.Pb1->hide();
    // Put back before the refresh calls below, so that they draw the ticket as it was before the
    // import.
    if (!error.isEmpty())
        v_.Ticket = antes;
    v_.ticketCambiado();
    v_.muestraCliente();
    v_.muestraMonedero();
    v_.limpiaCodigo();
    if (!error.isEmpty()) {
        dialogs().message(kError + u'\n' + error);
        return false;
    }
    return true;
}

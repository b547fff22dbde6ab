#pragma once

#include "sales/DocumentoMostrador.h"
#include "sales/Ticket.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QDateTime;
class QToolBar;
class TFrmVentas;

// The quote windows as the sales screen opens them. They belong to a module above sales, whose
// quotes window (made once at start-up) points EnlaceCotizaciones at itself while it lives; with
// none, the screen's quote links stay disabled.
class TEnlaceCotizaciones {
public:
    // "Cotización": the quotes window over `ventas`, modal.
    virtual void MostrarCotizaciones(TFrmVentas& ventas) = 0;
    // "Seguimiento a Cotizaciones": a new follow-up window.
    virtual void AbrirSeguimiento() = 0;

protected:
    ~TEnlaceCotizaciones() = default;
};
extern TEnlaceCotizaciones* EnlaceCotizaciones;

// The sales screen's counter documents (layaway, delivery note, branch transfer, work orders)
// and its links to other modules' windows. The documents' rules live in their own classes; this
// gathers what the screen shows, hands it over and brings the screen back to capture. The screen
// owns it.
class TDocumentosVentas : public QObject {
    Q_OBJECT
public:
    explicit TDocumentosVentas(TFrmVentas& ventas);

    // The documents' and links' actions on the screen and its tool bar.
    void crearDocumentos(QToolBar* herramientas);
    // Their rights, on every activation of the screen.
    void permisosDocumentos();
    // The function keys of the documents and links; true when one was handled.
    bool teclaDocumento(int tecla);

    QAction* AcApartado = nullptr;
    QAction* AcRemision = nullptr;
    QAction* AcTraspaso = nullptr;
    QAction* AcAsignarOrdenDeTrabajo = nullptr;
    QAction* AcAbrirOrdenDeTrabajo = nullptr;
    // "Apartado" (F10 with the payment box open): a new layaway from the ticket and the payments,
    // or with ChkAgregar the ticket's lines added to an existing one.
    void AcApartadoExecute();
    void AgregarApartado();
    // "Remisión" (F9 with the payment box open): the ticket as a delivery note.
    void AcRemisionExecute();
    // Loads a delivery note into the ticket.
    void CargarRemision(int RemNo);
    // "Traspaso Sucursales" (F7): the ticket's goods to another branch.
    void AcTraspasoExecute();
    // Called by the work-order search: the ticket's lines become concepts of `Orden`, or the
    // finished order `Orden` is loaded onto the ticket to be charged.
    void AsignarOrdenDeTrabajo(int Orden);
    void CargarOrdenDeTrasbajo(int Orden);
    // Called by the quotes window: quote `Cot` of date `Fecha` on the empty ticket, its customer
    // (none leaves the screen's as it is) and its number and date kept for its next quote print.
    void CargarCotizacion(int Cot, const QDateTime& Fecha, const std::vector<TLineaCargada>& lineas,
                          const std::optional<TClienteTicket>& cliente);
    // A printed quote leaves the screen empty and ready for the next sale.
    void CotizacionImpresa() { terminarDocumento(); }
    // Written by the due-date dialog.
    QDate FechaVenTemp;
    bool FechaVenCancelar = false;
    // A delivery-note number handed over by CargarRemision for manual numbering.
    int TmpValorRem = 0;
    // The branch chosen for the transfer.
    int Sucursal = 0;
    QString SucursalSelNombre;
    bool SucursalSeleccionada = false;

    // ---- Links to other modules' windows, run through the main window's action of the same
    // module; a link whose window is not wired there stays disabled.
    QAction* AcVentas_Cancelaciones = nullptr;
    QAction* AcVentas_Corte = nullptr;
    QAction* AcVentas_RetirodeEfectivo = nullptr;
    QAction* AcVentas_Reimprimir = nullptr;
    QAction* AcVentas_Cotizacion = nullptr;
    QAction* AcVentas_SeguimientoCotizaciones = nullptr;
    QAction* AcVentas_Descuentos = nullptr;
    QAction* AcRecargasyServicios = nullptr;

private:
    // Shows the work-order search for this screen with caller code `ventana` (2 or 3).
    void buscarOrdenDeTrabajo(int ventana);
    // Back to capture after a document: the screen cleared and the payment box closed.
    void terminarDocumento();
    // The ticket replaced by stored lines, customer and salesperson (delivery note, work order).
    void cargarLineas(const std::vector<TLineaCargada>& lineas, const std::optional<TClienteTicket>& cliente);
    // The warehouse the ticket takes stock from: the chosen one while the switch is on.
    int almacenDocumento() const;

    TFrmVentas& v_;
    // The link actions and the main-window actions they run.
    std::vector<std::pair<QAction*, QString>> enlaces_;
};

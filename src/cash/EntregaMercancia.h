#pragma once

#include "platform/report/ReportData.h"
#include "shell/ListaIds.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TContexto;
class TModeloFilas;

// A sale line with goods still to hand over: its Tbl_App_Kardex Id, its name and the quantity
// pending (lowered while the user chooses what goes now).
struct TRenglonPendiente {
    int Id = 0;
    QString Nombre;
    double Pendiente = 0;
};

// A quantity of a sale line chosen to hand over now.
struct TRenglonEntrega {
    int Id = 0;
    QString Nombre;
    double Cantidad = 0;
};

// What a quantity chosen for a pending line did.
enum class TResultadoAgregar {
    Agregado,
    Ignorado, // no line there, or nothing to move
    Excede    // more than the line still has pending
};

// The delivery being prepared for one note: its pending lines and the goods chosen to go now.
// Choosing moves quantity from one list to the other; nothing of it reaches the database until
// it is delivered.
class TEntregaEnCurso {
public:
    void Cargar(int nota, std::vector<TRenglonPendiente> pendientes);
    // Drops both lists (the note stays the one loaded).
    void Vaciar();

    int Nota() const { return nota_; }
    const std::vector<TRenglonPendiente>& Pendientes() const { return pendientes_; }
    const std::vector<TRenglonEntrega>& Elegidos() const { return elegidos_; }

    // Moves `cantidad` of pending line `fila` to the goods to deliver; the same line may be
    // chosen again against what it has left.
    TResultadoAgregar Agregar(int fila, double cantidad);
    // Gives chosen row `fila` back to its pending line; false when there is no such row.
    bool BorrarLinea(int fila);

private:
    int nota_ = 0;
    std::vector<TRenglonPendiente> pendientes_;
    std::vector<TRenglonEntrega> elegidos_;
};

// What a delivery wrote: the voucher number, or why nothing was written.
struct TEntregaHecha {
    int Comprobante = 0;
    QString Mensaje;
    explicit operator bool() const { return Comprobante > 0; }
};

// Goods left pending on sale notes, handed over later with a numbered voucher: the lists of the
// delivery and history windows, the delivery itself and the voucher's printing.
class TEntregaMercancia {
public:
    explicit TEntregaMercancia(TContexto& ctx) : ctx_(ctx) {}

    // Quantities closer than this are the same: what the user types and what the database holds
    // went through binary fractions.
    static constexpr double kTolerancia = 1e-6;
    // What a delivery with nothing chosen is refused with.
    static QString MensajeSinProductos();

    // The notes with pending goods, one row per note: "note - latest date - largest total".
    TListaIds NotasPendientes() const;
    TListaIds NotaPendiente(int nota) const;
    // Those whose sale belongs to `cliente` (0: sales without a customer).
    TListaIds NotasPendientesDeCliente(int cliente) const;

    // The note's lines with something still pending, in their order.
    std::vector<TRenglonPendiente> Pendientes(int nota) const;
    // The note's lines with something already delivered: Id, Nombre, CantidadEntregada.
    void CargarEntregados(TModeloFilas& modelo, int nota) const;

    // Writes the voucher, lowers the pending quantities, adds the voucher's lines and moves the
    // stock, all in one transaction. Each line's pending quantity is checked again as it is
    // lowered, so goods another till delivered meanwhile are refused and nothing is written.
    TEntregaHecha Entregar(int nota, const std::vector<TRenglonEntrega>& renglones);

    // The vouchers of `nota`, else those of the last `dias` days, else all, newest first.
    void CargarComprobantes(TModeloFilas& modelo, std::optional<int> nota, std::optional<int> dias) const;
    // The lines of voucher `comprobante`.
    void CargarRenglones(TModeloFilas& modelo, int comprobante) const;
    int UltimoComprobante() const;

    // "DSComprobanteentrega" (the voucher's lines with their customer) and "FDDatosPrincipal".
    platform::report::ReportData DatosComprobante(int comprobante) const;
    // The voucher in the preview, from which it is printed.
    void ImprimirComprobante(int comprobante) const;
    // The working copy of the voucher's template.
    QString RutaPlantilla() const;

    // Test seam: told each step inside the delivery's transaction.
    std::function<void(const QString&)> AlMarcar;

private:
    TListaIds notas(const QString& sql, const platform::db::Params& params) const;
    void entregar(int nota, const std::vector<TRenglonEntrega>& renglones, TEntregaHecha& hecha);
    void marcar(const char* paso) const;
    TContexto& ctx_;
};

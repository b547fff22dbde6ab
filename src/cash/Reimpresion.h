#pragma once

#include "shell/ListaIds.h"

#include <QList>
#include <QString>
#include <optional>

class TContexto;
class TModeloFilas;

// Which sale notes the reprint list shows: the one with a number (whatever its date), else
// those whose extra text holds a text, else those of the last `Dias` days (0: all of them).
struct TFiltroNotas {
    std::optional<int> Nota;
    QString InfoExtra;
    int Dias = 1;
};

// The payment methods a note can be given after the fact, in the order of their tick boxes.
enum class TFormaReasignable {
    Efectivo,
    Transferencia,
    TarjetaCredito,
    TarjetaDebito,
    Cheque,
    TarjetaServicios
};

// A method's caption (box and list item) and its code as the note stores it.
QString TextoForma(TFormaReasignable f);
QString CodigoForma(TFormaReasignable f);

// A new payment method for a note: the methods in the order they were ticked, or "to be
// defined"; and the account text.
struct TReasignacionMetodo {
    QList<TFormaReasignable> Formas;
    bool PorDefinir = false;
    QString Cuenta;
};

// The text the note's `MetodoPago` takes: "99-Por definir", or the codes joined with ",".
QString MetodoPagoReasignado(const TReasignacionMetodo& r);

// The reprint window's lists, the reprint of each kind of document, and the corrections of a
// sale note. Lists read live and cancelled documents alike; each list row carries `Cancelada`
// (true for a cancelled document). Every correction is one transaction on cnn.
class TReimpresion {
public:
    explicit TReimpresion(TContexto& ctx) : ctx_(ctx) {}

    // Sale notes, newest first.
    void CargarNotas(TModeloFilas& m, const TFiltroNotas& f) const;
    // A note's lines with the product's codes.
    void CargarLineasNota(TModeloFilas& m, int nota) const;
    // Delivery notes: the one with a number, else those of the last `dias` days (0: all).
    void CargarRemisiones(TModeloFilas& m, std::optional<int> remision, int dias) const;
    void CargarLineasRemision(TModeloFilas& m, int remision) const;
    // Transfers to other branches: the one with a number, else all.
    void CargarTraspasos(TModeloFilas& m, std::optional<int> traspaso) const;
    void CargarLineasTraspaso(TModeloFilas& m, int traspaso) const;
    // Cash withdrawals with their user's and reason's names.
    void CargarRetiros(TModeloFilas& m) const;

    // Each document printed again with its kind's templates and settings. Template and printer
    // failures reach the caller as platform::report::ReportError.
    void ReimprimirNota(int nota) const;
    void ReimprimirRemision(int remision) const;
    void ReimprimirTraspaso(int traspaso) const;
    void ReimprimirRetiro(int retiro) const;

    // The salespeople in their table's order.
    TListaIds Vendedores() const;

    // Gives note `nota` (its credit rows and its lines) the customer and/or the salesperson
    // chosen, after asking; what is not chosen keeps the note's own. False when nothing was
    // written (not confirmed, nothing chosen, the note is gone or cancelled, or a failure the
    // user was told about).
    bool ReasignarClienteVendedor(int nota, std::optional<int> cliente, std::optional<int> vendedor);
    // Gives the note a new payment method and account, after asking. A cash note also has its
    // tenders set: the whole total goes to the first method's (nothing for "to be defined"); a
    // credit note keeps them. An invoice already stamped for the note keeps what it says.
    bool ReasignarMetodo(int nota, const TReasignacionMetodo& r);

private:
    TContexto& ctx_;
};

#pragma once

#include "platform/db/Connection.h"
#include "platform/report/ReportData.h"

#include <QSqlQuery>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TContexto;
class TReversoTarjeta;

// One return made while the cancellations window is open, for its list and receipt.
struct TDevolucion {
    int Producto = 0;
    QString Nombre;
    double Cantidad = 0;
    int Nota = 0;
    int IdInventario = 0; // its row of Tbl_App_KardexDevolucionesInv
    double Importe = 0;   // what the sale gave back: to the customer in cash, or off the credit
    bool Credito = false;
};

// What a whole-sale cancellation gives back: the cash the sale kept, to hand to the customer, and
// what came off the customer's credit.
struct TReembolso {
    double Efectivo = 0;
    double Credito = 0;
};

// Undoing sales: whole-sale cancellation, erasure, product returns and delivery-note
// cancellation. Every check and question comes first; then each action writes in one
// transaction on cnn, so a failure leaves the database as it was and is told to the user.
// Receipts print after the commit.
class TCancelaciones {
public:
    // `reverso`: the card terminal's reversal; without one, a sale paid through the terminal
    // cannot be cancelled (the reversal would be skipped and the customer keep the charge).
    explicit TCancelaciones(TContexto& ctx, TReversoTarjeta* reverso = nullptr)
        : ctx_(ctx), reverso_(reverso) {}

    // "Cancelar toda la venta": true when the sale was cancelled. `evo` receives the reversal
    // voucher (empty without one), `reembolso` what the sale gives back. The receipt is not
    // printed here: ImprimirCancelacion.
    bool CancelarVenta(int nota, const QString& motivo, QString* evo = nullptr,
                       TReembolso* reembolso = nullptr);
    // "Borrar Registro": removes the sale without a trace, after its question.
    bool BorrarVenta(int nota);
    // "Cancelar la Remisión".
    bool CancelarRemision(int id);
    // "Devolver el Producto": returns `cantidad` of the sale line `renglon`. What is left of the
    // line is charged again by the counter's routine; a discount line given back raises the credit.
    std::optional<TDevolucion> DevolverProducto(int renglon, double cantidad);

    // The cancellation receipt of note `nota`: "Fdata", "FdatosCancelaciones", variable "EVO".
    platform::report::ReportData DatosCancelacion(int nota, const QString& evo) const;
    // The receipt of several returns (their inventory-log Ids).
    platform::report::ReportData DatosDevoluciones(const std::vector<int>& idsInventario) const;
    // Printed or previewed as the cash-sale ticket's settings say; a format other than roll or
    // sheet outputs nothing.
    void ImprimirCancelacion(int nota, const QString& evo) const;
    void ImprimirDevoluciones(const std::vector<int>& idsInventario) const;

    // The receipt's data for the designer: the newest cancellation, or no rows when there is none.
    platform::report::ReportData DatosDiseno() const;

    // The window's lists, newest first; each row starts with its Id. With `id` only that
    // document; otherwise those of the last `dias` days (0: all). The sales carry their
    // settled-layaway flag in column kColumnaApartado.
    static constexpr int kColumnaApartado = 5;
    QSqlQuery Notas(std::optional<int> id, int dias) const;
    QSqlQuery Lineas(int nota) const;
    // A settled layaway is cancelled whole only.
    bool EsApartado(int nota) const;
    QSqlQuery Remisiones(std::optional<int> id, int dias) const;
    QSqlQuery Retiros() const;

    // Test seam: called with each step name inside the transactions; what it throws is
    // handled as a failure at that point.
    std::function<void(const QString& paso)> AlMarcar;

private:
    void marcar(const char* paso);
    // `datosEVO` is the card charge's data, archived as it was before its reversal was claimed.
    bool cancelarUnaVez(int nota, const QString& motivo, const QString& datosEVO, TReembolso& reembolso);
    bool recargaAplicada(int movimiento);
    // Whether a line of the sale holds a top-up that its provider applied.
    bool ventaConRecargaAplicada(const QVariantMap& nota);
    void imprimir(const platform::report::ReportData& d) const;
    TContexto& ctx_;
    TReversoTarjeta* reverso_;
};

// Why `q` of product `producto` cannot go back to the stock (`devuelta`: a return) or leave it in an
// exchange: it is held to what the counter sells, above zero once rounded to three decimals and in
// whole pieces of a product sold by the piece. Empty when it can; what moves then is `q` rounded to
// three decimals by RedondeaDigitos, as the counter sells it.
QString MotivoCantidadMovida(TContexto& ctx, int producto, double q, bool devuelta);

// Moves sale note `nota` (header and lines) into the cancellation archives and removes it, inside
// the caller's transaction. The archived header keeps who sold it and records who cancelled it.
void ArchivarYBorrarVenta(platform::db::Connection& cnn, int nota, int usuarioCancelacion,
                          const QString& motivo);

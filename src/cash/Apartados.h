#pragma once

#include "platform/db/Sql.h"
#include "platform/report/ReportData.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <functional>
#include <optional>

class TContexto;
class TModeloFilas;

// The tender of a payment taken in the layaway window.
enum class TMedioAbono { Efectivo, Debito, Credito, Transferencia, Monedero };

// A wallet read for a layaway: its card code and balance when read.
struct TMonederoLeido {
    QString Codigo;
    double Saldo = 0;
};

// The customer of a layaway, with the card code of his wallet.
struct TClienteApartado {
    int Id = 0;
    QString Nombre;
    QString Monedero;
};

// Which of the list's search boxes narrows it.
enum class TFiltroApartados { Ninguno, Apartado, Cliente, Vendedor };

// What a settlement made.
struct TLiquidacion {
    int Nota = 0;
    qint64 Pago = 0;
};

// Managing layaways after the counter made them: further payments, settlement into a sale,
// cancellation, line removal, payment cancellation and their printed documents. Each action
// is one transaction on cnn with its numbers from the atomic counters; refusals are told
// before anything is written, and receipts print after the commit.
class TApartados {
public:
    explicit TApartados(TContexto& ctx) : ctx_(ctx) {}

    // The list: layaways with `nomCliente` and `NomVendedor`, open ones only unless `pagados`.
    QList<QSqlRecord> Lista(TFiltroApartados filtro, const QString& texto, bool pagados) const;
    // The payments list, newest first, with `NomCliente`; narrowed by layaway or customer name.
    QList<QSqlRecord> ListaPagos(TFiltroApartados filtro, const QString& texto) const;

    // The lines of layaway `apartado` (Id, Codigo, Nombre, Cantidad, Precio), in their order.
    void CargarRenglones(TModeloFilas& modelo, int apartado) const;
    // The layaway's customer by the list's Cliente value; none for a null one or a customer that
    // no longer exists.
    std::optional<TClienteApartado> Cliente(const QVariant& cliente) const;

    // The wallet with card code `codigo`, when it exists.
    std::optional<TMonederoLeido> LeerMonedero(const QString& codigo) const;

    // A partial payment: answers the payment number, or nothing when it was refused or failed
    // (the user was told).
    std::optional<qint64> Abonar(int apartado, double cantidad, TMedioAbono medio,
                                 const std::optional<TMonederoLeido>& monedero);
    // Pays the remainder and turns the layaway into a sale note.
    std::optional<TLiquidacion> PagarTotalmente(int apartado, TMedioAbono medio,
                                                const std::optional<TMonederoLeido>& monedero);
    // Deletes an open layaway, giving its stock back when layaways take it.
    bool Cancelar(int apartado);
    // Removes line `renglon` (its Id) of an open layaway.
    bool EliminarRenglon(int apartado, int renglon);
    // Cancels a payment; a settling payment also cancels its sale and reopens the layaway.
    bool CancelarPago(qint64 pago);

    // "Fdata" of one payment's receipt and the other datasets of the layaway's templates.
    platform::report::ReportData DatosPago(qint64 pago) const;
    // The layaway document: its lines, and the amount in words of its total.
    platform::report::ReportData DatosApartado(int apartado) const;
    // Prints or previews with the layaway templates and settings; "nombrecliente" is
    // `clienteDirecto` when printing directly, `clientePrevia` in the preview.
    void ImprimirApartado(platform::report::ReportData datos, const QString& clienteDirecto,
                          const QString& clientePrevia) const;
    // Number + " - " + name of the layaway's (or payment's) customer, and the name alone.
    std::pair<QString, QString> TextosCliente(int cliente) const;

    // Test seam: told each step inside the transactions; what it throws fails the action there.
    std::function<void(const QString&)> AlMarcar;

private:
    void marcar(const char* paso) const;
    // The payment and the settlement as one document each; the layaway's row is read locked, so
    // a second till's payment waits for this one and decides on what it left.
    qint64 abonar(int apartado, double cantidad, TMedioAbono medio,
                  const std::optional<TMonederoLeido>& monedero);
    TLiquidacion pagarTotalmente(int apartado, TMedioAbono medio,
                                 const std::optional<TMonederoLeido>& monedero);
    // Puts the layaway's lines (or only line `renglon`) back into stock (+) or takes them out (−),
    // logging each move.
    void moverExistencias(int apartado, int almacen, double signo, bool logCompuestos, int renglon = 0);
    QString consultaLista(TFiltroApartados filtro, const QString& texto, bool pagados,
                          platform::db::Params& params) const;
    QString consultaPagos(TFiltroApartados filtro, const QString& texto, platform::db::Params& params) const;
    TContexto& ctx_;
};

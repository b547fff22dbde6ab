#pragma once

#include "platform/db/Sql.h"
#include "platform/report/ReportData.h"
#include "shell/ListaIds.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

class TContexto;

// How a customer pays a credit note, as the receipt and its movements record it.
enum class TFormaPagoCredito { Efectivo, TarjetaDebito, TarjetaCredito, Cheque, Transferencia };

// "01-Efectivo", "28-Tarjeta de débito"…
QString TextoFormaPago(TFormaPagoCredito forma);

// What the window sends along with a payment.
struct TDatosPagoCredito {
    double Cantidad = 0;
    QDateTime Fecha;
    TFormaPagoCredito Forma = TFormaPagoCredito::Efectivo;
    QString InfoExtra, CuentaOrdenante, RFCEmisorCuentaOrdenante, NombreBancoOrdenante, NoOperacion,
        Referencia;
    int CuentaBanco = 0; // the bank account that receives the money; 0 = not deposited
};

// A payment or undo the rules refuse; the text is the user's message and nothing was written.
class TRechazoCredito : public std::runtime_error {
public:
    explicit TRechazoCredito(const QString& mensaje)
        : std::runtime_error(mensaje.toStdString()), Mensaje(mensaje) {}
    QString Mensaje;
};

// The grid's filters.
enum TFiltroCredito { PorPagar = 1, Vencidos = 2, AlCorriente = 3, Pagados = 4 };

// One line of a payments text file: customer number, tab, date, tab, amount.
struct TLineaPagoTexto {
    QString Cliente;
    QDate Fecha;
    double Cantidad = 0;
};

// Reads one line with dates written in `formatoFecha` (the system's short date format). Nothing
// when a field is missing or does not convert, or when the amount is not above zero.
std::optional<TLineaPagoTexto> LeeLineaPagoTexto(const QString& linea, const QString& formatoFecha);

// What a payments text file did: the receipts written, in order, and the messages for the user.
// A malformed line (or one whose amount is not above zero) stops the import there; the lines
// before stay paid.
struct TResultadoImportacion {
    QList<int> Recibos;
    QStringList Mensajes;
    bool Detenida = false;
};

// The customer whose credit the window shows.
struct TClienteCredito {
    int Id = 0;
    QString Nombre;
    QString Direccion;
};

// Customer credit: the notes a sale on credit leaves, their payments (receipts with one movement
// per note paid, optionally deposited in a bank), the prompt-payment discount, the undo of a
// receipt and the data of the receipt, statement, payment history and note follow-up reports.
// Every write runs in one transaction on cnn; printing is the caller's, after it.
class TCredito {
public:
    explicit TCredito(TContexto& ctx) : ctx_(ctx) {}

    // The customer of that number, when there is one.
    std::optional<TClienteCredito> Cliente(qint64 id) const;
    // The bank accounts a payment can be deposited in, as "Banco-Cuenta", by bank.
    TListaIds CuentasBancos() const;

    // The grid's statement and parameters for filter `tipo`; `cliente` 0 means every customer.
    // Overdue is judged against `ahora`.
    static QString ConsultaNotas(int cliente, int tipo, platform::db::Params& params, const QDateTime& ahora);
    // The grid's rows of that statement.
    QList<QSqlRecord> Notas(int cliente, int tipo, const QDateTime& ahora) const;
    // Open balance of a customer (0: of everyone).
    double Adeudo(int cliente) const;
    // Open balance of the notes not yet due (`vencido` false) or overdue (true) at `ahora`.
    double Adeudo(int cliente, bool vencido, const QDateTime& ahora) const;
    // Sum of the balances of the notes `ids`.
    double SaldoNotas(const QList<int>& ids) const;
    // A note is overdue from the moment its due date passes.
    static bool Vencida(const QDateTime& vence, const QDateTime& ahora) {
        return vence.isValid() && vence < ahora;
    }

    // Pays `d.Cantidad` over the open notes of `cliente`, earliest due date first, or over the
    // notes `notas` only (in their number's order). Refused (TRechazoCredito) when the amount is
    // not above zero, the date is in the future, or the amount is above what those notes owe.
    // The receipt number.
    int Abonar(const TDatosPagoCredito& d, int cliente, const QList<int>& notas = {});
    // Pays the whole balance of note `credito` and records the payment form on its sale note.
    int PagarNota(const TDatosPagoCredito& d, int credito);

    // Pays each line of a text file by amount over its customer's open notes, with the form,
    // references and bank account of `base`. Each line is its own payment, committed before
    // `avance` is told how many lines are done.
    TResultadoImportacion ImportarPagos(const QStringList& lineas, const TDatosPagoCredito& base,
                                        const QString& formatoFecha,
                                        const std::function<void(int hechas)>& avance = {});

    // Why receipt `recibo` cannot be undone, or nothing when it can.
    std::optional<QString> ImpedimentoCancelar(int recibo) const;
    // Undoes the receipt: balances, statuses and settlement dates of its notes, its bank deposit;
    // deletes its movements and the receipt. Refused with the reason of ImpedimentoCancelar.
    void CancelarRecibo(int recibo);

    // Charges the note's sale lines again, through the counter's routine, at their prices less the
    // percentage of discount row `descuento` (none, or "Ninguno", is 0 % and changes nothing), and
    // lowers the note's amount and balance by the drop of the sale's total, measured in the terms
    // the credit was invoiced in; the balance never goes below zero,
    // and a balance brought to zero settles the note. The drop is recorded with its note and date
    // in Tbl_App_DescuentosCredito; nothing is ever added to what the customer owes.
    void Descuento(int credito, int descuento);

    // "FdSaldosCredito", "FDDatosNotas", "FdInfoNotas", "FDCantidadConLetra", "FDCliente",
    // "FDClientesCredito", "FDDatosEmpresa", "FDAdeudo", "FDAdeudoCorriente", "FDAdeudoVencido".
    platform::report::ReportData DatosRecibo(int recibo) const;
    // Prints or previews the receipt as the credit receipt's print settings say.
    void ImprimirRecibo(int recibo) const;
    // The statement's data: "FDEstadoDeCuenta" (notes with their lines), "FDNotasEstado" (the
    // notes), "FDClientesCredito", "FDAdeudo", "FDAdeudoCorriente", "FDAdeudoVencido".
    platform::report::ReportData DatosEstadoDeCuenta(int cliente) const;
    // "FDHistorialPagos" and "FDTotalPagos" of the days from `de` to `a`.
    platform::report::ReportData DatosHistorialPagos(int cliente, const QDate& de, const QDate& a) const;
    // The follow-up of sale note `documento`: the sale, then every payment made on it
    // (Fecha, Pago, NomUsuario, Efectivo, Tarjeta, Cheque…).
    QList<QSqlRecord> Seguimiento(int documento) const;
    // Every payment receipt, newest first, with its customer's name and number (NoCliente).
    QList<QSqlRecord> Recibos() const;

private:
    // The follow-up's statement, with the note in both :id1 and :id2.
    static QString ConsultaSeguimiento();
    struct Nota;
    int abonar(const TDatosPagoCredito& d, int cliente, const QList<int>& notas);
    int pagarNota(const TDatosPagoCredito& d, int credito);
    int aplicar(const TDatosPagoCredito& d, int cliente, const QList<Nota>& notas);
    // The customer's open, not yet due and overdue balances as of now.
    void adeudos(platform::report::ReportData& d, int cliente) const;
    TContexto& ctx_;
};

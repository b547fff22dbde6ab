#pragma once

#include "platform/db/Connection.h"
#include "platform/report/ReportData.h"
#include "sales/Ticket.h"
#include "shell/ListaIds.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class TContexto;
class TModeloFilas;

// The CFDI uses and tax regimes a customer can be given; the stored value is the whole text.
const QStringList& ListaUsoCFDI();
const QStringList& ListaRegimenFiscal();

// The customer columns the catalogue edits (every one but Id and Sincronizado).
const QStringList& ColumnasCliente();

// A wallet card code: the identifier `ide` at position `posIde` (from 1) behind a run of "1",
// then the counter's number padded with zeros, `lonCod` characters in all. A number with more
// digits than the room left keeps only its last digits.
QString CodigoMonedero(const QString& ide, int lonIde, int posIde, int lonCod, qint64 contador);

// The address line and the colonia-and-telephone line of a customer row, as the sales screen
// and the invoicing window show them.
QString DomicilioCliente(const QSqlRecord& c);
QString ColoniaTelefonoCliente(const QSqlRecord& c);
// The sale's customer from a customer row.
TClienteTicket ClienteDeTicket(const QSqlRecord& c);

// The discounts and the customer categories by name, as the lists that choose one show them.
TListaIds ListaDescuentos(TContexto& ctx);
TListaIds ListaCategoriasClientes(TContexto& ctx);

// A customer as the catalogue edits it: the values of ColumnasCliente() by name.
struct TCliente {
    qint64 Id = 0;
    QVariantMap Datos;
};

// The customer record and what hangs from it: wallets, opening balances, categories.
class TClientes {
public:
    explicit TClientes(TContexto& ctx) : ctx_(ctx) {}

    // A customer row with every column, or nothing.
    std::optional<QSqlRecord> Leer(qint64 id);
    // Every customer's row with every column, by Id, as the catalogue pages through them.
    void CargarCatalogo(TModeloFilas& modelo);
    // The customer's notes from `desde` to `hasta`, newest first, with the salesperson's name
    // (NomVendedor) and "Crédito" or "Contado" (TipoVenta); gives their total.
    double CargarHistorial(qint64 cliente, const QDateTime& desde, const QDateTime& hasta,
                           TModeloFilas& notas);
    // The lines of note `nota` as the history shows them.
    void CargarLineasNota(const QVariant& nota, TModeloFilas& lineas);
    // The history's report: every line of the customer's notes from `desde` to `hasta` with its
    // note's columns and the customer's names ("DSReporteHistorial"), and the period as the
    // variable "rangofechas".
    platform::report::ReportData DatosReporteHistorial(qint64 cliente, const QDateTime& desde,
                                                       const QDateTime& hasta);

    // Stores a customer and marks it unsynchronised. A new one (`nuevo`) takes its number from the
    // customer counter inside the same transaction unless numbers are typed (ConfIdClientesManual
    // "1"), so a failed save gives no number away; with `idDado` a new one keeps c.Id whatever the
    // setting (imports number their rows). Gives the number stored. Refusals come back as
    // the message the user sees (nothing written); database errors throw DbError.
    struct Resultado {
        qint64 Id = 0;
        QString Rechazo; // empty when stored
    };
    Resultado Guardar(const TCliente& c, bool nuevo, bool idDado = false);

    // Why the customer may not be deleted (open credit, layaways, notes), or nothing.
    std::optional<QString> MotivoNoBorrar(qint64 id);
    // Deletes the customer with its extra data in one transaction; refuses (the reason, nothing
    // written) when MotivoNoBorrar has one.
    std::optional<QString> Borrar(qint64 id);

    // Gives the customer a new wallet card from the wallet counter and the wallet settings, in
    // one transaction. The code stored.
    QString AsignarMonedero(qint64 id);
    void RemoverMonedero(qint64 id);

    // An opening balance owed by the customer: checks the typed document (whole number) and
    // amount (positive) before any number is taken; then the credit row with its number from
    // counter 11. The refusal message, or nothing when stored.
    std::optional<QString> AgregarSaldoInicial(qint64 cliente, const QString& documento,
                                               const QString& cantidad, const QDateTime& fecha,
                                               const QDateTime& vencimiento);

    // A category: a new one (Id 0) takes its number from counter 6 in the same transaction.
    qint64 GuardarCategoria(qint64 id, const QString& nombre);
    void BorrarCategoria(qint64 id);
    // The statement the categories' catalogue grid edits the rows of (Id, Nombre by Id).
    static QString ConsultaCategorias();
    // The categories' rows by Id, as the categories grid shows them.
    static QList<QSqlRecord> Categorias(TContexto& ctx);

private:
    TContexto& ctx_;
};

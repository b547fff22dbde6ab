#pragma once

#include "platform/db/Sql.h"
#include "platform/report/ReportData.h"
#include "sales/DocumentoMostrador.h"
#include "sales/Ticket.h"

#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

class TContexto;

// A quote as the quotes window saves it: the sales screen's ticket under a name.
struct TDatosCotizacion {
    QString Nombre;
    int Cliente = 0;  // 0 = no customer
    int Vendedor = 0; // 0 = none chosen
    // Lines, total, IVA rate and the general discount given on the lines.
    TTicket Ticket;
};

// One row of the previous-quotes list.
struct TCotizacionListada {
    int Id = 0;
    QString Nombre;
    QDateTime Fecha;
    QString NomCliente; // empty without customer
    // "Id - Nombre - date time customer", as the list shows it.
    QString Texto() const;
};

// A stored quote brought back for the sales screen, its lines priced again at the screen's IVA.
struct TCotizacionAbierta {
    int Id = 0;
    QDateTime Fecha;
    std::optional<TClienteTicket> Cliente; // none when the quote has no customer
    std::vector<TLineaCargada> Lineas;
};

// What the quote print shows besides the screen's ticket.
struct TImpresionCotizacion {
    TTicket Ticket;
    // The quote number on every row: the one just saved, the one the sale was opened from, or 0.
    int Saldo = 0;
    // The opened quote's date; invalid for now.
    QDateTime Fecha;
    // The customer whose data the templates show; 0 = none.
    int Cliente = 0;
    // The salesperson's name as the save panel shows it.
    QString Vendedor;
};

// A follow-up comment of a quote.
struct TComentarioCot {
    int Id = 0;
    QDateTime Fecha;
    QString Usuario; // the author's name
    QString Comentario;
};

// A ticket that cannot be kept as a quote; what() is the cashier's message.
class TRechazoCotizacion : public std::runtime_error {
public:
    explicit TRechazoCotizacion(const QString& mensaje) : std::runtime_error(mensaje.toStdString()) {}
};

// The follow-up statuses in their list order; a new quote is "Activa".
const QStringList& StatusCotizacion();

// Quotes: priced lists of products kept under a name, to be printed now and charged later, and
// their follow-up (status and dated comments). A quote and its lines are written in one
// transaction on cnn with the number from counter 20; every value reaches SQL bound.
class TCotizacion {
public:
    explicit TCotizacion(TContexto& ctx) : ctx_(ctx) {}

    // Whether some quote already has exactly this name.
    bool Existe(const QString& Nombre) const;
    // Why the ticket cannot be kept as a quote: a top-up or a wallet deposit line, which only its
    // own window sends to the provider or credits, and a quote would bring back as a plain line.
    // Empty when it can.
    static QString MotivoNoCotizable(const TTicket& t);
    // Stores the quote and answers its number. With `reemplazar`, every quote of that name goes
    // first, lines included, in the same transaction: a failure leaves them and the counter as
    // they were. Raises DbError, and TRechazoCotizacion (nothing stored) for a ticket
    // MotivoNoCotizable refuses. Comments of replaced quotes stay.
    int Guardar(const TDatosCotizacion& datos, bool reemplazar);
    // The quotes dated within `dias` days back from now (all without), newest first.
    QList<TCotizacionListada> Lista(std::optional<int> dias) const;
    // Quote `Id` with its lines, in their order; nothing when it no longer exists.
    std::optional<TCotizacionAbierta> Abrir(int Id, double ivaConf) const;
    // Deletes the quote and its lines; its comments stay.
    void Borrar(int Id);

    // Writes the ticket's rows into the shared work table Tbl_Tmp_Ticket and answers what the
    // quote templates read: "FDDatosCot" and "Fdata" (those rows with the products' data), the
    // shop, "FDCliente", the amount in words and the variable "Usuario".
    platform::report::ReportData DatosImpresion(const TImpresionCotizacion& d);
    // Prints, previews or leaves out the quote by the workstation's quote settings. Template and
    // printer failures reach the caller as ReportError; database ones as DbError.
    void Imprimir(const TImpresionCotizacion& d);

    // ---- Follow-up.
    // The follow-up list (with NomVendedor and NomCliente), by name; only salesperson `vendedor`'s
    // quotes when given.
    QList<QSqlRecord> ListaSeguimiento(std::optional<int> vendedor) const;
    // The comments of a quote, newest first.
    QList<TComentarioCot> Comentarios(int cotizacion) const;
    void CambiarStatus(int cotizacion, const QString& Tipo);
    void AgregarComentario(int cotizacion, const QString& Comentario);
    void EditarComentario(int comentario, const QString& Comentario);
    void BorrarComentario(int comentario);

    // Test seam: told each step of the save's transaction ("Consecutivo", "Reemplazo",
    // "Cabecera", "Renglon", "Commit"); whatever it throws fails the save there.
    std::function<void(const QString&)> AlMarcar;

private:
    void marcar(const char* paso) const;
    QString consultaSeguimiento(std::optional<int> vendedor, platform::db::Params& params) const;
    TContexto& ctx_;
};

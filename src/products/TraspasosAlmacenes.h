#pragma once

#include "platform/report/ReportData.h"
#include "shell/Modulos.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TContexto;

// The voucher's template, in the system folder's "Reportes".
inline const QString kPlantillaTraspasoAlmacenes = QStringLiteral("TraspasoAlmacenes");

// One side of a transfer: the main stock (Almacen 0, "Principal") or another warehouse.
struct TLugarTraspaso {
    int Almacen = 0;
    QString Nombre;
};

// A product to move, as the transfer window holds it.
struct TRenglonTraspaso {
    int Producto = 0;
    QString Nombre;
    double Cantidad = 0;
};

// A product the code box found.
struct TProductoTraspaso {
    int Id = 0;
    QString Nombre;
};

struct TResultadoTraspaso {
    std::optional<int> Id;     // the stored transfer, none when no row could move
    QStringList SinExistencia; // names of the products skipped for lack of stock, in grid order
};

// Why a transfer is refused before anything is written; Ninguno when it may go ahead.
enum class TRechazoTraspaso { Ninguno, MismoAlmacen, SinOrigen, SinDestino };

// Moves stock between the main stock and the other warehouses of this branch, records each
// transfer (Tbl_App_SaldosTraspasosAlmacenes and its lines) and cancels them. Rights to take
// stock out of or put it into a warehouse follow its position among the warehouses by name.
class TTraspasosAlmacenes {
public:
    explicit TTraspasosAlmacenes(TContexto& ctx) : ctx_(ctx) {}

    static const QString kPrincipal; // "Principal"

    // By Id, barcode or supplier code, as typed; nothing for an empty code or no product.
    std::optional<TProductoTraspaso> BuscarProducto(const QString& codigo) const;

    // 1-based position of the warehouse among them ordered by name; 0 when it is not there.
    int Posicion(int almacen) const;
    // The right to take stock out of / put stock into the warehouse at `posicion` (0 = the main
    // stock); none past the 20th, which nobody restricts.
    static std::optional<TModulo> DerechoSalida(int posicion);
    static std::optional<TModulo> DerechoEntrada(int posicion);
    // Whether the user may take stock out of / put stock into the warehouse (0 = main stock).
    bool PuedeSacar(int almacen) const;
    bool PuedeMeter(int almacen) const;

    // The choice of origin and destination; `origen`/`destino` are none when not chosen.
    static TRechazoTraspaso Revisar(const std::optional<TLugarTraspaso>& origen,
                                    const std::optional<TLugarTraspaso>& destino);
    static QString Mensaje(TRechazoTraspaso r);

    // One transaction: the number from counter 27, the header, and for each row with enough
    // stock at the origin (read afresh, after the rows are locked) its two movements and its line.
    // When no row can move, nothing is kept and the number stays unused. Raises DbError.
    TResultadoTraspaso Traspasar(const TLugarTraspaso& origen, const TLugarTraspaso& destino,
                                 const std::vector<TRenglonTraspaso>& renglones);

    // Whether the user may cancel the stored transfer whose header is `cabecera`: right 379 for
    // the main stock on either side, the taking-out right of each warehouse side.
    bool PuedeCancelar(const QSqlRecord& cabecera) const;
    // Puts the stock back and deletes the transfer, in one transaction; false when another
    // workstation cancelled it first. Raises DbError.
    bool Cancelar(int id);

    // Rows of the history window: the transfers, and the lines of transfer `saldo`.
    static QList<QSqlRecord> FilasHistorial(TContexto& ctx);
    static QList<QSqlRecord> FilasRenglones(TContexto& ctx, const QVariant& saldo);

    // The voucher's data: "Fdatatrasalm" (its lines with their header) and "FDDatosPrincipal".
    platform::report::ReportData DatosVale(int id) const;
    // The newest transfer's, for the template designer.
    platform::report::ReportData DatosUltimoVale() const;
    // Previews the voucher, whatever the print settings.
    void ImprimirVale(int id) const;

private:
    static QString ConsultaHistorial();
    static QString ConsultaRenglones(); // :saldo
    TContexto& ctx_;
};

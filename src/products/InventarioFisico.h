#pragma once

#include "platform/db/Connection.h"
#include "platform/report/ReportData.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class TContexto;

// The count's voucher template, in the system folder's "Reportes".
inline const QString kPlantillaInvFisico = QStringLiteral("ComInvFisico");
// The movement type of the adjustment rows a count writes.
inline const QString kTipoAjusteInvFisico = QStringLiteral("Ajuste por Inventario Físico");

// A product as the count reads it.
struct TProductoContado {
    int Id = 0;
    QString CodigoDeBarras, CodigoProveedor, Nombre;
    double Costo = 0;
    bool Compuesto = false;
};

// One counted product: what was counted against the stock the system held when the row was made.
struct TLineaInventario {
    int Id = 0;
    QString CBarras, CProveedor, Nombre;
    double Cantidad = 0;
    double Existencia = 0;
    double Costo = 0;
    QString Motivo;

    // Counted minus stock, to the four decimals stock is kept in, so a count that matches the
    // stock shows exactly 0 and never asks for a reason.
    double Diferencia() const;
    double Total() const { return Diferencia() * Costo; }
};

// A physical count of one warehouse (0 = the main stock) being taken: its lines, the lookups and
// stock readings that make them, the unfinished counts saved under a name, and the applying.
class TInventarioFisico {
public:
    explicit TInventarioFisico(TContexto& ctx);

    int Almacen = 0;
    // "Permitir Códigos Repetidos:": a product counted again adds to its row.
    bool PermitirRepetidos = false;
    std::vector<TLineaInventario> Lineas;

    // ---- Lookups.
    enum class TBusqueda { Hallado, NoExiste, Compuesto };
    struct TResultadoBusqueda {
        TBusqueda Resultado = TBusqueda::NoExiste;
        TProductoContado Producto;
    };
    // By Id, barcode or supplier code, then by extra barcode; composites are refused.
    TResultadoBusqueda Buscar(const QString& codigo) const;
    std::optional<TProductoContado> PorId(int id) const;
    // The product's stock in the counted warehouse (0 when it has no row there).
    double ExistenciaDe(int producto) const;

    // ---- Lines.
    enum class TAgregado { Nueva, Sumada, Repetida };
    // Adds a counted quantity: a new row with the stock read now, the quantity added to the
    // product's row when repeats are allowed, or nothing (Repetida) when they are not.
    TAgregado Agregar(const TProductoContado& p, double cantidad);
    int Buscada(int producto) const; // the product's row, or -1
    void Quitar(int fila);
    void Vaciar() { Lineas.clear(); }
    // The value of every difference.
    double Total() const;
    // Counted rows with a difference and no reason.
    bool FaltanMotivos() const;
    // Every product of the families not yet counted, composites aside, at a count of 0; how many.
    int AgregarFaltantes(const QList<int>& familias);

    // ---- Text import: code TAB quantity [TAB anything] per line. Each product not found or
    // composite is told through `avisar` and skipped; a repeated product (with repeats off) or a
    // quantity that is not a number of 0 or more stops the import there, told the same way, with
    // the rows added before kept. False when it stopped.
    bool Importar(const QStringList& lineas, const std::function<void(const QString&)>& avisar);

    // ---- Unfinished counts saved under a name (trimmed).
    static bool ExisteGuardado(TContexto& ctx, const QString& nombre);
    // Adds the rows to the saved count of that name in one transaction: a product already saved
    // there gets the counted quantity added.
    void Guardar(const QString& nombre) const;
    // Replaces the lines with those saved under the name, in the warehouse of its first row, with
    // the stock read now. False, with nothing changed, when no row has that name.
    bool Abrir(const QString& nombre);

    // ---- Applying. Header, lines and, with automatic adjustments, every difference moved into
    // the stock with its adjustment row, in one transaction written again whole when another
    // till's document meets it. The count's number, from counter 23. Throws DbError with nothing
    // written. `avance` runs after each line.
    int Aplicar(const std::function<void(int)>& avance = {}) const;

private:
    TContexto& ctx_;
    int aplicarUnaVez(const std::function<void(int)>& avance) const;
};

// The warehouse's name for a count's header: "Principal" for the main stock.
QString NombreAlmacenInvFisico(platform::db::Connection& cnn, int almacen);

// The reasons a difference may carry, by name.
QStringList MotivosInvFisico(TContexto& ctx);

// The history's rows: the counts newest first, and the lines of count `saldo`.
QList<QSqlRecord> FilasInventariosFisicos(TContexto& ctx);
QList<QSqlRecord> FilasLineasInvFisico(TContexto& ctx, int saldo);

// The voucher's data: dataset DSTicketInvFis, one row per line with its header.
platform::report::ReportData DatosComprobanteInvFisico(platform::db::Connection& cnn, int saldo);
// The newest count's, which the template's designer previews.
platform::report::ReportData DatosUltimoComprobanteInvFisico(TContexto& ctx);
// Shows a stored count's voucher in the preview. Template errors reach the caller as
// platform::report::ReportError.
void ImprimirComprobanteInvFisico(TContexto& ctx, int saldo);

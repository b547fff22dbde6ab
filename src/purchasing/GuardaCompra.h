#pragma once

#include "platform/db/Connection.h"
#include "purchasing/Compra.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TContexto;

// One lot and expiry date received for a product.
struct TLote {
    QString Lote;
    QDate Caducidad;
};

// What a purchase owes: a payable when bought on credit, else a cash expense.
struct TCargoCompra {
    int Compra = 0;
    int Proveedor = 0;
    QString NombreProveedor;
    int DiasCredito = 0;
    bool Credito = false;
    int Documento = 0;      // the payable's document (credit only)
    QString TextoDocumento; // as typed, for the expense's description
    QDateTime Fecha;
    double Total = 0; // the purchase total T
    double Iva = 0, Subtotal = 0;
    std::optional<int> Categoria;
};
// Writes the payable (TblCtrl_CuentasxPagar, number from counter 28) or the negative finance
// movement of a purchase inside the caller's transaction. Gives the payable's Id, or nothing for
// an expense. Throws DbError.
std::optional<int> RegistrarCargoCompra(platform::db::Connection& cnn, const TCargoCompra& c);

// The one check of a duplicate purchase: the supplier's document (and series, when `conSerie`)
// already stored. No supplier finds nothing.
bool ExisteCompra(platform::db::Connection& cnn, int proveedor, const QString& documento,
                  const QString& serie, bool conSerie);
bool ExisteCompra(TContexto& ctx, int proveedor, const QString& documento, const QString& serie,
                  bool conSerie);

// A selling price a purchase would change, as its line shows it (with taxes when the purchase
// shows prices so) and as the product stores it (before taxes, rounded as the product window rounds).
struct TCambioPrecio {
    int Producto = 0;
    QString Nombre;
    int Nivel = 1; // 1 to 5
    double AnteriorMostrado = 0, NuevoMostrado = 0;
    double Anterior = 0, Nuevo = 0;
};
// The price a line gives a level, to be stored; nothing when the line leaves that price as it is.
std::optional<double> PrecioNuevoCompra(const TCompra& c, const TLineaCompra& l, int nivel, double anterior);
// Every selling price the purchase would change, read against the products as stored now.
std::vector<TCambioPrecio> CambiosDePrecio(platform::db::Connection& cnn, const TCompra& c);

// What the save did.
struct TCompraGuardada {
    int Id = 0;
    double Total = 0;
    std::optional<int> Cuenta; // the payable, on credit
};

// What the window does around the save.
struct TAccionesCompra {
    // The lots of a line whose product has expiry control; none received stops the save.
    std::function<std::vector<TLote>(const TLineaCompra&)> CapturaLotes;
    // After the commit: the receipt.
    std::function<void(int compra)> ImprimirComprobante;
};

// Stores a purchase: every check and question first (lines, destination, duplicate, supplier,
// document, prices under the suggestion, the freight, the lots), then in one transaction the
// lots, the header, the lines with the new prices, costs and their history and the stock, and
// the payable or the expense. The receipt runs after the commit. Nothing when it stopped or failed
// (the user was told why).
class TGuardaCompra {
public:
    TGuardaCompra(TContexto& ctx, TAccionesCompra acciones = {});

    std::optional<TCompraGuardada> Guardar(const TCompra& compra);

    // Test seam: called with each step mark inside the transaction, and with "Commit" before it;
    // what it throws is handled as a failure at that point.
    std::function<void(const QString& marca)> AlMarcar;

private:
    struct Lotes {
        int producto;
        std::vector<TLote> lotes;
    };
    bool validar(const TCompra& c);
    // Nothing when the supplier's document was saved meanwhile at another till.
    std::optional<TCompraGuardada> escribir(const TCompra& c, double total, const std::vector<Lotes>& lotes);
    std::optional<TCompraGuardada> escribirUnaVez(const TCompra& c, double total,
                                                  const std::vector<Lotes>& lotes);
    void marcar(const char* marca);

    TContexto& ctx_;
    TAccionesCompra acciones_;
    bool cambiarPrecios_ = true; // the user may keep the selling prices as they are
};

#pragma once

#include <QString>
#include <functional>
#include <optional>

class TContexto;

// A product as the transfer shows it once looked up.
struct TLadoTraspaso {
    int Id = 0;
    QString Nombre;
};

// Turns stock of one product into stock of another, a closed box into loose units: a quantity
// leaves the origin's main stock and another, chosen freely, enters the destination's main stock.
// Each side leaves its adjustment row "Traspasos entre productos"; the transfer has no number and
// its two rows are not linked.
class TTraspasoProductos {
public:
    explicit TTraspasoProductos(TContexto& ctx) : ctx_(ctx) {}

    // One side: the product looked up (0 = none) and its quantity (0 = none or not a number).
    struct TLado {
        int Producto = 0;
        double Cantidad = 0;
    };
    struct TResultado {
        QString Rechazo;     // why nothing was written; empty when the transfer was made
        double ExOrigen = 0; // each product's stock over every warehouse afterwards
        double ExDestino = 0;
        bool Hecho() const { return Rechazo.isEmpty(); }
    };

    // The product an Id, a barcode or a supplier code names (the Id first); nothing for a blank
    // code or when none is found.
    std::optional<TLadoTraspaso> Buscar(const QString& codigo) const;

    // A typed quantity when it is a number above 0 once rounded to three decimals.
    static std::optional<double> Cantidad(const QString& texto);

    // What is missing on one side, or empty.
    static QString RechazoLado(const TLado& lado, bool esOrigen);
    // Why the two sides cannot be transferred, as far as the screen can tell, or empty.
    static QString Rechazo(const TLado& origen, const TLado& destino);

    // Checks both sides, then moves both stocks and writes both rows in one transaction, written
    // again whole when another till meets it on the same rows. A side whose product is gone or
    // holds no stock refuses the whole transfer. Raises DbError when the database fails; nothing
    // is kept then either.
    TResultado Traspasar(const TLado& origen, const TLado& destino);

    // Test seam: told each step ("Existencia", "Renglon") before it is written.
    std::function<void(const QString&)> AlMarcar;

private:
    void escribir(const TLado& origen, const TLado& destino, TResultado& r);
    TContexto& ctx_;
};

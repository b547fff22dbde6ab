#pragma once

#include "sales/Ticket.h"

#include <QString>
#include <functional>
#include <optional>

class TContexto;
enum class TModulo : int;

// A code typed or scanned at the counter, with the screen's choices at that moment.
struct TEntradaCodigo {
    QString Codigo;
    double Cantidad = 1;
    // The cashier confirmed the quantity (Enter in the quantity box, or "n*code").
    bool CantidadConfirmada = false;
    // Price level 0 to 4; -1 when none is chosen.
    int NivelPrecio = 0;
    // The warehouse the line takes stock from: 0 = main stock, -1 = switched on with none chosen.
    int Almacen = 0;
    // "Por Precio": the quantity typed is an amount of money.
    bool PorPrecio = false;
    // The payment box is open (a wallet card scanned then keeps the code box).
    bool PagoVisible = false;
};

// Where the cursor goes after a code.
enum class TFocoCodigo { Ninguno, Codigo, Cantidad, Precio, Almacen, Lineas };

// What the screen must do after a code: the ticket has already changed.
struct TResultadoCodigo {
    enum class Accion {
        Nada,     // refused, or waiting for the quantity
        Linea,    // a line was added or a quantity merged into one (Linea)
        Cliente,  // a customer card
        Monedero, // a wallet card
        Remision, // a delivery note to load (Remision)
    };
    Accion accion = Accion::Nada;
    int Linea = -1;
    bool Fusionada = false;
    // Shown to the cashier when not empty; an error icon for texts that are not numbers.
    QString Mensaje;
    bool MensajeError = false;
    TFocoCodigo Foco = TFocoCodigo::Ninguno;
    bool SeleccionarTexto = true;
    // The code box is emptied / the quantity box goes back to its default.
    bool LimpiarCodigo = false;
    bool ReiniciarCantidad = false;
    bool ApagarPorPrecio = false;
    int Remision = 0;
    // The line waits for its price (manual-price product), its wallet amount or a generic price.
    bool EditarPrecio = false, EditarAbono = false, EditarGenerico = false;
    // Graphic sales: the sub-products' family to show; 0 = none.
    int FamiliaSubProductos = 0;
    // The customer's discount entry to apply; 0 = none.
    int DescuentoCliente = 0;
    // The product's photo (Id and barcode) to show, or the default picture.
    std::optional<std::pair<QString, QString>> Foto;
    bool FotoPorDefecto = false;
};

// The code processing of the counter: routes a code to a weight label, a wallet or customer card,
// a delivery note, a wallet deposit, a generic line or a product, checks it, and builds or merges
// the line on the ticket. It asks nothing of the screen but the scale.
class TCapturaVenta {
public:
    TCapturaVenta(TContexto& ctx, TTicket& ticket);

    TResultadoCodigo ProcesarCodigo(const TEntradaCodigo& entrada);

    // Reads the scale; nothing when it failed (the cashier then types the weight).
    std::function<std::optional<double>()> LeerBascula;

    // ---- State that outlives one code.
    // The next code comes from the product search: looked up by Id.
    bool CodBusqueda = false;
    // Codes of a text-file import: no quantity is asked, a weighed product is not weighed.
    bool CodArchivoTexto = false, ProdPorImportacion = false;
    bool ErrorEnBascula = false;
    // The wallet of a customer card was already taken for this customer.
    bool selmon = false;
    bool Monederoscosto = false, genericosiva = false;

private:
    TResultadoCodigo procesar(TEntradaCodigo e);
    bool monedero(const QString& codigo, const TEntradaCodigo& e, TResultadoCodigo& r);
    bool tarjetaCliente(const QString& codigo, const TEntradaCodigo& e, TResultadoCodigo& r);
    void abonoMonedero(const QString& codigo, TResultadoCodigo& r);
    void lineaGenerica(const QString& codigo, const TEntradaCodigo& e, double qty, TResultadoCodigo& r);
    void producto(const QString& codigo, TEntradaCodigo e, double qty, TResultadoCodigo& r);
    bool hayExistencia(TProducto& p, double total, int almacen, TResultadoCodigo& r);
    // Refuse the code, with the quantity box's reason, when `cantidad` cannot be on a line
    // (MotivoCantidadVenta), or when the ticket would total what a sale may not (MotivoTotalVenta).
    bool cantidadRehusada(double cantidad, TResultadoCodigo& r);
    bool totalRehusado(double total, TResultadoCodigo& r);
    bool activado(TModulo modulo) const;
    int agregarEspecial(const QString& clave, const QString& nombre, double cantidad);

    TContexto& ctx_;
    TTicket& ticket_;
    bool EAN = false;
};

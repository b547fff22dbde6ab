#pragma once

#include "products/ColumnasProducto.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

class QSqlRecord;
#include <array>
#include <bitset>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TContexto;
namespace platform::db {
class DbError;
}

enum TTipoMovimiento { QVVenta, QVCompra, QVApartado, QVDevolucion };
enum TTipoModificacion { QVDisminucion, QVAumento };
// Held in an int: a number no kind has, cast from elsewhere, is then a defined value the search
// refuses and not undefined behaviour.
enum TTipoSeleccion : int {
    QVT_Id,
    QVT_CodigoDeBarras,
    QVT_CodigoDeProveedor,
    QVT_BusquedaIdPrioritario,
    QVT_BusquedaCodDeBarrasPrioritario,
    QVT_BusquedaCodProveedorPrioritario
};
enum TPerfilesDeCampos {
    QVP_GuardarVenta,
    QVP_AgregarProductoVenta,
    QVP_AvisosInventarios,
    QVP_GuardarTraspaso
};
enum TPrecios {
    QVPrecio_1,
    QVPrecio_2,
    QVPrecio_3,
    QVPrecio_4,
    QVPrecio_5,
    QVPrecio_6,
    QVPrecio_7,
    QVPrecio_8,
    QVPrecio_9,
    QVPrecio_10
};

// One computed document line.
struct TPartida {
    double Cantidad = 0;
    double DescuentoPorcentaje = 0;
    double DescuentoCantidad = 0;
    double Subtotal = 0;
    double IVAPorcentaje = 0;
    double IVACantidad = 0;
    double IEPSPorcentaje = 0;
    double IEPSCantidad = 0;
    double ISHPorcentaje = 0;
    double ISHCantidad = 0;
    double Total = 0;
    double PrecioBruto = 0;
    double PrecioNeto = 0;
};

// The codes a sales line may carry instead of a product Id ("0", "00", "00s", "000", "000s"):
// they are never looked up and never move stock.
bool EsCodigoGenerico(const QString& codigo);

// The product every document reads, prices, computes lines for and moves stock of. One object
// per product and operation; nothing stays open between calls.
class TProducto {
public:
    explicit TProducto(TContexto& ctx);

    // ---- Lookups: true when found (or for a generic code). Codes are always bound as text.
    bool SelProducto(const QString& CriterioDeSeleccion, TTipoSeleccion TipoSeleccion,
                     TPerfilesDeCampos PerfilCampos);
    bool SelProducto(const QString& CriterioDeSeleccion, TTipoSeleccion TipoSeleccion,
                     const QString& CamposAConsultar);
    bool SelProductoParaVenta(const QString& CriterioDeSeleccion, TTipoSeleccion TipoSeleccion,
                              TPerfilesDeCampos PerfilCampos = QVP_AgregarProductoVenta);
    // Always by Id, with everything the sale save reads of a line's product, so the save loads
    // each product once; a criterion that is not a number raises DbError.
    bool SelProductoParaGuardarVenta(const QString& CriterioDeSeleccion,
                                     TTipoSeleccion TipoSeleccion = QVT_Id,
                                     TPerfilesDeCampos PerfilCampos = QVP_GuardarVenta);
    // The same for every product of a document at once, in one statement: one object per Id,
    // loaded as SelProductoParaGuardarVenta would load it (not loaded when the Id is gone).
    static std::map<int, std::unique_ptr<TProducto>> CargarParaGuardarVenta(TContexto& ctx,
                                                                            const std::vector<int>& ids);

    // ---- Prices.
    double PrecioNeto(TPrecios PrecioBruto, double Descuento, double IVA) const;
    double PrecioNeto(double PrecioBruto, double Descuento, double IVA) const;
    double PrecioBruto(double PrecioNeto, double IVA) const;

    // ---- Line computation.
    TPartida CalcularPartida(double Cantidad, double APrecioBruto, double IVAPorcentaje,
                             double DescuentoPorcentaje);
    TPartida CalcularPartida(double Cantidad, TPrecios APrecioBruto, double IVAPorcentaje,
                             double DescuentoPorcentaje);
    // Computes as a stored line was charged: its IVA rate (0: none), its IEPS (a rate, or a quota
    // per unit when `TipoIEPS` is not 0) and its ISH rate take the catalogue's place, so a line
    // rewritten after the sale keeps its taxes even when the product changed or is gone since.
    void ImpuestosCobrados(double IVAPorcentaje, double IEPS, int TipoIEPS, double ISH);

    // ---- Stock.
    // Stock of one warehouse (0 = main stock).
    double Existencia(int Almacen);
    // Total over all warehouses.
    double Existencia();
    // Adds `Cantidad` (negative takes stock out) to a warehouse and returns the product's total
    // stock afterwards. Runs inside the caller's transaction on cnn (its own when there is none);
    // raises platform::db::DbError when a write fails, with nothing of this call kept.
    // A product that its lookup did not find moves nothing and answers 0.
    double ModExistencia(TTipoMovimiento TipoMovimiento, int IdAlmacen, double Cantidad, int Documento);
    // What ModExistencia moves for `Cantidad`: (product, quantity) rows in the order it moves
    // them (a composite's components, else the product itself), none for a product without
    // stock. Lets a document move the stock of all its lines at once (TLoteExistencias).
    std::optional<std::vector<std::pair<int, double>>> PorMover(double Cantidad);
    // Queues, for after the commit, the low-stock notice of a movement that left `Total`.
    void AvisarAlConfirmar(double Total, double Cantidad, int Documento, TTipoMovimiento TipoMovimiento);
    // Throws the stock failure as the cashier reads it, logged with the product and warehouse; a
    // value the storage holds outside its range is told as such, naming the product `Nombre`.
    [[noreturn]] static void FallaDeExistencias(int Producto, const QString& Nombre, int Almacen,
                                                const platform::db::DbError& e);
    // Records and, by the configured frequency, sends the low-stock notice of this product.
    void AvisosExistencia(double ExGeneral, TTipoModificacion TipoModificacion, int Documento,
                          TTipoMovimiento TipoMovimiento);
    // The start-of-day batch: every unsent row in one notice to every recipient.
    void AvisosExistencia();

    // ---- The record.
    int Id() const { return TP_Id; }
    QString Nombre() const { return TP_Nombre; }
    QString Descripcion() const { return TP_Descripcion; }
    double Costo() const { return TP_Costo; }
    double Precio(TPrecios nivel) const { return TP_Precio[nivel]; }
    double Precio1() const { return TP_Precio[0]; }
    double Precio2() const { return TP_Precio[1]; }
    double Precio3() const { return TP_Precio[2]; }
    double Precio4() const { return TP_Precio[3]; }
    double Precio5() const { return TP_Precio[4]; }
    double Precio6() const { return TP_Precio[5]; }
    double Precio7() const { return TP_Precio[6]; }
    double Precio8() const { return TP_Precio[7]; }
    double Precio9() const { return TP_Precio[8]; }
    double Precio10() const { return TP_Precio[9]; }
    int Proveedor() const { return TP_Proveedor; }
    QString CodigoDeBarras() const { return TP_CodigoDeBarras; }
    int Familia() const { return TP_Familia; }
    double Minimo() const { return TP_Minimo; }
    double Maximo() const { return TP_Maximo; }
    int Categoria() const { return TP_Categoria; }
    bool EsUnitario() const { return TP_EsUnitario; }
    bool EsFraccional() const { return TP_EsFraccional; }
    bool EsCompuesto() const { return TP_EsCompuesto; }
    bool EsInsumo() const { return TP_EsInsumo; }
    bool EsServicio() const { return TP_EsServicio; }
    int Unidad() const { return TP_Unidad; }
    int TiempoResurtido() const { return TP_TiempoResurtido; }
    bool Gravable() const { return TP_Gravable; }
    QString CodigoProveedor() const { return TP_CodigoProveedor; }
    int ComisionTipo() const { return TP_ComisionTipo; }
    double ComisionCant() const { return TP_ComisionCant; }
    bool Sellado() const { return TP_Sellado; }
    bool Pesado() const { return TP_Pesado; }
    double Monedero() const { return TP_Monedero; }
    int MonederoTipo() const { return TP_MonederoTipo; }
    double UnidadesPaquete() const { return TP_UnidadesPaquete; }
    bool Caducidad() const { return TP_Caducidad; }
    bool DatosExtras() const { return TP_DatosExtras; }
    // Margin of price level k (1 to 10).
    double PorcentajeGanancia(int k) const { return TP_PorcentajeGanancia.at(k - 1); }
    double PorcentajeGananciaP1() const { return TP_PorcentajeGanancia[0]; }
    double PorcentajeGananciaP2() const { return TP_PorcentajeGanancia[1]; }
    double PorcentajeGananciaP3() const { return TP_PorcentajeGanancia[2]; }
    double PorcentajeGananciaP4() const { return TP_PorcentajeGanancia[3]; }
    double PorcentajeGananciaP5() const { return TP_PorcentajeGanancia[4]; }
    double PorcentajeGananciaP6() const { return TP_PorcentajeGanancia[5]; }
    double PorcentajeGananciaP7() const { return TP_PorcentajeGanancia[6]; }
    double PorcentajeGananciaP8() const { return TP_PorcentajeGanancia[7]; }
    double PorcentajeGananciaP9() const { return TP_PorcentajeGanancia[8]; }
    double PorcentajeGananciaP10() const { return TP_PorcentajeGanancia[9]; }
    double IEPS() const { return TP_IEPS; }
    bool PrecioManual() const { return TP_PrecioManual; }
    bool Inactivo() const { return TP_Inactivo; }
    double ISH() const { return TP_ISH; }
    QString Marca() const { return TP_Marca; }
    // Wholesale switch and threshold of price level k (2 to 10).
    bool Mayoreo(int k) const { return TP_Mayoreo.at(k - 2); }
    double MayoreoCantidad(int k) const { return TP_MayoreoCantidad.at(k - 2); }
    bool MayoreoP2() const { return TP_Mayoreo[0]; }
    bool MayoreoP3() const { return TP_Mayoreo[1]; }
    bool MayoreoP4() const { return TP_Mayoreo[2]; }
    bool MayoreoP5() const { return TP_Mayoreo[3]; }
    bool MayoreoP6() const { return TP_Mayoreo[4]; }
    bool MayoreoP7() const { return TP_Mayoreo[5]; }
    bool MayoreoP8() const { return TP_Mayoreo[6]; }
    bool MayoreoP9() const { return TP_Mayoreo[7]; }
    bool MayoreoP10() const { return TP_Mayoreo[8]; }
    double MayoreoP2Cantidad() const { return TP_MayoreoCantidad[0]; }
    double MayoreoP3Cantidad() const { return TP_MayoreoCantidad[1]; }
    double MayoreoP4Cantidad() const { return TP_MayoreoCantidad[2]; }
    double MayoreoP5Cantidad() const { return TP_MayoreoCantidad[3]; }
    double MayoreoP6Cantidad() const { return TP_MayoreoCantidad[4]; }
    double MayoreoP7Cantidad() const { return TP_MayoreoCantidad[5]; }
    double MayoreoP8Cantidad() const { return TP_MayoreoCantidad[6]; }
    double MayoreoP9Cantidad() const { return TP_MayoreoCantidad[7]; }
    double MayoreoP10Cantidad() const { return TP_MayoreoCantidad[8]; }
    bool BasculaCompras() const { return TP_BasculaCompras; }
    bool Dolares() const { return TP_Dolares; }
    bool Fraccional() const { return TP_Fraccional; }
    bool TasaCero() const { return TP_TasaCero; }
    QString ClaveSAT() const { return TP_ClaveSAT; }
    bool BloquearDescuentos() const { return TP_BloquearDescuentos; }
    int TipoIEPS() const { return TP_TipoIEPS; }
    // The SAT unit key ("H87"); empty when the product has none.
    QString UnidadSAT() const { return TP_UnidadSAT; }

    // The product columns of ColumnasProducto.h, also named as members (TProducto::C_Precio1).
    using Columna = columnasProducto::Columna;
    using enum columnasProducto::Columna;
    // Whether the last lookups loaded that value.
    bool Cargado(Columna c) const { return cargados_.test(static_cast<size_t>(c)); }

private:
    using Columnas = std::vector<Columna>;
    enum class Generico { No, ConIVA, Menos1 };

    // Runs the statement over `columnas` with `condicion` and loads the row; false when none.
    bool consultar(const Columnas& columnas, const QString& condicion, const QVariantMap& params);
    void cargarFila(const Columnas& columnas, const QVariantList& fila);
    // The key conditions shared by SelProducto and SelProductoParaVenta.
    bool buscar(const QString& criterio, TTipoSeleccion tipo, const Columnas& columnas, bool soloActivos);
    // Product of an extra barcode, when the code is one.
    std::optional<int> productoDeCodigoExtra(const QString& codigo);
    void cargarGenerico(Generico g, bool gravableMenos1);
    void asignar(Columna c, const QVariant& v);
    void asignarTipo(int tipo);
    // Whether IVA keeps the rate passed for this product's SAT key.
    bool conEstimulo();
    double precioNivel(TPrecios nivel) const;
    // The unit price before taxes after the discount `d`.
    double precioDescontado(double b, double d, double v) const;
    // Moves one stock row and answers the product's stock over every warehouse.
    double moverUno(int producto, int almacen, double cantidad);

    TContexto& ctx_;
    std::bitset<C_Total> cargados_;
    bool TP_Activo = false;
    bool generico_ = false; // loaded from a generic code

    int TP_Id = 0;
    QString TP_Nombre, TP_Descripcion;
    double TP_Costo = 0;
    std::array<double, 10> TP_Precio{};
    int TP_Proveedor = 0;
    double TP_Existencia = 0;
    QString TP_CodigoDeBarras;
    int TP_Familia = 0;
    double TP_Minimo = 0, TP_Maximo = 0;
    int TP_Categoria = 0;
    bool TP_EsUnitario = false, TP_EsFraccional = false, TP_EsCompuesto = false, TP_EsInsumo = false,
         TP_EsServicio = false;
    int TP_Unidad = 0;
    int TP_TiempoResurtido = 0;
    bool TP_Gravable = false;
    QString TP_CodigoProveedor;
    int TP_ComisionTipo = 0;
    double TP_ComisionCant = 0;
    bool TP_Sellado = false, TP_Pesado = false;
    double TP_Monedero = 0;
    int TP_MonederoTipo = 0;
    double TP_UnidadesPaquete = 0;
    bool TP_Caducidad = false, TP_DatosExtras = false;
    std::array<double, 10> TP_PorcentajeGanancia{};
    double TP_IEPS = 0;
    bool TP_PrecioManual = false, TP_Inactivo = false;
    double TP_ISH = 0;
    QString TP_Marca;
    std::array<bool, 9> TP_Mayoreo{};
    std::array<double, 9> TP_MayoreoCantidad{};
    bool TP_BasculaCompras = false, TP_Dolares = false, TP_Fraccional = false, TP_TasaCero = false;
    QString TP_ClaveSAT;
    bool TP_BloquearDescuentos = false;
    int TP_TipoIEPS = 0;
    QString TP_UnidadSAT;

    // The last SAT key read and its stimulus flag, so re-pricing a line reads the catalogue once.
    std::optional<std::pair<QString, bool>> estimulo_;
};

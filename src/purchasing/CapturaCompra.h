#pragma once

#include "purchasing/Compra.h"
#include "purchasing/LectorXMLCompra.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

class QIODevice;

class TContexto;

// Decimals of a proposed unit cost: enough that its real cost rounds back to the stored one.
inline constexpr int DecimalesCostoPropuesto = 6;
// A proposed cost as its box shows it: four decimals, more when the cost has them.
QString TextoCostoPropuesto(double costo);

// A product found by the code typed in the purchase window, with what adding its lines needs.
struct TProductoHallado {
    int Id = 0;
    QString Nombre, CodigoDeBarras, CodigoProveedor;
    double Costo = 0;
    std::array<double, 5> Precios{};
    double UnidadesPaquete = 0;
    bool BasculaCompras = false;
    // Stock over the main stock and every warehouse ("Ex. Gral.").
    double ExistenciaGeneral = 0;
    TProductoCompra Datos;
    bool EsCompuesto() const { return Datos.TipoProducto == 3; }
    bool ConPaquetes() const { return UnidadesPaquete > 0; }
};

// One line of a text import: code, TAB, quantity and optionally TAB and cost.
struct TLineaTexto {
    QString Codigo;
    double Cantidad = 0;
    std::optional<double> Costo;
};
// A line of the text file; nothing when its structure is wrong or a figure is not a plain decimal
// number ("NaN", "-inf", "0x10", "1e3"), `motivo` then saying what is wrong.
std::optional<TLineaTexto> LeeLineaTexto(const QString& linea, QString* motivo = nullptr);

// How lines enter a purchase: the code lookup and the adding of a product (composites as their
// components, packages as units).
class TCapturaCompra {
public:
    TCapturaCompra(TContexto& ctx, TCompra& compra);

    // An active product by Id, barcode or supplier code, then by its extra barcodes.
    std::optional<TProductoHallado> Buscar(const QString& codigo);
    // The product by Id, active or not (for components and loaded captures).
    std::optional<TProductoHallado> Producto(int id);
    // The active product an invoice's concept names, by the chosen key alone.
    std::optional<TProductoHallado> BuscarConcepto(const QString& codigo, TCodigoXML como);
    // The stored cost without taxes, proposed as the unit cost.
    double CostoPropuesto(const TProductoHallado& p) const;
    // The proposed cost of one package.
    double CostoPaquete(const TProductoHallado& p) const;
    // Adds the product's lines for the typed quantity and cost; gives how many were added.
    int Agregar(const TProductoHallado& p, double cantidad, double costo, bool paquetes);

    // The line IVA rate of a SAT key: none (the purchase's rate) unless the key lacks the stimulus.
    std::optional<double> TasaClave(const QString& claveSAT);
    // The purchase's totals computed again with the shop's settings.
    void CalcTot();

private:
    double precioMostrado(double precio, const TProductoHallado& conImpuestos,
                          const TProductoCompra& tasa) const;

    TContexto& ctx_;
    TCompra& compra_;
    QHash<QString, bool> estimulos_;
};

// Why a concept of a supplier's invoice did not become a line.
enum class TMotivoConcepto {
    SinProducto, // no active product has its code under the chosen key
    Cantidad,    // its quantity is zero or not a number
    Error,       // the database refused a statement; `Detalle` says what
};
struct TConceptoNoAgregado {
    TConceptoXML Concepto;
    TMotivoConcepto Motivo = TMotivoConcepto::SinProducto;
    QString Detalle;
};
struct TImportacionXML {
    int Agregados = 0; // concepts that became lines (a composite is one concept)
    QList<TConceptoNoAgregado> NoAgregados;
};

// Adds the concepts of a supplier's invoice to the capture, each as "Agregar" adds a typed line
// in units: its product found by `como`, its quantity and unit cost as the file writes them, the
// totals computed after each one. `seguir`, asked before each concept with how many were done,
// stops the import when it answers false; the capture is not touched after that.
TImportacionXML AgregarConceptosXML(TCapturaCompra& captura, const TLecturaXML& factura, TCodigoXML como,
                                    const std::function<bool(int hechos)>& seguir = {});

// How a text import ended.
struct TImportacionTexto {
    int Agregadas = 0;              // lines of the file that became lines of the purchase
    bool EstructuraErronea = false; // it stopped at a line that is not code, quantity and cost
    int Linea = 0;                  // that line's number, from 1
    QString Motivo;                 // and what is wrong with it
};
// Hears (bytes read, bytes in all) while a text import reads its file.
using TAvanceTexto = std::function<void(qint64 leidos, qint64 total)>;

// Adds the lines of a text file (UTF-8; each line code TAB quantity, optionally TAB cost) to the
// capture as "Agregar" adds a typed line in units: the product found by its code, the quantity and
// the cost as their boxes would read them, the proposed cost when the file gives none or 0. A
// line whose code finds no product, or whose quantity, cost or total the boxes would refuse, is
// told through `aviso` and left out; a line of another structure stops the import there, the
// lines before it kept. Each code is looked up once, and the totals are computed once at the end:
// the time grows with the lines, not with their square.
TImportacionTexto ImportarTextoCompra(TCapturaCompra& captura, QIODevice& archivo,
                                      const std::function<void(const QString&)>& aviso,
                                      const TAvanceTexto& avance = {});

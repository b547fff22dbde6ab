#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QList>
#include <QStringList>
#include <array>
#include <functional>

// The product catalogue as printed (the families ticked, with the price levels and the cost
// asked for) and the whole product list for export, as a report or as the scales' text file.

struct TFiltroCatalogoProductos {
    enum class TOrden { Nombre, Id, CodigoDeBarras, CodigoProveedor };
    std::array<bool, 5> Precios{}; // the levels asked for; the others print 0.01
    bool Costo = false;
    bool SinIVA = false; // "NO Incluir IVA"
    TOrden Orden = TOrden::Nombre;
    QList<qint64> Familias; // never empty: the window asks for one first
    double IVA = 0;         // the IVA percentage of the shop
};

// FDProductos (every product but raw materials, of the families ticked, with precioreal …
// precioreal5 and costoreal), FDDatosEmpresa, and the variables Costo and Precio1 … Precio5
// (1 when asked for, 0 otherwise) that let the template hide the columns not asked for.
void DatosCatalogoProductos(TContexto& ctx, const TFiltroCatalogoProductos& f,
                            platform::report::ReportData& datos);

enum class TOrdenExportacion { Id, Nombre, Familia };

// DSProductos: every product, inactive ones and raw materials included, with NomFam, NomProv,
// GravSINO ("Si"/"No") and TipoprodSI ("U", "F", "C", or "I" for any other kind).
platform::report::Dataset ProductosExportacion(TContexto& ctx, TOrdenExportacion orden);

// The scales' lines of the products, in their order: a tab, "PLU", the Id twice, the barcode, the
// name, price 1 with IVA (every product, taxable or not, written as a plain number with "."),
// "1" and "10", separated by tabs. `avance` hears each product done.
QStringList LineasBascula(const platform::report::Dataset& productos, double iva,
                          const std::function<void(int hechos)>& avance = {});

// The scales' file: Windows-1252, every line ended by CR LF. Throws platform::report::ReportError
// when it cannot be written.
void EscribirArchivoBascula(const QString& ruta, const QStringList& lineas);

#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"
#include "shell/ListaIds.h"

#include <QDateTime>
#include <QList>
#include <optional>

// Stock on hand of the active products of the families ticked, in the main warehouse or in
// another one, and the products to restock with the quantity to buy.

struct TFiltroExistencias {
    enum class TOrden { Id, Nombre, CodigoParte };
    std::optional<qint64> Almacen; // none: the main warehouse (the product's Existencia)
    QString NombreAlmacen;         // as the list shows it; "Principal" for the main one
    bool PorProveedor = false;     // grouped by supplier instead of by family
    TOrden Orden = TOrden::Id;
    QList<qint64> Familias; // never empty: the window asks for one first
    bool Sin0 = false, SinNegativo = false, Solo0 = false, SoloNegativo = false;
    double IVA = 0; // the shop's IVA percentage: a taxable product's cost includes it
};

// FDInventarios (by family: every product and family column, famnom and SinIVA) or DSXProveedor
// (by supplier, with provnom), and the variable almacen. In another warehouse only the products
// with a stock row there are listed, with that stock as Existencia. Composite and inactive
// products never appear.
void DatosExistencias(TContexto& ctx, const TFiltroExistencias& f, platform::report::ReportData& datos);

// The families in the table's order, as the stock report lists them.
TListaIds FamiliasExistencias(TContexto& ctx);

struct TFiltroResurtido {
    bool PorProveedor = false; // the ids are suppliers' instead of families'
    QList<qint64> Ids;         // never empty: the window asks for one first
    bool BaseMinimo = false;   // suggest up to the minimum instead of the maximum
    bool Estadisticas = false; // units sold in the last 7, 30 and 90 days
    QDateTime Ahora;
};

// FDResurtido: the active products at or below their minimum whose maximum is above 0 (services
// and composite products left out), with CompraSug, nombreprov (the supplier's name, or the
// family's in the family view) and Ventas7d, Ventas30d, Ventas90d.
void DatosResurtido(TContexto& ctx, const TFiltroResurtido& f, platform::report::ReportData& datos);

#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"
#include "shell/ListaIds.h"

#include <QList>
#include <QStringList>
#include <optional>

// The customer catalogue by category, and the quotes of the statuses and salespeople chosen with
// their follow-up comments.

struct TFiltroCatClientes {
    QList<qint64> Categorias; // never empty: the window asks for one first
    bool PorId = false;       // order inside each category by Id instead of by name
};

// DSCatClientes: the customers of the categories ticked with their category (names both tables
// hold qualified: "A.Id", "A.Nombre", "B.Id", "B.Nombre"). Customers without a category never
// appear.
void DatosCatClientes(TContexto& ctx, const TFiltroCatClientes& f, platform::report::ReportData& datos);

// The customer categories by name.
TListaIds CategoriasCatClientes(TContexto& ctx);

struct TFiltroSeguimientoCot {
    QStringList Estados;                     // "Activa", "Postergada", "Aceptada", "Cancelada"; never empty
    std::optional<QList<qint64>> Vendedores; // none: every quote, with or without salesperson
};

// DSRepSeguimiento: one row per quote and comment (a quote without comments gives one row with
// empty comment columns), with NomVendedor, NomCliente and NomUsuario (who wrote the comment).
void DatosSeguimientoCot(TContexto& ctx, const TFiltroSeguimientoCot& f, platform::report::ReportData& datos);

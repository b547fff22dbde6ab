#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QDate>
#include <QStringList>

// Stock movements that are neither sales nor purchases, over a period: transfers between
// branches or between warehouses, physical counts (shrinkage), lots expiring, and adjustments
// totalled per product.

// DSTraspasos: the lines of the transfers between branches with their header (names both hold
// qualified as "A.x" and "B.x") and NomSucursal, the other branch.
void DatosTraspasosSucursales(TContexto& ctx, const QDate& desde, const QDate& hasta,
                              platform::report::ReportData& datos);

// DSTraspasosAlmacenes: the lines of the transfers between warehouses whose destination is one of
// `destinos` (warehouse names as the lines keep them, "Principal" for the main one; never
// empty), with NomUsuario, by destination.
void DatosTraspasosAlmacenes(TContexto& ctx, const QDate& desde, const QDate& hasta,
                             const QStringList& destinos, platform::report::ReportData& datos);

// FDMermas: the lines of the physical counts with their product and NomFamilia, by family.
void DatosMermas(TContexto& ctx, const QDate& desde, const QDate& hasta, platform::report::ReportData& datos);

// DSCaducidades: the lots whose expiry date falls in the period, with their product, NomFamilia
// and NomProveedor.
void DatosCaducidades(TContexto& ctx, const QDate& desde, const QDate& hasta,
                      platform::report::ReportData& datos);

// DSAjustes: one row per product and name adjusted in the period (NomFamilia2, Codigo, Nombre,
// TotalAjustes, PromedioCosto, TotalAjustadoDinero), and the variables Fecha1 and Fecha2.
void DatosAjustesPorFecha(TContexto& ctx, const QDate& desde, const QDate& hasta,
                          platform::report::ReportData& datos);

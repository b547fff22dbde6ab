#pragma once

#include "invoicing/EmisionFactura.h"

#include "platform/db/Sql.h"

#include <QString>
#include <vector>

class TContexto;

// Stores a stamped invoice: its totals and lines, the CFDI record with the stamp's values, the
// notes' link (folio, series and UUID), for a single credit sale not yet paid, the credit
// account set to the invoice total, and on each credit what it owed as invoiced. All in one
// transaction: a failure stores nothing.
// `timbrado` is the stamped document as the stamping service returned it.
// Without `conRegistroCFDI` the CFDI record is taken as already stored by GuardaRegistroCFDI.
void GuardaFactura(TContexto& ctx, const TFacturaConstruida& factura, const QString& timbrado,
                   bool conRegistroCFDI = true);

// The CFDI record alone (the stamped document and its stamp), stored at once: a stamped invoice
// is never lost when the rest of its records fail to store.
void GuardaRegistroCFDI(TContexto& ctx, const TFacturaConstruida& factura, const QString& timbrado);

struct TTimbreFiscal;

// The rows an invoice stores, by column name: its totals (one per note, or one for a global
// invoice) and its lines. The preview shows the same rows without storing them.
struct TFilasFactura {
    std::vector<platform::db::Params> Saldos, Lineas;
};
TFilasFactura FilasFactura(const TContexto& ctx, const TFacturaConstruida& factura);
// Writes the rows of invoice series `serie`, inside the caller's transaction. Each row names every
// column its table takes (those of FilasFactura) but the series. `previa`: into the preview's tables.
void InsertaFilasFactura(TContexto& ctx, const TFilasFactura& filas, const QString& serie,
                         bool previa = false);
// The rows of one invoice in `tabla` (Tbl_App_SaldosCFDI or Tbl_App_KardexCFDI, as `alias`), by the
// parameters of ParametrosSerieFolio: those of its series and folio, or, when no row carries that
// series, those of the folio stored before rows kept their series.
QString CondicionSerieFolio(const QString& tabla, const QString& alias);
platform::db::Params ParametrosSerieFolio(const QString& serie, const QString& folio);
// Fixes on the credit of each of `notas` what it owed as it was invoiced, inside the caller's
// transaction: the payment receipts go over the invoice from that amount.
void FijaCreditosFacturados(TContexto& ctx, const std::vector<TNotaFactura>& notas);
// A credit sale invoiced alone, nothing paid yet, inside the caller's transaction: its account
// takes invoice `uuid`'s `total` (its withholdings off), in 4.0 as in 3.2.
void CreditoAFactura(TContexto& ctx, const std::vector<TNotaFactura>& notas, double total,
                     const QString& uuid);
// Writes a CFDI record named by every column RegistroCFDI gives, inside the caller's
// transaction.
void InsertaRegistroCFDI(TContexto& ctx, const platform::db::Params& registro);
// The CFDI record of the invoice by column name; `timbre` empty and `timbrado` empty for a preview.
platform::db::Params RegistroCFDI(const TFacturaConstruida& factura, const TTimbreFiscal& timbre,
                                  const QString& timbrado);

#pragma once

#include "admin/ImportacionExcel.h"
#include "admin/LectorXls.h"

class TContexto;

// The products page of the spreadsheet import: rows of a sheet become products through the
// product catalogue's own save (stock adjustments and price history included), families and
// suppliers are found or added by name. A run is one transaction: a failure keeps nothing.
class TImportaProductos {
public:
    explicit TImportaProductos(TContexto& ctx) : ctx_(ctx) {}

    // The page's 33 selectors in page order.
    static const QList<TCampoImportacion>& Campos();
    // Why the chosen columns do not allow a run in `modo` (kColumnasObligatorias), or empty.
    static QString Rechazo(const TMapeoImportacion& mapeo, TModoImportacion modo);

    // Imports the sheet's rows. A column not chosen is never written to a stored product. After
    // the run, completed or not, the product counter is the highest product Id + 1.
    TResultadoImportaExcel Importar(const THojaXls& hoja, const TMapeoImportacion& mapeo,
                                    TModoImportacion modo, const TAvanceImportacion& avance = {});

private:
    TContexto& ctx_;
};

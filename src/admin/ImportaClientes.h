#pragma once

#include "admin/ImportacionExcel.h"
#include "admin/LectorXls.h"

class TContexto;

// The customers page of the spreadsheet import: rows of a sheet become customers through the
// customer catalogue's own save; categories, discounts and salespeople are found or added. A run
// is one transaction: a failure keeps nothing.
class TImportaClientes {
public:
    explicit TImportaClientes(TContexto& ctx) : ctx_(ctx) {}

    // The page's 24 selectors in page order.
    static const QList<TCampoImportacion>& Campos();
    // Why the chosen columns do not allow a run in `modo`, or empty.
    static QString Rechazo(const TMapeoImportacion& mapeo, TModoImportacion modo);

    // Imports the sheet's rows. After the run, completed or not, the customer counter is the
    // highest customer Id + 1.
    TResultadoImportaExcel Importar(const THojaXls& hoja, const TMapeoImportacion& mapeo,
                                    TModoImportacion modo, const TAvanceImportacion& avance = {});

private:
    TContexto& ctx_;
};

inline const QString kImportaClientesSinId = QStringLiteral(
    "Para la actualización de clientes, es indispensable el Id del cliente, por favor verífica los datos "
    "seleccionados, gracias!");

#pragma once

#include "admin/ImportacionExcel.h"
#include "admin/LectorXls.h"
#include "shell/FrmModulo.h"

class QTabWidget;
class TPaginaImportar;

// "Importar Datos desde Excel": a page for products and one for customers, each with its own
// workbook, sheet, column selectors and mode.
class TFrmImportar : public TFrmModulo {
    Q_OBJECT
public:
    explicit TFrmImportar(TContexto& principal);

    TPaginaImportar* Productos() const { return productos_; }
    TPaginaImportar* Clientes() const { return clientes_; }

private:
    QTabWidget* paginas_;
    TPaginaImportar* productos_;
    TPaginaImportar* clientes_;
};

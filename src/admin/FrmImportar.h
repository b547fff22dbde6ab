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

    // The two pages, for finding their controls.
    QWidget* Productos() const;
    QWidget* Clientes() const;

private:
    QTabWidget* paginas_;
    TPaginaImportar* productos_;
    TPaginaImportar* clientes_;
};

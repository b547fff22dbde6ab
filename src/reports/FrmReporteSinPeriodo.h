#pragma once

#include "reports/FrmReporte.h"
#include "reports/ListaMarcada.h"

class QGroupBox;

// A report window without a period (the catalogues, stock and quotes): no dates on its panel and
// no stored preset; it opens with the panel open and runs only when asked.
class TFrmReporteSinPeriodo : public TFrmReporte {
    Q_OBJECT
public:
    using TFrmReporte::TFrmReporte;

protected:
    // Hides the dates, names the preview, shows the window and opens the panel. Windows call it
    // last in their constructors.
    void IniciarSinPeriodo();
};

// A check list of the report that opens with nothing ticked, its "select all" box captioned
// `textoTodos`.
class TListaSinMarcar : public TListaMarcada {
    Q_OBJECT
public:
    TListaSinMarcar(const QString& titulo, const char* nombreLista, const char* nombreTodos,
                    const QString& textoTodos, const TListaIds& elementos, QWidget* parent);
};

// The controls of one choice (radio buttons exclude only each other) in a box of their own.
QGroupBox* GrupoParametros(const QString& titulo, const QList<QWidget*>& controles, QWidget* parent);

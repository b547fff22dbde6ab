#pragma once

#include "reports/FrmReporte.h"

#include <QDate>

// A report of the period alone: the family's calendars, one template and the plain function
// that fills it. Each such report is a small class that names both.
class TFrmRepDePeriodo : public TFrmReporte {
    Q_OBJECT
public:
    using TDatos = void (*)(TContexto& ctx, const QDate& desde, const QDate& hasta,
                            platform::report::ReportData& datos);
    TFrmRepDePeriodo(TContexto& ctx, TDescripcionReporte descripcion, TDatos datos);

protected:
    bool Preparar(platform::report::Report& reporte) override;

private:
    TDatos datos_;
};

#pragma once

#include "platform/report/ReportData.h"
#include "shell/Contexto.h"

#include <QDateTime>
#include <optional>

// The simplified cash cut: what was sold in a period and what came in, read only.
struct TFiltroCorteSimplificado {
    QDateTime Desde, Hasta;     // the calendars' values; the run uses whole days
    std::optional<int> Usuario; // none: every user
    QString NombreUsuario = QStringLiteral("Todos");
    bool OrdenarPorCantidad = true;
    bool ExcluirTotalesUsuario = false;
};

// FDCorteCajaSimplificado, DSTotalUsuarios, DSMETODOSPAGO and the variables Fecha and Usuario.
void DatosCorteCajaSimplificado(TContexto& ctx, const TFiltroCorteSimplificado& f,
                                platform::report::ReportData& datos);

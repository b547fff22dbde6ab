/*
 * Builds the quote follow-up report from ticked statuses and salespeople. Filtro() turns the boxes
 * into a list of status names and an optional list of salespeople, where an unset list and an
 * empty one mean different things. Preparar() relies on that difference to reject incomplete
 * choices before it loads data and sets the template.
 */
#include "reports/FrmRepSeguimientoCot.h"

#include "platform/ui/Dialogs.h"
#include "products/Vendedores.h"
#include "shell/Controles.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>

TDescripcionReporte TFrmRepSeguimientoCot::Descripcion() {
    return {QStringLiteral("Reporte de Seguimiento a Cotizaciones"),
            QStringLiteral("Reporte de Seguimiento a Cotizaciones"),
            QStringLiteral("Configuración Reporte Seguimiento Cotizaciones"),
            nullptr,
            TTipoReporte::Plantillas,
            {{QString(), QStringLiteral("SeguimientoCot")}}};
}

TFrmRepSeguimientoCot::TFrmRepSeguimientoCot(TContexto& ctx) : TFrmReporteSinPeriodo(ctx, Descripcion()) {
    ChkActivas = Nombrado<QCheckBox>("ChkActivas", SVParametros, QStringLiteral("Activas"));
    ChkPostergadas = Nombrado<QCheckBox>("ChkPostergadas", SVParametros, QStringLiteral("Postergadas"));
    ChkAceptadas = Nombrado<QCheckBox>("ChkAceptadas", SVParametros, QStringLiteral("Aceptadas"));
    ChkCanceladas = Nombrado<QCheckBox>("ChkCanceladas", SVParametros, QStringLiteral("Canceladas"));
    Parametros->addWidget(GrupoParametros(QStringLiteral("Cotizaciones"),
                                          {ChkActivas, ChkPostergadas, ChkAceptadas, ChkCanceladas},
                                          SVParametros));
    Vendedores = new TListaMarcada(QStringLiteral("Vendedores"), "LstVendedores", "ChkTodos",
                                   TVendedores::Lista(principal), SVParametros);
    // LstVendedores and ChkTodos are shortcuts to widgets inside the Vendedores control, not
    // separate ones, so Filtro() reads the same state the user sees there.
    LstVendedores = Vendedores->Lista;
    ChkTodos = Vendedores->Todos;
    Parametros->addWidget(Vendedores, 1);
    IniciarSinPeriodo();
}

TFiltroSeguimientoCot TFrmRepSeguimientoCot::Filtro() const {
    TFiltroSeguimientoCot f;
    // Each box is paired with the status text put in the filter. These texts are singular while
    // the captions are plural, so a caption can be reworded without changing the filter.
    const std::pair<QCheckBox*, const char*> estados[] = {{ChkActivas, "Activa"},
                                                          {ChkPostergadas, "Postergada"},
                                                          {ChkAceptadas, "Aceptada"},
                                                          {ChkCanceladas, "Cancelada"}};
    for (const auto& [caja, estado] : estados)
        if (caja->isChecked())
            f.Estados << QString::fromLatin1(estado);
    // With ChkTodos ticked, Vendedores stays unset. With it unticked, two ticked names give a list
    // of two, and no ticks give a list that is set but empty.
    if (!ChkTodos->isChecked())
        f.Vendedores = Vendedores->Marcados();
    return f;
}

bool TFrmRepSeguimientoCot::Preparar(platform::report::Report& reporte) {
    const TFiltroSeguimientoCot f = Filtro();
    // Statuses are checked first, so when both choices are missing the user sees only this
    // message.
    if (f.Estados.isEmpty()) {
        platform::ui::dialogs().message(QStringLiteral("Por favor selecciona una opción"));
        return false;
    }
    // Testing that the list is set comes first: an unset list means everyone and must pass, and
    // dereferencing it would be invalid. Only a set but empty list is refused.
    if (f.Vendedores && f.Vendedores->isEmpty()) {
        platform::ui::dialogs().message(
            QStringLiteral("Por favor selecciona los vendedores que deseas mostrar, gracias!"));
        return false;
    }
    DatosSeguimientoCot(principal, f, reporte.data());
    reporte.setTemplatePath(RutaPlantilla(QStringLiteral("SeguimientoCot")));
    return true;
}

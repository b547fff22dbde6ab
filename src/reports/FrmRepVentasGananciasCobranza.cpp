/*
 * Reports sales and profit against collections for the ticked salespeople over a date range. The
 * constructor adds the salespeople list to the base form, Filtro() joins its ticks with the two
 * calendar dates, and Preparar() stops with a message if nobody is ticked.
 */
#include "reports/FrmRepVentasGananciasCobranza.h"

#include "platform/ui/Dialogs.h"
#include "products/Vendedores.h"
#include "reports/ListaMarcada.h"

#include <QCalendarWidget>
#include <QVBoxLayout>

TDescripcionReporte TFrmRepVentasGananciasCobranza::Descripcion() {
    return {QStringLiteral("Reporte de Ventas y Ganancias Respecto a Cobranza"),
            QStringLiteral("Reporte de Ventas y Ganancias resepecto Cobranza"),
            QStringLiteral("Configuración Reporte Ventas Ganancias Cobranza"),
            &TUsuario::ConfRepVentasGananciasCobranza,
            TTipoReporte::Periodo,
            {{{}, QStringLiteral("VentasCobranza")}},
            false};
}

TFrmRepVentasGananciasCobranza::TFrmRepVentasGananciasCobranza(TContexto& ctx)
    : TFrmReporte(ctx, Descripcion()) {
    Vendedores = new TListaMarcada(QStringLiteral("Vendedores"), "LstVendedores", "CheckBox1",
                                   TVendedores::Lista(principal), SVParametros);
    // Both are shortcuts to parts of the Vendedores control, which holds the actual selection.
    LstVendedores = Vendedores->Lista;
    CheckBox1 = Vendedores->Todos;
    Parametros->addWidget(Vendedores);
    Iniciar();
}

TFiltroVentasCobranza TFrmRepVentasGananciasCobranza::Filtro() const {
    TFiltroVentasCobranza f;
    f.Desde = Fecha1->selectedDate();
    f.Hasta = Fecha2->selectedDate();
    // The ticked entries are listed explicitly, and CheckBox1 is not consulted. An empty list
    // therefore means that nobody was chosen, not everybody.
    f.Vendedores = Vendedores->Marcados();
    return f;
}

bool TFrmRepVentasGananciasCobranza::Preparar(platform::report::Report& reporte) {
    const TFiltroVentasCobranza f = Filtro();
    // Checked before DatosVentasCobranza runs, so a refusal leaves reporte without data or
    // template.
    if (f.Vendedores.isEmpty()) {
        platform::ui::dialogs().message(
            QStringLiteral("Por favor selecciona los vendedores que deseas, gracias!"));
        return false;
    }
    DatosVentasCobranza(principal, f, reporte.data());
    reporte.setTemplatePath(RutaPlantilla(QStringLiteral("VentasCobranza")));
    return true;
}

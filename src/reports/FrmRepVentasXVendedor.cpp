/*
 * Reports a period's sales for the salespeople ticked in a list, in one of two groupings and
 * optionally for new customers only. The constructor builds the list and options before Iniciar,
 * which may run the report at once. Preparar stops the run when nobody is ticked; otherwise it
 * passes the filter to DatosVentasXVendedor and uses its PorVendedor flag to choose the template.
 */
#include "reports/FrmRepVentasXVendedor.h"

#include "platform/ui/Dialogs.h"
#include "products/Vendedores.h"
#include "reports/ListaMarcada.h"
#include "shell/Controles.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TDescripcionReporte TFrmRepVentasXVendedor::Descripcion() {
    return {
        QStringLiteral("Reporte de Ventas por Vendedor"),
        QStringLiteral("Reporte de Ventas por Vendedor"),
        QStringLiteral("Conf. Reporte de Ventas por Vendedor"),
        &TUsuario::ConfRepVentasPorVendedor,
        TTipoReporte::Periodo,
        {{QStringLiteral("Tipo Pago / Tipo de Cliente / Vendedor / Cliente"),
          QStringLiteral("VentasXVendedor")},
         {QStringLiteral("Vendedor / Tipo de Cliente / Cliente"), QStringLiteral("VentasXVendedorOrden2")}},
        false};
}

TFrmRepVentasXVendedor::TFrmRepVentasXVendedor(TContexto& ctx) : TFrmReporte(ctx, Descripcion()) {
    Vendedores = new TListaMarcada(QStringLiteral("Vendedores"), "LstVendedores", "CheckBox1",
                                   TVendedores::Lista(principal), SVParametros);
    // These two are shortcuts to widgets that TListaMarcada exposes, not separate controls, so
    // they must not be used after it is gone.
    LstVendedores = Vendedores->Lista;
    CheckBox1 = Vendedores->Todos;
    Parametros->addWidget(Vendedores);
    Parametros->addWidget(new QLabel(QStringLiteral("Mostrar datos Por:"), SVParametros));
    RbOp1 = Nombrado<QRadioButton>("RbOp1", SVParametros,
                                   QStringLiteral("Tipo Pago / Tipo de Cliente / Vendedor / Cliente"));
    RbOp2 =
        Nombrado<QRadioButton>("RbOp2", SVParametros, QStringLiteral("Vendedor / Tipo de Cliente / Cliente"));
    // The two options share SVParametros as parent, so Qt keeps them exclusive, and reading RbOp2
    // alone is enough in Filtro.
    RbOp1->setChecked(true);
    Parametros->addWidget(RbOp1);
    Parametros->addWidget(RbOp2);
    ChkNuevos = Nombrado<QCheckBox>("ChkNuevos", SVParametros, QStringLiteral("Sólo clientes nuevos"));
    Parametros->addWidget(ChkNuevos);
    Iniciar();
}

TFiltroVentasXVendedor TFrmRepVentasXVendedor::Filtro() const {
    TFiltroVentasXVendedor f;
    f.Desde = Fecha1->selectedDate();
    f.Hasta = Fecha2->selectedDate();
    f.Vendedores = Vendedores->Marcados();
    f.SoloClientesNuevos = ChkNuevos->isChecked();
    f.PorVendedor = RbOp2->isChecked();
    return f;
}

bool TFrmRepVentasXVendedor::Preparar(platform::report::Report& reporte) {
    const TFiltroVentasXVendedor f = Filtro();
    // An empty selection is refused here rather than taken as everyone. This also covers an
    // automatic run started by Iniciar, after which the panel opens for the user to choose.
    if (f.Vendedores.isEmpty()) {
        platform::ui::dialogs().message(
            QStringLiteral("Por favor selecciona los vendedores que deseas, gracias!"));
        return false;
    }
    DatosVentasXVendedor(principal, f, reporte.data());
    // The template is chosen by name, not by index, so a template renamed in Descripcion has to be
    // renamed here too.
    reporte.setTemplatePath(RutaPlantilla(f.PorVendedor ? QStringLiteral("VentasXVendedorOrden2")
                                                        : QStringLiteral("VentasXVendedor")));
    return true;
}

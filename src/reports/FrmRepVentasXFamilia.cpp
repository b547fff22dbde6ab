/*
 * Gathers a period, a user, a grouping and a credit option for a report of profits and passes them
 * to DatosGanancias. The constructor builds the controls, fills the user list and only then calls
 * Iniciar, which may run the report at once. Preparar takes a single Filtro snapshot for both the
 * data and the template, so the two agree on the grouping.
 */
#include "reports/FrmRepVentasXFamilia.h"

#include "shell/Controles.h"
#include "shell/ListasVentana.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TDescripcionReporte TFrmRepVentasXFamilia::Descripcion() {
    // Positions 0 and 1 name the same template, so what sets the before-IVA choice apart has to
    // come from the data, which DatosGanancias builds knowing f.Por. Preparar indexes this list,
    // so the repeated entry must stay.
    return {QStringLiteral("Reporte de Ganancias"),
            QStringLiteral("Reporte de Ganancias"),
            QStringLiteral("Configuración Reporte de Ganancias"),
            &TUsuario::ConfRepGanancias,
            TTipoReporte::Periodo,
            {{QStringLiteral("Familia"), QStringLiteral("VentasXFamilia")},
             {QStringLiteral("Familia Antes de IVA"), QStringLiteral("VentasXFamilia")},
             {QStringLiteral("Proveedor"), QStringLiteral("GananciasXProveedor")},
             {QStringLiteral("Vendedor"), QStringLiteral("GananciasXVendedor")}}};
}

TFrmRepVentasXFamilia::TFrmRepVentasXFamilia(TContexto& ctx) : TFrmReporte(ctx, Descripcion()) {
    Parametros->addWidget(new QLabel(QStringLiteral("Usuario:"), SVParametros));
    CmbUsuarios = Nombrado<QComboBox>("CmbUsuarios", SVParametros);
    Parametros->addWidget(CmbUsuarios);

    auto* por = new QGroupBox(QStringLiteral("Mostrar datos Por:"), SVParametros);
    auto* p = new QVBoxLayout(por);
    Rbxfamilia = Nombrado<QRadioButton>("Rbxfamilia", por, QStringLiteral("Familia"));
    RbAntesIva = Nombrado<QRadioButton>("RbAntesIva", por, QStringLiteral("Familia Antes de IVA"));
    RbProveedor = Nombrado<QRadioButton>("RbProveedor", por, QStringLiteral("Proveedor"));
    RbVendedor = Nombrado<QRadioButton>("RbVendedor", por, QStringLiteral("Vendedor"));
    for (QRadioButton* rb : {Rbxfamilia, RbAntesIva, RbProveedor, RbVendedor})
        p->addWidget(rb);
    Rbxfamilia->setChecked(true);
    Parametros->addWidget(por);

    CBVentasCredito =
        Nombrado<QCheckBox>("CBVentasCredito", SVParametros, QStringLiteral("Ignorar Ventas a Crédito"));
    Parametros->addWidget(CBVentasCredito);

    // The list is filled before Iniciar because an automatic run reads the combo through Filtro.
    LlenarUsuarios(CmbUsuarios);
    Iniciar();
}

TFiltroGanancias TFrmRepVentasXFamilia::Filtro() const {
    TFiltroGanancias f;
    f.Desde = Fecha1->selectedDate();
    f.Hasta = Fecha2->selectedDate();
    if (CmbUsuarios->currentIndex() > 0)
        f.Usuario = static_cast<int>(IdCombo(CmbUsuarios));
    f.IgnorarCredito = CBVentasCredito->isChecked();
    // With Rbxfamilia checked no branch applies and Por keeps its initial value.
    if (RbAntesIva->isChecked())
        f.Por = TGananciasPor::FamiliaAntesIVA;
    else if (RbProveedor->isChecked())
        f.Por = TGananciasPor::Proveedor;
    else if (RbVendedor->isChecked())
        f.Por = TGananciasPor::Vendedor;
    return f;
}

bool TFrmRepVentasXFamilia::Preparar(platform::report::Report& reporte) {
    const TFiltroGanancias f = Filtro();
    DatosGanancias(principal, f, reporte.data());
    // The templates are listed in the order of the choices.
    reporte.setTemplatePath(RutaPlantilla(Descripcion().Plantillas[static_cast<int>(f.Por)].Nombre));
    return true;
}
